// The record-editor base on the suite database: saving in one transaction, failures that
// leave the record editable, the close question, the lock of a session without the right
// to change, deleting, title clicks and the keys.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "tests/suite/SuiteTestSupport.h"
#include "tests/support/GuiTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "framework/C_DetailGrid5.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbEdit.h"
#include "ui_C_DetailGrid5.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::DataSetState;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;
using zerva::test::showActive;
using zerva::test::DataBaseFixture;

namespace {

// kIds0 is the delete question and kIds1 the save-on-close question. ScriptedMessages matches
// boxes on these texts exactly.
const QString kIds0 = QStringLiteral("Deseja excluir registro?");
const QString kIds1 = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// An editor as the screens derive them: fields on a page under the tool strip, a button of
// its own in ToolBar1, a plain grid, a grid whose cells are a view's, a memo.
class TF_PessoaDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_PessoaDetalhe(data::DataSource *ds, QWidget *parent = nullptr)
        : TF_DetailGrid5(parent, Inherited{})
    {
        setObjectName("F_PessoaDetalhe");
        setWindowTitle("Pessoa");
        // The editor's own button. The no-update lock must disable it and later give back whatever
        // state it had before the lock.
        b_Extra = makeToolButton(ui->ToolBar1, "b_Extra", "E&xtra", "Um botão do editor", "configure");
        addToToolBar(b_Extra);
        auto *page = new QWidget(ui->ClientArea);
        auto *layout = new QVBoxLayout(page);
        DBEditNOME = new DbEdit(page);
        DBEditNOME->setObjectName("DBEditNOME");
        DBEditNOME->setDataSource(ds);
        DBEditNOME->setDataField("NOME");
        // Counts exits so tests can see when saving runs the focused edit's exit handler. When
        // failExit is set, the handler throws, which tests the path where the save is skipped.
        DBEditNOME->setOnExit([this](QWidget *) {
            ++exitsNome;
            if (failExit)
                throw zerva::Exception("saída recusada");
        });
        DBEditOBS = new DbEdit(page);
        DBEditOBS->setObjectName("DBEditOBS");
        DBEditOBS->setDataSource(ds);
        DBEditOBS->setDataField("OBS");
        Memo1 = new QPlainTextEdit(page);
        Memo1->setObjectName("Memo1");
        DBGrid1 = new DataGrid(page);
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->addColumn("ID", "Id");
        DBGrid1->addColumn("NOME", "Nome");
        DBGrid1->setDataSource(ds);
        DBGrid1->setEditable(true);
        // Marked as a plain grid: Enter moves to its next column, and the no-update lock turns off
        // its editing. cxGrid1 is not marked, so it keeps both.
        setControlKind(DBGrid1, ControlKind::PlainGrid);
        cxGrid1 = new DataGrid(page);
        cxGrid1->setObjectName("cxGrid1");
        cxGrid1->addColumn("NOME", "Nome");
        cxGrid1->setDataSource(ds);
        cxGrid1->setEditable(true);
        for (QWidget *w : {static_cast<QWidget *>(DBEditNOME), static_cast<QWidget *>(DBEditOBS),
                           static_cast<QWidget *>(Memo1), static_cast<QWidget *>(DBGrid1),
                           static_cast<QWidget *>(cxGrid1)})
            layout->addWidget(w);
        addToClientArea(page);
        // The control that gets focus when the window shows. Tests expect it to be focused after
        // each show.
        ActiveControl = DBEditNOME;
        // Runs only after every control above exists and is laid out.
        FormCreate(this);
    }
    void FormShow(QObject *Sender) override
    {
        TF_DetailGrid5::FormShow(Sender);
        // Counts shows. Novo is expected to show the window again (2 after one Novo), and the lock
        // test adds one per call across rounds.
        ++shows;
    }

    QToolButton *b_Extra;
    DbEdit *DBEditNOME;
    DbEdit *DBEditOBS;
    QPlainTextEdit *Memo1;
    DataGrid *DBGrid1;
    DataGrid *cxGrid1;
    int exitsNome = 0;
    bool failExit = false;
    int shows = 0;
};

