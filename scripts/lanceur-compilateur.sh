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
sortie="" depfile="" pch=0 precedent=""
for a in "$@"; do
  case "$a" in -emit-pch) pch=1 ;; esac
  case "$precedent" in -o) sortie=$a ;; -MF) depfile=$a ;; esac
  precedent=$a
done
if [ "$pch" -eq 0 ] || [ -z "$sortie" ] || [ -z "$depfile" ]; then
  # The cache makes the clone's paths relative in the arguments it knows, not
  # in those passed on with -Xclang (the precompiled header's); the build
  # runs in the build folder, so they are made relative to it here.
  arguments=() precedent=""
  for a in "$@"; do
    [ "$precedent" = "-Xclang" ] && [[ "$a" == "$build"/* ]] && a=${a#"$build"/}
    arguments+=("$a")
    precedent=$a
  done
  exec "$ccache" "${arguments[@]}"
fi
"$@" || exit
# The header is a function of the compiler, its arguments and the files it
# read (which the dependency file lists); their checksum, with the clone's
# folders left out, names it as well as its bytes would.
exec python3 - "$sortie" "$depfile" "$build" "$source" "$@" <<'PY'
import hashlib, os, shlex, subprocess, sys
sortie, depfile, build, source, *commande = sys.argv[1:]
racines = sorted({build, source, os.path.realpath(build), os.path.realpath(source)}, key=len, reverse=True)
def sans_racine(texte):
    for racine in racines:
        texte = texte.replace(racine, "@")
    return texte
h = hashlib.sha256()
version = subprocess.run([commande[0], "--version"], capture_output=True, text=True).stdout
h.update(version.encode())
h.update(sans_racine("\0".join(commande)).encode())
with open(depfile) as f:
    fichiers = shlex.split(f.read().replace("\\\n", " "))[1:]
for fichier in fichiers:
    h.update(sans_racine(fichier).encode())
    with open(fichier, "rb") as f:
        h.update(hashlib.sha256(f.read()).digest())
with open(sortie + ".sum.tmp", "w") as f:
    f.write(h.hexdigest() + "\n")
os.replace(sortie + ".sum.tmp", sortie + ".sum")
PY
