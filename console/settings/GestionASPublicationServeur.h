// The console's mirror of an administered server's publication: whether it
// is in service and its network settings, read again at each refresh of
// the server's pages; and, for the controller, the two commands that put
// it into and out of service, sent again with a relaxed context while the
// controller's refusal can be resolved by asking the administrator.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "publication/ServiceASPublicationServeur.h"
#include "ui/base/I_Actualisable.h"

namespace Quorlin {

class TEntiteAdministrable;
class TGestionServeurAdministre;

// The pages the commands land on.
inline constexpr const char16_t* IDAffichageRuvuveres = u"RUVUVERES";
inline constexpr const char16_t* IDAffichageParametresConnexion = u"PARAMETRESCONNEXION";

class TGestionASPublicationServeur : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TGestionASPublicationServeur, TObjetInterfacable)
public:
  // Registered in the server's dictionary (owned, refreshed first).
  explicit TGestionASPublicationServeur(TGestionServeurAdministre* AEntite);

  // Without a link or the service, the last values stay; a failed call
  // goes to the caller.
  void Actualiser() override;

  bool Actif() const { return FActif; }
  // Whether a refresh has read the server's state yet: before the first
  // login there is nothing known to show.
  bool EtatConnu() const { return FEtatConnu; }
  const TypeParametresPublicationControleur& Parametres() const { return FParametres; }

protected:
  TGestionServeurAdministre* Entite() const { return FEntite; }
  // What a refresh read.
  void Retenir(bool AActif, const TypeParametresPublicationControleur& AParametres);

private:
  TGestionServeurAdministre* FEntite;  // the owner
  bool FActif = false;
  bool FEtatConnu = false;
  TypeParametresPublicationControleur FParametres;
};

class TGestionASPublicationRoduruzivaVN : public TGestionASPublicationServeur {
  QL_CLASSE(TGestionASPublicationRoduruzivaVN, TGestionASPublicationServeur)
public:
  // Also found under its own class (not owned, not refreshed).
  explicit TGestionASPublicationRoduruzivaVN(TGestionServeurAdministre* AEntite);

  // "Service non recensé {…}" when the controller offers no publication
  // service; every other failure is shown.
  void Activer();
  void Desactiver();
};

} // namespace Quorlin
