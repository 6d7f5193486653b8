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

    Panel1 = ui->Panel1;
    DBText4 = ui->DBText4;
    DBText1 = ui->DBText1;
    DBText3 = ui->DBText3;
    DBEdit1 = ui->DBEdit1;
    DBEdit19 = ui->DBEdit19;
    b_Nota = ui->b_Nota;
    DBEdit33 = ui->DBEdit33;
    DBEdit34 = ui->DBEdit34;
    DBEdit35 = ui->DBEdit35;
    SpeedButton1 = ui->SpeedButton1;
    cxDBDataEmissao = ui->cxDBDataEmissao;
    cxDBDataValidade = ui->cxDBDataValidade;
    lblSeqLote = ui->lblSeqLote;
    cmbSeqLote = ui->cmbSeqLote;
    edtCodEstabelecimento = ui->edtCodEstabelecimento;
    DBRadioGroup3 = ui->DBRadioGroup3;
    Panel4 = ui->Panel4;
    Label49 = ui->Label49;

    PageControlGTA = ui->PageControlGTA;
    TabGuia072006 = ui->TabGuia072006;
    TabGuia011995 = ui->TabGuia011995;
    TabSheet2 = ui->TabSheet2;
    tabMotivos = ui->tabMotivos;

    DBRadioGroup1 = ui->DBRadioGroup1;
    DBEdit2 = ui->DBEdit2;
    DBEdit3 = ui->DBEdit3;
    DBEdit4 = ui->DBEdit4;
    DBEdit5 = ui->DBEdit5;
    DBEdit6 = ui->DBEdit6;
    DBEdit7 = ui->DBEdit7;
    DBEdit8 = ui->DBEdit8;
    DBEdit9 = ui->DBEdit9;
    DBEdit10 = ui->DBEdit10;
    DBEdit11 = ui->DBEdit11;
    DBEdit13 = ui->DBEdit13;
    DBEdit14 = ui->DBEdit14;
    DBEdit17 = ui->DBEdit17;
    DBText5 = ui->DBText5;
    DBText6 = ui->DBText6;
    DBText7 = ui->DBText7;
    DBText8 = ui->DBText8;
    DBCheckBox1 = ui->DBCheckBox1;
    DBCheckBox2 = ui->DBCheckBox2;
    DBCheckBox3 = ui->DBCheckBox3;
    DBCheckBox4 = ui->DBCheckBox4;
    DBEditOUTRO_DESCRICAO = ui->DBEditOUTRO_DESCRICAO;
    DBCheckBox5 = ui->DBCheckBox5;
    cxDBDateEdit1 = ui->cxDBDateEdit1;
    DBCheckBox6 = ui->DBCheckBox6;
    cxDBDateEdit2 = ui->cxDBDateEdit2;
    DBCheckBox7 = ui->DBCheckBox7;
    cxDBDateEdit3 = ui->cxDBDateEdit3;
    DBCheckBox8 = ui->DBCheckBox8;
    cxDBDateEdit4 = ui->cxDBDateEdit4;
    DBCheckBox9 = ui->DBCheckBox9;
    cxDBDateEdit5 = ui->cxDBDateEdit5;
    DBEditVACINA_OUTRA_DESCRICAO = ui->DBEditVACINA_OUTRA_DESCRICAO;

    DBRadioGroup2 = ui->DBRadioGroup2;
    DBEdit18 = ui->DBEdit18;
    DBEdit12 = ui->DBEdit12;
    DBEdit15 = ui->DBEdit15;
    DBEdit16 = ui->DBEdit16;
    DBEdit20 = ui->DBEdit20;
    DBEdit21 = ui->DBEdit21;
    DBEdit22 = ui->DBEdit22;
    DBEdit23 = ui->DBEdit23;
    DBEdit24 = ui->DBEdit24;
    DBEdit25 = ui->DBEdit25;
    DBEdit26 = ui->DBEdit26;
    DBEdit27 = ui->DBEdit27;
    DBEdit28 = ui->DBEdit28;
    DBEdit29 = ui->DBEdit29;
    DBEdit30 = ui->DBEdit30;
    DBText9 = ui->DBText9;
    DBText10 = ui->DBText10;
    DBText11 = ui->DBText11;
    DBText12 = ui->DBText12;
    DBCheckBox10 = ui->DBCheckBox10;
    DBCheckBox11 = ui->DBCheckBox11;
    DBCheckBox12 = ui->DBCheckBox12;
    DBCheckBox13 = ui->DBCheckBox13;
    DBEdit31 = ui->DBEdit31;
    DBCheckBox14 = ui->DBCheckBox14;
    cxDBDateEdit6 = ui->cxDBDateEdit6;
    DBCheckBox15 = ui->DBCheckBox15;
    cxDBDateEdit7 = ui->cxDBDateEdit7;
    DBCheckBox16 = ui->DBCheckBox16;
    cxDBDateEdit8 = ui->cxDBDateEdit8;
    DBCheckBox17 = ui->DBCheckBox17;
    cxDBDateEdit9 = ui->cxDBDateEdit9;
    DBCheckBox18 = ui->DBCheckBox18;
    cxDBDateEdit10 = ui->cxDBDateEdit10;
    DBEdit32 = ui->DBEdit32;

    grdMotivo = ui->grdMotivo;

    b_Desclassifica = ui->b_Desclassifica;
    B_ImportarPreSumario = ui->B_ImportarPreSumario;
    btnFechar = ui->btnFechar;

    // Window: client area 992 x 577 (the base's fixed border stays, so the base's fixed
    // 525 x 347 must give way), system menu, minimise and maximise.
    setFixedSize(992, 577);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    // Own tool bar buttons, after those of the base.
    const std::pair<QToolButton *, const char *> own[] = {
        {b_Desclassifica, "disqualify"}, {B_ImportarPreSumario, "import"}, {btnFechar, "close"}};
    for (const auto &[button, icon] : own) {
        zerva::ui::applyToolButtonLook(button, QString::fromLatin1(icon));
        addToToolBar(button);
        button->show();
    }
    ui->ToolButtons->hide();

    // Header settings.
    DBEdit34->setCharCase(zerva::ui::CharCase::Upper);
    DBEdit35->setCharCase(zerva::ui::CharCase::Upper);
    DBRadioGroup3->setColumns(2);
    DBRadioGroup3->setValues({QStringLiteral("011995"), QStringLiteral("072006")});
    for (zerva::ui::DbRadioGroup *g : {DBRadioGroup1, DBRadioGroup2}) {
        g->setColumns(5);
        g->setValues({QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("O"), QStringLiteral("E"),
                      QStringLiteral("L")});
    }
    Panel4->hide();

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
    cmbSeqLote->setListField(QStringLiteral("SEQUENCIA"));
    cmbSeqLote->setKeyField(QStringLiteral("ID_LOTE_ABATE"));
    cmbSeqLote->setListSource(DS_LoteAbate);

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
    grdMotivo->setDataSource(DS_Motivos);
    grdMotivo->setEditable(false);
    zerva::ui::setPopupMenu(grdMotivo, PopupMenu2);
    buildGridColumns();

    // Handlers.
    using zerva::ui::connectGuarded;
    connectGuarded(b_Nota, &QToolButton::clicked, this, [this] { b_NotaClick(b_Nota); });
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    connectGuarded(DBRadioGroup3, &zerva::ui::DbRadioGroup::clicked, this,
                   [this] { DBRadioGroup3Click(DBRadioGroup3); });
    connectGuarded(cmbSeqLote, &zerva::ui::DbLookupComboBox::clicked, this,
                   [this] { cmbSeqLoteCloseUp(cmbSeqLote); });
    connectGuarded(btnFechar, &QToolButton::clicked, this, [this] { btnFecharClick(btnFechar); });
    connectGuarded(b_Desclassifica, &QToolButton::clicked, this, [this] { b_DesclassificaClick(b_Desclassifica); });
    connectGuarded(B_ImportarPreSumario, &QToolButton::clicked, this,
                   [this] { B_ImportarPreSumarioClick(B_ImportarPreSumario); });
    connectGuarded(PageControlGTA, &QTabWidget::currentChanged, this, [this] {
        // Only a page the user selects loads; pages made current by the program do not.
        if (!m_paginaPorCodigo)
            PageControlGTAChange(PageControlGTA);
    });

    DBEdit19->setOnExit([this](QWidget *s) { DBEdit19Exit(s); });
    DBEdit35->setOnExit([this](QWidget *s) { DBEdit35Exit(s); });
    const std::pair<DbEdit *, void (TF_LotesRastreadosD7Detalhe::*)(QObject *)> faixas[] = {
        {DBEdit3, &TF_LotesRastreadosD7Detalhe::DBEdit3Exit},   {DBEdit4, &TF_LotesRastreadosD7Detalhe::DBEdit4Exit},
        {DBEdit5, &TF_LotesRastreadosD7Detalhe::DBEdit5Exit},   {DBEdit6, &TF_LotesRastreadosD7Detalhe::DBEdit6Exit},
        {DBEdit7, &TF_LotesRastreadosD7Detalhe::DBEdit7Exit},   {DBEdit8, &TF_LotesRastreadosD7Detalhe::DBEdit8Exit},
        {DBEdit9, &TF_LotesRastreadosD7Detalhe::DBEdit9Exit},   {DBEdit10, &TF_LotesRastreadosD7Detalhe::DBEdit10Exit},
        {DBEdit12, &TF_LotesRastreadosD7Detalhe::DBEdit3Exit},  {DBEdit15, &TF_LotesRastreadosD7Detalhe::DBEdit4Exit},
        {DBEdit16, &TF_LotesRastreadosD7Detalhe::DBEdit5Exit},  {DBEdit20, &TF_LotesRastreadosD7Detalhe::DBEdit6Exit},
        {DBEdit21, &TF_LotesRastreadosD7Detalhe::DBEdit7Exit},  {DBEdit22, &TF_LotesRastreadosD7Detalhe::DBEdit8Exit},
        {DBEdit23, &TF_LotesRastreadosD7Detalhe::DBEdit9Exit},  {DBEdit24, &TF_LotesRastreadosD7Detalhe::DBEdit10Exit},
        // The fifth band (1995 page only) counts too.
        {DBEdit25, &TF_LotesRastreadosD7Detalhe::DBEdit3Exit},  {DBEdit26, &TF_LotesRastreadosD7Detalhe::DBEdit3Exit},
    };
    for (const auto &[edit, handler] : faixas)
        edit->setOnExit([this, h = handler](QWidget *s) { (this->*h)(s); });
    for (DbEdit *e : {DBEditOUTRO_DESCRICAO, DBEdit31})
        e->setOnExit([this](QWidget *s) { DBEditOUTRO_DESCRICAOExit(s); });
    for (DbEdit *e : {DBEditVACINA_OUTRA_DESCRICAO, DBEdit32})
        e->setOnExit([this](QWidget *s) { DBEditVACINA_OUTRA_DESCRICAOExit(s); });

    // F3 in the invoice and state edits opens their lookups; the series takes letters only.
    new KeyFilter(DBEdit19, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F3)
            return false;
        b_NotaClick(DBEdit19);
        return true;
    });
    new KeyFilter(DBEdit35, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F3)
            return false;
        SpeedButton1Click(SpeedButton1);
        return true;
    });
    new KeyFilter(DBEdit34, [this](QKeyEvent *e) {
        // Enter, Tab and Esc belong to the window's keys (next field, close).
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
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
        return !DBEdit34KeyPress(DBEdit34, text.at(0));
    });

    ActiveControl = DBEdit1;
    retranslate();
}

