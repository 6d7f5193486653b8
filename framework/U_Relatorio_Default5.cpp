/*
 * Builds the layout that the suite's reports share, in code. Positions are given in screen units
 * and converted to millimetres, and the right margin is derived so that the bands keep a fixed
 * width. The report's before-print hook runs both logo handlers, and the shared tag means only the
 * first of them loads anything. Preview lends the report to a modal preview window and blocks
 * until it closes.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_Preview.h"
#include "db/U_ZERVA.h"
#include "platform/report/ReportDocument.h"

using namespace zerva::report;

namespace {

constexpr double kLeftUnits = 38;
constexpr double kBandUnits = 718;

ReportElement element(ElementKind kind, const QString &name, double leftUnits, double topUnits, double widthUnits,
                      double fontSize = 10)
{
    ReportElement e;
    e.kind = kind;
    e.name = name;
    e.left = screenUnitsToMm(leftUnits);
    e.top = screenUnitsToMm(topUnits);
    e.width = screenUnitsToMm(widthUnits);
    // Every element gets a height of 17 units; the logo and the title override it after the call.
    e.height = screenUnitsToMm(17);
    e.font.pointSize = fontSize;
    return e;
}

// A footer text at top 8, font size 10: a caption, or system data when text is empty.
ReportElement footerText(const QString &name, double leftUnits, double widthUnits, const QString &text,
                         SysDataKind sysData = SysDataKind::Date)
{
    // An empty text selects a system-data element, so the footer's date-time and page-number
    // entries pass `{}`.
    ReportElement e = element(text.isEmpty() ? ElementKind::SysData : ElementKind::Label, name, leftUnits, 8, widthUnits);
    e.text = text;
    e.sysData = sysData;
    return e;
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    ReportLayout &L = QuickRep.layout;
    L.documentName = tr("Visualização");
    L.orientation = QPageLayout::Portrait;
    L.leftMargin = screenUnitsToMm(kLeftUnits);
    // The right margin takes whatever the page leaves, so the printable width is exactly the band.
    // bandWidthUnits then gives 718 back in portrait, since 718 × 25.4 / 96 ≈ 190 mm.
    L.rightMargin = L.pageWidth() - L.leftMargin - screenUnitsToMm(kBandUnits);
    L.topMargin = L.bottomMargin = 10;

    ReportBand &header = QRBand2();
    header.name = QStringLiteral("QRBand2");
    header.height = screenUnitsToMm(56);
    ReportElement logo = element(ElementKind::Image, QStringLiteral("QRImage1"), 4, 2, 145);
    logo.height = screenUnitsToMm(47);
    header.add(logo);
    // Right-justified in a box that spans the band: it ends at the band's right edge
    // whatever the band's width.
    ReportElement title = element(ElementKind::Label, QStringLiteral("QRLabel1"), 0, 26, 0, 14);
    title.text = tr("Título do Relatório");
    title.alignment = Qt::AlignRight;
    title.height = screenUnitsToMm(24);
    header.add(title);
    header.add(element(ElementKind::Line, QStringLiteral("QRShape2"), 0, 49, 0));

    ReportBand &footer = QRBand4();
    footer.name = QStringLiteral("QRBand4");
    footer.height = screenUnitsToMm(33);
    footer.add(footerText(QStringLiteral("QRLabel4"), 0, 300, QStringLiteral(" ZERVA - Sistemas Corporativos")));
    footer.add(footerText(QStringLiteral("QRLabel5"), 388, 56, tr("Emissão:")));
    footer.add(footerText(QStringLiteral("QRSysData1"), 446, 170, {}, SysDataKind::DateTime));
    footer.add(footerText(QStringLiteral("QRLabel6"), 624, 50, tr("Página:")));
    ReportElement number = footerText(QStringLiteral("QRSysData2"), 0, 0, {}, SysDataKind::PageNumber);
    number.alignment = Qt::AlignRight;
    footer.add(number);
    footer.add(element(ElementKind::Line, QStringLiteral("ShapeRodape"), 0, 4, 0));

    // Both handlers call CarregaLogotipo, but only the first call loads the logo, because the tag
    // is already 1 by the second.
    QuickRep.beforePrint = [this](Report &) {
        QuickRepBeforePrint();
        QRBand2BeforePrint();
    };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

double TF_Relatorio_Default5::bandWidthUnits() const
{
    return QuickRep.layout.printableWidth() * 96.0 / 25.4;
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    CarregaLogotipo();
}

void loadCompanyLogoOnce(ReportElement &image, int &tag)
{
    // An invisible image leaves the tag at 0, so a later call made after it is shown still loads
    // the logo.
    if (!image.visible || tag != 0)
        return;
    // The tag is set before the try, so a load that throws is never attempted again for this
    // report.
    tag = 1;
    try {
        std::unique_ptr<QImage> logo = zerva::db::LogotipoEmpresa();
        image.image = logo ? std::make_shared<QImage>(std::move(*logo)) : nullptr;
    } catch (...) {
        // The picture stays as it was.
    }
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    loadCompanyLogoOnce(QRImage1(), m_logoTag);
}

void TF_Relatorio_Default5::Preview(QWidget *parent)
{
    // The preview lives on the stack, which is sound because Execute returns only once the window
    // closes.
    TF_Preview preview(parent);
    preview.Execute(QuickRep);
}
