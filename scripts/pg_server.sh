#!/usr/bin/env bash
# A throwaway PostgreSQL server for tests and trials, in a folder of its own:
#   pg_server.sh start DIR     initdb (trust, UTF-8) and start; listens only on
#                              the Unix socket DIR/.s.PGSQL.5432, no TCP port
#   pg_server.sh stop DIR      stop at once (the folder stays)
#   pg_server.sh psql DIR ...  psql as the superuser, through that socket
# PostgreSQL refuses to run as root: as root, the server runs as Debian's
# "postgres" system user, which then owns DIR.
set -euo pipefail
command=$1
dir=$(realpath -m "$2")
shift 2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)

as_server() {
    # From /, which every user may enter (a checkout under /root is closed).
    if [ "$(id -u)" -eq 0 ]; then
        (cd / && runuser -u postgres -- "$@")
    else
        (cd / && "$@")
    fi
}

case $command in
start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        as_server "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 \
            --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-k $dir -c listen_addresses='' -c fsync=off -c full_page_writes=off" start >/dev/null
    ;;
stop)
    as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
psql)
    as_server "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U postgres "$@"
    ;;
*)
    echo "usage: pg_server.sh start|stop|psql DIR [psql arguments]" >&2
    exit 2
    ;;
esac
