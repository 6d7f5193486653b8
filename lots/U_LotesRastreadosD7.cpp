/*
 * Runs the browser of tracked lots: a grid of receipts and their GTAs for one company and
 * slaughter date, or for one DIA number. Rows are created, changed and deleted through a separate
 * editor window, and a DIA listing can be printed for the rows ticked in FLAG. B_LocalizaClick
 * reopens Q_Parametros and MainTable from the search panel. After each open, scroll or post,
 * aplicaRegraRolagem sets New, Change and Delete from the current row and the company's
 * CADASTRAR_GTA_LOTE_ABATE parameter. Row hooks fill in the defaults of a new GTA and check its
 * totals and dates before a save.
 */
#include "lots/U_LotesRastreadosD7.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "lots/LotsForms.h"
#include "lots/DiaListingReport.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "framework/U_Preview.h"
#include "db/U_ZERVA.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "framework/FormStatements.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "ui_U_LotesRastreadosD7.h"

using zerva::data::DataSetState;
using zerva::data::DataSource;
using zerva::data::Field;
using zerva::data::Query;
using zerva::data::UpdateKind;
using zerva::data::UpdateSql;
using zerva::data::UpdateStatus;
using namespace zerva::ui;

// Points at the window while it lives: the constructor sets it, and the destructor clears it only
// if it still points here.
TF_LotesRastreadosD7 *F_LotesRastreadosD7 = nullptr;

namespace {

// Names the form unit whose statements this window reads through formStatement.
const QString kUnit = QStringLiteral("U_LotesRastreadosD7");

// The checks of the save compare days, null being the earliest of all. A validity date is
// valid through its whole day: a receipt stamped at 10:00 of the day a GTA expires is in time.
bool anterior(const Field &a, const Field &b)
{
    const QDate da = a.asDateTime().date();
    const QDate db = b.asDateTime().date();
    // A null a is earlier than any valid b but not earlier than another null, so two empty dates
    // never refuse a save.
    if (!da.isValid())
        return db.isValid();
    if (!db.isValid())
        return false;
    return da < db;
}

// Tells whether a variant has a numeric type (bool included), so that mudou can compare values of
// different numeric types by value.
bool numerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whether a field holds a value other than the one read.
bool mudou(const QVariant &now, const QVariant &old)
{
    // A null on one side differs only from a non-null: null against null is unchanged, null
    // against 0 is changed.
    if (now.isNull() || old.isNull())
        return now.isNull() != old.isNull();
    // Numbers compare by value across types: an int 5 read and a double 5.0 written back count as
    // unchanged.
    if (numerico(now) && numerico(old))
        return now.toDouble() != old.toDouble();
    // When either side is a date or date-time, both compare as date-times rather than as text.
    if (now.typeId() == QMetaType::QDateTime || old.typeId() == QMetaType::QDateTime
        || now.typeId() == QMetaType::QDate || old.typeId() == QMetaType::QDate)
        return now.toDateTime() != old.toDateTime();
    // Anything else compares as text.
    return now.toString() != old.toString();
}

// Field value as a whole number, null as 0.
qint64 inteiro(const Field &f)
{
    // Keeps the sums and flag checks of the save working on empty fields: a null TOTAL_MACHO plus
    // a TOTAL_FEMEA of 3 counts as 3.
    return f.isNull() ? 0 : f.asInteger();
}

} // namespace

// Designates this window before build and FormCreate run; FormCreate then creates the detail
// editor.
TF_LotesRastreadosD7::TF_LotesRastreadosD7(QWidget *parent)
    : TF_EntryGrid5(parent, Inherited{})
{
    F_LotesRastreadosD7 = this;
    setObjectName(QStringLiteral("F_LotesRastreadosD7"));
    build();
    FormCreate(this);
}

TF_LotesRastreadosD7::~TF_LotesRastreadosD7()
{
    // The row rules must not reach a window being torn down.
    MainTable->beforeInsert = nullptr;
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->afterScroll = nullptr;
    // The editor binds to this window's sources: it goes first.
    delete m_detalhe.data();
    // A destroyed window is never designated: a dangling reference would be worse.
    if (F_LotesRastreadosD7 == this)
        F_LotesRastreadosD7 = nullptr;
}

