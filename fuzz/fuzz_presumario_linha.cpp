// Fuzzes the pre-summary line parser and the placing of DIAs: the input is a few bytes that
// shape the candidate GTAs and then the lines of a text file. Nothing may crash; a line that
// converts has a valid date and a finite age, and no GTA receives more DIAs than it received
// head, however the lines fall.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <QString>
#include <QStringList>

#include "platform/data/Errors.h"
#include "lots/ColocacaoDias.h"
#include "lots/LinhaPreSumario.h"

namespace {
[[noreturn]] void fail(const char *what, const QString &line)
{
    std::fprintf(stderr, "invariant broken: %s\nline: %s\n", what, line.toUtf8().constData());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte: how many candidates (0 to 7), then three bytes each: GTA, total, DIAs held.
    const size_t count = data[0] % 8;
    if (size < 1 + count * 3)
        return 0;
    std::vector<zerva::lots::GtaCandidata> candidates;
    std::map<qint64, qint64> held;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *c = data + 1 + i * 3;
        const qint64 gta = c[0] % 4;
        const double total = c[1] % 16;
        if (!held.count(gta))
            held[gta] = c[2] % 16;
        candidates.push_back({gta, total, held[gta]});
    }
    std::map<qint64, qint64> start = held;
    zerva::lots::ColocacaoDias placing(candidates);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1 + count * 3),
                                           qsizetype(size - 1 - count * 3));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        (void)zerva::lots::ehCabecalhoMotivo(line);
        if (!zerva::lots::ehLinhaAnimal(line))
            continue;
        const QString number = zerva::lots::numeroDiaLinha(line);
        if (number.size() > 15)
            fail("DIA number longer than its field", line);
        placing.contaLinha();
        try {
            const zerva::lots::AnimalPreSumario a = zerva::lots::converteLinhaAnimal(line, 2026);
            if (!a.dataNascimento.isValid() || !std::isfinite(a.idadeMeses))
                fail("converted line without a valid date or age", line);
        } catch (const zerva::Exception &) {
            continue;
        }
        if (const auto gta = placing.gtaParaDia()) {
            placing.registraDia(*gta);
            // A GTA whose DIAs already passed what it received takes none; else it never
            // passes the largest total it is listed with.
            ++held[*gta];
            double most = 0;
            for (const auto &c : candidates)
                if (c.idGta == *gta)
                    most = std::max(most, c.totalRecebido);
            if (double(held[*gta]) > most || start[*gta] >= most)
                fail("a GTA received more DIAs than its head", line);
        }
    }
    return 0;
}
