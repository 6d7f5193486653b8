#include "platform/data/TranslationCache.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <shared_mutex>
#include <unordered_map>
#include <vector>
#include "platform/data/SqlTranslator.h"

namespace zerva::data {

namespace {

std::atomic<quint64> g_generation{1};   // bumps when the registry changes: cached translations go stale

// ---------------------------------------------------------------------------------------
// Cache: a shared map by (dialect, text), and per thread a small table by the text's
// buffer address for the common case of the same QString asked for again.

// Hash of a statement text. Qt's string hash reads every character at a few bytes per
// cycle, which for the module's largest statements costs more than the rest of a lookup:
// short texts are hashed whole, long ones by their ends and a spread of samples (equal
// texts still agree; the equality test that follows settles the rest).
struct TextHash {
    size_t operator()(const QString &s) const noexcept
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
        const size_t n = size_t(s.size());
        quint64 h = 0x9E3779B97F4A7C15ull ^ n;
        auto mix = [&h](quint64 v) {
            h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 33;
        };
        auto block = [&](size_t from, size_t count) {
            const size_t words = count / 4;
            for (size_t k = 0; k < words; ++k) {
                quint64 v;
                std::memcpy(&v, p + from + 4 * k, sizeof v);
                mix(v);
            }
            for (size_t k = 4 * words; k < count; ++k)
                mix(p[from + k]);
        };
        if (n <= 512) {
            block(0, n);
        } else {
            block(0, 128);
            block(n - 128, 128);
            const size_t step = (n - 256) / 256;
            for (size_t k = 0, i = 128; k < 256; ++k, i += step)
                mix(p[i] | (quint64(p[i + 1]) << 16));
        }
        return size_t(h);
    }
};

struct SharedCache {
    std::shared_mutex mutex;
    std::unordered_map<QString, std::shared_ptr<const Translation>, TextHash> byDialect[3];
};
SharedCache &sharedCache()
{
    static SharedCache c;
    return c;
}

} // namespace

void invalidateTranslations()
{
    SharedCache &c = sharedCache();
    std::unique_lock lock(c.mutex);
    for (auto &h : c.byDialect)
        h.clear();
    g_generation.fetch_add(1);
}

namespace {

struct FastEntry {
    const QChar *data = nullptr;
    qsizetype size = -1;
    Dialect dialect = Dialect::Oracle;
    quint64 generation = 0;
    QString keepAlive;   // holds the buffer, so its address cannot be reused meanwhile
    std::shared_ptr<const Translation> value;
};
constexpr int kFastSlots = 64;

// Per thread, by the text's content: a dataset builds its text afresh for each open, so
// the same statement comes back in a new buffer. A cheap fingerprint (length and a spread
// of samples) picks the entry; a full comparison of the texts, which a processor does far
// faster than it hashes them, decides.
struct TextEntry {
    quint64 fingerprint = 0;
    Dialect dialect = Dialect::Oracle;
    quint64 generation = 0;
    QString text;
    std::shared_ptr<const Translation> value;
};
constexpr int kTextSlots = 64;

quint64 fingerprint(const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
    const size_t n = size_t(s.size());
    quint64 h = 0x9E3779B97F4A7C15ull * (n + 1);
    auto mix = [&h](quint64 v) {
        h = (h ^ v) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    };
    if (n < 64) {
        for (size_t k = 0; k < n; ++k)
            mix(p[k]);
        return h;
    }
    auto word = [p](size_t at) {
        quint64 v;
        std::memcpy(&v, p + at, sizeof v);
        return v;
    };
    const size_t step = (n - 4) / 15;
    for (size_t k = 0; k < 16; ++k)
        mix(word(std::min(k * step, n - 4)));
    return h;
}

// The per-thread caches live in blocks the library owns, reached through a plain pointer
// per thread. A thread-local object with a destructor would be registered with the C
// runtime, which then keeps the library mapped after dlclose for as long as the thread
// lives: a module that ran SQL on the host's thread could never be unloaded. The pointer
// is a POSIX thread key rather than a thread_local: the library then has no TLS block of
// its own, whose stale entry after an unload the leak checker's scan of the threads'
// dynamic TLS tripped over.
struct ThreadCaches {
    FastEntry fast[kFastSlots];
    TextEntry byText[kTextSlots];
};
struct ThreadCacheBlocks {
    ThreadCacheBlocks()
    {
        pthread_key_create(&caches, nullptr);
        pthread_key_create(&epochOfCaches, nullptr);
    }
    ~ThreadCacheBlocks()
    {
        pthread_key_delete(caches);
        pthread_key_delete(epochOfCaches);
    }
    std::mutex mutex;
    std::vector<std::unique_ptr<ThreadCaches>> blocks;
    std::atomic<quint64> epoch{1};   // bumps when the blocks are released
    pthread_key_t caches;            // this thread's block
    pthread_key_t epochOfCaches;     // the epoch it was made in: an older one's block is gone
};
ThreadCacheBlocks &threadCacheBlocks()
{
    static ThreadCacheBlocks b;
    return b;
}

ThreadCaches &threadCaches()
{
    ThreadCacheBlocks &b = threadCacheBlocks();
    const quint64 epoch = b.epoch.load(std::memory_order_acquire);
    auto *mine = static_cast<ThreadCaches *>(pthread_getspecific(b.caches));
    if (mine && quint64(reinterpret_cast<quintptr>(pthread_getspecific(b.epochOfCaches))) == epoch)
        return *mine;
    auto block = std::make_unique<ThreadCaches>();
    mine = block.get();
    std::lock_guard lock(b.mutex);
    pthread_setspecific(b.caches, mine);
    pthread_setspecific(b.epochOfCaches, reinterpret_cast<void *>(quintptr(epoch)));
    b.blocks.push_back(std::move(block));
    return *mine;
}

} // namespace

