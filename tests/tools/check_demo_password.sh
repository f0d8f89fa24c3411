#!/usr/bin/env bash
# The demo takes its password from standard input or from the environment as
# well as from --password (which shows in the process list): a wrong one given
# in the environment makes the login fail at the front, the right one on
# standard input wins over it, and no password on standard input is an error.
# No password, right or wrong, reaches the output.
set -uo pipefail
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME EXPECTED-STATUS EXPECTED-LINE [ENV...] -- [DEMO-ARGS...] < stdin
run() {
  local name=$1 expected=$2 line=$3
  shift 3
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  local status=0
  env "${envs[@]}" ${NUVTRADE_RUNNER:-} "$demo" --workdir "$work/$name" "$@" > "$work/$name.txt" 2>&1 || status=$?
  if [ "$status" -ne "$expected" ] || ! grep -aq "^$line" "$work/$name.txt"; then
    echo "FAIL $name: exit $status (wanted $expected), or no line beginning '$line'"
    sed -n 1,12p "$work/$name.txt"
    failures=$((failures + 1))
  fi
  if grep -aqE "wrong-pw|sim8001" "$work/$name.txt"; then
    echo "FAIL $name: the password reached the output"
    failures=$((failures + 1))
  fi
}

run env-wrong 1 "event 4 Failed to login" NUVTRADE_DEMO_PASSWORD=wrong-pw -- < /dev/null
# A refused login ends the script there: nothing after it is sent or waited for.
if grep -aqE "^> |timed out" <(sed -n '/login refused/,$p' "$work/env-wrong.txt"); then
  echo "FAIL env-wrong: the script went on after the refused login"
  sed -n '/login refused/,$p' "$work/env-wrong.txt" | head -n 12
  failures=$((failures + 1))
fi
run stdin-over-env 0 "event 3 Log into upper server completed!" NUVTRADE_DEMO_PASSWORD=wrong-pw -- --password-stdin <<< "sim8001"
# A script's login request and a mistyped verb are shown without their text.
printf 'expect event 0\nmisc 10 8001,sim8001\nexpect event 3\nLogin 8001,sim8001\n' > "$work/script.txt"
run script-login 1 "!! unknown command: Login" -- --script "$work/script.txt"
run stdin-empty 2 "nuvtrade-demo: no password on standard input" -- --password-stdin < /dev/null

[ "$failures" -eq 0 ] || exit 1
echo "the demo reads its password from standard input and the environment"
