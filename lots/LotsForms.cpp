#include "lots/LotsForms.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerLotsForms()
{
    Q_INIT_RESOURCE(lots_forms);
}

namespace zerva::lots {

void lotsForms()
{
    static const bool registered = [] {
        registerLotsForms();
        return true;
    }();
    (void)registered;
}

} // namespace zerva::lots
