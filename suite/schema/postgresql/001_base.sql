-- Schema version 1: role, schemas, tables, keys, indexes and sequences of the suite.
-- Oracle's DATE is timestamp(0); NUMBER is numeric. Unquoted names, so the Oracle text
-- ZERVA_PEC.GTA reaches the table zerva_pec.gta unchanged.

-- The role is cluster-wide: another database of the same server may have made it already,
-- perhaps at this very moment.
do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'zerva_user') then
        begin
            create role zerva_user nologin;
        exception when duplicate_object or unique_violation then
            null;
        end;
    end if;
end
$$;

create schema if not exists zerva;
create schema if not exists zerva_fis;
create schema if not exists zerva_pec;
create schema if not exists zerva_pcp;
create schema if not exists zerva_ven;
create schema if not exists zerva_fin;
create schema if not exists zerva_mat;

grant usage on schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
alter default privileges in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat
    grant select, insert, update, delete on tables to zerva_user;
alter default privileges in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat
    grant usage, select on sequences to zerva_user;
alter default privileges in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat
    grant execute on functions to zerva_user;

create table zerva_mat.estado (
    uf varchar(2) not null,
    nome varchar(60) not null,
    constraint estado_pk primary key (uf)
);

create table zerva_fin.cidade (
    id_cidade numeric not null,
    descricao varchar(100) not null,
    uf varchar(2),
    constraint cidade_pk primary key (id_cidade),
    constraint cidade_uf_fk foreign key (uf) references zerva_mat.estado (uf)
);

create table zerva_fin.cep (
    cep varchar(10) not null,
    codigo_cidade numeric not null,
    constraint cep_pk primary key (cep),
    constraint cep_codigo_cidade_fk foreign key (codigo_cidade) references zerva_fin.cidade (id_cidade)
);
create index cep_ix1 on zerva_fin.cep (codigo_cidade);

create table zerva_ven.entidade (
    id_entidade numeric not null,
    nome varchar(100) not null,
    constraint entidade_pk primary key (id_entidade)
);

create table zerva_fis.empresa (
    codigo_empresa numeric not null,
    razao_social varchar(100) not null,
    logotipo bytea,
    constraint empresa_pk primary key (codigo_empresa)
);

create table zerva_fis.inconsistencia_contabilizacao (
    codigo_empresa numeric,
    data timestamp(0),
    chave varchar(100),
    especie varchar(30),
    documento varchar(60),
    descricao_erro varchar(4000)
);

create table zerva_pcp.linha_producao (
    id_linha_producao numeric not null,
    codigo_empresa numeric not null,
    descricao varchar(60),
    constraint linha_producao_pk primary key (id_linha_producao),
    constraint linha_producao_codigo_empresa_fk foreign key (codigo_empresa) references zerva_fis.empresa (codigo_empresa)
);
create index linha_producao_ix1 on zerva_pcp.linha_producao (codigo_empresa);

create table zerva_pec.parametros (
    codigo_empresa numeric not null,
    cadastrar_gta_lote_abate numeric,
    permite_alterar_dia numeric,
    constraint parametros_pk primary key (codigo_empresa),
    constraint parametros_codigo_empresa_fk foreign key (codigo_empresa) references zerva_fis.empresa (codigo_empresa)
);

create table zerva_pec.motivo_desclassificacao (
    sigla varchar(10) not null,
    codigo numeric,
    descricao varchar(100) not null,
    visib_curral numeric default 1,
    ativo numeric,
    constraint motivo_desclassificacao_pk primary key (sigla)
);

