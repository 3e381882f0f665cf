/*
 * Imports one user per row into the user base: the row's identifiers find the user or lead to a
 * creation, then the filled fields that differ from the stored ones are written. TraiterTuple
 * drives this; in simulation the same lookup runs, nothing is written, and remarks go to the
 * handler instead. Refused steps do not stop a row: they gather as bits, are tallied per step and
 * end up as lines of the report. A lost link, on the contrary, ends the import by an exception.
 * The services must be initialised before the fields are declared, since the password field
 * depends on the base and on the operator's rights.
 */
#include "console/import/ImportUtilisateurs.h"

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/Format.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/BornesTextesUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/rights/DroitsFonctionnels.h"

#include <array>
#include <tuple>

namespace Quorlin {

QL_RESSOURCE(ImportUtilisateurs, RS_ChampNumero, u"Numéro")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampIdLDAP, u"Identifiant LDAP")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampCivilite, u"Civilité")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampNom, u"Nom")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampPrenom, u"Prénom")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampCAS, u"Identifiant CAS")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampNewCAS, u"Nouvel identifiant CAS")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampADFS, u"Identifiant WS-Federation")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampNewADFS, u"Nouvel identifiant WS-Federation")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampSAML, u"Identifiant SAML")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampNewSAML, u"Nouvel identifiant SAML")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampLogin, u"Identifiant de connexion")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampMotDePasse, u"Mot de passe")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampMail, u"Adresse e-mail")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampFixe, u"Téléphone fixe")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampPortable, u"Téléphone mobile")
QL_RESSOURCE(ImportUtilisateurs, RS_ChampFamille, u"Famille")

// The report's lines for the steps the base refused, other than the CAS
// identifier's (an entity of its own).
QL_RESSOURCE(ImportUtilisateurs, RS_ErreurCreation_S, u"Une erreur pendant la création : %s")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreursCreation_DS, u"%d erreurs pendant la création : %s")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreurModification_S, u"Une erreur en modification : %s")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreursModification_DS, u"%d erreurs en modification : %s")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusNom, u"nom refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusPrenom, u"prénom refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusLogin, u"identifiant de connexion refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusMotDePasse, u"mot de passe refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusCivilite, u"civilité refusée")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusFixe, u"téléphone fixe refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusPortable, u"téléphone mobile refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusMail, u"adresse e-mail refusée")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusIdLDAP, u"identifiant LDAP refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusIdADFS, u"identifiant WS-Federation déjà pris ou refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusIdSAML, u"identifiant SAML déjà pris ou refusé")
QL_RESSOURCE(ImportUtilisateurs, RS_RefusFamilles, u"famille ou rubrique refusée")

// The reasons the loop records for a row that imports nothing.
QL_RESSOURCE(ImportUtilisateurs, RS_SansIdentification,
             u"Il faut un nom et un identifiant de connexion, ou un identifiant CAS, WS-Federation ou SAML")
QL_RESSOURCE(ImportUtilisateurs, RS_CreationRefusee_S, u"Création de l'utilisateur refusée : %s")
QL_RESSOURCE(ImportUtilisateurs, RS_UtilisateurIntrouvable, u"Utilisateur introuvable")

namespace {

// These names are the keys of the report's counters: the ones given to DefinirMessages must be
// those passed to AjouterCreations and AjouterModifications.
constexpr char16_t EntiteUtilisateurs[] = u"Utilisateurs";
constexpr char16_t EntiteIdCAS[] = u"IdCAS";
constexpr char16_t EntiteFamilles[] = u"Famille utilisateur";
constexpr char16_t EntiteRubriques[] = u"Rubrique utilisateur";

// The user's display form the simulation names (name then first name).
constexpr uint8_t FormatLibelleUtilisateur = 5;

// Ties a refusal bit to its wording. CompterErreurs and TexteFinRapport both walk the table built
// from it, so a new EIU_ bit without an entry there would be neither counted nor reported.
struct TypeErreurEtape {
  uint32_t Bit;
  const TChaineRessource* Texte;
};
// In the report's order; the CAS bit is left to its entity.
constexpr std::array<TypeErreurEtape, 12> ErreursEtapes{{
    {EIU_Nom, &RS_RefusNom},
    {EIU_Prenom, &RS_RefusPrenom},
    {EIU_Login, &RS_RefusLogin},
    {EIU_Civilite, &RS_RefusCivilite},
    {EIU_MotDePasse, &RS_RefusMotDePasse},
    {EIU_IdADFS, &RS_RefusIdADFS},
    {EIU_IdSAML, &RS_RefusIdSAML},
    {EIU_IdLDAP, &RS_RefusIdLDAP},
    {EIU_Mail, &RS_RefusMail},
    {EIU_TelephoneFixe, &RS_RefusFixe},
    {EIU_TelephonePortable, &RS_RefusPortable},
    {EIU_Familles, &RS_RefusFamilles},
}};

// Gives the user's identifier for one source in clear. A base without the table and a user without
// an identifier both give an empty string, which AppliquerChamps takes as "none yet".
String IdentifiantSource(TBaseXiUTI* ABase, uint32_t AUtilisateur, TypeSrcIdentifiant ASource) {
  TXiIdSourceIdentifiant* ids = ABase->IdSourceIdentifiant();
  const uint32_t n = ids ? ids->NumeroParUtilisateurEtSource(AUtilisateur, ASource) : 0;
  return n ? ids->Donnees(n).Identifiant.GetEnClair() : String();
}

// The reverse lookup: the user holding this identifier for this source, or 0 when nobody does or
// the table is missing.
uint32_t UtilisateurParIdentifiant(TBaseXiUTI* ABase, TypeSrcIdentifiant ASource, const String& AIdentifiant) {
  TXiIdSourceIdentifiant* ids = ABase->IdSourceIdentifiant();
  return ids ? ids->NumeroUtilisateurParSourceEtIdentifiant(ASource, TypeLoginOffusque::Create(AIdentifiant)) : 0;
}

}  // namespace

