#!/usr/bin/env bash
# The generated parts of the browser console's sources, checked on a copy of
# the console's tree:
#   console-generateurs.sh sources GENERATOR CONSOLE_FOLDER
#     the committed sources are what the generator writes (names the files
#     that differ);
#   console-generateurs.sh cles GENERATOR CONSOLE_FOLDER NODE TSC
#     a source using a flat key, a module's member and an enumeration value
#     the server does not know fails the TypeScript build, which names them.
set -uo pipefail
mode=$1 generateur=$2 console=$3
copie=$(mktemp -d)
trap 'rm -rf "$copie"' EXIT
cp -r "$console/ts" "$console/tsconfig.json" "$copie/"

case "$mode" in
sources)
  if ! ecrits=$("$generateur" "$copie/ts"); then
    echo "the generator failed" >&2
    exit 1
  fi
  if [ -n "$ecrits" ]; then
    echo "committed sources differ from what the generator writes (run: ninja console_generer, then commit):"
    while read -r f; do
      echo "  ts/${f#"$copie/ts/"}"
      diff -u "$console/ts/${f#"$copie/ts/"}" "$f" | head -40
    done <<<"$ecrits"
    exit 1
  fi
  echo "generated parts up to date"
  ;;
cles)
  node=$4 tsc=$5
  # An enumeration file of the server's, as a page would add it.
  printf '%s\r\n' '// The states of an upload.' '' >"$copie/ts/TypeEtatUpload.tsx"
  printf '%s\r\n' '/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/' \
    '/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=0 ««««««««««*/' >>"$copie/ts/TypeEtatUpload.tsx"
  "$generateur" "$copie/ts" >/dev/null || { echo "the generator failed" >&2; exit 1; }
  cat >"$copie/ts/EssaiCles.ts" <<'FIN'
import {TradGlossaireConsolesCP} from 'GlossaireConsolesCP';
import {tradRoduruziva} from 'TraductionsRoduruziva';
import {TypeEtatUpload} from 'TypeEtatUpload';
const connus = [tradRoduruziva('entete.EtatArrete'), TradGlossaireConsolesCP.btnPublier, TypeEtatUpload.TEU_Reussi];
const inconnus = [tradRoduruziva('entete.CleInconnueEssai'), TradGlossaireConsolesCP.membreInconnuEssai, TypeEtatUpload.TEU_ValeurInconnueEssai];
export {connus, inconnus};
FIN
  sortie=$("$node" "$tsc" -p "$copie/tsconfig.json" --noEmit --incremental false 2>&1)
  statut=$?
  echo "$sortie"
  [ $statut -ne 0 ] || { echo "the build did not fail"; exit 1; }
  manque=0
  for nom in entete.CleInconnueEssai membreInconnuEssai TEU_ValeurInconnueEssai; do
    grep -q "EssaiCles.ts.*$nom" <<<"$sortie" || { echo "not named: $nom"; manque=1; }
  done
  # The known ones pass: the only errors are the three unknown names.
  [ "$(grep -c 'error TS' <<<"$sortie")" -eq 3 ] || { echo "other errors than the three unknown names"; manque=1; }
  exit $manque
  ;;
*)
  echo "usage: $0 sources|cles GENERATOR CONSOLE_FOLDER [NODE TSC]" >&2
  exit 2
  ;;
esac
