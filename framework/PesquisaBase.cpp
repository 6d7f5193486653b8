/*
 * Builds the parts shared by the lookup dialogs once a derived dialog has built its design, and
 * routes the dialog's show and language events to that dialog's handlers. montaPesquisa creates
 * the query and its data source, connects the grid, makes the menus and wires OK and cancel; the
 * destructor detaches the grid from the source made here.
 */
#include "framework/PesquisaBase.h"

#include <QAction>
#include <QEvent>
#include <QShowEvent>
#include <QToolButton>

#include "framework/PesquisaPorPalavra.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaBase::TF_PesquisaBase(QWidget *parent) : Guarded<QDialog>(parent) {}

TF_PesquisaBase::~TF_PesquisaBase()
{
    // The grid lets go of its source before the query and the source go.
    if (m_grade)
        m_grade->setDataSource(nullptr);
}

QAction *TF_PesquisaBase::montaPesquisa(const QList<QWidget *> &faixas, QToolButton *ok, QToolButton *cancela,
                                        DataGrid *grade, QWidget *caixa, const QString &itemDaCaixa)
{
    B_OK = ok;
    B_Cancela = cancela;
    // The grid is kept so the destructor can detach it from DataSource1.
    m_grade = grade;
    for (QWidget *faixa : faixas)
        applyToolStripLook(faixa);
    applyToolButtonLook(B_OK, QStringLiteral("ok"));
    applyToolButtonLook(B_Cancela, QStringLiteral("cancel"));

    // Query and DataSource1 are children of the dialog; the grid receives the source only after
    // preparaGradeDaPesquisa has run on it.
    Query = new zerva::data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new zerva::data::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    preparaGradeDaPesquisa(grade);
    grade->setDataSource(DataSource1);

    const MenusDaPesquisa menus = criaMenusDaPesquisa(this, grade, caixa, itemDaCaixa);
    PopupMenu1 = menus.PopupMenu1;
    Pesquisar1 = menus.Pesquisar1;
    N1 = menus.N1;
    OK1 = menus.OK1;
    Cancela1 = menus.Cancela1;
    PopupMenu2 = menus.PopupMenu2;

    // The clicks go through the virtual handlers, so a derived dialog can change what OK and
    // cancel do.
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    mirrorButton(OK1, B_OK);
    mirrorButton(Cancela1, B_Cancela);
    return menus.itemDaCaixa;
}

void TF_PesquisaBase::B_OKClick(QObject *)
{
    done(mrOk);
}

void TF_PesquisaBase::B_CancelaClick(QObject *)
{
    done(mrCancel);
}

void TF_PesquisaBase::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    // Spontaneous show events come from the window system; FormShow runs only when the application
    // itself shows the dialog.
    if (!event->spontaneous())
        FormShow(this);
}

void TF_PesquisaBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The design's texts are applied first, then the dialog's own texts, which the design does
        // not hold.
        retranslateDesign();
        retranslate();
    }
    Guarded<QDialog>::changeEvent(event);
}

void TF_PesquisaBase::OK1Click(QObject *)
{
    // Clicking the button rather than calling B_OKClick sends the menu item through the button's
    // own connection.
    B_OK->click();
}

void TF_PesquisaBase::Cancela1Click(QObject *)
{
    B_Cancela->click();
}
