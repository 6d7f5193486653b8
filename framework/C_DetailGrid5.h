#pragma once
// TF_DetailGrid5: base of the modal record editors. An editor never owns the data it edits:
// the caller hands it a cached-updates query whose current record is the record, the editor
// puts it into insert or edit state, shows itself modally with controls bound to the
// caller's data source, and saves through that query inside one transaction of its
// connection (Grava, the one saving path). The same instance deletes the caller's current
// record without showing itself (ExcluiRegistro).
//
// When the session forbids updates (NO_Update), AlteraRegistro opens the window locked:
// the first activation disables every tool button but B_Sair, every menu action but Sair1,
// and makes every plain data grid read-only, remembering their states in a lock table that
// the next NovoRegistro gives back. What counts, by exact class (descendants do not):
// QToolButton made with the tool-strip look ("TSpeedButton"), QAction of a QMenu
// ("TMenuItem"), DataGrid set to ControlKind::PlainGrid ("TDBGrid"). Data-aware edits and
// other grids stay as they are.
//
// Derived editors: put client controls into ClientArea (under the tool strip; or use
// addToClientArea), their own buttons into ToolBar1 (addToToolBar/insertIntoToolBar), bind
// PopupMenu2 to their detail grid and give its actions handlers. Handlers are virtual;
// an override calls the inherited one as a step of its own. The most derived class runs
// FormCreate: the public constructor does it, derived classes use the protected
// constructor taking `Inherited` and call FormCreate(this) at the end of their own.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Guard.h"

class QAction;
class QFrame;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace zerva::data { class Query; }
namespace zerva::ui { class DataGrid; }
namespace Ui { class TF_DetailGrid5; }

// One entry of the lock table.
struct TSavedObject {
    QPointer<QObject> SavedObject;     // the locked control (entries 1 and up)
    QString SavedClass;                // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;              // buttons and menu actions: Enabled before the lock
    bool ReadOnly = false;             // plain grids: read-only before the lock
    std::function<void(QObject *Sender)> OnShow;   // entry 0: the window's OnShow handler
    std::function<void(QObject *Sender)> OnEnter;  // not filled by any operation
    std::function<void(QObject *Sender)> OnExit;   // not filled by any operation
    std::function<void(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)> OnKeyDown;   // idem
};

// Entry 0 holds the window's OnShow handler, entries 1 to 512 the locked controls.
inline constexpr int kSavedObjectsSize = 513;
using TSavedObjects = std::array<TSavedObject, kSavedObjectsSize>;

class TF_DetailGrid5 : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);
    ~TF_DetailGrid5() override;

    // The controls of the design (forms/C_DetailGrid5.ui), by their design names.
    const std::unique_ptr<Ui::TF_DetailGrid5> ui;

    // The design's buttons derived editors wire (the same as ui->B_Novo...); the menus are
    // built in code.
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;       // the window's popup menu
    QAction *Novo1 = nullptr;          // Ins, clicks B_Novo
    QAction *Grava1 = nullptr;         // Ctrl+S, clicks B_Grava
    QAction *N1 = nullptr;             // separator
    QAction *Sair1 = nullptr;          // Esc, clicks B_Sair
    QMenu *PopupMenu2 = nullptr;       // for a derived editor's detail grid (setPopupMenu)
    QAction *Adiciona1 = nullptr;      // Ins
    QAction *Modifica1 = nullptr;      // Enter
    QAction *Exclui1 = nullptr;        // Ctrl+Del

    // The area under the tool strip for a derived editor's controls (pages, fields). It
    // has a vertical layout without margins.
    void addToClientArea(QWidget *control, int stretch = 1);
    // Buttons of a derived editor: at the end of ToolBar1's row, or at a position (0 first).
    void addToToolBar(QWidget *control);
    void insertIntoToolBar(int index, QWidget *control);

    // The caller's dataset being edited; not owned.
    zerva::data::Query *MainTable = nullptr;
    // The control focused when the window is shown (FormCreate takes ActiveControl).
    QWidget *FirstTabField = nullptr;
    // The design-time active control; a derived editor sets it before FormCreate runs.
    QWidget *ActiveControl = nullptr;
    // Run inside the saving transaction after the cached updates were applied; Exclusao is
    // true when the record is being deleted. FormCreate sets it to a procedure doing nothing.
    std::function<void(bool Exclusao)> OnCommit;
    // Called while a failed save is handled (the transaction undone, the record back in edit
    // state): may throw a clearer error for the clerk in place of the engine's.
    std::function<void()> OnSaveError;
    // The session's permission flags, read by NovoRegistro and AlteraRegistro.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The window's OnShow handler: by default runs FormShow. The lock detaches it.
    std::function<void(QObject *Sender)> OnShow;

    // Operations.
    void NovoRegistro(zerva::data::Query &MTable);
    void AlteraRegistro(zerva::data::Query &MTable);
    void ConsultaRegistro(zerva::data::Query &MTable);
    // Retorno: the answer used when not asking (6 = Yes).
    void ExcluiRegistro(zerva::data::Query &MTable, bool Pergunta, int Retorno);
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    // Sorts the grid's query by the column's field (a handler for DataGrid::titleClicked).
    void CliqueTitulo(zerva::ui::DataGrid *Grid, int Column);
    // The same on a query and a field name.
    static void CliqueTitulo(zerva::data::Query &Query, const QString &FieldName);

    // Event handlers.
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormActivate(QObject *Sender);
    // CanClose false keeps the window open.
    virtual void FormClose(QObject *Sender, bool &CanClose);
    // Seen before the focused control; Key is the character (13 for Enter). A handler that
    // consumes the key sets it to 0.
    virtual void FormKeyPress(QObject *Sender, int &Key);
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_GravaClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Novo1Click(QObject *Sender);
    virtual void Grava1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

    // The lock table, for looking at.
    int savedObjectsCount() const { return SavedObjectsCount; }
    bool saveObjectsNow() const { return SaveObjectsNow; }
    const TSavedObject &savedObject(int index) const { return (*SavedObjects)[size_t(index)]; }

protected:
    struct Inherited {};
    TF_DetailGrid5(QWidget *parent, Inherited);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layOutToolStrip();
    void retranslate();
    void lerPermissoes();
    void liberaObjetos();
    void salvaObjetos();
    void showModalAndCancel();

    std::unique_ptr<TSavedObjects> SavedObjects;   // about 80 kB: kept off the stack
    // Controls beyond the 512 the table holds: locked and released the same way, so
    // that nothing is written past the table's end.
    std::vector<TSavedObject> SavedObjectsOverflow;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};
