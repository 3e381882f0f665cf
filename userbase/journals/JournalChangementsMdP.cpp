/*
 * Turns each security event of an account or of the password and double-authentication policy into
 * one French text line of a periodic log file. A Journaliser method picks a format resource, often
 * by whether the author acts on himself, and gathers the values it needs. EcrireLigneAuteur then
 * puts the author and the session's fingerprint in front of them, and Ecrire filters the strings,
 * formats the line and traces it; JournaliserException has no author and goes straight to Ecrire.
 * The underlying journal is shared by writers and by GetFichiersJour, which both take FVerrou
 * around it. Formats and argument lists are matched by position only, so the two must be changed
 * together.
 */
#include "userbase/journals/JournalChangementsMdP.h"

#include "common/foundation/DossierSpecial.h"
#include "platform/rtl/ChaineRessource.h"
#include "security/Hachage.h"

#include <vector>

namespace Quorlin {

namespace DetailJournalChangementsMdP {

// Opens the lines that have an author and takes five arguments in this order: kind number, ident,
// kind name, name, session fingerprint. EcrireLigneAuteur supplies exactly these, so a placeholder
// added, removed or moved here must be mirrored there.
#define QL_AUTEUR_JCM u"L'utilisateur #%d-%d (%s) %s (sur la session #%s) "
// Takes four arguments: kind number, ident, kind name, name. Its place within a sentence varies,
// so the caller's list must put these four where the macro stands: after the two logins in
// RS_JCM_LeLogin, but before the two modes in RS_JCM_LaStrategie.
#define QL_CIBLE_JCM u"l'utilisateur #%d-%d (%s) %s"
// The macros are joined to the text as adjacent literals, so the placeholders after QL_AUTEUR_JCM
// are the ones a Journaliser method fills itself; here they are kind name, name and login. The
// resources holding a single word, such as RS_JCM_Reactive, are no lines of their own but fill a
// %s of another format.
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Creation, QL_AUTEUR_JCM u"a créé un nouvel utilisateur (%s) %s (login : %s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Suppression, QL_AUTEUR_JCM u"a supprimé " QL_CIBLE_JCM u" (login : %s).")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_SonLogin, QL_AUTEUR_JCM u"a changé son login (%s -> %s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_LeLogin, QL_AUTEUR_JCM u"a changé le login (%s -> %s) de " QL_CIBLE_JCM)
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_SonMotDePasse, QL_AUTEUR_JCM u"a changé son mot de passe (%s). %s")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_LeMotDePasse,
             QL_AUTEUR_JCM u"a fait une modification sur le mot de passe (%s) de " QL_CIBLE_JCM u". %s")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Desactivation, QL_AUTEUR_JCM u"a %s " QL_CIBLE_JCM u".")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Reactive, u"réactivé")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Desactive, u"désactivé")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_SuperAdministrateur,
             QL_AUTEUR_JCM u"a %s le rôle SuperAdministrateur à " QL_CIBLE_JCM u".")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Statut, QL_AUTEUR_JCM u"a changé le statut de " QL_CIBLE_JCM u" (%s -> %s).")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_AccesConsole,
             QL_AUTEUR_JCM u"a %s l'accès à la console d'hébergement à " QL_CIBLE_JCM u".")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_AccesDonne, u"donné")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_AccesRetire, u"retiré")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_CreationRefusee,
             QL_AUTEUR_JCM u"n'a pas pu créer l'utilisateur de login %s : %s")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Supprime, u"supprimé")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Ajoute, u"ajouté")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_AjoutSource,
             QL_AUTEUR_JCM u"a ajouté une source de connexion de type %s (%s|%s).")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_SuppressionSource,
             QL_AUTEUR_JCM u"a supprimé une source de connexion de type %s (%s|%s).")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_IdentifiantSource,
             QL_AUTEUR_JCM u"a modifié l'identifiant systeme de la source de connexion de type %s (%s|%s).")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_LibelleSource,
             QL_AUTEUR_JCM u"a modifié le libellé de la source de connexion de type %s (%s|%s -> %s).")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_ChoixDoubleAuth, QL_AUTEUR_JCM u"a choisi sa gestion de double auth (Mode : %s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_SaStrategie,
             QL_AUTEUR_JCM u"a modifié sa stratégie double authentification (Mode : %s -> %s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_SonCodePIN, QL_AUTEUR_JCM u"a modifié son code PIN")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_LaStrategie,
             QL_AUTEUR_JCM u"a changé la stratégie de double authentification de " QL_CIBLE_JCM u" (Mode : %s -> %s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_LeCodePIN, QL_AUTEUR_JCM u"a réinitialisé le code PIN de " QL_CIBLE_JCM)
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Exception, u"Exception %s (\"%s\") lors du traitement de l'évènement %s")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_TailleMin, QL_AUTEUR_JCM u"a modifié la taille min des mots de passe (%d)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_Options, QL_AUTEUR_JCM u"a modifié les options des mots de passe (%s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_PolitiquePerime,
             QL_AUTEUR_JCM u"a modifié la politique de changement de mots de passe expirés (%s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_ModesDoubleAuth,
             QL_AUTEUR_JCM u"a modifié les modes de double auth autorisés (%s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_ReinitCodePIN,
             QL_AUTEUR_JCM u"a modifié l'autorisation réinitialisation code pin (%s)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_DureeVie, QL_AUTEUR_JCM u"a modifié la durée de vie des mots de passe (%d)")
QL_RESSOURCE(JournalChangementsMdP, RS_JCM_DemandeReinitCodePIN,
             QL_AUTEUR_JCM u"a demandé la réinitialisation de son code PIN")
#undef QL_AUTEUR_JCM
#undef QL_CIBLE_JCM

// The names of the values of a set, in enumeration order, one space apart.
template <class E> String NomsValeursEnsemble(const TEnsemble<E>& AEnsemble) {
  // An empty set gives an empty string, which shows in the line as empty parentheses.
  String r;
  const TInfoType& info = InfoType<E>();
  // The position in NomsValeurs is cast to the enumeration value, so E must number its values from
  // 0 without gaps, in the order of the names. With names A, B, C and a set holding the values 0
  // and 2, the result is "A C".
  for (size_t i = 0; i < info.NomsValeurs.size(); ++i) {
    if (!AEnsemble.Contient(static_cast<E>(i))) continue;
    // The space goes before each name but the first, so the text neither starts nor ends with one.
    if (!r.empty()) r += u' ';
    r += info.NomsValeurs[i];
  }
  return r;
}

} // namespace DetailJournalChangementsMdP

