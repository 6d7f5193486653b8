#pragma once
// TF_PesquisaGlobal5Report: the lookup dialog of the report screens. The caller fills
// parametrosPesquisa before each Open; the dialog lists the rows of the statement, with a
// tick column when multiple selection is asked for, and, when the statement has an active
// flag column, a row of "Ativos"/"Inativos" boxes that narrows the list and red rows for the
// inactive records. Open gives back the texts of the chosen row (or of the ticked rows) and
// never passes an error on: the caller then gets no list.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/PesquisaPorPalavra.h"
#include "framework/PesquisaBase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace zerva::data {
class DataSource;
class Query;
class UpdateSql;
}
namespace zerva::ui {
class DataGrid;
struct DataGridColumn;
struct CellStyle;
}
namespace Ui { class TF_PesquisaGlobal5Report; }

struct TParametrosPesquisa {
    QString Sql;                        // the caller's SELECT statement
    QVariant ResultField = 1;           // multiple mode: the list's field index returned (SEL is 0)
    QVariant DefaultField = 2;          // 1-based entry preselected in ComboBox1
    QVariant DefaultOperator = 3;       // 1-based entry preselected in ComboBox2
    QString nomeCampoAtivo;             // the active flag's column (1 active, 0 inactive), upper case
    pgStyle Style = pgWordSearch;       // kept with the parameters; the search row always shows
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    // The controls of the design (forms/C_PesquisaGlobal5Report.ui), by their design names.
    const std::unique_ptr<Ui::TF_PesquisaGlobal5Report> ui;

    TParametrosPesquisa parametrosPesquisa;

    // On OK: in multiple mode the ResultField texts of the ticked rows (all the texts of the
    // row when the list has exactly one); otherwise all the texts of the current row. On
    // cancel, or after any error, no list. The parameters are reset in every case.
    std::optional<QStringList> Open();
    void LimpaParametros();

    using Comparacao = zerva::framework::Comparacao;
    static Comparacao Predicado(const QString &operador, const QString &valor);

    // The colours of the rows: the current row white on dark blue, inactive rows red.
    static const QColor kFundoSelecionado;

    // Built in code, by their design names.
    zerva::data::UpdateSql *UPD_Query = nullptr;
    QAction *Localizar1 = nullptr;

    // The grid's columns: the tick column, nine for the statement's columns, the active flag.
    static constexpr int kColunas = 11;
    zerva::ui::DataGridColumn *grdColunSelecionado() const;
    zerva::ui::DataGridColumn *grdAtivo() const;

    // Event handlers.
    void FormShow(QObject *Sender) override;
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void chkAtivosClick(QObject *Sender);
    virtual void chkInativosClick(QObject *Sender);
    virtual void cxGrid1DblClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);

private:
    void build();
    void retranslateDesign() override;
    void retranslate() override;
    void MontaConsulta();
    void ligaColunas();
    QStringList resultado() const;
    void desenhaCelula(int row, zerva::ui::CellStyle &style) const;

    // Set when a search ran to its end without closing or cutting short what started it.
    bool m_buscaConcluida = false;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
