#include "lots/BotaoDesclassificaLote.h"

#include <QFrame>

#include "lots/DesclassificacaoLote.h"
#include "lots/PaginaDia.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "db/U_ZERVA.h"
#include "platform/ui/MessageDlg.h"

namespace zerva::lots {

namespace {

using data::DataSetState;
using data::Query;

data::Field &campo(TF_LotesRastreadosD7Detalhe &editor, const char *nome)
{
    return editor.MainTable->fieldByName(QString::fromLatin1(nome));
}

bool perguntaSim(const QString &pergunta)
{
    return ui::MessageDlg(pergunta, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

} // namespace

BotaoDesclassificaLote::BotaoDesclassificaLote(TF_LotesRastreadosD7Detalhe &editor, EscolhaMotivos escolha)
    : m_editor(editor), m_escolha(std::move(escolha))
{
}

void BotaoDesclassificaLote::executa()
{
    Query &dias = *m_editor.paginaDia->Q_Dia;
    if (dias.state() == DataSetState::Edit || dias.state() == DataSetState::Insert)
        dias.post();
    if (!m_editor.VerificaSequenciaLote() || !m_editor.VerificaDIAsDesclassificados())
        return;
    db::LimpaClausulaIn(DesclassificacaoLote::kChaveMotivos);
    // The caption shows the GTA's state; the state decides, whatever the language.
    if (m_editor.loteDesclassificado())
        classifica();
    else
        desclassifica();
    m_editor.AbreMotivos();
    m_editor.AtualizaAbasGTA();
}

void BotaoDesclassificaLote::desclassifica()
{
    const QVariant idGta = campo(m_editor, "ID_GTA").value();
    const QVariant idRecebimento = campo(m_editor, "ID_RECEBIMENTO_GADO").value();
    const QString escolha = DesclassificacaoLote::EscolhaMotivos(qint64(idGta.toDouble()));

    if (!perguntaSim(m_editor.abateIniciado()
                         ? tr("Deseja realmente Desclassificar todas as Carcaças pesadas deste lote?")
                         : tr("Deseja realmente Desclassificar o lote?")))
        return;
    const std::optional<QStringList> motivos = m_escolha(escolha);
    if (!motivos)
        return;
    for (const QString &motivo : *motivos)
        db::GravaClausulaIn(DesclassificacaoLote::kChaveMotivos, motivo);
    if (motivos->isEmpty()) {
        ui::MessageDlg(tr("É Necessário selecionar um motivo!"), ui::mtWarning, ui::mbOK);
        return;
    }

    numaTransacao([&] {
        DesclassificacaoLote().InsereAnomalia(idRecebimento, idGta);
        campo(m_editor, "DESCLASSIFICADO").setAsInteger(1);
        campo(m_editor, "DATA_DESCLASSIFICACAO").setAsDateTime(db::DataServidor());
        campo(m_editor, "USUARIO_DESCLASSIFICACAO").setAsString(db::UsuarioBanco());
    });
    m_editor.mostraLoteDesclassificado(true);
}

void BotaoDesclassificaLote::classifica()
{
    if (!perguntaSim(tr("Deseja realmente cancelar a desclassificação que foi feita no lote?")))
        return;
    const QVariant idGta = campo(m_editor, "ID_GTA").value();
    const QVariant idRecebimento = campo(m_editor, "ID_RECEBIMENTO_GADO").value();
    numaTransacao([&] {
        DesclassificacaoLote().ApagaAnomalia(idRecebimento, idGta);
        campo(m_editor, "MOTIVO_DESCLASSIFICACAO").setAsString(QString());
        campo(m_editor, "JUSTIFICATIVA").setAsString(QString());
        campo(m_editor, "DESCLASSIFICADO").setAsInteger(0);
        campo(m_editor, "DATA_DESCLASSIFICACAO").clear();
        campo(m_editor, "USUARIO_DESCLASSIFICACAO").clear();
    });
    m_editor.mostraLoteDesclassificado(false);
}

void BotaoDesclassificaLote::numaTransacao(const std::function<void()> &passos)
{
    data::Database &conexao = db::dataBase();
    try {
        m_editor.Grava();
        m_editor.Altera();
        if (!conexao.inTransaction())
            conexao.startTransaction();
        passos();
        // Commits the motives together with the GTA's columns.
        m_editor.Grava();
        m_editor.Altera();
        if (conexao.inTransaction())
            conexao.commit();
    } catch (...) {
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
}

} // namespace zerva::lots
