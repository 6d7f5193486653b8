#pragma once
// TDataModule_Library: what every screen of the module shares. The connection Database1,
// known to every query as "Data_Base"; the language dispatcher that switches the texts of
// every window; the localiser of the grid controls' own texts.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace zerva::data { class Database; }
namespace zerva::i18n { class GridLocalizer; class LanguageDispatcher; }

class TDataModule_Library : public QObject {
    Q_OBJECT
    // Read by name (QObject::property) where the class itself is out of reach, e.g. by a
    // host or a test that loaded the module's library.
    Q_PROPERTY(QStringList databaseParams READ databaseParams)
    Q_PROPERTY(int activeLanguage READ activeLanguage)
    Q_PROPERTY(QString gridLanguage READ gridLanguage)
public:
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;   // forgets the host's connection, never closes it

    zerva::i18n::LanguageDispatcher *siLangDispatcher_Main = nullptr;
    std::unique_ptr<zerva::data::Database> Database1;
    zerva::i18n::GridLocalizer *cxLocalizer = nullptr;

    // Parameters of Database1 until the host's session parameters replace them.
    static QStringList defaultParams();

    // Runs after the module itself has connected Database1 (not after attaching the
    // host's handle): role, language settings and the company of "DEFAULT COMPANY".
    void Database1AfterConnect(zerva::data::Database &Sender);
    // Makes the company the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // The password of the role ZERVA_USER, a setting of the installation: the environment
    // variable ZERVA_ROLE_PASSWORD, else RolePassword of [Database] in "zerva.ini" beside
    // the host's executable. Empty when neither has it. Never logged or shown.
    static QString rolePassword();

    QStringList databaseParams() const;
    int activeLanguage() const;
    QString gridLanguage() const;

private:
    void DataModuleCreate();
};

// The module's data module, made when the library loads (nullptr before and after).
extern TDataModule_Library *DataModule_Library;
