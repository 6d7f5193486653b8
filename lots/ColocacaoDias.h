#pragma once
// Where the DIAs of an import go: the candidate GTAs of the purchase order, in the order the
// candidate query gives them (the editor's GTA first, then the others by lot sequence), each
// filled up to the head it received before the next one takes any.
#include <optional>
#include <vector>
#include <QHash>
#include <QtGlobal>

namespace zerva::lots {

struct GtaCandidata {
    qint64 idGta = 0;
    double totalRecebido = 0;   // TOTAL_GERAL_RECEBIDO
    qint64 quantidadeDia = 0;   // DIAs the GTA held when the list was read
};

class ColocacaoDias {
public:
    explicit ColocacaoDias(std::vector<GtaCandidata> candidatas);

    bool semCandidatas() const { return m_candidatas.empty(); }

    // An animal line is being tried: it takes its place in the count of the current GTA even
    // if it fails later (a line that does not convert still uses up a place there).
    void contaLinha() { ++m_contagem; }
    // The GTA for the line counted last: the current one while its count is within what it
    // received, else the next one with room. None when no GTA from here on has room; the
    // list is then used up and every later line gets none too.
    std::optional<qint64> gtaParaDia();
    // A DIA was written into the GTA: a later row of the same GTA starts from it.
    void registraDia(qint64 idGta) { ++m_diasPorGta[idGta]; }

private:
    std::vector<GtaCandidata> m_candidatas;
    // DIAs each GTA holds now: what it held when read plus what this import wrote into it. A
    // GTA listed once per lot is never filled past what it received by its second listing.
    QHash<qint64, qint64> m_diasPorGta;
    size_t m_atual = 0;
    qint64 m_contagem = 0;
};

} // namespace zerva::lots
