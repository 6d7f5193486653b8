/*
 * Draws a fixed-size round lamp whose lit state follows a port's connectionChanged signal once
 * setPort is called, or is set directly through setLit. setLit repaints and emits litChanged only
 * on a real change, so setPort can call it every time.
 */
#include "platform/serial/StatusLamp.h"

#include <QPainter>
#include <QRadialGradient>

#include "platform/serial/SerialPort.h"

namespace zerva::serial {

StatusLamp::StatusLamp(QWidget *parent)
    : Guarded<QWidget>(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(10, 10);
}

void StatusLamp::setPort(SerialPort *port)
{
    // The old port's connection is dropped first, so a previous port can no longer switch the
    // lamp.
    disconnect(m_connection);
    m_port = port;
    if (port)
        m_connection = connect(port, &SerialPort::connectionChanged, this, &StatusLamp::setLit);
    // Syncs to the new port's current state at once; a null port leaves the lamp dark.
    setLit(port && port->connected());
}

void StatusLamp::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
    emit litChanged(lit);
}

void StatusLamp::setLitColor(const QColor &color)
{
    m_color = color;
    update();
}

void StatusLamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle takes the shorter side less 2 pixels and is centred: a 16x12 widget gets a
    // 10-pixel circle at (3, 1).
    const int side = qMin(width(), height()) - 2;
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Unlit, the colour is darkened to a quarter of its brightness.
    const QColor base = m_lit ? m_color : m_color.darker(400);
    // The gradient's centre sits up and left by a fifth of the side, which gives the lamp its
    // highlight.
    QRadialGradient glow(r.center() - QPointF(side / 5.0, side / 5.0), side / 1.5);
    glow.setColorAt(0, m_lit ? base.lighter(170) : base.lighter(130));
    glow.setColorAt(1, base);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(glow);
    p.drawEllipse(r);
}

} // namespace zerva::serial