TImportUtilisateurs::TImportUtilisateurs(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                                         const TypeMapInterfaces& AInterfaces)
    : TImportAvecRapport(ABase, AContexte, AInterfaces) {}

TImportUtilisateurs::~TImportUtilisateurs() = default;

// An interface that was not supplied gives an empty reference; callers cast its pointer with
// dynamic_cast and test the result, so a missing service and one of another type are handled
// alike.
TRef<IInterface> TImportUtilisateurs::Interface(const TGUID& AGuid) const {
  const auto it = FInterfaces.find(AGuid);
  return it == FInterfaces.end() ? TRef<IInterface>() : it->second;
}

// Base is cleared first, so that a context without the user base service leaves it null instead of
// pointing at an earlier base.
void TImportUtilisateurs::InitialiserServices() {
  TImportAvecRapport::InitialiserServices();
  Base = nullptr;
  if (auto* gestion = dynamic_cast<IGestionBaseUtilisateurs*>(Interface(IGestionBaseUtilisateurs::IID).Get()))
    Base = gestion->BaseXiUTI();
}

// Answers true only when the right is established: a missing service, base or session user, or an
// exception while reading the rights, all give false. A super administrator is accepted before the
// rights are read.
bool TImportUtilisateurs::MotDePasseImportable() {
  auto* droits = dynamic_cast<IGestionDroitsFonctionnelsAdmin*>(Interface(IGestionDroitsFonctionnelsAdmin::IID).Get());
  if (!droits || !Base) return false;
  try {
    TQui* qui = Base->GetQui();
    if (!qui) return false;
    if (qui->EstSuperAdministrateur()) return true;
    TypeDroitsFonctionnelsAdmin d;
    // No publication in progress on the console: the data server is 0.
    droits->GetDroitsAdministrateur(d, qui->GetNumeroArticle(), 0);
    return d[DroitFonctionnelModifierMotDePasse];
  } catch (const std::exception&) {
    return false;
  }
}

// A prefix set explicitly wins. Otherwise the distribution country decides, ITALIE giving "39" and
// ANGLETERRE "44"; other countries, and an application information that cannot be reached, give
// "33".
String TImportUtilisateurs::GetIndicatifPortableParDefaut() const {
  if (!IndicatifPortableParDefaut.empty()) return IndicatifPortableParDefaut;
  TypePaysDistribution pays = TypePaysDistribution::FRANCE;
  if (auto* gestion = dynamic_cast<IGestionBaseUtilisateurs*>(Interface(IGestionBaseUtilisateurs::IID).Get()))
    if (TRef<IInformationApplication> info = gestion->InformationApplication()) pays = info->GetPaysDistribution();
  switch (pays) {
  case TypePaysDistribution::ITALIE: return u"39";
  case TypePaysDistribution::ANGLETERRE: return u"44";
  default: return u"33";
  }
}

