/*
 * Hands the recording straight to desclassificacao_dia::insereAnomalias with the same two keys.
 */
#include "lots/RegistroMotivosDia.h"

#include "lots/DesclassificacaoDia.h"

namespace zerva::lots {

void RegistroMotivosDiaNoBanco::registraMotivosDia(const QVariant &idRecebimentoGado, const QVariant &idDia)
{
    desclassificacao_dia::insereAnomalias(idRecebimentoGado, idDia);
}

} // namespace zerva::lots
