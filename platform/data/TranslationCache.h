#pragma once
// Internal to the data layer: the translation cache is told when the routine and schema
// registry changes, since translations made before then may read differently now.

namespace zerva::data {

void invalidateTranslations();

} // namespace zerva::data
