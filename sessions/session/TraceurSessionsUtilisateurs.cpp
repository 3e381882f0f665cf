/*
 * Turns the events reported by sessions and their manager into lines of a journal. Installer
 * builds the journal, sets its clock and switch, then hands it to TSessionUtilisateur. From there
 * an event passes through a macro that tests FActive, formats the text and calls Tracer, which
 * takes the lock and writes through the base class. Identifiers and tokens go through
 * EmpreinteTrace on the way.
 */
#include "sessions/session/TraceurSessionsUtilisateurs.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "platform/rtl/Format.h"
#include "security/Hachage.h"
#include "sessions/SessionUtilisateur.h"

namespace Quorlin {

namespace DetailTraceurSessions {

String DossierJournal(const String& ADossierDonnees) {
  String dossier = ADossierDonnees;
  // The slash is added only when needed: "/data" and "/data/" both give
  // "/data/Journaux/SessionsUtilisateurs/". An empty folder gets none, so the path stays relative
  // instead of starting at the root.
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + u"Journaux/SessionsUtilisateurs/";
}

} // namespace DetailTraceurSessions

using namespace DetailTraceurSessions;

String LibelleSession(ISessionUtilisateur* ASession) {
  if (!ASession) return u"null";
  if (ASession->EstValide()) return EmpreinteTrace(ASession->GetIdSession());
  return u"Session invalide";
}

String LibelleGenreSession(TypeGenreSession AGenre) {
  switch (AGenre) {
    case TypeGenreSession::gsApplicative: return u"Applicative";
    case TypeGenreSession::gsClientExecutable: return u"ClientExecutable";
    case TypeGenreSession::gsClientHttp: return u"ClientHttp";
    case TypeGenreSession::gsApi: return u"ApiRest";
    default: return u"???";
  }
}

String EmpreinteTrace(const TGUID& AIdentifiant) { return u"#" + EmpreinteIdentifiant(AIdentifiant); }

TTraceurSessionsUtilisateurs::TTraceurSessionsUtilisateurs(const String& ADossierDonnees)
    : TImplemente(u"SessionsUtilisateurs", DossierJournal(ADossierDonnees) + u".log", true, true,
                  TypeHorodatageJournal::hjIso8601, true, TailleMaxMo, true, String()) {}

TRef<TTraceurSessionsUtilisateurs> TTraceurSessionsUtilisateurs::Installer(const String& ADossierDonnees,
                                                                         THorlogeJournal AHorloge) {
  TRef<TTraceurSessionsUtilisateurs> traceur(Nouveau<TTraceurSessionsUtilisateurs>(ADossierDonnees));
  traceur->DefinirHorloge(std::move(AHorloge));
  traceur->SetActif(OptionsCommunProduits.TracesSessionsUtilisateurs);
  // This comes last: once the hook is set, sessions can report through it, and they must find the
  // clock and the switch already in place.
  TSessionUtilisateur::DefinirTraceur(traceur.Get());
  return traceur;
}

void TTraceurSessionsUtilisateurs::Tracer(const String& AMessage) {
  // The lock covers the whole write. std::mutex is not recursive, so nothing reached from the base
  // call may come back to Tracer or SetActif of this object on the same thread.
  std::lock_guard<std::mutex> verrou(FVerrouEcriture);
  TImplemente::Tracer(AMessage);
}

void TTraceurSessionsUtilisateurs::SetActif(bool AActif) {
  std::lock_guard<std::mutex> verrou(FVerrouEcriture);
  TImplemente::SetActif(AActif);
  // Copied under the same lock as the base's switch, so two concurrent calls cannot leave them
  // disagreeing. If the base call raises, FActive keeps its former value.
  FActive = AActif;
}

// Every line is built only while the journal is on, and whatever goes wrong
// while building it is dropped with the line.
#define QL_LIGNE_TRACE_SESSIONS(Construction) \
  do {                                        \
    if (!FActive) return;                     \
    try {                                     \
      Tracer(Construction);                   \
    } catch (...) {                           \
    }                                         \
  } while (false)

void TTraceurSessionsUtilisateurs::TracerCreation(ISessionUtilisateur* ASession) {
  // The Format expression is pasted inside the macro's try, after the test of FActive. Moving
  // these getters into locals above it would run them with the journal off and let their
  // exceptions reach the session operation. ASession must not be null here.
  QL_LIGNE_TRACE_SESSIONS(Format(
      u"Création de la session %s de genre %s (utilisateur : genre=%d, ident=%d) avec le token de reconnexion %s",
      {EmpreinteTrace(ASession->GetIdSession()), LibelleGenreSession(ASession->GetGenreSession()),
       ASession->GetQui()->GetGenre(), ASession->GetQui()->GetIdent(),
       EmpreinteTrace(ASession->GetJetonReconnexion())}));
}

void TTraceurSessionsUtilisateurs::TracerAffectationSessionLocale(const TGUID& AIdSession) {
  QL_LIGNE_TRACE_SESSIONS(Format(u"La session %s est affectée à la session locale", {EmpreinteTrace(AIdSession)}));
}

void TTraceurSessionsUtilisateurs::TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                                     int32_t ANbDifferes) {
  QL_LIGNE_TRACE_SESSIONS(
      ANbDifferes != 0
          ? Format(u"Remplissage de la session %s (reste %d remplisseurs à appeler)",
                   {LibelleSession(ASession), ANbDifferes})
          : Format(u"Remplissage de la session %s (utilisateur : %s)", {LibelleSession(ASession), AQui->GetNom(5)}));
}

