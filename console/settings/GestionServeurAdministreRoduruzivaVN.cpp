#include "console/settings/EcrListeServeursRuvuvere.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"

#include "application/MessageSimple.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/delegation/FrameParametresClientCas.h"
#include "console/delegation/FrameParametresClientSaml.h"
#include "console/delegation/FrameParametresClientWsFed.h"
#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "foundation/RefJsonObject.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "operations/update/ClientSvcMaj.h"
#include "security/SessionsClientsHttp.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "application/OptionsWrapper.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "console/settings/FrameAdministrationADistance.h"
#include "console/settings/FrameDelegationAuthentificationRoduruziva.h"
#include "console/settings/FrameParametreSecuriteClientServeur.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/MoteurAffichageAS.h"
#include "console/settings/ErreursActivationDesactivationVN.h"
#include "console/settings/FrameParametresPublicationRoduruziva.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/GestionASParametresAffichage.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "console/settings/JournalDesEvenements.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/ihm/Actions.h"
#include "serialisation/ExceptionSerialisable.h"
#include "serialisation/I_Interlocuteur.h"
#include "sessions/rights/Droits.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

// The link roles the security page's cache reads through: the controller
// serves its TCP security to the consoles on its administration link.
constexpr int32_t RoleCacheParametresSecurite = RoleInterlocuteurAdministrationServeur | 128;
// The link role the journal page reads the controller's journal through:
// its administration link, like the security cache's.
constexpr int32_t RolePageJournal = RoleCacheParametresSecurite;

// The security page's cache, read from the controller's peer of its role.
class TGestionASCacheParametresSecurite : public TGestionCacheParametresSecurite {
  QL_CLASSE(TGestionASCacheParametresSecurite, TGestionCacheParametresSecurite)
public:
  TGestionASCacheParametresSecurite(TGestionServeurAdministre* AEntite, int32_t ARole)
      : FEntite(AEntite), FRole(ARole) {
    FEntite->EnregistrerObjet(TGestionCacheParametresSecurite::Classe(), this, true, true, true);
  }
  bool ObtenirInterlocuteur(TRef<IInterlocuteur>& AInterlocuteur) override {
    AInterlocuteur = FEntite->GetInterlocuteurPourRoles(FRole);
    return bool(AInterlocuteur);
  }

private:
  TGestionServeurAdministre* FEntite;  // the owner
  int32_t FRole;
};

// A page whose content is not given yet: an empty frame.
class TInstanciateurFrameVide : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameVide, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent* AOwner) override {
    auto* cadre = Nouveau<TQLSkinPanel>(AOwner);
    cadre->SetAlign(alClient);
    return cadre;
  }
};

struct TypeLignePage {
  const char16_t* Identifiant;
  const TChaineRessource& Libelle;
  bool Reservee;  // the page event of the reserved pages
};

} // namespace

// --- TGestionServeurAdministreRoduruzivaVN ---

