#!/usr/bin/env bash
# Runs clang-tidy 16 with .clang-tidy over the sources of src/, tests/ and tools/ and fails on any warning.
#   tools/tidy.sh [BUILD_FOLDER]   the folder of a configured build (default build); nothing needs to be built
set -euo pipefail
root=$(readlink -f "$(dirname "$(readlink -f "$0")")/..")
cd "$root"
build=${1:-build}

# The build's commands include a precompiled header that GCC makes and clang cannot read. The copy here names the same
# headers as plain text, and not as system headers, so that their warnings show too.
tidy=$build/tidy
mkdir -p "$tidy"
python3 - "$root" "$build" "$tidy" <<'PY'
import json, os, shlex, sys
root, build, tidy = (os.path.realpath(p) for p in sys.argv[1:])
kept = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if not entry["file"].startswith(tuple(os.path.join(root, f) + "/" for f in ("src", "tests", "tools"))):
        continue
    words = shlex.split(entry["command"])
    for i, word in enumerate(words):
        if word.endswith("cmake_pch.hxx") and words[i - 1] == "-include":
            copy = os.path.join(tidy, os.path.basename(os.path.dirname(word)) + ".h")
            with open(word) as original, open(copy, "w") as plain:
                plain.writelines(line for line in original if "system_header" not in line)
            words[i] = copy
    entry["command"] = shlex.join(w for w in words if w not in ("-fpch-preprocess", "-Winvalid-pch"))
    kept.append(entry)
json.dump(kept, open(os.path.join(tidy, "compile_commands.json"), "w"), indent=1)
PY

# Passes the lines of the run on, and tells how far it has got at every fiftieth file and at the last, since a run
# takes minutes.
show_progress() {
    local line checked=0
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line"
        if [[ $line == "clang-tidy-16 "* ]] && ((++checked % 50 == 0 || checked == total)); then
            echo "clang-tidy: $checked of $total files checked." >&2
        fi
    done
}

# Clang's own warnings are not GCC's, which the build holds to; here only the checks count.
total=$(python3 -c 'import json, sys; print(len({e["file"] for e in json.load(open(sys.argv[1]))}))' \
    "$tidy/compile_commands.json")
echo "clang-tidy: checking $total files with $(nproc) jobs." >&2
status=0
PYTHONUNBUFFERED=1 run-clang-tidy-16 -p "$tidy" -quiet -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
    -extra-arg=-Wno-error "$root/(src|tests|tools)/" 2>&1 | show_progress >"$tidy/log" || status=$?
found=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): .*\]$' "$tidy/log" | sort -u || true)
checked=$(grep -c '^clang-tidy-16 ' "$tidy/log" || true)
if [ "$checked" = 0 ]; then
    echo "clang-tidy checked no file; see $tidy/log." >&2
    exit 1
fi
if [ -n "$found" ] || [ "$status" != 0 ]; then
    echo "$found" >&2
    echo "clang-tidy found the above; all of it is in $tidy/log." >&2
    exit 1
fi
echo "clang-tidy: $checked files, clean."