// The caller's side: a cached-updates query over a table of the test's own, and the
// suite database behind "Data_Base".
class DetailGrid5 : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        QSqlQuery ddl(suite->db());   // not prepared: PostgreSQL prepares no DDL
        // The unique NOME is what makes saving a duplicate name ("Ana") fail at the database in
        // the failure tests.
        ASSERT_TRUE(ddl.exec("CREATE TABLE DG5_PESSOA (ID NUMERIC(10) NOT NULL PRIMARY KEY, "
                             "NOME VARCHAR(40) NOT NULL, OBS VARCHAR(100), "
                             "CONSTRAINT DG5_PESSOA_NOME UNIQUE (NOME))"))
            << ddl.lastError().text().toStdString();
        // Row 1 is Ana with OBS "primeira", row 2 is Bia with no OBS. Many checks below assume
        // exactly these two rows.
        db->execute("INSERT INTO DG5_PESSOA (ID, NOME, OBS) VALUES (1, 'Ana', 'primeira')");
        db->execute("INSERT INTO DG5_PESSOA (ID, NOME, OBS) VALUES (2, 'Bia', NULL)");

        q = std::make_unique<data::Query>();
        q->setObjectName("MainTable");
        q->setSqlText("SELECT ID, NOME, OBS FROM DG5_PESSOA ORDER BY ID");
        // With cached updates, edits stay in the query until they are applied. updatesPending()
        // tells whether a save applied them.
        q->setCachedUpdates(true);
        upd = std::make_unique<data::UpdateSql>();
        upd->setModifySql("UPDATE DG5_PESSOA SET NOME = :NOME, OBS = :OBS WHERE ID = :OLD_ID");
        upd->setInsertSql("INSERT INTO DG5_PESSOA (ID, NOME, OBS) VALUES (:ID, :NOME, :OBS)");
        upd->setDeleteSql("DELETE FROM DG5_PESSOA WHERE ID = :OLD_ID");
        upd->setDataSet(q.get());
        q->setUpdateObject(upd.get());
        // A new record gets its key when it is posted, so an untouched new record is empty.
        q->beforePost = [this](data::Query &t) {
            if (t.fieldByName("ID").isNull())
                t.fieldByName("ID").setAsInteger(++lastId);
        };
        q->open();
        ds = std::make_unique<data::DataSource>(q.get());
        editor = std::make_unique<TF_PessoaDetalhe>(ds.get());
        // Errors that guarded code reports, such as a button click failing inside the modal loop,
        // are collected here instead of opening a window. Tests count them.
        previousHandler = setErrorHandler([this](const ErrorEvent &e) { errors << e.message; });
    }
    void TearDown() override
    {
        // The editor refers to ds, and ds to q, so they are released in that order. q is released
        // before the update object it points at.
        setErrorHandler(previousHandler);
        editor.reset();
        ds.reset();
        q.reset();
        upd.reset();
        DataBaseFixture::TearDown();
    }

    // What another session sees: committed rows only.
    QStringList nomesCommitted()
    {
        QStringList out;
        QSqlDatabase other = suite->another();
        for (const auto &row : test::mustRun(other, "SELECT NOME FROM DG5_PESSOA ORDER BY ID"))
            out << row.first().toString();
        return out;
    }
    QStringList nomes() { return nomesCommitted(); }

    // Clears screen 9001's permission rows. When forbidding, it adds a NO_UPDATE row for the suite
    // user. It then makes 9001 the session's screen, so the editor's permission query reads this
    // row.
    void forbidUpdates(bool forbid)
    {
        db->execute("DELETE FROM ZERVA.PERMISSAO_TELA WHERE TELA = 9001");
        if (forbid)
            db->execute("INSERT INTO ZERVA.PERMISSAO_TELA (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                        "VALUES (:U, 9001, 0, 1, 0)",
                        {{"U", suite->user()}});
        db->execute("BEGIN ZERVA.PKG_ZERVA.SET_TELA(:T); END;", {{"T", 9001}});
    }

    // The modal dialog that the script receives is the editor itself.
    static TF_PessoaDetalhe *asEditor(QDialog *d) { return static_cast<TF_PessoaDetalhe *>(d); }

    std::unique_ptr<data::Query> q;
    std::unique_ptr<data::UpdateSql> upd;
    std::unique_ptr<data::DataSource> ds;
    std::unique_ptr<TF_PessoaDetalhe> editor;
    qint64 lastId = 2;
    QStringList errors;
    ErrorHandler previousHandler;
};

// ---------------------------------------------------------------------------------------
// Look and wiring