void TTraceurSessionsUtilisateurs::TracerSuiteRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                                          int32_t ANbRestants) {
  // With ANbRestants = 2 the line starts with "Suite", gives the user as genre and ident, and ends
  // in "(il reste 2 remplisseurs à appeler)". With 0 it starts with "Fin", gives the name and has
  // no ending. AQui is read in both cases.
  QL_LIGNE_TRACE_SESSIONS(Format(
      u"%s du remplissage de la session %s de l'utilisateur %s%s",
      {ANbRestants == 0 ? u"Fin" : u"Suite", LibelleSession(ASession),
       ANbRestants == 0 ? AQui->GetNom(5)
                        : Format(u"genre=%d, ident=%d", {AQui->GetGenre(), AQui->GetIdent()}),
       ANbRestants == 0 ? String() : Format(u" (il reste %d remplisseurs à appeler)", {ANbRestants})}));
}

void TTraceurSessionsUtilisateurs::TracerMemorisation(const TGUID& AIdSession, int32_t ANbOuvertes,
                                                      int32_t ANbGelees) {
  // The counts are written as the caller passes them; the journal keeps no tally of its own.
  QL_LIGNE_TRACE_SESSIONS(
      Format(u"Nouvelle session mémorisée : %s (nb sessions ouvertes : %d; nb sessions gelées : %d)",
             {EmpreinteTrace(AIdSession), ANbOuvertes, ANbGelees}));
}

void TTraceurSessionsUtilisateurs::TracerPurge(int32_t ANbOuvertes, int32_t ANbGelees) {
  QL_LIGNE_TRACE_SESSIONS(Format(u"Purge vieilles sessions gelées (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                                 {ANbOuvertes, ANbGelees}));
}

void TTraceurSessionsUtilisateurs::TracerInvalidation(const TGUID& AIdSession) {
  // EmpreinteTrace is used rather than LibelleSession, which would write "Session invalide" in
  // place of the fingerprint and lose which session it was.
  QL_LIGNE_TRACE_SESSIONS(Format(u"La session %s est invalide", {EmpreinteTrace(AIdSession)}));
}

void TTraceurSessionsUtilisateurs::TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) {
  // The token is read from the session, so a changed one must be stored there before this call.
  // When AJetonChange is true the line says "Le nouveau token de reconnexion est" and the
  // fingerprint; when false, "nouveau" is left out and "(inchangé)" follows.
  QL_LIGNE_TRACE_SESSIONS(Format(u"La session %s est à nouveau valide. Le %stoken de reconnexion est %s%s",
                                 {EmpreinteTrace(ASession->GetIdSession()), AJetonChange ? u"nouveau " : u"",
                                  EmpreinteTrace(ASession->GetJetonReconnexion()),
                                  AJetonChange ? u"" : u" (inchangé)"}));
}

void TTraceurSessionsUtilisateurs::TracerDegel(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) {
  QL_LIGNE_TRACE_SESSIONS(Format(u"La session %s est dégelée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                                 {EmpreinteTrace(AIdSession), ANbOuvertes, ANbGelees}));
}

void TTraceurSessionsUtilisateurs::TracerGel(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) {
  QL_LIGNE_TRACE_SESSIONS(Format(u"La session %s est gelée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                                 {EmpreinteTrace(AIdSession), ANbOuvertes, ANbGelees}));
}

void TTraceurSessionsUtilisateurs::TracerDesenregistrement(const TGUID& AIdSession, int32_t ANbOuvertes,
                                                           int32_t ANbGelees) {
  QL_LIGNE_TRACE_SESSIONS(
      Format(u"La session %s n'est plus enregistrée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
             {EmpreinteTrace(AIdSession), ANbOuvertes, ANbGelees}));
}

void TTraceurSessionsUtilisateurs::TracerSuppression(const TGUID& AIdSession) {
  QL_LIGNE_TRACE_SESSIONS(Format(u"Suppression de la session %s", {EmpreinteTrace(AIdSession)}));
}

void TTraceurSessionsUtilisateurs::TracerChangementSessionCourante(ISessionUtilisateur* APrecedente,
                                                                   ISessionUtilisateur* ANouvelle,
                                                                   int32_t ANiveauImpersonnalisation) {
  // A second switch, tested before the macro: these lines need both it and FActive. It is a plain
  // bool read without the lock, so set it before several threads report here. Either session may
  // be nil and is then written as "null".
  if (!TraceChangementsSessionCourante) return;
  QL_LIGNE_TRACE_SESSIONS(Format(u"Changement de session courante : %s - > %s (niveau impersonnalisation = %d)",
                                 {LibelleSession(APrecedente), LibelleSession(ANouvelle), ANiveauImpersonnalisation}));
}

void TTraceurSessionsUtilisateurs::TracerSessionInvalide(const TGUID& AIdSession) {
  // Worded differently from the line of TracerInvalidation, so the two events can be told apart in
  // the journal.
  QL_LIGNE_TRACE_SESSIONS(Format(u"Session invalide : %s", {EmpreinteTrace(AIdSession)}));
}

#undef QL_LIGNE_TRACE_SESSIONS

} // namespace Quorlin
