#include "console/core/GestionASBaseUTI.h"

#include "application/TraitementDiffere.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "console/core/Fiche.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "console/users/InstanciateurBaseUTIClient.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "database/persistence/NetBase.h"
#include "platform/ihm/Application.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "serialisation/InvocateurMultiple.h"
#include "sessions/delegation/ServicesASAuthentification.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/rights/ControleActes.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

namespace Quorlin {

namespace {

// The controller's administration peer of the entity's link, whichever link
// is up at the time of the call.
class TFournisseurInterlocuteurServeurAdministre : public TImplemente<TObjetInterfacable, IFournisseurInterlocuteur> {
  QL_CLASSE(TFournisseurInterlocuteurServeurAdministre, TObjetInterfacable)
public:
  explicit TFournisseurInterlocuteurServeurAdministre(TGestionServeurAdministreSignale* AEntite) : FEntite(AEntite) {}
  TRef<IInterlocuteur> GetInterlocuteur(int32_t ARoles) override {
    TRef<IInterlocuteur> interlocuteur = GetInterlocuteurOuNil(ARoles);
    if (!interlocuteur) throw Exception(Res(RS_InterlocuteurNonTrouve));
    return interlocuteur;
  }
  TRef<IInterlocuteur> GetInterlocuteurOuNil(int32_t ARoles) override {
    if (IInterlocuteur* serveur = FEntite->InterlocuteurServeur()) return TRef<IInterlocuteur>(serveur);
    return FEntite->GetInterlocuteurPourRoles(ARoles);
  }

private:
  TGestionServeurAdministreSignale* FEntite;  // owns the copy's holder
};

// The loading (or closing) of the copy on the main loop; it does nothing
// once the session object went.
class TTraitementDiffereChargementBaseUtilisateurs
    : public TImplemente<TTraitementDiffere, IAbonneGestionASBaseUTI> {
  QL_CLASSE(TTraitementDiffereChargementBaseUtilisateurs, TTraitementDiffere)
public:
  TTraitementDiffereChargementBaseUtilisateurs(TGestionASBaseUTI* AGestion, bool AAvecSession,
                                               const TypeIdSession& AIdSession, uint32_t AIdentUtilisateur)
      : FGestion(AGestion), FAvecSession(AAvecSession), FIdSession(AIdSession), FIdentUtilisateur(AIdentUtilisateur),
        FChargements(AGestion->Chargements()) {}
  void AfterConstruction() override {
    TImplemente::AfterConstruction();
    FGestion->Abonnes()->Abonner(static_cast<IAbonneGestionASBaseUTI*>(this), false);
  }
  void SurDestruction() override { FGestion = nullptr; }
  // The copy is closed (or loaded anew) once the windows opened over the
  // entity's pages are closed and no input is in progress: they may still
  // read it (an import under way, a list being edited).
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    const TypeEtatTraitementDiffere etat = TImplemente::GetEtat(ATerminaison);
    if (etat == TypeEtatTraitementDiffere::etdExecuter && FGestion && Application &&
        FenetresOuSaisieEnCours(Application->MainForm()))
      return TypeEtatTraitementDiffere::etdAttendre;
    return etat;
  }
  bool Executer() override {
    if (!FGestion) return true;
    // Run once: the subscription (which holds the task) ends here.
    TRef<IAbonneGestionASBaseUTI> moi(static_cast<IAbonneGestionASBaseUTI*>(this));
    FGestion->Abonnes()->Desabonner(moi.Get());
    if (FAvecSession) {
      if (!FGestion->Entite()->InterlocuteurServeur()) return true;
      try {
        FGestion->SurReussiteLogin(FGestion->LoginMemorise(), FIdSession, FIdentUtilisateur);
      } catch (const Exception&) {
        // The copy stays open and empty; the next login loads it again.
      }
    } else if (FGestion->Chargements() == FChargements) {
      FGestion->FermerCopie();
      FGestion->Entite()->ProgrammerActualisation(true);
    }
    return true;
  }

private:
  TGestionASBaseUTI* FGestion;  // cleared by SurDestruction
  bool FAvecSession;
  TypeIdSession FIdSession;
  uint32_t FIdentUtilisateur;
  uint32_t FChargements;  // the copy's loads when queued
};

// After the controller said its base can be served: the login again with
// the memorised credentials, once the controller's base is ready.
class TTraitementDiffereCreerSessionComplete : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereCreerSessionComplete, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereCreerSessionComplete(TGestionServeurAdministreSignale* AEntite, TGestionASBaseUTI* AGestion)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite), FServeur(AEntite), FGestion(AGestion) {}

  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    const TypeEtatTraitementDiffere etat = TTraitementDiffereAbonneEntiteAdministrable::GetEtat(ATerminaison);
    if (etat != TypeEtatTraitementDiffere::etdExecuter) return etat;
    try {
      TRef<IServiceASAuthentification> service;
      if (!FServeur->GetInterlocuteurPourRoles(RoleInterlocuteurControleur) ||
          !FServeur->TryGetServiceAuthentification(service))
        return TypeEtatTraitementDiffere::etdAttendre;
      switch (service->BaseUtilisateursPrete()) {
        case TypeEtatBaseUtilisateurPrete::EBUP_Prete: return TypeEtatTraitementDiffere::etdExecuter;
        case TypeEtatBaseUtilisateurPrete::EBUP_EnAttente: return TypeEtatTraitementDiffere::etdAttendre;
        default: return TypeEtatTraitementDiffere::etdAbandonner;
      }
    } catch (const Exception&) {
      return TypeEtatTraitementDiffere::etdAttendre;
    }
  }

