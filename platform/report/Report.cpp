/*
 * Carries a report from its design to paper. generate runs the hook, reads the rows and lays them
 * out in a new ReportDocument; printWithDialog lets the user choose a printer and pages before
 * printDocument draws them.
 */
#include "platform/report/Report.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MessageDlg.h"

namespace zerva::report {

std::shared_ptr<ReportDocument> Report::generate()
{
    // The hook runs first, so changes it makes to the layout are in the copy the document takes.
    if (beforePrint)
        beforePrint(*this);
    // Without a pipeline the document gets empty rows and still lays out one page.
    return std::make_shared<ReportDocument>(layout, pipeline ? pipeline() : ReportRows());
}

bool Report::print(QWidget *parent)
{
    const std::shared_ptr<ReportDocument> document = generate();
    return printWithDialog(*document, parent);
}

QString defaultPdfPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}

bool printWithDialog(const ReportDocument &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.layout().documentName);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFileName(defaultPdfPath());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // The dialog's page range runs from 1 to the page count, never below 1.
    dialog.setMinMax(1, std::max(1, document.pageCount()));
    if (ui::ShowModal(&dialog) != ui::mrOk)
        return false;
    printDocument(document, printer);
    return true;
}

} // namespace zerva::report
