#!/usr/bin/env bash
# Fails when the code copied for NEON on 32-bit ARM includes a standard header
# that recordloop/neoncopy.h does not list. A copy sees only the headers
# included before its namespace (#pragma once keeps a second include out), so
# a header first included inside the copy would put the standard library's
# code in the copy's namespace, compiled for NEON.
#
#   tests/cross/neon-headers.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
listed=$(sed -n 's/^#include <\([^>]*\)>.*/\1/p' recordloop/neoncopy.h | sort -u)
# The project's files that each copy includes inside its namespace, and all
# that they include in turn.
pending=$(for file in fixcode/dec2bin_neon.cpp flagrow/2bin_neon.cpp tests/neon_test.cpp; do
  sed -n '/^namespace withneon {/,/^} \/\/ namespace withneon/s/^#include "\([^"]*\)".*/\1/p' "$file"
done | sort -u)
seen=""
used=""
while [ -n "$pending" ]; do
  next=""
  for file in $pending; do
    case " $seen " in *" $file "*) continue ;; esac
    seen="$seen $file"
    used="$used $(sed -n 's/^#include <\([^>]*\)>.*/\1/p' "$file")"
    next="$next $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")"
  done
  pending=$(echo $next)
done
# (x86's intrinsics, which no ARM build includes, aside.)
missing=$(comm -23 <(printf '%s\n' $used | grep -v 'intrin\.h$' | sort -u) <(echo "$listed"))
if [ -n "$missing" ]; then
  echo "neon-headers: the code copied for NEON includes headers that recordloop/neoncopy.h does not list:" >&2
  echo "$missing" >&2
  exit 1
fi
echo "neon-headers: every standard header of the copied code is listed ($(echo $seen | wc -w) files)"
