#!/usr/bin/env bash
# Installs the package made in BUILD_DIR on this machine, as a clerk's workstation gets it,
# and checks it end to end; the test "PackageInstallsRunsUpgradesAndRemoves" of that build.
#   1. a clean install of the same build packaged as an earlier version (apt-get install);
#   2. the menu entry's command opens the window under Xvfb on a fresh HOME, creating the
#      demo database in the user's data folder; the installed zerva-suite reads it;
#      the installed converter turns the installed sample pre-summary into its lines;
#   3. the upgrade to the real package keeps the edited settings and the user's data, and the
#      upgraded zerva-host opens the same database again;
#   4. apt-get remove leaves the user's data folder alone; purge takes the settings.
# Prints "TIME <step> <seconds>" for the install, the upgrade and the removal.
# Needs root or sudo. Refuses to run where the package is already installed.
set -euo pipefail
build=${1:?usage: package-check.sh BUILD_DIR}
pkg=zerva-lotes-rastreados
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

fail() { echo "FAILED: $*" >&2; exit 1; }
installed() { dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; }
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -y -q -o Dpkg::Options::=--force-confdef \
                -o Dpkg::Options::=--force-confold "$@"; }
apt_timed() {  # step, apt-get arguments...: prints how long it took, or its log on failure
  local step=$1 start ms; shift
  start=$(date +%s%N)
  apt_get "$@" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get $* ($step)"; }
  ms=$((($(date +%s%N) - start) / 1000000))
  printf 'TIME %s %d.%01d s\n' "$step" $((ms / 1000)) $((ms % 1000 / 100))
}

debs=("$build"/"$pkg"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single $pkg .deb in $build (scripts/make-package.sh makes it)"
deb=$(realpath "${debs[0]}")
installed && fail "$pkg is installed on this machine already: remove it first"

work=$(mktemp -d /tmp/zerva-package.XXXXXX)
chmod 755 "$work"   # apt's sandbox user reads the .deb files from here
cleanup() {
  installed && apt_get purge "$pkg" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

version=$(dpkg-deb -f "$deb" Version)
echo "== $pkg $version"
# The same build packaged under an earlier version number, to upgrade from.
(cd "$build" && cpack -G DEB -B "$work/earlier" -D CPACK_DEBIAN_PACKAGE_VERSION="$version~earlier") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack of the earlier version"; }
earlier=$(ls "$work"/earlier/"$pkg"_*.deb)

echo "== clean install"
apt_timed clean-install install "$earlier"
[ "$(dpkg-query -W -f='${Version}' "$pkg")" = "$version~earlier" ] || fail "the earlier version is not the installed one"

# The clerk's session: a fresh HOME, no inherited Qt platform (the window must open on X).
home="$work/home"
mkdir -p "$home"
data="$home/.local/share/Zerva/zerva-host"
run_as_clerk() {  # log, command...
  local log=$1; shift
  env -u QT_QPA_PLATFORM -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
      -u ZERVA_ROLE_PASSWORD HOME="$home" ZERVA_HOST_CLOSE_AFTER_MS=3000 \
      xvfb-run -a -s "-screen 0 1280x800x24" "$@" >"$log" 2>&1
}
expect_window() {  # log, title, a button's caption
  grep -q "^window F_LotesRastreadosD7 \"$2\" buttons: .*$3" "$1" \
    || { cat "$1"; fail "zerva-host did not open the tracked-lot window"; }
}
suite_sql() {  # statement: the installed zerva-suite on the demo database
  printf '%s\n/\n' "$1" | /usr/bin/zerva-suite sql "sqlite:$data/demo.db"
}

echo "== the menu entry opens the window on the demo database"
desktop=/usr/share/applications/zerva-host.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the menu entry's icon \"$icon\" is not installed"
# shellcheck disable=SC2086 # the Exec line is a command line
run_as_clerk "$work/first-run.log" $exec_line || { cat "$work/first-run.log"; fail "zerva-host exited with an error"; }
expect_window "$work/first-run.log" "Lotes Rastreados" "&Localiza"
gtas=$(suite_sql "select count(*) as n from zerva_pec.gta" | tail -1)
[ "${gtas:-0}" -gt 0 ] || fail "the demo database has no GTAs (got \"$gtas\")"
# The clerk's own work, which nothing may take away.
suite_sql "insert into zerva_pec.raca (id_raca, descricao) values (9901, 'Raça da estação')" >/dev/null

echo "== every installed program says its version"
for program in /usr/bin/zerva-host /usr/bin/zerva-suite /usr/bin/zerva-backup /usr/lib/zerva/Pdf2Txt.exe; do
  said=$(QT_QPA_PLATFORM=offscreen "$program" --version) || fail "$program --version failed"
  [ "$said" = "$(basename "$program") ${version%%-*}" ] || fail "$program --version says \"$said\", not version ${version%%-*}"
done

echo "== the installed converter reads the installed sample pre-summary"
# Where the module looks for it: beside the real zerva-host, with its library.
[ -x /usr/lib/zerva/Pdf2Txt.exe ] && [ -f /usr/lib/zerva/PDFtext.dll ] || fail "the converter is not beside zerva-host"
/usr/lib/zerva/Pdf2Txt.exe /usr/share/zerva/presumario/presumario.pdf "$work/presumario.txt" S Animais 1 15 \
  || fail "the installed converter failed on the installed sample"
cmp -s "$work/presumario.txt" "$(dirname "$0")/../tests/fixtures/presumario/presumario-convertido.txt" \
  || { diff "$work/presumario.txt" "$(dirname "$0")/../tests/fixtures/presumario/presumario-convertido.txt" | head -20
       fail "the installed converter's text differs from the sample's lines"; }

echo "== upgrade"
echo "RolePassword=kept-by-the-upgrade" | $sudo_cmd tee -a /etc/zerva/zerva.ini >/dev/null
apt_timed upgrade install "$deb"
[ "$(dpkg-query -W -f='${Version}' "$pkg")" = "$version" ] || fail "the upgrade did not install $version"
grep -q '^RolePassword=kept-by-the-upgrade$' /usr/lib/zerva/zerva.ini || fail "the upgrade lost the edited zerva.ini"
run_as_clerk "$work/second-run.log" /usr/bin/zerva-host --language 3 \
  || { cat "$work/second-run.log"; fail "the upgraded zerva-host exited with an error"; }
expect_window "$work/second-run.log" "Tracked Lots" "&Find"
[ "$(suite_sql "select descricao from zerva_pec.raca where id_raca = 9901" | tail -1)" = "Raça da estação" ] \
  || fail "the upgrade lost the user's data"

echo "== remove"
apt_timed remove remove "$pkg"
[ ! -e /usr/bin/zerva-host ] && [ ! -e /usr/lib/zerva/zerva-host ] || fail "apt-get remove left the programs"
[ "$(sqlite3 "$data/demo.db" "select descricao from ZERVA_PEC__RACA where ID_RACA = 9901")" = "Raça da estação" ] \
  || fail "apt-get remove touched the user's data folder"
grep -q '^RolePassword=kept-by-the-upgrade$' /etc/zerva/zerva.ini || fail "apt-get remove took the settings"
apt_timed purge purge "$pkg"
[ ! -e /etc/zerva/zerva.ini ] || fail "apt-get purge left /etc/zerva/zerva.ini"
[ -f "$data/demo.db" ] || fail "apt-get purge touched the user's data folder"
echo "package check passed"