create table zerva_pec.parametros_sumario (
    id_parametros_sumario numeric not null,
    codigo_empresa numeric not null,
    motivo_sumario_tag varchar(100),
    motivo_sumario_descricao varchar(200),
    motivo_sigla_corvenda varchar(10),
    constraint parametros_sumario_pk primary key (id_parametros_sumario),
    constraint parametros_sumario_codigo_empresa_fk foreign key (codigo_empresa) references zerva_fis.empresa (codigo_empresa),
    constraint parametros_sumario_motivo_sigla_corvenda_fk foreign key (motivo_sigla_corvenda) references zerva_pec.motivo_desclassificacao (sigla)
);
create index parametros_sumario_ix1 on zerva_pec.parametros_sumario (codigo_empresa);
create index parametros_sumario_ix2 on zerva_pec.parametros_sumario (motivo_sigla_corvenda);

create table zerva_pec.raca (
    id_raca numeric not null,
    descricao varchar(60) not null,
    constraint raca_pk primary key (id_raca)
);

create table zerva_pec.idade (
    id_idade numeric not null,
    descricao varchar(60) not null,
    constraint idade_pk primary key (id_idade)
);

create table zerva_pec.especie_gado (
    id_especie_gado numeric not null,
    descricao varchar(60) not null,
    constraint especie_gado_pk primary key (id_especie_gado)
);

create table zerva_pec.destino_abate (
    id_destino_abate numeric not null,
    descricao varchar(60),
    forma_classificacao_cronologia varchar(10),
    constraint destino_abate_pk primary key (id_destino_abate)
);

create table zerva_pec.destino_abate_motivo (
    id_destino_abate numeric not null,
    motivo_desclassificacao varchar(10) not null,
    resultado_classificacao varchar(10),
    desclassifica numeric default 0,
    constraint destino_abate_motivo_pk primary key (id_destino_abate, motivo_desclassificacao),
    constraint destino_abate_motivo_id_destino_abate_fk foreign key (id_destino_abate) references zerva_pec.destino_abate (id_destino_abate) on delete cascade,
    constraint destino_abate_motivo_motivo_desclassificacao_fk foreign key (motivo_desclassificacao) references zerva_pec.motivo_desclassificacao (sigla)
);
create index destino_abate_motivo_ix1 on zerva_pec.destino_abate_motivo (motivo_desclassificacao);

create table zerva_pec.propriedade_rural (
    id_propriedade_rural numeric not null,
    descricao varchar(100) not null,
    cep varchar(10) not null,
    id_entidade numeric,
    constraint propriedade_rural_pk primary key (id_propriedade_rural),
    constraint propriedade_rural_cep_fk foreign key (cep) references zerva_fin.cep (cep),
    constraint propriedade_rural_id_entidade_fk foreign key (id_entidade) references zerva_ven.entidade (id_entidade)
);
create index propriedade_rural_ix1 on zerva_pec.propriedade_rural (cep);
create index propriedade_rural_ix2 on zerva_pec.propriedade_rural (id_entidade);

create table zerva_pec.ordem_compra_gado (
    id_ordem_compra_gado numeric not null,
    codigo_empresa numeric not null,
    id_propriedade_rural numeric,
    id_entidade_proprietario numeric,
    id_linha_producao numeric,
    id_destino_abate numeric,
    data_emissao timestamp(0),
    constraint ordem_compra_gado_pk primary key (id_ordem_compra_gado),
    constraint ordem_compra_gado_codigo_empresa_fk foreign key (codigo_empresa) references zerva_fis.empresa (codigo_empresa),
    constraint ordem_compra_gado_id_propriedade_rural_fk foreign key (id_propriedade_rural) references zerva_pec.propriedade_rural (id_propriedade_rural),
    constraint ordem_compra_gado_id_entidade_proprietario_fk foreign key (id_entidade_proprietario) references zerva_ven.entidade (id_entidade),
    constraint ordem_compra_gado_id_linha_producao_fk foreign key (id_linha_producao) references zerva_pcp.linha_producao (id_linha_producao),
    constraint ordem_compra_gado_id_destino_abate_fk foreign key (id_destino_abate) references zerva_pec.destino_abate (id_destino_abate)
);
create index ordem_compra_gado_ix1 on zerva_pec.ordem_compra_gado (codigo_empresa);
create index ordem_compra_gado_ix2 on zerva_pec.ordem_compra_gado (id_propriedade_rural);
create index ordem_compra_gado_ix3 on zerva_pec.ordem_compra_gado (id_entidade_proprietario);
create index ordem_compra_gado_ix4 on zerva_pec.ordem_compra_gado (id_linha_producao);
create index ordem_compra_gado_ix5 on zerva_pec.ordem_compra_gado (id_destino_abate);

