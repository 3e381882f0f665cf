#include "operations/journals/AdminServeurJournalEvenement.h"

#include "platform/rtl/Chaine.h"
#include "platform/rtl/FichierAtomique.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailJournalOperations {
bool FichierExiste(const String& AChemin) { return ::access(ChaineVersUtf8(AChemin).c_str(), F_OK) == 0; }
bool SupprimerFichierSiPresent(const String& AChemin) {
  return !FichierExiste(AChemin) || ::unlink(ChaineVersUtf8(AChemin).c_str()) == 0;
}
String NomArchive(int64_t AIndice) { return Format(u"JournalOperations_%d.xml", {AIndice}); }
// The number of "JournalOperations_12.xml": the part after the first "_" of
// the name without extension; -1 when it is not a number.
int64_t NumeroArchive(const String& ANom) {
  String base = ANom;
  const size_t point = base.find_last_of(u'.');
  if (point != String::npos) base.resize(point);
  const size_t souligne = base.find(u'_');
  if (souligne == String::npos) return -1;
  const std::string chiffres = ChaineVersUtf8(base.substr(souligne + 1));
  if (chiffres.empty() || chiffres.size() > 18) return -1;
  int64_t v = 0;
  for (char c : chiffres) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}
TNoeudXml PremierElementFils(const TNoeudXml& AParent, StringView ANom) {
  for (TNoeudXml n = AParent.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement && n.Nom() == ANom) return n;
  return {};
}
std::vector<TNoeudXml> ElementsFils(const TNoeudXml& AParent, StringView ANom) {
  std::vector<TNoeudXml> r;
  for (TNoeudXml n = AParent.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement && (ANom.empty() || n.Nom() == ANom)) r.push_back(n);
  return r;
}
TNoeudXml AjouterElementTexte(const TDocumentXml& ADoc, TNoeudXml AParent, StringView ANom, StringView ATexte) {
  TNoeudXml e = ADoc.CreerElement(ANom);
  e.AjouterFils(ADoc.CreerTexte(ATexte));
  return AParent.AjouterFils(e);
}
// A category as the filter compares it: without "/", "." and '"'.
String CategorieFiltre(const String& ACategorie) {
  String r;
  for (char16_t c : ACategorie)
    if (c != u'/' && c != u'.' && c != u'"') r += c;
  return r;
}
} // namespace DetailJournalOperations

using namespace DetailJournalOperations;

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(const String& ADossier, bool ALectureSeule,
                                                             THorlogeJournal AHorloge)
    : TImplemente(true),
      FDossier(ADossier + u"/JournalOperations"),
      FNomFichier(FDossier + u"/JournalOperations.xml"),
      FLectureSeule(ALectureSeule),
      FHorloge(std::move(AHorloge)) {}

TAdminServeurJournalEvenement* TAdminServeurJournalEvenement::CreerDansDossier(const String& ADossier,
                                                                               const String& AMessageInitial,
                                                                               bool ALectureSeule,
                                                                               THorlogeJournal AHorloge) {
  auto* j = Nouveau<TAdminServeurJournalEvenement>(ADossier, ALectureSeule, std::move(AHorloge));
  try {
    j->Charger();
    if (j->PurgerJournauxPrecedents(NbMaxJournaux)) j->Enregistrer();
  } catch (...) {
    // an unusable folder: events will be lost, the controller still starts
  }
  if (!AMessageInitial.empty()) j->AjouterEvenement({u"HIST"}, 0, AMessageInitial);
  return j;
}

TAdminServeurJournalEvenement* TAdminServeurJournalEvenement::Creer(IDossierSpecial* ADossiersSpeciaux,
                                                                    THorlogeJournal AHorloge) {
  String donnees = ADossiersSpeciaux->GetDossierTravail();
  if (!donnees.empty() && donnees.back() == u'/') donnees.pop_back();
  return CreerDansDossier(donnees + u"/Journaux", {}, false, std::move(AHorloge));
}

