-- Schema version 3: key lists (ZERVA.CLAUSULA_IN) private to the session that writes them.
-- A screen clears its key, writes its ids and reads them back; with many workstations on
-- one server a shared table lets one clerk's list replace another's between those steps
-- (two clerks printing DIA listings at once would each get the other's GTAs). The rows are
-- tagged with their session, as the session parameters are, and the view shows only the
-- session's own.

-- Cheaper: only this backend's entry, not the whole activity list.
create or replace function zerva.sessao_atual() returns text
language sql stable
as $f$
    select pg_backend_pid()::text || '@'
        || coalesce((select to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
                       from pg_stat_get_activity(pg_backend_pid()) a), '')
$f$;

alter table zerva.clausula_in rename to clausula_in_dados;
alter index zerva.clausula_in_ix1 rename to clausula_in_dados_ix1;
alter table zerva.clausula_in_dados
    add column sessao varchar(100) not null default zerva.sessao_atual();
drop index zerva.clausula_in_dados_ix1;
create index clausula_in_dados_ix1 on zerva.clausula_in_dados (sessao, chave, numero);

create view zerva.clausula_in as
    select chave, numero, data, caracter
      from zerva.clausula_in_dados
     where sessao = zerva.sessao_atual();

-- Rows of sessions that ended (a list is only ever cleared by its own session).
create function zerva.limpa_sessoes_encerradas() returns integer
language plpgsql
as $f$
declare
    n integer;
    m integer;
begin
    delete from zerva.clausula_in_dados d
     where not exists (select 1 from pg_stat_activity a
                        where d.sessao = a.pid::text || '@' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS'));
    get diagnostics n = row_count;
    delete from zerva.zerva_session_dados d
     where not exists (select 1 from pg_stat_activity a
                        where d.sessao = a.pid::text || '@' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS'));
    get diagnostics m = row_count;
    return n + m;
end
$f$;

grant select, insert, update, delete on all tables in schema zerva to zerva_user;
grant execute on all functions in schema zerva to zerva_user;
