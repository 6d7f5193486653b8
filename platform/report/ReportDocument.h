#pragma once
// A report laid out on pages: the design, the rows, and for each page which band prints
// where. Laying out only measures (memo heights); drawing a page is paintPage, so a viewer
// can show page 1 while nothing else has been drawn, and a PDF and a printer get the same
// pages. The page count is known before any page is drawn, which "page n of m" needs.
#include <QDateTime>
#include <QPicture>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRows.h"

class QPainter;

namespace zerva::report {

struct PlacedBand {
    const ReportBand *band = nullptr;
    int row = -1;             // the row a detail band prints; a group band's first row
    int groupFirst = -1;      // rows of the band's group, first and last (inclusive)
    int groupLast = -1;
    double top = 0;           // mm from the printable area's top
    double height = 0;        // mm, grown by memos
};

struct ReportPage {
    std::vector<PlacedBand> bands;   // the page footer is not among them: every page has it
};

class ReportDocument {
public:
    ReportDocument(ReportLayout layout, ReportRows rows, QDateTime printedAt = QDateTime::currentDateTime());
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    const ReportLayout &layout() const { return m_layout; }
    const ReportRows &rows() const { return m_rows; }
    QDateTime printedAt() const { return m_printedAt; }

    int pageCount() const { return int(m_pages.size()); }
    const ReportPage &page(int index) const { return m_pages[size_t(index)]; }

    // Draws page index (0-based) with the painter's origin at the paper's top-left corner,
    // at devicePixelsPerMm (a QPdfWriter at 1200 dpi: 1200 / 25.4).
    void paintPage(QPainter &painter, int index, double devicePixelsPerMm) const;

    // The page recorded for the screen at 96 dpi (100% zoom), made once and kept.
    const QPicture &picture(int index) const;
    static constexpr double kScreenPixelsPerMm = 96.0 / 25.4;

    // The text an element shows on a placed band of a page.
    QString elementText(const ReportElement &element, const PlacedBand &placed, int pageIndex) const;

private:
    void paginate();
    double bandHeight(const ReportBand &band, int row) const;

    ReportLayout m_layout;
    ReportRows m_rows;
    QDateTime m_printedAt;
    std::vector<ReportPage> m_pages;
    mutable std::vector<std::unique_ptr<QPicture>> m_pictures;
};

} // namespace zerva::report
