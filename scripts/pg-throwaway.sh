#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL 15 in a temporary folder, unix socket only.
#   scripts/pg-throwaway.sh start DIR   -> prints the conninfo for the tests
#   scripts/pg-throwaway.sh stop DIR
# PostgreSQL refuses to run as root, so when we are root it runs as the postgres user.
set -euo pipefail
cmd=$1; dir=$2
bin=/usr/lib/postgresql/15/bin
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  as_pg "$bin/initdb" -D "$dir/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  as_pg "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=on -c synchronous_commit=on -c max_connections=200" start >/dev/null
  echo "host=$dir port=5432 user=postgres dbname=postgres"
  ;;
stop)
  as_pg "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
