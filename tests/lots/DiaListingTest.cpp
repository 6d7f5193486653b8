// The DIA listing printed from the browser: the ticked GTAs' DIAs, one page per GTA, read
// back from the PDF of the previewed pages.
#include <QBuffer>
#include <QTemporaryDir>
#include <QToolButton>

// QToolButton first: the fixture clicks the browser's buttons.
#include "tests/lots/LotsFixture.h"
#include "lots/DiaListingReport.h"
#include "tests/support/PdfText.h"
#include "framework/U_Preview.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MessageDlg.h"
#include "ui_U_Preview.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::pageLines;
using zerva::test::ScriptedMessages;

namespace {

// Builds an 8 by 4 image filled with one colour and returns it as PNG bytes; stored as the company
// logo, it lets a test tell which logo the report loaded by reading pixel (0, 0).
QByteArray png(Qt::GlobalColor colour)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before QImage::save can write the PNG into bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// SetUp picks three open GTAs by key and replaces the DIAs of the two lowest with four known rows;
// each test then ticks GTAs with marca and prints with imprime.
class DiaListing : public BrowserFixture {
protected:
    // Two GTAs of tomorrow's receipts, the lower key first, with DIAs of their own only.
    void SetUp() override
    {
        BrowserFixture::SetUp();
        abre();
        std::vector<qint64> ids;
        // Collects the keys of rows that have a GTA and are not closed (FECHADO other than 1).
        for (int i = 0; i < mt().recordCount(); ++i) {
            const QVariant id = mt().rowValue(i, mt().fieldByName("ID_GTA").index());
            if (!id.isNull() && mt().rowValue(i, mt().fieldByName("FECHADO").index()).toInt() != 1)
                ids.push_back(id.toLongLong());
        }
        // Three keys are needed: gta1 and gta2 for the listing, and outra for the listing of a GTA
        // that has no DIA left to print.
        ASSERT_GE(ids.size(), 3u);
        // Sorting makes gta1 the lower key, so the first page is expected to be gta1's whatever
        // order the GTAs were ticked in.
        std::sort(ids.begin(), ids.end());
        gta1 = ids[0];
        gta2 = ids[1];
        outra = ids[2];
        // Clears the existing DIAs of both GTAs so that the totals printed are exactly those of
        // the rows inserted below.
        db->execute("DELETE FROM ZERVA_PEC.DIA WHERE ID_GTA IN (:a, :b)", {{"A", gta1}, {"B", gta2}});
        // Born 14 months and 15 days before today, DIA 990003 is expected to print "14 Meses" even
        // though it has neither IDADE_MESES nor ID_IDADE.
        const QDateTime nascimento(today.addMonths(-14).addDays(-15), QTime(0, 0));
        db->execute("INSERT INTO ZERVA_PEC.IDADE (ID_IDADE, DESCRICAO) VALUES (9901, 'Até 12 meses')");
        struct Dia { qint64 id; qint64 gta; const char *numero; QVariant sexo, meses, nascimento, idade, semBrinco; };
        // Each row covers one printing case: 990001 prints its age class description, 990002 its
        // months, 990003 an age from its birth date and a blank sex for "X", and 990004 is left
        // out because ID_SEM_BRINCO is 1. An empty {} binds NULL.
        const Dia dias[] = {
            {990001, gta2, "105990000000004", "F", {}, {}, 9901, {}},
            {990002, gta1, "105990000000001", "M", 30, {}, {}, {}},
            {990003, gta1, "105990000000002", "X", {}, nascimento, {}, {}},
            {990004, gta1, "105990000000003", "M", 20, {}, {}, 1},
        };
        for (const Dia &d : dias)
            db->execute("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO, IDADE_MESES, DATA_NASCIMENTO, "
                        "ID_IDADE, ID_SEM_BRINCO) VALUES (:id, :g, :n, :s, :m, :dn, :i, :sb)",
                        {{"ID", d.id}, {"G", d.gta}, {"N", QString::fromLatin1(d.numero)}, {"S", d.sexo},
                         {"M", d.meses}, {"DN", d.nascimento}, {"I", d.idade}, {"SB", d.semBrinco}});
        buscaData(tomorrow);
    }

