/*
 * Runs a lookup dialog over a query that the caller prepares. build hands the design's strip,
 * buttons, grid and word box to montaPesquisa. FormShow binds the word parameter and reopens the
 * query, and B_PesquisaClick rebinds it from the typed word. Open shows the dialog modally and
 * keeps the confirmed row for GetResults. OrdenaGridPorColuna and textoOrdenadoPorColuna rewrite a
 * query's text to sort by a clicked column, keeping its condition and parameter values; a failed
 * sort puts back the earlier text. The query is closed whenever Open returns.
 */
#include "framework/C_PesquisaGlobal.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "framework/PesquisaPorPalavra.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

// Name of the parameter that the caller's statement must hold when WordSearch is set;
// fillWordSearch binds the word by this name.
const QString kParametroWordSearch = QStringLiteral("WordSearch");

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : TF_PesquisaBase(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal>())
{
    build();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    ui->setupUi(this);

    resize(426, 336);
    // The caller prepares the query; the dialog only shows it.
    Pesquisar2 = montaPesquisa({ui->Panel_ToolBar, ui->Panel_TopToolBar, ui->ToolBar2}, ui->B_OK, ui->B_Cancela, ui->DBGrid1,
                               ui->Word_Search, QStringLiteral("Pesquisar2"));
    ui->B_Pesquisa->setIcon(toolIcon(QStringLiteral("locate")));
    ui->B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Each open rebuilds the grid's columns from the query's field names, so a resorted statement
    // still shows matching columns.
    Query->afterOpen = [this](zerva::data::Query &q) { colunasDosCampos(ui->DBGrid1, q.fieldNames()); };

    retranslate();

    connectGuarded(ui->B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(ui->B_Pesquisa); });
    mirrorButton(Pesquisar1, ui->B_Pesquisa);
    connectGuarded(Pesquisar2, &QAction::triggered, this, [this] { Pesquisar2Click(Pesquisar2); });
    connectGuarded(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(ui->DBGrid1); });
    connectGuarded(ui->DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
}

void TF_PesquisaGlobal::retranslateDesign()
{
    ui->retranslateUi(this);
}

void TF_PesquisaGlobal::retranslate()
{
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar2->setText(tr("&Localizar"));
}

QString TF_PesquisaGlobal::valorDaPalavra(const QString &palavra) const
{
    // Example: "  casa " with RadioIniciado checked gives "CASA%", with RadioFinalizado gives
    // "%CASA", and with neither gives "%CASA%".
    const QString p = palavra.trimmed().toUpper();
    if (ui->RadioIniciado->isChecked())
        return p + QLatin1Char('%');
    if (ui->RadioFinalizado->isChecked())
        return QLatin1Char('%') + p;
    return QLatin1Char('%') + p + QLatin1Char('%');
}

void TF_PesquisaGlobal::fillWordSearch(const QString &palavra)
{
    Query->paramByName(kParametroWordSearch).setAsString(valorDaPalavra(palavra));
}

