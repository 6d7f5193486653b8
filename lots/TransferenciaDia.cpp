#include "lots/TransferenciaDia.h"

#include <QVariant>

#include "lots/LotsForms.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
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

QString brincosAbatidosMarcados()
{
    data::Query q;
    q.setSql(statement(QStringLiteral("DiasAbatidos")));
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DIA_ABATE")).asString();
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

void transfereDiasMarcados(int idGtaDestino)
{
    // Outside any transaction of the module: the statement commits by itself.
    db::dataBase().execute(statement(QStringLiteral("TransfereDias")).join(QLatin1Char('\n')),
                           {{QStringLiteral("ID_GTA"), idGtaDestino}});
}

} // namespace zerva::lots
