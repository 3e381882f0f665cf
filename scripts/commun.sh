# Sourced by the scripts that build a tree of their own, from the tree's
# root: the compiler cache that every clone on this machine shares, and
# dossier_build, the build folder given (relative to the root, or absolute)
# as an absolute path.
RACINE="$PWD"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quorlin-ccache}"
export CCACHE_BASEDIR="$RACINE"
export CCACHE_NOHASHDIR=1

dossier_build() {
  case "$1" in /*) echo "$1" ;; *) echo "$RACINE/$1" ;; esac
}
