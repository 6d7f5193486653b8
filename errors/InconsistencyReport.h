#pragma once
// The accounting inconsistency report ("Relação Inconsistências Contabilização"): the rows
// of the window's query, with the company and the period in the header and each error's
// whole text wrapped under its document.
#include <QCoreApplication>

#include "platform/report/Report.h"

namespace zerva::data {
class Query;
}

class InconsistencyReport {
    Q_DECLARE_TR_FUNCTIONS(InconsistencyReport)
public:
    explicit InconsistencyReport(zerva::data::Query *rows);

    zerva::report::Report Relatorio;

    // The header's company and period, as the window keeps them.
    QString empresa;
    QString periodo;

    // Before the report prints: the header labels take the company and the period.
    void RelatorioBeforePrint();

    static zerva::report::ReportLayout design();
};
