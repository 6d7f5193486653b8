#pragma once
// TF_LotesRastreadosD7Detalhe: the modal editor of one GTA of a cattle receipt ("Lotes
// Rastreados Detalhes"). The browser creates it once and opens it with NovoRegistro /
// AlteraRegistro on its own MainTable; every data control here is bound to the browser's
// DS_MainTable, so the editor edits the browser's current GTA row in place and keeps no copy.
//
// Two GTA pages, one per form model, are bound to the same columns; only the page of the
// row's MODELO is shown. The DIA page and the motive page follow the row (total received,
// disqualification); a closed GTA (FECHADO = 1) is read-only.
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "lots/PaginaDia.h"
#include "framework/C_DetailGrid5.h"

class QWidget;

namespace zerva::data {
class DataSource;
class Field;
class Query;
class UpdateSql;
}
namespace Ui { class TF_LotesRastreadosD7Detalhe; }

class TF_LotesRastreadosD7DetalheDia;
class TF_LotesRastreadosD7Detalhe : public TF_DetailGrid5, private PaginaDia::Dono {
    Q_OBJECT
public:
    explicit TF_LotesRastreadosD7Detalhe(QWidget *parent = nullptr);
    ~TF_LotesRastreadosD7Detalhe() override;

    // The controls of the window's design (forms/U_LotesRastreadosD7Detalhe.ui): the header,
    // the two GTA pages (one per form model), the DIA page, the motive grid and the editor's
    // own tool bar buttons.
    std::unique_ptr<Ui::TF_LotesRastreadosD7Detalhe> ui;

    // The DIA page: its list, grid and buttons (TabSheet2).
    PaginaDia *paginaDia = nullptr;
    // The source of the DIA list, which the DIA entry form's controls are bound to.
    zerva::data::DataSource *fonteDias() const { return paginaDia ? paginaDia->ds_Dia : nullptr; }

    // Queries.
    zerva::data::Query *Q_Pesquisa = nullptr;
    zerva::data::Query *Q_LoteAbate = nullptr;
    zerva::data::DataSource *DS_LoteAbate = nullptr;
    zerva::data::Query *Q_Transsacao = nullptr;
    zerva::data::Query *Q_VerificaLoteIniciado = nullptr;
    zerva::data::Query *Q_Motivos = nullptr;
    zerva::data::DataSource *DS_Motivos = nullptr;
    zerva::data::Query *Q_Rastreabilidade = nullptr;    // has slaughter begun for the receipt?

    // Where the pre-summary converter (Pdf2Txt.exe, PDFtext.dll) is looked for: the folder of
    // the host's executable.
    QString pastaDoHost;

    // The DIA entry form, owned by this editor; the DIA page adds and changes its rows in it.
    TF_LotesRastreadosD7DetalheDia *F_LotesRastreadosD7DetalheDia = nullptr;

    // ---- Handlers ----
    void FormCreate(QObject *Sender) override;
    virtual void FormDestroy(QObject *Sender);
    void FormShow(QObject *Sender) override;
    // The base's question first; when the window really closes, the browser searches again.
    void FormClose(QObject *Sender, bool &CanClose) override;
    // Ins (through Novo1; B_Novo is hidden): only where the browser's New would allow it.
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    virtual void b_NotaClick(QObject *Sender);
    virtual void DBEdit19Exit(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBEdit35Exit(QObject *Sender);
    // Returns true when the character is taken (false: discarded).
    virtual bool DBEdit34KeyPress(QObject *Sender, QChar Key);
    virtual void DBRadioGroup3Click(QObject *Sender);
    virtual void cmbSeqLoteCloseUp(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void DBEdit4Exit(QObject *Sender);
    virtual void DBEdit5Exit(QObject *Sender);
    virtual void DBEdit6Exit(QObject *Sender);
    virtual void DBEdit7Exit(QObject *Sender);
    virtual void DBEdit8Exit(QObject *Sender);
    virtual void DBEdit9Exit(QObject *Sender);
    virtual void DBEdit10Exit(QObject *Sender);
    virtual void DBEditOUTRO_DESCRICAOExit(QObject *Sender);
    virtual void DBEditVACINA_OUTRA_DESCRICAOExit(QObject *Sender);
    virtual void PageControlGTAChange(QObject *Sender);
    virtual void btnFecharClick(QObject *Sender);
    virtual void b_DesclassificaClick(QObject *Sender);
    virtual void B_ImportarPreSumarioClick(QObject *Sender);

    // ---- Routines ----
    // Focuses the control of a GTA column that the browser's save checks name
    // (OUTRO_DESCRICAO, VACINA_OUTRA_DESCRICAO, DATA_VALIDADE), when it can take the focus.
    void FocaCampo(const QString &coluna);
    void CalculaTotalAnimais();
    void AtualizaAbasGTA();
    void CarregaSequenciaLote();
    void AtualizaBotoesFechamento();
    // True when slaughter records exist in the slaughter lots of the GTA's receipt.
    bool AtualizaBotoesFaixaEtaria(const QVariant &p_id_gta);
    // Disqualification refusals on this GTA (message shown, false returned): the lot
    // sequence the company requires is missing (the focus goes to cmbSeqLote); a DIA has
    // DIA-level motives; the GTA has lot-level motives.
    bool VerificaSequenciaLote();
    bool VerificaDIAsDesclassificados();
    bool VerificaGTADesclassificada();
    // Lot-level disqualification: the GTA's state as the button shows it; showing a new
    // state (caption and banner); the motive page read again.
    bool loteDesclassificado() const { return m_loteDesclassificado; }
    void mostraLoteDesclassificado(bool desclassificado);
    void AbreMotivos();
    // Slaughter records exist in the lots of the GTA's receipt.
    bool abateIniciado();

protected:
    TF_LotesRastreadosD7Detalhe(QWidget *parent, Inherited);
    void changeEvent(QEvent *event) override;

private:
    void build();
    void buildGridColumns();
    void retranslate();
    // The source the GTA controls are bound to: the browser's DS_MainTable when MainTable is
    // the browser's query, else one of the editor's own over MainTable.
    zerva::data::DataSource *fonteGta();
    void ligaControles();
    zerva::data::Field &campo(const QString &name) const;
    void garanteEdicao();
    // The focused control finishes its edit; its exit handler runs here, errors propagate.
    void tiraFoco();
    // What the DIA page needs of this editor.
    zerva::data::Query *gtaDaPagina() const override { return MainTable; }
    void gravaGtaPendente() override;
    bool VerificaDesclassificacaoDia() override;
    // A parameter of the browser's chosen company is 1.
    bool parametroLigado(const QString &coluna) const;
    void executaBlocoGta(const QString &procedimento);
    // Enables Ins when another GTA of the receipt may follow this one.
    void atualizaNovaGta();

    QPointer<zerva::data::DataSource> m_fonteLocal;
    QPointer<zerva::data::DataSource> m_fonteLigada;
    bool m_paginaPorCodigo = false;   // a page made current by the program, not by the user
    bool m_loteDesclassificado = false;
    bool m_gtaFechada = false;
    // The window is being closed: a refused invoice or state informs, and holds nothing.
    bool m_fechando = false;
    // The closing (true) or reopening (false) procedure this editor ran and committed on a
    // click whose later steps failed: the click again does not run it twice.
    std::optional<bool> m_procedimentoFeito;
};

// The GTA editor of the newest browser.
extern TF_LotesRastreadosD7Detalhe *F_LotesRastreadosD7Detalhe;
