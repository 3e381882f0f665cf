/*
 * Puts the controller's network service up and down: a TCP connector for clients and an optional
 * UDP announcer that tells them the TCP port. MettreEnService and ArreterMiseEnService are the
 * full transitions, with subscribers, delegations, extension and journal, while Ouvrir and Fermer
 * handle only the sockets beneath them. The listening settings are read from the store at
 * construction, and the setters save them back. TCP failures travel as exceptions, whereas an
 * announcement that fails to start is reported apart, so that TCP stays up. The optional
 * collaborators may be null and are tested before use.
 */
#include "publication/AdminServeurPublication.h"

#include "communication/PointDAttacheSockets.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "communication/UtilitairesWinsock.h"
#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/InformationApplication.h"
#include "communication/I_AdminJournalEvenement.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "platform/rtl/Format.h"
#include "publication/ServeurSignalementUdp.h"
#include "publication/StockageParametresConnexionServeur.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

namespace Quorlin {

namespace detail_admin_publication {

// Journaliser files its entries under this category, whatever their status.
constexpr const char16_t* KCategorieHistorique = u"HIST";
// Delegations of the controller itself.
constexpr uint8_t KGenreClientControleur = 0;

// The delegation manager's desktop delegations, which the controller's
// administrators log in through.
class TDelegationsMiseEnServiceGestion : public TImplemente<TObjetInterfacable, IDelegationsMiseEnService> {
  QL_CLASSE(TDelegationsMiseEnServiceGestion, TObjetInterfacable)
public:
  explicit TDelegationsMiseEnServiceGestion(IGestionDelegationDAuthentification* AGestion) : FGestion(AGestion) {}
  // The controller's settings have no spaces: only desktop delegations come.
  std::vector<String> InstancierDelegations() override { return FGestion->InstancierDelegations(); }
  // The interface carries the client kind as a plain byte; the cast turns it back into the
  // manager's enumeration.
  void RetirerDelegations(uint8_t AGenreClient) override {
    FGestion->SupprimerDelegations(static_cast<TypeDelegationClient>(AGenreClient));
  }

private:
  TRef<IGestionDelegationDAuthentification> FGestion;
};

} // namespace detail_admin_publication

// Without a manager the result is null, which the publication code takes as having no delegations
// to build or remove.
TRef<IDelegationsMiseEnService> DelegationsMiseEnService(IGestionDelegationDAuthentification* AGestion) {
  if (!AGestion) return nullptr;
  return TRef<IDelegationsMiseEnService>(Nouveau<detail_admin_publication::TDelegationsMiseEnServiceGestion>(AGestion));
}

// Walks the chain of nested exceptions from the outermost inwards and joins their messages with "
// : ". An exception "A" wrapping "B", itself wrapping "C", gives "A : B : C". A null pointer gives
// an empty text, and an exception of a foreign type ends the walk without adding anything.
String TexteEchecComplet(const std::exception_ptr& AException) {
  String texte;
  std::exception_ptr courante = AException;
  while (courante) {
    std::exception_ptr cause;
    try {
      std::rethrow_exception(courante);
    } catch (const Exception& e) {
      texte += texte.empty() ? e.Message() : u" : " + e.Message();
      try {
        // Throws only when e carries a nested exception. Otherwise cause stays null and the loop
        // ends after this message.
        std::rethrow_if_nested(e);
      } catch (...) {
        cause = std::current_exception();
      }
    } catch (const std::exception& e) {
      const String message = MessageException(e);
      texte += texte.empty() ? message : u" : " + message;
      try {
        std::rethrow_if_nested(e);
      } catch (...) {
        cause = std::current_exception();
      }
    } catch (...) {
    }
    courante = cause;
  }
  return texte;
}

// The values are positional. The two failure texts are formats that receive the text of the
// failure as their argument.
TypeTextesJournalPublication TypeTextesJournalPublication::Controleur() {
  return {Res(ImplAdminRoduruziva_Publication_RS_MiseEnService),
          Res(ImplAdminRoduruziva_Publication_RS_EchecMiseEnService_S),
          Res(ImplAdminRoduruziva_Publication_RS_ArretMiseEnService),
          Res(ImplAdminRoduruziva_Publication_RS_EchecArretMiseEnService)};
}

TAdminServeurPublication::TAdminServeurPublication(
    IInformationApplication* AInformation, IInterlocuteur* AInterlocuteur, IGestionSessionsUtilisateurs* AGestionSessions,
    IConnecteurSockets* AConnecteur, uint16_t APortTCP, uint16_t APortUDP, IStockageParametresConnexionServeur* AStockage,
    IAdminJournalEvenement* AJournal, const std::vector<TRef<IAbonneGestionPublication>>& AAbonnesInitiaux,
    IDetecteurUsageExclusif* ADetecteurUsageExclusif, IEcouteurEtatPublication* AEcouteur,
    IDelegationsMiseEnService* ADelegations, IExtensionAdministrationGestionPublication* AExtension,
    const TypeTextesJournalPublication& ATextes)
    : FAdresseEcoute(u"0.0.0.0"),
      FPortTCP(APortTCP),
      FPortTCPParDefaut(APortTCP),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneGestionPublication>(TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FInformation(AInformation),
      FConnecteur(AConnecteur),
      FParamUdp(TParamSignalementUdp::CreateStd(APortUDP)),
      FStockage(AStockage),
      FJournal(AJournal),
      FDelegations(ADelegations),
      FInterlocuteur(AInterlocuteur),
      FGestionSessions(AGestionSessions),
      FDetecteurUsageExclusif(ADetecteurUsageExclusif),
      FAbonnesInitiaux(AAbonnesInitiaux),
      FEcouteur(AEcouteur),
      FExtension(AExtension),
      FTextes(ATextes) {
  // Stored settings may replace the defaults set above, so this has to run after the members are
  // initialised. FPortTCPParDefaut keeps the port passed by the caller.
  if (FStockage) FStockage->Lire(FAdresseEcoute, FPortTCP, &FParamUdp);
  for (const TRef<IAbonneGestionPublication>& a : FAbonnesInitiaux) FAbonnes->Abonner(a.Get(), false);
}

TAdminServeurPublication::~TAdminServeurPublication() {
  try {
    // Only a stop that stops something is recorded.
    if (EstEnService() || FServeurSignalementUdp) Fermer(true);
  } catch (...) {
    // Going away: nothing left to tell the caller.
  }
  for (const TRef<IAbonneGestionPublication>& a : FAbonnesInitiaux) FAbonnes->Desabonner(a.Get());
  FConnecteur = nullptr;
  // Kept apart from the first try, so that a failed stop does not prevent the delegations from
  // being removed. Nothing may escape a destructor, since that would end the process.
  try {
    if (FDelegations) FDelegations->RetirerDelegations(detail_admin_publication::KGenreClientControleur);
  } catch (...) {
  }
}

// Status 0 marks a normal transition and 2 a failure. Without a journal the call does nothing.
void TAdminServeurPublication::Journaliser(int32_t AStatut, const String& ATexte) {
  if (FJournal) FJournal->AjouterEvenement({detail_admin_publication::KCategorieHistorique}, AStatut, ATexte);
}

// Asks the connector instead of keeping a flag. The UDP announcer does not count, which is why the
// destructor tests it separately.
bool TAdminServeurPublication::EstEnService() { return FConnecteur && FConnecteur->EstActif(); }

// Writes the three settings together. A running TCP listener is not touched: it takes a new
// address or port at the next Ouvrir.
void TAdminServeurPublication::Sauver() {
  if (FStockage) FStockage->Ecrire(FAdresseEcoute, FPortTCP, &FParamUdp);
}

void TAdminServeurPublication::SetActiverUDP(bool AActiver) {
  FParamUdp.EcouterIpV4 = AActiver;
  FParamUdp.EcouterIpV6 = AActiver;
  Sauver();
}

void TAdminServeurPublication::SetPortUDP(uint16_t APort) {
  FParamUdp.PortUdp = APort;
  Sauver();
}

void TAdminServeurPublication::SetAdresseGroupeMulticastIPV4(const TypeAdresseSocket& AAdresse) {
  // Saved, a group of the other family could no longer be read back, and
  // the controller would not start again.
  VerifierAdresseIPv4(AAdresse);
  FParamUdp.AdresseGroupeMulticastV4 = AAdresse;
  Sauver();
}

// Port 0 is accepted and makes Ouvrir skip the TCP listener.
void TAdminServeurPublication::SetPortTCP(uint16_t APort) {
  if (APort == FPortTCP) return;
  FPortTCP = APort;
  Sauver();
}

// An empty address means no change, so the current one remains in use.
void TAdminServeurPublication::SetAdresseEcoute(const String& AAdresse) {
  if (AAdresse.empty() || AAdresse == FAdresseEcoute) return;
  FAdresseEcoute = AAdresse;
  Sauver();
}

// Ouvrir passes false so that its preliminary closing is not recorded as a stop.
void TAdminServeurPublication::Fermer(bool AAvecJournal) {
  if (FGestionSessions) FGestionSessions->PurgerSessionsGelees(false);
  if (FConnecteur) FConnecteur->Activer(false);
  if (AAvecJournal) Journaliser(0, FTextes.ArretMiseEnService);
  // The member is emptied before Desactiver runs, so even if that throws, no half-stopped
  // announcer remains in it.
  if (std::unique_ptr<TServeurSignalementUdp> annonce = std::move(FServeurSignalementUdp)) annonce->Desactiver();
}

// AEchec and ATexte report only an announcer that could not start; a TCP failure leaves as an
// exception. If Activer fails on the announcer, AEchec is true, FServeurSignalementUdp stays null
// and TCP goes on listening.
void TAdminServeurPublication::Ouvrir(bool& AEchec, String& ATexte) {
  AEchec = false;
  ATexte.clear();
  Fermer(false);
  if (!FAdresseEcoute.empty() && FPortTCP != 0 && FConnecteur) {
    // The address says its family: an IPv4 literal, else an IPv6 one
    // (brackets allowed).
    TypeAdresseSocket adresse;
    if (EssayerChaineVersAdresseSocket(FamilleIPv4, FAdresseEcoute, adresse)) {
      SetPortIPv4(adresse, FPortTCP);
    } else {
      ChaineVersAdresseSocket(FamilleIPv6, FAdresseEcoute, adresse);
      SetPortIPv6(adresse, FPortTCP);
    }
    // The connector is inactive at this point, Fermer having stopped it, and receives its address
    // before being activated.
    FConnecteur->SetAdresse(adresse);
    FConnecteur->Activer(true);
  }
  // Recorded before the announcer starts, so a failed announcement leaves a start entry followed
  // by a failure entry.
  Journaliser(0, FTextes.MiseEnService);
  if (!FParamUdp.AuMoinsUnProtocoleActif()) return;
  auto annonce = std::make_unique<TServeurSignalementUdp>(
      FParamUdp, ReponseSignalementUdp(FInformation.Get(), NomCompletPosteLocal(), FPortTCP));
  // Set before Activer, so the authorisation is in place when the announcer starts.
  if (FAutorisationSignalement) annonce->SetAutorisation(FAutorisationSignalement);
  try {
    annonce->Activer();
  } catch (const Exception& e) {
    AEchec = true;
    ATexte = e.Message();
    return;
  }
  // Only an announcer that has started is kept; on the failure path above, the local pointer
  // destroys it.
  FServeurSignalementUdp = std::move(annonce);
}

// Subscribers are consulted first: if one throws, nothing has been opened and the extension has
// not been told of a start.
void TAdminServeurPublication::MettreEnService(const TypeContexteActivation& AContexte) {
  try {
    FAbonnes->Invocateur()->SurPreMiseEnService();
    FAbonnes->Invocateur()->QueryActivation(AContexte);
    // A delegation that cannot be built yet (no certificate, metadata not
    // read) leaves the others and the service up; the administrators read
    // why in the journal.
    if (FDelegations)
      for (const String& echec : FDelegations->InstancierDelegations()) Journaliser(2, echec);
    if (FExtension) FExtension->SurDebutMiseEnService();
    bool echec = false;
    String texte;
    try {
      String adresse;
      uint16_t port = FPortTCP;
      // The port starts at its current value and the address empty, which SetAdresseEcoute
      // ignores. Imposed values go through the setters, so they are also saved.
      if (FExtension && FExtension->GetParametresEcouteImposes(adresse, port)) {
        SetAdresseEcoute(adresse);
        SetPortTCP(port);
      }
      Ouvrir(echec, texte);
      FAbonnes->Invocateur()->SurChangementPublication(true);
      if (FEcouteur) FEcouteur->SurEtatPublication(true);
    } catch (...) {
      // Balances SurDebutMiseEnService when opening or notifying fails. A failed announcement is
      // thrown after this block, so the extension still considers the service started.
      if (FExtension) FExtension->SurFinMiseEnService();
      throw;
    }
    // The controller stays listening on TCP: only the announcement failed.
    if (echec) throw Exception(texte);
  } catch (const EErreurMiseEnServiceMdPAdminNonValide&) {
    // This refusal reaches the caller without a journal entry.
    throw;
  } catch (const Exception&) {
    Journaliser(2, Format(FTextes.EchecMiseEnService_S, {TexteEchecComplet(std::current_exception())}));
    throw;
  }
}

// The checks come before any closing, so a refused stop leaves the service running.
void TAdminServeurPublication::ArreterMiseEnService(const TypeContexteDesactivation& AContexte) {
  try {
    if (FDetecteurUsageExclusif && FDetecteurUsageExclusif->UtilisateurEnUsageExclusif())
      throw EErreurArretMiseEnServiceClientEnModeExclusif(String(),
                                                          Res(ImplAdminServeur_Publication_RS_SPREnModeUsageExclusif));
    if (AContexte.VerifierClients && FExtension) FExtension->VerifierArretMiseEnService();
    // Clients are warned before Fermer, while their connections are still open to carry the
    // notice.
    if (AContexte.Motif != TypeModeDeconnexionApplicatif::MDA_Aucun && FInterlocuteur)
      FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()
          ->GetInvocateur<INotifCSDeconnexion>()
          ->Invocateur()
          ->SurDeconnexionImminente(AContexte.Motif);
    Fermer(true);
    if (FExtension) FExtension->SurFinMiseEnService();
    if (FDelegations) FDelegations->RetirerDelegations(detail_admin_publication::KGenreClientControleur);
    FAbonnes->Invocateur()->SurChangementPublication(false);
    if (FEcouteur) FEcouteur->SurEtatPublication(false);
  } catch (const EErreurArretMiseEnServiceClientsConnectes&) {
    // Clients still connected are a refusal for the caller to handle, and it is not journaled as a
    // failure.
    throw;
  } catch (const Exception&) {
    Journaliser(2, Format(FTextes.EchecArretMiseEnService_S, {TexteEchecComplet(std::current_exception())}));
    throw;
  }
}

// An unknown session is ignored. The client is given the reason first, because closing its channel
// comes next.
void TAdminServeurPublication::DeconnecterSession(const TGUID& AIdSession) {
  TRef<ISessionUtilisateur> session = FGestionSessions->GetSession(AIdSession);
  if (!session) return;
  TRef<IInterface> extension;
  if (session->TryGetExtension(ICallbackRaisonDeconnexion::IID, extension)) {
    if (TRef<ICallbackRaisonDeconnexion> rappel = Supports<ICallbackRaisonDeconnexion>(extension))
      rappel->SurDeconnexionParLeServeur(TypeModeDeconnexionApplicatif::MDA_DeconnexionParAdministrateur);
  }
  if (FInterlocuteur) FermerCanalDistant(FInterlocuteur.Get(), session->GetIdInterlocuteur());
}

} // namespace Quorlin
