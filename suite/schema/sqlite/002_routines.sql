-- Schema version 2: screen permissions, company grants, user texts of database errors and
-- the accounting postings left pending. The routines themselves are C++ functions that the
-- data layer registers on every SQLite connection.

CREATE TABLE ZERVA__MENSAGEM_ERRO (
    ID_MENSAGEM_ERRO INTEGER PRIMARY KEY,
    TEXTO_TECNICO VARCHAR(400) NOT NULL,
    MENSAGEM VARCHAR(2000) NOT NULL,
    PRIORIDADE NUMERIC NOT NULL DEFAULT 100
);

CREATE TABLE ZERVA__PERMISSAO_TELA (
    USUARIO VARCHAR(60) NOT NULL,
    TELA NUMERIC NOT NULL,
    NO_INSERT NUMERIC NOT NULL DEFAULT 0,
    NO_UPDATE NUMERIC NOT NULL DEFAULT 0,
    NO_DELETE NUMERIC NOT NULL DEFAULT 0,
    PRIMARY KEY (USUARIO, TELA)
);

CREATE TABLE ZERVA__USUARIO_EMPRESA (
    USUARIO VARCHAR(60) NOT NULL,
    CODIGO_EMPRESA NUMERIC NOT NULL REFERENCES ZERVA_FIS__EMPRESA (CODIGO_EMPRESA) ON DELETE CASCADE,
    PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
CREATE INDEX ZERVA__USUARIO_EMPRESA__IX1 ON ZERVA__USUARIO_EMPRESA (CODIGO_EMPRESA);

CREATE TABLE ZERVA_FIS__INCONSISTENCIA_CONTABIL_PENDENTE (
    USUARIO VARCHAR(60) NOT NULL,
    CODIGO_EMPRESA NUMERIC,
    DATA DATE,
    CHAVE VARCHAR(100),
    ESPECIE VARCHAR(30),
    DOCUMENTO VARCHAR(60),
    DESCRICAO_ERRO VARCHAR(4000)
);
CREATE INDEX ZERVA_FIS__INCONSISTENCIA_CONTABIL_PENDENTE__IX1 ON ZERVA_FIS__INCONSISTENCIA_CONTABIL_PENDENTE (USUARIO);


-- Technical texts the engines give for the suite's own constraints, and what the user reads.
INSERT INTO ZERVA__MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TEXTO_TECNICO, MENSAGEM, PRIORIDADE) VALUES
 (1, 'ZERVA_PEC__DIA.NUMERO_DIA', 'Já existe este Documento de Identificação Animal !', 10),
 (2, 'dia_numero_dia_uk', 'Já existe este Documento de Identificação Animal !', 10),
 (3, 'FOREIGN KEY constraint failed', 'Operação não permitida: o registro está ligado a outros dados do sistema.', 50),
 (4, 'violates foreign key constraint', 'Operação não permitida: o registro está ligado a outros dados do sistema.', 50),
 (5, 'database is locked', 'O banco de dados está ocupado por outra estação. Tente novamente.', 50),
 (6, 'deadlock detected', 'O banco de dados está ocupado por outra estação. Tente novamente.', 50),
 (7, 'value too long for type', 'O valor informado é maior que o permitido para o campo.', 50),
 (8, 'NOT NULL constraint failed', 'Um campo obrigatório não foi informado.', 50),
 (9, 'violates not-null constraint', 'Um campo obrigatório não foi informado.', 50);