create table zerva_pec.recebimento_gado (
    id_recebimento_gado numeric not null,
    id_ordem_compra_gado numeric not null,
    id_entidade_proprietario numeric,
    id_propriedade_rural numeric,
    data_emissao timestamp(0),
    constraint recebimento_gado_pk primary key (id_recebimento_gado),
    constraint recebimento_gado_id_ordem_compra_gado_fk foreign key (id_ordem_compra_gado) references zerva_pec.ordem_compra_gado (id_ordem_compra_gado),
    constraint recebimento_gado_id_entidade_proprietario_fk foreign key (id_entidade_proprietario) references zerva_ven.entidade (id_entidade),
    constraint recebimento_gado_id_propriedade_rural_fk foreign key (id_propriedade_rural) references zerva_pec.propriedade_rural (id_propriedade_rural)
);
create index recebimento_gado_ix1 on zerva_pec.recebimento_gado (id_ordem_compra_gado);
create index recebimento_gado_ix2 on zerva_pec.recebimento_gado (id_entidade_proprietario);
create index recebimento_gado_ix3 on zerva_pec.recebimento_gado (id_propriedade_rural);

create table zerva_pec.item_recebimento_gado (
    id_item_recebimento_gado numeric not null,
    id_recebimento_gado numeric not null,
    id_especie_gado numeric,
    quantidade numeric,
    constraint item_recebimento_gado_pk primary key (id_item_recebimento_gado),
    constraint item_recebimento_gado_id_recebimento_gado_fk foreign key (id_recebimento_gado) references zerva_pec.recebimento_gado (id_recebimento_gado),
    constraint item_recebimento_gado_id_especie_gado_fk foreign key (id_especie_gado) references zerva_pec.especie_gado (id_especie_gado)
);
create index item_recebimento_gado_ix1 on zerva_pec.item_recebimento_gado (id_recebimento_gado);
create index item_recebimento_gado_ix2 on zerva_pec.item_recebimento_gado (id_especie_gado);

create table zerva_pec.nota_fiscal_produtor (
    id_nota_fiscal_produtor numeric not null,
    numero_nota_fiscal_produtor numeric not null,
    id_ordem_compra_gado numeric,
    id_propriedade_rural numeric,
    id_entidade numeric,
    data_emissao timestamp(0),
    constraint nota_fiscal_produtor_pk primary key (id_nota_fiscal_produtor),
    constraint nota_fiscal_produtor_id_ordem_compra_gado_fk foreign key (id_ordem_compra_gado) references zerva_pec.ordem_compra_gado (id_ordem_compra_gado),
    constraint nota_fiscal_produtor_id_propriedade_rural_fk foreign key (id_propriedade_rural) references zerva_pec.propriedade_rural (id_propriedade_rural),
    constraint nota_fiscal_produtor_id_entidade_fk foreign key (id_entidade) references zerva_ven.entidade (id_entidade)
);
create index nota_fiscal_produtor_ix1 on zerva_pec.nota_fiscal_produtor (id_ordem_compra_gado, numero_nota_fiscal_produtor);
create index nota_fiscal_produtor_ix2 on zerva_pec.nota_fiscal_produtor (id_propriedade_rural);
create index nota_fiscal_produtor_ix3 on zerva_pec.nota_fiscal_produtor (id_entidade);

