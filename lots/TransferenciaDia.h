#pragma once
// Moving ticked DIAs to a GTA of another receipt of the same purchase order: the rules of
// the transfer, without widgets. The DIAs to move are key list 1 of ZERVA.CLAUSULA_IN,
// written by the DIA page before anything here runs.
//
// Two ways lead to a destination and they do not ask the same: the lookup offers every
// other GTA of the purchase order (the origin's own receipt and lot included), while a
// typed receipt number only finds a GTA of another receipt whose lot is not the origin's.
#include <QList>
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

// When a DIA of key list 1 still in the GTA idGta has a slaughter record: their ear tags
// (the DIA's number for a record without one), ascending and comma-separated. Nothing
// when none has: it is the record that counts, not its ear tag.
std::optional<QString> abatidosMarcados(int idGta);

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

// What became of a transfer.
struct ResultadoTransferencia {
    enum class Recusa {
        Nenhuma,
        DiasAbatidos,            // dias: the ear tags, as abatidosMarcados gives them
        DestinoDesclassificado   // dias: the numbers of the ticked DIAs with DIA-level motives
    };
    // Refused: nothing was written.
    Recusa recusa = Recusa::Nenhuma;
    QString dias;
    // Ticked DIAs that are neither in the origin nor in the destination any more (another
    // clerk moved them to a third GTA or deleted them meanwhile): not moved.
    QList<qint64> naoTransferidos;
    // Ticked DIAs that are in the destination now (some may have been there already).
    int transferidos = 0;
};

// The DIAs of key list 1 that are still in the origin GTA go to the destination, in one
// transaction that first locks both GTAs and the ticked DIAs and checks again what may have
// changed since the DIAs were ticked: a slaughter record of one of them refuses the move,
// and so do DIA-level motives of one of them when the destination has lot-level motives
// (the two levels exclude each other in a GTA). A DIA that left the origin meanwhile stays
// where it is. On a refusal or a database error nothing moves.
ResultadoTransferencia transfereDiasMarcados(const OrigemTransferencia &origem, int idGtaDestino);

} // namespace zerva::lots
