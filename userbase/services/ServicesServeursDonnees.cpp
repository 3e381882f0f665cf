#include "userbase/services/ServicesServeursDonnees.h"

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "userbase/QuiUTI.h"
#include "userbase/SurveillanceLancementServeurs.h"
#include "userbase/services/ActionsApresValidation.h"
#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"
#include "userbase/services/ServiceAffectations.h"

#include <limits>

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceServeurDonnees, IServiceServeurDonnees, {IDroitGestionServeur::IID},
                           {{u"SupprimerTableau", {IDroitGestionServeur::IID}, true}})
QL_ENREGISTRER_SERVICE_ETAT_UTI(TServiceEtatServeurDonnees, IServiceEtatServeurDonnees)
QL_ENREGISTRER_SERVICE_ETAT_UTI(TServiceEtatServeurSecondaire, IServiceEtatServeurSecondaire)

namespace detail_services_serveurs_donnees {

[[maybe_unused]] const bool GExceptionPublicationDeclaree =
    (EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionPublicationDroitsInsuffisants>(), true);

// The first name of "Nom - Copie", "Nom - Copie (2)", … that AExiste does not
// know; empty for an empty source.
template <class F> String NomCopieLibre(const String& ASource, F&& AExiste) {
  if (ASource.empty()) return String();
  constexpr int32_t sansLimite = std::numeric_limits<int32_t>::max();
  TNomCopie noms = TNomCopie::Create(ASource, String(), String(), sansLimite, sansLimite, false, false);
  String nom = noms.ProchainNomDestination();
  while (AExiste(nom)) nom = noms.ProchainNomDestination();
  return nom;
}

TBytes OctetsGuid(const TGUID& AGuid) {
  const std::array<uint8_t, 16> octets = AGuid.Octets();
  return TBytes(octets.begin(), octets.end());
}

} // namespace detail_services_serveurs_donnees

using namespace detail_services_serveurs_donnees;

void NotifierEtatServeurUTI(TServiceBaseUtilisateurs* AService, bool AServeurDonnees, uint32_t ANumero,
                            TypeEtatServeur AEtat, const TGUID& AUtilisePar) {
  TBaseXiUTI* base = AService->BaseXiUTI();
  TTraitementPostCommitActions::AjouterAction(
      AService->NetBase(), JournalExceptionsDe(base, nullptr).Get(), [=] {
        TGestionnaireInvocateursMultiplesCS* gestionnaire = base->GestInvocateursCS();
        if (!gestionnaire) return;
        TRef<INotifieurCSModificationDonneesRAMUTI> donnees =
            gestionnaire->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>()->Invocateur();
        if (AServeurDonnees) donnees->SurModificationEtatServeurDonnees(ANumero, AEtat, OctetsGuid(AUtilisePar));
        else donnees->SurModificationEtatServeurSecondaire(ANumero, AEtat, OctetsGuid(AUtilisePar));
        gestionnaire->GetInvocateur<INotifieurCSChangementEtatServeursUTI>()
            ->Invocateur()
            ->SurChangementEtatServeursUTI();
      });
}

EExceptionPublicationDroitsInsuffisants::EExceptionPublicationDroitsInsuffisants(const String& ADetails)
    : EExceptionSerialisableAvecTitre(
          ADetails.empty() ? Res(RS_AutorisationsPublication)
                           : Format(u"%s (%s)", {Res(RS_AutorisationsPublication), ADetails}),
          Res(RS_LancementImpossible)) {}

// --- administration ------------------------------------------------------------------------------

void TServiceServeurDonnees::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceServeurDonnees>([this](TInfoServiceInvocableAuto* AInfo) {
    TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
    for (const char16_t* methode : {u"Creer", u"CreerSansNom", u"CreerAvecGUID", u"Dupliquer"})
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroCree", serveurs);
    for (const char16_t* methode :
         {u"Dupliquer", u"ModifierNomSysteme", u"ModifierNomPublie", u"ModifierAdresseIpEcoute",
          u"ModifierPortTcpEcoute", u"ModifierAdresseIpEcouteAdmin", u"ModifierPortTcpEcouteAdmin",
          u"ModifierAdressesIpLocales", u"ModifierNomMachineLocale", u"ModifierAdressePublique",
          u"ModifierPortTcpPublic", u"SupprimerAssociationPosteHote", u"Supprimer", u"AppliquerUnModele"})
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroServeurDonnees", serveurs);
    DefinirSerialisateurNumero(AInfo, u"SupprimerTableau", u"ATableauServeursDonnees.Elements", serveurs);
    DefinirSerialisateurNumero(AInfo, u"AppliquerUnModele", u"ANumeroModeleServeurDonnees",
                               FBaseXiUTI->ModeleServeurDonnees());
  });
}

