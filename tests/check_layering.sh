#!/usr/bin/env bash
# Keeps the floors: a folder includes only its own headers and those of the
# folders on the floors below it. Folders that share a floor do not include
# each other. The drawing side (up to files/) builds and runs without Qt;
# Qt Widgets live only in the window and dialog folders.
set -u
cd "$1" || exit 2

# Bottom to top; folders on one line share a floor.
floors=(
  "core"
  "platform"
  "filers"
  "imaging fonts"
  "database"
  "entities"
  "display"
  "export"
  "files"
  "shell"
  "commands"
  "dialogs"
  "window"
)

status=0
fail() { echo "$1"; echo "$2" | sed 's/^/  /'; status=1; }
sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }

all_folders=$(printf '%s\n' "${floors[@]}" | tr ' ' '\n')
for folder in $all_folders; do
  [ -d "$folder" ] || fail "A floor names a folder that does not exist:" "$folder"
done
for folder in $(find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort); do
  case "$folder" in .*|build|tests|bench|fuzz|cmake|scripts|Support|Fonts) continue ;; esac
  [ -z "$(sources "$folder")" ] && continue
  echo "$all_folders" | grep -qx "$folder" || fail "A source folder stands on no floor:" "$folder"
done

# Every include of a source folder's header, read in one pass: "folder,
# file, target" on a line for each include that reaches neither the file's
# own folder nor a lower floor.
levels=""
level=0
for floor in "${floors[@]}"; do
  for folder in $floor; do levels="$levels$folder $level;"; done
  level=$((level + 1))
done
upward=$(sources $all_folders | xargs -r grep -oHE '#include *"[a-z_]+/' | awk -v levels="$levels" '
  BEGIN {
    n = split(levels, pairs, ";")
    for (i = 1; i <= n; i++) if (split(pairs[i], pair, " ") == 2) level[pair[1]] = pair[2]
  }
  {
    file = $0; sub(/:#include.*/, "", file)
    target = $0; sub(/.*#include *"/, "", target); sub(/\/$/, "", target)
    folder = file; sub(/\/.*/, "", folder)
    if (target == folder || ((target in level) && level[target] < level[folder])) next
    print folder "\t" file "\t" target
  }' | sort -t "$(printf '\t')" -k2,2 -k3,3 -u)
for folder in $all_folders; do
  reached=$(echo "$upward" | awk -F '\t' -v folder="$folder" '$1 == folder { print $2 " includes " $3 "/" }')
  [ -z "$reached" ] || fail "$folder/ reaches above its floor:" "$reached"
done

# The entity kinds stand in families, one folder of entities/ each, bottom to
# top; families on one line share a floor. A family includes its own files,
# the shared helpers at the entities/ root and the families on the floors
# below it; the helpers include no family.
entity_families=(
  "shapes curves"
  "polylines"
  "text hatch"
  "blocks"
  "dimensions"
)
family_folders=$(printf '%s\n' "${entity_families[@]}" | tr ' ' '\n')
for family in $family_folders; do
  [ -d "entities/$family" ] || fail "An entity family names a folder that does not exist:" "entities/$family"
done
for family in $(find entities -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort); do
  [ -z "$(sources "entities/$family")" ] && continue
  echo "$family_folders" | grep -qx "$family" || fail "An entity folder stands in no family:" "entities/$family"
done
family_levels=""
level=1
for floor in "${entity_families[@]}"; do
  for family in $floor; do family_levels="$family_levels$family $level;"; done
  level=$((level + 1))
done
crossing=$(sources entities | xargs -r grep -oHE '#include *"entities/[^"]*"' | awk -v levels="$family_levels" '
  BEGIN {
    n = split(levels, pairs, ";")
    for (i = 1; i <= n; i++) if (split(pairs[i], pair, " ") == 2) level[pair[1]] = pair[2]
  }
  function family(path, parts) { return split(path, parts, "/") > 2 ? parts[2] : "" }
  {
    file = $0; sub(/:#include.*/, "", file)
    target = $0; sub(/.*#include *"/, "", target); sub(/"$/, "", target)
    from = family(file); to = family(target)
    if (to == "" || to == from) next
    if (from != "" && (to in level) && level[to] < level[from]) next
    print file " includes " target
  }' | sort -u)
[ -z "$crossing" ] || fail "An entity family reaches beside or above its floor:" "$crossing"

drawing_side=(core platform filers imaging fonts database entities display export files)
qt_in_drawing=$(sources "${drawing_side[@]}" | grep -v '^platform/qt/' \
  | xargs -r grep -lE '#include *[<"]Q' || true)
[ -z "$qt_in_drawing" ] || fail "Qt included on the drawing side:" "$qt_in_drawing"

widgets=$(sources platform shell commands \
  | xargs -r grep -lE '#include *[<"](QtWidgets|QWidget|QApplication|QDialog|QMainWindow|QMdi)' || true)
[ -z "$widgets" ] || fail "Qt Widgets used outside the window folders:" "$widgets"

exit $status
