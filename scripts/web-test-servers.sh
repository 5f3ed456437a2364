#!/usr/bin/env bash
# start DIR: starts, for the web export tests, an FTP server (plain and one
# offering explicit TLS, from the python3-pyftpdlib package) and the import
# script's stand-in, all on 127.0.0.1 with free ports and their folders in DIR.
# Prints the variables the tests read:
#   FTP_PORT FTPS_PORT FTP_USER FTP_PASSWORD FTP_ROOT FTPS_CA HTTP_PORT HTTP_REQUESTS
# stop DIR: stops them.
set -euo pipefail
cmd="$1"; dir="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
# pyftpdlib comes from the system's Python, whatever python3 the PATH holds.
PY=/usr/bin/python3

stop_pid() {
  local file="$1"
  [[ -f "$file" ]] || return 0
  local pid; pid="$(cat "$file")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$file"
}

wait_file() {
  for _ in $(seq 1 100); do [[ -s "$1" ]] && return 0; sleep 0.1; done
  echo "web-test-servers: $2 did not start; see $dir/$2.log" >&2
  exit 1
}

case "$cmd" in
start)
  rm -rf "$dir"; mkdir -p "$dir"/{ftp,requests,tls}
  dir="$(cd "$dir" && pwd)"
  user=quendra
  password="$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1" \
    -keyout "$dir/tls/key.pem" -out "$dir/tls/cert.pem" 2>/dev/null
  QUENDRA_FTP_TEST_PASSWORD="$password" "$PY" "$HERE/ftp-test-server.py" "$dir/ftp" "$user" \
    "$dir/tls/cert.pem" "$dir/tls/key.pem" "$dir/ftp.ready" >"$dir/ftp.log" 2>&1 &
  echo $! >"$dir/ftp.pid"
  "$PY" "$HERE/http-test-endpoint.py" "$dir/requests" "$dir/http.ready" >"$dir/http.log" 2>&1 &
  echo $! >"$dir/http.pid"
  wait_file "$dir/ftp.ready" ftp
  wait_file "$dir/http.ready" http
  read -r ftp_port ftps_port <"$dir/ftp.ready"
  echo "FTP_PORT=$ftp_port"
  echo "FTPS_PORT=$ftps_port"
  echo "FTP_USER=$user"
  echo "FTP_PASSWORD=$password"
  echo "FTP_ROOT=$dir/ftp"
  echo "FTPS_CA=$dir/tls/cert.pem"
  echo "HTTP_PORT=$(cat "$dir/http.ready")"
  echo "HTTP_REQUESTS=$dir/requests"
  ;;
stop)
  stop_pid "$dir/ftp.pid"
  stop_pid "$dir/http.pid"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
