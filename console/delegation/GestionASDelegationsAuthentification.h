// The console's picture of the delegations of authentication of one
// controller, and the only path by which the console changes them: the
// certificate they use, the protocols the controller offers with the login
// modes and spaces each may serve, and one information provider per
// settings set.  Every command is one call to the controller followed by a
// full re-read.  Registered in the entity's dictionary, refreshed first.
#pragma once

#include "console/delegation/FournisseursInformationDelegation.h"
#include "login/administration/ServiceASGestionDelegationsAuthentifications.h"
#include "ui/base/I_Actualisable.h"

#include <array>
#include <vector>

namespace Quorlin {

class TGestionServeurAdministre;

struct TypeGestionParametreDelegationAuth {
  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daAucune;
  TGUID IdParametres{};
  String Nom;
  bool Actif = false;
  bool EstEntityIdForce = false;
  TRef<IFournisseurInformationDelegation> FournisseurInformation;
};

// The protocols handled, in the order every per-protocol loop follows.
inline constexpr std::array<TypeDelegationAuthentification, 4> ProtocolesDelegation{
    TypeDelegationAuthentification::daCAS, TypeDelegationAuthentification::daWsFed,
    TypeDelegationAuthentification::daEduConnect, TypeDelegationAuthentification::daSAML};

// One value per protocol, indexed by the enumeration (daAucune unused).
template <class T> using TParProtocole = std::array<T, 5>;

class TGestionASDelegationsAuthentification : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TGestionASDelegationsAuthentification, TObjetInterfacable)
public:
  // The factories may be none (the controller has none for EduConnect):
  // that protocol's descriptions are then ignored.
  TGestionASDelegationsAuthentification(TGestionServeurAdministre* AEntite,
                                        IInstanciateurFournisseurInformationDelegation* AInstanciateurCas,
                                        IInstanciateurFournisseurInformationDelegation* AInstanciateurWsFed,
                                        IInstanciateurFournisseurInformationDelegation* AInstanciateurEduConnect,
                                        IInstanciateurFournisseurInformationDelegation* AInstanciateurSaml);

  // Without the service nothing changes; a failed call goes to the caller.
  void Actualiser() override;

  // Errors are shown, the state stays what the last re-read gave.
  void Modifier(IFournisseurInformationDelegation* AFournisseur);
  // A missing service raises; a failed call is shown.  A new SAML or
  // WS-Federation set is then followed until the controller has read its
  // provider's metadata (at most 16 re-reads, a second apart).
  TGUID Creer(IFournisseurInformationDelegation* AFournisseur);
  // None: no certificate.  Errors go to the caller, as below.
  void AffecterCertificat(ICertificat* ACertificat);
  void AffecterModesDeLoginOuEspaces(const TParProtocole<TypeModesDeLogin>& AModes,
                                     const TParProtocole<TypeOrdinauxEspaces>& AEspaces);
  void AffecterActif(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, bool AActif);
  void SupprimerConfiguration(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres);

  TypeModesDeLogin GetModesDeLoginAutorises(TypeDelegationAuthentification AProtocole) const;
  TypeOrdinauxEspaces GetEspacesAutorises(TypeDelegationAuthentification AProtocole) const;
  bool EstMultiInstanceAutorise(TypeDelegationAuthentification AProtocole) const;
  // Of the protocol's first set, active or not; empty without one.
  TypeModesDeLogin GetModesDeLoginDuProtocole(TypeDelegationAuthentification AProtocole) const;
  TypeOrdinauxEspaces GetEspacesDuProtocole(TypeDelegationAuthentification AProtocole) const;
  bool EstActif(TypeDelegationAuthentification AProtocole) const;
  TRef<IFournisseurInformationDelegation> GetFournisseurActif(TypeDelegationAuthentification AProtocole) const;
  // None for a protocol without factory or not described yet.
  TRef<IFournisseurInformationDelegation> CreerFournisseurNouveauxParametres(TypeDelegationAuthentification AProtocole);

  const std::vector<TypeGestionParametreDelegationAuth>& Parametres() const { return FParametres; }
  ICertificat* Certificat() const { return FCertificat.Get(); }
  const TBytes& EmpreinteCertificat() const { return FEmpreinteCertificat; }
  bool GereEntityIdForce() const { return FGereEntityIdForce; }

  // The bounds of the following of a creation.
  static constexpr int NbMaxIterationsCreation = 16;
  static constexpr int64_t DelaiIterationCreationMs = 1000;

private:
  struct TypeEtatProtocole {
    TRef<IInstanciateurFournisseurInformationDelegation> Instanciateur;
    TRef<IDelegationAuthentificationAS> Delegation;
    TypeModesDeLogin ModesDeLoginAutorises;
    TypeOrdinauxEspaces EspacesAutorises;
  };
  TRef<IServiceASGestionDelegationsAuthentifications> Service();
  const TypeEtatProtocole& Etat(TypeDelegationAuthentification AProtocole) const {
    return FProtocoles[static_cast<size_t>(AProtocole)];
  }
  const TypeGestionParametreDelegationAuth* Premier(TypeDelegationAuthentification AProtocole, bool AActif) const;
  // The controller's state of the set being created.
  TypeStatutContactServeur StatutContact(const TGUID& AIdParametres) const;
  void SuivreCreation(const TGUID& AIdParametres);

  TGestionServeurAdministre* FEntite;  // the owner
  std::vector<TypeGestionParametreDelegationAuth> FParametres;
  TBytes FEmpreinteCertificat;
  bool FGereEntityIdForce = false;
  TRef<ICertificat> FCertificat;
  TParProtocole<TypeEtatProtocole> FProtocoles;
};

} // namespace Quorlin
