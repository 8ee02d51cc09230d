#!/bin/sh
# pv27-run --trace on the demo firmware: two runs with the same input give the same trace, so
# that diff finds where two runs part; the lines have their columns and name calls and data
# through rom.sym; --trace-limit ends the trace with a last line; bad options and a file that cannot be
# written whole (the old one stays) end in one line on standard error.
#
#   RunTrace.sh PV27_RUN ROM SYMBOLS WORKDIR
set -u
tool=$1
rom=$2
symbols=$3
work=$4
rm -rf "$work"
mkdir -p "$work/run"
cp "$rom" "$work/run/rom.bin"
cp "$symbols" "$work/run/rom.sym"
. "$(dirname "$0")/Checks.sh"

# run STATUS ARGS...: runs the tool in the run folder, standard error into $work/err.
run() { run_in run "$@"; }

input="--ticks 40 --type 12+3@5"
run 0 $input --trace ../first.txt
run 0 $input --trace ../second.txt
cmp -s "$work/first.txt" "$work/second.txt" || fail "two runs with the same input traced differently"
lines=$(wc -l <"$work/first.txt")
[ "$lines" -gt 1000 ] || fail "only $lines lines traced"
# Typing one key more makes the traces part after the first key: diff finds it.
run 0 --ticks 40 --type 13+3@5 --trace ../third.txt
cmp -s "$work/first.txt" "$work/third.txt" && fail "another key gave the same trace"

first=$(head -n 1 "$work/first.txt")
case "$first" in
"0108: 15C6 2800       mov   #2800,sp             r0=0000 r1=0000 r2=0000 r3=0000 r4=0000 r5=0000 sp=2800 pc=010C psw=0000 -----") ;;
*) fail "first line: $first" ;;
esac
grep -q "^0112: 09F7 0082       jsr   pc,init_state " "$work/first.txt" || fail "the call is not named through rom.sym"
# So is the data a relative operand reaches.
grep -q " mov   held_pattern,r1 " "$work/first.txt" || fail "the data address is not named through rom.sym"
# Every line ends with the flags after the registers.
grep -vq ' psw=[0-9A-F]\{4\} [T-][N-][Z-][V-][C-]$' "$work/first.txt" && fail "a line without registers and flags"

# Without rom.sym the targets are addresses.
mv "$work/run/rom.sym" "$work/run/saved.sym"
run 0 --ticks 2 --trace ../plain.txt
grep -q "^0112: 09F7 0082       jsr   pc,0198 " "$work/plain.txt" || fail "no address without symbols"
# A malformed rom.sym is read as far as it goes, with one warning.
printf '0198 init_state\nnonsense\n' >"$work/run/rom.sym"
run 0 --ticks 2 --trace ../partly.txt
grep -q "jsr   pc,init_state " "$work/partly.txt" || fail "the good line of a malformed rom.sym was not used"
grep -q "^pv27-run: The symbol file rom.sym has 1 malformed line, which was skipped.$" "$work/err" ||
    fail "no warning about the malformed line: $(cat "$work/err")"
mv "$work/run/saved.sym" "$work/run/rom.sym"

# The limit: exactly so many lines, then one that says so; the run itself goes on to its end.
run 0 $input --trace ../limited.txt --trace-limit 100 --state json
[ "$(wc -l <"$work/limited.txt")" -eq 101 ] || fail "--trace-limit 100 gave $(wc -l <"$work/limited.txt") lines"
[ "$(tail -n 1 "$work/limited.txt")" = "; the trace stops here: its limit of 100 lines is reached" ] ||
    fail "no last line about the limit"
[ "$(head -n 100 "$work/first.txt")" = "$(head -n 100 "$work/limited.txt")" ] || fail "the limited trace differs"
grep -q "the trace stopped at its limit of 100 lines" "$work/err" || fail "no note on standard error"

# Bad options and files.
run 2 --ticks 5 --trace-limit 10
grep -q "^pv27-run: --trace-limit needs --trace FILE$" "$work/err" || fail "--trace-limit alone: $(cat "$work/err")"
run 2 --ticks 5 --trace ../x.txt --trace-limit 0
run 2 --ticks 5 --trace ../x.txt --trace-limit 1O
run 2 --ticks 5 --trace no-such-folder/trace.txt
grep -q "^pv27-run: --trace: cannot write " "$work/err" || fail "unwritable trace: $(cat "$work/err")"

# A trace that cannot be written whole keeps the old file and ends with status 1.
printf 'old trace' >"$work/old.txt"
{
    (
        cd "$work/run" || exit 99
        trap '' XFSZ
        ulimit -f 8
        exec "$tool" $input --trace ../old.txt
    ) 2>&1 >/dev/null
    echo $? >"$work/status"
} | cat >"$work/err"
[ "$(cat "$work/status")" -eq 1 ] || fail "a trace too large for the file size limit: status $(cat "$work/status")"
[ "$(cat "$work/old.txt")" = "old trace" ] || fail "the old trace file changed"
grep -q "^pv27-run: cannot write .*old.txt" "$work/err" || fail "no message about the trace: $(cat "$work/err")"

finish "pv27-run --trace"
