#include "db/U_ZERVA.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

#include "platform/data/Database.h"
#include "platform/data/EngineError.h"
#include "platform/data/EngineTraits.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace zerva::db {

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// A query of the routine's own on the module's connection; freed when the routine leaves,
// whether it returns or throws.
struct TempQuery {
    data::Query q;
    TempQuery() { q.setDatabaseName(kDataBase); }
    ~TempQuery()
    {
        try {
            q.close();
        } catch (...) {
            // Closing a read query only drops its rows; nothing worth reporting here.
        }
    }
};

// A key as text that the engine reads back as the same value: in the module's own formats
// where the session's settings read it (Oracle's NLS), otherwise numbers with a decimal
// point and dates in the form the engine stores.
QString keyAsText(const QVariant &key, data::Dialect dialect)
{
    const bool sessionFormats = data::engineTraits(dialect).keysInSessionFormats;
    if (!key.isValid() || key.isNull())
        return {};
    switch (key.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = key.toDouble();
        if (sessionFormats)
            return data::floatToString(d);
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = key.typeId() == QMetaType::QDate ? QDateTime(key.toDate(), QTime(0, 0))
                                                              : key.toDateTime();
        if (sessionFormats)
            return data::formatDateTime(data::FormatSettings::current().shortDateFormat, dt);
        return data::dateTimeText(dt);
    }
    case QMetaType::Bool:
        return key.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return key.toString();
    }
}

data::Param::Type paramTypeOf(data::FieldType type)
{
    switch (type) {
    case data::FieldType::String: return data::Param::Type::String;
    case data::FieldType::Integer: return data::Param::Type::Integer;
    case data::FieldType::Float: return data::Param::Type::Float;
    case data::FieldType::DateTime: return data::Param::Type::DateTime;
    case data::FieldType::Boolean: return data::Param::Type::Boolean;
    case data::FieldType::Blob:
    case data::FieldType::Unknown: break;
    }
    return data::Param::Type::Unknown;
}

} // namespace

data::Database &dataBase()
{
    data::Database *db = data::Database::find(kDataBase);
    if (!db)
        throw EDatabaseError(QStringLiteral("Database %1 not found").arg(kDataBase));
    return *db;
}

namespace detail {

QStringList buscaSql(const QString &table, const QString &column, const QString &keyColumn,
                     const QString &condition)
{
    QStringList lines;
    lines << QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                 + keyColumn + QStringLiteral(" = :1");
    if (!condition.isEmpty())
        lines << QStringLiteral("AND (") + condition + QStringLiteral(")");
    return lines;
}

QStringList splitCommandLine(const QString &line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    enum { Plain, Single, Double } quote = Plain;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        switch (quote) {
        case Single:
            if (c == QLatin1Char('\''))
                quote = Plain;
            else
                word += c;
            break;
        case Double:
            if (c == QLatin1Char('"')) {
                quote = Plain;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size()
                       && QStringLiteral("\\\"$`\n").contains(line.at(i + 1))) {
                if (line.at(++i) != QLatin1Char('\n'))
                    word += line.at(i);
            } else {
                word += c;
            }
            break;
        case Plain:
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                if (inWord)
                    words << word;
                word.clear();
                inWord = false;
                continue;
            }
            inWord = true;
            if (c == QLatin1Char('\'')) {
                quote = Single;
            } else if (c == QLatin1Char('"')) {
                quote = Double;
            } else if (c == QLatin1Char('\\')) {
                if (i + 1 < line.size() && line.at(++i) != QLatin1Char('\n'))
                    word += line.at(i);
            } else {
                word += c;
            }
            break;
        }
    }
    if (inWord)
        words << word;   // an unclosed quote runs to the end of the line
    return words;
}

} // namespace detail

// ---------------------------------------------------------------------------------------
// Outside programs

