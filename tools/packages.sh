# Sourced by ./tessary and ./run-tests: makes sure the Debian packages the build needs are installed.
# Installs them when run as root; otherwise prints the exact command and stops.

tessary_packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libtiff-dev
                  libtinygltf-dev libpng-dev zlib1g-dev libcli11-dev nlohmann-json3-dev)
# What the check against a real Cinema 4D SDK needs besides clang (tools/check-real-sdk.sh).
tessary_sdk_packages=(ninja-build python3 clang binutils)

tessary_ensure_packages() {
    local wanted=("$@") missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing Debian packages: ${missing[*]}" >&2
    apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

# Node.js with npm runs the glTF validator; a machine may already have both from elsewhere than Debian.
tessary_ensure_node() {
    command -v node >/dev/null && command -v npm >/dev/null && return 0
    tessary_ensure_packages nodejs npm
}
