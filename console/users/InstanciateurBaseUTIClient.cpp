#include "console/users/InstanciateurBaseUTIClient.h"

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/commands/ExceptionNet.h"
#include "database/commands/NotificationCommandes.h"
#include "database/persistence/NetDatabaseFormatter.h"
#include "database/persistence/ServiceCP_SignalementNetBaseDistante.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionnaireArticlesInitiauxUTI.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/NetFichierParametresUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <memory>

namespace Quorlin {

namespace {

// The GUID whose in-memory layout the 16 bytes are; the empty GUID for any
// other length.
TGUID GuidDeOctets(const TBytes& AOctets) {
  return AOctets.size() == 16 ? TGUID::DepuisOctets(AOctets.data()) : TGUID();
}

template <class TTable, class TType>
void EcrireEtatServeur(TTable* ATable, uint32_t ANumero, TypeEtatServeur AEtat, const TBytes& AUtilisePar) {
  TType serveur;
  if (!ATable || !ATable->TryGetArticle(ANumero, serveur)) return;
  serveur.Etat = AEtat;
  serveur.UtilisePar = GuidDeOctets(AUtilisePar);
  ATable->ModifierArticle(ANumero, serveur);
}

// The invoker of I on that peer's dispatcher; nil without a peer.
template <class I> TRef<IInvocateurMultiple<I>> InvocateurDuPair(IInterlocuteur* APair) {
  TGestionnaireInvocateursMultiplesCS* gestionnaire = APair ? APair->GetGestionnaireInvocateursMultiplesCS() : nullptr;
  return gestionnaire ? gestionnaire->GetInvocateur<I>() : nullptr;
}

template <class I> void ChangerPairAbonne(TRef<IInterlocuteur>& APair, IInterlocuteur* ANouveau, I* AAbonne) {
  if (APair.Get() == ANouveau) return;
  if (TRef<IInvocateurMultiple<I>> ancien = InvocateurDuPair<I>(APair.Get())) ancien->Desabonner(AAbonne);
  APair = ANouveau;
  if (TRef<IInvocateurMultiple<I>> nouveau = InvocateurDuPair<I>(APair.Get())) nouveau->Abonner(AAbonne, false);
}

} // namespace

// --- the instantiator ---------------------------------------------------------------------------

TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient(const TypeExtensionsBaseAvecSession& AExtensions,
                                                         uint8_t AGenreBase, uint8_t AOptionsGroupes,
                                                         IFournisseurInterlocuteur* AFournisseurInterlocuteur,
                                                         int32_t ARolesInterlocuteur,
                                                         TProcAjoutObjetsSpecifiques AProcAjoutObjetsSpecifiques)
    : TInstanciateurBaseAvecSession(AExtensions), FGenreBase(AGenreBase),
      FFournisseurInterlocuteur(AFournisseurInterlocuteur), FRolesInterlocuteur(ARolesInterlocuteur),
      FOptionsGroupes(AOptionsGroupes), FProcAjoutObjetsSpecifiques(std::move(AProcAjoutObjetsSpecifiques)) {}

void TInstanciateurBaseUTIClient::InstancierBase(uint32_t AIdent, TBaseXi*& ABaseXi, TNetBase*& ANetBase) {
  TBaseXiUTI* base = nullptr;
  TNetBaseUTI* net = nullptr;
  CreerBases(AIdent, base, net);
  ABaseXi = base;
  ANetBase = net;
}

void TInstanciateurBaseUTIClient::CreerBases(uint32_t AIdent, TBaseXiUTI*& ABaseXi, TNetBaseUTI*& ANetBase) {
  TRef<IAccesseurLectureSessionCourante> sessions;
  if (TRef<IGestionSessionsUtilisateurs> gestion = Supports<IGestionSessionsUtilisateurs>(FGestionSessions))
    sessions = gestion->GetAccesseurSessionCourante();
  ABaseXi = Nouveau<TBaseXiUTI>(FGenreBase, sessions.Get(), FNotifieurEventImpactantSession.Get(), FOptionsGroupes);
  try {
    ANetBase = Nouveau<TNetBaseUTI>(AIdent, ABaseXi, 0, this, FInfoApplication.Get());
    // Both are kept and freed by the Xi base.
    Nouveau<TGestionNotificationsCommandesModifications>(ANetBase);
    Nouveau<TAbonnementEtatServeursUTI>(ABaseXi);
    if (FProcAjoutObjetsSpecifiques) FProcAjoutObjetsSpecifiques(ABaseXi, ANetBase);
  } catch (...) {
    if (ANetBase) ANetBase->Liberer();
    delete ABaseXi;
    ANetBase = nullptr;
    ABaseXi = nullptr;
    throw;
  }
}

TRef<IInterlocuteur> TInstanciateurBaseUTIClient::GetInterlocuteurReference() {
  return FFournisseurInterlocuteur ? FFournisseurInterlocuteur->GetInterlocuteurOuNil(FRolesInterlocuteur) : nullptr;
}

TRef<IFichierNetBase> TInstanciateurBaseUTIClient::CreerFichierNetBase(TNetBase* ABase) {
  return TRef<IFichierNetBase>(Nouveau<TNetFichierParametresUtilisateurs>(ABase));
}

TRef<IListeNetFormatterClass> TInstanciateurBaseUTIClient::CreerListeFormatters() {
  return TRef<IListeNetFormatterClass>(
      Nouveau<TListeNetFormatterClassBaseUtilisateurs>(FGestionChiffrementAsymSecretNetBase.Get()));
}

void TInstanciateurBaseUTIClient::LierInterlocuteurReference(TNetBase* ABase, bool) {
  TRef<IInterlocuteur> pair = GetInterlocuteurReference();
  if (!pair) return;
  pair->SetContexteSerialisationBase(ABase->ContexteSerialisation().Get());
  ABase->DefinirInterlocuteurSubstitut(pair.Get());
  if (auto* relais = TGestionNotificationsCommandesModifications::De(ABase->BaseXi())) relais->Abonner(pair.Get());
  if (auto* etats = TAbonnementEtatServeursUTI::De(ABase->BaseXi())) etats->Abonner(pair.Get());
  // The tables were read before the controller could be reached: the
  // initial articles they lack are made now, through its services, in the
  // way the base was opened (its commands come back into the copy).
  ABase->BaseXi()->CreerArticlesInitiaux(nullptr, ABase->InitialisationPartielle());
}

void TInstanciateurBaseUTIClient::DetacherBase(TNetBase* ABase) {
  if (IInterlocuteur* pair = ABase->InterlocuteurSubstitut()) {
    TRef<IInterface> service;
    if (TListeProxiesServicesInvocables* proxies = pair->GetListeProxies())
      if (proxies->TryGetServiceDeGuid(IServiceSignalementNetBaseDistante::IID, service))
        if (TRef<IServiceSignalementNetBaseDistante> signalement = Supports<IServiceSignalementNetBaseDistante>(service))
          signalement->SignalerFermeture();
  }
  if (auto* relais = TGestionNotificationsCommandesModifications::De(ABase->BaseXi())) relais->Abonner(nullptr);
  if (auto* etats = TAbonnementEtatServeursUTI::De(ABase->BaseXi())) etats->Abonner(nullptr);
  TInstanciateurBaseAvecSession::DetacherBase(ABase);
}

void TInstanciateurBaseUTIVNClient::CreerBases(uint32_t AIdent, TBaseXiUTI*& ABaseXi, TNetBaseUTI*& ANetBase) {
  TInstanciateurBaseUTIClient::CreerBases(AIdent, ABaseXi, ANetBase);
  try {
    // The controller's product and version, as the controller sets them.
    ANetBase->DefinirProduit(ProduitBaseUtilisateursControleur, 0);
    // The initial articles a base opened by the console must hold; the
    // secondary servers and the assignments have none.
    ABaseXi->EnregistrerGestionnaireArticlesInitiaux(
        &TXiServeurDonnees::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireServeursDonneesInitiauxMonoServeur>(ABaseXi)).Get());
    ABaseXi->EnregistrerGestionnaireArticlesInitiaux(
        &TXiUtilisateur::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireUtilisateursInitiaux>(ABaseXi, true)).Get());
    EnregistrerGestionnairesGroupesEtPolitiquesVN(ABaseXi);
  } catch (...) {
    ANetBase->Liberer();
    delete ABaseXi;
    ANetBase = nullptr;
    ABaseXi = nullptr;
    throw;
  }
}

