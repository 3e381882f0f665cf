// The user-base services this program offers.  Each service registers once
// (QL_ENREGISTRER_SERVICE_UTI in its unit) how it is made on a base and which
// rights its methods ask for; the base's instantiator makes them all, and the
// rights matrix of the tests calls every method of every one of them.
#pragma once

#include "serialisation/ProxyServiceInvocable.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TBaseXiUTI;
class TNetBase;

using TypeCreationServiceUTI =
    std::function<TRef<IInterface>(TListeProxiesServicesInvocables*, TBaseXiUTI*, TNetBase*)>;

struct TypeDroitsMethodeServiceUTI {
  String Methode;
  std::vector<TGUID> Droits;
  // The method asks whether the session holds the right, no question.
  bool PresenceSeule = false;
};

struct TypeEnregistrementServiceUTI {
  String Nom;
  TGUID Interface;
  // What the methods ask for (the right interfaces' GUIDs).
  std::vector<TGUID> Droits;
  // Methods that ask for other rights than the service's.
  std::vector<TypeDroitsMethodeServiceUTI> DroitsMethodes;
  TypeCreationServiceUTI Creer;
  // The servers' own state reports: their callers are checked against the
  // process that launched the server, not by a right of the session.
  bool SansDroitSession = false;

  // The rights of one method.
  const std::vector<TGUID>& DroitsDe(StringView AMethode) const;
  // True when the method's rights are all markers (IDroitAdministrationUtilisateurs,
  // IDroitBEE) or the method is declared to check presence only.
  bool PresenceSeule(StringView AMethode) const;
};

class TRegistreServicesUTI {
public:
  // A second registration of an interface replaces the first.
  static void Enregistrer(TypeEnregistrementServiceUTI AService);
  static std::vector<TypeEnregistrementServiceUTI> Services();
  // One of each registered service, its proxy declared in AListe.
  static std::vector<TRef<IInterface>> CreerTous(TListeProxiesServicesInvocables* AListe, TBaseXiUTI* ABase,
                                                 TNetBase* ANetBase);
};

// How service AClasse of interface I is made on a base: by its constructor
// (proxy list, user base, file base).
template <class AClasse, class I> TypeCreationServiceUTI CreationServiceUTI() {
  return [](TListeProxiesServicesInvocables* AListe, TBaseXiUTI* ABase, TNetBase* ANetBase) -> TRef<IInterface> {
    return TRef<IInterface>(static_cast<I*>(Nouveau<AClasse>(AListe, ABase, ANetBase)));
  };
}

template <class AClasse, class I>
bool EnregistrerServiceUTI(String ANom, std::vector<TGUID> ADroits,
                           std::vector<TypeDroitsMethodeServiceUTI> ADroitsMethodes = {}) {
  TRegistreServicesUTI::Enregistrer(TypeEnregistrementServiceUTI{std::move(ANom), I::IID, std::move(ADroits),
                                                                 std::move(ADroitsMethodes),
                                                                 CreationServiceUTI<AClasse, I>()});
  return true;
}

// A service of state reports (see SansDroitSession).
template <class AClasse, class I> bool EnregistrerServiceEtatUTI(String ANom) {
  TypeEnregistrementServiceUTI service{std::move(ANom), I::IID, {}, {}, CreationServiceUTI<AClasse, I>()};
  service.SansDroitSession = true;
  TRegistreServicesUTI::Enregistrer(std::move(service));
  return true;
}

// In the service's unit, at namespace scope, the rights its methods ask for
// and, when some methods ask for others, those methods:
//   QL_ENREGISTRER_SERVICE_UTI(TServiceFamilleBU, IServiceFamilleBU, {IDroitAdministrationUtilisateurs::IID})
//   QL_ENREGISTRER_SERVICE_UTI(TServiceUtilisateur, IServiceUtilisateur, {IDroitAdministrationUtilisateurs::IID},
//                              {{u"CreerPremierSuperAdministrateur", {IDroitAdministrationServeur::IID}}})
// A method that only asks whether a question right is held says so:
//   {{u"SupprimerTableau", {IDroitGestionServeur::IID}, true}}
#define QL_ENREGISTRER_SERVICE_UTI(Classe, Interface, ...)                                                      \
  [[maybe_unused]] static const bool QL_ENREGISTREMENT_##Classe =                                              \
      ::Quorlin::EnregistrerServiceUTI<Classe, Interface>(::Quorlin::U(#Classe), __VA_ARGS__);
// A service of state reports:
//   QL_ENREGISTRER_SERVICE_ETAT_UTI(TServiceEtatServeurDonnees, IServiceEtatServeurDonnees)
#define QL_ENREGISTRER_SERVICE_ETAT_UTI(Classe, Interface)                                                       \
  [[maybe_unused]] static const bool QL_ENREGISTREMENT_##Classe =                                              \
      ::Quorlin::EnregistrerServiceEtatUTI<Classe, Interface>(::Quorlin::U(#Classe));

} // namespace Quorlin
