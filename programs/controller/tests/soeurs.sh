#!/usr/bin/env bash
# The closing of sister copies, run by the program itself: with
# -RechercherUniquement it only counts the other running copies of the same
# executable (status 2 when there are some, 1 otherwise); without it they
# stop (status 1).  A copy of the program at another path is never touched.
# The program runs from a private folder, so that no other test's copy counts.
# Each sister is a real controller with folders of its own; run by root, the
# sisters run as "nobody", whose instance slots are its own per folder (root's
# controller holds one slot for the whole machine).
set -u
dossier=$(mktemp -d)
chmod 0755 "$dossier"
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$dossier"' EXIT
mkdir "$dossier/a" "$dossier/b"
# The program with the resource files it reads beside it.
for copie in a b; do
  cp "$1" "$(dirname "$1")"/RoduruzivaVN.* "$dossier/$copie/"
done
chmod -R a+rX "$dossier/a" "$dossier/b"
programme="$dossier/a/RoduruzivaVN"
statut=0

# Starts a copy and waits until it listens on its local socket; prints its pid.
demarrer() {
  local maison="$dossier/soeur.$RANDOM"
  mkdir -p "$maison/run"
  chmod 0700 "$maison" "$maison/run"
  local lancer=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$maison"
    lancer=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  env -u NOTIFY_SOCKET -u STATE_DIRECTORY -u RUNTIME_DIRECTORY -u INVOCATION_ID HOME="$maison" \
    XDG_DATA_HOME="$maison/donnees" XDG_RUNTIME_DIR="$maison/run" "${lancer[@]}" "$1" -svc >"$maison/sortie" 2>&1 &
  local pid=$!
  for _ in $(seq 1 600); do
    [ -n "$(find "$maison/run" -type s 2>/dev/null)" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$(find "$maison/run" -type s 2>/dev/null)" ] || { echo "a copy did not start:" >&2; cat "$maison/sortie" >&2; }
  echo "$pid"
}

soeur1=$(demarrer "$programme"); pids+=("$soeur1")
soeur2=$(demarrer "$programme"); pids+=("$soeur2")
ailleurs=$(demarrer "$dossier/b/RoduruzivaVN"); pids+=("$ailleurs")

"$programme" FERMETUREAPPSOEURS -RechercherUniquement
code=$?
[ "$code" -eq 2 ] || { echo "search only with two sisters: status $code, 2 expected"; statut=1; }
for p in "$soeur1" "$soeur2"; do
  kill -0 "$p" 2>/dev/null || { echo "search only stopped sister $p"; statut=1; }
done

"$programme" FERMETUREAPPSOEURS
code=$?
[ "$code" -eq 1 ] || { echo "closing: status $code, 1 expected"; statut=1; }
for p in "$soeur1" "$soeur2"; do
  for _ in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$p" 2>/dev/null && { echo "sister $p still runs after the closing"; statut=1; }
done
kill -0 "$ailleurs" 2>/dev/null || { echo "the copy at another path was stopped"; statut=1; }

"$programme" FERMETUREAPPSOEURS -RechercherUniquement
code=$?
[ "$code" -eq 1 ] || { echo "search only without sisters: status $code, 1 expected"; statut=1; }

# Installation parameters that cannot be read: the run only says why.
"$programme" INSTALLATION_HB >"$dossier/hb" 2>&1
code=$?
[ "$code" -eq 1 ] || { echo "INSTALLATION_HB without its parameters: status $code, 1 expected"; statut=1; }
grep -q "Paramètre incorrect" "$dossier/hb" || { echo "INSTALLATION_HB without its parameters:"; cat "$dossier/hb"; statut=1; }
exit "$statut"
