// HabilitaControles on a window's panels: edits become read-only, the other known kinds are
// disabled, containers are visited first, and enabling gives everything back.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include "db/U_ZERVA.h"
#include <gtest/gtest.h>
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"

namespace zerva::test {
namespace {

using zerva::db::HabilitaControles;

// A line edit is made read-only but stays enabled, while a check box is disabled; enabling undoes
// both.
TEST(HabilitaControles, PlainEditAndCheckBox)
{
    QWidget panel;
    auto *edit = new QLineEdit(&panel);
    auto *check = new QCheckBox(&panel);
    HabilitaControles(&panel, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    HabilitaControles(&panel, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(check->isEnabled());
}

TEST(HabilitaControles, KindsAndNestedContainers)
{
    QWidget panel;
    auto *frame = new QFrame(&panel);                  // a container: left as it is
    auto *inner = new QWidget(frame);
    auto *nestedEdit = new QLineEdit(inner);
    auto *button = new QPushButton(frame);
    auto *tool = new QToolButton(&panel);
    auto *memo = new QPlainTextEdit(&panel);
    auto *rich = new QTextEdit(&panel);
    // A line edit with an input mask is handled apart from plain edits: it is disabled and not
    // made read-only.
    auto *masked = new QLineEdit(&panel);
    masked->setInputMask(QStringLiteral("99/99/9999"));
    // Labels are not touched and stay enabled.
    auto *label = new QLabel(QStringLiteral("Nº"), &panel);
    auto *combo = new QComboBox(&panel);
    // An editable combo is disabled as a whole, and its inner line edit is never made read-only.
    combo->setEditable(true);
    auto *grid = new QTableView(&panel);
    auto *spin = new QSpinBox(&panel);
    spin->setReadOnly(true);                            // stays read-only when enabled again
    // A group box that holds radio buttons is disabled together with its radios, while a group box
    // with other children is only walked through.
    auto *radios = new QGroupBox(&panel);
    auto *radio1 = new QRadioButton(radios);
    auto *plainGroup = new QGroupBox(&panel);           // a container, not a radio group
    auto *groupEdit = new QLineEdit(plainGroup);

    HabilitaControles(&panel, false);
    // Containers stay enabled so that their children are still reached, and the edit two levels
    // down is made read-only.
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(nestedEdit->isReadOnly());
    EXPECT_TRUE(nestedEdit->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(tool->isEnabled());
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(rich->isEnabled());
    EXPECT_FALSE(masked->isEnabled());
    EXPECT_FALSE(masked->isReadOnly());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(combo->lineEdit()->isReadOnly());      // the combo is handled whole
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(spin->isEnabled());
    EXPECT_FALSE(radios->isEnabled());
    EXPECT_FALSE(radio1->isEnabled());
    EXPECT_TRUE(plainGroup->isEnabled());
    EXPECT_TRUE(groupEdit->isReadOnly());

    HabilitaControles(&panel, true);
    // Every widget disabled above must be enabled again; the class name printed on a failure tells
    // which widget it was.
    for (QWidget *w : {static_cast<QWidget *>(button), static_cast<QWidget *>(tool), static_cast<QWidget *>(memo),
                       static_cast<QWidget *>(rich), static_cast<QWidget *>(masked), static_cast<QWidget *>(combo),
                       static_cast<QWidget *>(grid), static_cast<QWidget *>(spin), static_cast<QWidget *>(radios),
                       static_cast<QWidget *>(radio1)})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(nestedEdit->isReadOnly());
    EXPECT_FALSE(groupEdit->isReadOnly());
    EXPECT_TRUE(spin->isReadOnly());
}

// Data-aware widgets follow the same rules: DbEdit behaves like a line edit, and DbDateEdit is
// disabled, not made read-only.
TEST(HabilitaControles, DataAwareControls)
{
    QWidget panel;
    auto *edit = new ui::DbEdit(&panel);
    auto *date = new ui::DbDateEdit(&panel);
    date->setReadOnly(true);
    HabilitaControles(&panel, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(date->isEnabled());
    HabilitaControles(&panel, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(date->isEnabled());
    EXPECT_TRUE(date->isReadOnly());
    EXPECT_TRUE(date->lineEdit()->isReadOnly() || !date->lineEdit()->isEnabled());   // its own state kept
}

// A null container must be accepted; the test passes as long as the call returns.
TEST(HabilitaControles, NullContainer)
{
    HabilitaControles(nullptr, false);
}

} // namespace
} // namespace zerva::test
