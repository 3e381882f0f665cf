// The accounts: reading, creating, modifying and deleting users, their
// passwords and PIN codes, and the mails sent to them.
#include "http/soap/SWGestionUtilisateurs.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/commands/I_BaseTrans.h"
#include "database/commands/ResultatOperationTableau.h"
#include "database/tables/CustomXi.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InfoType.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/mail/UtilitaireCP_EMailUtilisateurs.h"

#include <algorithm>
#include <array>

namespace Quorlin {

namespace {

using FonctionSWGU = TypeFonctionUtilisateur;

// The settings level and element of the hosting number.
constexpr TypeNiveauDossierSpecial NiveauParametresHebergementSWGU = TypeNiveauDossierSpecial::NDS_Application;
// Read by EnvoyerMailUtilisateurs for the console access mails only; the mails that carry a
// password do without it.
constexpr char16_t NoeudNumeroHebergementSWGU[] = u"NUMEROHEBERGE";
// A login of one character is refused and one of two is accepted; CreerUtilisateur applies this
// before it calls the service.
constexpr size_t TailleMinIdentifiantConnexionSWGU = 2;

// The position of a name in this list is taken as the value of its function, in both directions:
// the two helpers below need an enumeration that starts at 0 and has no gaps. The list is built at
// the first call and lives as long as the program, so the reference can be kept.
const std::vector<String>& NomsFonctionsSWGU() {
  static const std::vector<String> noms = InfoType<TypeFonctionUtilisateur>().NomsValeurs;
  return noms;
}

// Tests each known function in turn, so the names come out in the order of the enumeration, not in
// the order in which they were granted. An empty set gives an empty list.
std::vector<String> NomsDesFonctionsSWGU(TypeFonctionsUtilisateur AFonctions) {
  std::vector<String> noms;
  for (size_t i = 0; i < NomsFonctionsSWGU().size(); ++i)
    if (AFonctions.Contient(static_cast<TypeFonctionUtilisateur>(i))) noms.push_back(NomsFonctionsSWGU()[i]);
  return noms;
}

// Names as the enumeration spells them, letter case included.
TypeFonctionsUtilisateur LireFonctionsSWGU(const std::vector<String>& ANoms) {
  // An empty list gives an empty set, and it is up to the caller to decide what that means:
  // CreerUtilisateur puts a default in its place, CreerSuperAdministrateurMonoProfil refuses it.
  TypeFonctionsUtilisateur fonctions;
  for (const String& nom : ANoms) {
    // One unknown name rejects the whole list. The callers read the names before they ask the
    // service for any change, so a misspelt function leaves nothing half done.
    const auto p = std::find(NomsFonctionsSWGU().begin(), NomsFonctionsSWGU().end(), nom);
    if (p == NomsFonctionsSWGU().end()) throw Exception(Format(Res(RS_NEstPasUneFonctionUtilisateur_S), {nom}));
    // The distance from the start of the list is the function's value: the third name is at
    // distance 2 and becomes the function of value 2.
    fonctions.Inclure(static_cast<TypeFonctionUtilisateur>(p - NomsFonctionsSWGU().begin()));
  }
  return fonctions;
}

// Raises, naming the idents whose element failed, when the result of an
// operation over an array is not a whole success; the array's elements are
// given in the order of the idents.
void VerifierResultatTableauSWGU(IResultat* AResultat, const std::vector<uint32_t>& AIdents,
                                 const std::vector<uint32_t>& ANumeros) {
  // No result object counts as a success.
  if (!AResultat) return;
  // A result that is not over an array leaves the list of failures empty, and the outcome then
  // rests on EstErreur alone.
  TRef<IResultatOperationTableau> tableau = Supports<IResultatOperationTableau>(AResultat);
  std::vector<uint32_t> echecs;
  if (tableau) {
    // These are user numbers rather than positions, as the comparison with ANumeros below shows.
    // Elements that were cancelled are reported in the same way as those that failed.
    echecs = tableau->IndicesEnEchec();
    const std::vector<uint32_t> annules = tableau->IndicesAnnules();
    echecs.insert(echecs.end(), annules.begin(), annules.end());
  }
  // A single failed element is enough to go on to the exception, even if the result as a whole
  // does not call itself an error.
  if (echecs.empty() && !AResultat->EstErreur()) return;
  String idents;
  // AIdents and ANumeros run in parallel: the failure is found by number and reported by ident,
  // the only one the client knows. With idents 10, 20, 30, numbers 4, 7, 9 and a failure on 7, the
  // text is "20". When the result is an error but names no element, every ident is listed.
  for (size_t i = 0; i < ANumeros.size(); ++i)
    if (std::find(echecs.begin(), echecs.end(), ANumeros[i]) != echecs.end() || echecs.empty())
      idents += (idents.empty() ? u"" : u", ") + IntToStr(static_cast<int64_t>(AIdents[i]));
  // Why each one failed, in the words of the refusal (which name the user),
  // each reason once.
  std::vector<String> raisons;
  // Empty messages are skipped and equal ones merged, so ten users refused for the same reason
  // give one sentence and not ten.
  for (const TRef<IResultat>& r : AResultat->TousLesResultats()) {
    const String m = r->GetMessage();
    if (!m.empty() && std::find(raisons.begin(), raisons.end(), m) == raisons.end()) raisons.push_back(m);
  }
  String texte;
  for (const String& r : raisons) texte += (texte.empty() ? u"" : u" ") + r;
  // Without any reason to quote, the shorter message with the idents alone is used.
  if (texte.empty()) throw Exception(Format(Res(RS_EchecsOperationTableau_S), {idents}));
  throw Exception(Format(Res(RS_EchecsOperationTableauRaisons_SS), {idents, texte}));
}

} // namespace

// --- What every family shares ------------------------------------------------------------------------

void TSWGestionUtilisateurs::EnTransaction(const std::function<void()>& AOperation) const {
  // The operation's own exception is what cancels the transaction, so AOperation has to raise in
  // order to undo its work; a plain return from it commits.
  TRef<ITransactionBase> transaction = BaseExigee().DemarrerTransaction(false);
  try {
    AOperation();
    // The commit stands inside the try, so a commit that raises is followed by the cancellation
    // too.
    transaction->Valider();
  } catch (...) {
    transaction->Annuler();
    // Rethrown as it was, so that the caller still sees the original type, such as a SOAP fault
    // with its details.
    throw;
  }
}

// Sorts while the users are still numbers, since the table sorts by number, and turns each into
// its ident afterwards; the order by name is kept in the result.
std::vector<uint32_t> TSWGestionUtilisateurs::IdentsParNom(const std::vector<uint32_t>& ANumeros) const {
  TXiUtilisateur* table = BaseExigee().Utilisateur();
  std::vector<uint32_t> idents;
  for (uint32_t numero : table->TrierParNom(ANumeros)) idents.push_back(table->IdentParNumero(numero));
  return idents;
}

// Returns quietly when the password is accepted and otherwise raises the declared SOAP fault, with
// a text for people and a bit mask for programs. ModifierMotDePasse and
// SetMotDePasseSuperAdministrateur call it before they touch the account.
void TSWGestionUtilisateurs::VerifierMotDePasse(const String& ANom, const String& ALogin,
                                                const String& AMotDePasse) const {
  // The administrative policy applies whatever functions the user holds;
  // ReInitialiserMotDePasseSuperAdministrateur generates its passwords from the same one.
  const TypePolitiqueSecurite politique =
      BaseExigee().PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  // The password is checked against the user's own name and login. Empty ones are left out,
  // because an empty text is contained in every password and cannot serve as a forbidden one.
  std::vector<String> interdites;
  if (!ANom.empty()) interdites.push_back(ANom);
  if (!ALogin.empty()) interdites.push_back(ALogin);
  // Filled by VerifContrainte and read again below to tell which rules were broken.
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, chaines = false;
  // A login compares the password without what surrounds it: spaces at
  // either end would be lost without a word.
  const bool espaces = !AMotDePasse.empty() && (AMotDePasse.front() <= u' ' || AMotDePasse.back() <= u' ');
  // The policy check comes before the test on spaces so that it always runs and fills its outputs:
  // a password that is both too short and surrounded by spaces gets both rules in the message. The
  // test on spaces also catches tabs, line ends and other control characters, which sort below the
  // space.
  if (TUtilitaireMotDePasse::VerifContrainte(politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse,
                                             AMotDePasse, interdites, false, false, manquants, tropCourt,
                                             repetitions, chaines) &&
      !espaces)
    return;
  using O = TypeOptionGenerationMotDePasse;
  // A kind of character can be missing without being required. Each rule below is therefore
  // reported only if the policy asks for it and the password lacks it.
  const TypeOptionsGenerationMotDePasse options = politique.OptionsGenerationMotDePasse;
  // One bit for each broken criterion, at the position given by the criterion's value: criteria of
  // values 0 and 3 give 1 + 8 = 9. Renumbering the enumeration would change what clients read.
  int32_t criteres = 0;
  // The message says which rules were broken: whoever reads it (the first
  // super-administrator's script, a browser) can then choose another.
  std::vector<String> regles;
  // Keeps the mask and the text in step: each criterion reported through here sets its bit and
  // adds its sentence.
  auto critere = [&](TypeCritereMdp ACritere, const String& ARegle) {
    criteres |= 1 << static_cast<int32_t>(ACritere);
    regles.push_back(ARegle);
  };
  if (tropCourt) critere(TypeCritereMdp::CMDP_TailleMin, Format(Res(RS_RegleTailleMin_D), {politique.TailleMinMotDePasse}));
  if (options.Contient(O::OGMDP_AvecAuMoinsUneLettre) && manquants.Contient(TypePwdChar::tcLet))
    critere(TypeCritereMdp::CMDP_AuMoinsUneLettre, Res(RS_RegleLettre));
  if (options.Contient(O::OGMDP_AvecAuMoinsUnChiffre) && manquants.Contient(TypePwdChar::tcNum))
    critere(TypeCritereMdp::CMDP_AuMoinsUnChiffre, Res(RS_RegleChiffre));
  if (options.Contient(O::OGMDP_AvecAuMoinsUnCaractereSpecial) && manquants.Contient(TypePwdChar::tcSpe))
    critere(TypeCritereMdp::CMDP_AuMoinsUnCaractereSpecial, Res(RS_RegleCaractereSpecial));
  // The mix needs both cases, so the absence of either one breaks the rule.
  if (options.Contient(O::OGMDP_AvecMelangeMinusculeMajuscule) &&
      (manquants.Contient(TypePwdChar::tcMin) || manquants.Contient(TypePwdChar::tcMaj)))
    critere(TypeCritereMdp::CMDP_MelangeMinusculeMajuscule, Res(RS_RegleMinusculesMajuscules));
  // Set when the password runs into one of the forbidden texts, that is the name or the login.
  if (chaines) critere(TypeCritereMdp::CMDP_IdentifiantDifferent, Res(RS_RegleIdentifiantDifferent));
  // This rule has a sentence but no criterion, so it goes past the helper. A password refused for
  // its spaces alone gives a mask of 0, and only the text tells why.
  if (espaces) regles.push_back(Res(RS_RegleSansEspacesAuxBouts));
  String message = Res(RS_MotDePasseNonValide);
  // The first rule follows a colon and the others a semicolon: two broken rules read "message :
  // first ; second".
  for (size_t i = 0; i < regles.size(); ++i) message += (i == 0 ? u" : " : u" ; ") + regles[i];
  // The fault name and the field CriteresMdpEnEchec have to match the fault class declared in
  // PartieComptesGestionUtilisateurs, which is what clients are told to expect.
  throw EExceptionRemotableSoap(NomFauteMotDePasseNonValide, message, {{u"CriteresMdpEnEchec", IntToStr(criteres)}});
}

// --- Reading -------------------------------------------------------------------------------------------

std::vector<uint32_t> TSWGestionUtilisateurs::GetListeUtilisateurs() {
  return IdentsParNom(BaseExigee().Utilisateur()->GetNumeros());
}

// Sorted by name like the full list, through the same helper.
std::vector<uint32_t> TSWGestionUtilisateurs::GetListeSuperAdministrateurs() {
  return IdentsParNom(BaseExigee().Utilisateur()->NumerosSuperAdministrateurs());
}

// Gathers the account's record, the rights the table grants on it and its hosting identifier into
// one flat structure with readable texts. The members left unset on the way keep the defaults of
// TInfosUtilisateur.
TInfosUtilisateur TSWGestionUtilisateurs::GetInfosUtilisateur(uint32_t AIdentUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  TXiUtilisateur* table = base.Utilisateur();
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  const TypeUtilisateur u = table->Get(numero);
  // Held for the whole method, because the decryption calls below receive only its bare pointer.
  TRef<IFournisseurChiffreurs> fournisseur = base.GetFournisseurChiffreurs();
  TInfosUtilisateur r;
  r.IDConnexion = u.SecretAuthentification.Login.GetEnClair();
  r.Nom = u.Nom;
  r.Prenom = u.Prenom;
  r.Civilite = u.Civilite;
  r.AdminPotentiel = u.FonctionsUtilisateur.Contient(FonctionSWGU::FU_AdminBasePotentiel);
  r.EstSuperAdministrateur = u.FonctionsUtilisateur.Contient(FonctionSWGU::FU_SuperAdministrateur);
  // The initial user's identity is shown as fixed even if the table would accept a change to it.
  r.IdentiteModifiable = !table->EstUtilisateurInitial(numero) && table->PeutModifier(numero);
  r.EstSupprimable = table->PeutSupprimer(numero);
  r.MotDePasse = u.SecretAuthentification.StrMotDePasseVisu(false);
  r.MDPTemporaire = u.SecretAuthentification.EstUnMotDePasseTemporaire();
  r.MDPPersonnalise = u.SecretAuthentification.EstUnMotDePassePersonnalise();
  // The mail address and the telephone numbers are stored encrypted; ModifierEmail encrypts with
  // the provider of the same base, which is what makes this reading possible.
  r.Email = TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(u.Email, fournisseur.Get());
  r.IndicatifTelFixe = u.TelephoneFixe.GetIndicatif(fournisseur.Get());
  r.TelFixe = u.TelephoneFixe.GetNumero(fournisseur.Get());
  r.IndicatifTelPortable = u.TelephonePortable.GetIndicatif(fournisseur.Get());
  r.TelPortable = u.TelephonePortable.GetNumero(fournisseur.Get());
  r.AutorisationAccesConsoleHebergement = u.AutorisationAccesConsoleHebergement;
  r.FonctionsUtilisateur = NomsDesFonctionsSWGU(u.FonctionsUtilisateur);
  // True only for the user of the session that makes this call, not for anyone who happens to be
  // logged in elsewhere. Without a session manager, a current session or an identity in it, the
  // member keeps its default.
  if (FGestionSessionsUtilisateurs)
    if (TRef<ISessionUtilisateur> session = FGestionSessionsUtilisateurs->GetAccesseurSessionCourante()->GetSessionCourante())
      if (TQui* qui = session->GetQui()) r.EstUtilisateurConnecte = qui->GetNumeroArticle() == numero;
  // Number 0 means that the user has no identifier from the hosting base; reading the record is
  // then skipped.
  const uint32_t source =
      base.IdSourceIdentifiant()->NumeroParUtilisateurEtSource(numero, TypeSrcIdentifiant::SI_BaseHeberge);
  if (source != 0) r.IdentifiantHebergement = base.IdSourceIdentifiant()->Get(source).Identifiant.GetEnClair();
  // Worked out from the record by the table's own rule.
  r.EstDesactive = TXiUtilisateur::ConnexionInterdite(u);
  return r;
}

// Keeps the order of the idents, and an ident given twice is answered twice. An exception on one
// of them ends the call, so there is never a partial list.
std::vector<TInfosUtilisateur> TSWGestionUtilisateurs::GetInfosUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur) {
  std::vector<TInfosUtilisateur> infos;
  infos.reserve(AIdentsUtilisateur.size());
  for (uint32_t ident : AIdentsUtilisateur) infos.push_back(GetInfosUtilisateur(ident));
  return infos;
}