TEST(DetailGrid5Look, ComponentsCaptionsHintsAndShortcuts)
{
    TF_DetailGrid5 w;
    EXPECT_EQ(w.objectName(), "F_DetailGrid5");
    EXPECT_EQ(w.windowTitle(), "F_DetailGrid5");
    EXPECT_EQ(w.size(), QSize(525, 347));
    struct Button {
        QToolButton *b;
        const char *name, *caption, *hint;
    };
    for (const Button &b : {Button{w.B_Novo, "B_Novo", "&Novo", "Gravar e inserir um registro"},
                            Button{w.B_Grava, "B_Grava", "&Grava", "Gravar e fechar a tela"},
                            Button{w.B_Sair, "B_Sair", "&Sair", "Fechar a janela"}}) {
        EXPECT_EQ(b.b->objectName(), b.name);
        EXPECT_EQ(b.b->text(), b.caption);
        EXPECT_EQ(b.b->toolTip(), b.hint);
        EXPECT_EQ(b.b->size(), kToolButtonSize) << b.name;
        EXPECT_TRUE(b.b->autoRaise()) << b.name;
        EXPECT_EQ(b.b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << b.name;
        EXPECT_EQ(b.b->focusPolicy(), Qt::NoFocus) << b.name;
        EXPECT_EQ(b.b->parentWidget(), w.ui->ToolBar1) << b.name;
    }
    // Order on the strip.
    QLayout *row = w.ui->ToolBar1->layout();
    EXPECT_EQ(row->indexOf(w.ui->Template_Separator1), 0);
    EXPECT_EQ(row->indexOf(w.B_Novo), 1);
    EXPECT_EQ(row->indexOf(w.B_Grava), 2);
    EXPECT_EQ(row->indexOf(w.ui->Template_Separator2), 3);
    EXPECT_EQ(row->indexOf(w.B_Sair), 4);
    EXPECT_EQ(w.ui->Template_Separator1->width(), 5);
    EXPECT_EQ(w.ui->Template_Separator2->width(), 8);
    EXPECT_EQ(w.ui->Panel_ToolBar->height(), 37);

    struct Item {
        QAction *a;
        const char *name, *caption;
        QKeySequence key;
    };
    const Item items[] = {
        {w.Novo1, "Novo1", "&Novo", QKeySequence(Qt::Key_Insert)},
        {w.Grava1, "Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {w.Sair1, "Sair1", "&Sair", QKeySequence(Qt::Key_Escape)},
        {w.Adiciona1, "Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert)},
        {w.Modifica1, "Modifica1", "&Modifica", QKeySequence(Qt::Key_Return)},
        {w.Exclui1, "Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
    };
    for (const Item &i : items) {
        EXPECT_EQ(i.a->objectName(), i.name);
        EXPECT_EQ(i.a->text(), i.caption);
        EXPECT_EQ(i.a->shortcut(), i.key) << i.name;
    }
    EXPECT_EQ(w.PopupMenu1->actions(), (QList<QAction *>{w.Novo1, w.Grava1, w.N1, w.Sair1}));
    EXPECT_TRUE(w.N1->isSeparator());
    EXPECT_EQ(w.PopupMenu2->actions(), (QList<QAction *>{w.Adiciona1, w.Modifica1, w.Exclui1}));
    EXPECT_EQ(popupMenu(&w), w.PopupMenu1);
    // MainTable stays null until a Registro call or the test sets it.
    EXPECT_EQ(w.MainTable, nullptr);
    ASSERT_TRUE(w.OnCommit);
    // The default OnCommit exists and can be called with nothing set up.
    w.OnCommit(true);   // does nothing
    EXPECT_EQ(w.FirstTabField, nullptr);
}

TEST(DetailGrid5Look, TextsFollowTheLanguage)
{
    zerva::i18n::LanguageDispatcher dispatcher;
    TF_DetailGrid5 w;
    struct Case {
        zerva::i18n::Language language;
        const char *novo, *grava, *sair, *adiciona, *modifica, *exclui;
    };
    const Case cases[] = {
        {zerva::i18n::Spanish, "&Nuevo", "&Grava", "&Salir", "&Añade", "&Modifica", "&Borra"},
        {zerva::i18n::English, "&New", "&Grava", "E&xit", "&Adds", "&Modifica", "&Delete"},
        {zerva::i18n::Portuguese, "&Novo", "&Grava", "&Sair", "&Adiciona", "&Modifica", "&Exclui"},
    };
    for (const Case &c : cases) {
        // Switching the language retranslates an already built window, including the button that
        // shares Novo1's text. "&Grava" and "&Modifica" are the same in all three languages.
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(w.Novo1->text(), QString::fromUtf8(c.novo));
        EXPECT_EQ(w.B_Novo->text(), QString::fromUtf8(c.novo));
        EXPECT_EQ(w.Grava1->text(), QString::fromUtf8(c.grava));
        EXPECT_EQ(w.Sair1->text(), QString::fromUtf8(c.sair));
        EXPECT_EQ(w.Adiciona1->text(), QString::fromUtf8(c.adiciona));
        EXPECT_EQ(w.Modifica1->text(), QString::fromUtf8(c.modifica));
        EXPECT_EQ(w.Exclui1->text(), QString::fromUtf8(c.exclui));
    }
    dispatcher.setActiveLanguage(zerva::i18n::English);
    EXPECT_EQ(QCoreApplication::translate("TF_DetailGrid5", "Deseja excluir registro?"), "Do you delete record?");
    EXPECT_EQ(QCoreApplication::translate("TF_DetailGrid5", "Dados alterados. Deseja gravar o registro?"),
              "Do you save record?");
    dispatcher.setActiveLanguage(zerva::i18n::Spanish);
    EXPECT_EQ(QCoreApplication::translate("TF_DetailGrid5", "Deseja excluir registro?"), "Desea borrar el registro?");
    EXPECT_EQ(QCoreApplication::translate("TF_DetailGrid5", "Dados alterados. Deseja gravar o registro?"),
              "Desea gravar el registro?");
    // Leaves Portuguese active, the language of the texts the rest of the file matches.
    dispatcher.setActiveLanguage(zerva::i18n::Portuguese);
}

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(DetailGrid5, NewRecordTypedAndSavedWithoutLeavingTheEdit)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [](QDialog *d) {
        auto *e = asEditor(d);
        EXPECT_EQ(e->shows, 1);
        EXPECT_EQ(d->focusWidget(), e->DBEditNOME);   // FirstTabField
        EXPECT_EQ(e->MainTable->state(), DataSetState::Insert);
        QTest::keyClicks(e->DBEditNOME, "Cida");
        e->B_Grava->click();
        EXPECT_FALSE(d->isVisible());
    });
    // NovoRegistro sets MainTable, starts an insert and shows the editor modally. Everything
    // inside the callback runs before it returns.
    editor->NovoRegistro(*q);
    EXPECT_EQ(editor->MainTable, q.get());
    // One exit: saving ran the focused edit's exit handler, which moved the typed "Cida" into the
    // field before the post.
    EXPECT_EQ(editor->exitsNome, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia", "Cida"}));
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_FALSE(db->inTransaction());
    // The exit handler is given back.
    EXPECT_TRUE(bool(editor->DBEditNOME->onExit()));
}

TEST_F(DetailGrid5, GravaCommitsATransactionAlreadyOpenAndRunsOnCommit)
{
    QList<bool> commits;
    editor->OnCommit = [&](bool exclusao) {
        commits << exclusao;
        EXPECT_TRUE(db->inTransaction());
    };
    // An uncommitted insert of 50 "Outra" exists before Grava. It appears among the committed
    // names only because Grava commits the transaction it found open.
    db->startTransaction();
    db->execute("INSERT INTO DG5_PESSOA (ID, NOME) VALUES (50, 'Outra')");
    // Set directly, so Altera and Grava work without the window being shown.
    editor->MainTable = q.get();
    editor->Altera();
    q->fieldByName("OBS").setAsString("alterada");
    editor->Grava();
    EXPECT_FALSE(db->inTransaction());
    // One OnCommit call with false, a save and not a delete, made while the transaction was still
    // open.
    EXPECT_EQ(commits, QList<bool>{false});
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia", "Outra"}));
    EXPECT_EQ(db->selectValue("SELECT OBS FROM DG5_PESSOA WHERE ID = 1").toString(), "alterada");
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(DetailGrid5, FailingGravaRollsBackAndLeavesTheRecordEditable)
{
    struct Case {
        const char *what;
        bool transactionOpen;
        bool duplicate;       // the unique key refuses the name
        bool commitFails;     // OnCommit throws
    };
    // A duplicate name fails at the database. A failing OnCommit fails after the statements ran.
    // Both must roll back completely.
    const Case cases[] = {
        {"unique key", false, true, false},
        {"unique key, transaction open before", true, true, false},
        {"OnCommit", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening gives each case a fresh query positioned on row 2.
        q->close();
        q->open();
        ASSERT_TRUE(q->locate("ID", 2));
        editor->OnCommit = [&](bool) {
            if (c.commitFails)
                throw zerva::Exception("recusado no commit");
        };
        if (c.transactionOpen) {
            db->startTransaction();
            // This uncommitted "Perdida" row must vanish with the rollback, which the
            // committed-names check confirms.
            db->execute("INSERT INTO DG5_PESSOA (ID, NOME) VALUES (60, 'Perdida')");
        }
        editor->MainTable = q.get();
        editor->Altera();
        q->fieldByName("NOME").setAsString(c.duplicate ? "Ana" : "Bea");
        EXPECT_ANY_THROW(editor->Grava());
        EXPECT_FALSE(db->inTransaction());
        // After a failure the record stays in Edit with its updates pending and the typed name
        // kept, so the user can correct it and save again.
        EXPECT_EQ(q->state(), DataSetState::Edit);
        EXPECT_TRUE(q->updatesPending());
        EXPECT_EQ(q->fieldByName("NOME").asString(), c.duplicate ? "Ana" : "Bea");
        EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia"}));

        // Corrected, it saves.
        editor->OnCommit = [](bool) {};
        q->fieldByName("NOME").setAsString("Bea");
        editor->Grava();
        EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bea"}));
        // Puts Bia back so the next case starts from the same two names.
        db->execute("UPDATE DG5_PESSOA SET NOME = 'Bia' WHERE ID = 2");
    }
}

TEST_F(DetailGrid5, NovoAfterAFailingGravaInsertsNothing)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        // "Ana" belongs to row 1. Novo's save fails on the unique key, so no new record is started
        // and no second show happens.
        QTest::keyClicks(e->DBEditNOME, "Ana");   // taken
        const int rows = q->recordCount();
        e->B_Novo->click();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(q->recordCount(), rows);
        EXPECT_EQ(q->state(), DataSetState::Edit);
        EXPECT_EQ(q->fieldByName("NOME").asString(), "Ana");
        EXPECT_EQ(e->shows, 1);   // no fresh start either
        EXPECT_EQ(e->exitsNome, 1);
        EXPECT_TRUE(d->isVisible());
        // Closes the editor without going through B_Sair.
        d->done(mrCancel);
    });
    editor->NovoRegistro(*q);
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia"}));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DetailGrid5, NovoSavesAndStartsANewRecordLikeAFreshWindow)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        QTest::keyClicks(e->DBEditNOME, "Cida");
        e->B_Novo->click();
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(q->state(), DataSetState::Insert);
        // After the save, Novo starts a new, empty record, shows the window again (shows 2), and
        // gives the focus back to the first field.
        EXPECT_TRUE(q->fieldByName("NOME").isNull());
        EXPECT_EQ(e->shows, 2);
        EXPECT_EQ(d->focusWidget(), e->DBEditNOME);
        // The new record untouched: closing asks nothing.
        e->B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor->NovoRegistro(*q);
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia", "Cida"}));
    EXPECT_EQ(q->state(), DataSetState::Browse);
    // The untouched insert is cancelled on closing, leaving the three saved rows.
    EXPECT_EQ(q->recordCount(), 3);
}

TEST_F(DetailGrid5, InsThroughTheMenuWithB_NovoHiddenAndDisabledItemsIgnoreKeys)
{
    // B_Novo is hidden, but Insert still reaches Novo1 through its shortcut, which saves Cida and
    // starts a new record.
    editor->B_Novo->hide();
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        QTest::keyClicks(e->DBEditNOME, "Cida");
        ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_Insert));
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia", "Cida"}));
        EXPECT_EQ(q->state(), DataSetState::Insert);

        // A disabled item does not react to its shortcut.
        QTest::keyClicks(e->DBEditNOME, "Dora");
        e->Novo1->setEnabled(false);
        e->Grava1->setEnabled(false);
        ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_Insert));
        ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_S, Qt::ControlModifier));
        // Dora is typed but not committed, because the disabled items ignored their keys.
        EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia", "Cida"}));
        EXPECT_TRUE(d->isVisible());
        e->Novo1->setEnabled(true);
        e->Grava1->setEnabled(true);

        // Ctrl+S clicks B_Grava: saved and closed.
        ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_S, Qt::ControlModifier));
        EXPECT_FALSE(d->isVisible());
    });
    editor->NovoRegistro(*q);
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia", "Cida", "Dora"}));
}

