#pragma once
// A small round lamp: lit while its port is connected, dark otherwise. The hint (tool tip)
// belongs to the owner, which sets it from the port's events.
#include <QColor>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Guard.h"

namespace zerva::serial {

class SerialPort;

class StatusLamp : public ui::Guarded<QWidget> {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget *parent = nullptr);

    // Follows the port's connection from now on (nullptr: stands alone, dark).
    void setPort(SerialPort *port);
    SerialPort *port() const { return m_port; }

    bool isLit() const { return m_lit; }
    void setLit(bool lit);

    QString hint() const { return toolTip(); }
    void setHint(const QString &hint) { setToolTip(hint); }

    // Colour of the lit lamp (green unless told otherwise).
    QColor litColor() const { return m_color; }
    void setLitColor(const QColor &color);

    QSize sizeHint() const override { return {16, 16}; }

signals:
    void litChanged(bool lit);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SerialPort> m_port;
    QMetaObject::Connection m_connection;
    QColor m_color{0, 200, 0};
    bool m_lit = false;
};

} // namespace zerva::serial
