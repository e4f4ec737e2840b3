#!/bin/bash
# The manual names only what exists: every file or folder it names in `code` or links to, every
# control it names by object name (btnSite, siteReport, edtIP), and every option of zelctl or
# zel-sim it names (--include-exposure). A rename that leaves a document behind fails here with
# the document, the line and the name.
# Usage: docs_test.sh SOURCE_DIR ZELCTL ZEL_SIM
set -u
root=$1 zelctl=$(realpath "$2") sim=$(realpath "$3")
cd "$root" || exit 2
docs=(README.md docs/*.md)
status=0
fail() {
  echo "$1:$2: $3"
  status=1
}

# The top folders of the tree: a `path` starting with one of them is a file or folder of ours.
tops="helpers|comm|protocol|ports|reader|records|cli|ui|sim|tests|bench|fuzz|tools|packaging|data|docs|scripts"

# Object names the windows give their controls, as the sources spell them.
controls=$(grep -rhoE '"[A-Za-z][A-Za-z0-9_]*"' ui --include='*.cpp' --include='*.h' | tr -d '"' | sort -u)
# Options the programs take, from their own help.
options=$(
  {
    "$zelctl" --help
    for c in $("$zelctl" --help | awk '/^COMMANDS/{on=1; next} on && /^    [a-z]/{print $1} on && /^[A-Z]/{exit}'); do
      "$zelctl" "$c" --help
    done
    "$sim" --help
  } 2>/dev/null | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
)
# Other programs' options the manual quotes (lintian, man, apt-get, appstreamcli, tshark...).
foreign="--check --pedantic --no-net --warnings --simulate --gtest_filter --version --help"

for doc in "${docs[@]}"; do
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    # Links and pictures, relative to the document.
    while IFS= read -r target; do
      target=${target%%#*}
      [ -z "$target" ] && continue
      case $target in http*|mailto:*) continue ;; esac
      [ -e "$(dirname "$doc")/$target" ] || fail "$doc" "$n" "link to a missing file: $target"
    done < <(grep -oE '\]\([^)]+\)' <<<"$line" | sed -E 's/^\]\(//; s/\)$//')
    # Names in `code`.
    while IFS= read -r code; do
      first=${code%% *}
      if [[ $first =~ ^($tops)/[A-Za-z0-9_./*-]*$ ]]; then
        path=${first%%:*}
        # shellcheck disable=SC2086 # a glob is meant
        # A class named by its file pair's stem (`comm/TelnetComPort`) counts too.
        compgen -G "$path" >/dev/null || compgen -G "$path.*" >/dev/null ||
          fail "$doc" "$n" "no such file: $path"
      fi
      if [[ $first =~ ^((btn|bt|edt|cbx|lbl|pg|tab)[A-Z0-9_][A-Za-z0-9_]*|site[A-Z][A-Za-z]*|sch(str|end)|(GroupBox|Panel|Label|SpinEdit)[0-9]+|TestMach|FingerMess|popMenu[0-9]*)$ ]]; then
        grep -qxF "$first" <<<"$controls" || fail "$doc" "$n" "no control named $first"
      fi
      for opt in $(grep -oE -- '(^|[ =])--[a-z][a-z0-9-]*' <<<"$code" | tr -d ' ='); do
        grep -qxF -- "$opt" <<<"$options" || [[ " $foreign " == *" $opt "* ]] ||
          fail "$doc" "$n" "no program takes $opt"
      done
    done < <(grep -oE '`[^`]+`' <<<"$line" | tr -d '`')
  done <"$doc"
done
exit $status
