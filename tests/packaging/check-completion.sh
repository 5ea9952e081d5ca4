#!/usr/bin/env bash
# Runs the bash completion of lom-find and lom-mkdict as bash would on Tab,
# and checks what it offers.
#   check-completion.sh COMPLETIONS_DIR PROGRAM_DIR
# PROGRAM_DIR holds lom-find and the dictionaries built beside it.
set -uo pipefail
completions=$1
programs=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=
mkdir -p "$home/.local/share/lom/dictionaries" "$home/bin"
: >"$home/.local/share/lom/dictionaries/crosswords.qdx"
: >"$home/.local/share/lom/dictionaries/notes.txt"
# Reached through a link, as /usr/bin/lom-find reaches /usr/lib/lom.
ln -s "$programs/lom-find" "$home/bin/lom-find"
# The working folder: a dictionary of one's own, a word list, a folder.
mkdir -p "$home/puzzles/lists"
cd "$home/puzzles"
: >own.qdx
: >words.txt

source /usr/share/bash-completion/bash_completion
source "$completions/lom-find"
source "$completions/lom-mkdict"

status=0
# complete LINE FUNCTION: the sorted offers for the last word of LINE.
complete_line() {
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  read -r -a COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$2" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) || return 0
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
  local got
  got=$(complete_line "$1" "$2")
  if [ "$got" != "$3" ]; then
    echo "'$1': offered '$got', expected '$3'"
    status=1
  fi
}
expect_has() {
  local got
  got=$(complete_line "$1" "$2")
  if [[ " $got" != *" $3 "* ]]; then
    echo "'$1': offered '$got', which lacks '$3'"
    status=1
  fi
}

builtin=$(cd "$programs" && ls ./*.qdx | sed 's|^\./||; s|\.qdx$||' | sort | tr '\n' ' ')
# Dictionary names from beside the program and from the user's folder, and
# .qdx files by path.
expect "$home/bin/lom-find -d " _lom_find "$(printf '%s\n' $builtin crosswords lists own.qdx | sort | tr '\n' ' ')"
expect "$home/bin/lom-find --dictionary cr" _lom_find "crosswords "
expect "$programs/lom-find -d wor" _lom_find "words words-and-phrases "
expect "$home/bin/lom-find --ver" _lom_find "--version "
expect_has "$home/bin/lom-find -" _lom_find --unsorted
expect_has "$home/bin/lom-find -" _lom_find --check
expect "$home/bin/lom-find --exp" _lom_find "--explain "
expect "$home/bin/lom-find --wi" _lom_find "--with --without "
expect "$home/bin/lom-find --en" _lom_find "--enumeration "
expect_has "$home/bin/lom-find -" _lom_find --variables
# What follows -e, --with and --without is the user's own.
expect "$home/bin/lom-find -e " _lom_find ""
expect "$home/bin/lom-find --without " _lom_find ""
expect "$home/bin/lom-find -s 3" _lom_find "3 30 31 "
expect "$home/bin/lom-find 'c?" _lom_find ""
# Commonness: the options, the orders and the grades.
expect "$home/bin/lom-find --gr" _lom_find "--grades "
expect "$home/bin/lom-find --sort " _lom_find "alphabet commonness dictionary "
expect "$home/bin/lom-find --max-grade 3" _lom_find "35 "
expect_has "$home/bin/lom-find --so" _lom_find --sort
expect "lom-mkdict --sc" _lom_mkdict "--scored "
expect "lom-mkdict --default-score 5" _lom_mkdict "50 "
expect "lom-mkdict --ver" _lom_mkdict "--version "
expect_has "lom-mkdict -" _lom_mkdict --description
expect "lom-mkdict -o " _lom_mkdict "lists own.qdx "
expect "lom-mkdict -o x.qdx " _lom_mkdict "lists own.qdx words.txt "
exit $status
