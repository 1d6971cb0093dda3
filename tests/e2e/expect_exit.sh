#!/usr/bin/env bash
# expect_exit.sh CODE [--stderr TEXT] [--png FILE] -- COMMAND...: passes when COMMAND exits with
# CODE (and, when given, its error output contains TEXT, and it wrote FILE as a PNG image; FILE
# is removed before the run, so a file left by an earlier run does not count).
set -u
want=$1; shift
needle=""
png=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --stderr) needle=$2; shift 2 ;;
    --png) png=$2; shift 2 ;;
    *) echo "expect_exit.sh: unknown option $1"; exit 1 ;;
  esac
done
[ "${1:-}" = "--" ] && shift
[ -n "$png" ] && rm -f "$png"
err=$(mktemp)
"$@" 2>"$err"
got=$?
status=0
if [ "$got" -ne "$want" ]; then
  echo "expected exit $want, got $got: $*"; cat "$err"; status=1
elif [ -n "$needle" ] && ! grep -qF -- "$needle" "$err"; then
  echo "error output lacks \"$needle\":"; cat "$err"; status=1
elif [ -n "$png" ]; then
  if [ ! -s "$png" ]; then
    echo "no image written at $png"; cat "$err"; status=1
  elif [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "$png is not a PNG image"; status=1
  fi
fi
rm -f "$err"
exit $status