using namespace DetailJournalChangementsMdP;

// Decides between the "his own" and the "someone else's" wording, and for devices and the choice
// of double authentication whether a line is written at all.
bool EstMemeUtilisateur(const TypeInfosUtilisateur& AAuteur, const TypeInfosUtilisateur& AUtilisateur) {
  if (AAuteur.Genre == AUtilisateur.Genre && AAuteur.Ident == AUtilisateur.Ident) return true;
  // The link is read from the author only, so the order of the arguments matters. An author of
  // kind 2, ident 7, linked to IdentBaseUTI 15 is the same as the target of kind 0, ident 15; with
  // the two swapped the answer is false. The flag is tested because IdentBaseUTI is 0 by default
  // and says nothing without it.
  return AAuteur.UtilisateurProduitLieUTI && AUtilisateur.Genre == 0 && AAuteur.IdentBaseUTI == AUtilisateur.Ident;
}

// Reads no member, so the constructor can call it while FJournal is still being built.
String TJournalChangementsMdP::Dossier(const String& ADossierDonnees) {
  return DossierJournalDonnees(ADossierDonnees, u"Securite");
}

// A null ADossierSpecial is accepted and passes an empty data folder on; the pointer is used only
// during construction and is not kept here.
TJournalChangementsMdP::TJournalChangementsMdP(IDossierSpecial* ADossierSpecial)
    : TJournalChangementsMdP(ADossierSpecial ? ADossierSpecial->GetDossierTravail() : String()) {}