void TF_LotesRastreadosD7Detalhe::buildGridColumns()
{
    grdMotivo->addColumn(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), QString(), 150).name = QStringLiteral("grdMotivoColumn1");
    grdMotivo->addColumn(QStringLiteral("DESCRICAO"), QString(), 417).name = QStringLiteral("grdMotivoColumn2");
    grdMotivo->addColumn(QStringLiteral("RESULTADO_CLASSIFICACAO"), QString(), 220).name = QStringLiteral("grdMotivoColumn3");
    grdMotivo->columnsChanged();
}

void TF_LotesRastreadosD7Detalhe::retranslate()
{
    setWindowTitle(tr("Lotes Rastreados Detalhes"));
    DBRadioGroup3->setItems({tr("JAN/1995"), tr("JUL/2006")});
    const QStringList especies = {tr("Bovina"), tr("Suína"), tr("Ovina"), tr("Equina"), tr("Bubalina")};
    DBRadioGroup1->setItems(especies);
    DBRadioGroup2->setItems(especies);
    // Column captions of the motive grid; the DIA page has its own.
    const std::pair<const char *, QString> colunas[] = {
        {"grdMotivoColumn1", tr("Motivo")},
        {"grdMotivoColumn2", tr("Desclassificação")},
        {"grdMotivoColumn3", tr("Resultado Desclassificação")},
    };
    for (const auto &[name, caption] : colunas)
        if (zerva::ui::DataGridColumn *c = grdMotivo->columnByName(QString::fromLatin1(name)))
            c->caption = caption;
    grdMotivo->columnsChanged();
    if (paginaDia)
        paginaDia->Retraduz();
    // Captions that follow the GTA's state.
    b_Desclassifica->setText(m_loteDesclassificado ? tr("&Classificar Lote") : tr("&Desclassificar Lote"));
    btnFechar->setText(m_gtaFechada ? tr("&Reabrir") : tr("&Fechar"));
    // The long captions widen their buttons, in every language and either state.
    zerva::ui::fitToolButtonWidth(b_Desclassifica, {tr("&Classificar Lote"), tr("&Desclassificar Lote")});
    zerva::ui::fitToolButtonWidth(B_ImportarPreSumario, {B_ImportarPreSumario->text()});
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

    struct Ligacao { QWidget *control; const char *field; };
    const Ligacao ligacoes[] = {
        {DBText1, "ID_RECEBIMENTO_GADO"}, {DBText3, "ID_ORDEM_COMPRA_GADO"}, {DBEdit1, "NUMERO_GTA"},
        {DBEdit19, "NUMERO_NOTA_FISCAL_PRODUTOR"}, {DBEdit33, "VALOR_GTA"}, {DBEdit34, "SERIE"},
        {DBEdit35, "UF_GTA"}, {cxDBDataEmissao, "DATA_EMISSAO"}, {cxDBDataValidade, "DATA_VALIDADE"},
        {edtCodEstabelecimento, "CODIGO_ESTAB_ORIGEM"}, {DBRadioGroup3, "MODELO"},
        // "072006" page
        {DBRadioGroup1, "ESPECIE_ANIMAL"}, {DBEdit2, "MARCA_REBANHO"},
        {DBEdit3, "FAIXA1_M"}, {DBEdit4, "FAIXA1_F"}, {DBEdit5, "FAIXA2_M"}, {DBEdit6, "FAIXA2_F"},
        {DBEdit7, "FAIXA3_M"}, {DBEdit8, "FAIXA3_F"}, {DBEdit9, "FAIXA4_M"}, {DBEdit10, "FAIXA4_F"},
        {DBEdit11, "TOTAL_MACHO"}, {DBEdit13, "TOTAL_FEMEA"}, {DBEdit14, "TOTAL_RECEBIDO"},
        {DBEdit17, "GUIA_RECOLHIMENTO"}, {DBText5, "PECUARISTA"}, {DBText6, "PROPRIEDADE_RURAL"},
        {DBText7, "CIDADE"}, {DBText8, "UF"}, {DBCheckBox1, "BRUCELOSE"}, {DBCheckBox2, "TUBERCULOSE"},
        {DBCheckBox3, "AIE"}, {DBCheckBox4, "OUTRO"}, {DBEditOUTRO_DESCRICAO, "OUTRO_DESCRICAO"},
        {DBCheckBox5, "VACINA_FEBRE_AFTOSA"}, {cxDBDateEdit1, "DATA_FEBRE_AFTOSA"},
        {DBCheckBox6, "VACINA_PESTE_SUINA"}, {cxDBDateEdit2, "DATA_PESTE_SUINA"},
        {DBCheckBox7, "VACINA_BRUCELOSE"}, {cxDBDateEdit3, "DATA_BRUCELOSE"},
        {DBCheckBox8, "VACINA_MAREK"}, {cxDBDateEdit4, "DATA_MAREK"},
        {DBCheckBox9, "VACINA_OUTRA"}, {cxDBDateEdit5, "DATA_OUTRA"},
        {DBEditVACINA_OUTRA_DESCRICAO, "VACINA_OUTRA_DESCRICAO"},
        // "011995" page
        {DBRadioGroup2, "ESPECIE_ANIMAL"}, {DBEdit18, "MARCA_REBANHO"},
        {DBEdit12, "FAIXA1_M"}, {DBEdit15, "FAIXA1_F"}, {DBEdit16, "FAIXA2_M"}, {DBEdit20, "FAIXA2_F"},
        {DBEdit21, "FAIXA3_M"}, {DBEdit22, "FAIXA3_F"}, {DBEdit23, "FAIXA4_M"}, {DBEdit24, "FAIXA4_F"},
        {DBEdit25, "FAIXA5_M"}, {DBEdit26, "FAIXA5_F"},
        {DBEdit27, "TOTAL_MACHO"}, {DBEdit28, "TOTAL_FEMEA"}, {DBEdit29, "TOTAL_RECEBIDO"},
        {DBEdit30, "GUIA_RECOLHIMENTO"}, {DBText9, "PECUARISTA"}, {DBText10, "PROPRIEDADE_RURAL"},
        {DBText11, "CIDADE"}, {DBText12, "UF"}, {DBCheckBox10, "BRUCELOSE"}, {DBCheckBox11, "TUBERCULOSE"},
        {DBCheckBox12, "AIE"}, {DBCheckBox13, "OUTRO"}, {DBEdit31, "OUTRO_DESCRICAO"},
        {DBCheckBox14, "VACINA_FEBRE_AFTOSA"}, {cxDBDateEdit6, "DATA_FEBRE_AFTOSA"},
        {DBCheckBox15, "VACINA_PESTE_SUINA"}, {cxDBDateEdit7, "DATA_PESTE_SUINA"},
        {DBCheckBox16, "VACINA_BRUCELOSE"}, {cxDBDateEdit8, "DATA_BRUCELOSE"},
        {DBCheckBox17, "VACINA_MAREK"}, {cxDBDateEdit9, "DATA_MAREK"},
        {DBCheckBox18, "VACINA_OUTRA"}, {cxDBDateEdit10, "DATA_OUTRA"},
        {DBEdit32, "VACINA_OUTRA_DESCRICAO"},
    };
    for (const Ligacao &l : ligacoes) {
        const QString field = QString::fromLatin1(l.field);
        if (auto *e = qobject_cast<zerva::ui::DbEdit *>(l.control)) {
            e->setDataSource(ds);
            e->setDataField(field);
        } else if (auto *t = qobject_cast<zerva::ui::DbText *>(l.control)) {
            t->setDataSource(ds);
            t->setDataField(field);
        } else if (auto *d = qobject_cast<zerva::ui::DbDateEdit *>(l.control)) {
            d->setDataSource(ds);
            d->setDataField(field);
        } else if (auto *r = qobject_cast<zerva::ui::DbRadioGroup *>(l.control)) {
            r->setDataSource(ds);
            r->setDataField(field);
        } else if (auto *c = qobject_cast<zerva::ui::DbCheckBox *>(l.control)) {
            c->setDataSource(ds);
            c->setDataField(field);
        }
    }
    // The company comes from the browser's company list.
    DBText4->setDataSource(F_LotesRastreadosD7 ? F_LotesRastreadosD7->DS_Empresa : nullptr);
    DBText4->setDataField(QStringLiteral("RAZAO_SOCIAL"));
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

    AbreMotivos();

    CarregaSequenciaLote();
    B_Novo->hide();

    {
        PaginaPorCodigo guard(m_paginaPorCodigo);
        const Field &total = campo(QStringLiteral("TOTAL_RECEBIDO"));
        PageControlGTA->setTabVisible(PageControlGTA->indexOf(TabSheet2), total.asFloat() != 0);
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
    const bool modelo1995 = DBRadioGroup3->itemIndex() == 0;
    QWidget *mostrar = modelo1995 ? TabGuia011995 : TabGuia072006;
    QWidget *esconder = modelo1995 ? TabGuia072006 : TabGuia011995;
    PageControlGTA->setTabVisible(PageControlGTA->indexOf(mostrar), true);
    PageControlGTA->setTabVisible(PageControlGTA->indexOf(esconder), false);
    PageControlGTA->setCurrentWidget(mostrar);
    PageControlGTA->setTabVisible(PageControlGTA->indexOf(tabMotivos),
                                  MainTable && campo(QStringLiteral("DESCLASSIFICADO")).asInteger() == 1);
}

void TF_LotesRastreadosD7Detalhe::AtualizaBotoesFechamento()
{
    const bool aberta = campo(QStringLiteral("FECHADO")).asInteger() != 1;
    m_gtaFechada = !aberta;
    btnFechar->setText(aberta ? tr("&Fechar") : tr("&Reabrir"));
    for (QWidget *container : {static_cast<QWidget *>(Panel1), TabGuia072006, TabGuia011995})
        zerva::db::HabilitaControles(container, aberta);
    paginaDia->AtualizaFechamento(aberta);
    // Features not built yet keep their buttons disabled whatever the GTA's state.
    namespace features = zerva::lots::features;
    b_Desclassifica->setEnabled(aberta && features::kDesclassificacaoLote);
    B_ImportarPreSumario->setEnabled(aberta && features::kImportacaoPreSumario);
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
    if (PageControlGTA->currentWidget() != TabSheet2)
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
    b_Desclassifica->setText(m_loteDesclassificado ? tr("&Classificar Lote") : tr("&Desclassificar Lote"));
    Panel4->setVisible(m_loteDesclassificado);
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
    Query *parametros = F_LotesRastreadosD7 ? F_LotesRastreadosD7->Q_Parametros : nullptr;
    const Field *cadastrar = parametros && parametros->active() && !parametros->isEmpty()
        ? parametros->findField(QStringLiteral("CADASTRAR_GTA_LOTE_ABATE")) : nullptr;
    return zerva::lots::VerificaSequenciaLote(cadastrar ? cadastrar->value() : QVariant(),
                                              campo(QStringLiteral("ID_LOTE_ABATE")).value(), cmbSeqLote);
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
        lblSeqLote->hide();
        cmbSeqLote->hide();
        cmbSeqLote->setKeyValue(QVariant());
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
        cmbSeqLote->setKeyValue(loteGta.value());
    } else if (inEditing(MainTable) && !Q_LoteAbate->isEmpty()
               && Q_LoteAbate->fieldByName(QStringLiteral("QTDE_LOTES")).asFloat() == 1) {
        const QVariant unico = Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
        cmbSeqLote->setKeyValue(unico);
        campo(QStringLiteral("ID_LOTE_ABATE")).setValue(unico);
    } else {
        cmbSeqLote->setKeyValue(QVariant());
    }
    lblSeqLote->show();
    cmbSeqLote->show();
}

