#!/usr/bin/env bash
# The game's folders include only the folders below them (see
# game/CMakeLists.txt), so a reader of board/ or ui/ never needs the screens
# or the wiring: bash tests/layering_check.sh <source-dir>
set -u
cd "${1:?usage: $0 <source-dir>}" || exit 1

# Each folder, then the project folders (or files) its files may include
# besides its own. The board's records, board_model.h, are the bottom of the
# board folder.
rules='
game/layout common
game/board/rules game/board/board_model.h
game/board game/board/rules
game/assets platform game/layout
game/ui platform common game/layout game/board game/assets
game/scores platform common game/board
game/screens platform common game/layout game/board game/assets game/ui game/scores
game/app platform common game/layout game/board game/assets game/ui game/scores game/screens
tools/solver game/board
'

folders=$(awk 'NF { print $1 }' <<<"$rules")
# shellcheck disable=SC2086  # the folders' globs
grep -H '^#include "' $(for f in $folders; do echo "$f"/*.h "$f"/*.cpp; done) 2>/dev/null |
  awk -v rules="$rules" '
    BEGIN {
      n = split(rules, lines, "\n")
      for (i = 1; i <= n; i++) if (split(lines[i], word, " ") > 0) allowed[word[1]] = lines[i]
    }
    {
      file = substr($0, 1, index($0, ":") - 1)
      included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      folder = file; sub(/\/[^\/]*$/, "", folder)
      dir = included; sub(/\/[^\/]*$/, "", dir)
      if (dir == folder) next
      k = split(allowed[folder], below, " ")
      ok = 0
      for (j = 2; j <= k; j++) if (included == below[j] || index(included, below[j] "/") == 1) ok = 1
      if (!ok) { print file " includes " included ", which is not below " folder; bad = 1 }
    }
    END { exit bad }'
