#include "operations/journals/AdminServeurJournalEvenement.h"

#include "platform/rtl/Chaine.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/SuppressionNoeudXml.h"
#include "platform/xml/TexteElementXml.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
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
// No empty text node: the file reads back as the document that wrote it.
TNoeudXml AjouterElementTexte(const TDocumentXml& ADoc, TNoeudXml AParent, StringView ANom, StringView ATexte) {
  TNoeudXml e = ADoc.CreerElement(ANom);
  if (!ATexte.empty()) e.AjouterFils(ADoc.CreerTexte(ATexte));
  return AParent.AjouterFils(e);
}
// How a whole save ends: an addition rewrites only this tail.
constexpr std::string_view FinEvenements = "</EVENTS></ROOT>\n";
constexpr std::string_view FinEvenementsVides = "<EVENTS/></ROOT>\n";
constexpr std::string_view FinEvenement = "</EVENT>";
// Cuts tried on a torn file: a torn addition holds one event, rarely more.
constexpr int NbCoupuresEssayees = 16;

// The whole file; EFOpenError when it cannot be read.
TBytes LireFichierJournalOperations(const String& AChemin) {
  TFileStream f(AChemin, fmOpenRead);
  TBytes octets(size_t(f.GetSize()));
  f.ReadBuffer(octets.data(), int64_t(octets.size()));
  return octets;
}

// The document when the bytes are a journal ("ROOT" holding "EVENTS"), else
// nil.  The parser takes a zero byte for the end of the text, so a file torn
// into zeros and stale bytes would pass for the journal before them.
TDocumentXml DocumentJournalOperations(const uint8_t* AOctets, size_t ATaille) {
  if (std::find(AOctets, AOctets + ATaille, uint8_t(0)) != AOctets + ATaille) return {};
  try {
    TDocumentXml doc = TDocumentXml::DepuisOctets(AOctets, ATaille);
    TNoeudXml racine = doc.Racine();
    if (racine && racine.Nom() == u"ROOT" && PremierElementFils(racine, u"EVENTS")) return doc;
  } catch (...) {
  }
  return {};
}

// A crash in the middle of an addition leaves the file cut, or completed with
// zeros or stale bytes, after its last complete event: the journal is that
// text up to the end of a complete event, closed again.  A power cut may
// also have kept later additions but not an earlier one, whose place reads
// as zeros: nothing after the first zero byte is trusted.  Nil when no cut
// gives one.  AGarderCopie: the dropped part held the end of an event, so it
// was more than the torn addition, or no event was left.
TDocumentXml RecupererJournalOperationsTronque(const TBytes& AOctets, bool& AGarderCopie) {
  const std::string_view texte(reinterpret_cast<const char*>(AOctets.data()), AOctets.size());
  auto essayer = [&](size_t ACoupure) -> TDocumentXml {
    TBytes coupe(AOctets.begin(), AOctets.begin() + ptrdiff_t(ACoupure));
    coupe.insert(coupe.end(), FinEvenements.begin(), FinEvenements.end());
    TDocumentXml doc = DocumentJournalOperations(coupe.data(), coupe.size());
    if (doc) AGarderCopie = texte.substr(ACoupure).find(FinEvenement) != std::string_view::npos;
    return doc;
  };
  size_t fin = std::min(texte.size(), texte.find('\0'));
  for (int i = 0; i < NbCoupuresEssayees && fin >= FinEvenement.size(); ++i) {
    const size_t p = texte.substr(0, fin).rfind(FinEvenement);
    if (p == std::string_view::npos) break;
    if (TDocumentXml doc = essayer(p + FinEvenement.size())) return doc;
    fin = p + FinEvenement.size() - 1;
  }
  // Torn in its first addition: no event left.
  const size_t ouverture = texte.find("<EVENTS>");
  if (ouverture == std::string_view::npos) return {};
  TDocumentXml doc = essayer(ouverture + 8);
  AGarderCopie = true;
  return doc;
}

