#include "lots/ImportacaoPreSumario.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>

#include "lots/ColocacaoDias.h"
#include "lots/LinhaPreSumario.h"
#include "lots/LotsForms.h"
#include "lots/RegistroMotivosDia.h"
#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/PreparedStatement.h"
#include "platform/data/TransactionGuard.h"
#include "framework/FormStatements.h"

namespace zerva::lots {

namespace {

const int kChaveMotivos = 11;   // key list of the motives chosen for DIAs

QString statement(const QString &component)
{
    lotsForms();
    return forms::formStatement(QStringLiteral("ImportacaoPreSumario"), component).join(QLatin1Char('\n'));
}

// A statement prepared once for the whole file and run with its values by name. It is the
// data layer's own prepared statement: a connection lost and reopened during the import has it
// prepared again, instead of running a handle of the session that is gone.
class Comando {
public:
    explicit Comando(const QString &component) : m_stmt(db::dataBase(), statement(component)) {}
    int executa(const data::Params &valores) { return m_stmt.execute(porPosicao(valores)); }
    // For a query: whether it gives a row.
    bool achaLinha(const data::Params &valores)
    {
        bool achou = false;
        m_stmt.read(porPosicao(valores), [&](QSqlQuery &cursor) { achou = cursor.next(); });
        return achou;
    }

private:
    QVector<QVariant> porPosicao(const data::Params &valores) const
    {
        QVector<QVariant> v;
        for (const QString &nome : m_stmt.paramNames())
            v << valores.value(nome);
        return v;
    }
    data::PreparedStatement m_stmt;
};

std::vector<GtaCandidata> candidatas(const GtaDaImportacao &gta)
{
    QStringList colunas;
    const auto linhas = db::dataBase().select(
        statement(QStringLiteral("Q_ProximoGTALote")),
        {{QStringLiteral("ID_GTA"), gta.idGta}, {QStringLiteral("ID_ORDEM_COMPRA_GADO"), gta.idOrdemCompraGado}},
        &colunas);
    const qsizetype idGta = colunas.indexOf(QStringLiteral("ID_GTA"));
    const qsizetype total = colunas.indexOf(QStringLiteral("TOTAL_GERAL_RECEBIDO"));
    const qsizetype quantidade = colunas.indexOf(QStringLiteral("QUANTIDADE_DIA"));
    // A company that registers GTAs per lot gives each listing the head of that lot only.
    const qsizetype porLote = colunas.indexOf(QStringLiteral("CADASTRAR_GTA_LOTE_ABATE"));
    std::vector<GtaCandidata> lista;
    for (const auto &l : linhas)
        lista.push_back({l[idGta].toLongLong(), l[total].toDouble(), l[quantidade].toLongLong(), l[porLote].toInt() == 1});
    return lista;
}

// Stores the DIA of a line in the first GTA of the placing that takes it. The room and the
// state of each GTA are read again with its row locked, in the transaction that writes: the
// candidate list is as old as the import, and another clerk may have filled, closed or
// deleted a GTA meanwhile, or stored the same DIA number. One GTA is locked at a time, so
// two imports that walk the GTAs in different orders never wait for each other.
class GravacaoDia {
    Q_DECLARE_TR_FUNCTIONS(zerva::lots::ImportacaoPreSumario)
public:
    enum class Situacao { Gravado, JaCadastrado, SemVaga };

    GravacaoDia()
        : m_banco(db::dataBase()), m_trava(statement(QStringLiteral("TravaGta"))),
          m_dias(statement(QStringLiteral("DiasDaGta"))), m_verificaDia(QStringLiteral("Q_VerificaDIA")),
          m_insereDia(QStringLiteral("InsereDia"))
    {
        if (const char *clausula = m_banco.traits().rowLockClause)
            m_trava += QLatin1String(clausula);
    }

    bool jaCadastrado(const QString &numero) { return m_verificaDia.achaLinha({{kNumeroDia, numero}}); }

    // The GTA the DIA of this id was stored in; none when it is not stored.
    std::optional<qint64> gtaDoDia(const QVariant &idDia)
    {
        const QVariant gta = m_banco.selectValue(statement(QStringLiteral("GtaDoDia")), {{QStringLiteral("ID_DIA"), idDia}});
        if (gta.isNull() || !gta.isValid())
            return std::nullopt;
        return gta.toLongLong();
    }

