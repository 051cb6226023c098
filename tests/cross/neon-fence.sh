#!/usr/bin/env bash
# Fails when a program built for 32-bit ARM has a NEON instruction outside
# its copy for NEON (the functions of namespace withneon) and the C library's
# own NEON forms (__memchr_neon and the like, which it chooses at run time
# itself), or a static initialiser of a copy, which runs before main has
# chosen between the copies: on a processor without NEON, such an instruction
# would stop the program. The run without NEON in CI finds what the tests
# execute; this finds the rest.
#
#   tests/cross/neon-fence.sh PROGRAM ...
set -euo pipefail
objdump=arm-linux-gnueabihf-objdump
failures=0
for program in "$@"; do
  # NEON's and not VFP's: a quadword register, an element type of 8 or 16
  # bits or an integer one (but a conversion's), or a NEON-only mnemonic
  # (the untyped operations on D registers among them: vand, vorr, veor,
  # vbic, vorn, vmvn, vswp).
  found=$("$objdump" -d --no-show-raw-insn -C "$program" | awk '
    /^[0-9a-f]+ <.*>:$/ { name = $0; next }
    /\tv[a-z0-9]+/ {
      if (name ~ /withneon::/ || name ~ /<__[a-z0-9_]+_neon>/) next
      split($0, parts, "\t"); insn = parts[2]; operands = parts[3]
      if (insn ~ /^vcvt/) next
      if (operands ~ /(^|[^a-z0-9])q[0-9]+/ || insn ~ /\.([ipus]?(8|16)|[ipus](32|64))$/ \
          || insn ~ /^v(ld[1-4]|st[1-4]|dup|ceq|cge|cgt|cle|clt|tst|padd|pmax|pmin|ext|tbl|tbx|zip|uzp|trn|bsl|bit|bif)/ \
          || insn ~ /^v(and|orr|eor|bic|orn|mvn|swp)$/)
        print name ": " insn " " operands
    }')
  initialisers=$("$objdump" -t "$program" | awk '$NF ~ /^_GLOBAL__sub_I_.*withneon/ { print $NF }')
  if [ -n "$initialisers" ]; then
    echo "neon-fence: $program initialises copied code before main:" >&2
    echo "$initialisers" >&2
    failures=$((failures + 1))
  fi
  if [ -n "$found" ]; then
    echo "neon-fence: $program has NEON instructions outside its copy for NEON:" >&2
    echo "$found" | head -n 20 >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "neon-fence: no NEON instruction outside the copies for NEON in $*"
[ "$failures" -eq 0 ]
