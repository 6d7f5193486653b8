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

#include "lots/PaginaDia.h"
#include "framework/C_DetailGrid5.h"

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace zerva::data {
class DataSource;
class Field;
class Query;
class UpdateSql;
}
namespace zerva::ui {
class DataGrid;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbLookupComboBox;
class DbRadioGroup;
class DbText;
}
namespace Ui { class TF_LotesRastreadosD7Detalhe; }

class TF_LotesRastreadosD7DetalheDia;
class TF_LotesRastreadosD7Detalhe : public TF_DetailGrid5, private PaginaDia::Dono {
    Q_OBJECT
public:
    explicit TF_LotesRastreadosD7Detalhe(QWidget *parent = nullptr);
    ~TF_LotesRastreadosD7Detalhe() override;

    // ---- Header (Panel1) ----
    QFrame *Panel1 = nullptr;
    zerva::ui::DbText *DBText4 = nullptr;         // company (browser's DS_Empresa)
    zerva::ui::DbText *DBText1 = nullptr;         // ID_RECEBIMENTO_GADO
    zerva::ui::DbText *DBText3 = nullptr;         // ID_ORDEM_COMPRA_GADO
    zerva::ui::DbEdit *DBEdit1 = nullptr;         // NUMERO_GTA
    zerva::ui::DbEdit *DBEdit19 = nullptr;        // NUMERO_NOTA_FISCAL_PRODUTOR
    QToolButton *b_Nota = nullptr;                // invoice lookup
    zerva::ui::DbEdit *DBEdit33 = nullptr;        // VALOR_GTA
    zerva::ui::DbEdit *DBEdit34 = nullptr;        // SERIE
    zerva::ui::DbEdit *DBEdit35 = nullptr;        // UF_GTA
    QToolButton *SpeedButton1 = nullptr;          // state lookup
    zerva::ui::DbDateEdit *cxDBDataEmissao = nullptr;
    zerva::ui::DbDateEdit *cxDBDataValidade = nullptr;
    QLabel *lblSeqLote = nullptr;
    zerva::ui::DbLookupComboBox *cmbSeqLote = nullptr;   // not bound; over Q_LoteAbate
    zerva::ui::DbEdit *edtCodEstabelecimento = nullptr;  // CODIGO_ESTAB_ORIGEM
    zerva::ui::DbRadioGroup *DBRadioGroup3 = nullptr;    // MODELO
    QFrame *Panel4 = nullptr;                     // "Lote Desclassificado" banner
    QLabel *Label49 = nullptr;

    // ---- Pages ----
    QTabWidget *PageControlGTA = nullptr;
    QWidget *TabGuia072006 = nullptr;
    QWidget *TabGuia011995 = nullptr;
    QWidget *TabSheet2 = nullptr;                 // DIAs
    QWidget *tabMotivos = nullptr;                // disqualification motives

    // "072006" page.
    zerva::ui::DbRadioGroup *DBRadioGroup1 = nullptr;    // ESPECIE_ANIMAL
    zerva::ui::DbEdit *DBEdit2 = nullptr;                // MARCA_REBANHO
    zerva::ui::DbEdit *DBEdit3 = nullptr;                // FAIXA1_M
    zerva::ui::DbEdit *DBEdit4 = nullptr;                // FAIXA1_F
    zerva::ui::DbEdit *DBEdit5 = nullptr;                // FAIXA2_M
    zerva::ui::DbEdit *DBEdit6 = nullptr;                // FAIXA2_F
    zerva::ui::DbEdit *DBEdit7 = nullptr;                // FAIXA3_M
    zerva::ui::DbEdit *DBEdit8 = nullptr;                // FAIXA3_F
    zerva::ui::DbEdit *DBEdit9 = nullptr;                // FAIXA4_M
    zerva::ui::DbEdit *DBEdit10 = nullptr;               // FAIXA4_F
    zerva::ui::DbEdit *DBEdit11 = nullptr;               // TOTAL_MACHO
    zerva::ui::DbEdit *DBEdit13 = nullptr;               // TOTAL_FEMEA
    zerva::ui::DbEdit *DBEdit14 = nullptr;               // TOTAL_RECEBIDO
    zerva::ui::DbEdit *DBEdit17 = nullptr;               // GUIA_RECOLHIMENTO
    zerva::ui::DbText *DBText5 = nullptr;                // PECUARISTA
    zerva::ui::DbText *DBText6 = nullptr;                // PROPRIEDADE_RURAL
    zerva::ui::DbText *DBText7 = nullptr;                // CIDADE
    zerva::ui::DbText *DBText8 = nullptr;                // UF
    zerva::ui::DbCheckBox *DBCheckBox1 = nullptr;        // BRUCELOSE
    zerva::ui::DbCheckBox *DBCheckBox2 = nullptr;        // TUBERCULOSE
    zerva::ui::DbCheckBox *DBCheckBox3 = nullptr;        // AIE
    zerva::ui::DbCheckBox *DBCheckBox4 = nullptr;        // OUTRO
    zerva::ui::DbEdit *DBEditOUTRO_DESCRICAO = nullptr;
    zerva::ui::DbCheckBox *DBCheckBox5 = nullptr;        // VACINA_FEBRE_AFTOSA
    zerva::ui::DbDateEdit *cxDBDateEdit1 = nullptr;      // DATA_FEBRE_AFTOSA
    zerva::ui::DbCheckBox *DBCheckBox6 = nullptr;        // VACINA_PESTE_SUINA
    zerva::ui::DbDateEdit *cxDBDateEdit2 = nullptr;      // DATA_PESTE_SUINA
    zerva::ui::DbCheckBox *DBCheckBox7 = nullptr;        // VACINA_BRUCELOSE
    zerva::ui::DbDateEdit *cxDBDateEdit3 = nullptr;      // DATA_BRUCELOSE
    zerva::ui::DbCheckBox *DBCheckBox8 = nullptr;        // VACINA_MAREK
    zerva::ui::DbDateEdit *cxDBDateEdit4 = nullptr;      // DATA_MAREK
    zerva::ui::DbCheckBox *DBCheckBox9 = nullptr;        // VACINA_OUTRA
    zerva::ui::DbDateEdit *cxDBDateEdit5 = nullptr;      // DATA_OUTRA
    zerva::ui::DbEdit *DBEditVACINA_OUTRA_DESCRICAO = nullptr;

