-- Schema version 2: screen permissions, company grants, user texts of database errors, the
-- accounting postings left pending, and the suite's routines as PL/pgSQL functions.
-- A packaged routine SCHEMA.PACKAGE.ROUTINE is the function schema.package__routine.
-- Procedures are functions returning a null integer, so a call is one SELECT on any engine.

create table zerva.mensagem_erro (
    id_mensagem_erro numeric not null,
    texto_tecnico varchar(400) not null,
    mensagem varchar(2000) not null,
    prioridade numeric not null default 100,
    constraint mensagem_erro_pk primary key (id_mensagem_erro)
);

create table zerva.permissao_tela (
    usuario varchar(60) not null,
    tela numeric not null,
    no_insert numeric not null default 0,
    no_update numeric not null default 0,
    no_delete numeric not null default 0,
    constraint permissao_tela_pk primary key (usuario, tela)
);

create table zerva.usuario_empresa (
    usuario varchar(60) not null,
    codigo_empresa numeric not null,
    constraint usuario_empresa_pk primary key (usuario, codigo_empresa),
    constraint usuario_empresa_codigo_empresa_fk foreign key (codigo_empresa) references zerva_fis.empresa (codigo_empresa) on delete cascade
);
create index usuario_empresa_ix1 on zerva.usuario_empresa (codigo_empresa);

create table zerva_fis.inconsistencia_contabil_pendente (
    usuario varchar(60) not null,
    codigo_empresa numeric,
    data timestamp(0),
    chave varchar(100),
    especie varchar(30),
    documento varchar(60),
    descricao_erro varchar(4000)
);
create index inconsistencia_contabil_pendente_ix1 on zerva_fis.inconsistencia_contabil_pendente (usuario);


-- Technical texts the engines give for the suite's own constraints, and what the user reads.
INSERT INTO zerva.mensagem_erro (ID_MENSAGEM_ERRO, TEXTO_TECNICO, MENSAGEM, PRIORIDADE) VALUES
 (1, 'ZERVA_PEC__DIA.NUMERO_DIA', 'Já existe este Documento de Identificação Animal !', 10),
 (2, 'dia_numero_dia_uk', 'Já existe este Documento de Identificação Animal !', 10),
 (3, 'FOREIGN KEY constraint failed', 'Operação não permitida: o registro está ligado a outros dados do sistema.', 50),
 (4, 'violates foreign key constraint', 'Operação não permitida: o registro está ligado a outros dados do sistema.', 50),
 (5, 'database is locked', 'O banco de dados está ocupado por outra estação. Tente novamente.', 50),
 (6, 'deadlock detected', 'O banco de dados está ocupado por outra estação. Tente novamente.', 50),
 (7, 'value too long for type', 'O valor informado é maior que o permitido para o campo.', 50),
 (8, 'NOT NULL constraint failed', 'Um campo obrigatório não foi informado.', 50),
 (9, 'violates not-null constraint', 'Um campo obrigatório não foi informado.', 50);

-- ---- Session state ------------------------------------------------------------------
-- Oracle keeps these in package variables of the session; here they are custom settings of
-- the session (set_config(..., false)).

-- The connected user as the statements' USER gives it (the session's zerva.user setting,
-- else current_user in upper case).
create function zerva.usuario() returns varchar
language sql stable
as $f$ select ora.db_user()::varchar $f$;

create function zerva.pkg_zerva__set_empresa(p_empresa numeric) returns integer
language plpgsql
as $f$
begin
    perform set_config('zerva.empresa', coalesce(p_empresa::text, ''), false);
    return null;
end
$f$;

create function zerva.pkg_zerva__get_empresa() returns numeric
language sql stable
as $f$ select nullif(current_setting('zerva.empresa', true), '')::numeric $f$;

-- The screen whose permissions GET_NO_INSERT/UPDATE/DELETE answer for: its program number
-- (7386 browser, 7387 GTA editor, 7388 DIA entry).
create function zerva.pkg_zerva__set_tela(p_tela numeric) returns integer
language plpgsql
as $f$
begin
    perform set_config('zerva.tela', coalesce(p_tela::text, ''), false);
    return null;
