#pragma once
// The file a clerk chose for the pre-summary import, and its conversion by the outside
// converter "Pdf2Txt.exe" (with "PDFtext.dll"), which must sit in the folder of the host's
// executable: the text file it leaves (or the chosen text file itself), the checks, the
// command line and the texts of the boxes the editor shows. No window.
#include <QCoreApplication>
#include <QString>

namespace zerva::lots {

class ConversaoPreSumario {
    Q_DECLARE_TR_FUNCTIONS(zerva::lots::ConversaoPreSumario)
public:
    // pastaHost: the folder of the host's executable (QCoreApplication::applicationDirPath()).
    ConversaoPreSumario(const QString &pastaHost, const QString &arquivoEscolhido);

    const QString &arquivoEscolhido() const { return m_escolhido; }   // F
    const QString &arquivoTexto() const { return m_texto; }           // T: F's folder and name, ".txt"
    const QString &conversor() const { return m_conversor; }          // X

    // Both files of the converter are in the host's folder; raises zerva::Exception otherwise.
    // Checked whatever the kind of the chosen file.
    void verificaConversor() const;
    // A PDF is converted; any other file is read as the text file itself.
    bool precisaConverter() const;
    // "X" "F" "T" S Animais 1 15, each path in double quotes.
    QString linhaDeComando() const;
    // Removes a text file left from before and runs the converter, waiting for it to end.
    void converte() const;

    // The error box when running the converter failed.
    QString mensagemFalhaLeitura(const QString &erro) const;
    // The error box when there is no text file to read.
    QString mensagemSemArquivo() const;

private:
    QString m_pastaHost;
    QString m_escolhido;
    QString m_texto;
    QString m_conversor;
};

} // namespace zerva::lots
