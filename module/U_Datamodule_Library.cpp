#include "module/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/data/Database.h"
#include "platform/data/EngineTraits.h"
#include "platform/data/Errors.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/i18n/LanguageDispatcher.h"

TDataModule_Library *DataModule_Library = nullptr;

namespace {

const QString kSetEmpresa = QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:empresa); END;");

// "DEFAULT COMPANY" as a number: the C form ("12.5") or the Brazilian one ("12,5"); 1 when
// missing or not a number.
double companyFromText(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        value = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    return ok ? value : 1.0;
}

// Runs one statement of the role step on the engine's own connection. The statement may
// hold a secret, so neither it nor the engine's echo of it leaves here.
void execRoleStatement(zerva::data::Database &db, const QString &sql, const QString &shownAs)
{
    QSqlQuery q(db.qt());
    if (!q.exec(sql))
        throw zerva::EDatabaseError(zerva::data::cleanEngineMessage(q.lastError()), shownAs);
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new zerva::i18n::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));

    Database1 = std::make_unique<zerva::data::Database>(QStringLiteral("Data_Base"));
    Database1->params() = defaultParams();
    Database1->afterConnect = [this](zerva::data::Database &db) { Database1AfterConnect(db); };

    cxLocalizer = new zerva::i18n::GridLocalizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (Database1) {
        Database1->closeDatasets();
        Database1->detach();
    }
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

QStringList TDataModule_Library::defaultParams()
{
    // SERVER NAME, USER NAME and PASSWORD belong to the installation: none here.
    return {
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::DataModuleCreate()
{
    // The file beside the host's executable; without it the controls keep their texts.
    cxLocalizer->loadFromHostFolder();
}

QString TDataModule_Library::rolePassword()
{
    const QByteArray env = qgetenv("ZERVA_ROLE_PASSWORD");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zerva.ini"));
    if (!QFileInfo::exists(path))
        return {};
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(QStringLiteral("Database/RolePassword")).toString();
}

void TDataModule_Library::Database1AfterConnect(zerva::data::Database &Sender)
{
    // 1. The role, as the engine enters one (SQLite has none). Where it takes a password
    // (Oracle), the configured one goes inside a quoted name, which it must not end early.
    const zerva::data::EngineTraits &engine = zerva::data::engineTraits(Sender.dialect());
    QString password;
    if (engine.roleNeedsPassword) {
        password = rolePassword();
        if (password.isEmpty())
            throw zerva::Exception(QStringLiteral(
                "A senha do papel ZERVA_USER não está configurada (ZERVA_ROLE_PASSWORD ou zerva.ini)."));
        for (const QChar c : password)
            if (c == QLatin1Char('"') || c.unicode() < 0x20)
                throw zerva::Exception(QStringLiteral(
                    "A senha configurada do papel ZERVA_USER tem caracteres não aceitos."));
    }
    for (const auto &statement : engine.roleStatements(QStringLiteral("ZERVA_USER"), password))
        execRoleStatement(Sender, statement.sql, statement.shownAs);
    // 2. The session's language settings.
    Sender.execute(QStringLiteral("BEGIN ZERVA.SET_NLS_PARAMETERS; END;"));
    // 3. The company of the parameter list.
    Sender.execute(kSetEmpresa, {{QStringLiteral("EMPRESA"), companyFromText(Sender.paramValue(QStringLiteral("DEFAULT COMPANY")))}});
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    // Kept with the session: a reopened connection gets this company again.
    Database1->setSessionStep(QStringLiteral("EMPRESA"), kSetEmpresa, {{QStringLiteral("EMPRESA"), codigo_empresa}});
}

QStringList TDataModule_Library::databaseParams() const
{
    return Database1 ? Database1->params() : QStringList();
}

int TDataModule_Library::activeLanguage() const
{
    return siLangDispatcher_Main->activeLanguage();
}

QString TDataModule_Library::gridLanguage() const
{
    const int selected = cxLocalizer->selectedLanguage();
    const QStringList languages = cxLocalizer->languages();
    return selected >= 0 && selected < languages.size() ? languages.at(selected) : QString();
}