// The file path is the text returned by Dossier with ".log" appended directly, with no separator
// between them.
TJournalChangementsMdP::TJournalChangementsMdP(const String& ADossierDonnees, THorlogeJournal AHorloge)
    : FJournal(Nouveau<TJournalHttpPeriodiquePrive>(u"JournalChangementsMdP", Dossier(ADossierDonnees) + u".log", true,
                                                    true, TypeHorodatageJournal::hjDateHeure, true, TailleMaxMo,
                                                    true, String())) {
  // A clock with neither member set leaves the journal with its own. The replacement comes before
  // SetActif, so the journal is never active under one clock and then switched to another.
  if (AHorloge.UtcMs || AHorloge.DecalageLocalSec) FJournal->DefinirHorloge(std::move(AHorloge));
  std::lock_guard<std::mutex> verrou(FVerrou);
  FJournal->SetActif(true);
}

// Finds the log files of one local calendar day, counted back from today: 0 is today, 1 is
// yesterday, and a negative value is a day to come. The day is turned into the file name the
// journal gives that date, and the files are looked up from that name.
std::vector<String> TJournalChangementsMdP::GetFichiersJour(int32_t ADeltaJour) {
  // Calendar days, not spans of 24 hours: a day of 23 or 25 hours between
  // them moves nothing.
  constexpr int64_t MsParJourCalendaire = 86400000;
  // Held to the end, since horloge is a reference into FJournal and GetNomFichier is called on it
  // as well.
  std::lock_guard<std::mutex> verrou(FVerrou);
  const THorlogeJournal& horloge = FJournal->Horloge();
  // The day is the local one: shortly after local midnight, the UTC date may still be a day off.
  TSystemTime jour = horloge.Local(horloge.MaintenantUtc());
  jour.wHour = jour.wMinute = jour.wSecond = jour.wMilliseconds = 0;
  // The local date fields are read as if they were UTC, moved by whole days and turned back into
  // fields, so no time zone rule enters the subtraction. From 2 March 00:00, a delta of 2 gives 28
  // February 00:00 in a common year. The product is computed in 64 bits because 25 days already
  // make 2,160,000,000 ms, more than an int32_t holds.
  const TSystemTime voulu = THorlogeJournal::Utc(SystemTimeVersUtcMs(jour) - int64_t(ADeltaJour) * MsParJourCalendaire);
  return FichiersPeriodeJournal(FJournal->GetNomFichier(voulu));
}

// The common end of all lines. String arguments pass through TexteExterieurJournal before
// formatting, while AFormat is used as it stands; text that comes from users or from outside
// therefore belongs in the arguments, never in the format. Any exception raised in here, even for
// lack of memory, ends in the loss of the line and not in a failure of the caller.
void TJournalChangementsMdP::Ecrire(StringView AFormat, const TArgFormat* AArgs, size_t ANombre) {
  try {
    std::vector<String> textes;
    std::vector<TArgFormat> args;
    // Needed for correctness, not just for speed: args is given views of the strings in textes,
    // and a reallocation while the loop still adds strings could move them and leave earlier views
    // dangling.
    textes.reserve(ANombre);
    args.reserve(ANombre);
    for (size_t i = 0; i < ANombre; ++i) {
      // Only strings are rewritten; numbers are copied as they are, and the order is kept, since
      // the format finds its arguments by position.
      if (AArgs[i].Genre() == TArgFormat::TypeGenre::Chaine) {
        textes.push_back(TexteExterieurJournal(AArgs[i].Chaine()));
        args.emplace_back(StringView(textes.back()));
      } else {
        args.push_back(AArgs[i]);
      }
    }
    const String ligne = Format(AFormat, args.data(), args.size());
    // Taken only once the line is complete, so threads format in parallel and just the write
    // itself is serialised.
    std::lock_guard<std::mutex> verrou(FVerrou);
    FJournal->Tracer(ligne);
  } catch (...) {
    // a journal never disturbs the change it tells
  }
}

