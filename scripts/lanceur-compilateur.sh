#!/usr/bin/env bash
# The build's compiler launcher: ccache, set so that it caches the units that
# use a precompiled header, whatever the folder of the clone.
#   lanceur-compilateur.sh <ccache> <source folder> <build folder> <compiler> <args...>
# A precompiled header records the absolute paths of the tree it was built
# in, so it is never taken from the cache: it is built here, and beside it a
# ".sum" file holds its checksum with those paths left out, which the cache
# hashes in place of the header when it keys the units that use it.
set -uo pipefail
ccache=$1 source=$2 build=$3
shift 3
# The cache cannot see the macros or time stamps inside a precompiled header,
# and the header is newly written in a fresh build.  No unit reads __DATE__ or
# __TIME__.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=1
sortie="" pch=0 precedent=""
for a in "$@"; do
  case "$a" in -emit-pch) pch=1 ;; esac
  [ "$precedent" = "-o" ] && sortie=$a
  precedent=$a
done
if [ "$pch" -eq 0 ] || [ -z "$sortie" ]; then
  exec "$ccache" "$@"
fi
"$@" || exit
exec python3 - "$sortie" "$build" "$source" <<'PY'
import hashlib, os, sys
sortie, *racines = sys.argv[1:]
with open(sortie, "rb") as f:
    contenu = f.read()
for racine in sorted({os.path.realpath(r) for r in racines} | set(racines), key=len, reverse=True):
    contenu = contenu.replace(racine.encode(), b"@")
with open(sortie + ".sum.tmp", "w") as f:
    f.write(hashlib.sha256(contenu).hexdigest() + "\n")
os.replace(sortie + ".sum.tmp", sortie + ".sum")
PY
