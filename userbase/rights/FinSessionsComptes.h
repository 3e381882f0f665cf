// The sessions an account may no longer keep, ended as soon as the change
// that takes its rights holds: a deleted, deactivated account, a change of
// its status (its rights are those of the status it logged in with), a new
// temporary password another gave it (whoever knew the old one is out), and,
// for the sessions of the site alone, the hosting console's access taken
// away.  Each ended session keeps what ended it, which the next call naming
// it is told.
#pragma once

#include "userbase/journals/JournalisationChangementsMdP.h"

namespace Quorlin {

struct IGestionSessionsUtilisateurs;

QL_RESSOURCE(FinSessionsComptes, RS_FinSessionCompteSupprime, u"votre compte a été supprimé")
QL_RESSOURCE(FinSessionsComptes, RS_FinSessionCompteDesactive, u"votre compte a été désactivé")
QL_RESSOURCE(FinSessionsComptes, RS_FinSessionStatut_SS, u"le statut de votre compte est passé de « %s » à « %s »")
QL_RESSOURCE(FinSessionsComptes, RS_FinSessionMotDePasseTemporaire,
             u"un mot de passe temporaire a été donné à votre compte")
QL_RESSOURCE(FinSessionsComptes, RS_FinSessionAccesConsoleRetire,
             u"l'accès à la console d'hébergement a été retiré à votre compte")

class TFinSessionsComptes : public TImplemente<TObjetInterfacable, IObservateurChangementsComptes> {
  QL_CLASSE(TFinSessionsComptes, TObjetInterfacable)
public:
  explicit TFinSessionsComptes(IGestionSessionsUtilisateurs* ASessions);
  ~TFinSessionsComptes() override;

  void SurChangementCompte(const TInfosCommitChangements::TypeChangement& AChangement,
                           const TypeInfosUtilisateur& AUtilisateur, const TypeInfosUtilisateur& AAuteur) override;

private:
  TRef<IGestionSessionsUtilisateurs> FSessions;
};

} // namespace Quorlin