// Builds everything once: the designed client area, the statements and update rules of MainTable,
// the company and parameter queries, the row hooks, the search panel, the print-selection buttons
// and the grid. New, Change and Delete start disabled until a search and a row decide them.
void TF_LotesRastreadosD7::build()
{
    // Runs before the first formStatement lookup below.
    zerva::lots::lotsForms();

    auto *client = new QWidget(this);
    ui = std::make_unique<Ui::TF_LotesRastreadosD7>();
    ui->setupUi(client);
    addToClientArea(client);

    // The window's size is that of its client area.
    resize(1044, 630);

    // Statements.
    MainTable->setSql(zerva::forms::formStatement(kUnit, QStringLiteral("MainTable")));
    // Change, insert and delete each get their own statement. The check statement guards only
    // change and delete, because a new row has nothing another user could have changed.
    UPD_MainTable->setModifySql(zerva::forms::formStatement(kUnit, QStringLiteral("UPD_MainTable.ModifySQL")));
    UPD_MainTable->setInsertSql(zerva::forms::formStatement(kUnit, QStringLiteral("UPD_MainTable.InsertSQL")));
    UPD_MainTable->setDeleteSql(zerva::forms::formStatement(kUnit, QStringLiteral("UPD_MainTable.DeleteSQL")));
    // A GTA another user changed after it was read is never written over (nor deleted).
    for (const auto kind : {zerva::data::UpdateKind::Modify, zerva::data::UpdateKind::Delete})
        UPD_MainTable->setCheckSql(kind, zerva::forms::formStatement(kUnit, QStringLiteral("UPD_MainTable.CheckSQL")));
    UPD_MainTable->setConflictMessage(tr("Esta GTA foi alterada por outro usuário depois que você a abriu. Nada foi "
                                         "gravado: saia da GTA, abra-a novamente e refaça a alteração."));
    // With cached updates, a posted row waits in the data set with updateStatus Inserted until
    // applied. MainTableBeforePost relies on this to treat such a row as still new.
    MainTable->setCachedUpdates(true);
    // The "Imprime" tick chooses rows to print: it is no change of the GTA.
    MainTable->setSelectionFields({QStringLiteral("FLAG")});
    MainTable->setUpdateObject(UPD_MainTable);
    UPD_MainTable->setDataSet(MainTable);
    // Typed up front: B_LocalizaClick binds EMPRESA as a float or clears it, and binds DATA from
    // the date edit and NUMERO_DIA from the DIA text.
    MainTable->paramByName(QStringLiteral("EMPRESA")).setDataType(zerva::data::Param::Type::Float);
    MainTable->paramByName(QStringLiteral("DATA")).setDataType(zerva::data::Param::Type::Date);
    MainTable->paramByName(QStringLiteral("NUMERO_DIA")).setDataType(zerva::data::Param::Type::String);

    Q_Empresa = new Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa->setSql(zerva::forms::formStatement(kUnit, QStringLiteral("Q_Empresa")));
    DS_Empresa = new DataSource(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    // Auto-edit is off, so choosing in the lookup only moves the company source and never puts it
    // in edit.
    DS_Empresa->setAutoEdit(false);

    // The report is owned by the window; B_PrintClick reopens its query and previews it.
    m_relacaoDia = std::make_unique<DiaListingReport>(this);

    Q_Parametros = new Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Parametros->setSql(zerva::forms::formStatement(kUnit, QStringLiteral("Q_Parametros")));
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(zerva::data::Param::Type::Float);

    // Row rules of the GTA row.
    MainTable->beforeInsert = [this](Query &q) { MainTableBeforeInsert(q); };
    MainTable->afterInsert = [this](Query &q) { MainTableAfterInsert(q); };
    MainTable->beforePost = [this](Query &q) { MainTableBeforePost(q); };
    MainTable->afterScroll = [this](Query &q) { MainTableAfterScroll(q); };

    // Search panel.
    ui->DBLookupComboBox1->setListSource(DS_Empresa);
    // Lists companies by RAZAO_SOCIAL and keys them by CODIGO_EMPRESA, the value empresaEscolhida
    // returns.
    ui->DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    ui->DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    connectGuarded(ui->DBLookupComboBox1, &DbLookupComboBox::clicked, this,
                   [this] { DBLookupComboBox1Click(ui->DBLookupComboBox1); });
    // Leaving the date edit searches again, as choosing a company does; m_buscando keeps these
    // handlers from starting a search while one is running.
    ui->edtDataAbateLote->setOnExit([this](QWidget *sender) { edtDataAbateLoteExit(sender); });
    connectGuarded(ui->cb_DIA, &QCheckBox::clicked, this, [this] { cb_DIAClick(ui->cb_DIA); });
    // The DIA edit stays hidden until cb_DIA is ticked; its focus-out reaches edtDIAExit through
    // eventFilter.
    ui->edtDIA->hide();
    ui->edtDIA->installEventFilter(this);

    const std::pair<QToolButton *, const char *> selecao[] = {
        {ui->b_SelecionarTodos, "check-all"}, {ui->b_DesmarcarTodos, "uncheck-all"}, {ui->b_InverterSelecao, "invert"}};
    // The three selection buttons share an icon style and size, and take no focus, so a click
    // leaves the focus where it was.
    for (const auto &[button, icon] : selecao) {
        button->setIcon(toolIcon(QString::fromLatin1(icon)));
        button->setFixedSize(28, 27);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connectGuarded(ui->b_SelecionarTodos, &QToolButton::clicked, this,
                   [this] { b_SelecionarTodosClick(ui->b_SelecionarTodos); });
    connectGuarded(ui->b_DesmarcarTodos, &QToolButton::clicked, this,
                   [this] { b_DesmarcarTodosClick(ui->b_DesmarcarTodos); });
    connectGuarded(ui->b_InverterSelecao, &QToolButton::clicked, this,
                   [this] { b_InverterSelecaoClick(ui->b_InverterSelecao); });

    buildGrid();

    // Off until a search gives a row; FormShow and aplicaRegraRolagem then decide them.
    B_Novo->setEnabled(false);
    B_Altera->setEnabled(false);
    B_Exclui->setEnabled(false);
    retranslate();
}

// Two bands group the receipt columns and the invoice columns; a column given band -1 stands
// outside both. Every column is read-only except FLAG, whose 1 or 0 is posted as soon as it is
// clicked. DESCRICAO_RASTREADO shows R as ticked and NR as unticked and cannot be changed.
void TF_LotesRastreadosD7::buildGrid()
{
    DataGrid *grid = ui->cxGrid3DBBandedTableView1;
    const int recebimento = grid->addBand(tr("Recebimento"));
    const int notaFiscal = grid->addBand(tr("Nota Fiscal"));

    // Adds one read-only column by field name, with its object name and band; captions come later
    // from retranslate.
    auto coluna = [grid](const char *name, const char *field, int width, int band) -> DataGridColumn & {
        DataGridColumn &c = grid->addColumn(QString::fromLatin1(field), QString(), width);
        c.name = QString::fromLatin1(name);
        c.band = band;
        c.editing = false;
        return c;
    };
    DataGridColumn &flag = coluna("cxGrid3DBBandedTableView1FLAG", "FLAG", 50, -1);
    flag.editor = ColumnEditor::CheckBox;
    flag.valueChecked = QStringLiteral("1");
    flag.valueUnchecked = QStringLiteral("0");
    flag.editing = true;
    // Posted at once on a tick, and MainTableBeforePost then sees only FLAG changed and skips the
    // GTA checks.
    flag.immediatePost = true;
    coluna("cxGrid3DBBandedTableView1ID_ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO", 55, -1);
    coluna("cxGrid3DBBandedTableView1NUMERO_GTA", "NUMERO_GTA", 65, -1);
    coluna("cxGrid3DBBandedTableView1RECEBIMENTO", "RECEBIMENTO", 60, recebimento);
    DataGridColumn &sequencia = coluna("cxGrid3DBBandedTableView1SEQUENCIA", "SEQUENCIA", 60, recebimento);
    sequencia.editor = ColumnEditor::Memo;
    // Sequence is right-aligned, like a number.
    sequencia.alignment = Qt::AlignRight | Qt::AlignVCenter;
    coluna("cxGrid3DBBandedTableView1PECUARISTA_RECEBIMENTO", "PECUARISTA_RECEBIMENTO", 150, recebimento);
    coluna("cxGrid3DBBandedTableView1ESPECIE", "ESPECIE", 100, recebimento);
    coluna("cxGrid3DBBandedTableView1NUMERO_NOTA_FISCAL_PRODUTOR", "NUMERO_NOTA_FISCAL_PRODUTOR", 60, notaFiscal);
    coluna("cxGrid3DBBandedTableView1PECUARISTA", "PECUARISTA", 150, notaFiscal);
    coluna("cxGrid3DBBandedTableView1PROPRIEDADE_RURAL", "PROPRIEDADE_RURAL", 130, notaFiscal);
    coluna("cxGrid3DBBandedTableView1TOTAL_RECEBIDO", "TOTAL_RECEBIDO", 45, -1);
    DataGridColumn &rastreado = coluna("cxGrid3DBBandedTableView1DESCRICAO_RASTREADO", "DESCRICAO_RASTREADO", 65, -1);
    rastreado.editor = ColumnEditor::CheckBox;
    rastreado.valueChecked = QStringLiteral("R");
    rastreado.valueUnchecked = QStringLiteral("NR");
    rastreado.readOnly = true;

    grid->setBanded(true);
    grid->setEditable(true);
    grid->setDataSource(DS_MainTable);
    // SEQUENCIA cells take the tooltip background once m_corSeqLote is set, which B_LocalizaClick
    // does after each search.
    grid->setOnCustomDrawCell([this](const DataGridColumn &column, int, CellStyle &style) {
        if (m_corSeqLote && column.fieldName == QLatin1String("SEQUENCIA"))
            style.background = QToolTip::palette().color(QPalette::ToolTipBase);
    });
    connectGuarded(grid, &QAbstractItemView::doubleClicked, this,
                   [this] { cxGrid3DBBandedTableView1DblClick(ui->cxGrid3DBBandedTableView1); });
}

// Captions are set here rather than in build so that a language change through changeEvent resets
// them; bands 0 and 1 are the two that buildGrid added, in that order.
void TF_LotesRastreadosD7::retranslate()
{
    setWindowTitle(tr("Lotes Rastreados"));
    DataGrid *grid = ui->cxGrid3DBBandedTableView1;
    grid->band(0).caption = tr("Recebimento");
    grid->band(1).caption = tr("Nota Fiscal");
    const std::pair<const char *, QString> captions[] = {
        {"FLAG", tr("Imprime")},
        {"ID_ORDEM_COMPRA_GADO", tr("O.C.")},
        {"NUMERO_GTA", tr("GTA")},
        {"RECEBIMENTO", tr("Número")},
        {"SEQUENCIA", tr("Seq. Lote")},
        {"PECUARISTA_RECEBIMENTO", tr("Pecuarista")},
        {"ESPECIE", tr("Espécie")},
        {"NUMERO_NOTA_FISCAL_PRODUTOR", tr("Número")},
        {"PECUARISTA", tr("Pecuarista")},
        {"PROPRIEDADE_RURAL", tr("Propriedade")},
        {"TOTAL_RECEBIDO", tr("Qtde.")},
        {"DESCRICAO_RASTREADO", tr("Rastreado")},
    };
    for (const auto &[field, caption] : captions)
        if (DataGridColumn *c = grid->columnByField(QString::fromLatin1(field)))
            c->caption = caption;
    grid->columnsChanged();
}

void TF_LotesRastreadosD7::changeEvent(QEvent *event)
{
    // The ui check keeps a language change that arrives before build from reaching widgets that do
    // not exist yet.
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(ui->Panel1->parentWidget());
        retranslate();
    }
    TF_EntryGrid5::changeEvent(event);
}

bool TF_LotesRastreadosD7::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the DIA edit, as a user leaves it: not when a box or a menu takes the focus.
    if (watched == ui->edtDIA && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            guarded([this] { edtDIAExit(ui->edtDIA); }, this);
        // Returns false, so the edit still gets its own focus-out handling.
        return false;
    }
    return TF_EntryGrid5::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Creation and showing

void TF_LotesRastreadosD7::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Owned by this window (released with it) but not its child: the editor's components
    // carry the same names as this window's (B_Novo, B_Sair...), and a look-up by name on
    // the browser must find the browser's own.
    m_detalhe = new TF_LotesRastreadosD7Detalhe(nullptr);
    // Designated globally; FormDestroy clears this designation only while it still names this
    // window's editor.
    F_LotesRastreadosD7Detalhe = m_detalhe.data();
}

