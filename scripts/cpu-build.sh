#!/usr/bin/env bash
# Runs a build command and writes what it cost to a file:
#   scripts/cpu-build.sh <result file> <build folder> <command...>
# The file holds three numbers: the CPU-seconds of every process the build
# ran (user + system, from the kernel's accounting), its wall seconds, and the
# sum of the command durations in the lines Ninja's log gained (above the
# CPU-seconds when Ninja runs more jobs than there are cores).
# Exit status: the build's.
set -uo pipefail
resultat="$1"; dossier="$2"; shift 2
journal="$dossier/.ninja_log"
avant=0
[ -f "$journal" ] && avant=$(wc -l <"$journal")
python3 - "$resultat" "$@" <<'PY'
import resource, subprocess, sys, time
debut = time.monotonic()
statut = subprocess.call(sys.argv[2:])
u = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(sys.argv[1], "w") as f:
    f.write(f"{u.ru_utime + u.ru_stime:.0f} {time.monotonic() - debut:.0f}")
sys.exit(statut)
PY
statut=$?
somme=0
if [ -f "$journal" ]; then
  somme=$(tail -n +"$((avant + 1))" "$journal" | awk -F'\t' '
    /^#/ { next }
    NF >= 5 && !vu[$1 FS $2 FS $5]++ { total += $2 - $1 }
    END { printf "%d", total / 1000 }')
fi
echo " $somme" >>"$resultat"
exit $statut
