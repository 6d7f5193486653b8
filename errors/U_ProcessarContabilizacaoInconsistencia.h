#pragma once
// The accounting inconsistency pass and its window. When an on-line accounting posting
// fails (an error carrying "CTB_ONLINE"), the database records the posting's
// inconsistencies, the window lists them, and the pass clears them again.
#include <QString>
#include <memory>

#include "framework/C_Form5.h"

class QToolButton;
class InconsistencyReport;
class QWidget;

namespace zerva::data {
class DataSource;
class Query;
}
namespace zerva::ui { class DataGrid; }

namespace Ui { class TF_ProcessarContabilizacaoInconsistencia; }

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    zerva::data::Query *Q_Inconsistencia = nullptr;
    zerva::data::DataSource *DS_Inconsistencia = nullptr;
    zerva::ui::DataGrid *cxGrid1 = nullptr;   // footer: row count under "Empresa"
    QToolButton *B_Imprime = nullptr;

    // Header texts of the report: company name and period (server date " a " server date).
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    // Prints the report at once on the printer chosen in the printer dialog, no preview.
    virtual void B_ImprimeClick(QObject *Sender);
    InconsistencyReport &relatorio() { return *m_relatorio; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void atualizaTitulos();

    std::unique_ptr<Ui::TF_ProcessarContabilizacaoInconsistencia> ui;
    std::unique_ptr<InconsistencyReport> m_relatorio;
};

// The window of the running pass (nullptr outside a pass).
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;

// The pass: records the inconsistencies of the failed posting, lists them (the window
// shows only when there is at least one), then clears them. Errors travel on; once the
// recording succeeded, the clearing runs before any later error travels on.
void ProcessarContabilizacaoInconsistencia();

// The statements the pass runs, as the database receives them.
QString blocoGravaInconsistencia();
QString blocoZeraInconsistencia();