TF_LotesRastreadosD7Detalhe *TF_LotesRastreadosD7::detalhe() const
{
    return m_detalhe.data();
}

// Clears the global editor pointer only while it still names this window's editor, then deletes
// the editor.
void TF_LotesRastreadosD7::FormDestroy(QObject *Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_LotesRastreadosD7Detalhe == m_detalhe.data())
        F_LotesRastreadosD7Detalhe = nullptr;
    delete m_detalhe.data();
}

// Prepares the window each time it is shown: the session's screen rights, the current company,
// tomorrow's date, a first search, then the New and Change buttons.
void TF_LotesRastreadosD7::FormShow(QObject *Sender)
{
    // The session's rights are those of this screen.
    zerva::db::dataBase().execute(zerva::forms::formStatement(kUnit, QStringLiteral("SetTela")).join(QLatin1Char('\n')), {{QStringLiteral("TELA"), kTela}});

    // 1.
    Q_Empresa->close();
    // Reopened so the lookup lists the companies as they are now, then set to the session's
    // company.
    Q_Empresa->open();
    // Set before moveEmpresa, so the company source moves to it.
    ui->DBLookupComboBox1->setKeyValue(zerva::db::EmpresaAtual());
    moveEmpresa();
    // 2. Tomorrow by the server's clock.
    ui->edtDataAbateLote->setDate(zerva::db::DataServidor().date().addDays(1));
    // 3.
    B_Localiza->click();
    // 4.
    TF_EntryGrid5::FormShow(Sender);
    // The base's rule enables change and delete for any row; the row's own rule comes back
    // before the opening rule refines new and change.
    aplicaRegraRolagem();
    // 5.
    const bool linha = temRegistro();
    const bool semGta = linha && MainTable->fieldByName(QStringLiteral("ID_GTA")).isNull();
    bool novo;
    if (cadastraGtaPorLote() != 1)
        novo = semGta;
    else
        novo = linha && (semGta || MainTable->fieldByName(QStringLiteral("QTDE_LOTE")).asFloat() > 0);
    novo = novo && !NO_Insert;
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
    // Change here needs a GTA even when the lot parameter is 1, overriding the row rule applied
    // just above.
    B_Altera->setEnabled(linha && !semGta);
    Altera1->setEnabled(B_Altera->isEnabled());
}