std::vector<String> TSWGestionUtilisateurs::GetFonctionsUtilisateur(uint32_t AIdentUtilisateur) {
  return NomsDesFonctionsSWGU(BaseExigee().Utilisateur()->Get(NumeroUtilisateur(AIdentUtilisateur)).FonctionsUtilisateur);
}

// True for the PIN code mode alone; any other mode of double authentication gives false.
bool TSWGestionUtilisateurs::AUneStrategieCodePIN(uint32_t AIdentUtilisateur) {
  return BaseExigee().Utilisateur()->Get(NumeroUtilisateur(AIdentUtilisateur)).GestionDoubleAuthentification.Mode ==
         TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN;
}

// --- Creating and deleting -----------------------------------------------------------------------------

uint32_t TSWGestionUtilisateurs::CreerUtilisateur(const String& AIDConnexion, const String& ANom,
                                                  const String& APrenom, const std::vector<String>& AFonctions) {
  // The length is taken from the login as received, without trimming, so surrounding spaces count
  // here.
  if (AIDConnexion.size() < TailleMinIdentifiantConnexionSWGU)
    throw Exception(Format(Res(RS_IdentifiantConnexionTropCourt_D),
                           {static_cast<int32_t>(TailleMinIdentifiantConnexionSWGU)}));
  // Read before the creation, so that an unknown function name creates no user.
  TypeFonctionsUtilisateur fonctions = LireFonctionsSWGU(AFonctions);
  // A user is never created here without a function: an empty list becomes the basic user.
  if (fonctions.EstVide()) fonctions = {FonctionSWGU::FU_UtilisateurBase};
  // Filled by the service and then turned into the ident, since clients never handle numbers.
  uint32_t numero = 0;
  ServiceUtilisateur()->Creer(String(), ANom, APrenom, TypeLoginOffusque::Create(AIDConnexion), fonctions, numero);
  return BaseExigee().Utilisateur()->IdentParNumero(numero);
}

