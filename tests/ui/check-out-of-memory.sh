#!/usr/bin/env bash
# lom when memory runs out: a copy of the program with the default dictionary
# beside it, on a virtual X server and with 45 MB of memory (ulimit -d), is
# asked for every word sorted (`*`, typed with xdotool). Keeping them all
# takes more than it has: it must say "lom: out of memory" on standard error
# and exit with status 2, where an uncaught std::bad_alloc aborted it.
#   check-out-of-memory.sh LOM DICTIONARY
set -u
lom=${1:?usage: check-out-of-memory.sh LOM DICTIONARY}
dictionary=${2:?usage: check-out-of-memory.sh LOM DICTIONARY}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$lom" "$folder/lom"
cp "$dictionary" "$folder/words.qdx"
mkdir -m 0700 "$folder/runtime"
export XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data XDG_RUNTIME_DIR=$folder/runtime
export QT_QPA_PLATFORM=xcb

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  folder=$1
  (ulimit -d 45000; exec timeout 60 "$folder/lom" 2>"$folder/stderr") &
  program=$!
  window=$(timeout 20 xdotool search --sync --name "^LOM Word Search" | head -n 1)
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window"
    xdotool type --window "$window" "*"
    xdotool key --window "$window" Return
  fi
  wait "$program"
  echo $? >"$folder/status"
' check "$folder"

status=$(cat "$folder/status" 2>/dev/null || echo none)
if [ "$status" != 2 ] || ! grep -qx "lom: out of memory" "$folder/stderr"; then
  echo "lom ended with status $status; its standard error:" >&2
  cat "$folder/stderr" >&2
  exit 1
fi
echo "lom: out of memory, status 2"
