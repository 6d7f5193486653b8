#pragma once
// Lot-level disqualification on the database side: the motives offered for a GTA, and the
// blocks that record the motives chosen (key list 10 of ZERVA.CLAUSULA_IN) for the GTA and
// for every slaughter record of its receipt, or remove them again. The blocks do not
// commit: the editor runs them inside its save transaction, which commits them together
// with the GTA's own columns.
#include <QCoreApplication>
#include <QString>
#include <QVariant>

namespace zerva::data { class Database; }

namespace zerva::lots {

class DesclassificacaoLote {
    Q_DECLARE_TR_FUNCTIONS(DesclassificacaoLote)
public:
    // The key list that carries the chosen motive codes.
    static constexpr int kChaveMotivos = 10;

    // On the module's shared connection "Data_Base", or on the one given.
    DesclassificacaoLote();
    explicit DesclassificacaoLote(data::Database &db);

    // The choice statement: active motives shown at the pens, except those already
    // recorded for the GTA; columns "Motivo" (the code) and "Descrição".
    static QString EscolhaMotivos(qint64 idGta);

    // Records each motive of key list 10 once for the GTA and once for every slaughter record
    // of the receipt that lacks it; the result comes from the purchase order's destination,
    // "EX" where it lists none. The GTA's row is locked first, so a second clerk recording
    // either level of the same GTA waits for the first. Nothing is written, and the clerk is
    // told why, when some DIA of the GTA has motives by then (ERecusaDesclassificacao) or
    // any chosen motive is by then recorded for the GTA (Exception).
    void InsereAnomalia(const QVariant &idRecebimento, const QVariant &idGta);
    // Removes the GTA's motives from the receipt's slaughter records, then all of the GTA's
    // motive rows. Carcass motives not recorded for the GTA stay.
    void ApagaAnomalia(const QVariant &idRecebimento, const QVariant &idGta);

private:
    data::Database &m_db;
};

} // namespace zerva::lots
