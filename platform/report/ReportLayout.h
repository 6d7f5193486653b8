#pragma once
// The design of a banded report: page set-up in millimetres and the bands with their
// elements, positions in millimetres from the band's top-left corner. A design is plain data;
// ReportDocument lays rows out on pages by it and ReportPainter draws the pages.
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <vector>

namespace zerva::report {

// Screen units at 96 dots per inch (designs made in pixels) to millimetres.
constexpr double screenUnitsToMm(double units) { return units * 25.4 / 96.0; }

enum class ElementKind {
    Label,     // fixed text
    DataText,  // a field of the current row (of the group's first row in group bands)
    Memo,      // a field of the current row, wrapped at any character; grows the band
    Image,     // a picture stretched into its box
    Line,      // a horizontal line along the top of the box, across its width
    SysData,   // date, date and time, page number, "page n of m", group count
};

enum class SysDataKind { Date, DateTime, PageNumber, PageNofM, GroupCount };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
};

struct ReportElement {
    QString name;
    ElementKind kind = ElementKind::Label;
    double left = 0, top = 0, width = 0, height = 0;   // mm in the band
    QString text;                                      // Label
    QString field;                                     // DataText, Memo, GroupCount
    SysDataKind sysData = SysDataKind::Date;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    std::shared_ptr<QImage> image;                     // Image; null or empty: nothing drawn
    bool visible = true;

    double right() const { return left + width; }
};

enum class BandKind { PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, PageFooter };

struct ReportBand {
    ReportBand(QString bandName = {}, BandKind bandKind = BandKind::Detail)
        : name(std::move(bandName)), kind(bandKind) {}

    QString name;
    BandKind kind = BandKind::Detail;
    double height = 0;                // mm; a detail band grows with its memos
    QColor background;                // invalid: none
    bool lineOnTop = false;           // a rule along the band's top edge
    bool visible = true;
    std::vector<ReportElement> elements;

    ReportElement *element(const QString &name);
    ReportElement &add(ReportElement element);
};

struct ReportLayout {
    QString documentName;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;   // mm
    QString groupField;               // empty: no groups
    bool newPagePerGroup = true;
    ReportBand pageHeader{QStringLiteral("PageHeader"), BandKind::PageHeader};
    ReportBand columnHeader{QStringLiteral("ColumnHeader"), BandKind::ColumnHeader};
    ReportBand groupHeader{QStringLiteral("GroupHeader"), BandKind::GroupHeader};
    ReportBand detail{QStringLiteral("Detail"), BandKind::Detail};
    ReportBand groupFooter{QStringLiteral("GroupFooter"), BandKind::GroupFooter};
    ReportBand pageFooter{QStringLiteral("PageFooter"), BandKind::PageFooter};

    // A4 in the layout's orientation, in millimetres.
    double pageWidth() const;
    double pageHeight() const;
    double printableWidth() const { return pageWidth() - leftMargin - rightMargin; }
    double printableHeight() const { return pageHeight() - topMargin - bottomMargin; }
};

} // namespace zerva::report