TGestionServeurAdministreRoduruzivaVN::TGestionServeurAdministreRoduruzivaVN(
    IFabriqueConnecteursServicesCommunication* AFabriqueConnecteurs, const String& AGUIDDeclaration,
    IVerrouillageAdministrationAuthentification* AVerrouillage, const TypeServicesConsoleRoduruzivaVN& AServices,
    TypeHorlogeTicks AHorloge)
    : TGestionServeurAdministreSignaleVN(AFabriqueConnecteurs, 1, AGUIDDeclaration, AVerrouillage,
                                         AServices.GestionTraitementDiffere.Get(), AServices.InformationApplication.Get(),
                                         true, u"IconeRoduruziva", u"IconeRoduruziva64",
                                         TypeGenreApplicationQuorlin::GAQ_Roduruziva, AServices.Attente.Get(),
                                         AServices.ClientSvcMaj.Get(), AServices.IdentiteClient.Get(), AHorloge),
      FServices(AServices) {
  // The companions, before the pages that reach them through the entity.
  FGestionASPublication = Nouveau<TGestionASPublicationRoduruzivaVN>(this);
  Nouveau<TGestionASCacheParametresSecurite>(this, RoleCacheParametresSecurite);
  FGestionASBaseUTI = Nouveau<TGestionASBaseUTI>(this, FServices.GestionGlobaleEvenements.Get(),
                                                 FServices.GestionTraitementDiffere.Get(),
                                                 FServices.InformationApplication.Get());
  // Its lists' display settings go to the console's own settings file.
  TRef<IListePersistanceParametresApplicatif> persistances =
      TSingletonDictionnaireExtensions::GetExtension<IListePersistanceParametresApplicatif>(true);
  TRef<IPersistanceParametresApplicatif> parametres =
      persistances ? persistances->Persistance(TypeNiveauDossierSpecial::NDS_Application) : nullptr;
  Nouveau<TGestionASParametresAffichage>(this, static_cast<IAccesseurBaseUTI*>(FGestionASBaseUTI), parametres.Get());
  // The delegations of authentication (no EduConnect sets to edit here).
  using IInstanciateur = IInstanciateurFournisseurInformationDelegation;
  TRef<IFournisseurFrameConfigurationDelegation> fenetresCas(
      Nouveau<TFournisseurFrameParametresDelegationCasVN>(FServices.MonsieurFiche.Get()));
  TRef<IInstanciateur> cas(Nouveau<TInstanciateurFournisseurInformationsCasVN>(this, fenetresCas.Get()));
  TRef<IFournisseurFrameConfigurationDelegation> fenetresWsFed(
      Nouveau<TFournisseurFrameParametresDelegationWsFedVN>(this, FServices.MonsieurFiche.Get()));
  TRef<IInstanciateur> wsFed(Nouveau<TInstanciateurFournisseurInformationsWsFed>(this, fenetresWsFed.Get()));
  TRef<IFournisseurFrameConfigurationDelegation> fenetresSaml(
      Nouveau<TFournisseurFrameParametresDelegationSamlVN>(this, FServices.MonsieurFiche.Get()));
  TRef<IInstanciateur> saml(Nouveau<TInstanciateurFournisseurInformationsSaml>(this, fenetresSaml.Get()));
  Nouveau<TGestionASDelegationsAuthentification>(this, cas.Get(), wsFed.Get(), nullptr, saml.Get());
  FActionActivation = std::make_unique<TAction>(nullptr);
  FActionActivation->SetCaption(Res(RS_ActiverControleur));
  FActionActivation->OnUpdate = [this](TObjet*) { ActionActivationUpdate(); };
  FActionActivation->OnExecute = [this](TObjet*) { ActionActivationExecute(); };
  // A data server's refusal to stop while clients are connected is
  // re-created here as its own class.
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectesVN>();
}

TGestionServeurAdministreRoduruzivaVN::~TGestionServeurAdministreRoduruzivaVN() {
  LibererCollectionAffichage();
  // The companions go with the base, after the parts they lean on.
  if (FGestionASBaseUTI) FGestionASBaseUTI->Detacher();
  FActionActivation.reset();
}

std::function<TRef<IInstanciateurFrameAS>(TGestionServeurAdministreRoduruzivaVN*)>
    TGestionServeurAdministreRoduruzivaVN::InstanciateurPageMiseAJour;
std::function<TRef<IInstanciateurFrameAS>(TGestionServeurAdministreRoduruzivaVN*)>
    TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs;

void TGestionServeurAdministreRoduruzivaVN::ApresConstruction() {}

