#!/usr/bin/env bash
# The example programs written for the vendor's APIs, run unchanged against
# the embedded front and against nuvfront on loopback: each must finish its
# session and print what its session is about. On nuvfront the market-data
# example watches, on the server's market-data address, the market that the
# trader example's order moves.
#   check_ctp_examples.sh NUVFRONT ACCOUNTS_TOML TRADER_EXAMPLE [MD_EXAMPLE]
set -euo pipefail
front=$1
accounts=$2
trader=$3
md=${4:-}
work=$(mktemp -d)
log="$work/nuvfront.log"
# Queries faster than a real front's one a second, so the run takes little time.
"$front" --listen 127.0.0.1:0 --md-listen 127.0.0.1:0 --settings 'query_rate=50' > "$log" 2>&1 &
server=$!
watcher=""
trap 'kill "$server" $watcher 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=""
mdport=""
for _ in $(seq 100); do
  port=$(sed -n 's#.*serving front.*tcp://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$log" | head -n 1)
  mdport=$(sed -n 's#.*serving market data on tcp://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$log" | head -n 1)
  [ -n "$port" ] && [ -n "$mdport" ] && break
  sleep 0.1
done
[ -n "$port" ] && [ -n "$mdport" ] || { echo "nuvfront did not start:"; cat "$log"; exit 1; }

# The demo investor 8002 needs no client authentication; its password is
# the bundled one.
password=$(awk '/^id = "8002"/ { found = 1 } found && /^password/ { gsub(/"/, "", $3); print $3; exit }' "$accounts")
[ -n "$password" ] || { echo "no password for 8002 in $accounts"; exit 1; }

status=0
# expect NAME FILE TEXT...: each text must be in the program's output.
expect() {
  local name=$1 file=$2
  shift 2
  for text in "$@"; do
    grep -qF -- "$text" "$file" || { echo "$name: no '$text' in:"; cat "$file"; status=1; }
  done
}

run_trader() {
  local address=$1 out="$work/trader-$2.out"
  if ! (cd "$work" && echo "$password" | "$trader" "$address" 9999 8002 m2505) > "$out" 2>&1; then
    echo "trader_example against $address failed:"; cat "$out"; status=1; return
  fi
  expect "trader_example against $address" "$out" "OnRspUserLogin trading day" \
    "instrument m2505 DCE tick 1 multiple 10" "market m2505 last 2700" "margin m2505 long 0.07" \
    "OnRtnTrade m2505 1 @ 2702" "order ref 1" "trade " "position m2505 direction 2 1" "detail m2505 0 1 @ 2702" \
    "account balance" "session complete"
  echo "trader_example against $address: done"
}

run_trader "sim://?query_rate=50" sim
if [ -n "$md" ]; then
  out="$work/md-sim.out"
  (cd "$work" && "$md" "sim://" 2 m2505 cu2501) > "$out" 2>&1 || { echo "md_example on sim:// failed:"; cat "$out"; status=1; }
  expect "md_example on sim://" "$out" "OnRspSubMarketData m2505 error 0" "tick m2505" "last 2700 volume 0 bid 2698 x 50 ask 2702 x 50" \
    "tick cu2501" "ticks complete"
  echo "md_example on sim://: done"

  # On nuvfront: subscribed first, then the trader's order moves the market.
  mdout="$work/md-tcp.out"
  (cd "$work" && "$md" "tcp://127.0.0.1:$mdport" 2 m2505) > "$mdout" 2>&1 &
  watcher=$!
  for _ in $(seq 100); do
    grep -q "OnRspSubMarketData m2505" "$mdout" && break
    sleep 0.1
  done
  run_trader "tcp://127.0.0.1:$port" tcp
  if wait "$watcher"; then
    expect "md_example on nuvfront" "$mdout" "last 2700 volume 0" "last 2702 volume 1" "ticks complete"
  else
    echo "md_example on nuvfront failed:"; cat "$mdout"; status=1
  fi
  watcher=""
  echo "md_example on nuvfront: done"
else
  run_trader "tcp://127.0.0.1:$port" tcp
fi
exit $status
