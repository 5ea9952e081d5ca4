#!/usr/bin/env bash
# Checks that every example of a lookup command in the documentation,
# "CommandN=program ... %s", puts -- before the %s, so that a word that
# begins with a hyphen reaches the program as a word, not as an option: the
# examples are what people copy into lom.ini.
#   check-lookup-examples.sh FILE...
# Prints each example without it, and fails if there is one.
set -u
failures=0
checked=0
for file in "$@"; do
  # An example may break across lines (in the help file's paragraphs), but
  # ends at markup (<, `) and runs for at most a few lines' worth.
  while IFS= read -r example; do
    checked=$((checked + 1))
    if ! [[ $example =~ (^|[[:space:]])--[[:space:]]+%s$ ]]; then
      echo "$file: $example: put -- before %s" >&2
      failures=$((failures + 1))
    fi
  done < <(perl -0777 -ne 's/\s+/ /g; print "$1%s\n" while /((?<![A-Za-z])Command\d=[^<`]{0,200}?)%s/g' "$file")
done
if ((checked == 0)); then
  echo "no lookup command examples found in $*" >&2
  exit 1
fi
if ((failures > 0)); then exit 1; fi
echo "$checked lookup command examples, each with -- before %s"
