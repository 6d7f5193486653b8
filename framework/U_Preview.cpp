/*
 * Shows a report in a preview window. Execute keeps the report and shows the dialog maximised, and
 * each showing generates the report once and displays its first page. The page field drives the
 * viewer: gaining the focus generates the report, leaving it or pressing Enter goes to the typed
 * page, and its other keys scroll or page the viewer through the event filter. The zoom list, the
 * paging buttons and a menu with window-wide shortcuts act on the same viewer. The viewer's page
 * and status signals keep the page field and the status label current.
 */
#include "framework/U_Preview.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include "framework/NumEdit.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "ui_U_Preview.h"

using zerva::report::ReportViewer;
using namespace zerva::ui;

namespace {

// The zoom list's items, in their order.
enum ZoomItem { PageWidth, WholePage, NormalSize, Z10, Z25, Z50, Z75, Z100, Z150 };

} // namespace

TF_Preview::TF_Preview(QWidget *parent)
    : Guarded<QDialog>(parent), ui(std::make_unique<Ui::TF_Preview>())
{
    build();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::build()
{
    ui->setupUi(this);

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    applyToolStripLook(ui->ToolBar1);
    applyToolButtonLook(ui->B_Sair, QStringLiteral("exit"));
    applyToolButtonLook(ui->B_Imprime, QStringLiteral("print"));
    const std::pair<QToolButton *, const char *> pagers[] = {
        {ui->SpeedButton3, "first"}, {ui->SpeedButton4, "prior"}, {ui->SpeedButton5, "next"}, {ui->SpeedButton6, "last"}};
    for (const auto &[button, icon] : pagers) {
        button->setIcon(toolIcon(QString::fromLatin1(icon)));
        button->setAutoRaise(true);
    }

    ui->ppViewer1->setDeadSpace(30);
    ui->ppViewer1->setZoomSetting(ReportViewer::Zoom::PageWidth);
    ui->NumEdit1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui->NumEdit1->setDecimals(0);
    ui->NumEdit1->setShowSeparator(true);
    // Lets eventFilter see the page field's focus and key events before the field does.
    ui->NumEdit1->installEventFilter(this);
    ui->AdrockComboBox1->setEditable(false);
    // Nine empty items, one per ZoomItem; retranslate gives them their texts, and each item's
    // index is its ZoomItem value.
    for (int i = 0; i <= Z150; ++i)
        ui->AdrockComboBox1->addItem(QString());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const QKeySequence &key) {
        QAction *a = PopupMenu1->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        // Each action is added to the dialog as well as the menu, with window scope, so its
        // shortcut fires while the menu is closed, whichever child has the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P));
    IrParaPagina1 = item("IrParaPagina1", QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = item("Sair1", QKeySequence(Qt::Key_Escape));

    connectGuarded(ui->B_Sair, &QToolButton::clicked, this, [this] { close(); });
    connectGuarded(ui->B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(ui->B_Imprime); });
    connectGuarded(ui->SpeedButton3, &QToolButton::clicked, this, [this] { ui->ppViewer1->firstPage(); });
    connectGuarded(ui->SpeedButton4, &QToolButton::clicked, this, [this] { ui->ppViewer1->priorPage(); });
    connectGuarded(ui->SpeedButton5, &QToolButton::clicked, this, [this] { ui->ppViewer1->nextPage(); });
    connectGuarded(ui->SpeedButton6, &QToolButton::clicked, this, [this] { ui->ppViewer1->lastPage(); });
    mirrorButton(Imprime1, ui->B_Imprime);
    // Ctrl+G and Ctrl+Z only move the focus; the page and zoom handlers then do the work.
    connectGuarded(IrParaPagina1, &QAction::triggered, this, [this] { ui->NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Zoom1, &QAction::triggered, this, [this] { ui->AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    mirrorButton(Sair1, ui->B_Sair);
    connectGuarded(ui->NumEdit1, &TNumEdit::exited, this, [this] { NumEdit1Exit(ui->NumEdit1); });
    connectGuarded(ui->AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                   [this] { AdrockComboBox1Change(ui->AdrockComboBox1); });
    connectGuarded(ui->ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(ui->ppViewer1); });
    connectGuarded(ui->ppViewer1, &ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(ui->ppViewer1); });
    // The texts can be set only once the items and actions exist.
    retranslate();
}

void TF_Preview::retranslate()
{
    // The order must follow ZoomItem, since setItemText goes by index.
    const QString items[] = {tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"),
                             QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                             QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")};
    for (int i = 0; i <= Z150; ++i)
        ui->AdrockComboBox1->setItemText(i, items[i]);
    Imprime1->setText(tr("Imprime"));
    IrParaPagina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
}

void TF_Preview::changeEvent(QEvent *event)
{
    // The designer's texts come first, then the ones set in code, which retranslateUi does not
    // cover.
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(this);
        retranslate();
    }
    Guarded<QDialog>::changeEvent(event);
}

void TF_Preview::Execute(zerva::report::Report &report)
{
    // Only the address is kept, so the report must stay alive while the dialog shows it.
    m_report = &report;
    setWindowState(windowState() | Qt::WindowMaximized);
    ShowModal(this);
}

void TF_Preview::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    guarded([this] { FormShow(this); }, this);
}

void TF_Preview::FormShow(QObject *)
{
    // Cleared on every showing, so showing the dialog again generates the report anew.
    Executed = false;
    // The viewer is on page width already: choosing the item must not act.
    {
        const QSignalBlocker blocker(ui->AdrockComboBox1);
        ui->AdrockComboBox1->setCurrentIndex(PageWidth);
    }
    // The page field takes the focus, which generates the report. A window that is not
    // active yet gets its focus only later: the report is generated here all the same, so
    // the first page shows at once.
    ui->NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
    NumEdit1Enter(ui->NumEdit1);
}

void TF_Preview::generate()
{
    // Runs at most once per showing, and does nothing before Execute has given a report.
    if (Executed || !m_report)
        return;
    Executed = true;
    ui->ppViewer1->setDocument(m_report->generate());
    // The page field is set from the viewer at once, not left to a page signal.
    ppViewer1PageChange(ui->ppViewer1);
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    generate();
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    ui->ppViewer1->gotoPage(int(ui->NumEdit1->Value()));
    // A number past the last page (or below the first) leaves the viewer where it was, and
    // it reports no page change: the field shows the page on screen again all the same.
    ui->NumEdit1->setValue(ui->ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    // Keeps the field on the page the viewer shows, whether a button, a key or a page jump moved
    // it.
    ui->NumEdit1->setValue(ui->ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    ui->L_Status->setText(ui->ppViewer1->status());
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    // NormalSize and 100% give the same zoom; an index of -1 changes nothing.
    switch (ui->AdrockComboBox1->currentIndex()) {
    case PageWidth: ui->ppViewer1->setZoomSetting(ReportViewer::Zoom::PageWidth); break;
    case WholePage: ui->ppViewer1->setZoomSetting(ReportViewer::Zoom::WholePage); break;
    case NormalSize:
    case Z100: ui->ppViewer1->setZoomPercentage(100); break;
    case Z10: ui->ppViewer1->setZoomPercentage(10); break;
    case Z25: ui->ppViewer1->setZoomPercentage(25); break;
    case Z50: ui->ppViewer1->setZoomPercentage(50); break;
    case Z75: ui->ppViewer1->setZoomPercentage(75); break;
    case Z150: ui->ppViewer1->setZoomPercentage(150); break;
    default: break;
    }
    // The focus returns to the page field so the paging keys work at once; its focus-in calls
    // generate, which returns early once the report has been generated.
    ui->NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick(QObject *)
{
    // Generates first, so printing works even if the page field never had the focus; with no
    // document, nothing is printed.
    generate();
    if (const zerva::report::ReportDocument *document = ui->ppViewer1->document())
        zerva::report::printWithDialog(*document, this);
}

void TF_Preview::NumEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar *v = ui->ppViewer1->verticalScrollBar();
    QScrollBar *h = ui->ppViewer1->horizontalScrollBar();
    // True only for Ctrl without Shift or Alt, so Ctrl+Shift+End scrolls like a plain End.
    const bool ctrlAlone = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    // Enter applies the typed page and stops there, so it never scrolls.
    if (isEnterKey(Key)) {
        NumEdit1Exit(ui->NumEdit1);
        return;
    }
    switch (Key) {
    // Page Up scrolls ten steps up within the page; at the top it goes to the prior page and shows
    // that page's bottom, so reading continues. Example: with a step of 20, each press moves 200.
    case Qt::Key_PageUp:
        if (v->value() != 0) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ui->ppViewer1->priorPage();
            v->setValue(v->maximum());
        }
        break;
    // The mirror of Page Up: at the bottom, it goes to the top of the next page.
    case Qt::Key_PageDown:
        if (v->value() != v->maximum()) {
            v->setValue(v->value() + 10 * v->singleStep());
        } else {
            ui->ppViewer1->nextPage();
            v->setValue(0);
        }
        break;
    // With Ctrl alone, End and Home go to the last or first page; otherwise they go to the bottom
    // or top of the current page.
    case Qt::Key_End:
        if (ctrlAlone)
            ui->ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ui->ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    // Each arrow key moves one step of the matching scroll bar.
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    default: break;
    }
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-in generates the report and key presses go to NumEdit1KeyDown, each through guarded.
    if (watched == ui->NumEdit1) {
        if (event->type() == QEvent::FocusIn)
            guarded([this] { NumEdit1Enter(ui->NumEdit1); }, this);
        else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            guarded([&] { NumEdit1KeyDown(ui->NumEdit1, key->key(), key->modifiers()); }, this);
        }
        // The edit handles the keys as well.
        return false;
    }
    return Guarded<QDialog>::eventFilter(watched, event);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu opens at the cursor's position; the base handler is not called.
    PopupMenu1->popup(event->globalPos());
}
