#!/bin/sh
# pv27-run as a test runner, flag by flag through the built program: a table of cases, each a run
# with its exit status and a text that standard output and one that standard error must hold, then
# the cases that need files of their own (ram.bin, --expect, pictures).
#
# runner/runner.s, assembled here, counts its starts in the RAM word boots (kept in ram.bin), takes
# one EMT at key_seen's predecessor, then keeps the pattern of each key pressed in last_key and
# counts the presses, and waits in HALT mode after HALT. firmware/rom.bin shows the keyboard port
# in cell 0 of the LCD.
#
#   RunnerChecks.sh PV27_RUN PV27_AS SOURCE_DIR WORKDIR
set -u
set -f # the arguments of the table are words, never patterns
tool=$1
as=$2
source=$3
work=$4
rm -rf "$work"
mkdir -p "$work/run" "$work/lcd" "$work/wait"
"$as" "$source/runner/runner.s" -o "$work/run/rom.bin" --symbols "$work/run/rom.sym" || exit 1
cp "$source/firmware/rom.bin" "$work/lcd/rom.bin"
# A firmware that only waits, for --stop-on wait.
printf '.radix 16\n.org 0\n.word 108, 0\n.org 108\nwait\nbr .\n' >"$work/wait.s"
"$as" "$work/wait.s" -o "$work/wait/rom.bin" || exit 1
. "$(dirname "$0")/Checks.sh"

# run FOLDER STATUS ARGS...: the tool in $work/FOLDER, its outputs in $work/out and $work/err.
run() { run_in "$@"; }

# has FILE TEXT WHAT: FILE holds TEXT (fixed text), else a failure about WHAT.
has() {
    [ -z "$2" ] || grep -qF -- "$2" "$1" || fail "$3: no '$2' in $(basename "$1"): $(cat "$1")"
}

# cases: a table on standard input, a line per case:
# folder | status | arguments (split at blanks) | standard output has | standard error has
cases() {
    while IFS='|' read -r folder expected arguments out err; do
        case "$folder" in '' | '#'*) continue ;; esac
        # shellcheck disable=SC2086 # the arguments are words
        run "$folder" "$expected" $arguments
        has "$work/out" "$out" "$arguments"
        has "$work/err" "$err" "$arguments"
    done
}

