-- Statements of the DIA transfer (TF_LotesRastreadosTransferir and the transfer button of
-- the DIA page). A line "-- [Name]" starts the text of that component; the lines up to the
-- next such line (or the end) are its text, as they are. {ORDEM}, {ORIGEM}, {RECEBIMENTO}
-- and {LOTE} are whole numbers of the origin GTA that the program writes in: the lookup
-- and the destination search take statements without parameters of their own.
-- [DiasAbatidos]
SELECT /*PRG# 7387*/ LISTAGG(r.numero_brinco, ',') WITHIN GROUP(ORDER BY r.numero_brinco) DIA_ABATE
  FROM ZERVA_PEC.REGISTRO_ABATE r
  JOIN ZERVA.CLAUSULA_IN c ON c.numero = r.id_dia
 WHERE c.chave = 1
-- [PesquisaDestino]
SELECT /*PRG# 7387*/ G.ID_GTA chave,
       G.NUMERO_GTA "GTA",
       R.ID_RECEBIMENTO_GADO "Recebimento",
       SUBSTR(DECODE(G.ID_LOTE_ABATE, NULL, ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE(G.ID_RECEBIMENTO_GADO), LA.SEQUENCIA), 1, 30) "Seq. Lote",
       R.DATA_EMISSAO "Emissão"
  FROM ZERVA_PEC.GTA G
  JOIN ZERVA_PEC.RECEBIMENTO_GADO R ON G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
  LEFT JOIN ZERVA_PEC.LOTE_ABATE LA ON G.ID_LOTE_ABATE = LA.ID_LOTE_ABATE
 WHERE R.ID_ORDEM_COMPRA_GADO = {ORDEM}
   AND G.ID_GTA <> {ORIGEM}
-- [Destino.Tabelas]
ZERVA_PEC.GTA G
  JOIN ZERVA_PEC.RECEBIMENTO_GADO R ON G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
  LEFT JOIN ZERVA_PEC.LOTE_ABATE LA ON G.ID_LOTE_ABATE = LA.ID_LOTE_ABATE
-- [Destino.Descricao]
'GTA: '||G.NUMERO_GTA||' Seq.Lote: '||SUBSTR(DECODE(G.ID_LOTE_ABATE, NULL, ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE(G.ID_RECEBIMENTO_GADO), LA.SEQUENCIA), 1, 30) DESCRICAO
-- [DestinoPorGta.Condicao]
R.ID_ORDEM_COMPRA_GADO = {ORDEM}
AND G.ID_GTA <> {ORIGEM}
-- [DestinoPorRecebimento.Condicao]
R.ID_ORDEM_COMPRA_GADO = {ORDEM}
AND R.ID_RECEBIMENTO_GADO <> {RECEBIMENTO}
AND NVL(G.ID_LOTE_ABATE, -1) <> {LOTE}
-- [TransfereDias]
BEGIN
UPDATE /*PRG# 7387*/ ZERVA_PEC.DIA
   SET ID_GTA = :ID_GTA
 WHERE ID_DIA IN (SELECT NUMERO FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 1);
END;