// Creates the account, puts it in the administrators' group and gives it its first password as one
// unit. The base must be a single-profile one and the list of functions must include that of
// super-administrator.
uint32_t TSWGestionUtilisateurs::CreerSuperAdministrateurMonoProfil(const String& AIDConnexion, const String& ANom,
                                                                    const String& APrenom, const String& AMotDePasse,
                                                                    const std::vector<String>& AFonctions) {
  TBaseXiUTI& base = BaseExigee();
  if (!base.ServeurDonnees()->EstBaseMonoProfil()) throw Exception(Res(RS_PasUneBaseMonoProfil));
  const TypeFonctionsUtilisateur fonctions = LireFonctionsSWGU(AFonctions);
  // The function is demanded from the caller rather than added here, so an empty list is refused
  // too.
  if (!fonctions.Contient(FonctionSWGU::FU_SuperAdministrateur)) throw Exception(Res(RS_ManqueFonctionSuperAdministrateur));
  // The same server number goes to the creation and to the password; it is read before the
  // transaction opens.
  const uint32_t protege = base.ServeurDonnees()->GetNumeroServeurProtege();
  uint32_t numero = 0;
  TRef<IServiceUtilisateur> service = ServiceUtilisateur();
  // A super-administrator whose password is refused is not left behind
  // without one.
  EnTransaction([&] {
    // The number comes back through the last argument, and the password call after it needs it:
    // the two cannot change places.
    service->CreerEtAffecterAuGroupe(String(), ANom, APrenom, fonctions, TypeLoginOffusque::Create(AIDConnexion),
                                     protege, base.GroupeUtilisateurs()->GetNumeroGroupeAdministrateur(), numero);
    service->AffecterMotDePasseInitial(numero, TypeMotDePasseOffusque::Create(AMotDePasse), protege);
  });
  // Reached only once the transaction is committed; a refusal has already left through the
  // exception.
  return base.Utilisateur()->IdentParNumero(numero);
}

