#!/usr/bin/env bash
# Loads every description of every example plug-in under EXAMPLES_ROOT through the stand-in host's resource
# reader, as the runtime loads a module's:
#
#   tools/check-vendor-resources.sh EXAMPLES_ROOT
#
# EXAMPLES_ROOT is a folder of plug-in folders, each with res/description/*.res, their .h beside them and their
# strings in res/strings_en-US/description/ (the vendor's example plug-ins as ../shared/tools/vendor-examples.sh
# lays them out). Prints one line per description the reader refuses (file: message with file and line), then
# "N of M descriptions loaded"; exits non-zero when N < M. Nothing is written into EXAMPLES_ROOT.
#
# Builds the checker (host/cli/resourcecheck.cpp) in the build folder TESSARY_BUILD_DIR, by default build/tests,
# configuring it there first when it is not yet.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 EXAMPLES_ROOT" >&2; exit 2; }
[ -d "$1" ] || { echo "check-vendor-resources: no folder $1" >&2; exit 2; }
root=$(cd "$1" && pwd -P)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build=${TESSARY_BUILD_DIR:-$repo/build/tests}

mkdir -p "$build"
log="$build/resource-check.build.log"
{
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --target tessary-resource-check -j "$(nproc)"
} > "$log" 2>&1 || { tail -40 "$log" >&2; echo "check-vendor-resources: building the checker failed" >&2; exit 1; }

exec "$build/host/cli/tessary-resource-check" "$root"
