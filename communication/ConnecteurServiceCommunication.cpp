#include "communication/ConnecteurServiceCommunication.h"

#include "communication/PointDAttacheSockets.h"
#include "communication/PointDAttacheTubesNommes.h"
#include "communication/ServiceCommunication.h"

namespace Quorlin {

template <class I>
TConnecteurServiceCommunicationDe<I>::TConnecteurServiceCommunicationDe(
    IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs, int32_t AVersionProtocole)
    : FFabriqueInvocateurs(AFabriqueInvocateurs), FVersionProtocole(AVersionProtocole),
      FPileInvocations(std::make_unique<TPileInvocationsMultiples>()),
      FAbonnesCommunication(TInvocateurMultiple::Creer<IAbonneCommunication>(
          TypeGestionExceptionInvocationMultiple::geiPoursuivre, FPileInvocations.get())),
      FAbonnesDemandesDifferees(TInvocateurMultiple::Creer<IAbonneServiceAvecDemandesDifferees>(
          TypeGestionExceptionInvocationMultiple::geiPoursuivre, FPileInvocations.get())) {}

template <class I> TConnecteurServiceCommunicationDe<I>::~TConnecteurServiceCommunicationDe() {
  try {
    DefinirService(nullptr);
  } catch (const std::exception&) {
    // A connector going away cannot report it.
  }
  FAbonnesCommunication = nullptr;
  FAbonnesDemandesDifferees = nullptr;
}

template <class I> void TConnecteurServiceCommunicationDe<I>::DefinirService(IServiceCommunication* AService) {
  if (AService == FService.Get()) return;
  if (TRef<IServiceCommunication> ancien = FService) {
    while (ancien->GetActif()) ancien->SetActif(false);
    TServicesApplication::Enlever(ancien.Get());
    ancien->SetPileInvocations(nullptr);
    ancien->SetAbonnes(nullptr);
    ancien->SetAbonnesDemandesDifferees(nullptr);
  }
  FService = AService;
  if (FService) {
    FService->SetPileInvocations(FPileInvocations.get());
    FService->SetAbonnes(FAbonnesCommunication.Get());
    FService->SetAbonnesDemandesDifferees(FAbonnesDemandesDifferees.Get());
    TServicesApplication::Ajouter(FService.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                  TypePrioriteServiceQuorlin::psiIndifferent, false);
  }
}

template <class I> bool TConnecteurServiceCommunicationDe<I>::EstActif() { return FService && FService->EstActif(); }

template <class I> void TConnecteurServiceCommunicationDe<I>::Activer(bool AActiver) {
  if (FService) FService->Activer(AActiver);
}

template <class I> void TConnecteurServiceCommunicationDe<I>::Demarrer() {
  if (FService) FService->Demarrer();
}

template <class I>
void TConnecteurServiceCommunicationDe<I>::EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  if (FService) FService->EnvoyerDonnees(ACanal, ADonnees, AIdEchange);
}

template <class I>
void TConnecteurServiceCommunicationDe<I>::DemanderExecutionDemandesDifferees(
    TypeOptionExecutionDemandeDiffereeService AOption) {
  if (FService) FService->DemanderExecutionDemandesDifferees(AOption);
}

template <class I>
void TConnecteurServiceCommunicationDe<I>::FermerCanal(uint64_t ACanal, const String& ARaison,
                                                      TypeGraviteErreurCommunication AGravite) {
  if (FService) FService->FermerCanal(ACanal, ARaison, AGravite);
}

template class TConnecteurServiceCommunicationDe<IConnecteurServiceCommunication>;
template class TConnecteurServiceCommunicationDe<IConnecteurSockets>;

// ---------------------------------------------------------------------------

TConnecteurServeurTubesNommes::TConnecteurServeurTubesNommes(IAttente* AAttente, const String& ANom,
                                                             IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                                             int32_t AVersionProtocole, uint32_t AModeOuverture,
                                                             uint32_t AModeDonnees, int64_t AGroupe)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  // Network logons are refused, everyone else has full access; the peer
  // check keeps other local users out.
  TRef<TPointDAttacheServeurTubesNommes> pointDAttache(Nouveau<TPointDAttacheServeurTubesNommes>(
      ANom, AModeOuverture, AModeDonnees, 255, 65536, 65536, 50, u"D:(D;;GA;;;NU)(A;;GA;;;WD)"));
  if (AGroupe >= 0) pointDAttache->DefinirGroupe(static_cast<uint32_t>(AGroupe));
  DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), AAttente, true).Get());
}

TConnecteurClientTubeNomme::TConnecteurClientTubeNomme(IAttente* AAttente, const String& ANom,
                                                       IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                                       int32_t AVersionProtocole, uint32_t AAccesDesire,
                                                       uint32_t AMode, int64_t AGroupe, int64_t AUidServeur)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  TRef<TPointDAttacheClientTubeNomme> pointDAttache(Nouveau<TPointDAttacheClientTubeNomme>(ANom, AAccesDesire, AMode));
  if (AGroupe >= 0) pointDAttache->DefinirGroupe(static_cast<uint32_t>(AGroupe));
  if (AUidServeur >= 0) pointDAttache->DefinirUidServeur(static_cast<uint32_t>(AUidServeur));
  DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), AAttente, true).Get());
}

} // namespace Quorlin