// Same path as the super-administrator's creation, but with the basic function, the town hall
// group and optional contact details, all in one transaction: a refused mail address or telephone
// number also undoes the account.
uint32_t TSWGestionUtilisateurs::CreerAdministratifMairieMonoProfil(const String& AIDConnexion, const String& ANom,
                                                                    const String& APrenom, const String& AMotDePasse,
                                                                    const String& AEmail,
                                                                    const String& AIndicatifTelPort,
                                                                    const String& ATelephonePortable) {
  TBaseXiUTI& base = BaseExigee();
  if (!base.ServeurDonnees()->EstBaseMonoProfil()) throw Exception(Res(RS_PasUneBaseMonoProfil));
  // The group is looked up by the origin of its creation and not by its name; 0 means that there
  // is none.
  const uint32_t mairie =
      base.GroupeUtilisateurs()->NumeroParOrigineCreation(TypeOrigineCreationGroupeUtilisateur::OCGU_Mairie);
  if (mairie == 0) throw Exception(Res(RS_GroupeMairieInexistant));
  const uint32_t protege = base.ServeurDonnees()->GetNumeroServeurProtege();
  TRef<IServiceUtilisateur> service = ServiceUtilisateur();
  // Stays 0, and is returned so, when the service gives back no number.
  uint32_t ident = 0;
  EnTransaction([&] {
    uint32_t numero = 0;
    service->CreerEtAffecterAuGroupe(String(), ANom, APrenom, {FonctionSWGU::FU_UtilisateurBase},
                                     TypeLoginOffusque::Create(AIDConnexion), protege, mairie, numero);
    // Leaves the lambda and not the method: EnTransaction still commits, and the caller receives
    // ident 0.
    if (numero == 0) return;
    service->AffecterMotDePasseInitial(numero, TypeMotDePasseOffusque::Create(AMotDePasse), protege);
    // An empty contact detail means not given; the service is not called for it.
    if (!AEmail.empty())
      service->ModifierEmail(numero, TypeChaineChiffreeSensible::CreateAvecFournisseur(
                                         AEmail, base.GetFournisseurChiffreurs().Get()));
    if (!AIndicatifTelPort.empty()) service->ModifierIndicatifTelephonePortable(numero, AIndicatifTelPort);
    if (!ATelephonePortable.empty()) service->ModifierNumeroTelephonePortable(numero, ATelephonePortable);
    ident = base.Utilisateur()->IdentParNumero(numero);
  });
  return ident;
}

void TSWGestionUtilisateurs::SupprimerUtilisateur(uint32_t AIdentUtilisateur) {
  ServiceUtilisateur()->Supprimer(NumeroUtilisateur(AIdentUtilisateur));
}

void TSWGestionUtilisateurs::SupprimerUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur) {
  // One number for each ident in the same order, which the check below needs to name the right
  // users.
  const std::vector<uint32_t> numeros = NumerosUtilisateurs(AIdentsUtilisateur);
  TRef<IResultat> resultat = ServiceUtilisateur()->SupprimerTableau(numeros);
  // Unlike ModifierTableauAdminPotentiel, no transaction is opened here: this check reports the
  // users that were refused, and its exception does not itself undo the other deletions.
  VerifierResultatTableauSWGU(resultat.Get(), AIdentsUtilisateur, numeros);
}

// --- Modifying an account ------------------------------------------------------------------------------

void TSWGestionUtilisateurs::ModifierIDConnexion(uint32_t AIdentUtilisateur, const String& AIDConnexion) {
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  // Number 0 ends the call without a change and without an error; ModifierNom does the same,
  // whereas GererDesactivation raises.
  if (numero == 0) return;
  // Trimmed once, so that the login that is checked is the login that is stored.
  const TypeLoginOffusque login = TypeLoginOffusque::Create(Trim(AIDConnexion));
  String message;
  // The check belongs to the user's present secret and writes the reason of a refusal into the
  // message, which is passed on as it is.
  if (!BaseExigee().Utilisateur()->Get(numero).SecretAuthentification.ControlerNouveauLogin(login, message, false))
    throw Exception(message);
  ServiceUtilisateur()->ModifierLogin(numero, login);
}

void TSWGestionUtilisateurs::ModifierNom(uint32_t AIdentUtilisateur, const String& ANom) {
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  if (numero == 0) return;
  const String nom = Trim(ANom);
  // If Get returns the record by value, binding a reference to its member keeps the whole
  // temporary alive until the end of the method.
  const TypeSecretAuthentification& secret = BaseExigee().Utilisateur()->Get(numero).SecretAuthentification;
  // VerifierMotDePasse holds the password against the name when the password changes; this is the
  // other side, when the name changes. It concerns initial passwords only: a user whose initial
  // password is "Martin" cannot be renamed "Martin".
  if (secret.EstUnMotDePasseInitial() && secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(nom)))
    throw Exception(Res(RS_NomEgalMotDePasse));
  ServiceUtilisateur()->ModifierNom(numero, nom);
}

// Like the other short setters below, hands the number and the value to the service as they come,
// without trimming or testing them; any refusal is the service's.
void TSWGestionUtilisateurs::ModifierPrenom(uint32_t AIdentUtilisateur, const String& APrenom) {
  ServiceUtilisateur()->ModifierPrenom(NumeroUtilisateur(AIdentUtilisateur), APrenom);
}

void TSWGestionUtilisateurs::ModifierCivilite(uint32_t AIdentUtilisateur, const String& ACivilite) {
  ServiceUtilisateur()->ModifierCivilite(NumeroUtilisateur(AIdentUtilisateur), ACivilite);
}

