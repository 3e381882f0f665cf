#!/usr/bin/env bash
# Installs what the build needs (Debian 12) when missing, then configures and
# builds BUILD_DIR (build/, the tests' build, by default) with the settings
# given (-DNAME=VALUE).  Used by the README's commands.
set -euo pipefail
cd "$(dirname "$0")/.."

PAQUETS=(
  g++ cmake ninja-build ccache mold pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev zlib1g-dev libpcre2-dev libjpeg62-turbo-dev
  libssl-dev libsystemd-dev libxml2-dev nlohmann-json3-dev libsqlite3-dev
  libcurl4-openssl-dev libboost1.81-dev netbase
  python3 openssl libxml2-utils jq
  nginx-light tinyproxy squid curl wrk python3-requests
  dbus-daemon python3-dbusmock systemd
  libidn2-dev nodejs python3-aiosmtpd duktape-dev libspdlog-dev
  qt6-base-dev qt6-qpa-plugins libacl1-dev pkexec libqpdf-dev qpdf poppler-utils
  # Qt's own dialogs (the file choosers) in the console's language.
  qt6-translations-l10n
  cups-daemon cups-client cups-ipp-utils libcups2-dev
  fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core
  libxmlsec1-dev xmlsec1 python3-pysaml2 python3-lxml opensaml-schemas
  libxslt1-dev python3-zeep chromium python3-fonttools
  zip unzip p7zip-full libzip-dev
  libhunspell-dev hunspell-fr hunspell-en-us
  # The console's mail: QR codes of the OAuth2 window, read back by its tests.
  libqrencode-dev zbar-tools
  # The directory import: OpenLDAP's client library, and slapd with its tools as
  # the tests' peer (started by the tests themselves, never as a service).
  slapd ldap-utils libldap2-dev
  # The console's tour: the real program on an X server with a window manager,
  # driven by X input and read back by screenshots and the clipboard.
  xvfb openbox xdotool imagemagick x11-utils x11-xkb-utils x11-xserver-utils xclip
  # The tour's network search: the multicast route of its own network.
  iproute2
)
manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
# Some builds of nodejs carry npm themselves and conflict with Debian's npm.
command -v npm >/dev/null || manquants+=(npm)
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installing: ${manquants[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi

# The Node programs the tests start as peers, installed from the committed
# lock file when missing or older than it.
if [ ! -d tests/peers/node_modules ] || [ tests/peers/package-lock.json -nt tests/peers/node_modules ]; then
  (cd tests/peers && npm ci --no-audit --no-fund >/dev/null && touch node_modules)
fi

# The TypeScript compiler of the browser console, from its committed lock
# file (no package scripts run).
if [ ! -d webconsole/site/node_modules ] || [ webconsole/site/package-lock.json -nt webconsole/site/node_modules ]; then
  (cd webconsole/site && npm ci --ignore-scripts --no-audit --no-fund >/dev/null && touch node_modules)
fi

# The compiler cache survives between builds of any clone on this machine.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quorlin-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

BUILD_DIR="${BUILD_DIR:-build}"
# The tests' build uses clang, which compiles our unoptimised, template-heavy
# units in about 60% of g++'s time; set CXX to choose another compiler.
COMPILATEUR=()
[ -z "${CXX:-}" ] && command -v clang++ >/dev/null && COMPILATEUR=(-DCMAKE_CXX_COMPILER=clang++)
# Settings (-DNAME=VALUE) given for an existing build folder are added to
# its own when it lacks one of them.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "${COMPILATEUR[@]}" "$@" >/dev/null
else
  for reglage in "$@"; do
    nom=${reglage#-D}; valeur=${nom#*=}; nom=${nom%%=*}; nom=${nom%%:*}
    if ! grep -Eq "^${nom}(:[A-Z]+)?=${valeur}\$" "$BUILD_DIR/CMakeCache.txt"; then
      cmake -B "$BUILD_DIR" "$@" >/dev/null
      break
    fi
  done
fi
# QUORLIN_CIBLES: the targets to build (all of them by default).
cibles=()
[ -n "${QUORLIN_CIBLES:-}" ] && cibles=(--target ${QUORLIN_CIBLES})
# What the build cost goes to a file that the test command prints, so the
# growth of the build shows in every run.
exec scripts/cpu-build.sh "$BUILD_DIR/temps-build.txt" "$BUILD_DIR" cmake --build "$BUILD_DIR" "${cibles[@]}" -- -k 0