bool TServiceServeurDonnees::EstNomParDefaut(const String& ANomPublie) {
  const String defaut = Res(RS_SansNom);
  if (ANomPublie == defaut) return true;
  // "Sans nom (n)" at the start of the name.
  const String debut = defaut + u" (";
  if (ANomPublie.compare(0, debut.size(), debut) != 0) return false;
  size_t i = debut.size();
  const size_t premierChiffre = i;
  while (i < ANomPublie.size() && ANomPublie[i] >= u'0' && ANomPublie[i] <= u'9') ++i;
  return i > premierChiffre && i < ANomPublie.size() && ANomPublie[i] == u')';
}

uint32_t TServiceServeurDonnees::UtilisateurAppelant() {
  TRef<ISessionUtilisateur> session = GetSession();
  TQuiUTI* qui = nullptr;
  if (!session || !TQuiUTI::TryGetQuiUTI(session->GetQui(), qui)) return 0;
  return qui->GetNumeroArticle();
}

String TServiceServeurDonnees::NouveauGUIDUnique() const {
  String guid;
  do guid = TGUID::Nouveau().EnChaine();
  while (FBaseXiUTI->ServeurDonnees()->NumeroParGUID(guid) != 0);
  return guid;
}

void TServiceServeurDonnees::AffecterCommeAdministrateur(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur) {
  const std::vector<uint32_t> groupes =
      FBaseXiUTI->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
  if (groupes.empty()) return;
  // The creator of a server administers it: the assignment asks no more
  // than the creation did, only that the user may join that group.
  TRef<IServiceAffectationUtilisateur> service = GetServiceBase<IServiceAffectationUtilisateur>();
  if (auto* affectations = dynamic_cast<TServiceAffectationUtilisateur*>(service.Get()))
    affectations->VerifierCompatibiliteGroupe(ANumeroUtilisateur, groupes.front());
  TXiAffectationUtilisateur* table = FBaseXiUTI->AffectationUtilisateur();
  TypeAffectationUtilisateur affectation;
  table->InitialiserNouvelArticle(&affectation);
  affectation.NumeroServeurDonnees = ANumeroServeurDonnees;
  affectation.NumeroUtilisateur = ANumeroUtilisateur;
  affectation.NumeroGroupeUtilisateurs = groupes.front();
  table->CreerArticle(affectation);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_AffectationUtilisateur);
}

uint32_t TServiceServeurDonnees::CreerServeur(const String& ANom, const String& AGUID, bool ADevenirAdmin) {
  if (ANom.empty()) throw Exception(Res(RS_CreationSansNom));
  const uint32_t numero = EnTransaction([&] {
    TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
    TypeServeurDonnees s;
    serveurs->InitialiserNouvelArticle(&s);
    s.GUID = AGUID.empty() ? NouveauGUIDUnique() : AGUID;
    s.NomSysteme = ANom;
    s.NomPublie = ANom;
    s.ParametresPublication.PortTcpEcoute = PortEcouteServeurDonneesParDefaut;
    const uint32_t cree = serveurs->CreerArticle(s);
    if (ADevenirAdmin && (FBaseXiUTI->OptionsBaseUTI() & OptionBaseUTI_AdminPotentielSeulement)) {
      const uint32_t utilisateur = UtilisateurAppelant();
      if (utilisateur && !FBaseXiUTI->AffectationUtilisateur()->EstAdministrateurServeur(utilisateur, cree))
        AffecterCommeAdministrateur(cree, utilisateur);
    }
    return cree;
  });
  NotifierEtatServeurUTI(this, true, numero, TypeEtatServeur::ES_Arrete, TGUID());
  return numero;
}

void TServiceServeurDonnees::Creer(const String& ANomSysteme, bool ADevenirAdmin, uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
  ANumeroCree = CreerServeur(ANomSysteme, String(), ADevenirAdmin);
}

String TServiceServeurDonnees::NomParDefautLibre() const {
  const String defaut = Res(RS_SansNom);
  String nom = defaut;
  for (int32_t n = 1; FBaseXiUTI->ServeurDonnees()->NumeroParNomSysteme(nom) != 0; ++n)
    nom = defaut + u" (" + IntToStr(n) + u")";
  return nom;
}