// --- the command relay --------------------------------------------------------------------------

TGestionNotificationsCommandesModifications::TGestionNotificationsCommandesModifications(TNetBaseTrans* ABase)
    : FBase(ABase), FRecepteur(Nouveau<TRecepteurCommandesModifications>(ABase)) {
  TBaseXi* baseXi = FBase->BaseXi();
  baseXi->EnregistrerObjet(Classe(), this, true);
  Abonner(baseXi->Services());
}

TGestionNotificationsCommandesModifications::~TGestionNotificationsCommandesModifications() {
  try {
    Abonner(nullptr);
  } catch (...) {
  }
}

void TGestionNotificationsCommandesModifications::Abonner(IInterlocuteur* APair) {
  ChangerPairAbonne<INotifieurCSCommandesModifications>(FPair, APair, FRecepteur.Get());
}

TGestionNotificationsCommandesModifications* TGestionNotificationsCommandesModifications::De(TBaseXi* ABase) {
  TGestionNotificationsCommandesModifications* relais = nullptr;
  if (ABase && ABase->Objets()) ABase->Objets()->TryGet(relais);
  return relais;
}

// --- the server states --------------------------------------------------------------------------

void TAbonneModificationEtatServeursUTI::SurModificationEtatServeurDonnees(uint32_t ANumeroServeurDonnees,
                                                                           TypeEtatServeur AEtat,
                                                                           const TBytes& AUtilisePar) {
  if (FBaseXi)
    EcrireEtatServeur<TXiServeurDonnees, TypeServeurDonnees>(FBaseXi->ServeurDonnees(), ANumeroServeurDonnees, AEtat,
                                                             AUtilisePar);
}

