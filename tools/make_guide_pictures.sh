#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/guide.md) from the bundled examples, one preview per setting, so
# that anyone can make them again after a change of the object or of the preview.
#
#   tools/make_guide_pictures.sh                      all pictures into docs/guide/, through ./tessary
#   tools/make_guide_pictures.sh --only show-all,show-bonds --out /tmp/pictures
#   tools/make_guide_pictures.sh --host build/x/host/cli/tessary-host --module build/x/plugins/Tessary/Tessary.xso64
#
# Options: --out DIR (default docs/guide), --only NAME[,NAME...] (a subset; an unknown name is an error),
# --size WxH (default 320x240), --host FILE with --module FILE (a built tessary-host and the module it loads,
# instead of ./tessary, which builds first), --list (print the picture names and stop).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

out="$root/docs/guide"
size=320x240
host=""
module=""
only=""
list=0
usage() {
    sed -n '4,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        --out) out="${2:?--out needs a folder}"; shift 2 ;;
        --only) only="${2:?--only needs picture names}"; shift 2 ;;
        --size) size="${2:?--size needs WxH}"; shift 2 ;;
        --host) host="${2:?--host needs the tessary-host file}"; shift 2 ;;
        --module) module="${2:?--module needs the module file}"; shift 2 ;;
        --list) list=1; shift ;;
        -h|--help) usage ;;
        *) echo "make_guide_pictures: unknown option '$1'" >&2; usage ;;
    esac
done
if [ "${host:+set}" != "${module:+set}" ]; then
    echo "make_guide_pictures: --host and --module go together" >&2
    exit 2
fi
if [ -n "$host" ]; then
    run=("$host" --module "$module")
else
    run=("$root/tessary")
fi

# The names asked for.
declare -A wanted=()
if [ -n "$only" ]; then
    IFS=',' read -r -a names <<< "$only"
    for n in "${names[@]}"; do wanted[$n]=1; done
fi

# picture NAME MOLECULE [tessary options...]: writes NAME.png of examples/MOLECULE with those settings. The
# list is gone through twice: first to check the names asked for (mode check), then to make them (mode make).
mode=check
declare -A unknown=()
picture() {
    local name=$1 molecule=$2
    shift 2
    case $mode in
        list) echo "$name"; return ;;
        check) unset "unknown[$name]"; return ;;
    esac
    [ -z "$only" ] || [ -n "${wanted[$name]:-}" ] || return 0
    local log
    if ! log=$("${run[@]}" "$root/examples/$molecule" --png "$out/$name.png" --size "$size" "$@" 2>&1); then
        echo "make_guide_pictures: $name failed:" >&2
        echo "$log" >&2
        exit 1
    fi
    echo "$out/$name.png"
}

