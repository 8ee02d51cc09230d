"""Runs pv27-run on a firmware and reads its LCD back as characters through the firmware's own
font: the glyphs are taken from rom.bin (their address is the word at 0x0020), in the order the
firmware keeps them (0x20-0x7E, the Cyrillic capitals 0xC0-0xDF, 0xA8, then a box)."""

import os
import subprocess

CELLS = 12
ROWS = 7
FONT_POINTER = 0x0020
BOX = "\u25a1"
UNKNOWN = "?"


def glyph_codes():
    return list(range(0x20, 0x7F)) + list(range(0xC0, 0xE0)) + [0xA8]


def read_font(rom):
    """Maps the seven row bytes of each glyph to its character; where glyphs are equal (Latin
    and Cyrillic A) the first one wins."""
    base = rom[FONT_POINTER] | rom[FONT_POINTER + 1] << 8
    font = {}
    codes = glyph_codes()
    for i, code in enumerate(codes + [None]):
        rows = tuple(rom[base + ROWS * i: base + ROWS * (i + 1)])
        char = BOX if code is None else bytes([code]).decode("cp1251")
        font.setdefault(rows, char)
    return font


class Screen:
    """What pv27-run --lcd text printed: the cells as text, the indicators and the cursor."""

    def __init__(self, output, font):
        lines = output.splitlines()
        if len(lines) < ROWS + 3:
            raise ValueError("unexpected --lcd text output:\n" + output)
        cells = []
        for cell in range(CELLS):
            rows = []
            for row in range(ROWS):
                dots = lines[row].split(" ")[cell]
                rows.append(sum(1 << bit for bit, dot in enumerate(dots) if dot == "#"))
            cells.append(font.get(tuple(rows), UNKNOWN))
        self.text = "".join(cells)
        self.indicators = lines[ROWS + 1].split(":", 1)[1].split()
        cursor = lines[ROWS + 2].split(":", 1)[1].split()
        self.cursor = None if cursor[0] == "none" else int(cursor[1])

    def __repr__(self):
        return f"[{self.text}] {' '.join(self.indicators)} cursor {self.cursor}"


class Device:
    """pv27-run in a folder holding rom.bin: each run starts from the RAM image the folder holds
    (none: a device never used), or with a cleared RAM and no ram.bin at all when no_ram."""

    def __init__(self, tool, folder, no_ram=False):
        self.tool = os.path.abspath(tool)
        self.folder = folder
        self.no_ram = no_ram
        with open(f"{folder}/rom.bin", "rb") as f:
            self.font = read_font(f.read())

    def run(self, ticks, inputs, extra=(), at=()):
        """The LCD at the end; with ticks in at, the LCD at each of them (in order), then at the end.
        A run that fails, traps or enters HALT mode raises."""
        args = [self.tool, "--ticks", str(ticks), *extra]
        if self.no_ram:
            args.append("--no-ram")
        for tick in sorted(at):
            args += ["--lcd", f"text@{tick}"]
        args += ["--lcd", "text"]
        for kind, value in inputs:
            args += [kind, value]
        done = subprocess.run(args, cwd=self.folder, capture_output=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(args)}: status {done.returncode}\n{done.stderr.decode()}")
        for line in done.stderr.decode().splitlines():
            if ": trap at " in line or ": HALT mode entered " in line:
                raise RuntimeError(f"{' '.join(args)}: {line}")
        lines = done.stdout.decode().splitlines()
        block = ROWS + 3
        screens = []
        for tick in sorted(at):
            if not lines or lines[0] != f"lcd at tick {tick}:":
                raise ValueError(f"no LCD at tick {tick} in:\n" + done.stdout.decode())
            screens.append(Screen("\n".join(lines[1:1 + block]), self.font))
            lines = lines[1 + block:]
        screens.append(Screen("\n".join(lines), self.font))
        return screens if at else screens[0]
