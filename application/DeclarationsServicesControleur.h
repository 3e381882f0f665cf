// Service interfaces and small types of the controller that are declared
// apart from any implementation: notifications towards clients, the SOAP
// ports' services, the remote administration's service, and the
// enumerations and records they share.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"  // typeNiveauTrace, TypeURLZido
#include "foundation/Version.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeActionExclusive, AE_ChangementManuelMode, AE_ChangementConnexion)
QL_ENUMERATION(TypeStatutContactServeur, scs_Inconnu, scs_Contacte, scs_EnCours, scs_Erreur)
QL_ENUMERATION(TypeXmlEtatNoeud, XmlEtatNoeud_Aucun, XmlEtatNoeud_Creation, XmlEtatNoeud_Modification,
               XmlEtatNoeud_Suppression, XmlEtatNoeud_FilsModification)
QL_ENUMERATION(TypeGenreProduit, GP_ORVIK, GP_BELVANE, GP_VN, GP_BELVANEPRIM)
QL_ENUMERATION(TypeScenarioOAuth, soaCodeGrant, soaDeviceGrant)
QL_ENUMERATION(TypeArrondi, PasDArrondi, DixiemePointSuperieur, QuartPointSuperieur, DemiPointSuperieur,
               PointSuperieur, DixiemePointLePlusProche, QuartPointLePlusProche, DemiPointLePlusProche,
               PointLePlusProche)

// What a publication's activation must check.
struct TypeContexteActivation {
  bool VerifierLocation = false;
  bool VerifierEmplacementBase = false;
  bool VerifierArchiveSauvegarde = false;
};
QL_CHAMPS(TypeContexteActivation, VerifierLocation, VerifierEmplacementBase, VerifierArchiveSauvegarde)

// A lock of the exclusive mode still held by a client.
struct TypeInfosAncienVerrous {
  TGUID IDSession{};
  TGUID IdInterlocuteur{};
  TypeProduitQuorlin GenreProduit = TypeProduitQuorlin::PQL_NONASSIGNE;
  String VersionClient;
  String Poste;
  double DateMiseVerrou = 0;  // date-time
};
QL_CHAMPS(TypeInfosAncienVerrous, IDSession, IdInterlocuteur, GenreProduit, VersionClient, Poste, DateMiseVerrou)
using TypeTableauInfosAnciensVerrous = std::vector<TypeInfosAncienVerrous>;

// A message of the server for the consoles (monitoring texts).
struct INotificationMessagesServeur : IInterface {
  QL_INTERFACE(INotificationMessagesServeur, IInterface, "{757DC463-0148-4955-9BF3-E6E829CC350D}")
  virtual void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) = 0;
};
QL_SERVICE_INVOCABLE(INotificationMessagesServeur, (SurAjoutMessage, AMessage, ATitre, AFormatHTML))

// The console's name and description of the controller changed.
struct INotifieurCSAdministrationApplicatifServeur : IInterface {
  QL_INTERFACE(INotifieurCSAdministrationApplicatifServeur, IInterface, "{8CFD7C80-73CF-43DB-AEF4-5FA976B79266}")
  virtual void SurChangementsLibelles(const String& ANom, const String& ADescriptif) = 0;
};
QL_SERVICE_INVOCABLE(INotifieurCSAdministrationApplicatifServeur, (SurChangementsLibelles, ANom, ADescriptif))

// A claim an identity provider offers in its metadata.
struct TypeClaim {
  String Uri;
  String Description;
};
QL_CHAMPS(TypeClaim, Uri, Description)
using TypeTableauClaims = std::vector<TypeClaim>;

// Outcome of a check of a SAML provider's metadata, for the console that
// asked (AIdAppel).
struct INotifASIntegrationSaml : IInterface {
  QL_INTERFACE(INotifASIntegrationSaml, IInterface, "{89FE3FE9-8FFB-4803-A301-9E22C220FE29}")
  virtual void SurErreurVerificationMetadata(const TGUID& AIdAppel, const String& AMessage,
                                             TypeStatutContactServeur AServeurSamlContacte) = 0;
  virtual void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const String& AUrlLogin,
                                               const TypeTableauClaims& AClaims,
                                               TypeStatutContactServeur AServeurSamlContacte) = 0;
};
QL_SERVICE_INVOCABLE(INotifASIntegrationSaml,
                     (SurErreurVerificationMetadata, AIdAppel, AMessage, AServeurSamlContacte),
                     (SurReussiteVerificationMetadata, AIdAppel, AUrlLogin, AClaims, AServeurSamlContacte))