// The CAS, ADFS, SAML, login and name fields are not added on their own: they enter the import
// inside ChampIdentification, the one field declared mandatory here. Login and name form a nested
// composite because they identify a user together, whereas one delegated identifier is enough.
void TImportUtilisateurs::DeclarerChamps() {
  ChampCAS = new TChampImportString(u"CAS", false);
  ChampADFS = new TChampImportString(u"ADFS", false);
  ChampSAML = new TChampImportString(u"SAML", false);
  ChampLogin = new TChampImportString(u"Login", false, 128, 2);
  ChampNom = new TChampImportString(u"Nom", false);
  auto* loginEtNom = new TChampImportComposite(u"IDetNOM", false, {ChampLogin, ChampNom});
  AjouterChamp(ChampIdentification =
                   new TChampImportComposite(u"IDetNOM", true, {ChampCAS, ChampADFS, ChampSAML, loginEtNom}));
  AjouterChamp(ChampIdLDAP = new TChampImportString(u"IDLDAP", false));
  AjouterChamp(ChampCivilite = new TChampImportString(u"Civ", false));
  AjouterChamp(ChampPrenom = new TChampImportString(u"Prenom", false));
  AjouterChamp(ChampNewCAS = new TChampImportString(u"NewCAS", false));
  AjouterChamp(ChampNewADFS = new TChampImportString(u"NewADFS", false));
  AjouterChamp(ChampNewSAML = new TChampImportString(u"NewSAML", false));
  // The field exists only when the operator may change passwords, which is why the rest of the
  // code tests the pointer before using it.
  if (MotDePasseImportable())
    AjouterChamp(ChampMotDePasse = new TChampImportMotDePasseVN(TypeGenreIndividuAuthentifiable::GIAU_Administratif,
                                                                 u"Pwd", false));
  AjouterChamp(ChampMail = new TChampImportString(u"Mail", false, 100));
  // The texts the user base bounds are refused here as the base refuses
  // them, before anything is written; the login and the address keep the
  // import's narrower bounds.
  for (auto [champ, nom, borne] : {std::tuple{ChampCivilite, u"Civilité", int32_t(BorneNomUTI)},
                                   std::tuple{ChampNom, u"Nom", int32_t(BorneNomUTI)},
                                   std::tuple{ChampPrenom, u"Prénom", int32_t(BorneNomUTI)},
                                   std::tuple{ChampLogin, u"Identifiant de connexion", ChampLogin->LongueurMax},
                                   std::tuple{ChampMail, u"Adresse e-mail", ChampMail->LongueurMax}}) {
    champ->NomBorne = nom;
    // For the login and the address this writes back the bound the field already had, so they
    // merely gain a name; civility, name and first name take the base's bound instead.
    champ->LongueurMax = borne;
  }
  // What a header row usually calls them.
  ChampLogin->FNomsEnTete = {u"Identifiant", u"Login"};
  ChampMail->FNomsEnTete = {u"Email", u"Courriel"};
  AjouterChamp(ChampFixe = new TChampImportTelephone(u"Fixe", false));
  // The default prefix is worked out at this moment, so IndicatifPortableParDefaut has to be set
  // before the fields are declared.
  AjouterChamp(ChampPortable = new TChampImportTelephonePortable(u"Port", GetIndicatifPortableParDefaut()));
  AjouterChamp(ChampFamilles = new TChampImportFamillesUTI(u"Famille", false, TypeGenreFamilleBU::GFBU_Utilisateur));
}

// An empty identification is explained by a sentence naming the accepted combinations, since no
// single column is at fault. The null test comes first so that a null AChamp goes to the base
// class even if ChampIdentification is null too.
String TImportUtilisateurs::MotifChampObligatoireVide(TChampImportExport* AChamp) {
  return AChamp && AChamp == ChampIdentification ? Res(RS_SansIdentification)
                                                 : TImportAvecRapport::MotifChampObligatoireVide(AChamp);
}

TListeViewImportExportChamps TImportUtilisateurs::DescriptionsChamps(bool AAvecFamilles) {
  static const std::vector<TypeViewImportExportPRS> Champs{
      {u"Numero", &RS_ChampNumero, 80},       {u"IDLDAP", &RS_ChampIdLDAP, 255},
      {u"Civ", &RS_ChampCivilite, 255},       {u"Nom", &RS_ChampNom, 255},
      {u"Prenom", &RS_ChampPrenom, 255},      {u"CAS", &RS_ChampCAS, 80},
      {u"NewCAS", &RS_ChampNewCAS, 80},       {u"ADFS", &RS_ChampADFS, 80},
      {u"NewADFS", &RS_ChampNewADFS, 80},     {u"SAML", &RS_ChampSAML, 80},
      {u"NewSAML", &RS_ChampNewSAML, 80},     {u"Login", &RS_ChampLogin, 255},
      {u"Pwd", &RS_ChampMotDePasse, 255},     {u"Mail", &RS_ChampMail, 100},
      {u"Fixe", &RS_ChampFixe, 0},            {u"Port", &RS_ChampPortable, 0},
      {u"Famille", &RS_ChampFamille, 255},
  };
  TListeViewImportExportChamps liste;
  // The table has 17 entries; 16 is passed with the families and 15 without, so Famille must stay
  // the last entry and a new field has to be inserted before it.
  ConstruireListeChamps(liste, Champs, static_cast<int32_t>(Champs.size()) - (AAvecFamilles ? 1 : 2));
  liste = TChampImportTelephone::AjouterDescriptionsVue(u"Fixe", liste);
  return TChampImportTelephone::AjouterDescriptionsVue(u"Port", liste);
}

// Does nothing in simulation, without a link service or while the link holds. AEnCours chooses
// between the message for a row already started and the one for a row not begun. Most calls sit
// inside catch blocks: the exception thrown here then leaves the surrounding try, so a dead link
// ends the import instead of being counted as a refusal on each remaining row.
void TImportUtilisateurs::InterrompreSiLienPerdu(bool AEnCours) {
  auto* lien = dynamic_cast<ILienImport*>(Interface(ILienImport::IID).Get());
  if (FSimulation || !lien || !lien->LienPerdu()) return;
  throw EImportInterrompu(
      Format(Res(AEnCours ? RS_LienPerduPendantLigne_D : RS_LienPerduAvantLigne_D), {FLigneCourante, FLigneCourante}));
}

