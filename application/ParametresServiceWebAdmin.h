// The controller's web administration settings (whether it can be
// administered over HTTP, secure or not, port and root path), kept as the
// "PARAMETRESSERVICEWEBADMIN" element of its settings file; the options of
// the products' Internet files; and the start-up check that the controller
// runs as a service.
#pragma once

#include "application/OptionsWrapper.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(ParametresServiceWebAdmin, RS_LancementServiceWindowsObligatoire,
             u"Cette application doit fonctionner en tant que service Windows.\r\n"
             u"Pour la piloter, utilisez l'application d'administration accessible depuis votre menu « Démarrer ».")

struct IGestionParametresServiceWebAdmin : IInterface {
  QL_INTERFACE(IGestionParametresServiceWebAdmin, IInterface, "{2C01F198-1ACB-4707-AA3C-CF213F7B1025}")
  virtual bool GetSecurise() = 0;
  // The three setters below save only when the value changes.
  virtual void SetSecurise(bool AValeur) = 0;
  virtual uint16_t GetPortTCP() = 0;
  virtual void SetPortTCP(uint16_t AValeur) = 0;
  virtual String GetRacineURL() = 0;
  virtual void SetRacineURL(const String& AValeur) = 0;
  // 0: web administration off.
  virtual uint8_t GetAdministrable() = 0;
  // Saves in every case.
  virtual void SetAdministrable(uint8_t AValeur) = 0;
  // The site's full URL on this machine's fully qualified name.
  virtual String GetUrlAdministration() = 0;
};

class TParametresServiceWebAdmin : public TImplemente<TObjetInterfacable, IGestionParametresServiceWebAdmin> {
  QL_CLASSE(TParametresServiceWebAdmin, TObjetInterfacable)
public:
  static constexpr const char16_t* NomElement = u"PARAMETRESSERVICEWEBADMIN";

  // Reads the stored values; missing or unreadable ones keep their defaults.
  explicit TParametresServiceWebAdmin(IPersistanceParametresApplicatif* APersistance);

  bool GetSecurise() override { return FSecurise; }
  void SetSecurise(bool AValeur) override;
  uint16_t GetPortTCP() override { return FPortTCP; }
  void SetPortTCP(uint16_t AValeur) override;
  String GetRacineURL() override { return FRacineURL; }
  void SetRacineURL(const String& AValeur) override;
  uint8_t GetAdministrable() override { return FAdministrable; }
  void SetAdministrable(uint8_t AValeur) override;
  String GetUrlAdministration() override;

  // The host name, with "." and the DNS domain when the machine has one.
  static String NomMachineComplet();

private:
  void Lire();
  void Sauver();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  uint8_t FAdministrable = 0;
  bool FSecurise = false;
  uint16_t FPortTCP = 0;
  String FRacineURL;
};

// Returns when the controller may run: started as the service ("-svc"),
// under a debugger, or allowed by the common option
// "autoriserlancementserveursansservicent"; raises otherwise.
void VerifierLancementEnServiceWindows();

// Options of the products' Internet files, read by the web console when it
// builds and serves its files.
struct TypeOptionsFichiersInternetOffuscateur {
  bool ActiverOffuscateurJs = false;
  bool ActiverOffuscateurCss = false;
  bool SupprimerCommentaires = false;
  bool SupprimerCaracteresInutile = false;
  bool SupprimerAssert = false;
  bool SupprimerZonesDebug = false;
};
QL_CHAMPS(TypeOptionsFichiersInternetOffuscateur, ActiverOffuscateurJs, ActiverOffuscateurCss,
          SupprimerCommentaires, SupprimerCaracteresInutile, SupprimerAssert, SupprimerZonesDebug)

struct TypeOptionsFichiersInternetTelechargementRessources {
  bool ConfigurationTestLocal = false;
  String UrlTelechargementServeurLocal;
  String RepertoireImagesServeurLocal = u"images";
  bool FichierDeclaratifDev = false;
};
QL_CHAMPS(TypeOptionsFichiersInternetTelechargementRessources, ConfigurationTestLocal,
          UrlTelechargementServeurLocal, RepertoireImagesServeurLocal, FichierDeclaratifDev)

struct TypeOptionsCommunProduitsFichiersInternet {
  static constexpr const char16_t* DeclNomOptions = u"Options CommunProduits Fichiers Internet";

  int32_t DureeVieMaxPolling = 120;  // seconds
  bool ActiverRegroupementJS = true;
  bool ActiverRegroupementCss = true;
  bool ActiverLectureRessource = true;
  bool InclureFichiersDebug = false;
  bool ActualisationProjetSurRechargement = false;
  bool GenererCodeProtege = false;
  bool CompilationTSDemarrage = false;
  bool AvecNumeroRepertoireUrlJS = false;
  bool DebugMappingTS = false;
  bool DesactiverDeconnexionSurFermetureNav = false;
  TypeOptionsFichiersInternetOffuscateur Offuscateur;
  TypeOptionsFichiersInternetTelechargementRessources TelechargementRessources;
  bool ChiffrementAESCompressionJSONEnHttps = false;
  bool ActiverDemoGraphique = false;
};
QL_CHAMPS(TypeOptionsCommunProduitsFichiersInternet, DureeVieMaxPolling, ActiverRegroupementJS,
          ActiverRegroupementCss, ActiverLectureRessource, InclureFichiersDebug,
          ActualisationProjetSurRechargement, GenererCodeProtege, CompilationTSDemarrage,
          AvecNumeroRepertoireUrlJS, DebugMappingTS, DesactiverDeconnexionSurFermetureNav, Offuscateur,
          TelechargementRessources, ChiffrementAESCompressionJSONEnHttps, ActiverDemoGraphique)

extern const TypeOptionsCommunProduitsFichiersInternet OptionsCommunProduitsFichiersInternetParDefaut;
extern TypeOptionsCommunProduitsFichiersInternet OptionsCommunProduitsFichiersInternet;

class TOptionsWrapperCommunProduitsFichiersInternet
    : public TOptionsWrapperRecord<TypeOptionsCommunProduitsFichiersInternet> {
  QL_CLASSE(TOptionsWrapperCommunProduitsFichiersInternet,
            TOptionsWrapperRecord<TypeOptionsCommunProduitsFichiersInternet>)
public:
  TOptionsWrapperCommunProduitsFichiersInternet();
};

} // namespace Quorlin
