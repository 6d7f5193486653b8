#pragma once
// Where the DIAs of an import go: the candidate GTAs of the purchase order, in the order the
// candidate query gives them (the editor's GTA first, then the others by lot sequence), each
// filled up to the head it received before the next one takes any.
//
// A GTA without a slaughter lot is listed once per lot of the order. Where the company
// registers GTAs per receipt each listing carries the receipt's whole head, so the GTA takes
// that head once; where it registers them per lot each listing carries the head the receipt
// has in that lot, so the GTA takes each lot's share in turn, its whole head in the end.
#include <optional>
#include <vector>
#include <QHash>
#include <QSet>
#include <QtGlobal>

namespace zerva::lots {

struct GtaCandidata {
    qint64 idGta = 0;
    double totalRecebido = 0;   // TOTAL_GERAL_RECEBIDO
    qint64 quantidadeDia = 0;   // DIAs the GTA held when the list was read
    bool totalDoLote = false;   // totalRecebido is the head of this listing's lot only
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
    // The line counted last was not placed after all (its DIA was registered meanwhile).
    void descontaLinha() { --m_contagem; }

    // The GTA given for the line holds diasNoBanco DIAs now, as read with its row locked: DIAs
    // another clerk wrote meanwhile take their places. False when the line no longer fits;
    // gtaParaDia then goes on to the next GTA.
    bool confirmaVagas(qint64 idGta, qint64 diasNoBanco);
    // The GTA takes no more DIAs (closed or deleted meanwhile): its later rows are passed over.
    void descarta(qint64 idGta) { m_descartadas.insert(idGta); }

private:
    std::vector<GtaCandidata> m_candidatas;
    // Makes the row at m_atual the current one: its limit and the count it starts from.
    void entraNaLinha();

    // DIAs each GTA holds now: what it held when read plus what this import wrote into it. A
    // GTA listed once per lot is never filled past what it received by its second listing.
    QHash<qint64, qint64> m_diasPorGta;
    // Head of the lots of a GTA's listings reached so far, for the rows that hold one lot's share.
    QHash<qint64, double> m_totalDosLotes;
    QSet<qint64> m_descartadas;
    size_t m_atual = 0;
    qint64 m_contagem = 0;
    double m_limite = 0;   // the head the current row's GTA may hold
};

} // namespace zerva::lots
