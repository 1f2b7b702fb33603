#!/usr/bin/env bash
# A throw-away PostgreSQL for the ranking server's tests and benchmarks: one cluster in a fresh
# folder under /tmp (the server's user may not reach the build folder), listening only on a
# socket inside that folder (no TCP port), trusting local connections.
#
#   throwaway-postgres.sh start DIR   # leaves DIR/connection (a libpq string) and DIR/cluster
#   throwaway-postgres.sh stop DIR    # stops it and removes the cluster and DIR
#
# Without PostgreSQL's server programs it says so and exits 0 without DIR/connection, so the
# tests that need it skip themselves.
set -euo pipefail
# The sanitizer runtime the tests preload is not for the shell, the system's tools or the
# database (its leak report at their exit would fail them): start again without it.
if [ -n "${LD_PRELOAD:-}" ]; then exec env -u LD_PRELOAD "$0" "$@"; fi
action=${1:?start or stop}
dir=${2:?a folder for the cluster}

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$candidate/initdb" ]; then bindir=$candidate; break; fi
done
# PostgreSQL refuses to run as root; the Debian package's own user runs it then.
as_owner() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case $action in
start)
    if [ -z "$bindir" ]; then
        echo "throwaway-postgres: no PostgreSQL server programs (Debian package postgresql); skipping" >&2
        exit 0
    fi
    "$0" stop "$dir"  # a cluster left by an interrupted run
    mkdir -p "$dir"
    cluster=$(mktemp -d /tmp/quorvel-pg.XXXXXX)
    echo "$cluster" > "$dir/cluster"
    trap '[ -n "${started:-}" ] || "$0" stop "$dir"' EXIT  # a failed start leaves nothing behind
    [ "$(id -u)" = 0 ] && chown postgres "$cluster"
    as_owner "$bindir/initdb" -D "$cluster/data" --auth=trust --username=postgres --encoding=UTF8 --no-sync >/dev/null
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
        -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -c fsync=off -c full_page_writes=off" \
        start >/dev/null
    echo "host=$cluster dbname=postgres user=postgres" > "$dir/connection"
    started=1
    ;;
stop)
    if [ -f "$dir/cluster" ]; then
        cluster=$(cat "$dir/cluster")
        case $cluster in /tmp/quorvel-pg.*) ;; *) echo "throwaway-postgres: $dir/cluster names '$cluster'" >&2; exit 1 ;; esac
        if [ -n "$bindir" ] && [ -f "$cluster/data/postmaster.pid" ]; then
            as_owner "$bindir/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null || true
        fi
        rm -rf "$cluster"
    fi
    rm -f "$dir/connection" "$dir/cluster"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
