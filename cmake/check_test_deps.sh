#!/bin/sh
# check_test_deps.sh PROGRAM SYMBOL_DIR "UNNAMED LIBRARIES" OBJECTS...
# Fails when the test's own objects use a symbol of a project library that
# the test links only through another library or its fixture, instead of
# naming it in DEPS.
program=$1
symbols=$2
unnamed=$3
shift 3
undefined=$(mktemp)
trap 'rm -f "$undefined"' EXIT
LC_ALL=C nm -u -P "$@" 2>/dev/null | awk 'NF >= 2 && ($2 == "U" || $2 == "w") {print $1}' | LC_ALL=C sort -u > "$undefined"
status=0
for lib in $unnamed; do
  [ -f "$symbols/$lib.syms" ] || continue
  used=$(LC_ALL=C comm -12 "$undefined" "$symbols/$lib.syms" | head -n 3)
  if [ -n "$used" ]; then
    echo "$program uses the library $lib without naming it in DEPS, e.g.:" >&2
    echo "$used" | c++filt | sed 's/^/    /' >&2
    status=1
  fi
done
exit $status
