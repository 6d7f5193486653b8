#include "lots/U_LotesRastreadosD7Detalhe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "lots/EditorHelpers.h"
#include "lots/Features.h"
#include "lots/LotsForms.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7DetalheDia.h"
#include "lots/BotaoDesclassificaLote.h"
#include "lots/BotaoImportaPreSumario.h"
#include "lots/VerificacoesDesclassificacao.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "db/U_ZERVA.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "framework/FormStatements.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbCheckBox.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "platform/ui/data/DbRadioGroup.h"
#include "platform/ui/data/DbText.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using zerva::data::DataSetState;
using zerva::data::DataSource;
using zerva::data::Field;
using zerva::data::Param;
using zerva::data::Query;
using zerva::lots::focusIfPossible;
using zerva::lots::inEditing;
using zerva::lots::setNumber;
using zerva::ui::DbEdit;
using zerva::ui::MessageDlg;
using zerva::ui::mbOK;
using zerva::ui::mtInformation;

TF_LotesRastreadosD7Detalhe *F_LotesRastreadosD7Detalhe = nullptr;

namespace {

const QString kUnit = QStringLiteral("U_LotesRastreadosD7Detalhe");

QStringList statement(const QString &component)
{
    zerva::lots::lotsForms();
    return zerva::forms::formStatement(kUnit, component);
}

// Keys of one control seen before the control: the handler returns true to swallow a key.
class KeyFilter : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent *)>;
    KeyFilter(QWidget *control, Handler handler) : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        bool swallow = false;
        zerva::ui::guarded([&] { swallow = m_handler(static_cast<QKeyEvent *>(event)); }, watched);
        return swallow;
    }

private:
    Handler m_handler;
};

// The closing marks of the GTA as stored, column and value; none when there is no such GTA.
std::vector<std::pair<QString, QVariant>> marcasGravadas(const QVariant &idGta)
{
    QStringList colunas;
    const auto linhas = zerva::db::dataBase().select(statement(QStringLiteral("MarcasFechamento")).join(QLatin1Char('\n')),
                                                     {{QStringLiteral("ID_GTA"), idGta}}, &colunas);
    std::vector<std::pair<QString, QVariant>> marcas;
    if (!linhas.isEmpty())
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas.emplace_back(colunas[i], linhas.first()[i]);
    return marcas;
}

