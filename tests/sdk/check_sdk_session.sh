#!/usr/bin/env bash
# Runs the SDK host's session in a fresh working directory and checks what the
# stand-in front captured against the expected records, field by field.
#   check_sdk_session.sh SDK_HOST EXPECTED_RECORDS TRANSCRIPT_OUT
# The transcript is left at TRANSCRIPT_OUT for the comparison between builds.
# NUVTRADE_RUNNER runs the program (scripts/wine-run for a Windows build).
# The flow folder the host's front config names must have been made owner-only.
set -euo pipefail
host=$1 expected=$2 transcript=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvtrade-sdk-host-XXXXXX")
trap 'rm -rf "$work"' EXIT
export NUVTRADE_STANDIN_RECORDS="$work/records.txt"
${NUVTRADE_RUNNER:-} "$host" "$work" "$transcript"
diff -u "$expected" "$NUVTRADE_STANDIN_RECORDS"
grep -q '^message CANCEL01' "$transcript"
# (On Windows the folders take their parent's inherited permissions.)
for folder in "$work/flow" "$work/flow/trader"; do
  [ -d "$folder" ] || { echo "the flow folder $folder was not made" >&2; exit 1; }
  [ -n "${NUVTRADE_RUNNER:-}" ] && continue
  mode=$(stat -c %a "$folder")
  [ "$mode" = 700 ] || { echo "the flow folder $folder has mode $mode, not 700" >&2; exit 1; }
done
if grep -q 'STANDINAUTHCODE1' "$transcript"; then
  echo "the AuthCode reached the host" >&2
  exit 1
fi
echo "stand-in records as expected; transcript at $transcript"
