#!/usr/bin/env bash
# The main window as a screen reader meets it: lom on a virtual X server with
# a session bus and QT_ACCESSIBILITY=1, a search typed with xdotool, and the
# accessibility tree read over AT-SPI (atspi-tree.py), then again with the
# Setup dialog open. Every control must have its role and name, the progress
# bar and the letter counts their values, and no menu item a tab in its name.
#   check-accessibility.sh LOM DICTIONARY ATSPI-TREE
set -u
lom=${1:?usage: check-accessibility.sh LOM DICTIONARY ATSPI-TREE}
dictionary=${2:?usage: check-accessibility.sh LOM DICTIONARY ATSPI-TREE}
tree=${3:?usage: check-accessibility.sh LOM DICTIONARY ATSPI-TREE}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$lom" "$folder/lom"
cp "$dictionary" "$folder/words.qdx"
mkdir -m 0700 "$folder/runtime"
export XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data XDG_RUNTIME_DIR=$folder/runtime
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  folder=$1 tree=$2
  timeout 90 "$folder/lom" 2>"$folder/stderr" &
  program=$!
  window=$(timeout 20 xdotool search --sync --name "^LOM Word Search" | head -n 1)
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window"
    xdotool type --window "$window" "c?t"
    xdotool key --window "$window" Return
    # The search ends and the tree follows it in their own time on a busy
    # machine: read it again until it shows the full bar, for 30 s at most.
    for attempt in $(seq 60); do
      /usr/bin/python3 "$tree" --app "LOM Word Search" --wait 20 >"$folder/tree"
      grep -qP "^\s*progress bar\t.*\tvalue=100/100$" "$folder/tree" && break
      sleep 0.5
    done
    # The Setup dialog, opened from the menu with the keyboard.
    xdotool key --window "$window" alt+f
    sleep 0.3
    xdotool key s
    timeout 20 xdotool search --sync --name "^LOM Properties$" >/dev/null
    /usr/bin/python3 "$tree" --app "LOM Word Search" --wait 20 >"$folder/setup-tree"
  fi
  kill "$program"
  wait "$program" 2>/dev/null
' check "$folder" "$tree" 2>"$folder/session"

failures=0
expect() {
  if ! grep -qP -- "$1" "$folder/tree"; then
    echo "missing from the accessibility tree: $2" >&2
    failures=$((failures + 1))
  fi
}
expect '^  frame\tLOM Word Search — \S' "the frame, named with the dictionary"
expect '^    filler\tSearch$' "the view, named"
expect '^    status bar\tStatus$' "the status bar, named"
expect '^\s*combo box\t' "the pattern box"
expect '^\s*text\tPattern$' "the pattern's text field, named"
expect '^\s*label\tPattern:$' "the pattern's label"
# The tests on the whole match: each field named, the check box by its text.
expect '^\s*text\tEnumeration$' "the Enumeration field, named"
expect '^\s*text\tWith letters$' "the With field, named"
expect '^\s*text\tWithout letters$' "the Without field, named"
expect '^\s*check box\tVariables$' "the Variables box, named"
expect '^\s*text\tMeaning$' "the Meaning field, named"
expect '^\s*spin button\tWords\tvalue=1/4$' "the Words box, named"
for label in 'Enumeration:' 'With:' 'Without:' 'Words:' 'Meaning:'; do expect "^\\s*label\\t$label\$" "the label $label"; done
for button in Start Lookup 'Print\.\.\.' Copy; do expect "^\\s*push button\\t$button\$" "the $button button"; done
expect '^\s*progress bar\t\S.*\tvalue=100/100$' "the progress bar, named, full after the search"
expect '^\s*list\tMatches$' "the match list, named"
expect '^\s*list item\tcat$' "a match in the list"
expect '^\s*menu item\tTo Clipboard$' "Export > To Clipboard, named without its key"
expect '^\s*menu item\tCopy$' "Edit > Copy"
expect '^\s*menu item\tSelect All$' "Select All"
# The Setup dialog: every field named by its label, the letter counts as spin
# boxes with their values.
tree_file=$folder/setup-tree
expect_setup() {
  if ! grep -qP -- "$1" "$tree_file"; then
    echo "missing from the Setup dialog's accessibility tree: $2" >&2
    failures=$((failures + 1))
  fi
}
expect_setup '^  dialog\tLOM Properties$' "the dialog"
for field in 'File:' 'Description:' 'Entries:' 'Shortest:' 'Longest:' '@ becomes:' '# becomes:'; do
  expect_setup "^\\s*text\\t$field\$" "the field $field, named by its label"
done
expect_setup '^\s*spin button\tMinimum letters:\tvalue=\d+/31$' "Minimum letters, a spin box of 1 to 31"
expect_setup '^\s*spin button\tMaximum letters:\tvalue=\d+/31$' "Maximum letters, a spin box of 1 to 31"
expect_setup '^\s*push button\tPattern font$' "the pattern's font button"
expect_setup '^\s*push button\tMatches font$' "the matches' font button"
expect_setup '^\s*check box\tSorted$' "Sorted"
expect_setup '^\s*check box\tLive results as I type$' "Live results"
if grep -qP '^\s*menu item\t.*\\t' "$folder/tree"; then
  echo "a menu item's name holds a tab" >&2
  failures=$((failures + 1))
fi
if [ "$failures" -gt 0 ]; then
  echo "the trees read:" >&2
  cat "$folder/tree" "$folder/setup-tree" >&2
  cat "$folder/stderr" >&2
  exit 1
fi
echo "accessibility tree: every control of the window and of Setup named, with its role"
