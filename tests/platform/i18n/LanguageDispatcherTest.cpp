/*
 * Tests LanguageDispatcher, which switches the program's language by number; message-box captions,
 * the data layer's refusal texts and the installed translation files all follow the active
 * language. Windows already open get a LanguageChange event and retranslate, and windows built
 * afterwards read the new texts at construction. Numbers 1, 2 and 3 give Portuguese, Spanish and
 * English texts, and any other number or unparsable text falls back to 1. The fixture's TearDown
 * returns to 1, so each test can expect the Portuguese texts at its start.
 */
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

#include "platform/data/EngineError.h"
#include "platform/data/Field.h"
#include "platform/data/Values.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageDlg.h"

using zerva::i18n::LanguageDispatcher;
using namespace zerva::ui;

namespace {

// A window that retranslates itself as the module's windows do.
class Window : public QWidget {
public:
    // Sets its texts at construction, so a window made after a switch shows the new language
    // without needing any event.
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
        // Counts each LanguageChange before retranslating, so the test can check that the live
        // window was told of every switch.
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
    // The last case asked for 7 and the active language reads back as 1, so an unknown number is
    // stored as Portuguese rather than kept.
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    // Each of the five calls changes the language from the one before (1 to 2, 2 to 3, 3 to 1, 1
    // to 3, then 3 to 7 read as 1), and each call gives one signal.
    EXPECT_EQ(changed.count(), 5);
    // Checked as at least five, because the count covers every LanguageChange the window receives.
    EXPECT_GE(live.retranslations, 5);
}

TEST_F(LanguageTest, InstallsTheEmbeddedTranslationsOfTheLanguage)
{
    dispatcher.setActiveLanguage(2);
    EXPECT_TRUE(dispatcher.installedFiles().contains(":/i18n/zerva_es.qm"))
        << dispatcher.installedFiles().join(", ").toStdString();
    dispatcher.setActiveLanguage(3);
    EXPECT_TRUE(dispatcher.installedFiles().contains(":/i18n/zerva_en.qm"));
    // Switching to English removes the Spanish file, so only the active language's embedded
    // translations stay installed.
    EXPECT_FALSE(dispatcher.installedFiles().contains(":/i18n/zerva_es.qm"));
    // Qt's own texts follow when the system has them (qt6-translations-l10n).
    const QString qtSpanish = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_es.qm");
    // Qt's own Spanish texts are checked only where the system holds that file. The undo caption
    // is translated under Spanish and returns to the source text under English.
    if (QFile::exists(qtSpanish)) {
        dispatcher.setActiveLanguage(2);
        EXPECT_TRUE(dispatcher.installedFiles().contains(qtSpanish));
        EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
        dispatcher.setActiveLanguage(3);
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
    }
    dispatcher.setActiveLanguage(1);
    // Portuguese installs no embedded file at all.
    for (const QString &f : dispatcher.installedFiles())
        EXPECT_FALSE(f.startsWith(":/i18n/")) << f.toStdString();   // the source texts are Portuguese
}

// The data layer's texts for a value the clerk typed or a refusal of the engine, in each language.
TEST_F(LanguageTest, TypedValueTextsFollowTheLanguage)
{
    using namespace zerva::data;
    struct Case { int language; const char *date, *number, *integer, *tooLong, *nul, *disk; };
    const Case cases[] = {
        {1, "'31/02/24' não é uma data válida", "'xx' não é um número válido", "'2,5' não é um número inteiro válido",
         "O campo SEXO aceita no máximo 1 caracteres e o texto tem 2. Encurte o texto e repita a ação.",
         "O texto de NOME contém o caractere nulo (código 0), que o banco de dados não aceita. Nada foi gravado: "
         "apague esse caractere e repita a ação.",
         "O disco do banco de dados está cheio e nada desta ação foi gravado. Libere espaço em disco e repita a ação."},
        {2, "'31/02/24' no es una fecha válida", "'xx' no es un número válido", "'2,5' no es un número entero válido",
         "El campo SEXO acepta como máximo 1 caracteres y el texto tiene 2. Acorte el texto y repita la acción.",
         "El texto de NOME contiene el carácter nulo (código 0), que la base de datos no acepta. No se grabó nada: "
         "borre ese carácter y repita la acción.",
         "El disco de la base de datos está lleno y no se grabó nada de esta acción. Libere espacio en disco y "
         "repita la acción."},
        {3, "'31/02/24' is not a valid date", "'xx' is not a valid floating point value", "'2,5' is not a valid integer value",
         "The field SEXO takes at most 1 characters and the text has 2. Shorten the text and repeat the action.",
         "The text of NOME holds the null character (code 0), which the database does not accept. Nothing was saved: "
         "delete that character and repeat the action.",
         "The database's disk is full and nothing of this action was saved. Free disk space and repeat the action."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(invalidDateText(QStringLiteral("31/02/24")), QString::fromUtf8(c.date));
        EXPECT_EQ(invalidNumberText(QStringLiteral("xx"), FieldType::Float), QString::fromUtf8(c.number));
        EXPECT_EQ(invalidNumberText(QStringLiteral("2,5"), FieldType::Integer), QString::fromUtf8(c.integer));
        // The count in the text is used as given, so 1 reads as "1 caracteres" in every language.
        EXPECT_EQ(textTooLongText(QStringLiteral("SEXO"), 1, 2), QString::fromUtf8(c.tooLong));
        EXPECT_EQ(nulCharacterText(QStringLiteral("NOME")), QString::fromUtf8(c.nul));
        EXPECT_EQ(diskFullText(), QString::fromUtf8(c.disk));
        // What a date box's text turns into follows the language too.
        try {
            // Converting a typed date that does not exist is refused with the same text
            // invalidDateText gives in the active language.
            valueFromText(QStringLiteral("31/02/24"), FieldType::DateTime);
            ADD_FAILURE() << "31 February taken";
        } catch (const zerva::EDatabaseError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.date));
        }
    }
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
        // The zero-delay timer fires once messageDlg has shown its modal box and is running its
        // loop. It records the box's title and buttons, then clicks the first button so that
        // messageDlg returns.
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
        // Both lists are sorted before comparing, so only the set of captions is checked, not the
        // order in which QMessageBox lays the buttons out.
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
    // Blanks around a number are ignored, so " 3 " gives 3. A fraction, a trailing letter, an
    // empty text or a word gives 1.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(LanguageDispatcher::languageFromText(text), expected) << text;
}

// Every text of the translation files has a real translation.
TEST(TranslationFiles, EveryTextIsTranslated)
{
    // ZERVA_I18N_DIR must be defined at build time as the directory holding the .ts sources.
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
        // Each message element must have a non-empty translation that is not marked
        // type="unfinished". The source text is printed to name any failing message.
        for (int i = 0; i < messages.size(); ++i) {
            const QDomElement m = messages.at(i).toElement();
            const QString source = m.firstChildElement("source").text();
            const QDomElement t = m.firstChildElement("translation");
            EXPECT_FALSE(t.text().isEmpty()) << source.toStdString();
            EXPECT_NE(t.attribute("type"), "unfinished") << source.toStdString();
        }
    }
}