std::shared_ptr<TCollectionAffichage> TGestionServeurAdministreRoduruzivaVN::CreerCollectionAffichage() {
  static const TypeLignePage lignes[] = {
      {u"RUVUVERES", RS_PageRuvuveres, false},
      {u"UTILISATEURS", RS_PageUtilisateurs, false},
      {u"PARAMETRESCONNEXION", RS_PageParametresPublication, false},
      {u"DELEGUERAUTHENTIFICATION", RS_PageDeleguerAuthentification, false},
      {u"PARAMETRESSECURITE", RS_PageParametresSecurite, false},
      {u"MISEAJOUR", RS_PageMiseAJour, true},
      {u"JOURNALADMIN", RS_PageJournal, false},
      {u"ADMINISTRATIONDISTANCE", RS_PageAdministrationDistance, false},
  };
  auto pages = std::make_shared<TCollectionAffichage>();
  for (const TypeLignePage& ligne : lignes) {
    // Remote administration is set on the machine's own controller only.
    if (String(ligne.Identifiant) == u"ADMINISTRATIONDISTANCE" && !EstLocal()) continue;
    auto* onglet = Nouveau<TOngletAS>(pages.get(), ligne.Identifiant, this);
    onglet->Libelle = Res(ligne.Libelle);
    onglet->Instanciateur = TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameVide>(this));
    if (String(ligne.Identifiant) == IDAffichageRuvuveres)
      onglet->Instanciateur = TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameServeursRuvuveres>(this));
    if (String(ligne.Identifiant) == u"ADMINISTRATIONDISTANCE") {
      if (!GetObjet<TGestionASAdministrationADistance>()) Nouveau<TGestionASAdministrationADistance>(this);
      onglet->Instanciateur =
          TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameAdministrationADistance>(this));
    }
    if (String(ligne.Identifiant) == u"PARAMETRESSECURITE")
      onglet->Instanciateur = TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameParametreSecuriteClientServeurAS>(
          this, TypeGenresApplicationsQuorlin{TypeGenreApplicationQuorlin::GAQ_ServeurDonnees},
          u"MFicheParametresSecurite"));
    if (String(ligne.Identifiant) == IDAffichageParametresConnexion)
      onglet->Instanciateur =
          TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameParametresPublicationRoduruziva>(this));
    if (String(ligne.Identifiant) == u"DELEGUERAUTHENTIFICATION")
      onglet->Instanciateur = TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameASDelegationAuthentificationRoduruziva>(
          this, FServices.Attente.Get(), FServices.MonsieurFiche.Get(), FServices.CacheImages.Get()));
    if (String(ligne.Identifiant) == u"UTILISATEURS" && InstanciateurPageUtilisateurs)
      onglet->Instanciateur = InstanciateurPageUtilisateurs(this);
    if (String(ligne.Identifiant) == u"MISEAJOUR" && InstanciateurPageMiseAJour)
      onglet->Instanciateur = InstanciateurPageMiseAJour(this);
    if (String(ligne.Identifiant) == u"JOURNALADMIN")
      onglet->Instanciateur =
          TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurJournalDesEvenements>(this, RolePageJournal));
    if (ligne.Reservee)
      onglet->OnUpdate = [this](TObjet*, TObjetAffichage* APage, TypeEtatUpdateObjetAffichage& AEtat) {
        EtatPageReservee(APage, AEtat);
      };
  }
  pages->SetObjetAffichageCourant(pages->GetItemFromID(IDAffichageRuvuveres));
  return pages;
}

void TGestionServeurAdministreRoduruzivaVN::EtatPageReservee(TObjetAffichage*, TypeEtatUpdateObjetAffichage& AEtat) {
  AEtat.Visible = true;
  AEtat.Actif = Verrouille() || (FGestionASBaseUTI && FGestionASBaseUTI->EstSuperAdministrateur());
}

String TGestionServeurAdministreRoduruzivaVN::GetTitre() {
  String titre = TGestionServeurAdministreSignaleVN::GetTitre();
  if (TQui* qui = FGestionASBaseUTI ? FGestionASBaseUTI->QuiConnecte() : nullptr)
    titre += u" - " + qui->GetNom(5) + u" " + Res(RS_Connecte);
  return titre;
}

