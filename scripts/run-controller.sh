#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts the
# controller on its embedded defaults, in the foreground as its service
# manager runs it (Ctrl-C stops it).  The programs users run are built
# optimised in build-run/ (BUILD_DIR chooses another folder), apart from the
# tests' build/: here the controller only, the console by
# scripts/run-console.sh.  Each account builds in
# a clone of its own; in a clone whose build folder it may not write, it runs
# the program that folder holds.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-run}"
programme="$build/programs/controller/RoduruzivaVN"
if [ -d "$build" ] && [ ! -w "$build" ]; then
  if [ ! -x "$programme" ]; then
    echo "Le dossier $(realpath "$build") appartient à un autre compte et ne contient pas le contrôleur :" \
         "clonez le dépôt dans un dossier à vous (git clone $PWD) et lancez-y cette commande." >&2
    exit 1
  fi
  echo "Le dossier $(realpath "$build") appartient à un autre compte : le contrôleur qu'il contient est lancé tel quel." >&2
elif [ ! -w . ]; then
  echo "Ce clone ($PWD) appartient à un autre compte : clonez le dépôt dans un dossier à vous" \
       "(git clone $PWD) et lancez-y cette commande." >&2
  exit 1
else
  # A new folder is configured for the run; one that exists keeps its own
  # settings.
  reglages=()
  [ -f "$build/CMakeCache.txt" ] || reglages=(-DCMAKE_BUILD_TYPE=Release -DQUORLIN_TESTS=OFF -DQUORLIN_BENCHMARKS=OFF)
  BUILD_DIR="$build" QUORLIN_CIBLES=RoduruzivaVN bash scripts/setup.sh "${reglages[@]}" >&2
fi
exec "$programme" -svc "$@"
