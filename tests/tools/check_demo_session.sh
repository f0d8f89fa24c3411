#!/usr/bin/env bash
# Runs the demo's default session against the embedded simulated front and
# compares what the host received (messages, events, the summary) with the
# golden transcript. Dates, times and the working directory change from run to
# run and are written as placeholders. UPDATE=1 rewrites the golden file;
# DEMO_ARGS adds options to the demo (e.g. another --front).
# NUVTRADE_RUNNER runs the program (scripts/wine-run for a Windows build).
set -euo pipefail
demo=$1
golden=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# shellcheck disable=SC2086
${NUVTRADE_RUNNER:-} "$demo" --workdir "$work/session" ${DEMO_ARGS:-} > "$work/out.txt" 2>&1 || status=$?

LC_ALL=C grep -aE '^(message|event|messages|events|good-till-cancel|session)' "$work/out.txt" \
  | sed -E -e "s#$work/session#WORKDIR#g" \
           -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}/YYYY-MM-DD/g' \
           -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' \
           -e 's/20[0-9]{6}@/YYYYMMDD@/g' > "$work/actual.txt"

if [ "${UPDATE:-0}" = 1 ]; then cp "$work/actual.txt" "$golden"; fi
if ! diff -u "$golden" "$work/actual.txt"; then
  echo "the demo session differs from $golden (UPDATE=1 rewrites it)"
  exit 1
fi
[ "$status" -eq 0 ] || { echo "the demo exited with $status"; cat "$work/out.txt"; exit 1; }
echo "demo session matches its golden transcript"
