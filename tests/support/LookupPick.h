#pragma once
// Picking a row of a lookup list as a clerk does: by its key, selected and activated.
#include <QVariant>

#include "platform/ui/data/DbLookupComboBox.h"

namespace zerva::test {

// False when no row of the list has the key.
inline bool escolheNaLista(zerva::ui::DbLookupComboBox *lista, const QVariant &chave)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->keyOfRow(i) == chave || lista->keyOfRow(i).toString() == chave.toString()) {
            lista->setCurrentIndex(i);
            emit lista->activated(i);
            return true;
        }
    return false;
}

} // namespace zerva::test
