#!/bin/bash
# The layout is the architecture: every file includes only from the layers below its own (and its
# own), and inside a layer only from its own room or the rooms it is built on. A file that reaches
# up, sideways, or into a loop with another file of its room fails here with the line that does it.
#
# Layers, lowest first: helpers <- comm <- protocol <- ports <- reader <- files <- journal <-
# plan <- reports <- engine <- (cli, ui); sim speaks the protocol only.
set -u
root=$1
order=(helpers comm protocol ports reader files journal plan reports engine)
declare -A allowed=([sim]="helpers protocol sim")
below=""
for layer in "${order[@]}"; do
  below+=" $layer"
  allowed[$layer]=$below
done
allowed[cli]="$below cli"
allowed[ui]="$below ui"

# A room sits above the room it is filed in (reader/health on reader, reports/paint on reports);
# beyond that, a room reaches another of its layer only where listed here: the window (ui/main)
# opens the site view and the traffic monitor.
declare -A beside=(
  [ui/main]="ui/site ui/traffic"
)

# room_of FILE: the folder a file sits in, relative to the root.
room_of() {
  local dir=${1%/*}
  [[ $dir == "$1" ]] && dir=.
  echo "$dir"
}

# may_reach ROOM TARGET: whether a file of ROOM may include from the room TARGET of its layer.
may_reach() {
  local room=$1 target=$2 up=$1
  while :; do
    [[ $target == "$up" ]] && return 0
    [[ $up != */* ]] && break
    up=${up%/*}
  done
  [[ " ${beside[$room]:-} " == *" $target "* ]]
}

status=0
sources=$(cd "$root" && find "${!allowed[@]}" -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)
for file in $sources; do
  room=$(room_of "$file")
  layer=${room%%/*}
  while IFS= read -r hit; do
    target_file=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"${hit#*:}")
    target_room=$(room_of "$target_file")
    target_layer=${target_room%%/*}
    if [[ " ${allowed[$layer]} " != *" $target_layer "* ]]; then
      echo "$layer reaches $target_layer: $file:$hit"
      status=1
    elif [[ $target_layer == "$layer" && $file != ui/main.cpp ]] &&
         ! may_reach "$room" "$target_room"; then
      echo "$room reaches $target_room: $file:$hit"
      status=1
    fi
  done < <(grep -nE '^#include "[a-z]+/' "$root/$file")
done

# No loop between the files of one room: a header and its source are one unit, and a unit that
# includes another's header depends on it.
for room in $(for file in $sources; do room_of "$file"; done | sort -u); do
  edges=$(for file in $sources; do
    [[ $(room_of "$file") == "$room" ]] || continue
    unit=$(basename "${file%.*}")
    echo "$unit $unit"
    grep -hoE "^#include \"$room/[A-Za-z0-9_]+\.h\"" "$root/$file" |
      sed -E "s|^#include \"$room/([A-Za-z0-9_]+)\.h\"|\1|" |
      while read -r dep; do [[ $dep != "$unit" ]] && echo "$unit $dep"; done
  done)
  if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null) || [[ -n $loop ]]; then
    echo "$room has a loop of includes:"
    grep -v 'input contains a loop' <<<"$loop" | sed 's/^tsort: /  /'
    status=1
  fi
done
exit $status
