#pragma once
// The lines of a report document's pages as a reader sees them: written to a PDF and read
// back with pdftotext.
#include <QTemporaryDir>

#include "tests/support/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"

inline QStringList listingTexts(const zerva::report::ReportDocument &document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.pdf"));
    zerva::report::writePdf(document, path);
    QStringList lines;
    for (const QString &page : zerva::test::pdfPages(path))
        lines << zerva::test::pageLines(page);
    return lines;
}