// ---------------------------------------------------------------------------------------
// Search

QVariant TF_LotesRastreadosD7::empresaEscolhida() const
{
    return ui->DBLookupComboBox1->keyValue();
}

void TF_LotesRastreadosD7::moveEmpresa()
{
    // The company source follows the choice: the editor shows the chosen company's name.
    const QVariant empresa = empresaEscolhida();
    // Locating needs an open source and a chosen key; otherwise the source stays where it was.
    if (Q_Empresa->active() && !empresa.isNull())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
}

QVariant TF_LotesRastreadosD7::parametroEmpresa(const QString &coluna) const
{
    // Null when the parameters are not open, have no row, lack the column, or hold null in it.
    if (!Q_Parametros->active() || Q_Parametros->isEmpty())
        return QVariant();
    const Field *p = Q_Parametros->findField(coluna);
    return p && !p->isNull() ? p->value() : QVariant();
}

// 0 when the parameters are not open, empty or null. Callers treat only 1 as the lot rules being
// on, and only 0 makes the save clear ID_LOTE_ABATE.
int TF_LotesRastreadosD7::cadastraGtaPorLote() const
{
    if (!Q_Parametros->active() || Q_Parametros->isEmpty())
        return 0;
    const Field &p = Q_Parametros->fieldByName(QStringLiteral("CADASTRAR_GTA_LOTE_ABATE"));
    return p.isNull() ? 0 : int(p.asInteger());
}

QDate TF_LotesRastreadosD7::dataAbate() const
{
    return ui->edtDataAbateLote->date();
}

void TF_LotesRastreadosD7::pesquisaNovamente()
{
    B_Localiza->click();
}

bool TF_LotesRastreadosD7::temRegistro() const
{
    // A row exists only when the table is open, not empty and positioned on a record.
    return MainTable->active() && !MainTable->isEmpty() && MainTable->recNo() > 0;
}

