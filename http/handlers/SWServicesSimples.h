// The small SOAP administration services, each forwarding a few operations
// to one service of the controller, the debugging and monitoring services,
// and the monitoring source of the controller.
#pragma once

#include "application/DeclarationsServicesControleur.h"
#include "application/NotifieursServeur.h"
#include "common/foundation/InformationApplication.h"
#include "http/handlers/ServicesAdministration.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

struct IActivationFonctionnalite;
struct IClientSvcMaj;
struct IDossierSpecial;
struct IGestionAdministrationADistance;
struct IGestionArretApp;
struct IGestionChiffrementAsymCertificatBasNiveauLocal;
struct IGestionNetBaseUtilisateurs;
struct IPersistanceEmpreinteCertificats;
struct ISessionsClientsHttp;
class TListeProxiesServicesInvocables;

QL_RESSOURCE(SWServicesSimples, RS_ValeurHexadecimaleIncorrecte, u"Valeur héxadécimale incorrecte")
QL_RESSOURCE(SWServicesSimples, RS_NomFichierRefuse_S,
             u"Nom de fichier refusé : \"%s\" (un nom de fichier sans chemin est attendu)")
QL_RESSOURCE(SWServicesSimples, RS_DossierJournauxInconnu, u"Dossier des journaux inconnu")
QL_RESSOURCE(SWServicesSimples, RS_StatistiquesNonImplementees, u"Statistiques non implémentées pour le contrôleur VN")
QL_RESSOURCE(SWServicesSimples, RS_DossierImportProfilsInconnu,
             u"Aucun fichier profils n'est ouvert : le dossier d'import des profils est inconnu")
QL_RESSOURCE(SWServicesSimples, RS_FichierProfilsAbsent_SS, u"Le fichier \"%s\" est absent du dossier d'import %s")
QL_RESSOURCE(SWServicesSimples, RS_FusionProfilsEchouee_S, u"La fusion du fichier profils \"%s\" a échoué")

// The invocation journals' folders under the application's data folder.
inline constexpr char16_t SousDossierJournalInvocationsApp[] = u"Journaux/InvocationsServicesApp/";
inline constexpr char16_t SousDossierJournalInvocationsBEE[] = u"Journaux/InvocationsServicesBEE/";
// The folder, beside the user base's profiles file, where an administrator
// puts the profiles files to merge.
inline constexpr char16_t SousDossierImportProfils[] = u"Import";
// The roles of the outbox base's link, and of its service peer.
inline constexpr int32_t RolesLienBaseBEE = 0x200000;
inline constexpr int32_t RolesPairServicesBEE = 0x100000;

// The bytes of a hexadecimal text (two digits a byte, any case);
// EConvertError "Valeur héxadécimale incorrecte" on an odd length or
// another character.
TBytes OctetsDeHexadecimal(StringView ATexte);
// Whether a text names a file without any path: no separator, not "." nor
// "..", no control character.
bool EstNomFichierSimple(StringView ANom);

// How the download addresses of the clients are made.
struct IAuxSWUrlTelechargement : IInterface {
  QL_INTERFACE(IAuxSWUrlTelechargement, IInterface, "{4C0F8E3B-7A52-4D19-B6E4-2F93A1D05C67}")
  virtual String GetURLInstallClient(TypeProduitQuorlin AProduit) = 0;
  virtual String GetURLInstallClientPreConfigure(TypeProduitQuorlin AProduit) = 0;
};

class TAuxSWUrlTelechargement : public TImplemente<TObjetInterfacable, IAuxSWUrlTelechargement> {
  QL_CLASSE(TAuxSWUrlTelechargement, TObjetInterfacable)
public:
  String GetURLInstallClient(TypeProduitQuorlin AProduit) override;
  String GetURLInstallClientPreConfigure(TypeProduitQuorlin AProduit) override;
};

