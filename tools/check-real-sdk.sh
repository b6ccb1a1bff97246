#!/usr/bin/env bash
# Checks the module against a real Cinema 4D C++ SDK, as the vendor ships it:
#
#   tools/check-real-sdk.sh [--compile-only] SDK_ROOT
#
# SDK_ROOT is an SDK folder as downloaded (CMakeLists.txt, CMakePresets.json, cmake/, frameworks/, plugins/). It is
# only read: the SDK is copied into a scratch folder, and everything is built there (see "Building the module for
# Cinema 4D" in README.md). Steps:
#
#   1. compile: every unit of source/ is compiled (syntax only) with the exact command lines the SDK's CMake gives
#      the module, for each of its configurations (Debug, Release), after the SDK's source processor made the
#      generated headers. Any error, and any warning located in source/ or res/, fails the check. The probe
#      tests/sdk_probe.cpp, which states the host values and signatures the stand-in shares with the SDK, is
#      compiled with the same command line and must compile too (its own warnings are not judged).
#   2. build (not with --compile-only): the SDK's own CMake builds the module from our plug-in folder (project/,
#      source/, res/) with its Linux preset and clang, Release configuration, frameworks included.
#   3. the built module exports c4d_main and g_maxon, leaves no maxon:: or cinema:: symbol undefined, carries our
#      module id, and loads with dlopen.
#
# The scratch folder is ${XDG_CACHE_HOME:-~/.cache}/tessary-sdk-build/<hash of the SDK root's path>, kept across
# runs so that the frameworks are built once. In the scratch copy only, and saying so, the script adapts the SDK
# to the tools at hand: a cmake older than the SDK asks for is accepted, and with clang 14 the SDK's
# -Werror=missing-prototypes becomes a plain warning for the build (a vendor file trips it); step 1 still judges
# source/ with the SDK's flags as they are, and the build fails on any warning in source/ as well.
#
# Needs: cmake, ninja, clang/clang++, python3, nm, c++filt. Exit status 0 when every step passed.
set -euo pipefail