// Rereads the company parameters and MainTable, either by DIA number (cb_DIA ticked) or by
// slaughter date, so that exactly one of the optional parts P_NUMERO_DIA and P_DATA_ABATE is
// active. m_buscando stays true for the whole call and is restored on every exit, so the exit and
// click handlers that would search again stay idle meanwhile.
void TF_LotesRastreadosD7::B_LocalizaClick(QObject *Sender)
{
    QScopedValueRollback<bool> buscando(m_buscando, true);
    // 1. A date or number still being typed is finished first.
    TF_EntryGrid5::B_LocalizaClick(Sender);
    moveEmpresa();
    const QVariant empresa = empresaEscolhida();
    // A missing company clears the parameter instead of binding 0.
    auto bindEmpresa = [&empresa](zerva::data::Param &p) {
        if (empresa.isNull())
            p.clear();
        else
            p.setAsFloat(empresa.toDouble());
    };
    // 2.
    Q_Parametros->close();
    bindEmpresa(Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")));
    Q_Parametros->open();
    // 3.
    MainTable->close();
    // Both optional parts are switched off first; only the chosen one is switched back on.
    zerva::db::AtivaTrechosSQL(*MainTable, {QStringLiteral("P_DATA_ABATE"), QStringLiteral("P_NUMERO_DIA")}, false);
    if (ui->cb_DIA->isChecked()) {
        // 4.
        zerva::db::AtivaTrechosSQL(*MainTable, {QStringLiteral("P_NUMERO_DIA")}, true);
        bindEmpresa(MainTable->paramByName(QStringLiteral("EMPRESA")));
        // The DIA number is bound as trimmed text.
        MainTable->paramByName(QStringLiteral("NUMERO_DIA")).setAsString(ui->edtDIA->text().trimmed());
        MainTable->open();
        if (!MainTable->isEmpty()) {
            // The date edit shows the slaughter date of the first row found.
            ui->edtDataAbateLote->setDate(MainTable->fieldByName(QStringLiteral("DATA")).asDateTime().date());
        } else {
            MessageDlg(tr("GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. "),
                       mtInformation, mbOK);
            // Focus goes back to the DIA number only where the user can type in it.
            if (ui->edtDIA->isVisible() && ui->edtDIA->isEnabled())
                ui->edtDIA->setFocus(Qt::OtherFocusReason);
        }
    } else {
        // 5.
        zerva::db::AtivaTrechosSQL(*MainTable, {QStringLiteral("P_DATA_ABATE")}, true);
        bindEmpresa(MainTable->paramByName(QStringLiteral("EMPRESA")));
        MainTable->paramByName(QStringLiteral("DATA")).setAsDate(ui->edtDataAbateLote->date());
        MainTable->open();
    }
    // 6. (the rest of the opening is MainTableAfterOpen's)
    const bool linha = temRegistro();
    // New after a search needs a row whose receipt has no GTA, or whose GTA has a lot quantity
    // above 0, plus the insert right. This overrides the row rule applied during the opening,
    // whatever the lot parameter.
    const bool novo = linha
                      && (MainTable->fieldByName(QStringLiteral("ID_GTA")).isNull()
                          || MainTable->fieldByName(QStringLiteral("QTDE_LOTE")).asFloat() > 0)
                      && !NO_Insert;
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
    // 7.
    m_corSeqLote = true;
    ui->cxGrid3DBBandedTableView1->viewport()->update();
}

void TF_LotesRastreadosD7::DBLookupComboBox1Click(QObject *)
{
    moveEmpresa();
    // Searches again only outside a running search.
    if (!m_buscando)
        B_Localiza->click();
}

void TF_LotesRastreadosD7::edtDataAbateLoteExit(QObject *)
{
    if (!m_buscando)
        B_Localiza->click();
}

void TF_LotesRastreadosD7::cb_DIAClick(QObject *)
{
    // Closing the table empties the grid until the next search in the new mode.
    MainTable->close();
    if (ui->cb_DIA->isChecked()) {
        ui->edtDIA->show();
        // The DIA number starts empty each time the box is ticked.
        ui->edtDIA->clear();
        ui->edtDIA->setFocus(Qt::OtherFocusReason);
    } else {
        ui->edtDIA->hide();
    }
}

void TF_LotesRastreadosD7::edtDIAExit(QObject *)
{
    // An empty DIA number starts no search.
    if (!m_buscando && !ui->edtDIA->text().isEmpty())
        B_Localiza->click();
}

void TF_LotesRastreadosD7::MainTableAfterOpen(Query &DataSet)
{
    // The base's opening runs first. Then VALOR_GTA, where the statement has it, shows two
    // decimals with thousand groups, and the row rule runs for the first row.
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    if (Field *valor = DataSet.findField(QStringLiteral("VALOR_GTA")))
        valor->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    MainTableAfterScroll(DataSet);
}

void TF_LotesRastreadosD7::MainTableAfterPost(Query &DataSet)
{
    // The base enables New for any row; a receipt that has its GTA keeps it off.
    TF_EntryGrid5::MainTableAfterPost(DataSet);
    aplicaRegraRolagem();
}

// ---------------------------------------------------------------------------------------
// Buttons by row

void TF_LotesRastreadosD7::aplicaRegraRolagem()
{
    // Reads the current row once; with no row every flag stays false, and New, Change and Delete
    // all go off.
    const bool linha = temRegistro();
    bool gta = false, lote = false;
    double qtdeLote = 0;
    if (linha) {
        gta = !MainTable->fieldByName(QStringLiteral("ID_GTA")).isNull();
        lote = !MainTable->fieldByName(QStringLiteral("ID_LOTE_ABATE")).isNull();
        qtdeLote = MainTable->fieldByName(QStringLiteral("QTDE_LOTE")).asFloat();
    }
    bool altera, novo;
    // Lot parameter other than 1: Change needs a GTA, and New needs a receipt row without one.
    // Parameter 1: Change also allows a lot without a GTA, and New is refused only for a row whose
    // GTA has no lot or a lot quantity of 0 or less. Example: a GTA with a lot and QTDE_LOTE 5
    // turns both New and Change on.
    if (cadastraGtaPorLote() != 1) {
        altera = gta;
        novo = linha && !gta;
    } else {
        altera = gta || lote;
        novo = linha && !(gta && (!lote || qtdeLote <= 0));
    }
    // The user's rights come first.
    novo = novo && !NO_Insert;
    // Delete follows Change, less the delete right.
    const bool exclui = altera && !NO_Delete;
    B_Altera->setEnabled(altera);
    Altera1->setEnabled(altera);
    B_Exclui->setEnabled(exclui);
    Exclui1->setEnabled(exclui);
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
}

void TF_LotesRastreadosD7::MainTableAfterScroll(Query &)
{
    aplicaRegraRolagem();
}

// ---------------------------------------------------------------------------------------
// New, change, delete

bool TF_LotesRastreadosD7::EscalaAbateFechada()
{
    // Lots of the date, of orders of the company's production lines, that were closed.
    Query q;
    // A fresh query on each call, and any row means the schedule is closed; a null company clears
    // its parameter instead of binding 0.
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(zerva::forms::formStatement(kUnit, QStringLiteral("EscalaFechada")));
    const QVariant empresa = empresaEscolhida();
    if (empresa.isNull())
        q.paramByName(QStringLiteral("codigo_empresa")).clear();
    else
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa.toDouble());
    // Checks the date in the edit, not the date of the selected row.
    q.paramByName(QStringLiteral("data_abate")).setAsDate(ui->edtDataAbateLote->date());
    q.open();
    return !q.isEmpty();
}