void releaseTranslationCaches()
{
    {
        ThreadCacheBlocks &b = threadCacheBlocks();
        std::lock_guard lock(b.mutex);
        b.epoch.fetch_add(1, std::memory_order_acq_rel);
        b.blocks.clear();
    }
    invalidateTranslations();
}

std::shared_ptr<const Translation> translate(const QString &oracleSql, Dialect dialect)
{
    ThreadCaches &caches = threadCaches();
    FastEntry *const fast = caches.fast;
    const quint64 gen = g_generation.load(std::memory_order_acquire);
    // Only buffers the string owns: a raw-data string's buffer may change under us.
    const bool owned = oracleSql.data_ptr().isMutable();
    FastEntry *slot = nullptr;
    if (owned) {
        const auto addr = reinterpret_cast<quintptr>(oracleSql.constData());
        slot = &fast[(addr >> 4) % kFastSlots];
        if (slot->data == oracleSql.constData() && slot->size == oracleSql.size()
            && slot->dialect == dialect && slot->generation == gen && slot->value)
            return slot->value;
    }

    TextEntry *const byText = caches.byText;
    const quint64 fp = fingerprint(oracleSql);
    TextEntry &entry = byText[fp % kTextSlots];
    std::shared_ptr<const Translation> result;
    // The per-buffer shortcut learns the answer, wherever it came from.
    auto remember = [&](FastEntry *shortcut) {
        if (!shortcut)
            return;
        shortcut->data = oracleSql.constData();
        shortcut->size = oracleSql.size();
        shortcut->dialect = dialect;
        shortcut->generation = gen;
        shortcut->keepAlive = oracleSql;
        shortcut->value = result;
    };
    if (entry.fingerprint == fp && entry.dialect == dialect && entry.generation == gen && entry.value
        && entry.text.size() == oracleSql.size()
        && std::memcmp(entry.text.constData(), oracleSql.constData(), size_t(oracleSql.size()) * sizeof(QChar)) == 0) {
        result = entry.value;
        remember(slot);
        return result;
    }

    SharedCache &c = sharedCache();
    auto &map = c.byDialect[int(dialect)];
    {
        std::shared_lock lock(c.mutex);
        const auto it = map.find(oracleSql);
        if (it != map.end())
            result = it->second;
    }
    if (!result) {
        result = translateUncached(oracleSql, dialect);
        std::unique_lock lock(c.mutex);
        if (g_generation.load() == gen) {
            if (map.size() > 2048)   // the module's texts are far fewer; a runaway caller stays bounded
                map.clear();
            map.emplace(owned ? oracleSql : QString(oracleSql.constData(), oracleSql.size()), result);
        }
    }
    remember(slot);
    if (g_generation.load(std::memory_order_acquire) == gen) {
        entry.fingerprint = fp;
        entry.dialect = dialect;
        entry.generation = gen;
        // a copy sharing the caller's buffer only when the string owns it (see above)
        entry.text = owned ? oracleSql : QString(oracleSql.constData(), oracleSql.size());
        entry.value = result;
    }
    return result;
}

} // namespace zerva::data
