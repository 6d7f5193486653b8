#pragma once
// Features of the tracked-lot windows whose work is not built yet. Their buttons and boxes
// stay disabled: a click that does nothing would pass for a fault. The work that builds a
// feature turns its switch on here; the windows then enable its controls by their own rules.
namespace zerva::lots::features {

// Lot-level disqualification: the editor's b_Desclassifica.
inline constexpr bool kDesclassificacaoLote = true;
// DIA-level disqualification: the DIA grid's "Desclassificado" box and its motive code.
inline constexpr bool kDesclassificacaoDia = true;
// The pre-summary import: the editor's B_ImportarPreSumario.
inline constexpr bool kImportacaoPreSumario = true;
// Moving DIAs to another receipt's GTA: the DIA page's b_tranferir.
inline constexpr bool kTransferenciaDia = true;

} // namespace zerva::lots::features
