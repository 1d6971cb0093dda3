#!/usr/bin/env bash
# expect_exit.sh CODE [--stderr TEXT] -- COMMAND...: passes when COMMAND exits with CODE (and,
# when given, its error output contains TEXT).
set -u
want=$1; shift
needle=""
if [ "${1:-}" = "--stderr" ]; then needle=$2; shift 2; fi
[ "${1:-}" = "--" ] && shift
err=$(mktemp)
"$@" 2>"$err"
got=$?
status=0
if [ "$got" -ne "$want" ]; then
  echo "expected exit $want, got $got: $*"; cat "$err"; status=1
elif [ -n "$needle" ] && ! grep -qF -- "$needle" "$err"; then
  echo "error output lacks \"$needle\":"; cat "$err"; status=1
fi
rm -f "$err"
exit $status
