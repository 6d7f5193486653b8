#include "lots/DesclassificacaoLote.h"

#include "lots/LotsForms.h"
#include "lots/VerificacoesDesclassificacao.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"

namespace zerva::lots {

namespace {

QString statement(const char *component)
{
    lotsForms();
    return forms::formStatement(QStringLiteral("DesclassificacaoLote"), QString::fromLatin1(component))
        .join(QLatin1Char('\n'));
}

// Identifiers are whole numbers; null stays null.
QVariant id(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant(QMetaType(QMetaType::LongLong));
    return QVariant(qint64(value.toDouble()));
}

} // namespace

DesclassificacaoLote::DesclassificacaoLote()
    : m_db(db::dataBase())
{
}

DesclassificacaoLote::DesclassificacaoLote(data::Database &db)
    : m_db(db)
{
}

QString DesclassificacaoLote::EscolhaMotivos(qint64 idGta)
{
    // The id comes from the current record, never from typed text.
    return statement("EscolhaMotivosGta").replace(QStringLiteral("{ID_GTA}"), QString::number(idGta));
}

void DesclassificacaoLote::InsereAnomalia(const QVariant &idRecebimento, const QVariant &idGta)
{
    const data::Params params{{QStringLiteral("ID_RECEBIMENTO_GADO"), id(idRecebimento)},
                              {QStringLiteral("ID_GTA"), id(idGta)}};
    const data::Params gta{{QStringLiteral("ID_GTA"), id(idGta)}};
    m_db.runAtomically([&] {
        // Two clerks may have been offered the same motives, or another may have recorded
        // DIA motives while this one chose; the second to get here waits for the first
        // one's commit and then finds what it recorded.
        TravaGtaSemDIAsDesclassificados(m_db, idGta);
        if (m_db.selectValue(statement("MotivosJaGravados"), gta).toLongLong() > 0)
            throw Exception(tr("Esta GTA foi desclassificada por outro usuário com algum dos motivos escolhidos. "
                               "Nada foi gravado: feche a GTA e abra-a novamente para ver os motivos registrados."));
        m_db.execute(statement("Q_Insere_Anomalia"), params);
    });
}

void DesclassificacaoLote::ApagaAnomalia(const QVariant &idRecebimento, const QVariant &idGta)
{
    m_db.runAtomically([&] {
        m_db.execute(statement("Q_Apaga_Anomalia"),
                     {{QStringLiteral("ID_RECEBIMENTO_GADO"), id(idRecebimento)}, {QStringLiteral("ID_GTA"), id(idGta)}});
    });
}

} // namespace zerva::lots
