#pragma once
// The numbers a DIA reader sends, held in the order read until the window can take them.
// A number arrives whenever the port hands one over, also while the window is busy: a box
// of another path is up (its modal loop lets the port's events run), or the clerk is
// changing a stored DIA. Taking it then would overwrite the DIA being changed or start a
// save inside another save, so it waits; none is dropped, and each is taken once the
// window is free again.
#include <QObject>
#include <QStringList>
#include <functional>

class QTimer;

namespace zerva::lots {

class LeiturasPendentes : public QObject {
    Q_OBJECT
public:
    // livre: whether the window can take a number now. grava: takes one (may throw; the
    // numbers after it stay for the next turn).
    LeiturasPendentes(std::function<bool()> livre, std::function<void(const QString &)> grava,
                      QObject *parent = nullptr);

    // A number read: taken at once when the window is free and nothing waits before it.
    void chegou(const QString &numero);
    // Takes what waits, in order, as long as the window is free; looks again a moment later
    // while something waits.
    void processa();
    // Hands over (and forgets) what still waits.
    QStringList retira();
    const QStringList &aguardando() const { return m_numeros; }

private:
    std::function<bool()> m_livre;
    std::function<void(const QString &)> m_grava;
    QStringList m_numeros;
    QTimer *m_espera;
    bool m_gravando = false;
};

} // namespace zerva::lots
