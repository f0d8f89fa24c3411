#!/usr/bin/env bash
# The demo's market session on the bundled sample day: the buy that rests
# under the recorded market must be filled once the market falls to it.
#   check_demo_market.sh DEMO SAMPLE_DAY
set -euo pipefail
demo=$1
market=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if ! "$demo" --market "$market" > "$out" 2>&1; then
  echo "the market session failed:"; cat "$out"; exit 1
fi
for expected in "message ORDER001 G101 00000" "message FILCST01 G101 00000" "session completed"; do
  grep -qF "$expected" "$out" || { echo "no '$expected' in:"; cat "$out"; exit 1; }
done
echo "the resting buy was filled by the recorded market"
