#!/usr/bin/env bash
# start DIR: starts a throwaway MariaDB server on 127.0.0.1 with its data in
# DIR, on a free port, with the suite's account; prints "PORT=<n>".
# restart DIR: stops it and starts it again on the same data and port (a
# server restart under running stations).
# stop DIR: stops it.
set -euo pipefail
cmd="$1"; dir="$2"

launch() {
  local port="$1"
  mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" \
    --pid-file="$dir/mysqld.pid" --port="$port" --bind-address=127.0.0.1 \
    --user="$(id -un)" --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=0 \
    --innodb-flush-method=nosync --innodb-doublewrite=0 --sync-frm=0 \
    --innodb-file-per-table=0 \
    --skip-log-bin --log-error="$dir/error.log" >/dev/null 2>&1 &
  for _ in $(seq 1 100); do
    mariadb-admin --no-defaults -S "$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.2
  done
  if ! mariadb-admin --no-defaults -S "$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
    echo "The MariaDB test server did not start; see $dir/error.log" >&2
    cat "$dir/error.log" >&2 || true
    exit 1
  fi
}

stop() {
  if [[ -f "$dir/mysqld.pid" ]]; then
    kill "$(cat "$dir/mysqld.pid")" 2>/dev/null || true
    for _ in $(seq 1 100); do [[ -f "$dir/mysqld.pid" ]] || break; sleep 0.1; done
  fi
}

case "$cmd" in
start)
  rm -rf "$dir"; mkdir -p "$dir"
  if command -v python3 >/dev/null; then
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  else
    port=$((20000 + RANDOM % 40000))
  fi
  echo "$port" >"$dir/port"
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
    --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
  launch "$port"
  mariadb --no-defaults -S "$dir/mysqld.sock" -uroot <<SQL
CREATE USER IF NOT EXISTS 'usuarios'@'localhost' IDENTIFIED BY 'wxyz.8675';
CREATE USER IF NOT EXISTS 'usuarios'@'127.0.0.1' IDENTIFIED BY 'wxyz.8675';
GRANT ALL PRIVILEGES ON *.* TO 'usuarios'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO 'usuarios'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
  echo "PORT=$port"
  ;;
restart)
  stop
  launch "$(cat "$dir/port")"
  ;;
stop)
  stop
  ;;
esac
