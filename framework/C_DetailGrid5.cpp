#include "framework/C_DetailGrid5.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/TransactionGuard.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbEdit.h"
#include "ui_C_DetailGrid5.h"

using namespace zerva::ui;
using zerva::data::DataSetState;
using zerva::data::Query;

namespace {

const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDbGrid = QStringLiteral("TDBGrid");

// Buttons made with the tool-strip look carry this mark (ToolStrip.cpp); a tool button
// without it belongs to the inside of another control (a tab bar's scroll arrows...).
const char *const kToolButtonLookProperty = "zervaToolButtonLook";

bool editing(const Query *q)
{
    return q && (q->state() == DataSetState::Edit || q->state() == DataSetState::Insert);
}

zerva::data::Database &connectionOf(const Query &q)
{
    zerva::data::Database *db = q.database();
    if (!db)
        throw zerva::EDatabaseError(
            QStringLiteral("Dataset has no database connection: \"%1\"").arg(q.databaseName()));
    return *db;
}

bool canTakeFocus(const QWidget *w)
{
    return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

// The lock's class name of a component: speed buttons, menu items and plain data grids,
// by their exact class (descendants do not count); empty for anything else.
QString lockClassOf(const QObject *o)
{
    if (o->metaObject() == &QToolButton::staticMetaObject
        && o->property(kToolButtonLookProperty).toBool())
        return kSpeedButton;
    if (o->metaObject() == &QAction::staticMetaObject && qobject_cast<const QMenu *>(o->parent()))
        return kMenuItem;
    if (o->metaObject() == &DataGrid::staticMetaObject
        && controlKind(static_cast<const QWidget *>(o)) == ControlKind::PlainGrid)
        return kDbGrid;
    return {};
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent)
    : TF_DetailGrid5(parent, Inherited{})
{
    FormCreate(this);
}

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent, Inherited)
    : Guarded<QDialog>(parent),
      ui(std::make_unique<Ui::TF_DetailGrid5>()),
      SavedObjects(std::make_unique<TSavedObjects>())
{
    build();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::build()
{
    ui->setupUi(this);
    B_Novo = ui->B_Novo;
    B_Grava = ui->B_Grava;
    B_Sair = ui->B_Sair;

    // Single fixed border with the system menu and the minimise box, centred (a dialog is
    // centred on its parent, or on the screen without one), 525 x 347 client area.
    setFixedSize(525, 347);
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);

    for (QWidget *w : {static_cast<QWidget *>(ui->Panel_ToolBar), static_cast<QWidget *>(ui->Panel_TopToolBar),
                       static_cast<QWidget *>(ui->ToolBar1), static_cast<QWidget *>(ui->Template_Separator1),
                       static_cast<QWidget *>(ui->Template_Separator2)})
        applyToolStripLook(w);
    ui->Bevel_Panel->setFrameShape(QFrame::HLine);
    ui->Bevel_Panel->setFrameShadow(QFrame::Sunken);
    applyToolButtonLook(B_Novo, QStringLiteral("new"));
    applyToolButtonLook(B_Grava, QStringLiteral("save"));
    applyToolButtonLook(B_Sair, QStringLiteral("exit"));
    ui->Panel_ToolBar->installEventFilter(this);
    layOutToolStrip();

    // The window's popup menu: its items click the buttons, hidden or not.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = new QAction(PopupMenu1);
    Novo1->setObjectName(QStringLiteral("Novo1"));
    Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    Grava1 = new QAction(PopupMenu1);
    Grava1->setObjectName(QStringLiteral("Grava1"));
    Grava1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = new QAction(PopupMenu1);
    N1->setObjectName(QStringLiteral("N1"));
    N1->setSeparator(true);
    Sair1 = new QAction(PopupMenu1);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu1->addActions({Novo1, Grava1, N1, Sair1});
    setPopupMenu(this, PopupMenu1);

    // For a derived editor's detail grid; the base gives its items no handlers.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = new QAction(PopupMenu2);
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = new QAction(PopupMenu2);
    Modifica1->setObjectName(QStringLiteral("Modifica1"));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1 = new QAction(PopupMenu2);
    Exclui1->setObjectName(QStringLiteral("Exclui1"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu2->addActions({Adiciona1, Modifica1, Exclui1});
    retranslate();

    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    connectGuarded(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(B_Grava); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    mirrorButton(Novo1, B_Novo);
    mirrorButton(Grava1, B_Grava);
    mirrorButton(Sair1, B_Sair);

    OnShow = [this](QObject *Sender) { FormShow(Sender); };

    // Key preview: Enter goes through FormKeyPress before the focused control.
    previewEnterAsKeyPress(this, [this](int &ch) { FormKeyPress(this, ch); });
}

void TF_DetailGrid5::retranslate()
{
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::layOutToolStrip()
{
    const int w = ui->Panel_ToolBar->width();
    ui->Panel_TopToolBar->setGeometry(0, 0, w, 5);
    ui->ToolBar1->setGeometry(0, 5, w, 30);
    ui->Bevel_Panel->setGeometry(0, ui->Panel_ToolBar->height() - 3, w, 3);
}

bool TF_DetailGrid5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Panel_ToolBar && event->type() == QEvent::Resize)
        layOutToolStrip();
    return Guarded<QDialog>::eventFilter(watched, event);
}

void TF_DetailGrid5::addToClientArea(QWidget *control, int stretch)
{
    ui->ClientLayout->addWidget(control, stretch);
}

void TF_DetailGrid5::addToToolBar(QWidget *control)
{
    // The last item of the row is the filler that keeps the buttons on the left.
    insertIntoToolBar(ui->ToolBar1Layout->count() - 1, control);
}

void TF_DetailGrid5::insertIntoToolBar(int index, QWidget *control)
{
    ui->ToolBar1Layout->insertWidget(index, control, 0, Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------------------
// Permissions and the lock

void TF_DetailGrid5::lerPermissoes()
{
    // A query of its own on the shared connection, freed also when a step fails.
    auto q = std::make_unique<Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSqlText(QStringLiteral(
        "SELECT NVL(zerva.pkg_zerva.get_NO_INSERT,0) NO_INSERT, NVL(zerva.pkg_zerva.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(zerva.pkg_zerva.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q->open();
    NO_Insert = q->fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    NO_Update = q->fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    NO_Delete = q->fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    q->close();
}

void TF_DetailGrid5::salvaObjetos()
{
    // A lock still held (two locked changes in a row) is given back first: otherwise the
    // second lock would record the disabled states as the ones to restore, and the next
    // new record would find its saving buttons disabled for good.
    if (SavedObjectsCount > 0 || !SavedObjectsOverflow.empty())
        liberaObjetos();

    TSavedObjects &table = *SavedObjects;
    table[0] = TSavedObject{};
    table[0].OnShow = OnShow;
    OnShow = nullptr;
    SavedObjectsCount = 1;
    SavedObjectsOverflow.clear();

    const QList<QObject *> components = findChildren<QObject *>();
    for (QObject *o : components) {
        const QString cls = lockClassOf(o);
        if (cls.isEmpty() || o == B_Sair || o == Sair1)
            continue;
        TSavedObject &entry = SavedObjectsCount < kSavedObjectsSize
                                  ? table[size_t(SavedObjectsCount++)]
                                  : SavedObjectsOverflow.emplace_back();
        entry = TSavedObject{};
        entry.SavedObject = o;
        entry.SavedClass = cls;
        if (cls == kDbGrid) {
            auto *grid = static_cast<DataGrid *>(o);
            entry.ReadOnly = !grid->editable();
            grid->setEditable(false);
        } else if (cls == kSpeedButton) {
            auto *button = static_cast<QToolButton *>(o);
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else {
            auto *action = static_cast<QAction *>(o);
            entry.Enabled = action->isEnabled();
            action->setEnabled(false);
        }
    }
}

void TF_DetailGrid5::liberaObjetos()
{
    auto release = [](const TSavedObject &entry) {
        QObject *o = entry.SavedObject.data();
        if (!o)
            return;   // destroyed since the lock
        if (entry.SavedClass == kSpeedButton)
            static_cast<QToolButton *>(o)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == kMenuItem)
            static_cast<QAction *>(o)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == kDbGrid)
            static_cast<DataGrid *>(o)->setEditable(!entry.ReadOnly);
    };
    TSavedObjects &table = *SavedObjects;
    for (int i = 0; i < SavedObjectsCount && i < kSavedObjectsSize; ++i) {
        if (i == 0)
            OnShow = table[0].OnShow;
        else
            release(table[size_t(i)]);
    }
    for (const TSavedObject &entry : SavedObjectsOverflow)
        release(entry);
    SavedObjectsOverflow.clear();
}

// ---------------------------------------------------------------------------------------
// Operations

void TF_DetailGrid5::showModalAndCancel()
{
    ShowModal(this);
    // What was left unsaved disappears (a new record, or the changes of an edit).
    if (editing(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(Query &MTable)
{
    MainTable = &MTable;
    lerPermissoes();
    liberaObjetos();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    Novo();
    showModalAndCancel();
}

void TF_DetailGrid5::AlteraRegistro(Query &MTable)
{
    MainTable = &MTable;
    lerPermissoes();
    if (!OnShow)
        OnShow = (*SavedObjects)[0].OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    showModalAndCancel();
}

void TF_DetailGrid5::ConsultaRegistro(Query &MTable)
{
    MainTable = &MTable;
    const bool gravaEnabled = B_Grava->isEnabled();
    const bool novoEnabled = B_Novo->isEnabled();
    const bool grava1Enabled = Grava1->isEnabled();
    const bool novo1Enabled = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    ShowModal(this);
    B_Grava->setEnabled(gravaEnabled);
    B_Novo->setEnabled(novoEnabled);
    Grava1->setEnabled(grava1Enabled);
    Novo1->setEnabled(novo1Enabled);
}

void TF_DetailGrid5::ExcluiRegistro(Query &MTable, bool Pergunta, int Retorno)
{
    if (Pergunta)
        Retorno = MessageDlg(tr("Deseja excluir registro?"), mtConfirmation, mbYesNo);
    if (Retorno != mrYes)
        return;
    MainTable = &MTable;
    zerva::data::TransactionGuard transaction(connectionOf(*MainTable),
                                              zerva::data::TransactionGuard::OpenTransaction::TakeOver);
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(true);
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        Cancela();   // the deleted record is back in the caller's list
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    // Whoever opened the transaction, it ends here with the record.
    zerva::data::TransactionGuard transaction(connectionOf(*MainTable),
                                              zerva::data::TransactionGuard::OpenTransaction::TakeOver);
    try {
        if (editing(MainTable))
            MainTable->post();
        MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(false);
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        // Back into edit state so the user can correct and save again; the cached updates
        // stay pending. The error to report is the one of the save, not of this step.
        try {
            Altera();
        } catch (...) {
        }
        if (OnSaveError)
            OnSaveError();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    // Tool buttons take no focus, so the control being typed into has not been left yet.
    const QPointer<QWidget> C = focusWidget();
    const QPointer<DbEdit> edit = qobject_cast<DbEdit *>(C.data());
    DbEdit::ExitHandler kept;
    if (edit) {
        kept = edit->onExit();
        edit->setOnExit({});
    }
    const auto giveBack = qScopeGuard([&] {
        if (edit)
            edit->setOnExit(kept);
        if (canTakeFocus(C))
            C->setFocus(Qt::OtherFocusReason);
    });
    // The text goes into the field also when the window is not the active one (then
    // taking the focus away sends no focus-out).
    if (edit)
        edit->updateRecord();
    if (C)
        C->clearFocus();
    if (kept)
        kept(C.data());
}

void TF_DetailGrid5::CliqueTitulo(DataGrid *Grid, int Column)
{
    if (!Grid || !Grid->dataSet() || Column < 0 || Column >= Grid->columnCount())
        return;
    CliqueTitulo(*Grid->dataSet(), Grid->column(Column).fieldName);
}

void TF_DetailGrid5::CliqueTitulo(Query &query, const QString &FieldName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    const QString orderMarker = QStringLiteral("/* Clausula ORDER BY */");
    QStringList lines = query.sql();
    int found = -1;
    for (int i = int(lines.size()) - 1; i >= 1; --i) {   // the first line never counts
        if (lines[i].contains(orderMarker)) {
            found = i;
            break;
        }
    }
    if (found >= 0)
        lines = lines.mid(0, found);
    else
        lines << QStringLiteral("/* Clausula WHERE */");
    QString quoted = FieldName;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    lines << orderMarker << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    query.setSql(lines);
    query.open();
}

// ---------------------------------------------------------------------------------------
// Handlers

void TF_DetailGrid5::FormCreate(QObject *)
{
    OnCommit = [](bool) {};
    FirstTabField = ActiveControl;
}

void TF_DetailGrid5::FormShow(QObject *)
{
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::FormActivate(QObject *)
{
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    raise();
    salvaObjetos();
    // Later activations (back from a child dialog) do not lock again.
    SaveObjectsNow = false;
}

void TF_DetailGrid5::FormClose(QObject *, bool &CanClose)
{
    if (!MainTable || NO_Update)
        return;
    if (editing(MainTable))
        ExecutaOnExit();
    if (!MainTable->cachedUpdates())
        return;
    if (!MainTable->updatesPending() && !zerva::db::RegistroAlterado(MainTable))
        return;
    switch (MessageDlg(tr("Dados alterados. Deseja gravar o registro?"), mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        Grava();   // a failure keeps the window open
        break;
    case mrNo:
        Cancela();
        break;
    default:
        CanClose = false;
        break;
    }
}

void TF_DetailGrid5::FormKeyPress(QObject *, int &Key)
{
    if (Key != 13)
        return;
    // Next field, except in memos; a plain grid selects its next column and still gets
    // Enter. Grid cell areas move on too.
    if (applyEnterRule(EnterRule::DetailGrid, focusWidget()) == EnterOutcome::FocusMoved)
        Key = 0;
}

void TF_DetailGrid5::B_NovoClick(QObject *Sender)
{
    ExecutaOnExit();
    Grava();
    Novo();
    // The new record starts as a freshly shown window does.
    if (OnShow)
        OnShow(Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject *)
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick(QObject *)
{
    close();
}

// ---------------------------------------------------------------------------------------
// Events

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    if (!event->spontaneous() && OnShow)
        OnShow(this);
}

void TF_DetailGrid5::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormClose(this, canClose);   // an error keeps the window open (the guard ignores the close)
    if (!canClose) {
        event->ignore();
        return;
    }
    Guarded<QDialog>::closeEvent(event);
}

void TF_DetailGrid5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A caption a derived editor gave itself stays.
        const QString title = windowTitle();
        ui->retranslateUi(this);
        retranslate();
        if (title != QStringLiteral("F_DetailGrid5") && title != tr("F_DetailGrid5"))
            setWindowTitle(title);
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
    Guarded<QDialog>::changeEvent(event);
}

void TF_DetailGrid5::Novo1Click(QObject *)
{
    B_Novo->click();
}

void TF_DetailGrid5::Grava1Click(QObject *)
{
    B_Grava->click();
}

void TF_DetailGrid5::Sair1Click(QObject *)
{
    B_Sair->click();
}
