#include "lots/TransferenciaDia.h"

#include <QVariant>

#include "lots/LotsForms.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/TransactionGuard.h"
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"

namespace zerva::lots {

namespace {

const QString kUnit = QStringLiteral("U_LotesRastreadosTransferir");

QStringList statement(const QString &component)
{
    lotsForms();
    return forms::formStatement(kUnit, component);
}

// The origin's numbers written into a statement: they come from the GTA record as whole
// numbers, never from typed text.
QString comOrigem(QString texto, const OrigemTransferencia &origem)
{
    return texto.replace(QStringLiteral("{ORDEM}"), QString::number(origem.ordemCompra))
        .replace(QStringLiteral("{ORIGEM}"), QString::number(origem.idGta))
        .replace(QStringLiteral("{RECEBIMENTO}"), QString::number(origem.recebimento))
        .replace(QStringLiteral("{LOTE}"), QString::number(origem.idLoteAbate));
}

QString texto(const QString &component)
{
    return statement(component).join(QLatin1Char('\n'));
}

// Reads the rows of a statement so that they stay as read until the transaction ends: the
// engine's row lock where it has one; elsewhere its write transaction keeps others out.
void trava(data::Database &banco, QString sql, const data::Params &params)
{
    if (const char *clausula = banco.traits().rowLockClause)
        sql += QLatin1String(clausula);
    banco.select(sql, params);
}

// On one line: the lookup and BuscaRegistro place the text inside statements of their own.
QString linha(const QString &component)
{
    return statement(component).join(QLatin1Char(' '));
}

std::optional<DestinoTransferencia> buscaDestino(const QString &colunas, const QString &chave,
                                                 const QString &condicao, const OrigemTransferencia &origem,
                                                 const QVariant &valor)
{
    const auto registro = db::BuscaRegistro(linha(QStringLiteral("Destino.Tabelas")), colunas, chave,
                                            comOrigem(linha(condicao), origem), valor);
    if (!registro)
        return std::nullopt;
    DestinoTransferencia destino;
    for (const data::Param &p : *registro) {
        if (p.name().compare(QLatin1String("ID_GTA"), Qt::CaseInsensitive) == 0)
            destino.idGta = int(p.asInteger());
        else if (p.name().compare(QLatin1String("DESCRICAO"), Qt::CaseInsensitive) == 0)
            destino.descricao = p.asString();
    }
    return destino;
}

} // namespace

OrigemTransferencia origemDaGta(const data::Query &gta)
{
    OrigemTransferencia origem;
    origem.ordemCompra = int(gta.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asInteger());
    origem.recebimento = int(gta.fieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).asInteger());
    origem.idGta = int(gta.fieldByName(QStringLiteral("ID_GTA")).asInteger());
    const qint64 lote = gta.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asInteger();
    origem.idLoteAbate = lote > 0 ? int(lote) : 0;
    return origem;
}

std::optional<QString> abatidosMarcados(int idGta)
{
    const auto linhas = db::dataBase().select(texto(QStringLiteral("DiasAbatidos")), {{QStringLiteral("ID_GTA"), idGta}});
    if (linhas.isEmpty() || linhas.first().at(0).toLongLong() == 0)
        return std::nullopt;
    return linhas.first().at(1).toString();
}

QString pesquisaDestino(const OrigemTransferencia &origem)
{
    return comOrigem(linha(QStringLiteral("PesquisaDestino")), origem);
}

QString recebimentoDaGta(int idGta)
{
    const QVariant recebimento = db::BuscaValor(QStringLiteral("ZERVA_PEC.GTA"), QStringLiteral("ID_RECEBIMENTO_GADO"),
                                                QStringLiteral("ID_GTA"), QString(), idGta);
    if (recebimento.isNull() || !recebimento.isValid())
        return QString();
    return QString::number(recebimento.toLongLong());
}

std::optional<DestinoTransferencia> destinoPorGta(const OrigemTransferencia &origem, int idGta)
{
    auto destino = buscaDestino(linha(QStringLiteral("Destino.Descricao")), QStringLiteral("G.ID_GTA"),
                                QStringLiteral("DestinoPorGta.Condicao"), origem, idGta);
    if (destino)
        destino->idGta = idGta;
    return destino;
}

std::optional<DestinoTransferencia> destinoPorRecebimento(const OrigemTransferencia &origem,
                                                          const QString &recebimento)
{
    // The receipt key is a whole number: any other text names no receipt (rather than
    // failing in the engine's conversion, which not every engine would do).
    bool numero = false;
    const qint64 chave = recebimento.trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    return buscaDestino(QStringLiteral("G.ID_GTA, ") + linha(QStringLiteral("Destino.Descricao")),
                        QStringLiteral("G.ID_RECEBIMENTO_GADO"), QStringLiteral("DestinoPorRecebimento.Condicao"),
                        origem, chave);
}

ResultadoTransferencia transfereDiasMarcados(const OrigemTransferencia &origem, int idGtaDestino)
{
    using Recusa = ResultadoTransferencia::Recusa;
    data::Database &banco = db::dataBase();
    const data::Params gtas{{QStringLiteral("ID_GTA_ORIGEM"), origem.idGta},
                            {QStringLiteral("ID_GTA_DESTINO"), idGtaDestino}};
    ResultadoTransferencia resultado;

    // Outside any transaction of the module: this one is the transfer's own.
    data::TransactionGuard transacao(banco);
    // Until the commit nobody else changes the two GTAs (a lot disqualification) or the
    // ticked DIAs (a slaughter record, a motive, another transfer). The GTAs go in key
    // order, so two transfers between the same GTAs wait for each other, never deadlock.
    trava(banco, texto(QStringLiteral("TravaGtas")), gtas);
    trava(banco, texto(QStringLiteral("TravaDias")), {});

    if (const auto abatidos = abatidosMarcados(origem.idGta)) {
        resultado.recusa = Recusa::DiasAbatidos;
        resultado.dias = *abatidos;
        return resultado;
    }
    const auto desclassificados = banco.select(texto(QStringLiteral("DiasDesclassificadosParaDestinoDesclassificado")), gtas);
    if (!desclassificados.isEmpty() && desclassificados.first().at(0).toLongLong() > 0) {
        resultado.recusa = Recusa::DestinoDesclassificado;
        resultado.dias = desclassificados.first().at(1).toString();
        return resultado;
    }
    for (const auto &dia : banco.select(texto(QStringLiteral("NaoTransferidos")), gtas))
        resultado.naoTransferidos << dia.first().toLongLong();
    resultado.transferidos = int(banco.selectValue(texto(QStringLiteral("DiasMarcados"))).toLongLong())
        - int(resultado.naoTransferidos.size());
    // Only DIAs still in the origin: one that another clerk moved meanwhile stays where it is.
    banco.execute(texto(QStringLiteral("TransfereDias")), gtas);
    transacao.commit();
    return resultado;
}

} // namespace zerva::lots