void TServiceServeurDonnees::CreerSansNom(uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
  ANumeroCree = CreerServeur(NomParDefautLibre(), String(), true);
}

void TServiceServeurDonnees::CreerAvecGUID(const String& AGUID, uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
  ANumeroCree = CreerServeur(NomParDefautLibre(), AGUID, false);
}

void TServiceServeurDonnees::Dupliquer(uint32_t ANumeroServeurDonnees, bool ARecupererUtilisateurs,
                                       uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurDonnees(ANumeroServeurDonnees));
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  VerifierModificationAutorisee(serveurs, ANumeroServeurDonnees);
  ANumeroCree = EnTransaction([&] {
    const TypeServeurDonnees source = serveurs->Get(ANumeroServeurDonnees);
    TypeServeurDonnees copie;
    serveurs->InitialiserNouvelArticle(&copie);
    copie.ParametresPublication = source.ParametresPublication;
    copie.GUID = NouveauGUIDUnique();
    copie.NomSysteme =
        NomCopieLibre(source.NomSysteme, [&](const String& ANom) { return serveurs->NumeroParNomSysteme(ANom) != 0; });
    copie.NomPublie =
        NomCopieLibre(source.NomPublie, [&](const String& ANom) { return serveurs->NumeroParNomPublie(ANom) != 0; });
    const uint32_t cree = serveurs->CreerArticle(copie);
    const uint32_t utilisateur = UtilisateurAppelant();
    if (utilisateur && !FBaseXiUTI->Utilisateur()->EstUtilisateurInitial(utilisateur))
      AffecterCommeAdministrateur(cree, utilisateur);
    if (ARecupererUtilisateurs) {
      TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
      TRef<IServiceAffectationUtilisateur> service = GetServiceBase<IServiceAffectationUtilisateur>();
      for (uint32_t numero : affectations->NumerosParServeurDonnees(ANumeroServeurDonnees)) {
        const TypeAffectationUtilisateur a = affectations->Get(numero);
        uint32_t affectation = 0;
        service->AffecterUtilisateurAuGroupe(cree, a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs, affectation);
      }
    }
    return cree;
  });
  NotifierEtatServeurUTI(this, true, ANumeroCree, TypeEtatServeur::ES_Arrete, TGUID());
}

template <class F> void TServiceServeurDonnees::ModifierServeur(uint32_t ANumeroServeurDonnees, F&& AChangement) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurDonnees(ANumeroServeurDonnees));
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  VerifierModificationAutorisee(serveurs, ANumeroServeurDonnees);
  TypeServeurDonnees s = serveurs->Get(ANumeroServeurDonnees);
  AChangement(s);
  serveurs->ModifierArticle(ANumeroServeurDonnees, s);
}

void TServiceServeurDonnees::ModifierNomSysteme(uint32_t N, const String& ANomSysteme) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) {
    if (ANomSysteme.empty()) throw Exception(Res(RS_NomSystemeVide));
    s.NomSysteme = ANomSysteme;
    if (EstNomParDefaut(s.NomPublie)) s.NomPublie = ANomSysteme;
  });
}
void TServiceServeurDonnees::ModifierNomPublie(uint32_t N, const String& ANomPublie) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) {
    if (ANomPublie.empty()) throw Exception(Res(RS_NomPublieVide));
    s.NomPublie = ANomPublie;
    // A server still of the default name takes its published one, unless
    // another server is so named already.
    if (EstNomParDefaut(s.NomSysteme) && s.NomSysteme != ANomPublie &&
        FBaseXiUTI->ServeurDonnees()->NumeroParNomSysteme(ANomPublie) == 0)
      s.NomSysteme = ANomPublie;
  });
}
void TServiceServeurDonnees::ModifierAdresseIpEcoute(uint32_t N, const String& AAdresseIp) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.AdresseIPEcoute = Trim(AAdresseIp); });
}
void TServiceServeurDonnees::ModifierPortTcpEcoute(uint32_t N, uint16_t APort) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.PortTcpEcoute = APort; });
}
void TServiceServeurDonnees::ModifierAdresseIpEcouteAdmin(uint32_t N, const String& AAdresseIp) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.AdresseIPEcouteAdmin = Trim(AAdresseIp); });
}
void TServiceServeurDonnees::ModifierPortTcpEcouteAdmin(uint32_t N, uint16_t APort) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.PortTcpAdmin = APort; });
}
void TServiceServeurDonnees::ModifierAdressesIpLocales(uint32_t N, const std::vector<String>& AAdressesIp) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.AdressesIPLocale = AAdressesIp; });
}
void TServiceServeurDonnees::ModifierNomMachineLocale(uint32_t N, const String& ANomMachine) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.NomMachineLocal = Trim(ANomMachine); });
}
void TServiceServeurDonnees::ModifierAdressePublique(uint32_t N, const String& AAdresse) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.AdressePublique = Trim(AAdresse); });
}
void TServiceServeurDonnees::ModifierPortTcpPublic(uint32_t N, uint16_t APort) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) { s.ParametresPublication.PortTcpPublic = APort; });
}