#if defined(Q_OS_WIN)
void ExecutaEAguarda(const QString &commandLine)
{
    // Windows: the command line goes to CreateProcess as it is; the system locates the
    // program and splits the arguments.
    std::wstring line = commandLine.toStdWString();
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
        return;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

bool PreparaProcesso(QProcess &process, const QString &commandLine)
{
    // The program is the first word (in double quotes or up to a blank); the rest goes to
    // the program as it is, as CreateProcess would pass it.
    const QString line = commandLine.trimmed();
    if (line.isEmpty())
        return false;
    qsizetype end = 0;
    QString program;
    if (line.startsWith(QLatin1Char('"'))) {
        end = line.indexOf(QLatin1Char('"'), 1);
        if (end < 0)
            end = line.size();
        program = line.mid(1, end - 1);
        ++end;
    } else {
        end = line.indexOf(QLatin1Char(' '));
        if (end < 0)
            end = line.size();
        program = line.left(end);
    }
    process.setProgram(program);
    process.setNativeArguments(line.mid(end).trimmed());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->flags |= CREATE_NEW_PROCESS_GROUP;
    });
    return true;
}
#else
bool PreparaProcesso(QProcess &process, const QString &commandLine)
{
    // Split as a shell would split quotes and backslashes, but no shell runs: the text is
    // never interpreted further (no variables, globbing or command separators).
    const QStringList args = detail::splitCommandLine(commandLine);
    if (args.isEmpty())
        return false;
    const long maxFd = sysconf(_SC_OPEN_MAX);
    process.setProgram(args.first());
    process.setArguments(args.mid(1));
    // The child gets none of our descriptors: standard input and output on the null device,
    // and every other descriptor closed at exec.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setChildProcessModifier([maxFd] {
        // Runs in the child between fork and exec: only async-signal-safe calls.
        ::setpgid(0, 0);   // a process group of its own
        bool done = false;
#if defined(CLOSE_RANGE_CLOEXEC) && defined(__NR_close_range)
        done = ::syscall(__NR_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0;
#endif
        if (!done) {
            const long limit = maxFd > 0 && maxFd < 65536 ? maxFd : 65536;
            for (int fd = 3; fd < limit; ++fd) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0 && !(flags & FD_CLOEXEC))
                    ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
            }
        }
    });
    return true;
}

void ExecutaEAguarda(const QString &commandLine)
{
    QProcess process;
    if (!PreparaProcesso(process, commandLine))
        return;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return;   // not started: nothing to wait for, and nothing reported
    process.waitForFinished(-1);
}
#endif

