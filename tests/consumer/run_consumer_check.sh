#!/usr/bin/env bash
# Installs the built project into a temporary prefix, builds the consumer host
# against it with find_package(nuvtrade), and runs it in a fresh folder.
set -euo pipefail
build_dir=$1
source_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build_dir" --prefix "$tmp/prefix" >/dev/null
cmake -S "$source_dir" -B "$tmp/build" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/build" >/dev/null
cd "$tmp" && "$tmp/build/consumer_host"
