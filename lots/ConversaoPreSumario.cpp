/*
 * Derives the paths for a pre-summary conversion from the host folder and the chosen file, checks
 * the converter's two files and builds its command line with each path quoted. iniciaConversor
 * deletes any old text file before starting the process. conversaoGerouTexto needs a clean exit
 * and the file, so it cannot pass on a leftover. The message helpers build the box texts from the
 * same paths, with lines separated by carriage returns.
 */
#include "lots/ConversaoPreSumario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#if defined(Q_OS_UNIX)
#include <csignal>
#endif

#include "db/U_ZERVA.h"
#include "platform/data/Errors.h"

namespace zerva::lots {

namespace {

// A path inside double quotes of the command line. On Linux the line is split as a shell
// splits it, so the characters a shell treats specially inside double quotes are escaped and
// a file name can never turn into more arguments; Windows file names cannot hold a quote.
QString entreAspas(const QString &path)
{
    QString p = QDir::toNativeSeparators(path);
#ifndef Q_OS_WIN
    QString escapado;
    for (const QChar c : p) {
        // Example: the name a"b$c becomes "a\"b\$c" once escaped and quoted.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    p = escapado;
#endif
    return QLatin1Char('"') + p + QLatin1Char('"');
}

} // namespace

ConversaoPreSumario::ConversaoPreSumario(const QString &pastaHost, const QString &arquivoEscolhido)
    : m_pastaHost(QDir::toNativeSeparators(QDir(pastaHost).absolutePath()) + QDir::separator()),
      m_escolhido(arquivoEscolhido)
{
    const QFileInfo f(arquivoEscolhido);
    // completeBaseName drops only the last suffix: /x/lista.v2.pdf gives /x/lista.v2.txt. A path
    // that is not a PDF is kept exactly as chosen.
    m_texto = precisaConverter() ? QDir(f.path()).filePath(f.completeBaseName() + QStringLiteral(".txt"))
                                 : arquivoEscolhido;
    m_conversor = m_pastaHost + QStringLiteral("Pdf2Txt.exe");
}

void ConversaoPreSumario::verificaConversor() const
{
    // The executable is checked before the DLL, so only the first missing file is reported.
    if (!QFileInfo::exists(m_conversor))
        throw Exception(tr("Atenção arquivo Pdf2Txt.exe não localizado em ") + m_pastaHost);
    if (!QFileInfo::exists(m_pastaHost + QStringLiteral("PDFtext.dll")))
        throw Exception(tr("Atenção arquivo PDFtext.dll não localizado em ") + m_pastaHost);
}

bool ConversaoPreSumario::precisaConverter() const
{
    // The comparison on the last suffix ignores case: a.Pdf is converted, a.pdf.txt is not.
    return QFileInfo(m_escolhido).suffix().toUpper() == QLatin1String("PDF");
}

QString ConversaoPreSumario::linhaDeComando() const
{
    return entreAspas(m_conversor) + QLatin1Char(' ') + entreAspas(m_escolhido) + QLatin1Char(' ')
           + entreAspas(m_texto) + QStringLiteral(" S Animais 1 15");
}

void ConversaoPreSumario::apagaTextoAnterior() const
{
    if (QFileInfo::exists(m_texto) && !QFile::remove(m_texto))
        throw Exception(tr("Não foi possível apagar o arquivo %1").arg(QDir::toNativeSeparators(m_texto)));
}

std::unique_ptr<QProcess> ConversaoPreSumario::iniciaConversor() const
{
    apagaTextoAnterior();
    auto processo = std::make_unique<QProcess>();
    db::PreparaProcesso(*processo, linhaDeComando());
    processo->start();
    // -1 waits with no time limit; the process's own error text goes into the exception.
    if (!processo->waitForStarted(-1))
        throw Exception(tr("Não foi possível executar %1: %2").arg(m_conversor, processo->errorString()));
    return processo;
}

void ConversaoPreSumario::interrompe(QProcess &processo)
{
    if (processo.state() == QProcess::NotRunning)
        return;
#if defined(Q_OS_UNIX)
    // The converter leads a process group of its own: whatever it started ends with it.
    if (processo.processId() > 0)
        ::kill(-pid_t(processo.processId()), SIGKILL);
#endif
    // Ends the process itself, the only step on other systems, and then waits without a limit.
    processo.kill();
    processo.waitForFinished(-1);
}

bool ConversaoPreSumario::conversaoGerouTexto(const QProcess &processo) const
{
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0
           && QFileInfo::exists(m_texto);
}

QString ConversaoPreSumario::mensagemFalhaLeitura(const QString &erro) const
{
    return tr("Falha na leitura do Arquivo (") + QFileInfo(m_escolhido).fileName() + QStringLiteral(")\r\n") + erro;
}

QString ConversaoPreSumario::mensagemSemArquivo() const
{
    return m_conversor + QLatin1Char('\r') + QDir::toNativeSeparators(m_escolhido) + QLatin1Char('\r')
           + QDir::toNativeSeparators(m_texto) + QLatin1Char('\r')
           + tr("OPERAÇÃO CANCELADA! Falha na geração do Arquivo (%1) ou Arquivo inexistente.")
                 .arg(QFileInfo(m_texto).fileName());
}

QString ConversaoPreSumario::mensagemConversaoFalhou(QProcess &processo) const
{
    // Standard error is decoded with the local 8-bit encoding and trimmed; it is appended after a
    // line break only when something is left.
    const QString erro = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
    return erro.isEmpty() ? mensagemSemArquivo() : mensagemSemArquivo() + QStringLiteral("\r\n") + erro;
}

} // namespace zerva::lots
