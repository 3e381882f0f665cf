/*
 * Manages the PIN code of a user's double authentication and the user table: its lookups,
 * protected rows, display names and super-administrator queries. A PIN is never stored itself; a
 * fresh random text and the SHA-256 digest of that text joined to the PIN are kept, both
 * encrypted, and checking repeats the calculation. Table lookups pass a record holding just the
 * key fields to an index, while queries by function walk through all users. FEtat holds the
 * protected numbers and the initial user, and is changed after a call to ConcretiserTransaction.
 */
#include "userbase/TableUTI_Utilisateur.h"

#include "foundation/CustomCodage.h"
#include "foundation/EntitesSgml.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Secrets.h"
#include "security/Hachage.h"
#include "userbase/FormatNomIndividu.h"

#include <algorithm>

namespace Quorlin {

// Tested from the highest status down, so a super administrator who also has FU_AdminBasePotentiel
// gets the first label.
String NomStatutUtilisateur(TypeFonctionsUtilisateur AFonctions) {
  if (AFonctions.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur)) return Res(RS_StatutSuperAdministrateur);
  if (AFonctions.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel)) return Res(RS_StatutAdministrateurBase);
  return Res(RS_StatutUtilisateur);
}


namespace {

constexpr TypesPwdChar ClassesAleaCodePIN{TypePwdChar::tcNum, TypePwdChar::tcLet, TypePwdChar::tcMin,
                                         TypePwdChar::tcMaj};
// Digits alone, so a temporary PIN can be typed on a numeric keypad.
constexpr TypesPwdChar ClassesCodePINTemporaire{TypePwdChar::tcNum};

// A clear text wiped when it goes out of scope.
struct TClairCodePIN {
  String Texte;
  explicit TClairCodePIN(String ATexte) : Texte(std::move(ATexte)) {}
  // The size is in bytes: a text of 6 characters wipes 12.
  ~TClairCodePIN() { EffacerSecret(Texte.data(), Texte.size() * sizeof(char16_t)); }
  // Copying is forbidden so that a clear text does not multiply; functions build the object in
  // place and pass its Texte on.
  TClairCodePIN(const TClairCodePIN&) = delete;
  TClairCodePIN& operator=(const TClairCodePIN&) = delete;
};

// The record a lookup by login digest hands the index: one per thread with
// only its key field set, rather than a whole user made and freed at every
// login.
const TypeUtilisateur& CleEmpreinteLogin(const uint8_t* AEmpreinte, size_t ALongueur) {
  // The returned reference is to the thread's own record, and the next call on that thread
  // overwrites the key. Use it at once in a search and do not keep it. No lock is needed, as
  // threads do not share it.
  thread_local TypeUtilisateur cle;
  // A length of 0 leaves the key empty, which NumeroParLogin relies on for an empty login.
  cle.SecretAuthentification.EmpreinteEmpreinteLogin.assign(AEmpreinte, AEmpreinte + ALongueur);
  return cle;
}

} // namespace

// --- double authentication ---------------------------------------------------------------------

String CalculerEmpreinteCodePIN(StringView AAlea, StringView ACodePIN) {
  // The random text comes first, then the PIN, with no separator. Stored digests depend on this
  // exact order, so changing it would make existing PINs fail in VerifierCodePIN.
  String texte(AAlea);
  texte += ACodePIN;
  const TClairCodePIN clair(std::move(texte));
  return OctetsVersHexa(HacherTexteSHA256(clair.Texte), true);
}

// Replaces the PIN and also switches the mode to PIN entry, so no separate change of mode is
// needed. ACodePIN must be readable with AFournisseur, which also encrypts what is stored.
void TypeGestionDoubleAuthentification::AffecterCodePIN(const TypeChaineChiffreeSensible& ACodePIN,
                                                        IFournisseurChiffreurs* AFournisseur, bool ATemporaire) {
  const TClairCodePIN pin(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(ACodePIN, AFournisseur));
  // A PIN that is too short leaves the whole object unchanged, mode included, and the caller gets
  // no result telling so.
  if (pin.Texte.size() < TailleMinCodePIN) return;
  // Drawn anew at each assignment, so giving the same PIN twice, or to two users, yields different
  // digests.
  const TClairCodePIN alea(
      TCustomCodage::GetRandomString(TailleAleaCodePIN, false, ClassesAleaCodePIN, ClassesAleaCodePIN));
  const TClairCodePIN empreinte(CalculerEmpreinteCodePIN(alea.Texte, pin.Texte));
  Alea_ = TypeChaineChiffreeSensible::CreateAvecFournisseur(alea.Texte, AFournisseur);
  Mode = TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN;
  Temporaire_ = ATemporaire;
  EmpreinteCodePIN = TypeChaineChiffreeSensible::CreateAvecFournisseur(empreinte.Texte, AFournisseur);
}

