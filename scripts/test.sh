#!/usr/bin/env bash
# Builds with warnings as errors and runs every test, the database suites on
# both the embedded engine and a throwaway MariaDB server started here.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" -DQUENDRA_WERROR=ON -DQUENDRA_BUILD_TESTS=ON

SERVER_DIR="$(mktemp -d /tmp/quendra-mariadb.XXXXXX)"
cleanup() { "$ROOT/scripts/mariadb-test-server.sh" stop "$SERVER_DIR"; rm -rf "$SERVER_DIR"; }
trap cleanup EXIT
PORT=$("$ROOT/scripts/mariadb-test-server.sh" start "$SERVER_DIR" | sed -n 's/^PORT=//p')
export QUENDRA_TEST_MARIADB_HOST=127.0.0.1
export QUENDRA_TEST_MARIADB_PORT="$PORT"
export QUENDRA_TEST_MARIADB_USER=usuarios
export QUENDRA_TEST_MARIADB_PASSWORD=wxyz.8675
export QT_QPA_PLATFORM=offscreen

cd "$ROOT/build"
ctest --output-on-failure -j2 --timeout 600 "$@"
