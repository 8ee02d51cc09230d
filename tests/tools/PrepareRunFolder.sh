#!/bin/sh
# make run's preparation of the run folder: the build's files arrive, ours from an older build are
# updated, and the user's own rom.bin, pictures, pv27.ini and ram.bin are never replaced.
#   PrepareRunFolder.sh PATH/TO/prepare-run-folder.sh
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/Checks.sh"

# expect FILE TEXT: FILE holds exactly TEXT.
expect() {
    if [ ! -f "$1" ]; then
        fail "$1 is missing"
    elif [ "$(cat "$1")" != "$2" ]; then
        fail "$1 holds '$(cat "$1")', expected '$2'"
    fi
}

prepare() {
    "$script" "$work/run" "$work/build" "$work/assets" >"$work/output" 2>&1 || fail "the script failed: $(cat "$work/output")"
}

mkdir -p "$work/build" "$work/assets"
echo "rom 1" >"$work/build/rom.bin"
echo "face 1" >"$work/build/face.bmp"
echo "digits 1" >"$work/build/digits.bmp"
echo "ini 1" >"$work/assets/pv27.ini"
echo "assets rom" >"$work/assets/rom.bin" # the build's own comes first

# A fresh folder gets everything; no ram.bin appears.
prepare
expect "$work/run/rom.bin" "rom 1"
expect "$work/run/face.bmp" "face 1"
expect "$work/run/digits.bmp" "digits 1"
expect "$work/run/pv27.ini" "ini 1"
[ ! -e "$work/run/ram.bin" ] || fail "ram.bin was created"

# A newer build replaces our older files; the user's ram.bin and pv27.ini stay.
echo "my ram" >"$work/run/ram.bin"
echo "my settings" >"$work/run/pv27.ini"
echo "rom 2" >"$work/build/rom.bin"
echo "face 2" >"$work/build/face.bmp"
echo "ini 2" >"$work/assets/pv27.ini"
prepare
expect "$work/run/rom.bin" "rom 2"
expect "$work/run/face.bmp" "face 2"
expect "$work/run/digits.bmp" "digits 1"
expect "$work/run/ram.bin" "my ram"
expect "$work/run/pv27.ini" "my settings"

# The user's own rom.bin stays, however new the build's is, and later runs keep it too.
echo "my own rom" >"$work/run/rom.bin"
touch -d '2000-01-01' "$work/run/rom.bin"
echo "rom 3" >"$work/build/rom.bin"
prepare
expect "$work/run/rom.bin" "my own rom"
grep -q "keeping your own" "$work/output" || fail "no note that the user's rom.bin was kept"
echo "rom 4" >"$work/build/rom.bin"
prepare
expect "$work/run/rom.bin" "my own rom"
# Once the user removes it, the build's arrives again and is ours from then on.
rm "$work/run/rom.bin"
prepare
expect "$work/run/rom.bin" "rom 4"
echo "rom 5" >"$work/build/rom.bin"
prepare
expect "$work/run/rom.bin" "rom 5"

# A folder from before the record was kept: files we cannot tell as ours are kept.
rm "$work/run/.pv27-installed"
echo "rom 6" >"$work/build/rom.bin"
prepare
expect "$work/run/rom.bin" "rom 5"
expect "$work/run/face.bmp" "face 2"

# A missing build output falls back to assets/; a file missing from both is reported, no failure.
rm -r "$work/run" "$work/build/rom.bin" "$work/build/digits.bmp"
prepare
expect "$work/run/rom.bin" "assets rom"
[ ! -e "$work/run/digits.bmp" ] || fail "digits.bmp came from nowhere"
grep -q "no digits.bmp" "$work/output" || fail "no note about the missing digits.bmp"

# Names with spaces in the folders are no trouble.
mkdir -p "$work/with space/build"
echo "spaced rom" >"$work/with space/build/rom.bin"
"$script" "$work/with space/run" "$work/with space/build" "$work/assets" >/dev/null 2>&1 || fail "spaces"
expect "$work/with space/run/rom.bin" "spaced rom"

# rom.sym comes with the build's rom.bin and is updated with it; beside the user's own rom.bin ours
# goes (it would name the wrong code) and theirs stays.
rm -rf "$work/run"
echo "rom 7" >"$work/build/rom.bin"
echo "sym 7" >"$work/build/rom.sym"
prepare
expect "$work/run/rom.sym" "sym 7"
echo "rom 8" >"$work/build/rom.bin"
echo "sym 8" >"$work/build/rom.sym"
prepare
expect "$work/run/rom.sym" "sym 8"
echo "my own rom" >"$work/run/rom.bin"
prepare
[ ! -e "$work/run/rom.sym" ] || fail "the build's rom.sym stayed beside the user's own rom.bin"
echo "my symbols" >"$work/run/rom.sym"
prepare
expect "$work/run/rom.sym" "my symbols"
rm "$work/run/rom.bin"
prepare
expect "$work/run/rom.bin" "rom 8"
expect "$work/run/rom.sym" "my symbols"

finish prepare-run-folder