void TAbonneModificationEtatServeursUTI::SurModificationEtatServeurSecondaire(uint32_t ANumeroServeurSecondaire,
                                                                              TypeEtatServeur AEtat,
                                                                              const TBytes& AUtilisePar) {
  if (FBaseXi)
    EcrireEtatServeur<TXiServeurSecondaire, TypeServeurSecondaire>(FBaseXi->ServeurSecondaire(),
                                                                   ANumeroServeurSecondaire, AEtat, AUtilisePar);
}

TAbonnementEtatServeursUTI::TAbonnementEtatServeursUTI(TBaseXiUTI* ABaseXi)
    : FAbonne(Nouveau<TAbonneModificationEtatServeursUTI>(ABaseXi)) {
  ABaseXi->EnregistrerObjet(Classe(), this, true);
  Abonner(ABaseXi->Services());
}

TAbonnementEtatServeursUTI::~TAbonnementEtatServeursUTI() {
  try {
    Abonner(nullptr);
  } catch (...) {
  }
  FAbonne->Detacher();
}

void TAbonnementEtatServeursUTI::Abonner(IInterlocuteur* APair) {
  ChangerPairAbonne<INotifieurCSModificationDonneesRAMUTI>(FPair, APair, FAbonne.Get());
}

TAbonnementEtatServeursUTI* TAbonnementEtatServeursUTI::De(TBaseXi* ABase) {
  TAbonnementEtatServeursUTI* abonnement = nullptr;
  if (ABase && ABase->Objets()) ABase->Objets()->TryGet(abonnement);
  return abonnement;
}

void ChargerCopieBaseUTI(TNetBase* ACopie, TBytes AOctets) {
  TBytesStream flux(std::move(AOctets));
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
      Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TRef<IResultat> r = ACopie->LireBaseDepuisStream(formateur.get(), nullptr, nullptr,
                                                   OptionFluxPartiel | OptionFluxAgglomere, nullptr, nullptr);
  if (r && r->EstErreur()) throw EExceptionNet(r.Get());
}

} // namespace Quorlin
