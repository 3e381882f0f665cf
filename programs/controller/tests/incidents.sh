#!/usr/bin/env bash
# What the controller says when it cannot start or answer: -version whose
# line cannot be written fails; a language identifier out of range is
# refused, and standard error names the file and the cause.
set -u
programme="$1"
sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT
statut=0

if "$programme" -version >/dev/full 2>/dev/null; then
  echo "-version reported success without writing its line"; statut=1
fi
"$programme" -version >"$sortie" || { echo "-version failed"; statut=1; }
grep -q "^RoduruzivaVN [0-9]" "$sortie" || { echo "-version gave no version line"; statut=1; }

timeout 30 "$programme" -Locale 65536 >"$sortie" 2>&1
code=$?
if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
  echo "the controller ran with -Locale 65536 (status $code)"; statut=1
fi
grep -q "Installation incorrecte" "$sortie" || { echo "no start-up failure message"; statut=1; }
grep -q "\.lng : Identifiant de langue invalide : 65536" "$sortie" || { echo "the file and the cause are not given"; statut=1; }
[ "$statut" -eq 0 ] || cat "$sortie"
exit "$statut"
