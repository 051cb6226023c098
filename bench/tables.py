#!/usr/bin/env python3
"""Makes every table of figures in README.md and docs/ from the files that the
benchmark writes, and the chart docs/speed.svg:

    bench/counts.txt         bench/instructions.sh (x86-64, aarch64, armhf)
    bench/counts-shapes.txt  bench/instructions.sh --shapes
    bench/speed.txt          bench/run.sh
    bench/peers.txt          bench/peers.sh

A table stands in a document between the lines <!-- table NAME --> and
<!-- end table -->.

    bench/tables.py           print every table
    bench/tables.py --write   put them in the documents, and write the chart
    bench/tables.py --check   fail where a document's table or the chart
                              differs from what the files make (CI runs this)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOCUMENTS = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
CHART = ROOT / "docs" / "speed.svg"

SET_TEXT = {
    "pixels": "60,000 rows of 784 pixels 0–255, four in five 0",
    "decimals": "signed decimals such as `-12.625`",
    "missing": "the decimals, a quarter `NA` or empty",
    "short": "rows `7,0.5,-0.25,1`",
    "wide": "200 rows of 5,000 fields",
    "numpy": "numpy's `savetxt`, `%.18e`",
    "roundtrip": "Python's and pandas' shortest round trip",
    "rcsv": "R's `write.csv`, `%.15g`",
    "gcrlf": "`%g` with CR LF line ends",
    "spaced": "the decimals after `, `",
    "table": "dates, times, words, `TRUE`/`FALSE`, counts, `%.15g`, a tenth `NA`",
    "counters": "epoch seconds, counters, `%g`",
    "numpynan": "`%.18e`, a tenth `nan`",
    "framed": "random frames (white space, signs, quotes) around random bodies",
}

SHAPE_TEXT = {
    "bare": "`123.45`", "spacebefore": "` 123.45`", "spaceafter": "`123.45 `",
    "tabbefore": "a tab, `123.45`", "plus": "`+123.45`", "quoted": '`"123.45"`',
    "fivedigits": "`12345`", "epoch": "`1767139200`", "NA": "`NA`",
    "nan": "`nan`, `NaN`, `-nan`", "inf": "`inf`, `-inf`, `Inf`",
    "nulls": "`null`, `None`, `N/A`, `?`, `-`", "booleans": "`TRUE`, `FALSE`",
    "words": "`red`, `green`, `blue`", "date": "`2026-05-17`", "time": "`12:30:00`",
    "exponent": "`-1.234e+05`", "hex": "`0x1a2b`", "empty": "empty",
    "framed": "random frames around random bodies (`gendata framed`)",
    "padded": "fixed-width columns (`    1.2345`, `  -12.5000`)",
    "mixed": "all of the named ones at random",
}


def rows(name):
    """The lines of a figures file, comments and blank lines left out, split."""
    path = ROOT / "bench" / name
    return [line.split() for line in path.read_text().splitlines()
            if line.strip() and not line.startswith("#")]


def comments(name):
    return [line[2:] for line in (ROOT / "bench" / name).read_text().splitlines()
            if line.startswith("# ")]


def counts(name):
    """{(set, program): {arch: figure}} from an instructions.sh table."""
    table = rows(name)
    # (The header names the columns after "fields": one for each processor.)
    arches = table[0][table[0].index("fields") + 1:]
    return {(row[0], row[1]): dict(zip(arches, row[3:])) for row in table[1:]}


def markdown(header, lines):
    text = "| " + " | ".join(header) + " |\n|" + "---|" * len(header) + "\n"
    return text + "".join("| " + " | ".join(line) + " |\n" for line in lines)


def counts_table():
    figures = counts("counts.txt")
    sets = list(dict.fromkeys(key[0] for key in figures))
    header = ["data set", "fixcode x86-64", "fixcode aarch64", "fixcode armhf",
              "flagrow x86-64", "flagrow aarch64", "flagrow armhf"]
    return markdown(header, [[name] + [figures[(name, program)][arch]
                                        for program in ("fixcode", "flagrow")
                                        for arch in ("x86-64", "aarch64", "armhf")]
                             for name in sets])


def shapes_table():
    figures = counts("counts-shapes.txt")
    shapes = list(dict.fromkeys(key[0] for key in figures))
    header = ["fields", "fixcode x86-64", "fixcode aarch64", "fixcode armhf", "flagrow x86-64"]
    return markdown(header, [[SHAPE_TEXT.get(name, name)]
                             + [figures[(name, "fixcode")][arch]
                                for arch in ("x86-64", "aarch64", "armhf")]
                             + [figures[(name, "flagrow")]["x86-64"]]
                             for name in shapes])


def speed():
    """{(set, program): row} of bench/run.sh's table."""
    table = rows("speed.txt")
    return {(row[0], row[2]): row for row in table[1:]}


