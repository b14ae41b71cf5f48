# Sourced by scripts/run (and its test): starting the local operator server.

# start_devserver PROGRAM PORT DB
# Starts the devserver on 127.0.0.1:PORT in the background, its pid in $server, and waits until it
# says it listens. A server that cannot start (its port taken by another program, a database it
# cannot open) is said so and returns 1: whatever else answers on that port is never taken for it.
# Its output reaches this console: the lines up to its address are read here through a pipe, the
# rest pass on through a `cat` ($server_output) that ends when the server does, so it never writes
# into a file or a pipe nobody reads.
start_devserver() {
  local program=$1 port=$2 db=$3
  local from line status deadline=$((SECONDS + 30)) listening=""
  exec {from}< <(exec "$program" --port "$port" --db "$db")
  server=$!
  while :; do
    if [ $((deadline - SECONDS)) -le 0 ]; then status=142; break; fi
    status=0
    IFS= read -r -t $((deadline - SECONDS)) -u "$from" line || status=$?
    [ "$status" -eq 0 ] || break
    printf '%s\n' "$line"
    if [[ $line == http://* ]]; then listening=yes; break; fi
  done
  if [ -z "$listening" ]; then
    exec {from}<&-
    if [ "$status" -gt 128 ]; then
      kill "$server" 2>/dev/null || true
      wait "$server" 2>/dev/null || true
      echo "The devserver did not start on 127.0.0.1:$port within 30 s." >&2
    else
      # Its output ended: it has exited, having said why on its error output.
      wait "$server" 2>/dev/null || true
      echo "The devserver could not start on 127.0.0.1:$port (is another program using that port? QORV_PORT chooses another)." >&2
    fi
    server=""
    return 1
  fi
  cat <&"$from" &
  server_output=$!
  exec {from}<&-
}

# stop_devserver: stops the server start_devserver started, if it still runs, and waits until it
# and the passing on of its output have ended.
stop_devserver() {
  if [ -n "${server:-}" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
  if [ -n "${server_output:-}" ]; then
    wait "$server_output" 2>/dev/null || true
    server_output=""
  fi
}