bool TF_LotesRastreadosD7::recusaEscalaFechada()
{
    // Returns true only after warning the user, so callers simply return.
    if (!EscalaAbateFechada())
        return false;
    MessageDlg(tr("Atenção! Operação não permitida! Escala de Abate está Fechada! "
                  "Reabra a escala para realizar esta operação!"),
               mtWarning, mbOK);
    return true;
}

void TF_LotesRastreadosD7::B_NovoClick(QObject *Sender)
{
    // The base's handling runs before the schedule check, so it happens even when a closed
    // schedule refuses. A row left in edit or insert is cancelled, not saved, before the editor
    // starts a new GTA.
    TF_EntryGrid5::B_NovoClick(Sender);
    // 1.
    if (recusaEscalaFechada())
        return;
    // 2.
    if (MainTable->state() == DataSetState::Edit || MainTable->state() == DataSetState::Insert)
        MainTable->cancel();
    // 3.
    m_detalhe->NovoRegistro(*MainTable);
}

void TF_LotesRastreadosD7::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // Change is not checked against a closed schedule, unlike New and Delete.
    m_detalhe->AlteraRegistro(*MainTable);
}

void TF_LotesRastreadosD7::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (recusaEscalaFechada())
        return;
    // The editor deletes the current GTA, then a new search makes the grid show the result.
    m_detalhe->ExcluiRegistro(*MainTable, true, 0);
    B_Localiza->click();
}

void TF_LotesRastreadosD7::cxGrid3DBBandedTableView1DblClick(QObject *)
{
    // A double click opens the editor only where the Change button allows it.
    if (B_Altera->isEnabled())
        B_AlteraClick(B_Altera);
}

void TF_LotesRastreadosD7::DTVGtaDblClick(QObject *Sender)
{
    // Handled like a double click on the grid.
    cxGrid3DBBandedTableView1DblClick(Sender);
}

void TF_LotesRastreadosD7::MainTableBeforeInsert(Query &DataSet)
{
    // A new GTA belongs to the receipt of the row selected when New was pressed.
    const bool linha = DataSet.active() && !DataSet.isEmpty() && DataSet.recNo() > 0;
    m_recebimento = linha ? DataSet.fieldByName(QStringLiteral("RECEBIMENTO")).value() : QVariant();
    // A GTA inserted in this session has no receipt column of its own yet (it comes from the
    // receipt's level when the list is read); its GTA column holds the same receipt.
    if (linha && m_recebimento.isNull())
        m_recebimento = DataSet.fieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).value();
    // Order and received total come from the same row, and are null when there is no row.
    m_ordemCompra = linha ? DataSet.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value() : QVariant();
    m_totalRecebido = linha ? DataSet.fieldByName(QStringLiteral("TOTAL_RECEBIDO")).value() : QVariant();
}

