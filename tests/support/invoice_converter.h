// A stand-in for the external invoice converter that PDF exports call.
#pragma once

/// Copies the PDF to the output with a comment of its own at the end, and notes its arguments, one a line, beside
/// itself; where the signature products note their calls, it notes its run among them.
constexpr const char* kInvoiceConverter = R"(#!/bin/sh
printf '%s\n' "$@" > "$(dirname "$0")/arguments.txt"
while [ $# -gt 0 ]; do
  case $1 in
    -inpdf) in=$2 ;;
    -outpdf) out=$2 ;;
  esac
  shift
done
cat "$in" > "$out"
printf '%%converted\n' >> "$out"
[ -z "$RAVORA_SIGNING_LOG" ] || echo 'convert()' >> "$RAVORA_SIGNING_LOG"
)";
