#include "publication/remoteadmin/GestionAdministrationADistance.h"


#include "application/PersistanceParametresApplicatif.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/ServeurSockets.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitairesWinsock.h"
#include "console/foundation/InformationApplication.h"
#include "foundation/EntitesSgml.h"
#include "foundation/I_AdminJournalEvenement.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "publication/remoteadmin/StockageInfosAdministrationADistance.h"
#include "publication/servers/ServiceSystemeFichiersADistance.h"
#include "security/CertificatAutoSigne.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"

#include <unistd.h>

namespace Quorlin {

namespace detail_gestion_admin_distance {

constexpr int32_t KRolesTcp = 0x200;
constexpr uint32_t KTypeClientsAdministration = 0x800;
const String KCategorieHistorique = u"HIST";
const String KCategorieApplication = u"APPLICATION";

String NomHoteAdminDistance() {
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0) return u"localhost";
  return Utf8VersChaine(nom);
}

// The listening address by its family: IPv6 when the text has a colon.
TypeAdresseSocket AdresseEcouteAdminDistance(const String& AAdresse, uint16_t APort) {
  TypeAdresseSocket adresse;
  const bool ipv6 = AAdresse.find(u':') != String::npos;
  if (!EssayerChaineVersAdresseSocket(ipv6 ? FamilleIPv6 : FamilleIPv4, AAdresse, adresse))
    throw Exception(Format(Res(RS_AdresseEcouteInvalide_S), {AAdresse}));
  if (ipv6) SetPortIPv6(adresse, APort);
  else SetPortIPv4(adresse, APort);
  return adresse;
}

} // namespace detail_gestion_admin_distance

using namespace detail_gestion_admin_distance;

TGestionAdministrationADistance::TGestionAdministrationADistance(
    const TypeCollaborateursAdministrationADistance& ACollaborateurs, TInterlocuteurServiceCommunication* AInterlocuteurTube,
    const String& AIDComposant)
    : FCollaborateurs(ACollaborateurs), FInterlocuteurTube(AInterlocuteurTube), FIDComposant(AIDComposant),
      FFiltre(Nouveau<TFiltreSocketsParAdresseIp>()) {
  if (FCollaborateurs.InformationApplication) FNom = FCollaborateurs.InformationApplication->GetTitreApplication();
  TStockageInfosAdministrationADistance::Lire(FCollaborateurs.Persistance.Get(), FNom, FDescriptif, FTcpActif,
                                             FAdresseEcoute, FPortTcp, FBlocsIpAutorises, FEmpreinteCertificat);
}

TGestionAdministrationADistance::~TGestionAdministrationADistance() { Liberer(); }

void TGestionAdministrationADistance::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  if (FInterlocuteurTube) EnregistrerServices(FInterlocuteurTube->GetListeProxies());
}

void TGestionAdministrationADistance::EnregistrerServices(TListeProxiesServicesInvocables* AListe) {
  TRef<IAccesseurLectureSessionCourante> session;
  if (FCollaborateurs.GestionSessions) session = FCollaborateurs.GestionSessions->GetAccesseurSessionCourante();
  AjouterService(static_cast<IServiceAdministrationApplicatifServeur*>(Nouveau<TServiceAdministrationApplicatifServeurAS>(
      AListe, session.Get(), this, FCollaborateurs.PolitiqueRapportErreur, FCollaborateurs.TraitementDiffere.Get(),
      FCollaborateurs.GestionArret.Get())));
  // The file system of this machine, and of the servers' machines that
  // register themselves as targets.
  AjouterService(static_cast<IServiceSystemeFichiersADistance*>(Nouveau<TServiceSystemeFichiersADistance>(
      AListe, session.Get(), FCollaborateurs.Persistance.Get(), FCollaborateurs.TailleMaxFichierDistant)));
  AjouterService(static_cast<IServiceASAdministrationDistance*>(
      Nouveau<TServiceASAdministrationDistance>(AListe, session.Get(), this)));
}

void TGestionAdministrationADistance::Demarrer(uint32_t AOptions) {
  try {
    if ((AOptions & DemarrageOuvrirCanaux) && FTcpActif) {
      try {
        ActiverTCP(true, true);
      } catch (const Exception&) {
        // Journalled and kept for the consoles by the opening.
      }
    }
  } catch (const Exception& e) {
    Journaliser(KCategorieApplication, 2, Res(RS_EchecLancementAdministrationADistance) + u" : " + e.Message());
  }
}

void TGestionAdministrationADistance::Arreter() {
  // The local socket is the owner's; the TCP channel stays as it is.
}

void TGestionAdministrationADistance::MettreAJourVersionInstallation() {}

void TGestionAdministrationADistance::Enregistrer() {
  if (!FCollaborateurs.Persistance) return;
  TStockageInfosAdministrationADistance::Ecrire(FCollaborateurs.Persistance.Get(), FNom, FDescriptif, FTcpActif,
                                               FAdresseEcoute, FPortTcp, FBlocsIpAutorises, FEmpreinteCertificat);
  FCollaborateurs.Persistance->EcrireFichier();
}

void TGestionAdministrationADistance::SetParametresAdministration(bool AActiver, const String& AAdresseEcoute,
                                                                  uint16_t APortTCP) {
  FTcpActif = AActiver;
  FAdresseEcoute = AAdresseEcoute;
  FPortTcp = APortTCP;
  Enregistrer();
  ActiverTCP(FTcpActif, true);
}

void TGestionAdministrationADistance::AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) {
  FBlocsIpAutorises = ABlocsIpAutorisees;
  Enregistrer();
  FFiltre->DefinirBlocs(FBlocsIpAutorises, true);
}

