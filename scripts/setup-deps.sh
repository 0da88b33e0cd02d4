#!/usr/bin/env bash
# Installs the Debian packages the project needs beyond a compiler, CMake,
# Ninja, GoogleTest and Google Benchmark. Does nothing when every package is
# already installed. Needs root (or sudo) only when something is missing.
#
#   scripts/setup-deps.sh          the build and the import tool
#   scripts/setup-deps.sh --all    also the tests, the screen, the packages
#                                  and the docs (what CI runs)
#
# Package groups, one line each, so a change names what it needs and why.
set -euo pipefail

all=false
for arg in "$@"; do
    case "$arg" in
        --all) all=true ;;
        -h | --help)
            sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "setup-deps: unknown argument '$arg' (only --all)" >&2
            exit 2
            ;;
    esac
done

packages=(
    # the import tool: reprojection and its command line
    libproj-dev proj-data libcli11-dev
    # the import tool's check --json
    nlohmann-json3-dev
)
if $all; then
    packages+=(
        # independent readers and writers used by tests and fixture scripts
        shapelib libshp-dev gdal-bin python3 python3-pyshp python3-dbf python3-lxml libxml2-utils proj-bin
        # real shapefiles of every type, used as fixtures
        golang-github-jonas-p-go-shp-dev
        # the screen presenter and its tests under a virtual display
        libfltk1.3-dev xvfb xauth xdotool x11-apps imagemagick openbox xclip x11-utils
        # packaging and documentation
        pkg-config help2man groff-base doxygen dpkg-dev fakeroot file
    )
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup-deps: installing ${missing[*]}" >&2
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
