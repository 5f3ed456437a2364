#!/usr/bin/env bash
# start DIR: starts a throwaway CUPS server on 127.0.0.1 with its configuration,
# spool and logs in DIR, on a free port, with one raw queue per test printer
# reached the way network kitchen printers are (socket://127.0.0.1:PORT).
# A small listener plays each printer and keeps every job it receives as
# DIR/jobs/<queue>/<n>.prn. Prints "CUPS_SERVER=127.0.0.1:<port>" and
# "JOBS=<folder>".
# stop DIR: stops the server and the listener.
#
# Queues:
#   QUENDRA_COCINA, QUENDRA_BAR, QUENDRA_POSTRES  printers that answer
#   QUENDRA_CAJA      answers; the default printer
#   QUENDRA_APAGADA   nothing listens on its port; CUPS gives up after a few
#                     seconds and aborts the job
#   QUENDRA_DETENIDA  answers, but the queue is stopped
set -euo pipefail
cmd="$1"; dir="$2"

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

stop_pid() {
  local file="$1"
  [[ -f "$file" ]] || return 0
  local pid; pid="$(cat "$file")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$file"
}

case "$cmd" in
start)
  rm -rf "$dir"; mkdir -p "$dir"/{spool/tmp,cache,state,log,jobs,ppd}
  dir="$(cd "$dir" && pwd)"
  # The backends run as the unprivileged "lp" user when cupsd runs as root:
  # they must be able to enter DIR to reach the spool.
  chmod 755 "$dir"
  port=$(free_port)

  cat >"$dir/printer-listener.py" <<'PY'
import os, socket, sys, threading
jobs, ready = sys.argv[1], sys.argv[2]
names = sys.argv[3:]
counter = [0]
lock = threading.Lock()

def keep(folder, data):
    with lock:
        counter[0] += 1
        n = counter[0]
    tmp = os.path.join(folder, ".%06d.tmp" % n)
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, os.path.join(folder, "%06d.prn" % n))

def serve(name, server):
    folder = os.path.join(jobs, name)
    os.makedirs(folder, exist_ok=True)
    while True:
        conn, _ = server.accept()
        data = bytearray()
        while True:
            chunk = conn.recv(65536)
            if not chunk:
                break
            data += chunk
        # Kept before the connection closes: once CUPS calls the job
        # completed, the printer has it.
        keep(folder, bytes(data))
        conn.close()

lines = []
for name in names:
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    lines.append("%s %d\n" % (name, server.getsockname()[1]))
    threading.Thread(target=serve, args=(name, server), daemon=True).start()
with open(ready + ".tmp", "w") as f:
    f.writelines(lines)
os.replace(ready + ".tmp", ready)
threading.Event().wait()
PY
  python3 "$dir/printer-listener.py" "$dir/jobs" "$dir/ports" \
    QUENDRA_COCINA QUENDRA_BAR QUENDRA_POSTRES QUENDRA_CAJA QUENDRA_DETENIDA \
    >"$dir/log/listener.log" 2>&1 &
  echo $! >"$dir/listener.pid"
  for _ in $(seq 1 100); do [[ -f "$dir/ports" ]] && break; sleep 0.1; done
  if [[ ! -f "$dir/ports" ]]; then
    echo "The printer listener did not start; see $dir/log/listener.log" >&2
    exit 1
  fi

  group="$(id -gn)"
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
Group lp
SystemGroup $group
CONF
  cat >"$dir/cupsd.conf" <<CONF
LogLevel warn
Listen 127.0.0.1:$port
ServerName 127.0.0.1
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
DefaultEncryption Never
JobRetryLimit 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order allow,deny
    Allow 127.0.0.1
  </Limit>
</Policy>
CONF
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.fg.pid"
  export CUPS_SERVER="127.0.0.1:$port"
  for _ in $(seq 1 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
  if ! lpstat -r >/dev/null 2>&1; then
    echo "The CUPS test server did not start; see $dir/log" >&2
    cat "$dir/log/error_log" "$dir/log/cupsd.out" >&2 2>/dev/null || true
    exit 1
  fi

  # Raw queues: the printer gets the PDF exactly as the program sent it.
  # Failed jobs are aborted, so one failure never stops a queue for the next test.
  add_queue() {
    lpadmin -p "$1" -E -v "$2" -o printer-error-policy=abort-job 2>>"$dir/log/lpadmin.log"
  }
  while read -r name listen; do
    add_queue "$name" "socket://127.0.0.1:$listen"
  done <"$dir/ports"
  add_queue QUENDRA_APAGADA "socket://127.0.0.1:$(free_port)/?contimeout=1"
  cupsdisable QUENDRA_DETENIDA
  lpadmin -d QUENDRA_CAJA
  echo "CUPS_SERVER=127.0.0.1:$port"
  echo "JOBS=$dir/jobs"
  ;;
stop)
  stop_pid "$dir/cupsd.fg.pid"
  stop_pid "$dir/listener.pid"
  ;;
esac
