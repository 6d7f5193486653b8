// Data-aware controls: showing the current record, following it, editing through the data
// source, writing back on exit and before a post, NULL for empty text, refusals.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "tests/platform/ui/data/DataFixture.h"
#include "platform/data/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DbCheckBox.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "platform/ui/data/DbMemo.h"
#include "platform/ui/data/DbRadioGroup.h"
#include "platform/ui/data/DbSpinEdit.h"
#include "platform/ui/data/DbText.h"

using namespace zerva;
using namespace zerva::ui;
using data::DataSetState;
using zerva::test::ScriptedMessages;
using zerva::test::showActive;

namespace {

class Controls : public zerva::test::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        auto *layout = new QVBoxLayout(&window);
        edit = new DbEdit(&window);
        edit->setObjectName("DBEdit1");
        edit->setDataSource(&ds);
        edit->setDataField("NUMERO");
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
    }
    void typeInto(QWidget *w, const QString &text)
    {
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(w, text);
    }
    void clearText(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
    }

    DbEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(Controls, EditShowsTheCurrentRecordAndFollowsScrolling)
{
    EXPECT_EQ(edit->text(), "A-1");
    q.next();
    EXPECT_EQ(edit->text(), "B-2");
    q.close();
    EXPECT_EQ(edit->text(), "");
    q.open();
    EXPECT_EQ(edit->text(), "A-1");
    edit->setDataField("VALOR");
    EXPECT_EQ(edit->text(), "1234,5");
}

TEST_F(Controls, TypingEditsAndPostWithoutLeavingStoresTheText)
{
    ASSERT_TRUE(showActive(&window));
    int exits = 0;
    edit->setOnExit([&](QWidget *sender) {
        EXPECT_EQ(sender, edit);
        ++exits;
    });
    typeInto(edit, "Z");
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(edit->text(), "A-1Z");
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), "A-1");   // not stored while typing
    q.post();                                               // the cursor is still in the edit
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), "A-1Z");
    EXPECT_EQ(exits, 0);
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(stored("numero", 1).toString(), "A-1Z");
}

TEST_F(Controls, LeavingTheEditWritesOnceAndRunsTheExitHandler)
{
    ASSERT_TRUE(showActive(&window));
    QStringList seen;
    edit->setOnExit([&](QWidget *) { seen << q.fieldByName("NUMERO").asString(); });
    typeInto(edit, "9");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(seen, QStringList{"A-19"});
    EXPECT_EQ(q.state(), DataSetState::Edit);
    // A moved record (the dataset posts on scrolling) keeps the value.
    q.next();
    q.first();
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), "A-19");
    EXPECT_EQ(edit->text(), "A-19");
}

TEST_F(Controls, EmptyTextWritesNull)
{
    ASSERT_TRUE(showActive(&window));
    clearText(edit);
    EXPECT_EQ(edit->text(), "");
    q.post();
    EXPECT_TRUE(q.fieldByName("NUMERO").isNull());
    q.applyUpdates();
    EXPECT_TRUE(stored("numero", 1).isNull());
}

TEST_F(Controls, TypingIsRefusedWhenTheDataMayNotChange)
{
    ASSERT_TRUE(showActive(&window));
    struct Case {
        const char *what;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"autoEdit off", [&] { ds.setAutoEdit(false); }},
        {"field read-only", [&] { q.fieldByName("NUMERO").setReadOnly(true); }},
        {"source disabled", [&] { ds.setEnabled(false); }},
        {"dataset closed", [&] { q.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = edit->text();
        c.setUp();
        typeInto(edit, "X");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_NE(q.state(), DataSetState::Edit);
        if (q.active()) {
            EXPECT_EQ(edit->text(), before);
        }
        other->setFocus();
        ds.setAutoEdit(true);
        ds.setEnabled(true);
        if (!q.active())
            q.open();
        q.fieldByName("NUMERO").setReadOnly(false);
    }
}

TEST_F(Controls, AValueTheFieldRefusesStopsThePostAndStaysTyped)
{
    ScriptedMessages boxes;
    ASSERT_TRUE(showActive(&window));
    edit->setDataField("QTDE");
    clearText(edit);
    QTest::keyClicks(edit, "abc");
    EXPECT_THROW(q.post(), zerva::Exception);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(edit->text(), "abc");
}

// A text box takes no more characters than its column, on every engine (SQLite would keep a
// longer text whole, PostgreSQL refuse it with its own words): a paste stops at the length and
// what the box shows is what is stored. A memo has no such limit: its longer text is refused
// with the field named, and the record keeps what it had.
TEST_F(Controls, TextBoxesTakeNoMoreThanTheirColumnAndShowWhatIsStored)
{
    ScriptedMessages boxes;
    ASSERT_TRUE(showActive(&window));
    EXPECT_EQ(edit->maxLength(), 60);
    const QString colado = QStringLiteral("'; DROP TABLE t_gta; --").repeated(3);   // 69 characters
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    edit->insert(colado);
    EXPECT_EQ(edit->text(), colado.left(60));
    q.post();
    q.applyUpdates();
    EXPECT_EQ(stored("numero", 1).toString(), colado.left(60));

    auto *memo = new DbMemo(&window);
    window.layout()->addWidget(memo);
    memo->setDataSource(&ds);
    memo->setDataField("OBS");
    q.fieldByName("OBS").setDisplayLabel(QStringLiteral("Observação"));
    memo->setFocus(Qt::OtherFocusReason);
    memo->selectAll();
    QTest::keyClicks(memo, QString(201, QLatin1Char('x')));
    try {
        q.post();
        ADD_FAILURE() << "a text longer than its column was taken";
    } catch (const zerva::EDatabaseError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("O campo Observação aceita no máximo 200 caracteres e o texto tem 201. "
                                                 "Encurte o texto e repita a ação."));
    }
    EXPECT_EQ(q.fieldByName("OBS").asString(), QStringLiteral("linha 1"));
    q.cancel();
    EXPECT_EQ(stored("obs", 1).toString(), QStringLiteral("linha 1"));

    // A field whose length is not known (a number, here) leaves the box unlimited.
    edit->setDataField("QTDE");
    EXPECT_EQ(edit->maxLength(), 32767);
}

