#pragma once
// The language dispatcher: one for the module (the data module owns it). Languages are
// numbered 1 Portuguese (the texts of the source, tr()), 2 Spanish, 3 English.
//
// Setting the active language installs the application translators of that language:
// every compiled translation embedded under ":/i18n/" whose name ends in "_es.qm" or
// "_en.qm" (one per team folder: zerva_es.qm, ...), and Qt's own texts (qtbase_pt_BR,
// qtbase_es) when the system has them. Qt then sends QEvent::LanguageChange to every
// widget; the dispatcher delivers it before returning, so live windows show the new
// texts at once (they retranslate in changeEvent), and windows made later start in the
// active language because their tr() calls find the installed translators.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

namespace zerva::i18n {

enum Language : int { Portuguese = 1, Spanish = 2, English = 3 };

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;   // removes its translators

    // The live dispatcher (the newest one made), or nullptr.
    static LanguageDispatcher *instance();

    int activeLanguage() const { return m_language; }
    // A number other than 1, 2 or 3 selects Portuguese, the default language.
    void setActiveLanguage(int language);

    // Reads a language number from a parameter text: anything that is not a whole
    // number gives 1.
    static int languageFromText(const QString &text);
    static QString languageName(int language);   // "Portuguese", "Spanish", "English"
    static QString localeSuffix(int language);   // "pt", "es", "en"

    // Whether Qt's own texts (standard dialogs, edit menus) follow the language too.
    void setLoadQtTranslations(bool load) { m_loadQt = load; }

    // Files of the translators installed now, for logs and tests.
    QStringList installedFiles() const;

signals:
    void languageChanged(int language);

private:
    void removeTranslators();
    void installTranslators(int language);

    int m_language = Portuguese;
    bool m_loadQt = true;
    QList<QTranslator *> m_translators;
};

} // namespace zerva::i18n
