#!/usr/bin/env bash
# Builds the suite and starts the launcher on the embedded database. The first
# run creates the database with a demo restaurant and prints the administrator
# password once.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
BIN="$ROOT/build/bin"
NAME="$(head -n1 "$BIN/Datos/BD/SIS_BD_CFGCN.cbd" | tr -d '\r')"
if [[ ! -f "$BIN/Datos/BD/$NAME.db" ]]; then
  "$BIN/quendra-db" init --demo "$BIN"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat <<MSG
No display is available here (DISPLAY is not set), so the programs cannot open
their windows. The suite is built and its database is ready in:
  $BIN
Start it from a desktop session with:
  $BIN/INTEGRADOR
or under a virtual display, for example:
  xvfb-run -a -s "-screen 0 1280x800x24" $BIN/INTEGRADOR
MSG
  exit 0
fi
exec "$BIN/INTEGRADOR"
