/*
 * Holds replacement texts for the grid's built-in strings, read from an INI-like file of language
 * sections of key=text lines, and answers each lookup with a built-in fallback. load reads and
 * decodes a file, loadText parses it and clears the selection, and selectLanguage picks one
 * section; until a section is picked, text returns the built-in text. Each load and selection
 * emits changed. instance returns the object constructed last, and null once that object is
 * destroyed.
 */
#include "platform/i18n/GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>

namespace zerva::i18n {

namespace {

QPointer<GridLocalizer> g_instance;

// Strict UTF-8 first; bytes that are not valid UTF-8 are read as windows-1252 when Qt offers that
// codec, otherwise as Latin-1.
QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

GridLocalizer::GridLocalizer(QObject *parent) : QObject(parent)
{
    g_instance = this;
}

GridLocalizer *GridLocalizer::instance()
{
    return g_instance;
}

QString GridLocalizer::hostFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

QStringList GridLocalizer::keys()
{
    return {
        QStringLiteral("GridNoData"),        // empty grid
        QStringLiteral("SortAscending"),     // column menu
        QStringLiteral("SortDescending"),
        QStringLiteral("SortClear"),
        QStringLiteral("GroupByColumn"),
        QStringLiteral("GroupByBox"),        // "drag a column here" area
        QStringLiteral("HideColumn"),
        QStringLiteral("ColumnChooser"),
        QStringLiteral("BestFit"),
        QStringLiteral("FilterAll"),         // filter drop-down
        QStringLiteral("FilterCustom"),
        QStringLiteral("FilterBlanks"),
        QStringLiteral("FilterNonBlanks"),
        QStringLiteral("FilterClear"),
        QStringLiteral("Customize"),         // customisation dialog
        QStringLiteral("Checked"),           // check-box columns
        QStringLiteral("Unchecked"),
        QStringLiteral("DateToday"),         // date edit
        QStringLiteral("DateClear"),
    };
}

bool GridLocalizer::loadFromHostFolder()
{
    const QString path = hostFilePath();
    if (!QFile::exists(path) || !load(path))
        return false;
    // Position 1 is the second section; when the file has only one section, qBound gives the
    // first.
    selectLanguage(1);
    return true;
}

bool GridLocalizer::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    loadText(decode(file.readAll()));
    return true;
}

void GridLocalizer::loadText(const QString &text)
{
    m_sections.clear();
    // With no selection, text returns the built-in strings until selectLanguage is called.
    m_selected = -1;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        // A byte-order mark is not whitespace to trimmed, so it is stripped here before the line
        // is classified.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || m_sections.isEmpty())
            continue;   // not a key=text line, or before the first language
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Quotes are removed only when both ends have one, and the spaces inside stay: Key=" a "
        // stores ' a '.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // A line with an empty value still stores an empty text, which text then returns instead
        // of the built-in one.
        m_sections.last().texts.insert(key, value);
    }
    emit changed();
}

QStringList GridLocalizer::languages() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

void GridLocalizer::selectLanguage(int position)
{
    if (m_sections.isEmpty()) {
        m_selected = -1;
    } else {
        // An out-of-range position is clamped to the first or last section, and changed is emitted
        // even when the selection stays the same.
        m_selected = qBound(0, position, int(m_sections.size()) - 1);
    }
    emit changed();
}

QString GridLocalizer::text(const QString &key, const QString &builtIn) const
{
    if (m_selected < 0)
        return builtIn;
    const auto &texts = m_sections.at(m_selected).texts;
    const auto it = texts.constFind(key);
    return it == texts.constEnd() ? builtIn : it.value();
}

} // namespace zerva::i18n