String TAdminServeurJournalEvenement::CheminDansDossier(const String& ANom) const { return FDossier + u"/" + ANom; }

void TAdminServeurJournalEvenement::Charger() {
  FDocument = TDocumentXml();
  FNoeudEvenements = TNoeudXml();
  if (FichierExiste(FNomFichier)) {
    bool lisible = false;
    try {
      TDocumentXml doc = TDocumentXml::DepuisFichier(FNomFichier);
      TNoeudXml racine = doc.Racine();
      if (racine && racine.Nom() == u"ROOT") {
        if (TNoeudXml evenements = PremierElementFils(racine, u"EVENTS")) {
          FDocument = doc;
          FNoeudEvenements = evenements;
          lisible = true;
        }
      }
    } catch (...) {
    }
    if (lisible) {
      TNoeudXml precedents = JournauxPrecedents();
      // A journal that lost its list of archives still holds its events:
      // the list starts again empty rather than hiding them.
      if (!precedents)
        precedents = FDocument.Racine().InsererAvant(FDocument.CreerElement(u"JOURNAUXPRECEDENTS"), FNoeudEvenements);
      if (!precedents.ExisteAttribut(u"INDICEMAX")) {
        int64_t indiceMax = 0;
        for (auto& j : ElementsFils(precedents, u"JOURNAL")) indiceMax = std::max(indiceMax, NumeroArchive(j.Texte()));
        precedents.AffecterAttribut(u"INDICEMAX", Format(u"%d", {indiceMax}));
      }
      return;
    }
    if (FLectureSeule) return;
    // Kept for the administrators instead of being overwritten.
    const TSystemTime t = FHorloge.Local(FHorloge.MaintenantUtc());
    const String aCote = CheminDansDossier(Format(
        u"JournalOperations.corrompu_%.4d_%.2d_%.2d_%.2d_%.2d_%.2d.xml",
        {int32_t(t.wYear), int32_t(t.wMonth), int32_t(t.wDay), int32_t(t.wHour), int32_t(t.wMinute), int32_t(t.wSecond)}));
    if (::rename(ChaineVersUtf8(FNomFichier).c_str(), ChaineVersUtf8(aCote).c_str()) != 0)
      throw EOSError(u"Impossible de mettre de côté le journal illisible " + FNomFichier);
  }
  if (FLectureSeule) return;
  FDocument = TDocumentXml::Nouveau();
  FDocument.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml racine = FDocument.AjouterFils(FDocument.CreerElement(u"ROOT"));
  TNoeudXml precedents = racine.AjouterFils(FDocument.CreerElement(u"JOURNAUXPRECEDENTS"));
  precedents.AffecterAttribut(u"INDICEMAX", u"0");
  FNoeudEvenements = racine.AjouterFils(FDocument.CreerElement(u"EVENTS"));
  Enregistrer();
}

void TAdminServeurJournalEvenement::Enregistrer() {
  if (FLectureSeule || !FDocument) return;
  CreerDossierJournal(FDossier);
  const TBytes octets = FDocument.EnOctets();
  RemplacerFichierAtomique(FNomFichier, octets.data(), octets.size(), 0644);
}

TNoeudXml TAdminServeurJournalEvenement::JournauxPrecedents() const {
  if (!FDocument || !FDocument.Racine()) return {};
  return PremierElementFils(FDocument.Racine(), u"JOURNAUXPRECEDENTS");
}

void TAdminServeurJournalEvenement::AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut,
                                                     const String& AMessage) {
  Ajouter(ACategories, AStatut, AMessage, nullptr);
}

void TAdminServeurJournalEvenement::AjouterEvenementObjet(const std::vector<String>& ACategories, int32_t AStatut,
                                                          IEvenementJournal* AEvenement) {
  if (!AEvenement) return;
  String message;
  try {
    message = AEvenement->GetTexteJournal();
  } catch (...) {
    return;  // as any failure while adding: the event is lost
  }
  Ajouter(ACategories, AStatut, message, AEvenement);
}

