// The module's main unit: the load-time block, the entry points and LibExit.
#include "module/LotesRastreados.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>
#include <QDateTime>
#include <QMetaType>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <vector>

#include "module/U_Datamodule_Library.h"
#include "lots/U_LotesRastreadosD7.h"
#include "db/U_ZERVA.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/SqlTranslator.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "suite/SuiteRoutines.h"
#include "platform/ui/MessageDlg.h"

#include "errors/U_Erro.h"

namespace {

// The module's own application object, made only when the host has none.
int g_argc = 1;
char g_arg0[] = "LotesRastreados";
char *g_argv[] = {g_arg0, nullptr};
QApplication *g_ownApplication = nullptr;

ZervaLocalClock g_localClock = nullptr;

// Windows the module's application object owns besides the singletons: they live until
// the library is unloaded.
std::vector<QPointer<QObject>> &ownedWindows()
{
    static std::vector<QPointer<QObject>> windows;
    return windows;
}

void ownByModule(QObject *object)
{
    auto &windows = ownedWindows();
    std::erase_if(windows, [](const QPointer<QObject> &p) { return p.isNull(); });
    windows.emplace_back(object);
}

// The application object the module works with: the host's, else one of its own.
bool ensureApplication()
{
    if (!QCoreApplication::instance())
        g_ownApplication = new QApplication(g_argc, g_argv);
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

TDataModule_Library &dataModule()
{
    if (!DataModule_Library)
        throw zerva::Exception(QStringLiteral(
            "O módulo Lotes Rastreados não foi iniciado (sem objeto de aplicação de janelas)."));
    return *DataModule_Library;
}

QDateTime localNow()
{
    return g_localClock ? QDateTime::fromMSecsSinceEpoch(g_localClock()) : QDateTime::currentDateTime();
}

template <typename T>
void destroyReference(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

// Load-time block.
__attribute__((constructor)) void LotesRastreadosLoad()
{
    // The suite's routines must be known before Database1 first attaches.
    zerva::suite::installRoutines();
    if (!ensureApplication()) {
        qWarning("LotesRastreados: the host's application object has no windows; the module stays idle");
        return;
    }
    // Singletons, in their order. Windows cannot have the application object as their
    // parent: they are top-level windows the module destroys itself (LibExit, unload).
    F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(nullptr);
    F_Erro = new TF_Erro(nullptr);
    DataModule_Library = new TDataModule_Library(QCoreApplication::instance());
    // Every date the screens show or parse as text.
    zerva::data::FormatSettings::current().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

// Whether an address lies in this library.
bool inThisLibrary(const void *address)
{
    Dl_info self{}, other{};
    return dladdr(reinterpret_cast<const void *>(&inThisLibrary), &self) != 0 && dladdr(address, &other) != 0
        && self.dli_fbase == other.dli_fbase;
}

// Whether the object's class has its code in this library: its virtual table lies here.
bool madeOfModuleCode(const QObject *object)
{
    return inThisLibrary(*reinterpret_cast<const void *const *>(object));
}

// Types the module's code made known to Qt's type system (a QVariant of Qt::Alignment, for
// instance) are described by data in this library. Qt must forget them before the library
// goes: else the next load finds the old, unmapped description under the type's name.
void forgetModuleMetaTypes()
{
    // Qt warns of every id it does not know; the walk asks past the last one on purpose.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.startsWith(QLatin1String("Trying to construct an instance of an invalid type")))
            previous(type, context, text);
    });
    int unused = 0;
    for (int id = QMetaType::User + 1; unused < 64; ++id) {
        const QMetaType type(id);
        if (!type.isValid()) {
            ++unused;
            continue;
        }
        unused = 0;
        if (inThisLibrary(type.iface()))
            QMetaType::unregisterMetaType(type);
    }
    qInstallMessageHandler(previous);
}

// The library is being unloaded: what the application object still owns of the module
// goes now, while the module's code is still there. That is the singletons LibExit left,
// the modeless browsers, and any helper object of the platform's copy in this library that
// hangs on the application object (an application event filter, for instance): none of
// them may outlive the code of its class. After the host's application object is gone
// (the process is ending) nothing may be destroyed any more.
__attribute__((destructor)) void LotesRastreadosUnload()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        forgetModuleMetaTypes();
        return;
    }
    for (QPointer<QObject> &window : ownedWindows())
        delete window.data();
    ownedWindows().clear();
    destroyReference(F_PesquisaGlobal);
    destroyReference(F_PesquisaGlobal2);
    destroyReference(F_PesquisaGlobal5);
    destroyReference(F_PesquisaGlobal5Report);
    destroyReference(F_Erro);
    destroyReference(DataModule_Library);
    zerva::data::releaseTranslationCaches();
    F_LotesRastreadosD7 = nullptr;
    zerva::ui::setMessageService(nullptr);
    zerva::ui::setErrorHandler({});