// ---------------------------------------------------------------------------------------
// Closing

TEST_F(DetailGrid5, ClosingAfterTypingAsksAndCancelKeepsTheWindow)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        // End first, so the typed text is appended: "primeira" becomes "primeira mais".
        ASSERT_TRUE(pressKey(e->DBEditOBS, Qt::Key_End));
        QTest::keyClicks(e->DBEditOBS, " mais");   // not left
        ASSERT_TRUE(pressKey(e->DBEditOBS, Qt::Key_Escape));   // Sair1 -> B_Sair
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(q->state(), DataSetState::Edit);
        EXPECT_EQ(q->fieldByName("OBS").asString(), "primeira mais");
        // The close box asks the same; No drops the changes and closes.
        d->close();
        EXPECT_FALSE(d->isVisible());
    });
    // The two expectations are used in order. Cancel to Escape keeps the window open, and No to
    // the close box drops the edit.
    boxes.expect(mtConfirmation, kIds1, mbYesNoCancel, mrCancel);
    boxes.expect(mtConfirmation, kIds1, mbYesNoCancel, mrNo);
    ASSERT_TRUE(q->locate("ID", 1));
    editor->AlteraRegistro(*q);
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(q->fieldByName("OBS").asString(), "primeira");
    EXPECT_EQ(db->selectValue("SELECT OBS FROM DG5_PESSOA WHERE ID = 1").toString(), "primeira");
}