void TAdminServeurJournalEvenement::Ajouter(const std::vector<String>& ACategories, int32_t AStatut,
                                           const String& AMessage, IEvenementJournal* AEvenement) {
  if (FLectureSeule) return;
  try {
    if (!FDocument) Charger();
    TNoeudXml evenement = FDocument.CreerElement(u"EVENT");
    if (AEvenement) TFSSerialisationXml::SerialiserDansXml(evenement, AEvenement);
    String message = AMessage;
    if (FDecorateur) FDecorateur(evenement, message);
    for (const auto& c : ACategories) AjouterElementTexte(FDocument, evenement, u"CATEGORIE", c);
    AjouterElementTexte(FDocument, evenement, u"STATUT", Format(u"%d", {AStatut}));
    AjouterElementTexte(FDocument, evenement, u"MESSAGE", message);
    const int64_t maintenant = FHorloge.MaintenantUtc();
    AjouterElementTexte(FDocument, evenement, u"DATE",
                        HorodatageIso8601(FHorloge.Local(maintenant), FHorloge.Decalage(maintenant)));
    FNoeudEvenements.AjouterFils(evenement);
    VerifierRotation();
    Enregistrer();
  } catch (...) {
    // the event is lost; the caller is never disturbed
  }
}

bool TAdminServeurJournalEvenement::PurgerJournauxPrecedents(int32_t ABorne) {
  TNoeudXml precedents = JournauxPrecedents();
  if (!precedents || FLectureSeule) return false;
  auto entrees = ElementsFils(precedents, u"JOURNAL");
  bool retire = false;
  for (size_t i = entrees.size(); i-- > 0 && int64_t(i) >= int64_t(ABorne) - 1;) {
    if (!SupprimerFichierSiPresent(CheminDansDossier(entrees[i].Texte()))) break;
    precedents.RetirerFils(entrees[i]);
    retire = true;
  }
  return retire;
}

void TAdminServeurJournalEvenement::VerifierRotation() {
  const auto evenements = ElementsFils(FNoeudEvenements, u"EVENT");
  const size_t n = evenements.size();
  size_t k = FNbEvenementsArchives;
  struct stat st {};
  if (::stat(ChaineVersUtf8(FNomFichier).c_str(), &st) == 0 && st.st_size >= TailleMaxFichier) k = n / 2;
  if (k == 0 || n < 2 * k) return;
  PurgerJournauxPrecedents(NbMaxJournaux - 1);
  TNoeudXml precedents = JournauxPrecedents();
  int64_t i = NumeroArchive(u"_" + precedents.Attribut(u"INDICEMAX"));
  if (i < 0) i = 0;
  do {
    ++i;
  } while (!SupprimerFichierSiPresent(CheminDansDossier(NomArchive(i))));
  // The archive: the k oldest events, no list of previous files.
  TDocumentXml archive = TDocumentXml::Nouveau();
  archive.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml racine = archive.AjouterFils(archive.Importer(FDocument.Racine(), true));
  if (TNoeudXml p = PremierElementFils(racine, u"JOURNAUXPRECEDENTS")) racine.RetirerFils(p);
  TNoeudXml evenementsArchive = PremierElementFils(racine, u"EVENTS");
  const auto copies = ElementsFils(evenementsArchive, u"EVENT");
  for (size_t j = k; j < copies.size(); ++j) evenementsArchive.RetirerFils(copies[j]);
  const TBytes octets = archive.EnOctets();
  CreerDossierJournal(FDossier);
  RemplacerFichierAtomique(CheminDansDossier(NomArchive(i)), octets.data(), octets.size(), 0644);
  precedents.AffecterAttribut(u"INDICEMAX", Format(u"%d", {i}));
  for (size_t j = 0; j < k && j < n; ++j) FNoeudEvenements.RetirerFils(evenements[j]);
  TNoeudXml entree = FDocument.CreerElement(u"JOURNAL");
  entree.AjouterFils(FDocument.CreerTexte(NomArchive(i)));
  if (TNoeudXml premier = precedents.PremierFils()) precedents.InsererAvant(entree, premier);
  else precedents.AjouterFils(entree);
}

