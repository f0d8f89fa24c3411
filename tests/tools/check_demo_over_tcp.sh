#!/usr/bin/env bash
# The demo's default session through nuvfront on loopback: the host must
# receive what it receives from the embedded front, the same golden transcript.
# NUVTRADE_RUNNER runs the demo and NUVTRADE_FRONT_RUNNER the front (each
# scripts/wine-run for a Windows program).
set -euo pipefail
demo=$1
front=$2
golden=$3
here=$(dirname "$0")
out=$(mktemp)
${NUVTRADE_FRONT_RUNNER:-} "$front" --listen 127.0.0.1:0 > "$out" 2>&1 &
server=$!
# (a Windows program under Wine dies of the signal rather than stopping on it)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -f "$out"' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's#.*tcp://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$out" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "nuvfront did not start:"; cat "$out"; exit 1; }
DEMO_ARGS="--front tcp://127.0.0.1:$port" "$here/check_demo_session.sh" "$demo" "$golden"