create table zerva_pec.item_nota_fiscal_produtor (
    id_item_nota_fiscal_produtor numeric not null,
    id_nota_fiscal_produtor numeric not null,
    quantidade numeric,
    constraint item_nota_fiscal_produtor_pk primary key (id_item_nota_fiscal_produtor),
    constraint item_nota_fiscal_produtor_id_nota_fiscal_produtor_fk foreign key (id_nota_fiscal_produtor) references zerva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor) on delete cascade
);
create index item_nota_fiscal_produtor_ix1 on zerva_pec.item_nota_fiscal_produtor (id_nota_fiscal_produtor);

create table zerva_pec.lote_abate (
    id_lote_abate numeric not null,
    id_ordem_compra_gado numeric not null,
    sequencia numeric,
    data timestamp(0) not null,
    data_fechamento timestamp(0),
    id_destino_abate numeric,
    constraint lote_abate_pk primary key (id_lote_abate),
    constraint lote_abate_id_ordem_compra_gado_fk foreign key (id_ordem_compra_gado) references zerva_pec.ordem_compra_gado (id_ordem_compra_gado),
    constraint lote_abate_id_destino_abate_fk foreign key (id_destino_abate) references zerva_pec.destino_abate (id_destino_abate)
);
create index lote_abate_ix1 on zerva_pec.lote_abate (data, id_ordem_compra_gado);
create index lote_abate_ix2 on zerva_pec.lote_abate (id_ordem_compra_gado, data);
create index lote_abate_ix3 on zerva_pec.lote_abate (id_destino_abate);

create table zerva_pec.lote_abate_curral (
    id_lote_abate_curral numeric not null,
    id_lote_abate numeric not null,
    id_item_recebimento_gado numeric not null,
    quantidade numeric,
    quantidade_emergencia numeric,
    rastreado numeric default 0,
    constraint lote_abate_curral_pk primary key (id_lote_abate_curral),
    constraint lote_abate_curral_id_lote_abate_fk foreign key (id_lote_abate) references zerva_pec.lote_abate (id_lote_abate),
    constraint lote_abate_curral_id_item_recebimento_gado_fk foreign key (id_item_recebimento_gado) references zerva_pec.item_recebimento_gado (id_item_recebimento_gado)
);
create index lote_abate_curral_ix1 on zerva_pec.lote_abate_curral (id_item_recebimento_gado, id_lote_abate);
create index lote_abate_curral_ix2 on zerva_pec.lote_abate_curral (id_lote_abate);

create table zerva_pec.gta (
    id_gta numeric not null,
    codigo_empresa numeric not null,
    id_recebimento_gado numeric not null,
    numero_gta numeric,
    serie varchar(2),
    uf varchar(2),
    modelo varchar(6),
    data_emissao timestamp(0),
    data_validade timestamp(0),
    valor_gta numeric(15,2) default 0,
    guia_recolhimento varchar(30),
    codigo_estab_origem varchar(30),
    id_nota_fiscal_produtor numeric,
    especie_animal varchar(1),
    marca_rebanho varchar(30),
    faixa1_m numeric default 0,
    faixa2_m numeric default 0,
    faixa3_m numeric default 0,
    faixa4_m numeric default 0,
    faixa5_m numeric default 0,
    faixa1_f numeric default 0,
    faixa2_f numeric default 0,
    faixa3_f numeric default 0,
    faixa4_f numeric default 0,
    faixa5_f numeric default 0,
    brucelose numeric default 0,
    tuberculose numeric default 0,
    aie numeric default 0,
    outro numeric default 0,
    outro_descricao varchar(100),
    vacina_febre_aftosa numeric default 0,
    data_febre_aftosa timestamp(0),
    vacina_peste_suina numeric default 0,
    data_peste_suina timestamp(0),
    vacina_marek numeric default 0,
    data_marek timestamp(0),
    vacina_brucelose numeric default 0,
    data_brucelose timestamp(0),
    vacina_outra numeric default 0,
    vacina_outra_descricao varchar(100),
    data_outra timestamp(0),
    desclassificado numeric default 0,
    motivo_desclassificacao varchar(10),
    justificativa varchar(400),
    data_desclassificacao timestamp(0),
    usuario_desclassificacao varchar(60),
    id_lote_abate numeric,
    fechado numeric default 0,
    data_fechamento timestamp(0),
    usuario_fechamento varchar(60),
    constraint gta_pk primary key (id_gta),
    constraint gta_codigo_empresa_fk foreign key (codigo_empresa) references zerva_fis.empresa (codigo_empresa),
    constraint gta_id_recebimento_gado_fk foreign key (id_recebimento_gado) references zerva_pec.recebimento_gado (id_recebimento_gado),
    constraint gta_id_nota_fiscal_produtor_fk foreign key (id_nota_fiscal_produtor) references zerva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor),
    constraint gta_motivo_desclassificacao_fk foreign key (motivo_desclassificacao) references zerva_pec.motivo_desclassificacao (sigla),
    constraint gta_id_lote_abate_fk foreign key (id_lote_abate) references zerva_pec.lote_abate (id_lote_abate)
);
create index gta_ix1 on zerva_pec.gta (id_recebimento_gado);
create index gta_ix2 on zerva_pec.gta (id_lote_abate);
create index gta_ix3 on zerva_pec.gta (codigo_empresa);
create index gta_ix4 on zerva_pec.gta (id_nota_fiscal_produtor);
create index gta_ix5 on zerva_pec.gta (motivo_desclassificacao);

