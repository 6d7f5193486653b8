#pragma once
// TF_Preview: the modal, maximised window ("Visualização") that shows a report on the
// screen: page navigation, a page-number field, zoom choices, printing and a status line.
// The report is generated into the viewer when the page-number field first takes the focus,
// which it does as the window opens, so the first page shows at once.
#include <QDialog>
#include <memory>

#include "platform/ui/Guard.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace zerva::report {
class Report;
class ReportViewer;
}

namespace Ui { class TF_Preview; }

class TF_Preview : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // The controls of the design (forms/U_Preview.ui), by their design names.
    const std::unique_ptr<Ui::TF_Preview> ui;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;        // Ctrl+P
    QAction *IrParaPagina1 = nullptr;   // Ctrl+G
    QAction *Zoom1 = nullptr;           // Ctrl+Z
    QAction *Sair1 = nullptr;           // Esc

    // Whether the report has been generated into the viewer since the window was shown.
    bool Executed = false;

    // Attaches the report to the viewer and shows the window modally, maximised; returns
    // when it closes.
    void Execute(zerva::report::Report &report);
    zerva::report::Report *report() const { return m_report; }

    // Handlers.
    virtual void FormShow(QObject *Sender);
    virtual void NumEdit1Enter(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    virtual void AdrockComboBox1Change(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void ppViewer1PageChange(QObject *Sender);
    virtual void ppViewer1StatusChange(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void build();
    void retranslate();
    void generate();

    zerva::report::Report *m_report = nullptr;
};
