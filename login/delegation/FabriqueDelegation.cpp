/*
 * Keeps one table per sort of object, indexed by protocol, and creates settings, delegations and
 * clients through whatever was registered there. The Ajouter methods fill the tables, which must
 * happen before the first lookup for that protocol; the Instancier and Get methods read them and
 * give nil or an empty set for an empty slot. LireParametres builds on InstancierParametres to
 * turn a stored element into an object of the right class.
 */
#include "login/delegation/FabriqueDelegation.h"

#include <array>

namespace Quorlin {

namespace detail_fabrique_delegation {

// Size of the tables and bound of IndiceProtocole: a protocol whose ordinal is 5 or more would
// share slot 0 unless this is raised.
constexpr size_t KNombreProtocoles = 5;

// Each TRef keeps its registered object alive until the slot is replaced or Nettoyer empties it.
struct TRegistres {
  std::array<TRef<IInstanciateurParametresDelegationAuthentification>, KNombreProtocoles> Parametres;
  std::array<TRef<IInstanciateurDelegationAuthentification>, KNombreProtocoles> Delegations;
  std::array<TRef<IInstanciateurClientAuthentification>, KNombreProtocoles> ClientsLourds;
  std::array<TRef<IInstanciateurClientAuthentification>, KNombreProtocoles> ClientsLegers;
  std::array<TRef<IAccesseurEspacesModesDeLogin>, KNombreProtocoles> EspacesModes;
};

// Built on first use: settings classes may be created during static
// initialisation, before this unit's globals exist.
TRegistres& Registres() {
  static TRegistres registres;
  return registres;
}

// Keeps the index inside the tables whatever the value: ordinal 3 gives slot 3, ordinal 7 gives
// slot 0.
size_t IndiceProtocole(TypeDelegationAuthentification AProtocole) {
  const auto i = static_cast<size_t>(AProtocole);
  return i < KNombreProtocoles ? i : 0;
}

} // namespace detail_fabrique_delegation


void TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
    TypeDelegationAuthentification ADelegation, IInstanciateurParametresDelegationAuthentification* ACreateur) {
  detail_fabrique_delegation::Registres().Parametres[detail_fabrique_delegation::IndiceProtocole(ADelegation)] = ACreateur;
}

void TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
    TypeDelegationAuthentification ADelegation, IInstanciateurDelegationAuthentification* ACreateur) {
  detail_fabrique_delegation::Registres().Delegations[detail_fabrique_delegation::IndiceProtocole(ADelegation)] = ACreateur;
}

// The client kind chooses the table and the protocol the slot, so one protocol can have a
// different client class for each kind. A kind other than these two registers nothing.
void TFabriqueDelegationAuthentification::AjouterInstanciateurClient(
    TypeDelegationAuthentification ADelegation, TypeDelegationClient ADelegationClient,
    IInstanciateurClientAuthentification* AInstanciateur) {
  switch (ADelegationClient) {
    case TypeDelegationClient::dcLourd: detail_fabrique_delegation::Registres().ClientsLourds[detail_fabrique_delegation::IndiceProtocole(ADelegation)] = AInstanciateur; break;
    case TypeDelegationClient::dcLeger: detail_fabrique_delegation::Registres().ClientsLegers[detail_fabrique_delegation::IndiceProtocole(ADelegation)] = AInstanciateur; break;
  }
}

void TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(
    TypeDelegationAuthentification ADelegation, IAccesseurEspacesModesDeLogin* AAccesseur) {
  detail_fabrique_delegation::Registres().EspacesModes[detail_fabrique_delegation::IndiceProtocole(ADelegation)] = AAccesseur;
}

TRef<IParametresDelegationAuthentification> TFabriqueDelegationAuthentification::InstancierParametres(
    TypeDelegationAuthentification ADelegation, const TGUID& AIdParametres, const String& ANom,
    const TGUID& AIdSourceIdentifiant) {
  // The local reference holds the instantiator for the length of the call, apart from what happens
  // to its slot.
  TRef<IInstanciateurParametresDelegationAuthentification> i = detail_fabrique_delegation::Registres().Parametres[detail_fabrique_delegation::IndiceProtocole(ADelegation)];
  return i ? i->CreerParametres(AIdParametres, ANom, AIdSourceIdentifiant) : nullptr;
}

