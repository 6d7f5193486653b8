#include "framework/C_Form5.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/ToolStrip.h"
#include "ui_C_Form5.h"

using namespace zerva::ui;

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Single_Form5(parent, Inherited{})
{
    FormCreate(this);
}

TF_Single_Form5::TF_Single_Form5(QWidget *parent, Inherited)
    : TF_Global_Form5(parent, Inherited{}), ui(std::make_unique<Ui::TF_Single_Form5>())
{
    build();
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::build()
{
    ui->setupUi(this);
    B_Sair = ui->B_Sair;
    applyToolButtonLook(B_Sair, QStringLiteral("exit"));
    insertIntoToolBar(0, B_Sair);

    // Sizeable, with the system menu and the minimise box only.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(PopupMenu3);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu3->addAction(Sair1);
    setPopupMenu(this, PopupMenu3);
    changeEvent(nullptr);

    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    mirrorButton(Sair1, B_Sair);

    // Key preview: Enter goes through FormKeyPress before the focused control.
    previewEnterAsKeyPress(this, [this](int &ch) { FormKeyPress(this, ch); });
}

void TF_Single_Form5::FormCreate(QObject *Sender)
{
    TF_Global_Form5::FormCreate(Sender);
}

void TF_Single_Form5::FormShow(QObject *Sender)
{
    TF_Global_Form5::FormShow(Sender);
}

void TF_Single_Form5::FormDestroy(QObject *Sender)
{
    TF_Global_Form5::FormDestroy(Sender);
}

void TF_Single_Form5::FormKeyPress(QObject *, int &Key)
{
    if (Key != 13)
        return;
    // Single-line controls: next field, Enter consumed. Plain data grids: next column,
    // and the grid still gets Enter. Memos and grid cell areas keep Enter.
    if (applyEnterRule(EnterRule::SingleForm, focusWidget()) == EnterOutcome::FocusMoved)
        Key = 0;
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    // For a window shown modally, QDialog's close ends the modal loop as rejected: mrCancel.
    close();
}

void TF_Single_Form5::changeEvent(QEvent *event)
{
    if (event)
        TF_Global_Form5::changeEvent(event);
    if (!event || event->type() == QEvent::LanguageChange) {
        if (event)
            ui->retranslateUi(this);
        Sair1->setText(tr("&Sair"));
    }
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    B_Sair->click();
}
