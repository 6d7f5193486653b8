#pragma once
// TF_Relatorio_Default5: the page layout the suite's reports share. A4 portrait, designed in
// screen units (96 per inch) with a band width of 718 from a left margin of 38: a page
// header with the company logo, the title and a rule (QRBand2), and a page footer with the
// system's name, the issue date and time and the page number (QRBand4). Derived reports add
// their bands to `QuickRep`'s layout and show it with Preview().
#include <QCoreApplication>

#include "platform/report/Report.h"

class QWidget;

// Loads the current company's logo into a report's image once: when the image is visible and
// its tag is 0, the tag becomes 1 and the image takes the logo (none: empty). An error while
// loading leaves the image as it was; the report still prints.
void loadCompanyLogoOnce(zerva::report::ReportElement &image, int &tag);

class TF_Relatorio_Default5 {
    Q_DECLARE_TR_FUNCTIONS(TF_Relatorio_Default5)
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();

    zerva::report::Report QuickRep;

    // Bands and elements, by their design names.
    zerva::report::ReportBand &QRBand2() { return QuickRep.layout.pageHeader; }
    zerva::report::ReportBand &QRBand4() { return QuickRep.layout.pageFooter; }
    zerva::report::ReportElement &QRImage1() { return *QRBand2().element(QStringLiteral("QRImage1")); }
    zerva::report::ReportElement &QRLabel1() { return *QRBand2().element(QStringLiteral("QRLabel1")); }
    zerva::report::ReportElement &QRShape2() { return *QRBand2().element(QStringLiteral("QRShape2")); }
    zerva::report::ReportElement &QRLabel4() { return *QRBand4().element(QStringLiteral("QRLabel4")); }
    zerva::report::ReportElement &QRLabel5() { return *QRBand4().element(QStringLiteral("QRLabel5")); }
    zerva::report::ReportElement &QRSysData1() { return *QRBand4().element(QStringLiteral("QRSysData1")); }
    zerva::report::ReportElement &QRLabel6() { return *QRBand4().element(QStringLiteral("QRLabel6")); }
    zerva::report::ReportElement &QRSysData2() { return *QRBand4().element(QStringLiteral("QRSysData2")); }
    zerva::report::ReportElement &ShapeRodape() { return *QRBand4().element(QStringLiteral("ShapeRodape")); }

    // The report's and the page header's before-print events: both load the logo.
    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();
    // The company's logo into QRImage1, once per report (its tag marks it); an error leaves
    // the picture as it was.
    void CarregaLogotipo();
    int logoTag() const { return m_logoTag; }

    // The report in the preview window, modally.
    void Preview(QWidget *parent = nullptr);

    // Width of the bands in screen units: 718 in portrait, wider with a landscape page.
    double bandWidthUnits() const;

private:
    int m_logoTag = 0;
};