// Mode and Temporaire_ are left as they are. With both texts empty, VerifierCodePIN refuses any
// code until a new one is assigned.
void TypeGestionDoubleAuthentification::EffacerCodePIN() {
  Alea_ = TypeChaineChiffreeSensible();
  EmpreinteCodePIN = TypeChaineChiffreeSensible();
}

// Draws a random PIN, stores it as temporary and returns it, which is the caller's one chance to
// learn it: afterwards just its digest remains.
TypeMotDePasseOffusque TypeGestionDoubleAuthentification::ReInitialiserCodePIN(IFournisseurChiffreurs* AFournisseur) {
  const TClairCodePIN pin(TCustomCodage::GetRandomString(TailleCodePINTemporaire, false, ClassesCodePINTemporaire,
                                                         ClassesCodePINTemporaire));
  TypeMotDePasseOffusque resultat = TypeMotDePasseOffusque::Create(pin.Texte);
  // Encrypted again because AffecterCodePIN expects that form. TailleCodePINTemporaire must be at
  // least TailleMinCodePIN, or the assignment would be skipped and the returned PIN would not be
  // the stored one.
  AffecterCodePIN(TypeChaineChiffreeSensible::CreateAvecFournisseur(pin.Texte, AFournisseur), AFournisseur, true);
  return resultat;
}

bool TypeGestionDoubleAuthentification::VerifierCodePIN(const TypeChaineChiffreeSensible& ACodePIN,
                                                        IFournisseurChiffreurs* AFournisseur) const {
  // Without a stored PIN nothing is accepted, not even an empty code.
  if (Alea_.IsEmpty() || EmpreinteCodePIN.IsEmpty()) return false;
  const TClairCodePIN alea(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(Alea_, AFournisseur));
  const TClairCodePIN pin(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(ACodePIN, AFournisseur));
  const TClairCodePIN attendue(
      TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(EmpreinteCodePIN, AFournisseur));
  // The digest is recomputed with the stored random text, since the PIN itself cannot be recovered
  // from the digest.
  const TClairCodePIN offerte(CalculerEmpreinteCodePIN(alea.Texte, pin.Texte));
  // Lengths are passed in bytes, hence the multiplication by the size of a character.
  return SecretsIdentiques(reinterpret_cast<const uint8_t*>(attendue.Texte.data()),
                           attendue.Texte.size() * sizeof(char16_t),
                           reinterpret_cast<const uint8_t*>(offerte.Texte.data()),
                           offerte.Texte.size() * sizeof(char16_t));
}

// Changes the encryption and not the content: the random text and digest stay the same in clear,
// so the user's PIN remains valid and need not be known. AAncien must be able to read the current
// values.
void TypeGestionDoubleAuthentification::ModifierChiffrement(IFournisseurChiffreurs* AAncien,
                                                            IFournisseurChiffreurs* ANouveau) {
  Alea_ = TypeChaineChiffreeSensible::CreateAvecFournisseur(
      TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(Alea_, AAncien), ANouveau);
  EmpreinteCodePIN = TypeChaineChiffreeSensible::CreateAvecFournisseur(
      TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(EmpreinteCodePIN, AAncien), ANouveau);
}

// Takes no cipher provider: the two secret texts are handed over as encrypted strings. A field
// added to the object must be added here and in Deserialiser to survive the trip.
TypeNetGestionDoubleAuthentification TypeGestionDoubleAuthentification::Depuis() const {
  TypeNetGestionDoubleAuthentification r;
  r.Mode = Mode;
  r.Alea.DepuisChaineChiffree(Alea_);
  r.EmpreinteCodePIN.DepuisChaineChiffree(EmpreinteCodePIN);
  r.DateModif = DateModif_;
  r.Temporaire = Temporaire_;
  return r;
}

