#pragma once
// The module's entry points. The host loads the library (the load-time block makes the
// shared singletons), calls DBSync with its open connection, Ex_F_LotesRastreadosD7 as
// often as the user opens the screen, and LibExit once before it unloads the library.
// All of them run on the host's user-interface thread.
//
// Arguments keep the positions and widths the host passes: the 32-bit values are not
// used. Handle is the NUL-terminated name (UTF-8) of the host's open Qt SQL connection in
// the same process. Errors are not caught: they reach the host as exceptions.
#include <QtGlobal>

class QObject;
namespace zerva::ui { class MessageService; }

#define LOTESRASTREADOS_EXPORT extern "C" __attribute__((visibility("default")))

LOTESRASTREADOS_EXPORT void DBSync(quint32 Reserved1, void *Handle, quint32 Reserved3);
// Modal: any non-zero byte means modal.
LOTESRASTREADOS_EXPORT void Ex_F_LotesRastreadosD7(quint32 Reserved, unsigned char Modal);
LOTESRASTREADOS_EXPORT void LibExit();

// For tests and diagnostics of a loaded module, which has its own copy of the platform:
// - the object a module-wide reference designates ("F_PesquisaGlobal",
//   "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report", "F_Erro",
//   "DataModule_Library", "F_LotesRastreadosD7"), or nullptr;
// - the message service the module's boxes and modal windows go through (nullptr: the
//   production one);
// - the local clock the server-clock check reads (milliseconds since the epoch; nullptr:
//   the system clock).
using ZervaLocalClock = qint64 (*)();
LOTESRASTREADOS_EXPORT QObject *ZervaModule_Reference(const char *Name);
LOTESRASTREADOS_EXPORT void ZervaModule_SetMessageService(zerva::ui::MessageService *Service);
LOTESRASTREADOS_EXPORT void ZervaModule_SetLocalClock(ZervaLocalClock Clock);

namespace zerva::module {
// The host's session parameters: the rows of zerva.zerva_session whose NAME begins with
// "*BDE*", as NAME=VALUE lines in N_VALUE order; the rows are deleted.
QString LeParametrosSessao();
// The text of the clock warning.
inline constexpr const char *kClockWarning = "Data/hora do servidor é muito diferente do computador local.";
} // namespace zerva::module
