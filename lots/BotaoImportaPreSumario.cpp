/*
 * Runs the pre-summary import from the GTA editor. executa commits a pending DIA row and the GTA's
 * edits, asks for a file and checks the converter. It then converts a PDF through converte and
 * hands the text file to importa. One progress window serves both the conversion and the import.
 * Every ending reads the DIA list again, except when the converter check or the converter's start
 * raises.
 */
#include "lots/BotaoImportaPreSumario.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>

#include "lots/ConversaoPreSumario.h"
#include "lots/EditorHelpers.h"
#include "lots/ImportacaoPreSumario.h"
#include "lots/PaginaDia.h"
#include "lots/ProgressoPreSumario.h"
#include "lots/RegistroMotivosDia.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/MessageDlg.h"

namespace zerva::lots {

namespace {

QVariant valorGta(TF_LotesRastreadosD7Detalhe &editor, const char *coluna)
{
    // The value of the column on the GTA row the editor shows; the ids handed to the import come
    // from here.
    return editor.MainTable->fieldByName(QString::fromLatin1(coluna)).value();
}

// The company whose motive mapping the headings use: the browser's current company.
QVariant empresaAtual()
{
    data::Query *empresas = F_LotesRastreadosD7 ? F_LotesRastreadosD7->Q_Empresa : nullptr;
    // A null value when the browser form is absent or its company query is closed or empty; the
    // import then gets no company for the motive mapping.
    if (!empresas || !empresas->active() || empresas->isEmpty())
        return {};
    return empresas->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

} // namespace

BotaoImportaPreSumario::BotaoImportaPreSumario(TF_LotesRastreadosD7Detalhe &editor, QString pastaHost)
    : m_editor(editor), m_pastaHost(std::move(pastaHost))
{
}

QString BotaoImportaPreSumario::escolheArquivo(QWidget *parent)
{
    QFileDialog dialogo(parent);
    dialogo.setObjectName(QStringLiteral("OpenDialog1"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    const QString pdf = tr("Documentos PDF (*.pdf)");
    dialogo.setNameFilters({tr("Documentos de Texto (*.txt)"), pdf});
    // Both filters are offered with PDF preselected, and a name typed without a suffix gets .pdf.
    dialogo.selectNameFilter(pdf);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (ui::ShowModal(&dialogo) != ui::mrOk)
        return {};
    // value(0) gives an empty string rather than failing when the dialog returned no file.
    return dialogo.selectedFiles().value(0);
}

void BotaoImportaPreSumario::executa()
{
    // A DIA row being changed is written first: reading the list again would drop it.
    m_editor.paginaDia->PostaDiaPendente();
    // Saving and reopening the GTA writes its pending edits before the file dialog opens, and
    // leaves the record in edit again.
    if (inEditing(m_editor.MainTable)) {
        m_editor.Grava();
        m_editor.Altera();
    }
    const QString escolhido = escolheArquivo(&m_editor);
    if (!escolhido.isEmpty()) {
        const ConversaoPreSumario conversao(m_pastaHost, escolhido);
        // Checked even for a text file, and before the progress window exists; a missing converter
        // raises past the list refresh below.
        conversao.verificaConversor();
        ProgressoPreSumario progresso(&m_editor);
        // Only a PDF is converted. A false result has already shown its box, and the list is read
        // again before leaving.
        if (conversao.precisaConverter() && !converte(conversao, progresso)) {
            m_editor.paginaDia->AbreDias();
            return;
        }
        // The text file must exist whether the converter made it or the clerk chose it directly;
        // importa reads the list again itself.
        if (QFileInfo::exists(conversao.arquivoTexto())) {
            importa(conversao.arquivoTexto(), progresso);
            return;
        }
        ui::MessageDlg(conversao.mensagemSemArquivo(), ui::mtError, ui::mbOK);
    }
    m_editor.paginaDia->AbreDias();
}

bool BotaoImportaPreSumario::converte(const ConversaoPreSumario &conversao, ProgressoPreSumario &progresso)
{
    std::unique_ptr<QProcess> conversor;
    try {
        conversor = conversao.iniciaConversor();
    } catch (const Exception &e) {
        ui::MessageDlg(conversao.mensagemFalhaLeitura(e.message()), ui::mtError, ui::mbOK);
        // The box about the failed start is shown and the error still goes up, so executa neither
        // imports nor reads the list again.
        throw;
    }
    const bool terminou = progresso.aguardaConversao(*conversor, conversao.arquivoEscolhido());
    // Hidden whether or not the converter finished, before any box appears.
    progresso.hide();
    if (!terminou) {
        ui::MessageDlg(tr("Importação cancelada: a conversão do arquivo (%1) foi interrompida. Nenhum DIA foi importado.")
                           .arg(QFileInfo(conversao.arquivoEscolhido()).fileName()),
                       ui::mtInformation, ui::mbOK);
        return false;
    }
    // A converter that failed may still have left a text file: it is not read.
    if (!conversao.conversaoGerouTexto(*conversor)) {
        ui::MessageDlg(conversao.mensagemConversaoFalhou(*conversor), ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

void BotaoImportaPreSumario::importa(const QString &arquivoTexto, ProgressoPreSumario &progresso)
{
    RegistroMotivosDiaNoBanco registro;
    ImportacaoPreSumario importacao({valorGta(m_editor, "ID_GTA"), valorGta(m_editor, "ID_ORDEM_COMPRA_GADO"),
                                     valorGta(m_editor, "ID_RECEBIMENTO_GADO"), empresaAtual()},
                                    &registro);
    ResultadoImportacao resultado;
    try {
        resultado = importacao.importa(arquivoTexto, &progresso);
    } catch (const Exception &) {
        // What was stored before the error stays: the list shows it under the error's box.
        progresso.hide();
        m_editor.paginaDia->AbreDias();
        throw;
    }
    progresso.hide();
    // The list shows what was written, under the closing message as well.
    m_editor.paginaDia->AbreDias();
    // A cancelled import is reported as information, like a success; only the other results get an
    // error box.
    ui::MessageDlg(resultado.mensagem(), resultado.sucesso() || resultado.cancelado ? ui::mtInformation : ui::mtError,
                   ui::mbOK);
}

} // namespace zerva::lots