void TF_LotesRastreadosD7Detalhe::cmbSeqLoteCloseUp(QObject *)
{
    // The lot chosen (or the one shown before); nothing when the list offers none.
    const QVariant lote = cmbSeqLote->keyValue();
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
    DBEdit19->setFocus(Qt::OtherFocusReason);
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
    focusIfPossible(DBEdit19);
    zerva::Abort();
}

void TF_LotesRastreadosD7Detalhe::SpeedButton1Click(QObject *Sender)
{
    DBEdit35->setFocus(Qt::OtherFocusReason);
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
    focusIfPossible(DBEdit35);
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
        {"OUTRO_DESCRICAO", DBEditOUTRO_DESCRICAO},
        {"VACINA_OUTRA_DESCRICAO", DBEditVACINA_OUTRA_DESCRICAO},
        {"DATA_VALIDADE", cxDBDataValidade},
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
    const bool fechar = btnFechar->text() == tr("&Fechar");
    if (fechar) {
        if (inEditing(MainTable)) {
            focusIfPossible(DBEdit1);
            Grava();
            Altera();
        }
        if (MessageDlg(tr("Deseja Fechar a GTA?"), zerva::ui::mtConfirmation,
                       zerva::ui::mbYes | zerva::ui::mbNo) != zerva::ui::mrYes)
            return;
        executaBlocoGta(QStringLiteral("FecharGta"));
    } else {
        if (MessageDlg(tr("Deseja Reabrir a GTA?"), zerva::ui::mtConfirmation,
                       zerva::ui::mbYes | zerva::ui::mbNo) != zerva::ui::mrYes)
            return;
        executaBlocoGta(QStringLiteral("ReabrirGta"));
    }
    // The marks go into the record's pending changes (with the record's save checks) and
    // reach the table when the editor next saves.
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
    MainTable->edit();
    btnFechar->setText(fechar ? tr("&Reabrir") : tr("&Fechar"));
    AtualizaBotoesFechamento();
    paginaDia->AbreDias();
}
