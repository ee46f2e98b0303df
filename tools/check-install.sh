#!/usr/bin/env bash
# Checks what a user and a packager get: a Release build installed into a temporary prefix holds
# every file, the desktop files pass their validators, the file type recognises a content file
# by name and by its header, the manual pages render, and the Debian package builds and lists
# the programs. Run by `tools/dev.sh package` (CI calls that), which installs the tools first.
#   tools/check-install.sh [BUILD_DIR]    (default build-release; KW_JOBS=N limits the build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-release}
app_id=io.github.kitwright.Kitwright
jobs=${KW_JOBS:-$(nproc 2>/dev/null || echo 2)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

pass() { echo "ok   $*"; }
fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}
# check DESCRIPTION COMMAND...: runs the command, its output shown only when it fails.
check() {
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then
        pass "$what"
    else
        fail "$what"
        printf '%s\n' "$out" | sed 's/^/     /' >&2
    fi
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF \
      >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null

# Every file of the install tree.
expected=(
    bin/kitwright
    bin/kitwright-cli
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/mime/packages/$app_id.xml
    share/man/man1/kitwright.1.gz
    share/man/man1/kitwright-cli.1.gz
)
for side in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${side}x${side}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
    if [ -s "$prefix/$f" ]; then pass "installed $f"; else fail "missing $f"; fi
done
for side in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${side}x${side}/apps/$app_id.png
    [ -s "$icon" ] || continue
    if file -b "$icon" | grep -q "PNG image data, $side x $side,"; then
        pass "icon of $side pixels"
    else
        fail "icon $icon is $(file -b "$icon")"
    fi
done

# The validators.
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$app_id.desktop"
check "appstreamcli validate --no-net" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
check "xmllint on the MIME type" xmllint --noout "$prefix/share/mime/packages/$app_id.xml"

# A small but complete content file (header, directory, PARA, INTE, SKIT with one user kit,
# MIDI and SOUN tables, checksum), written byte by byte.
python3 - "$work/sample.pcdx" <<'EOF'
import struct, sys

def chunk(tag, body):
    return tag + struct.pack('<I', 8 + len(body)) + body

para = chunk(b'PARA', bytes(8))
inte = chunk(b'INTE', struct.pack('<HH', 0, 0) + b'\xff' * 18 + bytes(2))
kit = b'Rock'.ljust(13, b'\0') + struct.pack('<I', 0) + bytes(143)
pads = b''.join(struct.pack('<HBHBH', 0xFFFF, 0, 0xFFFF, 0, 0xFFFF) + bytes(72) for _ in range(15))
skit = chunk(b'SKIT', struct.pack('<BBBBHH', 0, 1, 160, 80, 55, 0) + bytes([5, 8, 15]) + bytes(5)
             + b'\xff' * 55 + kit + pads)
midi = chunk(b'MIDI', struct.pack('<HIH', 0, 0, 0))
soun = chunk(b'SOUN', struct.pack('<HIH', 0, 0, 0))
tags = [b'PARA', b'INTE', b'SKIT', b'MIDI', b'SOUN']
at = 16 + 16 + 8 * len(tags)
entries = b''
for tag, body in zip(tags, [para, inte, skit, midi, soun]):
    entries += tag + struct.pack('<I', at)
    at += len(body)
inde = b'INDE' + struct.pack('<IHIH', 16 + len(entries), len(tags), 0, 0) + entries
data = bytearray(struct.pack('<IHHII', 0x15900CF1, 0x7E32, 1, 0, 0) + inde + para + inte + skit
                 + midi + soun)
padded = data + bytes(-len(data) % 4)
total = sum(struct.unpack('<%dI' % (len(padded) // 4), padded)) & 0xFFFFFFFF
data[12:16] = struct.pack('<I', ~total & 0xFFFFFFFF)
open(sys.argv[1], 'wb').write(data)
EOF
cp "$work/sample.pcdx" "$work/sample-without-extension"
printf 'RIFF\0\0\0\0WAVEfmt ' >"$work/other-without-extension"
check "the installed kitwright-cli reads the sample content file" \
    "$prefix/bin/kitwright-cli" info "$work/sample.pcdx"
# The command line loads Qt Core only: Qt Gui, with OpenGL, X11 and the font libraries behind it,
# took half of its start-up time.
check "kitwright-cli needs no Qt Gui" \
    sh -c "! objdump -p '$prefix/bin/kitwright-cli' | grep -q 'NEEDED.*libQt5Gui'"

# The file type, looked up in the installed database only (the user's own one left out).
check "update-mime-database" update-mime-database "$prefix/share/mime"
check "update-desktop-database" update-desktop-database "$prefix/share/applications"
mime_env=(env XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$work/empty" XDG_CONFIG_HOME="$work/empty")
for f in sample.pcdx sample-without-extension; do
    got=$("${mime_env[@]}" xdg-mime query filetype "$work/$f" 2>/dev/null || true)
    if [ "$got" = application/x-pcdx ]; then
        pass "xdg-mime: $f is application/x-pcdx"
    else
        fail "xdg-mime: $f is '$got', not application/x-pcdx"
    fi
done
got=$("${mime_env[@]}" xdg-mime query filetype "$work/other-without-extension" 2>/dev/null || true)
if [ "$got" != application/x-pcdx ]; then
    pass "xdg-mime: another file is not taken for a content file ($got)"
else
    fail "xdg-mime: a file that is not a content file is application/x-pcdx"
fi
got=$("${mime_env[@]}" xdg-mime query default application/x-pcdx 2>/dev/null || true)
if [ "$got" = "$app_id.desktop" ]; then
    pass "content files open with $app_id.desktop"
else
    fail "content files open with '$got'"
fi

# The manual pages render without warnings.
for page in kitwright kitwright-cli; do
    warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    if [ -z "$warnings" ] && MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" |
        grep -q "^NAME"; then
        pass "man -l $page.1.gz"
    else
        fail "man -l $page.1.gz: $warnings"
    fi
done

# The installed programs answer without a display, and the window opens a content file. One
# version everywhere: the one of CMakeLists.txt's project().
version=$(sed -n 's/^project(Kitwright VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
check "kitwright --version is $version" sh -c "env -u DISPLAY '$prefix/bin/kitwright' --version | grep -qx 'kitwright $version'"
check "kitwright-cli --version is $version" sh -c "'$prefix/bin/kitwright-cli' --version | grep -qx 'kitwright-cli $version'"
for page in kitwright kitwright-cli; do
    check "$page.1 is of Kitwright $version" sh -c "zcat '$prefix/share/man/man1/$page.1.gz' | head -1 | grep -qF '\"Kitwright $version\"'"
done
check "the AppStream release is $version" \
    grep -qF "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml"
status=0
env -u DISPLAY "$prefix/bin/kitwright" --no-such-option >/dev/null 2>&1 || status=$?
if [ "$status" -eq 2 ]; then pass "kitwright --no-such-option exits 2"; else fail "kitwright --no-such-option exits $status"; fi
status=0
XDG_DATA_HOME=$work/home QT_QPA_PLATFORM=offscreen QT_GSTREAMER_PLAYBIN_AUDIOSINK=fakesink \
    timeout 5 "$prefix/bin/kitwright" "$work/sample.pcdx" >/dev/null 2>&1 || status=$?
if [ "$status" -eq 124 ]; then pass "kitwright FILE.pcdx starts and runs"; else fail "kitwright FILE.pcdx ended with $status"; fi

# The Debian package.
rm -f "$build"/kitwright_*.deb
if cpack_out=$(cd "$build" && cpack -G DEB 2>&1); then
    deb=$(ls "$build"/kitwright_*.deb)
    pass "cpack -G DEB: $(basename "$deb")"
    case $(basename "$deb") in
    "kitwright_${version}_"*.deb) pass "the package is of version $version" ;;
    *) fail "the package $(basename "$deb") is not of version $version" ;;
    esac
    contents=$(dpkg-deb --contents "$deb")
    for f in "${expected[@]}"; do
        if grep -q " \./usr/$f\$" <<<"$contents"; then pass "package holds /usr/$f"; else fail "package lacks /usr/$f"; fi
    done
    for field in Maintainer Description Depends; do
        if [ -n "$(dpkg-deb -f "$deb" "$field")" ]; then pass "package field $field"; else fail "package field $field is empty"; fi
    done
    for dep in libqt5multimedia5-plugins gstreamer1.0-plugins-good ffmpeg fonts-liberation2 libqt5widgets5; do
        if dpkg-deb -f "$deb" Depends | grep -q "$dep"; then pass "package depends on $dep"; else fail "package does not depend on $dep"; fi
    done
    # Every dependency can be had from the archive (needs the package lists).
    if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        check "apt-get install --simulate of the package" apt-get install -s -qq "$(realpath "$deb")"
    fi
else
    fail "cpack -G DEB"
    printf '%s\n' "$cpack_out" | sed 's/^/     /' >&2
fi

if [ "$failures" -ne 0 ]; then
    echo "check-install: $failures check(s) failed" >&2
    exit 1
fi
echo "check-install: every check passed"
