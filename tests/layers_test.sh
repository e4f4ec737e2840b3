#!/bin/bash
# Every folder includes only from the folders below it (and itself): helpers <- comm <- protocol
# <- ports <- reader <- records <- (cli, ui); sim speaks the protocol only. A folder that reaches
# up, or sideways from one front end into the other, fails here with the line that does it.
set -u
root=$1
declare -A allowed=(
  [helpers]="helpers"
  [comm]="helpers comm"
  [protocol]="helpers comm protocol"
  [ports]="helpers comm protocol ports"
  [reader]="helpers comm protocol ports reader"
  [records]="helpers comm protocol ports reader records"
  [cli]="helpers comm protocol ports reader records cli"
  [ui]="helpers comm protocol ports reader records ui"
  [sim]="helpers protocol sim"
)
status=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r hit; do
    target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"${hit#*:*:}")
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$folder reaches $target: $hit"
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$root/$folder" --include='*.h' --include='*.cpp' |
           sed "s|^$root/||")
done
# Inside ui/: the window (main/) opens the site view (site/) and the traffic monitor (traffic/);
# those two and the shared widgets at ui/ itself never reach back into the window or each other
# (ui/main.cpp, the program's start, opens the window).
declare -A rooms=(
  [ui]=""
  [ui/site]="site"
  [ui/traffic]="traffic"
)
for room in "${!rooms[@]}"; do
  while IFS= read -r hit; do
    [[ $hit == ui/main.cpp:* ]] && continue
    target=$(sed -E 's/.*#include "ui\/([a-z]+)\/.*/\1/' <<<"${hit#*:*:}")
    if [[ " ${rooms[$room]} " != *" $target "* ]]; then
      echo "$room reaches ui/$target: $hit"
      status=1
    fi
  done < <(grep -nE '^#include "ui/[a-z]+/' "$root/$room"/*.h "$root/$room"/*.cpp 2>/dev/null |
           sed "s|^$root/||")
done
exit $status
