#!/bin/sh
# scripts/check-includes against small trees made for each case: it passes a
# one-way graph and fails, naming the problem, on a cycle, on an include out
# of base/, on sync/ or win32/ including any other folder and (with --wire)
# on a simfront internal reached from outside. --graph draws the layers: each
# include an arrow, the adapter's arrows that a longer path implies left out
# of the picture but listed.
# Usage: check_includes_test.sh SCRIPT
script=${1:?path of check-includes}
. "$(dirname "$0")/script_test_tree.sh"

file adapter/base/a.h '#include <string>'
file adapter/orders/o.cpp '#include "base/a.h"' '#include "refdata/r.h"'
file adapter/refdata/r.h '#include "base/a.h"'
file adapter/session/s.cpp '#include "orders/o.h"' '#include "session/own.h"'
expect "one-way graph passes" 0 "orders  -> base, refdata"

file adapter/refdata/r.cpp '#include "session/s.h"'
expect "a ring of three areas fails" 1 "include cycle: session -> orders -> refdata -> session"
rm "$tree/adapter/refdata/r.cpp"

file adapter/base/b.cpp '#include "refdata/r.h"'
expect "base including an area fails" 1 "base/ includes refdata/"
rm "$tree/adapter/base/b.cpp"

file ctp/src/link.cpp '#include "simfront/registry.h"' '#include "wire/frame.h"'
file tools/nuvfront/main.cpp '#include "simfront/front_server.h"'
expect "public simfront headers pass" 0 "" --wire
file ctp/src/engine_user.cpp '#include "simfront/engine.h"'
expect "without --wire simfront is not checked" 0 ""
expect "a simfront internal fails with --wire" 1 "ctp/src/engine_user.cpp:1 includes simfront internal simfront/engine.h" --wire
rm "$tree/ctp/src/engine_user.cpp"
file wire/frame.h '#include "simfront/book.h"'
expect "wire/ reaching into simfront fails" 1 "wire/frame.h:1 includes simfront/book.h" --wire
rm "$tree/wire/frame.h"

file sync/include/sync/lock.h '#include "sync/annotations.h"' '#include <mutex>'
file adapter/base/lock.h '#include "sync/lock.h"'
expect "sync/ including itself, used by base/, passes" 0 ""
file sync/include/sync/clocked.h '#include "wire/clock.h"'
expect "sync/ including another folder fails" 1 "sync/include/sync/clocked.h:1 includes wire/clock.h: sync/ includes only sync/"
rm "$tree/sync/include/sync/clocked.h"

file win32/include/win32/text.h '#include "win32/other.h"' '#include <windows.h>'
file adapter/base/file_win32.cpp '#include "win32/text.h"'
expect "win32/ including itself, used by base/, passes" 0 ""
file win32/include/win32/paths.h '#include "base/a.h"'
expect "win32/ including another folder fails" 1 "win32/include/win32/paths.h:1 includes base/a.h: win32/ includes only win32/"
rm "$tree/win32/include/win32/paths.h"

# graph_has NAME TEXT: --graph prints the line TEXT. graph_lacks NAME TEXT:
# it does not.
graph_has() {
    if "$script" --root "$tree" --graph | grep -qxF -- "$2"; then echo "ok   $1"; else
        echo "FAIL $1: no line '$2' in"; "$script" --root "$tree" --graph; status=1; fi
}
graph_lacks() {
    if "$script" --root "$tree" --graph | grep -qxF -- "$2"; then
        echo "FAIL $1: a line '$2' in"; "$script" --root "$tree" --graph; status=1; else echo "ok   $1"; fi
}

graph_has "an area's include is an arrow" "    orders --> refdata"
graph_has "the client's include of wire/ is an arrow" "    client --> wire"
graph_has "a folder that is not there but included is drawn" '    simfront["simfront<br/>the simulated front"]'
file adapter/base/clock.h '#include <chrono>'
file ctp/src/clock.h '#include <chrono>'
file ctp/src/link.h '#include "clock.h"'
graph_has "a bare name found beside the file is no arrow" "ctp/src                  -> wire, simfront"
file adapter/session/t.cpp '#include "refdata/r.h"'
graph_lacks "an arrow a longer path implies is left out of the picture" "    session --> refdata"
graph_has "but is listed" "adapter/session          -> adapter/orders, adapter/refdata"
file ctp/include/ThostFtdcTraderApi.h '#include "ThostFtdcUserApiStruct.h"'
file ctp/include/ThostFtdcUserApiStruct.h '#include <cstdint>'
file adapter/refdata/api.cpp '#include "ThostFtdcTraderApi.h"'
graph_has "a bare name found in another folder is an arrow to it" "    adapter --> traderapi"
file tools/demo/host.cpp '#include "nuvtrade/nuvtrade.h"' '#include "base/a.h"'
graph_has "an include of an area from outside is an arrow to the adapter" "    demo --> adapter"

exit $status