// Puts the author's five values before AArgs, in the order of QL_AUTEUR_JCM, so AFormat must begin
// with that macro. For RS_JCM_TailleMin and a size of 12, Ecrire receives six arguments, the last
// being 12. The fingerprint is kept in a local so that it outlives the call to Ecrire. It has its
// own catch because the fingerprint and the list are made before Ecrire's protection begins.
void TJournalChangementsMdP::EcrireLigneAuteur(StringView AFormat, const TGUID& AIdSession,
                                               const TypeInfosUtilisateur& AAuteur,
                                               std::initializer_list<TArgFormat> AArgs) {
  try {
    // The session id would let a reader act in the session: its fingerprint.
    const String session = EmpreinteIdentifiant(AIdSession);
    std::vector<TArgFormat> tous;
    tous.reserve(5 + AArgs.size());
    tous.emplace_back(int32_t(AAuteur.Genre));
    tous.emplace_back(AAuteur.Ident);
    tous.emplace_back(AAuteur.StrGenre);
    tous.emplace_back(AAuteur.Nom);
    tous.emplace_back(session);
    for (const TArgFormat& a : AArgs) tous.emplace_back(a);
    Ecrire(AFormat, tous.data(), tous.size());
  } catch (...) {
  }
}

// The new user is named by kind name, name and login; unlike the lines built on QL_CIBLE_JCM, this
// one does not give his kind number and ident.
void TJournalChangementsMdP::JournaliserCreationUtilisateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                            const TypeInfosUtilisateur& AUtilisateur,
                                                            const TypeSecretAuthentification& ASecret) {
  EcrireLigneAuteur(Res(RS_JCM_Creation), AIdSession, AAuteur,
                    {AUtilisateur.StrGenre, AUtilisateur.Nom, ASecret.Login.GetEnClair()});
}

// Of ASecret only the login is read, here as in the creation and login lines; the password data it
// may carry stays out of the journal.
void TJournalChangementsMdP::JournaliserSuppressionUtilisateur(const TGUID& AIdSession,
                                                               const TypeInfosUtilisateur& AAuteur,
                                                               const TypeInfosUtilisateur& AUtilisateur,
                                                               const TypeSecretAuthentification& ASecret) {
  EcrireLigneAuteur(Res(RS_JCM_Suppression), AIdSession, AAuteur,
                    {int32_t(AUtilisateur.Genre), AUtilisateur.Ident, AUtilisateur.StrGenre, AUtilisateur.Nom,
                     ASecret.Login.GetEnClair()});
}

// The two logins are not compared: the call itself states that there was a change, and equal
// logins would still give a line.
void TJournalChangementsMdP::JournaliserChangementLogin(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                        const TypeInfosUtilisateur& AUtilisateur,
                                                        const TypeSecretAuthentification& AAvant,
                                                        const TypeSecretAuthentification& AApres) {
  const String avant = AAvant.Login.GetEnClair(), apres = AApres.Login.GetEnClair();
  // The two formats order their arguments differently: both start with the old and new login, but
  // the second goes on with the four values of the target.
  if (EstMemeUtilisateur(AAuteur, AUtilisateur))
    EcrireLigneAuteur(Res(RS_JCM_SonLogin), AIdSession, AAuteur, {avant, apres});
  else
    EcrireLigneAuteur(Res(RS_JCM_LeLogin), AIdSession, AAuteur,
                      {avant, apres, int32_t(AUtilisateur.Genre), AUtilisateur.Ident, AUtilisateur.StrGenre,
                       AUtilisateur.Nom});
}

