/*
 * Holds what the families of user-administration operations share: their dependencies, access to
 * the in-memory base, the access policies, the list conversions and the assembly of the service
 * description. AffecterClassVar fills the namespace-level references, and each new instance copies
 * them in its constructor, so it must run before the first call. Lookups of a record number
 * tolerate a missing base, whereas ServiceUtilisateur() goes through BaseExigee() and raises.
 * Description() asks each family for its part once and merges the parts into a single service.
 */
#include "http/soap/SWGestionUtilisateurs.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/InformationApplication.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/tables/CustomXi.h"
#include "foundation/DictionnaireExtensions.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/rights/Droits.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

namespace {

// Written only by AffecterClassVar and LibererClassVar; the methods work on the copies their
// instance took at construction.
TRef<IGestionBaseUtilisateurs> CVSWGUGestionBaseUtilisateurs;
TRef<IAdminJournalEvenement> CVSWGUAdminJournalEvenement;
TRef<IGestionNetBaseUtilisateurs> CVSWGUGestionNetBaseUtilisateurs;
TRef<IGestionEnvoiMail> CVSWGUGestionEnvoiMail;
TRef<IGestionSessionsUtilisateurs> CVSWGUGestionSessionsUtilisateurs;
TRef<IListePersistanceParametresApplicatif> CVSWGUListePersistanceParametresApplicatif;
TRef<IGestionSynchroUtilisateursBaseHebergement> CVSWGUGestionSynchroUtilisateursBaseHebergement;
TRef<IBlacklistageParLogin> CVSWGUBlacklistageParLogin;
TRef<IInformationApplication> CVSWGUInfosApplication;

} // namespace

TSWGestionUtilisateurs::TSWGestionUtilisateurs()
    : FGestionBaseUtilisateurs(CVSWGUGestionBaseUtilisateurs),
      FAdminJournalEvenement(CVSWGUAdminJournalEvenement),
      FGestionNetBaseUtilisateurs(CVSWGUGestionNetBaseUtilisateurs),
      FGestionEnvoiMail(CVSWGUGestionEnvoiMail),
      FGestionSessionsUtilisateurs(CVSWGUGestionSessionsUtilisateurs),
      FListePersistanceParametresApplicatif(CVSWGUListePersistanceParametresApplicatif),
      FGestionSynchroUtilisateursBaseHebergement(CVSWGUGestionSynchroUtilisateursBaseHebergement),
      FBlacklistageParLogin(CVSWGUBlacklistageParLogin),
      FInfosApplication(CVSWGUInfosApplication) {}

// Defined here because destroying the TRef members may need the full interface types, which the
// header only forward-declares.
TSWGestionUtilisateurs::~TSWGestionUtilisateurs() = default;

void TSWGestionUtilisateurs::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWGUGestionBaseUtilisateurs = ADependances->Get<IGestionBaseUtilisateurs>(false);
  CVSWGUAdminJournalEvenement = ADependances->Get<IAdminJournalEvenement>(false);
  CVSWGUGestionNetBaseUtilisateurs = ADependances->Get<IGestionNetBaseUtilisateurs>(false);
  CVSWGUGestionEnvoiMail = ADependances->Get<IGestionEnvoiMail>(false);
  CVSWGUGestionSessionsUtilisateurs = ADependances->Get<IGestionSessionsUtilisateurs>(false);
  CVSWGUListePersistanceParametresApplicatif = ADependances->Get<IListePersistanceParametresApplicatif>(false);
  // With true, an absent service leaves the reference null instead of being an error, so code
  // using this one or the login blacklisting has to test it first.
  CVSWGUGestionSynchroUtilisateursBaseHebergement =
      ADependances->Get<IGestionSynchroUtilisateursBaseHebergement>(true);
  CVSWGUBlacklistageParLogin = ADependances->Get<IBlacklistageParLogin>(true);
  CVSWGUInfosApplication = ADependances->Get<IInformationApplication>(false);
  // The hosting family has its own class-level hook, fed from the same dictionary; LibererClassVar
  // makes the matching release call.
  AffecterClassVarHebergement(ADependances);
}

// Instances already built keep their own references, so a running call is not cut off from its
// services.
void TSWGestionUtilisateurs::LibererClassVar() {
  CVSWGUGestionBaseUtilisateurs = nullptr;
  CVSWGUAdminJournalEvenement = nullptr;
  CVSWGUGestionNetBaseUtilisateurs = nullptr;
  CVSWGUGestionEnvoiMail = nullptr;
  CVSWGUGestionSessionsUtilisateurs = nullptr;
  CVSWGUListePersistanceParametresApplicatif = nullptr;
  CVSWGUGestionSynchroUtilisateursBaseHebergement = nullptr;
  CVSWGUBlacklistageParLogin = nullptr;
  CVSWGUInfosApplication = nullptr;
  LibererClassVarHebergement();
}

// --- What every family shares ----------------------------------------------------------------------

TBaseXiUTI* TSWGestionUtilisateurs::Base() const {
  // Null covers two cases: no user-base manager, or a manager that currently has no base.
  return FGestionBaseUtilisateurs ? FGestionBaseUtilisateurs->BaseXiUTI() : nullptr;
}