String TGestionServeurAdministreRoduruzivaVN::GetTexteInaccessible() {
  if (!EstLocal()) return TGestionServeurAdministreSignaleVN::GetTexteInaccessible();
  // Its unit stopped, or its own run ended.
  return Res(ServiceWindowsInstalle() ? RS_ServiceControleurArrete : RS_ExplicationControleurEteint);
}

std::unique_ptr<TGestionOptionsDynamiques> TGestionServeurAdministreRoduruzivaVN::CreerGestionOptionsDynamiques() {
  std::vector<std::unique_ptr<TOptionsWrapper>> options;
  options.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
  options.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
  return std::make_unique<TGestionOptionsDynamiques>(this, std::move(options));
}

TypeEtatServeurAdministre TGestionServeurAdministreRoduruzivaVN::GetEtatConnecte() {
  if (FGestionASPublication && FGestionASPublication->Actif()) return ESA_EnService;
  return TGestionServeurAdministreSignaleVN::GetEtatConnecte();
}

TypeEtatServeurAdministre TGestionServeurAdministreRoduruzivaVN::GetLibelleEtat(String& AImage, String& ALibelle) {
  const TypeEtatServeurAdministre etat = TGestionServeurAdministreSignaleVN::GetLibelleEtat(AImage, ALibelle);
  // Locked, the console says so whatever it last knew of the controller:
  // the banner above says "Console verrouillée".
  if ((etat >= ESA_Arrete && Verrouille()) ||
      (etat == ESA_Arrete && FGestionASPublication && !FGestionASPublication->EtatConnu())) {
    AImage.clear();
    ALibelle = Res(RS_EtatVerrouille);
  }
  return etat;
}

void TGestionServeurAdministreRoduruzivaVN::ActionActivationUpdate() {
  const bool enService = FGestionASPublication && FGestionASPublication->Actif();
  FActionActivation->SetCaption(Res(enService ? RS_DesactiverControleur : RS_ActiverControleur));
  FActionActivation->SetEnabled(true);
}

void TGestionServeurAdministreRoduruzivaVN::ActionActivationExecute() {
  if (!FGestionASPublication || !Authentifier()) return;
  TRef<IDroitAdministrationServeur> droit;
  if (!TryGetDroitAdministrationServeur(droit) || !droit->PeutActiverFonctionnalites()) {
    AfficherMessageErreur(Res(RS_DroitsInsuffisants));
    return;
  }
  if (FGestionASPublication->Actif()) FGestionASPublication->Desactiver();
  else FGestionASPublication->Activer();
}

// --- TInstanciateurGestionServeurAdministreRoduruzivaVN ---

TInstanciateurGestionServeurAdministreRoduruzivaVN::TInstanciateurGestionServeurAdministreRoduruzivaVN(
    const TypeServicesConsoleRoduruzivaVN& AServices)
    : FServices(AServices) {}

TInstanciateurGestionServeurAdministreRoduruzivaVN::~TInstanciateurGestionServeurAdministreRoduruzivaVN() = default;

void TInstanciateurGestionServeurAdministreRoduruzivaVN::SetVerrouillage(
    IVerrouillageAdministrationAuthentification* AVerrou) {
  FVerrou = AVerrou;
}

TGestionServeurAdministreSignale* TInstanciateurGestionServeurAdministreRoduruzivaVN::CreerGestionServeurAdministre(
    IFabriqueConnecteursServicesCommunication* AFabrique, const String& AGUIDDeclaration) {
  if (!FVerrou) FVerrou = TSingletonDictionnaireExtensions::GetExtension<IVerrouillageAdministrationAuthentification>(true);
  return Nouveau<TGestionServeurAdministreRoduruzivaVN>(AFabrique, AGUIDDeclaration, FVerrou.Get(), FServices);
}

} // namespace Quorlin
