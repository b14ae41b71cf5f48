# Sourced by scripts/run (and its test): starting the local operator server.

# start_devserver PROGRAM PORT DB
# Starts the devserver on 127.0.0.1:PORT in the background, its pid in $server, its output on this
# console, and waits until it says it listens. A server that cannot start (its port taken by
# another program, a database it cannot open) is said so and returns 1: whatever else answers on
# that port is never taken for it.
start_devserver() {
  local program=$1 port=$2 db=$3
  local ready
  ready=$(mktemp)
  # It prints its address once it listens; that line is looked for in a copy of its output.
  "$program" --port "$port" --db "$db" > >(tee "$ready") &
  server=$!
  local waited=0
  while ! grep -q '^http://' "$ready"; do
    if ! kill -0 "$server" 2>/dev/null; then
      wait "$server" 2>/dev/null || true
      rm -f "$ready"
      echo "The devserver could not start on 127.0.0.1:$port (is another program using that port? QORV_PORT chooses another)." >&2
      return 1
    fi
    if [ "$waited" -ge 300 ]; then
      kill "$server" 2>/dev/null || true
      rm -f "$ready"
      echo "The devserver did not start on 127.0.0.1:$port within 30 s." >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$ready"
}
