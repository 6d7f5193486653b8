/*
 * Runs the GTA editor's disqualify button. executa first commits a pending DIA row and runs the
 * editor's checks. It then empties the stored motive list, takes the disqualify or cancel path as
 * the GTA's state says, and reads motives and tabs again. Both paths ask the clerk first and run
 * their writes through numaTransacao. That method saves the GTA, snapshots the five
 * disqualification columns, runs the steps in a transaction and saves again; on any failure it
 * rolls back, hands the snapshot to restaura and rethrows.
 */
#include "lots/BotaoDesclassificaLote.h"

#include <QFrame>

#include "lots/DesclassificacaoLote.h"
#include "lots/PaginaDia.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "lots/VerificacoesDesclassificacao.h"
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
    // Every read and write here goes to the current record of the editor's GTA dataset, looked up
    // by Latin-1 column name.
    return editor.MainTable->fieldByName(QString::fromLatin1(nome));
}

bool perguntaSim(const QString &pergunta)
{
    return ui::MessageDlg(pergunta, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

// The GTA's columns that both paths set.
constexpr const char *kColunasDesclassificacao[] = {"DESCLASSIFICADO", "DATA_DESCLASSIFICACAO",
                                                    "USUARIO_DESCLASSIFICACAO", "MOTIVO_DESCLASSIFICACAO",
                                                    "JUSTIFICATIVA"};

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
    // The motive key is emptied on both paths, so a cancel leaves no motives behind and a
    // disqualification stores only the ones chosen now.
    db::LimpaClausulaIn(DesclassificacaoLote::kChaveMotivos);
    // The caption shows the GTA's state; the state decides, whatever the language.
    if (m_editor.loteDesclassificado())
        classifica();
    else
        desclassifica();
    // Reached also when the clerk answered No or chose nothing, so motives and tabs are read again
    // whatever the path did. An exception leaving a path skips both calls.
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
    // An empty optional means the chooser was cancelled: nothing is stored and the GTA is not
    // touched.
    if (!motivos)
        return;
    for (const QString &motivo : *motivos)
        db::GravaClausulaIn(DesclassificacaoLote::kChaveMotivos, motivo);
    if (motivos->isEmpty()) {
        ui::MessageDlg(tr("É Necessário selecionar um motivo!"), ui::mtWarning, ui::mbOK);
        return;
    }

    try {
        numaTransacao([&] {
            // Written inside the transaction, so the editor's second save in numaTransacao commits
            // the anomaly together with the three columns.
            DesclassificacaoLote().InsereAnomalia(idRecebimento, idGta);
            campo(m_editor, "DESCLASSIFICADO").setAsInteger(1);
            campo(m_editor, "DATA_DESCLASSIFICACAO").setAsDateTime(db::DataServidor());
            campo(m_editor, "USUARIO_DESCLASSIFICACAO").setAsString(db::UsuarioBanco());
        });
    } catch (const ERecusaDesclassificacao &recusa) {
        // Another clerk disqualified a DIA of the GTA while the choice was open: refused
        // as the check before the choice refuses.
        ui::MessageDlg(recusa.message(), ui::mtError, ui::mbOK);
        Abort();
    }
    m_editor.mostraLoteDesclassificado(true);
}

void BotaoDesclassificaLote::classifica()
{
    if (!perguntaSim(tr("Deseja realmente cancelar a desclassificação que foi feita no lote?")))
        return;
    const QVariant idGta = campo(m_editor, "ID_GTA").value();
    const QVariant idRecebimento = campo(m_editor, "ID_RECEBIMENTO_GADO").value();
    numaTransacao([&] {
        // The anomaly goes away in the same transaction that empties the motive, justification,
        // date and user, and sets DESCLASSIFICADO to 0 rather than null.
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
    // The columns as saved, to put back when the path fails: the record must not keep a
    // state that caption, banner and the stored motives do not have.
    QVariantList salvas;
    try {
        // This first save writes the GTA's pending edits before any transaction is opened, and
        // Altera reopens the record for the path's writes. If it fails, the snapshot is still
        // empty.
        m_editor.Grava();
        m_editor.Altera();
        // The snapshot follows the order of kColunasDesclassificacao, which restaura relies on by
        // index.
        for (const char *coluna : kColunasDesclassificacao)
            salvas << campo(m_editor, coluna).value();
        // A transaction already open on the connection is joined, not nested; it is then committed
        // or rolled back here together with the path's steps.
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
        // An empty snapshot means the failure came before the columns were read, so there is
        // nothing to put back.
        if (!salvas.isEmpty())
            restaura(salvas);
        throw;
    }
}

void BotaoDesclassificaLote::restaura(const QVariantList &salvas)
{
    // The error being reported is the path's, not one of this step.
    try {
        Query &gta = *m_editor.MainTable;
        if (gta.state() != DataSetState::Edit && gta.state() != DataSetState::Insert)
            m_editor.Altera();
        int i = 0;
        for (const char *coluna : kColunasDesclassificacao)
            campo(m_editor, coluna).setValue(salvas.at(i++));
    } catch (...) {
    }
}

} // namespace zerva::lots