void TServiceServeurDonnees::SupprimerAssociationPosteHote(uint32_t N) {
  ModifierServeur(N, [&](TypeServeurDonnees& s) {
    if (s.Etat != TypeEtatServeur::ES_Arrete) throw Exception(Res(RS_AssociationPosteHoteServeurNonArrete));
    s.ParametresPublication.AdressesIPLocale.clear();
    s.ParametresPublication.NomMachineLocal.clear();
  });
}

void TServiceServeurDonnees::Supprimer(uint32_t ANumeroServeurDonnees) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurDonnees(ANumeroServeurDonnees));
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  VerifierSuppressionAutorisee(serveurs, ANumeroServeurDonnees);
  if (serveurs->Get(ANumeroServeurDonnees).Etat != TypeEtatServeur::ES_Arrete)
    throw Exception(Res(RS_SuppressionServeurUtilise));
  // A dependant that cannot go keeps the server and every other dependant.
  EnTransaction([&] {
    TRef<IServiceAffectationUtilisateur> affectations = GetServiceBase<IServiceAffectationUtilisateur>();
    for (uint32_t n : FBaseXiUTI->AffectationUtilisateur()->NumerosParServeurDonnees(ANumeroServeurDonnees))
      affectations->Supprimer(n);
    TRef<IServiceServeurSecondaire> secondaires = GetServiceBase<IServiceServeurSecondaire>();
    for (uint32_t n : FBaseXiUTI->ServeurSecondaire()->NumerosParServeurDonnees(ANumeroServeurDonnees))
      secondaires->Supprimer(n);
    TRef<IServiceInformationsExpediteur> expediteurs = GetServiceBase<IServiceInformationsExpediteur>();
    for (uint32_t n : FBaseXiUTI->InformationsExpediteur()->NumerosParServeurDonnees(ANumeroServeurDonnees))
      expediteurs->Supprimer(n);
    TRef<IServiceUtilisateurServeurDonnees> utilisateurs = GetServiceBase<IServiceUtilisateurServeurDonnees>();
    for (uint32_t n : FBaseXiUTI->UtilisateurServeurDonnees()->NumerosParServeurDonnees(ANumeroServeurDonnees))
      utilisateurs->Supprimer(n);
    serveurs->SupprimerArticle(ANumeroServeurDonnees);
  });
}

void TServiceServeurDonnees::SupprimerTableau(const std::vector<uint32_t>& ATableauServeursDonnees) {
  VerifierDroitPresent<IDroitGestionServeur>();
  SupprimerChacunJournalise(FBaseXiUTI, FJournal.Get(), ATableauServeursDonnees,
                            u"IServiceServeurDonnees.SupprimerTableau", [&](uint32_t N) { Supprimer(N); });
}

void TServiceServeurDonnees::AppliquerUnModele(uint32_t ANumeroServeurDonnees, uint32_t ANumeroModeleServeurDonnees) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurDonnees(ANumeroServeurDonnees));
  VerifierModificationAutorisee(FBaseXiUTI->ServeurDonnees(), ANumeroServeurDonnees);
  TXiModeleAffectationUtilisateur* modele = FBaseXiUTI->ModeleAffectationUtilisateur();
  EnTransaction([&] {
    TRef<IServiceAffectationUtilisateur> service = GetServiceBase<IServiceAffectationUtilisateur>();
    for (uint32_t n : FBaseXiUTI->AffectationUtilisateur()->NumerosParServeurDonnees(ANumeroServeurDonnees))
      service->Supprimer(n);
    for (uint32_t n : modele->GetIdentsParModeleServeurDonnees(ANumeroModeleServeurDonnees)) {
      const TypeModeleAffectationUtilisateur entree = modele->Get(n);
      uint32_t affectation = 0;
      service->AffecterUtilisateurAuGroupe(ANumeroServeurDonnees, entree.NumeroUtilisateur,
                                           entree.NumeroGroupeUtilisateurs, affectation);
    }
  });
}

