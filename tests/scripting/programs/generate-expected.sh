#!/bin/sh
# Writes NAME.out for every conformance program NAME.pas (or only those named
# on the command line) from what the program prints when compiled with
# fpc -Mdelphi. Only standard output is kept: for a program that ends in an
# unhandled exception it is what was printed before it. A program that fpc
# does not compile (compile-error cases) gets an empty NAME.out.
# The expected error lines (NAME.err) are written by hand.
set -e
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -eq 0 ]; then set -- *.pas; fi
for source in "$@"; do
  name=${source%.pas}
  cp "$name.pas" "$work/"
  # compiled on its own, so that the other programs here do not shadow units
  if (cd "$work" && fpc -Mdelphi -v0 "$name.pas" >"$name.log" 2>&1); then
    input=/dev/null
    [ -f "$name.in" ] && input="$name.in"
    "$work/$name" <"$input" >"$name.out" 2>/dev/null || true
    echo "$name: $(wc -l <"$name.out") lines"
  else
    : >"$name.out"
    echo "$name: does not compile with fpc, empty output"
  fi
done