// The controller's health, for the monitoring service.
struct IInfosSurveillanceServeur : IInterface {
  QL_INTERFACE(IInfosSurveillanceServeur, IInterface, "{9E3A54C1-0B7D-4F62-8A19-C5D2E8B3F407}")
  virtual void RemplirInformations(TNoeudXml ANoeud) = 0;
  virtual void GetStatistiques() = 0;
  virtual std::vector<TypeTraceProxies> GetTracesProxies() = 0;
};

// The outbox base's state, for the monitoring source.
struct IEtatBaseBEESurveillance : IInterface {
  QL_INTERFACE(IEtatBaseBEESurveillance, IInterface, "{5D8E2A47-C913-4B06-A7F5-3E91B0D4C628}")
  // The persistence state of the base's store.
  virtual int32_t GetEtatPersistanceBaseBEE() = 0;
  // False while the base is unreadable (not loaded).
  virtual bool BaseBEELisible() = 0;
};

class TInfosSurveillanceRoduruzivaVN : public TImplemente<TObjetInterfacable, IInfosSurveillanceServeur> {
  QL_CLASSE(TInfosSurveillanceRoduruzivaVN, TObjetInterfacable)
public:
  // AChiffrementCertificat (optional): the encryption certificate's source;
  // ABaseBEE (optional): the outbox base's.
  explicit TInfosSurveillanceRoduruzivaVN(IInformationApplication* AInformationApplication,
                                          IGestionChiffrementAsymCertificatBasNiveauLocal* AChiffrementCertificat =
                                              nullptr,
                                          IEtatBaseBEESurveillance* ABaseBEE = nullptr);
  ~TInfosSurveillanceRoduruzivaVN() override;
  // VERSION, TAILLEPROCESSUS (private memory, bytes), NOMBREOBJETSGDI (open
  // file descriptors), BASEBEE with an outbox base, and
  // CERTIFICATCHIFFREMENT with a certificate source.
  void RemplirInformations(TNoeudXml ANoeud) override;
  void GetStatistiques() override;
  std::vector<TypeTraceProxies> GetTracesProxies() override { return {}; }

  // The private memory of the process in bytes; EOSError when unreadable.
  static uint64_t TailleProcessus();
  static uint32_t NombreDescripteursOuverts();

private:
  TRef<IInformationApplication> FInformationApplication;
  TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> FChiffrementCertificat;
  TRef<IEtatBaseBEESurveillance> FBaseBEE;
};

class TSWActivationFonctionnalite : public TSWInvokableClass {
  QL_CLASSE(TSWActivationFonctionnalite, TSWInvokableClass)
public:
  TSWActivationFonctionnalite();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  bool GetActivation(const String& AIdentifiantFonctionnalite);
  void SetActivation(const String& AIdentifiantFonctionnalite, bool AActif);

private:
  TRef<IActivationFonctionnalite> FActivationFonctionnalite;
};

class TSWAPropos : public TSWInvokableClass {
  QL_CLASSE(TSWAPropos, TSWInvokableClass)
public:
  TSWAPropos();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // NoVersion, NoSousVersion, NoRelease, NoSousRelease, Millesime.
  TValeurSoap GetInfosVersion();

private:
  TRef<IInformationApplication> FInformationApplication;
};

class TSWClientsHttp : public TSWInvokableClass {
  QL_CLASSE(TSWClientsHttp, TSWInvokableClass)
public:
  TSWClientsHttp();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  bool GetAutoriserAnciennesVersionsTLS();
  void SetAutoriserAnciennesVersionsTLS(bool AAutoriser);

private:
  TRef<ISessionsClientsHttp> FSessionsClientsHttp;
};

class TSWDebogage : public TSWInvokableClass {
  QL_CLASSE(TSWDebogage, TSWInvokableClass)
public:
  TSWDebogage();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // Asks the main loop to stop; returns before the controller stops.
  void ArreterServeur();
  void ActiverTracesDebugTCP(const String& AGenreTrace, uint32_t ANiveau);
  // The journal of the calls that the controller's own link serves;
  // "Interlocuteur non trouvé." without that link.  Switched on twice, the
  // first journal stays.
  void ActiverJournalInvocationServicesApp(bool AActif);
  // The same for the outbox base's service peer; nothing without it.
  void ActiverJournalInvocationServicesBEE(bool AActif);

private:
  void ActiverJournalInvocations(TListeProxiesServicesInvocables* AListe, bool AActif, const String& ASousDossier);