// --- state reports -------------------------------------------------------------------------------

TGUID TServiceEtatServeurs::GuidAppelant() {
  TRef<ISessionUtilisateur> session = GetSession();
  return session ? session->GetIdInterlocuteur() : TGUID();
}

TGUID TServiceEtatServeurs::VerifierEmetteurConnu() {
  const TGUID appelant = GuidAppelant();
  if (appelant.EstVide()) throw Exception(Res(RS_EmetteurInconnu));
  return appelant;
}

bool TServiceEtatServeurs::EstArretDuControleur(int32_t AIdentConnexion) {
  if (AIdentConnexion != IdentConnexionControleur) return false;
  // A remote call always runs in the caller's session, never in the
  // application's own.
  TRef<ISessionUtilisateur> session = GetSession();
  return !session || session->GetGenreSession() == TypeGenreSession::gsApplicative;
}

void TServiceEtatServeurs::VerifierAdministrateurServeur(uint32_t ANumeroServeurDonnees) {
  TRef<ISessionUtilisateur> session = GetSession();
  TQuiUTI* qui = nullptr;
  const uint32_t utilisateur =
      session && TQuiUTI::TryGetQuiUTI(session->GetQui(), qui) ? qui->GetNumeroArticle() : 0;
  if (!utilisateur || !FBaseXiUTI->AffectationUtilisateur()->EstAdministrateurServeur(utilisateur,
                                                                                      ANumeroServeurDonnees))
    throw EExceptionPublicationDroitsInsuffisants(String());
}

void TServiceEtatServeurs::NotifierSurveillance(bool AServeurDonnees, const String& AGuidServeur,
                                                const TGUID& AAppelant) {
  if (TSurveillanceLancementServeursUTI* surveillance = TSurveillanceLancementServeursUTI::De(FBaseXiUTI))
    surveillance->NotifierLancementServeur(AServeurDonnees, AGuidServeur, AAppelant);
}

template <class T, class Table>
void TServiceEtatServeurs::Arreter(Table* ATable, bool AServeurDonnees, uint32_t ANumero, int32_t AIdentConnexion) {
  VerifierModificationAutorisee(ATable, ANumero);
  T s = ATable->Get(ANumero);
  if (s.Etat == TypeEtatServeur::ES_Arrete && s.UtilisePar.EstVide()) return;
  if (!EstArretDuControleur(AIdentConnexion) && GuidAppelant() != s.UtilisePar)
    throw Exception(Res(RS_ArretDepuisAutrePoste));
  s.Etat = TypeEtatServeur::ES_Arrete;
  s.UtilisePar = TGUID();
  ATable->ModifierArticle(ANumero, s);
  NotifierEtatServeurUTI(this, AServeurDonnees, ANumero, s.Etat, s.UtilisePar);
}

void TServiceEtatServeurDonnees::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceEtatServeurDonnees>([this](TInfoServiceInvocableAuto* AInfo) {
    for (const char16_t* methode : {u"ServeurDonneesArrete", u"ServeurDonneesLance", u"ServeurDonneesEnService"})
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroServeurDonnees", FBaseXiUTI->ServeurDonnees());
  });
}

void TServiceEtatServeurDonnees::ServeurDonneesArrete(uint32_t ANumeroServeurDonnees, int32_t AIdentConnexion) {
  Arreter<TypeServeurDonnees>(FBaseXiUTI->ServeurDonnees(), true, ANumeroServeurDonnees, AIdentConnexion);
}

void TServiceEtatServeurDonnees::ServeurDonneesLance(uint32_t ANumeroServeurDonnees, const String& ANomPosteHote,
                                                     const std::vector<String>& AAdressesIPLocales) {
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  VerifierModificationAutorisee(serveurs, ANumeroServeurDonnees);
  const TGUID appelant = VerifierEmetteurConnu();
  VerifierAdministrateurServeur(ANumeroServeurDonnees);
  TypeServeurDonnees s = serveurs->Get(ANumeroServeurDonnees);
  if (s.Etat == TypeEtatServeur::ES_Lance) return;
  if (s.Etat == TypeEtatServeur::ES_Arrete) {
    NotifierSurveillance(true, s.GUID, appelant);
    s.ParametresPublication.AffecterPosteHote(AAdressesIPLocales, ANomPosteHote);
  }
  s.Etat = TypeEtatServeur::ES_Lance;
  s.UtilisePar = appelant;
  serveurs->ModifierArticle(ANumeroServeurDonnees, s);
  NotifierEtatServeurUTI(this, true, ANumeroServeurDonnees, s.Etat, s.UtilisePar);
}

