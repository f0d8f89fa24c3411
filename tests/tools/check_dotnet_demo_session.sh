#!/usr/bin/env bash
# Plays the default session twice, with the C++ demo (--raw) and with the .NET
# example host, and compares what each host received (raw messages, events,
# the summary) byte for byte. Dates, times and the working directory change
# from run to run and are written as placeholders, as check_demo_session.sh
# does.
#   check_dotnet_demo_session.sh NUVTRADE_DEMO DOTNET_HOST_DLL
set -euo pipefail
demo=$1
dotnet_host=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

transcript() {  # transcript NAME COMMAND...
  local name=$1 status=0
  shift
  "$@" --workdir "$work/$name" > "$work/$name.out" 2>&1 || status=$?
  LC_ALL=C grep -aE '^(message|event|messages|events|good-till-cancel|session)' "$work/$name.out" \
    | sed -E -e "s#$work/$name#WORKDIR#g" \
             -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}/YYYY-MM-DD/g' \
             -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' \
             -e 's/20[0-9]{6}@/YYYYMMDD@/g' > "$work/$name.txt"
  if [ "$status" -ne 0 ]; then
    echo "$name exited with $status"
    cat "$work/$name.out"
    exit 1
  fi
}

transcript native "$demo" --raw
transcript managed dotnet "$dotnet_host"
if ! diff -u "$work/native.txt" "$work/managed.txt"; then
  echo "the .NET host's session differs from the C++ demo's"
  exit 1
fi
[ -s "$work/native.txt" ] || { echo "no transcript"; exit 1; }
echo ".NET host session matches the C++ demo's ($(wc -l < "$work/native.txt") lines)"
