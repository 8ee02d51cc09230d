#!/bin/sh
# pv27-run's outputs (ram.bin, the LCD picture) when they cannot be written: each keeps its old
# file byte for byte, and the run ends with one line on standard error and status 1. The failure
# comes from a file size limit (the signal it raises ignored) and, where a small file system can
# be mounted, from a full one.
#
#   RunOutputsFull.sh PV27_RUN ROM WORKDIR
set -u
tool=$1
rom=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" >&2
    exit 1
}

# check FOLDER LABEL LIMIT LINES OPTIONS...: runs the tool in FOLDER (ulimit -f LIMIT, or no limit
# for -) and checks that ram.bin and lcd.png kept their old bytes and that standard error has LINES
# lines (the picture's run also warns about the missing face.bmp and digits.bmp).
check() {
    folder=$1 label=$2 limit=$3 lines=$4
    shift 4
    # Standard error goes through a pipe: a file would be held to the limit too.
    {
        (
            cd "$folder" || exit 99
            trap '' XFSZ
            [ "$limit" = - ] || ulimit -f "$limit"
            exec "$tool" "$@"
        ) 2>&1 >/dev/null
        echo $? >"$work/status"
    } | cat >"$work/err"
    status=$(cat "$work/status")
    [ "$status" -eq 1 ] || fail "$label: status $status, expected 1"
    [ "$(wc -l <"$work/err")" -eq "$lines" ] || fail "$label: expected $lines lines on standard error"
    [ "$(cat "$folder/ram.bin")" = "old ram image" ] || fail "$label: ram.bin changed"
    [ "$(cat "$folder/lcd.png")" = "old picture" ] || fail "$label: lcd.png changed"
}

cp "$rom" "$work/rom.bin"
printf 'old ram image' >"$work/ram.bin"
printf 'old picture' >"$work/lcd.png"
check "$work" "size limit, --save-ram" 1 1 --ticks 3 --save-ram
grep -q "^pv27-run: Failed to save the file ram.bin: ." "$work/err" || fail "--save-ram: wrong message (the reason after the first line)"
check "$work" "size limit, --lcd png" 0 3 --ticks 3 --lcd png=lcd.png
grep -q "^pv27-run: cannot write .*lcd.png: File too large$" "$work/err" || fail "--lcd png: wrong message"
# The full disk first for the RAM image, which a buffered writer writes only when it closes the file.

disk=$work/disk
mkdir -p "$disk"
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
    echo "no small file system can be mounted here: the full-disk case is left out"
    exit 0
fi
trap 'umount "$disk"' EXIT
cp "$rom" "$disk/rom.bin"
printf 'old ram image' >"$disk/ram.bin"
printf 'old picture' >"$disk/lcd.png"
dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
dd if=/dev/zero of="$disk/filler2" bs=1 2>/dev/null
check "$disk" "full disk, --save-ram" - 1 --ticks 3 --save-ram
check "$disk" "full disk, --lcd png" - 3 --ticks 3 --lcd png=lcd.png
grep -q "No space left on device$" "$work/err" || fail "--lcd png on a full disk: wrong message"
echo "ok"