void TJournalChangementsMdP::JournaliserChangementMotDePasse(const TGUID& AIdSession,
                                                             const TypeInfosUtilisateur& AAuteur,
                                                             const TypeInfosUtilisateur& AUtilisateur,
                                                             const TypeSecretAuthentification& AAvant,
                                                             const TypeSecretAuthentification& AApres) {
  // Asked of the old secret with the new one as argument, so the direction matters. The resulting
  // text closes both formats, after the target where there is one.
  const String differences = AAvant.GetStrDifferencesMotDePasse(AApres);
  // StrGenreMdp is taken from the target in both cases, since it is his password that changed, not
  // the author's.
  if (EstMemeUtilisateur(AAuteur, AUtilisateur))
    EcrireLigneAuteur(Res(RS_JCM_SonMotDePasse), AIdSession, AAuteur, {AUtilisateur.StrGenreMdp, differences});
  else
    EcrireLigneAuteur(Res(RS_JCM_LeMotDePasse), AIdSession, AAuteur,
                      {AUtilisateur.StrGenreMdp, int32_t(AUtilisateur.Genre), AUtilisateur.Ident,
                       AUtilisateur.StrGenre, AUtilisateur.Nom, differences});
}

// The word follows from the old state alone: AAvant true, meaning the account was deactivated,
// gives "réactivé", and false gives "désactivé". The new state is ignored, so the caller must call
// only when the state really flips.
void TJournalChangementsMdP::JournaliserDesactivation(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                      const TypeInfosUtilisateur& AUtilisateur, bool AAvant, bool) {
  EcrireLigneAuteur(Res(RS_JCM_Desactivation), AIdSession, AAuteur,
                    {Res(AAvant ? RS_JCM_Reactive : RS_JCM_Desactive), int32_t(AUtilisateur.Genre),
                     AUtilisateur.Ident, AUtilisateur.StrGenre, AUtilisateur.Nom});
}

// As for deactivation, the old value decides: a user who had the role gets "supprimé", one who did
// not gets "ajouté". A call without a real change would tell of one.
void TJournalChangementsMdP::JournaliserSuperAdministrateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                            const TypeInfosUtilisateur& AUtilisateur, bool AAvant,
                                                            bool) {
  EcrireLigneAuteur(Res(RS_JCM_SuperAdministrateur), AIdSession, AAuteur,
                    {Res(AAvant ? RS_JCM_Supprime : RS_JCM_Ajoute), int32_t(AUtilisateur.Genre), AUtilisateur.Ident,
                     AUtilisateur.StrGenre, AUtilisateur.Nom});
}

// The status names are written as the caller gives them, old before new, after the four values of
// the target.
void TJournalChangementsMdP::JournaliserStatut(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                               const TypeInfosUtilisateur& AUtilisateur, const String& AAvant,
                                               const String& AApres) {
  EcrireLigneAuteur(Res(RS_JCM_Statut), AIdSession, AAuteur,
                    {int32_t(AUtilisateur.Genre), AUtilisateur.Ident, AUtilisateur.StrGenre, AUtilisateur.Nom, AAvant,
                     AApres});
}

// Here the new value decides, unlike in the two methods above that also take a pair of Booleans:
// AApres true gives "donné", false gives "retiré".
void TJournalChangementsMdP::JournaliserAccesConsole(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                     const TypeInfosUtilisateur& AUtilisateur, bool, bool AApres) {
  EcrireLigneAuteur(Res(RS_JCM_AccesConsole), AIdSession, AAuteur,
                    {Res(AApres ? RS_JCM_AccesDonne : RS_JCM_AccesRetire), int32_t(AUtilisateur.Genre),
                     AUtilisateur.Ident, AUtilisateur.StrGenre, AUtilisateur.Nom});
}

// There is no target to name, as no user was made, so the requested login stands in for one. Both
// texts are filtered in Ecrire like any other string argument.
void TJournalChangementsMdP::JournaliserCreationRefusee(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                        const String& ALogin, const String& ARaison) {
  EcrireLigneAuteur(Res(RS_JCM_CreationRefusee), AIdSession, AAuteur, {ALogin, ARaison});
}