// Encrypted here, so the service receives only the encrypted address. GetInfosUtilisateur decrypts
// it with the provider of the same base.
void TSWGestionUtilisateurs::ModifierEmail(uint32_t AIdentUtilisateur, const String& AEmail) {
  ServiceUtilisateur()->ModifierEmail(
      NumeroUtilisateur(AIdentUtilisateur),
      TypeChaineChiffreeSensible::CreateAvecFournisseur(AEmail, BaseExigee().GetFournisseurChiffreurs().Get()));
}

void TSWGestionUtilisateurs::ModifierIndicatifTelFixe(uint32_t AIdentUtilisateur, const String& AIndicatif) {
  ServiceUtilisateur()->ModifierIndicatifTelephoneFixe(NumeroUtilisateur(AIdentUtilisateur), AIndicatif);
}

void TSWGestionUtilisateurs::ModifierTelephoneFixe(uint32_t AIdentUtilisateur, const String& ATelephoneFixe) {
  ServiceUtilisateur()->ModifierNumeroTelephoneFixe(NumeroUtilisateur(AIdentUtilisateur), ATelephoneFixe);
}

void TSWGestionUtilisateurs::ModifierIndicatifTelPortable(uint32_t AIdentUtilisateur, const String& AIndicatif) {
  ServiceUtilisateur()->ModifierIndicatifTelephonePortable(NumeroUtilisateur(AIdentUtilisateur), AIndicatif);
}

void TSWGestionUtilisateurs::ModifierTelephonePortable(uint32_t AIdentUtilisateur, const String& ATelephonePortable) {
  ServiceUtilisateur()->ModifierNumeroTelephonePortable(NumeroUtilisateur(AIdentUtilisateur), ATelephonePortable);
}

void TSWGestionUtilisateurs::ModifierAutorisationAccesConsoleHebergement(uint32_t AIdentUtilisateur, bool AAutoriser) {
  ServiceUtilisateur()->ModifierAutorisationAccesConsoleHebergement(NumeroUtilisateur(AIdentUtilisateur), AAutoriser);
}

void TSWGestionUtilisateurs::GererDesactivation(uint32_t AIdentUtilisateur, bool ADesactive) {
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  // An unknown user is an error here, so that nobody believes an account blocked when nothing was
  // done.
  if (numero == 0) throw Exception(Res(RS_UtilisateurInexistant));
  ServiceUtilisateur()->GererDesactivation(numero, ADesactive);
}

void TSWGestionUtilisateurs::SetFonctionsUtilisateur(uint32_t AIdentUtilisateur, const std::vector<String>& AFonctions) {
  // Read before the user is looked up: a wrong function name is reported first and changes
  // nothing. An empty list is passed on as an empty set, without the default that CreerUtilisateur
  // applies.
  const TypeFonctionsUtilisateur fonctions = LireFonctionsSWGU(AFonctions);
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  // The functions and the withdrawal of the console access go together:
  // the base takes the access from a user who is no more an administrator
  // in the same change.
  ServiceUtilisateur()->ModifierFonctions(numero, fonctions);
}

// Grants or withdraws the potential administrator function for a list of users. A withdrawal also
// takes away their access to the hosting console; a grant leaves that access alone.
void TSWGestionUtilisateurs::ModifierTableauAdminPotentiel(const std::vector<uint32_t>& AIdentsUtilisateur,
                                                           bool AAdminPotentiel) {
  const std::vector<uint32_t> numeros = NumerosUtilisateurs(AIdentsUtilisateur);
  TRef<IServiceUtilisateur> service = ServiceUtilisateur();
  // All or nothing: one refused user leaves every user as it was.
  EnTransaction([&] {
    // Goes by position because the message must give the ident that stands at the same place as
    // the refused number.
    if (!AAdminPotentiel)
      for (size_t i = 0; i < numeros.size(); ++i) {
        // The service's refusal is reworded to name the ident, in the same form as the failures of
        // an array operation. The new exception still passes through EnTransaction and cancels the
        // users already handled.
        try {
          service->ModifierAutorisationAccesConsoleHebergement(numeros[i], false);
        } catch (const Exception& e) {
          throw Exception(Format(Res(RS_EchecsOperationTableauRaisons_SS),
                                 {IntToStr(static_cast<int64_t>(AIdentsUtilisateur[i])), e.Message()}));
        }
      }
    TRef<IResultat> resultat = service->ModifierTableauAdminPotentiel(numeros, AAdminPotentiel);
    // Must stay inside the transaction: the service can report failures in its result without
    // raising, and it is this exception that cancels the users that did succeed.
    VerifierResultatTableauSWGU(resultat.Get(), AIdentsUtilisateur, numeros);
  });
}

// --- Passwords and PIN codes ---------------------------------------------------------------------------

void TSWGestionUtilisateurs::ModifierMotDePasse(uint32_t AIdentUtilisateur, const String& AMotDePasse) {
  // For number 0 the record stays at its defaults: the password is still checked against the
  // policy, and the service then receives the 0.
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  TypeUtilisateur u;
  if (numero != 0) u = BaseExigee().Utilisateur()->Get(numero);
  VerifierMotDePasse(u.Nom, u.SecretAuthentification.Login.GetEnClair(), AMotDePasse);
  // The last argument is 0 here, where the creation methods pass the number of the protected
  // server.
  ServiceUtilisateur()->AffecterMotDePasseInitial(numero, TypeMotDePasseOffusque::Create(AMotDePasse), 0);
}

void TSWGestionUtilisateurs::ForcerChangementMotPasseTableau(const std::vector<uint32_t>& AIdentsUtilisateur) {
  const std::vector<uint32_t> numeros = NumerosUtilisateurs(AIdentsUtilisateur);
  TRef<IResultat> resultat = ServiceUtilisateur()->ForcerChangementMotPasseTableau(numeros, 0);
  // Turns the failures held in the result into one exception; without it the caller would not
  // learn that some users were refused.
  VerifierResultatTableauSWGU(resultat.Get(), AIdentsUtilisateur, numeros);
}

String TSWGestionUtilisateurs::ReInitialiserCodePIN(uint32_t AIdentUtilisateur, bool AEffacerSourcesConnexions) {
  TRef<IServiceGestionDoubleAuthentification> service =
      Supports<IServiceGestionDoubleAuthentification>(BaseExigee().GetService(IServiceGestionDoubleAuthentification::IID));
  // A missing service is reported as a lack of rights. The next line uses the service, so this
  // call has to raise and must not return.
  if (!service) LeverDroitsInsuffisants();
  // The new code goes back in clear, as the caller has to pass it on to the user.
  return service->ReInitialiserCodePIN(NumeroUtilisateur(AIdentUtilisateur), AEffacerSourcesConnexions).GetEnClair();
}

