#pragma once
// The same pages on paper and in a PDF file. Both throw zerva::Exception when the device
// cannot be opened (a folder that cannot be written, a printer that refuses the job).
#include <QString>

class QPrinter;

namespace zerva::report {

class ReportDocument;

// Every page of the document into a PDF file at path (replaced when it exists).
void writePdf(const ReportDocument &document, const QString &path);

// The pages the printer's range asks for (every page when none), on the paper of the
// document's orientation.
void printDocument(const ReportDocument &document, QPrinter &printer);

} // namespace zerva::report