// Pages made current by the program do not load the DIA page.
struct PaginaPorCodigo {
    explicit PaginaPorCodigo(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~PaginaPorCodigo() { m_flag = m_old; }
    bool &m_flag;
    bool m_old;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Creation

TF_LotesRastreadosD7Detalhe::TF_LotesRastreadosD7Detalhe(QWidget *parent)
    : TF_LotesRastreadosD7Detalhe(parent, Inherited{})
{
    FormCreate(this);
}

TF_LotesRastreadosD7Detalhe::TF_LotesRastreadosD7Detalhe(QWidget *parent, Inherited)
    : TF_DetailGrid5(parent, Inherited{}), pastaDoHost(QCoreApplication::applicationDirPath())
{
    F_LotesRastreadosD7Detalhe = this;
    build();
}

TF_LotesRastreadosD7Detalhe::~TF_LotesRastreadosD7Detalhe()
{
    FormDestroy(this);
    if (F_LotesRastreadosD7Detalhe == this)
        F_LotesRastreadosD7Detalhe = nullptr;
}

void TF_LotesRastreadosD7Detalhe::build()
{
    setObjectName(QStringLiteral("F_LotesRastreadosD7Detalhe"));
    ui = std::make_unique<Ui::TF_LotesRastreadosD7Detalhe>();
    auto *client = new QWidget(this);
    ui->setupUi(client);
    addToClientArea(client);

    // Window: client area 992 x 577 (the base's fixed border stays, so the base's fixed
    // 525 x 347 must give way), system menu, minimise and maximise.
    setFixedSize(992, 577);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    // Own tool bar buttons, after those of the base.
    const std::pair<QToolButton *, const char *> own[] = {
        {ui->b_Desclassifica, "disqualify"}, {ui->B_ImportarPreSumario, "import"}, {ui->btnFechar, "close"}};
    for (const auto &[button, icon] : own) {
        zerva::ui::applyToolButtonLook(button, QString::fromLatin1(icon));
        addToToolBar(button);
        button->show();
    }
    ui->ToolButtons->hide();

    // Header settings.
    ui->DBEdit34->setCharCase(zerva::ui::CharCase::Upper);
    ui->DBEdit35->setCharCase(zerva::ui::CharCase::Upper);
    ui->DBRadioGroup3->setColumns(2);
    ui->DBRadioGroup3->setValues({QStringLiteral("011995"), QStringLiteral("072006")});
    for (zerva::ui::DbRadioGroup *g : {ui->DBRadioGroup1, ui->DBRadioGroup2}) {
        g->setColumns(5);
        g->setValues({QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("O"), QStringLiteral("E"),
                      QStringLiteral("L")});
    }
    ui->Panel4->hide();

    // Queries of the editor.
    Q_Pesquisa = new Query(this);
    Q_Pesquisa->setObjectName(QStringLiteral("Q_Pesquisa"));
    Q_LoteAbate = new Query(this);
    Q_LoteAbate->setObjectName(QStringLiteral("Q_LoteAbate"));
    Q_LoteAbate->setSql(statement(QStringLiteral("Q_LoteAbate")));
    Q_LoteAbate->paramByName(QStringLiteral("ID_RECEBIMENTO_GADO")).setDataType(Param::Type::Float);
    Q_LoteAbate->paramByName(QStringLiteral("DATA_ABATE")).setDataType(Param::Type::Date);
    Q_LoteAbate->paramByName(QStringLiteral("ID_GTA")).setDataType(Param::Type::Float);
    DS_LoteAbate = new DataSource(Q_LoteAbate, this);
    DS_LoteAbate->setObjectName(QStringLiteral("DS_LoteAbate"));
    ui->cmbSeqLote->setListField(QStringLiteral("SEQUENCIA"));
    ui->cmbSeqLote->setKeyField(QStringLiteral("ID_LOTE_ABATE"));
    ui->cmbSeqLote->setListSource(DS_LoteAbate);

    Q_Transsacao = new Query(this);
    Q_Transsacao->setObjectName(QStringLiteral("Q_Transsacao"));
    Q_Transsacao->setSql(statement(QStringLiteral("Q_Transsacao")));
    Q_VerificaLoteIniciado = new Query(this);
    Q_VerificaLoteIniciado->setObjectName(QStringLiteral("Q_VerificaLoteIniciado"));
    Q_VerificaLoteIniciado->setSql(statement(QStringLiteral("Q_VerificaLoteIniciado")));
    Q_VerificaLoteIniciado->paramByName(QStringLiteral("id_gta")).setDataType(Param::Type::Float);

    Q_Motivos = new Query(this);
    Q_Motivos->setObjectName(QStringLiteral("Q_Motivos"));
    Q_Motivos->setSql(statement(QStringLiteral("Q_Motivos")));
    Q_Motivos->paramByName(QStringLiteral("id_gta")).setDataType(Param::Type::Float);
    DS_Motivos = new DataSource(Q_Motivos, this);
    DS_Motivos->setObjectName(QStringLiteral("DS_Motivos"));

    Q_Rastreabilidade = new Query(this);
    Q_Rastreabilidade->setObjectName(QStringLiteral("Q_Rastreabilidade"));
    Q_Rastreabilidade->setSql(statement(QStringLiteral("Q_Rastreabilidade")));
    Q_Rastreabilidade->paramByName(QStringLiteral("ID_RECEBIMENTO_GADO")).setDataType(Param::Type::Float);

    // The DIA page, over the controls of its page.
    paginaDia = new PaginaDia(*this, *ui, {PopupMenu2, Adiciona1, Modifica1, Exclui1}, this);
    // Motive grid: read-only.
    ui->grdMotivo->setDataSource(DS_Motivos);
    ui->grdMotivo->setEditable(false);
    zerva::ui::setPopupMenu(ui->grdMotivo, PopupMenu2);
    buildGridColumns();

    // Handlers.
    using zerva::ui::connectGuarded;
    connectGuarded(ui->b_Nota, &QToolButton::clicked, this, [this] { b_NotaClick(ui->b_Nota); });
    connectGuarded(ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(ui->SpeedButton1); });
    connectGuarded(ui->DBRadioGroup3, &zerva::ui::DbRadioGroup::clicked, this,
                   [this] { DBRadioGroup3Click(ui->DBRadioGroup3); });
    connectGuarded(ui->cmbSeqLote, &zerva::ui::DbLookupComboBox::clicked, this,
                   [this] { cmbSeqLoteCloseUp(ui->cmbSeqLote); });
    connectGuarded(ui->btnFechar, &QToolButton::clicked, this, [this] { btnFecharClick(ui->btnFechar); });
    connectGuarded(ui->b_Desclassifica, &QToolButton::clicked, this,
                   [this] { b_DesclassificaClick(ui->b_Desclassifica); });
    connectGuarded(ui->B_ImportarPreSumario, &QToolButton::clicked, this,
                   [this] { B_ImportarPreSumarioClick(ui->B_ImportarPreSumario); });
    connectGuarded(ui->PageControlGTA, &QTabWidget::currentChanged, this, [this] {
        // Only a page the user selects loads; pages made current by the program do not.
        if (!m_paginaPorCodigo)
            PageControlGTAChange(ui->PageControlGTA);
    });

    ui->DBEdit19->setOnExit([this](QWidget *s) { DBEdit19Exit(s); });
    ui->DBEdit35->setOnExit([this](QWidget *s) { DBEdit35Exit(s); });
    using Self = TF_LotesRastreadosD7Detalhe;
    const std::pair<DbEdit *, void (Self::*)(QObject *)> faixas[] = {
        {ui->DBEdit3, &Self::DBEdit3Exit},  {ui->DBEdit4, &Self::DBEdit4Exit},  {ui->DBEdit5, &Self::DBEdit5Exit},
        {ui->DBEdit6, &Self::DBEdit6Exit},  {ui->DBEdit7, &Self::DBEdit7Exit},  {ui->DBEdit8, &Self::DBEdit8Exit},
        {ui->DBEdit9, &Self::DBEdit9Exit},  {ui->DBEdit10, &Self::DBEdit10Exit},
        {ui->DBEdit12, &Self::DBEdit3Exit}, {ui->DBEdit15, &Self::DBEdit4Exit}, {ui->DBEdit16, &Self::DBEdit5Exit},
        {ui->DBEdit20, &Self::DBEdit6Exit}, {ui->DBEdit21, &Self::DBEdit7Exit}, {ui->DBEdit22, &Self::DBEdit8Exit},
        {ui->DBEdit23, &Self::DBEdit9Exit}, {ui->DBEdit24, &Self::DBEdit10Exit},
        // The fifth band (1995 page only) counts too.
        {ui->DBEdit25, &Self::DBEdit3Exit}, {ui->DBEdit26, &Self::DBEdit3Exit},
    };
    for (const auto &[edit, handler] : faixas)
        edit->setOnExit([this, h = handler](QWidget *s) { (this->*h)(s); });
    for (DbEdit *e : {ui->DBEditOUTRO_DESCRICAO, ui->DBEdit31})
        e->setOnExit([this](QWidget *s) { DBEditOUTRO_DESCRICAOExit(s); });
    for (DbEdit *e : {ui->DBEditVACINA_OUTRA_DESCRICAO, ui->DBEdit32})
        e->setOnExit([this](QWidget *s) { DBEditVACINA_OUTRA_DESCRICAOExit(s); });

    // F3 in the invoice and state edits opens their lookups; the series takes letters only.
    new KeyFilter(ui->DBEdit19, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F3)
            return false;
        b_NotaClick(ui->DBEdit19);
        return true;
    });
    new KeyFilter(ui->DBEdit35, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F3)
            return false;
        SpeedButton1Click(ui->SpeedButton1);
        return true;
    });
    new KeyFilter(ui->DBEdit34, [this](QKeyEvent *e) {
        // Enter, Tab and Esc belong to the window's keys (next field, close).
        if (zerva::ui::isEnterKey(e->key()))
            return false;
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        default:
            break;
        }
        const QString text = e->text();
        if (text.size() != 1)
            return false;   // keys without a character (arrows, Del, F keys) are no typing
        return !DBEdit34KeyPress(ui->DBEdit34, text.at(0));
    });

    ActiveControl = ui->DBEdit1;
    retranslate();
}