namespace {

// The user a super-administrator's password operation is for.
TypeUtilisateur SuperAdministrateurSWGU(TXiUtilisateur* ATable, uint32_t ANumero) {
  // Two separate refusals: an ident that leads to no record, and a user who exists but is not a
  // super-administrator. The test on 0 comes first and spares the table a search.
  TypeUtilisateur u;
  if (ANumero == 0 || !ATable->TryGetArticle(ANumero, u)) throw Exception(Res(RS_IdentUtilisateurInconnu));
  if (!TXiUtilisateur::EstSuperAdministrateur(u)) throw Exception(Res(RS_FonctionReserveeSuperUtilisateurs));
  return u;
}

} // namespace

// Checks the target, then the password, and only then changes it. A refusal by either check raises
// before the journal is reached; from the service call on, both failure and success are recorded.
void TSWGestionUtilisateurs::SetMotDePasseSuperAdministrateur(uint32_t AIdentUtilisateur, const String& AMotDePasse) {
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  const TypeUtilisateur u = SuperAdministrateurSWGU(BaseExigee().Utilisateur(), numero);
  const String login = u.SecretAuthentification.Login.GetEnClair();
  VerifierMotDePasse(u.Nom, login, AMotDePasse);
  try {
    ServiceUtilisateur()->AffecterMotDePasseInitial(numero, TypeMotDePasseOffusque::Create(AMotDePasse), 0);
  } catch (const Exception&) {
    // The journal names the user and the login but never the password. The failure is recorded
    // with 2 and the success below with 0.
    FAdminJournalEvenement->AjouterEvenement({u"HIST"}, 2,
                                             Format(Res(RS_EchecAttributionMotDePasse_SSS), {u.Nom, u.Prenom, login}));
    // The journal entry does not replace the error: the caller still receives the original
    // exception.
    throw;
  }
  FAdminJournalEvenement->AjouterEvenement({u"HIST"}, 0,
                                           Format(Res(RS_AttributionMotDePasse_SSS), {u.Nom, u.Prenom, login}));
}

String TSWGestionUtilisateurs::ReInitialiserMotDePasseSuperAdministrateur(uint32_t AIdentUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  const TypeUtilisateur u = SuperAdministrateurSWGU(base.Utilisateur(), numero);
  const String login = u.SecretAuthentification.Login.GetEnClair();
  // Generated from the administrative policy that VerifierMotDePasse applies, so it is not checked
  // again here.
  const TypeMotDePasseOffusque motDePasse =
      TBaseXiUTI::GenererMotDePasseSelonPolitique(&base, TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  try {
    ServiceUtilisateur()->AffecterMotDePasseInitial(numero, motDePasse, 0);
  } catch (const Exception&) {
    FAdminJournalEvenement->AjouterEvenement({u"HIST"}, 2,
                                             Format(Res(RS_EchecAttributionMotDePasse_SSS), {u.Nom, u.Prenom, login}));
    throw;
  }
  // Its own message sets a reset apart from a password chosen by the caller; the failure message
  // is shared by both.
  FAdminJournalEvenement->AjouterEvenement({u"HIST"}, 0,
                                           Format(Res(RS_ReinitialisationMotDePasse_SSS), {u.Nom, u.Prenom, login}));
  // The generated password leaves in clear through this result and nowhere else in this method,
  // and only once the service has accepted it.
  return motDePasse.GetEnClair();
}

bool TSWGestionUtilisateurs::IlExisteAuMoinsUnSuperAdministrateurAvecMotDePasse() {
  return BaseExigee().Utilisateur()->ExisteSuperAdministrateurActif(true);
}

// --- Mails ---------------------------------------------------------------------------------------------

String TSWGestionUtilisateurs::EnvoyerMailUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur, bool AEnvoiMDP) {
  TXiUtilisateur* table = BaseExigee().Utilisateur();
  std::vector<uint32_t> numeros;
  for (uint32_t ident : AIdentsUtilisateur) {
    const uint32_t numero = NumeroUtilisateur(ident);
    const TypeUtilisateur u = table->Get(numero);
    // A user with access to the hosting console may receive a password by mail only while it is
    // temporary. Users without that access are not held to this condition.
    if (AEnvoiMDP && u.AutorisationAccesConsoleHebergement && !u.SecretAuthentification.EstUnMotDePasseTemporaire())
      throw Exception(Res(RS_EnvoiMotDePasseNonTemporaireInterdit));
    // The other mail describes the console access, so each user in the list must have it.
    if (!AEnvoiMDP && !u.AutorisationAccesConsoleHebergement)
      throw Exception(Res(RS_EnvoiInfosConsoleHebergementInterdit));
    numeros.push_back(numero);
  }
  // The password mails end here; what follows serves the console mails only.
  if (AEnvoiMDP) return TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsConnexion(table, numeros, FGestionEnvoiMail.Get());
  String numeroHebergement;
  if (TRef<IPersistanceParametresApplicatif> parametres =
          FListePersistanceParametresApplicatif->Persistance(NiveauParametresHebergementSWGU)) {
    // The call wants all three outputs, but only the node is used.
    TNoeudXml noeud;
    bool modele = false;
    int32_t version = 0;
    if (parametres->AtteindreNoeud(NoeudNumeroHebergementSWGU, noeud, modele, version))
      numeroHebergement = TXMLUtils::ValeurTexte(noeud, u"", u"");
  }
  // A missing settings store, a missing element and an empty value all end here: a console mail
  // without its hosting number would be of no use.
  if (numeroHebergement.empty()) throw Exception(Res(RS_NumeroHebergementInexistant));
  return TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsAccesConsole(table, numeros, numeroHebergement,
                                                                   FGestionEnvoiMail.Get());
}

// --- The description ---------------------------------------------------------------------------------------