    // "011995" page.
    zerva::ui::DbRadioGroup *DBRadioGroup2 = nullptr;    // ESPECIE_ANIMAL
    zerva::ui::DbEdit *DBEdit18 = nullptr;               // MARCA_REBANHO
    zerva::ui::DbEdit *DBEdit12 = nullptr;               // FAIXA1_M
    zerva::ui::DbEdit *DBEdit15 = nullptr;               // FAIXA1_F
    zerva::ui::DbEdit *DBEdit16 = nullptr;               // FAIXA2_M
    zerva::ui::DbEdit *DBEdit20 = nullptr;               // FAIXA2_F
    zerva::ui::DbEdit *DBEdit21 = nullptr;               // FAIXA3_M
    zerva::ui::DbEdit *DBEdit22 = nullptr;               // FAIXA3_F
    zerva::ui::DbEdit *DBEdit23 = nullptr;               // FAIXA4_M
    zerva::ui::DbEdit *DBEdit24 = nullptr;               // FAIXA4_F
    zerva::ui::DbEdit *DBEdit25 = nullptr;               // FAIXA5_M
    zerva::ui::DbEdit *DBEdit26 = nullptr;               // FAIXA5_F
    zerva::ui::DbEdit *DBEdit27 = nullptr;               // TOTAL_MACHO
    zerva::ui::DbEdit *DBEdit28 = nullptr;               // TOTAL_FEMEA
    zerva::ui::DbEdit *DBEdit29 = nullptr;               // TOTAL_RECEBIDO
    zerva::ui::DbEdit *DBEdit30 = nullptr;               // GUIA_RECOLHIMENTO
    zerva::ui::DbText *DBText9 = nullptr;                // PECUARISTA
    zerva::ui::DbText *DBText10 = nullptr;               // PROPRIEDADE_RURAL
    zerva::ui::DbText *DBText11 = nullptr;               // CIDADE
    zerva::ui::DbText *DBText12 = nullptr;               // UF
    zerva::ui::DbCheckBox *DBCheckBox10 = nullptr;       // BRUCELOSE
    zerva::ui::DbCheckBox *DBCheckBox11 = nullptr;       // TUBERCULOSE
    zerva::ui::DbCheckBox *DBCheckBox12 = nullptr;       // AIE
    zerva::ui::DbCheckBox *DBCheckBox13 = nullptr;       // OUTRO
    zerva::ui::DbEdit *DBEdit31 = nullptr;               // OUTRO_DESCRICAO
    zerva::ui::DbCheckBox *DBCheckBox14 = nullptr;       // VACINA_FEBRE_AFTOSA
    zerva::ui::DbDateEdit *cxDBDateEdit6 = nullptr;      // DATA_FEBRE_AFTOSA
    zerva::ui::DbCheckBox *DBCheckBox15 = nullptr;       // VACINA_PESTE_SUINA
    zerva::ui::DbDateEdit *cxDBDateEdit7 = nullptr;      // DATA_PESTE_SUINA
    zerva::ui::DbCheckBox *DBCheckBox16 = nullptr;       // VACINA_BRUCELOSE
    zerva::ui::DbDateEdit *cxDBDateEdit8 = nullptr;      // DATA_BRUCELOSE
    zerva::ui::DbCheckBox *DBCheckBox17 = nullptr;       // VACINA_MAREK
    zerva::ui::DbDateEdit *cxDBDateEdit9 = nullptr;      // DATA_MAREK
    zerva::ui::DbCheckBox *DBCheckBox18 = nullptr;       // VACINA_OUTRA
    zerva::ui::DbDateEdit *cxDBDateEdit10 = nullptr;     // DATA_OUTRA
    zerva::ui::DbEdit *DBEdit32 = nullptr;               // VACINA_OUTRA_DESCRICAO

    // The DIA page: its list, grid and buttons (TabSheet2).
    PaginaDia *paginaDia = nullptr;

    // Motive page.
    zerva::ui::DataGrid *grdMotivo = nullptr;

    // Tool bar buttons of this editor.
    QToolButton *b_Desclassifica = nullptr;
    QToolButton *B_ImportarPreSumario = nullptr;
    QToolButton *btnFechar = nullptr;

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

    std::unique_ptr<Ui::TF_LotesRastreadosD7Detalhe> ui;
    QPointer<zerva::data::DataSource> m_fonteLocal;
    QPointer<zerva::data::DataSource> m_fonteLigada;
    bool m_paginaPorCodigo = false;   // a page made current by the program, not by the user
    bool m_loteDesclassificado = false;
    bool m_gtaFechada = false;
    // The window is being closed: a refused invoice or state informs, and holds nothing.
    bool m_fechando = false;
};

// The GTA editor of the newest browser.
extern TF_LotesRastreadosD7Detalhe *F_LotesRastreadosD7Detalhe;
