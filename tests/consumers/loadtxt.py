"""Loads flagrow's bin.dat with numpy.loadtxt, as a script that trains on it
does, and checks that it is a table of one row of 1024 flags a record of
data.txt, each flag 0 for a field that is exactly "0" and 1 for any other
(the first 783 fields of a record, then zeros)."""
import sys

import numpy

records = open("data.txt", "rb").read().split(b"\n")
expected = numpy.zeros((len(records), 1024), dtype=numpy.int64)
for row, record in enumerate(records):
    fields = record.split(b",")[1:784]
    expected[row, : len(fields)] = [0 if field == b"0" else 1 for field in fields]
table = numpy.loadtxt("bin.dat", delimiter=",", dtype=numpy.int64, ndmin=2)
if table.shape != expected.shape:
    sys.exit(f"loadtxt: bin.dat is {table.shape[0]} x {table.shape[1]}, not {expected.shape[0]} x 1024")
if not (table == expected).all():
    row, column = numpy.argwhere(table != expected)[0]
    sys.exit(f"loadtxt: row {row + 1}, flag {column + 1} is {table[row, column]}")
print(f"loadtxt: {table.shape[0]} x {table.shape[1]} flags as data.txt's fields give them")
