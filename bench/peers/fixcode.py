"""fixcode's bin.dat the way one would write it in Python: the csv module
for the fields, float and int for the numbers, the definition's steps.
(Time a peer: bench/peers.sh.)"""
import csv
import re

# What strtod and atoi read at the start of a field.
NUMBER = re.compile(r"[ \t\n\v\f\r]*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|[-+]?inf|[-+]?nan)",
                    re.IGNORECASE)
INTEGER = re.compile(r"[ \t\n\v\f\r]*([-+]?\d+)")


def dec2bin(n):
    if n == 0:
        return "0"
    if n == 1:
        return "1"
    return dec2bin(int(n / 2)) + ("1" if n % 2 != 0 else "0")


def dec2bin_str(value, width):
    return dec2bin(value).ljust(width, "0")[:width]


def leading_int(text):
    match = INTEGER.match(text)
    value = int(match.group(1)) if match else 0
    return max(-2**31, min(2**31 - 1, value))


def code(field):
    match = NUMBER.match(field)
    negative = match is not None and float(match.group(1)) < 0
    point = field.find(".")
    if point < 0:
        text = (field[1:] if field.startswith("-") else field)[:4]
        return ("1" if negative else "0") + text.rjust(4, "0") + "00000000000 "
    integer = field[1:point] if negative and point > 0 else field[:point]
    return (("1" if negative else "0") + dec2bin_str(leading_int(integer), 4)
            + dec2bin_str(leading_int(field[point + 1:]), 11) + " ")


with open("data.txt", newline="") as data, open("bin.dat", "w", newline="") as out:
    # (Quotes are the fields' own bytes: fixcode splits at every comma.)
    for record in csv.reader(data, quoting=csv.QUOTE_NONE):
        out.write("".join(code(field) for field in record[1:784]) + "\n")
    # One more record follows the last line feed: an empty line.
    out.write("\n")
