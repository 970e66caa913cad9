#!/usr/bin/env bash
# The game's folders include only the folders below them (see
# game/CMakeLists.txt), so a reader of board/ or ui/ never needs the screens
# or the wiring: bash tests/layering_check.sh <source-dir>
set -u
cd "${1:?usage: $0 <source-dir>}" || exit 1

# folder: the project folders (or files) its files may include besides its own.
# The board's records, board_model.h, are the bottom of the board folder.
allowed() {
  case $1 in
    game/layout) echo "common" ;;
    game/board/rules) echo "game/board/board_model.h" ;;
    game/board) echo "game/board/rules" ;;
    game/assets) echo "platform game/layout" ;;
    game/ui) echo "platform common game/layout game/board game/assets" ;;
    game/scores) echo "platform common game/board" ;;
    game/screens) echo "platform common game/layout game/board game/assets game/ui game/scores" ;;
    game/app) echo "platform common game/layout game/board game/assets game/ui game/scores game/screens" ;;
    tools/solver) echo "game/board" ;;
  esac
}

status=0
for folder in game/layout game/board/rules game/board game/assets game/ui game/scores game/screens game/app \
              tools/solver; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while read -r included; do
      [ "$(dirname "$included")" = "$folder" ] && continue
      ok=0
      for below in $(allowed "$folder"); do
        case $included in
          "$below" | "$below"/*) ok=1 ;;
        esac
      done
      if [ "$ok" = 0 ]; then
        echo "$file includes $included, which is not below $folder"
        status=1
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done
exit $status
