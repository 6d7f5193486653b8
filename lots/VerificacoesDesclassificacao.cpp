/*
 * The checks refuse a disqualification when the other level is already recorded on the GTA. Each
 * runs a statement fetched by component name from the "VerificacoesDesclassificacao" statements,
 * and any row it returns means refusal. The Verifica functions show the message and return false.
 * The Trava functions run inside the writer's transaction, lock the GTA's row first, and throw
 * ERecusaDesclassificacao with the same message.
 */
#include "lots/VerificacoesDesclassificacao.h"

#include <QCoreApplication>
#include <QWidget>

#include "lots/LotsForms.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "framework/FormStatements.h"
#include "platform/ui/MessageDlg.h"

namespace zerva::lots {

namespace {

using zerva::data::Param;
using zerva::data::Query;

void recusa(const QString &mensagem)
{
    ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
}

QString mensagemDIAsDesclassificados()
{
    return QCoreApplication::translate("VerificacoesDesclassificacao", "OPERAÇÃO NÃO PERMITIDA! Existem DIA´s desclassificados para esta Guia de Trânsito. Por favor "
                 "verifique!");
}

QString mensagemGTADesclassificada()
{
    return QCoreApplication::translate("VerificacoesDesclassificacao", "OPERAÇÃO NÃO PERMITIDA! GTA desclassificada! Por favor verifique!");
}

QStringList statement(const char *componente)
{
    // lotsForms runs before every statement lookup, and any value it returns is discarded.
    lotsForms();
    return forms::formStatement(QStringLiteral("VerificacoesDesclassificacao"), QString::fromLatin1(componente));
}

// Whether the statement finds a row for the GTA.
bool achaLinha(const char *componente, const QVariant &idGta)
{
    Query q;
    q.setSql(statement(componente));
    Param &p = q.paramByName(QStringLiteral("ID_GTA"));
    p.setDataType(Param::Type::Float);
    // A null or invalid id is bound as a cleared parameter, not as 0.
    if (idGta.isNull() || !idGta.isValid())
        p.clear();
    else
        p.setAsFloat(idGta.toDouble());
    q.open();
    return !q.isEmpty();
}

} // namespace

bool VerificaSequenciaLote(const QVariant &cadastrarGtaLoteAbate, const QVariant &idLoteAbate, QWidget *cmbSeqLote)
{
    // The flag is on only for a valid, non-null value equal to 1 as a number. A value of 1 or "1"
    // turns it on, while 2 or null leaves it off.
    const bool porLote = !cadastrarGtaLoteAbate.isNull() && cadastrarGtaLoteAbate.isValid()
        && cadastrarGtaLoteAbate.toDouble() == 1;
    // A refusal needs both conditions: GTAs are registered per lot, and the lot id is null or
    // invalid.
    if (!porLote || !(idLoteAbate.isNull() || !idLoteAbate.isValid()))
        return true;
    recusa(QCoreApplication::translate("VerificacoesDesclassificacao", "OPERAÇÃO NÃO PERMITIDA! Antes de Desclassificar o Lote/DIA é necessário informar a Sequência "
                 "do Lote. Por favor verifique!"));
    // The focus moves only to a control that is shown, enabled and able to take the focus. A null
    // widget is skipped.
    if (cmbSeqLote && cmbSeqLote->isVisible() && cmbSeqLote->isEnabled() && cmbSeqLote->focusPolicy() != Qt::NoFocus)
        cmbSeqLote->setFocus(Qt::OtherFocusReason);
    return false;
}

bool VerificaDIAsDesclassificados(const QVariant &idGta)
{
    if (!achaLinha("DIAsDesclassificados", idGta))
        return true;
    recusa(mensagemDIAsDesclassificados());
    return false;
}

bool VerificaGTADesclassificada(const QVariant &idGta)
{
    if (!achaLinha("GTADesclassificada", idGta))
        return true;
    recusa(mensagemGTADesclassificada());
    return false;
}

namespace {

// Locks the GTA's row, then refuses when the other level's statement finds a row.
void travaERecusa(data::Database &db, const QVariant &idGta, const char *outroNivel, const QString &mensagem)
{
    // The id passes through double to qint64, so 12.0 becomes 12. A null or invalid id stays null.
    const data::Params gta{{QStringLiteral("ID_GTA"), idGta.isNull() || !idGta.isValid()
                                                          ? QVariant() : QVariant(qint64(idGta.toDouble()))}};
    QString trava = statement("TravaGta").join(QLatin1Char('\n'));
    // Engines without a row-lock clause run the plain select.
    if (const char *clausula = db.traits().rowLockClause)
        trava += QLatin1String(clausula);
    // The rows are discarded, because this select is run only for the lock it takes.
    db.select(trava, gta);
    // The other level is read only after the lock is taken. A writer of that level on the same GTA
    // has then either committed or not yet begun.
    if (!db.select(statement(outroNivel).join(QLatin1Char('\n')), gta).isEmpty())
        throw ERecusaDesclassificacao(mensagem);
}

} // namespace

void TravaGtaSemDIAsDesclassificados(data::Database &db, const QVariant &idGta)
{
    travaERecusa(db, idGta, "DIAsDesclassificados", mensagemDIAsDesclassificados());
}

void TravaGtaSemDesclassificacaoLote(data::Database &db, const QVariant &idGta)
{
    travaERecusa(db, idGta, "GTADesclassificada", mensagemGTADesclassificada());
}

} // namespace zerva::lots
