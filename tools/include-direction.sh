#!/usr/bin/env bash
# Fails on an #include against the direction the libraries build on, and prints
# each one. Every library sees the whole project root, so the compiler would
# take <wizard/Execute.h> from framework/ without a word.
#   framework <- reader <- wizard <- start-up (app/Startup, app/main)
#   framework <- appcore (app/App, app/MenuBar1) <- wizard
set -euo pipefail
cd "$(dirname "$0")/.."

# The first rule whose file prefix matches a file says what its includes of the
# project may start with.
rules=(
    "framework/|framework/"
    "reader/|framework/ reader/"
    "app/App.|framework/ app/App.h app/MenuBar1.h"
    "app/MenuBar1.|framework/ app/App.h app/MenuBar1.h"
    "wizard/|framework/ reader/ app/App.h app/MenuBar1.h wizard/"
    "app/|framework/ reader/ wizard/ app/"
)
# The first path parts of the project's own headers, the tests' and the tools'
# included; Qt's and the system's headers are not this check's concern.
project_roots="framework reader wizard app simreader support"

rule_for() {
    local rule
    for rule in "${rules[@]}"; do
        if [[ $1 == "${rule%%|*}"* ]]; then
            echo "$rule"
            return
        fi
    done
}

# The included file as a path from the project root: a quoted name is looked
# up beside the including file first, as the compiler does.
resolve() {
    local file=$1 quote=$2 name=$3
    if [ "$quote" = '"' ] && [ -e "$(dirname "$file")/$name" ]; then
        realpath -m --relative-to=. "$(dirname "$file")/$name"
    else
        echo "$name"
    fi
}

status=0
while IFS= read -r -d '' file; do
    rule=$(rule_for "$file")
    allowed=${rule#*|}
    while IFS=$'\t' read -r line quote name; do
        target=$(resolve "$file" "$quote" "$name")
        [[ " $project_roots " == *" ${target%%/*} "* ]] || continue
        ok=no
        for prefix in $allowed; do
            if [[ $target == "$prefix"* ]]; then
                ok=yes
            fi
        done
        if [ $ok = no ]; then
            echo "$file:$line: includes $target; ${rule%%|*}* may include only $allowed" >&2
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" |
        sed -nE 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"].*/\1\t\2\t\3/p')
done < <(find framework reader wizard app \( -name '*.cpp' -o -name '*.h' \) -print0)
exit $status
