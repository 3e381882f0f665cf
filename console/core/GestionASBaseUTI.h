// The console's copy of one controller's user base with its session on
// it: opened and loaded from the controller after each login (again after
// the controller says its base is ready), closed on logout or lock.  The
// copy lives in memory only; what keeps it current afterwards is the
// controller's notifications (console/users).
#pragma once

#include "console/core/GestionServeurAdministre.h"
#include "userbase/QuiUTI.h"

#include <functional>

namespace Quorlin {

struct IGestionDroitsFonctionnelsAdmin;
struct IGestionNetBaseUtilisateurs;
struct IGestionGlobaleEvenements;
class TGestionServeurAdministreSignale;

// Told before the session object goes.
struct IAbonneGestionASBaseUTI : IInterface {
  QL_INTERFACE(IAbonneGestionASBaseUTI, IInterface, "{6F0B1D7A-2C4E-4B83-9A51-3E7D2F6C8B04}")
  virtual void SurDestruction() = 0;
};
QL_SERVICE_INVOCABLE(IAbonneGestionASBaseUTI, (SurDestruction))

// The anonymous console administrator's identifier.
inline constexpr uint32_t IdentAdministrateurAnonyme = 0xFFFFFFFE;

class TGestionASBaseUTI : public TImplemente<TObjetInterfacable, IAbonneEvenementLoginServeurAdministre,
                                              IAccesseurBaseUTI> {
  QL_CLASSE(TGestionASBaseUTI, TObjetInterfacable)
public:
  // Registered in the entity's dictionary (owned: not freed by its last
  // release) and subscribed to its login events.
  TGestionASBaseUTI(TGestionServeurAdministreSignale* AEntite, IGestionGlobaleEvenements* AGestionGlobaleEvenements,
                    IGestionTraitementDiffere* AGestionTraitementDiffere, IInformationApplication* AInformationApplication);
  ~TGestionASBaseUTI() override;
  // Before the entity's own parts go (the entity calls it first): the
  // tasks are told, the login events left, the copy closed.
  void Detacher();

  // IAbonneEvenementLoginServeurAdministre
  void SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) override;
  // The controller can serve its base: a complete session is queued unless
  // the entity is unreachable or locked.
  void SurServeurBaseUtilisateursPret() override;
  // The copy closed when open, opened afresh and loaded from the controller;
  // without a link, only the anonymous session.  Raises when the controller
  // lacks the fetching service.
  void SurReussiteLogin(const TypeLoginOffusque& ALoginOffusque, const TypeIdSession& AIdSession,
                        uint32_t AIdentUtilisateur) override;
  void SurDeLogin(bool ASurVerrouillage) override;

  // IAccesseurBaseUTI: the copy, nil while closed.
  TBaseXiUTI* GetBaseUTI() override;

  bool EstOuverte();
  bool EstSuperAdministrateur();
  // The logged-in user of the copy's session, nil when none.
  TQui* QuiConnecte();
  // Why the controller would refuse the account logged in a change of its
  // settings (the super-administrator's), as the screens say it; empty
  // when it would let him.  Decided by the controller's own check over the
  // copy and its session as they are now; with no session (locked, not
  // logged in) nobody may.
  String RefusReglages();
  static String RefusReglages(TBaseXiUTI* ACopie);
  // The same for an entity's pages: empty for an entity without a copy of
  // accounts (nothing to decide over; the controller answers alone).
  static String RefusReglagesEntite(TEntiteAdministrable* AEntite);
  void FermerCopie();

  TGestionServeurAdministreSignale* Entite() const { return FEntite; }
  IGestionNetBaseUtilisateurs* GestionBaseUtilisateurs() const { return FGestionBaseUtilisateurs.Get(); }
  IGestionDroitsFonctionnelsAdmin* GestionDroitsFonctionnels() const { return FGestionDroitsFonctionnels.Get(); }
  IGestionSessionsUtilisateurs* GestionSessions() const { return FGestionSessions.Get(); }
  IGestionTraitementDiffere* GestionTraitementDiffere() const { return FGestionTraitementDiffere.Get(); }
  IInvocateurMultiple<IAbonneGestionASBaseUTI>* Abonnes() const { return FAbonnes.Get(); }
  const TypeLoginOffusque& LoginMemorise() const { return FLoginMemorise; }
  uint32_t Chargements() const { return FChargements; }
  // Called where a download would be made (a test's count); may be empty.
  std::function<void()> OnTelechargement;

  // Queues the copy's loading (AAvecSession) or closing.
  void ProgrammerChargement(bool AAvecSession, const TypeIdSession& AIdSession, uint32_t AIdentUtilisateur);

private:
  void OuvrirSessionConsole(const TypeIdSession& AIdSession, uint32_t AIdentUtilisateur);

  TGestionServeurAdministreSignale* FEntite;  // the owner
  TRef<IGestionNetBaseUtilisateurs> FGestionBaseUtilisateurs;
  TRef<IGestionDroitsFonctionnelsAdmin> FGestionDroitsFonctionnels;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TypeLoginOffusque FLoginMemorise;
  TRef<IInvocateurMultiple<IAbonneGestionASBaseUTI>> FAbonnes;
  bool FDetache = false;
  // The logins that loaded the copy: a closing queued before the last one
  // has nothing left to close.
  uint32_t FChargements = 0;
};

} // namespace Quorlin
