"""The calculator firmware as a user drives it through pv27-run: lines typed at 25 keys a second
(each key held 20 ms and released 20 ms), EXE, and what the LCD shows 0.3 s of emulated time
later, read back through the firmware's own font.

  calculator_test.py table TOOL ROM WORKDIR   the table below against the reference
  calculator_test.py fuzz TOOL ROM WORKDIR    random keys; every run must take the next line,
                                              and random lines against the reference

Every line of the table is checked against reference.py (exact rationals). Where a line also
names what it must show, the reference is held to that too."""

import os
import random
import shutil
import sys
from concurrent.futures import ThreadPoolExecutor

import lcd
import reference

HOLD = 2               # ticks of 10 ms a key is held, and then left up
START = 5              # the first key's tick: the greeting is drawn by then
RESULT_TICKS = 30      # a result must show within 0.3 s of the EXE key going down
EXE_KEY = "EXE"        # keys by the names printed on them
AC_KEY = "AC"
FREE_KEY = "F8"        # key 78, without meaning: it only brings the line back after an error
CYRILLIC_IE = "\u0415"  # the exponent letter as the PC keyboard types it

# (line, what it must show or None to leave it to the reference). "ERROR@n" is an error whose
# cursor comes back at character n. A line ending in "=" is evaluated by that key, not by EXE.
TABLE = [
    # the examples the calculator was built for
    ("0.1+0.2", "0.3"),
    ("1/3*3", "1"),
    ("2^-3", "0.125"),
    ("10^15", "1E+15"),
    ("-2^2", "-4"),
    ("12+3*4", "24"),
    ("2+3=", "5"),
    # precedence, signs, parentheses
    ("2+3*4^2", "50"),
    ("(2+3)*4", "20"),
    ("2^3^2", "512"),
    ("2^-2^2", "0.0625"),
    ("(-3)^2", "9"),
    ("-3^2", "-9"),
    ("2*-3", "-6"),
    ("--5", "5"),
    ("+7", "7"),
    ("2-3-4", "-5"),
    ("24/4/3", "2"),
    ("-(2+3)", "-5"),
    (" 1 + 2 ", "3"),
    ("((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))", "1"),
    ("2^(2+1)^2/8", "64"),
    # percent: of the left operand after + and -, else a hundredth
    ("200+10%", "220"),
    ("200-10%", "180"),
    ("50%", "0.5"),
    ("200*10%", "20"),
    ("200/50%", "400"),
    ("200+10%*2", "200.2"),
    ("10%+200", "200.1"),
    ("200+(10%)", "200.1"),
    ("-5%", "-0.05"),
    ("100+-5%", "95"),
    ("50%+10%", "0.55"),
    # numbers and their exponents
    ("1.5E3", "1500"),
    ("2.5E-3", "0.0025"),
    (".5", "0.5"),
    ("5.", "5"),
    ("007.50", "7.5"),
    ("1E99", "1E+99"),
    ("1E-99", "1E-99"),
    ("1E-100", "0"),
    ("0E500", "0"),
    ("1E-99/10", "0"),
    ("-1E99*9.99", "-9.99E+99"),
    ("1.234567E-12", "1.234567E-12"),
    ("-9.87654321E45", "-9.87654E+45"),
    ("123456789012", "1.234568E+11"),
    ("1234567890", "1234567890"),
    ("-1234567890", "-1234567890"),
    ("1E10", "1E+10"),
    ("0.0001234", "0.0001234"),
    ("0.00001234567", "1.234567E-05"),
    ("-0.00001234567", "-1.23457E-05"),
    ("0.00123456789", "0.001234568"),
    ("2^-10", "9.765625E-04"),
    ("1234567890123456*10", "1.234568E+16"),
    # rounding half away from zero at the 10th digit, and its carries
    ("1.0000000005", "1.000000001"),
    ("1.00000000049", "1"),
    ("-1.0000000005", "-1.000000001"),
    ("9.999999999+0.0000000001", "9.999999999"),
    ("9.999999999+0.0000000005", "10"),
    ("9999999999.5", "1E+10"),
    ("9999999999.4", "9999999999"),
    ("0.1234567895", "0.12345679"),
    ("-0.99999999996", "-1"),
    ("2/3", "0.666666667"),
    ("1/7", "0.142857143"),
    ("9.9999994E50", "9.999999E+50"),
    ("9.9999995E50", "1E+51"),
    # a value below 1E+100 that would round up to it shows as the largest number that fits
    ("9.999999999E99", "9.999999E+99"),
    ("-9.999999999E99", "-9.99999E+99"),
    ("9.9999999999E99", "9.999999E+99"),
    ("9.9999995E99", "9.999999E+99"),
    ("-9.999995E99", "-9.99999E+99"),
    ("9.9999994E99", "9.999999E+99"),
    ("-9.9999949E99", "-9.99999E+99"),
    ("9.999999999E99+0", "9.999999E+99"),
    ("9.999999999999999E99*1", "9.999999E+99"),
    ("123456.789*1000-0.001", "123456789"),
    ("1E15+1-1E15", "1"),
    ("0.3-0.1-0.2", "0"),
    # exponent boundaries and powers
    ("10^99", "1E+99"),
    ("10^-99", "1E-99"),
    ("10^-100", "0"),
    ("0.1^-99", "1E+99"),
    ("2^332", "8.749003E+99"),
    ("(-2)^7", "-128"),
    ("0.5^-9", "512"),
    ("3^-2", "0.111111111"),
    ("1.5^20", "3325.25673"),
    ("1.05^-30", None),
    ("0^0", "1"),
    ("0^5", "0"),
    ("(-1)^65537", "-1"),
    ("1^100000", "1"),
    ("0.5^65536", "0"),
    ("0.9^70000", "0"),
    ("-1.1^-70001", "0"),
    ("(-1)^-65537", "-1"),
    ("2^-65536", "0"),
    ("7^100/7^99", "7"),
    ("7^-3*343", "1"),
    ("1.00001^65535", None),
    ("(1-1E-5)^-65535", None),
    ("(-1.0001)^-65535", None),
    ("0.5^-332", "8.749003E+99"),
    ("2^-332", "0"),
    ("(-2)^-331", "0"),
    ("0.9^-2185", None),
    # long lines
    ("1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+2", "302"),
    ("1/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3/3", "1.618979E-15"),
    ("9.87654321/1.23456789*9.87654321/1.23456789*9.87654321/1.2345678", None),
    ("1.000001^-65535/1.000001^-65535/1.000001^-65535/1.000001^-65535", None),
    ("1.0001^65535*1.0001^65535*1.0001^65535*1.0001^65535*1.0001^65535", None),
    ("1.001^4095/1.001^4095/1.001^4095/1.001^4095/1.001^4095/1.001^409", None),
    ("1.0000001^65535", "1.006575021"),
    ("1.001^65535/1.001^65535/1.001^65535/1.001^65535/1.001^65535/1.0", None),
    (".9^-2047/.9^-2047/.9^-2047/.9^-2047/.9^-2047/.9^-2047/.9^-2047/.", None),
    ("1.001^-65535/1.001^-65535/1.001^-65535/1.001^-65535/1.001^-65535", None),
    ("2^255/2^255/2^255/2^255/2^255/2^255/2^255/2^255/2^255/2^255/2^25", None),
    ("9^99/9^98/9^99/9^98/9^99/9^98/9^99/9^98/9^99/9^98/9^99/9^98/9^99", None),
    ("1.000000001^65535*1.000000001^65535*1.000000001^65535*1.00000001", None),
    ("2^2^2^2^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1^1", "65536"),
    ("(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1))))))))))))))*1.5-1%", None),
    # errors
    ("1/0", "DIV BY 0@1"),
    ("5/(2-2)", "DIV BY 0@1"),
    ("0^-2", "DIV BY 0@1"),
    ("1E99*10", "OVERFLOW@4"),
    ("9E99+9E99", "OVERFLOW@4"),
    ("1E50^2", "OVERFLOW@4"),
    ("1E100", "OVERFLOW@0"),
    ("10^100", "OVERFLOW@2"),
    ("2^333", "OVERFLOW@1"),
    ("2^65536", "OVERFLOW@1"),
    ("1.1^70000", "OVERFLOW@3"),
    ("0.9^-70000", "OVERFLOW@3"),
    ("1.0001^65536", "OVERFLOW@6"),
    ("1.0001^-65536", "OVERFLOW@6"),
    ("0.9999^70000", "OVERFLOW@6"),
    ("(0.87)^-7613", "OVERFLOW@6"),
    ("2^0.5", "NOT INTEGER@1"),
    ("2^(1/3)", "NOT INTEGER@1"),
    ("(1+2", "SYNTAX@4"),
    ("1+2)", "SYNTAX@3"),
    ("2+", "SYNTAX@2"),
    ("*3", "SYNTAX@0"),
    ("2**3", "SYNTAX@2"),
    ("1.2.3", "SYNTAX@3"),
    (".", "SYNTAX@0"),
    ("1E", "SYNTAX@2"),
    ("1E+", "SYNTAX@3"),
    ("()", "SYNTAX@1"),
    ("5%%", "SYNTAX@2"),
    ("2(3)", "SYNTAX@1"),
    ("((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((", "SYNTAX@64"),
    ("1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+*", "SYNTAX@63"),
    ("1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24*-", "SYNTAX@64"),
]