create table zerva_pec.dia (
    id_dia numeric not null,
    id_gta numeric not null,
    numero_dia varchar(20) not null,
    sexo varchar(1),
    data_nascimento timestamp(0),
    idade_meses numeric,
    id_idade numeric,
    id_raca numeric,
    desclassificado numeric default 0,
    motivo_desclassificacao varchar(10),
    id_sem_brinco numeric,
    constraint dia_pk primary key (id_dia),
    constraint dia_id_gta_fk foreign key (id_gta) references zerva_pec.gta (id_gta),
    constraint dia_id_idade_fk foreign key (id_idade) references zerva_pec.idade (id_idade),
    constraint dia_motivo_desclassificacao_fk foreign key (motivo_desclassificacao) references zerva_pec.motivo_desclassificacao (sigla)
);
create unique index dia_numero_dia_uk on zerva_pec.dia (numero_dia);
create index dia_ix1 on zerva_pec.dia (id_gta, id_dia);
create index dia_ix2 on zerva_pec.dia (id_idade);
create index dia_ix3 on zerva_pec.dia (motivo_desclassificacao);

create table zerva_pec.registro_abate (
    id_registro_abate numeric not null,
    id_lote_abate numeric not null,
    id_dia numeric,
    numero_brinco varchar(30),
    sequencia_abate numeric,
    constraint registro_abate_pk primary key (id_registro_abate),
    constraint registro_abate_id_lote_abate_fk foreign key (id_lote_abate) references zerva_pec.lote_abate (id_lote_abate),
    constraint registro_abate_id_dia_fk foreign key (id_dia) references zerva_pec.dia (id_dia)
);
create index registro_abate_ix1 on zerva_pec.registro_abate (id_lote_abate);
create index registro_abate_ix2 on zerva_pec.registro_abate (id_dia);

create table zerva_pec.registro_curral (
    id_registro_curral numeric not null,
    id_dia numeric not null,
    resultado_classificacao varchar(10),
    constraint registro_curral_pk primary key (id_registro_curral),
    constraint registro_curral_id_dia_fk foreign key (id_dia) references zerva_pec.dia (id_dia)
);
create index registro_curral_ix1 on zerva_pec.registro_curral (id_dia);

create table zerva_pec.historico_anomalia_gta (
    id_historico_anomalia_gta numeric not null,
    id_gta numeric not null,
    resultado_classificacao varchar(10),
    motivo_desclassificacao varchar(10) not null,
    constraint historico_anomalia_gta_pk primary key (id_historico_anomalia_gta),
    constraint historico_anomalia_gta_id_gta_fk foreign key (id_gta) references zerva_pec.gta (id_gta) on delete cascade,
    constraint historico_anomalia_gta_motivo_desclassificacao_fk foreign key (motivo_desclassificacao) references zerva_pec.motivo_desclassificacao (sigla)
);
create index historico_anomalia_gta_ix1 on zerva_pec.historico_anomalia_gta (id_gta, motivo_desclassificacao);
create index historico_anomalia_gta_ix2 on zerva_pec.historico_anomalia_gta (motivo_desclassificacao);

