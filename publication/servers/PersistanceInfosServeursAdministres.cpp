/*
 * Keeps the shared XML list of installed servers and executables. Each public operation takes the
 * inter-process lock, loads the document with Charger, changes it in memory and saves it with
 * Enregistrer while still holding the lock, so changes by two programs cannot overwrite each
 * other. LireEntrees turns the document into structures and drops entries whose executable is
 * gone; the caller then decides whether to save. A missing or unreadable file counts as an empty
 * list.
 */
#include "publication/servers/PersistanceInfosServeursAdministres.h"

#include "common/foundation/InformationApplication.h"
#include "common/foundation/DossierSpecial.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/systeme/CreationDossiers.h"
#include "platform/systeme/VerrouFichier.h"
#include "platform/xml/DomXml.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_liste_serveurs_administres {

constexpr const char16_t* KRacine = u"ROOT";
constexpr const char16_t* KServeurs = u"SERVEURS";
constexpr const char16_t* KServeur = u"SERVEUR";
constexpr const char16_t* KExecutables = u"EXECUTABLES";
constexpr const char16_t* KExecutable = u"EXECUTABLE";
constexpr const char16_t* KTubeNomme = u"NOMTUBENOMME";
constexpr const char16_t* KNom = u"NOM";
constexpr const char16_t* KDescriptif = u"DESCRIPTIF";
constexpr const char16_t* KIdentifiant = u"IDENTIFIANTSERVICEWINDOWS";
constexpr const char16_t* KChemin = u"CHEMINCOMPLETEXE";
constexpr const char16_t* KPlateforme = u"PLATEFORME";
constexpr const char16_t* KGuid = u"GUID";
// Octal: the owner and the group may write, others may read.
constexpr uint32_t KDroitsListe = 0664;

// Folds ASCII letters and leaves other characters as they are, so "ABC" equals "abc" but accented
// capitals stay distinct. The c < 128 test also keeps std::tolower within the range it is defined
// for.
String Minuscules(String A) {
  std::transform(A.begin(), A.end(), A.begin(), [](char16_t c) { return c < 128 ? char16_t(std::tolower(c)) : c; });
  return A;
}

// Matches the text against each value's NomValeur, whatever the case. An empty or unknown text
// gives 0xFF, which equals no named platform, so AjouterInfosServeur sees such an entry as changed
// when the current platform is a named one.
TypePlateforme PlateformeDeTexte(const String& ATexte) {
  for (size_t i = 0; i < QlNombreValeurs(TypePlateforme{}); ++i)
    if (Minuscules(NomValeur(static_cast<TypePlateforme>(i))) == Minuscules(ATexte)) return static_cast<TypePlateforme>(i);
  // Outside the enumeration: kept as such.
  return static_cast<TypePlateforme>(0xFF);
}