// Replaces the end of the file open on AFichier, AAncienneFin, by
// ANouvelleFin; the journal forces it to the disk a moment later.  False,
// with the file as it was, when the file is not ATailleAttendue bytes ending
// with AAncienneFin (someone else wrote it), when it is no longer the
// journal's (replaced or removed since it was opened) or when the writing
// fails.
bool RemplacerFinFichierJournal(int AFichier, int64_t ATailleAttendue, std::string_view AAncienneFin,
                                std::string_view ANouvelleFin) {
  if (ATailleAttendue < int64_t(AAncienneFin.size()) || AFichier < 0) return false;
  const off_t position = off_t(ATailleAttendue) - off_t(AAncienneFin.size());
  auto ecrire = [AFichier](std::string_view AOctets, off_t APosition) {
    while (!AOctets.empty()) {
      const ssize_t n = ::pwrite(AFichier, AOctets.data(), AOctets.size(), APosition);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      AOctets.remove_prefix(size_t(n));
      APosition += n;
    }
    return true;
  };
  bool ok = false;
  struct stat st {};
  std::string lu(AAncienneFin.size(), '\0');
  if (::fstat(AFichier, &st) == 0 && st.st_nlink > 0 && st.st_size == off_t(ATailleAttendue) &&
      ::pread(AFichier, lu.data(), lu.size(), position) == ssize_t(lu.size()) && lu == AAncienneFin) {
    ok = ecrire(ANouvelleFin, position);
    // A failed write (disk full) must not leave a torn file behind it.
    if (!ok && ::ftruncate(AFichier, off_t(ATailleAttendue)) == 0) ecrire(AAncienneFin, position);
  }
  return ok;
}

