#include "ui/controls/QLDialogueSystemeFichiers.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/NomFichier.h"
#include "common/foundation/UtilitairesHote.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/Path.h"
#include "ui/base/DocumentConsole.h"
#include "ui/base/UtilitairesFenetres.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace Quorlin {

namespace {

// Up to and with the last "/"; empty without one.
String DossierDuChemin(StringView AChemin) {
  const size_t p = AChemin.rfind(u'/');
  return p == StringView::npos ? String() : String(AChemin.substr(0, p + 1));
}

String NomDuChemin(StringView AChemin) {
  const size_t p = AChemin.rfind(u'/');
  return String(p == StringView::npos ? AChemin : AChemin.substr(p + 1));
}

String SansSeparateurFinal(String AChemin) {
  while (AChemin.size() > 1 && AChemin.back() == u'/') AChemin.pop_back();
  return AChemin;
}

String AvecSeparateurFinal(String AChemin) {
  if (!AChemin.empty() && AChemin.back() != u'/') AChemin += u'/';
  return AChemin;
}

std::filesystem::path CheminFs(StringView AChemin) { return std::filesystem::path(U8(String(AChemin))); }

bool DossierExiste(StringView AChemin) {
  std::error_code e;
  return !AChemin.empty() && std::filesystem::is_directory(CheminFs(AChemin), e);
}

// A file nobody may write, or that we may not write.
bool FichierEnLectureSeule(StringView AChemin) {
  struct stat s {};
  const std::string c = U8(String(AChemin));
  if (::stat(c.c_str(), &s) != 0) return false;
  return (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(c.c_str(), W_OK) != 0;
}

TypeDemandeDialogueFichier DemandeFichier(bool AEnregistrement, StringView ANomFile, const String& AFilter,
                                          const String& AExtension, const String& AInitialRep, const String& ATitre,
                                          const String& ALabelButton, TOpenOptions AOptions) {
  TypeDemandeDialogueFichier d;
  d.Enregistrement = AEnregistrement;
  d.Titre = ATitre;
  d.LibelleBouton = ALabelButton;
  d.Dossier = DossierDuChemin(ANomFile);
  if (d.Dossier.empty()) d.Dossier = AInitialRep;
  d.NomPropose = NomDuChemin(ANomFile);
  d.ExtensionDefaut = AExtension;
  d.Types = TQLDialogueFichiers::TypesDuFiltre(AFilter);
  d.Options = TQLDialogueFichiers::OptionsDialogue(AOptions);
  d.Parent = GetFicheParentePourDialogue(nullptr);
  return d;
}

} // namespace

std::vector<TypeTypeFichierDialogue> TQLDialogueFichiers::TypesDuFiltre(StringView AFilter) {
  std::vector<TypeTypeFichierDialogue> types;
  size_t debut = 0;
  while (debut < AFilter.size()) {
    const size_t barre = AFilter.find(u'|', debut);
    if (barre == StringView::npos) break;  // a name without its mask
    const size_t finMasque = AFilter.find(u'|', barre + 1);
    const size_t fin = finMasque == StringView::npos ? AFilter.size() : finMasque;
    types.push_back({String(AFilter.substr(debut, barre - debut)), String(AFilter.substr(barre + 1, fin - barre - 1))});
    if (finMasque == StringView::npos) break;
    debut = finMasque + 1;
  }
  return types;
}

TFileDialogOptions TQLDialogueFichiers::OptionsDialogue(TOpenOptions AOptions) {
  static const std::pair<TOpenOption, TFileDialogOption> cCorrespondances[] = {
      {TOpenOption::ofOverwritePrompt, TFileDialogOption::fdoOverWritePrompt},
      {TOpenOption::ofNoChangeDir, TFileDialogOption::fdoNoChangeDir},
      {TOpenOption::ofNoValidate, TFileDialogOption::fdoNoValidate},
      {TOpenOption::ofAllowMultiSelect, TFileDialogOption::fdoAllowMultiSelect},
      {TOpenOption::ofExtensionDifferent, TFileDialogOption::fdoStrictFileTypes},
      {TOpenOption::ofPathMustExist, TFileDialogOption::fdoPathMustExist},
      {TOpenOption::ofFileMustExist, TFileDialogOption::fdoFileMustExist},
      {TOpenOption::ofCreatePrompt, TFileDialogOption::fdoCreatePrompt},
      {TOpenOption::ofShareAware, TFileDialogOption::fdoShareAware},
      {TOpenOption::ofNoReadOnlyReturn, TFileDialogOption::fdoNoReadOnlyReturn},
      {TOpenOption::ofNoTestFileCreate, TFileDialogOption::fdoNoTestFileCreate},
      {TOpenOption::ofNoDereferenceLinks, TFileDialogOption::fdoNoDereferenceLinks},
      {TOpenOption::ofDontAddToRecent, TFileDialogOption::fdoDontAddToRecent},
      {TOpenOption::ofForceShowHidden, TFileDialogOption::fdoForceShowHidden},
  };
  TFileDialogOptions o;
  for (const auto& [ouverture, dialogue] : cCorrespondances)
    if (AOptions.Contient(ouverture)) o.Inclure(dialogue);
  return o;
}

bool TQLDialogueFichiers::ChoisirRepertoire(String& ANomPath, const String& ATitre, const String& ALabelButton,
                                            TComponent*, bool AActualiseCurrentDir) {
  TypeDemandeDialogueFichier d;
  d.Titre = ATitre;
  d.LibelleBouton = ALabelButton;
  d.Dossier = ANomPath;
  d.Options = {TFileDialogOption::fdoPickFolders, TFileDialogOption::fdoForceFileSystem,
               TFileDialogOption::fdoPathMustExist};
  d.Parent = GetFicheParentePourDialogue(nullptr);
  std::vector<String> choix;
  if (!ExecuterDialogueFichier(d, choix)) return false;
  ANomPath = AvecSeparateurFinal(choix.front());
  if (AActualiseCurrentDir) {
    std::error_code e;
    std::filesystem::current_path(CheminFs(ANomPath), e);
  }
  return true;
}

bool TQLDialogueFichiers::ChoisirFichier(String& ANomFile, const String& AFilter, const String& AExtension,
                                         const String& AInitialRep, const String& ATitre, const String& ALabelButton,
                                         TOpenOptions AOptions, TComponent*) {
  std::vector<String> choix;
  if (!ExecuterDialogueFichier(
          DemandeFichier(false, ANomFile, AFilter, AExtension, AInitialRep, ATitre, ALabelButton, AOptions), choix))
    return false;
  ANomFile = choix.front();
  return true;
}

bool TQLDialogueFichiers::ChoisirFichiers(std::vector<String>& AFiles, const String& AFilter, const String& AExtension,
                                          const String& AInitialRep, const String& ATitre, const String& ALabelButton,
                                          TOpenOptions AOptions, TComponent*) {
  TypeDemandeDialogueFichier d = DemandeFichier(false, AFiles.empty() ? String() : AFiles.front(), AFilter, AExtension,
                                                AInitialRep, ATitre, ALabelButton, AOptions);
  d.NomPropose.clear();
  std::vector<String> choix;
  if (!ExecuterDialogueFichier(d, choix)) return false;
  AFiles = std::move(choix);
  return true;
}

bool TQLDialogueFichiers::ChoisirFichierPourSauvegarde(String& ANomFile, const String& AFilter,
                                                       const String& AExtension, const String& AInitialRep,
                                                       const String& ATitre, const String& ALabelButton,
                                                       TOpenOptions AOptions, TComponent*) {
  String extension = AExtension;
  if (const size_t point = extension.find(u'.'); point != String::npos) extension.erase(point, 1);
  std::vector<String> choix;
  if (!ExecuterDialogueFichier(
          DemandeFichier(true, ANomFile, AFilter, extension, AInitialRep, ATitre, ALabelButton, AOptions), choix))
    return false;
  ANomFile = choix.front();
  return true;
}

bool TQLDialogueFichiers::CreerRepertoireSiAbsent(String& ANomRepertoire, const String& ATypeFichier) {
  // Each fallback folder is only tried once, so that a service answering
  // the same folder again cannot keep us here.
  std::vector<String> essayes;
  for (;;) {
    if (DossierExiste(ANomRepertoire)) return false;
    if (TDirectory::CreateDirectory(ANomRepertoire)) return true;
    essayes.push_back(SansSeparateurFinal(ANomRepertoire));
    TRef<IDossierSpecial> dossiers = TSingletonDictionnaireExtensions::GetExtension<IDossierSpecial>(false);
    String autre = dossiers ? SansSeparateurFinal(dossiers->CheminDossier(edsDonneesCommunes,
                                                                          TypeNiveauDossierSpecial::NDS_AppliVersionnee,
                                                                          ocdCreer | ocdPays, ATypeFichier))
                            : String();
    if (autre.empty() || std::find(essayes.begin(), essayes.end(), autre) != essayes.end()) {
      ANomRepertoire.clear();
      return false;
    }
    if (!DossierExiste(autre) && !TDirectory::CreateDirectory(autre)) {
      ANomRepertoire.clear();
      return false;
    }
    // The trial folder goes: the loop makes it again, and says so.
    std::error_code e;
    std::filesystem::remove(CheminFs(autre), e);
    ANomRepertoire = autre;
  }
}

bool TQLDialogueFichiers::EnregistrerLeFichierSous(String& ANomRepertoire, String& ANomFichier,
                                                   bool AConfirmationEcrasement, const String& ATypeFichier,
                                                   const String& AExtension) {
  try {
    ANomFichier = NettoyerNomFichier(ANomFichier);
    ANomRepertoire = SansSeparateurFinal(ANomRepertoire);
    const bool cree = CreerRepertoireSiAbsent(ANomRepertoire, ATypeFichier);
    const String filtre = Res(QLDialogueSystemeFichiers_RS_Fichiers) + u" " + AnsiUpperCase(ATypeFichier) + u"|*" +
                          AExtension;
    const String titre = Res(QLDialogueSystemeFichiers_RS_EnregistrerFichiers) + u" *" + AExtension + u" " +
                         Res(QLDialogueSystemeFichiers_RS_Sous) + u" :";
    TOpenOptions options{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};
    if (AConfirmationEcrasement) options.Inclure(TOpenOption::ofOverwritePrompt);
    String nom = ANomFichier;
    String dossierChoisi;
    const bool confirme = ChoisirFichierPourSauvegarde(nom, filtre, ATypeFichier, AvecSeparateurFinal(ANomRepertoire),
                                                       titre, u"", options, nullptr);
    if (confirme) {
      dossierChoisi = SansSeparateurFinal(DossierDuChemin(nom));
      String sansExtension = nom;
      const size_t point = sansExtension.rfind(u'.');
      if (point != String::npos && point > sansExtension.rfind(u'/')) sansExtension.erase(point);
      ANomFichier = sansExtension;
    }
    if (cree && DossierExiste(ANomRepertoire) && !(confirme && dossierChoisi.starts_with(ANomRepertoire))) {
      std::error_code e;
      std::filesystem::remove(CheminFs(ANomRepertoire), e);
    }
    ANomRepertoire = dossierChoisi;
    return confirme;
  } catch (...) {
    return false;
  }
}

bool TQLDialogueFichiers::SupprimerFichierExistant(const String& ANomFichier) {
  std::error_code e;
  const std::filesystem::path chemin = CheminFs(ANomFichier);
  if (ANomFichier.empty() || !std::filesystem::exists(chemin, e)) return false;
  // Links are followed: the file they name goes.
  const std::filesystem::path cible = std::filesystem::canonical(chemin, e);
  if (e) return false;
  return std::filesystem::remove(cible, e) && !e;
}

void TQLDialogueFichiers::OuvertureExplorateur(const String& ARepertoire) { OuvrirCheminLocal(ARepertoire); }

bool TGUIChoixFichierLocal::ChoisirFichierAOuvrir(String& AChemin, int32_t, const String& ATitre,
                                                  const String& ALibelleBouton, const String& ADossierInitial,
                                                  const String& AExtension, const TypeDefinitionsFiltre& AFiltres) {
  // Paths are the real ones here: no network form to expand them to.
  return TQLDialogueFichiers::ChoisirFichier(AChemin, AFiltres.ConstruireChaineFiltre(), AExtension, ADossierInitial,
                                             ATitre, ALibelleBouton, FOptions, nullptr);
}

bool TGUIChoixFichierLocal::FichierUtilisable(const String& AChemin, bool AEnEcriture) {
  if (AChemin.empty()) return false;
  std::error_code e;
  const bool existe = std::filesystem::is_regular_file(CheminFs(AChemin), e);
  if (!AEnEcriture) return existe;
  if (existe && FichierEnLectureSeule(AChemin)) return false;
  const String dossier = DossierDuChemin(AChemin);
  return TFile::DroitReelDEcrireDansRepertoire(dossier.empty() ? String(u".") : dossier);
}

bool TGUIChoixFichierLocal::LireFichier(const String& AChemin, TBytes& AOctets) {
  AOctets.clear();
  if (AChemin.empty()) return false;
  try {
    std::ifstream f(CheminFs(AChemin), std::ios::binary);
    if (!f) return false;
    TBytes octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return false;
    AOctets = std::move(octets);
    return true;
  } catch (...) {
    AOctets.clear();
    return false;
  }
}

bool TGUIChoixFichierLocal::ChoisirFichierAEnregistrer(String& AChemin, int32_t, const String& ATitre,
                                                       const String& ALibelleBouton, const String& ADossierInitial,
                                                       const String& AExtension,
                                                       const TypeDefinitionsFiltre& AFiltres) {
  return TQLDialogueFichiers::ChoisirFichierPourSauvegarde(
      AChemin, AFiltres.ConstruireChaineFiltre(), AExtension, ADossierInitial, ATitre, ALibelleBouton,
      {TOpenOption::ofOverwritePrompt, TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing}, nullptr);
}

bool TGUIChoixFichierLocal::EcrireFichier(const String& AChemin, const TBytes& AOctets) {
  if (AChemin.empty()) return false;
  const String dossier = DossierDuChemin(AChemin);
  if (!dossier.empty() && !TDirectory::CreateDirectory(dossier)) return false;
  try {
    EnregistrerDocumentConsole(AChemin, AOctets.data(), AOctets.size());
  } catch (const Exception&) {
    return false;
  }
  return true;
}

bool TGUIChoixRepertoireLocal::ChoisirRepertoire(String& AChemin, int32_t, const String& ATitre,
                                                 const String& ALibelleBouton) {
  return TQLDialogueFichiers::ChoisirRepertoire(AChemin, ATitre, ALibelleBouton, nullptr, FActualiseCurrentDir);
}

bool TGUIChoixRepertoireLocal::RepertoireUtilisable(const String& AChemin, bool AEnEcriture) {
  if (!DossierExiste(AChemin)) return false;
  return !AEnEcriture || TFile::DroitReelDEcrireDansRepertoire(AChemin);
}

void TGUIChoixRepertoireLocal::OuvrirRepertoire(const String& AChemin) {
  TQLDialogueFichiers::OuvertureExplorateur(DossierDuChemin(AChemin));
}

} // namespace Quorlin
