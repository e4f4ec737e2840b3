#!/usr/bin/env bash
# zelctl's bash completion: what it offers after typical command lines, and that it knows
# every setting of the parameter table. Usage: completion_test.sh COMPLETION PARAMTABLE_H
set -uo pipefail
completion=$1 table=$2
source "$completion" || exit 1

failures=0

# Offers for a command line whose last word is being completed ("" for a fresh word).
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zelctl
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local want=$1
    shift
    local got
    got=$(offers "$@")
    if [[ $got != "$want" ]]; then
        echo "FAIL: zelctl completion of [$*]: want [$want], got [$got]"
        ((failures++))
    fi
}

# Holds when every word of want is among the offers.
expect_some() {
    local want=$1
    shift
    local got word
    got=" $(offers "$@") "
    for word in $want; do
        if [[ $got != *" $word "* ]]; then
            echo "FAIL: zelctl completion of [$*]: [$word] missing from [$got]"
            ((failures++))
        fi
    done
}

expect "apply assign backup doctor exposure health history monitor plan ports profile read renumber \
report restore scan undo write" zelctl ""
expect "scan" zelctl sc
expect "scan" zelctl -p 127.0.0.1:4444 -a 1-10 sc
expect "json jsonl" zelctl --format j
expect "json jsonl" zelctl --format = j
expect "hex jsonl table" zelctl monitor -p COM1 --format ""
expect "--model" zelctl doctor -p COM1 --mo
expect_some "COM1 COM2" zelctl doctor -p ""
expect "always auto never" zelctl --progress ""
expect "COM1 COM2" zelctl -p CO
expect "all" zelctl scan -a ""
expect "both std t" zelctl scan --model ""
expect_some "--expect --line --model --port --timeout" zelctl scan --
expect "auto" zelctl scan --line ""
expect "--raw" zelctl read -a 3 --r
expect "--read --rounds" zelctl health -p COM1 -a 1-20 --r
expect "health" zelctl -p COM1 --rounds 5 he
expect "--watch" zelctl health -p COM1 -a 17 --w
expect "" zelctl health --watch --interval ""
expect "health" zelctl -p COM1 --interval 500 --count 3 he
expect_some "--dry-run --yes --report --port --format" zelctl apply site.json --
expect "--include-exposure" zelctl apply site.json --inc
expect "--include-exposure" zelctl profile save -a 1 --inc
expect "--site" zelctl report -p COM1 --si
expect "" zelctl report --site ""
expect "diff save show" zelctl profile ""
expect_some "-o -a --address" zelctl profile save -
expect "SECURITY_LEVEL= SECURITY_LEVEL_IDENTIFY=" zelctl write -a 3 --set SECURITY_L
expect "" zelctl renumber -a 3 --to ""
expect "--no-backup" zelctl apply site.json --no
expect "list" zelctl backup ""
expect_some "-o --site --port" zelctl backup -a 1-40 -
expect "--settings-only" zelctl restore site.json --se
expect "--dry-run" zelctl undo --dr
expect "--settings-only" zelctl undo --to 3 --se
expect "history" zelctl hi
expect "check export import" zelctl plan ""
expect "--base" zelctl plan import schedule.csv --ba
expect "" zelctl plan import schedule.csv --columns ""

# Profiles offered to apply: JSON files only.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/site.json" "$dir/notes.txt"
expect "$dir/site.json" zelctl apply "$dir/"
expect "$dir/site.json" zelctl restore "$dir/"
expect "$dir/notes.txt $dir/site.json" zelctl apply site.json --backup "$dir/"
# Plans to check, schedules to import.
touch "$dir/site.zelsite" "$dir/doors.csv"
expect "$dir/site.zelsite" zelctl plan check "$dir/"
expect "$dir/doors.csv" zelctl plan import "$dir/"
expect "$dir/site.zelsite" zelctl plan import doors.csv --base "$dir/"

# The completion's settings are the table's, no more and no less.
table_names=$(grep -oE '^\s*\{"[A-Z_]+",' "$table" | grep -oE '[A-Z_]+' | sort | tr '\n' ' ')
completion_names=$(printf '%s\n' $_zelctl_settings | sort | tr '\n' ' ')
if [[ -z $table_names || $table_names != "$completion_names" ]]; then
    echo "FAIL: settings differ: table [$table_names], completion [$completion_names]"
    ((failures++))
fi

((failures == 0)) && echo "zelctl completion: all cases pass"
exit $((failures > 0))
