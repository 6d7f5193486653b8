#pragma once
// Free database and form helpers the screens share. Every database routine runs on the
// connection "Data_Base" through a query of its own, made for the call and freed at its end.
// Table, column, sequence and condition texts passed in come from the program, never from
// what the user types; values always travel as bound parameters.
#include <memory>
#include <vector>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "platform/data/Field.h"

class QProcess;
class QWidget;

namespace zerva::data { class Query; }

namespace zerva::data { class Database; }

namespace zerva::db {

// The module's shared connection "Data_Base"; throws EDatabaseError when none is attached.
data::Database &dataBase();

// Starts the command line as a new process and waits, without limit, for it to end. On Linux
// the line is split as a shell splits quotes and backslashes, but no shell runs it; the
// process gets a group of its own and none of our descriptors. A process that cannot start
// returns at once, unreported.
void ExecutaEAguarda(const QString &commandLine);

// Sets the process up to run the command line as ExecutaEAguarda runs it, for a caller that
// waits for it in its own way: no shell, a process group of its own, none of our descriptors,
// standard input and output on the null device (standard error is the caller's). False for
// an empty command line.
bool PreparaProcesso(QProcess &process, const QString &commandLine);

// Company name in upper case; "<Todas>" for a code of 0 or less; empty for an unknown one.
QString NomeEmpresa(double codigoEmpresa);

// Logo of the current company, or nullptr (no row, no logo, any error).
std::unique_ptr<QImage> LogotipoEmpresa();

// Name of the connected database user.
QString UsuarioBanco();

// Value of column in the row of table whose keyColumn equals key (bound as text), or null.
// The statement is "SELECT column FROM table WHERE keyColumn = :1", and when condition is not
// empty a second line "AND (condition)".
QVariant BuscaValor(const QString &table, const QString &column, const QString &keyColumn,
                    const QString &condition, const QVariant &key);

// The columns of the first matching row as a parameter list, one entry a column in the order
// of the select list, named after it, with its data type, holding its value as text (a null
// value is an empty text, which a parameter keeps as null: asString() gives ""), or nullptr
// when no row matches. The key is bound with its own type.
using ParamList = std::vector<data::Param>;
std::unique_ptr<ParamList> BuscaRegistro(const QString &tables, const QString &columns,
                                         const QString &keyColumn, const QString &condition,
                                         const QVariant &key);

// The session's current company code (integer).
QVariant EmpresaAtual();

// Next value of the sequence; any failure becomes "Sequence <name> não existe!".
QVariant ProximoSequencial(const QString &sequenceName);

// Enables or disables (or makes read-only) the controls inside container, by their kind;
// containers are visited first. The mapping of kinds is documented in U_ZERVA.cpp.
void HabilitaControles(QWidget *container, bool enable);

// The server's date and time.
QDateTime DataServidor();

// True when the record being edited or inserted holds changes.
bool RegistroAlterado(const data::Query *dataSet);

// Key lists of ZERVA.CLAUSULA_IN.
void LimpaClausulaIn(int chave);
// The column follows the kind of the value: quint8 (uchar), short, int, float, double ->
// NUMERO; QDateTime or QDate -> DATA; QString -> CARACTER. Every other kind (invalid, null,
// bool, signed char, unsigned short/int, qint64/quint64...) raises "Tipo de dado inválido!"
// and writes nothing. Field values of whole numbers are qint64: pass them as int (toInt()).
void GravaClausulaIn(int chave, const QVariant &valor);

// Every occurrence of searched replaced, left to right, replacements never rescanned.
QString SubstituiTexto(const QString &text, const QString &searched, const QString &replacement);

// Switches the named optional sections of a query's SQL text on or off ("/*N(I)*/ ...
// /*N(F)*/" on, "/*N(R) ... N(R)*/" off, colons doubled inside a section that is off).
// The query is closed first; its parameters follow the new text.
void AtivaTrechosSQL(data::Query &query, const QStringList &names, bool on);

// One of the two values by the condition (QVariant::toBool; null or invalid is false).
QVariant Condicional(const QVariant &condition, const QVariant &ifTrue, const QVariant &ifFalse);

namespace detail {
// Lines of the statement of BuscaValor and BuscaRegistro (for tests).
QStringList buscaSql(const QString &table, const QString &column, const QString &keyColumn,
                     const QString &condition);
// Words of a command line as a POSIX shell splits them: blanks separate words; '...' keeps
// everything; "..." keeps everything but \\ \" \$ \` and a backslash-newline; outside quotes
// a backslash keeps the next character. Nothing is expanded.
QStringList splitCommandLine(const QString &line);
} // namespace detail

} // namespace zerva::db
