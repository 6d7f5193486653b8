#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL 15 in a temporary folder, unix socket only.
#   scripts/pg-throwaway.sh start DIR   -> prints the conninfo for the tests
#                                          (a second start reuses DIR's data: a restart)
#   scripts/pg-throwaway.sh stop DIR
#   scripts/pg-throwaway.sh crash DIR   -> immediate stop, as a crash: recovery on next start
# PostgreSQL refuses to run as root, so when we are root it runs as the postgres user.
set -euo pipefail
cmd=${1:-}; dir=${2:-}
[ -n "$dir" ] || { echo "usage: $0 start|stop|crash DIR" >&2; exit 2; }
bin=/usr/lib/postgresql/15/bin
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
case "$cmd" in
start)
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    as_pg "$bin/initdb" -D "$dir/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  fi
  as_pg "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=on -c synchronous_commit=on -c max_connections=200" start >/dev/null
  echo "host=$dir port=5432 user=postgres dbname=postgres"
  ;;
stop)
  as_pg "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  ;;
crash)
  as_pg "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
  ;;
*) echo "usage: $0 start|stop|crash DIR" >&2; exit 2 ;;
esac