QVariant TF_PesquisaGlobal::Open()
{
    // Closes Query on every exit of Open, including cancel and exceptions, so the caller's query
    // is not left open between uses.
    struct Fecha {
        zerva::data::Query *q;
        ~Fecha() { q->close(); }
    } fecha{Query};

    // On cancel Results is left as it was, so GetResults still answers for the row confirmed
    // earlier.
    if (ShowModal(this) != mrOk)
        return {};
    QVariantList linha;
    // A confirmed empty list still stores one null per column, so GetResults gives null rather
    // than the older row. An inactive query stores no columns at all.
    const bool temLinha = Query->active() && !Query->isEmpty();
    for (int i = 0; i < (Query->active() ? Query->fieldCount() : 0); ++i)
        linha << (temLinha ? Query->field(i).value() : QVariant());
    Results = linha;
    return GetResults(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Before any confirmed row, or past its columns, there is no value.
    if (index < 1 || index > Results.size())
        return {};
    // Example: with three columns stored, GetResults(3) reads Results[2] and GetResults(4) is
    // null.
    return Results[index - 1];
}

void TF_PesquisaGlobal::FormShow(QObject *)
{
    Pesquisar1->setEnabled(WordSearch);
    ui->Word_Search->clear();
    ui->Panel1->setVisible(WordSearch);
    // Binding an empty word gives a value made only of % signs ("%" or "%%", by mode), so the
    // first open runs with the parameter set.
    if (WordSearch) {
        ui->Word_Search->setFocus(Qt::OtherFocusReason);
        fillWordSearch(QString());
    }
    // Closing first makes the open read the list afresh even when the query was already active.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject *)
{
    fillWordSearch(ui->Word_Search->text());
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int Column)
{
    OrdenaGridPorColuna(ui->DBGrid1, Column);
}

void TF_PesquisaGlobal::Pesquisar2Click(QObject *)
{
    // Goes through the button, so a different handler on B_Pesquisa also runs; the list then takes
    // focus for picking a row.
    ui->B_Pesquisa->click();
    ui->DBGrid1->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------
// Sorting by a column title

namespace {

const QString kAscendente = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescendente = QStringLiteral(" DESC /* ORDER DESC */");

} // namespace

QString textoOrdenadoPorColuna(const QString &texto, const QString &campoCitado)
{
    const qsizetype onde = texto.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype ordem = texto.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    qsizetype fimDaBase = texto.size();
    if (onde >= 0)
        fimDaBase = onde;
    if (ordem >= 0 && ordem < fimDaBase)
        fimDaBase = ordem;
    // Without its trailing blanks, so that sorting again does not widen the text.
    QString base = texto.left(fimDaBase);
    while (!base.isEmpty() && base.back().isSpace())
        base.chop(1);

    QString condicao;
    if (onde >= 0) {
        // Skips "where" and the one character after it. The condition runs up to "order by" when
        // that comes later, otherwise to the end of the text.
        const qsizetype inicio = onde + 6;   // after "where "
        const qsizetype fim = ordem > onde ? ordem : texto.size();
        condicao = texto.mid(inicio, fim - inicio).trimmed();
    }
    QString ordemAntiga;
    if (ordem >= 0) {
        ordemAntiga = texto.mid(ordem + 9);   // after "order by "
        // Drops one trailing line break so that an old clause ending in a newline still compares
        // equal to the bare field name.
        if (ordemAntiga.endsWith(QLatin1Char('\n')))
            ordemAntiga.chop(1);
        if (ordemAntiga.endsWith(QLatin1Char('\r')))
            ordemAntiga.chop(1);
    }

    QString novo = base;
    if (!condicao.isEmpty())
        novo += QStringLiteral(" where ") + condicao;
    // Descending only when the text already holds this exact ascending clause for the field, so
    // successive clicks alternate ASC, DESC, ASC; the comment markers in the constants are part of
    // what is matched.
    const QString direcao = texto.contains(QStringLiteral(" order by ") + campoCitado + kAscendente) ? kDescendente
                                                                                                    : kAscendente;
    // When the old order clause is exactly the bare field name with no direction, no order clause
    // is written and the text comes back unsorted.
    if (ordemAntiga != campoCitado)
        novo += QStringLiteral(" order by ") + campoCitado + direcao;
    return novo;
}

void OrdenaGridPorColuna(DataGrid *grid, int column)
{
    Ampulheta ampulheta;
    zerva::data::Query *query = grid->dataSet();
    if (!query || column < 0 || column >= grid->columnCount())
        return;
    // The parameters' values go back after the new text, which is scanned afresh.
    QList<QPair<QString, QVariant>> parametros;
    for (int i = 0; i < query->paramCount(); ++i)
        parametros << qMakePair(query->param(i).name(), query->param(i).value());

    const QString anterior = query->sqlText();
    // Reopens with the given text and puts back each saved value whose parameter name still exists
    // in it; parameters the new text lacks are skipped.
    auto poeTexto = [&](const QString &texto) {
        query->close();
        query->setSqlText(texto);
        for (const auto &[nome, valor] : parametros)
            if (auto *p = query->findParam(nome))
                p->setValue(valor);
        query->open();
    };
    try {
        poeTexto(textoOrdenadoPorColuna(anterior, identificador(grid->column(column).fieldName)));
    } catch (const zerva::EAbort &) {
        throw;
    } catch (...) {
        // On any other failure the user is told, the query reopens with its previous text and
        // values, and a silent abort then stops the action.
        MessageDlg(QCoreApplication::translate("TF_PesquisaGlobal", "Erro no filtro!"), mtError, mbOK);
        poeTexto(anterior);
        zerva::Abort();
    }
}

void TF_PesquisaGlobal::Pesquisar1Click(QObject *)
{
    ui->B_Pesquisa->click();
}
