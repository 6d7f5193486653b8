/*
 * GoogleTest checks of the base windows TF_Global_Form5 and TF_Single_Form5: their designed layout
 * and texts, the order in which a derived window's creation and show steps run, how Enter and Esc
 * act by control kind, the modal result that Esc or B_Sair gives, and relabelling when the
 * language changes. Each test builds its own windows. The modal tests register a callback with
 * ScriptedMessages that runs while ShowModal blocks, so keys and clicks are sent from inside the
 * modal loop.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "ui_C_Global_Form5.h"

using namespace zerva::ui;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;
using zerva::test::showActive;

namespace {

// A window as the screens make them: derived from TF_Single_Form5, its own creation and
// showing steps calling the inherited ones, and a few controls in the client area.
class TF_Exemplo : public TF_Single_Form5 {
public:
    // The controls are built before FormCreate is called. Because that call is made in this
    // constructor, virtual dispatch reaches this class's override, which records "create" after
    // the inherited step.
    explicit TF_Exemplo(QWidget *parent = nullptr) : TF_Single_Form5(parent, Inherited{})
    {
        setObjectName("F_Exemplo");
        auto *client = new QWidget(this);
        auto *layout = new QVBoxLayout(client);
        Edit1 = new QLineEdit(client);
        Edit1->setObjectName("Edit1");
        Edit2 = new QLineEdit(client);
        Edit2->setObjectName("Edit2");
        Memo1 = new QPlainTextEdit(client);
        Memo1->setObjectName("Memo1");
        Grid1 = new QTableWidget(2, 3, client);
        Grid1->setObjectName("Grid1");
        // Marking Grid1 as PlainGrid makes Enter move it to the next column instead of moving
        // focus to the next control.
        setControlKind(Grid1, ControlKind::PlainGrid);
        // The layout order Edit1, Edit2, Memo1, Grid1 is the order in which Enter moves focus in
        // the tests below.
        for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                           static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Grid1)})
            layout->addWidget(w);
        addToClientArea(client);
        FormCreate(this);
    }
    void FormCreate(QObject *Sender) override
    {
        // The inherited step runs first, so "create" is appended only after the base creation has
        // finished.
        TF_Single_Form5::FormCreate(Sender);
        steps << "create";
    }
    void FormShow(QObject *Sender) override
    {
        TF_Single_Form5::FormShow(Sender);
        steps << "show";
    }
    // This list records the derived steps in the order they ran; the test after
    // DesignOfTheBaseWindows expects "create", then "show".
    QStringList steps;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPlainTextEdit *Memo1;
    QTableWidget *Grid1;
};

TEST(Form5, DesignOfTheBaseWindows)
{
    TF_Global_Form5 global;
    EXPECT_EQ(global.windowTitle(), QString::fromUtf8("<Inserir um Título>"));
    EXPECT_EQ(global.size(), QSize(398, 210));
    // Equal minimum and maximum sizes mean the global window cannot be resized, while the single
    // window below must differ.
    EXPECT_EQ(global.minimumSize(), global.maximumSize()) << "single fixed border";
    ASSERT_TRUE(global.ui->Panel_ToolBar);
    EXPECT_EQ(global.ui->Panel_ToolBar->height(), 37);
    EXPECT_EQ(global.ui->Panel_TopToolBar->parentWidget(), global.ui->Panel_ToolBar);
    EXPECT_EQ(global.ui->ToolBar1->parentWidget(), global.ui->Panel_ToolBar);
    EXPECT_EQ(global.ui->Panel_Separator_1->parentWidget(), global.ui->ToolBar1);
    EXPECT_EQ(global.ui->Bevel_Panel->parentWidget(), global.ui->Panel_ToolBar);
    EXPECT_EQ(global.ui->Panel_TopToolBar->height(), 5);
    EXPECT_EQ(global.ui->ToolBar1->height(), 30);
    // QRect::bottom() is top + height - 1, so the bevel must end on row 36 of the 37-pixel panel.
    EXPECT_EQ(global.ui->Bevel_Panel->geometry().bottom(), global.ui->Panel_ToolBar->height() - 1);
    EXPECT_EQ(global.ui->Panel_Separator_1->size(), QSize(1, 26));
    EXPECT_EQ(global.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(global.ui->Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));

    TF_Single_Form5 single;
    ASSERT_TRUE(single.B_Sair);
    EXPECT_EQ(single.B_Sair->objectName(), "B_Sair");
    EXPECT_EQ(single.B_Sair->text(), "&Sair");
    EXPECT_EQ(single.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(single.B_Sair->size(), QSize(65, 26));
    EXPECT_EQ(single.B_Sair->parentWidget(), single.TF_Global_Form5::ui->ToolBar1);
    // B_Sair is the first control of the tool bar, before the separator.
    EXPECT_EQ(single.TF_Global_Form5::ui->ToolBar1->layout()->indexOf(single.B_Sair), 0);
    EXPECT_EQ(single.TF_Global_Form5::ui->ToolBar1->layout()->indexOf(single.TF_Global_Form5::ui->Panel_Separator_1), 1);
    EXPECT_EQ(single.PopupMenu3->objectName(), "PopupMenu3");
    // The window's popup menu is PopupMenu3, whose Sair1 action carries the Escape shortcut.
    EXPECT_EQ(popupMenu(&single), single.PopupMenu3);
    EXPECT_EQ(single.Sair1->text(), "&Sair");
    EXPECT_EQ(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_NE(single.minimumSize(), single.maximumSize()) << "sizeable";
    EXPECT_FALSE(single.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(single.palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(Form5, DerivedWindowRunsItsStepsAfterTheInheritedOnes)
{
    TF_Exemplo w;
    EXPECT_EQ(w.steps, QStringList{"create"});
    ASSERT_TRUE(showActive(&w));
    EXPECT_EQ(w.steps, (QStringList{"create", "show"}));
}

TEST(Form5, EnterMovesFromALineEditAndInsertsNothing)
{
    TF_Exemplo w;
    ASSERT_TRUE(showActive(&w));
    w.Edit1->setText("abc");
    // Return in a line edit moves focus to the next control and leaves the text as it was. The
    // keypad Enter below, sent with KeypadModifier, behaves the same.
    ASSERT_TRUE(pressKey(w.Edit1, Qt::Key_Return));
    EXPECT_EQ(w.focusWidget(), w.Edit2);
    EXPECT_EQ(w.Edit1->text(), "abc");
    ASSERT_TRUE(pressKey(w.Edit2, Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(w.focusWidget(), w.Memo1);
}

TEST(Form5, EnterInAMemoInsertsALineBreak)
{
    TF_Exemplo w;
    ASSERT_TRUE(showActive(&w));
    w.Memo1->setPlainText("linha 1");
    // The cursor is placed at the end so the inserted line break lands after "linha 1".
    w.Memo1->moveCursor(QTextCursor::End);
    ASSERT_TRUE(pressKey(w.Memo1, Qt::Key_Return));
    EXPECT_EQ(w.focusWidget(), w.Memo1);
    EXPECT_EQ(w.Memo1->toPlainText(), "linha 1\n");
}

TEST(Form5, EnterInAPlainGridSelectsTheNextColumnWrapping)
{
    TF_Exemplo w;
    ASSERT_TRUE(showActive(&w));
    // Trace in the 2x3 grid: from (1,1), Return goes to column 2. The next Return wraps to column
    // 0 of the same row 1, because the row does not advance.
    w.Grid1->setCurrentCell(1, 1);
    ASSERT_TRUE(pressKey(w.Grid1, Qt::Key_Return));
    EXPECT_EQ(w.Grid1->currentColumn(), 2);
    ASSERT_TRUE(pressKey(w.Grid1, Qt::Key_Return));
    EXPECT_EQ(w.Grid1->currentColumn(), 0);
    EXPECT_EQ(w.Grid1->currentRow(), 1);
    EXPECT_EQ(w.focusWidget(), w.Grid1);
}

TEST(Form5, EscAndSairCloseAModalWindowWithCancel)
{
    // The same scenario runs once for Esc and once for B_Sair, and SCOPED_TRACE labels any failure
    // with the path that was taken.
    for (const bool useEsc : {true, false}) {
        SCOPED_TRACE(useEsc ? "Esc" : "B_Sair");
        ScriptedMessages boxes;
        TF_Exemplo w;
        // Left open, the window would answer mrOk: only Esc/B_Sair give mrCancel.
        boxes.expectModal("F_Exemplo", [&](QDialog *) {
            if (useEsc)
                ASSERT_TRUE(pressKey(w.Edit1, Qt::Key_Escape));
            else
                w.B_Sair->click();
            // The window is already hidden inside the callback, so the close happens during the
            // key press or click itself.
            EXPECT_FALSE(w.isVisible());
        }, mrOk);
        EXPECT_EQ(ShowModal(&w), mrCancel);
    }
}

TEST(Form5, EscRunsTheClickHandlerB_SairHasNow)
{
    ScriptedMessages boxes;
    TF_Exemplo w;
    int own = 0;
    // Every slot, including the base handler, is removed from clicked. Esc must therefore run
    // whatever B_Sair's clicked signal is connected to now, not a fixed call to the base handler.
    QObject::disconnect(w.B_Sair, &QToolButton::clicked, nullptr, nullptr);
    connectGuarded(w.B_Sair, &QToolButton::clicked, &w, [&] { ++own; });
    boxes.expectModal("F_Exemplo", [&](QDialog *d) {
        ASSERT_TRUE(pressKey(w.Memo1, Qt::Key_Escape));
        EXPECT_EQ(own, 1);
        EXPECT_TRUE(d->isVisible()) << "the base handler would have closed it";
        // Nothing has closed the dialog, so the callback ends it with mrOk, which ShowModal then
        // returns.
        d->done(mrOk);
    });
    EXPECT_EQ(ShowModal(&w), mrOk);
    // The count is still 1 after the modal loop, so a single Esc caused exactly one click.
    EXPECT_EQ(own, 1);
}

// A derived window overriding the handler gets it for Esc as well.
class TF_SairProprio : public TF_Single_Form5 {
public:
    // As in TF_Exemplo, FormCreate is called from the derived constructor.
    TF_SairProprio() : TF_Single_Form5(nullptr, Inherited{}) { FormCreate(this); }
    void B_SairClick(QObject *) override { ++clicks; }
    int clicks = 0;
};

TEST(Form5, EscRunsAnOverriddenB_SairClick)
{
    TF_SairProprio w;
    auto *edit = new QLineEdit(&w);
    // The edit is added after construction so that Esc is pressed in a child control rather than
    // in the window itself.
    w.addToClientArea(edit);
    ASSERT_TRUE(showActive(&w));
    ASSERT_TRUE(pressKey(edit, Qt::Key_Escape));
    EXPECT_EQ(w.clicks, 1);
    // The window stays open because the override does not call the inherited handler, which would
    // close it.
    EXPECT_TRUE(w.isVisible());
}

} // namespace

#include "platform/i18n/LanguageDispatcher.h"

namespace {

TEST(Form5, TextsFollowTheLanguageAndADerivedCaptionStays)
{
    // It is declared before the windows so that it outlives them, since locals are destroyed in
    // reverse order.
    zerva::i18n::LanguageDispatcher dispatcher;
    TF_Single_Form5 live;
    TF_Exemplo derived;
    // A title set by the derived window must survive the language change, while the base windows'
    // designed title follows the language.
    derived.setWindowTitle("Minha janela");
    dispatcher.setActiveLanguage(zerva::i18n::English);
    EXPECT_EQ(live.B_Sair->text(), "E&xit");
    EXPECT_EQ(live.B_Sair->toolTip(), "Close the screen");
    EXPECT_EQ(live.Sair1->text(), "E&xit");
    EXPECT_EQ(live.windowTitle(), "<Insert a title>");
    EXPECT_EQ(derived.windowTitle(), "Minha janela");
    // A window created after the switch starts in the active language rather than the designed
    // Portuguese texts.
    TF_Single_Form5 later;
    EXPECT_EQ(later.B_Sair->text(), "E&xit");
    dispatcher.setActiveLanguage(zerva::i18n::Spanish);
    EXPECT_EQ(live.B_Sair->text(), "&Salir");
    // Switching back to Portuguese restores the designed texts, including the title with its
    // accented letter.
    dispatcher.setActiveLanguage(zerva::i18n::Portuguese);
    EXPECT_EQ(live.B_Sair->text(), "&Sair");
    EXPECT_EQ(live.windowTitle(), QString::fromUtf8("<Inserir um Título>"));
}

} // namespace
