-- Statements of the browse-window base, by component.
-- A line "-- [Name]" starts the text of that component; the lines up to the next such
-- line (or the end) are its text, as they are.
-- [Q_Criterio_Filtro2]
select rpad(' ',2) conector,
       rpad(' ',30) campo,
       rpad(' ',15) operador,
       rpad(' ',40) valor1,
       rpad(' ',40) valor2
from DUAL
where 1 = 0
-- [Upd_Criterio.ModifySQL]
/* inserido para permitir alterar */
-- [Upd_Criterio.InsertSQL]
/* inserido para permitir inserir */
-- [Upd_Criterio.DeleteSQL]
/* inserido para permitir excluir */