void TImportUtilisateurs::DebutImport(TCorrespondanceImport* ACorrespondance) {
  TImportAvecRapport::DebutImport(ACorrespondance);
  if (auto* lien = dynamic_cast<ILienImport*>(Interface(ILienImport::IID).Get()); lien && !FSimulation) lien->Debut();
  // The texts go in the order creation singular, creation plural, modification singular,
  // modification plural. For EntiteIdCAS those same counters hold refusals, met on a created or on
  // an existing user. Families and headings are only ever counted as created, hence their null
  // texts.
  DefinirMessages({
      {EntiteUtilisateurs, &RS_UtilisateurAjoute, &RS_UtilisateursAjoutes, &RS_UtilisateurModifie,
       &RS_UtilisateursModifies},
      {EntiteIdCAS, &RS_ErreurCreationIdCAS, &RS_ErreursCreationIdCAS, &RS_ErreurModificationIdCAS,
       &RS_ErreursModificationIdCAS},
      {EntiteFamilles, &RS_FamilleAjoutee, &RS_FamillesAjoutees, nullptr, nullptr},
      {EntiteRubriques, &RS_RubriqueAjoutee, &RS_RubriquesAjoutees, nullptr, nullptr},
  });
  // Tallies and the warning flag below are reset here so that a second run, for instance the
  // import after its simulation, does not inherit them.
  FErreursEtapes.clear();
  if (Base) {
    if (ChampMotDePasse) ChampMotDePasse->Initialiser(Base);
    ChampFamilles->InitialiserBase(Base, AffecterFamilles);
  }
  AvertissementIdentificationDonne = false;
}

// Families and headings created are counted by the field itself while rows are processed, and
// reach the report in one go here. The counters are then zeroed, otherwise a later run would add
// them a second time.
void TImportUtilisateurs::FinImport(const TypeHandlerImportExport&, TCorrespondanceImport*) {
  if (ChampFamilles->NbFamillesCreees > 0) AjouterCreations(EntiteFamilles, false, ChampFamilles->NbFamillesCreees);
  if (ChampFamilles->NbRubriquesCreees > 0)
    AjouterCreations(EntiteRubriques, false, ChampFamilles->NbRubriquesCreees);
  ChampFamilles->NbFamillesCreees = 0;
  ChampFamilles->NbRubriquesCreees = 0;
  ChampFamilles->NbAffectations = 0;
}

// A field counts for the row when the mapping covers it and it holds a value. A null field or a
// null mapping gives false, so callers need no test of their own.
bool TImportUtilisateurs::EstRempli(TChampImportExport* AChamp, TCorrespondanceImport* ACorrespondance) const {
  return AChamp && ACorrespondance && ACorrespondance->EstCouvert(AChamp) && AChamp->EstRenseigne();
}

// Returns the user's number, or 0 when there is none, in which case FMotifEchecCreation says why
// if a creation was tried and failed. ACree is true only when this very call created the user.
// Delegated identifiers come before the login: a row with the CAS identifier of user 12 and the
// login of user 15 designates 12.
uint32_t TImportUtilisateurs::TrouverOuCreerUtilisateur(const String& ANom, const String& ALogin, bool& ACree) {
  ACree = false;
  FMotifEchecCreation.clear();
  if (!Base) return 0;
  const std::array<std::pair<TChampImportString*, TypeSrcIdentifiant>, 3> sources{{
      {ChampCAS, TypeSrcIdentifiant::SI_Cas},
      {ChampADFS, TypeSrcIdentifiant::SI_WsFed},
      {ChampSAML, TypeSrcIdentifiant::SI_Saml},
  }};
  // An identifier that nobody holds does not end the search: the next source is tried, then the
  // login. AppliquerChamps can then give that identifier to the user found or created.
  for (const auto& [champ, source] : sources)
    if (champ->EstRenseigne())
      if (const uint32_t n = UtilisateurParIdentifiant(Base, source, champ->Valeur)) return n;
  // A user is known by the login alone: the name only has to be given.
  if (ALogin.empty()) return 0;
  if (const uint32_t n = Base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin))) return n;
  // Simulation stops here, so its 0 covers both a user that the import would create and one it
  // could not.
  if (FSimulation || ANom.empty()) return 0;
  try {
    uint32_t n = 0;
    const String prenom = ChampPrenom->EstRenseigne() ? ChampPrenom->Valeur : String();
    // Creation receives the name, first name and login with the basic user function; the row's
    // other fields are written afterwards by AppliquerChamps, through the same steps as for an
    // existing user.
    Base->GetServiceUtilisateur()->Creer(String(), ANom, prenom, TypeLoginOffusque::Create(ALogin),
                                         TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_UtilisateurBase}, n);
    ACree = n != 0;
    return n;
  } catch (const std::exception& E) {
    // Tested before looking for a namesake, so that a failure due to the link is not blamed on the
    // row.
    InterrompreSiLienPerdu(true);
    // The login is free (it was looked for above): a user of that name and
    // first name stands in the way, told as a creation by hand tells it,
    // and named.
    const String prenom = ChampPrenom->EstRenseigne() ? ChampPrenom->Valeur : String();
    const uint32_t homonyme = Base->Utilisateur()->NumeroParNomPrenom(ANom, prenom);
    // Without a namesake, the text of the exception becomes the reason; TraiterTuple inserts it in
    // the refusal message of the row.
    FMotifEchecCreation = homonyme ? Format(Res(RS_NomPrenomExistantDe_S), {Base->Utilisateur()->GetPrenomNomLogin(homonyme)})
                                   : MessageException(E);
    return 0;
  }
}

