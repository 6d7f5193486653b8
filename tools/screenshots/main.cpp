// zerva-screenshots OUTDIR: opens the tracked-lot browser on a fresh demo database, finds
// tomorrow's receipts, and saves what a clerk sees as PNG files in OUTDIR: the browser
// (browser.png), the GTA editor on a GTA with DIAs (gta-editor.png) and the preview of the
// DIA listing of two ticked GTAs (dia-listing.png). Made for the README; run it on a real
// screen or Xvfb, so the pictures show the platform's own look.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "lots/U_LotesRastreadosD7.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "suite/demo/DemoData.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "platform/ui/data/DbDateEdit.h"
#include "ui_U_LotesRastreadosD7.h"

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
}

bool save(QWidget *w, const QDir &out, const QString &name)
{
    settle();
    const bool ok = w && w->grab().save(out.filePath(name), "PNG", 9);
    QTextStream(ok ? stdout : stderr) << (ok ? "saved " : "cannot save ") << out.filePath(name) << Qt::endl;
    return ok;
}

// Clicks a button that opens a modal window; the window is saved and closed once it shows.
bool saveModalOpenedBy(QToolButton *button, const QDir &out, const QString &name, const QSize &size)
{
    bool saved = false;
    QTimer poll;
    poll.setInterval(200);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        modal->resize(size);
        saved = save(modal, out, name);
        modal->close();
    });
    poll.start();
    button->click();   // returns when the modal window is closed
    return saved;
}

// The row of the browser's query whose GTA has the most DIAs among the open ones.
void moveToGtaWithDias(zerva::data::Database &db, zerva::data::Query &rows)
{
    const int idGta = rows.fieldByName(QStringLiteral("ID_GTA")).index();
    qint64 best = 0, most = -1;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const QVariant id = rows.rowValue(i, idGta);
        if (id.isNull())
            continue;
        const qint64 dias = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE ID_GTA = :id"),
                                           {{QStringLiteral("ID"), id}})
                                .toLongLong();
        if (dias > most) {
            most = dias;
            best = id.toLongLong();
        }
    }
    rows.locate(QStringLiteral("ID_GTA"), best);
}

void tickGtas(zerva::data::Query &rows, int count)
{
    const int idGta = rows.fieldByName(QStringLiteral("ID_GTA")).index();
    for (int i = 0; i < rows.recordCount() && count > 0; ++i) {
        const QVariant id = rows.rowValue(i, idGta);
        if (id.isNull())
            continue;
        rows.locate(QStringLiteral("ID_GTA"), id);
        rows.edit();
        rows.fieldByName(QStringLiteral("FLAG")).setValue(1);
        rows.post();
        --count;
    }
}

int run(const QDir &out)
{
    QTemporaryDir folder;
    zerva::suite::installRoutines();
    zerva::data::Database db(QStringLiteral("Data_Base"));
    db.open(QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("demo.db")));
    zerva::suite::createOrUpgrade(db);
    zerva::suite::seedDemo(db);
    db.execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("E"), 1}});
    const QDate tomorrow = zerva::suite::serverToday(db).addDays(1);

    bool ok = true;
    {
        TF_LotesRastreadosD7 browser;
        browser.resize(1180, 620);
        browser.show();
        browser.activateWindow();
        browser.ui->edtDataAbateLote->setDate(tomorrow);
        browser.B_Localiza->click();
        ok = save(&browser, out, QStringLiteral("browser.png")) && ok;

        moveToGtaWithDias(db, *browser.MainTable);
        ok = saveModalOpenedBy(browser.B_Altera, out, QStringLiteral("gta-editor.png"), QSize(980, 640)) && ok;

        tickGtas(*browser.MainTable, 2);
        ok = saveModalOpenedBy(browser.B_Print, out, QStringLiteral("dia-listing.png"), QSize(900, 700)) && ok;
        browser.close();
    }
    db.detach();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: zerva-screenshots OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        QTextStream(stderr) << "zerva-screenshots: no folder " << out.path() << '\n';
        return 2;
    }
    try {
        return run(out);
    } catch (const zerva::Exception &e) {
        QTextStream(stderr) << "zerva-screenshots: " << e.message() << '\n';
    } catch (const std::exception &e) {
        QTextStream(stderr) << "zerva-screenshots: " << e.what() << '\n';
    }
    return 1;
}