protected:
  void TraiterEntite() override {
    TypeJetonLogin jeton{};
    uint32_t ident = 0;
    FServeur->ReauthentifierAvecIdentifiantsMemorises(jeton, ident, false);
    if (FServeur->Verrouille()) return;
    FGestion->ProgrammerChargement(true, jeton, ident);
  }

private:
  TGestionServeurAdministreSignale* FServeur;  // the entity, not counted
  TGestionASBaseUTI* FGestion;  // lives as long as the entity
};

} // namespace

TGestionASBaseUTI::TGestionASBaseUTI(TGestionServeurAdministreSignale* AEntite,
                                     IGestionGlobaleEvenements* AGestionGlobaleEvenements,
                                     IGestionTraitementDiffere* AGestionTraitementDiffere,
                                     IInformationApplication* AInformationApplication)
    : TImplemente(false), FEntite(AEntite), FGestionTraitementDiffere(AGestionTraitementDiffere),
      FLoginMemorise(TypeLoginOffusque::Create(u"")) {
  FEntite->EnregistrerObjet(TGestionASBaseUTI::Classe(), this, false, false, true);
  FEntite->AbonnesEvenementLogin()->Abonner(static_cast<IAbonneEvenementLoginServeurAdministre*>(this), false);
  // The copy reaches the controller through the entity's own interlocutor,
  // looked up again at each call: the link comes and goes.
  TRef<IFournisseurInterlocuteur> fournisseur(Nouveau<TFournisseurInterlocuteurServeurAdministre>(FEntite));
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> cles(
      Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(fournisseur.Get(),
                                                                        RolesServiceChiffrementAsymConsole));
  TRef<TInstanciateurBaseUTIVNClient> instanciateur(Nouveau<TInstanciateurBaseUTIVNClient>(
      TypeExtensionsBaseAvecSession::Create(AInformationApplication, nullptr, nullptr, FEntite->GestionSessions(),
                                            nullptr, cles.Get()),
      GenreBaseUTIClient, OptionsGroupesBaseUTIClient, fournisseur.Get(), RolesInterlocuteurBaseUTIClient, nullptr));
  TGestionnaireInvocateursMultiples* invocateurs =
      AGestionGlobaleEvenements ? AGestionGlobaleEvenements->GetGestionnaire() : nullptr;
  // No folder and no name: nothing of the copy is ever written.
  FGestionBaseUtilisateurs = TRef<IGestionNetBaseUtilisateurs>(static_cast<IGestionNetBaseUtilisateurs*>(
      Nouveau<TGestionBaseUtilisateurs>(AInformationApplication, instanciateur.Get(), invocateurs, nullptr, nullptr,
                                        String(), false)));
  FGestionSessions = TRef<IGestionSessionsUtilisateurs>(FEntite->GestionSessions());
  FGestionDroitsFonctionnels = TRef<IGestionDroitsFonctionnelsAdmin>(
      Nouveau<TGestionDroitsFonctionnelsAdmin>(static_cast<IAccesseurBaseUTI*>(this)));
  FAbonnes = TInvocateurMultiple::Creer<IAbonneGestionASBaseUTI>(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
}

TGestionASBaseUTI::~TGestionASBaseUTI() { Detacher(); }

void TGestionASBaseUTI::Detacher() {
  if (FDetache) return;
  FDetache = true;
  FAbonnes->Invocateur()->SurDestruction();
  FEntite->AbonnesEvenementLogin()->Desabonner(static_cast<IAbonneEvenementLoginServeurAdministre*>(this));
  FermerCopie();
  FGestionDroitsFonctionnels = nullptr;
  FGestionBaseUtilisateurs = nullptr;
  FGestionSessions = nullptr;
}

void TGestionASBaseUTI::SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) { FLoginMemorise = ALoginOffusque; }

void TGestionASBaseUTI::SurServeurBaseUtilisateursPret() {
  if (FEntite->EstInaccessible() || FEntite->Verrouille() || !FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereCreerSessionComplete>(FEntite, this), true);
}