// Lists the identity fields that are filled and differ from the stored user; an empty cell
// therefore never erases a value. AppliquerChamps writes these fields and the simulation flags the
// same ones for a super administrator, so a field added here needs handling in both places.
std::vector<TChampImportString*> TImportUtilisateurs::IdentiteModifiee(const TypeUtilisateur& AUtilisateur) const {
  std::vector<TChampImportString*> r;
  if (ChampNom->EstRenseigne() && SontDifferents(ChampNom->Valeur, AUtilisateur.Nom)) r.push_back(ChampNom);
  if (ChampLogin->EstRenseigne() &&
      SontDifferents(ChampLogin->Valeur, AUtilisateur.SecretAuthentification.Login.GetEnClair()))
    r.push_back(ChampLogin);
  if (ChampCivilite->EstRenseigne() && ChampCivilite->Valeur != AUtilisateur.Civilite) r.push_back(ChampCivilite);
  if (ChampPrenom->EstRenseigne() && SontDifferents(ChampPrenom->Valeur, AUtilisateur.Prenom)) r.push_back(ChampPrenom);
  return r;
}

// Writes what differs between the row and the user. The result is false only when the user cannot
// be read; refused steps leave it true and show in AErreurs. AModifie and AErreurs can both be
// set: a new name accepted and a new login refused give true with EIU_Login.
bool TImportUtilisateurs::AppliquerChamps(uint32_t ANumero, bool& AModifie, uint32_t& AErreurs) {
  AModifie = false;
  AErreurs = 0;
  TypeUtilisateur u;
  if (!Base || !Base->Utilisateur()->Lire(ANumero, u)) return false;
  TRef<IServiceUtilisateur> service = Base->GetServiceUtilisateur();
  // One step: a refusal sets its bit, a call that went through tells that
  // something changed.
  const auto etape = [&](uint32_t ABit, const auto& AAppel) {
    try {
      AAppel();
      AModifie = true;
    } catch (const std::exception&) {
      // Must come before the bit is set: on a lost link it throws, and the step is not recorded as
      // refused by the base.
      InterrompreSiLienPerdu(true);
      AErreurs |= ABit;
    }
  };

  // A super administrator keeps their name, login, civility, first name and password whatever the
  // row says; the steps after this block still apply to them.
  if (!TXiUtilisateur::EstSuperAdministrateur(u)) {
    for (TChampImportString* champ : IdentiteModifiee(u)) {
      const String& v = champ->Valeur;
      // The final else takes whatever remains for the first name, which holds as long as
      // IdentiteModifiee returns no other field than these four.
      if (champ == ChampNom) etape(EIU_Nom, [&] { service->ModifierNom(ANumero, v); });
      else if (champ == ChampLogin)
        etape(EIU_Login, [&] { service->ModifierLogin(ANumero, TypeLoginOffusque::Create(v)); });
      else if (champ == ChampCivilite) etape(EIU_Civilite, [&] { service->ModifierCivilite(ANumero, v); });
      else etape(EIU_Prenom, [&] { service->ModifierPrenom(ANumero, v); });
    }
    if (ChampMotDePasse && ChampMotDePasse->EstRenseigne()) {
      const TypeMotDePasseOffusque mdp = TypeMotDePasseOffusque::Create(ChampMotDePasse->Valeur);
      // A password equal to the current one is not assigned again, so importing the same file
      // twice does not count the user as modified.
      if (!u.SecretAuthentification.VerifierMotDePasse(mdp))
        etape(EIU_MotDePasse, [&] { service->AffecterMotDePasseInitial(ANumero, mdp, 0); });
    }
  }

  // One delegated identity source. Champ is the identifier that finds the user, Nouveau the one
  // that is to replace it, and the member pointers let a single loop serve the three sources.
  struct TypeSourceDeleguee {
    TChampImportString* Champ;
    TChampImportString* Nouveau;
    TypeSrcIdentifiant Source;
    uint32_t Bit;
    void (IServiceUtilisateur::*Effacer)(const std::vector<uint32_t>&);
    void (IServiceUtilisateur::*Modifier)(uint32_t, const String&);
  };
  const std::array<TypeSourceDeleguee, 3> sources{{
      {ChampCAS, ChampNewCAS, TypeSrcIdentifiant::SI_Cas, EIU_IdCAS, &IServiceUtilisateur::EffacerIdentifiantCASTableau,
       &IServiceUtilisateur::ModifierIdentifiantCAS},
      {ChampADFS, ChampNewADFS, TypeSrcIdentifiant::SI_WsFed, EIU_IdADFS,
       &IServiceUtilisateur::EffacerIdentifiantADFSTableau, &IServiceUtilisateur::ModifierIdentifiantADFS},
      {ChampSAML, ChampNewSAML, TypeSrcIdentifiant::SI_Saml, EIU_IdSAML,
       &IServiceUtilisateur::EffacerIdentifiantSAMLTableau, &IServiceUtilisateur::ModifierIdentifiantSAML},
  }};
  for (const TypeSourceDeleguee& s : sources) {
    // voulu stays null when nothing is to change. With "a1" stored, a new identifier "b2" gives
    // "b2". With nothing stored, the identifying column's "a1" is adopted. With "a1" stored, a
    // user found by login and "c3" in the identifying column alone, "a1" is kept: replacing an
    // identifier takes the "new" column.
    const String actuel = IdentifiantSource(Base, ANumero, s.Source);
    const String* voulu = nullptr;
    if (s.Nouveau->EstRenseigne() && s.Nouveau->Valeur != actuel) voulu = &s.Nouveau->Valeur;
    else if (s.Champ->EstRenseigne() && actuel.empty()) voulu = &s.Champ->Valeur;
    if (!voulu) continue;
    // An identifier held by another user is a refusal, found without calling the service. The test
    // has to precede the step below, which begins by erasing the user's current identifier.
    const uint32_t titulaire = UtilisateurParIdentifiant(Base, s.Source, *voulu);
    if (titulaire != 0 && titulaire != ANumero) {
      AErreurs |= s.Bit;
      continue;
    }
    // Erasing and assigning form one step, so a failure of either sets the source's bit once.
    etape(s.Bit, [&] {
      if (!actuel.empty()) ((*service).*s.Effacer)({ANumero});
      ((*service).*s.Modifier)(ANumero, *voulu);
    });
  }

  // The LDAP identifier plays no part in finding the user; it is merely stored when filled and
  // different from the current one.
  if (ChampIdLDAP->EstRenseigne() &&
      ChampIdLDAP->Valeur != IdentifiantSource(Base, ANumero, TypeSrcIdentifiant::SI_LDap))
    etape(EIU_IdLDAP, [&] { service->ModifierIdentifiantLDAP(ANumero, ChampIdLDAP->Valeur); });

  // The stored address is encrypted: it is deciphered for the comparison, and the new one is
  // enciphered before being sent.
  if (ChampMail->EstRenseigne() && ChampMail->Valeur != Base->DechiffrerSensible(u.Email))
    etape(EIU_Mail, [&] { service->ModifierEmail(ANumero, Base->ChiffrerSensible(ChampMail->Valeur)); });

  TRef<IFournisseurChiffreurs> chiffreurs = Base->GetFournisseurChiffreurs();
  // A telephone is stored as a number and a prefix, each with its own operation, and only the part
  // that differs is sent. Failures are caught per call, so a refused number does not keep the
  // prefix from being tried. The two share one bit, and AModifie is set only when neither was
  // refused.
  const auto telephone = [&](TChampImportTelephone* AChamp, const TypeTelephoneChiffre& AActuel, uint32_t ABit,
                             void (IServiceUtilisateur::*ANumeroTel)(uint32_t, const String&),
                             void (IServiceUtilisateur::*AIndicatif)(uint32_t, const String&)) {
    const TypeTelephone actuel = AActuel.EnTypeTelephone(chiffreurs.Get());
    if (!AChamp->EstRenseigne() || !AChamp->TelephoneDifferent(actuel)) return;
    const TypeTelephone nouveau = AChamp->GetTelephone();
    bool refuse = false;
    const auto appel = [&](void (IServiceUtilisateur::*AOperation)(uint32_t, const String&), const String& AValeur) {
      try {
        ((*service).*AOperation)(ANumero, AValeur);
      } catch (const std::exception&) {
        InterrompreSiLienPerdu(true);
        refuse = true;
      }
    };
    if (AChamp->NumeroDifferent(actuel)) appel(ANumeroTel, nouveau.GetNumero());
    if (AChamp->IndicatifDifferent(actuel)) appel(AIndicatif, nouveau.GetIndicatif());
    if (refuse) AErreurs |= ABit;
    else AModifie = true;
  };
  telephone(ChampFixe, u.TelephoneFixe, EIU_TelephoneFixe, &IServiceUtilisateur::ModifierNumeroTelephoneFixe,
            &IServiceUtilisateur::ModifierIndicatifTelephoneFixe);
  telephone(ChampPortable, u.TelephonePortable, EIU_TelephonePortable,
            &IServiceUtilisateur::ModifierNumeroTelephonePortable,
            &IServiceUtilisateur::ModifierIndicatifTelephonePortable);

  if (ChampFamilles->EstRenseigne() && !ChampFamilles->Elements.empty()) {
    // The field's counters run over the whole import, so the row's share is the difference:
    // NbRefus at 3 before and 4 after means that this row met a refusal.
    const int32_t refusAvant = ChampFamilles->NbRefus;
    const int32_t faitsAvant =
        ChampFamilles->NbFamillesCreees + ChampFamilles->NbRubriquesCreees + ChampFamilles->NbAffectations;
    try {
      ChampFamilles->ParcourirElements(static_cast<int32_t>(ANumero));
    } catch (const std::exception&) {
      InterrompreSiLienPerdu(true);
      AErreurs |= EIU_Familles;
    }
    // Refusals the field counted itself raised no exception here, so the link is tested again
    // before they are held against the row.
    if (ChampFamilles->NbRefus != refusAvant) {
      InterrompreSiLienPerdu(true);
      AErreurs |= EIU_Familles;
    }
    if (ChampFamilles->NbFamillesCreees + ChampFamilles->NbRubriquesCreees + ChampFamilles->NbAffectations !=
        faitsAvant)
      AModifie = true;
  }
  return true;
}

