#include "U_Relatorio_Default5.h"

#include "U_Preview.h"
#include "db/U_ZERVA.h"
#include "report/ReportDocument.h"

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
    e.height = screenUnitsToMm(17);
    e.font.pointSize = fontSize;
    return e;
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    ReportLayout &L = QuickRep.layout;
    L.documentName = tr("Visualização");
    L.orientation = QPageLayout::Portrait;
    L.leftMargin = screenUnitsToMm(kLeftUnits);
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
    ReportElement system = element(ElementKind::Label, QStringLiteral("QRLabel4"), 0, 8, 300);
    system.text = QStringLiteral(" ZERVA - Sistemas Corporativos");
    footer.add(system);
    ReportElement issued = element(ElementKind::Label, QStringLiteral("QRLabel5"), 388, 8, 56);
    issued.text = tr("Emissão:");
    footer.add(issued);
    ReportElement when = element(ElementKind::SysData, QStringLiteral("QRSysData1"), 446, 8, 170);
    when.sysData = SysDataKind::DateTime;
    footer.add(when);
    ReportElement page = element(ElementKind::Label, QStringLiteral("QRLabel6"), 624, 8, 50);
    page.text = tr("Página:");
    footer.add(page);
    ReportElement number = element(ElementKind::SysData, QStringLiteral("QRSysData2"), 0, 8, 0);
    number.sysData = SysDataKind::PageNumber;
    number.alignment = Qt::AlignRight;
    footer.add(number);
    footer.add(element(ElementKind::Line, QStringLiteral("ShapeRodape"), 0, 4, 0));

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
    if (!image.visible || tag != 0)
        return;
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
    TF_Preview preview(parent);
    preview.Execute(QuickRep);
}
