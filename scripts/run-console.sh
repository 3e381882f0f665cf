#!/usr/bin/env bash
# Starts the administration console against the controller that
# scripts/run-controller.sh runs for the same account: the console finds it
# through the declaration and the local socket that controller keeps below
# the account's runtime folder (on a desktop where no controller ever ran,
# the console of the controllers of other machines).  The console is built
# first (optimised, in build-run/, the folder scripts/run-controller.sh
# made, or a new one; BUILD_DIR chooses another) when that folder is the
# account's own; otherwise the one that folder holds runs.  QUORLIN_CONSOLE
# names a console built elsewhere, run as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-run}"
programme="${QUORLIN_CONSOLE:-$build/programs/console/AdminRoduruzivaVN}"
if [ -n "${QUORLIN_CONSOLE:-}" ]; then
  [ -x "$programme" ] || { echo "$programme n'est pas un programme." >&2; exit 1; }
elif { [ -d "$build" ] && [ -w "$build" ]; } || { [ ! -e "$build" ] && [ -w . ]; }; then
  # On a desktop without a controller the folder is new: configured for the
  # run as scripts/run-controller.sh configures it.
  reglages=()
  [ -f "$build/CMakeCache.txt" ] || reglages=(-DCMAKE_BUILD_TYPE=Release -DQUORLIN_TESTS=OFF -DQUORLIN_BENCHMARKS=OFF)
  BUILD_DIR="$build" QUORLIN_CIBLES=AdminRoduruzivaVN bash scripts/setup.sh "${reglages[@]}" >&2
elif [ -d "$build" ] && [ ! -x "$programme" ]; then
  echo "Le dossier $(realpath "$build") appartient à un autre compte et ne contient pas la console :" \
       "clonez le dépôt dans un dossier à vous (git clone $PWD) et lancez-y cette commande." >&2
  exit 1
elif [ ! -x "$programme" ]; then
  echo "La console n'est pas construite : lancez d'abord bash scripts/run-controller.sh." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Aucun écran graphique (DISPLAY, WAYLAND_DISPLAY) : la console ne peut pas s'afficher." >&2
  exit 1
fi
exec "$programme" "$@"
