#!/usr/bin/env sh
# The bundled sample day is what its generator makes: running it again gives
# the committed file byte for byte.
#   sample_market_test.sh GENERATOR COMMITTED_FILE
set -eu
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$1" "$out"
cmp "$out" "$2"
echo "the sample day is the generator's"