end
$f$;

create function zerva.pkg_zerva__get_tela() returns numeric
language sql stable
as $f$ select nullif(current_setting('zerva.tela', true), '')::numeric $f$;

-- 1 when the session's user may not do it in the current screen; 0 with no screen or no row.
create function zerva.pkg_zerva__get_no_insert() returns numeric
language sql stable
as $f$
    select coalesce((select p.no_insert from zerva.permissao_tela p
                      where p.usuario = zerva.usuario()
                        and p.tela = zerva.pkg_zerva__get_tela()), 0)
$f$;

create function zerva.pkg_zerva__get_no_update() returns numeric
language sql stable
as $f$
    select coalesce((select p.no_update from zerva.permissao_tela p
                      where p.usuario = zerva.usuario()
                        and p.tela = zerva.pkg_zerva__get_tela()), 0)
$f$;

create function zerva.pkg_zerva__get_no_delete() returns numeric
language sql stable
as $f$
    select coalesce((select p.no_delete from zerva.permissao_tela p
                      where p.usuario = zerva.usuario()
                        and p.tela = zerva.pkg_zerva__get_tela()), 0)
$f$;

create function zerva.set_nls_parameters() returns integer
language plpgsql
as $f$
begin
    perform set_config('zerva.nls_date_format', 'DD/MM/YYYY', false);
    perform set_config('zerva.nls_numeric_characters', ',.', false);
    return null;
end
$f$;

-- 1 when the user may work for the company. A user with no grant at all may work for every
-- company (a fresh installation has no grants); once a user has a grant, only the companies
-- granted count.
create function zerva.permissao_empresa(p_empresa numeric) returns numeric
language sql stable
as $f$
    select case
             when p_empresa is null then 0
             when not exists (select 1 from zerva.usuario_empresa u where u.usuario = zerva.usuario()) then 1
             when exists (select 1 from zerva.usuario_empresa u
                           where u.usuario = zerva.usuario() and u.codigo_empresa = p_empresa) then 1
             else 0
           end
$f$;

-- The user's text for a technical error text: the first row whose TEXTO_TECNICO occurs in it
-- (case-insensitive; lowest PRIORIDADE, then the longest text), else the technical text.
create function zerva.pkg_erro__mensagem_erro(p_texto varchar) returns varchar
language sql stable
as $f$
    select coalesce((select m.mensagem
                       from zerva.mensagem_erro m
                      where length(m.texto_tecnico) > 0
                        and strpos(lower(p_texto), lower(m.texto_tecnico)) > 0
                      order by m.prioridade, length(m.texto_tecnico) desc, m.id_mensagem_erro
                      limit 1), p_texto)
$f$;

-- ---- Cattle routines ----------------------------------------------------------------

-- Sequences of the slaughter lots of a receipt, ascending, joined by ', '; null when none.
create function zerva_pec.pkg_gta__concatena_sequencia_lote(p_recebimento numeric) returns varchar
language sql stable
as $f$
    select string_agg(s.sequencia::text, ', ' order by s.sequencia)
      from (select distinct la.sequencia
              from zerva_pec.item_recebimento_gado ir
              join zerva_pec.lote_abate_curral lac on lac.id_item_recebimento_gado = ir.id_item_recebimento_gado
              join zerva_pec.lote_abate la on la.id_lote_abate = lac.id_lote_abate
             where ir.id_recebimento_gado = p_recebimento
               and la.sequencia is not null) s
$f$;

-- Motives of a DIA for the listing: 'SIGLA - DESCRICAO' of each recorded motive in the order
-- recorded, joined by ', '; without recorded motives the DIA's own motive code; else null.
create function zerva_pec.pkg_gta__concatena_motivos_desclas(p_dia numeric) returns varchar
language sql stable
as $f$
    select coalesce(
             (select string_agg(h.motivo_desclassificacao || coalesce(' - ' || m.descricao, ''), ', '
                                order by h.id_historico_anomalia_dia)
                from zerva_pec.historico_anomalia_dia h
                left join zerva_pec.motivo_desclassificacao m on m.sigla = h.motivo_desclassificacao
               where h.id_dia = p_dia),
             (select d.motivo_desclassificacao || coalesce(' - ' || m.descricao, '')
                from zerva_pec.dia d
                left join zerva_pec.motivo_desclassificacao m on m.sigla = d.motivo_desclassificacao
               where d.id_dia = p_dia))
