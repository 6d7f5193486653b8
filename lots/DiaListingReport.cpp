/*
 * Builds the "Relação de DIA's" report in code. The constructor makes the query Q_Relatorio from
 * the form statement on the "Data_Base" connection. It gives ppReport1 a layout from design(), a
 * row source read from that query, and a before-print hook. design() lays out five bands: a page
 * header with logo and title, a group header per ID_GTA that opens a new page, one detail row per
 * DIA, a group footer with the count, and a page footer. Before each printing the layout is built
 * again so its texts follow the current language, and the logo already loaded is carried over.
 */
#include "lots/DiaListingReport.h"

#include "framework/FormStatements.h"
#include "lots/LotsForms.h"
#include "platform/data/Query.h"
#include "framework/U_Relatorio_Default5.h"
#include "platform/report/ReportDocument.h"

using namespace zerva::report;

namespace {

ReportElement text(ElementKind kind, const QString &name, const QString &textOrField, double left, double top,
                   double width, Qt::Alignment alignment = Qt::AlignLeft, bool bold = false)
{
    // Every text element gets the same height, 3.7. A Label keeps its argument as visible text;
    // any other kind uses it as the name of the column it shows.
    ReportElement e;
    e.kind = kind;
    e.name = name;
    if (kind == ElementKind::Label)
        e.text = textOrField;
    else
        e.field = textOrField;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = 3.7;
    e.alignment = alignment;
    e.font.bold = bold;
    return e;
}

ReportElement label(const QString &name, const QString &caption, double left, double top, double width,
                    Qt::Alignment alignment = Qt::AlignLeft, bool bold = false)
{
    return text(ElementKind::Label, name, caption, left, top, width, alignment, bold);
}

ReportElement field(const QString &name, const QString &fieldName, double left, double top, double width,
                    Qt::Alignment alignment = Qt::AlignLeft)
{
    return text(ElementKind::DataText, name, fieldName, left, top, width, alignment);
}

ReportElement line(const QString &name, double top, double width)
{
    // Only the name, top and width are set, so left and height keep ReportElement's defaults.
    ReportElement e;
    e.kind = ElementKind::Line;
    e.name = name;
    e.top = top;
    e.width = width;
    return e;
}

ReportElement sysData(const QString &name, SysDataKind kind, double left, double top, double width,
                      Qt::Alignment alignment = Qt::AlignLeft)
{
    // The field is left empty; a caller that needs a column, like the group count, sets it
    // afterwards.
    ReportElement e = text(ElementKind::SysData, name, {}, left, top, width, alignment);
    e.sysData = kind;
    return e;
}

} // namespace

DiaListingReport::DiaListingReport(QObject *owner)
{
    zerva::lots::lotsForms();
    Q_Relatorio = new zerva::data::Query(owner);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Relatorio->setSql(zerva::forms::formStatement(QStringLiteral("U_LotesRastreadosD7"), QStringLiteral("Q_Relatorio")));

    ppReport1.layout = design();
    // The lambda reads Q_Relatorio each time the report asks for rows, so a printing shows what
    // the query holds at that moment.
    ppReport1.pipeline = [this] { return ReportRows::fromQuery(Q_Relatorio); };
    ppReport1.beforePrint = [this](Report &) { ppReport1BeforePrint(); };
}

DiaListingReport::~DiaListingReport() = default;

ReportElement &DiaListingReport::ppImage2()
{
    // design() always adds an element named ppImage2 to the page header, so the lookup finds it in
    // any layout built there.
    return *ppReport1.layout.pageHeader.element(QStringLiteral("ppImage2"));
}

void DiaListingReport::ppReport1BeforePrint()
{
    // The texts follow the language active now; the logo already loaded stays.
    std::shared_ptr<QImage> loaded = ppImage2().image;
    ppReport1.layout = design();
    ppImage2().image = std::move(loaded);

    loadCompanyLogoOnce(ppImage2(), m_logoTag);
}

