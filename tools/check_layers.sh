#!/usr/bin/env bash
# Fails when a file of src/ or tests/ includes a header of a layer above its own, and names each such include. Inside
# the game, the flow and the vehicles count as lying below the screens.
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers, lowest first, as CMakeLists.txt adds them; the folders of one layer share a line.
layers=$(sed -n 's|^add_layer([a-z_]* \(.*\))$|\1|p' CMakeLists.txt | sed 's|src/||g')
[ -n "$layers" ] || {
    echo "No add_layer lines were found in CMakeLists.txt." >&2
    exit 1
}

find src tests \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 awk -v layers="$layers" '
    function layer_of(path,    parts, n, first) {
        n = split(path, parts, "/")
        if (n < 2) return -1
        first = parts[1]
        if (first == "sdk" && n >= 3) first = "sdk/" parts[2]
        return (first in rank) ? rank[first] : -1
    }
    BEGIN {
        n = split(layers, lines, "\n")
        level = 0
        for (i = 1; i <= n; ++i) {
            if (lines[i] == "") continue
            count = split(lines[i], folders, " ")
            for (j = 1; j <= count; ++j) rank[folders[j]] = level
            ++level
        }
        bad = 0
    }
    FNR == 1 {
        own = FILENAME
        sub(/^(src|tests)\//, "", own)
        own_level = layer_of(own)
        # The game'"'"'s test support boots the program with its own list of types, so it stands on app.
        if (FILENAME ~ /^tests\/game\/support\//) own_level = rank["app"]
    }
    /^[ \t]*#[ \t]*include[ \t]*["<]/ {
        header = $0
        sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", header)
        sub(/[">].*$/, "", header)
        target = layer_of(header)
        below_screens = FILENAME ~ /^src\/game\/(flow|vehicles)\// && header ~ /^game\/screens\//
        if ((own_level >= 0 && target > own_level) || below_screens) {
            printf "%s:%d: includes %s, which is in a layer above\n", FILENAME, FNR, header
            bad = 1
        }
    }
    END { exit bad }
' || {
    echo "An include points up a layer. The order is that of the add_layer lines in CMakeLists.txt." >&2
    exit 1
}
