#!/usr/bin/env bash
# Checks that the program's folders depend on each other one way: each folder
# includes only from itself and from the folders below it in LAYERS, so the
# include graph has no upward arrow and no loop. The build's libraries follow
# the same order (one per engine folder, linking only downward); this check
# also covers the headers, which the linker never sees.
#   check-includes.sh SOURCE_DIR
# Prints every include that runs up, or into a folder outside the program,
# and fails if there is one.
set -u
source_dir=${1:?usage: check-includes.sh SOURCE_DIR}

# Lowest first.
LAYERS=(files resources dictionary pattern settings services search platform ui tools)

# Known arrows that still run up, each with the change that removes it
# ("folder/File.cpp -> folder/Header.h"). None today.
ALLOWED=()

rank() {
  local i
  for i in "${!LAYERS[@]}"; do
    [[ ${LAYERS[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo -1
}

allowed() {
  local arrow
  for arrow in "${ALLOWED[@]}"; do
    [[ $arrow == "$1" ]] && return 0
  done
  return 1
}

failures=0
checked=0
for layer in "${LAYERS[@]}"; do
  [[ -d $source_dir/$layer ]] || continue
  from_rank=$(rank "$layer")
  while IFS= read -r -d '' file; do
    relative=${file#"$source_dir"/}
    while IFS= read -r target; do
      checked=$((checked + 1))
      to_rank=$(rank "${target%%/*}")
      if ((to_rank < 0 || to_rank > from_rank)) && ! allowed "$relative -> $target"; then
        echo "$relative includes $target: ${target%%/*}/ is not below $layer/" >&2
        failures=$((failures + 1))
      fi
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*/[^"]*\)".*|\1|p' "$file")
  done < <(find "$source_dir/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

if ((failures > 0)); then
  echo "$failures include(s) run against the order: ${LAYERS[*]}" >&2
  exit 1
fi
echo "$checked includes checked, all downward: ${LAYERS[*]}"
