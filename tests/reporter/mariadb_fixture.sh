#!/usr/bin/env bash
# Starts or stops a private MariaDB server for the reporter tests: a temporary
# data folder, TCP on loopback only, a socket inside the folder. "start" leaves
# the chosen port in <dir>/port; "stop" ends the server and removes the folder.
# The reporting database PLAYERS gets the four brand tables.
set -euo pipefail

action="${1:?start|stop}"
dir="${2:?fixture folder}"
password="${TOVAN_TEST_DB_PASSWORD:-tuvoknemi%&!}"

stop_server() {
  if [ -f "$dir/mariadbd.pid" ]; then
    pid="$(cat "$dir/mariadbd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
}

case "$action" in
start)
  stop_server
  rm -rf "$dir"
  mkdir -p "$dir/data"
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
    --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
  mariadbd --no-defaults --datadir="$dir/data" --user="$(id -un)" \
    --socket="$dir/sock" --port="$port" --bind-address=127.0.0.1 \
    --skip-name-resolve --pid-file="$dir/mariadbd.pid" --log-error="$dir/error.log" \
    --innodb-buffer-pool-size=16M --innodb-log-file-size=8M >/dev/null 2>&1 &
  for _ in $(seq 1 200); do
    if mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1; then
      break
    fi
    sleep 0.1
  done
  # The password travels in the SQL text on stdin, never on a command line.
  esc="${password//\\/\\\\}"
  esc="${esc//\'/\\\'}"
  mariadb --no-defaults --socket="$dir/sock" -uroot <<SQL
CREATE USER 'root'@'127.0.0.1' IDENTIFIED BY '$esc';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
CREATE DATABASE PLAYERS;
USE PLAYERS;
CREATE TABLE TOVANPLAYER (
  IPADDRESS VARCHAR(255), INSTALL_TYPE CHAR(1), INSTALL_DATE CHAR(8), INSTALL_TIME CHAR(6),
  VER_MAJOR INT, VER_MINOR INT, VER_RELEASE INT, VER_BUILD INT, UNINSTALL_REASON VARCHAR(255)
) ENGINE=InnoDB;
CREATE TABLE TOVANPLAYERG LIKE TOVANPLAYER;
CREATE TABLE LUMOPLAYER LIKE TOVANPLAYER;
CREATE TABLE PELLOPLAYER LIKE TOVANPLAYER;
SQL
  echo "$port" >"$dir/port"
  ;;
stop)
  stop_server
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop <folder>" >&2
  exit 2
  ;;
esac
