#!/bin/sh
# make package's Debian package: built with CPack into a temporary folder, its fields checked, then
# unpacked with dpkg-deb; the unpacked programs run with a temporary HOME, offscreen:
# - pv27-run runs the installed firmware;
# - pv27 from a folder without a rom.bin creates and fills the user's folder and runs there;
# - the user's own files in that folder stay, a removed default comes back;
# - a folder named on the command line, or a current folder with a rom.bin, is used as it is.
# That pv27 ran in a folder shows in the ram.bin it writes there when SIGTERM closes it.
#
#   DebianPackage.sh BUILD_DIR WORK_DIR VERSION
set -eu
build=$1
work=$2
version=$3
rm -rf -- "$work"
mkdir -p -- "$work"
work=$(cd "$work" && pwd)
fail() {
    echo "debian_package: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/pv27_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work/out")"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = pv27 ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-freefont-ttf; do
    field Depends | grep -q "$dependency" || fail "Depends lacks $dependency: $(field Depends)"
done
[ -n "$(field Description)" ] || fail "no description"
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | grep -v '^\./usr/' && fail "files outside /usr"

root=$work/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
share=$root/usr/share/pv27

# pv27-run on the installed firmware: the demo's greeting lights the LCD.
"$bin/pv27-run" --help >/dev/null || fail "pv27-run --help failed"
"$bin/pv27-run" --dir "$share" --ticks 100 --lcd text >"$work/lcd.txt" || fail "pv27-run on the installed firmware failed"
grep -q '#' "$work/lcd.txt" || fail "the installed firmware lit no dot: $(cat "$work/lcd.txt")"

# Runs the unpacked pv27 in folder $1 with the arguments after it, waits until it has come up (it
# catches SIGTERM once its window is shown), closes it with SIGTERM and waits for its end.
run_pv27() {
    folder=$1
    shift
    (cd "$folder" && exec "$bin/pv27" "$@") >"$work/pv27.log" 2>&1 &
    pid=$!
    up=no
    tries=0
    while [ $tries -lt 300 ]; do
        caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
        if [ -z "$caught" ]; then
            break # ended already
        fi
        if [ $((0x$caught & 0x4000)) -ne 0 ]; then
            up=yes
            break
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ $up = no ]; then
        kill -KILL $pid 2>/dev/null || true
        wait $pid || true
        cat "$work/pv27.log" >&2
        fail "pv27 $* in $folder did not come up (did it wait on a warning box?)"
    fi
    kill -TERM $pid
    status=0
    wait $pid || status=$?
    [ $status -eq 0 ] || { cat "$work/pv27.log" >&2; fail "pv27 $* ended with status $status"; }
}

export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$work/elsewhere"
user=$HOME/.local/share/pv27

# First start from a folder without a rom.bin: the user's folder is made and filled.
run_pv27 "$work/elsewhere"
for f in rom.bin face.bmp digits.bmp pv27.ini; do
    cmp -s "$share/$f" "$user/$f" || fail "the user's folder did not get $f"
done
[ "$(wc -c <"$user/ram.bin")" -eq 2048 ] || fail "pv27 did not run in the user's folder (no ram.bin of 2048 bytes)"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "pv27 wrote into the folder it was started from"

# The user's own settings stay and are used (a 4096-byte RAM); a removed picture comes back.
printf '[Settings]\r\nRamSize=4096\r\n' >"$user/pv27.ini"
cp "$user/pv27.ini" "$work/my.ini"
rm "$user/face.bmp"
run_pv27 "$work/elsewhere"
cmp -s "$work/my.ini" "$user/pv27.ini" || fail "the user's pv27.ini was replaced"
cmp -s "$share/face.bmp" "$user/face.bmp" || fail "the removed face.bmp did not come back"
[ "$(wc -c <"$user/ram.bin")" -eq 4096 ] || fail "the user's own RamSize was not used"

# XDG_DATA_HOME moves the user's folder.
XDG_DATA_HOME=$work/data run_pv27 "$work/elsewhere"
[ -f "$work/data/pv27/ram.bin" ] && [ -f "$work/data/pv27/rom.bin" ] || fail "XDG_DATA_HOME/pv27 was not used"

# A named folder, and a current folder that holds a rom.bin, are used as they are: nothing is added.
for name in named current; do
    mkdir -p "$work/$name"
    for f in rom.bin face.bmp digits.bmp; do
        cp "$share/$f" "$work/$name/"
    done
done
rm -rf "$HOME/.local"
run_pv27 "$work/elsewhere" "$work/named"
run_pv27 "$work/current"
for name in named current; do
    [ -f "$work/$name/ram.bin" ] || fail "pv27 did not run in the $name folder"
    [ ! -e "$work/$name/pv27.ini" ] || fail "pv27 added a pv27.ini to the $name folder"
done
[ ! -e "$HOME/.local" ] || fail "the user's folder was made although a folder was given"

status=0
"$bin/pv27" "$work/no-such-folder" 2>"$work/err.txt" || status=$?
[ $status -eq 2 ] && grep -q 'cannot enter the folder' "$work/err.txt" || fail "a missing folder gave status $status: $(cat "$work/err.txt")"
echo "debian_package: $(basename "$deb") built, unpacked and run; its Depends: $(field Depends)"
