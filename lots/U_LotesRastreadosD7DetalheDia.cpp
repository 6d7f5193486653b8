#include "lots/U_LotesRastreadosD7DetalheDia.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "lots/LeiturasPendentes.h"
#include "lots/LotsForms.h"
#include "lots/PaginaDia.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialPortSettingsDialog.h"
#include "platform/serial/StatusLamp.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "platform/ui/data/DbRadioGroup.h"
#include "platform/ui/data/DbSpinEdit.h"
#include "platform/ui/data/DbText.h"
#include "ui_U_LotesRastreadosD7DetalheDia.h"

using zerva::data::DataSetState;
using zerva::data::DataSource;
using zerva::data::Field;
using zerva::data::Query;
using zerva::data::UpdateStatus;
using zerva::serial::PacketSplitter;
using zerva::serial::SerialPort;
using zerva::serial::SerialPortSettingsDialog;
using zerva::serial::StatusLamp;
using zerva::ui::connectGuarded;
using zerva::ui::MessageDlg;
using zerva::ui::mbOK;
using zerva::ui::mtWarning;

TF_LotesRastreadosD7DetalheDia *F_LotesRastreadosD7DetalheDia = nullptr;

namespace {

const QString kUnit = QStringLiteral("U_LotesRastreadosD7DetalheDia");

QStringList statement(const QString &component)
{
    zerva::lots::lotsForms();
    return zerva::forms::formStatement(kUnit, component);
}

bool canFocus(const QWidget *w)
{
    return w && w->isEnabled() && w->isVisible();
}

bool editing(const Query *q)
{
    return q && (q->state() == DataSetState::Edit || q->state() == DataSetState::Insert);
}

// What a reader sends may carry blanks and control characters around the number.
QString semBrancosNasPontas(const QString &text)
{
    auto branco = [](QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control || c.isSpace(); };
    qsizetype inicio = 0;
    qsizetype fim = text.size();
    while (inicio < fim && branco(text.at(inicio)))
        ++inicio;
    while (fim > inicio && branco(text.at(fim - 1)))
        --fim;
    return text.mid(inicio, fim - inicio);
}

// The breed list closes (whether or not a breed was picked): the hide of its popup. The
// choice itself is stored right after the popup hides, so the handler runs afterwards.
class CloseUpFilter : public QObject {
public:
    CloseUpFilter(QObject *popup, std::function<void()> handler)
        : QObject(popup), m_handler(std::move(handler))
    {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == parent())
            QMetaObject::invokeMethod(this, m_handler, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Creation

TF_LotesRastreadosD7DetalheDia::TF_LotesRastreadosD7DetalheDia(QWidget *parent)
    : TF_LotesRastreadosD7DetalheDia(parent, Inherited{})
{
    FormCreate(this);
}

TF_LotesRastreadosD7DetalheDia::TF_LotesRastreadosD7DetalheDia(QWidget *parent, Inherited)
    : TF_DetailGrid5(parent, Inherited{})
{
    F_LotesRastreadosD7DetalheDia = this;
    build();
}

TF_LotesRastreadosD7DetalheDia::~TF_LotesRastreadosD7DetalheDia()
{
    // The port's events touch the lamp, which may go before the port does.
    if (ComPort) {
        ComPort->beforeOpen = nullptr;
        ComPort->afterOpen = nullptr;
        ComPort->afterClose = nullptr;
        ComPort->close();
    }
    if (F_LotesRastreadosD7DetalheDia == this)
        F_LotesRastreadosD7DetalheDia = nullptr;
}

void TF_LotesRastreadosD7DetalheDia::build()
{
    setObjectName(QStringLiteral("F_LotesRastreadosD7DetalheDia"));
    ui = std::make_unique<Ui::TF_LotesRastreadosD7DetalheDia>();
    auto *client = new QWidget(this);
    ui->setupUi(client);
    addToClientArea(client);

    // Client area 593 x 223; the base's other window settings stay.
    setFixedSize(593, 223);

    // Tool bar: the base's buttons 25 high, then the port settings and the lamp.
    for (QToolButton *b : {B_Novo, B_Grava, B_Sair})
        b->setFixedHeight(25);
    b_porta = zerva::ui::makeToolButton(this, QStringLiteral("b_porta"), tr("&Configurar"), {},
                                        QStringLiteral("configure"));
    b_porta->setFixedHeight(25);
    addToToolBar(b_porta);
    ComLed1 = new StatusLamp(this);
    ComLed1->setObjectName(QStringLiteral("ComLed1"));
    addToToolBar(ComLed1);

    // Controls.
    ui->dbRgSexo->setColumns(2);
    ui->dbRgSexo->setValues({QStringLiteral("M"), QStringLiteral("F")});
    ui->dbIdadeMeses->setDecimals(0);
    ui->dbIdadeMeses->setRange(0, 99999);
    ui->dbLkpRaca->setKeyField(QStringLiteral("ID_RACA"));
    ui->dbLkpRaca->setListField(QStringLiteral("DESCRICAO"));
    retranslate();   // also makes the sex group's items

    // Queries.
    Q_Raca = new Query(this);
    Q_Raca->setObjectName(QStringLiteral("Q_Raca"));
    Q_Raca->setSql(statement(QStringLiteral("Q_Raca")));
    DS_Raca = new DataSource(Q_Raca, this);
    DS_Raca->setObjectName(QStringLiteral("DS_Raca"));
    ui->dbLkpRaca->setListSource(DS_Raca);
    Q_Pesquisa = new Query(this);
    Q_Pesquisa->setObjectName(QStringLiteral("Q_Pesquisa"));

    // The reader: the installation's default port, 9600 baud, 7 data bits, no parity, one
    // stop bit, no flow control, DTR and RTS off.
    ComPort = new SerialPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    ComPort->setSettings(zerva::serial::PortSettings::defaults());
    ComDataPacket1 = new PacketSplitter(ComPort, this);
    ComDataPacket1->setObjectName(QStringLiteral("ComDataPacket1"));
    ComPort->beforeOpen = [this](SerialPort &) { ComPortBeforeOpen(ComPort); };
    ComPort->afterOpen = [this](SerialPort &) { ComPortAfterOpen(ComPort); };
    ComPort->afterClose = [this](SerialPort &) { ComPortAfterClose(ComPort); };
    ComLed1->setPort(ComPort);
    ComLed1->setHint(tr("Leitor Desativado"));
    // A number another clerk stored while this save ran is refused in the clerk's words.
    OnSaveError = [this] {
        if (MainTable)
            recusaNumeroDeOutroDia(*MainTable);
    };
    m_leituras = new zerva::lots::LeiturasPendentes([this] { return janelaLivre(); },
                                                    [this](const QString &numero) { gravaNumeroLido(numero); }, this);
    connectGuarded(ComDataPacket1, &PacketSplitter::packet, this,
                   [this](const QString &text) { ComDataPacket1Packet(ComDataPacket1, text); });

    // Handlers.
    connectGuarded(b_porta, &QToolButton::clicked, this, [this] { b_portaClick(b_porta); });
    ui->dbDataNascimento->setOnExit([this](QWidget *s) { dbDataNascimentoExit(s); });
    new CloseUpFilter(ui->dbLkpRaca->view()->window(), [this] {
        zerva::ui::guarded([this] { dbLkpRacaCloseUp(ui->dbLkpRaca); }, this);
    });
    connect(ui->dbRgSexo, &zerva::ui::DbRadioGroup::clicked, this, [this] { atualizaParadaSexo(); });

    // Key preview: F2 to F6 and the controls' own keys, before the window's Enter rule.
    if (auto *preview = zerva::ui::KeyPreview::of(this))
        preview->setKeyHandler([this](QWidget *focused, QKeyEvent *event) { return previewKey(focused, event); });

    // The tab order: number, sex, birth date, age, breed (the age before the breed).
    setTabOrder(ui->DBEdit3, ui->dbRgSexo->button(0));
    setTabOrder(ui->dbRgSexo->button(0), ui->dbRgSexo->button(1));
    setTabOrder(ui->dbRgSexo->button(1), ui->dbDataNascimento);
    setTabOrder(ui->dbDataNascimento, ui->dbIdadeMeses);
    setTabOrder(ui->dbIdadeMeses, ui->dbLkpRaca);
    atualizaParadaSexo();

    ActiveControl = ui->DBEdit3;
    ligaControles();
}

void TF_LotesRastreadosD7DetalheDia::retranslate()
{
    setWindowTitle(tr("Lotes Rastreados Detalhe - D.I.A."));
    b_porta->setText(tr("&Configurar"));
    if (ui->dbRgSexo->items().size() != 2) {
        ui->dbRgSexo->setItems({tr("Macho"), tr("Fêmea")});
    } else {
        // Captions only: the buttons (and the tab order) stay.
        ui->dbRgSexo->button(0)->setText(tr("Macho"));
        ui->dbRgSexo->button(1)->setText(tr("Fêmea"));
    }
    ComLed1->setHint(ComPort && ComPort->connected() ? tr("Leitor Ativado") : tr("Leitor Desativado"));
}

void TF_LotesRastreadosD7DetalheDia::changeEvent(QEvent *event)
{
    TF_DetailGrid5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(ui->Panel1->parentWidget());
        retranslate();
    }
}

void TF_LotesRastreadosD7DetalheDia::ligaControles()
{
    // The owner's DIA page's ds_Dia; a form driven on a query of another window gets a source of its
    // own over that query.
    DataSource *fonte = nullptr;
    auto *editor = qobject_cast<TF_LotesRastreadosD7Detalhe *>(parent());
    DataSource *dias = editor ? editor->fonteDias() : nullptr;
    if (dias && (!MainTable || dias->dataSet() == MainTable)) {
        fonte = dias;
    } else if (MainTable) {
        if (!m_fonteLocal)
            m_fonteLocal = new DataSource(this);
        if (m_fonteLocal->dataSet() != MainTable)
            m_fonteLocal->setDataSet(MainTable);
        fonte = m_fonteLocal;
    }
    if (!fonte || ui->DBEdit3->dataSource() == fonte)
        return;
    auto liga = [fonte](auto *control, const char *campo) {
        control->setDataSource(fonte);
        control->setDataField(QString::fromLatin1(campo));
    };
    liga(ui->DBText1, "NUMERO_GTA");
    liga(ui->DBEdit3, "NUMERO_DIA");
    liga(ui->dbRgSexo, "SEXO");
    liga(ui->dbDataNascimento, "DATA_NASCIMENTO");
    liga(ui->dbIdadeMeses, "IDADE_MESES");
    liga(ui->dbLkpRaca, "ID_RACA");
    connect(fonte, &DataSource::recordChanged, this, [this] { atualizaParadaSexo(); });
    connect(fonte, &DataSource::currentChanged, this, [this] { atualizaParadaSexo(); });
    connect(fonte, &DataSource::dataChanged, this, [this] { atualizaParadaSexo(); });
}

// ---------------------------------------------------------------------------------------
// The sex group as one tab stop

void TF_LotesRastreadosD7DetalheDia::atualizaParadaSexo()
{
    // Like a radio group of the system: Tab reaches the chosen item (the first when none).
    const int parada = qMax(0, ui->dbRgSexo->itemIndex());
    for (int i = 0; i < ui->dbRgSexo->items().size(); ++i)
        if (QRadioButton *b = ui->dbRgSexo->button(i))
            b->setFocusPolicy(i == parada ? Qt::StrongFocus : Qt::ClickFocus);
}

void TF_LotesRastreadosD7DetalheDia::focaSexo()
{
    atualizaParadaSexo();
    if (QRadioButton *b = ui->dbRgSexo->button(qMax(0, ui->dbRgSexo->itemIndex())))
        b->setFocus(Qt::OtherFocusReason);
}

void TF_LotesRastreadosD7DetalheDia::sexoPadrao()
{
    if (!MainTable)
        return;
    Field &sexo = MainTable->fieldByName(QStringLiteral("SEXO"));
    if (!sexo.isNull() && !sexo.asString().isEmpty())
        return;
    if (!editing(MainTable))
        MainTable->edit();
    sexo.setAsString(QStringLiteral("M"));
    atualizaParadaSexo();
}

// ---------------------------------------------------------------------------------------
// Keys

bool TF_LotesRastreadosD7DetalheDia::previewKey(QWidget *focused, QKeyEvent *event)
{
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    FormKeyDown(this, key, shift);

    // The control's own key-down handler, after the window's.
    QWidget *alvo = focused;
    if (alvo == ui->DBEdit3) {
        DBEdit3KeyDown(ui->DBEdit3, key, shift);
    } else if (alvo && (alvo == ui->dbLkpRaca || ui->dbLkpRaca->isAncestorOf(alvo))) {
        dbLkpRacaKeyDown(ui->dbLkpRaca, key, shift);
        if (key == 0)
            return true;
    }

    // The window's Enter rule of the record editor.
    return zerva::ui::enterAsKeyPress(event, [this](int &ch) { FormKeyPress(this, ch); });
}

void TF_LotesRastreadosD7DetalheDia::FormKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    switch (Key) {
    case Qt::Key_F2:
        if (canFocus(ui->DBEdit3))
            ui->DBEdit3->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_F3:
        if (canFocus(ui->dbRgSexo)) {
            sexoPadrao();
            focaSexo();
            zerva::ui::focusNextControl(focusWidget());
        }
        break;
    case Qt::Key_F4:
        if (canFocus(ui->dbDataNascimento))
            ui->dbDataNascimento->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_F5:
        if (canFocus(ui->dbLkpRaca))
            ui->dbLkpRaca->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_F6:
        if (canFocus(ui->dbIdadeMeses))
            ui->dbIdadeMeses->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void TF_LotesRastreadosD7DetalheDia::DBEdit3KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (!zerva::ui::isEnterKey(Key))
        return;
    if (!canFocus(ui->dbRgSexo))
        return;
    sexoPadrao();
    zerva::ui::focusNextControl(ui->DBEdit3);
}

void TF_LotesRastreadosD7DetalheDia::dbLkpRacaKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (!zerva::ui::isEnterKey(Key))
        return;
    // The key ends here: the next DIA's number keeps the focus.
    Key = 0;
    ConfirmaDIA();
}

// ---------------------------------------------------------------------------------------
// Fields

void TF_LotesRastreadosD7DetalheDia::dbDataNascimentoExit(QObject *)
{
    if (!MainTable || !editing(MainTable))
        return;
    const Field &nascimento = MainTable->fieldByName(QStringLiteral("DATA_NASCIMENTO"));
    Field &idade = MainTable->fieldByName(QStringLiteral("IDADE_MESES"));
    if (!nascimento.asString().isEmpty())
        idade.setAsInteger(PaginaDia::IdadeEmMeses(nascimento.value(), zerva::db::DataServidor()));
    else
        idade.setAsInteger(0);
}

void TF_LotesRastreadosD7DetalheDia::dbLkpRacaCloseUp(QObject *)
{
    ConfirmaDIA();
}

void TF_LotesRastreadosD7DetalheDia::ConfirmaDIA()
{
    if (MainTable && editing(MainTable)) {
        // The number as typed, also when its edit has not been left yet.
        ui->DBEdit3->updateRecord();
        Field &numero = MainTable->fieldByName(QStringLiteral("NUMERO_DIA"));
        const QString texto = numero.asString();
        if (texto.size() == 15)
            numero.setAsString(QStringLiteral("0") + texto);
    }
    B_Novo->click();
}

// ---------------------------------------------------------------------------------------
// Showing, closing, next DIA

void TF_LotesRastreadosD7DetalheDia::abrePorta()
{
    try {
        if (ComPort->connected())
            ComPort->close();
        ComPort->open();
    } catch (const std::exception &) {
        // No reader: typing works as usual, the lamp says so.
        ComLed1->setHint(tr("Leitor Desativado"));
    }
}

void TF_LotesRastreadosD7DetalheDia::FormShow(QObject *Sender)
{
    ligaControles();
    m_modaisAoMostrar = zerva::ui::openModalCount();
    TF_DetailGrid5::FormShow(Sender);
    if (canFocus(ui->DBEdit3))
        ui->DBEdit3->setFocus(Qt::OtherFocusReason);
    abrePorta();
    Q_Raca->close();
    Q_Raca->open();
    atualizaParadaSexo();
}

void TF_LotesRastreadosD7DetalheDia::FormClose(QObject *Sender, bool &CanClose)
{
    try {
        ComPort->close();
    } catch (const std::exception &) {
    }
    TF_DetailGrid5::FormClose(Sender, CanClose);
    if (CanClose && !editing(MainTable))
        gravaLidosAoFechar();
}

void TF_LotesRastreadosD7DetalheDia::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid5::B_NovoClick(Sender);
    if (canFocus(ui->DBEdit3))
        ui->DBEdit3->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------
// The reader

void TF_LotesRastreadosD7DetalheDia::b_portaClick(QObject *)
{
    // Whatever fails here (no such port, a port in use, a cancelled dialog) stays silent:
    // the lamp shows the result.
    try {
        if (ComPort->connected())
            ComPort->close();
        SerialPortSettingsDialog::execute(*ComPort, this);
        ComPort->open();
    } catch (const std::exception &) {
    }
}

void TF_LotesRastreadosD7DetalheDia::ComPortBeforeOpen(QObject *)
{
    ComDataPacket1->setStopString(QStringLiteral("\r\n"));
}

void TF_LotesRastreadosD7DetalheDia::ComPortAfterOpen(QObject *)
{
    // Nothing received before the opening is taken.
    ComPort->clearBuffers();
    ComLed1->setHint(tr("Leitor Ativado"));
}

void TF_LotesRastreadosD7DetalheDia::ComPortAfterClose(QObject *)
{
    ComLed1->setHint(tr("Leitor Desativado"));
}

void TF_LotesRastreadosD7DetalheDia::ComDataPacket1Packet(QObject *, const QString &Str)
{
    const QString numero = semBrancosNasPontas(Str);
    if (numero.isEmpty())
        return;
    m_leituras->chegou(numero);
}

bool TF_LotesRastreadosD7DetalheDia::janelaLivre() const
{
    // A stored DIA being changed holds the numbers read; a new DIA whose save was refused
    // (its number stored meanwhile by another clerk) takes the next number in its place.
    return isVisible() && MainTable
           && (MainTable->state() != DataSetState::Edit || MainTable->updateStatus() == UpdateStatus::Inserted)
           && zerva::ui::openModalCount() <= m_modaisAoMostrar;
}

void TF_LotesRastreadosD7DetalheDia::gravaNumeroLido(const QString &numero)
{
    // Into the edit as if typed: it reaches NUMERO_DIA when the row is posted.
    zerva::ui::FieldDataLink &link = ui->DBEdit3->dataLink();
    if (!link.editing() && !link.edit())
        return;
    ui->DBEdit3->setText(numero);
    link.setModified();
    GravaDIALido();
}

void TF_LotesRastreadosD7DetalheDia::gravaLidosAoFechar()
{
    if (!MainTable)
        return;
    for (const QString &numero : m_leituras->retira()) {
        if (diaExiste(numero)) {
            MessageDlg(tr("Já existe este Documento de Identificação Animal !"), mtWarning, mbOK);
            continue;
        }
        if (!MainTable->active())
            MainTable->open();
        MainTable->append();
        MainTable->fieldByName(QStringLiteral("NUMERO_DIA")).setAsString(numero);
        try {
            Grava();
        } catch (const zerva::EAbort &) {
            // Refused by a check, which said why: the next number still gets its turn.
            if (editing(MainTable))
                MainTable->cancel();
        } catch (...) {
            if (editing(MainTable))
                MainTable->cancel();
            throw;
        }
    }
}

bool TF_LotesRastreadosD7DetalheDia::diaExiste(const QString &numero)
{
    Q_Pesquisa->close();
    Q_Pesquisa->setSql(statement(QStringLiteral("Q_Pesquisa.GravaDIALido")));
    Q_Pesquisa->paramByName(QStringLiteral("DIA")).setAsString(numero);
    Q_Pesquisa->open();
    const bool existe = !Q_Pesquisa->isEmpty();
    Q_Pesquisa->close();
    return existe;
}

void TF_LotesRastreadosD7DetalheDia::GravaDIALido()
{
    if (!MainTable)
        return;
    if (diaExiste(ui->DBEdit3->text())) {
        MessageDlg(tr("Já existe este Documento de Identificação Animal !"), mtWarning, mbOK);
        ui->DBEdit3->clear();
        ui->DBEdit3->dataLink().setModified();
        if (canFocus(ui->DBEdit3))
            ui->DBEdit3->setFocus(Qt::OtherFocusReason);
        return;
    }
    Grava();
    if (!MainTable->active())
        MainTable->open();
    MainTable->append();
}