TEST_F(DetailGrid5, ClosingAnsweredYesSavesAndAFailureKeepsTheWindowOpen)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        e->DBEditNOME->selectAll();
        // "Ana" belongs to row 1. Yes makes the close save, the save fails, the error reaches the
        // handler, and the window stays open in Edit.
        QTest::keyClicks(e->DBEditNOME, "Ana");   // taken by record 1
        e->B_Sair->click();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(q->state(), DataSetState::Edit);
        e->DBEditNOME->selectAll();
        QTest::keyClicks(e->DBEditNOME, "Bela");
        e->B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    boxes.expect(mtConfirmation, kIds1, mbYesNoCancel, mrYes);
    boxes.expect(mtConfirmation, kIds1, mbYesNoCancel, mrYes);
    ASSERT_TRUE(q->locate("ID", 2));
    editor->AlteraRegistro(*q);
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bela"}));
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(DetailGrid5, ClosingWithNothingChangedAsksNothing)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [](QDialog *d) {
        asEditor(d)->B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor->AlteraRegistro(*q);
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

// ---------------------------------------------------------------------------------------
// The lock of a session that may not change

TEST_F(DetailGrid5, NoUpdateLocksTheSavingControlsUntilTheNextNewRecord)
{
    // Disabled before the lock, so the check after unlocking tells the restored state apart from a
    // plain "enable all".
    editor->b_Extra->setEnabled(false);   // its own state before the lock comes back
    forbidUpdates(true);

    struct Seen {
        bool novo, grava, sair, extra, novo1, grava1, n1, sair1, adiciona1, modifica1, exclui1;
        bool plainEditable, viewEditable, editEnabled;
    };
    auto look = [](TF_PessoaDetalhe *e) {
        return Seen{e->B_Novo->isEnabled(), e->B_Grava->isEnabled(), e->B_Sair->isEnabled(),
                    e->b_Extra->isEnabled(), e->Novo1->isEnabled(), e->Grava1->isEnabled(),
                    e->N1->isEnabled(), e->Sair1->isEnabled(), e->Adiciona1->isEnabled(),
                    e->Modifica1->isEnabled(), e->Exclui1->isEnabled(), e->DBGrid1->editable(),
                    e->cxGrid1->editable(), e->DBEditNOME->isEnabled()};
    };
    // While locked, saving and adding are off, Sair stays on, and the edits stay enabled. Only
    // grids marked as plain lose editing.
    auto lockedOk = [](const Seen &s) {
        EXPECT_FALSE(s.novo);
        EXPECT_FALSE(s.grava);
        EXPECT_TRUE(s.sair);
        EXPECT_FALSE(s.extra);
        EXPECT_FALSE(s.novo1);
        EXPECT_FALSE(s.grava1);
        EXPECT_FALSE(s.n1);
        EXPECT_TRUE(s.sair1);
        EXPECT_FALSE(s.adiciona1);
        EXPECT_FALSE(s.modifica1);
        EXPECT_FALSE(s.exclui1);
        EXPECT_FALSE(s.plainEditable);
        EXPECT_TRUE(s.viewEditable);   // only plain grids are locked
        EXPECT_TRUE(s.editEnabled);
    };

    ScriptedMessages boxes;
    // Twice in a row: the second lock must not take the locked states for the real ones.
    for (int round = 0; round < 2; ++round) {
        boxes.expectModal("F_PessoaDetalhe", [&](QDialog *d) {
            auto *e = asEditor(d);
            EXPECT_TRUE(e->NO_Update);
            lockedOk(look(e));
            ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_End));
            QTest::keyClicks(e->DBEditNOME, "x");
            ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_Insert));   // Novo1 disabled: nothing
            // A locked session has nothing to save, so leaving after typing asks nothing and
            // cancels the edit.
            ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_Escape));   // asks nothing
            EXPECT_FALSE(d->isVisible());
        });
        editor->AlteraRegistro(*q);
        EXPECT_EQ(q->state(), DataSetState::Browse);   // the edit is cancelled
        EXPECT_EQ(q->fieldByName("NOME").asString(), "Ana");
        EXPECT_FALSE(q->updatesPending());
        // The saved states outlive the window. Only the next unlocked NovoRegistro gives them
        // back, and after it the count is 0.
        EXPECT_GT(editor->savedObjectsCount(), 1);
    }
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia"}));

    forbidUpdates(false);
    boxes.expectModal("F_PessoaDetalhe", [&](QDialog *d) {
        auto *e = asEditor(d);
        EXPECT_FALSE(e->NO_Update);
        const Seen s = look(e);
        EXPECT_TRUE(s.novo);
        EXPECT_TRUE(s.grava);
        EXPECT_FALSE(s.extra);   // as it was before the lock
        EXPECT_TRUE(s.novo1);
        EXPECT_TRUE(s.grava1);
        EXPECT_TRUE(s.n1);
        EXPECT_TRUE(s.adiciona1);
        EXPECT_TRUE(s.modifica1);
        EXPECT_TRUE(s.exclui1);
        EXPECT_TRUE(s.plainEditable);
        // The two locked rounds plus this one make three shows.
        EXPECT_EQ(e->shows, 3);   // the OnShow handler is back
        d->done(mrCancel);
    });
    editor->NovoRegistro(*q);
    EXPECT_EQ(editor->savedObjectsCount(), 0);
}

