#include "lots/LeiturasPendentes.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

#include "platform/ui/Guard.h"

namespace zerva::lots {

namespace {
// How often a waiting number looks whether the window is free again.
constexpr int kIntervaloMs = 50;
}

LeiturasPendentes::LeiturasPendentes(std::function<bool()> livre, std::function<void(const QString &)> grava,
                                     QObject *parent)
    : QObject(parent), m_livre(std::move(livre)), m_grava(std::move(grava)), m_espera(new QTimer(this))
{
    m_espera->setSingleShot(true);
    m_espera->setInterval(kIntervaloMs);
    connect(m_espera, &QTimer::timeout, this, [this] { zerva::ui::guarded([this] { processa(); }); });
}

void LeiturasPendentes::chegou(const QString &numero)
{
    m_numeros.append(numero);
    processa();
}

void LeiturasPendentes::processa()
{
    while (!m_numeros.isEmpty()) {
        // A number taken may open a box whose loop brings the next one here: it waits.
        if (m_gravando || !m_livre()) {
            m_espera->start();
            return;
        }
        const QString numero = m_numeros.takeFirst();
        if (!m_numeros.isEmpty())
            m_espera->start();   // the rest follow even when this one is refused
        QScopedValueRollback<bool> gravando(m_gravando, true);
        m_grava(numero);
    }
}

QStringList LeiturasPendentes::retira()
{
    m_espera->stop();
    return std::exchange(m_numeros, {});
}

} // namespace zerva::lots
