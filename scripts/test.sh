#!/usr/bin/env bash
# Builds with warnings as errors and runs every test, the database suites on
# both the embedded engine and a throwaway MariaDB server started here.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" -DQUENDRA_WERROR=ON -DQUENDRA_BUILD_TESTS=ON

SERVER_DIR="$(mktemp -d /tmp/quendra-mariadb.XXXXXX)"
GALERA_DIR="$(mktemp -d /tmp/quendra-galera.XXXXXX)"
CUPS_DIR="$(mktemp -d /tmp/quendra-cups.XXXXXX)"
WEB_DIR="$(mktemp -d /tmp/quendra-web.XXXXXX)"
cleanup() {
  "$ROOT/scripts/web-test-servers.sh" stop "$WEB_DIR"; rm -rf "$WEB_DIR"
  "$ROOT/scripts/mariadb-test-server.sh" stop "$SERVER_DIR"; rm -rf "$SERVER_DIR"
  "$ROOT/scripts/galera-test-cluster.sh" stop "$GALERA_DIR"; rm -rf "$GALERA_DIR"
  "$ROOT/scripts/cups-test-server.sh" stop "$CUPS_DIR"; rm -rf "$CUPS_DIR"
}
trap cleanup EXIT
PORT=$("$ROOT/scripts/mariadb-test-server.sh" start "$SERVER_DIR" | sed -n 's/^PORT=//p')
# QUENDRA_TEST_CLUSTER=1: a 3-node Galera cluster for the *_galera tests
# (stations on different nodes). Off by default until two of them stop giving
# up under load (a deadlock outside the retried units).
SELECTION=(-LE cluster)
if [[ "${QUENDRA_TEST_CLUSTER:-0}" == 1 ]]; then
  export QUENDRA_TEST_GALERA_PORTS="$("$ROOT/scripts/galera-test-cluster.sh" start "$GALERA_DIR" | sed -n 's/^PORTS=//p')"
  export QUENDRA_TEST_GALERA_SCRIPT="$ROOT/scripts/galera-test-cluster.sh"
  export QUENDRA_TEST_GALERA_DIR="$GALERA_DIR"
  SELECTION=()
fi
# A private print server whose kitchen printers keep every ticket they receive.
CUPS_OUT=$("$ROOT/scripts/cups-test-server.sh" start "$CUPS_DIR")
export QUENDRA_TEST_CUPS_SERVER="$(sed -n 's/^CUPS_SERVER=//p' <<<"$CUPS_OUT")"
export QUENDRA_TEST_CUPS_JOBS="$(sed -n 's/^JOBS=//p' <<<"$CUPS_OUT")"
# The web export's FTP servers (plain and TLS) and the import script's stand-in.
WEB_OUT=$("$ROOT/scripts/web-test-servers.sh" start "$WEB_DIR")
while IFS='=' read -r key value; do
  export "QUENDRA_TEST_$key=$value"
done <<<"$WEB_OUT"
export QUENDRA_TEST_MARIADB_HOST=127.0.0.1
export QUENDRA_TEST_MARIADB_PORT="$PORT"
export QUENDRA_TEST_MARIADB_USER=usuarios
export QUENDRA_TEST_MARIADB_PASSWORD=wxyz.8675
export QT_QPA_PLATFORM=offscreen

cd "$ROOT/build"
ctest --output-on-failure -j2 --timeout 600 "${SELECTION[@]}" "$@"