// ---------------------------------------------------------------------------------------
// Company, user, server

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    TempQuery t;
    t.q.setSql({QStringLiteral("select RAZAO_SOCIAL NOME from ZERVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    t.q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    t.q.open();
    if (t.q.isEmpty())
        return QString();
    return t.q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        TempQuery t;
        t.q.setSql({QStringLiteral("SELECT LOGOTIPO FROM ZERVA_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = ZERVA.PKG_ZERVA.GET_EMPRESA")});
        t.q.open();
        if (t.q.isEmpty())
            return nullptr;
        const QVariant v = t.q.fieldByName(QStringLiteral("LOGOTIPO")).value();
        if (v.isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(v.toByteArray()) || image->isNull())
            return nullptr;   // not an image the module can read: no logo
        return image;
    } catch (...) {
        return nullptr;   // any error: no logo
    }
}

QString UsuarioBanco()
{
    TempQuery t;
    t.q.setSql({QStringLiteral("select user \"USER\" from dual")});
    t.q.open();
    return t.q.fieldByName(QStringLiteral("USER")).asString();
}

QVariant EmpresaAtual()
{
    TempQuery t;
    t.q.setSql({QStringLiteral("select ZERVA.PKG_ZERVA.Get_Empresa EMPRESA from dual")});
    t.q.open();
    return QVariant(int(t.q.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QDateTime DataServidor()
{
    TempQuery t;
    t.q.setSql({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    t.q.open();
    return t.q.fieldByName(QStringLiteral("Data")).asDateTime();
}

// ---------------------------------------------------------------------------------------
// Look-ups by key

QVariant BuscaValor(const QString &table, const QString &column, const QString &keyColumn,
                    const QString &condition, const QVariant &key)
{
    TempQuery t;
    t.q.setSql(detail::buscaSql(table, column, keyColumn, condition));
    t.q.paramByName(QStringLiteral("1")).setAsString(keyAsText(key, dataBase().dialect()));
    t.q.open();
    if (t.q.isEmpty())
        return QVariant();
    return t.q.field(0).value();
}

std::unique_ptr<ParamList> BuscaRegistro(const QString &tables, const QString &columns,
                                         const QString &keyColumn, const QString &condition,
                                         const QVariant &key)
{
    TempQuery t;
    t.q.setSql(detail::buscaSql(tables, columns, keyColumn, condition));
    t.q.paramByName(QStringLiteral("1")).setValue(key);
    t.q.open();
    if (t.q.isEmpty())
        return nullptr;
    auto list = std::make_unique<ParamList>();
    list->reserve(size_t(t.q.fieldCount()));
    for (int i = 0; i < t.q.fieldCount(); ++i) {
        const data::Field &f = t.q.field(i);
        data::Param p(f.fieldName());
        p.setDataType(paramTypeOf(f.dataType()));
        // A null value is an empty text (which the parameter, as Oracle, keeps as null).
        p.setValue(f.isNull() ? QString() : f.asString());
        list->push_back(std::move(p));
    }
    return list;
}

// ---------------------------------------------------------------------------------------
// Sequences

QVariant ProximoSequencial(const QString &sequenceName)
{
    const QString name = sequenceName.trimmed();
    try {
        TempQuery t;
        t.q.setSql({QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        t.q.open();
        return t.q.fieldByName(QStringLiteral("SEQUENCIAL")).value();
    } catch (const data::EConnectionLost &) {
        throw;   // the server is gone, not the sequence: the clerk is told so
    } catch (...) {
        throw Exception(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

// ---------------------------------------------------------------------------------------
// Controls

namespace {

// A group box whose own children include radio buttons acts as a radio group.
bool isRadioGroup(const QWidget *w)
{
    if (!qobject_cast<const QGroupBox *>(w))
        return false;
    if (w->inherits("zerva::ui::DbRadioGroup"))
        return true;
    return !w->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

enum class Effect { None, ReadOnly, Enable };

// How a control takes the flag. The classes of the original form library map to Qt by
// kind:
//   plain edit box, data-bound edit box  -> QLineEdit without an input mask, and our
//                                           data-bound edit (zerva::ui::DbEdit) always:
//                                           read-only when disabling, stays enabled
//   other edit boxes (memos, masked)     -> QTextEdit, QPlainTextEdit, a QLineEdit with
//                                           an input mask: enabled or disabled
//   buttons, speed buttons, check boxes  -> QAbstractButton (push, tool, check, radio)
//   radio groups                         -> QGroupBox holding radio buttons
//   date edits                           -> QDateTimeEdit (QAbstractSpinBox) and our
//                                           zerva::ui::DbDateEdit
//   look-up combo boxes                  -> QComboBox
//   grids                                -> QAbstractItemView
//   spin edits                           -> QAbstractSpinBox
// all of these: enabled or disabled. Anything else is left as it is.
Effect effectOf(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (edit->inputMask().isEmpty() || w->inherits("zerva::ui::DbEdit"))
            return Effect::ReadOnly;
        return Effect::Enable;
    }
    if (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return Effect::Enable;
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || w->inherits("zerva::ui::DbDateEdit") || isRadioGroup(w))
        return Effect::Enable;
    return Effect::None;
}

} // namespace

void HabilitaControles(QWidget *container, bool enable)
{
    if (!container)
        return;
    const QObjectList children = container->children();   // a copy: order as created
    for (QObject *child : children) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;   // layouts, actions, and windows of their own are no controls here
        const Effect effect = effectOf(w);
        // A control that takes the flag is handled whole: its inner parts (a spin box's
        // or combo's line edit, a date edit's button, a grid's viewport and headers) follow
        // it, and setting them one by one would undo its own read-only state when enabling.
        // Radio groups are the exception: their buttons are controls in their own right.
        const bool whole = effect != Effect::None && !isRadioGroup(w);
        if (!whole && !w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(w, enable);
        switch (effect) {
        case Effect::ReadOnly:
            static_cast<QLineEdit *>(w)->setReadOnly(!enable);
            break;
        case Effect::Enable:
            w->setEnabled(enable);
            break;
        case Effect::None:
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Records

bool RegistroAlterado(const data::Query *dataSet)
{
    if (!dataSet || !dataSet->active())
        return false;
    const data::DataSetState state = dataSet->state();
    if (state != data::DataSetState::Insert && dataSet->recNo() == 0)
        return false;   // no current record
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        const data::Field &f = dataSet->field(i);
        if (f.dataType() == data::FieldType::Blob) {
            // A large object counts when its content was changed since it was read; only a
            // record being edited or inserted can hold such a change.
            if (state == data::DataSetState::Edit && f.value() != f.oldValue())
                return true;
            if (state == data::DataSetState::Insert && !f.isNull())
                return true;
            continue;
        }
        if (state == data::DataSetState::Edit) {
            if (f.textOf(f.value()) != f.textOf(f.oldValue()))
                return true;
        } else if (state == data::DataSetState::Insert) {
            if (!f.isNull())
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Key lists

void LimpaClausulaIn(int chave)
{
    dataBase().execute(QStringLiteral("DELETE ZERVA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                       {{QStringLiteral("CHAVE"), chave}});
}

void GravaClausulaIn(int chave, const QVariant &valor)
{
    // The column by the kind of the value. Kinds the table has no column for are refused
    // before anything is written.
    QString column;
    QVariant dados;
    switch (valor.isValid() && !valor.isNull() ? valor.typeId() : QMetaType::UnknownType) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::Int:
        column = QStringLiteral("NUMERO ) ");
        dados = qint64(valor.toInt());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        column = QStringLiteral("NUMERO ) ");
        dados = valor.toDouble();
        break;
    case QMetaType::QDate:
        column = QStringLiteral("DATA )");
        dados = QDateTime(valor.toDate(), QTime(0, 0));
        break;
    case QMetaType::QDateTime:
        column = QStringLiteral("DATA )");
        dados = valor.toDateTime();
        break;
    case QMetaType::QString:
        column = QStringLiteral("CARACTER ) ");
        dados = valor.toString();
        break;
    default:
        throw Exception(QStringLiteral("Tipo de dado inválido!"));
    }
    // The value is bound in its own type rather than as text in the module's formats: the
    // database reads it back the same, whatever the session's number and date settings.
    const QString sql = QStringLiteral("INSERT INTO ZERVA.CLAUSULA_IN ( CHAVE , \n") + column
        + QStringLiteral("\nVALUES ( :CHAVE , :DADOS )");
    dataBase().execute(sql, {{QStringLiteral("CHAVE"), chave}, {QStringLiteral("DADOS"), dados}});
}

// ---------------------------------------------------------------------------------------
// Text

QString SubstituiTexto(const QString &text, const QString &searched, const QString &replacement)
{
    if (searched.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(searched, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        from = at + searched.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void AtivaTrechosSQL(data::Query &query, const QStringList &names, bool on)
{
    // Changing the text of an open query closes it; do it first so nothing reads the old one.
    query.close();
    QString text = query.sqlText();
    for (const QString &n : names) {
        const QString opening = on ? QStringLiteral("/*") + n + QStringLiteral("(R)")
                                   : QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString closing = on ? n + QStringLiteral("(R)*/") : QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString newOpening = on ? QStringLiteral("/*") + n + QStringLiteral("(I)*/")
                                      : QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString newClosing = on ? QStringLiteral("/*") + n + QStringLiteral("(F)*/") : n + QStringLiteral("(R)*/");
        for (;;) {
            const qsizetype start = text.indexOf(opening);
            if (start < 0)
                break;
            // The closing marker is looked for after the opening one: a text with a stray
            // closing marker before its opening one would otherwise never finish.
            const qsizetype close = text.indexOf(closing, start + opening.size());
            if (close < 0)
                break;
            const qsizetype end = close + closing.size();
            QString section = text.mid(start, end - start);
            section = SubstituiTexto(section, opening, newOpening);
            section = SubstituiTexto(section, closing, newClosing);
            section = on ? SubstituiTexto(section, QStringLiteral("::"), QStringLiteral(":"))
                         : SubstituiTexto(section, QStringLiteral(":"), QStringLiteral("::"));
            text = text.left(start) + section + text.mid(end);
        }
    }
    query.setSqlText(text);
}

QVariant Condicional(const QVariant &condition, const QVariant &ifTrue, const QVariant &ifFalse)
{
    return condition.toBool() ? ifTrue : ifFalse;
}

} // namespace zerva::db