    // valores: the DIA's columns but ID_GTA. indisponiveis receives the GTAs found closed or
    // deleted. noMesmoPasso runs once the DIA is inserted, in its transaction (the DIA's
    // motives): the DIA is stored with it or not at all. It may commit the transaction itself.
    Situacao grava(ColocacaoDias &colocacao, data::Params valores, QStringList &indisponiveis,
                   const std::function<void()> &noMesmoPasso)
    {
        const QString numero = valores.value(kNumeroDia).toString();
        while (const std::optional<qint64> gta = colocacao.gtaParaDia()) {
            const data::Params chave{{QStringLiteral("ID_GTA"), *gta}};
            data::TransactionGuard transacao(m_banco);
            const auto estado = m_banco.select(m_trava, chave);
            if (estado.isEmpty() || estado.first().at(1).toLongLong() != 0) {
                colocacao.descarta(*gta);
                indisponiveis << (estado.isEmpty() ? tr("%1 (excluída)") : tr("%1 (fechada)")).arg(*gta);
                continue;
            }
            if (jaCadastrado(numero))
                return Situacao::JaCadastrado;
            if (!colocacao.confirmaVagas(*gta, m_banco.selectValue(m_dias, chave).toLongLong()))
                continue;
            valores.insert(QStringLiteral("ID_GTA"), *gta);
            m_insereDia.executa(valores);
            if (noMesmoPasso)
                noMesmoPasso();
            transacao.commit();
            colocacao.registraDia(*gta);
            return Situacao::Gravado;
        }
        return Situacao::SemVaga;
    }

private:
    static inline const QString kNumeroDia = QStringLiteral("NUMERO_DIA");
    data::Database &m_banco;
    QString m_trava;
    QString m_dias;
    Comando m_verificaDia;
    Comando m_insereDia;
};

} // namespace

QString ResultadoImportacao::mensagem() const
{
    if (gtaExcluida)
        return tr("Nenhum DIA foi importado: esta GTA foi excluída por outro usuário depois que você a abriu.");
    if (gtaFechada)
        return tr("Nenhum DIA foi importado: esta GTA foi fechada por outro usuário depois que você a abriu.");
    if (semLotes)
        return tr("Nenhum DIA foi importado: a ordem de compra desta GTA não tem lotes de abate.");
    QStringList partes;
    if (cancelado)
        partes << tr("Importação cancelada. DIA's gravados até o cancelamento: %1")
                      .arg(gravados.isEmpty() ? tr("nenhum") : gravados.join(QStringLiteral(", ")));
    if (falhou)
        partes << tr("Alguns DIA's não foram importados. Por favor verifique se o arquivo está correto.")
                      + QStringLiteral("\r\n") + ultimoErro;
    if (!chavesDeslocadas.isEmpty())
        partes << tr("Linhas recusadas porque o número do DIA não está nas posições 1 a 15 (linha deslocada): %1")
                      .arg(chavesDeslocadas.join(QStringLiteral(", ")));
    if (!naoColocados.isEmpty())
        partes << tr("%1 DIA's não foram importados porque as GTAs da ordem de compra não têm mais vagas: %2")
                      .arg(naoColocados.size())
                      .arg(naoColocados.join(QStringLiteral(", ")));
    if (partes.isEmpty()) {
        if (inseridos > 0)
            partes << tr("DIA's impotados com sucesso!");
        else if (jaCadastrados > 0)
            partes << tr("Nenhum DIA foi importado: os DIA's do arquivo já estão cadastrados.");
        else
            partes << tr("Nenhum DIA foi importado: o arquivo não tem linhas de animais.");
    }
    if (!gtasIndisponiveis.isEmpty())
        partes << tr("GTAs fechadas ou excluídas por outro usuário durante a importação, que não receberam mais "
                     "DIA's: %1").arg(gtasIndisponiveis.join(QStringLiteral(", ")));
    if (!gravadosPorOutro.isEmpty())
        partes << tr("DIA's gravados por outro usuário durante a importação, não importados de novo: %1")
                      .arg(gravadosPorOutro.join(QStringLiteral(", ")));
    partes << tr("Importados: %1. Recusados: %2. Já cadastrados: %3.").arg(inseridos).arg(recusados()).arg(jaCadastrados);
    return partes.join(QStringLiteral("\r\n"));
}

ImportacaoPreSumario::ImportacaoPreSumario(GtaDaImportacao gta, RegistroMotivosDia *registro)
    : m_gta(std::move(gta)), m_registro(registro)
{
}

QString ImportacaoPreSumario::buscaMotivoSumario(const QString &linha) const
{
    QStringList colunas;
    const auto linhas = db::dataBase().select(statement(QStringLiteral("BuscaMotivoSumario")),
                                              {{QStringLiteral("CODIGO_EMPRESA"), m_gta.codigoEmpresa}}, &colunas);
    const qsizetype tag = colunas.indexOf(QStringLiteral("MOTIVO_SUMARIO_TAG"));
    const qsizetype descricao = colunas.indexOf(QStringLiteral("MOTIVO_SUMARIO_DESCRICAO"));
    const qsizetype sigla = colunas.indexOf(QStringLiteral("MOTIVO_SIGLA_CORVENDA"));
    const QString texto = linha.toUpper();
    for (const auto &l : linhas) {
        const QString t = l[tag].toString().toUpper();
        const QString d = l[descricao].toString().toUpper();
        // An empty text would be found in any heading.
        if (!t.isEmpty() && !d.isEmpty() && texto.contains(t) && texto.contains(d))
            return l[sigla].toString();
    }
    return {};
}

ResultadoImportacao ImportacaoPreSumario::importa(const QString &fileName, AndamentoImportacao *andamento)
{
    QFile arquivo(fileName);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(tr("Não foi possível abrir o arquivo %1: %2")
                            .arg(QFileInfo(fileName).fileName(), arquivo.errorString()));
    const QStringList linhas = linhasDoTexto(decodificaTexto(arquivo.readAll()));
    arquivo.close();

    ResultadoImportacao r;
    // The editor shows the GTA as it was read: a closed GTA takes no import, and the DIAs of a
    // deleted one are not spread over the order as if it had been open.
    const auto estado = db::dataBase().select(statement(QStringLiteral("TravaGta")),
                                              {{QStringLiteral("ID_GTA"), m_gta.idGta}});
    if (estado.isEmpty() || estado.first().at(1).toLongLong() != 0) {
        (estado.isEmpty() ? r.gtaExcluida : r.gtaFechada) = true;
        return r;
    }
    ColocacaoDias colocacao(candidatas(m_gta));
    // Without a slaughter lot the order has no candidate GTA: every line would be left out.
    if (colocacao.semCandidatas()) {
        r.semLotes = true;
        return r;
    }

    GravacaoDia gravacao;
    QString motivo;
    const int total = int(linhas.size());
    for (int n = 1; n <= total; ++n) {
        if (andamento && !andamento->continua(n, total)) {
            r.cancelado = true;
            break;
        }
        const QString &linha = linhas[n - 1];
        if (ehCabecalhoMotivo(linha)) {
            db::LimpaClausulaIn(kChaveMotivos);
            motivo = buscaMotivoSumario(aparaLinha(linha));
            db::GravaClausulaIn(kChaveMotivos, motivo);
        }
        if (!ehLinhaAnimal(linha))
            continue;
        if (!chaveEhNumeroDia(linha)) {
            // The animal is in the receipt all the same: its place is kept for it, as for a
            // line that does not convert.
            colocacao.contaLinha();
            const QString texto = aparaLinha(linha);
            r.chavesDeslocadas << tr("linha %1 (%2)").arg(n).arg(texto.left(texto.indexOf(QLatin1Char(' '))));
            continue;
        }
        const QString numero = numeroDiaLinha(linha);
        if (gravacao.jaCadastrado(numero)) {
            ++r.jaCadastrados;
            continue;
        }
        colocacao.contaLinha();
        QVariant idDia;
        try {
            idDia = db::ProximoSequencial(QStringLiteral("ZERVA_PEC.SQ_DIA"));
            const AnimalPreSumario animal = converteLinhaAnimal(linha);
            const GravacaoDia::Situacao situacao = gravacao.grava(
                colocacao,
                {{QStringLiteral("ID_DIA"), idDia},
                 {QStringLiteral("NUMERO_DIA"), animal.numeroDia},
                 {QStringLiteral("SEXO"), animal.sexo},
                 {QStringLiteral("DATA_NASCIMENTO"), QDateTime(animal.dataNascimento, QTime(0, 0))},
                 {QStringLiteral("DESCLASSIFICADO"), motivo.isEmpty() ? 0 : 1},
                 {QStringLiteral("IDADE_MESES"), animal.idadeMeses},
                 {QStringLiteral("MOTIVO_DESCLASSIFICACAO"), motivo}},
                r.gtasIndisponiveis, [&] {
                    // A DIA stored without the motives of its heading would keep them lost:
                    // the next import skips it as registered.
                    if (!motivo.isEmpty() && m_registro)
                        m_registro->registraMotivosDia(m_gta.idRecebimentoGado, idDia);
                });
            if (situacao == GravacaoDia::Situacao::SemVaga) {
                r.naoColocados << numero;
                continue;
            }
            if (situacao == GravacaoDia::Situacao::JaCadastrado) {
                colocacao.descontaLinha();
                ++r.jaCadastrados;
                r.gravadosPorOutro << numero;
                continue;
            }
            ++r.inseridos;
            r.gravados << animal.numeroDia;
        } catch (const Exception &e) {
            // The motive block commits the DIA's transaction itself: a statement after that
            // commit may fail with the DIA and its motives stored.
            if (const auto gta = idDia.isNull() ? std::nullopt : gravacao.gtaDoDia(idDia)) {
                colocacao.registraDia(*gta);
                ++r.inseridos;
                r.gravados << numero;
                continue;
            }
            // Another clerk's uncommitted DIA of the same number held the write until it was
            // committed, and the number's unique index then refused this one.
            if (gravacao.jaCadastrado(numero)) {
                colocacao.descontaLinha();
                ++r.jaCadastrados;
                r.gravadosPorOutro << numero;
                continue;
            }
            r.falhou = true;
            ++r.comErro;
            r.ultimoErro = e.message();
        }
    }
    return r;
}

} // namespace zerva::lots
