// Creates the outbox base (its tables in memory and its persisted base) and
// serves as the base's customisation: file class, formatter list, verifier.
// Also opens the base kept in its store: read from the store's image and
// command files, or created new in an empty store.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "serialisation/DonneesAnnexes.h"
#include "database/persistence/InstanciateurBase.h"
#include "outbox/NetBaseBBEE.h"
#include "outbox/ServicesTablesBBEE.h"
#include "outbox/StockageBBEE.h"

namespace Quorlin {

// Kinds of base: the current one, an earlier one opened for consultation.
inline constexpr uint32_t GenreBaseBBEECourante = 0;
inline constexpr uint32_t GenreBaseBBEEAnterieure = 1;
// The notification option the start-up gives the instantiator.
inline constexpr int32_t OptionNotificationBBEE = 8196;
// The roles of the process's peer a current base is published to: the
// program's peer that its clients reach.
inline constexpr int32_t RolesInterlocuteurReferenceBBEE = 0x200000;

// Deletes keys, mails and questions whose sender is gone, and recipients
// whose mail is gone.
class TVerificateurBaseBBEE : public TVerificateurBase {
  QL_CLASSE(TVerificateurBaseBBEE, TVerificateurBase)
public:
  explicit TVerificateurBaseBBEE(TBaseXi* ABaseXi) : TVerificateurBase(ABaseXi, true, nullptr) {}

protected:
  void DeclarerVerificateursTables() override;
};

class TInstanciateurBaseBBEE : public TCustomInstanciateurBase {
  QL_CLASSE(TInstanciateurBaseBBEE, TCustomInstanciateurBase)
public:
  TInstanciateurBaseBBEE(IInformationApplication* AInformationApplication, int32_t AOptionNotification);

  // AGenre: GenreBaseBBEECourante or GenreBaseBBEEAnterieure.
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override;
  TRef<IListeNetFormatterClass> CreerListeFormatters() override;
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override;
  std::vector<TypeModeOuvertureFichier> ModesOuvertureParDefaut() override {
    return {TypeModeOuvertureFichier::GOF_LectureEcriture};
  }
  TVerificateurBase* CreerVerificateur(TBaseXi* ABaseXi) override { return Nouveau<TVerificateurBaseBBEE>(ABaseXi); }
  // The process's peer a current base is published to (nil: published
  // without peers): the clients reach the base's own peer through it.
  TRef<IInterlocuteur> GetInterlocuteurReference() override { return FInterlocuteurReference; }
  void DefinirInterlocuteurReference(IInterlocuteur* AInterlocuteur) { FInterlocuteurReference = AInterlocuteur; }
  // The maker of the invokers that call the clients back: the reference
  // peer's (nil without one).
  TRef<IFabriqueInvocateursInterlocuteurs> FabriqueRappels();
  // The annex data every call to a current base carries before the caller's
  // session and token (the caller's languages in the controller).
  void DefinirDonneesAnnexesCommunes(TTableauGestionsDonneesAnnexes AGestions) {
    FDonneesAnnexesCommunes = std::move(AGestions);
  }
  // Once per base, when it is created or opened: its services.
  void ActiverInterlocuteurBase(TNetBase* ABase) override;

  int32_t OptionNotification() const { return FOptionNotification; }
  // The outbox journal, registered in the extensions of every base made
  // from now on, where the services take it.
  void DefinirJournal(IJournalisationBEE* AJournal) { FJournal = AJournal; }

protected:
  // The services of the outbox on the base's own peer, in their order: the
  // five table services, then the points below.
  virtual void InstancierServices(TNetBaseBBEE* ABase);
  // The authentication service of the accounts, with the login tokens and
  // the connected user it needs when the base has none yet.
  virtual void InstancierServiceAuthentification(TNetBaseBBEE* ABase, TListeProxiesServicesInvocables* AListe);
  // The mailbox services, plain and asynchronous, over the base's store.
  virtual void InstancierServicesBoiteEnvoi(TNetBaseBBEE* ABase, TListeProxiesServicesInvocables* AListe);
  // The consultation of the earlier base, plain and asynchronous.
  virtual void InstancierServicesConsultation(TNetBaseBBEE* ABase, TListeProxiesServicesInvocables* AListe);
  // Current base only: the managers of the calls' annex data (the common
  // ones, the caller's session, bound to the base's own peer, then the
  // connected account) on the base's own peer.
  virtual void InstallerDonneesAnnexes(TNetBaseBBEE* ABase);

private:
  TRef<IInterlocuteur> FInterlocuteurReference;
  TTableauGestionsDonneesAnnexes FDonneesAnnexesCommunes;
  TRef<IJournalisationBEE> FJournal;
  int32_t FOptionNotification;  // kept, used by nothing of the outbox
};

// The base from the bytes of its record file (image then commands).
TRef<IResultat> LireBaseBBEEDepuisOctets(TNetBase* ABase, const TBytes& AOctets);
// The record image of the base, without commands.
TBytes ImageBaseBBEE(TNetBase* ABase);
// Reads the base from its store (an older version is written again at
// once in the current one), or creates it new when the store holds none;
// then every committed change goes to the store as a command file.
TRef<IResultat> OuvrirBaseBBEE(TNetBaseBBEE* ABase, TStockageBaseBBEE* AStockage);

} // namespace Quorlin
