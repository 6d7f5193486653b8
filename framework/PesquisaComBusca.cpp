/*
 * Adds the search row to the lookup base: the column list, the comparison list, the case options,
 * the word box and the locate button. ligaBusca wires these once the design is built. The locate
 * button, its menu item and Enter in the word box all lead to B_LocalizaClick, which filters the
 * query and records whether the search completed. FormShow and changeEvent together keep the
 * previous word selected when the dialog opens.
 */
#include "framework/PesquisaComBusca.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaComBusca::TF_PesquisaComBusca(QWidget *parent) : TF_PesquisaBase(parent) {}

TF_PesquisaComBusca::~TF_PesquisaComBusca() = default;

TF_PesquisaComBusca::Comparacao TF_PesquisaComBusca::Predicado(const QString &operador, const QString &valor)
{
    return predicado(operador, valor);
}

void TF_PesquisaComBusca::ligaBusca(DataGrid *grade, QToolButton *ok, QToolButton *cancela)
{
    // The grid is kept so Localizar1Click can move the focus to it after a search.
    m_grade = grade;

    // Menus: PopupMenu1 for the window and the grid, PopupMenu2 for the search box. Enter
    // in the box is taken by Localizar1 before the window's OK1 sees it.
    Localizar1 = montaPesquisa({Panel_ToolBar, Panel_TopToolBar, ToolBar2, Panel2}, ok, cancela, grade, Word_Search,
                               QStringLiteral("Localizar1"));
    applyToolButtonLook(B_Localiza, QStringLiteral("locate"));
    // The button stays disabled until the word box has text; Word_SearchChange keeps it in step.
    B_Localiza->setEnabled(false);
    ComboBox1->setEditable(false);
    ComboBox2->setEditable(false);
    preencheComparacoes(ComboBox2, OrdemDasComparacoes::IniciadoPrimeiro);

    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    mirrorButton(Pesquisar1, B_Localiza);
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    // The event filter lets Word_SearchKeyDown see keys before the box does, so Enter starts a
    // search instead of reaching the dialog.
    Word_Search->installEventFilter(this);
}

void TF_PesquisaComBusca::mostraBusca(bool visivel)
{
    B_Localiza->setVisible(visivel);
    Panel1->setVisible(visivel);
    Pesquisar1->setEnabled(visivel);
}

void TF_PesquisaComBusca::preparaBusca(const QStringList &campos, int campoPadrao, int comparacaoPadrao,
                                       const std::function<bool(const QString &)> &oculto)
{
    ComboBox1->clear();
    ComboBox1->addItems(campos);
    // The default is chosen before hidden columns are removed, so campoPadrao counts among all the
    // columns. Removing from the end keeps the indices still to be checked valid.
    ComboBox1->setCurrentIndex(campoPadrao);
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (oculto(ComboBox1->itemText(i)))
            ComboBox1->removeItem(i);
    // comparacaoPadrao is 1-based, so comparison 1 is index 0.
    ComboBox2->setCurrentIndex(comparacaoPadrao - 1);
}

void TF_PesquisaComBusca::retranslate()
{
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
    traduzComparacoes(ComboBox2);
}

void TF_PesquisaComBusca::changeEvent(QEvent *event)
{
    // This runs once, on the first activation after FormShow sets the flag, and reselects only if
    // the word box still has the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_selecionarAoAtivar) {
        m_selecionarAoAtivar = false;
        if (focusWidget() == Word_Search)
            Word_Search->selectAll();
    }
    TF_PesquisaBase::changeEvent(event);
}

bool TF_PesquisaComBusca::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int k = key->key();
        guarded([&] { Word_SearchKeyDown(Word_Search, k, key->modifiers()); }, this);
        // A key set to 0 by the handler was consumed, so the event stops here and neither the box
        // nor the dialog's Enter handling sees it.
        if (k == 0)
            return true;
    }
    return TF_PesquisaBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Handlers

void TF_PesquisaComBusca::FormShow(QObject *)
{
    // The word of the previous use stays, selected, so typing replaces it.
    Word_Search->setFocus(Qt::OtherFocusReason);
    Word_Search->selectAll();
    // The box's own focus handling may drop the selection as the window comes up:
    // select again when the window becomes active.
    m_selecionarAoAtivar = true;
}

void TF_PesquisaComBusca::B_LocalizaClick(QObject *)
{
    // The flag is reset first, so a search that throws leaves it false for Localizar1Click.
    m_searchCompleted = false;
    Ampulheta ampulheta;

    buscaNaLista(Query, condicaoDePalavra(ComboBox1->currentText(), comparacaoEscolhida(ComboBox2),
                                          Word_Search->text(), modoDeCaixa(RadioMaiuscula, RadioMinuscula)));
    m_searchCompleted = concluiBusca(Query, B_OK);
}

void TF_PesquisaComBusca::Localizar1Click(QObject *)
{
    m_searchCompleted = false;
    B_Localiza->click();
    // Not after a search that closed the dialog, failed or ended early (several rows).
    if (!B_Localiza->isEnabled() || (m_searchCompleted && isVisible()))
        m_grade->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaComBusca::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaComBusca::Word_SearchKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    // Setting Key to 0 tells eventFilter to swallow the Enter key.
    if (isEnterKey(Key)) {
        B_Localiza->click();
        Key = 0;
    }
}
