#!/usr/bin/env bash
# Collects the tr() texts of the module's sources into the translation files, keeping the
# translations already made. Run after adding or changing texts, then translate the new
# entries (Qt Linguist, or by hand: every <translation> filled, no type="unfinished").
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
# Folders whose texts live in zerva_*.ts; more can be given as arguments.
folders=(platform/ui platform/i18n "$@")
"$lupdate" -silent -locations none -no-obsolete -source-language pt_BR \
    "${folders[@]}" -ts i18n/zerva_es.ts i18n/zerva_en.ts
