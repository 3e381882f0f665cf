// The recovery of the users, profiles and ruvuveres of a previous release:
// the releases offered (the running one and the three before it, by their
// year), the ".Profils" file that release kept in its data folder, and the
// recovery itself, which the administered side implements.  The user list
// and the ruvuvere-servers page offer it with a combo of years and a
// button.
#pragma once

#include "console/users/affichage/EcrListeUtilisateurs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IInformationApplication;
class TGestionServeurAdministreSignale;
class TDossierSpecial;
class TQLComboBox;

// The base names of the file: the network edition's, the single seat's.
inline constexpr const char16_t* BaseFichierProfilsReseau = u"SrvLicVN";
inline constexpr const char16_t* BaseFichierProfilsMonoposte = u"Ruvuvere";

class TTraitementImportProfilsGUI : public TObjet {
  QL_CLASSE(TTraitementImportProfilsGUI, TObjet)
public:
  // AInformationApplication: the application whose releases are meant.
  explicit TTraitementImportProfilsGUI(IInformationApplication* AInformationApplication);
  ~TTraitementImportProfilsGUI() override;

  virtual bool Executer() = 0;
  virtual bool ImportAutorise() = 0;
  // While the recovery is not allowed: why, and what makes it possible,
  // in the words the greyed command's hint gives; empty when it is.
  virtual String RaisonImportRefuse() { return String(); }

  // The years of the running release and of the three before it, newest
  // first, and the rank of the one proposed (the release just before).
  void VersionsImportProfil(std::vector<String>& AVersions, int32_t& AChoix);
  void RemplirComboBoxVersionImportProfil(TQLComboBox* ACBVersions);
  // The release of that year, searched down from the running one; a year
  // of no release keeps the release chosen before.
  void SetMillesime(const String& AMillesimeVersion);
  // The release's ".Profils" file in that release's data folder.
  String GetCheminFichierProfils();
  // The running release's data folder, where the controller keeps its own
  // users file (with its final "/").
  String GetDossierDonneesCourant();
  // The folder that holds the releases' data folders (the "VERSION …"
  // folders), with its final "/".
  String GetDossierVersions();

  const String& Millesime() const { return FMillesimeVersion; }
  uint32_t Version() const { return FVersion; }
  IInformationApplication* InformationApplication() const { return FInformationApplication.Get(); }

protected:
  String DossierDonneesVersion(uint32_t AVersion);
  // AVersionne: that release's data folder; else the one above it.
  String DossierVersion(uint32_t AVersion, bool AVersionne);
  // The folders of a release are named as on the machine that keeps its
  // files: this one unless a treatment says otherwise.
  virtual void SituerDossiers(TDossierSpecial& /*ADossiers*/) {}

  TRef<IInformationApplication> FInformationApplication;
  String FMillesimeVersion;
  uint32_t FVersion = 0;
};

// The user list's hooks over a treatment (none without one: the list hides
// its recovery panel).  The treatment outlives the list.
TypeRecuperationVersionListeUtilisateurs RecuperationVersionListeUtilisateurs(TTraitementImportProfilsGUI* ATraitement);

// The treatment of an administered controller, made by the factory the
// program sets (the treatment lives above this library); nil without one.
using TypeFabriqueTraitementImportProfils =
    std::function<std::unique_ptr<TTraitementImportProfilsGUI>(TGestionServeurAdministreSignale* AEntite)>;
void DefinirFabriqueTraitementImportProfils(TypeFabriqueTraitementImportProfils AFabrique);
bool EstDefiniFabriqueTraitementImportProfils();
std::unique_ptr<TTraitementImportProfilsGUI> CreerTraitementImportProfils(TGestionServeurAdministreSignale* AEntite);

} // namespace Quorlin
