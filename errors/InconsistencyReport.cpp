/*
 * Builds the layout of the accounting inconsistency report and binds it to a query. The
 * constructor sets the layout, a row source drawn from the given query and a before-print hook.
 * The hook rebuilds the layout from design() and writes empresa and periodo into the two empty
 * header labels, so values set after construction still reach the printed page. Header captions
 * and detail fields both come from kColumns, so each caption sits above its own field.
 */
#include "errors/InconsistencyReport.h"

#include "platform/data/Query.h"

using namespace zerva::report;

namespace {

ReportElement element(ElementKind kind, const QString &name, const QString &textOrField, double left, double top,
                      double width, bool bold = false)
{
    ReportElement e;
    e.kind = kind;
    e.name = name;
    (kind == ElementKind::Label ? e.text : e.field) = textOrField;
    e.left = left;
    e.top = top;
    e.width = width;
    // Every element starts 3.7 mm high; callers that need more, such as the title at 6 mm, set
    // height afterwards.
    e.height = 3.7;
    e.font.bold = bold;
    return e;
}

// The columns: caption, field, left and width in millimetres.
struct Column {
    const char *caption;
    const char *field;
    double left, width;
};
// The columns are 2 mm apart, for example 0 + 15 = 15, so the next starts at 17. The last one ends
// at 110 + 80 = 190, the kWidth that design() gives the title and the rules.
constexpr Column kColumns[] = {
    {QT_TRANSLATE_NOOP("InconsistencyReport", "Empresa"), "CODIGO_EMPRESA", 0, 15},
    {QT_TRANSLATE_NOOP("InconsistencyReport", "Data"), "DATA", 17, 20},
    {QT_TRANSLATE_NOOP("InconsistencyReport", "Chave"), "CHAVE", 39, 25},
    {QT_TRANSLATE_NOOP("InconsistencyReport", "Espécie"), "ESPECIE", 66, 18},
    {QT_TRANSLATE_NOOP("InconsistencyReport", "Documento"), "DOCUMENTO", 86, 22},
    {QT_TRANSLATE_NOOP("InconsistencyReport", "Descrição"), "DESCRICAO_ERRO", 110, 80},
};

} // namespace

InconsistencyReport::InconsistencyReport(zerva::data::Query *rows)
{
    Relatorio.layout = design();
    // Only the pointer is captured, so the query must still exist whenever the report pulls its
    // rows.
    Relatorio.pipeline = [rows] { return ReportRows::fromQuery(rows); };
    Relatorio.beforePrint = [this](Report &) { RelatorioBeforePrint(); };
}

void InconsistencyReport::RelatorioBeforePrint()
{
    // Starting again from design() gives fresh header labels on each print, which then receive the
    // current company and period.
    Relatorio.layout = design();
    Relatorio.layout.pageHeader.element(QStringLiteral("pplbEmpresa"))->text = empresa;
    Relatorio.layout.pageHeader.element(QStringLiteral("pplbPeriodo"))->text = periodo;
}

ReportLayout InconsistencyReport::design()
{
    constexpr double kWidth = 190;
    ReportLayout L;
    L.documentName = tr("Relação Inconsistências Contabilização");
    L.leftMargin = L.rightMargin = 10;
    L.topMargin = L.bottomMargin = 10;

    ReportBand &header = L.pageHeader;
    header.name = QStringLiteral("ppHeaderBand1");
    header.height = 27;
    ReportElement title = element(ElementKind::Label, QStringLiteral("ppLabel1"),
                                  tr("Relação Inconsistências Contabilização"), 0, 1, kWidth, true);
    title.font.pointSize = 14;
    title.height = 6;
    title.alignment = Qt::AlignHCenter;
    header.add(title);
    header.add(element(ElementKind::Label, QStringLiteral("ppLabel2"), tr("Empresa:"), 0, 10, 16, true));
    header.add(element(ElementKind::Label, QStringLiteral("pplbEmpresa"), {}, 17, 10, 120));
    header.add(element(ElementKind::Label, QStringLiteral("ppLabel3"), tr("Período:"), 0, 14.5, 16, true));
    header.add(element(ElementKind::Label, QStringLiteral("pplbPeriodo"), {}, 17, 14.5, 120));
    ReportElement rule = element(ElementKind::Line, QStringLiteral("ppLine1"), {}, 0, 19.5, kWidth);
    header.add(rule);
    for (const Column &c : kColumns)
        header.add(element(ElementKind::Label, QStringLiteral("ppCaption_%1").arg(QLatin1String(c.field)),
                           tr(c.caption), c.left, 20.5, c.width, true));
    // The first rule is copied and only renamed and moved down, so the second rule keeps its left
    // edge and full width.
    rule.name = QStringLiteral("ppLine2");
    rule.top = 25;
    header.add(rule);

    ReportBand &detail = L.detail;
    detail.name = QStringLiteral("ppDetailBand1");
    detail.height = 4.5;
    for (const Column &c : kColumns) {
        ReportElement e = element(ElementKind::DataText, QStringLiteral("ppDB_%1").arg(QLatin1String(c.field)),
                                  QString::fromLatin1(c.field), c.left, 0.4, c.width);
        // The description is the only memo, so a long error text wraps within its 80 mm column.
        if (QLatin1String(c.field) == QLatin1String("DESCRICAO_ERRO"))
            e.kind = ElementKind::Memo;
        detail.add(e);
    }

    ReportBand &footer = L.pageFooter;
    footer.name = QStringLiteral("ppFooterBand1");
    footer.height = 6;
    footer.lineOnTop = true;
    footer.add(element(ElementKind::Label, QStringLiteral("ppLabel4"), QStringLiteral("Zerva - Sistemas Corporativos - RB"),
                       0, 1.5, 70));
    footer.add(element(ElementKind::Label, QStringLiteral("ppLabel5"), tr("Emissão:"), 110, 1.5, 14));
    ReportElement date = element(ElementKind::SysData, QStringLiteral("ppSystemVariable1"), {}, 124, 1.5, 20);
    date.sysData = SysDataKind::Date;
    footer.add(date);
    footer.add(element(ElementKind::Label, QStringLiteral("ppLabel6"), tr("Pag.:"), 165, 1.5, 10));
    // The page number is right-aligned, so it ends at 175 + 15 = 190, in line with the other right
    // edges.
    ReportElement page = element(ElementKind::SysData, QStringLiteral("ppSystemVariable2"), {}, 175, 1.5, 15);
    page.sysData = SysDataKind::PageNumber;
    page.alignment = Qt::AlignRight;
    footer.add(page);
    return L;
}
