# Shared by ./run, ./test and ./bench: installs what is missing, and builds.

game_packages=(
    g++ cmake ninja-build ccache mold pkg-config
    libsdl2-dev libsdl2-image-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
    libbullet-dev libglm-dev libfreetype-dev libfontconfig-dev libfribidi-dev libopenal-dev libsqlite3-dev
    libcurl4-openssl-dev libssl-dev ca-certificates libnanoflann-dev nlohmann-json3-dev libpugixml-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    fontconfig fonts-league-spartan fonts-dejavu-core
)

is_debian_12() {
    [ -r /etc/os-release ] && (. /etc/os-release && [ "$ID" = debian ] && [ "${VERSION_ID:-}" = 12 ])
}

# install_packages [PACKAGE...]: the game's packages and those that are named.
install_packages() {
    local wanted=("${game_packages[@]}" "$@") missing=() as_root=() package
    if ! is_debian_12; then
        echo "This is not Debian 12, so nothing is installed. The build needs what Debian calls: ${wanted[*]}" >&2
        return
    fi
    for package in "${wanted[@]}"; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    if [ "$(id -u)" != 0 ]; then
        # Sudo may ask for a password at a terminal; elsewhere, and where it refuses, root is told what to run.
        local refusal=
        if ! command -v sudo >/dev/null; then
            refusal="sudo, which is not here"
        elif ! sudo -n true 2>/dev/null && ! { [ -t 0 ] && sudo -v; }; then
            refusal="sudo, which this user may not use here"
        fi
        if [ -n "$refusal" ]; then
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Installing them needs root, or $refusal. As root, run:" >&2
            echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET]
build() {
    local folder=build
    [ "$1" = release ] || folder=build-$1
    [ -f "$root/$folder/build.ninja" ] || cmake -S "$root" --preset "$1" >&2
    cmake --build "$root/$folder" --parallel "$(nproc)" --target "${2:-all}" >&2
}