void TF_LotesRastreadosD7Detalhe::buildGridColumns()
{
    zerva::ui::DataGrid *grade = ui->grdMotivo;
    grade->addColumn(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), QString(), 150).name = QStringLiteral("grdMotivoColumn1");
    grade->addColumn(QStringLiteral("DESCRICAO"), QString(), 417).name = QStringLiteral("grdMotivoColumn2");
    grade->addColumn(QStringLiteral("RESULTADO_CLASSIFICACAO"), QString(), 220).name = QStringLiteral("grdMotivoColumn3");
    grade->columnsChanged();
}

void TF_LotesRastreadosD7Detalhe::retranslate()
{
    setWindowTitle(tr("Lotes Rastreados Detalhes"));
    ui->DBRadioGroup3->setItems({tr("JAN/1995"), tr("JUL/2006")});
    const QStringList especies = {tr("Bovina"), tr("Suína"), tr("Ovina"), tr("Equina"), tr("Bubalina")};
    ui->DBRadioGroup1->setItems(especies);
    ui->DBRadioGroup2->setItems(especies);
    // Column captions of the motive grid; the DIA page has its own.
    const std::pair<const char *, QString> colunas[] = {
        {"grdMotivoColumn1", tr("Motivo")},
        {"grdMotivoColumn2", tr("Desclassificação")},
        {"grdMotivoColumn3", tr("Resultado Desclassificação")},
    };
    for (const auto &[name, caption] : colunas)
        if (zerva::ui::DataGridColumn *c = ui->grdMotivo->columnByName(QString::fromLatin1(name)))
            c->caption = caption;
    ui->grdMotivo->columnsChanged();
    if (paginaDia)
        paginaDia->Retraduz();
    // Captions that follow the GTA's state.
    ui->b_Desclassifica->setText(m_loteDesclassificado ? tr("&Classificar Lote") : tr("&Desclassificar Lote"));
    ui->btnFechar->setText(m_gtaFechada ? tr("&Reabrir") : tr("&Fechar"));
    // The long captions widen their buttons, in every language and either state.
    zerva::ui::fitToolButtonWidth(ui->b_Desclassifica, {tr("&Classificar Lote"), tr("&Desclassificar Lote")});
    zerva::ui::fitToolButtonWidth(ui->B_ImportarPreSumario, {ui->B_ImportarPreSumario->text()});
}

void TF_LotesRastreadosD7Detalhe::changeEvent(QEvent *event)
{
    TF_DetailGrid5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(ui->Panel1->parentWidget());
        retranslate();
    }
}

void TF_LotesRastreadosD7Detalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    ligaControles();
    // The DIA entry form, owned by this editor.
    F_LotesRastreadosD7DetalheDia = new TF_LotesRastreadosD7DetalheDia(this);
    paginaDia->FormularioDia = F_LotesRastreadosD7DetalheDia;
}

void TF_LotesRastreadosD7Detalhe::FormDestroy(QObject *)
{
    // The DIA entry form is a child of this window and goes with it.
    F_LotesRastreadosD7DetalheDia = nullptr;
}

// ---------------------------------------------------------------------------------------
// The browser's data

DataSource *TF_LotesRastreadosD7Detalhe::fonteGta()
{
    // The browser's source of its MainTable when the editor edits that query; otherwise (an
    // editor driven on a query of another window) a source of our own over the query.
    if (F_LotesRastreadosD7 && F_LotesRastreadosD7->DS_MainTable && MainTable
        && F_LotesRastreadosD7->DS_MainTable->dataSet() == MainTable)
        return F_LotesRastreadosD7->DS_MainTable;
    if (!MainTable)
        return (F_LotesRastreadosD7 ? F_LotesRastreadosD7->DS_MainTable : nullptr);
    if (!m_fonteLocal)
        m_fonteLocal = new DataSource(this);
    if (m_fonteLocal->dataSet() != MainTable)
        m_fonteLocal->setDataSet(MainTable);
    return m_fonteLocal;
}

