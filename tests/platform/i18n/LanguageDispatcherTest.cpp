#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageDlg.h"

using zerva::i18n::LanguageDispatcher;
using namespace zerva::ui;

namespace {

// A window that retranslates itself as the module's windows do.
class Window : public QWidget {
public:
    Window()
    {
        yes = new QLabel(this);
        title = new QLabel(this);
        retranslate();
    }
    QLabel *yes;
    QLabel *title;
    int retranslations = 0;

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::LanguageChange) {
            ++retranslations;
            retranslate();
        }
        QWidget::changeEvent(e);
    }

private:
    void retranslate()
    {
        yes->setText(buttonCaption(mbYes));
        title->setText(kindCaption(mtConfirmation));
    }
};

struct LanguageTest : ::testing::Test {
    LanguageDispatcher dispatcher;
    void TearDown() override { dispatcher.setActiveLanguage(1); }
};

} // namespace

TEST_F(LanguageTest, SwitchesTheTextsOfLiveWindowsAndOfWindowsMadeLater)
{
    Window live;
    live.show();
    EXPECT_EQ(live.yes->text(), "&Sim");
    QSignalSpy changed(&dispatcher, &LanguageDispatcher::languageChanged);

    struct Case {
        int language;
        const char *yes, *confirm, *cancel;
    };
    const Case cases[] = {
        {2, "&Sí", "Confirmación", "Cancelar"},
        {3, "&Yes", "Confirm", "Cancel"},
        {1, "&Sim", "Confirmação", "Cancelar"},
        {3, "&Yes", "Confirm", "Cancel"},
        {7, "&Sim", "Confirmação", "Cancelar"},   // unknown number: Portuguese
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        // live window: retranslated before setActiveLanguage returned
        EXPECT_EQ(live.yes->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(live.title->text(), QString::fromUtf8(c.confirm));
        // window made later
        Window later;
        EXPECT_EQ(later.yes->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(buttonCaption(mbCancel), QString::fromUtf8(c.cancel));
    }
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(changed.count(), 5);
    EXPECT_GE(live.retranslations, 5);
}

TEST_F(LanguageTest, InstallsTheEmbeddedTranslationsOfTheLanguage)
{
    dispatcher.setActiveLanguage(2);
    EXPECT_TRUE(dispatcher.installedFiles().contains(":/i18n/zerva_es.qm"))
        << dispatcher.installedFiles().join(", ").toStdString();
    dispatcher.setActiveLanguage(3);
    EXPECT_TRUE(dispatcher.installedFiles().contains(":/i18n/zerva_en.qm"));
    EXPECT_FALSE(dispatcher.installedFiles().contains(":/i18n/zerva_es.qm"));
    // Qt's own texts follow when the system has them (qt6-translations-l10n).
    const QString qtSpanish = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_es.qm");
    if (QFile::exists(qtSpanish)) {
        dispatcher.setActiveLanguage(2);
        EXPECT_TRUE(dispatcher.installedFiles().contains(qtSpanish));
        EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
        dispatcher.setActiveLanguage(3);
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
    }
    dispatcher.setActiveLanguage(1);
    for (const QString &f : dispatcher.installedFiles())
        EXPECT_FALSE(f.startsWith(":/i18n/")) << f.toStdString();   // the source texts are Portuguese
}

TEST_F(LanguageTest, BoxesShowTheirButtonsInTheActiveLanguage)
{
    const std::tuple<int, QStringList, const char *> cases[] = {
        {2, {"&Sí", "&No", "Cancelar"}, "Confirmación"},
        {3, {"&Yes", "&No", "Cancel"}, "Confirm"},
        {1, {"&Sim", "&Não", "Cancelar"}, "Confirmação"},
    };
    for (const auto &[language, buttons, title] : cases) {
        SCOPED_TRACE(language);
        dispatcher.setActiveLanguage(language);
        QStringList seen;
        QString seenTitle;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            seenTitle = box->windowTitle();
            for (QAbstractButton *b : box->buttons())
                seen << b->text();
            box->buttons().first()->click();
        });
        QtMessageService().messageDlg({"?", mtConfirmation, mbYesNoCancel, {}});
        EXPECT_EQ(seenTitle, QString::fromUtf8(title));
        std::sort(seen.begin(), seen.end());
        QStringList expected = buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
}

TEST(LanguageFromText, AnythingButAWholeNumberIsPortuguese)
{
    const std::pair<const char *, int> cases[] = {
        {"2", 2}, {" 3 ", 3}, {"1", 1}, {"", 1}, {"abc", 1}, {"2.5", 1}, {"2a", 1},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(LanguageDispatcher::languageFromText(text), expected) << text;
}

// Every text of the translation files has a real translation.
TEST(TranslationFiles, EveryTextIsTranslated)
{
    const QDir dir(QStringLiteral(ZERVA_I18N_DIR));
    const auto files = dir.entryList({"*.ts"}, QDir::Files);
    EXPECT_TRUE(files.contains("zerva_es.ts"));
    EXPECT_TRUE(files.contains("zerva_en.ts"));
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(&f));
        const auto messages = doc.elementsByTagName("message");
        EXPECT_GT(messages.size(), 0);
        for (int i = 0; i < messages.size(); ++i) {
            const QDomElement m = messages.at(i).toElement();
            const QString source = m.firstChildElement("source").text();
            const QDomElement t = m.firstChildElement("translation");
            EXPECT_FALSE(t.text().isEmpty()) << source.toStdString();
            EXPECT_NE(t.attribute("type"), "unfinished") << source.toStdString();
        }
    }
}
