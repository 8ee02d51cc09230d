#!/bin/sh
# Prepares the folder the emulator runs in (make run): RUN_FOLDER gets the firmware image and the
# pictures the build made, and the default settings, without ever losing a file of the user's.
#
#   prepare-run-folder.sh RUN_FOLDER BUILD_ASSETS SOURCE_ASSETS
#
# - rom.bin, face.bmp, digits.bmp come from BUILD_ASSETS (else SOURCE_ASSETS). One is copied when it
#   is absent from RUN_FOLDER, or replaced when the file there is still the one we put there: its
#   checksum equals the one recorded in RUN_FOLDER/.pv27-installed. A file the user put there
#   (any other content) is kept.
# - rom.sym, the names of the build's firmware for the debug window, comes from BUILD_ASSETS by the
#   same rule, but only while rom.bin is the build's too.
# - pv27.ini comes from SOURCE_ASSETS only when absent: once there, it is the user's.
# - ram.bin is the device's own memory, the user's data: never touched.
set -eu

if [ $# -ne 3 ]; then
    echo "usage: $0 RUN_FOLDER BUILD_ASSETS SOURCE_ASSETS" >&2
    exit 2
fi
run=$1
built=$2
assets=$3
manifest=$run/.pv27-installed

mkdir -p -- "$run"

checksum() {
    sha256sum -- "$1" | cut -d ' ' -f 1
}

# The checksum recorded for a file name, or nothing.
recorded() {
    [ -f "$manifest" ] || return 0
    while read -r sum name; do
        if [ "$name" = "$1" ]; then
            echo "$sum"
            return 0
        fi
    done <"$manifest"
}

# Records a checksum for a file name, replacing the old line; the manifest is replaced whole.
record() {
    new=$manifest.new
    : >"$new"
    if [ -f "$manifest" ]; then
        while read -r sum name; do
            [ "$name" = "$1" ] || echo "$sum  $name" >>"$new"
        done <"$manifest"
    fi
    echo "$2  $1" >>"$new"
    mv -f -- "$new" "$manifest"
}

# Copies through a temporary file in the run folder, so that an interrupted copy leaves no half file.
install_file() {
    tmp=$run/.$2.new
    cp -- "$1" "$tmp"
    mv -f -- "$tmp" "$run/$2"
}

# Brings the file source to RUN_FOLDER/name: copied when absent, replaced when still ours; a file of
# the user's stays. Returns 1 when the run folder keeps a file of the user's (or something odd).
place() {
    source=$1
    name=$2
    wanted=$(checksum "$source")
    target=$run/$name
    if [ ! -e "$target" ] && [ ! -L "$target" ]; then
        install_file "$source" "$name"
        record "$name" "$wanted"
        return 0
    fi
    if [ ! -f "$target" ]; then
        echo "prepare-run-folder: $target is not a plain file; left as it is" >&2
        return 1
    fi
    present=$(checksum "$target")
    if [ "$present" = "$wanted" ]; then
        record "$name" "$wanted" # already what the build made, whoever put it there
    elif [ "$present" = "$(recorded "$name")" ]; then
        install_file "$source" "$name"
        record "$name" "$wanted"
    else
        echo "prepare-run-folder: keeping your own $target (remove it to get the one the build made)"
        return 1
    fi
}

own_rom=
for name in rom.bin face.bmp digits.bmp; do
    source=
    for folder in "$built" "$assets"; do
        if [ -f "$folder/$name" ]; then
            source=$folder/$name
            break
        fi
    done
    if [ -z "$source" ]; then
        echo "prepare-run-folder: no $name in $built or $assets; the emulator will warn about it" >&2
        [ "$name" != rom.bin ] || own_rom=yes
        continue
    fi
    if ! place "$source" "$name" && [ "$name" = rom.bin ]; then
        own_rom=yes
    fi
done

# rom.sym names the addresses of the build's rom.bin, so it comes only with that rom.bin. Beside a
# rom.bin of the user's, a rom.sym we put there would name the wrong code: it goes, theirs stays.
if [ -f "$built/rom.sym" ] && [ -z "$own_rom" ]; then
    place "$built/rom.sym" rom.sym || true
elif [ -f "$run/rom.sym" ] && [ ! -L "$run/rom.sym" ] && [ "$(checksum "$run/rom.sym")" = "$(recorded rom.sym)" ]; then
    rm -f -- "$run/rom.sym"
    echo "prepare-run-folder: removed the build's rom.sym, which does not belong to your own rom.bin"
fi

if [ ! -e "$run/pv27.ini" ] && [ ! -L "$run/pv27.ini" ] && [ -f "$assets/pv27.ini" ]; then
    install_file "$assets/pv27.ini" pv27.ini
fi