$f$;

-- Species received on a receipt (of the items placed in the lot's pens when a lot is given),
-- distinct descriptions in alphabetical order joined by ', '; null when none.
create function zerva_pec.pkg_item_recebimento_gado__especie_gado_recebimento(p_recebimento numeric, p_lote numeric)
returns varchar
language sql stable
as $f$
    select string_agg(s.descricao, ', ' order by s.descricao)
      from (select distinct e.descricao
              from zerva_pec.item_recebimento_gado ir
              join zerva_pec.especie_gado e on e.id_especie_gado = ir.id_especie_gado
             where ir.id_recebimento_gado = p_recebimento
               and (p_lote is null
                    or exists (select 1 from zerva_pec.lote_abate_curral lac
                                where lac.id_item_recebimento_gado = ir.id_item_recebimento_gado
                                  and lac.id_lote_abate = p_lote))) s
$f$;

-- Motive codes recorded for a DIA, in the order recorded, joined by ', '; null when none.
create function zerva_pec.pkg_historico_anomalia_dia__concatena_anomalias_dia(p_dia numeric) returns varchar
language sql stable
as $f$
    select string_agg(h.motivo_desclassificacao, ', ' order by h.id_historico_anomalia_dia)
      from zerva_pec.historico_anomalia_dia h
     where h.id_dia = p_dia
$f$;

-- Closes a GTA: FECHADO 1, the server's date and time, the user. Refuses an unknown GTA and
-- one already closed (another workstation may have closed it meanwhile).
create function zerva_pec.pkg_gta__fechar_gta(p_id_gta numeric) returns integer
language plpgsql
as $f$
declare
    v_fechado numeric;
begin
    select g.fechado into v_fechado from zerva_pec.gta g where g.id_gta = p_id_gta for update;
    if not found then
        raise exception 'GTA não encontrada!';
    end if;
    if coalesce(v_fechado, 0) = 1 then
        raise exception 'A GTA já está fechada!';
    end if;
    update zerva_pec.gta
       set fechado = 1, data_fechamento = localtimestamp(0), usuario_fechamento = zerva.usuario()
     where id_gta = p_id_gta;
    return null;
end
$f$;

-- Reopens a closed GTA: FECHADO 0, closing date and user cleared.
create function zerva_pec.pkg_gta__reabrir_gta(p_id_gta numeric) returns integer
language plpgsql
as $f$
declare
    v_fechado numeric;
begin
    select g.fechado into v_fechado from zerva_pec.gta g where g.id_gta = p_id_gta for update;
    if not found then
        raise exception 'GTA não encontrada!';
    end if;
    if coalesce(v_fechado, 0) <> 1 then
        raise exception 'A GTA não está fechada!';
    end if;
    update zerva_pec.gta
       set fechado = 0, data_fechamento = null, usuario_fechamento = null
     where id_gta = p_id_gta;
    return null;
end
$f$;

-- ---- Accounting inconsistencies ------------------------------------------------------
-- A failed on-line posting leaves its inconsistencies in INCONSISTENCIA_CONTABIL_PENDENTE
-- under the user; recording copies them into the list the window shows, clearing drops them.

create function zerva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() returns integer
language plpgsql
as $f$
begin
    insert into zerva_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    select codigo_empresa, data, chave, especie, documento, descricao_erro
      from zerva_fis.inconsistencia_contabil_pendente
     where usuario = zerva.usuario();
    return null;
end
$f$;

create function zerva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() returns integer
language plpgsql
as $f$
begin
    delete from zerva_fis.inconsistencia_contabil_pendente where usuario = zerva.usuario();
    return null;
end
$f$;

grant select, insert, update, delete on all tables in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
grant usage, select on all sequences in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
grant execute on all functions in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
