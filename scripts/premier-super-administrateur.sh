#!/usr/bin/env bash
# Creates the controller's first super-administrator through its HTTPS
# administration site, from the machine it runs on (the hosting operator's
# calls only answer the loopback), and lets him into the browser console.
#
#   premier-super-administrateur.sh [--url URL] [--cacert FICHIER]
#                                  [--nom NOM] [--prenom PRENOM] LOGIN
#
# URL: the site, https://127.0.0.1:8443/vn/administration/roduruziva/ by
# default (443 for a controller run by root).  FICHIER: the certificate to
# trust; by default the controller's self-signed one,
# "CertificatAdministrationADistance.pem" of its data folder, given with
# QUORLIN_DONNEES=<data folder> (the controller's "Données :" line), when no
# certificate was bound to the site's port.  The password is read from the
# variable QUORLIN_MOT_DE_PASSE, or asked on the terminal: never on the
# command line.
#
# The calls, each a SOAP 1.2 POST to URL + the service's name:
#   1. NecessiteCreationPremierSuperAdministrateur: true while no
#      super-administrator exists;
#   2. CreerSessionPourCreationPremierSuperAdministrateur: the session of
#      the first connection (its IdSession);
#   3. CreerPremierSuperAdministrateur, with the header
#      "X-IdSessionAdministrateur: <IdSession of 2>": the super-administrator
#      and his own session (IdSession, IdentUtilisateur);
#   4. ModifierAutorisationAccesConsoleHebergement, with the header
#      "X-IdSessionAdministrateur: <IdSession of 3>": his access to the
#      browser console.
set -euo pipefail

url="https://127.0.0.1:$([ "$(id -u)" -eq 0 ] && echo 443 || echo 8443)/vn/administration/roduruziva/"
cacert=""
nom="Administrateur"
prenom="Premier"
login=""
while [ $# -gt 0 ]; do
  case "$1" in
    --url) url="$2"; shift 2 ;;
    --cacert) cacert="$2"; shift 2 ;;
    --nom) nom="$2"; shift 2 ;;
    --prenom) prenom="$2"; shift 2 ;;
    -h|--help) sed -n '2,28p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "Option inconnue : $1" >&2; exit 2 ;;
    *) login="$1"; shift ;;
  esac
done
[ -n "$login" ] || { echo "Utilisation : $0 [--url URL] [--cacert FICHIER] [--nom NOM] [--prenom PRENOM] LOGIN" >&2; exit 2; }
case "$url" in */) ;; *) url="$url/" ;; esac
if [ -z "$cacert" ] && [ -n "${QUORLIN_DONNEES:-}" ]; then
  cacert="${QUORLIN_DONNEES%/}/CertificatAdministrationADistance.pem"
fi
verification=()
if [ -n "$cacert" ]; then
  [ -r "$cacert" ] || { echo "Certificat illisible : $cacert" >&2; exit 1; }
  verification=(--cacert "$cacert")
fi

motDePasse="${QUORLIN_MOT_DE_PASSE:-}"
if [ -z "$motDePasse" ]; then
  read -r -s -p "Mot de passe de $login : " motDePasse; echo >&2
  read -r -s -p "Le même, encore : " encore; echo >&2
  [ "$motDePasse" = "$encore" ] || { echo "Les deux mots de passe diffèrent." >&2; exit 1; }
fi

xml() {
  local t="$1"
  t="${t//&/&amp;}"; t="${t//</&lt;}"; t="${t//>/&gt;}"; t="${t//\"/&quot;}"; t="${t//\'/&apos;}"
  printf '%s' "$t"
}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
espace="http://documentation.quorlin.example/roduruziva/serviceweb"

# soap SERVICE OPERATION PARAMETERS [SESSION]: the answer's body on stdout;
# a fault or an HTTP error ends the script with its text.
soap() {
  local service="$1" operation="$2" parametres="$3" session="${4:-}"
  local entetes=(-H "Content-Type: application/soap+xml; charset=utf-8; action=\"urn:SvcAdminRoduruziva-Port$service#$operation\"")
  [ -n "$session" ] && entetes+=(-H "X-IdSessionAdministrateur: $session")
  # The body goes through a file of our own: the password never shows in
  # the process list.
  printf '<?xml version="1.0" encoding="UTF-8"?><e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"><e:Body><t:%s xmlns:t="%s">%s</t:%s></e:Body></e:Envelope>' \
    "$operation" "$espace" "$parametres" "$operation" >"$travail/appel.xml"
  local code
  code=$(curl -sS --max-time 60 "${verification[@]}" "${entetes[@]}" --data-binary "@$travail/appel.xml" \
    -o "$travail/reponse.xml" -w '%{http_code}' "$url$service") || {
    echo "Le site $url ne répond pas (curl ci-dessus)." >&2; exit 1; }
  if [ "$code" != 200 ] || grep -q ':Fault>' "$travail/reponse.xml"; then
    local raison
    raison=$(sed -n 's|.*<\([A-Za-z0-9]*:\)\{0,1\}Text[^>]*>\([^<]*\)</.*|\2|p' "$travail/reponse.xml" | head -1 |
      sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g')
    # The controller's own sentence says what to do; without one, the call
    # and what came back.
    if [ -n "$raison" ]; then
      echo "$raison" >&2
    else
      echo "$operation a échoué (HTTP $code) : $(cat "$travail/reponse.xml")" >&2
    fi
    exit 1
  fi
  cat "$travail/reponse.xml"
}
element() { sed -n "s|.*<\([A-Za-z0-9]*:\)\{0,1\}$1>\([^<]*\)</.*|\2|p" | head -1; }

necessaire=$(soap GestionUtilisateurs NecessiteCreationPremierSuperAdministrateur "" | element return)
if [ "$necessaire" != "true" ]; then
  echo "Le contrôleur a déjà un super-administrateur actif : il se connecte à ${url}index.html." >&2
  exit 1
fi
premiere=$(soap GestionUtilisateurs CreerSessionPourCreationPremierSuperAdministrateur "" | element IdSession)
reponse=$(soap GestionUtilisateurs CreerPremierSuperAdministrateur \
  "<t:ANom>$(xml "$nom")</t:ANom><t:APrenom>$(xml "$prenom")</t:APrenom><t:ALogin>$(xml "$login")</t:ALogin><t:AMotDePasse>$(xml "$motDePasse")</t:AMotDePasse>" \
  "$premiere")
session=$(printf '%s' "$reponse" | element IdSession)
ident=$(printf '%s' "$reponse" | element IdentUtilisateur)
soap GestionUtilisateurs ModifierAutorisationAccesConsoleHebergement \
  "<t:AIdentUtilisateur>$ident</t:AIdentUtilisateur><t:AAutoriser>true</t:AAutoriser>" "$session" >/dev/null
# The session served only these calls.
(soap GestionUtilisateurs FermerSessionConsoleHebergement "<t:AIdSession>$session</t:AIdSession>" "$session") >/dev/null 2>&1 || true
echo "Super-administrateur « $login » créé ; la console l'attend à ${url}index.html"
