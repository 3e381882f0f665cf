#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer, every
# library instrumented) in their own build folder and runs each briefly, from
# the seeds of its corpus folder in fuzz/:
#   fuzz_lecture_binaire          the binary reader (corpus)
#   fuzz_versions                 the version readers (corpus-versions)
#   fuzz_donnees_connexion        login data, reconnection tokens, password
#                                 definitions (corpus-connexion)
#   fuzz_bibliotheque_ressources  the resource-library reader (corpus-bibliotheque)
#   fuzz_trames                   the frame readers of a peer's byte stream (corpus-trames)
#   fuzz_http                     the readers of outside HTTP input (corpus-http)
#   fuzz_reponses_smtp            the SMTP client facing a server's replies (corpus-smtp)
#   fuzz_entete_mime              the mail header encoder and decoder (corpus-entete)
#   fuzz_reponse_jetons_oauth     the reader of a token endpoint's answer (corpus-jetons-oauth)
#   fuzz_serveur_http             the HTTP server's request path, parser to router
#                                 (corpus-serveur-http)
#   fuzz_ruche_json               the reader of the settings-store hives (corpus-ruche)
#   fuzz_pac                      the proxy script's answer reader and the script
#                                 engine under its time and memory bounds (corpus-pac)
#   fuzz_journal_operations       the loader of the operations journal (corpus-journal-operations)
#   fuzz_param_installation_hebergee  the hosted-installation settings reader
#                                 (corpus-installation-hebergee)
#   fuzz_messages_a_envoyer       the text form of the messages kept for users (corpus-messages)
#   fuzz_reponse_activation       the maker's notification-activation answer (corpus-reponse-activation)
#   fuzz_options_dynamiques       the option documents a console sends back (corpus-options-dynamiques)
#   fuzz_profils                  the user base's ".profils" file of every version (corpus-profils)
#   fuzz_entete_session           the header naming the hosting console's administrator session
#                                 and the masked description of a request's headers
#                                 (corpus-entete-session)
#   fuzz_config_hote_http         the elevated console's parameter text and the SDDL
#                                 of URL reservations (corpus-config-hote-http)
#   fuzz_base_bbee                the outbox base read from its store (corpus-bbee)
#   fuzz_import_base_utilisateurs the other user base an import reads from bytes
#                                 (corpus-import-base-utilisateurs)
#   fuzz_json_utilitaire          the JSON utility's parser and path getters
#                                 (corpus-json-utilitaire
#   fuzz_parametres_securite_v1   the first layout of the TCP server's security settings
#                                 (corpus-parametres-securite-v1)
#   fuzz_parametres_securite_v2   the current layout of the same settings
#                                 (corpus-parametres-securite-v2
#   fuzz_journal_svc_maj          the update service's journal text read as events
#                                 (corpus-journal-svc-maj)
#   fuzz_page_journal_evenements  a controller's journal page read into the console's
#                                 journal list (corpus-page-journal-evenements)
#   fuzz_reponses_service_assistance  the support-contact service's JSON answers
#                                 (corpus-reponses-service-assistance)
#   fuzz_reponses_acces_forum     the forum sign-in service's XML answers
#                                 (corpus-reponses-acces-forum)
#   fuzz_delegation_cas           the CAS addresses typed in the console and the
#                                 WS-Federation group values (corpus-delegation-cas)
#   fuzz_parseur_code_js          the script tokenizer and minifier (corpus-parseur-code-js)
#   fuzz_demande_presence         the UDP announcement's check of a console's presence
#                                 request (corpus-demande-presence
#   fuzz_delegations_as           the delegation records a console receives and the
#                                 authentication step's answer (corpus-delegations-as)
#   fuzz_parametres_delegation    delegation settings received in remote calls and their
#                                 CAS record (corpus-parametres-delegation)
#   fuzz_jetons_saml              identity-provider answers read with verification: SAML
#                                 Response, WS-Federation token, bare assertion (corpus-jetons-saml
#   fuzz_metadata_delegation      identity providers' SAML and WS-Federation metadata as
#                                 downloaded (corpus-metadata-delegation)
#   fuzz_formulaires_delegation   the form a browser posts back from an identity provider
#                                 (value, Base64, raw DEFLATE) and the SAML and WS-Federation
#                                 login data of the TLS tunnel (corpus-formulaires-delegation)
#   fuzz_reponses_cas             a CAS server's validation answers (CAS 2.0 and samlValidate)
#                                 and the ticket and identifier records of a CAS login
#                                 (corpus-reponses-cas)
#   fuzz_zip                      the zip reader: end and Zip64 records, central headers,
#                                 extra fields, entry data and moves (corpus-zip)
#   fuzz_import_texte             the import's text source over any bytes: marks, quotes,
#                                 separators, line ends (corpus-import-texte)
#   fuzz_champs_import            the standard import fields' conversions (corpus-champs-import)
#   fuzz_formats_import           the reader of saved import formats: the file, the source's
#                                 options, a directory's entries of every version (corpus-formats-import)
#   fuzz_valeurs_filtres_ldap     the directory source's attribute values as text, and its
#                                 search filters checked, escaped and built (corpus-valeurs-filtres-ldap)
#   fuzz_prefs_firefox            the proxy preferences of a Firefox profile (corpus-prefs-firefox)
#   fuzz_faute_soap               the SOAP fault check of an HTTP error body (corpus-faute-soap)
#   fuzz_enveloppe_soap           the action of a SOAP request's Content-Type and its envelope
#                                 read and dispatched to an answer (corpus-enveloppe-soap
#   fuzz_administration_distante  the shared list of administered servers and the remote
#                                 file system's path check (corpus-administration-distante)
#   fuzz_texte_html               the console's readers of rich texts: CSS colours, the
#                                 HTML marker and its width, HTML to plain text
#                                 (corpus-texte-html)
#   fuzz_html_moteur              the rich-text engine: markup parsed, measured and
#                                 drawn on the fixed-metrics canvas, hit-tested,
#                                 searched, turned into plain text (corpus-html-moteur)
#   fuzz_saisie_clavier           keys typed into the number field's engine (caret,
#                                 selection, steps, leaving) and into the date field's
#                                 masked text read by its reader (corpus-saisie-clavier)
#   fuzz_smart_search             the smart search's matcher and ranker over any candidates
#                                 and query (corpus-smart-search)
#   fuzz_dico_orthographe         the spell checker's word lists ("default.dic"): marks,
#                                 line ends, the "#LID" header (corpus-dico-orthographe)
#   fuzz_couleurs_perso           the colour picker's custom-colour lines shared among its
#                                 sixteen swatches and written back (corpus-couleurs-perso
#   fuzz_valeurs_liste            a list cell read from any typed text, and the type-ahead
#                                 parser reading that text against columns of every kind
#                                 (corpus-valeurs-liste)
#   fuzz_liste_serveurs_distance  the console's stored list of remote controllers read
#                                 from any settings file, written and read again
#                                 (corpus-liste-serveurs-distance)
#   fuzz_reponse_recherche_udp    a controller's answer to the console's UDP search: the
#                                 frame, then the description (corpus-reponse-recherche-udp)
#   fuzz_disposition_colonnes     a list's saved column layout read from any TLV bytes,
#                                 its readers and walks, written and read again
#                                 (corpus-disposition-colonnes)
#   fuzz_adresses_ip              the IP address and block texts and the range-to-blocks
#                                 conversion with the merge of block lists (corpus-adresses-ip)
# None of the targets needs Qt: the interface's libraries are linked as
# their Qt-free twins (cmake/SansQt.cmake), checked by the CTest test
# Fuzz.SansQt of the fuzz build before the runs.
# Exit status: 0 when no crash was found, non-zero otherwise.  A crashing input
# is kept in <build folder>/fuzz/crashes/ to replay it:
#   <build folder>/fuzz/<target> <file>
#   FUZZ_SECONDS   run time in seconds per target (default 3)
#   FUZZ_JOBS      targets run at once (default: the number of cores)
#   FUZZ_BUILD_DIR build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/commun.sh
BUILD_DIR=$(dossier_build "${FUZZ_BUILD_DIR:-build-fuzz}")
DUREE="${FUZZ_SECONDS:-3}"
CIBLES=(fuzz_lecture_binaire:corpus fuzz_versions:corpus-versions fuzz_donnees_connexion:corpus-connexion
        fuzz_bibliotheque_ressources:corpus-bibliotheque fuzz_trames:corpus-trames
        fuzz_http:corpus-http fuzz_reponses_smtp:corpus-smtp fuzz_entete_mime:corpus-entete
        fuzz_reponse_jetons_oauth:corpus-jetons-oauth
        fuzz_serveur_http:corpus-serveur-http fuzz_ruche_json:corpus-ruche fuzz_pac:corpus-pac
        fuzz_journal_operations:corpus-journal-operations
        fuzz_param_installation_hebergee:corpus-installation-hebergee fuzz_messages_a_envoyer:corpus-messages
        fuzz_reponse_activation:corpus-reponse-activation
        fuzz_options_dynamiques:corpus-options-dynamiques
        fuzz_profils:corpus-profils
        fuzz_entete_session:corpus-entete-session
        fuzz_config_hote_http:corpus-config-hote-http fuzz_base_bbee:corpus-bbee
        fuzz_import_base_utilisateurs:corpus-import-base-utilisateurs
        fuzz_json_utilitaire:corpus-json-utilitaire
        fuzz_parametres_securite_v1:corpus-parametres-securite-v1
        fuzz_parametres_securite_v2:corpus-parametres-securite-v2
        fuzz_journal_svc_maj:corpus-journal-svc-maj
        fuzz_parseur_code_js:corpus-parseur-code-js
        fuzz_demande_presence:corpus-demande-presence
        fuzz_delegations_as:corpus-delegations-as
        fuzz_parametres_delegation:corpus-parametres-delegation
        fuzz_jetons_saml:corpus-jetons-saml
        fuzz_metadata_delegation:corpus-metadata-delegation
        fuzz_formulaires_delegation:corpus-formulaires-delegation
        fuzz_reponses_cas:corpus-reponses-cas
        fuzz_zip:corpus-zip
        fuzz_import_texte:corpus-import-texte
        fuzz_champs_import:corpus-champs-import
        fuzz_formats_import:corpus-formats-import
        fuzz_valeurs_filtres_ldap:corpus-valeurs-filtres-ldap
        fuzz_prefs_firefox:corpus-prefs-firefox
        fuzz_faute_soap:corpus-faute-soap
        fuzz_enveloppe_soap:corpus-enveloppe-soap
        fuzz_administration_distante:corpus-administration-distante
        fuzz_texte_html:corpus-texte-html
        fuzz_html_moteur:corpus-html-moteur
        fuzz_saisie_clavier:corpus-saisie-clavier
        fuzz_smart_search:corpus-smart-search
        fuzz_dico_orthographe:corpus-dico-orthographe
        fuzz_couleurs_perso:corpus-couleurs-perso
        fuzz_valeurs_liste:corpus-valeurs-liste
        fuzz_liste_serveurs_distance:corpus-liste-serveurs-distance
        fuzz_reponse_recherche_udp:corpus-reponse-recherche-udp
        fuzz_reponses_jetons_oauth:corpus-reponses-jetons-oauth
        fuzz_reponses_peripherique_oauth:corpus-reponses-peripherique-oauth
        fuzz_reponses_passerelle_oauth:corpus-reponses-passerelle-oauth
        fuzz_disposition_colonnes:corpus-disposition-colonnes
        fuzz_adresses_ip:corpus-adresses-ip
        fuzz_page_journal_evenements:corpus-page-journal-evenements
        fuzz_reponses_service_assistance:corpus-reponses-service-assistance
        fuzz_reponses_acces_forum:corpus-reponses-acces-forum
        fuzz_delegation_cas:corpus-delegation-cas)

