#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts the
# controller on its embedded defaults, in the foreground as its service
# manager runs it (Ctrl-C stops it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
exec "${BUILD_DIR:-build}/programs/controller/RoduruzivaVN" -svc "$@"
