#!/usr/bin/env bash
# The translations are complete for the sources and keep every placeholder of their texts.
# $1: the source tree.
set -euo pipefail
cd "$1"
checker=tests/ts_placeholders.py
# The checker itself must see both faults of the sample (a lost %2, %n missing in one form).
if out=$(python3 "$checker" tests/data/ts/placeholders_wrong.ts); then
    echo "the placeholder check let a wrong sample pass"
    exit 1
fi
[ "$(grep -c . <<<"$out")" -eq 2 ] || { echo "expected two faults in the sample:"; echo "$out"; exit 1; }
python3 "$checker" translations/zelsetup_*.ts
bash scripts/translations --check 2>/dev/null