TEST_F(DetailGrid5, AnEditorWithMoreLockableControlsThanTheTableHolds)
{
    std::vector<QToolButton *> many;
    // The 600 buttons exceed kSavedObjectsSize. Half start enabled, and all are hidden. Hidden
    // buttons must still be locked.
    for (int i = 0; i < 600; ++i) {
        auto *b = makeToolButton(editor->ui->ToolBar1, QStringLiteral("b_%1").arg(i), "b", "b", "new");
        b->setEnabled(i % 2 == 0);
        b->hide();
        many.push_back(b);
    }
    forbidUpdates(true);
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [&](QDialog *) {
        for (QToolButton *b : many)
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    });
    editor->AlteraRegistro(*q);
    // The count is capped at the table's size.
    EXPECT_EQ(editor->savedObjectsCount(), kSavedObjectsSize);

    forbidUpdates(false);
    boxes.expectModal("F_PessoaDetalhe", [&](QDialog *) {
        for (int i = 0; i < int(many.size()); ++i)
            EXPECT_EQ(many[size_t(i)]->isEnabled(), i % 2 == 0) << i;
        EXPECT_TRUE(editor->B_Grava->isEnabled());
    });
    editor->NovoRegistro(*q);
}

TEST_F(DetailGrid5, ConsultaDisablesSavingAndGivesTheStatesBack)
{
    // Novo1 starts disabled, so it must still be disabled after the read-only view gives the
    // states back.
    editor->Novo1->setEnabled(false);
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        for (QObject *o : {static_cast<QObject *>(e->B_Grava), static_cast<QObject *>(e->B_Novo)})
            EXPECT_FALSE(static_cast<QWidget *>(o)->isEnabled());
        EXPECT_FALSE(e->Grava1->isEnabled());
        EXPECT_FALSE(e->Novo1->isEnabled());
        EXPECT_EQ(q->state(), DataSetState::Browse);
        // Grava1 is disabled, so Ctrl+S saves nothing and the window stays open.
        ASSERT_TRUE(pressKey(e->DBGrid1, Qt::Key_S, Qt::ControlModifier));
        EXPECT_TRUE(d->isVisible());
    });
    editor->ConsultaRegistro(*q);
    EXPECT_TRUE(editor->B_Grava->isEnabled());
    EXPECT_TRUE(editor->B_Novo->isEnabled());
    EXPECT_TRUE(editor->Grava1->isEnabled());
    EXPECT_FALSE(editor->Novo1->isEnabled());
}

