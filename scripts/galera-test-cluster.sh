#!/usr/bin/env bash
# A throwaway 3-node MariaDB Galera cluster on 127.0.0.1, for the tests.
# start DIR: wipes DIR, bootstraps node 1, joins nodes 2 and 3 one at a time
#   (state transfer by rsync), waits for each to be Synced, creates the
#   suite's account; prints "PORTS=<p1>,<p2>,<p3>".
# kill DIR N: kills node N at once (SIGKILL), as a power cut would.
# rejoin DIR N: starts node N again on its data; it catches up and is Synced.
# stop DIR: stops every node.
set -euo pipefail
cmd="$1"; dir="$2"
NODES=3

free_ports() {
  python3 - "$1" <<'PY'
import socket, sys
held = []
for _ in range(int(sys.argv[1])):
    s = socket.socket(); s.bind(("127.0.0.1", 0)); held.append(s)
print(" ".join(str(s.getsockname()[1]) for s in held))
for s in held: s.close()
PY
}

port_of() { sed -n "s/^$1=//p" "$dir/ports"; }

sql() {
  local n="$1"; shift
  mariadb --defaults-file="$dir/node$n/my.cnf" -uroot -N -B "$@"
}

state_of() {
  sql "$1" -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2 || true
}

wait_synced() {
  local n="$1"
  for _ in $(seq 1 300); do
    [[ "$(state_of "$n")" == "Synced" ]] && return 0
    if [[ -f "$dir/node$n/mysqld.pid" ]] && ! kill -0 "$(cat "$dir/node$n/mysqld.pid")" 2>/dev/null; then
      break
    fi
    sleep 0.2
  done
  echo "Galera node $n did not reach Synced; see $dir/node$n/error.log" >&2
  tail -n 40 "$dir/node$n/error.log" >&2 || true
  return 1
}

write_config() {
  local n="$1" owner="$2" d="$dir/node$1"
  local gcomm=()
  for i in $(seq 1 $NODES); do gcomm+=("127.0.0.1:$(port_of "GCOMM$i")"); done
  mkdir -p "$d/data" "$d/tmp"
  cat >"$d/my.cnf" <<CNF
[client]
socket=$d/mysqld.sock
[mariadbd]
user=$owner
datadir=$d/data
innodb_data_home_dir=$d/data
innodb_log_group_home_dir=$d/data
innodb_undo_directory=$d/data
aria_log_dir_path=$d/data
tmpdir=$d/tmp
socket=$d/mysqld.sock
pid-file=$d/mysqld.pid
log-error=$d/error.log
port=$(port_of "SQL$n")
bind-address=127.0.0.1
skip-name-resolve
innodb_buffer_pool_size=64M
innodb_log_file_size=48M
innodb_flush_log_at_trx_commit=0
innodb_doublewrite=0
binlog_format=ROW
default_storage_engine=InnoDB
innodb_autoinc_lock_mode=2
wsrep_on=ON
wsrep_provider=/usr/lib/galera/libgalera_smm.so
wsrep_cluster_name=quendra_test
wsrep_cluster_address=gcomm://$(IFS=,; echo "${gcomm[*]}")
wsrep_node_name=node$n
wsrep_node_address=127.0.0.1:$(port_of "GCOMM$n")
wsrep_node_incoming_address=127.0.0.1:$(port_of "SQL$n")
wsrep_sst_receive_address=127.0.0.1:$(port_of "SST$n")
wsrep_provider_options="gmcast.listen_addr=tcp://127.0.0.1:$(port_of "GCOMM$n");ist.recv_addr=127.0.0.1:$(port_of "IST$n");gcache.size=64M;pc.wait_prim_timeout=PT10S"
wsrep_sst_method=rsync
wsrep_slave_threads=2
# A read on one node sees what another node committed before it.
wsrep_sync_wait=1
CNF
  if [[ "$owner" != "$(id -un)" ]]; then chown -R "$owner:$owner" "$d"; fi
}

launch() {
  local n="$1"; shift
  mariadbd --defaults-file="$dir/node$n/my.cnf" "$@" >/dev/null 2>&1 &
}

stop_node() {
  local pidfile="$dir/node$1/mysqld.pid"
  [[ -f "$pidfile" ]] || return 0
  kill "$(cat "$pidfile")" 2>/dev/null || true
  for _ in $(seq 1 150); do [[ -f "$pidfile" ]] || return 0; sleep 0.1; done
}

case "$cmd" in
start)
  rm -rf "$dir"; mkdir -p "$dir"; chmod 755 "$dir"
  read -r -a ports <<<"$(free_ports $((NODES * 4)))"
  for i in $(seq 1 $NODES); do
    base=$(((i - 1) * 4))
    printf 'SQL%d=%s\nGCOMM%d=%s\nIST%d=%s\nSST%d=%s\n' "$i" "${ports[base]}" "$i" \
      "${ports[base + 1]}" "$i" "${ports[base + 2]}" "$i" "${ports[base + 3]}" >>"$dir/ports"
  done
  # The joiner's rsync daemon drops to an unprivileged user when run as root:
  # the nodes then run as mysql, owning their folders.
  owner="$(id -un)"
  [[ $(id -u) -eq 0 ]] && owner=mysql
  for i in $(seq 1 $NODES); do write_config "$i" "$owner"; done
  mariadb-install-db --defaults-file="$dir/node1/my.cnf" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/install.log" 2>&1
  [[ "$owner" != "$(id -un)" ]] && chown -R "$owner:$owner" "$dir/node1"
  launch 1 --wsrep-new-cluster
  wait_synced 1
  sql 1 <<SQL
CREATE USER IF NOT EXISTS 'usuarios'@'localhost' IDENTIFIED BY 'wxyz.8675';
CREATE USER IF NOT EXISTS 'usuarios'@'127.0.0.1' IDENTIFIED BY 'wxyz.8675';
GRANT ALL PRIVILEGES ON *.* TO 'usuarios'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO 'usuarios'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
  for i in $(seq 2 $NODES); do
    launch "$i"
    wait_synced "$i"
  done
  list=()
  for i in $(seq 1 $NODES); do list+=("$(port_of "SQL$i")"); done
  echo "PORTS=$(IFS=,; echo "${list[*]}")"
  ;;
kill)
  kill -9 "$(cat "$dir/node$3/mysqld.pid")"
  rm -f "$dir/node$3/mysqld.pid"
  ;;
rejoin)
  launch "$3"
  wait_synced "$3"
  ;;
stop)
  for i in $(seq $NODES -1 1); do stop_node "$i"; done
  ;;
esac