void TF_LotesRastreadosD7Detalhe::ligaControles()
{
    DataSource *ds = fonteGta();
    if (ds == m_fonteLigada && ds)
        return;
    m_fonteLigada = ds;

    auto liga = [ds](QWidget *control, const char *campo) {
        const QString field = QString::fromLatin1(campo);
        if (auto *e = qobject_cast<zerva::ui::DbEdit *>(control)) {
            e->setDataSource(ds);
            e->setDataField(field);
        } else if (auto *t = qobject_cast<zerva::ui::DbText *>(control)) {
            t->setDataSource(ds);
            t->setDataField(field);
        } else if (auto *d = qobject_cast<zerva::ui::DbDateEdit *>(control)) {
            d->setDataSource(ds);
            d->setDataField(field);
        } else if (auto *r = qobject_cast<zerva::ui::DbRadioGroup *>(control)) {
            r->setDataSource(ds);
            r->setDataField(field);
        } else if (auto *c = qobject_cast<zerva::ui::DbCheckBox *>(control)) {
            c->setDataSource(ds);
            c->setDataField(field);
        }
    };
    const std::pair<QWidget *, const char *> cabecalho[] = {
        {ui->DBText1, "ID_RECEBIMENTO_GADO"}, {ui->DBText3, "ID_ORDEM_COMPRA_GADO"}, {ui->DBEdit1, "NUMERO_GTA"},
        {ui->DBEdit19, "NUMERO_NOTA_FISCAL_PRODUTOR"}, {ui->DBEdit33, "VALOR_GTA"}, {ui->DBEdit34, "SERIE"},
        {ui->DBEdit35, "UF_GTA"}, {ui->cxDBDataEmissao, "DATA_EMISSAO"}, {ui->cxDBDataValidade, "DATA_VALIDADE"},
        {ui->edtCodEstabelecimento, "CODIGO_ESTAB_ORIGEM"}, {ui->DBRadioGroup3, "MODELO"},
    };
    for (const auto &[control, campo] : cabecalho)
        liga(control, campo);
    // The two GTA pages show the same columns, each in a control of its own; the fifth age
    // band is on the 1995 page only.
    struct Coluna { const char *campo; QWidget *pagina2006; QWidget *pagina1995; };
    const Coluna paginas[] = {
        {"ESPECIE_ANIMAL", ui->DBRadioGroup1, ui->DBRadioGroup2},
        {"MARCA_REBANHO", ui->DBEdit2, ui->DBEdit18},
        {"FAIXA1_M", ui->DBEdit3, ui->DBEdit12},
        {"FAIXA1_F", ui->DBEdit4, ui->DBEdit15},
        {"FAIXA2_M", ui->DBEdit5, ui->DBEdit16},
        {"FAIXA2_F", ui->DBEdit6, ui->DBEdit20},
        {"FAIXA3_M", ui->DBEdit7, ui->DBEdit21},
        {"FAIXA3_F", ui->DBEdit8, ui->DBEdit22},
        {"FAIXA4_M", ui->DBEdit9, ui->DBEdit23},
        {"FAIXA4_F", ui->DBEdit10, ui->DBEdit24},
        {"FAIXA5_M", nullptr, ui->DBEdit25},
        {"FAIXA5_F", nullptr, ui->DBEdit26},
        {"TOTAL_MACHO", ui->DBEdit11, ui->DBEdit27},
        {"TOTAL_FEMEA", ui->DBEdit13, ui->DBEdit28},
        {"TOTAL_RECEBIDO", ui->DBEdit14, ui->DBEdit29},
        {"GUIA_RECOLHIMENTO", ui->DBEdit17, ui->DBEdit30},
        {"PECUARISTA", ui->DBText5, ui->DBText9},
        {"PROPRIEDADE_RURAL", ui->DBText6, ui->DBText10},
        {"CIDADE", ui->DBText7, ui->DBText11},
        {"UF", ui->DBText8, ui->DBText12},
        {"BRUCELOSE", ui->DBCheckBox1, ui->DBCheckBox10},
        {"TUBERCULOSE", ui->DBCheckBox2, ui->DBCheckBox11},
        {"AIE", ui->DBCheckBox3, ui->DBCheckBox12},
        {"OUTRO", ui->DBCheckBox4, ui->DBCheckBox13},
        {"OUTRO_DESCRICAO", ui->DBEditOUTRO_DESCRICAO, ui->DBEdit31},
        {"VACINA_FEBRE_AFTOSA", ui->DBCheckBox5, ui->DBCheckBox14},
        {"DATA_FEBRE_AFTOSA", ui->cxDBDateEdit1, ui->cxDBDateEdit6},
        {"VACINA_PESTE_SUINA", ui->DBCheckBox6, ui->DBCheckBox15},
        {"DATA_PESTE_SUINA", ui->cxDBDateEdit2, ui->cxDBDateEdit7},
        {"VACINA_BRUCELOSE", ui->DBCheckBox7, ui->DBCheckBox16},
        {"DATA_BRUCELOSE", ui->cxDBDateEdit3, ui->cxDBDateEdit8},
        {"VACINA_MAREK", ui->DBCheckBox8, ui->DBCheckBox17},
        {"DATA_MAREK", ui->cxDBDateEdit4, ui->cxDBDateEdit9},
        {"VACINA_OUTRA", ui->DBCheckBox9, ui->DBCheckBox18},
        {"DATA_OUTRA", ui->cxDBDateEdit5, ui->cxDBDateEdit10},
        {"VACINA_OUTRA_DESCRICAO", ui->DBEditVACINA_OUTRA_DESCRICAO, ui->DBEdit32},
    };
    for (const Coluna &c : paginas)
        for (QWidget *control : {c.pagina2006, c.pagina1995})
            if (control)
                liga(control, c.campo);
    // The company comes from the browser's company list.
    ui->DBText4->setDataSource(F_LotesRastreadosD7 ? F_LotesRastreadosD7->DS_Empresa : nullptr);
    ui->DBText4->setDataField(QStringLiteral("RAZAO_SOCIAL"));
}

Field &TF_LotesRastreadosD7Detalhe::campo(const QString &name) const
{
    if (!MainTable)
        throw zerva::Exception(QStringLiteral("No GTA record"));
    return MainTable->fieldByName(name);
}

void TF_LotesRastreadosD7Detalhe::garanteEdicao()
{
    if (MainTable && MainTable->state() == DataSetState::Browse)
        MainTable->edit();
}

void TF_LotesRastreadosD7Detalhe::tiraFoco()
{
    // The focused control finishes its edit: a data edit writes its text and its exit
    // handler runs once, here, so that a check that refuses stops what follows.
    QWidget *c = focusWidget();
    if (!c)
        return;
    auto *edit = qobject_cast<DbEdit *>(c);
    DbEdit::ExitHandler handler;
    if (edit) {
        handler = edit->onExit();
        edit->setOnExit({});
    }
    try {
        // The text goes into the field also when the window is not the active one (then
        // taking the focus away sends no focus-out).
        if (edit)
            edit->updateRecord();
        c->clearFocus();
    } catch (...) {
        if (edit)
            edit->setOnExit(handler);
        throw;
    }
    if (edit) {
        edit->setOnExit(handler);
        if (handler)
            handler(edit);
    }
}

// ---------------------------------------------------------------------------------------
// Opening, saving, leaving, closing

