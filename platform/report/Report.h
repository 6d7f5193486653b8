#pragma once
// Report: a design, the pipeline its rows come from and the hook that runs before each
// printing (a logo to load, header texts to set). Generating it reads the rows and lays
// them out into a ReportDocument; the preview, a printer and a PDF file all take that.
#include <QString>
#include <functional>
#include <memory>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRows.h"

class QWidget;

namespace zerva::report {

class ReportDocument;

class Report {
public:
    enum class Device { Screen, Printer };

    ReportLayout layout;
    // The rows, read at each generation (a query's rows: ReportRows::fromQuery).
    std::function<ReportRows()> pipeline;
    // Runs before the rows are read and laid out, with the design still open to changes.
    std::function<void(Report &report)> beforePrint;
    Device deviceType = Device::Screen;

    // Runs beforePrint, reads the rows and lays them out.
    std::shared_ptr<ReportDocument> generate();

    // Generates the report and prints it through the printer dialog (Qt's). False when the
    // user cancels the dialog.
    bool print(QWidget *parent = nullptr);
};

// Asks for a printer (Qt's print dialog, shown through the modal-window service) and
// prints the document there. Without any printer installed the dialog starts on printing
// to the file defaultPdfPath(). False when the user cancels.
bool printWithDialog(const ReportDocument &document, QWidget *parent = nullptr);

// "Report.pdf" in the user's documents folder.
QString defaultPdfPath();

} // namespace zerva::report
