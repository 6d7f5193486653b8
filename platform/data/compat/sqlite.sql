-- Objects that Oracle-dialect statements need on SQLite. Idempotent.
-- Statements are separated by a line holding only a slash.
CREATE TABLE IF NOT EXISTS DUAL (DUMMY TEXT NOT NULL)
/
INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)
/
-- Sequences: nextval('SCHEMA.NAME') adds increment to value and returns it.
CREATE TABLE IF NOT EXISTS zerva_sequences (
    name      TEXT PRIMARY KEY,
    value     INTEGER NOT NULL,
    increment INTEGER NOT NULL DEFAULT 1
)