// Forces the file's data to the disk.  A file missing at that moment is
// not a failure: whoever replaced it forced its own.
bool ForcerFichierJournalOperations(const String& AChemin) {
  const int fd = ::open(ChaineVersUtf8(AChemin).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  const bool ok = ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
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

TAdminServeurJournalEvenement::~TAdminServeurJournalEvenement() {
  FermerFichierAjouts();
  {
    std::lock_guard verrou(FMutexSynchronisation);
    FArretSynchronisation = true;
  }
  FReveilSynchronisation.notify_one();
  if (FThreadSynchronisation.joinable()) FThreadSynchronisation.join();
}

void TAdminServeurJournalEvenement::DemanderSynchronisation() {
  std::lock_guard verrou(FMutexSynchronisation);
  if (FSynchronisationDue) return;
  FSynchronisationDue = true;
  if (FThreadSynchronisation.joinable()) FReveilSynchronisation.notify_one();
  else FThreadSynchronisation = std::thread([this] { ExecuterSynchronisations(); });
}

void TAdminServeurJournalEvenement::ExecuterSynchronisations() {
  std::unique_lock verrou(FMutexSynchronisation);
  for (;;) {
    FReveilSynchronisation.wait(verrou, [this] { return FSynchronisationDue || FArretSynchronisation; });
    FReveilSynchronisation.wait_for(verrou, std::chrono::milliseconds(DelaiSynchronisationMs),
                                    [this] { return FArretSynchronisation; });
    if (FSynchronisationDue) {
      FSynchronisationDue = false;
      verrou.unlock();
      bool ok = false;
      try {
        ok = ForcerFichierJournalOperations(FNomFichier);
      } catch (...) {
      }
      if (!ok) FSynchronisationEchouee = true;
      verrou.lock();
    }
    if (FArretSynchronisation && !FSynchronisationDue) return;
  }
}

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

void TAdminServeurJournalEvenement::FermerFichierAjouts() {
  if (FFichierAjouts >= 0) ::close(FFichierAjouts);
  FFichierAjouts = -1;
}

void TAdminServeurJournalEvenement::Charger() {
  FermerFichierAjouts();
  FDocument = TDocumentXml();
  FNoeudEvenements = TNoeudXml();
  FNbEvenements = 0;
  FTailleFichier = -1;
  if (FichierExiste(FNomFichier)) {
    TBytes octets;
    try {
      octets = LireFichierJournalOperations(FNomFichier);
    } catch (...) {
      // there but unreadable: set aside below
    }
    TDocumentXml doc = DocumentJournalOperations(octets.data(), octets.size());
    bool recupere = false, garderCopie = false;
    if (!doc && !octets.empty()) {
      doc = RecupererJournalOperationsTronque(octets, garderCopie);
      recupere = bool(doc);
    }
    if (doc) {
      FDocument = doc;
      FNoeudEvenements = PremierElementFils(doc.Racine(), u"EVENTS");
      FNbEvenements = ElementsFils(FNoeudEvenements, u"EVENT").size();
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
      if (FLectureSeule) return;
      if (recupere) {
        // More than a torn addition went: the file stays beside for the
        // administrators.
        if (garderCopie)
          RemplacerFichierAtomique(NomMisDeCote(), octets.data(), octets.size(), 0644);
        Enregistrer();
      } else if (FDocument.EnOctets() == octets) {
        FTailleFichier = int64_t(octets.size());
      }
      return;
    }
    if (FLectureSeule) return;
    // Kept for the administrators instead of being overwritten.
    const String aCote = NomMisDeCote();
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
  FNbEvenements = 0;
  Enregistrer();
}

String TAdminServeurJournalEvenement::NomMisDeCote() const {
  const TSystemTime t = FHorloge.Local(FHorloge.MaintenantUtc());
  return CheminDansDossier(Format(
      u"JournalOperations.corrompu_%.4d_%.2d_%.2d_%.2d_%.2d_%.2d.xml",
      {int32_t(t.wYear), int32_t(t.wMonth), int32_t(t.wDay), int32_t(t.wHour), int32_t(t.wMinute), int32_t(t.wSecond)}));
}

void TAdminServeurJournalEvenement::Enregistrer() {
  if (FLectureSeule || !FDocument) return;
  FTailleFichier = -1;
  // The next addition in place goes to the file written here.
  FermerFichierAjouts();
  CreerDossierJournal(FDossier);
  const TBytes octets = FDocument.EnOctets();
  RemplacerFichierAtomique(FNomFichier, octets.data(), octets.size(), 0644);
  FTailleFichier = int64_t(octets.size());
}

bool TAdminServeurJournalEvenement::AjouterEnFinDeFichier(const TNoeudXml& AEvenement, std::string_view ATexteEvenement,
                                                          bool AEvenementsVides) {
  // Only where a whole save would write the same bytes: the file holds this
  // document's last save and the event is the last thing before its tail.
  if (FTailleFichier < 0 || FNoeudEvenements.Suivant() || FDocument.Racine().Suivant()) return false;
  std::string fin = AEvenementsVides ? "<EVENTS>" : "";
  if (ATexteEvenement.empty()) fin += ChaineVersUtf8(AEvenement.EnTexte());
  else fin += ATexteEvenement;
  fin += FinEvenements;
  const int64_t taille = FTailleFichier;
  FTailleFichier = -1;
  const std::string_view ancienneFin = AEvenementsVides ? FinEvenementsVides : FinEvenements;
  // Kept open from one addition to the next: opening it is most of an
  // addition's cost.
  if (FFichierAjouts < 0) FFichierAjouts = ::open(ChaineVersUtf8(FNomFichier).c_str(), O_RDWR | O_CLOEXEC);
  if (!RemplacerFinFichierJournal(FFichierAjouts, taille, ancienneFin, fin)) {
    FermerFichierAjouts();
    return false;
  }
  FTailleFichier = taille - int64_t(ancienneFin.size()) + int64_t(fin.size());
  DemanderSynchronisation();
  return true;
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
  if (FObservateur) {
    try {
      FObservateur(AStatut, AMessage);
    } catch (...) {
      // Whoever watches never costs the journal its event.
    }
  }
  try {
    if (!FDocument) Charger();
    // What could not be forced to the disk goes with a whole save.
    if (FSynchronisationEchouee.exchange(false)) FTailleFichier = -1;
    TNoeudXml evenement = FDocument.CreerElement(u"EVENT");
    if (AEvenement) TFSSerialisationXml::SerialiserDansXml(evenement, AEvenement);
    String message = AMessage;
    if (FDecorateur) FDecorateur(evenement, message);
    const String statut = Format(u"%d", {AStatut});
    const int64_t maintenant = FHorloge.MaintenantUtc();
    const String date = HorodatageIso8601(FHorloge.Local(maintenant), FHorloge.Decalage(maintenant));
    for (const auto& c : ACategories) AjouterElementTexte(FDocument, evenement, u"CATEGORIE", c);
    AjouterElementTexte(FDocument, evenement, u"STATUT", statut);
    AjouterElementTexte(FDocument, evenement, u"MESSAGE", message);
    AjouterElementTexte(FDocument, evenement, u"DATE", date);
    // The event's text for an addition in place, written as the serialiser
    // writes it when the event holds only these elements; an object's
    // members or a decorator's additions are serialised from the node.
    std::string texte;
    if (!AEvenement && !FDecorateur) {
      texte.reserve(256 + 2 * message.size());
      texte += "<EVENT>";
      for (const auto& c : ACategories) AjouterElementTexteXml(texte, "CATEGORIE", c);
      AjouterElementTexteXml(texte, "STATUT", statut);
      AjouterElementTexteXml(texte, "MESSAGE", message);
      AjouterElementTexteXml(texte, "DATE", date);
      texte += "</EVENT>";
    }
    const bool evenementsVides = !FNoeudEvenements.PremierFils();
    FNoeudEvenements.AjouterFils(evenement);
    ++FNbEvenements;
    if (VerifierRotation() || !AjouterEnFinDeFichier(evenement, texte, evenementsVides)) Enregistrer();
    FEtatEcriture.Reussite();
  } catch (const Exception& e) {
    // the event is lost; the caller is never disturbed
    FTailleFichier = -1;
    FEtatEcriture.Echec(FDossier, e.Message());
  } catch (const std::exception& e) {
    FTailleFichier = -1;
    FEtatEcriture.Echec(FDossier, MessageException(e));
  } catch (...) {
    FTailleFichier = -1;
  }
}

bool TAdminServeurJournalEvenement::PurgerJournauxPrecedents(int32_t ABorne) {
  TNoeudXml precedents = JournauxPrecedents();
  if (!precedents || FLectureSeule) return false;
  auto entrees = ElementsFils(precedents, u"JOURNAL");
  // The program's bounds on the folder, beside the journal's own: as many
  // files with the current one, and as many bytes, newest first.  ABorne
  // counts the same way, less the archive a rotation is about to add.
  const TBornesDossierJournal bornes = BornesDossiersJournaux();
  int64_t borne = ABorne;
  if (bornes.NbMaxFichiers != 0 && int64_t(bornes.NbMaxFichiers) < NbMaxJournaux)
    borne -= NbMaxJournaux - int64_t(bornes.NbMaxFichiers);
  const int64_t tailleMax = TailleMaxDossierJournal(0);
  size_t premier = size_t(std::max<int64_t>(borne - 1, 0));
  if (tailleMax > 0) {
    struct stat st {};
    int64_t total = ::stat(ChaineVersUtf8(FNomFichier).c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
    for (size_t i = 0; i < entrees.size() && i < premier; ++i) {
      if (::stat(ChaineVersUtf8(CheminDansDossier(entrees[i].Texte())).c_str(), &st) == 0) total += st.st_size;
      if (total > tailleMax) premier = i;
    }
  }
  bool retire = false;
  for (size_t i = entrees.size(); i-- > premier;) {
    if (!SupprimerFichierSiPresent(CheminDansDossier(entrees[i].Texte()))) break;
    SupprimerFilsXml(precedents, entrees[i]);
    retire = true;
  }
  return retire;
}

bool TAdminServeurJournalEvenement::VerifierRotation() {
  // Counted as they come: walking a thousand events per addition shows in
  // every login.
  const size_t n = FNbEvenements;
  size_t k = FNbEvenementsArchives;
  int64_t taille = FTailleFichier;
  struct stat st {};
  if (taille < 0 && ::stat(ChaineVersUtf8(FNomFichier).c_str(), &st) == 0) taille = st.st_size;
  if (taille >= TailleMaxFichier) k = n / 2;
  if (k == 0 || n < 2 * k) return false;
  const auto evenements = ElementsFils(FNoeudEvenements, u"EVENT");
  PurgerJournauxPrecedents(NbMaxJournaux - 1);
  TNoeudXml precedents = JournauxPrecedents();
  int64_t i = NumeroArchive(u"_" + precedents.Attribut(u"INDICEMAX"));
  if (i < 0) i = 0;
  do {
    ++i;
  } while (!SupprimerFichierSiPresent(CheminDansDossier(NomArchive(i))));
  // The archive: the k oldest events, no list of previous files.  Only what
  // it keeps is copied: the events that stay are half of the document.
  TDocumentXml archive = TDocumentXml::Nouveau();
  archive.DefinirDeclaration(u"1.0", u"UTF-8");
  const TNoeudXml source = FDocument.Racine();
  TNoeudXml racine = archive.AjouterFils(archive.Importer(source, false));
  const TNoeudXml precedentsSource = PremierElementFils(source, u"JOURNAUXPRECEDENTS");
  for (TNoeudXml n = source.PremierFils(); n; n = n.Suivant()) {
    if (n == precedentsSource) continue;
    if (n != FNoeudEvenements) {
      racine.AjouterFils(archive.Importer(n, true));
      continue;
    }
    TNoeudXml evenementsArchive = racine.AjouterFils(archive.Importer(n, false));
    size_t copies = 0;
    for (TNoeudXml e = n.PremierFils(); e; e = e.Suivant()) {
      const bool evenement = e.Genre() == TypeNoeudXml::nxElement && e.Nom() == u"EVENT";
      if (evenement && copies == k) continue;
      if (evenement) ++copies;
      evenementsArchive.AjouterFils(archive.Importer(e, true));
    }
  }
  const TBytes octets = archive.EnOctets();
  CreerDossierJournal(FDossier);
  RemplacerFichierAtomique(CheminDansDossier(NomArchive(i)), octets.data(), octets.size(), 0644);
  precedents.AffecterAttribut(u"INDICEMAX", Format(u"%d", {i}));
  // Freed at once: the document lives as long as the journal, and what it
  // gave up would otherwise stay allocated with it, 500 events per rotation.
  for (size_t j = 0; j < k && j < evenements.size(); ++j) SupprimerFilsXml(FNoeudEvenements, evenements[j]);
  FNbEvenements = ElementsFils(FNoeudEvenements, u"EVENT").size();
  TNoeudXml entree = FDocument.CreerElement(u"JOURNAL");
  entree.AjouterFils(FDocument.CreerTexte(NomArchive(i)));
  if (TNoeudXml premier = precedents.PremierFils()) precedents.InsererAvant(entree, premier);
  else precedents.AjouterFils(entree);
  return true;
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
