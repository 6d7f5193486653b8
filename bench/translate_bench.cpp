// Cost of turning the module's Oracle SQL into the engine's dialect.
//   VALUE translate_cached_us  a translation found in the cache (the usual case: the same
//                              statement texts run again and again), text in a new buffer
//                              just built, as a dataset's open builds it
//   VALUE translate_cached_cold_memory_us  the same with the text's buffer out of the
//                              processor's caches
//   VALUE translate_cached_same_string_us  the same, asked with the very same string
//   VALUE translate_cold_us    the largest statement of the module, the tracked-lot browser's
//                              GTA query, translated from scratch (cache bypassed)
// The dialect follows ZERVA_TEST_DATABASE (sqlite, the default, or postgresql), as bench/run sets it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QString>
#include <QStringList>
#include "data/SqlTranslator.h"

namespace {

using zerva::data::Dialect;

// The tracked-lot browser's query: receipts of the company with their GTAs, three selects
// deep, with the two optional search sections switched on as stored.
const char *const kMainTable = R"SQL(SELECT /*PRG# 7386*/ V1.*,
       V1.TOTAL_GERAL_RECEBIDO TOTAL_RECEBIDO,
       0 FLAG
  FROM (SELECT V.*,
               NVL((SELECT SUM(IRG.QUANTIDADE)
                      FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO IRG
                     WHERE IRG.ID_RECEBIMENTO_GADO = V.RECEBIMENTO), 0) TOTAL_GERAL_RECEBIDO,
               NVL((SELECT SUM(NVL(L.QUANTIDADE_EMERGENCIA, 0))
                      FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO IRG
                      JOIN ZERVA_PEC.LOTE_ABATE_CURRAL L
                        ON L.ID_ITEM_RECEBIMENTO_GADO = IRG.ID_ITEM_RECEBIMENTO_GADO
                     WHERE IRG.ID_RECEBIMENTO_GADO = V.RECEBIMENTO
                       AND L.RASTREADO = DECODE(V.DESCRICAO_RASTREADO, 'R', 1, 0)), 0) TOTAL_EMERGENTES_RECEBIDO
          FROM (SELECT G.ID_GTA, G.CODIGO_EMPRESA, G.ID_RECEBIMENTO_GADO, G.NUMERO_GTA, G.SERIE,
                       G.UF UF_GTA, G.MODELO, G.DATA_EMISSAO, G.DATA_VALIDADE, G.VALOR_GTA,
                       G.GUIA_RECOLHIMENTO, G.CODIGO_ESTAB_ORIGEM, G.ID_NOTA_FISCAL_PRODUTOR,
                       G.ESPECIE_ANIMAL, G.MARCA_REBANHO,
                       G.FAIXA1_M, G.FAIXA2_M, G.FAIXA3_M, G.FAIXA4_M, G.FAIXA5_M,
                       G.FAIXA1_F, G.FAIXA2_F, G.FAIXA3_F, G.FAIXA4_F, G.FAIXA5_F,
                       G.BRUCELOSE, G.TUBERCULOSE, G.AIE, G.OUTRO, G.OUTRO_DESCRICAO,
                       G.VACINA_FEBRE_AFTOSA, G.DATA_FEBRE_AFTOSA,
                       G.VACINA_PESTE_SUINA, G.DATA_PESTE_SUINA,
                       G.VACINA_MAREK, G.DATA_MAREK,
                       G.VACINA_BRUCELOSE, G.DATA_BRUCELOSE,
                       G.VACINA_OUTRA, G.VACINA_OUTRA_DESCRICAO, G.DATA_OUTRA,
                       G.DESCLASSIFICADO, G.MOTIVO_DESCLASSIFICACAO, G.JUSTIFICATIVA,
                       G.DATA_DESCLASSIFICACAO, G.USUARIO_DESCLASSIFICACAO,
                       G.ID_LOTE_ABATE, G.FECHADO, G.DATA_FECHAMENTO, G.USUARIO_FECHAMENTO,
                       DECODE(G.ID_LOTE_ABATE, NULL, ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE(R.ID_RECEBIMENTO_GADO), LA.SEQUENCIA) SEQUENCIA,
                       O.ID_ORDEM_COMPRA_GADO,
                       R.ID_RECEBIMENTO_GADO RECEBIMENTO,
                       CI.DESCRICAO CIDADE,
                       CI.UF,
                       NE.NUMERO_NOTA_FISCAL_PRODUTOR,
                       PR.DESCRICAO PROPRIEDADE_RURAL,
                       P.NOME PECUARISTA,
                       E.NOME PECUARISTA_RECEBIMENTO,
                       M.DESCRICAO DESCRICAO_MOTIVO,
                       DECODE((SELECT SUM(IR.QUANTIDADE)
                                 FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO IR
                                 JOIN ZERVA_PEC.LOTE_ABATE_CURRAL LAC
                                   ON LAC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO
                                WHERE IR.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
                                  AND LAC.RASTREADO = 1), NULL, 'NR', 'R') DESCRICAO_RASTREADO,
                       (G.FAIXA1_M + G.FAIXA2_M + G.FAIXA3_M + G.FAIXA4_M + G.FAIXA5_M) TOTAL_MACHO,
                       (G.FAIXA1_F + G.FAIXA2_F + G.FAIXA3_F + G.FAIXA4_F + G.FAIXA5_F) TOTAL_FEMEA,
                       SUBSTR(ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO(R.ID_RECEBIMENTO_GADO, G.ID_LOTE_ABATE), 1, 100) ESPECIE,
                       NVL(PA.CADASTRAR_GTA_LOTE_ABATE, 0) CADASTRAR_GTA_LOTE_ABATE,
                       DECODE(NVL(PA.CADASTRAR_GTA_LOTE_ABATE, 0), 0, 0,
                              (SELECT COUNT(*)
                                 FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO IR
                                 JOIN ZERVA_PEC.LOTE_ABATE_CURRAL LAC
                                   ON LAC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO
                                 JOIN ZERVA_PEC.LOTE_ABATE LO ON LO.ID_LOTE_ABATE = LAC.ID_LOTE_ABATE
                                WHERE IR.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
                                  AND NOT EXISTS (SELECT 1 FROM ZERVA_PEC.GTA GL
                                                   WHERE GL.ID_LOTE_ABATE = LO.ID_LOTE_ABATE))) QTDE_LOTE,
                       nvl(LA.DATA,trunc(sysdate)) DATA,
                       R.DATA_EMISSAO DATA_RECEBIMENTO
                  FROM ZERVA_PEC.RECEBIMENTO_GADO R
                  JOIN ZERVA_PEC.ORDEM_COMPRA_GADO O
                    ON R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
                  JOIN ZERVA_PEC.PARAMETROS PA
                    ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA
                  LEFT JOIN ZERVA_PEC.GTA G
                    ON G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
                  LEFT JOIN ZERVA_PEC.NOTA_FISCAL_PRODUTOR NE
                    ON NE.ID_NOTA_FISCAL_PRODUTOR = G.ID_NOTA_FISCAL_PRODUTOR
                  JOIN ZERVA_PEC.PROPRIEDADE_RURAL PR
                    ON PR.ID_PROPRIEDADE_RURAL = NVL(NE.ID_PROPRIEDADE_RURAL, O.ID_PROPRIEDADE_RURAL)
                  JOIN ZERVA_VEN.ENTIDADE P
                    ON P.ID_ENTIDADE = NVL(NE.ID_ENTIDADE, O.ID_ENTIDADE_PROPRIETARIO)
                  JOIN ZERVA_VEN.ENTIDADE E
                    ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO
                  LEFT JOIN ZERVA_PEC.MOTIVO_DESCLASSIFICACAO M
                    ON M.SIGLA = G.MOTIVO_DESCLASSIFICACAO
                  LEFT JOIN ZERVA_PEC.LOTE_ABATE LA
                    ON LA.ID_LOTE_ABATE = G.ID_LOTE_ABATE
                  JOIN ZERVA_FIN.CEP CEP
                    ON CEP.CEP = PR.CEP
                  JOIN ZERVA_FIN.CIDADE CI
                    ON CI.ID_CIDADE = CEP.CODIGO_CIDADE
                 WHERE O.CODIGO_EMPRESA = NVL(G.CODIGO_EMPRESA, O.CODIGO_EMPRESA)
                   AND O.CODIGO_EMPRESA = :EMPRESA
                   /*P_DATA_ABATE(I)*/
                   AND EXISTS (SELECT 1 FROM ZERVA_PEC.LOTE_ABATE lo
                                WHERE lo.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
                                  AND lo.DATA = :DATA)
                   /*P_DATA_ABATE(F)*/
                   /*P_NUMERO_DIA(I)*/
                   AND G.ID_GTA IN (SELECT D.ID_GTA FROM ZERVA_PEC.DIA D
                                     WHERE D.NUMERO_DIA = :NUMERO_DIA)
                   /*P_NUMERO_DIA(F)*/
               ) V
       ) V1)SQL";

