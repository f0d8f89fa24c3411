#!/bin/sh
# scripts/check-docs against a small tree made for the cases: it passes when
# docs/architecture.md holds what scripts/check-includes --graph prints and
# every relative link resolves, and fails, naming the problem, on a block
# changed by hand, on sources changed under an unchanged block, on missing
# markers, on a link to a file that is not there and on a link to a heading
# that is not there. --write mends the block and nothing else.
# Usage: check_docs_test.sh SCRIPT
script=${1:?path of check-docs}
. "$(dirname "$0")/script_test_tree.sh"

begin='<!-- begin: scripts/check-includes --graph prints this; scripts/check-docs --write rewrites it -->'
end='<!-- end: scripts/check-includes --graph -->'
file adapter/base/a.h '#include <string>'
file adapter/orders/o.cpp '#include "base/a.h"'
file wire/frame.h '#include "sync/lock.h"'
file sync/lock.h '#include <mutex>'
file docs/architecture.md '# Architecture' '' 'Before the picture.' '' "$begin" 'drawn by hand' "$end" '' \
    '## After' '' 'After the picture.'
file README.md '# The project' '' '[the architecture](docs/architecture.md)'

expect "a block drawn by hand fails" 1 "docs/architecture.md: the include graph differs"
expect "--write rewrites it" 0 "the include graph rewritten" --write
expect "then the block is current" 0 "the include graph of docs/architecture.md is current"
grep -qxF '    orders --> base' "$tree/docs/architecture.md" ||
    { echo "FAIL the block written holds no arrow orders --> base"; status=1; }
if [ "$(grep -cxF -e 'Before the picture.' -e 'After the picture.' -e '## After' "$tree/docs/architecture.md")" != 3 ] ||
   grep -qxF 'drawn by hand' "$tree/docs/architecture.md"; then
    echo "FAIL --write changed the text around the block or kept the old block"; cat "$tree/docs/architecture.md"; status=1
fi
cp "$tree/docs/architecture.md" "$tree/written.md"

sed 's/    orders --> base/    orders --> wire/' "$tree/written.md" > "$tree/docs/architecture.md"
expect "an arrow changed by hand fails" 1 "+    orders --> base"
cp "$tree/written.md" "$tree/docs/architecture.md"

file adapter/orders/p.cpp '#include "wire/frame.h"'
expect "an include the block does not show fails" 1 "+    adapter --> wire"
expect "--write takes it in" 0 "" --write
expect "and the block is current again" 0 ""
rm "$tree/adapter/orders/p.cpp"
expect "an include the sources no longer have fails" 1 "-    adapter --> wire"
cp "$tree/written.md" "$tree/docs/architecture.md"

grep -vxF "$end" "$tree/written.md" > "$tree/docs/architecture.md"
expect "a block without its end marker fails" 1 "needs one line"
expect "and --write does not mend it" 1 "needs one line" --write
cp "$tree/written.md" "$tree/docs/architecture.md"

file README.md '# The project' '' '## `nuvfront`: the front over TCP' '' '## Trading' '' '## Trading' '' \
    '[the architecture](docs/architecture.md), [after](docs/architecture.md#after),' \
    '[a folder](docs/), [from the root](/docs/architecture.md), [a site](https://example.com/x.md),' \
    '[here](#nuvfront-the-front-over-tcp), [the second one](#trading-1), [mail](mailto:a@example.com)' \
    '`[in a code span](docs/none.md)`' '```' '[in a code block](docs/none.md)' '```'
expect "links to files, folders and headings that are there pass" 0 "6 links in 2 documents resolve"

file docs/hosts.md '# Hosts' '' 'See [the protocol](protocol.md).'
expect "a link to a file that is not there fails" 1 "docs/hosts.md:3: protocol.md: no such file"
file docs/hosts.md '# Hosts' '' '## 线程与生命周期' '' 'See [the layers](architecture.md#the-layers).'
expect "a link to a heading that is not there fails" 1 \
    "docs/hosts.md:5: architecture.md#the-layers: no heading of that anchor in docs/architecture.md"
file docs/hosts.md '# Hosts' '' '## 线程与生命周期' '' 'See [below](#线程与生命周期) and [there](#trading-2).'
expect "a heading's anchor keeps its other letters; a third heading of a name is not there" 1 \
    "docs/hosts.md:5: #trading-2: no heading of that anchor in docs/hosts.md"
file docs/hosts.md '# Hosts' '' '## 线程与生命周期' '' 'See [below](#线程与生命周期) and [up](../README.md#trading).'
expect "and then the links resolve" 0 ""

exit $status