TRef<IDelegationAuthentification> TFabriqueDelegationAuthentification::InstancierDelegation(
    TypeDelegationClient ADelegationClient, IParametresDelegationAuthentification* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns) {
  // AParametres must not be null, since its protocol chooses the slot. Both client kinds share
  // this table; the kind is passed on for the instantiator to act upon.
  TRef<IInstanciateurDelegationAuthentification> i =
      detail_fabrique_delegation::Registres().Delegations[detail_fabrique_delegation::IndiceProtocole(AParametres->GetProtocole())];
  return i ? i->Instancier(ADelegationClient, AParametres, AParametresCommuns) : nullptr;
}

TRef<TClientAuthentification> TFabriqueDelegationAuthentification::InstancierClient(
    TypeDelegationClient ADelegationClient, IParametresDelegationAuthentification* AParametres,
    ICustomJournal* AJournal) {
  const size_t p = detail_fabrique_delegation::IndiceProtocole(AParametres->GetProtocole());
  // Any kind other than dcLourd is looked up in the ClientsLegers table.
  TRef<IInstanciateurClientAuthentification> i =
      ADelegationClient == TypeDelegationClient::dcLourd ? detail_fabrique_delegation::Registres().ClientsLourds[p] : detail_fabrique_delegation::Registres().ClientsLegers[p];
  return i ? i->CreerClient(AParametres, AJournal) : nullptr;
}

TypeOrdinauxEspaces TFabriqueDelegationAuthentification::GetEspacesSupportes(TypeDelegationAuthentification ADelegation) {
  // Spaces and login modes come from the same registered accessor, so a protocol has both or
  // neither.
  TRef<IAccesseurEspacesModesDeLogin> a = detail_fabrique_delegation::Registres().EspacesModes[detail_fabrique_delegation::IndiceProtocole(ADelegation)];
  return a ? a->GetEspaces() : TypeOrdinauxEspaces();
}

TypeModesDeLogin TFabriqueDelegationAuthentification::GetModesDeLoginSupportes(
    TypeDelegationAuthentification ADelegation) {
  TRef<IAccesseurEspacesModesDeLogin> a = detail_fabrique_delegation::Registres().EspacesModes[detail_fabrique_delegation::IndiceProtocole(ADelegation)];
  return a ? a->GetModesDeLogin() : TypeModesDeLogin();
}

// Reads the element twice: first into a base object that yields the protocol, identifier, name and
// source, then into an object of the protocol's class. An element without a protocol gives nil,
// just as one without an instantiator does.
TRef<IParametresDelegationAuthentification> TFabriqueDelegationAuthentification::LireParametres(
    const TNoeudXml& ANoeudPere, int32_t AVersion, IGenreEspaceAdaptateur* AGenreEspaceAdaptateur,
    ICertificat* ACertificat, bool& AEcrire) {
  // A bare object only tells which class to create.
  TRef<TParametresDelegationAuthentification> nu(Nouveau<TParametresDelegationAuthentification>(AGenreEspaceAdaptateur));
  // The result of this first reading is dropped: the second one decides whether a rewrite is
  // needed.
  nu->LireXML(ANoeudPere, AVersion);
  if (nu->GetProtocole() == TypeDelegationAuthentification::daAucune) return nullptr;
  TRef<IParametresDelegationAuthentification> parametres =
      InstancierParametres(nu->GetProtocole(), nu->GetId(), nu->GetNom(), nu->GetIdSourceIdentifiant());
  if (!parametres) return nullptr;
  if (ACertificat) {
    // Converted to its own interface first, because the decoration is registered under that
    // interface's IID.
    TRef<IInterface> decoration(static_cast<IDecorationParametresAvecCertificat*>(
        Nouveau<TDecorationParametresAvecCertificat>(ACertificat)));
    parametres->AjouterDecoration(IDecorationParametresAvecCertificat::IID, decoration.Get());
  }
  // The decoration is attached empty, and only when the element has a URL. It must be in place
  // before the full reading below, which is the step that sees the element's content.
  if (TDecorationParametresAvecUrlDeService::PresentDans(ANoeudPere)) {
    TRef<IInterface> decoration(
        static_cast<IDecorationParametresAvecUrlDeService*>(Nouveau<TDecorationParametresAvecUrlDeService>()));
    parametres->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID, decoration.Get());
  }
  if (parametres->LireXML(ANoeudPere, AVersion)) AEcrire = true;
  return parametres;
}

// Assigning empty tables releases the registered objects but leaves the static itself usable, so a
// later registration still works.
void TFabriqueDelegationAuthentification::Nettoyer() { detail_fabrique_delegation::Registres() = detail_fabrique_delegation::TRegistres(); }

} // namespace Quorlin