void TF_LotesRastreadosD7::MainTableAfterInsert(Query &DataSet)
{
    auto f = [&DataSet](const char *name) -> Field & { return DataSet.fieldByName(QString::fromLatin1(name)); };
    // The key is drawn from the sequence as soon as the row is inserted, before any save.
    f("ID_GTA").setValue(zerva::db::ProximoSequencial(QStringLiteral("ZERVA_PEC.SQ_GTA")));
    // Receipt, order and total are the values MainTableBeforeInsert took from the selected row
    // before the insert.
    f("ID_RECEBIMENTO_GADO").setValue(m_recebimento);
    f("ID_ORDEM_COMPRA_GADO").setValue(m_ordemCompra);
    f("TOTAL_RECEBIDO").setValue(m_totalRecebido);
    f("CODIGO_EMPRESA").setValue(empresaEscolhida());
    f("ESPECIE_ANIMAL").setValue(QStringLiteral("B"));
    // Every health and vaccine flag, and the disqualification flag, start off.
    for (const char *flag : {"BRUCELOSE", "TUBERCULOSE", "AIE", "OUTRO", "VACINA_FEBRE_AFTOSA", "VACINA_PESTE_SUINA",
                             "VACINA_MAREK", "VACINA_BRUCELOSE", "VACINA_OUTRA", "DESCLASSIFICADO"})
        f(flag).setValue(0);
    f("MODELO").setValue(QStringLiteral("072006"));
    f("VALOR_GTA").setValue(0);
    f("FECHADO").setValue(0);
    f("FLAG").setValue(0);
    // The slaughter date the window lists: a new GTA must be valid on it.
    const QDate abate = ui->edtDataAbateLote->date();
    // Set to midnight of the listed day. An invalid date leaves DATA null, and the expiry check of
    // the save then never refuses on it.
    f("DATA").setValue(abate.isValid() ? QVariant(QDateTime(abate, QTime(0, 0))) : QVariant());
}

// ---------------------------------------------------------------------------------------
// Save checks

void TF_LotesRastreadosD7::MainTableBeforePost(Query &DataSet)
{
    auto f = [&DataSet](const char *name) -> Field & { return DataSet.fieldByName(QString::fromLatin1(name)); };
    // Points the editor at the field behind a refusal, when the editor still exists.
    auto focaNoDetalhe = [this](const QString &coluna) {
        if (m_detalhe)
            m_detalhe->FocaCampo(coluna);
    };

    // 1. A tick of "Imprime" alone is no change of the GTA.
    bool alterado = false;
    // Stops at the first changed field other than FLAG; field names are compared without regard to
    // case.
    for (int i = 0; i < DataSet.fieldCount() && !alterado; ++i) {
        const Field &campo = DataSet.field(i);
        if (campo.fieldName().compare(QLatin1String("FLAG"), Qt::CaseInsensitive) != 0)
            alterado = mudou(campo.value(), campo.oldValue());
    }
    // 2.
    if (alterado) {
        // Example: 3 males and 2 females against a total of 5 pass. Null males count as 0, so 2
        // females against a total of 5 refuse.
        if (inteiro(f("TOTAL_MACHO")) + inteiro(f("TOTAL_FEMEA")) != inteiro(f("TOTAL_RECEBIDO"))) {
            MessageDlg(tr("A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! "),
                       mtInformation, mbOK);
            // Stops the post after the message.
            zerva::Abort();
        }
        if (inteiro(f("OUTRO")) == 1 && f("OUTRO_DESCRICAO").isNull()) {
            MessageDlg(tr("É necessário informar o atestado de exame! "), mtInformation, mbOK);
            focaNoDetalhe(QStringLiteral("OUTRO_DESCRICAO"));
            zerva::Abort();
        }
        // A description typed without the tick sets the tick instead of refusing.
        if (inteiro(f("OUTRO")) == 0 && !f("OUTRO_DESCRICAO").isNull())
            f("OUTRO").setValue(1);
        if (inteiro(f("VACINA_OUTRA")) == 1 && f("VACINA_OUTRA_DESCRICAO").isNull()) {
            MessageDlg(tr("É necessário informar qual a vacinação realizada! "), mtInformation, mbOK);
            focaNoDetalhe(QStringLiteral("VACINA_OUTRA_DESCRICAO"));
            zerva::Abort();
        }
        if (inteiro(f("VACINA_OUTRA")) == 0 && !f("VACINA_OUTRA_DESCRICAO").isNull())
            f("VACINA_OUTRA").setValue(1);
    }
    // 3.
    if (inteiro(f("DESCLASSIFICADO")) == 1)
        f("JUSTIFICATIVA").setValue(f("DESCRICAO_MOTIVO").value());
    // 4. The issue date of the GTA's own receipt. An order may have several receipts on
    // different days: the first of the order's would check the GTA against another's date.
    {
        Query q;
        q.setDatabaseName(QStringLiteral("data_base"));
        q.setSql(zerva::forms::formStatement(kUnit, QStringLiteral("DataRecebimento")));
        // A GTA names its receipt; the row of a receipt without GTA has it in RECEBIMENTO.
        const Field &receb = f("ID_RECEBIMENTO_GADO");
        zerva::data::Param &p = q.paramByName(QStringLiteral("ID_RECEBIMENTO_GADO"));
        p.setDataType(zerva::data::Param::Type::Float);
        p.setValue(receb.isNull() ? f("RECEBIMENTO").value() : receb.value());
        q.open();
        // When no receipt is found, DATA_RECEBIMENTO stays null and the receipt check below then
        // passes.
        f("DATA_RECEBIMENTO").setValue(q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("DATA_RECEBIMENTO")).value());
    }
    // The checks compare whole days through anterior. A null validity counts as earlier than any
    // set date, so it fails against a set issue date.
    const Field &validade = f("DATA_VALIDADE");
    // 5.
    if (anterior(validade, f("DATA_EMISSAO"))) {
        MessageDlg(tr("Data de validade não pode ser menor que data de emissão !"), mtWarning, mbOK);
        focaNoDetalhe(QStringLiteral("DATA_VALIDADE"));
        zerva::Abort();
    }
    // 6.
    const Field &recebimento = f("DATA_RECEBIMENTO");
    if (anterior(validade, recebimento)) {
        // The receipt date appears in the message in the user's short date format.
        const QString data = zerva::data::formatDateTime(zerva::data::FormatSettings::current().shortDateFormat,
                                                         recebimento.asDateTime());
        MessageDlg(tr("Data de validade não pode ser menor que data de recebimento! ") + data + QLatin1Char('.'),
                   mtWarning, mbOK);
        focaNoDetalhe(QStringLiteral("DATA_VALIDADE"));
        zerva::Abort();
    }
    // 7. A row posted before and being corrected after a failed save is still new.
    const bool nova = DataSet.state() == DataSetState::Insert || DataSet.updateStatus() == UpdateStatus::Inserted;
    // Only new GTAs are checked against the listed slaughter date, so an existing GTA that has
    // since expired can still be changed. Example: a validity on the 9th against a DATA on the
    // 10th refuses; a validity on the 10th passes.
    if (nova && anterior(validade, f("DATA"))) {
        MessageDlg(tr("Atenção! GTA Vencida! Verifique o campo Data Validade"), mtWarning, mbOK);
        focaNoDetalhe(QStringLiteral("DATA_VALIDADE"));
        zerva::Abort();
    }
    // 8.
    if (cadastraGtaPorLote() == 0)
        f("ID_LOTE_ABATE").clear();
}

