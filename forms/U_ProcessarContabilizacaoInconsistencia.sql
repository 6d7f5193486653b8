-- Statements of the accounting inconsistency window, by component.
-- A line "-- [Name]" starts the text of that component; the lines up to the next such
-- line (or the end) are its text, as they are.
-- [Q_Inconsistencia]
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from zerva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
