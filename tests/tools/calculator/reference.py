"""What the calculator should show for a line, computed apart from the firmware: exact rational
arithmetic (fractions.Fraction) on the same grammar, and the display's rounding and layout.

evaluate(line) returns ("ok", value) or ("error", message, position); display(value) returns the
12 cells the result takes, right-aligned."""

import decimal
from fractions import Fraction

CELLS = 12
PLACES = 10                      # digit places of a plain number on the display
LIMIT = Fraction(10) ** 100      # results from here on overflow
TINY = Fraction(10) ** -99       # results below vanish
EXPONENT_LETTERS = "EЕ"          # Latin E and the Cyrillic IE of the device's key
MAX_DIRECT_POWER = 65535
EXACT_POWER = 1000               # beyond, powers go through 60-digit decimals: exact ones grow huge


class CalcError(Exception):
    def __init__(self, message, position):
        super().__init__(message)
        self.message = message
        self.position = position


def in_range(value, position):
    if value != 0 and abs(value) >= LIMIT:
        raise CalcError("OVERFLOW", position)
    if abs(value) < TINY:
        return Fraction(0)
    return value


class Parser:
    def __init__(self, line):
        self.line = line
        self.pos = 0
        self.percent = False

    def peek(self):
        while self.pos < len(self.line) and self.line[self.pos] == " ":
            self.pos += 1
        return self.line[self.pos] if self.pos < len(self.line) else ""

    def syntax(self, position=None):
        raise CalcError("SYNTAX", self.pos if position is None else position)

    def sum(self):
        value = self.product()
        while self.peek() in ("+", "-"):
            op, at = self.line[self.pos], self.pos
            self.pos += 1
            right = self.product()
            if self.percent:
                right = in_range(value * right, at)
            value = in_range(value + right if op == "+" else value - right, at)
        return value

    def product(self):
        value = self.signed()
        while self.peek() in ("*", "/"):
            op, at = self.line[self.pos], self.pos
            self.pos += 1
            right = self.signed()
            self.percent = False
            if op == "*":
                value = in_range(value * right, at)
            elif right == 0:
                raise CalcError("DIV BY 0", at)
            else:
                value = in_range(value / right, at)
        return value

    def signs(self):
        negative = False
        while self.peek() in ("+", "-"):
            negative ^= self.line[self.pos] == "-"
            self.pos += 1
        return negative

    def signed(self):
        negative = self.signs()
        value = self.percentage()
        return -value if negative else value

    def percentage(self):
        value = self.power()
        self.percent = False
        if self.peek() == "%":
            at = self.pos
            self.pos += 1
            self.percent = True
            value = in_range(value / 100, at)
        return value

    def power(self):
        base = self.primary()
        if self.peek() != "^":
            return base
        at = self.pos
        self.pos += 1
        negative = self.signs()
        exponent = self.power()
        if negative:
            exponent = -exponent
        return raise_power(base, exponent, at)

    def primary(self):
        if self.peek() == "(":
            self.pos += 1
            value = self.sum()
            if self.peek() != ")":
                self.syntax()
            self.pos += 1
            return value
        return self.number()

    def number(self):
        start = self.pos
        line = self.line
        end = start
        digits = ""
        point = False
        while end < len(line) and (line[end].isdigit() or (line[end] == "." and not point)):
            point |= line[end] == "."
            digits += line[end]
            end += 1
        if not any(c.isdigit() for c in digits):
            self.syntax(start)
        value = Fraction(digits if digits != "." else "0")
        if end < len(line) and line[end] in EXPONENT_LETTERS:
            self.pos = end + 1
            negative = self.signs()
            end = self.pos
            while end < len(line) and line[end].isdigit():
                end += 1
            if end == self.pos:
                self.syntax(end)
            exponent = min(int(line[self.pos:end]), 9999)
            value *= Fraction(10) ** (-exponent if negative else exponent)
        self.pos = end
        if value != 0 and abs(value) >= LIMIT:
            raise CalcError("OVERFLOW", start)
        return value if abs(value) >= TINY else Fraction(0)


def raise_power(base, exponent, at):
    if exponent.denominator != 1:
        raise CalcError("NOT INTEGER", at)
    n = int(exponent)
    if n == 0:
        return Fraction(1)
    if base == 0:
        if n < 0:
            raise CalcError("DIV BY 0", at)
        return Fraction(0)
    if abs(base) == 1:
        return base if n % 2 else Fraction(1)
    if abs(n) > MAX_DIRECT_POWER:
        # Only a result certainly out of range: |x|^65536 (|1/x| for n < 0) already is.
        with decimal.localcontext() as context:
            context.prec = 60
            context.Emax, context.Emin = 10 ** 7, -10 ** 7
            magnitude = decimal.Decimal(abs(base.numerator)) / decimal.Decimal(base.denominator)
            if n < 0:
                magnitude = 1 / magnitude
            if magnitude ** (MAX_DIRECT_POWER + 1) < decimal.Decimal(TINY.numerator) / TINY.denominator:
                return Fraction(0)
        raise CalcError("OVERFLOW", at)
    if abs(n) <= EXACT_POWER:
        return in_range(base ** n, at)
    with decimal.localcontext() as context:
        context.prec = 60
        context.Emax, context.Emin = 10 ** 6, -10 ** 6
        try:
            approximate = (decimal.Decimal(base.numerator) / decimal.Decimal(base.denominator)) ** n
        except decimal.Overflow:
            raise CalcError("OVERFLOW", at) from None
        return in_range(Fraction(approximate), at)


def evaluate(line):
    parser = Parser(line)
    try:
        value = parser.sum()
        if parser.peek() != "":
            parser.syntax()
        return ("ok", value)
    except CalcError as error:
        return ("error", error.message, error.position)


def round_digits(value, digits):
    """|value| rounded half away from zero to that many significant digits: (the digits as a
    string, the decimal exponent of the first)."""
    magnitude = abs(value)
    exponent = (magnitude.numerator.bit_length() - magnitude.denominator.bit_length()) * 3 // 10
    while Fraction(10) ** exponent > magnitude:
        exponent -= 1
    while Fraction(10) ** (exponent + 1) <= magnitude:
        exponent += 1
    scaled = magnitude / Fraction(10) ** (exponent - digits + 1)
    whole = int(scaled + Fraction(1, 2))
    if whole == 10 ** digits:
        whole //= 10
        exponent += 1
    return str(whole).rstrip("0") or "0", exponent


def format_number(value):
    if value == 0:
        return "0"
    sign = "-" if value < 0 else ""
    mantissa = 7 - len(sign)         # digits of the exponent form in the 12 cells
    digits, exponent = round_digits(value, PLACES)
    if 0 <= exponent < PLACES:
        plain = True
    elif exponent < 0 and len(digits) <= PLACES + exponent:
        plain = True
    elif exponent < 0 and PLACES + exponent >= mantissa:
        digits, exponent = round_digits(value, PLACES + exponent)
        plain = True
    else:
        digits, exponent = round_digits(value, mantissa)
        plain = False
        if exponent == 100:  # the exponent keeps two digits: the largest number that shows
            digits, exponent = "9" * mantissa, 99
    if not plain:
        text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return f"{sign}{text}E{'-' if exponent < 0 else '+'}{abs(exponent):02d}"
    if exponent >= 0:
        whole = digits[: exponent + 1].ljust(exponent + 1, "0")
        fraction = digits[exponent + 1:]
        return sign + whole + ("." + fraction if fraction else "")
    return sign + "0." + "0" * (-exponent - 1) + digits


def display(value):
    return format_number(value).rjust(CELLS)
