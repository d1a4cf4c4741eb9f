#!/bin/sh
# library_symbols.sh LIBRARY OUTPUT
# The symbols a static library defines for others to use (strong global
# definitions; inline functions and templates are weak and belong to no one),
# sorted, one a line.
set -e
LC_ALL=C nm -g --defined-only -P "$1" 2>/dev/null | awk 'NF >= 2 && $2 ~ /^[TDBRGSu]$/ {print $1}' | LC_ALL=C sort -u > "$2.new"
mv "$2.new" "$2"
