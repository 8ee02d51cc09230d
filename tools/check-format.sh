#!/bin/sh
# Checks that every C++ source and header of the project is laid out as .clang-format says, and
# names the command that fixes it. With --fix, formats them in place instead.
#
#   tools/check-format.sh [--fix]
#
# Layouts differ between clang-format versions: the project's is the one of Debian 12 (14).
set -eu
cd "$(dirname "$0")/.."

formatter=
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then
        formatter=$candidate
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "check-format: clang-format is not installed (apt install clang-format)" >&2
    exit 2
fi

[ -f .clang-format ] || { echo "check-format: no .clang-format at the top of the tree" >&2; exit 2; }

# The files git tracks, or every one in a tree without git; build folders are never looked at.
list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- '*.cpp' '*.h'
    else
        find . \( -path './build*' -o -path './run' -o -name .git -o -name node_modules \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort
    fi
}

if [ "${1-}" = "--fix" ]; then
    list_files | xargs "$formatter" --style=file -i
    echo "check-format: formatted $(list_files | wc -l) files with $formatter"
    exit 0
fi

# clang-format --dry-run names each place to change as FILE:LINE:COLUMN: warning: ...; anything
# else it says (a bad .clang-format, a file it cannot read) is shown as it is.
status=0
report=$(list_files | xargs "$formatter" --style=file --dry-run 2>&1) || status=$?
changes=$(echo "$report" | grep ': warning: code should be clang-formatted' || true)
if [ -n "$changes" ]; then
    echo "$changes" | cut -d: -f1 | sort | uniq -c | sed 's/^ *\([0-9]*\) \(.*\)/\2: \1 lines to change/' >&2
    echo "check-format: these files are not laid out as .clang-format says; fix them with" >&2
    echo "    make format      (or: tools/check-format.sh --fix)" >&2
    exit 1
fi
if [ $status -ne 0 ] || [ -n "$report" ]; then
    echo "$report" | head -n 8 >&2 # the same complaint comes once per file
    echo "check-format: $formatter failed (status $status)" >&2
    exit 2
fi
echo "check-format: $(list_files | wc -l) files laid out as .clang-format says"