    // Ticks a GTA by setting FLAG to 1 on its row; the ASSERT leaves the function at once if the
    // key is not in the browser.
    void marca(qint64 id)
    {
        ASSERT_TRUE(mt().locate("ID_GTA", id));
        mt().edit();
        campo("FLAG", 1);
        mt().post();
    }

    // Prints and returns the previewed pages as text (empty when no preview opened).
    QStringList imprime(bool expectPreview = true)
    {
        // The temporary directory, and the PDF in it, lives until the pages have been read back at
        // the return.
        QTemporaryDir dir;
        const QString path = dir.filePath("dia.pdf");
        bool shown = false;
        // The callback runs while the preview is shown: it checks that the first page is shown,
        // writes every page to the PDF and keeps the layout in documento for the logo test.
        if (expectPreview)
            boxes.expectModal("TF_Preview", [&](QDialog *d) {
                shown = true;
                auto *preview = qobject_cast<TF_Preview *>(d);
                ASSERT_NE(preview->ui->ppViewer1->document(), nullptr);
                EXPECT_EQ(preview->ui->ppViewer1->absolutePageNo(), 1);
                report::writePdf(*preview->ui->ppViewer1->document(), path);
                documento = preview->ui->ppViewer1->document()->layout();
            });
        window->B_Print->click();
        // The preview must be destroyed once the print button's handler returns.
        EXPECT_EQ(window->findChildren<TF_Preview *>().size(), 0) << "the preview is released";
        // With no preview shown, nothing was written, so an empty list is returned instead of
        // reading the missing file.
        return shown ? zerva::test::pdfPages(path) : QStringList();
    }

    QString numeroGta(qint64 id) { return gta(id, "NUMERO_GTA").toString(); }

