/*
 * Shows a pre-summary import's progress in two phases. aguardaConversao runs a local event loop
 * until the converter process finishes or cancelamentoPedido fires. continua then updates the bar
 * before each stored line. reject only sets m_cancelado and emits the signal, and both phases read
 * that flag afterwards: a cancel during conversion kills the process, and a cancel during storage
 * makes continua return false.
 */
#include "lots/ProgressoPreSumario.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "lots/ConversaoPreSumario.h"

namespace zerva::lots {

ProgressoPreSumario::ProgressoPreSumario(QWidget *parent)
    : QDialog(parent),
      m_texto(new QLabel(this)),
      m_barra(new QProgressBar(this)),
      m_cancela(new QPushButton(tr("Cancelar"), this))
{
    setObjectName(QStringLiteral("ProgressoPreSumario"));
    setWindowTitle(tr("Importar Pré-Sumário"));
    setWindowModality(Qt::ApplicationModal);
    m_cancela->setObjectName(QStringLiteral("b_Cancela"));
    m_barra->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_texto);
    layout->addWidget(m_barra);
    layout->addWidget(m_cancela, 0, Qt::AlignRight);
    connect(m_cancela, &QPushButton::clicked, this, &ProgressoPreSumario::reject);
}

void ProgressoPreSumario::reject()
{
    // The caller closes the window once its work has stopped.
    m_cancelado = true;
    m_cancela->setEnabled(false);
    emit cancelamentoPedido();
}

bool ProgressoPreSumario::aguardaConversao(QProcess &processo, const QString &arquivo)
{
    m_texto->setText(tr("Convertendo o arquivo %1...").arg(QFileInfo(arquivo).fileName()));
    m_barra->setRange(0, 0);   // no measure of how far the converter got
    show();
    QEventLoop espera;
    connect(&processo, &QProcess::finished, &espera, &QEventLoop::quit);
    connect(this, &ProgressoPreSumario::cancelamentoPedido, &espera, &QEventLoop::quit);
    // Checked before exec because a cancel that came earlier, or a process that has already ended,
    // would never emit the signals that quit the loop, and exec would then wait forever.
    if (!m_cancelado && processo.state() != QProcess::NotRunning)
        espera.exec();
    if (m_cancelado) {
        ConversaoPreSumario::interrompe(processo);
        return false;
    }
    return true;
}

bool ProgressoPreSumario::continua(int linha, int total)
{
    if (linha == 1) {
        m_texto->setText(tr("Gravando os DIA's..."));
        show();
    }
    m_barra->setRange(0, total);
    m_barra->setValue(linha - 1);
    emit andamento(linha, total);
    // The window and its Cancel button answer between lines.
    QCoreApplication::processEvents();
    return !m_cancelado;
}

} // namespace zerva::lots