// The reverse of Depuis. AEtaitSensible applies to both secret texts alike, so they must have been
// written in the same form.
TypeGestionDoubleAuthentification TypeGestionDoubleAuthentification::Deserialiser(
    const TypeNetGestionDoubleAuthentification& ANet, IChiffreurBase* AChiffreur, bool AEtaitSensible) {
  TypeGestionDoubleAuthentification r;
  r.Mode = ANet.Mode;
  ANet.Alea.EnChaineChiffreeSensible(r.Alea_, AChiffreur, AEtaitSensible);
  ANet.EmpreinteCodePIN.EnChaineChiffreeSensible(r.EmpreinteCodePIN, AChiffreur, AEtaitSensible);
  r.DateModif_ = ANet.DateModif;
  r.Temporaire_ = ANet.Temporaire;
  return r;
}

// Reads the form that has no temporary flag. Temporaire_ keeps the value of a new object, and both
// texts are read as not sensitive.
TypeGestionDoubleAuthentification TypeGestionDoubleAuthentification::Deserialiser(
    const TypeNetGestionDoubleAuthentificationAvantPINTemporaire& ANet, IChiffreurBase* AChiffreur) {
  TypeGestionDoubleAuthentification r;
  r.Mode = ANet.Mode;
  ANet.Alea.EnChaineChiffreeSensible(r.Alea_, AChiffreur, false);
  ANet.EmpreinteCodePIN.EnChaineChiffreeSensible(r.EmpreinteCodePIN, AChiffreur, false);
  r.DateModif_ = ANet.DateModif;
  return r;
}

// --- user table: keys --------------------------------------------------------------------------

void TXiUtilisateur_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  // The fields are named by text and must match the members of TypeUtilisateur.
  DeclarerReferencementsSimples(u"NumeroPays", FTablePays, true);
  DeclarerReferencementsSimples(u"NumeroRegion", FTableRegions, true);
  DeclarerReferencementsSimples(u"NumeroVille", FTableVilles, true);
}

// Searches by digest alone, without the login comparison that NumeroParLogin adds.
uint32_t TXiUtilisateur_Base::NumeroParEmpreinteLogin(const TBytes& AEmpreinteEmpreinteLogin) const {
  return FIndexEmpreinteLogin.ChercherNumero(
      CleEmpreinteLogin(AEmpreinteEmpreinteLogin.data(), AEmpreinteEmpreinteLogin.size()));
}

std::vector<uint32_t> TXiUtilisateur_Base::NumerosParPays(uint32_t ANumeroPays) const {
  TypeUtilisateur cle;
  cle.NumeroPays = ANumeroPays;
  return FIndexPays.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiUtilisateur_Base::NumerosParRegion(uint32_t ANumeroRegion) const {
  TypeUtilisateur cle;
  cle.NumeroRegion = ANumeroRegion;
  return FIndexRegion.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiUtilisateur_Base::NumerosParVille(uint32_t ANumeroVille) const {
  TypeUtilisateur cle;
  cle.NumeroVille = ANumeroVille;
  return FIndexVille.ChercherNumeros(cle);
}

// --- user table: rules -------------------------------------------------------------------------

TXiUtilisateur::TXiUtilisateur(TXiPaysBU* APays, TXiRegionBU* ARegions, TXiVilleBU* AVilles)
    : TXiUtilisateur_Base(APays, ARegions, AVilles) {
  // The hook covers FEtat as a whole, so a value added to TEtat is handled along with the
  // protected numbers.
  AjouterHook(new DetailBaseUti::THookEtatTable<TEtat>(this, &FEtat));
}

bool TXiUtilisateur::ModificationAutorisee(uint32_t ANumero) {
  // Protection can only add a refusal: a change the base rule forbids stays forbidden for
  // unprotected users too.
  return TXiUtilisateur_Base::ModificationAutorisee(ANumero) && !FEtat.NumerosProteges.Contient(ANumero);
}

bool TXiUtilisateur::SuppressionAutorisee(uint32_t ANumero) {
  return TXiUtilisateur_Base::SuppressionAutorisee(ANumero) && !FEtat.NumerosProteges.Contient(ANumero);
}

void TXiUtilisateur::Vider() {
  TXiUtilisateur_Base::Vider();
  ConcretiserTransaction();
  // The protected numbers and the initial user refer to rows that are gone; kept, they would lock
  // later users given the same numbers.
  FEtat = TEtat();
}

// Adds the initial authentication secret to what InitialiserArticleLu prepares, which leaves the
// secret as the base made it.
void TXiUtilisateur::InitialiserArticle(void* AContenu) {
  InitialiserArticleLu(AContenu);
  static_cast<TypeUtilisateur*>(AContenu)->SecretAuthentification.Initialiser();
}

void TXiUtilisateur::InitialiserArticleLu(void* AContenu) {
  // The base runs first so that the values set below are the ones that remain.
  TXiUtilisateur_Base::InitialiserArticle(AContenu);
  auto& u = *static_cast<TypeUtilisateur*>(AContenu);
  u.GestionDoubleAuthentification.Initialiser();
  u.Synchronise = true;
  // A new user therefore gets the base administrator label from NomStatutUtilisateur, not the
  // ordinary user one.
  u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_AdminBasePotentiel};
}

void TXiUtilisateur::ProtegerUtilisateur(uint32_t ANumero) {
  // Called before FEtat is touched, as in Vider and DefinirUtilisateurInitial; keep this order in
  // any new method that changes it.
  ConcretiserTransaction();
  FEtat.NumerosProteges.Ajouter(ANumero);
}

// The initial user becomes protected as well. Naming another one later does not lift the
// protection of the first, since no number is removed here.
void TXiUtilisateur::DefinirUtilisateurInitial(uint32_t ANumero) {
  ConcretiserTransaction();
  FEtat.NumeroUtilisateurInitial = ANumero;
  ProtegerUtilisateur(ANumero);
}

TypeFonctionsUtilisateur TXiUtilisateur::GetFonctionsUtilisateur(uint32_t ANumero) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  // An unknown number gives an empty set, so any test for a function then answers no.
  return u ? u->FonctionsUtilisateur : TypeFonctionsUtilisateur();
}

