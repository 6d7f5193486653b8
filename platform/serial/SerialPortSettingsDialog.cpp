/*
 * Edits a PortSettings in a modal dialog: setSettings loads each field into its control,
 * settings() reads them back, and execute ties both to a SerialPort around ShowModal. The combos
 * for bits, stop bits, parity and flow carry the enum value as item data, so their captions can be
 * retranslated without touching what is read back. Port and speed are editable text, and updateOk
 * keeps OK enabled only while the port name is non-empty and the speed parses as a positive
 * integer.
 */
#include "platform/serial/SerialPortSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include "platform/ui/MessageDlg.h"

namespace zerva::serial {

namespace {

// Offered speeds; any other value the validator accepts, 1 to 4000000, can be typed in.
const qint32 standardRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200,
                                38400, 57600, 115200, 128000, 256000};

// Selects the item whose data is value; false when there is none.
bool selectData(QComboBox *box, const QVariant &value)
{
    const int i = box->findData(value);
    if (i < 0)
        return false;
    box->setCurrentIndex(i);
    return true;
}

} // namespace

SerialPortSettingsDialog::SerialPortSettingsDialog(QWidget *parent)
    : Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("SerialPortSettingsDialog"));
    setModal(true);

    cbPorta = new QComboBox(this);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    // Editable so a port the system does not list can be typed; NoInsert keeps typed names out of
    // the list.
    cbPorta->setEditable(true);
    cbPorta->setInsertPolicy(QComboBox::NoInsert);
    // Ports the system reports when the dialog is built.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        cbPorta->addItem(info.portName());

    cbVelocidade = new QComboBox(this);
    cbVelocidade->setObjectName(QStringLiteral("cbVelocidade"));
    cbVelocidade->setEditable(true);
    cbVelocidade->setInsertPolicy(QComboBox::NoInsert);
    // The validator blocks non-numeric text, but an empty text still gets through, which updateOk
    // catches.
    cbVelocidade->setValidator(new QIntValidator(1, 4000000, cbVelocidade));
    for (qint32 rate : standardRates)
        cbVelocidade->addItem(QString::number(rate));

    cbBitsDados = new QComboBox(this);
    cbBitsDados->setObjectName(QStringLiteral("cbBitsDados"));
    // The item data is the bit count itself, the same as the DataBits values 5 to 8.
    for (DataBits b : {DataBits::Five, DataBits::Six, DataBits::Seven, DataBits::Eight})
        cbBitsDados->addItem(QString::number(int(b)), int(b));

    cbBitsParada = new QComboBox(this);
    cbBitsParada->setObjectName(QStringLiteral("cbBitsParada"));
    cbBitsParada->addItem(QStringLiteral("1"), int(StopBits::One));
    cbBitsParada->addItem(QStringLiteral("1,5"), int(StopBits::OneAndHalf));
    cbBitsParada->addItem(QStringLiteral("2"), int(StopBits::Two));

    cbParidade = new QComboBox(this);
    cbParidade->setObjectName(QStringLiteral("cbParidade"));
    // Captions are set by row index in retranslateUi, so this order must match the texts there,
    // None first and Space last; the same holds for cbFluxo.
    for (Parity p : {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space})
        cbParidade->addItem(QString(), int(p));

    cbFluxo = new QComboBox(this);
    cbFluxo->setObjectName(QStringLiteral("cbFluxo"));
    for (FlowControl f : {FlowControl::None, FlowControl::Hardware, FlowControl::Software})
        cbFluxo->addItem(QString(), int(f));

    chkDtr = new QCheckBox(this);
    chkDtr->setObjectName(QStringLiteral("chkDtr"));
    chkRts = new QCheckBox(this);
    chkRts->setObjectName(QStringLiteral("chkRts"));

    B_OK = new QPushButton(this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setDefault(true);
    B_Cancelar = new QPushButton(this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));

    m_lPorta = new QLabel(this);
    m_lVelocidade = new QLabel(this);
    m_lBitsDados = new QLabel(this);
    m_lBitsParada = new QLabel(this);
    m_lParidade = new QLabel(this);
    m_lFluxo = new QLabel(this);
    m_lPorta->setBuddy(cbPorta);
    m_lVelocidade->setBuddy(cbVelocidade);
    m_lBitsDados->setBuddy(cbBitsDados);
    m_lBitsParada->setBuddy(cbBitsParada);
    m_lParidade->setBuddy(cbParidade);
    m_lFluxo->setBuddy(cbFluxo);

    auto *form = new QFormLayout;
    form->addRow(m_lPorta, cbPorta);
    form->addRow(m_lVelocidade, cbVelocidade);
    form->addRow(m_lBitsDados, cbBitsDados);
    form->addRow(m_lBitsParada, cbBitsParada);
    form->addRow(m_lParidade, cbParidade);
    form->addRow(m_lFluxo, cbFluxo);
    auto *lines = new QHBoxLayout;
    lines->addWidget(chkDtr);
    lines->addWidget(chkRts);
    lines->addStretch();
    form->addRow(QString(), lines);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancelar);

    auto *all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    // The result codes that execute compares against.
    connect(B_OK, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    connect(B_Cancelar, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    connect(cbPorta, &QComboBox::currentTextChanged, this, &SerialPortSettingsDialog::updateOk);
    connect(cbVelocidade, &QComboBox::currentTextChanged, this, &SerialPortSettingsDialog::updateOk);
    // RTS belongs to the driver under hardware flow control.
    connect(cbFluxo, &QComboBox::currentIndexChanged, this, [this] {
        chkRts->setEnabled(cbFluxo->currentData().toInt() != int(FlowControl::Hardware));
    });

    retranslateUi();
    // Gives the controls and the OK state valid values even if setSettings is never called again.
    setSettings(PortSettings::defaults());
}

void SerialPortSettingsDialog::retranslateUi()
{
    setWindowTitle(tr("Configuração da Porta Serial"));
    m_lPorta->setText(tr("&Porta"));
    m_lVelocidade->setText(tr("&Velocidade"));
    m_lBitsDados->setText(tr("&Bits de dados"));
    m_lBitsParada->setText(tr("Bits de p&arada"));
    m_lParidade->setText(tr("Pa&ridade"));
    m_lFluxo->setText(tr("Controle de &fluxo"));
    cbParidade->setItemText(0, tr("Nenhuma"));
    cbParidade->setItemText(1, tr("Ímpar"));
    cbParidade->setItemText(2, tr("Par"));
    cbParidade->setItemText(3, tr("Marca"));
    cbParidade->setItemText(4, tr("Espaço"));
    cbFluxo->setItemText(0, tr("Nenhum"));
    cbFluxo->setItemText(1, tr("Hardware (RTS/CTS)"));
    cbFluxo->setItemText(2, tr("Software (XON/XOFF)"));
    chkDtr->setText(tr("DTR ligado"));
    chkRts->setText(tr("RTS ligado"));
    B_OK->setText(ui::buttonCaption(ui::mbOK));
    B_Cancelar->setText(ui::buttonCaption(ui::mbCancel));
}

void SerialPortSettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void SerialPortSettingsDialog::updateOk()
{
    bool rateOk = false;
    // toInt fails on empty or non-numeric text; " 9600 " trims to 9600 and enables OK, while "0"
    // parses but fails rate > 0.
    const int rate = cbVelocidade->currentText().trimmed().toInt(&rateOk);
    B_OK->setEnabled(!cbPorta->currentText().trimmed().isEmpty() && rateOk && rate > 0);
}

void SerialPortSettingsDialog::setSettings(const PortSettings &s)
{
    // A port name the system did not list goes to the top so it stays in the list; an empty name
    // adds nothing and leaves the edit text empty.
    if (cbPorta->findText(s.portName) < 0 && !s.portName.isEmpty())
        cbPorta->insertItem(0, s.portName);
    cbPorta->setCurrentText(s.portName);
    // On the editable combo this shows the rate even when it is not in standardRates.
    cbVelocidade->setCurrentText(QString::number(s.baudRate));
    // A value with no matching item leaves that box on its previous choice.
    selectData(cbBitsDados, int(s.dataBits));
    selectData(cbBitsParada, int(s.stopBits));
    selectData(cbParidade, int(s.parity));
    selectData(cbFluxo, int(s.flowControl));
    chkDtr->setChecked(s.dtr);
    chkRts->setChecked(s.rts);
    // Needed because currentTextChanged is not emitted when the texts set are the ones already
    // shown.
    updateOk();
}

PortSettings SerialPortSettingsDialog::settings() const
{
    PortSettings s;
    s.portName = cbPorta->currentText().trimmed();
    // An invalid text would give 0, but execute only reaches this with OK enabled, so the rate is
    // positive there.
    s.baudRate = cbVelocidade->currentText().trimmed().toInt();
    s.dataBits = DataBits(cbBitsDados->currentData().toInt());
    s.stopBits = StopBits(cbBitsParada->currentData().toInt());
    s.parity = Parity(cbParidade->currentData().toInt());
    s.flowControl = FlowControl(cbFluxo->currentData().toInt());
    s.dtr = chkDtr->isChecked();
    s.rts = chkRts->isChecked();
    return s;
}

bool SerialPortSettingsDialog::execute(SerialPort &port, QWidget *parent)
{
    SerialPortSettingsDialog dialog(parent);
    dialog.setSettings(port.settings());
    // OK is disabled while the controls hold no usable settings; a window closed with mrOk
    // by other means must not store them either.
    if (ui::ShowModal(&dialog) != ui::mrOk || !dialog.B_OK->isEnabled())
        return false;
    // On an open port the line settings take effect at once and may throw ESerialError, which
    // leaves execute without returning true.
    port.setSettings(dialog.settings());
    return true;
}

} // namespace zerva::serial
