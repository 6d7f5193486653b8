-- Statements of the tracked-lot browser, by component.
-- A line "-- [Name]" starts the text of that component; the lines up to the next such
-- line (or the end) are its text, as they are.
--
-- MainTable: the receipts of a company's purchase orders, each joined with at most one of
-- its GTAs (one row per GTA), three selects deep. Two optional search sections, both on as
-- stored; the browser switches exactly one of them on (AtivaTrechosSQL). The parameters
-- table is PA here: the rural property already holds the alias PR, and ANSI joins cannot
-- give one alias to two tables.
-- The two search sections are joins near the top of the FROM list, not conditions at the
-- end: the engines then start from the day's slaughter lots (or from the DIA) and reach the
-- rest through keys, instead of joining every receipt ever made and filtering last
-- (PostgreSQL plans a long chain of explicit joins in pieces, and SQLite does not start a
-- plan from an EXISTS). Each gives the same rows as the condition it stands for: an order
-- with a lot on the date (distinct orders, so no row repeats); a GTA among those that hold
-- the DIA (the inner join drops the rows without GTA, as the condition on G did).
-- What is only shown (property, owners, postal code, town) and the company's parameters are
-- outer joins: a receipt whose master data is incomplete is still listed, blank where data is
-- missing; hidden, it could never get its GTA.
-- [MainTable]
SELECT /*PRG# 7386*/ V1.*,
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
                  /*P_DATA_ABATE(I)*/
                  JOIN (SELECT DISTINCT lo.ID_ORDEM_COMPRA_GADO
                          FROM ZERVA_PEC.LOTE_ABATE lo
                         WHERE lo.DATA = :DATA) LD
                    ON LD.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
                  /*P_DATA_ABATE(F)*/
                  LEFT JOIN ZERVA_PEC.PARAMETROS PA
                    ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA
                  LEFT JOIN ZERVA_PEC.GTA G
                    ON G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
                  /*P_NUMERO_DIA(I)*/
                  JOIN (SELECT DISTINCT D.ID_GTA
                          FROM ZERVA_PEC.DIA D
                         WHERE D.NUMERO_DIA = :NUMERO_DIA) DD
                    ON DD.ID_GTA = G.ID_GTA
                  /*P_NUMERO_DIA(F)*/
                  LEFT JOIN ZERVA_PEC.NOTA_FISCAL_PRODUTOR NE
                    ON NE.ID_NOTA_FISCAL_PRODUTOR = G.ID_NOTA_FISCAL_PRODUTOR
                  LEFT JOIN ZERVA_PEC.PROPRIEDADE_RURAL PR
                    ON PR.ID_PROPRIEDADE_RURAL = NVL(NE.ID_PROPRIEDADE_RURAL, O.ID_PROPRIEDADE_RURAL)
                  LEFT JOIN ZERVA_VEN.ENTIDADE P
                    ON P.ID_ENTIDADE = NVL(NE.ID_ENTIDADE, O.ID_ENTIDADE_PROPRIETARIO)
                  LEFT JOIN ZERVA_VEN.ENTIDADE E
                    ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO
                  LEFT JOIN ZERVA_PEC.MOTIVO_DESCLASSIFICACAO M
                    ON M.SIGLA = G.MOTIVO_DESCLASSIFICACAO
                  LEFT JOIN ZERVA_PEC.LOTE_ABATE LA
                    ON LA.ID_LOTE_ABATE = G.ID_LOTE_ABATE
                  LEFT JOIN ZERVA_FIN.CEP CEP
                    ON CEP.CEP = PR.CEP
                  LEFT JOIN ZERVA_FIN.CIDADE CI
                    ON CI.ID_CIDADE = CEP.CODIGO_CIDADE
                 WHERE O.CODIGO_EMPRESA = NVL(G.CODIGO_EMPRESA, O.CODIGO_EMPRESA)
                   AND O.CODIGO_EMPRESA = :EMPRESA
               ) V
       ) V1