// Works on the record it is given and not on the table; saving the record is up to the caller.
void TXiUtilisateur::SetConnexionInterdite(TypeUtilisateur& AUtilisateur, bool AInterdite) {
  if (AInterdite) AUtilisateur.CaracteristiquesUtilisateur.Inclure(TypeCaracteristiqueUtilisateur::CU_ConnexionInterdite);
  else AUtilisateur.CaracteristiquesUtilisateur.Exclure(TypeCaracteristiqueUtilisateur::CU_ConnexionInterdite);
}

bool TXiUtilisateur::ConnexionInterditeParNumero(uint32_t ANumero) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  // False covers an unknown user as well as one who may connect.
  return u && ConnexionInterdite(*u);
}

uint32_t TXiUtilisateur::NumeroParLogin(const TypeLoginOffusque& ALogin) const {
  // The digest made on the stack; zeros are the empty login's, whose key is
  // empty.
  TEmpreinteSHA256 empreinte;
  CalculerEmpreinteEmpreinteLogin(ALogin, empreinte);
  const bool vide = std::all_of(empreinte.begin(), empreinte.end(), [](uint8_t o) { return o == 0; });
  const uint32_t n = FIndexEmpreinteLogin.ChercherNumero(CleEmpreinteLogin(empreinte.data(), vide ? 0 : empreinte.size()));
  // The digest finds a candidate and the login itself confirms it. The test for 0 must come first,
  // because Donnees needs an existing number.
  if (n == 0 || !Donnees(n).SecretAuthentification.Login.MemeValeurQue(ALogin)) return 0;
  return n;
}

// Gives one number even if several users share the name; NumerosParNomPrenom returns them all.
uint32_t TXiUtilisateur::NumeroParNomPrenom(const String& ANom, const String& APrenom) const {
  TypeUtilisateur cle;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  return FIndexNom.ChercherNumero(cle);
}

std::vector<uint32_t> TXiUtilisateur::NumerosParNomPrenom(const String& ANom, const String& APrenom) const {
  TypeUtilisateur cle;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  return FIndexNom.ChercherNumeros(cle);
}

TypeLoginOffusque TXiUtilisateur::GetLogin(uint32_t ANumero) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  // An unknown number gives a login made from an empty text, so callers need no separate case.
  return u ? u->SecretAuthentification.Login : TypeLoginOffusque::Create(u"");
}

