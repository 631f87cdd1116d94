#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_worked_examples.sh TESSELLON_RUN EXAMPLES DOCUMENT...
# Every dry run shown in the documents ("$ tessellon-run --dry-run ..." or, where the
# README calls the program built in the source folder, "$ "$run" --dry-run ...", with
# its output below it) is run in a fresh copy of the examples and must print exactly
# what is shown.
# Manual pages are rendered as plain text first.
set -euo pipefail
run=$1 examples=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 checked=0

check() { # command, expected output
    local demo out
    demo=$(mktemp -d "$work/demo.XXXXXX")
    cp -r "$examples/." "$demo" && mkdir -p "$demo/renamed"
    # The documents are ours; their commands are the ones a reader would type.
    local arguments=${1#\$ tessellon-run}
    arguments=${arguments#\$ \"\$run\"}
    out=$(cd "$demo" && eval "\"\$run\"$arguments" 2>&1) || true
    checked=$((checked + 1))
    if [ "$out" != "$2" ]; then
        failures=$((failures + 1))
        printf 'In %s:\n  %s\nprints\n%s\nbut the document shows\n%s\n' "$document" "$1" "$out" "$2"
    fi
}

for document in "$@"; do
    if [[ $document == *.1 ]]; then
        text=$(groff -man -Tascii -P-cbou "$document")
    else
        text=$(cat "$document")
    fi
    command= expected= inCommand=0
    while IFS= read -r line; do
        line="${line#"${line%%[![:space:]]*}"}"
        if [ $inCommand = 1 ]; then
            command+=" ${line%\\}"
            [[ $line == *\\ ]] || inCommand=0
            continue
        fi
        if [[ -n $command && -n $line && $line != '$ '* && $line != '```'* ]]; then
            expected+="${expected:+$'\n'}$line"
            continue
        fi
        if [ -n "$command" ]; then
            check "$command" "$expected"
            command= expected=
        fi
        if [[ $line == '$ tessellon-run --dry-run '* || $line == '$ "$run" --dry-run '* ]]; then
            command="${line%\\}"
            [[ $line == *\\ ]] && inCommand=1
        fi
    done <<< "$text"$'\n'
done

echo "$checked dry runs checked, $failures differ"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
