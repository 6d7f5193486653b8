/*
 * Switches the application's Qt translators between the three numbered languages. The constructor
 * registers the embedded translation resources once per process and records itself as the
 * instance. setActiveLanguage brings the number into range, drops the translators this object
 * installed before, loads the new set from the ":/i18n" resources and Qt's translations folder,
 * then delivers the pending LanguageChange events. Only translators this object created are ever
 * removed, here or in the destructor, so translators installed elsewhere stay.
 */
#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

static void initTranslations()
{
    // Q_INIT_RESOURCE has to be used outside any namespace, which is why this helper sits at file
    // scope.
    Q_INIT_RESOURCE(zerva_translations);
}

namespace zerva::i18n {

namespace {

// A QPointer becomes null when its dispatcher is destroyed, so instance() then returns nullptr
// rather than a dangling pointer.
QPointer<LanguageDispatcher> g_instance;

} // namespace

LanguageDispatcher::LanguageDispatcher(QObject *parent) : QObject(parent)
{
    // A function-local static runs the resource registration once per process, however many
    // dispatchers are made.
    static const bool resources = [] {
        initTranslations();
        return true;
    }();
    (void)resources;
    g_instance = this;
}

LanguageDispatcher::~LanguageDispatcher()
{
    removeTranslators();
}

LanguageDispatcher *LanguageDispatcher::instance()
{
    return g_instance;
}

int LanguageDispatcher::languageFromText(const QString &text)
{
    bool ok = false;
    // Trimming lets " 2 " read as 2. Any whole number passes here, so "7" gives 7, which
    // setActiveLanguage later turns into Portuguese; "" or "abc" gives 1.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : int(Portuguese);
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case Spanish: return QStringLiteral("Spanish");
    case English: return QStringLiteral("English");
    default: return QStringLiteral("Portuguese");
    }
}

QString LanguageDispatcher::localeSuffix(int language)
{
    switch (language) {
    case Spanish: return QStringLiteral("es");
    case English: return QStringLiteral("en");
    default: return QStringLiteral("pt");
    }
}

QStringList LanguageDispatcher::installedFiles() const
{
    QStringList files;
    for (const QTranslator *t : m_translators)
        files << t->filePath();
    return files;
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    // Example: 0 or 7 become 1.
    if (language != Portuguese && language != Spanish && language != English)
        language = Portuguese;
    // Compared before m_language is overwritten, so the signal below reflects a real change.
    const bool changed = language != m_language;
    m_language = language;
    // Translators are rebuilt even for the same language, so a repeated call reloads the files and
    // applies a changed setLoadQtTranslations.
    removeTranslators();
    installTranslators(language);
    // Qt posts LanguageChange to the top-level widgets; deliver it now so every live
    // window shows the new language when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The signal comes after the windows have already received LanguageChange, and only when the
    // number differs.
    if (changed)
        emit languageChanged(language);
}

void LanguageDispatcher::removeTranslators()
{
    // Each translator is taken out of the application before it is deleted, then the list is
    // emptied so a second call does nothing.
    for (QTranslator *t : std::as_const(m_translators)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    m_translators.clear();
}

void LanguageDispatcher::installTranslators(int language)
{
    QStringList files;
    if (language != Portuguese) {
        // Ours: the source texts are Portuguese, so language 1 needs none.
        const QString suffix = QLatin1Char('_') + localeSuffix(language) + QStringLiteral(".qm");
        const QDir dir(QStringLiteral(":/i18n"));
        // Example: Spanish gives the filter "*_es.qm", so every embedded file such as zerva_es.qm
        // is taken, in name order.
        const auto names = dir.entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
        for (const QString &name : names)
            files << dir.filePath(name);
    }
    // Portuguese takes qtbase_pt_BR and Spanish qtbase_es; English needs no file because Qt's
    // texts are already English.
    if (m_loadQt && language != English) {
        // Qt's own texts are English; the system may have them in the other two.
        const QString qtName = language == Spanish ? QStringLiteral("qtbase_es.qm")
                                                   : QStringLiteral("qtbase_pt_BR.qm");
        const QString path = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(qtName);
        // A missing system file is skipped without a warning; only files that fail to load or
        // install are reported.
        if (QFile::exists(path))
            files << path;
    }
    for (const QString &file : std::as_const(files)) {
        auto *t = new QTranslator;
        // Only translators that both loaded and installed are kept, so removeTranslators touches
        // nothing else.
        if (t->load(file) && QCoreApplication::installTranslator(t)) {
            m_translators << t;
        } else {
            qWarning("zerva: cannot load the translation %s", qPrintable(file));
            delete t;
        }
    }
}

} // namespace zerva::i18n