  TRef<IGestionArretApp> FGestionArretApp;
  TRef<IDossierSpecial> FDossierSpecial;
};

class TSWGestionCertificats : public TSWInvokableClass {
  QL_CLASSE(TSWGestionCertificats, TSWInvokableClass)
public:
  TSWGestionCertificats();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  void AffecteEmpreinteSha1CertificatSignature(const String& AEmpreinteSha1);
  void AffecteEmpreinteSha1CertificatChiffrement(const String& AEmpreinteSha1);
  void AffecterPeriodeRotationClesSymetriques(int32_t APeriode);
  void AffecterRechiffrementUrgenceProchainDemarrage(bool ARechiffrement);

private:
  TRef<IPersistanceEmpreinteCertificats> FPersistanceEmpreinteCertificats;
};

class TSWGestionProfilsUtilisateurs : public TSWInvokableClass {
  QL_CLASSE(TSWGestionProfilsUtilisateurs, TSWInvokableClass)
public:
  TSWGestionProfilsUtilisateurs();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // Merges into the user base, without its security policies, the profiles
  // file AFichierProfil: a bare file name, taken in the import folder
  // beside the base's own file.
  void FusionnerFichierProfils(const String& AFichierProfil);
  // The import folder of the base's file (no trailing separator).
  static String DossierImport(const String& AFichierBase);

private:
  TRef<IGestionNetBaseUtilisateurs> FGestionNetBaseUtilisateurs;
};

class TSWParametresAdministrationDistanceTcp : public TSWInvokableClass {
  QL_CLASSE(TSWParametresAdministrationDistanceTcp, TSWInvokableClass)
public:
  TSWParametresAdministrationDistanceTcp();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  void SetParametresAdministrationDistanceTcp(bool AActive, const String& AAdresseEcoute, uint16_t APortEcoute);
  // False, and nothing changed, when the text is not an address block.
  bool AjouterBlocAdresseIPAutorise(const String& ABlocAdresseIP);

private:
  TRef<IGestionAdministrationADistance> FGestionAdministrationADistance;
};

class TSWParametresMiseAJourAutomatique : public TSWInvokableClass {
  QL_CLASSE(TSWParametresMiseAJourAutomatique, TSWInvokableClass)
public:
  TSWParametresMiseAJourAutomatique();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  void SetParametresMiseAJourAutomatique(bool AActive, uint32_t AHeureFixe, bool AAuDemarrage);
  // The time of day of ADate (days since 1899-12-30), in minutes, rounded.
  void AffecterHeureFixeParDatetime(double ADate);

private:
  TRef<IClientSvcMaj> FClientSvcMaj;
};

class TSWSurveillanceRoduruzivaVN : public TSWInvokableClass {
  QL_CLASSE(TSWSurveillanceRoduruzivaVN, TSWInvokableClass)
public:
  TSWSurveillanceRoduruzivaVN();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  String GetInformations();
  // ANomFichier: a bare file name, written in the journals folder.
  String GetInfosToutProxies(const String& ANomFichier);

private:
  TRef<IInfosSurveillanceServeur> FInfosSurveillanceServeur;
  TRef<IDossierSpecial> FDossierSpecial;
};

class TSWUrlTelechargement : public TSWInvokableClass {
  QL_CLASSE(TSWUrlTelechargement, TSWInvokableClass)
public:
  TSWUrlTelechargement();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  String GetURLInstallClientPreConfigure(TypeGenreProduit AProduit);
  String GetURLInstallClient(TypeGenreProduit AProduit);

private:
  TRef<IAuxSWUrlTelechargement> FAuxSWUrlTelechargement;
};

} // namespace Quorlin
