// What the CAS and WS-Federation administration services ask of the program
// they run in, and the controller's answers: the controller has no browser
// spaces, no category correspondences, no configuration models and no guest
// address, so most answers are empty; the public address of a settings set
// is its own service address, else its protocol's public address template.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "login/delegation/ParametresDelegationWsFed.h"

#include <vector>

namespace Quorlin {

struct TCorrespEspaceCategories {
  int32_t Espace = 0;
  String Categories;
};
using TArrayOfCorrespEspaceCategories = std::vector<TCorrespEspaceCategories>;

struct TModeleConfigENT {
  uint32_t IDModeleConfig = 0;
  String Libelle;
  String Description;
  String URLDocumentation;
};
using TArrayOfModeleConfigENT = std::vector<TModeleConfigENT>;

// The user profiles of the group filters as the services write them, of the
// same ordinals as TypeProfilUtilisateurCas.
QL_ENUMERATION(TypeProfilUtilisateurSvcW, Pu_Inconnu, Pu_Professeurs, Pu_Eleves, Pu_Parents, Pu_MaitresDeStage,
               Pu_Inspecteurs, Pu_PersonnelsAdministratifs, Pu_PersonnelsTechniques)

struct TCorrespProfilsUtilisateurGroupes {
  TypeProfilUtilisateurSvcW ProfilUtilisateur = TypeProfilUtilisateurSvcW::Pu_Inconnu;
  String Groupes;
};
using TArrayOfCorrespProfilsUtilisateurGroupes = std::vector<TCorrespProfilsUtilisateurGroupes>;

struct IAuxSWGestionCAS : IInterface {
  QL_INTERFACE(IAuxSWGestionCAS, IInterface, "{95FE0EA9-1426-4740-9B58-F8A5A1D757C3}")
  virtual TypeProfilUtilisateurCas GetProfilEspace(int32_t AEspace) = 0;
  virtual TArrayOfCorrespEspaceCategories GetCorrespondancesEspacesCategories(const TypeParamAuthCas& AParamAuthCas) = 0;
  virtual void SurParametresCASModifies(const TGUID& AIdParametres) = 0;
  virtual TArrayOfModeleConfigENT GetModelesConfigENT(const TGUID& AIdParametres) = 0;
  virtual void AppliquerModeleConfigENT(const TGUID& AIdParametres, uint32_t AIdModele) = 0;
  virtual TypeParamAuthCas GetModeleConfigCAS(const TGUID& AIdParametres, uint32_t AIdModele) = 0;
  virtual void MAJModelesConfigENT() = 0;
  virtual String GetUrlPublique(const TGUID& AIdParametres) = 0;
  virtual String GetUrlAccesInviteSansCAS() = 0;
};

struct IAuxSWGestionWsFed : IInterface {
  QL_INTERFACE(IAuxSWGestionWsFed, IInterface, "{948EB86B-8A15-4A35-BA47-94C96DE788DC}")
  virtual String GetUrlPublique(const TGUID& AIdParametres) = 0;
  virtual String GetUrlAccesInviteSansWsFed() = 0;
  virtual TArrayOfCorrespProfilsUtilisateurGroupes GetCorrespondancesProfilsGroupes(
      const TypeParamAuthWsFed& AParamAuthWsFed) = 0;
};

class TAuxSWGestionCASRoduruzivaVN : public TImplemente<TObjetInterfacable, IAuxSWGestionCAS> {
  QL_CLASSE(TAuxSWGestionCASRoduruzivaVN, TObjetInterfacable)
public:
  explicit TAuxSWGestionCASRoduruzivaVN(IGestionDelegationDAuthentification* AGestionDelegation);

  // The teachers' profile, whatever the space: the controller serves none.
  TypeProfilUtilisateurCas GetProfilEspace(int32_t) override { return TypeProfilUtilisateurCas::pucProfesseurs; }
  TArrayOfCorrespEspaceCategories GetCorrespondancesEspacesCategories(const TypeParamAuthCas&) override { return {}; }
  void SurParametresCASModifies(const TGUID&) override {}
  TArrayOfModeleConfigENT GetModelesConfigENT(const TGUID&) override { return {}; }
  void AppliquerModeleConfigENT(const TGUID&, uint32_t) override {}
  // A blank record (no defaults): the controller knows no model.
  TypeParamAuthCas GetModeleConfigCAS(const TGUID& AIdParametres, uint32_t AIdModele) override;
  void MAJModelesConfigENT() override {}
  String GetUrlPublique(const TGUID& AIdParametres) override;
  String GetUrlAccesInviteSansCAS() override { return String(); }

private:
  TRef<IGestionDelegationDAuthentification> GestionDelegation;
};

class TAuxSWGestionWsFedRoduruzivaVN : public TImplemente<TObjetInterfacable, IAuxSWGestionWsFed> {
  QL_CLASSE(TAuxSWGestionWsFedRoduruzivaVN, TObjetInterfacable)
public:
  explicit TAuxSWGestionWsFedRoduruzivaVN(IGestionDelegationDAuthentification* AGestionDelegation);

  String GetUrlPublique(const TGUID& AIdParametres) override;
  String GetUrlAccesInviteSansWsFed() override { return String(); }
  // Only the administrative and technical staff's group filters, in that
  // order, each when it is not empty.
  TArrayOfCorrespProfilsUtilisateurGroupes GetCorrespondancesProfilsGroupes(
      const TypeParamAuthWsFed& AParamAuthWsFed) override;

private:
  TRef<IGestionDelegationDAuthentification> GestionDelegation;
};

// The service address of a settings set of AGestion (its decoration), else
// the protocol's public address template; the template too for a set it
// does not know.
String UrlPubliqueParametresDelegation(IGestionDelegationDAuthentification* AGestion,
                                       TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres);

} // namespace Quorlin
