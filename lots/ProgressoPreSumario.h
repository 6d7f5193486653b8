#pragma once
// The window shown while a pre-summary is converted and its lines stored: what is going on,
// how far it got, and a Cancel button. It blocks the other windows but not its caller: the
// import goes on and asks it, line by line, whether the clerk cancelled; the converter is
// waited for here and killed when the clerk cancels.
#include <QDialog>

#include "lots/ImportacaoPreSumario.h"

class QLabel;
class QProcess;
class QProgressBar;
class QPushButton;

namespace zerva::lots {

class ProgressoPreSumario : public QDialog, public AndamentoImportacao {
    Q_OBJECT
public:
    explicit ProgressoPreSumario(QWidget *parent);

    // Waits until the converter ends by itself (true) or the clerk cancels (false: the
    // converter is killed first).
    bool aguardaConversao(QProcess &processo, const QString &arquivo);
    // Before each line of the text file: shows how far the import got; false once the clerk
    // cancelled.
    bool continua(int linha, int total) override;

    bool cancelado() const { return m_cancelado; }
    QPushButton *botaoCancela() const { return m_cancela; }

    // Esc and the close box cancel too.
    void reject() override;

signals:
    void cancelamentoPedido();
    // Emitted before line `linha` of `total` is stored.
    void andamento(int linha, int total);

private:
    QLabel *m_texto;
    QProgressBar *m_barra;
    QPushButton *m_cancela;
    bool m_cancelado = false;
};

} // namespace zerva::lots
