#!/usr/bin/env bash
# A demo database on a throwaway PostgreSQL server, for trying the program
# and for the benchmark:
#   postgres_demo.sh FOLDER [EVER_ROWS ETTIFN_ROWS]   (default 100000 150000)
# starts the server in FOLDER/server (see pg_server.sh), makes the database
# "quorvast" shaped like the demo one (Ever, Ettifn, the views EVERVAL,
# ETTIFNVAL, EVERALL, typed columns), and puts a copy of the program with a
# Quorvast.dsn for the PostgreSQL Unicode driver into FOLDER. Stop the
# server with: scripts/pg_server.sh stop FOLDER/server
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$(realpath -m "$1")
ever=${2:-100000}
ettifn=${3:-150000}
server="$folder/server"

"$here/install-dependencies.sh"
"$here/build.sh" >/dev/null
mkdir -p "$folder"
"$here/pg_server.sh" start "$server"
"$here/pg_server.sh" psql "$server" -d postgres -c "DROP DATABASE IF EXISTS quorvast" \
    -c "CREATE DATABASE quorvast"
pool=$((ever - ever / 10 + 1))
"$here/pg_server.sh" psql "$server" -d quorvast >/dev/null <<SQL
SELECT setseed(0.20241224);
CREATE TABLE Ever (ANLAGE TEXT, VERTRAG TEXT, EINZDAT DATE, AUSZDAT DATE, KUNDE TEXT,
                   ERFASST TIMESTAMP);
INSERT INTO Ever
SELECT CASE WHEN random() < 0.0002 THEN NULL
            ELSE (400000000 + floor(random() * $pool))::bigint::text END,
       (3000000000 + g)::text,
       date '2015-01-01' + floor(random() * 3650)::int,
       CASE WHEN random() < 0.25 THEN date '2015-01-01' + floor(random() * 3650)::int
            ELSE date '9999-12-31' END,
       'K' || (100000 + floor(random() * 900000))::int,
       timestamp '2015-01-01' + floor(random() * 3650)::int * interval '1 day'
           + CASE WHEN random() < 0.5 THEN interval '0'
                  ELSE floor(random() * 86400)::int * interval '1 second' END
FROM generate_series(0, $ever - 1) g;

CREATE TABLE Ettifn (ANLAGE TEXT, BELNR TEXT, OPERAND TEXT, AB DATE, BIS DATE,
                     WERT NUMERIC(19,4), MENGE DOUBLE PRECISION, GEPRUEFT BOOLEAN,
                     BEMERKUNG TEXT);
INSERT INTO Ettifn
SELECT CASE WHEN random() < 0.0002 THEN NULL
            WHEN random() < 0.01 THEN ' ' || (400000000 + id)::text || ' '
            ELSE (400000000 + id)::text END,
       CASE WHEN random() < 0.02 THEN NULL ELSE (7000000000 + g)::text END,
       (ARRAY['QUANT01', 'LEIST01', 'ZAEHL02', 'TARIF03'])[1 + floor(random() * 4)::int],
       date '2015-01-01' + floor(random() * 3650)::int,
       date '9999-12-31',
       round((random() * 1000)::numeric, 2),
       round((random() * 1000)::numeric, 3)::double precision,
       random() < 0.5,
       CASE WHEN random() < 0.4 THEN 'Zählerwechsel am ' || (date '2015-01-01' + g % 3650) END
FROM (SELECT g, CASE WHEN x % 20 = 7 THEN x + 1 ELSE x END AS id
      FROM (SELECT g, CASE WHEN g < $pool THEN g
                           ELSE floor(random() * ($pool + $pool / 50))::bigint END AS x
            FROM generate_series(0, $ettifn - 1) g) raw) ids;

-- "Target" makes DIFF_ANLAGEN with a column of Access's COUNTER type.
CREATE DOMAIN counter AS integer;
CREATE VIEW EVERVAL AS
    SELECT CAST(ANLAGE AS BIGINT) AS ANLAGE1, VERTRAG, EINZDAT, AUSZDAT, KUNDE FROM Ever;
CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1, BELNR, OPERAND, AB, BIS, WERT FROM Ettifn;
CREATE VIEW EVERALL AS
    SELECT CAST(ANLAGE AS BIGINT) AS ANLAGE1, VERTRAG, EINZDAT, AUSZDAT, KUNDE, ERFASST FROM Ever;
CREATE INDEX Ever_ANLAGE ON Ever (ANLAGE);
ANALYZE;
SQL
"$here/../build/tools/make_demo_db" postgres-dsn "$folder/Quorvast.dsn" "$server"
cp "$here/../build/app/quorvast" "$folder/"
echo "$folder: $ever EVER rows, $ettifn ETTIFN rows; start $folder/quorvast"
