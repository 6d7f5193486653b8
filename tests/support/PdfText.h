#pragma once
// Reading a PDF back as text for tests: pdftotext (poppler-utils) in layout mode, one entry
// per page, so tests assert what a reader of the printed pages would see.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zerva::test {

inline QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();   // pdftotext ends every page with a form feed
    return pages;
}

// The page's lines with runs of blanks made one, so tests do not depend on column widths,
// and typographic ligatures ("ﬁ") spelled out as the letters they join.
inline QStringList pageLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        const QString simple = line.normalized(QString::NormalizationForm_KC).simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

} // namespace zerva::test
