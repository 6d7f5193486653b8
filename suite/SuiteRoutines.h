#pragma once
// The suite's stored routines. On PostgreSQL they are PL/pgSQL functions made by the schema
// scripts; on SQLite they are C++ functions registered on every connection. Either way the
// module calls them in Oracle's words (ZERVA.PKG_ZERVA.GET_EMPRESA ...), which the data
// layer's translator maps to the engine's name.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace zerva::suite {

// Qualified Oracle names of every routine the suite provides (upper case).
const QStringList &routineNames();

// The suite's schemas (upper case): ZERVA, ZERVA_FIS, ...; registerSchemas tells the
// translator (idempotent; installRoutines and createOrUpgrade do it).
const QStringList &schemaNames();
void registerSchemas();

// Registers the schema and routine names with the translator and, once per process, the
// hook that registers the SQLite routines on every connection the data layer attaches or
// opens. Idempotent.
void installRoutines();

// Registers the SQLite routines on one connection (also usable on a raw handle, e.g. a
// connection made outside the data layer). Creates the connection's session-state table
// temp.zerva_session_state (NAME, VALUE) and its own key-list table (TEMP
// ZERVA__CLAUSULA_IN) when they are missing.
void registerSqliteRoutines(sqlite3 *handle);
void registerSqliteRoutines(const QSqlDatabase &db);   // QSQLITE connections only

// Messages with which FECHAR_GTA/REABRIR_GTA refuse; the same texts on both engines.
inline const char *const kGtaNaoEncontrada = "GTA não encontrada!";
inline const char *const kGtaJaFechada = "A GTA já está fechada!";
inline const char *const kGtaNaoFechada = "A GTA não está fechada!";

} // namespace zerva::suite
