#!/usr/bin/env bash
# Process start to the login window, per program, on the embedded database.
# Usage: bench/startup_bench.sh [build dir]   (needs hyperfine: apt-get install hyperfine)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build}/bin"
NAME="$(head -n1 "$BIN/Datos/BD/SIS_BD_CFGCN.cbd" | tr -d '\r')"
[[ -f "$BIN/Datos/BD/$NAME.db" ]] || "$BIN/quendra-db" init --demo "$BIN" >/dev/null
export QT_QPA_PLATFORM=offscreen QUENDRA_EXIT_AFTER_STARTUP=1
for program in INTEGRADOR VENTAS Salonex INVENTARIO SEGURIDAD Auditoria; do
  echo "== $program"
  hyperfine -N --warmup 2 --runs 10 "$BIN/$program"
done