// A spin edit over an empty value shows no number, whatever redraws it (showing the window,
// a new range, the focus coming and going), and a post without typing keeps the value empty:
// what the box shows is what is stored.
TEST_F(Controls, AnEmptySpinEditShowsNoNumberAndStoresNone)
{
    auto *spin = new DbSpinEdit(&window);
    window.layout()->addWidget(spin);
    spin->setDataSource(&ds);
    spin->setDataField("QTDE");
    q.last();   // QTDE is NULL
    ASSERT_TRUE(showActive(&window));
    EXPECT_EQ(spin->lineEdit()->text(), QString());
    spin->setRange(0, 99999);
    EXPECT_EQ(spin->lineEdit()->text(), QString());
    spin->setFocus(Qt::OtherFocusReason);
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(spin->lineEdit()->text(), QString());
    q.edit();
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, "X");
    q.post();
    EXPECT_EQ(spin->lineEdit()->text(), QString());
    EXPECT_TRUE(q.fieldByName("QTDE").isNull());
    q.applyUpdates();
    EXPECT_TRUE(stored("qtde", 3).isNull());
    // A stored value shows as it is, an empty one again as nothing.
    q.first();
    EXPECT_EQ(spin->lineEdit()->text(), QStringLiteral("10"));
    q.last();
    EXPECT_EQ(spin->lineEdit()->text(), QString());
}