void TF_LotesRastreadosD7Detalhe::FormShow(QObject *Sender)
{
    ligaControles();
    TF_DetailGrid5::FormShow(Sender);
    paginaDia->Reinicia();
    m_procedimentoFeito.reset();

    AbreMotivos();

    CarregaSequenciaLote();
    B_Novo->hide();

    {
        PaginaPorCodigo guard(m_paginaPorCodigo);
        const Field &total = campo(QStringLiteral("TOTAL_RECEBIDO"));
        ui->PageControlGTA->setTabVisible(ui->PageControlGTA->indexOf(ui->TabSheet2), total.asFloat() != 0);
    }
    AtualizaAbasGTA();

    mostraLoteDesclassificado(campo(QStringLiteral("DESCLASSIFICADO")).asInteger() == 1);

    if (!Q_Transsacao->active())
        Q_Transsacao->open();
    AtualizaBotoesFechamento();
    atualizaNovaGta();
}

void TF_LotesRastreadosD7Detalhe::atualizaNovaGta()
{
    // Ins saves this GTA and starts another of the same receipt: allowed where the browser's
    // New would allow it on the saved row. A company registering one GTA per receipt never
    // gets a second one; one registering per lot only while this GTA has its lot and the
    // receipt has another lot without GTA.
    bool pode = !NO_Insert && MainTable && F_LotesRastreadosD7 && F_LotesRastreadosD7->cadastraGtaPorLote() == 1;
    const Field *lote = pode ? &campo(QStringLiteral("ID_LOTE_ABATE")) : nullptr;
    if (lote && lote->isNull())
        pode = false;
    if (pode) {
        Query q;
        q.setSql(statement(QStringLiteral("LotesSemGta")));
        setNumber(q.paramByName(QStringLiteral("ID_RECEBIMENTO_GADO")), campo(QStringLiteral("ID_RECEBIMENTO_GADO")).value());
        setNumber(q.paramByName(QStringLiteral("ID_LOTE_ABATE")), lote->value());
        setNumber(q.paramByName(QStringLiteral("ID_GTA")), campo(QStringLiteral("ID_GTA")).value());
        q.open();
        pode = q.fieldByName(QStringLiteral("QTDE_LOTE")).asFloat() > 0;
    }
    B_Novo->setEnabled(pode);
    Novo1->setEnabled(pode);
}

