#!/usr/bin/env bash
# Renders each manual page as man shows it and fails on any warning from the
# formatter, or when a page lacks a section a reader looks for.
#   check-man-pages.sh DIR PAGE...   (DIR holds PAGE.1)
set -uo pipefail
dir=$1
shift
status=0
for page in "$@"; do
  file=$dir/$page.1
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page.1: man warns:"
    echo "$warnings"
    status=1
  fi
  text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$file" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS PATTERNS EXAMPLES 'EXIT STATUS' FILES 'SEE ALSO'; do
    if ! grep -q "^$section\$" <<<"$text"; then
      echo "$page.1: no $section section"
      status=1
    fi
  done
  if grep -q '@VERSION@' <<<"$text"; then
    echo "$page.1: the version was not filled in"
    status=1
  fi
done
exit $status