TypeMotDePasseOffusque TXiUtilisateur::GetEmpreinteMotDePasse(uint32_t ANumero) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  return u ? u->SecretAuthentification.GetEmpreinteMotDePasse() : TypeMotDePasseOffusque::Create(u"");
}

String TXiUtilisateur::GetEmail(uint32_t ANumero) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  // The result is a clear copy of an address that the record keeps encrypted.
  return u ? DechiffrerSensible(u->Email) : String();
}

String TXiUtilisateur::GetLibelleUtilisateur(uint32_t ANumero, uint8_t AGenreAffichage) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  if (!u) return String();
  // The last name decides: a user with just a first name is shown by login here, while
  // GetPrenomNomLogin shows the first name too.
  if (u->Nom.empty()) return u->SecretAuthentification.Login.GetEnClair();
  return FormaterNomIndividu(u->Nom, {u->Prenom}, u"", u->Civilite, AGenreAffichage);
}

String TXiUtilisateur::GetPrenomNomLogin(uint32_t ANumero) const {
  const TypeUtilisateur* u = DonneesSiExiste(ANumero);
  if (!u) return String();
  const String login = u->SecretAuthentification.Login.GetEnClair();
  // The outer Trim removes the space left by a missing part. "Anne" without a last name and login
  // "al" gives "Anne (al)"; with neither name the login stands alone, without brackets.
  const String noms = Trim(Trim(u->Prenom) + u" " + Trim(u->Nom));
  return noms.empty() ? login : noms + u" (" + login + u")";
}

// A full walk in the order of Numeros, with no index on functions; 0 when nobody has it.
uint32_t TXiUtilisateur::PremierNumeroParFonction(TypeFonctionUtilisateur AFonction) const {
  for (uint32_t n : Numeros())
    if (Donnees(n).FonctionsUtilisateur.Contient(AFonction)) return n;
  return 0;
}

std::vector<uint32_t> TXiUtilisateur::NumerosParFonction(TypeFonctionUtilisateur AFonction) const {
  std::vector<uint32_t> r;
  for (uint32_t n : Numeros())
    if (Donnees(n).FonctionsUtilisateur.Contient(AFonction)) r.push_back(n);
  return r;
}

// Active takes three things at once: the function, a connection that is not forbidden, and a
// password that is not empty.
bool TXiUtilisateur::EstSuperAdministrateurActif(const TypeUtilisateur& AUtilisateur) const {
  return EstSuperAdministrateur(AUtilisateur) && !ConnexionInterdite(AUtilisateur) &&
         AUtilisateur.SecretAuthentification.EstUnMotDePasseNonVide();
}

std::vector<uint32_t> TXiUtilisateur::NumerosSuperAdministrateursActifs() const {
  std::vector<uint32_t> r;
  for (uint32_t n : Numeros())
    if (EstSuperAdministrateurActif(Donnees(n))) r.push_back(n);
  return r;
}

int32_t TXiUtilisateur::NbSuperAdministrateursActifs(uint32_t ANumeroExclu) const {
  int32_t nb = 0;
  // Passing a user as excluded tells how many would remain without that user: with 3 and 7 active,
  // excluding 7 gives 1, and excluding 0 gives 2.
  for (uint32_t n : NumerosSuperAdministrateursActifs())
    if (ANumeroExclu == 0 || n != ANumeroExclu) ++nb;
  return nb;
}

bool TXiUtilisateur::ExisteSuperAdministrateurActif(bool AIgnorerConnexionInterdite) const {
  for (uint32_t n : Numeros()) {
    const TypeUtilisateur& u = Donnees(n);
    if (!EstSuperAdministrateur(u) || !u.SecretAuthentification.EstUnMotDePasseNonVide()) continue;
    // True skips accounts whose connection is forbidden, which matches
    // EstSuperAdministrateurActif; false lets them count.
    if (AIgnorerConnexionInterdite && ConnexionInterdite(u)) continue;
    return true;
  }
  return false;
}

// Accounts whose connection is forbidden are included, so the user returned is not necessarily an
// active one.
uint32_t TXiUtilisateur::PremierSuperAdministrateurAvecMotDePasse() const {
  for (uint32_t n : Numeros()) {
    const TypeUtilisateur& u = Donnees(n);
    if (EstSuperAdministrateur(u) && u.SecretAuthentification.EstUnMotDePasseNonVide()) return n;
  }
  return 0;
}

} // namespace Quorlin
