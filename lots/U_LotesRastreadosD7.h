#pragma once
// TF_LotesRastreadosD7: the tracked-lot browser, the window the module's entry point opens.
// The user picks a company and a slaughter date (or types the number of a DIA) and the grid
// lists the cattle receipts of the purchase orders slaughtered that day, each with its GTA.
// New, change and delete go through the GTA editor this window owns; new and delete are
// refused while the slaughter schedule of the date is closed. The GTA row's save checks
// live here, in MainTable's before-post event, because the row is this window's.
#include <QPointer>
#include <QVariant>
#include <memory>

#include "framework/C_EntryGrid5.h"

class QWidget;
class TF_LotesRastreadosD7Detalhe;
class DiaListingReport;

namespace zerva::data {
class DataSource;
class Query;
}

namespace Ui { class TF_LotesRastreadosD7; }

class TF_LotesRastreadosD7 : public TF_EntryGrid5 {
    Q_OBJECT
public:
    // Stores itself in F_LotesRastreadosD7 before anything of its own is made, so that its
    // companion windows made during creation already reach it.
    explicit TF_LotesRastreadosD7(QWidget *parent = nullptr);
    ~TF_LotesRastreadosD7() override;

    // Program number of the screen: the session's rights are read for it.
    static constexpr int kTela = 7386;

    // The controls of the window's design (forms/U_LotesRastreadosD7.ui).
    std::unique_ptr<Ui::TF_LotesRastreadosD7> ui;

    // Companies the user may choose, and the chosen company's settings.
    zerva::data::Query *Q_Empresa = nullptr;
    zerva::data::DataSource *DS_Empresa = nullptr;
    zerva::data::Query *Q_Parametros = nullptr;

    // The DIA listing of the ticked GTAs (Q_Relatorio, ppReport1).
    DiaListingReport &relacaoDia() const { return *m_relacaoDia; }

    // The GTA editor this window made and owns (also F_LotesRastreadosD7Detalhe).
    TF_LotesRastreadosD7Detalhe *detalhe() const;

    // The company chosen in the company list (null when none).
    QVariant empresaEscolhida() const;
    // CADASTRAR_GTA_LOTE_ABATE of the chosen company (P): 1 registers a GTA per lot.
    int cadastraGtaPorLote() const;
    // A parameter of the chosen company (Q_Parametros), null when there is none.
    QVariant parametroEmpresa(const QString &coluna) const;
    // The slaughter date the window lists (invalid when none is typed).
    QDate dataAbate() const;
    // Searches again with the search the window shows, as "&Localiza" does.
    void pesquisaNovamente();
    // When the slaughter schedule of the chosen date is closed: warns and returns true.
    // New and delete ask it first, here and in the GTA editor.
    bool recusaEscalaFechada();

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    virtual void DBLookupComboBox1Click(QObject *Sender);
    virtual void edtDataAbateLoteExit(QObject *Sender);
    virtual void cb_DIAClick(QObject *Sender);
    virtual void edtDIAExit(QObject *Sender);
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    virtual void cxGrid3DBBandedTableView1DblClick(QObject *Sender);
    // The same, under the grid view's own name; no control calls it.
    virtual void DTVGtaDblClick(QObject *Sender);
    virtual void MainTableBeforeInsert(zerva::data::Query &DataSet);
    virtual void MainTableAfterInsert(zerva::data::Query &DataSet);
    virtual void MainTableBeforePost(zerva::data::Query &DataSet);
    virtual void MainTableAfterScroll(zerva::data::Query &DataSet);
    void MainTableAfterOpen(zerva::data::Query &DataSet) override;
    // The base's button rule, then the row's own (as after a scroll).
    void MainTableAfterPost(zerva::data::Query &DataSet) override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildGrid();
    void retranslate();
    bool temRegistro() const;
    // The slaughter schedule of the chosen date is closed.
    bool EscalaAbateFechada();
    // The scroll rule, for the current row.
    void aplicaRegraRolagem();
    void moveEmpresa();
    enum class Marca { Todos, Nenhum, Inverte };
    void marcaLinhas(Marca marca);

    QPointer<TF_LotesRastreadosD7Detalhe> m_detalhe;
    std::unique_ptr<DiaListingReport> m_relacaoDia;
    // What the row current when an insert began gives the new row.
    QVariant m_recebimento;
    QVariant m_ordemCompra;
    QVariant m_totalRecebido;
    // A search is running: the exits of the search controls must not start another.
    bool m_buscando = false;
    // The "Seq. Lote" cells are coloured from the first search on.
    bool m_corSeqLote = false;
};

// The newest browser window (set by each one as it is made); later windows reach the
// browser, its current GTA row and its company through it.
extern TF_LotesRastreadosD7 *F_LotesRastreadosD7;
