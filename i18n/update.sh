#!/usr/bin/env bash
# Collects the tr() texts of the module's sources into the translation files, keeping the
# translations already made. Run after adding or changing texts, then translate the new
# entries (Qt Linguist, or by hand: every <translation> filled, no type="unfinished").
# Every pair <area>_es.ts / <area>_en.ts of this folder is updated from the sources of its
# area (below); a pair with no sources named is an error, so a new pair cannot be forgotten.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}

# area -> its sources (folders are searched whole, unless -no-recursive). The data-aware
# controls of platform/ui/data take their texts from traducaodevexpress.ini (GridLocalizer),
# not from here.
declare -A sources=(
    [zerva]="-no-recursive platform/ui platform/i18n platform/data"
    [serial]="platform/serial"
    [errors]="errors/U_Erro.h errors/U_Erro.cpp forms/U_Erro.ui
              errors/U_ProcessarContabilizacaoInconsistencia.h
              errors/U_ProcessarContabilizacaoInconsistencia.cpp
              forms/U_ProcessarContabilizacaoInconsistencia.ui
              framework/C_Form5.h framework/C_Form5.cpp forms/C_Form5.ui
              framework/C_Global_Form5.h framework/C_Global_Form5.cpp forms/C_Global_Form5.ui"
    [reports]="platform/report framework/U_Listagem5.h framework/U_Listagem5.cpp
               framework/U_Preview.h framework/U_Preview.cpp forms/U_Preview.ui
               framework/U_Relatorio_Default5.h framework/U_Relatorio_Default5.cpp
               lots/DiaListingReport.h lots/DiaListingReport.cpp
               errors/InconsistencyReport.h errors/InconsistencyReport.cpp"
    [lots]="lots/U_LotesRastreadosD7.h lots/U_LotesRastreadosD7.cpp lots/LotsForms.h
            lots/LotsForms.cpp forms/U_LotesRastreadosD7.ui
            lots/VerificacoesDesclassificacao.h lots/VerificacoesDesclassificacao.cpp
            lots/DesclassificacaoLote.h lots/DesclassificacaoLote.cpp
            lots/ImportacaoPreSumario.h lots/ImportacaoPreSumario.cpp
            lots/LinhaPreSumario.h lots/LinhaPreSumario.cpp
            lots/ConversaoPreSumario.h lots/ConversaoPreSumario.cpp
            lots/BotaoDesclassificaLote.h lots/BotaoDesclassificaLote.cpp
            lots/BotaoImportaPreSumario.h lots/BotaoImportaPreSumario.cpp
            lots/ProgressoPreSumario.h lots/ProgressoPreSumario.cpp"
    [PesquisaComBusca]="framework/PesquisaComBusca.h framework/PesquisaComBusca.cpp"
    [PesquisaPorPalavra]="framework/PesquisaPorPalavra.h framework/PesquisaPorPalavra.cpp"
)
# One window, one pair: its class's files and its form.
for unit in U_LotesRastreadosD7Detalhe U_LotesRastreadosD7DetalheDia U_LotesRastreadosTransferir; do
    sources[$unit]="lots/$unit.h lots/$unit.cpp forms/$unit.ui"
done
# The GTA editor's DIA page is part of the editor's window.
sources[U_LotesRastreadosD7Detalhe]+=" lots/PaginaDia.h lots/PaginaDia.cpp"
for unit in C_DetailGrid5 C_EntryGrid5 C_FiltroGlobal2 C_PesquisaGlobal C_PesquisaGlobal2 C_PesquisaGlobal5 \
            C_PesquisaGlobal5Report C_PesquisaMultiplaSelecao; do
    sources[$unit]="framework/$unit.h framework/$unit.cpp forms/$unit.ui"
done

status=0
for es in i18n/*_es.ts; do
    area=$(basename "$es" _es.ts)
    if [ -z "${sources[$area]:-}" ]; then
        echo "update.sh: no sources named for the pair $area (add them to the table)" >&2
        status=1
        continue
    fi
    # The repository root is the include root: lupdate needs it to see the namespaces of the
    # classes whose headers the sources include by their full path.
    # shellcheck disable=SC2086  # the lists are words
    "$lupdate" -silent -locations none -no-obsolete -source-language pt_BR -I "$PWD" \
        ${sources[$area]} -ts "i18n/${area}_es.ts" "i18n/${area}_en.ts"
done
exit $status
