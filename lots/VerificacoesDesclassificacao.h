#pragma once
// The refusals shared by lot-level and DIA-level disqualification. Each shows its message
// (error box, OK) and returns false when the action must not go on; true otherwise. Each
// database check runs a short-lived query of its own on the shared connection.
//
// The checks run before a choice dialog, so another clerk may record the other level
// while it is open. The writers therefore check again inside the transaction that writes,
// with the GTA's row locked (TravaGta...): of two clerks writing the two levels of one GTA
// at once, the second waits for the first's commit and is then refused.
#include <QVariant>

#include "platform/data/Errors.h"

class QWidget;

namespace zerva::data { class Database; }

namespace zerva::lots {

// The company registers GTAs per slaughter lot (cadastrarGtaLoteAbate is 1) and the GTA has
// no lot yet (idLoteAbate null): refused, and the lot control takes the focus when it can.
bool VerificaSequenciaLote(const QVariant &cadastrarGtaLoteAbate, const QVariant &idLoteAbate,
                           QWidget *cmbSeqLote);
// Some DIA of the GTA has DIA-level motives recorded.
bool VerificaDIAsDesclassificados(const QVariant &idGta);
// The GTA has lot-level motives recorded (its DESCLASSIFICADO column is not looked at).
bool VerificaGTADesclassificada(const QVariant &idGta);

// A write of one level found the other level recorded once it held the GTA's row: nothing
// of it was written. The message is the refusal of the matching check above.
class ERecusaDesclassificacao : public Exception {
public:
    using Exception::Exception;
};

// Inside the transaction that writes, before its first write: lock the GTA's row until the
// transaction ends (FOR UPDATE where the engine locks rows; SQLite's write transaction holds
// the whole database already), then throw ERecusaDesclassificacao when the GTA has the other
// level's motives.
// Lot-level writers: refused while some DIA of the GTA has motives.
void TravaGtaSemDIAsDesclassificados(data::Database &db, const QVariant &idGta);
// DIA-level writers (the DIA's own GTA, or the GTA that DIAs with motives move into):
// refused while the GTA has lot-level motives.
void TravaGtaSemDesclassificacaoLote(data::Database &db, const QVariant &idGta);

} // namespace zerva::lots
