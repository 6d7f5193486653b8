#pragma once
// The file a clerk chose for the pre-summary import, and its conversion by the outside
// converter "Pdf2Txt.exe" (with "PDFtext.dll"), which must sit in the folder of the host's
// executable: the text file it leaves (or the chosen text file itself), the checks, the
// command line and the texts of the boxes the editor shows. No window.
#include <memory>
#include <QCoreApplication>
#include <QString>

class QProcess;

namespace zerva::lots {

class ConversaoPreSumario {
    Q_DECLARE_TR_FUNCTIONS(zerva::lots::ConversaoPreSumario)
public:
    // pastaHost: the folder of the host's executable (QCoreApplication::applicationDirPath()).
    ConversaoPreSumario(const QString &pastaHost, const QString &arquivoEscolhido);

    const QString &arquivoEscolhido() const { return m_escolhido; }   // F
    // T: for a PDF its folder and name with ".txt"; any other file is read as it was chosen,
    // its name as the clerk picked it (a file system may tell "LISTA.TXT" from "LISTA.txt").
    const QString &arquivoTexto() const { return m_texto; }
    const QString &conversor() const { return m_conversor; }          // X

    // Both files of the converter are in the host's folder; raises zerva::Exception otherwise.
    // Checked whatever the kind of the chosen file.
    void verificaConversor() const;
    // A PDF is converted; any other file is read as the text file itself.
    bool precisaConverter() const;
    // "X" "F" "T" S Animais 1 15, each path in double quotes.
    QString linhaDeComando() const;
    // Removes a text file left from before and starts the converter, for the caller to wait
    // for (its standard error is kept). Raises zerva::Exception when it cannot start.
    std::unique_ptr<QProcess> iniciaConversor() const;
    // Ends a converter that is still running, with what it started, and waits for it.
    static void interrompe(QProcess &processo);
    // The converter ended by itself with status 0 and left the text file.
    bool conversaoGerouTexto(const QProcess &processo) const;

    // The error box when running the converter failed.
    QString mensagemFalhaLeitura(const QString &erro) const;
    // The error box when there is no text file to read.
    QString mensagemSemArquivo() const;
    // The same box after a conversion: with what the converter wrote to its standard error.
    QString mensagemConversaoFalhou(QProcess &processo) const;

private:
    void apagaTextoAnterior() const;

    QString m_pastaHost;
    QString m_escolhido;
    QString m_texto;
    QString m_conversor;
};

} // namespace zerva::lots
