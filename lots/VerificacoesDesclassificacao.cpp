#include "lots/VerificacoesDesclassificacao.h"

#include <QCoreApplication>
#include <QWidget>

#include "lots/LotsForms.h"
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

// Whether the statement finds a row for the GTA.
bool achaLinha(const char *componente, const QVariant &idGta)
{
    lotsForms();
    Query q;
    q.setSql(forms::formStatement(QStringLiteral("VerificacoesDesclassificacao"), QString::fromLatin1(componente)));
    Param &p = q.paramByName(QStringLiteral("ID_GTA"));
    p.setDataType(Param::Type::Float);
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
    const bool porLote = !cadastrarGtaLoteAbate.isNull() && cadastrarGtaLoteAbate.isValid()
        && cadastrarGtaLoteAbate.toDouble() == 1;
    if (!porLote || !(idLoteAbate.isNull() || !idLoteAbate.isValid()))
        return true;
    recusa(QCoreApplication::translate("VerificacoesDesclassificacao", "OPERAÇÃO NÃO PERMITIDA! Antes de Desclassificar o Lote/DIA é necessário informar a Sequência "
                 "do Lote. Por favor verifique!"));
    if (cmbSeqLote && cmbSeqLote->isVisible() && cmbSeqLote->isEnabled() && cmbSeqLote->focusPolicy() != Qt::NoFocus)
        cmbSeqLote->setFocus(Qt::OtherFocusReason);
    return false;
}

bool VerificaDIAsDesclassificados(const QVariant &idGta)
{
    if (!achaLinha("DIAsDesclassificados", idGta))
        return true;
    recusa(QCoreApplication::translate("VerificacoesDesclassificacao", "OPERAÇÃO NÃO PERMITIDA! Existem DIA´s desclassificados para esta Guia de Trânsito. Por favor "
                 "verifique!"));
    return false;
}

bool VerificaGTADesclassificada(const QVariant &idGta)
{
    if (!achaLinha("GTADesclassificada", idGta))
        return true;
    recusa(QCoreApplication::translate("VerificacoesDesclassificacao", "OPERAÇÃO NÃO PERMITIDA! GTA desclassificada! Por favor verifique!"));
    return false;
}

} // namespace zerva::lots