// The features active at run time changed.
struct INotifCSActivationFonctionnalite : IInterface {
  QL_INTERFACE(INotifCSActivationFonctionnalite, IInterface, "{2E1265A6-DD39-4B89-9EF8-6A6896FD0866}")
  virtual void SurModification(const std::vector<String>& AFonctionnalitesActives) = 0;
};
QL_SERVICE_INVOCABLE(INotifCSActivationFonctionnalite, (SurModification, AFonctionnalitesActives))

// Answers of the manager of files kept up to date to its subscribers.
struct INotifMiseAJourFichier : IInterface {
  QL_INTERFACE(INotifMiseAJourFichier, IInterface, "{8E642E84-F32A-4B35-A9CA-20B996D4CAE1}")
  virtual void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) = 0;
  virtual void SurErreur(const TGUID& AIdentifiant, const String& AMessage) = 0;
};
QL_SERVICE_INVOCABLE(INotifMiseAJourFichier, (SurReponse, AIdentifiant, AAMettreAJour),
                     (SurErreur, AIdentifiant, AMessage))

// The files the controller keeps up to date by downloading them.
struct IGestionnaireMiseAjourFichiers : IInterface {
  QL_INTERFACE(IGestionnaireMiseAjourFichiers, IInterface, "{57045A97-981D-487A-9356-2CFF3AB54B24}")
  // Nothing for a GUID already registered.  A file without a usable copy is
  // downloaded at once.  AChiffrer: it travels and is kept AES-encrypted.
  virtual void AjouterFichier(const TGUID& AIdentifiant, const String& ANomFichier, const String& ACheminEnregistrement,
                              const String& ACheminOrigine, const std::vector<String>& APoolUrlTelechargement,
                              bool AChiffrer, bool ATracerEchec) = 0;
  virtual void SupprimerFichier(const TGUID& AIdentifiant) = 0;
  virtual void AjouterUrlTelechargement(const TGUID& AIdentifiant, const String& AUrl) = 0;
  virtual void ModifierPoolUrlTelechargement(const TGUID& AIdentifiant,
                                             const std::vector<String>& APoolUrlTelechargement) = 0;
  // The copy in use; empty for an unknown file or one without a copy.
  virtual String GetCheminFichier(const TGUID& AIdentifiant) = 0;
  // The decrypted content of an encrypted file; empty for an unknown one.
  virtual TBytes GetContenuDechiffre(const TGUID& AIdentifiant) = 0;
  virtual void ForcerTelechargement(const TGUID& AIdentifiant) = 0;
  virtual bool Abonner(INotifMiseAJourFichier* AAbonne) = 0;
  virtual bool Desabonner(INotifMiseAJourFichier* AAbonne) = 0;
};

// SOAP services of the web administration.
struct ISWActivationFonctionnalite : IInterface {
  QL_INTERFACE(ISWActivationFonctionnalite, IInterface, "{DB5467CC-E985-2AD0-3264-890572BB6ECE}")
  virtual bool GetActivation(const String& AIdentifiantFonctionnalite) = 0;
  virtual void SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) = 0;
};
QL_SERVICE_INVOCABLE(ISWActivationFonctionnalite, (GetActivation, AIdentifiantFonctionnalite),
                     (SetActivation, AIdentifiantFonctionnalite, AActif))

struct ISWClientsHttp : IInterface {
  QL_INTERFACE(ISWClientsHttp, IInterface, "{EB30CD0C-3E00-70BB-CD67-891FEABD9044}")
  virtual bool GetAutoriserAnciennesVersionsTLS() = 0;
  virtual void SetAutoriserAnciennesVersionsTLS(bool AAutoriser) = 0;
};
QL_SERVICE_INVOCABLE(ISWClientsHttp, (GetAutoriserAnciennesVersionsTLS), (SetAutoriserAnciennesVersionsTLS, AAutoriser))

