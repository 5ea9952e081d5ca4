#!/usr/bin/env bash
# Builds the default dictionary from the Debian word list, leaving out its
# possessive forms (lines ending in 's), which crossword entries never are.
#
#   make-default-dictionary.sh LIST MKDICT OUT
#
# LIST is the word list, MKDICT the lom-mkdict program, OUT the dictionary.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: make-default-dictionary.sh LIST MKDICT OUT" >&2
  exit 2
fi
list=$1 mkdict=$2 out=$3

# Bytes, not characters: the pattern is ASCII and the list may be any UTF-8.
LC_ALL=C grep -v "'s\$" "$list" |
  "$mkdict" -o "$out" --description "American English word list (wamerican-huge), without possessive forms"
