#pragma once
// The DIA page of the GTA editor: the DIA list Q_Dia of the editor's current GTA, its row
// rules (defaults, checks, writing as soon as a row is posted), the column rules of the DIA
// grid, the ticks of the ".." column and the page's buttons (add, change, delete, move to
// another receipt's GTA, tick all, untick all, invert). The editor owns one page over the controls of its own design and
// calls it by name; the page reaches the editor only through PaginaDia::Dono.
#include <QObject>
#include <QVariant>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TF_DetailGrid5;

namespace zerva::data {
class DataSource;
class Query;
class UpdateSql;
}
namespace zerva::ui {
class DataGrid;
struct DataGridColumn;
}
namespace Ui { class TF_LotesRastreadosD7Detalhe; }

// The values of the last DIA row that passed its checks, so that the next new DIA starts
// with the same sex, birth date, age and breed.
struct TRegistroDIA {
    QVariant sexo;
    QVariant dataNascimento;
    QVariant idadeMeses;
    QVariant idRaca;
    QVariant idDia;
    QVariant transferir;
};

class PaginaDia : public QObject {
    Q_OBJECT
public:
    // What the page needs of the editor that owns it.
    class Dono {
    public:
        virtual ~Dono() = default;
        // The GTA record whose DIAs the page lists (null while the editor has none).
        virtual zerva::data::Query *gtaDaPagina() const = 0;
        // A GTA with unsaved changes (a new one above all) is saved and stays in edit, so
        // that its DIAs can refer to it.
        virtual void gravaGtaPendente() = 0;
        // A DIA of this GTA may be disqualified or cleared: otherwise the refusal's message
        // has been shown and false comes back.
        virtual bool VerificaDesclassificacaoDia() = 0;
    };

    // The editor's popup menu of the detail grid and its actions, shared with the page.
    struct Menu {
        QMenu *PopupMenu2 = nullptr;
        QAction *Adiciona1 = nullptr;
        QAction *Modifica1 = nullptr;
        QAction *Exclui1 = nullptr;
    };

    PaginaDia(Dono &dono, Ui::TF_LotesRastreadosD7Detalhe &ui, const Menu &menu, QObject *parent);

    // ---- Queries ----
    zerva::data::Query *Q_Dia = nullptr;
    zerva::data::DataSource *ds_Dia = nullptr;
    zerva::data::UpdateSql *upd_Dia = nullptr;
    zerva::data::Query *Q_VerificaDiaAbate = nullptr;   // has the DIA a slaughter record?

    // Reset each time the editor is shown (Reinicia).
    TRegistroDIA registroDIA;
    bool vDesabilitaScroll = false;
    // The record editor that adds and changes the rows of Q_Dia (the editor plugs its DIA
    // entry form in here); its DIA number edit is its "DBEdit3".
    TF_DetailGrid5 *FormularioDia = nullptr;

    // ---- Named calls of the editor ----
    // The editor is shown: no template for the next DIA, row events on.
    void Reinicia();
    // The page is chosen: the DIAs are read and the buttons and columns follow the GTA.
    // abateIniciado: slaughter records exist for the GTA's receipt; permiteAlterarDia: the
    // company's parameter lets DIAs change then.
    void Carrega(bool abateIniciado, bool permiteAlterarDia);
    // Reads the GTA's DIAs anew: ticks and pending bulk changes are dropped.
    void AbreDias();
    // The GTA is open (or closed): the page's controls follow.
    void AtualizaFechamento(bool aberta);
    // A DIA row being changed is posted (written) before the GTA is saved or left.
    void PostaDiaPendente();
    // The captions of the page, in the active language.
    void Retraduz();

    // ---- Handlers ----
    virtual void Q_DiaAfterInsert(zerva::data::Query &DataSet);
    virtual void Q_DiaBeforePost(zerva::data::Query &DataSet);
    virtual void Q_DiaAfterPost(zerva::data::Query &DataSet);
    virtual void Q_DiaAfterScroll(zerva::data::Query &DataSet);
    virtual void B_AdicionaClick(QObject *Sender);
    virtual void B_AlteraDIAClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void b_tranferirClick(QObject *Sender);
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    // The "Desclassificado" box of the focused row changed (not posted yet: the handler posts
    // a tick once it is accepted and its motives recorded, a cleared box once it is accepted).
    virtual void DTVDiaColumn2PropertiesChange(QObject *Sender);
    // The "Código" button (F3 anywhere on the row): the motive choice for the focused DIA or
    // the ticked ones.
    virtual void DTVDiaColumn3PropertiesButtonClick(QObject *Sender, int AButtonIndex);

    // ---- Routines ----
    // Ticks (1) or unticks (0) every DIA the grid shows; nothing is checked or written.
    void MarcaTodosDIA(int valor);
    // Turns every shown tick around; nothing is checked or written.
    void InverteSelecao();
    // Key list 1 of ZERVA.CLAUSULA_IN := the ID_DIA of the ticked DIAs the grid shows;
    // true when there was at least one.
    bool GravaDIAsMarcados();
    // Two or more rows the grid shows are ticked.
    bool VariosDIAsMarcados();
    // Whole months from the birth date to the base date, counted by the database; 0 on
    // any failure.
    static int IdadeEmMeses(const QVariant &DataNascimento, const QVariant &DataBase);

private:
    void criaConsultas();
    void criaColunas();
    void ligaEventos(const Menu &menu);
    zerva::data::Query &gta() const;
    bool gtaFechada() const;
    void regraLinhaDia(bool comModifica1);
    zerva::ui::DataGridColumn *colunaDia(const char *name) const;

    // The page's controls are those of the editor's design (TabSheet2, its buttons, cxGrid3).
    Ui::TF_LotesRastreadosD7Detalhe &ui;
    Dono &m_dono;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;
    // Slaughter has begun for the receipt and the company does not let DIAs change.
    bool m_diasTravados = false;
};

// Called while a failed write of a DIA row is handled: when the engine refused it because
// another clerk stored the same number meanwhile (two readers at once), throws the clerk's
// refusal "Já existe este Documento de Identificação Animal !" in its place; otherwise
// returns, and the caller rethrows the failure as it was.
void recusaNumeroDeOutroDia(zerva::data::Query &dia);