struct ISWDebogage : IInterface {
  QL_INTERFACE(ISWDebogage, IInterface, "{E22A4D02-CA8C-E5CA-28CD-3B77AB58371C}")
  virtual void ArreterServeur() = 0;
  virtual void ActiverTracesDebugTCP(const String& AGenreTrace, uint32_t ANiveau) = 0;
  virtual void ActiverJournalInvocationServicesApp(bool AActif) = 0;
  virtual void ActiverJournalInvocationServicesBEE(bool AActif) = 0;
};
QL_SERVICE_INVOCABLE(ISWDebogage, (ArreterServeur), (ActiverTracesDebugTCP, AGenreTrace, ANiveau),
                     (ActiverJournalInvocationServicesApp, AActif), (ActiverJournalInvocationServicesBEE, AActif))

struct ISWGestionCertificats : IInterface {
  QL_INTERFACE(ISWGestionCertificats, IInterface, "{195E2967-BDCC-14D5-F43F-C4FC84674997}")
  virtual void AffecteEmpreinteSha1CertificatSignature(const String& AEmpreinteSha1) = 0;
  virtual void AffecteEmpreinteSha1CertificatChiffrement(const String& AEmpreinteSha1) = 0;
  virtual void AffecterPeriodeRotationClesSymetriques(int32_t APeriode) = 0;
  virtual void AffecterRechiffrementUrgenceProchainDemarrage(bool ARechiffrement) = 0;
};
QL_SERVICE_INVOCABLE(ISWGestionCertificats, (AffecteEmpreinteSha1CertificatSignature, AEmpreinteSha1),
                     (AffecteEmpreinteSha1CertificatChiffrement, AEmpreinteSha1),
                     (AffecterPeriodeRotationClesSymetriques, APeriode),
                     (AffecterRechiffrementUrgenceProchainDemarrage, ARechiffrement))

struct ISWUrlTelechargement : IInterface {
  QL_INTERFACE(ISWUrlTelechargement, IInterface, "{B3D17D3F-A1D5-42C6-8F28-2BE24F35A714}")
  virtual String GetURLInstallClientPreConfigure(TypeGenreProduit AProduit) = 0;
  virtual String GetURLInstallClient(TypeGenreProduit AProduit) = 0;
};
QL_SERVICE_INVOCABLE(ISWUrlTelechargement, (GetURLInstallClientPreConfigure, AProduit), (GetURLInstallClient, AProduit))

// The remote administration's service of the application.
struct IServiceAdministrationApplicatifServeur : IInterface {
  QL_INTERFACE(IServiceAdministrationApplicatifServeur, IInterface, "{FC1D84A2-E778-405E-9634-58BD2834E883}")
  virtual void StopperApplication() = 0;
  virtual void AffecterLibelles(const String& ANom, const String& ADescriptif) = 0;
  virtual bool GetConfigRapportErreur() = 0;
  virtual void SetConfigRapportErreur(bool ActiveAuto) = 0;
  virtual void GenererException() = 0;
};
QL_SERVICE_INVOCABLE(IServiceAdministrationApplicatifServeur, (StopperApplication), (AffecterLibelles, ANom, ADescriptif),
                     (GetConfigRapportErreur), (SetConfigRapportErreur, ActiveAuto), (GenererException))

// Implemented by the administration console, called by the controller when
// it starts.
struct IServiceSignalerServeurAdministrable : IInterface {
  QL_INTERFACE(IServiceSignalerServeurAdministrable, IInterface, "{9A611487-5134-4B32-A455-E130266D5DEA}")
  virtual void SignalerDemarrageServeur() = 0;
};
QL_SERVICE_INVOCABLE(IServiceSignalerServeurAdministrable, (SignalerDemarrageServeur))

// The pipe on which the administration console hears of a start:
// "\\.\pipe\Quorlin\<A>\<B>\<C>\<major>.<minor>.<release>".
String NomPipeSignalement(const String& ATexte1, const String& ATexte2, const String& ATexte3,
                          const TypeVersion& AVersion);

} // namespace Quorlin