void TJournalChangementsMdP::JournaliserAjoutSuppressionSource(const TGUID& AIdSession,
                                                               const TypeInfosUtilisateur& AAuteur,
                                                               const TypeInfosUtilisateur& AUtilisateur, bool AAjout,
                                                               const TypeAffSourceConnexionConnue& ASource) {
  // Returns without a trace when someone else changes the user's devices; a product user linked to
  // that user counts as himself.
  if (!EstMemeUtilisateur(AAuteur, AUtilisateur)) return;
  // Both formats take the same three values, kind, system label and typed label, so only the
  // resource depends on AAjout.
  EcrireLigneAuteur(Res(AAjout ? RS_JCM_AjoutSource : RS_JCM_SuppressionSource), AIdSession, AAuteur,
                    {NomValeur(ASource.Genre), ASource.LibelleSysteme.GetEnClair(), ASource.LibelleSaisi.GetEnClair()});
}

// The new state comes before the old one in the parameters, the reverse of the other methods with
// a before and an after. Both have the same type, so swapping them compiles and merely turns the
// line around.
void TJournalChangementsMdP::JournaliserModificationSource(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                           const TypeInfosUtilisateur& AUtilisateur,
                                                           const TypeAffSourceConnexionConnue& AApres,
                                                           const TypeAffSourceConnexionConnue& AAvant) {
  if (!EstMemeUtilisateur(AAuteur, AUtilisateur)) return;
  const String saisiApres = AApres.LibelleSaisi.GetEnClair();
  // Only the typed label is compared. If it is unchanged, the line speaks of the system identifier
  // and shows its new value; if it differs, the line shows the old and new label, and a system
  // identifier changed at the same time appears only with its new value.
  if (AAvant.LibelleSaisi.MemeValeurQue(AApres.LibelleSaisi))
    EcrireLigneAuteur(Res(RS_JCM_IdentifiantSource), AIdSession, AAuteur,
                      {NomValeur(AApres.Genre), AApres.LibelleSysteme.GetEnClair(), saisiApres});
  else
    EcrireLigneAuteur(Res(RS_JCM_LibelleSource), AIdSession, AAuteur,
                      {NomValeur(AApres.Genre), AApres.LibelleSysteme.GetEnClair(), AAvant.LibelleSaisi.GetEnClair(),
                       saisiApres});
}

void TJournalChangementsMdP::JournaliserChoixDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                        const TypeInfosUtilisateur& AUtilisateur,
                                                        const TypeGestionDoubleAuthentification& ADoubleAuth) {
  // A choice made for someone else writes nothing here; JournaliserModificationDoubleAuth is the
  // one with a wording for another user.
  if (!EstMemeUtilisateur(AAuteur, AUtilisateur)) return;
  EcrireLigneAuteur(Res(RS_JCM_ChoixDoubleAuth), AIdSession, AAuteur, {NomValeur(ADoubleAuth.Mode)});
}

// Writes at most one line per call, and the mode comes first: if the mode and the PIN code both
// change, only the mode is told.
void TJournalChangementsMdP::JournaliserModificationDoubleAuth(const TGUID& AIdSession,
                                                               const TypeInfosUtilisateur& AAuteur,
                                                               const TypeInfosUtilisateur& AUtilisateur,
                                                               const TypeGestionDoubleAuthentification& AAvant,
                                                               const TypeGestionDoubleAuthentification& AApres) {
  const bool modesDifferents = AAvant.Mode != AApres.Mode;
  // A non-empty fingerprint in AApres is what stands for a new PIN code; the old one is not
  // compared. With the same mode and no fingerprint there is nothing to tell. Past this line,
  // equal modes therefore mean a PIN code was given.
  if (!modesDifferents && AApres.EmpreinteCodePIN.IsEmpty()) return;
  if (EstMemeUtilisateur(AAuteur, AUtilisateur)) {
    if (modesDifferents)
      EcrireLigneAuteur(Res(RS_JCM_SaStrategie), AIdSession, AAuteur, {NomValeur(AAvant.Mode), NomValeur(AApres.Mode)});
    else
      EcrireLigneAuteur(Res(RS_JCM_SonCodePIN), AIdSession, AAuteur, {});
    // Ends the case of the user acting on himself, so that the wordings naming a target below are
    // not written as well.
    return;
  }
  if (modesDifferents)
    EcrireLigneAuteur(Res(RS_JCM_LaStrategie), AIdSession, AAuteur,
                      {int32_t(AUtilisateur.Genre), AUtilisateur.Ident, AUtilisateur.StrGenre, AUtilisateur.Nom,
                       NomValeur(AAvant.Mode), NomValeur(AApres.Mode)});
  else
    EcrireLigneAuteur(Res(RS_JCM_LeCodePIN), AIdSession, AAuteur,
                      {int32_t(AUtilisateur.Genre), AUtilisateur.Ident, AUtilisateur.StrGenre, AUtilisateur.Nom});
}

