#pragma once
// TF_PesquisaBase: what every lookup dialog of the framework has besides its search: the
// OK and cancel buttons with their menu items (Enter and Esc), the query on "Data_Base"
// that its grid shows, the window's and the search box's menus, the show handler and the
// texts that follow the language.
#include <QDialog>
#include <QList>
#include <QString>

#include "platform/ui/Guard.h"

class QAction;
class QMenu;
class QToolButton;

namespace zerva::data {
class DataSource;
class Query;
}
namespace zerva::ui {
class DataGrid;
}

class TF_PesquisaBase : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    ~TF_PesquisaBase() override;

    // Components, by their design names.
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    zerva::data::DataSource *DataSource1 = nullptr;
    zerva::data::Query *Query = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    // Event handlers.
    virtual void FormShow(QObject *Sender) = 0;
    virtual void B_OKClick(QObject *Sender);       // modal result OK
    virtual void B_CancelaClick(QObject *Sender);  // modal result cancel
    virtual void OK1Click(QObject *Sender);
    virtual void Cancela1Click(QObject *Sender);

protected:
    explicit TF_PesquisaBase(QWidget *parent);

    // Sets up the shared parts once the dialog's design is built: the look of the tool
    // strips and of OK and cancel, the query shown by the grid, the menus, and OK and cancel
    // wired to their handlers. Returns the search box's menu item, named `itemDaCaixa`.
    QAction *montaPesquisa(const QList<QWidget *> &faixas, QToolButton *ok, QToolButton *cancela,
                           zerva::ui::DataGrid *grade, QWidget *caixa, const QString &itemDaCaixa);

    // The design's texts, then the dialog's own (menu items, comparisons), in the active language.
    virtual void retranslateDesign() = 0;
    virtual void retranslate() = 0;

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    zerva::ui::DataGrid *m_grade = nullptr;
};