// stat follows links, so a link to a regular file counts as present. A folder, an empty path or a
// failed stat counts as gone.
bool ExecutableExiste(const String& AChemin) {
  struct stat s;
  return !AChemin.empty() && ::stat(ChaineVersUtf8(AChemin).c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The element's direct children of that name, in document order.
std::vector<TNoeudXml> Fils(const TNoeudXml& ANoeud, const char16_t* ANom) {
  // A separate vector, so callers can remove children from ANoeud while they walk the result.
  std::vector<TNoeudXml> fils;
  // A null node gives an empty list, which lets callers chain Premier and Fils without testing
  // that the section exists.
  if (!ANoeud) return fils;
  for (const TNoeudXml& f : ANoeud.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) fils.push_back(f);
  return fils;
}

TNoeudXml Premier(const TNoeudXml& ANoeud, const char16_t* ANom) {
  std::vector<TNoeudXml> fils = Fils(ANoeud, ANom);
  return fils.empty() ? TNoeudXml() : fils.front();
}

String Texte(const TNoeudXml& ANoeud, const char16_t* ANom) {
  TNoeudXml f = Premier(ANoeud, ANom);
  return f ? f.Texte() : String();
}

// A version that does not read does not lose the entry: the value is reset, in case the failed
// read had filled part of it, and the entry keeps a default version.
TypeVersion VersionDe(const TNoeudXml& ANoeud) {
  TypeVersion v;
  try {
    v.DeserialiserDepuisXml(ANoeud);
  } catch (const Exception&) {
    v = TypeVersion();
  }
  return v;
}

// Needs a document with a root, which DocumentDeTexte provides.
TNoeudXml AjouterSection(TDocumentXml& ADocument, const char16_t* ANom) {
  TNoeudXml racine = ADocument.Racine();
  TNoeudXml section = Premier(racine, ANom);
  if (!section) section = TXMLUtils::AjouterNoeudFils(racine, ANom);
  return section;
}

// Reads the document's entries; those whose executable is gone are taken
// out of the document.  True when anything was taken out.
bool LireEntrees(TDocumentXml& ADocument, TypeInfosServeurs& AInfos, bool AElaguer) {
  // AInfos is appended to, not cleared. Removals touch the document in memory alone: the caller
  // saves when this returns true.
  bool elague = false;
  TNoeudXml racine = ADocument.Racine();
  if (!racine) return false;
  TNoeudXml serveurs = Premier(racine, KServeurs);
  for (const TNoeudXml& s : Fils(serveurs, KServeur)) {
    TypeInfosServeurAdministre i;
    i.CheminCompletExe = Texte(s, KChemin);
    // The path is read and tested before the other fields, so an entry that is dropped costs
    // nothing more to read.
    if (AElaguer && !ExecutableExiste(i.CheminCompletExe)) {
      serveurs.RetirerFils(s);
      elague = true;
      continue;
    }
    i.NomTubeNomme = Texte(s, KTubeNomme);
    i.Nom = Texte(s, KNom);
    i.Descriptif = Texte(s, KDescriptif);
    i.IdentifiantServiceWindows = Texte(s, KIdentifiant);
    i.Version = VersionDe(s);
    i.Plateforme = PlateformeDeTexte(Texte(s, KPlateforme));
    i.GUID = Texte(s, KGuid);
    AInfos.InfosServeursSignales.push_back(std::move(i));
  }
  TNoeudXml executables = Premier(racine, KExecutables);
  for (const TNoeudXml& e : Fils(executables, KExecutable)) {
    TypeInfosExecutable i;
    i.CheminCompletExe = Texte(e, KChemin);
    if (AElaguer && !ExecutableExiste(i.CheminCompletExe)) {
      executables.RetirerFils(e);
      elague = true;
      continue;
    }
    i.Version = VersionDe(e);
    i.Plateforme = PlateformeDeTexte(Texte(e, KPlateforme));
    AInfos.InfosExecutables.push_back(std::move(i));
  }
  return elague;
}

// The result has a root in each case: empty text, text that does not parse and a document without
// a root all give a new document with an empty ROOT.
TDocumentXml DocumentDeTexte(const String& ATexte) {
  try {
    if (!ATexte.empty()) {
      TDocumentXml d = TDocumentXml::DepuisTexte(ATexte);
      if (d.Racine()) return d;
    }
  } catch (const Exception&) {
    // An unreadable list starts again empty.
  }
  return TXMLUtils::NouveauDocumentAvecRacine(KRacine);
}

} // namespace detail_liste_serveurs_administres

using namespace detail_liste_serveurs_administres;

// Entries are pruned from a temporary document, so nothing is stored; the text itself does not
// change.
TypeInfosServeurs LireListeServeursAdministres(const String& ATexte) {
  TDocumentXml d = DocumentDeTexte(ATexte);
  TypeInfosServeurs infos;
  LireEntrees(d, infos, true);
  return infos;
}

TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(IInformationApplication* AInformationApplication,
                                                                           const String& AFichier, int64_t AGroupe)
    : FInformationApplication(AInformationApplication), FFichier(AFichier), FGroupe(AGroupe),
      FVerrou(std::make_unique<TVerrouFichier>(AFichier, 0660)) {}

TPersistanceInfosServeursAdministres::~TPersistanceInfosServeursAdministres() = default;

// Adds the separating slash when it is missing: "/data/app" gives
// "/data/app/ListeServeursAdministrables.xml". An empty folder gives the bare file name.
String TPersistanceInfosServeursAdministres::NomFichier(IDossierSpecial* ADossierSpecial, const String& AIDComposant) {
  String dossier = ADossierSpecial->CheminDossierApplication(AIDComposant, 0, TypeNiveauDossierSpecial::NDS_AppliVersionnee,
                                                             ocdCreer, String());
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + NomFichierListeServeursAdministrables;
}

namespace detail_liste_serveurs_administres {

// To be called with the lock held when the result will be saved. A file that cannot be opened
// reads as no bytes, which DocumentDeTexte turns into a new list.
TDocumentXml Charger(const String& AFichier) {
  std::ifstream f(ChaineVersUtf8(AFichier), std::ios::binary);
  const std::string octets{std::istreambuf_iterator<char>(f), {}};
  return DocumentDeTexte(Utf8VersChaine(octets));
}

void Enregistrer(TDocumentXml& ADocument, IInformationApplication* AInformation, const String& AFichier,
                 int64_t AGroupe) {
  // Set before the text is built, so a new application version alone makes the text differ from
  // the file and causes a rewrite.
  if (AInformation) ADocument.Racine().AffecterAttribut(u"VERSION", AInformation->GetVersion().EnChaine(u"."));
  const std::string texte = ChaineVersUtf8(TXMLUtils::DocumentEnChaine(ADocument, true));
  // The list as the file already holds it is not replaced (the start records
  // the controller's version in it at each run): only its rights are set.
  const std::string chemin = ChaineVersUtf8(AFichier);
  std::ifstream f(chemin, std::ios::binary);
  // Byte comparison with the whole file; a file that cannot be opened is never identical, so it is
  // written.
  const bool identique = f.is_open() && std::string{std::istreambuf_iterator<char>(f), {}} == texte;
  if (!identique) RemplacerFichierAtomique(AFichier, texte.data(), texte.size(), KDroitsListe);
  else ::chmod(chemin.c_str(), DroitsCreation(KDroitsListe));
  // Done on each save, rewritten or not, so a file left with another group is corrected. The uid
  // of -1 leaves the owner alone. A refused chown is not an error: the list is saved and keeps its
  // group.
  if (AGroupe >= 0) {
    if (::chown(ChaineVersUtf8(AFichier).c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(AGroupe)) == 0)
      ::chmod(ChaineVersUtf8(AFichier).c_str(), DroitsCreation(KDroitsListe));
  }
}

void AjouterTexte(const TNoeudXml& ANoeud, const char16_t* ANom, const String& ATexte) {
  TXMLUtils::AjouterNoeudTexte(ANoeud, ANom, ATexte);
}

} // namespace detail_liste_serveurs_administres

// Finds entries with the same service identifier: one that is already identical ends the call with
// false, the others are removed and a single new entry is added at the end.
bool TPersistanceInfosServeursAdministres::AjouterInfosServeur(const TypeInfosServeurAdministre& AInfos,
                                                               TypeVersion& AAncienneVersion) {
  TPriseVerrouFichier prise(*FVerrou);
  TDocumentXml d = Charger(FFichier);
  TypeInfosServeurs infos;
  const bool elague = LireEntrees(d, infos, true);
  // The running application's platform takes precedence; AInfos.Plateforme serves when there is no
  // application information.
  const TypePlateforme plateforme =
      FInformationApplication ? FInformationApplication->GetPlateforme() : AInfos.Plateforme;
  TNoeudXml serveurs = AjouterSection(d, KServeurs);
  for (const TypeInfosServeurAdministre& i : infos.InfosServeursSignales) {
    // Case is ignored here, whereas SupprimerServeur wants the exact identifier.
    if (Minuscules(i.IdentifiantServiceWindows) != Minuscules(AInfos.IdentifiantServiceWindows)) continue;
    // The GUID is not compared, so an entry that differs by it alone counts as the same.
    if (i.Nom == AInfos.Nom && i.Descriptif == AInfos.Descriptif && i.NomTubeNomme == AInfos.NomTubeNomme &&
        i.CheminCompletExe == AInfos.CheminCompletExe && i.Version == AInfos.Version && i.Plateforme == plateforme) {
      // Entries pruned by LireEntrees are still saved, although the result is false for the
      // caller's own entry.
      if (elague) Enregistrer(d, FInformationApplication.Get(), FFichier, FGroupe);
      return false;
    }
    // Left untouched when no recorded version differs, so the caller sets its starting value.
    if (i.Version != AInfos.Version) AAncienneVersion = i.Version;
    // Selected in code: the identifier never becomes part of a query.
    for (const TNoeudXml& s : Fils(serveurs, KServeur))
      if (Texte(s, KIdentifiant) == i.IdentifiantServiceWindows) serveurs.RetirerFils(s);
  }
  TNoeudXml s = TXMLUtils::AjouterNoeudFils(serveurs, KServeur);
  AjouterTexte(s, KTubeNomme, AInfos.NomTubeNomme);
  AjouterTexte(s, KNom, AInfos.Nom);
  AjouterTexte(s, KDescriptif, AInfos.Descriptif);
  AjouterTexte(s, KIdentifiant, AInfos.IdentifiantServiceWindows);
  AjouterTexte(s, KChemin, AInfos.CheminCompletExe);
  AInfos.Version.SerialiserDansXml(s);
  AjouterTexte(s, KPlateforme, NomValeur(plateforme));
  AjouterTexte(s, KGuid, AInfos.GUID);
  Enregistrer(d, FInformationApplication.Get(), FFichier, FGroupe);
  return true;
}

// Records the version under EXECUTABLES, then brings the servers that run the same executable in
// line. Paths are compared exactly, and entries of vanished executables are not pruned here.
void TPersistanceInfosServeursAdministres::MettreAJourVersionInstallation(const String& ACheminCompletExe,
                                                                          const TypeVersion& ANouvelleVersion) {
  TPriseVerrouFichier prise(*FVerrou);
  TDocumentXml d = Charger(FFichier);
  const String plateforme = NomValeur(FInformationApplication ? FInformationApplication->GetPlateforme()
                                                              : TypePlateforme::win64);
  TNoeudXml executables = AjouterSection(d, KExecutables);
  // Removing each earlier entry of the path before adding one keeps a single entry per executable.
  for (const TNoeudXml& e : Fils(executables, KExecutable))
    if (Texte(e, KChemin) == ACheminCompletExe) executables.RetirerFils(e);
  TNoeudXml e = TXMLUtils::AjouterNoeudFils(executables, KExecutable);
  AjouterTexte(e, KChemin, ACheminCompletExe);
  AjouterTexte(e, KPlateforme, plateforme);
  ANouvelleVersion.SerialiserDansXml(e);
  for (const TNoeudXml& s : Fils(Premier(d.Racine(), KServeurs), KServeur)) {
    if (Texte(s, KChemin) != ACheminCompletExe) continue;
    ANouvelleVersion.SerialiserDansXml(s);
    // An entry that names no platform stays without one; a named platform is replaced by the
    // current one.
    if (TNoeudXml p = Premier(s, KPlateforme); p && !p.Texte().empty()) TXMLUtils::AffecterTexte(p, plateforme);
  }
  Enregistrer(d, FInformationApplication.Get(), FFichier, FGroupe);
}

// Reading may also write: when entries were pruned, the shortened list is saved under the same
// lock.
TypeInfosServeurs TPersistanceInfosServeursAdministres::GetInfosServeursAdministres() {
  TPriseVerrouFichier prise(*FVerrou);
  TDocumentXml d = Charger(FFichier);
  TypeInfosServeurs infos;
  if (LireEntrees(d, infos, true)) Enregistrer(d, FInformationApplication.Get(), FFichier, FGroupe);
  return infos;
}

bool TPersistanceInfosServeursAdministres::SupprimerServeur(const String& AIdentifiantServiceWindows) {
  TPriseVerrouFichier prise(*FVerrou);
  TDocumentXml d = Charger(FFichier);
  TNoeudXml serveurs = Premier(d.Racine(), KServeurs);
  // Removes the first match and returns at once. With no match the file is not written.
  for (const TNoeudXml& s : Fils(serveurs, KServeur)) {
    if (Texte(s, KIdentifiant) != AIdentifiantServiceWindows) continue;
    serveurs.RetirerFils(s);
    Enregistrer(d, FInformationApplication.Get(), FFichier, FGroupe);
    return true;
  }
  return false;
}

} // namespace Quorlin
