#include "publication/ServiceASPublicationServeur.h"

#include "communication/UtilitairesWinsock.h"
#include "platform/pac/AidesPac.h"
#include "platform/reseau/Reseau.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Format.h"
#include "publication/AdminServeurPublication.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

#include <sys/socket.h>

namespace Quorlin {

QL_RESSOURCE(ServiceASPublicationServeur, RS_AdresseGroupeInvalide_S, u"Adresse de type IPV4 invalide : %s")

TServiceASPublicationServeur::TServiceASPublicationServeur(TListeProxiesServicesInvocables* AListeProxies,
                                                           IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                           IAdministrationGestionPublication* APublication)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FPublication(APublication) {}

void TServiceASPublicationServeur::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASPublicationServeur>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

IAdministrationGestionPublication* TServiceASPublicationServeur::Publication() {
  GetExtensionSession(IDroitAdministrationServeur::IID);
  return FPublication.Get();
}

namespace {

// The right a change of the settings needs, beyond reading them.
void VerifierDroitPublication(TServiceInvocableAvecSession& AService, bool (IDroitAdministrationServeur::*ADroit)()) {
  TRef<IDroitAdministrationServeur> droit =
      Supports<IDroitAdministrationServeur>(AService.GetExtensionSession(IDroitAdministrationServeur::IID));
  TServiceInvocableAvecSession::VerifierDroit(droit && (droit.Get()->*ADroit)());
}

String TexteAdresseGroupe(const TypeAdresseSocket& AAdresse) {
  String texte;
  if (!AdresseSocketVersTexte(&AAdresse, LongueurAdresseSocket(AF_INET), texte)) return String();
  return texte;
}

} // namespace

TypeParametresPublicationControleur TServiceASPublicationServeur::GetParametresPublication() {
  IAdministrationGestionPublication* publication = Publication();
  TypeParametresPublicationControleur parametres;
  parametres.ActiverUDP = publication->GetActiverUDP();
  for (const std::string& adresse : AdressesMachine()) parametres.ListeAdressesEcoutes.push_back(U(adresse));
  parametres.AdresseEcoute = publication->GetAdresseEcoute();
  parametres.PortUDP = publication->GetPortUDP();
  TypeAdresseSocket groupe = publication->GetAdresseGroupeMulticastIPV4();
  parametres.AdresseGroupeMulticastIPV4 = TexteAdresseGroupe(groupe);
  parametres.PortTCP = publication->GetPortTCP();
  return parametres;
}

void TServiceASPublicationServeur::SetActiverUDP(bool AActiver) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutAdministrerServeur);
  Publication()->SetActiverUDP(AActiver);
}

void TServiceASPublicationServeur::SetPortUDP(uint16_t APortUDP) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutAdministrerServeur);
  IAdministrationGestionPublication* publication = Publication();
  if (APortUDP != publication->GetPortUDP()) VerifierEcoutePossible(String(), APortUDP, true);
  publication->SetPortUDP(APortUDP);
}

void TServiceASPublicationServeur::SetAdresseGroupeMulticastIPV4(const String& AAdresse) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutAdministrerServeur);
  TypeAdresseSocket adresse{};
  if (!TexteVersAdresseSocket(AF_INET, AAdresse, adresse))
    throw Exception(Format(Res(RS_AdresseGroupeInvalide_S), {AAdresse}));
  Publication()->SetAdresseGroupeMulticastIPV4(adresse);
}

void TServiceASPublicationServeur::SetPortTCP(uint16_t APortTCP) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutAdministrerServeur);
  IAdministrationGestionPublication* publication = Publication();
  if (APortTCP != publication->GetPortTCP()) VerifierEcoutePossible(publication->GetAdresseEcoute(), APortTCP, false);
  publication->SetPortTCP(APortTCP);
}

void TServiceASPublicationServeur::SetAdresseEcoute(const String& AAdresseEcoute) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutAdministrerServeur);
  IAdministrationGestionPublication* publication = Publication();
  // In service, the controller's own listener holds the port: the address
  // alone is read then.
  if (!AAdresseEcoute.empty() && AAdresseEcoute != publication->GetAdresseEcoute())
    VerifierEcoutePossible(AAdresseEcoute, publication->GetPortTCP(), false, !publication->EstEnService());
  publication->SetAdresseEcoute(AAdresseEcoute);
}

void TServiceASPublicationServeur::InitialiserParametres() {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutAdministrerServeur);
  Publication()->InitialiserParametres();
}

void TServiceASPublicationServeur::MettreEnService(const TypeContexteActivation& AContexte) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutActiverFonctionnalites);
  Publication()->MettreEnService(AContexte);
}

void TServiceASPublicationServeur::ArreterMiseEnService(const TypeContexteDesactivation& AContexte) {
  VerifierDroitPublication(*this, &IDroitAdministrationServeur::PeutActiverFonctionnalites);
  Publication()->ArreterMiseEnService(AContexte);
}

TypeInfosEtatServeur TServiceASPublicationServeur::GetInfosEtatServeur() {
  return TypeInfosEtatServeur{Publication()->EstEnService()};
}

} // namespace Quorlin