def key_events(line, tick):
    """The --type and --key options that type line from tick on; returns them and the next tick."""
    events = []
    for char in line:
        events.append(("--type", f"{CYRILLIC_IE if char == 'E' else char}@{tick}+{HOLD}"))
        tick += 2 * HOLD
    return events, tick


def expected_of(line):
    outcome = reference.evaluate(line.rstrip("="))
    if outcome[0] == "ok":
        return reference.display(outcome[1]).strip()
    return f"{outcome[1]}@{outcome[2]}"


def check_line(device, line, want):
    problems = []
    computed = expected_of(line)
    if want is not None and want != computed:
        problems.append(f"the reference gives {computed!r}, the table {want!r}")
    events, tick = key_events(line, START)
    if not line.endswith("="):
        # EXE on the face for half of the lines, Enter on the PC keyboard for the others.
        events.append(("--key", f"{EXE_KEY}@{tick}+{HOLD}") if len(line) % 2 else ("--type", f"\n@{tick}+{HOLD}"))
        tick += 2 * HOLD
    shown = tick - 2 * HOLD + RESULT_TICKS
    if "@" not in computed:
        screen = device.run(shown, events)
        if screen.text != computed.rjust(lcd.CELLS) or screen.cursor is not None:
            problems.append(f"shows {screen}, expected [{computed.rjust(lcd.CELLS)}]")
        if "E" in screen.indicators or "BUSY" in screen.indicators:
            problems.append(f"indicators {screen.indicators}")
        return problems
    # The next key brings the line back with the cursor on the character at fault: one run shows
    # the error at its tick and the line after that key at the end.
    events.append(("--key", f"{FREE_KEY}@{tick + RESULT_TICKS}+{HOLD}"))
    screen, screen_after = device.run(tick + RESULT_TICKS + 4 * HOLD, events, at=(shown,))
    message, position = computed.split("@")
    position = int(position)
    if screen.text != message.ljust(lcd.CELLS) or "E" not in screen.indicators:
        problems.append(f"shows {screen}, expected [{message.ljust(lcd.CELLS)}] with E")
    screen = screen_after
    at_fault = line[position] if position < len(line) else " "
    if screen.cursor is None or screen.text[screen.cursor] != at_fault or "E" in screen.indicators:
        problems.append(f"after a key shows {screen}, expected the cursor on {at_fault!r} (character {position})")
    elif len(line) <= lcd.CELLS and screen.cursor != position:
        problems.append(f"after a key the cursor is in cell {screen.cursor}, expected {position}")
    return problems


