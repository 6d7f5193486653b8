#pragma once
// The refusals shared by lot-level and DIA-level disqualification. Each shows its message
// (error box, OK) and returns false when the action must not go on; true otherwise. Each
// database check runs a short-lived query of its own on the shared connection.
#include <QVariant>

class QWidget;

namespace zerva::lots {

// The company registers GTAs per slaughter lot (cadastrarGtaLoteAbate is 1) and the GTA has
// no lot yet (idLoteAbate null): refused, and the lot control takes the focus when it can.
bool VerificaSequenciaLote(const QVariant &cadastrarGtaLoteAbate, const QVariant &idLoteAbate,
                           QWidget *cmbSeqLote);
// Some DIA of the GTA has DIA-level motives recorded.
bool VerificaDIAsDesclassificados(const QVariant &idGta);
// The GTA has lot-level motives recorded (its DESCLASSIFICADO column is not looked at).
bool VerificaGTADesclassificada(const QVariant &idGta);

} // namespace zerva::lots
