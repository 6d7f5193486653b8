#pragma once
// The DIA listing of the tracked-lot browser ("Relação de DIA's"): the query of the DIAs of
// the ticked GTAs (Q_Relatorio) and the report ppReport1, one page group per GTA with its
// DIAs (sex, age, disqualification motives) and their count. The company logo is loaded at
// the first printing and kept for the later ones of the same window.
#include <QCoreApplication>
#include <memory>

#include "platform/report/Report.h"

namespace zerva::data {
class Query;
}

class DiaListingReport {
    Q_DECLARE_TR_FUNCTIONS(DiaListingReport)
public:
    explicit DiaListingReport(QObject *owner);
    ~DiaListingReport();

    zerva::data::Query *Q_Relatorio = nullptr;   // owned by the owner given
    zerva::report::Report ppReport1;

    // Loads the logo into the header image once (its tag marks it); errors leave it empty.
    void ppReport1BeforePrint();
    // The header image of the design.
    zerva::report::ReportElement &ppImage2();
    int logoTag() const { return m_logoTag; }

    // The design, with the texts of the active language.
    static zerva::report::ReportLayout design();

private:
    int m_logoTag = 0;
};
