#include "lots/DesclassificacaoDia.h"

#include "lots/LotsForms.h"
#include "lots/VerificacoesDesclassificacao.h"
#include "platform/data/Database.h"
#include "platform/data/TransactionGuard.h"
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

// Locks the row of the DIA's GTA for the transaction and refuses a GTA disqualified at lot
// level. A transfer may move the DIA meanwhile: the GTA is read again under the lock until
// the locked one is the DIA's.
void travaGtaDoDia(data::Database &db, const QVariant &idDia)
{
    const QString gtaDoDia = statement(QStringLiteral("GtaDoDia"));
    const data::Params dia{{QStringLiteral("ID_DIA"), numero(idDia)}};
    QVariant gta = db.selectValue(gtaDoDia, dia);
    for (;;) {
        TravaGtaSemDesclassificacaoLote(db, gta);
        const QVariant agora = db.selectValue(gtaDoDia, dia);
        if (agora.isNull() || agora.toDouble() == gta.toDouble())
            return;
        gta = agora;
    }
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
    insereAnomalias(idRecebimentoGado, idDia, db::dataBase());
}

void insereAnomalias(const QVariant &idRecebimentoGado, const QVariant &idDia, data::Database &db)
{
    // The block commits by itself; the transaction begins here so that the GTA stays locked
    // from the check to that commit. Two clerks recording motives of one GTA thus take turns,
    // and the second finds what the first recorded (nothing is recorded twice).
    data::TransactionGuard transacao(db, data::TransactionGuard::OpenTransaction::TakeOver);
    travaGtaDoDia(db, idDia);
    db.execute(statement(QStringLiteral("Q_InseriAnomaliaDIA")),
               {{QStringLiteral("ID_RECEBIMENTO_GADO"), numero(idRecebimentoGado)},
                {QStringLiteral("ID_DIA"), numero(idDia)}});
    transacao.commit();
}

bool temAnomalias(const QVariant &idDia)
{
    return !db::dataBase().select(statement(QStringLiteral("MotivosDoDia")), {{QStringLiteral("ID_DIA"), numero(idDia)}}).isEmpty();
}

void apagaAnomalias(const QVariant &idDia)
{
    db::dataBase().execute(statement(QStringLiteral("Q_ApagaAnomaliaDIA")), {{QStringLiteral("ID_DIA"), numero(idDia)}});
}

} // namespace zerva::lots::desclassificacao_dia