void TGestionASBaseUTI::ProgrammerChargement(bool AAvecSession, const TypeIdSession& AIdSession,
                                            uint32_t AIdentUtilisateur) {
  if (!FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(
      Nouveau<TTraitementDiffereChargementBaseUtilisateurs>(this, AAvecSession, AIdSession, AIdentUtilisateur), true);
}

void TGestionASBaseUTI::OuvrirSessionConsole(const TypeIdSession& AIdSession, uint32_t AIdentUtilisateur) {
  if (AIdSession.EstVide()) return;
  // The console's session of the administration console's kind, in place
  // of the one the link adopted: its identity and rights come from the
  // copy.
  if (FGestionSessions->ExisteSession(AIdSession, false)) FGestionSessions->FermerSessionApi(AIdSession);
  const uint8_t produit =
      FEntite->InformationApplicationConsole()
          ? static_cast<uint8_t>(FEntite->InformationApplicationConsole()->GetProduit())
          : uint8_t(0);
  const TypeVersion version = FEntite->InformationApplicationConsole()
                                  ? FEntite->InformationApplicationConsole()->GetVersion()
                                  : TypeVersion();
  FGestionSessions->CreerSessionClientExecutable(
      produit, static_cast<uint8_t>(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva), version, String(), false,
      TGUID(), true, AIdSession, TGUID(), TGUID(), nullptr, 0, 0, 0, AIdentUtilisateur, 0, 3, true, 0);
}

void TGestionASBaseUTI::SurReussiteLogin(const TypeLoginOffusque&, const TypeIdSession& AIdSession,
                                         uint32_t AIdentUtilisateur) {
  TRef<IInterlocuteur> lien(FEntite->InterlocuteurServeur());
  if (!lien) {
    // The console's session alone, as the anonymous administrator.
    OuvrirSessionConsole(AIdSession, IdentAdministrateurAnonyme);
    FEntite->ProgrammerActualisation(true);
    return;
  }
  if (GetBaseUTI()) FermerCopie();
  ++FChargements;
  FGestionBaseUtilisateurs->CreerBase();
  TNetBaseUTI* copie = FGestionBaseUtilisateurs->NetBaseUTI();
  copie->NouvelleBase(true, nullptr, false);
  TRef<IServiceRecupBaseUtilisateurs> recuperation = Supports<IServiceRecupBaseUtilisateurs>(
      FEntite->GetServiceDeGuid(IServiceRecupBaseUtilisateurs::IID));
  if (OnTelechargement) OnTelechargement();
  // The controller addresses the notified commands of this base to the
  // console's link, which the copy plays.
  TRef<ICallbackFinFabricationFlux> fin(Nouveau<TCallbackFinFabricationFluxNetBase>(lien.Get()));
  ChargerCopieBaseUTI(copie, recuperation->RecupererBaseUtilisateurs(lien->GetIdentifiant(), fin.Get()));
  // Made once the copy holds its user: its identity and rights are read
  // from it when it is filled.
  OuvrirSessionConsole(AIdSession, AIdentUtilisateur);
  FEntite->ProgrammerActualisation(true);
}

void TGestionASBaseUTI::SurDeLogin(bool ASurVerrouillage) {
  if (ASurVerrouillage) FLoginMemorise = TypeLoginOffusque::Create(u"");
  if (ASurVerrouillage) {
    TRef<IServiceASAuthentificationAsync> service;
    try {
      if (FEntite->TryGetService(service)) service->SeDeloguer();
    } catch (const Exception&) {
      // The link may already be gone: the controller ends the session then.
    }
  }
  if (!GetBaseUTI() && ASurVerrouillage) return;
  ProgrammerChargement(false, TypeIdSession(), 0);
}

TBaseXiUTI* TGestionASBaseUTI::GetBaseUTI() {
  return FGestionBaseUtilisateurs ? FGestionBaseUtilisateurs->BaseXiUTI() : nullptr;
}

bool TGestionASBaseUTI::EstOuverte() { return GetBaseUTI() != nullptr; }

void TGestionASBaseUTI::FermerCopie() {
  if (FGestionBaseUtilisateurs) FGestionBaseUtilisateurs->LibererBase();
}

TQui* TGestionASBaseUTI::QuiConnecte() {
  if (!GetBaseUTI() || !FGestionSessions) return nullptr;
  TRef<ISessionUtilisateur> session = FGestionSessions->GetAccesseurSessionCourante()->GetSessionCourante();
  if (!session) return nullptr;
  TQui* qui = session->GetQui();
  return qui && qui->GetIdent() != 0 ? qui : nullptr;
}

String TGestionASBaseUTI::RefusReglages() { return RefusReglages(GetBaseUTI()); }

String TGestionASBaseUTI::RefusReglages(TBaseXiUTI* ACopie) {
  TRef<ISessionUtilisateur> session = ACopie ? ACopie->GetSession() : nullptr;
  if (session && RefusActe(session.Get(), ACopie, TActe(TypeActe::ACT_ReglerControleur)).empty()) return String();
  return Res(RS_ActeReglerControleur);
}

String TGestionASBaseUTI::RefusReglagesEntite(TEntiteAdministrable* AEntite) {
  TGestionASBaseUTI* copie = AEntite ? AEntite->GetObjet<TGestionASBaseUTI>() : nullptr;
  return copie ? copie->RefusReglages() : String();
}

bool TGestionASBaseUTI::EstSuperAdministrateur() {
  TQui* qui = QuiConnecte();
  return qui && qui->EstSuperAdministrateur();
}

} // namespace Quorlin