TBaseXiUTI& TSWGestionUtilisateurs::BaseExigee() const {
  TBaseXiUTI* base = Base();
  if (!base) throw EExceptionArticleInexistant();
  return *base;
}

// A missing base also gives 0, so a caller cannot tell it from an unknown ident here; use
// BaseExigee() where the difference matters.
uint32_t TSWGestionUtilisateurs::NumeroUtilisateur(uint32_t AIdentUtilisateur) const {
  TBaseXiUTI* base = Base();
  return base ? base->Utilisateur()->NumeroParIdent(AIdentUtilisateur) : 0;
}

// The result matches the input position by position, duplicates included. If ident 7 is record 3
// and 99 is unknown, {7, 99, 7} gives {3, 0, 3}, so callers must expect zeros.
std::vector<uint32_t> TSWGestionUtilisateurs::NumerosUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur) const {
  std::vector<uint32_t> numeros;
  numeros.reserve(AIdentsUtilisateur.size());
  for (uint32_t ident : AIdentsUtilisateur) numeros.push_back(NumeroUtilisateur(ident));
  return numeros;
}

TRef<IServiceUtilisateur> TSWGestionUtilisateurs::ServiceUtilisateur() const {
  return BaseExigee().GetServiceUtilisateur();
}

TPolitiqueAccesSoap AccesGestionUtilisateurs() {
  return TPolitiqueAccesSoap::AvecDroit(IDroitAdministrationUtilisateurs::IID);
}

// Adds a condition to the ordinary administration right. A caller without a session, without the
// administration-rights extension, or whose extension lacks the expected interface gets false,
// like one who is not a super-administrator.
TPolitiqueAccesSoap AccesSuperAdministrateurGestionUtilisateurs() {
  return AccesGestionUtilisateurs().Si([](const TAppelantSoap& AAppelant) {
    TRef<ISessionUtilisateur> session = Supports<ISessionUtilisateur>(AAppelant.Session);
    TRef<IInterface> extension;
    if (!session || !session->TryGetExtension(IDroitsAdministration::IID, extension)) return false;
    TRef<IDroitsAdministration> droits = Supports<IDroitsAdministration>(extension);
    return droits && droits->EstSuperAdministrateur();
  });
}

// Returns the same static object each time. Description() recognises a shared type by its address,
// so a type rebuilt on each call would be listed once per family using it.
const TTypeSoap& TypeListeIdentsUtilisateurSoap() {
  static const TTypeSoap type = TTypeSoap::Tableau(u"TListeIdentsUtilisateur", &TTypesSoap::Cardinal);
  return type;
}

const TTypeSoap& TypeListeFonctionUtilisateurSoap() {
  static const TTypeSoap type = TTypeSoap::Tableau(u"TListeFonctionUtilisateur", &TTypesSoap::Chaine);
  return type;
}

// A value without children gives an empty vector, so an empty list and an absent one look the same
// to the operation.
std::vector<uint32_t> IdentsSoap(const TValeurSoap& AValeur) {
  std::vector<uint32_t> idents;
  idents.reserve(AValeur.Fils.size());
  for (const TValeurSoap& v : AValeur.Fils) idents.push_back(CardinalSoap(v));
  return idents;
}

TValeurSoap ValeurIdentsSoap(const std::vector<uint32_t>& AIdents) {
  TValeurSoap v;
  v.Fils.reserve(AIdents.size());
  for (uint32_t ident : AIdents) v.Fils.push_back(ValeurSoap(ident));
  return v;
}

// Takes each child's text unchanged; checking that it names a known function or mode is left to
// the caller.
std::vector<String> TextesSoap(const TValeurSoap& AValeur) {
  std::vector<String> textes;
  textes.reserve(AValeur.Fils.size());
  for (const TValeurSoap& v : AValeur.Fils) textes.push_back(v.Texte);
  return textes;
}

TValeurSoap ValeurTextesSoap(const std::vector<String>& ATextes) {
  TValeurSoap v;
  v.Fils.reserve(ATextes.size());
  for (const String& t : ATextes) v.Fils.push_back(ValeurSoap(t));
  return v;
}

const TServiceSoap& TSWGestionUtilisateurs::Description() {
  // The lambda runs on the first call only, and the language makes that initialisation
  // thread-safe; later calls return the same object.
  static const TServiceSoap service = [] {
    TServiceSoap s{u"GestionUtilisateurs", u"GestionUtilisateurs", {}, {}};
    // The order of this array fixes the order of the operations in the published service.
    for (TPartieServiceSoap (*partie)() :
         {&PartieComptesGestionUtilisateurs, &PartieGroupesGestionUtilisateurs, &PartieHebergementGestionUtilisateurs}) {
      TPartieServiceSoap p = partie();
      // Compares addresses and keeps first-seen order: parts bringing {A, B} then {B, C} give A,
      // B, C. Only pointers are copied, so the types must outlive the part, as the function-local
      // statics do.
      for (const TTypeSoap* t : p.Types)
        if (std::find(s.Types.begin(), s.Types.end(), t) == s.Types.end()) s.Types.push_back(t);
      // Operations can be moved because the part is a local copy. They are not compared, so a name
      // declared by two families would appear twice.
      for (TOperationSoap& o : p.Operations) s.Operations.push_back(std::move(o));
    }
    return s;
  }();
  return service;
}

} // namespace Quorlin
