// The console's copy of a controller's user base: every table of the
// controller's base, in memory only (no file, nothing on disk), loaded in one
// piece from the bytes the controller makes of its base, then kept current
// by the modification commands the controller notifies and by the notified
// states of its data and secondary servers.  The console never writes the
// copy itself.
#pragma once

#include "database/persistence/InstanciateurBase.h"
#include "foundation/ObjetInterfacable.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <functional>

namespace Quorlin {

class TBaseXiUTI;
class TNetBaseTrans;
class TNetBaseUTI;
class TRecepteurCommandesModifications;
struct IFournisseurInterlocuteur;
struct IInterlocuteur;

// Called once both bases exist, to hang further objects on them; may be
// empty.
using TProcAjoutObjetsSpecifiques = std::function<void(TBaseXiUTI*, TNetBaseUTI*)>;

// What the console's user-base session gives the product's instantiator.
inline constexpr uint8_t GenreBaseUTIClient = 2;
inline constexpr uint8_t OptionsGroupesBaseUTIClient = 2;
inline constexpr int32_t RolesInterlocuteurBaseUTIClient = 1024;

class TInstanciateurBaseUTIClient : public TInstanciateurBaseAvecSession {
  QL_CLASSE(TInstanciateurBaseUTIClient, TInstanciateurBaseAvecSession)
public:
  TInstanciateurBaseUTIClient(const TypeExtensionsBaseAvecSession& AExtensions, uint8_t AGenreBase,
                              uint8_t AOptionsGroupes, IFournisseurInterlocuteur* AFournisseurInterlocuteur,
                              int32_t ARolesInterlocuteur, TProcAjoutObjetsSpecifiques AProcAjoutObjetsSpecifiques);

  // The caller owns both bases.
  void InstancierBase(uint32_t AIdent, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override;
  // The controller's peer of the roles; nil when the link has none (never
  // raises).
  TRef<IInterlocuteur> GetInterlocuteurReference() override;
  // The engine reads through a file object even from bytes; the copy has
  // no file name, so nothing is ever written.
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override;
  TRef<IListeNetFormatterClass> CreerListeFormatters() override;
  // Once the copy is read from the controller's bytes: the controller's peer
  // becomes the copy's, and the notifications of that peer reach the copy.
  void LierInterlocuteurReference(TNetBase* ABase, bool AReserve) override;
  // A copy linked to the controller tells it first that it closes (when the
  // controller offers it), then leaves the peer.
  void DetacherBase(TNetBase* ABase) override;

  IFournisseurInterlocuteur* FournisseurInterlocuteur() const { return FFournisseurInterlocuteur.Get(); }
  int32_t RolesInterlocuteur() const { return FRolesInterlocuteur; }
  uint8_t OptionsGroupes() const { return FOptionsGroupes; }

protected:
  // The Xi base, the net base, the command relay, the server-state
  // subscriber, then the caller's procedure.
  virtual void CreerBases(uint32_t AIdent, TBaseXiUTI*& ABaseXi, TNetBaseUTI*& ANetBase);

private:
  uint8_t FGenreBase;
  TRef<IFournisseurInterlocuteur> FFournisseurInterlocuteur;
  int32_t FRolesInterlocuteur;
  uint8_t FOptionsGroupes;
  TProcAjoutObjetsSpecifiques FProcAjoutObjetsSpecifiques;
};

// The product's copy: the controller's version and product, and the
// initial articles the console checks in a base it opens.
class TInstanciateurBaseUTIVNClient : public TInstanciateurBaseUTIClient {
  QL_CLASSE(TInstanciateurBaseUTIVNClient, TInstanciateurBaseUTIClient)
public:
  using TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient;

protected:
  void CreerBases(uint32_t AIdent, TBaseXiUTI*& ABaseXi, TNetBaseUTI*& ANetBase) override;
};

// Plays the command streams the controller notifies into the copy (with
// whether this console's own request caused them), through the copy's
// notification dispatcher.  Kept and freed by the copy's Xi base.
class TGestionNotificationsCommandesModifications : public TObjet {
  QL_CLASSE(TGestionNotificationsCommandesModifications, TObjet)
public:
  explicit TGestionNotificationsCommandesModifications(TNetBaseTrans* ABase);
  ~TGestionNotificationsCommandesModifications() override;
  // Listens to that peer's notifications from now on (nil: to none).
  void Abonner(IInterlocuteur* APair);
  static TGestionNotificationsCommandesModifications* De(TBaseXi* ABase);

private:
  TNetBaseTrans* FBase;  // not owned
  TRef<TRecepteurCommandesModifications> FRecepteur;
  TRef<IInterlocuteur> FPair;
};

// Writes the notified states of the controller's data and secondary
// servers into the copy's two server tables: the state and who uses the
// server, nothing else.  A server the copy lacks is ignored.
class TAbonneModificationEtatServeursUTI : public TImplemente<TObjetInterfacable, INotifieurCSModificationDonneesRAMUTI> {
  QL_CLASSE(TAbonneModificationEtatServeursUTI, TObjetInterfacable)
public:
  explicit TAbonneModificationEtatServeursUTI(TBaseXiUTI* ABaseXi) : FBaseXi(ABaseXi) {}
  void SurModificationEtatServeurDonnees(uint32_t ANumeroServeurDonnees, TypeEtatServeur AEtat,
                                         const TBytes& AUtilisePar) override;
  void SurModificationEtatServeurSecondaire(uint32_t ANumeroServeurSecondaire, TypeEtatServeur AEtat,
                                            const TBytes& AUtilisePar) override;
  // Once the base goes.
  void Detacher() { FBaseXi = nullptr; }

private:
  TBaseXiUTI* FBaseXi;  // not owned
};

// The subscriber's hold on the copy: kept and freed by the Xi base, it
// unsubscribes on the way.
class TAbonnementEtatServeursUTI : public TObjet {
  QL_CLASSE(TAbonnementEtatServeursUTI, TObjet)
public:
  explicit TAbonnementEtatServeursUTI(TBaseXiUTI* ABaseXi);
  ~TAbonnementEtatServeursUTI() override;
  void Abonner(IInterlocuteur* APair);
  TAbonneModificationEtatServeursUTI* Abonne() const { return FAbonne.Get(); }
  static TAbonnementEtatServeursUTI* De(TBaseXi* ABase);

private:
  TRef<TAbonneModificationEtatServeursUTI> FAbonne;
  TRef<IInterlocuteur> FPair;
};

// The copy becomes what the controller's bytes of its whole base hold; a
// failed reading raises (the copy is then not to be used).
void ChargerCopieBaseUTI(TNetBase* ACopie, TBytes AOctets);

} // namespace Quorlin