bool TAdminServeurJournalEvenement::JournalExiste(int32_t AIndice) const {
  if (AIndice == 0) return true;
  if (AIndice < 0) return false;
  const auto entrees = ElementsFils(JournauxPrecedents(), u"JOURNAL");
  return size_t(AIndice) <= entrees.size() && FichierExiste(CheminDansDossier(entrees[size_t(AIndice) - 1].Texte()));
}

TDocumentXml TAdminServeurJournalEvenement::GetDocumentEvenements(const std::vector<String>& ACategories,
                                                                  int32_t AIndiceJournal) {
  try {
    if (!FDocument) Charger();
    if (!JournauxPrecedents()) return {};
    TDocumentXml source;
    bool precedent = false, suivant = false;
    if (AIndiceJournal == 0) {
      source = FDocument;
      suivant = JournalExiste(1);
    } else {
      if (!JournalExiste(AIndiceJournal)) return {};
      const auto entrees = ElementsFils(JournauxPrecedents(), u"JOURNAL");
      source = TDocumentXml::DepuisFichier(CheminDansDossier(entrees[size_t(AIndiceJournal) - 1].Texte()));
      precedent = JournalExiste(AIndiceJournal - 1);
      suivant = JournalExiste(AIndiceJournal + 1);
    }
    TDocumentXml resultat = TDocumentXml::Nouveau();
    TNoeudXml racine = resultat.AjouterFils(resultat.CreerElement(u"ROOT"));
    AjouterElementTexte(resultat, racine, u"JOURNALPRECEDENT", precedent ? u"true" : u"false");
    AjouterElementTexte(resultat, racine, u"JOURNALSUIVANT", suivant ? u"true" : u"false");
    TNoeudXml evenements = racine.AjouterFils(resultat.CreerElement(u"EVENTS"));
    std::vector<String> filtres;
    for (const auto& c : ACategories) filtres.push_back(CategorieFiltre(c));
    TNoeudXml racineSource = source.Racine();
    if (!racineSource || racineSource.Nom() != u"ROOT") return resultat;
    // The categories are compared as texts, never spliced into a query.
    for (auto& ev : ElementsFils(PremierElementFils(racineSource, u"EVENTS"), u"EVENT")) {
      bool retenu = filtres.empty();
      for (auto& c : ElementsFils(ev, u"CATEGORIE")) {
        if (retenu) break;
        retenu = std::find(filtres.begin(), filtres.end(), c.Texte()) != filtres.end();
      }
      if (retenu) evenements.AjouterFils(resultat.Importer(ev, true));
    }
    return resultat;
  } catch (...) {
    return {};
  }
}

String TAdminServeurJournalEvenement::GetEvenementsXml(const std::vector<String>& ACategories,
                                                       int32_t AIndiceJournal) {
  try {
    TDocumentXml d = GetDocumentEvenements(ACategories, AIndiceJournal);
    return d ? d.Racine().EnTexte() : String();
  } catch (...) {
    return String();
  }
}

} // namespace Quorlin

namespace Quorlin {

TNoeudXml TAdminServeurJournalEvenement::GetEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) {
  FDocumentConsultation = GetDocumentEvenements(ACategories, AIndiceJournal);
  return FDocumentConsultation ? FDocumentConsultation.Racine() : TNoeudXml();
}

String TAdminServeurJournalEvenement::GetExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  if (!FExtracteur) return {};
  return FExtracteur->Extraire(FNomFichier, ADescripteur);
}

TDocumentXml TAdminServeurJournalEvenement::GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  const String texte = GetExtraction(ADescripteur);
  if (texte.empty()) return {};
  try {
    return TDocumentXml::DepuisTexte(texte);
  } catch (...) {
    return {};
  }
}

} // namespace Quorlin
