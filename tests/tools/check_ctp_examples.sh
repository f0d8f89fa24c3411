#!/usr/bin/env bash
# The example programs written for the vendor's APIs, run unchanged against
# the embedded front and against nuvfront on loopback: each must finish its
# session and print what its session is about.
#   check_ctp_examples.sh NUVFRONT ACCOUNTS_TOML TRADER_EXAMPLE
set -euo pipefail
front=$1
accounts=$2
trader=$3
work=$(mktemp -d)
log="$work/nuvfront.log"
# Queries faster than a real front's one a second, so the run takes little time.
"$front" --listen 127.0.0.1:0 --settings 'query_rate=50' > "$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's#.*tcp://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "nuvfront did not start:"; cat "$log"; exit 1; }

# The demo investor 8002 needs no client authentication; its password is
# the bundled one.
password=$(awk '/^id = "8002"/ { found = 1 } found && /^password/ { gsub(/"/, "", $3); print $3; exit }' "$accounts")
[ -n "$password" ] || { echo "no password for 8002 in $accounts"; exit 1; }

status=0
for address in "sim://?query_rate=50" "tcp://127.0.0.1:$port"; do
  out="$work/trader.out"
  (cd "$work" && echo "$password" | "$trader" "$address" 9999 8002 m2505) > "$out" 2>&1 || {
    echo "trader_example against $address failed:"; cat "$out"; status=1; continue; }
  for expected in "OnRspUserLogin trading day" "instrument m2505 DCE tick 1 multiple 10" "market m2505 last 2700" \
                  "margin m2505 long 0.07" "OnRtnTrade m2505 1 @ 2702" "order ref 1" "trade " \
                  "position m2505 direction 2 1" "detail m2505 0 1 @ 2702" "account balance" "session complete"; do
    grep -qF "$expected" "$out" || { echo "trader_example against $address: no '$expected' in:"; cat "$out"; status=1; }
  done
  echo "trader_example against $address: session complete"
done
exit $status
