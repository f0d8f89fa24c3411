#!/bin/sh
# The client and the tools reach the simulated front through its two public
# headers only; those headers and wire/ include nothing of the front's inside.
# Usage: check_include_boundaries.sh SOURCE_ROOT
root=${1:?source root}
status=0
hits=$(grep -n '#include "simfront/' "$root/simfront/registry.h" "$root/simfront/front_server.h" "$root"/wire/*)
[ -n "$hits" ] && { echo "include boundary crossed by a public header or wire/:"; echo "$hits"; status=1; }
hits=$(find "$root/ctp/src" "$root/tools" -name '*.cpp' -o -name '*.h' | xargs grep -n '#include "simfront/' |
       grep -v '"simfront/registry.h"\|"simfront/front_server.h"')
[ -n "$hits" ] && { echo "include boundary crossed from ctp/src or tools/:"; echo "$hits"; status=1; }
exit $status
