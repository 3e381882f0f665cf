#!/usr/bin/env bash
# The controller starts on its embedded defaults, says who it is, and stops
# cleanly on SIGINT.
set -u
programme="$1"
sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT
"$programme" >"$sortie" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q "^RoduruzivaVN [0-9]" "$sortie" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if ! grep -q "^RoduruzivaVN [0-9]" "$sortie"; then
  echo "the controller did not start:"; cat "$sortie"; kill -9 "$pid" 2>/dev/null; exit 1
fi
kill -INT "$pid"
wait "$pid"
statut=$?
cat "$sortie"
[ "$statut" -eq 0 ] && grep -q "arrêt (SIGINT)" "$sortie"