TEST_F(DetailGrid5, PermissionQueryFailureShowsNothing)
{
    // The caller's query reaches the database through a connection of another name, so
    // without "Data_Base" only the permission query fails.
    data::Database other(QStringLiteral("DG5_Outra"));
    // The query reaches the database through a connection named "DG5_Outra". Resetting db then
    // removes only "Data_Base", which the permission query needs.
    other.attach(suite->tdb().connectionName());
    q->close();
    q->setDatabase(&other);
    q->open();
    db.reset();
    ScriptedMessages boxes;   // no window expected
    // The permission query fails before any window shows. MainTable is already set, and the query
    // never leaves Browse.
    EXPECT_ANY_THROW(editor->NovoRegistro(*q));
    EXPECT_EQ(editor->MainTable, q.get());
    EXPECT_EQ(q->state(), DataSetState::Browse);
    // Closed while other, the database it was switched to, still exists.
    q->close();
}

// ---------------------------------------------------------------------------------------
// Deleting

TEST_F(DetailGrid5, ExcluiRegistroAsksOrTakesTheAnswerGiven)
{
    struct Case {
        const char *what;
        bool pergunta;
        int retorno;
        TModalResult answer;   // of IDS_0 when asked
        bool deleted;
    };
    // When asked, the answer to kIds0 decides and retorno is ignored. When not asked, retorno is
    // taken as the answer. Only Yes deletes.
    const Case cases[] = {
        {"not asked, answer other than Yes", false, mrNo, mrNone, false},
        {"not asked, 0", false, 0, mrNone, false},
        {"asked, No", true, mrYes, mrNo, false},
        {"asked, Yes", true, 0, mrYes, true},
        {"not asked, Yes", false, mrYes, mrNone, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Restores row 2 as Bia before each case, since a previous case may have deleted it.
        db->execute("DELETE FROM DG5_PESSOA WHERE ID = 2");
        db->execute("INSERT INTO DG5_PESSOA (ID, NOME) VALUES (2, 'Bia')");
        q->close();
        q->open();
        ASSERT_TRUE(q->locate("ID", 2));
        QList<bool> commits;
        editor->OnCommit = [&](bool exclusao) { commits << exclusao; };
        ScriptedMessages boxes;
        if (c.pergunta)
            boxes.expect(mtConfirmation, kIds0, mbYesNo, c.answer);
        editor->ExcluiRegistro(*q, c.pergunta, c.retorno);
        EXPECT_EQ(nomesCommitted(), c.deleted ? QStringList{"Ana"} : (QStringList{"Ana", "Bia"}));
        EXPECT_EQ(q->recordCount(), c.deleted ? 1 : 2);
        // OnCommit runs with true, marking a delete, only when the record is deleted.
        EXPECT_EQ(commits, c.deleted ? QList<bool>{true} : QList<bool>{});
        EXPECT_FALSE(q->updatesPending());
        EXPECT_FALSE(db->inTransaction());
    }
}

TEST_F(DetailGrid5, ExcluiRegistroFailureBringsTheRecordBack)
{
    db->startTransaction();
    db->execute("INSERT INTO DG5_PESSOA (ID, NOME) VALUES (70, 'Perdida')");
    // A delete that fails at OnCommit rolls back the open transaction, including "Perdida". The
    // deleted record comes back into the query with no pending updates.
    editor->OnCommit = [](bool) { throw zerva::Exception("não pode excluir"); };
    ASSERT_TRUE(q->locate("ID", 2));
    EXPECT_ANY_THROW(editor->ExcluiRegistro(*q, false, mrYes));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia"}));
}

// ---------------------------------------------------------------------------------------
// ExecutaOnExit, title clicks, Enter

TEST_F(DetailGrid5, AFailingExitHandlerIsGivenBackAndSkipsTheSave)
{
    editor->failExit = true;
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [this](QDialog *d) {
        auto *e = asEditor(d);
        QTest::keyClicks(e->DBEditNOME, "Cida");
        // The typed text reaches the field before the handler throws. The handler stays attached,
        // and the focus stays on the edit.
        EXPECT_ANY_THROW(e->ExecutaOnExit());
        EXPECT_EQ(e->exitsNome, 1);
        EXPECT_EQ(q->fieldByName("NOME").asString(), "Cida");   // the text reached the field
        EXPECT_TRUE(bool(e->DBEditNOME->onExit()));
        EXPECT_EQ(d->focusWidget(), e->DBEditNOME);
        // B_Grava runs the exit handler again (exits 2). Its failure goes to the error handler,
        // and nothing is saved.
        e->B_Grava->click();   // the handler fails again: nothing saved, still open
        EXPECT_EQ(e->exitsNome, 2);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(d->isVisible());
        d->done(mrCancel);
    });
    editor->NovoRegistro(*q);
    EXPECT_EQ(nomesCommitted(), (QStringList{"Ana", "Bia"}));
    EXPECT_EQ(q->recordCount(), 2);
}

