#!/usr/bin/env bash
# Checks that the program's folders depend on each other one way: each folder
# includes only from itself and from the folders below it in LAYERS, so the
# include graph has no upward arrow and no loop. The build's libraries follow
# the same order (one per engine folder, linking only downward); this check
# also covers the headers, which the linker never sees.
#
# The programs in tools/ stand side by side: each includes only from its own
# folder, from tools/common (what they share) and from the layers below, never
# from another program's folder. What two programs need goes down into a
# layer of its own (the WordNet reader of lom-define and lom-mkdict is
# wordnet/).
#   check-includes.sh SOURCE_DIR
# Prints every include that runs up, sideways between programs, or into a
# folder outside the program, and fails if there is one.
set -u
source_dir=${1:?usage: check-includes.sh SOURCE_DIR}

# Lowest first. files/ and wordnet/ use no other folder.
LAYERS=(files wordnet resources dictionary pattern settings services search platform ui tools)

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
    # The program a file of tools/ belongs to: tools/find for tools/find/...
    program=
    if [[ $layer == tools && $relative == tools/*/* ]]; then
      program=${relative#tools/}
      program=tools/${program%%/*}
    fi
    while IFS= read -r target; do
      checked=$((checked + 1))
      to_rank=$(rank "${target%%/*}")
      if ((to_rank < 0 || to_rank > from_rank)) && ! allowed "$relative -> $target"; then
        echo "$relative includes $target: ${target%%/*}/ is not below $layer/" >&2
        failures=$((failures + 1))
      elif [[ -n $program && $target == tools/*/* && $target != "$program"/* && $target != tools/common/* ]] &&
        ! allowed "$relative -> $target"; then
        echo "$relative includes $target: $program/ may include only its own folder and tools/common/" >&2
        failures=$((failures + 1))
      fi
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*/[^"]*\)".*|\1|p' "$file")
  done < <(find "$source_dir/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

if ((failures > 0)); then
  echo "$failures include(s) run against the order: ${LAYERS[*]}" >&2
  exit 1
fi
echo "$checked includes checked, all downward and none between programs: ${LAYERS[*]}"
