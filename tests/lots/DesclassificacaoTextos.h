#pragma once
// The refusals of lot and DIA disqualification, as the clerk reads them.
#include <QString>

namespace zerva::test::desclassificacao {

inline const QString kSequencia = QString::fromUtf8(
    "OPERAÇÃO NÃO PERMITIDA! Antes de Desclassificar o Lote/DIA é necessário informar a Sequência do Lote. "
    "Por favor verifique!");
// The apostrophe is the acute accent, U+00B4.
inline const QString kDiasDesclassificados = QString::fromUtf8(
    "OPERAÇÃO NÃO PERMITIDA! Existem DIA\u00B4s desclassificados para esta Guia de Trânsito. Por favor verifique!");
inline const QString kGtaDesclassificada =
    QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA! GTA desclassificada! Por favor verifique!");

} // namespace zerva::test::desclassificacao