TEST_F(DetailGrid5, CliqueTituloSortsByTheColumnAndReplacesOnlyItsOwnLines)
{
    q->close();
    q->setSql({"SELECT ID, NOME, OBS", "FROM DG5_PESSOA"});
    db->execute("INSERT INTO DG5_PESSOA (ID, NOME) VALUES (3, 'Aba')");
    q->open();
    // Column 1 is NOME, so the sort puts "Aba" first.
    editor->CliqueTitulo(editor->DBGrid1, 1);   // NOME
    EXPECT_EQ(q->sql(), (QStringList{"SELECT ID, NOME, OBS", "FROM DG5_PESSOA", "/* Clausula WHERE */",
                                     "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    ASSERT_TRUE(q->active());
    q->first();
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Aba");
    editor->CliqueTitulo(editor->DBGrid1, 0);   // ID
    // The second click replaces the lines from the markers on instead of adding another ORDER BY.
    EXPECT_EQ(q->sql(), (QStringList{"SELECT ID, NOME, OBS", "FROM DG5_PESSOA", "/* Clausula WHERE */",
                                     "/* Clausula ORDER BY */", "ORDER BY \"ID\""}));
    q->first();
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
    // The wait cursor set during the reopen has been removed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A marker on the first line counts as none; a name with a quote is doubled.
    data::Query other;
    other.setSql({"/* Clausula ORDER BY */ SELECT 1 \"A\"\"B\" FROM DUAL"});
    // A"B is quoted with the quote doubled, giving "A""B".
    TF_DetailGrid5::CliqueTitulo(other, "A\"B");
    EXPECT_EQ(other.sql(), (QStringList{"/* Clausula ORDER BY */ SELECT 1 \"A\"\"B\" FROM DUAL",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                        "ORDER BY \"A\"\"B\""}));
    EXPECT_TRUE(other.active());

    // A failure still gives the cursor back.
    data::Query bad;
    bad.setSql({"SELECT NADA FROM TABELA_QUE_NAO_EXISTE"});
    // The failing reopen still removes the wait cursor.
    EXPECT_ANY_THROW(TF_DetailGrid5::CliqueTitulo(bad, "NADA"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DetailGrid5, EnterMovesOnExceptInMemosAndPlainGrids)
{
    ScriptedMessages boxes;
    boxes.expectModal("F_PessoaDetalhe", [](QDialog *d) {
        auto *e = asEditor(d);
        // In an edit, Enter moves to the next control.
        ASSERT_TRUE(pressKey(e->DBEditNOME, Qt::Key_Return));
        EXPECT_EQ(d->focusWidget(), e->DBEditOBS);

        // A memo keeps Enter as a new line, so it holds "\n" and keeps the focus.
        ASSERT_TRUE(pressKey(e->Memo1, Qt::Key_Return));
        EXPECT_EQ(d->focusWidget(), e->Memo1);
        EXPECT_EQ(e->Memo1->toPlainText(), "\n");

        // A plain grid: next column, wrapping.
        e->DBGrid1->setCurrentIndex(e->DBGrid1->viewIndex(0, 1));
        ASSERT_TRUE(pressKey(e->DBGrid1, Qt::Key_Return));
        EXPECT_EQ(d->focusWidget(), e->DBGrid1);
        EXPECT_EQ(e->DBGrid1->focusedColumn(), 0);

        // A grid's cell area gets no exception here: the focus moves on.
        ASSERT_TRUE(pressKey(e->cxGrid1, Qt::Key_Return));
        EXPECT_NE(d->focusWidget(), e->cxGrid1);
        d->done(mrCancel);
    });
    editor->AlteraRegistro(*q);
}

} // namespace