void TServiceEtatServeurDonnees::ServeurDonneesEnService(uint32_t ANumeroServeurDonnees, uint16_t APort) {
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  VerifierModificationAutorisee(serveurs, ANumeroServeurDonnees);
  TypeServeurDonnees s = serveurs->Get(ANumeroServeurDonnees);
  if (s.Etat == TypeEtatServeur::ES_Arrete) throw Exception(Res(RS_MiseEnServiceServeurArrete));
  const TGUID appelant = GuidAppelant();
  if (appelant != s.UtilisePar)
    throw EExceptionPublicationDroitsInsuffisants(Format(u"%s <> %s", {appelant.EnChaine(), s.UtilisePar.EnChaine()}));
  s.Etat = TypeEtatServeur::ES_EnService;
  s.UtilisePar = appelant;
  s.ParametresPublication.PortTcpEcoute = APort;
  serveurs->ModifierArticle(ANumeroServeurDonnees, s);
  NotifierEtatServeurUTI(this, true, ANumeroServeurDonnees, s.Etat, s.UtilisePar);
}

void TServiceEtatServeurSecondaire::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceEtatServeurSecondaire>([this](TInfoServiceInvocableAuto* AInfo) {
    for (const char16_t* methode :
         {u"ServeurSecondaireArrete", u"ServeurSecondaireLance", u"ServeurSecondaireEnService"})
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroServeurSecondaire", FBaseXiUTI->ServeurSecondaire());
  });
}

void TServiceEtatServeurSecondaire::ServeurSecondaireArrete(uint32_t ANumeroServeurSecondaire,
                                                            int32_t AIdentConnexion) {
  Arreter<TypeServeurSecondaire>(FBaseXiUTI->ServeurSecondaire(), false, ANumeroServeurSecondaire, AIdentConnexion);
}

void TServiceEtatServeurSecondaire::ServeurSecondaireLance(uint32_t ANumeroServeurSecondaire, bool ARelaye,
                                                           const String& ANomPosteHote,
                                                           const std::vector<String>& AAdressesIPLocales) {
  TXiServeurSecondaire* secondaires = FBaseXiUTI->ServeurSecondaire();
  VerifierModificationAutorisee(secondaires, ANumeroServeurSecondaire);
  const TGUID appelant = ARelaye ? GuidAppelant() : VerifierEmetteurConnu();
  TypeServeurSecondaire s = secondaires->Get(ANumeroServeurSecondaire);
  if (s.Etat == TypeEtatServeur::ES_Lance) return;
  // A server in service goes back to launched only by its own launcher,
  // with the same checks as a launch.
  if (ARelaye) throw EExceptionPublicationDroitsInsuffisants(String());
  VerifierAdministrateurServeur(s.NumeroServeurDonnees);
  if (s.Etat == TypeEtatServeur::ES_Arrete) {
    NotifierSurveillance(false, s.GUID, appelant);
    s.ParametresPublication.AffecterPosteHote(AAdressesIPLocales, ANomPosteHote);
  } else if (appelant != s.UtilisePar) {
    throw EExceptionPublicationDroitsInsuffisants(String());
  }
  s.Etat = TypeEtatServeur::ES_Lance;
  s.UtilisePar = appelant;
  secondaires->ModifierArticle(ANumeroServeurSecondaire, s);
  NotifierEtatServeurUTI(this, false, ANumeroServeurSecondaire, s.Etat, s.UtilisePar);
}

void TServiceEtatServeurSecondaire::ServeurSecondaireEnService(uint32_t ANumeroServeurSecondaire, int32_t) {
  TXiServeurSecondaire* secondaires = FBaseXiUTI->ServeurSecondaire();
  VerifierModificationAutorisee(secondaires, ANumeroServeurSecondaire);
  TypeServeurSecondaire s = secondaires->Get(ANumeroServeurSecondaire);
  if (s.Etat != TypeEtatServeur::ES_Lance) throw Exception(Res(RS_MiseEnServiceServeurArrete));
  if (GuidAppelant() != s.UtilisePar) throw EExceptionPublicationDroitsInsuffisants(String());
  s.Etat = TypeEtatServeur::ES_EnService;
  secondaires->ModifierArticle(ANumeroServeurSecondaire, s);
  NotifierEtatServeurUTI(this, false, ANumeroServeurSecondaire, s.Etat, s.UtilisePar);
}

} // namespace Quorlin
