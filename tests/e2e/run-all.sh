#!/usr/bin/env bash
# Runs every scenario, one after the other, and prints one line each with its
# time. Exit 1 when any failed.
#   tests/e2e/run-all.sh BUILD
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: $0 BUILD" >&2; exit 2; }
failed=0
for scenario in "$here"/scenarios/*.sh; do
  name=$(basename "$scenario" .sh)
  start=$(date +%s%N)
  bash "$scenario" "$1" > "/tmp/e2e-$name.$$.out" 2>&1
  status=$?
  seconds=$(awk -v ns=$(( $(date +%s%N) - start )) 'BEGIN { printf "%.1f", ns / 1e9 }')
  case $status in
    0) result=PASS ;;
    77) result=SKIP ;;
    *) result="FAIL ($status)"; failed=1 ;;
  esac
  printf '%-28s %-10s %6s s\n' "$name" "$result" "$seconds"
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || sed 's/^/    /' "/tmp/e2e-$name.$$.out"
  rm -f "/tmp/e2e-$name.$$.out"
done
exit $failed
