/*
 * Keeps the outbox settings, works out its folders and schedules two tasks. The constructor loads
 * the fields through Charger; each setter changes its field, then has Sauver write them all back.
 * The folder getters ask Surcharge first, and some then fall back on a stored path or a default
 * folder. The two ConfigurerTache methods turn the stored numbers into a start date and a period
 * through Planifier. The setters do not touch the tasks, so a new schedule applies only once these
 * methods are called again.
 */
#include "outbox/ConfigurationGestionBaseBBEE.h"

#include "common/foundation/DossiersEcriture.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace Quorlin {

QL_RESSOURCE(ConfigurationGestionBaseBBEE, RS_CreationDossierBBEEImpossible, u"Impossible de créer le répertoire")

namespace ConfigurationGestionBaseBBEEDetail {

// A lone "/" is kept: cut down to an empty string, the root would read as "not set" in the
// getters.
String SansSeparateurFinal(String AChemin) {
  while (AChemin.size() > 1 && AChemin.back() == u'/') AChemin.pop_back();
  return AChemin;
}

// "/data/" and "Base" give "/data/Base"; the root gives "/Base" without a doubled separator, and
// an empty folder gives the bare name.
String JoindreConfigBBEE(const String& ADossier, StringView ANom) {
  String r = SansSeparateurFinal(ADossier);
  if (!r.empty() && r.back() != u'/') r += u'/';
  return r + String(ANom);
}

// Looks at direct children only and returns the first match; the empty node returned otherwise
// tests false in Charger.
TNoeudXml Fils(const TNoeudXml& AParent, StringView ANom) {
  for (const TNoeudXml& f : AParent.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return {};
}

void AjouterTexte(TNoeudXml& AParent, StringView ANom, StringView ATexte) {
  const TDocumentXml document = AParent.Document();
  TNoeudXml e = AParent.AjouterFils(document.CreerElement(ANom));
  e.AjouterFils(document.CreerTexte(ATexte));
}

// A task run every APeriode days on the grid AOrigine + k × APeriode.
void Planifier(ITachePlanifiee* ATache, TDateTime AOrigine, TDateTime APeriode) {
  ATache->SetPeriode(APeriode);
  // The date is set before the task is made active, so that it never starts on an old one.
  ATache->SetDateDebut(
      TConfigurationGestionBaseBBEE::ProchaineExecution(TTachePlanifiee::Maintenant(), AOrigine, APeriode));
  ATache->SetActif(true);
}

} // namespace ConfigurationGestionBaseBBEEDetail

using namespace ConfigurationGestionBaseBBEEDetail;

TConfigurationGestionBaseBBEE::TConfigurationGestionBaseBBEE(IGestionnaireRepertoire* ARepertoires,
                                                             IDossierSpecial* ADossierSpecial,
                                                             IPersistanceParametresApplicatif* AParametres)
    : FRepertoires(ARepertoires), FDossierSpecial(ADossierSpecial), FParametres(AParametres) {
  Charger();
}

void TConfigurationGestionBaseBBEE::Charger() {
  FDecalageEnMinutes = -1;
  if (!FParametres) return;
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (!FParametres->AtteindreNoeud(NoeudConfigurationBaseBBEE, noeud, modele, version) || !noeud || modele) return;
  if (TNoeudXml compactage = Fils(noeud, u"TacheCompactage")) {
    FPeriode = StrToIntDef(compactage.Attribut(u"Periode"), 0);
    FDecalalage = StrToIntDef(compactage.Attribut(u"Decalalage"), 0);
  }
  if (TNoeudXml e = Fils(noeud, u"CheminSauvegarde")) FCheminSauvegarde = e.Texte();
  if (TNoeudXml e = Fils(noeud, u"CheminMonofichierPrecedent")) FCheminMonofichierPrecedent = e.Texte();
  // No element leaves -1, no daily copy; an element whose attribute is missing or unreadable gives
  // 0, a copy at midnight.
  if (TNoeudXml sauvegarde = Fils(noeud, u"TacheSauvegarde"))
    FDecalageEnMinutes = StrToIntDef(sauvegarde.Attribut(u"DecalageEnMinutes"), 0);
}

void TConfigurationGestionBaseBBEE::Sauver() {
  if (!FParametres) return;
  TNoeudXml noeud = FParametres->AjouterNoeud(NoeudConfigurationBaseBBEE, 1, true);
  if (!noeud) return;
  const TDocumentXml document = noeud.Document();
  TNoeudXml compactage = noeud.AjouterFils(document.CreerElement(u"TacheCompactage"));
  compactage.AffecterAttribut(u"Periode", IntToStr(FPeriode));
  compactage.AffecterAttribut(u"Decalalage", IntToStr(FDecalalage));
  if (!FCheminSauvegarde.empty()) AjouterTexte(noeud, u"CheminSauvegarde", FCheminSauvegarde);
  if (!FCheminMonofichierPrecedent.empty())
    AjouterTexte(noeud, u"CheminMonofichierPrecedent", FCheminMonofichierPrecedent);
  // -1 is stored as the absence of the element, which Charger reads back as -1. Empty paths are
  // left out in the same way.
  if (FDecalageEnMinutes != -1) {
    TNoeudXml sauvegarde = noeud.AjouterFils(document.CreerElement(u"TacheSauvegarde"));
    sauvegarde.AffecterAttribut(u"DecalageEnMinutes", IntToStr(FDecalageEnMinutes));
  }
  FParametres->EcrireFichier();
}

// An empty result means "no override", also when there is no directory manager.
String TConfigurationGestionBaseBBEE::Surcharge(const char16_t* ACode) {
  return FRepertoires ? SansSeparateurFinal(FRepertoires->GetChemin(ACode)) : String();
}

void TConfigurationGestionBaseBBEE::CreerDossierPrive(const String& AChemin) {
  namespace fs = std::filesystem;
  if (AChemin.empty()) throw Exception(Res(RS_CreationDossierBBEEImpossible));
  const fs::path chemin(U8(AChemin));
  std::error_code erreur;
  if (fs::is_directory(chemin, erreur)) return;
  // Each folder made here is private; those that existed keep their rights.
  fs::path partiel;
  // "/a/b" is walked as "/", "/a", "/a/b", so each missing parent is made before its child.
  for (const fs::path& element : chemin) {
    partiel /= element;
    if (fs::is_directory(partiel, erreur)) continue;
    if (!fs::create_directory(partiel, erreur) && !fs::is_directory(partiel)) break;
    fs::permissions(partiel, fs::perms::owner_all, fs::perm_options::replace, erreur);
  }
  // Success is judged on the whole path, whatever way the loop ended.
  if (!fs::is_directory(chemin, erreur)) throw Exception(Res(RS_CreationDossierBBEEImpossible));
}

void TConfigurationGestionBaseBBEE::VerifierDossierEcriture(const String& AChemin) {
  // The qualification is needed: an unqualified call would find this method instead of the
  // function of the namespace.
  Quorlin::VerifierDossierEcriture(AChemin, FDossierSpecial->GetDossierTravail(), FParametres.Get());
}

void TConfigurationGestionBaseBBEE::SetCheminSauvegardesNetBase(const String& AChemin) {
  // Checked before the field changes, so a refused folder leaves both the setting and the file as
  // they were.
  if (!AChemin.empty()) VerifierDossierEcriture(AChemin);
  FCheminSauvegarde = AChemin;
  Sauver();
}

String TConfigurationGestionBaseBBEE::GetCheminSauvegardesNetBase() {
  String chemin = Surcharge(CodeRepertoireSauvegardeBEE);
  if (chemin.empty()) chemin = SansSeparateurFinal(FCheminSauvegarde);
  // GetCheminBase also creates the base folder, so this default never lacks its parent.
  if (chemin.empty()) chemin = JoindreConfigBBEE(GetCheminBase(), u"SauvegardesBEE");
  CreerDossierPrive(chemin);
  return chemin;
}

String TConfigurationGestionBaseBBEE::GetCheminSauvegardesNetBaseMillesimePrecedent() {
  return Surcharge(CodeRepertoireSauvegardePrecBEE);
}

String TConfigurationGestionBaseBBEE::GetCheminBase() {
  String chemin = Surcharge(CodeRepertoireBaseBEE);
  if (chemin.empty()) chemin = JoindreConfigBBEE(FDossierSpecial->GetDossierTravail(), u"BaseEmailsEnvoyes");
  CreerDossierPrive(chemin);
  return chemin;
}

String TConfigurationGestionBaseBBEE::GetCheminSauvegardeMonoFichier() {
  return Surcharge(CodeRepertoireSauvegardeMonoBEE);
}

void TConfigurationGestionBaseBBEE::SetCheminMonofichierPrecedent(const String& AChemin) {
  FCheminMonofichierPrecedent = AChemin;
  Sauver();
}

String TConfigurationGestionBaseBBEE::GetCheminSauvegardeMonoFichierMillesimePrecedent() {
  const String chemin = Surcharge(CodeRepertoireSauvegardeMonoPrecBEE);
  return chemin.empty() ? SansSeparateurFinal(FCheminMonofichierPrecedent) : chemin;
}

void TConfigurationGestionBaseBBEE::ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) {
  // A negative period would make the grid run backwards.
  if (APeriode < 0) throw Exception(Res(RS_ArgumentHorsLimitesBBEE));
  FPeriode = APeriode;
  FDecalalage = ADecalage;
  Sauver();
}