void TGestionAdministrationADistance::GetParametresAdministration(TypeParametresAdministrationDistance& AParametres,
                                                                  TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) {
  AParametres.Activer = FTcpActif;
  AParametres.AdresseEcoute = FAdresseEcoute;
  AParametres.PortTCP = FPortTcp;
  ABlocsIpAutorisees = FBlocsIpAutorises;
  AMessage = FErreurTcp;
}

void TGestionAdministrationADistance::InitialiserParametres() {
  FTcpActif = false;
  FPortTcp = FPortTcpParDefaut;
  Enregistrer();
}

void TGestionAdministrationADistance::SetPortTCPParDefaut(uint16_t APort) {
  FPortTcpParDefaut = APort;
  if (FPortTcp != 0) return;
  FPortTcp = APort;
  Enregistrer();
}

TRef<IInterlocuteur> TGestionAdministrationADistance::GetInterlocuteur() {
  return FInterlocuteurTube ? TRef<IInterlocuteur>(FInterlocuteurTube->CommeInterlocuteur()) : TRef<IInterlocuteur>();
}

void TGestionAdministrationADistance::Liberer() {
  FermerTCP();
  FConnecteurTcp = nullptr;
  FServices.clear();
  FInterlocuteurTube = nullptr;
}

void TGestionAdministrationADistance::AffecterLibelles(const String& ANom, const String& ADescriptif) {
  FNom = ANom;
  FDescriptif = ADescriptif;
  Enregistrer();
}

bool TGestionAdministrationADistance::TcpOuvert() const { return FInterlocuteurTcp && FTcpOuvert; }

TRef<IInfoIdentificationTLS> TGestionAdministrationADistance::IdentificationTLS() {
  TRef<ICertificat> certificat;
  if (!FEmpreinteCertificat.empty()) {
    TBytes empreinte;
    if (TryHexaVersOctets(FEmpreinteCertificat, empreinte))
      certificat = CertificatParEmpreinteDansMagasin(u"MY", empreinte, {}, true);
    if (!certificat) throw Exception(Res(RS_CertificatTLSIntrouvable));
  } else {
    String dossier = FCollaborateurs.DossierDonnees;
    if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
    certificat = CertificatServeurAutoSigne(dossier + NomFichierCertificatAdministrationADistance, NomHoteAdminDistance());
  }
  FEmpreinteCertificatTcp = EmpreinteEpinglage(certificat.Get());
  return CreerInfoIdentificationTLSServeur(certificat.Get(), false);
}

void TGestionAdministrationADistance::FermerTCP() {
  if (FInterlocuteurTcp) {
    if (FInterlocuteurTube) {
      try {
        DelierInterlocuteurs(FInterlocuteurTube->CommeInterlocuteur(), FInterlocuteurTcp->CommeInterlocuteur());
      } catch (const Exception&) {
      }
    }
    try {
      FInterlocuteurTcp->Fermer();
    } catch (const Exception&) {
    }
  }
  FInterlocuteurTcp = nullptr;
  FConnecteurTcp = nullptr;
  FTcpOuvert = false;
  FErreurTcp.clear();
}

void TGestionAdministrationADistance::ActiverTCP(bool AActiver, bool AOuvrir) {
  if (!AActiver || !FInterlocuteurTube) {
    FermerTCP();
    return;
  }
  try {
    const TypeAdresseSocket adresse = AdresseEcouteAdminDistance(FAdresseEcoute, FPortTcp);
    FFiltre->DefinirBlocs(FBlocsIpAutorises, true);
    TRef<IInfoIdentificationTLS> tls = IdentificationTLS();
    FermerTCP();
    TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
    FTimeoutTcp = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(Nouveau<TFabriqueInvocateursInterlocuteurs>(
        KTypeClientsAdministration, FCollaborateurs.Attente.Get(), timeout.Get()));
    FConnecteurTcp = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurServeurSockets>(FCollaborateurs.Attente.Get(), FFiltre.Get(), adresse, fabrique.Get(),
                                           VersionEnveloppeProgrammes, tls.Get())));
    FInterlocuteurTcp = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        KRolesTcp, FConnecteurTcp.Get(), FCollaborateurs.Identification.Get(), true, nullptr, nullptr));
    if (FCollaborateurs.DonneesAnnexes)
      FInterlocuteurTcp->SetGestionDonneesAnnexes(
          FCollaborateurs.DonneesAnnexes(FInterlocuteurTcp->CommeInterlocuteur()).Get());
  } catch (const Exception& e) {
    FErreurTcp = e.Message();
    Journaliser(KCategorieHistorique, 2, Format(Res(RS_ErreurActivationAdministrationADistance_S), {e.Message()}));
    throw;
  }
  if (AOuvrir) OuvrirTCP();
}

void TGestionAdministrationADistance::OuvrirTCP() {
  try {
    FInterlocuteurTcp->GetConnecteur()->Activer(true);
    RelierInterlocuteurs(FInterlocuteurTube->CommeInterlocuteur(), FInterlocuteurTcp->CommeInterlocuteur());
    FTcpOuvert = true;
    FErreurTcp.clear();
  } catch (const Exception& e) {
    FErreurTcp = e.Message();
    Journaliser(KCategorieHistorique, 2, Format(Res(RS_ErreurActivationAdministrationADistance_S), {e.Message()}));
    throw;
  }
}

void TGestionAdministrationADistance::Journaliser(const String& ACategorie, int32_t AStatut, const String& AMessage) {
  if (!FCollaborateurs.JournalEvenement) return;
  try {
    FCollaborateurs.JournalEvenement->AjouterEvenement({ACategorie}, AStatut, AMessage);
  } catch (const Exception&) {
  }
}

} // namespace Quorlin
