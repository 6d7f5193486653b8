#pragma once
// A column of a dataset, seen through its current record; and a query parameter.
#include <functional>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include "platform/data/Database.h"

namespace zerva::data {

class Query;

// Text formats of the module: dates "dd/mm/yyyy", Brazilian number separators.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    static FormatSettings &current();
};

// Number as text by a picture such as "##,###,##0.00" ('0' a digit always shown, '#' a digit
// shown when significant, ',' thousands, '.' decimal point; "pos;neg;zero" sections;
// quoted text literal).
QString formatFloat(const QString &format, double value);
// Date and time as text by a picture such as "dd/mm/yyyy hh:nn:ss" (m after h is minutes).
QString formatDateTime(const QString &format, const QDateTime &value);
// The module's default texts of values (dates without a time part show only the date).
QString dateTimeToString(const QDateTime &value);
QString floatToString(double value);
// Text typed by the user into a value of the type; throws EDatabaseError when it is not one.
QVariant valueFromText(const QString &text, FieldType type);
// The clerk's texts when a typed text is not a number of the type, or not a date.
QString invalidNumberText(const QString &text, FieldType type);
QString invalidDateText(const QString &text);
QString invalidBooleanText(const QString &text);
// The clerk's text when a text is longer than its field's column takes.
QString textTooLongText(const QString &field, int size, int length);

class Field {
public:
    Field(Query &dataSet, QString name, FieldType type, ColumnKind kind, int index, bool local);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Query &dataSet() const { return *m_dataSet; }
    const QString &fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldType dataType() const { return m_type; }
    ColumnKind kind() const { return m_kind; }
    bool isLocal() const { return m_local; }   // not from the statement: never read or written
    // A selection field holds the user's choice of rows (a tick), not data: setting it needs
    // no edit state, never marks the record as changed and never reaches the update
    // statements. The value stays with its row until the dataset is read again.
    bool isSelection() const { return m_selection; }

    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &label) { m_label = label; }
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // The characters the column takes (a text column's declared length), 0 when not known.
    // A longer text is refused when set, on every engine alike (SQLite would keep it whole).
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }

    // Value of the current record (null without one).
    QVariant value() const;
    QVariant oldValue() const;   // as read from the database; null for a new record
    bool isNull() const { return value().isNull(); }
    // Setting needs the dataset in edit or insert state. Empty text is NULL.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    void setAsString(const QString &text);
    void setAsInteger(qint64 v) { setValue(QVariant(v)); }
    void setAsFloat(double v) { setValue(QVariant(v)); }
    void setAsDateTime(const QDateTime &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    void setAsBoolean(bool v) { setValue(QVariant(qint64(v ? 1 : 0))); }

    // The value as a control shows it, by the display format.
    QString displayText() const { return displayTextOf(value()); }
    QString displayTextOf(const QVariant &value) const;
    QString textOf(const QVariant &value) const;   // asString of any value of this field

    // Called before a new value is stored (may throw to refuse it) and after.
    std::function<void(Field &, const QVariant &newValue)> onValidate;
    std::function<void(Field &)> onChange;

    // Converts a value given by the program to this field's type (empty text is NULL).
    QVariant coerce(const QVariant &value) const;

private:
    friend class Query;
    Query *m_dataSet;
    QString m_name;
    QString m_label;
    QString m_displayFormat;
    FieldType m_type;
    ColumnKind m_kind;
    int m_index;
    bool m_local;
    bool m_selection = false;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    int m_size = 0;
};

// A parameter of a query (":NAME"), typed as the screens declare it.
class Param {
public:
    enum class Type { Unknown, String, Integer, Float, Date, DateTime, Boolean };
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    Type dataType() const { return m_type; }
    void setDataType(Type type) { m_type = type; }

    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value);   // infers the type when none was declared
    bool isNull() const { return m_value.isNull(); }
    void clear() { m_value = QVariant(); }

    void setAsString(const QString &v) { m_type = Type::String; m_value = v.isEmpty() ? QVariant() : QVariant(v); }
    void setAsInteger(qint64 v) { m_type = Type::Integer; m_value = v; }
    void setAsFloat(double v) { m_type = Type::Float; m_value = v; }
    void setAsDate(const QDate &v);
    void setAsDateTime(const QDateTime &v);
    void setAsBoolean(bool v) { m_type = Type::Boolean; m_value = v; }
    QString asString() const;
    qint64 asInteger() const { return m_value.toLongLong(); }
    double asFloat() const { return m_value.toDouble(); }
    QDateTime asDateTime() const;

    // The value as it is bound: converted to the declared type.
    QVariant boundValue() const;

private:
    QString m_name;
    Type m_type = Type::Unknown;
    QVariant m_value;
};

} // namespace zerva::data