void TConfigurationGestionBaseBBEE::ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) {
  if (ADecalageEnMinutes < -1 || ADecalageEnMinutes >= 1440) throw Exception(Res(RS_ArgumentHorsLimitesBBEE));
  FDecalageEnMinutes = ADecalageEnMinutes;
  Sauver();
}

// With an origin of 00:30 and a period of 6 hours, 12:31 gives 18:30, while 12:30 exactly gives
// 12:30 itself.
TDateTime TConfigurationGestionBaseBBEE::ProchaineExecution(TDateTime AMaintenant, TDateTime AOrigine,
                                                            TDateTime APeriode) {
  if (APeriode <= 0) return AMaintenant;
  // Rounded to the millisecond first: 12:30 computed as a fraction of a day
  // must not fall a hair before 12:30 and move a whole period on.
  const double k = std::ceil(std::round((AMaintenant - AOrigine) / APeriode * 86400000.0) / 86400000.0);
  return AOrigine + APeriode * k;
}

void TConfigurationGestionBaseBBEE::ConfigurerTacheCompactage(ITachePlanifiee* ATache) {
  // A period of 6 and an offset of 30 run at 00:30, 06:30, 12:30 and 18:30. The grid is counted
  // from day zero, not from each midnight, so a period that does not divide 24, such as 5, shifts
  // its hours from day to day. With period 0 the offset is ignored.
  if (FPeriode != 0)
    Planifier(ATache, FDecalalage / 1440.0, FPeriode / 24.0);
  else
    Planifier(ATache, 4.0 / 24.0, 1.0);
}

void TConfigurationGestionBaseBBEE::ConfigurerTacheSauvegarde(ITachePlanifiee* ATache) {
  if (FDecalageEnMinutes == -1) {
    ATache->SetActif(false);
    return;
  }
  Planifier(ATache, FDecalageEnMinutes / 1440.0, 1.0);
}

} // namespace Quorlin
