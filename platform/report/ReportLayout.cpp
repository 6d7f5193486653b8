/*
 * Finds and adds band elements, and gives the A4 page size in millimetres for the layout's
 * orientation.
 */
#include "platform/report/ReportLayout.h"

#include <QPageSize>

namespace zerva::report {

ReportElement *ReportBand::element(const QString &elementName)
{
    // Returns the first element with that name, or nullptr when none has it.
    for (ReportElement &e : elements)
        if (e.name == elementName)
            return &e;
    return nullptr;
}

ReportElement &ReportBand::add(ReportElement e)
{
    elements.push_back(std::move(e));
    // The reference stays valid only until the next add, which may move the elements.
    return elements.back();
}

double ReportLayout::pageWidth() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4's 210 × 297 mm gives a width of 297.
    return orientation == QPageLayout::Portrait ? a4.width() : a4.height();
}

double ReportLayout::pageHeight() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Portrait ? a4.height() : a4.width();
}

} // namespace zerva::report