-- [UPD_MainTable.ModifySQL]
UPDATE ZERVA_PEC.GTA
SET
  NUMERO_GTA = :NUMERO_GTA,
  ID_NOTA_FISCAL_PRODUTOR = :ID_NOTA_FISCAL_PRODUTOR,
  ESPECIE_ANIMAL = :ESPECIE_ANIMAL,
  MARCA_REBANHO = :MARCA_REBANHO,
  FAIXA1_M = NVL(:FAIXA1_M, 0),
  FAIXA1_F = NVL(:FAIXA1_F, 0),
  FAIXA2_M = NVL(:FAIXA2_M, 0),
  FAIXA2_F = NVL(:FAIXA2_F, 0),
  FAIXA3_M = NVL(:FAIXA3_M, 0),
  FAIXA3_F = NVL(:FAIXA3_F, 0),
  FAIXA4_M = NVL(:FAIXA4_M, 0),
  FAIXA4_F = NVL(:FAIXA4_F, 0),
  FAIXA5_F = NVL(:FAIXA5_F, 0),
  FAIXA5_M = NVL(:FAIXA5_M, 0),
  GUIA_RECOLHIMENTO = :GUIA_RECOLHIMENTO,
  BRUCELOSE = :BRUCELOSE,
  TUBERCULOSE = :TUBERCULOSE,
  AIE = :AIE,
  OUTRO = :OUTRO,
  OUTRO_DESCRICAO = :OUTRO_DESCRICAO,
  VACINA_FEBRE_AFTOSA = :VACINA_FEBRE_AFTOSA,
  DATA_FEBRE_AFTOSA = :DATA_FEBRE_AFTOSA,
  VACINA_PESTE_SUINA = :VACINA_PESTE_SUINA,
  DATA_PESTE_SUINA = :DATA_PESTE_SUINA,
  VACINA_MAREK = :VACINA_MAREK,
  DATA_MAREK = :DATA_MAREK,
  VACINA_BRUCELOSE = :VACINA_BRUCELOSE,
  DATA_BRUCELOSE = :DATA_BRUCELOSE,
  VACINA_OUTRA = :VACINA_OUTRA,
  VACINA_OUTRA_DESCRICAO = :VACINA_OUTRA_DESCRICAO,
  DATA_OUTRA = :DATA_OUTRA,
  DESCLASSIFICADO = :DESCLASSIFICADO,
  JUSTIFICATIVA = :JUSTIFICATIVA,
  MODELO = :MODELO,
  MOTIVO_DESCLASSIFICACAO = :MOTIVO_DESCLASSIFICACAO,
  VALOR_GTA = NVL(:VALOR_GTA, 0),
  SERIE = :SERIE,
  UF = :UF_GTA,
  DATA_EMISSAO = :DATA_EMISSAO,
  DATA_VALIDADE = :DATA_VALIDADE,
  DATA_DESCLASSIFICACAO = :DATA_DESCLASSIFICACAO,
  USUARIO_DESCLASSIFICACAO = :USUARIO_DESCLASSIFICACAO,
  ID_LOTE_ABATE = :ID_LOTE_ABATE,
  FECHADO = :FECHADO,
  DATA_FECHAMENTO = :DATA_FECHAMENTO,
  USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO,
  CODIGO_ESTAB_ORIGEM = :CODIGO_ESTAB_ORIGEM
WHERE ID_GTA = :OLD_ID_GTA
-- [UPD_MainTable.InsertSQL]
INSERT INTO ZERVA_PEC.GTA
  (CODIGO_EMPRESA,
   ID_GTA,
   NUMERO_GTA,
   ID_RECEBIMENTO_GADO,
   ID_NOTA_FISCAL_PRODUTOR,
   ESPECIE_ANIMAL,
   MARCA_REBANHO,
   FAIXA1_M,
   FAIXA1_F,
   FAIXA2_M,
   FAIXA2_F,
   FAIXA3_M,
   FAIXA3_F,
   FAIXA4_M,
   FAIXA4_F,
   FAIXA5_F,
   FAIXA5_M,
   GUIA_RECOLHIMENTO,
   BRUCELOSE,
   TUBERCULOSE,
   AIE,
   OUTRO,
   OUTRO_DESCRICAO,
   VACINA_FEBRE_AFTOSA,
   DATA_FEBRE_AFTOSA,
   VACINA_PESTE_SUINA,
   DATA_PESTE_SUINA,
   VACINA_MAREK,
   DATA_MAREK,
   VACINA_BRUCELOSE,
   DATA_BRUCELOSE,
   VACINA_OUTRA,
   VACINA_OUTRA_DESCRICAO,
   DATA_OUTRA,
   DESCLASSIFICADO,
   JUSTIFICATIVA,
   MODELO,
   MOTIVO_DESCLASSIFICACAO,
   VALOR_GTA,
   SERIE,
   UF,
   DATA_EMISSAO,
   DATA_VALIDADE,
   DATA_DESCLASSIFICACAO,
   USUARIO_DESCLASSIFICACAO,
   ID_LOTE_ABATE,
   FECHADO,
   DATA_FECHAMENTO,
   USUARIO_FECHAMENTO,
   CODIGO_ESTAB_ORIGEM)
