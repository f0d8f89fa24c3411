#!/usr/bin/env bash
# nuvtrade-demo --check against fronts that pass it and fronts that refuse a
# step: each case's exit status, and the step lines it must print in order
# (ErrorIDs and the front's texts, converted from GBK, among them).
#   check_demo_check.sh DEMO sim [NUVFRONT]   the embedded front (and nuvfront)
#   check_demo_check.sh DEMO standin          the stand-in SDK's front
set -euo pipefail
demo=$1
fronts=$2
nuvfront=${3:-}
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvtrade-demo-check-XXXXXX")
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

demo_auth=$'AppID=nuvtrade_demo_1.0\nAuthCode=NUVDEMO8001AUTH0\n'
standin_auth=$'AppID=standin_app_1.0\nAuthCode=STANDINAUTHCODE1\nUserProductInfo=nuvhost\n'

# run NAME STATUS FRONT_CONFIG "DEMO ARGS" PASSWORD EXPECTED_LINE...
run() {
  local name=$1 status=$2 config=$3 args=$4 password=$5
  shift 5
  local dir="$work/$name"
  mkdir -p "$dir/config"
  if [ -n "$config" ]; then printf '%s' "$config" > "$dir/config/NUVFront.cfg"; else : > "$dir/config/NUVFront.cfg"; fi
  chmod 600 "$dir/config/NUVFront.cfg"
  local got=0
  # shellcheck disable=SC2086 # args is a list of arguments
  printf '%s\n' "$password" | "$demo" --check --workdir "$dir" --password-stdin $args > "$dir/out.txt" 2>&1 || got=$?
  local missing=""
  local rest
  rest=$(cat "$dir/out.txt")
  for line in "$@"; do
    # Each expected line in order: what follows the one found is searched next.
    if ! grep -qxF -- "$line" <<< "$rest"; then missing=$line; break; fi
    rest=$(sed -n "/^$(sed 's/[][\/.*^$]/\\&/g' <<< "$line")\$/,\$p" <<< "$rest" | tail -n +2)
  done
  if [ "$got" != "$status" ] || [ -n "$missing" ]; then
    echo "FAIL $name: exit $got (expected $status)${missing:+, missing or out of order: $missing}"
    sed 's/^/  | /' "$dir/out.txt"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

case $fronts in
sim)
  run "sim passes" 0 "$demo_auth" "--front sim://" sim8001 \
    "library       nuvtrade traderapi 0.1.0" "connect       Upper Server connected!" \
    "authenticate  ErrorID 0  Client authentication completed!" \
    "login         ErrorID 0  Log into upper server completed!" \
    "settlement    ErrorID 0  OnRspQrySettlementInfo completed!" \
    "instruments   ErrorID 0  102 instruments" "stop          done" "check passed"
  run "wrong AuthCode" 1 $'AppID=nuvtrade_demo_1.0\nAuthCode=WRONGAUTHCODE000\n' "--front sim://" sim8001 \
    "authenticate  ErrorID 63  CTP:客户端认证失败" "stop          done" "check failed at authenticate"
  run "no authentication where the front wants it" 1 "" "--front sim://" sim8001 \
    "authenticate  not asked for: config/NUVFront.cfg has no AppID and AuthCode" \
    "login         ErrorID 64  CTP:客户端未认证" "check failed at login"
  run "wrong password" 1 "$demo_auth" "--front sim://" wrong \
    "authenticate  ErrorID 0  Client authentication completed!" "login         ErrorID 3  CTP:不合法的登录" \
    "check failed at login"
  if [ -n "$nuvfront" ]; then
    "$nuvfront" --listen 127.0.0.1:0 > "$work/nuvfront.txt" 2>&1 &
    server=$!
    port=""
    for _ in $(seq 100); do
      port=$(sed -n 's#.*tcp://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$work/nuvfront.txt" | head -n 1)
      [ -n "$port" ] && break
      sleep 0.1
    done
    [ -n "$port" ] || { echo "nuvfront did not start:"; cat "$work/nuvfront.txt"; exit 1; }
    run "nuvfront passes" 0 "$demo_auth" "--front tcp://127.0.0.1:$port" sim8001 \
      "== front check: front tcp://127.0.0.1:$port, broker 9999, investor 8001" \
      "authenticate  ErrorID 0  Client authentication completed!" \
      "login         ErrorID 0  Log into upper server completed!" \
      "settlement    ErrorID 0  OnRspQrySettlementInfo completed!" \
      "instruments   ErrorID 0  102 instruments" "check passed"
  fi
  ;;
standin)
  export NUVTRADE_STANDIN_RECORDS="$work/records.txt"
  run "stand-in passes" 0 "$standin_auth" "--front tcp://127.0.0.1:17001 --broker 9999 --user 8001" pw8001 \
    "connect       Upper Server connected!" "authenticate  ErrorID 0  Client authentication completed!" \
    "login         ErrorID 0  Log into upper server completed!" \
    "settlement    ErrorID 0  OnRspQrySettlementInfo completed!" "instruments   ErrorID 0  2 instruments" \
    "check passed"
  grep -q '^library       nuvtrade stand-in ' "$work/stand-in passes/out.txt" ||
    { echo "FAIL stand-in passes: no library line"; failures=$((failures + 1)); }
  run "stand-in refuses the AuthCode" 1 $'AppID=standin_app_1.0\nAuthCode=WRONGAUTHCODE000\n' \
    "--front tcp://127.0.0.1:17001 --broker 9999 --user 8001" pw8001 \
    "authenticate  ErrorID 63  CTP:client authentication failed" "check failed at authenticate"
  ;;
*) echo "usage: check_demo_check.sh DEMO sim|standin [NUVFRONT]" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures cases failed"; exit 1; }
