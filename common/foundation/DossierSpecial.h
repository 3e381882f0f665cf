// Folders of the files the programs keep (settings, journals, caches, bases):
// below a base folder, the maker's folder, the product, the kind of
// application and the version.  On Linux the bases are, for a service (root
// or a systemd unit), the unit's state folder or /var/lib, the XDG folders for
// a personal run, and the temporary folder; the folder overrides kept in the
// machine's settings replace the first two.
#pragma once

#include "common/foundation/ContexteExecution.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quorlin {

// How deep below the maker's folder a path goes.
QL_ENUMERATION(TypeNiveauDossierSpecial, NDS_Societe, NDS_Produit, NDS_Application,
               NDS_ApplicationCommun, NDS_AppliVersionnee)

// Base of a path (AEmplacement).
inline constexpr uint8_t edsDonneesCommunes = 0;
inline constexpr uint8_t edsDocuments = 1;
inline constexpr uint8_t edsTemporaire = 2;

// Path options (AOptions), bit n = option n.
using TypeOptionsCheminDossier = uint8_t;
inline constexpr TypeOptionsCheminDossier ocdCreer = 1 << 0;
inline constexpr TypeOptionsCheminDossier ocdPays = 1 << 1;

// Every answer ends with a path separator.
struct IDossierSpecial : IInterface {
  QL_INTERFACE(IDossierSpecial, IInterface, "{97D44588-E77B-4674-AF7C-41BC63C241CF}")
  // For the application's own kind.
  virtual String CheminDossier(uint8_t AEmplacement, TypeNiveauDossierSpecial ANiveau,
                               TypeOptionsCheminDossier AOptions, const String& ASousDossier) = 0;
  virtual String CheminDossierApplication(const String& AApplication, uint8_t AEmplacement,
                                          TypeNiveauDossierSpecial ANiveau,
                                          TypeOptionsCheminDossier AOptions,
                                          const String& ASousDossier) = 0;
  virtual String CheminDossierContexte(IContexteExecution* AContexte) = 0;
  // The application's data folder, computed once.
  virtual String GetDossierTravail() = 0;
  // Stores the folder and creates it; false when it cannot be created.
  virtual bool SetDossierTravail(const String& ADossier) = 0;
};

// Folder overrides, key to folder: the running program's folder (without
// trailing separator) or "CSIDL_COMMON_APPDATA" for the common data folder,
// "CSIDL_MYDOCUMENTS" for the documents folder.
struct ISurchargeRepertoiresWindows : IInterface {
  QL_INTERFACE(ISurchargeRepertoiresWindows, IInterface, "{FF8041E9-5993-4B71-9F0B-0012AAB871B3}")
  // False, keeping the first value, when the key is present.
  virtual bool AjouterSurcharge(const String& ACle, const String& AValeur) = 0;
  virtual std::vector<String> Cles() = 0;
  // Raises EListError for an absent key.
  virtual String Valeur(const String& ACle) = 0;
};

class TSurchargeRepertoireWindows : public TImplemente<TObjetInterfacable, ISurchargeRepertoiresWindows> {
  QL_CLASSE(TSurchargeRepertoireWindows, TObjetInterfacable)
public:
  TSurchargeRepertoireWindows() = default;
  bool AjouterSurcharge(const String& ACle, const String& AValeur) override;
  std::vector<String> Cles() override;
  String Valeur(const String& ACle) override;
  bool Consulte() const { return FConsulte; }

private:
  std::map<String, String> FSurcharges;  // exact keys
  bool FConsulte = false;
};

// The folder of the process's sockets and locks: the unit's runtime folder,
// else /run/quorlin for a service; the user's XDG runtime folder otherwise.
String DossierExecutionProcessus();

// This process's root of common data (the machine's override, else the
// folder its run mode gives) and its instance's folder name (empty without
// one), as it reports them to a console of another machine.
String DossierDonneesCommunesProcessus();
String InstanceProcessus();

// The private folder of an executable (the running one when empty), for its
// option files: <common data>/Quorlin/_Interne/Applications/<its path without
// extension, every "/" made "#">/.
String DossierApplicationsInterne(const String& AExecutable);

class TDossierSpecial : public TImplemente<TObjetInterfacable, IDossierSpecial> {
  QL_CLASSE(TDossierSpecial, TObjetInterfacable)
public:
  // AContexte, when given, decides the working folder; ASurcharges may be nil.
  TDossierSpecial(IInformationApplication* AInformationApplication, IContexteExecution* AContexte,
                  ISurchargeRepertoiresWindows* ASurcharges);

  String CheminDossier(uint8_t AEmplacement, TypeNiveauDossierSpecial ANiveau,
                       TypeOptionsCheminDossier AOptions, const String& ASousDossier) override;
  String CheminDossierApplication(const String& AApplication, uint8_t AEmplacement,
                                  TypeNiveauDossierSpecial ANiveau, TypeOptionsCheminDossier AOptions,
                                  const String& ASousDossier) override;
  String CheminDossierContexte(IContexteExecution* AContexte) override;
  String GetDossierTravail() override;
  bool SetDossierTravail(const String& ADossier) override;

  // The folders of another program, from the root of common data and the
  // instance it reported: the paths are built on them, and ocdCreer is
  // for the caller to carry out on that program's machine.
  void DefinirDossiersDistants(const String& ADonneesCommunes, const String& AInstance);

  const String& GetDossierDonneesCommunes() const { return DossierDonneesCommunes; }
  const String& GetDossierDocuments() const { return DossierDocuments; }

private:
  TRef<IInformationApplication> InformationApplication;
  String DossierTravail;
  String DossierDonneesCommunes;
  String DossierDocuments;
  String Instance;
  bool Distant = false;
};

} // namespace Quorlin