VALUES
  (:CODIGO_EMPRESA,
   :ID_GTA,
   :NUMERO_GTA,
   :ID_RECEBIMENTO_GADO,
   :ID_NOTA_FISCAL_PRODUTOR,
   :ESPECIE_ANIMAL,
   :MARCA_REBANHO,
   NVL(:FAIXA1_M, 0),
   NVL(:FAIXA1_F, 0),
   NVL(:FAIXA2_M, 0),
   NVL(:FAIXA2_F, 0),
   NVL(:FAIXA3_M, 0),
   NVL(:FAIXA3_F, 0),
   NVL(:FAIXA4_M, 0),
   NVL(:FAIXA4_F, 0),
   NVL(:FAIXA5_F, 0),
   NVL(:FAIXA5_M, 0),
   :GUIA_RECOLHIMENTO,
   :BRUCELOSE,
   :TUBERCULOSE,
   :AIE,
   :OUTRO,
   :OUTRO_DESCRICAO,
   :VACINA_FEBRE_AFTOSA,
   :DATA_FEBRE_AFTOSA,
   :VACINA_PESTE_SUINA,
   :DATA_PESTE_SUINA,
   :VACINA_MAREK,
   :DATA_MAREK,
   :VACINA_BRUCELOSE,
   :DATA_BRUCELOSE,
   :VACINA_OUTRA,
   :VACINA_OUTRA_DESCRICAO,
   :DATA_OUTRA,
   :DESCLASSIFICADO,
   :JUSTIFICATIVA,
   :MODELO,
   :MOTIVO_DESCLASSIFICACAO,
   NVL(:VALOR_GTA, 0),
   :SERIE,
   :UF_GTA,
   :DATA_EMISSAO,
   :DATA_VALIDADE,
   :DATA_DESCLASSIFICACAO,
   :USUARIO_DESCLASSIFICACAO,
   :ID_LOTE_ABATE,
   :FECHADO,
   :DATA_FECHAMENTO,
   :USUARIO_FECHAMENTO,
   :CODIGO_ESTAB_ORIGEM)
-- [UPD_MainTable.DeleteSQL]
DELETE /*PRG# 7386*/ ZERVA_PEC.GTA
 WHERE ID_GTA = :OLD_ID_GTA
-- [UPD_MainTable.CheckSQL]
-- The GTA as stored, read before a change or deletion of it is written. Each column must
-- still hold what the browser read, or another user changed the GTA meanwhile. The closing
-- marks are checked too: a GTA another user closed is not reopened by a stale save. What
-- the closing procedure of the editor itself writes the editor takes as read.
SELECT NUMERO_GTA,
       ID_NOTA_FISCAL_PRODUTOR,
       ESPECIE_ANIMAL,
       MARCA_REBANHO,
       FAIXA1_M,
       FAIXA1_F,
       FAIXA2_M,
       FAIXA2_F,
       FAIXA3_M,
       FAIXA3_F,
       FAIXA4_M,
       FAIXA4_F,
       FAIXA5_F,
       FAIXA5_M,
       GUIA_RECOLHIMENTO,
       BRUCELOSE,
       TUBERCULOSE,
       AIE,
       OUTRO,
       OUTRO_DESCRICAO,
       VACINA_FEBRE_AFTOSA,
       DATA_FEBRE_AFTOSA,
       VACINA_PESTE_SUINA,
       DATA_PESTE_SUINA,
       VACINA_MAREK,
       DATA_MAREK,
       VACINA_BRUCELOSE,
       DATA_BRUCELOSE,
       VACINA_OUTRA,
       VACINA_OUTRA_DESCRICAO,
       DATA_OUTRA,
       DESCLASSIFICADO,
       JUSTIFICATIVA,
       MODELO,
       MOTIVO_DESCLASSIFICACAO,
       VALOR_GTA,
       SERIE,
       UF UF_GTA,
       DATA_EMISSAO,
       DATA_VALIDADE,
       DATA_DESCLASSIFICACAO,
       USUARIO_DESCLASSIFICACAO,
       ID_LOTE_ABATE,
       FECHADO,
       DATA_FECHAMENTO,
       USUARIO_FECHAMENTO,
       CODIGO_ESTAB_ORIGEM
  FROM ZERVA_PEC.GTA
 WHERE ID_GTA = :OLD_ID_GTA