namespace {

// The values carry no names: their order alone ties them to the members of TInfosUtilisateur
// declared in PartieComptesGestionUtilisateurs. A new member must be added at the same rank in
// both places; two texts swapped here would compile and reach clients under each other's name.
TValeurSoap ValeurInfosUtilisateurSWGU(const TInfosUtilisateur& A) {
  return TValeurSoap::Objet({ValeurSoap(A.IDConnexion), ValeurSoap(A.Nom), ValeurSoap(A.Prenom),
                             ValeurSoap(A.Civilite), ValeurSoap(A.AdminPotentiel), ValeurSoap(A.EstSuperAdministrateur),
                             ValeurSoap(A.IdentiteModifiable), ValeurSoap(A.EstSupprimable), ValeurSoap(A.MotDePasse),
                             ValeurSoap(A.MDPTemporaire), ValeurSoap(A.MDPPersonnalise), ValeurSoap(A.Email),
                             ValeurSoap(A.IndicatifTelFixe), ValeurSoap(A.TelFixe), ValeurSoap(A.IndicatifTelPortable),
                             ValeurSoap(A.TelPortable), ValeurSoap(A.AutorisationAccesConsoleHebergement),
                             ValeurTextesSoap(A.FonctionsUtilisateur), ValeurSoap(A.EstUtilisateurConnecte),
                             ValeurSoap(A.IdentifiantHebergement), ValeurSoap(A.EstDesactive)});
}

} // namespace

