// The list of the suite's servers installed on this machine, shared by all
// its programs in one XML file: each controller records itself there and the
// installed version of its executable; the console reads the list to find
// the local controllers and removes entries.  Every operation reloads the
// file under a lock held across processes and writes it whole, atomically.
#pragma once

#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

struct IInformationApplication;
struct IDossierSpecial;
class TVerrouFichier;

inline constexpr const char16_t* NomFichierListeServeursAdministrables = u"ListeServeursAdministrables.xml";

struct TypeInfosServeurAdministre {
  String NomTubeNomme;
  String Nom;
  String Descriptif;
  String IdentifiantServiceWindows;
  String CheminCompletExe;
  TypeVersion Version;
  TypePlateforme Plateforme = TypePlateforme::win64;
  String GUID;
};

struct TypeInfosExecutable {
  String CheminCompletExe;
  TypeVersion Version;
  TypePlateforme Plateforme = TypePlateforme::win64;
};

struct TypeInfosServeurs {
  std::vector<TypeInfosExecutable> InfosExecutables;
  std::vector<TypeInfosServeurAdministre> InfosServeursSignales;
};

class TPersistanceInfosServeursAdministres {
public:
  // AFichier: the list's full name; AGroupe: the group the file is given
  // (-1: the process's), so that a console of the group may change it.
  TPersistanceInfosServeursAdministres(IInformationApplication* AInformationApplication, const String& AFichier,
                                       int64_t AGroupe = -1);
  ~TPersistanceInfosServeursAdministres();
  TPersistanceInfosServeursAdministres(const TPersistanceInfosServeursAdministres&) = delete;
  TPersistanceInfosServeursAdministres& operator=(const TPersistanceInfosServeursAdministres&) = delete;

  // The list's name in the folder of the component's versioned data.
  static String NomFichier(IDossierSpecial* ADossierSpecial, const String& AIDComposant);

  // False, with nothing written, when the same entry is already there.
  // AAncienneVersion: the version recorded before, when it differed.
  bool AjouterInfosServeur(const TypeInfosServeurAdministre& AInfos, TypeVersion& AAncienneVersion);
  void MettreAJourVersionInstallation(const String& ACheminCompletExe, const TypeVersion& ANouvelleVersion);
  TypeInfosServeurs GetInfosServeursAdministres();
  // The entry of exactly that identifier; false when there is none.
  bool SupprimerServeur(const String& AIdentifiantServiceWindows);

private:
  TRef<IInformationApplication> FInformationApplication;
  String FFichier;
  int64_t FGroupe;
  std::unique_ptr<TVerrouFichier> FVerrou;
};

// The entries of the list's text, executables that no longer exist left
// out; for the tests and the fuzzer (no file, no lock).
TypeInfosServeurs LireListeServeursAdministres(const String& ATexte);

} // namespace Quorlin
