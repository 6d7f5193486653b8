#!/usr/bin/env bash
# Runs the commands of docs/deploy-postgresql.md against a PostgreSQL server, so the guide
# stays true: every `sh` block in order, as the server's administrator, then the
# workstation's zerva.ini of the `ini` block with a clerk's login, then checks what they
# did. The test DeployGuideCommandsWork (label db) runs it on the tests' server.
#   scripts/deploy-check.sh ZERVA_SUITE ZERVA_HOST
# The server comes from ZERVA_TEST_PG_CONNINFO (libpq key=value pairs of a superuser);
# without ZERVA_TEST_DATABASE=postgresql the check is skipped (exit status 77).
# It creates and drops the databases zerva, zerva_restored and zerva_damaged and the role
# ana on that server: never point it at a server in use.
set -euo pipefail
suite=$(realpath "${1:?usage: deploy-check.sh ZERVA_SUITE ZERVA_HOST}")
host=$(realpath "${2:?usage: deploy-check.sh ZERVA_SUITE ZERVA_HOST}")
root=$(cd "$(dirname "$0")/.." && pwd)
doc=$root/docs/deploy-postgresql.md

if [ "${ZERVA_TEST_DATABASE:-sqlite}" != postgresql ]; then
  echo "the guide is for PostgreSQL: skipped on ${ZERVA_TEST_DATABASE:-sqlite}"
  exit 77
fi
fail() { echo "FAILED: $*" >&2; exit 1; }

# The administrator's connection, as libpq's environment, from the tests' conninfo.
for pair in ${ZERVA_TEST_PG_CONNINFO:?}; do
  case "${pair%%=*}" in
  host) export PGHOST=${pair#*=} ;;
  port) export PGPORT=${pair#*=} ;;
  user) export PGUSER=${pair#*=} ;;
  esac
done
unset PGDATABASE PGPASSWORD
clean_server() {
  for db in zerva zerva_restored zerva_damaged; do dropdb --if-exists "$db" >/dev/null; done
  dropuser --if-exists ana >/dev/null
}

work=$(mktemp -d /tmp/zerva-deploy.XXXXXX)
trap 'clean_server || true; rm -rf "$work"' EXIT
clean_server
mkdir -p "$work/bin" "$work/home" "$work/program"
ln -s "$suite" "$work/bin/zerva-suite"
ln -s "$root/scripts/zerva-backup" "$work/bin/zerva-backup"

# What the guide names on a real installation, and where it is here.
localise() {
  sed -e "s|/var/backups/zerva|$work/backups|g" -e "s|/etc/zerva/|$work/program/|g" \
      -e "s|host=zerva-server|host=$PGHOST|g" -e "s|^zerva-server:|localhost:|"
}
block() {  # kind: the guide's fenced blocks of that kind, in order
  awk -v open='```'"$1" '$0 == open { f = 1; next } $0 == "```" { f = 0 } f' "$doc" | localise
}

echo "== the guide's commands"
block sh >"$work/guide.sh"
[ -s "$work/guide.sh" ] || fail "no sh block in $doc"
# createuser --pwprompt asks twice; without a terminal it reads the answers from stdin.
printf 'password-of-ana\npassword-of-ana\n' >"$work/answers"
(cd "$work/home" && HOME="$work/home" PATH="$work/bin:$PATH" \
   setsid --wait bash -euxo pipefail "$work/guide.sh" <"$work/answers") || fail "a command of the guide failed"

echo "== what they made"
[ "$(psql -X -At --dbname=postgres -c "select pg_has_role('ana', 'zerva_user', 'member'),
       rolpassword like 'SCRAM-SHA-256\$%' from pg_authid where rolname = 'ana'")" = "t|t" ] \
  || fail "ana is not a member of zerva_user with a hashed password"
ls "$work"/backups/zerva-*.dump "$work/backups/roles.sql" >/dev/null || fail "the backups are missing"
[ "$(stat -c %a "$work/home/.pgpass")" = 600 ] || fail "the clerk's .pgpass is readable by others"
# After the restore, the restored database is zerva and the one it replaced has the same rows.
zerva-backup() { "$root/scripts/zerva-backup" "$@"; }
zerva-backup compare zerva zerva_damaged >/dev/null || fail "the restored database differs from the one it replaced"
# The comparison notices a lost row, and names its table.
psql -X -q --dbname=zerva_damaged -c "delete from zerva_pec.dia where ctid = (select ctid from zerva_pec.dia limit 1)"
if out=$(zerva-backup compare zerva zerva_damaged); then fail "compare missed a deleted row"; fi
grep -q '^zerva_pec.dia [0-9]* [0-9]*$' <<<"$out" || fail "compare did not name the table: $out"

echo "== a workstation: zerva.ini names the server, the clerk ana opens the window"
block ini >"$work/program/zerva.ini"
block text | grep '^localhost:' >"$work/home/.pgpass"
# zerva-host finds the module and zerva.ini in its own folder: a copy of the pair.
for file in "$host" "$(dirname "$host")/libLotesRastreados.so"; do
  ln "$file" "$work/program/" 2>/dev/null || cp "$file" "$work/program/"
done
out=$(HOME="$work/home" XDG_DATA_HOME="$work/home/data" PGUSER=ana QT_QPA_PLATFORM=offscreen \
      ZERVA_HOST_CLOSE_AFTER_MS=500 "$work/program/zerva-host" --language 3 2>&1) \
  || fail "zerva-host as ana: $out"
grep -q '^window F_LotesRastreadosD7 "Tracked Lots"' <<<"$out" || fail "no window: $out"
[ ! -e "$work/home/data/Zerva/zerva-host/demo.db" ] || fail "zerva-host opened the demo database, not the server's"
! grep -q 'password-of-ana' <<<"$out" || fail "the password was printed"
echo "deploy check passed"
