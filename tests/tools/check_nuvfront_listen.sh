#!/usr/bin/env bash
# nuvfront serves loopback only unless --allow-remote is given: logins and
# passwords cross its link unencrypted. An address beyond loopback is refused
# before anything is bound; a loopback one is served. NUVTRADE_RUNNER runs it
# (scripts/wine-run for a Windows build).
set -uo pipefail
front=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

for address in 0.0.0.0:0 [::]:0 192.0.2.1:0; do
  status=0
  timeout 3 ${NUVTRADE_RUNNER:-} "$front" --listen "$address" > "$work/out.txt" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || ! grep -q -- "--allow-remote" "$work/out.txt"; then
    echo "FAIL $address: exit $status, wanted a refusal naming --allow-remote"
    cat "$work/out.txt"
    failures=$((failures + 1))
  fi
done

# A name is not bound, so it is refused as one, whatever it starts with.
for address in 127.example.net:0 frontbox:0; do
  status=0
  timeout 3 ${NUVTRADE_RUNNER:-} "$front" --listen "$address" > "$work/out.txt" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || ! grep -q "numeric address" "$work/out.txt"; then
    echo "FAIL $address: exit $status, wanted a refusal asking for a numeric address"
    cat "$work/out.txt"
    failures=$((failures + 1))
  fi
done

for address in 127.0.0.1:0 127.0.0.2:0 localhost:0; do
  ${NUVTRADE_RUNNER:-} "$front" --listen "$address" > "$work/out.txt" 2>&1 &
  pid=$!
  served=0
  for _ in $(seq 100); do
    grep -q "tcp://" "$work/out.txt" && { served=1; break; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ "$served" -ne 1 ]; then
    echo "FAIL $address: not served"
    cat "$work/out.txt"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "nuvfront serves loopback (localhost too) and refuses other addresses without --allow-remote, and names"