    QList<QPointer<QObject>> leftovers;
    for (QObject *child : app->children())
        if (madeOfModuleCode(child))
            leftovers << child;
    if (qobject_cast<QApplication *>(app))
        for (QWidget *window : QApplication::topLevelWidgets())
            if (madeOfModuleCode(window))
                leftovers << window;
    for (const QPointer<QObject> &object : leftovers)
        delete object.data();

    if (g_ownApplication) {
        delete g_ownApplication;
        g_ownApplication = nullptr;
    }
    forgetModuleMetaTypes();   // last: what was destroyed above may still have used them
}

} // namespace

namespace zerva::module {

QString LeParametrosSessao()
{
    data::Database *db = data::Database::find(QStringLiteral("Data_Base"));
    if (!db)
        throw zerva::EDatabaseError(QStringLiteral("Data_Base não existe."));
    QStringList columns;
    const auto rows = db->select(
        QStringLiteral("select * from zerva.zerva_session where name like '*BDE*%' order by n_value"), {},
        &columns);
    const qsizetype name = columns.indexOf(QStringLiteral("NAME"));
    const qsizetype value = columns.indexOf(QStringLiteral("C_VALUE"));
    QStringList lines;
    for (const auto &row : rows) {
        QString n = row.value(name).toString();
        n.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines << n + QLatin1Char('=') + row.value(value).toString();
    }
    db->execute(QStringLiteral("delete zerva.zerva_session where name like '*BDE*%'"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace zerva::module

void DBSync(quint32, void *Handle, quint32)
{
    TDataModule_Library &dm = dataModule();
    zerva::data::Database &db = *dm.Database1;
    const QString connection = Handle ? QString::fromUtf8(static_cast<const char *>(Handle)) : QString();

    // 1. A Qt application needs no window handle of its own.
    // 2. Errors no window handles go to the error dialog.
    installErrorDialog(F_Erro);
    // 3.
    db.closeDatasets();
    db.detach();
    // 4. From here on every query of the module runs on the host's connection.
    db.attach(connection);
    // 5.
    const QString text = zerva::module::LeParametrosSessao();
    // 6. The list is replaced only while no handle is attached; no earlier line survives.
    db.detach();
    db.params() = text.isEmpty() ? QStringList()
                                 : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    db.attach(connection);
    // 7.
    dm.siLangDispatcher_Main->setActiveLanguage(
        zerva::i18n::LanguageDispatcher::languageFromText(db.paramValue(QStringLiteral("LANGUAGE"))));
}

void Ex_F_LotesRastreadosD7(quint32, unsigned char Modal)
{
    dataModule();
    // The window stores itself in F_LotesRastreadosD7 before its creation handler runs.
    auto *window = new TF_LotesRastreadosD7(nullptr);
    if (!Modal) {
        // Never destroyed by the module: closing hides it; it goes when the library does.
        ownByModule(window);
        window->show();
        return;
    }
    std::unique_ptr<TF_LotesRastreadosD7> destroyAtEnd(window);
    const QDateTime server = zerva::db::DataServidor();
    const QDateTime local = localNow();
    // 0.125 day either way is accepted; a second more is not.
    constexpr qint64 tolerance = 3 * 3600 * 1000;
    const qint64 difference = local.toMSecsSinceEpoch() - server.toMSecsSinceEpoch();
    if (difference < -tolerance || difference > tolerance) {
        zerva::ui::MessageDlg(QString::fromUtf8(zerva::module::kClockWarning), zerva::ui::mtWarning,
                              zerva::ui::mbOK);
        return;
    }
    zerva::ui::ShowModal(window);
}

void LibExit()
{
    // F_PesquisaGlobal5Report stays until the library is unloaded.
    destroyReference(F_PesquisaGlobal);
    destroyReference(F_PesquisaGlobal2);
    destroyReference(F_PesquisaGlobal5);
    destroyReference(F_Erro);
    destroyReference(DataModule_Library);
    // The data module let the host's connection go (the module's SQLite functions left it
    // with Database1); what the translator keeps goes too, so nothing holds the library
    // once the host unloads it.
    zerva::data::releaseTranslationCaches();
}

QObject *ZervaModule_Reference(const char *Name)
{
    const QByteArray name(Name ? Name : "");
    if (name == "F_PesquisaGlobal")
        return F_PesquisaGlobal;
    if (name == "F_PesquisaGlobal2")
        return F_PesquisaGlobal2;
    if (name == "F_PesquisaGlobal5")
        return F_PesquisaGlobal5;
    if (name == "F_PesquisaGlobal5Report")
        return F_PesquisaGlobal5Report;
    if (name == "F_Erro")
        return F_Erro;
    if (name == "DataModule_Library")
        return DataModule_Library;
    if (name == "F_LotesRastreadosD7")
        return F_LotesRastreadosD7;
    return nullptr;
}

void ZervaModule_SetMessageService(zerva::ui::MessageService *Service)
{
    zerva::ui::setMessageService(Service);
}

void ZervaModule_SetLocalClock(ZervaLocalClock Clock)
{
    g_localClock = Clock;
}
