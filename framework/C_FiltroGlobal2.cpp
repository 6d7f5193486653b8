/*
 * Runs a modal dialog where the user edits criteria rows (connector, field, operator, one or two
 * values) that live only in the cache of Q_Criterio, then rewrites a main query's statement from
 * them. The rows show in a hand-built control grid: one panel of label cells per visible row, with
 * the real editors laid over the current row's cells. Filtro loads the main query's field names,
 * shows the dialog, cuts the old condition part and moves the ordering part to a tail, and appends
 * one condition line per row with every value bound to a fresh parameter. The new text is first
 * tried with an always-false extra condition, and only then set on the main query, with the old
 * text and parameters put back if opening fails. The m_syncing flag, shared by the refresh and
 * sync methods, stops the editors' change signals from writing back into the row while the code
 * itself moves them.
 */
#include "framework/C_FiltroGlobal2.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/FormStatements.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DbEdit.h"
#include "ui_C_FiltroGlobal2.h"

using zerva::data::DataSetState;
using zerva::data::DataSource;
using zerva::data::Field;
using zerva::data::FieldType;
using zerva::data::Param;
using zerva::data::Query;
using zerva::data::UpdateSql;
using zerva::data::UpdateKind;

namespace {

// Unit name under which this form's statements are fetched and its update statements attached.
const QString kUnit = QStringLiteral("C_FiltroGlobal2");
// Filtro cuts the working text at the last WHERE marker and writes that marker again before its
// own first condition, so the next filtering finds and replaces the same part.
const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

// Columns of the criteria rows, in the order of the statement.
enum Column { cConector, cCampo, cOperador, cValor1, cValor2, cColumnCount };
// The column index doubles as the field index of Q_Criterio: syncEditorsFromRow calls field(c) and
// refreshPanels calls rowValue(row, c) with it.
const char *const kColumnNames[cColumnCount] = {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"};

// Geometry of a row panel of the control grid and of the cells inside it (the editors of
// the current row sit exactly over its cells).
constexpr int kPanelHeight = 27;
constexpr int kPanelWidth = 538;
constexpr int kCellTop = 3;
constexpr int kCellHeight = 21;
struct CellGeometry { int x; int width; };
// Offsets are inside a panel; panels sit at x 1, so placeEditors adds 1. VALOR1 spans x 308 to 420
// and VALOR2 starts at 424, leaving a 4-pixel gap.
constexpr CellGeometry kCells[cColumnCount] = {{4, 44}, {52, 144}, {200, 104}, {308, 112}, {424, 112}};

QStringList statement(const QString &component)
{
    return zerva::forms::formStatement(kUnit, component);
}

// The last line that contains the marker; the very first line does not count (absent: -1).
int lastLineWith(const QStringList &lines, const QString &marker)
{
    // The loop stops before index 0, so a marker only on the first line gives -1, matching the
    // callers' "> 0" tests.
    for (int i = int(lines.size()) - 1; i > 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}

QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    // Embedded quotes are doubled: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// A date typed in day/month/year order, nothing else.
std::optional<QDate> readDate(const QString &text)
{
    // The first form that yields a valid date wins; text in any other order, such as year first,
    // gives nullopt.
    for (const char *form : {"d/M/yyyy", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(form));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// A number typed either with the module's decimal comma (points then group thousands) or
// with a neutral decimal point. Whole numbers come back as integers.
std::optional<QVariant> readNumber(const QString &text)
{
    QString s = text;
    if (s.isEmpty())
        return std::nullopt;
    // With a comma, points are group marks: "1.234,5" becomes "1234,5" and then "1234.5". Without
    // a comma the point is decimal, so "1.234" reads as 1.234.
    if (s.contains(QLatin1Char(','))) {
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    // The C locale keeps the reading independent of the system locale.
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // Whole values under 9e15 in magnitude are exact in a double and become qint64, so "12,0"
    // binds as Integer 12 while "12,5" stays Float.
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QVariant(qint64(d));
    return QVariant(d);
}

QString trimmedText(const Field &f)
{
    // Null and blank both give an empty string, so callers treat them alike.
    return f.isNull() ? QString() : f.asString().trimmed();
}

} // namespace

// One panel of the control grid: the cells showing its row's values.
struct TF_FiltroGlobal2::RowPanel {
    QFrame *panel = nullptr;
    QLabel *cells[cColumnCount] = {};
};

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *owner)
    : Guarded<QDialog>(owner), ui(std::make_unique<Ui::TF_FiltroGlobal2>())
{
    build();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // The controls let go of the data source before the query goes.
    DS_Criterio->setDataSet(nullptr);
}

// Sorted alphabetically for the operator combo; "MAIOR" comes before "MAIOR IGUAL" because it is a
// prefix.
QStringList TF_FiltroGlobal2::operators()
{
    QStringList ops{QStringLiteral("IGUAL"),      QStringLiteral("DIFERENTE"),   QStringLiteral("MAIOR"),
                    QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"),      QStringLiteral("MENOR IGUAL"),
                    QStringLiteral("INICIADO"),   QStringLiteral("FINALIZADO"),  QStringLiteral("CONTENDO"),
                    QStringLiteral("ENTRE"),      QStringLiteral("NULO"),        QStringLiteral("DENTRO")};
    std::sort(ops.begin(), ops.end());
    return ops;
}

void TF_FiltroGlobal2::build()
{
    ui->setupUi(this);

    // Single fixed border, centred (a dialog centres itself on its owner).
    setFixedSize(size());
    setSizeGripEnabled(false);
    // Only title, system menu and close button; no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    zerva::ui::applyToolStripLook(ui->Panel_ToolBar);
    zerva::ui::applyToolStripLook(ui->ToolBar1);
    zerva::ui::applyToolButtonLook(ui->B_OK1, QStringLiteral("ok"));
    zerva::ui::applyToolButtonLook(ui->B_Cancela1, QStringLiteral("cancel"));
    zerva::ui::connectGuarded(ui->B_OK1, &QToolButton::clicked, this, [this] { B_OK1Click(ui->B_OK1); });
    zerva::ui::connectGuarded(ui->B_Cancela1, &QToolButton::clicked, this, [this] { B_Cancela1Click(ui->B_Cancela1); });

    // The criteria rows: a statement without rows and comment-only update statements, so
    // that rows exist in the cache only.
    Q_Criterio = new Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setDatabaseName(QStringLiteral("Data_base"));
    Q_Criterio->setSql(statement(QStringLiteral("Q_Criterio")));
    Upd_Criterio = zerva::forms::attachUpdateSql(Q_Criterio, QStringLiteral("Upd_Criterio"), kUnit);
    // Each new row gets its defaults from Q_CriterioAfterInsert.
    Q_Criterio->afterInsert = [this](Query &q) { Q_CriterioAfterInsert(q); };
    DS_Criterio = new DataSource(Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));

    // Pick-only lists; their items are data, never translated.
    ui->DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    ui->DBComboBox2->addItems(operators());
    // Non-editable combos with no index show nothing until syncEditorsFromRow finds the row's
    // value.
    for (QComboBox *c : {ui->DBComboBox3, ui->DBComboBox1, ui->DBComboBox2}) {
        c->setEditable(false);
        c->setCurrentIndex(-1);
    }
    // The value edits bind directly to the data source fields; the combos are written only through
    // storeEditor.
    ui->DBEdit1->setDataSource(DS_Criterio);
    ui->DBEdit1->setDataField(QStringLiteral("VALOR1"));
    ui->DBEdit2->setDataSource(DS_Criterio);
    ui->DBEdit2->setDataField(QStringLiteral("VALOR2"));

    // Each combo change is stored into its column; storeEditor ignores changes made while
    // m_syncing is set.
    zerva::ui::connectGuarded(ui->DBComboBox3, &QComboBox::currentIndexChanged, this,
                              [this] { storeEditor(cConector, ui->DBComboBox3->currentText()); });
    zerva::ui::connectGuarded(ui->DBComboBox1, &QComboBox::currentIndexChanged, this,
                              [this] { storeEditor(cCampo, ui->DBComboBox1->currentText()); });
    // The operator handler also checks m_syncing, because DBComboBox2Change clears values and must
    // not run when the code itself sets the index.
    zerva::ui::connectGuarded(ui->DBComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (m_syncing)
            return;
        storeEditor(cOperador, ui->DBComboBox2->currentText());
        DBComboBox2Change(ui->DBComboBox2);
    });
    ui->DBEdit1->installEventFilter(this);
    ui->DBEdit2->installEventFilter(this);

    // Navigator: insert and delete only; deleting asks nothing.
    zerva::ui::connectGuarded(ui->NavInsert, &QToolButton::clicked, this, [this] {
        if (!Q_Criterio->active())
            Q_Criterio->open();
        Q_Criterio->insert();
    });
    zerva::ui::connectGuarded(ui->NavDelete, &QToolButton::clicked, this, [this] {
        if (!Q_Criterio->active())
            return;
        // A row still being inserted is cancelled rather than deleted; an empty set is left alone.
        if (Q_Criterio->state() == DataSetState::Insert)
            Q_Criterio->cancel();
        else if (!Q_Criterio->isEmpty())
            Q_Criterio->deleteRecord();
    });

    buildRowPanels();
    // refreshPanels sets the value while m_syncing is on, so this handler only reacts to the
    // user's scrolling.
    zerva::ui::connectGuarded(ui->DBCtrlGrid1ScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_topRow = value;
        // As a control grid does, scrolling carries the current record along.
        const int cur = Q_Criterio->active() ? Q_Criterio->recNo() - 1 : -1;
        // With 5 visible rows, current row 0 and a scroll to top 3, the record becomes recNo 4
        // (row 3). A current row below the window moves to the last visible row, recNo top + 5.
        if (cur >= 0 && (cur < m_topRow || cur >= m_topRow + visibleRowCount()))
            Q_Criterio->setRecNo(cur < m_topRow ? m_topRow + 1 : m_topRow + visibleRowCount());
        refreshPanels();
    });

    // Every data source signal redraws both the editors and the panels; the call at the end draws
    // the empty state.
    auto refreshAll = [this] { syncEditorsFromRow(); refreshPanels(); };
    zerva::ui::connectGuarded(DS_Criterio, &DataSource::dataChanged, this, refreshAll);
    zerva::ui::connectGuarded(DS_Criterio, &DataSource::currentChanged, this, refreshAll);
    zerva::ui::connectGuarded(DS_Criterio, &DataSource::recordChanged, this, refreshAll);
    zerva::ui::connectGuarded(DS_Criterio, &DataSource::rowInserted, this, refreshAll);
    zerva::ui::connectGuarded(DS_Criterio, &DataSource::rowRemoved, this, refreshAll);
    zerva::ui::connectGuarded(DS_Criterio, &DataSource::stateChanged, this, refreshAll);
    refreshAll();
}

void TF_FiltroGlobal2::buildRowPanels()
{
    for (int i = 0; i < visibleRowCount(); ++i) {
        auto p = std::make_unique<RowPanel>();
        p->panel = new QFrame(ui->DBCtrlGrid1);
        p->panel->setObjectName(QStringLiteral("DBCtrlGrid1Panel%1").arg(i + 1));
        // Panels stack 27 pixels apart: panel i = 2 sits at y 55.
        p->panel->setGeometry(1, 1 + i * kPanelHeight, kPanelWidth, kPanelHeight);
        p->panel->setFrameShape(QFrame::NoFrame);
        p->panel->setAutoFillBackground(true);
        // The filter on panels and cells lets eventFilter turn a click into a change of current
        // row.
        p->panel->installEventFilter(this);
        for (int c = 0; c < cColumnCount; ++c) {
            auto *cell = new QLabel(p->panel);
            cell->setObjectName(QStringLiteral("DBCtrlGrid1Panel%1%2").arg(i + 1).arg(QLatin1String(kColumnNames[c])));
            cell->setGeometry(kCells[c].x, kCellTop, kCells[c].width, kCellHeight);
            cell->setFrameShape(QFrame::StyledPanel);
            cell->setFrameShadow(QFrame::Sunken);
            cell->setAutoFillBackground(true);
            cell->setBackgroundRole(QPalette::Base);
            // Values show as typed and are never read as rich text.
            cell->setTextFormat(Qt::PlainText);
            cell->installEventFilter(this);
            p->cells[c] = cell;
        }
        m_panels.push_back(std::move(p));
    }
    // The editors of the current row lie over the panels.
    for (QWidget *w : {static_cast<QWidget *>(ui->DBComboBox3), static_cast<QWidget *>(ui->DBComboBox1),
                       static_cast<QWidget *>(ui->DBComboBox2), static_cast<QWidget *>(ui->DBEdit1),
                       static_cast<QWidget *>(ui->DBEdit2)})
        w->raise();
    ui->DBCtrlGrid1ScrollBar->raise();
}

void TF_FiltroGlobal2::syncEditorsFromRow()
{
    // Setting the combos' indexes emits currentIndexChanged, which must not store back into the
    // row.
    m_syncing = true;
    const bool hasRow = Q_Criterio->active() && !Q_Criterio->isEmpty();
    QComboBox *const combos[] = {ui->DBComboBox3, ui->DBComboBox1, ui->DBComboBox2};
    for (int c = cConector; c <= cOperador; ++c) {
        QComboBox *combo = combos[c];
        const QString value = hasRow ? trimmedText(Q_Criterio->field(c)) : QString();
        // A value missing from the combo's list gives index -1, a blank combo.
        const int index = value.isEmpty() ? -1 : combo->findText(value);
        // The index is set only when it differs, so no needless change signal is emitted.
        if (combo->currentIndex() != index)
            combo->setCurrentIndex(index);
    }
    m_syncing = false;
}

void TF_FiltroGlobal2::storeEditor(int column, const QString &text)
{
    // Skips while syncing or when there is no row. An unchanged value returns before edit(), so
    // the set is not put in edit mode for nothing.
    if (m_syncing || !Q_Criterio->active() || Q_Criterio->isEmpty())
        return;
    Field &f = Q_Criterio->field(column);
    if (trimmedText(f) == text)
        return;
    if (!DS_Criterio->edit())
        return;
    f.setAsString(text);
}

void TF_FiltroGlobal2::refreshPanels()
{
    // setValue on the scroll bar emits valueChanged; m_syncing keeps that handler from moving the
    // record.
    m_syncing = true;
    const int count = Q_Criterio->active() ? Q_Criterio->recordCount() : 0;
    const int cur = Q_Criterio->active() ? Q_Criterio->recNo() - 1 : -1;
    const int rows = visibleRowCount();
    // Keep the current row in view.
    if (cur >= 0 && cur < m_topRow)
        m_topRow = cur;
    if (cur >= m_topRow + rows)
        m_topRow = cur - rows + 1;
    // The clamp stops top past count - rows, so the last page is full whenever there are enough
    // rows.
    m_topRow = std::max(0, std::min(m_topRow, std::max(0, count - rows)));
    ui->DBCtrlGrid1ScrollBar->setRange(0, std::max(0, count - rows));
    ui->DBCtrlGrid1ScrollBar->setPageStep(rows);
    ui->DBCtrlGrid1ScrollBar->setValue(m_topRow);

    for (int i = 0; i < rows; ++i) {
        RowPanel &p = *m_panels[size_t(i)];
        const int row = m_topRow + i;
        const bool filled = row < count;
        // The current row's panel is highlighted with Midlight.
        p.panel->setBackgroundRole(row == cur ? QPalette::Midlight : QPalette::Window);
        for (int c = 0; c < cColumnCount; ++c) {
            // Panels past the last row hide their cells but stay, so the grid keeps its height.
            p.cells[c]->setVisible(filled);
            // rowValue reads by index, so drawing the panels never moves the current record.
            p.cells[c]->setText(filled ? Q_Criterio->rowValue(row, c).toString().trimmed() : QString());
        }
    }
    m_syncing = false;
    placeEditors();
}

void TF_FiltroGlobal2::placeEditors()
{
    const int cur = Q_Criterio->active() ? Q_Criterio->recNo() - 1 : -1;
    // Editors show only while the current row is inside the visible window.
    const bool show = cur >= m_topRow && cur < m_topRow + visibleRowCount();
    QWidget *editors[cColumnCount] = {ui->DBComboBox3, ui->DBComboBox1, ui->DBComboBox2, ui->DBEdit1, ui->DBEdit2};
    for (int c = 0; c < cColumnCount; ++c) {
        if (show)
            editors[c]->setGeometry(1 + kCells[c].x, 1 + (cur - m_topRow) * kPanelHeight + kCellTop,
                                    kCells[c].width, kCellHeight);
        editors[c]->setVisible(show);
    }
    // Delete needs a row; insert always works, since it opens the cache itself.
    ui->NavDelete->setEnabled(Q_Criterio->active() && !Q_Criterio->isEmpty());
    ui->NavInsert->setEnabled(true);
}

void TF_FiltroGlobal2::setReadOnlyLook(QLineEdit *edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    // Read-only is also shown by the cursor, since the edit's look does not otherwise change.
    edit->setCursor(readOnly ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::loadFieldList(Query *MTable)
{
    // Clearing and refilling the field combo fires index changes; m_syncing keeps them from
    // blanking the current row's CAMPO.
    m_syncing = true;
    ui->DBComboBox1->clear();
    ui->DBComboBox1->addItems(MTable->fieldNames());
    ui->DBComboBox1->setCurrentIndex(-1);
    m_syncing = false;
    // The main query's first field becomes the default CAMPO of new rows; no fields means no
    // default.
    CampoDefault = MTable->fieldCount() > 0 ? MTable->field(0).fieldName() : QString();
    // Re-finds the current row's field in the new list.
    syncEditorsFromRow();
}

bool TF_FiltroGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // These two branches do not consume the event, so the edit still gets its click.
    if (watched == ui->DBEdit1 && t == QEvent::MouseButtonPress) {
        zerva::ui::guarded([&] { DBEdit1Click(ui->DBEdit1); }, this);
    } else if (watched == ui->DBEdit2
               && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::FocusIn)) {
        zerva::ui::guarded([&] { DBEdit2Click(ui->DBEdit2); }, this);
    } else if (t == QEvent::MouseButtonPress) {
        // A click on a panel (or its cells) makes its row the current one.
        for (int i = 0; i < int(m_panels.size()); ++i) {
            RowPanel &p = *m_panels[size_t(i)];
            bool hit = watched == p.panel;
            for (QLabel *cell : p.cells)
                hit = hit || watched == cell;
            if (!hit)
                continue;
            // Panel i shows row m_topRow + i. Clicks on empty panels past the last row change
            // nothing, but are still consumed.
            const int row = m_topRow + i;
            zerva::ui::guarded([&] {
                if (Q_Criterio->active() && row < Q_Criterio->recordCount())
                    Q_Criterio->setRecNo(row + 1);
            }, this);
            return true;
        }
    }
    return Guarded<QDialog>::eventFilter(watched, event);
}

void TF_FiltroGlobal2::changeEvent(QEvent *event)
{
    // Only retranslates the widgets from setupUi; the list items are data and stay as they are.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    Guarded<QDialog>::changeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Handlers

void TF_FiltroGlobal2::B_OK1Click(QObject *)
{
    // The row being edited counts: a post it refuses keeps the dialog open.
    if (Q_Criterio->active())
        Q_Criterio->checkBrowseMode();
    // Reached only when checkBrowseMode returns; a refused post leaves the dialog open, as the
    // comment above says.
    done(zerva::ui::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject *)
{
    done(zerva::ui::mrCancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(Query &DataSet)
{
    // New rows default to connector E and operator IGUAL; a blank CAMPO takes the main query's
    // first field.
    DataSet.fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    DataSet.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    Field &campo = DataSet.fieldByName(QStringLiteral("CAMPO"));
    if (trimmedText(campo).isEmpty() && !CampoDefault.isEmpty())
        campo.setAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBEdit1Click(QObject *)
{
    // Evaluated on click, not when the operator changes: VALOR1 is read-only only for NULO.
    const bool nulo = Q_Criterio->active() && !Q_Criterio->isEmpty()
                      && trimmedText(Q_Criterio->fieldByName(QStringLiteral("OPERADOR"))) == QLatin1String("NULO");
    setReadOnlyLook(ui->DBEdit1, nulo);
}

void TF_FiltroGlobal2::DBEdit2Click(QObject *)
{
    // VALOR2 is editable only for ENTRE.
    const bool entre = Q_Criterio->active() && !Q_Criterio->isEmpty()
                       && trimmedText(Q_Criterio->fieldByName(QStringLiteral("OPERADOR"))) == QLatin1String("ENTRE");
    setReadOnlyLook(ui->DBEdit2, !entre);
}

void TF_FiltroGlobal2::DBComboBox2Change(QObject *)
{
    if (!Q_Criterio->active() || Q_Criterio->isEmpty())
        return;
    const QString op = ui->DBComboBox2->currentText();
    const bool nulo = op == QLatin1String("NULO");
    // ENTRE keeps both values.
    if (op == QLatin1String("ENTRE"))
        return;
    Field &valor1 = Q_Criterio->fieldByName(QStringLiteral("VALOR1"));
    Field &valor2 = Q_Criterio->fieldByName(QStringLiteral("VALOR2"));
    // Edit mode is entered only when something is to be cleared. For example, IGUAL with VALOR2
    // "5" clears only VALOR2, and NULO also clears VALOR1.
    if ((nulo && !valor1.isNull()) || !valor2.isNull()) {
        if (!DS_Criterio->edit())
            return;
        if (nulo)
            valor1.clear();
        valor2.clear();
    }
}

// ---------------------------------------------------------------------------------------
// Filtering

namespace {

// The condition lines built from the criteria rows and the parameters they use.
struct Criteria {
    // lines begins with the WHERE marker and "WHERE " once a row is accepted; valid turns false
    // for good after any rejected row.
    QStringList lines;
    std::vector<Param> params;
    bool valid = true;
};

// Puts the values into the parameters of q: the criteria's own, and the main query's
// saved values for the names that remain in the text.
void setParameters(Query &q, const std::vector<Param> &saved, const std::vector<Param> &criteria)
{
    // Names match case-insensitively, and a criteria parameter wins over a saved one of the same
    // name. A parameter with no match keeps its current value.
    for (int i = 0; i < q.paramCount(); ++i) {
        Param &p = q.param(i);
        const QString name = p.name().toUpper();
        auto byName = [&](const Param &s) { return s.name().toUpper() == name; };
        auto c = std::find_if(criteria.begin(), criteria.end(), byName);
        if (c != criteria.end()) {
            p = *c;
            continue;
        }
        auto s = std::find_if(saved.begin(), saved.end(), byName);
        if (s != saved.end())
            p = *s;
    }
}

} // namespace

// Only zerva::Exception counts as an invalid statement; any other exception leaves the query open
// and propagates.
bool TF_FiltroGlobal2::TestaCriterio(Query *Query)
{
    // The test tells valid from invalid: the database's refusal is the answer, not an error.
    try {
        Query->open();
        Query->close();
        return true;
    } catch (const zerva::Exception &) {
        Query->close();
        return false;
    }
}

void TF_FiltroGlobal2::Filtro(Query *MTable)
{
    // The saved values live only while this filtering runs, whatever ends it.
    std::vector<Param> saved;
    // The guard clears ParametersValues and the saved copies on every exit: cancel, refusal,
    // success or exception.
    struct ClearSaved {
        TF_FiltroGlobal2 *self;
        std::vector<Param> *saved;
        ~ClearSaved() { self->ParametersValues.clear(); saved->clear(); }
    } clearSaved{this, &saved};

    // 1. The field list and the default field.
    loadFieldList(MTable);

    // 2. The main query's parameter values.
    ParametersValues.clear();
    // ParametersValues keeps only the values, in parameter order; saved keeps whole parameters so
    // they can be put back by name.
    for (int i = 0; i < MTable->paramCount(); ++i) {
        ParametersValues << MTable->param(i).value();
        saved.push_back(MTable->param(i));
    }

    // 3. Working copy of the text and an empty tail.
    QStringList working = MTable->sql();
    QStringList tail;

    // 4. The dialog, from the first criteria row.
    if (!Q_Criterio->active())
        Q_Criterio->open();
    Q_Criterio->first();
    OK = false;
    // Cancelling leaves the main query untouched.
    if (zerva::ui::ShowModal(this) != zerva::ui::mrOk)
        return;
    // Posts any row still being edited so the loop below reads it.
    Q_Criterio->checkBrowseMode();

    // 5.-7. The ordering part goes to the tail; the old condition part goes away.
    const int wherePos = lastLineWith(working, kWhereMarker);
    const int orderPos = lastLineWith(working, kOrderMarker);
    if (orderPos > 0) {
        tail = working.mid(orderPos);
        working = working.mid(0, orderPos);
    }
    if (wherePos > 0 && wherePos < working.size())
        working = working.mid(0, wherePos);

    // 8. One line per criterion, every value a parameter of its own.
    QStringList taken;
    for (const Param &p : saved)
        taken << p.name().toUpper();
    int serial = 0;
    Criteria criteria;
    // Returns ":" plus the new name, ready to paste into the condition.
    auto newParam = [&](const QVariant &value, Param::Type type) {
        QString name;
        do
            name = QStringLiteral("FILTRO_%1").arg(++serial);
        while (taken.contains(name));
        Param p(name);
        switch (type) {
        case Param::Type::String: p.setAsString(value.toString()); break;
        case Param::Type::Date: p.setAsDate(value.toDate()); break;
        case Param::Type::Integer: p.setAsInteger(value.toLongLong()); break;
        default: p.setAsFloat(value.toDouble()); break;
        }
        criteria.params.push_back(p);
        return QLatin1Char(':') + name;
    };

    // The walk over the rows is not shown; the current row is back afterwards.
    Q_Criterio->disableControls();
    // On any exit the current row is sought again by bookmark and the controls are enabled again.
    struct Restore {
        Query *q;
        Query::Bookmark position;
        ~Restore()
        {
            try {
                q->gotoBookmark(position);
            } catch (...) {
                // Only the position is lost.
            }
            q->enableControls();
        }
    } restore{Q_Criterio, Q_Criterio->bookmark()};
    bool firstRow = true;
    for (Q_Criterio->first(); !Q_Criterio->eof(); Q_Criterio->next()) {
        const QString conector = trimmedText(Q_Criterio->fieldByName(QStringLiteral("CONECTOR")));
        const QString campo = trimmedText(Q_Criterio->fieldByName(QStringLiteral("CAMPO")));
        const QString op = trimmedText(Q_Criterio->fieldByName(QStringLiteral("OPERADOR")));
        const QString valor1 = trimmedText(Q_Criterio->fieldByName(QStringLiteral("VALOR1")));
        const QString valor2 = trimmedText(Q_Criterio->fieldByName(QStringLiteral("VALOR2")));

        // Only the main query's own fields are named in the text.
        const Field *field = MTable->findField(campo);
        // An unknown field rejects the row but the loop goes on; the filter is refused later as a
        // whole.
        if (!field) {
            criteria.valid = false;
            continue;
        }
        const FieldType type = field->dataType();

        // A value typed by the user, read by the class of the field: the parameter's name,
        // or nothing when it is not a value of that class.
        auto value = [&](const QString &text) -> std::optional<QString> {
            if (type == FieldType::String)
                return newParam(text, Param::Type::String);
            if (type == FieldType::DateTime) {
                const std::optional<QDate> d = readDate(text);
                if (!d) {
                    zerva::ui::MessageDlg(tr("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), zerva::ui::mtError,
                                          zerva::ui::mbOK);
                    zerva::Abort();
                }
                return newParam(*d, Param::Type::Date);
            }
            const std::optional<QVariant> n = readNumber(text);
            if (!n)
                return std::nullopt;
            // Whole numbers bind as Integer, others as Float.
            return newParam(*n, n->typeId() == QMetaType::LongLong ? Param::Type::Integer : Param::Type::Float);
        };

        QString condition;
        const QString name = quotedIdentifier(field->fieldName());
        static const QHash<QString, QString> comparisons{
            {QStringLiteral("IGUAL"), QStringLiteral("=")},         {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
            {QStringLiteral("MAIOR"), QStringLiteral(">")},         {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},
            {QStringLiteral("MENOR"), QStringLiteral("<")},         {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")}};
        std::optional<QString> p1, p2;
        if (comparisons.contains(op)) {
            p1 = value(valor1);
            // An unreadable value leaves p1 empty, so the row is rejected below despite the
            // half-built condition.
            condition = name + QLatin1Char(' ') + comparisons.value(op) + QLatin1Char(' ') + p1.value_or(QString());
        } else if (op == QLatin1String("INICIADO") || op == QLatin1String("FINALIZADO")
                   || op == QLatin1String("CONTENDO")) {
            // For value AB, INICIADO gives "AB%", FINALIZADO "%AB" and CONTENDO "%AB%". On a
            // numeric field readNumber fails on %, so the row is rejected.
            const QString pattern = (op == QLatin1String("INICIADO") ? QString() : QStringLiteral("%")) + valor1
                                    + (op == QLatin1String("FINALIZADO") ? QString() : QStringLiteral("%"));
            p1 = value(pattern);
            condition = name + QLatin1String(" LIKE ") + p1.value_or(QString());
        } else if (op == QLatin1String("ENTRE")) {
            p1 = value(valor1);
            p2 = value(valor2);
            // Both bounds must read, or the row is rejected.
            if (!p2)
                p1.reset();
            condition = name + QLatin1String(" BETWEEN ") + p1.value_or(QString()) + QLatin1String(" AND ")
                        + p2.value_or(QString());
        } else if (op == QLatin1String("NULO")) {
            // NULO binds nothing; the empty string only marks the row as accepted.
            p1 = QString();
            condition = name + QLatin1String(" IS NULL");
        } else if (op == QLatin1String("DENTRO")) {
            QStringList list;
            p1 = QString();
            // "1, 2,3" gives IN (:FILTRO_1, :FILTRO_2, :FILTRO_3); one unreadable element rejects
            // the row. An empty VALOR1 still yields one element.
            for (const QString &element : valor1.split(QLatin1Char(','))) {
                const std::optional<QString> p = value(element.trimmed());
                if (!p)
                    p1.reset();
                list << p.value_or(QString());
            }
            condition = name + QLatin1String(" IN (") + list.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        // Any operator outside the known list, blank included, also lands here with p1 empty.
        if (!p1) {
            criteria.valid = false;
            continue;
        }

        // The first accepted row's connector is ignored. Later rows use OR only for "OU"; any
        // other connector gives AND.
        if (firstRow) {
            criteria.lines << kWhereMarker << QStringLiteral("WHERE ");
            criteria.lines << condition;
        } else {
            criteria.lines << (conector == QLatin1String("OU") ? QStringLiteral("OR ") : QStringLiteral("AND "))
                                  + condition;
        }
        firstRow = false;
    }
    working << criteria.lines;

    // 9. The new statement is tried without reading rows.
    bool valid = criteria.valid;
    if (valid) {
        // The test runs on the main query's database, under its name and its object when there is
        // one.
        Query QryTeste;
        QryTeste.setObjectName(QStringLiteral("QryTeste"));
        QryTeste.setDatabaseName(MTable->databaseName());
        if (MTable->database())
            QryTeste.setDatabase(MTable->database());
        QStringList test = working;
        // The always-false condition lets opening check the text while reading no rows. With no
        // criteria it must start its own WHERE; the ordering tail is left out.
        test << (criteria.lines.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
        QryTeste.setSql(test);
        // The test gets the same parameter values the main query will get.
        setParameters(QryTeste, saved, criteria.params);
        valid = TestaCriterio(&QryTeste);
    }

    // 10. Applied only when valid; the main query stays as it was otherwise.
    auto refuse = [this] {
        zerva::ui::MessageDlg(tr("Erro no Critério de Seleção!"), zerva::ui::mtError, zerva::ui::mbOK);
    };
    if (!valid) {
        refuse();
        return;
    }
    // Old text and active state are kept so that a failed open can be undone.
    const QStringList oldSql = MTable->sql();
    const bool wasActive = MTable->active();
    auto restoreMainQuery = [&] {
        MTable->setSql(oldSql);
        // An empty criteria list puts back only the saved values.
        setParameters(*MTable, saved, {});
        if (wasActive) {
            try {
                MTable->open();
            } catch (...) {
                // The first error is the one that counts.
            }
        }
    };
    try {
        // Conditions go before the ordering tail, as the statement needs.
        MTable->setSql(working + tail);
        setParameters(*MTable, saved, criteria.params);
        MTable->open();
    } catch (const zerva::Exception &) {
        // The test reads no row, and an engine need not evaluate a condition on rows it
        // never reads: what it refuses only now is an invalid criterion all the same.
        restoreMainQuery();
        refuse();
        return;
    } catch (...) {
        restoreMainQuery();
        throw;
    }
    // Set only after the new statement opened.
    OK = true;
}