TEST_F(Controls, DateEditEmptyValidAndInvalid)
{
    ASSERT_TRUE(showActive(&window));
    auto *date = new DbDateEdit(&window);
    window.layout()->addWidget(date);
    date->setDataSource(&ds);
    date->setDataField("EMISSAO");
    EXPECT_EQ(date->lineEdit()->text(), "01/03/2024");
    q.next();
    EXPECT_TRUE(date->isEmpty());
    EXPECT_EQ(date->lineEdit()->displayText(), "__/__/____");
    q.first();

    struct Case {
        const char *typed;
        QVariant expected;        // stored date, or null
        const char *error;        // or the refusal
    };
    const Case cases[] = {
        {"15032024", QDateTime(QDate(2024, 3, 15), QTime(0, 0)), nullptr},
        {"", QVariant(), nullptr},
        {"31022024", QVariant(), "'31/02/2024' não é uma data válida."},
        {"1203", QVariant(), "'12/03/____' não é uma data válida."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        q.first();
        clearText(date->lineEdit());
        QTest::keyClick(date->lineEdit(), Qt::Key_Home);
        QTest::keyClicks(date->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(q.state(), DataSetState::Edit);
        if (c.error) {
            try {
                q.post();
                ADD_FAILURE() << "post accepted an invalid date";
            } catch (const zerva::Exception &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            EXPECT_EQ(q.state(), DataSetState::Edit);
            q.cancel();
        } else {
            q.post();
            EXPECT_EQ(q.fieldByName("EMISSAO").value(), c.expected);
        }
    }
    q.applyUpdates();
    EXPECT_TRUE(stored("emissao", 1).isNull());
}

TEST_F(Controls, DateEditRefusesAnInvalidDateWhenLeftAndKeepsTheFocus)
{
    ScriptedMessages boxes;
    boxes.expect(mtError, QString::fromUtf8("'30/02/2024' não é uma data válida."), mrOk);
    ASSERT_TRUE(showActive(&window));
    auto *date = new DbDateEdit(&window);
    window.layout()->addWidget(date);
    date->setDataSource(&ds);
    date->setDataField("EMISSAO");
    clearText(date->lineEdit());
    QTest::keyClick(date->lineEdit(), Qt::Key_Home);
    QTest::keyClicks(date->lineEdit(), "30022024");
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(date->lineEdit()->hasFocus());
    EXPECT_EQ(q.fieldByName("EMISSAO").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

TEST_F(Controls, DateEditCalendarAndUnboundUse)
{
    ASSERT_TRUE(showActive(&window));
    auto *date = new DbDateEdit(&window);
    window.layout()->addWidget(date);
    QList<QDate> changes;
    QObject::connect(date, &DbDateEdit::dateChanged, &window, [&](const QDate &d) { changes << d; });
    date->setDate(QDate(2026, 12, 17));
    EXPECT_EQ(date->lineEdit()->text(), "17/12/2026");
    EXPECT_TRUE(changes.isEmpty());   // set by the program
    date->showCalendar();
    ASSERT_NE(date->calendar(), nullptr);
    EXPECT_EQ(date->calendar()->selectedDate(), QDate(2026, 12, 17));
    emit date->calendar()->clicked(QDate(2026, 12, 20));
    EXPECT_EQ(date->date(), QDate(2026, 12, 20));
    EXPECT_EQ(changes, QList<QDate>{QDate(2026, 12, 20)});
    // Typed, then accepted when the edit is left.
    clearText(date->lineEdit());
    QTest::keyClick(date->lineEdit(), Qt::Key_Home);
    QTest::keyClicks(date->lineEdit(), "01012027");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(date->date(), QDate(2027, 1, 1));
    EXPECT_EQ(changes.size(), 2);

    // Bound: the calendar writes the field at once.
    date->setDataSource(&ds);
    date->setDataField("EMISSAO");
    date->showCalendar();
    ASSERT_NE(date->calendar(), nullptr);
    emit date->calendar()->clicked(QDate(2024, 4, 2));
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("EMISSAO").asDateTime(), QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
}

TEST_F(Controls, CheckBoxStoresItsValues)
{
    auto *box = new DbCheckBox(&window);
    box->setDataSource(&ds);
    box->setDataField("FLAG");
    EXPECT_FALSE(box->isChecked());
    int clicks = 0;
    QVariant seenInClick;
    QObject::connect(box, &QCheckBox::clicked, &window, [&] {
        ++clicks;
        seenInClick = q.fieldByName("FLAG").value();
    });
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(seenInClick.toLongLong(), 1);   // stored before the click handler runs
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 0);
    q.post();

    // Text values, several accepted for "checked"; NULL is clear.
    box->setDataField("NUMERO");
    box->setValueChecked("B-2;A-1");
    box->setValueUnchecked("N");
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), "N");
    box->click();
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), "B-2");
    q.cancel();

    // Not editable: the box keeps its state.
    ds.setAutoEdit(false);
    box->setDataField("FLAG");
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(clicks, 5);
}

TEST_F(Controls, RadioGroupStoresTheValueOfTheItem)
{
    auto *group = new DbRadioGroup(&window);
    group->setItems({"JAN/1995", "JUL/2006"});
    group->setValues({"011995", "072006"});
    group->setColumns(2);
    group->setDataSource(&ds);
    group->setDataField("MODELO");
    EXPECT_EQ(group->itemIndex(), 0);
    q.next();
    EXPECT_EQ(group->itemIndex(), 1);
    q.next();
    EXPECT_EQ(group->itemIndex(), -1);   // "999999" is no item
    QString inClick;
    QObject::connect(group, &DbRadioGroup::clicked, &window, [&] { inClick = q.fieldByName("MODELO").asString(); });
    group->button(0)->click();
    EXPECT_EQ(inClick, "011995");
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.post();
    q.applyUpdates();
    EXPECT_EQ(stored("modelo", 3).toString(), "011995");
}

TEST_F(Controls, LookupComboWritesTheKeyAndShowsTheListField)
{
    auto *combo = new DbLookupComboBox(&window);
    combo->setListSource(&dsEmpresas);
    combo->setKeyField("CODIGO");
    combo->setListField("NOME");
    combo->setDataSource(&ds);
    combo->setDataField("EMPRESA");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("Frigorífico Um"));
    q.last();
    EXPECT_EQ(combo->currentIndex(), -1);   // NULL key
    int clicks = 0;
    QObject::connect(combo, &DbLookupComboBox::clicked, &window, [&] { ++clicks; });
    combo->setCurrentIndex(1);
    emit combo->activated(1);   // as the user's choice
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(q.fieldByName("EMPRESA").asInteger(), 2);
    q.post();
    q.applyUpdates();
    EXPECT_EQ(stored("empresa", 3).toInt(), 2);

    // Without a data source it keeps the key itself.
    auto *free = new DbLookupComboBox(&window);
    free->setListSource(&dsEmpresas);
    free->setKeyField("CODIGO");
    free->setListField("NOME");
    free->setKeyValue(2);
    EXPECT_EQ(free->currentText(), QString::fromUtf8("Frigorífico Dois"));
    emit free->activated(0);
    EXPECT_EQ(free->keyValue().toInt(), 1);
    empresas.close();
    empresas.open();
    EXPECT_EQ(free->currentIndex(), 0);   // the list read again still shows the key
}