// Describes the account operations for the SOAP service: the types they exchange and, for each
// operation, its name, parameters, result, faults and the call it leads to. The helpers below
// build the entries, so that an operation takes a line or two.
TPartieServiceSoap PartieComptesGestionUtilisateurs() {
  using T = TSWGestionUtilisateurs;
  using P = std::vector<TValeurSoap>;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  const TTypeSoap* booleen = &TTypesSoap::Booleen;
  const TTypeSoap* cardinal = &TTypesSoap::Cardinal;
  const TTypeSoap* idents = &TypeListeIdentsUtilisateurSoap();
  const TTypeSoap* fonctions = &TypeListeFonctionUtilisateurSoap();
  // Static because the returned description and the list type keep its address, which must outlive
  // this call.
  static const TTypeSoap infos = TTypeSoap::Classe(
      u"TInfosUtilisateur",
      {{u"IDConnexion", chaine}, {u"Nom", chaine}, {u"Prenom", chaine}, {u"Civilite", chaine},
       {u"AdminPotentiel", booleen}, {u"EstSuperAdministrateur", booleen}, {u"IdentiteModifiable", booleen},
       {u"EstSupprimable", booleen}, {u"MotDePasse", chaine}, {u"MDPTemporaire", booleen},
       {u"MDPPersonnalise", booleen}, {u"Email", chaine}, {u"IndicatifTelFixe", chaine}, {u"TelFixe", chaine},
       {u"IndicatifTelPortable", chaine}, {u"TelPortable", chaine},
       {u"AutorisationAccesConsoleHebergement", booleen}, {u"FonctionsUtilisateur", fonctions},
       {u"EstUtilisateurConnecte", booleen}, {u"IdentifiantHebergement", chaine}, {u"EstDesactive", booleen}});
  static const TTypeSoap listeInfos = TTypeSoap::Tableau(u"TListeInfosUtilisateur", &infos);
  // Same fault name and same field as in the exception raised by VerifierMotDePasse.
  static const TTypeSoap fauteMotDePasse =
      TTypeSoap::Classe(NomFauteMotDePasseNonValide, {{u"CriteresMdpEnEchec", &TTypesSoap::Entier}});
  // One access policy for all the operations of this part.
  const TPolitiqueAccesSoap acces = AccesGestionUtilisateurs();
  const TMembreSoap ident{u"AIdentUtilisateur", cardinal};
  const TMembreSoap listeIdents{u"AIdentsUtilisateur", idents};

  // An operation without a result.
  auto rien = [&](StringView ANom, std::vector<TMembreSoap> AParametres, auto AAction,
                  std::vector<String> AFautes = {}) {
    // The null pointer stands for no result. The action is copied into the stored call, which runs
    // long after this function has returned and its locals are gone.
    return TOperationSoap{String(ANom), std::move(AParametres), nullptr, std::move(AFautes), acces,
                          AppelGestionUtilisateurs([AAction](T& S, const P& A) {
                            AAction(S, A);
                            // An empty value, so that actions with and without a result fit the
                            // same kind of call.
                            return TValeurSoap();
                          })};
  };
  auto avec = [&](StringView ANom, std::vector<TMembreSoap> AParametres, const TTypeSoap* AResultat, auto AAction) {
    // Declares no faults; an operation that has both a result and a fault would need a further
    // parameter here.
    return TOperationSoap{String(ANom), std::move(AParametres), AResultat, {}, acces,
                          AppelGestionUtilisateurs(AAction)};
  };
  // One of the account's setters: an ident and one text.
  auto texte = [&](StringView ANom, StringView AParametre, void (T::*AModifier)(uint32_t, const String&)) {
    // The method pointer is captured by value for the same reason as the actions. The arguments
    // come in the order of the declared parameters: A[0] is the ident and A[1] the text.
    return rien(ANom, {ident, {String(AParametre), chaine}},
                [AModifier](T& S, const P& A) { (S.*AModifier)(CardinalSoap(A[0]), A[1].Texte); });
  };
  // Given to the two operations whose methods call VerifierMotDePasse; another operation that
  // comes to use that check should declare the fault too.
  const std::vector<String> fautesMdp{NomFauteMotDePasseNonValide};

  TPartieServiceSoap partie;
  partie.Types = {&infos, &fauteMotDePasse, idents, &listeInfos, fonctions};
  // The names are what clients send, so changing one breaks them. In each entry the indexes into A
  // follow the order of the parameters declared beside it: moving a parameter means renumbering
  // the indexes in its action.
  partie.Operations = {
      avec(u"GetListeUtilisateurs", {}, idents, [](T& S, const P&) { return ValeurIdentsSoap(S.GetListeUtilisateurs()); }),
      avec(u"GetListeSuperAdministrateurs", {}, idents,
           [](T& S, const P&) { return ValeurIdentsSoap(S.GetListeSuperAdministrateurs()); }),
      avec(u"GetInfosUtilisateur", {ident}, &infos,
           [](T& S, const P& A) { return ValeurInfosUtilisateurSWGU(S.GetInfosUtilisateur(CardinalSoap(A[0]))); }),
      avec(u"GetInfosUtilisateurs", {listeIdents}, &listeInfos,
           [](T& S, const P& A) {
             // An array is a value whose children are its elements; no users gives a value without
             // children.
             TValeurSoap v;
             for (const TInfosUtilisateur& i : S.GetInfosUtilisateurs(IdentsSoap(A[0])))
               v.Fils.push_back(ValeurInfosUtilisateurSWGU(i));
             return v;
           }),
      avec(u"GetFonctionsUtilisateur", {ident}, fonctions,
           [](T& S, const P& A) { return ValeurTextesSoap(S.GetFonctionsUtilisateur(CardinalSoap(A[0]))); }),
      avec(u"AUneStrategieCodePIN", {ident}, booleen,
           [](T& S, const P& A) { return ValeurSoap(S.AUneStrategieCodePIN(CardinalSoap(A[0]))); }),

      avec(u"CreerUtilisateur",
           {{u"AIDConnexion", chaine}, {u"ANom", chaine}, {u"APrenom", chaine}, {u"AFonctions", fonctions}}, cardinal,
           [](T& S, const P& A) {
             return ValeurSoap(S.CreerUtilisateur(A[0].Texte, A[1].Texte, A[2].Texte, TextesSoap(A[3])));
           }),
      avec(u"CreerSuperAdministrateurMonoProfil",
           {{u"AIDConnexion", chaine}, {u"ANom", chaine}, {u"APrenom", chaine}, {u"AMotDePasse", chaine},
            {u"AFonctions", fonctions}},
           cardinal,
           [](T& S, const P& A) {
             // Four texts in a row, then the functions at index 4: the compiler would not notice
             // two texts exchanged.
             return ValeurSoap(S.CreerSuperAdministrateurMonoProfil(A[0].Texte, A[1].Texte, A[2].Texte, A[3].Texte,
                                                                    TextesSoap(A[4])));
           }),
      avec(u"CreerAdministratifMairieMonoProfil",
           {{u"AIDConnexion", chaine}, {u"ANom", chaine}, {u"APrenom", chaine}, {u"AMotDePasse", chaine},
            {u"AEmail", chaine}, {u"AIndicatifTelPort", chaine}, {u"ATelephonePortable", chaine}},
           cardinal,
           [](T& S, const P& A) {
             // Seven texts, from A[0] to A[6]; the last three may be empty, and the method then
             // leaves out that contact detail.
             return ValeurSoap(S.CreerAdministratifMairieMonoProfil(A[0].Texte, A[1].Texte, A[2].Texte, A[3].Texte,
                                                                    A[4].Texte, A[5].Texte, A[6].Texte));
           }),
      rien(u"SupprimerUtilisateur", {ident}, [](T& S, const P& A) { S.SupprimerUtilisateur(CardinalSoap(A[0])); }),
      rien(u"SupprimerUtilisateurs", {listeIdents}, [](T& S, const P& A) { S.SupprimerUtilisateurs(IdentsSoap(A[0])); }),

      texte(u"ModifierIDConnexion", u"AIDConnexion", &T::ModifierIDConnexion),
      texte(u"ModifierNom", u"ANom", &T::ModifierNom),
      texte(u"ModifierPrenom", u"APrenom", &T::ModifierPrenom),
      texte(u"ModifierCivilite", u"ACivilite", &T::ModifierCivilite),
      texte(u"ModifierEmail", u"AEmail", &T::ModifierEmail),
      texte(u"ModifierIndicatifTelFixe", u"AIndicatif", &T::ModifierIndicatifTelFixe),
      texte(u"ModifierTelephoneFixe", u"ATelephoneFixe", &T::ModifierTelephoneFixe),
      texte(u"ModifierIndicatifTelPortable", u"AIndicatif", &T::ModifierIndicatifTelPortable),
      texte(u"ModifierTelephonePortable", u"ATelephonePortable", &T::ModifierTelephonePortable),
      rien(u"ModifierAutorisationAccesConsoleHebergement", {ident, {u"AAutoriser", booleen}},
           [](T& S, const P& A) { S.ModifierAutorisationAccesConsoleHebergement(CardinalSoap(A[0]), BooleenSoap(A[1])); }),
      rien(u"GererDesactivation", {ident, {u"ADesactive", booleen}},
           [](T& S, const P& A) { S.GererDesactivation(CardinalSoap(A[0]), BooleenSoap(A[1])); }),
      rien(u"SetFonctionsUtilisateur", {ident, {u"AFonctions", fonctions}},
           [](T& S, const P& A) { S.SetFonctionsUtilisateur(CardinalSoap(A[0]), TextesSoap(A[1])); }),
      rien(u"ModifierTableauAdminPotentiel", {listeIdents, {u"AAdminPotentiel", booleen}},
           [](T& S, const P& A) { S.ModifierTableauAdminPotentiel(IdentsSoap(A[0]), BooleenSoap(A[1])); }),

      rien(u"ModifierMotDePasse", {ident, {u"AMotDePasse", chaine}},
           [](T& S, const P& A) { S.ModifierMotDePasse(CardinalSoap(A[0]), A[1].Texte); }, fautesMdp),
      rien(u"ForcerChangementMotPasseTableau", {listeIdents},
           [](T& S, const P& A) { S.ForcerChangementMotPasseTableau(IdentsSoap(A[0])); }),
      avec(u"ReInitialiserCodePIN", {ident, {u"AEffacerSourcesConnexions", booleen}}, chaine,
           [](T& S, const P& A) { return ValeurSoap(S.ReInitialiserCodePIN(CardinalSoap(A[0]), BooleenSoap(A[1]))); }),
      rien(u"SetMotDePasseSuperAdministrateur", {ident, {u"AMotDePasse", chaine}},
           [](T& S, const P& A) { S.SetMotDePasseSuperAdministrateur(CardinalSoap(A[0]), A[1].Texte); }, fautesMdp),
      avec(u"ReInitialiserMotDePasseSuperAdministrateur", {ident}, chaine,
           [](T& S, const P& A) { return ValeurSoap(S.ReInitialiserMotDePasseSuperAdministrateur(CardinalSoap(A[0]))); }),
      avec(u"IlExisteAuMoinsUnSuperAdministrateurAvecMotDePasse", {}, booleen,
           [](T& S, const P&) { return ValeurSoap(S.IlExisteAuMoinsUnSuperAdministrateurAvecMotDePasse()); }),

      avec(u"EnvoyerMailUtilisateurs", {listeIdents, {u"AEnvoiMDP", booleen}}, chaine,
           [](T& S, const P& A) { return ValeurSoap(S.EnvoyerMailUtilisateurs(IdentsSoap(A[0]), BooleenSoap(A[1]))); }),
  };
  return partie;
}

} // namespace Quorlin
