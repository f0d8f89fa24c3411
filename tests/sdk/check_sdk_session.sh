#!/usr/bin/env bash
# Runs the SDK host's session in a fresh working directory and checks what the
# stand-in front captured against the expected records, field by field.
#   check_sdk_session.sh SDK_HOST EXPECTED_RECORDS TRANSCRIPT_OUT
# The transcript is left at TRANSCRIPT_OUT for the comparison between builds.
# NUVTRADE_RUNNER runs the program (scripts/wine-run for a Windows build).
set -euo pipefail
host=$1 expected=$2 transcript=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvtrade-sdk-host-XXXXXX")
trap 'rm -rf "$work"' EXIT
export NUVTRADE_STANDIN_RECORDS="$work/records.txt"
${NUVTRADE_RUNNER:-} "$host" "$work" "$transcript"
diff -u "$expected" "$NUVTRADE_STANDIN_RECORDS"
grep -q '^message CANCEL01' "$transcript"
if grep -q 'STANDINAUTHCODE1' "$transcript"; then
  echo "the AuthCode reached the host" >&2
  exit 1
fi
echo "stand-in records as expected; transcript at $transcript"