    ScriptedMessages boxes;
    qint64 gta1 = 0, gta2 = 0, outra = 0;
    report::ReportLayout documento;
};

TEST_F(DiaListing, TwoTickedGtasGiveTwoPagesInKeyOrderWithTheirDias)
{
    // Ticked in reverse key order, so the page order is shown to come from the keys.
    marca(gta2);
    marca(gta1);
    const QStringList pages = imprime();
    ASSERT_EQ(pages.size(), 2);
    const QStringList p1 = pageLines(pages[0]);
    const QStringList p2 = pageLines(pages[1]);
    // Setting ZERVA_SHOW_PDF dumps the pages to stderr for a look at the whole listing.
    if (qEnvironmentVariableIsSet("ZERVA_SHOW_PDF"))
        std::cerr << pages.join("\n=====\n").toStdString();

    // The footer names the database user, trimmed the same way.
    const QString usuario = db->selectValue("SELECT TRIM(USER) FROM DUAL").toString();
    for (const QStringList &p : {p1, p2}) {
        EXPECT_TRUE(p.contains(QString::fromUtf8("Relação de DIA's"))) << p.join('\n').toStdString();
        EXPECT_TRUE(p.contains(QString::fromUtf8("Número DIA Sexo Idade Motivo de Desclassificação")));
        EXPECT_TRUE(p.last().startsWith("CORVENDA Software " + usuario + QString::fromUtf8(" Emissão ")))
            << p.last().toStdString();
    }
    // Page numbers count over the whole listing, not per GTA.
    EXPECT_TRUE(p1.last().endsWith(QString::fromUtf8("Página 1 de 2")));
    EXPECT_TRUE(p2.last().endsWith(QString::fromUtf8("Página 2 de 2")));

    EXPECT_TRUE(p1.contains(QString::fromUtf8("Número GTA: ") + numeroGta(gta1))) << p1.join('\n').toStdString();
    EXPECT_TRUE(p1.contains("105990000000001 Macho 30 Meses"));
    EXPECT_TRUE(p1.contains("105990000000002 14 Meses")) << "sex X prints blank";
    EXPECT_FALSE(pages[0].contains("105990000000003")) << "a DIA without ear tag is left out";
    EXPECT_TRUE(p1.contains("Total de DIAs: 2"));

    EXPECT_TRUE(p2.contains(QString::fromUtf8("Número GTA: ") + numeroGta(gta2)));
    EXPECT_TRUE(p2.contains(QString::fromUtf8("105990000000004 Fêmea Até 12 meses")));
    EXPECT_TRUE(p2.contains("Total de DIAs: 1"));
    // The GTA's header captions appear once on the second page, not repeated from the first.
    for (const char *caption : {"Ordem Compra:", "Pecuarista:", "Propriedade Rural:"})
        EXPECT_EQ(std::count_if(p2.begin(), p2.end(), [&](const QString &l) { return l.startsWith(caption); }), 1);

    // The key list 0 keeps the ticked GTAs; the browser ends on its last row.
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 0").toInt(), 2);
    EXPECT_TRUE(mt().eof());
    // Only one scripted dialog is recorded: the preview, with no message box.
    EXPECT_EQ(boxes.records().size(), 1);
}

TEST_F(DiaListing, NothingTickedPrintsAnEmptyListing)
{
    // A GTA whose every DIA is left out does not appear either.
    db->execute("UPDATE ZERVA_PEC.DIA SET ID_SEM_BRINCO = 1 WHERE ID_GTA = :g", {{"G", outra}});
    marca(outra);
    const QStringList withoutDias = imprime();
    ASSERT_EQ(withoutDias.size(), 1);
    EXPECT_FALSE(withoutDias[0].contains("Total de DIAs"));

    // Unticking all from the first row and printing still gives a single page with the title.
    mt().first();
    window->b_DesmarcarTodos->click();
    const QStringList pages = imprime();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Relação de DIA's")));
    EXPECT_FALSE(pages[0].contains("Total de DIAs"));
}

TEST_F(DiaListing, TheLogoIsLoadedAtTheFirstPrintingOfTheWindowOnly)
{
    // Company 1's logo becomes a red image before the first printing.
    db->execute("UPDATE ZERVA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1", {{"L", png(Qt::red)}});
    marca(gta1);
    imprime();
    const report::ReportElement *logo = documento.pageHeader.element("ppImage2");
    ASSERT_TRUE(logo && logo->image);
    EXPECT_EQ(logo->image->pixelColor(0, 0), QColor(Qt::red));
    // The logo's size is set by the report element, not by the 8 by 4 image.
    EXPECT_DOUBLE_EQ(logo->width, 42.9);
    EXPECT_DOUBLE_EQ(logo->height, 16.4);

    // Another logo in the database meanwhile: the window keeps the one it loaded.
    db->execute("UPDATE ZERVA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1", {{"L", png(Qt::blue)}});
    imprime();
    logo = documento.pageHeader.element("ppImage2");
    ASSERT_TRUE(logo && logo->image);
    EXPECT_EQ(logo->image->pixelColor(0, 0), QColor(Qt::red));
    // The tag still shows 1 after the second printing, matching the red logo kept.
    EXPECT_EQ(window->relacaoDia().logoTag(), 1);
}

TEST_F(DiaListing, ARowThatFailsItsSaveCheckStopsThePrinting)
{
    marca(gta1);
    // A row already stored under key 0 shows, by its count staying 1, that a stopped printing did
    // not touch the key list.
    db->execute("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 12345)");
    ASSERT_TRUE(mt().locate("ID_GTA", gta1));
    mt().edit();
    campo("DATA_EMISSAO", QDateTime(today, QTime(0, 0)));
    // A validity date three days before the emission date fails the row's save check.
    campo("DATA_VALIDADE", QDateTime(today.addDays(-3), QTime(0, 0)));
    boxes.expect(mtWarning, QString::fromUtf8("Data de validade não pode ser menor que data de emissão !"), mbOK, mrOk);
    // No preview is expected, so imprime returns an empty list.
    EXPECT_TRUE(imprime(false).isEmpty());
    // Stopped before the key list was touched.
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 0").toInt(), 1);
}
