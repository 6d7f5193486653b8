#pragma once
// The module's shared library as a host sees it: loaded with QLibrary, used only through
// its exported functions. It carries its own copy of the platform, so boxes and modal
// windows are scripted by handing it the test's message service.
#include <QLibrary>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"

namespace zerva::ui { class MessageService; }

namespace zerva::test {

class ModuleLibrary {
public:
    using DBSyncFn = void (*)(quint32, void *, quint32);
    using ExFn = void (*)(quint32, unsigned char);
    using LibExitFn = void (*)();
    using ReferenceFn = QObject *(*)(const char *);
    using SetServiceFn = void (*)(ui::MessageService *);
    using ClockFn = qint64 (*)();
    using SetClockFn = void (*)(ClockFn);

    ModuleLibrary() : m_lib(QStringLiteral(ZERVA_MODULE_LIBRARY)) {}

    // Loads the library (its load-time block runs) and resolves the exports.
    bool load()
    {
        if (!m_lib.load()) {
            ADD_FAILURE() << m_lib.errorString().toStdString();
            return false;
        }
        dbSync = reinterpret_cast<DBSyncFn>(m_lib.resolve("DBSync"));
        exF = reinterpret_cast<ExFn>(m_lib.resolve("Ex_F_LotesRastreadosD7"));
        libExit = reinterpret_cast<LibExitFn>(m_lib.resolve("LibExit"));
        reference = reinterpret_cast<ReferenceFn>(m_lib.resolve("ZervaModule_Reference"));
        setService = reinterpret_cast<SetServiceFn>(m_lib.resolve("ZervaModule_SetMessageService"));
        setClock = reinterpret_cast<SetClockFn>(m_lib.resolve("ZervaModule_SetLocalClock"));
        return dbSync && exF && libExit && reference && setService && setClock;
    }
    bool unload() { return m_lib.unload(); }
    bool resolves(const char *symbol) { return m_lib.resolve(symbol) != nullptr; }

    // DBSync with the name of an open Qt connection as the handle.
    void sync(const QString &connectionName)
    {
        QByteArray handle = connectionName.toUtf8();
        dbSync(0x12345678u, handle.data(), 0x9abcdef0u);
    }

    QObject *ref(const char *name) const { return reference(name); }

    DBSyncFn dbSync = nullptr;
    ExFn exF = nullptr;
    LibExitFn libExit = nullptr;
    ReferenceFn reference = nullptr;
    SetServiceFn setService = nullptr;
    SetClockFn setClock = nullptr;

private:
    QLibrary m_lib;
};

// Scripted boxes for the test and for the loaded module alike.
class ModuleMessages : public ScriptedMessages {
public:
    explicit ModuleMessages(ModuleLibrary &module) : m_module(module) { m_module.setService(this); }
    ~ModuleMessages() override { m_module.setService(nullptr); }

private:
    ModuleLibrary &m_module;
};

} // namespace zerva::test
