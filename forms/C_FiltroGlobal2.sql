-- [Q_Criterio]
select rpad(' ',2) conector,
       rpad(' ',30) campo,
       rpad(' ',15) operador,
       rpad(' ',40) valor1,
       rpad(' ',40) valor2
from dual
where 1 = 0
-- [Upd_Criterio.ModifySQL]
/* inserido para permitir alterar */
-- [Upd_Criterio.InsertSQL]
/* inserido para permitir inserir */
-- [Upd_Criterio.DeleteSQL]
/* inserido para permitir excluir */