def device_in(tool, rom, folder, no_ram=False):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copyfile(rom, os.path.join(folder, "rom.bin"))
    return lcd.Device(tool, folder, no_ram)


def check_lines(tool, rom, workdir, table):
    """Each (line, want) on a device of its own; returns the lines with their problems."""
    def one(numbered):
        n, (line, want) = numbered
        device = device_in(tool, rom, os.path.join(workdir, f"line{n}"), no_ram=True)
        try:
            return line, check_line(device, line, want)
        except Exception as error:  # a run that fails is a finding, not the end of the table
            return line, [str(error)]

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(one, enumerate(table)))
    for line, problems in results:
        for problem in problems:
            print(f"{line!r}: {problem}")
    return results


def run_table(tool, rom, workdir):
    results = check_lines(tool, rom, workdir, TABLE)
    failed = sum(bool(problems) for _, problems in results)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


# Random use: keys of the face (all but HALT and OFF, which act on the emulator) and characters
# of the PC keyboard, held 1 to 4 ticks with gaps of 0 to 4, overlapping at times. Each run then
# waits, and two AC and "1+1" EXE must show 2. The same keys are run once more without that end
# to see that nothing crashed into a trap or the HALT monitor on the way. Runs go in chains that
# keep the RAM (ram.bin) from one run to the next, as power-off and on would.
FUZZ_CHAINS = 8
FUZZ_RUNS = 5
FUZZ_KEYS = 60
FACE_KEYS = [k for k in range(1, 82) if k not in (76, 77)]
CHARACTERS = "0123456789.+-*/%()= " + CYRILLIC_IE


