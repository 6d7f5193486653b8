#pragma once
// Moving ticked DIAs to a GTA of another receipt of the same purchase order: the rules of
// the transfer, without widgets. The DIAs to move are key list 1 of ZERVA.CLAUSULA_IN,
// written by the DIA page before anything here runs.
//
// Two ways lead to a destination and they do not ask the same: the lookup offers every
// other GTA of the purchase order (the origin's own receipt and lot included), while a
// typed receipt number only finds a GTA of another receipt whose lot is not the origin's.
#include <QString>
#include <optional>

namespace zerva::data { class Query; }

namespace zerva::lots {

// The GTA the DIAs come from, as the dialog needs it.
struct OrigemTransferencia {
    int ordemCompra = 0;   // ID_ORDEM_COMPRA_GADO
    int recebimento = 0;   // ID_RECEBIMENTO_GADO
    int idGta = 0;         // ID_GTA
    int idLoteAbate = 0;   // ID_LOTE_ABATE when greater than 0, else 0
};

// The origin read from the current GTA record.
OrigemTransferencia origemDaGta(const data::Query &gta);

// The ear tags of the DIAs in key list 1 that already have a slaughter record, ascending
// and comma-separated; empty when none has.
QString brincosAbatidosMarcados();

// The statement of the destination lookup: every GTA of the purchase order but the origin
// itself. Its first column (chave) is the GTA's ID_GTA.
QString pesquisaDestino(const OrigemTransferencia &origem);

// The receipt of a GTA, as the receipt field shows it; empty when the GTA does not exist.
QString recebimentoDaGta(int idGta);

struct DestinoTransferencia {
    int idGta = 0;
    QString descricao;   // "GTA: <number> Seq.Lote: <lot sequence>"
};

// The GTA the lookup returned, checked against the purchase order and the origin.
std::optional<DestinoTransferencia> destinoPorGta(const OrigemTransferencia &origem, int idGta);

// The first GTA of the typed receipt that is of another receipt than the origin's and of
// another lot (a GTA without a lot counts as lot -1). Text that is no number finds none.
std::optional<DestinoTransferencia> destinoPorRecebimento(const OrigemTransferencia &origem,
                                                          const QString &recebimento);

// Every DIA of key list 1 goes to the destination GTA in one statement: all move or, on a
// database error, none does.
void transfereDiasMarcados(int idGtaDestino);

} // namespace zerva::lots
