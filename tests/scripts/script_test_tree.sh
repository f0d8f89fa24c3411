# What the script tests share: a scratch tree, a way to write files into it
# and a check of one run of the script on it. Sourced with $script (the script
# under test) set; each test ends with `exit $status`.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
status=0

# file PATH LINE...: writes the lines into tree/PATH.
file() {
    path=$tree/$1
    shift
    mkdir -p "$(dirname "$path")"
    printf '%s\n' "$@" > "$path"
}

# expect NAME CODE TEXT ARGS...: runs the script on the tree, checks its exit
# code and that TEXT (if not empty) appears in what it printed.
expect() {
    name=$1 code=$2 text=$3
    shift 3
    out=$("$script" --root "$tree" "$@" 2>&1)
    got=$?
    if [ "$got" -ne "$code" ]; then
        echo "FAIL $name: exit $got, expected $code"; echo "$out"; status=1
    elif [ -n "$text" ] && ! printf '%s' "$out" | grep -qF -- "$text"; then
        echo "FAIL $name: no '$text' in"; echo "$out"; status=1
    else
        echo "ok   $name"
    fi
}