cases <<'CASES'
# Key names, numbers, case; the pattern of EXE is 0180.
run|0|--no-ram --ticks 10 --key EXE@3 --dump last_key:2|2002: 80 01|
run|0|--no-ram --ticks 10 --key exe@3 --dump last_key:2|2002: 80 01|
run|0|--no-ram --ticks 10 --key 25@3 --dump last_key:2|2002: 80 01|
run|0|--no-ram --ticks 10 --key ж@3 --dump 2002:2|2002: 48 00|
run|0|--no-ram --ticks 10 --key Ж@3 --dump 2002:2|2002: 48 00|
run|0|--no-ram --ticks 10 --key f5@3+2 --key ◄@6 --dump presses:2|2004: 02 00|
run|2|--ticks 10 --key PLUS@3||--key: no key named 'PLUS'; a key is its number 1..81 (the digit keys by number: 0=31
run|2|--ticks 10 --key plus@3||EXE
run|2|--ticks 10 --key 82@3||--key: no key 82 (1..81)
# --until: a name of rom.sym or an address; the run ends within the tick it is reached in.
run|0|--no-ram --ticks 50 --key EXE@7 --until key_seen --state json|{"ticks":8,"halts":0,"traps":1,|
run|0|--no-ram --ticks 50 --until 112 --state json|{"ticks":1,|
run|0|--no-ram --ticks 50 --until 0x0112 --state json|"regs":[0,0,0,0,0,0,10240,274]|
run|4|--no-ram --ticks 20 --until key_seen --state json|{"ticks":20,|the run ended at tick 20 without reaching key_seen
run|4|--no-ram --ticks 20 --until 0300||the run ended at tick 20 without reaching 0300
run|2|--ticks 20 --until nowhere||--until: 'nowhere' is no hexadecimal address and no name in rom.sym
run|2|--ticks 20 --until 12345||--until: '12345' is no hexadecimal address
run|2|--ticks 20 --until 1 --until 2||--until: given twice
run|2|--ticks 20 --until 113||--until: 113 is odd, and PC is always even
# --dump: lines of at most 16 bytes, four hex digits, upper case.
run|0|--no-ram --ticks 2 --dump table:20|012C: 0F 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E
run|0|--no-ram --ticks 2 --dump table:20|013C: 4F 50 51 52
run|0|--no-ram --ticks 2 --dump 12d:1|012D: 00
run|0|--no-ram --ticks 2 --dump FFFF:1|FFFF: 00
run|2|--ticks 2 --dump FFFF:2||--dump: FFFF:2 goes past FFFF
run|2|--ticks 2 --dump table:0||--dump: a dump has at least 1 byte
run|2|--ticks 2 --dump table||--dump: expected ADDR:LEN, got 'table'
run|2|--ticks 2 --dump 2000:x||--dump length: bad number 'x'
# HALT mode and traps: a line each, counted in --state json.
run|0|--no-ram --ticks 10 --state json|"halts":0,"traps":1,|tick 0: trap at 0110 through the vector at 0018 (emt)
run|0|--no-ram --ticks 10 --halt 4 --state json|"halts":1,"traps":1,|tick 4: HALT mode entered at 0116 through the vector at 0078
# The debugger's engine: breakpoints (with conditions), watchpoints and stops end the run at the
# first hit with status 5 and a line saying which.
run|5|--no-ram --ticks 50 --key EXE@7 --break key_seen --state json|{"ticks":8,|stopped at tick 7: breakpoint 1 at 0118
run|5|--no-ram --ticks 50 --key EXE@7 --break key_seen:r0==180 --state json|"regs":[384,|breakpoint 1 at 0118
run|0|--no-ram --ticks 50 --key EXE@7 --break key_seen:r0==181&&[2000]==1 --state json|{"ticks":50,|
run|5|--no-ram --ticks 50 --key EXE@7 --break 120:b[presses]==1||breakpoint 1 at 0120
run|5|--no-ram --ticks 50 --key EXE@7 --watch presses:w||stopped at tick 7: watchpoint 1: write of 2004 (PC 0120)
run|5|--no-ram --ticks 50 --watch 2000-2005:r||stopped at tick 0: watchpoint 1: read of 2000 (PC 0110)
run|0|--no-ram --ticks 50 --watch last_key-presses:rw||
run|5|--no-ram --ticks 5 --stop-on trap||stopped at tick 0: trap through 0018 (PC 0128)
run|5|--no-ram --ticks 50 --halt 30 --stop-on trap,halt --break 300 --state json|"halts":0,"traps":1|trap through 0018
run|5|--no-ram --ticks 50 --halt 30 --stop-on halt --state json|"halts":1,"traps":1|stopped at tick 30: HALT mode entered (PC 012A)
wait|5|--ticks 5 --stop-on wait||stopped at tick 0: WAIT (PC 010A)
wait|0|--ticks 5 --stop-on trap --stop-on halt||
run|5|--no-ram --ticks 50 --key EXE@7 --break key_seen --until 0300||without reaching 0300
run|2|--ticks 5 --break nowhere||--break: 'nowhere' is no hexadecimal address and no name in rom.sym
run|2|--ticks 5 --break key_seen:r9==1||--break: key_seen: "r9" is no register or number
run|2|--ticks 5 --break :r0==1||--break: expected ADDR[:CONDITION], got ':r0==1'
run|2|--ticks 5 --watch 2004-2000:w||--watch: 2000 lies below 2004
run|2|--ticks 5 --watch 2000||--watch: expected ADDR[-END]:r|w|rw, got '2000'
run|2|--ticks 5 --watch 2000:x||--watch: expected ADDR[-END]:r|w|rw, got '2000:x'
run|2|--ticks 5 --stop-on trap,bogus||--stop-on: unknown stop 'bogus' (trap, halt or wait)
# --type: characters no key types are named, the run goes on.
run|0|--no-ram --ticks 20 --type x#1@2 --dump last_key:2|2002: 09 00|--type: no key types 'x', '#'; each takes its time with no key held
run|2|--ticks 20 --type 中@2||--type: '中' has no code page 1251 character
# --no-ram excludes --save-ram.
run|2|--ticks 2 --no-ram --save-ram||--save-ram and --no-ram exclude each other
# --lcd at ticks: each as the run reaches it, the end form after them.
lcd|0|--ticks 10 --key 5@3+20 --lcd text@2 --lcd text@5 --lcd text|lcd at tick 2:
lcd|0|--ticks 10 --lcd text@10|lcd at tick 10:
lcd|2|--ticks 10 --lcd text@11||--lcd at tick 11 comes after the end (10 ticks run)
lcd|2|--ticks 10 --lcd html||--lcd: unknown value 'html'
lcd|0|--ticks 10 --key OFF@2 --lcd text@1 --lcd text@5||the run ended at tick 3, before its --lcd at tick 5
lcd|1|--ticks 10 --lcd png=no-such-folder/at3.png@3||cannot write
CASES

# The LCD at tick 2 has no key, at tick 5 the key's pattern; the end form follows.
run lcd 0 --ticks 10 --key 5@3+20 --lcd text@2 --lcd text@5 --lcd text
{
    echo "lcd at tick 2:"
    cat "$source/firmware/key-released.txt"
    echo "lcd at tick 5:"
    cat "$source/firmware/key-held.txt"
    cat "$source/firmware/key-held.txt"
} >"$work/lcd-expected.txt"
cmp -s "$work/out" "$work/lcd-expected.txt" || fail "--lcd text@TICK: $(cat "$work/out")"

# Pictures at ticks and at the end; an '@' before other than digits is part of the file name.
run lcd 0 --ticks 10 --lcd png=at3.png@3 --lcd png=a@b.png --lcd png=end.png
for picture in at3.png a@b.png end.png; do
    [ -s "$work/lcd/$picture" ] || fail "--lcd png: no $picture"
done

# --profile: time units and instructions by routine (rom.sym label), or by address without rom.sym.
run run 0 --no-ram --ticks 50 --key EXE@7+3 --halt 30 --profile ../profile.txt
has "$work/profile.txt" "; pv27-run profile: 6243 instructions, 50000 time units in 50 ticks; by the rom.sym label" "--profile"
has "$work/profile.txt" "       19992   39.98          2499  halt_entry" "--profile"
has "$work/profile.txt" "        3000    6.00           375  key_held" "--profile"
run lcd 0 --ticks 5 --profile ../plain-profile.txt
has "$work/plain-profile.txt" "by the address of each instruction" "--profile without rom.sym"
has "$work/plain-profile.txt" "  0212" "--profile without rom.sym"
run lcd 1 --ticks 5 --profile no-such-folder/profile.txt
has "$work/err" "cannot write" "--profile to a folder that is not there"

# --no-ram reads no ram.bin and writes none; without it the starts are counted in ram.bin.
run run 0 --ticks 2 --save-ram
run run 0 --ticks 2 --save-ram --dump boots:2
has "$work/out" "2000: 02 00" "ram.bin kept between runs"
cp "$work/run/ram.bin" "$work/ram-before.bin"
run run 0 --ticks 2 --no-ram --dump boots:2
has "$work/out" "2000: 01 00" "--no-ram starts from a cleared RAM"
cmp -s "$work/run/ram.bin" "$work/ram-before.bin" || fail "--no-ram changed ram.bin"
# A ram.bin that cannot be read is not even looked at.
rm "$work/run/ram.bin"
mkdir "$work/run/ram.bin"
run run 0 --ticks 2 --no-ram
[ -s "$work/err" ] && grep -v "trap at" "$work/err" && fail "--no-ram looked at ram.bin"
run run 0 --ticks 2
has "$work/err" "Failed to load the file ram.bin" "an unreadable ram.bin without --no-ram"
rmdir "$work/run/ram.bin"

# --expect: the same output passes; another gives a unified diff and status 3; the other statuses
# keep their order.
run run 0 --no-ram --ticks 10 --key EXE@3 --dump boots:6 --state json
cp "$work/out" "$work/expected.txt"
run run 0 --no-ram --ticks 10 --key EXE@3 --dump boots:6 --state json --expect ../expected.txt
[ -s "$work/err" ] && grep -v "trap at" "$work/err" && fail "--expect printed on a match"
cmp -s "$work/out" "$work/expected.txt" || fail "--expect changed what is printed"
run run 3 --no-ram --ticks 10 --key ENTER@3 --dump boots:6 --state json --expect ../expected.txt
has "$work/err" "--- $work/expected.txt" "--expect's diff"
has "$work/err" "+++ (standard output)" "--expect's diff"
has "$work/err" "@@ -1,2 +1,2 @@" "--expect's diff"
has "$work/err" "-2000: 01 00 80 01 01 00" "--expect's diff"
has "$work/err" "+2000: 01 00 10 10 01 00" "--expect's diff"
run run 3 --no-ram --ticks 10 --key ENTER@3 --until 0300 --expect ../expected.txt
has "$work/err" "without reaching" "--until beside --expect"
# A picture that cannot be written comes before the difference.
run run 1 --no-ram --ticks 10 --key ENTER@3 --dump boots:6 --state json --lcd png=no-such-folder/x.png --expect ../expected.txt
has "$work/err" "+2000: 01 00 10 10 01 00" "--expect beside an output that cannot be written"
# A stop at a hit comes before the difference it causes.
run run 5 --no-ram --ticks 10 --key EXE@3 --dump boots:6 --state json --break key_held --expect ../expected.txt
has "$work/err" "+++ (standard output)" "--expect beside a stop"
printf 'no line end' >"$work/partial.txt"
run run 3 --no-ram --ticks 2 --expect ../partial.txt
has "$work/err" "\\ No newline at end of file" "--expect of a text without its line end"
run run 2 --ticks 2 --expect ../no-such-file.txt
has "$work/err" "--expect: cannot read" "a missing --expect file"

# The debug window's run control in a loaded state: a state saved while the debugger had stopped
# the processor, or during a counted run or a run to an address, would end the run at once or
# soon without a word; it is refused with status 2 and why, unless --resume clears it. The run's
# own stop at --until is no debugger's: a state saved after it runs on (PC moves on from 0118).
run run 0 --no-ram --ticks 50 --key EXE@7 --until key_seen --save-state ../stopped.state
python3 - "$work" <<'EOF' || fail "could not make the states of the debug window"
import struct, sys, zlib
work = sys.argv[1]
state = bytearray(open(work + "/stopped.state", "rb").read())
# File offsets: the payload from 20; paused at payload 49, trace count at 70, breakpoint at 74.
for name, edits in {"paused": {69: b"\x01"}, "counted": {90: struct.pack("<i", 7)},
                    "run-to": {94: struct.pack("<i", 0x0118)}}.items():
    copy = bytearray(state)
    for offset, value in edits.items():
        copy[offset:offset + len(value)] = value
    copy[16:20] = struct.pack("<I", zlib.crc32(bytes(copy[20:])))
    open(work + "/" + name + ".state", "wb").write(copy)
EOF
cases <<'CASES'
run|0|--no-ram --ticks 5 --load-state ../stopped.state --state json|"regs":[384,0,0,0,0,0,10240,288]|
run|2|--no-ram --ticks 5 --load-state ../paused.state||paused.state was saved while the debugger had stopped the processor (paused), so nothing would run. Pass --resume
run|2|--no-ram --ticks 5 --load-state ../counted.state||counted.state was saved during a counted run of the debug window, so the run would stop after 7 more steps. Pass --resume
run|2|--no-ram --ticks 5 --load-state ../run-to.state||run-to.state was saved during a run to 0118 of the debug window, so the run would stop there. Pass --resume
run|0|--no-ram --ticks 5 --load-state ../paused.state --resume --state json|"regs":[384,0,0,0,0,0,10240,288]|
run|0|--no-ram --ticks 5 --load-state ../counted.state --resume --state json|"regs":[384,0,0,0,0,0,10240,288]|
run|0|--no-ram --ticks 5 --load-state ../run-to.state --resume --state json|"regs":[384,0,0,0,0,0,10240,288]|
run|0|--no-ram --ticks 0 --load-state ../paused.state --state json|"regs":[384,0,0,0,0,0,10240,280]|
run|4|--no-ram --ticks 5 --load-state ../run-to.state --until 0300||without reaching 0300
run|2|--no-ram --ticks 5 --resume||--resume needs --load-state FILE or --replay FILE
CASES

# A FIFO with nobody on the other side, as each file the tool writes or reads: never waited on
# (timeout's status 124 says it was), refused with the reason or read as empty (--expect of a run
# that prints nothing matches), and left a FIFO.
mkfifo "$work/fifo"
while IFS='|' read -r expected arguments err; do
    (cd "$work/run" && timeout 20 "$tool" --no-ram --ticks 2 $arguments) >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq "$expected" ] || fail "FIFO: $arguments: status $status, expected $expected: $(cat "$work/err")"
    has "$work/err" "$err" "FIFO: $arguments"
    [ -p "$work/fifo" ] || fail "FIFO: $arguments did not leave the FIFO"
done <<CASES
1|--save-state ../fifo|Cannot save the state to $work/fifo: It is a FIFO that no program reads.
1|--lcd png=../fifo@1|It is a FIFO that no program reads
1|--profile ../fifo|It is a FIFO that no program reads
2|--trace ../fifo|--trace: cannot write $work/fifo: It is a FIFO that no program reads
2|--load-state ../fifo|--load-state: The file is not a save state of this emulator.
0|--expect ../fifo|
2|--replay ../fifo|--replay: $work/fifo: It is a FIFO, not a regular file
CASES
while IFS='|' read -r name err; do
    mv "$work/run/$name" "$work/$name.kept" 2>/dev/null
    mkfifo "$work/run/$name"
    (cd "$work/run" && timeout 20 "$tool" --no-ram --ticks 2 --until start) >"$work/out" 2>"$work/err"
    [ $? -ne 124 ] || fail "FIFO as $name: waited on"
    has "$work/err" "$err" "FIFO as $name"
    rm "$work/run/$name"
    mv "$work/$name.kept" "$work/run/$name" 2>/dev/null
done <<CASES
rom.sym|The symbol file rom.sym is a FIFO, not a regular file, and was not read
pv27.ini|Failed to load the file pv27.ini: It is a FIFO, not a regular file; the default settings are used.
CASES

finish "pv27-run as a test runner"