# Unoptimised like the tests' build: the short runs gain little from -O1,
# which doubled the cost of this build.  Without the tests' build's
# UndefinedBehaviorSanitizer, which would cost it a fifth more.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Tests -DCMAKE_CXX_FLAGS_TESTS=-O0 \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
    -DQUORLIN_FUZZ=ON -DQUORLIN_UBSAN=OFF >/dev/null
elif ! grep -q "^QUORLIN_FUZZ:BOOL=ON" "$BUILD_DIR/CMakeCache.txt" ||
     ! grep -q "^QUORLIN_UBSAN:BOOL=OFF" "$BUILD_DIR/CMakeCache.txt"; then
  # A folder configured before the targets, or the tests' sanitizer, had
  # their own option.
  cmake -DQUORLIN_FUZZ=ON -DQUORLIN_UBSAN=OFF "$BUILD_DIR" >/dev/null
fi
# FUZZ_ETAPE=lancer: the targets the same command built just before are run
# as they are (the cost of that build, kept for the test command, stays).
if [ "${FUZZ_ETAPE:-}" != lancer ] &&
   ! "$RACINE/scripts/cpu-build.sh" "$BUILD_DIR/temps-build.txt" "$BUILD_DIR" \
       ninja -C "$BUILD_DIR" "${CIBLES[@]%%:*}" >"$BUILD_DIR/fuzz-build.log" 2>&1; then
  grep -E "error|FAILED" "$BUILD_DIR/fuzz-build.log" | head -n 20
  echo "fuzz: the targets did not build (see $BUILD_DIR/fuzz-build.log)"
  exit 2
