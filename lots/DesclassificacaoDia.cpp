#include "lots/DesclassificacaoDia.h"

#include "lots/LotsForms.h"
#include "platform/data/Database.h"
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"

namespace zerva::lots::desclassificacao_dia {

namespace {

QString statement(const QString &component)
{
    lotsForms();
    return forms::formStatement(QStringLiteral("DesclassificacaoDia"), component).join(QLatin1Char('\n'));
}

QVariant numero(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toDouble());
}

} // namespace

QString escolhaMotivos(qint64 idDia)
{
    // The lookup takes a statement without parameters: the id, a number from the current
    // row, is written in as one.
    return statement(QStringLiteral("EscolhaMotivoDia")).replace(QStringLiteral("{ID_DIA}"), QString::number(idDia));
}

void insereAnomalias(const QVariant &idRecebimentoGado, const QVariant &idDia)
{
    db::dataBase().execute(statement(QStringLiteral("Q_InseriAnomaliaDIA")),
                           {{QStringLiteral("ID_RECEBIMENTO_GADO"), numero(idRecebimentoGado)},
                            {QStringLiteral("ID_DIA"), numero(idDia)}});
}

void apagaAnomalias(const QVariant &idDia)
{
    db::dataBase().execute(statement(QStringLiteral("Q_ApagaAnomaliaDIA")), {{QStringLiteral("ID_DIA"), numero(idDia)}});
}

} // namespace zerva::lots::desclassificacao_dia
