/*
 * Keeps process-wide registries of schema names and routine result types, each keyed in upper
 * case, behind one shared mutex so that lookups can run side by side while registrations take it
 * exclusively. A registration that actually changes an entry drops the cached translations
 * afterwards, because translations depend on which names count as schemas or routines. findRoutine
 * expects a key that is already trimmed and upper-cased; the other functions normalise their
 * argument themselves.
 */
#include "platform/data/RoutineRegistry.h"

#include <mutex>
#include <shared_mutex>
#include <QHash>
#include <QSet>
#include "platform/data/TranslationCache.h"

namespace zerva::data {

namespace {

struct Registry {
    std::shared_mutex mutex;
    QSet<QString> schemas;                    // upper case
    QHash<QString, RoutineResult> routines;   // upper-case qualified names
};
Registry &registry()
{
    // A function-local static, built on first use and shared by every caller in the process.
    static Registry r;
    return r;
}

} // namespace

void registerSchema(const QString &name)
{
    // Trimmed and upper-cased, so " hr" and "HR" register one and the same schema.
    const QString key = name.trimmed().toUpper();
    {
        Registry &r = registry();
        std::unique_lock lock(r.mutex);
        // A duplicate returns before invalidating, so registering a known schema again flushes
        // nothing.
        if (r.schemas.contains(key))
            return;
        r.schemas.insert(key);
    }
    // Called after the lock's scope ends, so the registry mutex is not held while the translation
    // cache is invalidated.
    invalidateTranslations();
}

bool isKnownSchema(QStringView name)
{
    const QString key = name.toString().toUpper();
    Registry &r = registry();
    std::shared_lock lock(r.mutex);
    return r.schemas.contains(key);
}

void registerRoutine(const QString &qualifiedName, RoutineResult result)
{
    const QString key = qualifiedName.trimmed().toUpper();
    {
        Registry &r = registry();
        std::unique_lock lock(r.mutex);
        const auto it = r.routines.constFind(key);
        // The same result again is a no-op; a different result overwrites the entry and
        // invalidates the translations.
        if (it != r.routines.cend() && *it == result)
            return;
        r.routines.insert(key, result);
    }
    invalidateTranslations();
}

std::optional<RoutineResult> findRoutine(const QString &upperQualifiedName)
{
    Registry &r = registry();
    std::shared_lock lock(r.mutex);
    const auto it = r.routines.constFind(upperQualifiedName);
    if (it == r.routines.cend())
        return std::nullopt;
    return *it;
}

bool isKnownRoutine(const QString &qualifiedName)
{
    // Normalises the name the same way registerRoutine does, then delegates to findRoutine.
    return findRoutine(qualifiedName.trimmed().toUpper()).has_value();
}

} // namespace zerva::data