TEST_F(Controls, MemoSpinAndTextWriteBeforePost)
{
    ASSERT_TRUE(showActive(&window));
    auto *memo = new DbMemo(&window);
    auto *spin = new DbSpinEdit(&window);
    auto *label = new DbText(&window);
    window.layout()->addWidget(memo);
    window.layout()->addWidget(spin);
    window.layout()->addWidget(label);
    memo->setDataSource(&ds);
    memo->setDataField("OBS");
    spin->setDataSource(&ds);
    spin->setDataField("QTDE");
    label->setDataSource(&ds);
    label->setDataField("VALOR");
    q.fieldByName("VALOR").setDisplayFormat("##,###,##0.00");
    q.first();
    EXPECT_EQ(memo->toPlainText(), "linha 1");
    EXPECT_EQ(spin->lineEdit()->text(), "10");
    EXPECT_EQ(label->text(), "1.234,50");

    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "linha 2");
    EXPECT_EQ(q.state(), DataSetState::Edit);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    q.post();
    EXPECT_EQ(q.fieldByName("OBS").asString(), "linha 1\nlinha 2");
    EXPECT_EQ(q.fieldByName("QTDE").asInteger(), 11);

    // An emptied spin edit writes NULL.
    spin->setFocus();
    spin->lineEdit()->selectAll();
    QTest::keyClick(spin, Qt::Key_Backspace);
    q.post();
    EXPECT_TRUE(q.fieldByName("QTDE").isNull());
    EXPECT_EQ(spin->lineEdit()->text(), "");
}

// The leaving rule every editor shares: a value the field refuses keeps the user in the
// control and runs no exit handler; an accepted one runs it once, with the control as the
// sender; a menu or another window taking the focus is no leaving at all.
TEST_F(Controls, EveryEditorLeavesTheSameWay)
{
    ASSERT_TRUE(showActive(&window));
    QStringList errors;
    const ErrorHandler previous = setErrorHandler([&](const ErrorEvent &e) { errors << e.message; });
    auto *memo = new DbMemo(&window);
    auto *spin = new DbSpinEdit(&window);
    auto *date = new DbDateEdit(&window);
    for (QWidget *w : {static_cast<QWidget *>(memo), static_cast<QWidget *>(spin), static_cast<QWidget *>(date)})
        window.layout()->addWidget(w);
    struct Editor {
        const char *name;
        FieldEditor *editor;
        QWidget *control;   // what the exit handler names
        QWidget *typed;     // where the keys go and the focus comes back to
        const char *field;
        const char *good;   // typed after the current value
        const char *refused;   // typed over it; empty: the control cannot hold one
    };
    const Editor editors[] = {
        {"edit", edit, edit, edit, "QTDE", "1", "abc"},
        {"memo", memo, memo, memo, "QTDE", "2", "abc"},
        {"spin edit", spin, spin, spin, "QTDE", "3", ""},
        {"date edit", date, date, date->lineEdit(), "EMISSAO", "", "30022024"},
    };
    memo->setDataSource(&ds);
    spin->setDataSource(&ds);
    date->setDataSource(&ds);
    for (const Editor &e : editors) {
        SCOPED_TRACE(e.name);
        e.editor->setDataField(QString::fromLatin1(e.field));
        q.first();
        QList<QWidget *> senders;
        e.editor->setOnExit([&](QWidget *sender) { senders << sender; });

        // A menu or another window takes the focus: nothing is left.
        typeInto(e.typed, QString::fromLatin1(e.good));
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(e.typed, &popup);
        EXPECT_TRUE(senders.isEmpty());

        // Left with an accepted value: stored, the handler once.
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(senders, QList<QWidget *>{e.control});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        senders.clear();

        if (*e.refused) {
            clearText(e.typed);
            QTest::keyClick(e.typed, Qt::Key_Home);
            QTest::keyClicks(e.typed, QString::fromLatin1(e.refused));
            other->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(e.typed->hasFocus());
            EXPECT_EQ(errors.size(), 1);
            EXPECT_TRUE(senders.isEmpty());
            errors.clear();
        }
        e.editor->setOnExit({});
        e.editor->setDataField({});
        other->setFocus(Qt::TabFocusReason);
        errors.clear();
        q.cancel();
    }
    setErrorHandler(previous);
}

} // namespace
