#!/usr/bin/env bash
# The include graph of the product folders: how often each folder includes
# each other one, and every include that runs upward against their order.
#
#   tools/include_graph.sh [source root]
#
# Exit 0 when every include goes to the same folder or one below it, 1 when
# one goes up (or from the product to test and demo equipment).
#
# The order, bottom first; README.md shows it as a table. A folder may
# include itself and the folders before it in this list.
set -euo pipefail
order=(platform engine recognition gamewindow input routines notify console startup)
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

declare -A level
for i in "${!order[@]}"; do level[${order[$i]}]=$i; done

folders=()
for folder in "${order[@]}"; do
  [[ -d $folder ]] && folders+=("$folder")
done

# One line per include that names a folder: "file included-path".
edges=$(grep -rHo --include='*.h' --include='*.cpp' --include='*.h.in' \
          -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/[^"]+"' "${folders[@]}" |
        sed -E 's/^([^:]+):.*"([^"]+)"$/\1 \2/')

declare -A count
upward=()
while read -r file target; do
  [[ -n $file ]] || continue
  from=${file%%/*}
  to=${target%%/*}
  [[ $from != "$to" ]] || continue
  if [[ -n ${level[$to]+set} ]]; then
    count["$from -> $to"]=$(( ${count["$from -> $to"]:-0} + 1 ))
    if (( level[$to] > level[$from] )); then
      upward+=("$file includes $target ($to is above $from)")
    fi
  elif [[ -d $to ]]; then
    # Tests, tools, the stand-in and benchmarks are never part of the product.
    upward+=("$file includes $target ($to is not part of the product)")
  fi
done <<<"$edges"

echo "order, bottom first: ${order[*]}"
echo "includes by folder (from -> to: count):"
for from in "${order[@]}"; do
  for to in "${order[@]}"; do
    key="$from -> $to"
    [[ -n ${count[$key]+set} ]] && printf '  %-26s %4d\n' "$key:" "${count[$key]}"
  done
done

if (( ${#upward[@]} > 0 )); then
  echo "includes against the order (${#upward[@]}):"
  printf '  %s\n' "${upward[@]}"
  exit 1
fi
echo "no include runs upward"