double microsecondsPerCall(int calls, const auto &fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        fn(i);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / calls;
}

} // namespace

int main()
{
    const Dialect dialect = qgetenv("ZERVA_TEST_DATABASE").toLower() == "postgresql"
        ? Dialect::PostgreSQL : Dialect::SQLite;
    const QString mainTable = QString::fromUtf8(kMainTable);

    // Sanity: the statement must come out whole, or the figures time an error path.
    const auto translation = zerva::data::translate(mainTable, dialect);
    if (!translation || translation->steps.size() != 1
        || translation->paramNames != QStringList{QStringLiteral("EMPRESA"), QStringLiteral("DATA"),
                                                  QStringLiteral("NUMERO_DIA")}) {
        std::fprintf(stderr, "translate_bench: unexpected translation of the GTA query\n");
        return 1;
    }

    std::size_t sink = 0;
    // A dataset joins its SQL lines afresh for each open and hands the new text straight to
    // the translator: an equal text in a new buffer, just written. Each call gets such a
    // copy (made outside the timed part), so the per-buffer shortcut cannot answer.
    const QStringList lines = mainTable.split(QLatin1Char('\n'));
    double cached = 0;
    {
        constexpr int calls = 100000;
        std::chrono::duration<double, std::micro> total{0};
        for (int i = 0; i < calls; ++i) {
            const QString text = lines.join(QLatin1Char('\n'));
            const auto start = std::chrono::steady_clock::now();
            const auto t = zerva::data::translate(text, dialect);
            total += std::chrono::steady_clock::now() - start;
            sink += std::size_t(t->steps.size());
        }
        cached = total.count() / calls;
    }
    // Clock overhead of the timing above, taken out of the figure
    {
        constexpr int calls = 100000;
        std::chrono::duration<double, std::micro> total{0};
        for (int i = 0; i < calls; ++i) {
            const auto start = std::chrono::steady_clock::now();
            total += std::chrono::steady_clock::now() - start;
        }
        cached = std::max(0.0, cached - total.count() / calls);
    }
    // The same text in many old buffers used in turn: what a lookup costs when the text is
    // no longer in the processor's cache (reading it from memory dominates)
    QStringList copies;
    for (int i = 0; i < 512; ++i)
        copies << QString(mainTable.constData(), mainTable.size());
    const double cachedCold = microsecondsPerCall(20000, [&](int i) {
        sink += std::size_t(zerva::data::translate(copies[i % copies.size()], dialect)->steps.size());
    });
    // The same string object again (a statement kept and run repeatedly).
    const double cachedSameString = microsecondsPerCall(200000, [&](int) {
        sink += std::size_t(zerva::data::translate(mainTable, dialect)->steps.size());
    });

    // The translator's entry point without the cache: each call parses and rewrites the
    // whole statement, as the first use of a text does.
    const double cold = microsecondsPerCall(2000, [&](int) {
        sink += std::size_t(zerva::data::translateUncached(mainTable, dialect)->steps.size());
    });

    if (sink == 0)
        return 1;
    std::printf("VALUE translate_cached_us %.3f us\n", cached);
    std::printf("VALUE translate_cached_same_string_us %.3f us\n", cachedSameString);
    std::printf("VALUE translate_cached_cold_memory_us %.3f us\n", cachedCold);
    std::printf("VALUE translate_cold_us %.3f us\n", cold);
    return 0;
}
