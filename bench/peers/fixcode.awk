# fixcode's bin.dat the way one would write it in awk, to standard output
# (awk -f fixcode.awk data.txt >bin.dat): the definition's steps on each value
# field, the sign from awk's own reading of the field as a number. (Timed by
# bench/peers.sh.)
BEGIN { FS = "," }

function dec2bin(n) {
    if (n == 0) return "0"
    if (n == 1) return "1"
    return dec2bin(int(n / 2)) (n % 2 != 0 ? "1" : "0")
}

function dec2binStr(value, width,    digits) {
    digits = dec2bin(value)
    while (length(digits) < width) digits = digits "0"
    return substr(digits, 1, width)
}

# atoi's reading: white space, a sign, digits; saturated to the int range.
function leadingInt(text,    n) {
    if (!match(text, /^[ \t\v\f\r]*[-+]?[0-9]+/)) return 0
    n = substr(text, RSTART, RLENGTH) + 0
    return n > 2147483647 ? 2147483647 : n < -2147483648 ? -2147483648 : n
}

function code(field,    negative, point, text, integer) {
    negative = field + 0 < 0
    point = index(field, ".")
    if (point == 0) {
        text = substr(field, 1, 1) == "-" ? substr(field, 2) : field
        text = substr(text, 1, 4)
        while (length(text) < 4) text = "0" text
        return (negative ? "1" : "0") text "00000000000 "
    }
    integer = negative && point > 1 ? substr(field, 2, point - 2) : substr(field, 1, point - 1)
    return (negative ? "1" : "0") dec2binStr(leadingInt(integer), 4) \
        dec2binStr(leadingInt(substr(field, point + 1)), 11) " "
}

{
    line = ""
    for (i = 2; i <= NF && i <= 784; ++i) line = line code($i)
    print line
}

# One more record follows the last line feed: an empty line.
END { print "" }
