#pragma once
// Disqualification of single DIAs: the recording and removal of a DIA's motives
// (HISTORICO_ANOMALIA_DIA, and the copies on the DIA's slaughter records in
// HISTORICO_ANOMALIA), and the statement that offers the motives a DIA can still get.
// Each block is one statement set that runs as a unit and commits on its own, whatever
// becomes of the DIA row itself.
#include <QString>
#include <QVariant>

namespace zerva::data { class Database; }

namespace zerva::lots::desclassificacao_dia {

// The key list that holds the motive codes chosen for DIAs.
inline constexpr int kChaveMotivosDia = 11;

// The choice of motives for one DIA (code "Motivo", description "Descrição"): the active
// motives shown at the pens, less those the DIA already has.
QString escolhaMotivos(qint64 idDia);

// Records, for the DIA, each motive of key list 11 it does not have yet, and copies it to
// the DIA's slaughter records that do not have it. The result code is the one the
// destination of the receipt's purchase order gives the motive, "EX" when it gives none.
// The DIA's GTA is locked first and checked again: while it has lot-level motives nothing is
// written (ERecusaDesclassificacao). A transaction open on the connection becomes the block's
// own: the block commits it, and a refusal or failure rolls it back.
void insereAnomalias(const QVariant &idRecebimentoGado, const QVariant &idDia);
// The same on the connection given (another clerk's).
void insereAnomalias(const QVariant &idRecebimentoGado, const QVariant &idDia, data::Database &db);

// Removes the DIA's motives, and those same motives from the DIA's slaughter records.
void apagaAnomalias(const QVariant &idDia);

// Whether the DIA has motives recorded: what a block that failed after its own commit left.
bool temAnomalias(const QVariant &idDia);

} // namespace zerva::lots::desclassificacao_dia