// Turns a row's bits into tallies. The CAS refusal goes to its own report entity; the others go to
// FErreursEtapes, where first counts users just created and second users that existed.
void TImportUtilisateurs::CompterErreurs(uint32_t AErreurs, bool ACree) {
  if (AErreurs & EIU_IdCAS) {
    if (ACree) AjouterCreations(EntiteIdCAS, false, 1);
    else AjouterModifications(EntiteIdCAS, false, 1);
  }
  for (const TypeErreurEtape& e : ErreursEtapes)
    if (AErreurs & e.Bit) {
      auto& compte = FErreursEtapes[e.Bit];
      ++(ACree ? compte.first : compte.second);
    }
}

// Follows the order of ErreursEtapes, not that of the tallies. Each line starts with its line
// break, so the text can be appended to a report, and it is empty when nothing was refused. A
// login tally of (2, 1) gives "2 erreurs pendant la création : identifiant de connexion refusé",
// then "Une erreur en modification : identifiant de connexion refusé".
String TImportUtilisateurs::TexteFinRapport() {
  static constexpr char16_t FinLigne[] = u"\r\n";
  String r;
  for (const TypeErreurEtape& e : ErreursEtapes) {
    const auto it = FErreursEtapes.find(e.Bit);
    if (it == FErreursEtapes.end()) continue;
    const String sujet = Res(*e.Texte);
    if (const int32_t n = it->second.first)
      r += FinLigne + String(u"- ") +
           (n == 1 ? Format(Res(RS_ErreurCreation_S), {sujet}) : Format(Res(RS_ErreursCreation_DS), {n, sujet}));
    if (const int32_t n = it->second.second)
      r += FinLigne + String(u"- ") +
           (n == 1 ? Format(Res(RS_ErreurModification_S), {sujet})
                   : Format(Res(RS_ErreursModification_DS), {n, sujet}));
  }
  return r;
}