// The line has neither author nor session, so RS_JCM_Exception does not begin with QL_AUTEUR_JCM
// and EcrireLigneAuteur must not be used: its five leading values would shift all the
// placeholders.
void TJournalChangementsMdP::JournaliserException(const String& AEvenement, const Exception& AException) {
  const String classe(AException.ClassName());
  const std::initializer_list<TArgFormat> args{classe, AException.Message(), AEvenement};
  Ecrire(Res(RS_JCM_Exception), args.begin(), args.size());
}

// The policy methods from here on name no target and receive only the new value, so the line does
// not tell what was set before.
void TJournalChangementsMdP::JournaliserTailleMin(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                  int32_t ATaille) {
  EcrireLigneAuteur(Res(RS_JCM_TailleMin), AIdSession, AAuteur, {ATaille});
}

// The whole set of options now in force is listed, not just those that were switched; a set with
// no option gives "()".
void TJournalChangementsMdP::JournaliserOptionsMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                          TypeOptionsGenerationMotDePasse AOptions) {
  EcrireLigneAuteur(Res(RS_JCM_Options), AIdSession, AAuteur, {NomsValeursEnsemble(AOptions)});
}

void TJournalChangementsMdP::JournaliserPolitiqueMotDePassePerime(const TGUID& AIdSession,
                                                                  const TypeInfosUtilisateur& AAuteur,
                                                                  TypePolitiqueChangementMotDePassePerime APolitique) {
  EcrireLigneAuteur(Res(RS_JCM_PolitiquePerime), AIdSession, AAuteur, {NomValeur(APolitique)});
}

// Like the password options, it lists all the modes now allowed, so what was added or withdrawn
// shows only by comparison with an earlier line.
void TJournalChangementsMdP::JournaliserModesDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                        TypeModesGestionDoubleAuthentification AModes) {
  EcrireLigneAuteur(Res(RS_JCM_ModesDoubleAuth), AIdSession, AAuteur, {NomsValeursEnsemble(AModes)});
}

// The value is passed as text, since the format has a %s there: allowed is written "(-1)" and
// refused "(0)".
void TJournalChangementsMdP::JournaliserAutorisationReinitCodePIN(const TGUID& AIdSession,
                                                                  const TypeInfosUtilisateur& AAuteur, bool AAutoriser) {
  // The readers of this journal expect the run time's integer of a Boolean.
  EcrireLigneAuteur(Res(RS_JCM_ReinitCodePIN), AIdSession, AAuteur, {AAutoriser ? u"-1" : u"0"});
}

// The number is written as received, without a unit.
void TJournalChangementsMdP::JournaliserDureeVieMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                           int32_t ADuree) {
  EcrireLigneAuteur(Res(RS_JCM_DureeVie), AIdSession, AAuteur, {ADuree});
}

// The empty list is right: the format has no placeholder beyond the author's five, and the author
// is himself the user concerned.
void TJournalChangementsMdP::JournaliserDemandeReinitCodePIN(const TGUID& AIdSession,
                                                             const TypeInfosUtilisateur& AAuteur) {
  EcrireLigneAuteur(Res(RS_JCM_DemandeReinitCodePIN), AIdSession, AAuteur, {});
}

} // namespace Quorlin
