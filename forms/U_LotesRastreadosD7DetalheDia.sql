-- Statements of the DIA entry form, by component.
-- A line "-- [Name]" starts the text of that component; the lines up to the next such
-- line (or the end) are its text, as they are.
-- [Q_Raca]
SELECT /*PRG# 7388*/ r.*
  FROM zerva_pec.raca r
-- [Q_Pesquisa.GravaDIALido]
SELECT /*PRG# 7388*/ 1 FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :DIA
