# What the shell checks share; sourced by them, after they set tool (the program under test) and
# work (their scratch folder). fail counts a failure and the checks go on; finish ends them.
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run_in FOLDER STATUS ARGS...: the tool in $work/FOLDER, its outputs in $work/out and $work/err.
run_in() {
    folder=$1
    expected=$2
    shift 2
    (cd "$work/$folder" && "$tool" "$@") >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq "$expected" ] || fail "$*: status $status, expected $expected: $(cat "$work/err")"
}

# finish WHAT: status 1 with the count of failures, else a line that all of WHAT passed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failures" >&2
        exit 1
    fi
    echo "$1: all cases pass"
}
