#include "console/users/affichage/TraitementImportProfils.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "platform/rtl/Format.h"
#include "ui/controls/QLComboBox.h"

namespace Quorlin {

namespace {

// Release numbers 16 to 2016 were never given; numbers from 2017 on are
// their own year.
bool EstNumeroVersion(uint32_t ANumero) { return ANumero > 2016 || ANumero <= 15; }

// The releases whose file name carries the year.
bool NomAvecMillesime(uint32_t AVersion) { return AVersion == 10 || AVersion == 11; }

TypeFabriqueTraitementImportProfils& Fabrique() {
  static TypeFabriqueTraitementImportProfils fabrique;
  return fabrique;
}

} // namespace

TTraitementImportProfilsGUI::TTraitementImportProfilsGUI(IInformationApplication* AInformationApplication)
    : FInformationApplication(AInformationApplication) {}

TTraitementImportProfilsGUI::~TTraitementImportProfilsGUI() = default;

void TTraitementImportProfilsGUI::VersionsImportProfil(std::vector<String>& AVersions, int32_t& AChoix) {
  AVersions.clear();
  AChoix = -1;
  if (!FInformationApplication) return;
  const uint32_t courante = FInformationApplication->GetVersion().VersionMajeure();
  for (uint32_t decalage = 0; decalage < 4 && decalage <= courante; ++decalage)
    AVersions.push_back(FInformationApplication->MillesimeEnChaine(courante - decalage));
  AChoix = AVersions.size() > 1 ? 1 : int32_t(AVersions.size()) - 1;
}

void TTraitementImportProfilsGUI::RemplirComboBoxVersionImportProfil(TQLComboBox* ACBVersions) {
  std::vector<String> versions;
  int32_t choix = -1;
  VersionsImportProfil(versions, choix);
  ACBVersions->ClearItems();
  for (const String& v : versions) ACBVersions->AddItem(v);
  ACBVersions->SetItemIndex(choix);
}

void TTraitementImportProfilsGUI::SetMillesime(const String& AMillesimeVersion) {
  FMillesimeVersion = AMillesimeVersion;
  if (!FInformationApplication) return;
  for (uint32_t n = FInformationApplication->GetVersion().VersionMajeure(); n > 9; --n) {
    if (!EstNumeroVersion(n)) continue;
    if (FInformationApplication->MillesimeEnChaine(n) == AMillesimeVersion) {
      FVersion = n;
      return;
    }
  }
}

String TTraitementImportProfilsGUI::GetCheminFichierProfils() {
  IInformationApplication* info = FInformationApplication.Get();
  if (!info) return String();
  // The controller is the network edition's server, whichever side names it.
  const TypeGenreApplicationQuorlin genre = info->GetGenre();
  const bool reseau =
      genre == TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva || genre == TypeGenreApplicationQuorlin::GAQ_Roduruziva;
  const String base = reseau ? BaseFichierProfilsReseau : BaseFichierProfilsMonoposte;
  const String nom = NomAvecMillesime(FVersion) ? Format(u"%s%s.Profils", {base, FMillesimeVersion})
                                                : Format(u"%s.Profils", {base});
  return DossierDonneesVersion(FVersion) + nom;
}

String TTraitementImportProfilsGUI::GetDossierDonneesCourant() {
  if (!FInformationApplication) return String();
  return DossierDonneesVersion(FInformationApplication->GetVersion().VersionMajeure());
}

String TTraitementImportProfilsGUI::GetDossierVersions() {
  if (!FInformationApplication) return String();
  return DossierVersion(FInformationApplication->GetVersion().VersionMajeure(), false);
}

String TTraitementImportProfilsGUI::DossierDonneesVersion(uint32_t AVersion) { return DossierVersion(AVersion, true); }

String TTraitementImportProfilsGUI::DossierVersion(uint32_t AVersion, bool AVersionne) {
  IInformationApplication* info = FInformationApplication.Get();
  // That release's data folder, named as the controller of that release
  // names its own: the versioned folder of the common data, per country;
  // else the application's folder above the releases' ones.
  TRef<IInformationApplication> release(Nouveau<TInformationApplication>(
      info->GetNom(), info->GetProduit(), info->GetGenre(), TypeVersion{AVersion, 0, 0, 0}, info->GetPlateforme(),
      info->GetPaysDistribution(), uint8_t(0)));
  TRef<TDossierSpecial> dossiers(Nouveau<TDossierSpecial>(release.Get(), nullptr, nullptr));
  SituerDossiers(*dossiers);
  if (!AVersionne)
    return dossiers->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application, 0, String());
  return dossiers->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee, ocdPays,
                                 String());
}

TypeRecuperationVersionListeUtilisateurs RecuperationVersionListeUtilisateurs(TTraitementImportProfilsGUI* ATraitement) {
  TypeRecuperationVersionListeUtilisateurs recuperation;
  if (!ATraitement) return recuperation;
  recuperation.RemplirVersions = [ATraitement](std::vector<String>& AVersions, int32_t& AChoix) {
    ATraitement->VersionsImportProfil(AVersions, AChoix);
  };
  recuperation.ImportAutorise = [ATraitement] { return ATraitement->ImportAutorise(); };
  recuperation.RaisonRefus = [ATraitement] { return ATraitement->RaisonImportRefuse(); };
  recuperation.Executer = [ATraitement](const String& AMillesime) {
    ATraitement->SetMillesime(AMillesime);
    ATraitement->Executer();
  };
  return recuperation;
}

void DefinirFabriqueTraitementImportProfils(TypeFabriqueTraitementImportProfils AFabrique) {
  Fabrique() = std::move(AFabrique);
}

bool EstDefiniFabriqueTraitementImportProfils() { return bool(Fabrique()); }

std::unique_ptr<TTraitementImportProfilsGUI> CreerTraitementImportProfils(TGestionServeurAdministreSignale* AEntite) {
  return Fabrique() ? Fabrique()(AEntite) : nullptr;
}

} // namespace Quorlin