void TF_LotesRastreadosD7Detalhe::B_NovoClick(QObject *Sender)
{
    // Ins reaches here through its menu item only while allowed; the closed schedule is
    // refused before anything is saved, as the browser's New refuses it.
    if (!Novo1->isEnabled())
        return;
    if (F_LotesRastreadosD7 && F_LotesRastreadosD7->recusaEscalaFechada())
        return;
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_LotesRastreadosD7Detalhe::B_GravaClick(QObject *Sender)
{
    tiraFoco();
    paginaDia->PostaDiaPendente();
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_LotesRastreadosD7Detalhe::B_SairClick(QObject *Sender)
{
    QScopedValueRollback<bool> fechando(m_fechando, true);
    paginaDia->PostaDiaPendente();
    // Leaving writes what is typed; a refusing check shows its message, and the closing
    // goes on to the save question.
    if (QWidget *c = focusWidget())
        c->clearFocus();
    TF_DetailGrid5::B_SairClick(Sender);
}

void TF_LotesRastreadosD7Detalhe::FormClose(QObject *Sender, bool &CanClose)
{
    {
        // The close box closes without Sair: a field left invalid must not hold it either.
        QScopedValueRollback<bool> fechando(m_fechando, true);
        TF_DetailGrid5::FormClose(Sender, CanClose);
    }
    if (!CanClose)
        return;
    // The browser searches again and shows the GTA as saved.
    if (F_LotesRastreadosD7)
        F_LotesRastreadosD7->pesquisaNovamente();
}

// ---------------------------------------------------------------------------------------
// Pages and buttons

void TF_LotesRastreadosD7Detalhe::AtualizaAbasGTA()
{
    PaginaPorCodigo guard(m_paginaPorCodigo);
    const bool modelo1995 = ui->DBRadioGroup3->itemIndex() == 0;
    QWidget *mostrar = modelo1995 ? ui->TabGuia011995 : ui->TabGuia072006;
    QWidget *esconder = modelo1995 ? ui->TabGuia072006 : ui->TabGuia011995;
    ui->PageControlGTA->setTabVisible(ui->PageControlGTA->indexOf(mostrar), true);
    ui->PageControlGTA->setTabVisible(ui->PageControlGTA->indexOf(esconder), false);
    ui->PageControlGTA->setCurrentWidget(mostrar);
    ui->PageControlGTA->setTabVisible(ui->PageControlGTA->indexOf(ui->tabMotivos),
                                  MainTable && campo(QStringLiteral("DESCLASSIFICADO")).asInteger() == 1);
}

void TF_LotesRastreadosD7Detalhe::AtualizaBotoesFechamento()
{
    const bool aberta = campo(QStringLiteral("FECHADO")).asInteger() != 1;
    m_gtaFechada = !aberta;
    ui->btnFechar->setText(aberta ? tr("&Fechar") : tr("&Reabrir"));
    for (QWidget *container : {static_cast<QWidget *>(ui->Panel1), ui->TabGuia072006, ui->TabGuia011995})
        zerva::db::HabilitaControles(container, aberta);
    paginaDia->AtualizaFechamento(aberta);
    // Features not built yet keep their buttons disabled whatever the GTA's state.
    namespace features = zerva::lots::features;
    ui->b_Desclassifica->setEnabled(aberta && features::kDesclassificacaoLote);
    ui->B_ImportarPreSumario->setEnabled(aberta && features::kImportacaoPreSumario);
}

bool TF_LotesRastreadosD7Detalhe::AtualizaBotoesFaixaEtaria(const QVariant &p_id_gta)
{
    Q_VerificaLoteIniciado->close();
    setNumber(Q_VerificaLoteIniciado->paramByName(QStringLiteral("id_gta")), p_id_gta);
    Q_VerificaLoteIniciado->open();
    return !Q_VerificaLoteIniciado->isEmpty();
}

void TF_LotesRastreadosD7Detalhe::DBRadioGroup3Click(QObject *)
{
    // The group has already stored the clicked model.
    AtualizaAbasGTA();
}

void TF_LotesRastreadosD7Detalhe::PageControlGTAChange(QObject *)
{
    if (ui->PageControlGTA->currentWidget() != ui->TabSheet2)
        return;
    // Slaughter has begun for the receipt: the company's parameter decides whether DIAs
    // may still change.
    paginaDia->Carrega(abateIniciado(), parametroLigado(QStringLiteral("PERMITE_ALTERAR_DIA")));
}

bool TF_LotesRastreadosD7Detalhe::parametroLigado(const QString &coluna) const
{
    return F_LotesRastreadosD7 && F_LotesRastreadosD7->parametroEmpresa(coluna).toDouble() == 1;
}

bool TF_LotesRastreadosD7Detalhe::abateIniciado()
{
    Q_Rastreabilidade->close();
    setNumber(Q_Rastreabilidade->paramByName(QStringLiteral("ID_RECEBIMENTO_GADO")),
              campo(QStringLiteral("ID_RECEBIMENTO_GADO")).value());
    Q_Rastreabilidade->open();
    const bool iniciado = !Q_Rastreabilidade->isEmpty();
    Q_Rastreabilidade->close();
    return iniciado;
}

void TF_LotesRastreadosD7Detalhe::AbreMotivos()
{
    Q_Motivos->close();
    setNumber(Q_Motivos->paramByName(QStringLiteral("id_gta")), campo(QStringLiteral("ID_GTA")).value());
    Q_Motivos->open();
}

void TF_LotesRastreadosD7Detalhe::mostraLoteDesclassificado(bool desclassificado)
{
    m_loteDesclassificado = desclassificado;
    ui->b_Desclassifica->setText(m_loteDesclassificado ? tr("&Classificar Lote") : tr("&Desclassificar Lote"));
    ui->Panel4->setVisible(m_loteDesclassificado);
}

void TF_LotesRastreadosD7Detalhe::b_DesclassificaClick(QObject *)
{
    zerva::lots::BotaoDesclassificaLote(*this, [this](const QString &sql) {
        // A fresh dialog for each choice: the code back, searching the description
        // "Contendo", no order column.
        TF_PesquisaMultiplaSelecao escolha(this);
        return escolha.Open(sql, 1, 2, 3, QString());
    }).executa();
}

bool TF_LotesRastreadosD7Detalhe::VerificaSequenciaLote()
{
    const QVariant cadastrar = F_LotesRastreadosD7
        ? F_LotesRastreadosD7->parametroEmpresa(QStringLiteral("CADASTRAR_GTA_LOTE_ABATE")) : QVariant();
    return zerva::lots::VerificaSequenciaLote(cadastrar, campo(QStringLiteral("ID_LOTE_ABATE")).value(),
                                              ui->cmbSeqLote);
}

bool TF_LotesRastreadosD7Detalhe::VerificaDesclassificacaoDia()
{
    return VerificaSequenciaLote() && VerificaGTADesclassificada();
}

bool TF_LotesRastreadosD7Detalhe::VerificaDIAsDesclassificados()
{
    return zerva::lots::VerificaDIAsDesclassificados(campo(QStringLiteral("ID_GTA")).value());
}

bool TF_LotesRastreadosD7Detalhe::VerificaGTADesclassificada()
{
    return zerva::lots::VerificaGTADesclassificada(campo(QStringLiteral("ID_GTA")).value());
}

void TF_LotesRastreadosD7Detalhe::B_ImportarPreSumarioClick(QObject *)
{
    zerva::lots::BotaoImportaPreSumario(*this, pastaDoHost).executa();
}

// ---------------------------------------------------------------------------------------
// Lot sequence

void TF_LotesRastreadosD7Detalhe::CarregaSequenciaLote()
{
    const Field &loteGta = campo(QStringLiteral("ID_LOTE_ABATE"));
    const double lote = loteGta.isNull() ? 0.0 : loteGta.asFloat();
    Q_LoteAbate->close();

    if (!parametroLigado(QStringLiteral("CADASTRAR_GTA_LOTE_ABATE"))) {
        ui->lblSeqLote->hide();
        ui->cmbSeqLote->hide();
        ui->cmbSeqLote->setKeyValue(QVariant());
        return;
    }

    setNumber(Q_LoteAbate->paramByName(QStringLiteral("ID_RECEBIMENTO_GADO")),
              campo(QStringLiteral("ID_RECEBIMENTO_GADO")).value());
    Param &data = Q_LoteAbate->paramByName(QStringLiteral("DATA_ABATE"));
    const QDate dataAbate = F_LotesRastreadosD7->dataAbate();
    if (dataAbate.isValid()) {
        data.setAsDate(dataAbate);
    } else {
        data.setDataType(Param::Type::Date);
        data.clear();
    }
    setNumber(Q_LoteAbate->paramByName(QStringLiteral("ID_GTA")), campo(QStringLiteral("ID_GTA")).value());
    Q_LoteAbate->open();

    if (lote > 0) {
        ui->cmbSeqLote->setKeyValue(loteGta.value());
    } else if (inEditing(MainTable) && !Q_LoteAbate->isEmpty()
               && Q_LoteAbate->fieldByName(QStringLiteral("QTDE_LOTES")).asFloat() == 1) {
        const QVariant unico = Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
        ui->cmbSeqLote->setKeyValue(unico);
        campo(QStringLiteral("ID_LOTE_ABATE")).setValue(unico);
    } else {
        ui->cmbSeqLote->setKeyValue(QVariant());
    }
    ui->lblSeqLote->show();
    ui->cmbSeqLote->show();
}

void TF_LotesRastreadosD7Detalhe::cmbSeqLoteCloseUp(QObject *)
{
    // The lot chosen (or the one shown before); nothing when the list offers none.
    const QVariant lote = ui->cmbSeqLote->keyValue();
    if (lote.isNull() || !Q_LoteAbate->active() || !Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), lote))
        return;
    garanteEdicao();
    campo(QStringLiteral("ID_LOTE_ABATE")).setValue(Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value());
    atualizaNovaGta();
}

