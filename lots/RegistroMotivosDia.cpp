#include "RegistroMotivosDia.h"

#include "DesclassificacaoDia.h"

namespace zerva::lots {

void RegistroMotivosDiaNoBanco::registraMotivosDia(const QVariant &idRecebimentoGado, const QVariant &idDia)
{
    desclassificacao_dia::insereAnomalias(idRecebimentoGado, idDia);
}

} // namespace zerva::lots
