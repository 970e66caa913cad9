#!/usr/bin/env bash
# Each folder includes only the folders below it: bash tests/layering_check.sh <source-dir>
#
# The build's include scopes (cmake/include_scope.cmake) already make an
# include the wrong way a compile error: a library sees only its own folder
# and those of the libraries it links. This check holds the finer rules the
# scopes cannot: a folder includes only what it may use directly (through
# its libraries a library also sees their libraries' folders: the assets see
# common/ through the layout), and the server's one library keeps its
# folders' layers (http/ below net/ and the rest; store/ apart from net/).
set -u
cd "${1:?usage: $0 <source-dir>}" || exit 1

# Each folder, then the project folders (or files) its files may include
# besides its own. The board's records, board_model.h, are the bottom of the
# board folder; the kit's vocabulary, platform/kit.h, is all of the kit that
# common/, the game and the launcher see.
rules='
platform common/build_settings.h
common platform/kit.h
game/layout common
game/board/rules game/board/board_model.h
game/board game/board/rules
game/assets platform/kit.h game/layout
game/ui platform/kit.h common game/layout game/board game/assets
game/scores platform/kit.h common game/board
game/screens platform/kit.h common game/layout game/board game/assets game/ui game/scores
game/app platform/kit.h common game/layout game/board game/assets game/ui game/scores game/screens
game game/app
launcher platform/kit.h common
tools/solver game/board/rules game/board/board_model.h
tools/art common game/layout
tools/sounds
server/http
server/store server/score_rules.h
server/net server/http server/request_log.h
server server/http server/net server/store common/score_protocol.h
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