create table zerva_pec.historico_anomalia_dia (
    id_historico_anomalia_dia numeric not null,
    id_dia numeric not null,
    resultado_classificacao varchar(10),
    motivo_desclassificacao varchar(10) not null,
    constraint historico_anomalia_dia_pk primary key (id_historico_anomalia_dia),
    constraint historico_anomalia_dia_id_dia_fk foreign key (id_dia) references zerva_pec.dia (id_dia) on delete cascade,
    constraint historico_anomalia_dia_motivo_desclassificacao_fk foreign key (motivo_desclassificacao) references zerva_pec.motivo_desclassificacao (sigla)
);
create index historico_anomalia_dia_ix1 on zerva_pec.historico_anomalia_dia (id_dia, motivo_desclassificacao);
create index historico_anomalia_dia_ix2 on zerva_pec.historico_anomalia_dia (motivo_desclassificacao);

create table zerva_pec.historico_anomalia (
    id_historico_anomalia numeric not null,
    id_registro_abate numeric not null,
    resultado_classificacao varchar(10),
    motivo_desclassificacao varchar(10) not null,
    ponto_controle varchar(10),
    constraint historico_anomalia_pk primary key (id_historico_anomalia),
    constraint historico_anomalia_id_registro_abate_fk foreign key (id_registro_abate) references zerva_pec.registro_abate (id_registro_abate) on delete cascade,
    constraint historico_anomalia_motivo_desclassificacao_fk foreign key (motivo_desclassificacao) references zerva_pec.motivo_desclassificacao (sigla)
);
create index historico_anomalia_ix1 on zerva_pec.historico_anomalia (id_registro_abate, motivo_desclassificacao);
create index historico_anomalia_ix2 on zerva_pec.historico_anomalia (motivo_desclassificacao);

create table zerva.clausula_in (
    chave numeric not null,
    numero numeric,
    data timestamp(0),
    caracter varchar(4000)
);
create index clausula_in_ix1 on zerva.clausula_in (chave, numero);

-- Session parameters. The host writes them on its own session and the module reads and
-- deletes them on that same session; with many workstations on one server a plain table
-- would hand one workstation's parameters (and their deletion) to another. The rows are
-- therefore tagged with the session that wrote them and the view shows only its own.
create function zerva.sessao_atual() returns text
language sql stable
as $f$
    select pg_backend_pid()::text || '@'
        || coalesce((select to_char(backend_start, 'YYYYMMDDHH24MISSUS')
                       from pg_stat_activity where pid = pg_backend_pid()), '')
$f$;

create table zerva.zerva_session_dados (
    sessao varchar(100) not null default zerva.sessao_atual(),
    name varchar(200) not null,
    c_value varchar(4000),
    n_value numeric,
    d_value timestamp(0)
);
create index zerva_session_dados_ix1 on zerva.zerva_session_dados (sessao, name);

create view zerva.zerva_session as
    select name, c_value, n_value, d_value
      from zerva.zerva_session_dados
     where sessao = zerva.sessao_atual();

create sequence zerva_pec.sq_gta;
create sequence zerva_pec.sq_dia;
create sequence zerva_pec.sq_historico_anomalia;
create sequence zerva_pec.sq_historico_anomalia_gta;
create sequence zerva_pec.sq_historico_anomalia_dia;

grant select, insert, update, delete on all tables in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
grant usage, select on all sequences in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
grant execute on all functions in schema zerva, zerva_fis, zerva_pec, zerva_pcp, zerva_ven, zerva_fin, zerva_mat to zerva_user;