// Handles one row. In a real import, false means that the row was not imported and FMotifRefus
// holds the reason; fields refused one by one do not make it false. A simulated row gives true
// whatever was reported.
bool TImportUtilisateurs::TraiterTuple(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                                       const TypeHandlerImportExport& AHandler) {
  const String nom = EstRempli(ChampNom, ACorrespondance) ? ChampNom->Valeur : String();
  const String login = EstRempli(ChampLogin, ACorrespondance) ? ChampLogin->Valeur : String();
  if (FSimulation) {
    if (EstRempli(ChampPortable, ACorrespondance))
      ChampPortable->SignalerIndicatifCorrige(ANumero, ACorrespondance, AHandler);
    if (Base) SimulerUtilisateur(ANumero, nom, login, ACorrespondance, AHandler);
    VerifierIdentification(ANumero, ACorrespondance, AHandler);
    return true;
  }

  // Nothing sent on a link already gone.
  InterrompreSiLienPerdu(false);
  // Without a delegated identifier, both name and login are needed. A row with just a CAS
  // identifier passes this test, but if nobody holds it there is no login to continue with, and
  // the row ends as "Utilisateur introuvable".
  if (!EstRempli(ChampCAS, ACorrespondance) && !EstRempli(ChampADFS, ACorrespondance) &&
      !EstRempli(ChampSAML, ACorrespondance) && (nom.empty() || login.empty())) {
    FMotifRefus = Res(RS_SansIdentification);
    return false;
  }
  bool cree = false;
  const uint32_t numero = TrouverOuCreerUtilisateur(nom, login, cree);
  if (!numero) {
    FMotifRefus = FMotifEchecCreation.empty() ? Res(RS_UtilisateurIntrouvable)
                                              : Format(Res(RS_CreationRefusee_S), {FMotifEchecCreation});
    return false;
  }
  // Counted before the other fields are written, because the user now exists even if some of them
  // are refused.
  if (cree) AjouterCreations(EntiteUtilisateurs, true, 1);
  bool modifie = false;
  uint32_t erreurs = 0;
  const bool ok = AppliquerChamps(numero, modifie, erreurs);
  // A created user also comes back with AModifie set once a field is written; excluding it here
  // keeps it from being counted twice.
  if (ok && !cree && modifie) AjouterModifications(EntiteUtilisateurs, true, 1);
  CompterErreurs(erreurs, cree);
  if (!ok) FMotifRefus = Res(RS_UtilisateurIntrouvable);
  return ok;
}

