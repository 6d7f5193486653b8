#pragma once
// What the GTA editor's import button (B_ImportarPreSumario) does: saves the GTA's pending
// edits, asks for the pre-summary file (OpenDialog1), converts a PDF with the converter
// beside the host, imports the text file into the DIAs of the GTA's purchase order, tells
// how it went and reads the DIA list again. A progress window with Cancel shows while the
// converter runs and while the lines are stored.
#include <QCoreApplication>
#include <QString>

class QWidget;
class TF_LotesRastreadosD7Detalhe;

namespace zerva::lots {

class ConversaoPreSumario;
class ProgressoPreSumario;

class BotaoImportaPreSumario {
    Q_DECLARE_TR_FUNCTIONS(BotaoImportaPreSumario)
public:
    // pastaHost: where the converter's two files are looked for.
    BotaoImportaPreSumario(TF_LotesRastreadosD7Detalhe &editor, QString pastaHost);
    void executa();

    // OpenDialog1, shown through the modal service: the chosen file, or empty on cancel.
    static QString escolheArquivo(QWidget *parent);

private:
    // Runs the converter on a PDF while the progress window shows; false when there is no
    // text file to read afterwards (the box that says why has been shown).
    bool converte(const ConversaoPreSumario &conversao, ProgressoPreSumario &progresso);
    void importa(const QString &arquivoTexto, ProgressoPreSumario &progresso);

    TF_LotesRastreadosD7Detalhe &m_editor;
    QString m_pastaHost;
};

} // namespace zerva::lots
