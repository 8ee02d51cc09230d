#!/bin/sh
# cmake --install into a temporary prefix, and with DESTDIR as packagers do: the tree holds exactly
# the programs, the default files, the desktop entry, the icons and the man pages, all usable.
#
#   InstallTree.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf -- "$work"
mkdir -p -- "$work"
fail() {
    echo "install_tree: $*" >&2
    exit 1
}

expected_files() {
    for f in bin/pv27 bin/pv27-as bin/pv27-dis bin/pv27-run bin/pv27-dap \
        share/pv27/rom.bin share/pv27/face.bmp share/pv27/digits.bmp share/pv27/pv27.ini \
        share/applications/pv27.desktop share/doc/pv27/copyright \
        share/doc/pv27/firmware.md share/doc/pv27/examples/skeleton.s; do
        echo "$f"
    done
    [ -f "$build/assets/rom.sym" ] && echo share/pv27/rom.sym
    for size in 16 22 24 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x$size/apps/pv27.png"
    done
    for page in pv27 pv27-as pv27-dis pv27-run pv27-dap; do
        echo "share/man/man1/$page.1.gz"
    done
}

# A PNG's width and height, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

check_tree() {
    root=$1
    (cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/found"
    expected_files | sort >"$work/expected"
    diff -u "$work/expected" "$work/found" >&2 || fail "$root does not hold the expected files (- missing, + extra)"
    for p in pv27 pv27-as pv27-dis pv27-run pv27-dap; do
        [ -x "$root/bin/$p" ] || fail "$root/bin/$p is not executable"
    done
    for f in rom.bin face.bmp digits.bmp; do
        cmp -s "$build/assets/$f" "$root/share/pv27/$f" || fail "share/pv27/$f is not the build's"
    done
    grep -qx 'Exec=pv27' "$root/share/applications/pv27.desktop" || fail "the desktop entry does not start pv27"
    grep -qx 'Icon=pv27' "$root/share/applications/pv27.desktop" || fail "the desktop entry names no icon pv27"
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$root/share/applications/pv27.desktop" >&2 || fail "the desktop entry is not valid"
    fi
    for size in 16 22 24 32 48 64 128 256; do
        got=$(png_size "$root/share/icons/hicolor/${size}x$size/apps/pv27.png")
        [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
    done
    for page in pv27 pv27-as pv27-dis pv27-run pv27-dap; do
        gzip -dc "$root/share/man/man1/$page.1.gz" >"$work/$page.1" || fail "$page.1.gz is not gzip"
        grep -q "^\.TH $(echo "$page" | tr a-z A-Z) 1" "$work/$page.1" || fail "$page.1 has no title line"
        if grep -q '@[A-Z_]*@' "$work/$page.1"; then fail "$page.1 keeps an unreplaced @NAME@"; fi
        if command -v man >/dev/null 2>&1; then
            warnings=$(MANWIDTH=80 man --warnings -l "$work/$page.1" 2>&1 >/dev/null) || fail "man cannot show $page.1"
            [ -z "$warnings" ] || fail "$page.1: $warnings"
        fi
    done
    "$root/bin/pv27" --version | grep -q '^pv27 [0-9]' || fail "the installed pv27 --version says no version"
    "$root/bin/pv27-as" --help >/dev/null || fail "the installed pv27-as does not run"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
check_tree "$work/prefix"

# A package build installs into a staging folder: DESTDIR in front of the prefix, nothing outside.
DESTDIR=$work/stage cmake --install "$build" --prefix /usr --strip >"$work/stage.log" 2>&1 || { cat "$work/stage.log" >&2; fail "cmake --install with DESTDIR failed"; }
[ "$(ls -A "$work/stage")" = usr ] || fail "DESTDIR holds more than usr: $(ls -A "$work/stage")"
check_tree "$work/stage/usr"
echo "install_tree: $(expected_files | wc -l) files installed and checked, with a prefix and with DESTDIR"
