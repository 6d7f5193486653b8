#pragma once
// The port settings dialog: port (from the ports the system lists, or typed), speed, data
// bits, stop bits, parity and flow control with the DTR and RTS lines. It is shown through
// the modal-window service, so tests act inside it as a user would.
#include <QDialog>

#include "platform/serial/SerialPort.h"
#include "platform/ui/Guard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zerva::serial {

class SerialPortSettingsDialog : public ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit SerialPortSettingsDialog(QWidget *parent = nullptr);

    // Shows the dialog modally on the port's settings. OK stores them in the port (an open
    // port takes the line settings at once, the port name at its next opening) and answers
    // true; Cancel leaves the port untouched and answers false.
    static bool execute(SerialPort &port, QWidget *parent = nullptr);

    void setSettings(const PortSettings &settings);
    // What the controls hold (valid only when OK is enabled).
    PortSettings settings() const;

    // The controls, by name, for tests and for a window that wants to adjust them.
    QComboBox *cbPorta;
    QComboBox *cbVelocidade;
    QComboBox *cbBitsDados;
    QComboBox *cbBitsParada;
    QComboBox *cbParidade;
    QComboBox *cbFluxo;
    QCheckBox *chkDtr;
    QCheckBox *chkRts;
    QPushButton *B_OK;
    QPushButton *B_Cancelar;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void updateOk();

    QLabel *m_lPorta, *m_lVelocidade, *m_lBitsDados, *m_lBitsParada, *m_lParidade, *m_lFluxo;
};

} // namespace zerva::serial