// ---------------------------------------------------------------------------------------
// Producer invoice and state

void TF_LotesRastreadosD7Detalhe::b_NotaClick(QObject *Sender)
{
    ui->DBEdit19->setFocus(Qt::OtherFocusReason);
    // The purchase order comes from the record, a number: written into the text as one,
    // since the lookup takes a statement without parameters.
    const Field &ordem = campo(QStringLiteral("ID_ORDEM_COMPRA_GADO"));
    const QString numeroOrdem = ordem.isNull() ? QStringLiteral("NULL") : QString::number(ordem.asInteger());
    const QString sql = statement(QStringLiteral("PesquisaNotaFiscal")).join(QLatin1Char(' '))
                            .replace(QStringLiteral("{ORDEM}"), numeroOrdem);
    const QVariant nota = F_PesquisaGlobal5->Open(sql, 1, 1, 1, pgWordSearch, QString());
    if (nota.isNull() || !nota.isValid())
        return;
    garanteEdicao();
    campo(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR")).setAsFloat(nota.toDouble());
    DBEdit19Exit(Sender);
}

void TF_LotesRastreadosD7Detalhe::DBEdit19Exit(QObject *)
{
    Field &numero = campo(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR"));
    if (numero.isNull()) {
        // An emptied invoice number takes the stored invoice with it: the number is only
        // shown, the GTA keeps the invoice's id, and a save would keep the old invoice.
        Field &nota = campo(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR"));
        if (!nota.isNull()) {
            garanteEdicao();
            nota.clear();
        }
        return;
    }
    Q_Pesquisa->close();
    Q_Pesquisa->setSql(statement(QStringLiteral("VerificaNotaFiscal")));
    setNumber(Q_Pesquisa->paramByName(QStringLiteral("NOTA")), numero.value());
    setNumber(Q_Pesquisa->paramByName(QStringLiteral("ORDEM")), campo(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_Pesquisa->open();
    if (!Q_Pesquisa->isEmpty()) {
        garanteEdicao();
        campo(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")).setValue(Q_Pesquisa->fieldByName(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")).value());
        campo(QStringLiteral("PECUARISTA")).setValue(Q_Pesquisa->fieldByName(QStringLiteral("NOME")).value());
        campo(QStringLiteral("PROPRIEDADE_RURAL")).setValue(Q_Pesquisa->fieldByName(QStringLiteral("DESCRICAO")).value());
        campo(QStringLiteral("CIDADE")).setValue(Q_Pesquisa->fieldByName(QStringLiteral("CIDADE")).value());
        campo(QStringLiteral("UF")).setValue(Q_Pesquisa->fieldByName(QStringLiteral("UF")).value());
        Q_Pesquisa->close();
        return;
    }
    Q_Pesquisa->close();
    MessageDlg(tr("É necessário selecionar uma nota fiscal válida para esta GTA !"), mtInformation, mbOK);
    garanteEdicao();
    for (const char *name : {"PECUARISTA", "PROPRIEDADE_RURAL", "CIDADE", "UF"})
        campo(QString::fromLatin1(name)).setAsString(QString());
    // While the clerk stays, the focus stays and what the leaving was part of (a save) stops;
    // a window being closed goes on to its save question, where No discards.
    if (m_fechando)
        return;
    focusIfPossible(ui->DBEdit19);
    zerva::Abort();
}

void TF_LotesRastreadosD7Detalhe::SpeedButton1Click(QObject *Sender)
{
    ui->DBEdit35->setFocus(Qt::OtherFocusReason);
    const QString sql = statement(QStringLiteral("PesquisaEstado")).join(QLatin1Char(' '));
    const QVariant uf = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
    if (uf.isNull() || !uf.isValid())
        return;
    garanteEdicao();
    campo(QStringLiteral("UF_GTA")).setAsString(uf.toString());
    DBEdit35Exit(Sender);
}

void TF_LotesRastreadosD7Detalhe::DBEdit35Exit(QObject *)
{
    const Field &uf = campo(QStringLiteral("UF_GTA"));
    if (uf.isNull() || uf.asString().isEmpty())
        return;
    const QVariant achado = zerva::db::BuscaValor(QStringLiteral("zerva_mat.estado"), QStringLiteral("UF"),
                                                  QStringLiteral("UF"), QString(), uf.asString());
    if (!achado.isNull() && achado.isValid())
        return;
    MessageDlg(tr("Estado Inválido ou não cadastrado no Sistema! "), mtInformation, mbOK);
    if (m_fechando)
        return;   // closing goes on to the save question, as for the invoice
    focusIfPossible(ui->DBEdit35);
    zerva::Abort();
}

bool TF_LotesRastreadosD7Detalhe::DBEdit34KeyPress(QObject *, QChar Key)
{
    // Letters only (A-Z, a-z); everything else is discarded, Backspace included.
    const char16_t c = Key.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// ---------------------------------------------------------------------------------------
// Counts and attestations

void TF_LotesRastreadosD7Detalhe::CalculaTotalAnimais()
{
    auto soma = [this](QChar sexo) {
        double total = 0;
        for (int faixa = 1; faixa <= 5; ++faixa) {
            const Field &f = campo(QStringLiteral("FAIXA%1_%2").arg(faixa).arg(sexo));
            total += f.isNull() ? 0.0 : f.asFloat();
        }
        return total;
    };
    const double machos = soma(QLatin1Char('M'));
    const double femeas = soma(QLatin1Char('F'));
    garanteEdicao();
    campo(QStringLiteral("TOTAL_MACHO")).setAsFloat(machos);
    campo(QStringLiteral("TOTAL_FEMEA")).setAsFloat(femeas);
}

void TF_LotesRastreadosD7Detalhe::DBEdit3Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit4Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit5Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit6Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit7Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit8Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit9Exit(QObject *) { CalculaTotalAnimais(); }
void TF_LotesRastreadosD7Detalhe::DBEdit10Exit(QObject *) { CalculaTotalAnimais(); }

void TF_LotesRastreadosD7Detalhe::DBEditOUTRO_DESCRICAOExit(QObject *)
{
    const bool descrito = !campo(QStringLiteral("OUTRO_DESCRICAO")).asString().isEmpty();
    garanteEdicao();
    campo(QStringLiteral("OUTRO")).setAsInteger(descrito ? 1 : 0);
}

void TF_LotesRastreadosD7Detalhe::DBEditVACINA_OUTRA_DESCRICAOExit(QObject *)
{
    const bool descrita = !campo(QStringLiteral("VACINA_OUTRA_DESCRICAO")).asString().isEmpty();
    garanteEdicao();
    campo(QStringLiteral("VACINA_OUTRA")).setAsInteger(descrita ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// What the DIA page needs

void TF_LotesRastreadosD7Detalhe::FocaCampo(const QString &coluna)
{
    // The controls the browser's save checks point the clerk to.
    const std::pair<const char *, QWidget *> controles[] = {
        {"OUTRO_DESCRICAO", ui->DBEditOUTRO_DESCRICAO},
        {"VACINA_OUTRA_DESCRICAO", ui->DBEditVACINA_OUTRA_DESCRICAO},
        {"DATA_VALIDADE", ui->cxDBDataValidade},
    };
    for (const auto &[nome, controle] : controles)
        if (coluna == QLatin1String(nome) && controle->isVisible() && controle->isEnabled()
            && controle->focusPolicy() != Qt::NoFocus)
            controle->setFocus(Qt::OtherFocusReason);
}

void TF_LotesRastreadosD7Detalhe::gravaGtaPendente()
{
    if (inEditing(MainTable)) {
        Grava();
        Altera();
    }
}

// ---------------------------------------------------------------------------------------
// Closing and reopening the GTA

void TF_LotesRastreadosD7Detalhe::executaBlocoGta(const QString &bloco)
{
    // The procedure commits by itself, outside the editor's saving transaction.
    zerva::db::dataBase().execute(statement(bloco).join(QLatin1Char('\n')),
                                  {{QStringLiteral("ID_GTA"), campo(QStringLiteral("ID_GTA")).value()}});
}

void TF_LotesRastreadosD7Detalhe::btnFecharClick(QObject *)
{
    // The caption decides: it follows FECHADO at show and each click from then on.
    const bool fechar = ui->btnFechar->text() == tr("&Fechar");
    if (fechar) {
        if (inEditing(MainTable)) {
            focusIfPossible(ui->DBEdit1);
            Grava();
            Altera();
        }
        if (MessageDlg(tr("Deseja Fechar a GTA?"), zerva::ui::mtConfirmation,
                       zerva::ui::mbYes | zerva::ui::mbNo) != zerva::ui::mrYes)
            return;
    } else {
        if (MessageDlg(tr("Deseja Reabrir a GTA?"), zerva::ui::mtConfirmation,
                       zerva::ui::mbYes | zerva::ui::mbNo) != zerva::ui::mrYes)
            return;
    }
    const QVariant idGta = campo(QStringLiteral("ID_GTA")).value();
    // The procedure commits by itself (its block may still fail after the commit) and
    // refuses a GTA already in the state it makes. When this editor's click ran it and a
    // later step failed, the stored GTA is in that state and the click again only takes the
    // steps that are left.
    std::optional<std::vector<std::pair<QString, QVariant>>> marcas;
    if (m_procedimentoFeito == fechar) {
        marcas = marcasGravadas(idGta);
        const auto fechado = std::find_if(marcas->begin(), marcas->end(),
                                          [](const auto &m) { return m.first == QLatin1String("FECHADO"); });
        if (fechado == marcas->end() || (fechado->second.toDouble() == 1) != fechar)
            marcas.reset();
    }
    if (!marcas) {
        m_procedimentoFeito = fechar;
        executaBlocoGta(fechar ? QStringLiteral("FecharGta") : QStringLiteral("ReabrirGta"));
    }
    // The marks go into the record's pending changes (with the record's save checks) and
    // reach the table when the editor next saves. Until they are in, a failure puts the
    // record's marks back: the record must not hold marks that the stored GTA's check
    // would take for another user's.
    const QStringList colunasMarcas = {QStringLiteral("FECHADO"), QStringLiteral("DATA_FECHAMENTO"),
                                       QStringLiteral("USUARIO_FECHAMENTO")};
    QVariantList antes;
    for (const QString &coluna : colunasMarcas)
        antes << campo(coluna).value();
    try {
        if (!marcas)
            marcas = marcasGravadas(idGta);
        if (inEditing(MainTable))
            MainTable->post();
        MainTable->edit();
        if (fechar) {
            campo(QStringLiteral("FECHADO")).setAsInteger(1);
            campo(QStringLiteral("DATA_FECHAMENTO")).setAsDateTime(zerva::db::DataServidor());
            campo(QStringLiteral("USUARIO_FECHAMENTO")).setAsString(zerva::db::UsuarioBanco());
        } else {
            campo(QStringLiteral("FECHADO")).setAsInteger(0);
            campo(QStringLiteral("DATA_FECHAMENTO")).setValue(QVariant());
            campo(QStringLiteral("USUARIO_FECHAMENTO")).setValue(QVariant());
        }
        MainTable->post();
        // The marks the procedure stored are the GTA's as read now: the save of the editor's
        // own marks must not take them for another user's, while a closing or reopening by
        // another user still refuses it.
        MainTable->takeValuesStoredMeanwhile(*marcas);
        MainTable->edit();
    } catch (...) {
        try {
            garanteEdicao();
            for (qsizetype i = 0; i < colunasMarcas.size(); ++i)
                if (campo(colunasMarcas[i]).value() != antes[i])
                    campo(colunasMarcas[i]).setValue(antes[i]);
        } catch (...) {
        }
        throw;
    }
    m_procedimentoFeito.reset();
    ui->btnFechar->setText(fechar ? tr("&Reabrir") : tr("&Fechar"));
    AtualizaBotoesFechamento();
    paginaDia->AbreDias();
}
