#include "common/foundation/RecuperateurConfiguration.h"

#include "platform/rtl/Format.h"

#include <filesystem>
#include <system_error>

namespace Quorlin {

namespace detail_recuperateur {

constexpr const char16_t* KExtensionModele = u".mxcfg";

bool EstModele(const std::filesystem::directory_entry& AEntree) {
  std::error_code erreur;
  return !AEntree.is_directory(erreur) && AEntree.path().extension() == ".mxcfg";
}

// "2023_1" or "2023-1": exactly two decimal numbers.
bool VersionDuNom(const String& ANom, TypeVersion& AVersion) {
  std::vector<uint32_t> numeros;
  String partie;
  auto terminer = [&] {
    if (partie.empty() || partie.size() > 9) return false;
    for (char16_t c : partie)
      if (c < u'0' || c > u'9') return false;
    numeros.push_back(static_cast<uint32_t>(StrToInt64(partie)));
    partie.clear();
    return true;
  };
  for (char16_t c : ANom) {
    if (c == u'-' || c == u'_') {
      if (!terminer()) return false;
    } else {
      partie += c;
    }
  }
  if (!terminer() || numeros.size() != 2) return false;
  AVersion = TypeVersion(numeros);
  return true;
}

} // namespace detail_recuperateur

TRecuperateurConfiguration::TRecuperateurConfiguration(IInformationApplication* AInformationApplication,
                                                       IDossierSpecial* ADossierSpecial)
    : FInformationApplication(AInformationApplication), FDossierSpecial(ADossierSpecial) {
  DeplacerAnciensModeles();
}

String TRecuperateurConfiguration::GetRepertoireModeles() {
  try {
    return FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_ApplicationCommun,
                                          ocdCreer | ocdPays, u"Modeles");
  } catch (const std::exception&) {
    return String();
  }
}

String TRecuperateurConfiguration::GetFichierModeleCourant() {
  const String dossier = GetRepertoireModeles();
  if (dossier.empty() || !FInformationApplication) return dossier;
  const TypeVersion v = VersionCommerciale(FInformationApplication->GetVersion());
  return dossier + Format(u"%d_%d%s", {int64_t(v.GetNumeroOuZero(0)), int64_t(v.GetNumeroOuZero(1)),
                                       detail_recuperateur::KExtensionModele});
}

bool TRecuperateurConfiguration::ChercherModeleAnterieur(String& AFichier) {
  const String dossier = GetRepertoireModeles();
  if (dossier.empty()) return false;
  TypeVersion meilleure;
  const TypeVersion reference =
      FInformationApplication ? VersionCommerciale(FInformationApplication->GetVersion()) : TypeVersion();
  bool trouve = false;
  std::error_code erreur;
  for (const auto& entree : std::filesystem::directory_iterator(U8(dossier), erreur)) {
    if (!detail_recuperateur::EstModele(entree)) continue;
    TypeVersion version;
    if (!detail_recuperateur::VersionDuNom(U(entree.path().stem().string()), version)) continue;
    // Never the running version's own model.
    if (version > meilleure && version < reference) {
      meilleure = version;
      AFichier = dossier + U(entree.path().filename().string());
      trouve = true;
    }
  }
  return trouve;
}

void TRecuperateurConfiguration::SauverModele(const TDocumentXml& ADocument) {
  const String fichier = GetFichierModeleCourant();
  // Without a folder, or a version to name the file, nothing is saved
  // (never a file at the root).
  if (fichier.empty() || fichier.back() == u'/') return;
  std::filesystem::create_directories(std::filesystem::path(U8(fichier)).parent_path());
  ADocument.EnregistrerFichier(fichier);
}

TDocumentXml TRecuperateurConfiguration::ChargerModeleAnterieur() {
  String fichier;
  if (!ChercherModeleAnterieur(fichier)) return TDocumentXml();
  try {
    TDocumentXml document = TDocumentXml::DepuisFichier(fichier);
    if (document.Racine() && document.Racine().Nom() == u"ROOT") return document;
  } catch (const std::exception&) {
    // An unreadable model counts as none.
  }
  return TDocumentXml();
}

void TRecuperateurConfiguration::DeplacerAnciensModeles() {
  try {
    const String dossierModeles = GetRepertoireModeles();
    if (dossierModeles.empty()) return;
    const String ancien = FDossierSpecial->CheminDossier(edsDonneesCommunes,
                                                         TypeNiveauDossierSpecial::NDS_Application, 0, String());
    std::error_code erreur;
    for (const auto& entree : std::filesystem::directory_iterator(U8(ancien), erreur)) {
      if (!detail_recuperateur::EstModele(entree)) continue;
      const auto cible = std::filesystem::path(U8(dossierModeles)) / entree.path().filename();
      std::filesystem::rename(entree.path(), cible, erreur);
      if (erreur == std::errc::cross_device_link) {
        // Another volume: copy, then remove the original.
        std::filesystem::copy_file(entree.path(), cible, std::filesystem::copy_options::overwrite_existing, erreur);
        if (!erreur) std::filesystem::remove(entree.path(), erreur);
      }
      if (erreur) return;
    }
  } catch (const std::exception&) {
    // A failed move leaves the old models where they were.
  }
}

} // namespace Quorlin