usage() { echo "usage: $0 [--compile-only] SDK_ROOT" >&2; exit 2; }
compile_only=0
[ "${1:-}" = --compile-only ] && { compile_only=1; shift; }
[ $# -eq 1 ] || usage
[ -d "$1" ] || { echo "check-real-sdk: no folder $1" >&2; exit 2; }
sdk=$(cd "$1" && pwd -P)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
name=Tessary   # the plug-in folder's name, and so the module's: Tessary.xso64
say() { echo "check-real-sdk: $*"; }
fail() { echo "check-real-sdk: FAILED: $*" >&2; exit 1; }

for f in CMakeLists.txt CMakePresets.json cmake frameworks/core.framework frameworks/cinema.framework \
         frameworks/settings/sourceprocessor/sourceprocessor.py; do
    [ -e "$sdk/$f" ] || fail "$sdk is not an SDK root as the vendor ships it (no $f)"
done
missing=()
for t in cmake ninja clang clang++ python3 nm c++filt; do command -v $t > /dev/null || missing+=("$t"); done
[ ${#missing[@]} -eq 0 ] || fail "missing tools: ${missing[*]} (on Debian: apt-get install cmake ninja-build clang python3 binutils)"

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tessary-sdk-build
key=$(printf '%s' "$sdk" | sha256sum | cut -c1-16)
work=$cache_root/$key
scratch=$work/sdk
jobs=$(nproc 2> /dev/null || echo 2)
mkdir -p "$work"
printf '%s\n' "$sdk" > "$work/sdk-root.txt"
say "SDK $sdk; scratch copy and build in $work"

# ---- the scratch copy: the SDK without its plug-ins, and our plug-in folder in plugins/. Files are copied only
# when they changed, so that the build in the scratch folder stays up to date between runs.
python3 - "$sdk" "$scratch" "$repo" "$name" << 'EOF'
import filecmp, os, shutil, sys
sdk, scratch, repo, name = sys.argv[1:]

def sync(src, dst, skip=(), rel="", ours=False):
    """Makes dst a copy of src: copies what differs in size or time, removes what src lacks. skip holds paths
    relative to the top that are left alone. Our own files (ours) are compared by content and a changed one gets
    the time of the copy: with the source's older time kept, a build made from an earlier version could look
    newer than the change and not compile it again."""
    os.makedirs(dst, exist_ok=True)
    for entry in os.listdir(dst):
        if os.path.join(rel, entry) in skip:
            continue
        s, d = os.path.join(src, entry), os.path.join(dst, entry)
        if not os.path.lexists(s) or os.path.isdir(s) != os.path.isdir(d):
            shutil.rmtree(d) if os.path.isdir(d) and not os.path.islink(d) else os.remove(d)
    for entry in os.listdir(src):
        if os.path.join(rel, entry) in skip:
            continue
        s, d = os.path.join(src, entry), os.path.join(dst, entry)
        if os.path.isdir(s):
            sync(s, d, skip, os.path.join(rel, entry), ours)
        elif ours:
            if not os.path.exists(d) or not filecmp.cmp(s, d, shallow=False):
                shutil.copyfile(s, d)
        else:
            st = os.stat(s)
            if not os.path.exists(d) or os.stat(d).st_size != st.st_size or int(os.stat(d).st_mtime) != int(st.st_mtime):
                shutil.copy2(s, d)

# plugins/ is ours in the copy (and a custom_paths.txt, which would name other modules instead, is left out);
# _build*/ is where a user may have built in the SDK; the three files the script may adapt are written below
# from the originals, only when they change, so that an adapted file is not copied back and rewritten each run.
sync(sdk, scratch, skip={"plugins", "custom_paths.txt", ".ready", "CMakeLists.txt", "CMakePresets.json",
                         "cmake/base_settings/warnings.clang.cmake"}
     | {e for e in os.listdir(sdk) if e.startswith("_build")})
for e in os.listdir(scratch):   # earlier scratch plug-ins other than ours
    if e == "plugins":
        for p in os.listdir(os.path.join(scratch, e)):
            if p != name:
                shutil.rmtree(os.path.join(scratch, e, p))
plugin = os.path.join(scratch, "plugins", name)
os.makedirs(plugin, exist_ok=True)
for p in os.listdir(plugin):
    if p not in ("project", "source", "res"):
        q = os.path.join(plugin, p)
        shutil.rmtree(q) if os.path.isdir(q) else os.remove(q)
for part in ("project", "source", "res"):
    sync(os.path.join(repo, part), os.path.join(plugin, part), ours=True)
EOF

# Writes a file of the scratch copy from its content on standard input, only when the content changed.
put() { local t; t=$(mktemp); cat > "$t"; if cmp -s "$t" "$1"; then rm -f "$t"; else mv "$t" "$1"; fi; }

# The cmake at hand against the version the SDK asks for.
have_cmake=$(cmake --version | sed -n '1s/[^0-9]*\([0-9][0-9]*\.[0-9][0-9]*\).*/\1/p')
want_cmake=$(sed -n 's/.*cmake_minimum_required *( *VERSION *\([0-9][0-9]*\.[0-9][0-9]*\).*/\1/p' "$sdk/CMakeLists.txt" | head -1)
older() { [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | head -1)" = "$1" ]; }
if [ -n "$want_cmake" ] && older "$have_cmake" "$want_cmake"; then
    say "note: the SDK asks for cmake $want_cmake, this is cmake $have_cmake: the scratch copy's" \
        "cmake_minimum_required and preset file are lowered to $have_cmake (the SDK itself is unchanged)"
    sed "s/cmake_minimum_required *( *VERSION *$want_cmake/cmake_minimum_required(VERSION $have_cmake/" \
        "$sdk/CMakeLists.txt" | put "$scratch/CMakeLists.txt"
    python3 - "$sdk/CMakePresets.json" "$have_cmake" << 'EOF' | put "$scratch/CMakePresets.json"
import json, sys
presets = json.load(open(sys.argv[1]))
major, minor = map(int, sys.argv[2].split("."))
presets["cmakeMinimumRequired"] = {"major": major, "minor": minor, "patch": 0}
print(json.dumps(presets, indent=2))
EOF
else
    put "$scratch/CMakeLists.txt" < "$sdk/CMakeLists.txt"
    put "$scratch/CMakePresets.json" < "$sdk/CMakePresets.json"
fi

# clang 14 reports a missing prototype in a vendor file that newer compilers accept: in the scratch copy the
# SDK's -Werror=missing-prototypes becomes -Wmissing-prototypes for the build; step 1 puts it back for source/.
clang_major=$(clang++ -dumpversion | cut -d. -f1)
relaxed=0
warnings=cmake/base_settings/warnings.clang.cmake
if [ -f "$sdk/$warnings" ] && [ "$clang_major" -le 14 ] && grep -q -- '-Werror=missing-prototypes' "$sdk/$warnings"; then
    say "note: clang $clang_major: in the scratch copy the SDK's -Werror=missing-prototypes is relaxed to a warning" \
        "for the build of frameworks and module (step 1 compiles source/ with it as the SDK has it)"
    relaxed=1
    sed 's/-Werror=missing-prototypes/-Wmissing-prototypes/' "$sdk/$warnings" | put "$scratch/$warnings"
elif [ -f "$sdk/$warnings" ]; then
    put "$scratch/$warnings" < "$sdk/$warnings"
fi

# ---- configure with the SDK's Linux preset and clang
preset=$(python3 -c '
import json, sys
names = [p["name"] for p in json.load(open(sys.argv[1])).get("configurePresets", [])]
linux = [n for n in names if n.startswith("linux")]
print((["linux_ninja"] if "linux_ninja" in names else linux or [""])[0])' "$sdk/CMakePresets.json")
[ -n "$preset" ] || fail "the SDK's CMakePresets.json has no Linux preset"
build=$(python3 -c '
import json, sys
p = [p for p in json.load(open(sys.argv[1]))["configurePresets"] if p["name"] == sys.argv[2]][0]
print(p.get("binaryDir", "").replace("${sourceDir}", sys.argv[3]))' "$scratch/CMakePresets.json" "$preset" "$scratch")
[ -n "$build" ] || fail "the SDK's preset $preset names no binary folder"
build=$(realpath -m "$build")
case $build in "$work"/*) ;; *) fail "the preset's binary folder $build lies outside the scratch folder";; esac
say "configure: cmake --preset $preset (clang $clang_major), binary folder $build"
(cd "$scratch" && CC=clang CXX=clang++ cmake --preset "$preset" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON) > "$work/configure.log" 2>&1 ||
    { tail -30 "$work/configure.log"; fail "the SDK's CMake did not configure (log: $work/configure.log)"; }
[ -f "$build/plugins/$name/project/CMakeLists.txt" ] ||
    fail "the SDK's CMake did not pick up plugins/$name (log: $work/configure.log)"

# ---- 1. compile every unit of source/ with the module's command lines
say "compile: the SDK's source processor makes the generated headers"
cmake --build "$build" --config Release --target "${name}_SourceProcessor" -j "$jobs" > "$work/sourceprocessor.log" 2>&1 ||
    { tail -30 "$work/sourceprocessor.log"; fail "the source processor failed (log: $work/sourceprocessor.log)"; }
python3 - "$build/compile_commands.json" "$scratch/plugins/$name" "$repo" "$work/compile" "$jobs" "$relaxed" << 'EOF' ||
import json, os, re, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
commands, plugin, repo, out, jobs, relaxed = sys.argv[1:]
os.makedirs(out, exist_ok=True)
source = os.path.join(plugin, "source") + "/"
units = sorted(set(e["file"] for e in json.load(open(commands)) if e["file"].startswith(source)))
expected = sorted(f for f in os.listdir(os.path.join(repo, "source")) if f.endswith((".cpp", ".c")))
if [os.path.basename(u) for u in units] != expected:
    sys.exit("the SDK's build does not compile exactly the units of source/: %s" % units)
jobs_list = []
for e in json.load(open(commands)):
    if not e["file"].startswith(source):
        continue
    args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
    config = re.search(r"-DCMAKE_INTDIR=\"?([A-Za-z]+)", " ".join(args))
    config = config.group(1) if config else "default"
    i = args.index("-o")
    args = args[:i] + args[i + 2:] + ["-fsyntax-only", "-fno-color-diagnostics"]
    if relaxed == "1":   # the SDK's flag, as it was before the scratch copy relaxed it for the build
        args = ["-Werror=missing-prototypes" if a == "-Wmissing-prototypes" else a for a in args]
    jobs_list.append((config, os.path.basename(e["file"]), e["directory"], args))
# The probe that states every host value and signature the module and the stand-in rely on: compiled with a
# module unit's command line, it must agree with this SDK as it agrees with host/sdk.
probe = os.path.join(repo, "tests", "sdk_probe.cpp")
if os.path.exists(probe) and jobs_list:
    config, unit, directory, args = jobs_list[0]
    args = [probe if a.endswith("/source/" + unit) else a for a in args]
    jobs_list.append(("probe", "sdk_probe.cpp", directory, args))

def run(job):
    config, unit, directory, args = job
    r = subprocess.run(args, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return config, unit, r.returncode, r.stdout

ours = re.compile(r"^(%s/(?:source|res)/[^:]*):(\d+):(\d+): (warning|error): (.*)$" % re.escape(plugin))
bad, shown = 0, set()
with ThreadPoolExecutor(int(jobs)) as pool:
    for config, unit, rc, text in pool.map(run, jobs_list):
        log = os.path.join(out, "%s-%s.log" % (config, unit))
        with open(log, "w") as f:
            f.write(text)
        lines = text.splitlines()
        found = [m for m in map(ours.match, lines) if m]
        errors = [l for l in lines if re.search(r": (fatal )?error: ", l)]
        if rc == 0 and not found and not errors:
            print("  %s %s: clean" % (config, unit))
            continue
        bad += 1
        print("  %s %s: %d errors, %d diagnostics in source/ or res/ (%s)" % (config, unit, len(errors), len(found), log))
        # each diagnostic once, however many units and configurations report it; at most 10 new ones a unit
        new = []
        for m in found:
            d = "%s:%s:%s: %s: %s" % (os.path.relpath(m.group(1), plugin), m.group(2), m.group(3), m.group(4), m.group(5))
            if d not in shown:
                shown.add(d)
                new.append(d)
        for d in new[:10]:
            print("    " + d)
        if not found:
            for l in errors[:5]:
                print("    " + l)
sys.exit(1 if bad else 0)
EOF
    fail "source/ or the probe does not compile cleanly against $sdk (logs: $work/compile/)"
# The source processor's own findings (it parses source/ for the module's registration) in our files.
if grep -i -E "(warning|error)" "$work/sourceprocessor.log" | grep -F "/plugins/$name/" | grep -v "^\[" ; then
    fail "the SDK's source processor reports the lines above for source/ (log: $work/sourceprocessor.log)"
fi
say "compile: every unit of source/ compiles with no error and no warning in source/ or res/"
[ $compile_only = 1 ] && { say "passed (compile only)"; exit 0; }

# ---- 2. build the module with the SDK's CMake
say "build: cmake --build $build --config Release -j $jobs (frameworks and module; log: $work/build.log)"
start=$(date +%s)
if ! cmake --build "$build" --config Release -j "$jobs" > "$work/build.log" 2>&1; then
    grep -E -B2 -A6 "error:|FAILED:" "$work/build.log" | head -60
    fail "the SDK's build failed (log: $work/build.log)"
fi
# the last compile and link steps; none when the module was up to date
{ grep '^\[[0-9]*/[0-9]*\] \(Building\|Linking\)' "$work/build.log" || say "build: the module was up to date"; } |
    tail -3 | sed 's/^/  /'
say "build: done in $(( $(date +%s) - start )) s"
if grep -E "^$scratch/plugins/$name/(source|res)/[^:]*:[0-9]+:[0-9]+: warning:" "$work/build.log"; then
    fail "the module's build warns in source/ or res/"
fi
module=$(find "$build/bin/Release/plugins/$name" -maxdepth 1 -name "$name.xso64" 2> /dev/null | head -1)
[ -n "$module" ] || fail "no $name.xso64 in $build/bin/Release/plugins/$name"
say "module: $module ($(stat -c %s "$module") bytes)"
[ -e "$(dirname "$module")/res" ] || fail "no res/ beside the built module"

# ---- 3. exports, undefined symbols, module id, dlopen
exports=$(nm -D --defined-only "$module" | awk '{print $NF}')
for s in c4d_main g_maxon; do
    grep -qx "$s" <<< "$exports" || fail "the module does not export $s"
done
say "exports: $(grep -x 'c4d_main\|g_maxon\|g_CpuYieldDelegate' <<< "$exports" | tr '\n' ' ')($(wc -l <<< "$exports") dynamic symbols defined)"
undefined=$(nm -D --undefined-only "$module" | awk '{print $NF}' | c++filt | grep -E '(^|[^A-Za-z0-9_])(maxon|cinema)::' || true)
[ -z "$undefined" ] || { head -20 <<< "$undefined"; fail "undefined maxon:: or cinema:: symbols in the module"; }
needed=$(readelf -d "$module" 2> /dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ' | sed 's/ $//')
say "undefined: no maxon:: or cinema:: symbol ($(nm -D --undefined-only "$module" | wc -l) undefined, for the libraries it needs: ${needed:-?})"
module_id=$(sed -n 's/^[ \t]*[Mm][Oo][Dd][Uu][Ll][Ee][Ii][Dd][ \t]*=[ \t]*\([^ \t/]*\).*/\1/p' "$repo/project/projectdefinition.txt")
grep -q -a -F "$module_id" "$module" || fail "the module does not carry its module id $module_id"
version=$sdk/frameworks/core.framework/source/maxon/apibase_version.h
abi=$(sed -n 's/^#define[ \t]*MAXON_API_ABI_VERSION[ \t]*\([0-9]*\).*/\1/p' "$version" 2> /dev/null || true)
core=$(sed -n 's/^#define[ \t]*MAXON_CORE_FRAMEWORK_VERSION[ \t]*\([0-9]*\).*/\1/p' "$version" 2> /dev/null || true)
# Loaded in a process of its own. g_maxon is the SDK's maxon::Binary: its ABI version and core framework version
# first, then the list of the binary's module infos, which their static initialisers fill in at load.
python3 - "$module" "$abi" "$core" << 'EOF' || fail "the module does not load with dlopen, or its g_maxon is not as the SDK makes it"
import ctypes, sys
path, abi, core = sys.argv[1:]
lib = ctypes.CDLL(path, mode=ctypes.RTLD_LOCAL | getattr(ctypes, "RTLD_NOW", 2))
entry = ctypes.cast(lib.c4d_main, ctypes.c_void_p).value
binary = (ctypes.c_int64 * 3).in_dll(lib, "g_maxon")
print("check-real-sdk: dlopen: loaded; c4d_main at 0x%x; g_maxon: ABI version %d, core framework version %d, module infos %s"
      % (entry, binary[0], binary[1], "registered" if binary[2] else "none"))
if (abi and binary[0] != int(abi)) or (core and binary[1] != int(core)) or not binary[2]:
    sys.exit("g_maxon does not match the SDK (ABI version %s, core framework version %s)" % (abi, core))
EOF
say "passed"