fi

# FUZZ_ETAPE=construire stops here: the test command builds the targets
# beside its tests and runs them once the tests are done.
[ "${FUZZ_ETAPE:-}" = construire ] && exit 0

# None of them may need Qt: the interface's libraries come as their Qt-free
# twins.
if ! ctest --test-dir "$BUILD_DIR" -R '^Fuzz\.SansQt$' --output-on-failure >"$BUILD_DIR/fuzz-sansqt.log" 2>&1; then
  tail -n 20 "$BUILD_DIR/fuzz-sansqt.log"
  echo "fuzz: a target needs Qt (see $BUILD_DIR/fuzz-sansqt.log)"
  exit 2
fi

# New inputs go to a scratch folder so that the seed corpora stay as committed.
# The targets run side by side, one per core; their reports print in list order.
mkdir -p "$BUILD_DIR/fuzz/crashes"
TRAVAIL=$(mktemp -d)
trap 'rm -rf "$TRAVAIL"' EXIT
PARALLELE="${FUZZ_JOBS:-$(nproc)}"
lancer_cible() {
  local cible=$1 corpus=$2
  mkdir -p "$TRAVAIL/$cible"
  set +e
  "$BUILD_DIR/fuzz/$cible" \
    -max_total_time="$DUREE" -malloc_limit_mb=256 -rss_limit_mb=1024 -timeout=5 \
    -artifact_prefix="$BUILD_DIR/fuzz/crashes/$cible-" -print_final_stats=1 \
    "$TRAVAIL/$cible" "$RACINE/fuzz/$corpus" >"$TRAVAIL/$cible.log" 2>&1
  echo $? >"$TRAVAIL/$cible.statut"
}
for c in "${CIBLES[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$PARALLELE" ]; do wait -n || true; done
  lancer_cible "${c%%:*}" "${c#*:}" &
done
wait
statut=0
echecs=()
for c in "${CIBLES[@]}"; do
  cible=${c%%:*}
  echo "== $cible"
  tail -n 30 "$TRAVAIL/$cible.log"
  s=$(cat "$TRAVAIL/$cible.statut" 2>/dev/null || echo 1)
  if [ "$s" -ne 0 ]; then
    statut=$s
    echecs+=("$cible (status $s): $(grep -m1 -E 'ERROR|SUMMARY|out-of-memory|deadly|timeout' "$TRAVAIL/$cible.log" || echo 'no report line')")
  fi
done
# The failing targets come last, so that a log cut to its end still names them.
for e in "${echecs[@]}"; do echo "fuzz: failed: $e"; done
[ ${#echecs[@]} -eq 0 ] || echo "fuzz: the crashing inputs are in $BUILD_DIR/fuzz/crashes/"
exit "$statut"