pictures() {
    # Larger atoms, for the pictures about atoms and their colours: van der Waals radii at half size.
    large=(--set OXTESSARY_ATOM_RADIUS_MODE=4 --set OXTESSARY_RADIUS_SCALE=0.5)

    # Show
    picture show-all caffeine.mol --set OXTESSARY_DISPLAY=0
    picture show-atoms caffeine.mol --set OXTESSARY_DISPLAY=1
    picture show-bonds caffeine.mol --set OXTESSARY_DISPLAY=2

    # Show Hydrogen Atoms
    picture hydrogen-on caffeine.mol --set OXTESSARY_SHOW_HYDROGEN=true
    picture hydrogen-off caffeine.mol --set OXTESSARY_SHOW_HYDROGEN=false

    # Scale (Units per Angstrom): positions only, so the atoms drift apart while their size stays
    picture scale-60 caffeine.mol --set OXTESSARY_SCALE=60
    picture scale-100 caffeine.mol --set OXTESSARY_SCALE=100
    picture scale-200 caffeine.mol --set OXTESSARY_SCALE=200

    # X-Ray
    picture xray-off caffeine.mol "${large[@]}"
    picture xray-on caffeine.mol "${large[@]}" --set OXTESSARY_XRAY=true

    # Build As: the same picture from one object per atom and bond, and from one multi-instance object per
    # element and bond order (nuclei and X-Ray on, to show that they come through too)
    build=("${large[@]}" --set OXTESSARY_SHOW_NUCLEUS=true --set OXTESSARY_XRAY=true)
    picture build-objects caffeine.mol "${build[@]}" --set OXTESSARY_BUILD_AS=Objects
    picture build-instances caffeine.mol "${build[@]}" --set OXTESSARY_BUILD_AS=Instances

    # Atom Size, the five rules (Atom Radius 5 for the atomic number: 25 would make a carbon 150 units wide)
    picture size-atomic caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=0
    picture size-covalent caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=1
    picture size-atomic-number caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=2 --set OXTESSARY_ATOM_RADIUS=5
    picture size-same caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=3
    picture size-vdw caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=4

    # Radius Scale, on the van der Waals radii
    picture radius-scale-0.2 caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=4 --set OXTESSARY_RADIUS_SCALE=0.2
    picture radius-scale-0.4 caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=4 --set OXTESSARY_RADIUS_SCALE=0.4
    picture radius-scale-0.7 caffeine.mol --set OXTESSARY_ATOM_RADIUS_MODE=4 --set OXTESSARY_RADIUS_SCALE=0.7

    # Sphere Segments
    picture segments-6 benzene.mol --set OXTESSARY_ATOM_SEGMENTS=6
    picture segments-24 benzene.mol --set OXTESSARY_ATOM_SEGMENTS=24

    # Show Nucleus: the nucleus sits inside its atom, so the pictures turn X-Ray on to see it
    picture nucleus caffeine.mol "${large[@]}" --set OXTESSARY_SHOW_NUCLEUS=true --set OXTESSARY_XRAY=true
    picture nucleus-large caffeine.mol "${large[@]}" --set OXTESSARY_SHOW_NUCLEUS=true --set OXTESSARY_XRAY=true \
        --set OXTESSARY_NUCLEUS_SCALE=0.6 --set OXTESSARY_NUCLEUS_COLOR=1,0.8,0

    # Bonds by order, with their default colours
    picture bond-single ethanol.mol
    picture bond-double aspirin.mol
    picture bond-triple acetonitrile.mol
    picture bond-aromatic benzene.mol

    # Bond Radius and the thickness of double, aromatic and triple bonds
    picture bond-radius-1.5 aspirin.mol --set OXTESSARY_BOND_RADIUS=1.5
    picture bond-radius-6 aspirin.mol --set OXTESSARY_BOND_RADIUS=6
    picture bond-thickness-1 aspirin.mol --set OXTESSARY_DOUBLE_BOND_FACTOR=1

    # Bond Subdivision and Bond End Caps, with thick tubes and no atoms so the profile and the open ends show
    tubes=(--set OXTESSARY_DISPLAY=2 --set OXTESSARY_BOND_RADIUS=12)
    picture subdivision-0 acetonitrile.mol "${tubes[@]}" --set OXTESSARY_BOND_SUBDIVISION=0
    picture subdivision-2 acetonitrile.mol "${tubes[@]}" --set OXTESSARY_BOND_SUBDIVISION=2
    picture caps-on acetonitrile.mol "${tubes[@]}" --set OXTESSARY_BOND_CAPS=1

    # Color Atoms By: the element table, or one of the six presets
    picture color-elements caffeine.mol "${large[@]}" --set OXTESSARY_COLOR_SOURCE=0
    preset=0
    for p in warm mocha cool contrast pastel dusk; do
        picture "preset-$p" caffeine.mol "${large[@]}" --set OXTESSARY_COLOR_SOURCE=1 --set OXTESSARY_PRESET=$preset
        preset=$((preset + 1))
    done
    picture preset-edited caffeine.mol "${large[@]}" --set OXTESSARY_COLOR_SOURCE=1 --set OXTESSARY_PRESET=0 \
        --set OXTESSARY_CARBON_COLOR=0.2,0.6,0.2

    # Bond Colors
    picture bond-colors caffeine.mol --set OXTESSARY_SINGLE_BOND_COLOR=0.3,0.3,0.3 \
        --set OXTESSARY_DOUBLE_BOND_COLOR=1,0.8,0

    # Materials: by element, by bond order, for the nuclei
    picture material-element caffeine.mol "${large[@]}" --material O=1,0.8,0 --material N=0.6,0.2,0.8
    picture material-bond benzene.mol --material BD4=1,0.8,0
    picture material-nucleus caffeine.mol "${large[@]}" --set OXTESSARY_SHOW_NUCLEUS=true --set OXTESSARY_XRAY=true \
        --material NUC=1,0.2,0.2
}

if [ $list -eq 1 ]; then
    mode=list
    pictures
    exit 0
fi
for n in "${!wanted[@]}"; do unknown[$n]=1; done
pictures
if [ ${#unknown[@]} -gt 0 ]; then
    echo "make_guide_pictures: no picture named ${!unknown[*]} (--list shows the names)" >&2
    exit 2
fi
mkdir -p "$out"
mode=make
pictures