-- [Q_Empresa]
select /*PRG# 7386*/ * from(
select codigo_empresa,
       to_char(codigo_empresa,'09')||' - '||razao_social razao_social
from zerva_fis.empresa
where ZERVA.PERMISSAO_EMPRESA( empresa.codigo_empresa) = 1
)order by razao_social
-- [Q_Parametros]
SELECT P.PERMITE_ALTERAR_DIA
      ,P.CADASTRAR_GTA_LOTE_ABATE
  FROM ZERVA_PEC.PARAMETROS P
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
-- Q_Relatorio: the DIAs of the GTAs ticked for printing (key list 0 of ZERVA.CLAUSULA_IN),
-- DIAs of animals without ear tag left out, grouped by GTA. Age class and breed are
-- optional: outer joins, written in ANSI form.
-- [Q_Relatorio]
SELECT TRIM(USER) USUARIO,
       R.ID_RECEBIMENTO_GADO,
       D.NUMERO_DIA,
       DECODE(D.SEXO,'M','Macho','F','Fêmea') SEXO,
       DECODE(NVL(D.ID_IDADE,0),0,to_char(NVL(D.IDADE_MESES, TRUNC(months_between(sysdate, D.DATA_NASCIMENTO)))||' '||'Meses'),I.DESCRICAO) IDADE,
       G.NUMERO_GTA,
       G.ID_GTA,
       OC.ID_ORDEM_COMPRA_GADO,
       E.NOME PECUARISTA,
       PR.DESCRICAO PROPRIEDADE,
       RACA.DESCRICAO DESCRIACAO_RACA,
       ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS (d.id_dia ) MOTIVO_DESCLASSIFICACAO
  FROM ZERVA_PEC.DIA D
  JOIN ZERVA_PEC.GTA G
    ON G.ID_GTA = D.ID_GTA
  JOIN ZERVA_PEC.RECEBIMENTO_GADO R
    ON G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
  JOIN ZERVA_PEC.ORDEM_COMPRA_GADO OC
    ON R.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO
  JOIN ZERVA_VEN.ENTIDADE E
    ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO
  JOIN ZERVA_PEC.PROPRIEDADE_RURAL PR
    ON PR.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL
  LEFT JOIN ZERVA_PEC.IDADE I
    ON I.ID_IDADE = D.ID_IDADE
  LEFT JOIN ZERVA_PEC.RACA RACA
    ON D.ID_RACA = RACA.ID_RACA
 WHERE G.ID_GTA IN (SELECT NUMERO FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 0)
   AND D.id_sem_brinco      IS NULL
ORDER BY G.ID_GTA
-- [EscalaFechada]
 select l.id_lote_abate 
   from zerva_pec.lote_abate l 
       ,zerva_pec.ordem_compra_gado o
       ,zerva_pcp.linha_producao lp 
  where l.id_ordem_compra_gado = o.id_ordem_compra_gado 
    and lp.id_linha_producao = o.id_linha_producao 
    and lp.codigo_empresa = :codigo_empresa 
    and l.data = :data_abate 
    and l.data_fechamento is not null 
-- [DataRecebimento]
SELECT R.DATA_EMISSAO DATA_RECEBIMENTO
  FROM ZERVA_PEC.RECEBIMENTO_GADO R
 WHERE R.ID_RECEBIMENTO_GADO = :ID_RECEBIMENTO_GADO
-- [SetTela]
BEGIN ZERVA.PKG_ZERVA.SET_TELA(:tela); END;
