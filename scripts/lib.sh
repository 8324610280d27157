# Shared by the scripts in this folder: installing packages and building.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_packages=(g++ cmake ninja-build ccache mold pkg-config libfmt-dev qt6-base-dev qt6-qpa-plugins libgl-dev
                libeigen3-dev libalglib-dev libsqlite3-dev libgtest-dev libgmock-dev fonts-dejavu-core xdg-utils
                libxlsxwriter-dev libzip-dev libpugixml-dev libgsf-1-dev nettle-dev)
# The tests of work cut short on a drive that keeps no modes mount an exFAT image through FUSE.
test_packages=(exfat-fuse exfatprogs)

# install PACKAGE ...: installs those that are missing.
install() {
    local missing=() package as_root=()
    for package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build TREE TARGET [CMAKE OPTION ...]
build() {
    local tree=$root/$1 target=$2
    shift 2
    install "${build_packages[@]}"
    cmake -S "$root" -B "$tree" -G Ninja --log-level=WARNING "$@"
    cmake --build "$tree" --target "$target"
}