// Reports what the import would do with the row, writing nothing. For a super administrator it
// flags the fields that would be left untouched; for anyone else, known or still to be created, it
// checks the password against the rules. Base must not be null, which the caller ensures.
void TImportUtilisateurs::SimulerUtilisateur(int32_t ANumero, const String& ANom, const String& ALogin,
                                             TCorrespondanceImport* ACorrespondance,
                                             const TypeHandlerImportExport& AHandler) {
  bool cree = false;
  const uint32_t numero = TrouverOuCreerUtilisateur(ANom, ALogin, cree);
  TypeUtilisateur u;
  const bool trouve = numero != 0 && Base->Utilisateur()->Lire(numero, u);
  const bool mdpMappe = ChampMotDePasse && ACorrespondance && ACorrespondance->EstCouvert(ChampMotDePasse);
  if (trouve && TXiUtilisateur::EstSuperAdministrateur(u)) {
    if (!AHandler) return;
    const String libelle = Base->Utilisateur()->GetLibelleUtilisateur(numero, FormatLibelleUtilisateur);
    const auto signaler = [&](TChampImportExport* AChamp) {
      // The exception is not thrown: it only carries the status and its text, and lives just for
      // the duration of the handler's call.
      EExceptionImportStatut e(TypeSolutionErreurImportation::SEI_AIgnorer, String(), Res(RS_ValeurNonModifiable),
                               {libelle});
      // The handler counts rows from 0, so tuple 1 is reported as 0.
      AHandler(CVIE_StatutChamp, AChamp, &e, ANumero - 1, {});
    };
    for (TChampImportString* champ : IdentiteModifiee(u)) signaler(champ);
    // Flagged as soon as the column is mapped, without comparing the password or looking whether
    // the cell is empty.
    if (mdpMappe) signaler(ChampMotDePasse);
    return;
  }
  if (!mdpMappe || ChampMotDePasse->TexteRecu.empty()) return;
  // The field object serves every row, so the words forbidden for the previous user must be
  // dropped first.
  ChampMotDePasse->ChainesInterdites.clear();
  const auto interdire = [&](const String& ATexte) {
    if (!ATexte.empty()) ChampMotDePasse->AjouterChaineInterdite(ATexte);
  };
  // Both the stored name and login and those of the row are forbidden: if the row renames "durand"
  // to "martin", neither may serve in the password.
  if (trouve) {
    interdire(u.Nom);
    interdire(u.SecretAuthentification.Login.GetEnClair());
  }
  if (ACorrespondance->EstCouvert(ChampNom)) interdire(ChampNom->Valeur);
  if (ACorrespondance->EstCouvert(ChampLogin)) interdire(ChampLogin->Valeur);
  // The check takes no argument and works on the field's state, so the text as received is placed
  // there just before.
  ChampMotDePasse->Valeur = ChampMotDePasse->TexteRecu;
  const String regles = ChampMotDePasse->VerifierContraintes();
  if (!regles.empty() && AHandler) AHandler(CVIE_ReglesMotDePasse, ChampMotDePasse, nullptr, ANumero - 1, {regles});
}

// Tells apart two problems. Columns missing from the mapping concern the whole file and are
// reported once per run; an empty cell in a mapped column concerns its row and is reported each
// time. A row whose CAS identifier is known, or which has both name and login beside a mapped CAS
// column, raises nothing.
void TImportUtilisateurs::VerifierIdentification(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                                                 const TypeHandlerImportExport& AHandler) {
  if (!AHandler || !ACorrespondance) return;
  const bool nomMappe = ACorrespondance->EstCouvert(ChampNom);
  const bool loginMappe = ACorrespondance->EstCouvert(ChampLogin);
  std::vector<String> manquants;
  if (!nomMappe) manquants.push_back(ChampNom->GetPath());
  if (!loginMappe) manquants.push_back(ChampLogin->GetPath());
  const auto avertir = [&](std::vector<String> AListe) {
    AHandler(CVIE_IdentificationIncomplete, ChampCAS, nullptr, ANumero - 1, AListe);
    // Set after the first warning, so later rows do not repeat it.
    AvertissementIdentificationDonne = true;
  };
  if (ACorrespondance->EstCouvert(ChampCAS)) {
    if (ChampCAS->EstRenseigne() && Base &&
        UtilisateurParIdentifiant(Base, TypeSrcIdentifiant::SI_Cas, ChampCAS->Valeur))
      return;
    if (ChampNom->EstRenseigne() && ChampLogin->EstRenseigne()) return;
    if (!AvertissementIdentificationDonne && !manquants.empty()) {
      avertir(manquants);
      return;
    }
  } else if (!AvertissementIdentificationDonne && !manquants.empty()) {
    // With no CAS column either, it heads the list as the other way to identify users: a mapping
    // with only the name reports the CAS and login columns.
    manquants.insert(manquants.begin(), ChampCAS->GetPath());
    avertir(manquants);
    return;
  }
  // The row check makes sense only if both columns are mapped. It reports one cell at most, the
  // name before the login, even when both are empty.
  if (!nomMappe || !loginMappe) return;
  if (!ChampNom->EstRenseigne()) AHandler(CVIE_Obligation, ChampNom, nullptr, ANumero - 1, {});
  else if (!ChampLogin->EstRenseigne()) AHandler(CVIE_Obligation, ChampLogin, nullptr, ANumero - 1, {});
}

} // namespace Quorlin