def speed_table():
    figures = speed()
    sets = list(dict.fromkeys(key[0] for key in figures))
    header = ["data set", "what it holds", "input MB", "fixcode MB/s", "fixcode ÷ floor",
              "flagrow MB/s", "flagrow ÷ floor"]
    lines = []
    for name in sets:
        fix, flag = figures[(name, "fixcode")], figures[(name, "flagrow")]
        lines.append([name, SET_TEXT.get(name, ""), fix[1], fix[4], fix[7], flag[4], flag[7]])
    return markdown(header, lines)


def peers():
    table = [row for row in rows("peers.txt")]
    peer_rows = [row for row in table if len(row) == 8 and row[0] != "set"]
    cores = [row for row in table if len(row) == 6 and row[0] != "cores"]
    return peer_rows, cores[0] if cores else None


def times(slower, faster):
    return f"{float(slower) / float(faster):.0f}×"


def peers_table():
    peer_rows, _ = peers()
    header = ["data set (a tenth)", "input MB", "fixcode s", "awk", "Python (csv)",
              "C++ iostreams and fieldCode"]
    return markdown(header, [[row[0], row[2], row[3], f"{row[4]} s ({times(row[4], row[3])})",
                              f"{row[5]} s ({times(row[5], row[3])})",
                              f"{row[6]} s ({times(row[6], row[3])})"] for row in peer_rows])


def cores_table():
    _, row = peers()
    header = ["cores", "parts", "one run, s", "split, s", "parts side by side, s", "join, s"]
    return markdown(header, [row])


def chart():
    """A bar chart of fixcode's time beside the peers', on a scale of powers of
    ten: how many times as long each takes."""
    peer_rows, _ = peers()
    names = ["fixcode", "awk", "Python (csv)", "C++ iostreams"]
    colours = ["#2b6cb0", "#c05621", "#2f855a", "#6b46c1"]
    width, left, bar, gap, top = 720, 150, 9, 14, 40
    height = top + len(peer_rows) * (4 * bar + gap) + 50
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="12">',
           f'<text x="{left}" y="20" font-size="14">Seconds a run takes (a tenth of each set; '
           'the scale is in powers of ten)</text>']
    import math
    low, high = -3, 2
    scale = (width - left - 20) / (high - low)
    for power in range(low, high + 1):
        x = left + (power - low) * scale
        svg.append(f'<line x1="{x:.1f}" y1="{top - 6}" x2="{x:.1f}" y2="{height - 40}" '
                   'stroke="#ddd"/>')
        svg.append(f'<text x="{x:.1f}" y="{height - 26}" text-anchor="middle">'
                   f'{10.0 ** power:g} s</text>')
    y = top
    for row in peer_rows:
        svg.append(f'<text x="{left - 8}" y="{y + 2 * bar + 4}" text-anchor="end">{row[0]}</text>')
        for i, seconds in enumerate(row[3:7]):
            length = (math.log10(max(float(seconds), 10.0 ** low)) - low) * scale
            svg.append(f'<rect x="{left}" y="{y + i * bar}" width="{length:.1f}" height="{bar - 1}" '
                       f'fill="{colours[i]}"/>')
        y += 4 * bar + gap
    for i, name in enumerate(names):
        svg.append(f'<rect x="{left + i * 140}" y="{height - 16}" width="10" height="10" '
                   f'fill="{colours[i]}"/>')
        svg.append(f'<text x="{left + i * 140 + 14}" y="{height - 7}">{name}</text>')
    svg.append("</svg>")
    return "\n".join(svg) + "\n"


TABLES = {
    "counts": counts_table,
    "shapes": shapes_table,
    "speed": speed_table,
    "peers": peers_table,
    "cores": cores_table,
}

MARKED = re.compile(r"(<!-- table (\w+) -->\n)(.*?)(<!-- end table -->)", re.S)


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    made = {name: make() for name, make in TABLES.items()}
    if mode not in ("--write", "--check"):
        for name, table in made.items():
            print(f"<!-- table {name} -->\n{table}<!-- end table -->\n")
        return 0
    differ = []
    for document in DOCUMENTS:
        text = document.read_text()
        fresh = MARKED.sub(lambda m: m.group(1) + made[m.group(2)] + m.group(4), text)
        if fresh != text:
            differ.append(document.relative_to(ROOT))
            if mode == "--write":
                document.write_text(fresh)
    image = chart()
    if not CHART.exists() or CHART.read_text() != image:
        differ.append(CHART.relative_to(ROOT))
        if mode == "--write":
            CHART.write_text(image)
    if mode == "--check" and differ:
        print("tables: these differ from what the benchmark's files make "
              "(bench/tables.py --write puts them right): "
              + ", ".join(str(path) for path in differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
