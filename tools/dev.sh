#!/usr/bin/env bash
# Set-up, build and run for developers and CI.
#   tools/dev.sh start   install what is missing, build and start Kitwright
#   tools/dev.sh test    install what is missing, build with sanitizers and run every test
#   tools/dev.sh fuzz    build the libFuzzer targets with clang and run each for a while
#   tools/dev.sh package install the packaging tools, then build a Release, install it into a
#                        temporary prefix, check every file with the validators and build the
#                        Debian package (tools/check-install.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ make qtbase5-dev qttools5-dev qttools5-dev-tools qtmultimedia5-dev
          libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
          ffmpeg fonts-wqy-microhei fonts-liberation2 xvfb xauth libxml2-utils python3-mido
          qttranslations5-l10n libarchive-dev libxml2-dev)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# What tools/check-install.sh runs: the desktop file and AppStream validators, the MIME database
# and its look-up (xdg-mime asks File::MimeInfo), man, and dpkg-shlibdeps for CPack.
PACKAGING_PACKAGES=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
                    man-db file dpkg-dev libxml2-utils python3 gzip)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Some system packages are missing. Install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
start)
    install_missing "${PACKAGES[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_BUILD_TESTS=OFF >/dev/null
    cmake --build build -j "$jobs"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found: starting Kitwright under xvfb-run (a virtual screen you cannot see)."
        exec xvfb-run -a build/app/kitwright
    fi
    exec build/app/kitwright
    ;;
test)
    install_missing "${PACKAGES[@]}"
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKW_WERROR=ON -DKW_SANITIZE=ON >/dev/null
    cmake --build build-test -j "$jobs"
    cd build-test && ctest --output-on-failure -j "$jobs"
    ;;
fuzz)
    install_missing "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    seconds=${2:-60}
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_FUZZ=ON -DKW_BUILD_TESTS=OFF \
          -DKW_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build-fuzz -j "$jobs" --target kw-fuzz-all
    for fuzzer in build-fuzz/fuzzers/fuzz-*; do
        [ -x "$fuzzer" ] || continue
        name=$(basename "$fuzzer")
        corpus="build-fuzz/corpus/$name"
        mkdir -p "$corpus"
        echo "Fuzzing $name for $seconds seconds"
        mkdir -p "build-fuzz/seeds/${name#fuzz-}"
        "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" \
            "build-fuzz/seeds/${name#fuzz-}"
    done
    ;;
package)
    install_missing "${PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
    exec tools/check-install.sh build-release
    ;;
*)
    echo "Usage: tools/dev.sh start|test|fuzz [seconds]|package" >&2
    exit 2
    ;;
esac