def random_events(rng):
    events, tick = [], START
    for _ in range(FUZZ_KEYS):
        hold = rng.randint(1, 4)
        if rng.random() < 0.5:
            events.append(("--key", f"{rng.choice(FACE_KEYS)}@{tick}+{hold}"))
        else:
            events.append(("--type", f"{rng.choice(CHARACTERS)}@{tick}+{hold}"))
        tick += hold + rng.randint(0, 4)
    return events, tick


def run_fuzz(tool, rom, workdir):
    def chain(number):
        rng = random.Random(number)
        device = device_in(tool, rom, os.path.join(workdir, f"chain{number}"))
        problems = []
        for run in range(FUZZ_RUNS):
            events, tick = random_events(rng)
            tick += RESULT_TICKS + 10
            middle = device.run(tick, events)
            if middle.text.startswith(("TRAP", "HALT")) or lcd.UNKNOWN in middle.text:
                problems.append(f"chain {number} run {run}: {middle} after {events}")
            tail = [("--key", f"{AC_KEY}@{tick}+{HOLD}"), ("--key", f"{AC_KEY}@{tick + 2 * HOLD}+{HOLD}")]
            typed, end = key_events("1+1", tick + 4 * HOLD)
            tail += typed + [("--key", f"{EXE_KEY}@{end}+{HOLD}")]
            final = device.run(end + RESULT_TICKS, events + tail, ("--save-ram",))
            if final.text != "2".rjust(lcd.CELLS):
                problems.append(f"chain {number} run {run}: the next line shows {final} after {events}")
        return problems

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(chain, range(FUZZ_CHAINS)))
    failed = sum(len(problems) for problems in results)
    for problems in results:
        for problem in problems:
            print(problem)
    print(f"{FUZZ_CHAINS * FUZZ_RUNS - failed} passed, {failed} failed")
    lines = check_lines(tool, rom, os.path.join(workdir, "lines"), random_lines(random.Random(1)))
    wrong = sum(bool(problems) for _, problems in lines)
    print(f"random lines: {len(lines) - wrong} passed, {wrong} failed")
    return 1 if failed or wrong else 0


# Random lines against the reference: numbers of 1 to 16 digits with and without exponents,
# every operator, and powers of bases near 1 and far from it with exponents up to 65535.
FUZZ_LINES = 64


def random_number(rng):
    count = rng.randint(1, 16)
    digits = "".join(rng.choice("0123456789") for _ in range(count))
    point = rng.randint(0, count)
    number = digits[:point] + "." + digits[point:] if point < count else digits
    if rng.random() < 0.3:
        number += "E" + rng.choice(("", "-")) + str(rng.randint(0, 60))
    return number


def random_lines(rng):
    lines = []
    while len(lines) < FUZZ_LINES:
        kind = rng.randrange(4)
        if kind == 0:
            line = random_number(rng) + rng.choice("*/+-") + random_number(rng)
        elif kind == 1:
            base = rng.choice(("1." + "0" * rng.randint(0, 5) + str(rng.randint(1, 99)),
                               "." + "9" * rng.randint(1, 5), str(rng.randint(2, 99)), random_number(rng)))
            line = f"({base})^{rng.choice(('', '-'))}{rng.randint(1, 65535)}"
        else:
            line = random_number(rng)
            for _ in range(kind):
                line += rng.choice(("*", "/", "+", "-", "*-", "+(")) + random_number(rng)
            line += ")" * line.count("(") + rng.choice(("", "%"))
        if len(line) <= 64:
            lines.append((line, None))
    return lines


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("table", "fuzz"):
        print(__doc__)
        return 2
    mode, tool, rom, workdir = sys.argv[1:]
    return run_table(tool, rom, workdir) if mode == "table" else run_fuzz(tool, rom, workdir)


if __name__ == "__main__":
    sys.exit(main())
