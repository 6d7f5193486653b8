#include "framework/C_Global_Form5.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ui/ToolStrip.h"
#include "ui_C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : TF_Global_Form5(parent, Inherited{})
{
    FormCreate(this);
}

TF_Global_Form5::TF_Global_Form5(QWidget *parent, Inherited)
    : Guarded<QDialog>(parent), ui(std::make_unique<Ui::TF_Global_Form5>())
{
    build();
}

TF_Global_Form5::~TF_Global_Form5()
{
    zerva::ui::guarded([this] { FormDestroy(this); }, this);
}

void TF_Global_Form5::build()
{
    ui->setupUi(this);
    m_templateTitle = windowTitle();

    // Single fixed border, centred on the screen (a dialog is centred on its parent or
    // on the screen when it has none), 398 x 210 client area.
    setFixedSize(398, 210);
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);

    for (QWidget *w : {static_cast<QWidget *>(ui->Panel_ToolBar), static_cast<QWidget *>(ui->Panel_TopToolBar),
                       static_cast<QWidget *>(ui->ToolBar1), static_cast<QWidget *>(ui->Panel_Separator_1)})
        zerva::ui::applyToolStripLook(w);
    ui->Bevel_Panel->setFrameShape(QFrame::HLine);
    ui->Bevel_Panel->setFrameShadow(QFrame::Sunken);
    formLayout()->setAlignment(ui->Panel_ToolBar, Qt::AlignTop);

    // The strip's parts keep their fixed heights and follow the strip's width.
    ui->Panel_ToolBar->installEventFilter(this);
    layOutToolStrip();
}

void TF_Global_Form5::layOutToolStrip()
{
    const int w = ui->Panel_ToolBar->width();
    ui->Panel_TopToolBar->setGeometry(0, 0, w, 5);
    ui->ToolBar1->setGeometry(0, 5, w, 30);
    ui->Bevel_Panel->setGeometry(0, ui->Panel_ToolBar->height() - 3, w, 3);
}

bool TF_Global_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Panel_ToolBar && event->type() == QEvent::Resize)
        layOutToolStrip();
    return Guarded<QDialog>::eventFilter(watched, event);
}

QVBoxLayout *TF_Global_Form5::formLayout() const
{
    return ui->FormLayout;
}

void TF_Global_Form5::addToClientArea(QWidget *control, int stretch)
{
    formLayout()->addWidget(control, stretch);
}

void TF_Global_Form5::addToToolBar(QWidget *control)
{
    // The last item of the row is the filler that keeps the buttons on the left.
    insertIntoToolBar(ui->ToolBar1Layout->count() - 1, control);
}

void TF_Global_Form5::insertIntoToolBar(int index, QWidget *control)
{
    ui->ToolBar1Layout->insertWidget(index, control, 0, Qt::AlignVCenter);
}

void TF_Global_Form5::FormCreate(QObject *)
{
    // The window's creation may have queued paint and layout requests: let them run once.
    QApplication::processEvents();
}

void TF_Global_Form5::FormShow(QObject *)
{
}

void TF_Global_Form5::FormDestroy(QObject *)
{
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TF_Global_Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A caption a derived window gave itself stays: that window retranslates its own.
        const QString title = windowTitle();
        const QString before = m_templateTitle;
        ui->retranslateUi(this);
        m_templateTitle = windowTitle();
        if (title != before)
            setWindowTitle(title);
    }
    Guarded<QDialog>::changeEvent(event);
}