// ---------------------------------------------------------------------------------------
// Printing the DIA listing of the ticked GTAs

void TF_LotesRastreadosD7::B_PrintClick(QObject *Sender)
{
    // 1. The base lists no grid here: this window sets none of its grid references.
    TF_EntryGrid5::B_PrintClick(Sender);
    // 2. A row being edited is saved first; a save check that refuses stops the printing.
    if (MainTable->state() == DataSetState::Edit || MainTable->state() == DataSetState::Insert)
        MainTable->post();
    // 3, 4.
    zerva::db::LimpaClausulaIn(0);
    // Walks the whole table and writes the ID_GTA of each ticked row into key list 0, which was
    // cleared just before, so the list holds exactly this printing's ticks.
    MainTable->first();
    while (!MainTable->eof()) {
        if (inteiro(MainTable->fieldByName(QStringLiteral("FLAG"))) == 1)
            zerva::db::GravaClausulaIn(0, int(MainTable->fieldByName(QStringLiteral("ID_GTA")).asInteger()));
        MainTable->next();
    }
    // 5, 6.
    DiaListingReport &relatorio = *m_relacaoDia;
    relatorio.Q_Relatorio->close();
    relatorio.Q_Relatorio->open();
    // Sends the report to the screen for the preview below.
    relatorio.ppReport1.deviceType = zerva::report::Report::Device::Screen;
    // 7. The preview lives for this printing only, released however it ends.
    auto preview = std::make_unique<TF_Preview>(this);
    preview->Execute(relatorio.ppReport1);
}

// ---------------------------------------------------------------------------------------
// Selection for printing

void TF_LotesRastreadosD7::marcaLinhas(Marca marca)
{
    // Does nothing on a closed table; otherwise it leaves the cursor past the last row.
    if (!MainTable->active())
        return;
    MainTable->first();
    while (!MainTable->eof()) {
        // Only rows with a GTA number take part; receipt rows without a GTA keep their tick.
        if (!MainTable->fieldByName(QStringLiteral("NUMERO_GTA")).isNull()) {
            // A null FLAG counts as unticked.
            const bool marcada = inteiro(MainTable->fieldByName(QStringLiteral("FLAG"))) == 1;
            bool novo = marcada;
            switch (marca) {
            case Marca::Todos: novo = true; break;
            case Marca::Nenhum: novo = false; break;
            case Marca::Inverte: novo = !marcada; break;
            }
            // Writes only the rows whose tick changes, so unchanged rows are not edited.
            if (novo != marcada)
                MainTable->fieldByName(QStringLiteral("FLAG")).setValue(novo ? 1 : 0);
        }
        MainTable->next();
    }
}

void TF_LotesRastreadosD7::b_SelecionarTodosClick(QObject *)
{
    // Each selection button maps to one mode of marcaLinhas.
    marcaLinhas(Marca::Todos);
}

void TF_LotesRastreadosD7::b_DesmarcarTodosClick(QObject *)
{
    marcaLinhas(Marca::Nenhum);
}

void TF_LotesRastreadosD7::b_InverterSelecaoClick(QObject *)
{
    marcaLinhas(Marca::Inverte);
}