ReportLayout DiaListingReport::design()
{
    // Width of every horizontal rule. The title ends just short of it, at 195.0: its width is
    // 195.0 - 152.4 = 42.6.
    constexpr double kWidth = 195.7;
    ReportLayout L;
    L.documentName = tr("Relatório");
    L.orientation = QPageLayout::Portrait;
    L.leftMargin = 8;
    L.topMargin = L.rightMargin = L.bottomMargin = 6.35;
    L.groupField = QStringLiteral("ID_GTA");
    // Each GTA's DIAs start on a fresh page, and the footer count restarts with each group.
    L.newPagePerGroup = true;

    ReportBand &header = L.pageHeader;
    header.name = QStringLiteral("ppHeaderBand1");
    header.height = 19.1;
    ReportElement logo;
    logo.kind = ElementKind::Image;
    logo.name = QStringLiteral("ppImage2");
    logo.left = 0.5;
    logo.top = 0.3;
    logo.width = 42.9;
    logo.height = 16.4;
    header.add(logo);
    ReportElement title = label(QStringLiteral("ppLabel1"), tr("Relação de DIA's"), 152.4, 10.8, 195.0 - 152.4,
                                Qt::AlignRight, true);
    title.font.pointSize = 14;
    title.height = 6;
    header.add(title);
    header.add(line(QStringLiteral("ppLine1"), 17.5, kWidth));

    ReportBand &group = L.groupHeader;
    group.name = QStringLiteral("ppGroupHeaderBand1");
    group.height = 22.2;
    // Each entry is the label name, caption, column, top and field width. Labels are 28 wide at
    // left 0 and right-aligned; fields start at 28.8, leaving a 0.8 gap.
    const std::tuple<const char *, QString, const char *, double, double> rows[] = {
        {"ppLabel2", tr("Número GTA:"), "NUMERO_GTA", 0.5, 40},
        {"ppLabel3", tr("Ordem Compra:"), "ID_ORDEM_COMPRA_GADO", 4.5, 40},
        {"ppLabel4", tr("Pecuarista:"), "PECUARISTA", 8.5, 100},
        {"ppLabel5", tr("Propriedade Rural:"), "PROPRIEDADE", 12.7, 88.9},
    };
    for (const auto &[name, caption, fieldName, top, width] : rows) {
        group.add(label(QString::fromLatin1(name), caption, 0, top, 28.0, Qt::AlignRight, true));
        group.add(field(QStringLiteral("ppDB") + QString::fromLatin1(fieldName), QString::fromLatin1(fieldName), 28.8, top,
                        width));
    }
    group.add(line(QStringLiteral("ppLine2"), 17.7, kWidth));
    // Widths are written as right edge minus left edge: this caption spans 0.8 to 32.3, and the
    // NUMERO_DIA field below spans 1.1 to 33.4.
    group.add(label(QStringLiteral("ppLabel6"), tr("Número DIA"), 0.8, 18.3, 32.3 - 0.8, Qt::AlignRight));
    group.add(label(QStringLiteral("ppLabel7"), tr("Sexo"), 35.7, 18.3, 13.2));
    group.add(label(QStringLiteral("ppLabel8"), tr("Idade"), 50.3, 18.3, 17.5));
    group.add(label(QStringLiteral("ppLabel9"), tr("Motivo de Desclassificação"), 70.9, 18.3, 122.5));
    group.add(line(QStringLiteral("ppLine3"), 21.7, kWidth));

    ReportBand &detail = L.detail;
    detail.name = QStringLiteral("ppDetailBand1");
    detail.height = 4.2;
    detail.add(field(QStringLiteral("ppDBText1"), QStringLiteral("NUMERO_DIA"), 1.1, 0.3, 33.4 - 1.1, Qt::AlignRight));
    detail.add(field(QStringLiteral("ppDBText2"), QStringLiteral("SEXO"), 35.7, 0.3, 13.2));
    detail.add(field(QStringLiteral("ppDBText3"), QStringLiteral("IDADE"), 50.3, 0.3, 17.5));
    ReportElement motivo = field(QStringLiteral("ppDBMemo1"), QStringLiteral("MOTIVO_DESCLASSIFICACAO"), 70.9, 0.3, 122.5);
    // field() builds a DataText; switching the kind to Memo keeps the same column and box.
    motivo.kind = ElementKind::Memo;
    detail.add(motivo);

    ReportBand &footer = L.groupFooter;
    footer.name = QStringLiteral("ppGroupFooterBand1");
    footer.height = 7.4;
    footer.add(line(QStringLiteral("ppLine4"), 1.3, kWidth));
    footer.add(label(QStringLiteral("ppLabel10"), tr("Total de DIAs:"), 1.3, 2.6, 20, Qt::AlignLeft, true));
    // The count runs per GTA group over NUMERO_DIA, the column set just below, since sysData
    // leaves the field empty.
    ReportElement count = sysData(QStringLiteral("ppDBCalc1"), SysDataKind::GroupCount, 22.5, 2.6, 15, Qt::AlignRight);
    count.field = QStringLiteral("NUMERO_DIA");
    footer.add(count);

    ReportBand &page = L.pageFooter;
    page.name = QStringLiteral("ppFooterBand1");
    page.height = 5.3;
    page.lineOnTop = true;
    page.add(label(QStringLiteral("ppLabel11"), QStringLiteral("CORVENDA Software"), 1.3, 1.0, 50));
    page.add(field(QStringLiteral("ppDBText4"), QStringLiteral("USUARIO"), 63.8, 1.0, 60));
    page.add(label(QStringLiteral("ppLabel12"), tr("Emissão"), 138.9, 1.0, 13));
    page.add(sysData(QStringLiteral("ppSystemVariable1"), SysDataKind::DateTime, 152.1, 1.0, 28));
    ReportElement pages = sysData(QStringLiteral("ppSystemVariable2"), SysDataKind::PageNofM, 180.7, 1.0, 15);
    // The page-number element takes its pattern from this translated text.
    pages.text = tr("Página %1 de %2");
    page.add(pages);
    return L;
}
