/*
 * Keeps an application's settings as an XML document in memory and carries it to and from disk
 * under a file lock. Construction resolves the path and loads at once; a missing file or one set
 * aside as unreadable gives an empty ROOT document. Callers then change sections in memory, and
 * the settings file is rewritten by EcrireFichier, which ReInitialiserDocument also ends with.
 * FDateFichier, the fingerprint of the file as last seen, links loading, saving and the optional
 * watch: a different fingerprint on disk means an outside change. The owner's handler is told of
 * such a change after the lock has been released.
 */
#include "common/foundation/PersistanceParametresApplicatif.h"

#include "common/foundation/SurveillantModificationFichier.h"
#include "common/foundation/ServiceQuorlin.h"
#include "foundation/LigneDeCommande.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/LectureJusquALaFin.h"
#include "platform/systeme/CreationDossiers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

QL_RESSOURCE(PersistanceParametresApplicatif, RS_NiveauDejaPourvu, u"Doublons non autorisés")
QL_RESSOURCE(PersistanceParametresApplicatif, RS_ErreurLectureXml, u"Erreur lecture fichier XML")
QL_RESSOURCE(PersistanceParametresApplicatif, RS_RootInvalide, u"root invalide")
QL_RESSOURCE(PersistanceParametresApplicatif, RS_FichierIllisible_SS, u"Fichier de paramètres \"%s\" illisible : %s")

TRef<IPersistanceParametresApplicatif> TListePersistanceParametresApplicatif::Persistance(
    TypeNiveauDossierSpecial ANiveau) {
  // find, not operator[]: a lookup must not create an empty entry, which would make Ajouter refuse
  // that level later.
  auto it = FPersistances.find(ANiveau);
  return it == FPersistances.end() ? TRef<IPersistanceParametresApplicatif>() : it->second;
}

void TListePersistanceParametresApplicatif::Ajouter(IPersistanceParametresApplicatif* APersistance) {
  if (!APersistance) throw EArgumentException(u"APersistance");
  // Held for the call: one handed over fresh and refused is freed on the way
  // out instead of being lost.
  TRef<IPersistanceParametresApplicatif> tenue(APersistance);
  // try_emplace leaves the map untouched when the level is taken, so the first persistence added
  // stays in place.
  if (!FPersistances.try_emplace(tenue->GetNiveauDossierSpecial(), tenue).second)
    throw EListError(Res(RS_NiveauDejaPourvu));
}

namespace detail_persistance_parametres {

constexpr uint32_t KDroitsFichierParametres = 0660;
constexpr mode_t KDroitsDossierParametres = 0770;

// The error_code overload does not raise: when the link cannot be read the result is an empty
// string.
String CheminExecutablePersistance() {
  std::error_code erreur;
  return U(std::filesystem::read_symlink("/proc/self/exe", erreur).string());
}

// Folder (with its separator), stem and extension (with its dot) of a path.
struct TPartiesChemin {
  String Dossier, Nom, Extension;
};

// The dot is looked for after the last slash only, so "/opt/a.b/prog.v2.cfg" gives "/opt/a.b/",
// "prog.v2" and ".cfg". A name whose only dot comes first, like ".xcfg", is all stem with no
// extension. Joining the three parts gives the path back, which the functions building sibling
// names rely on.
TPartiesChemin PartiesCheminPersistance(const String& AChemin) {
  TPartiesChemin p;
  const size_t barre = AChemin.rfind(u'/');
  p.Dossier = barre == String::npos ? String() : AChemin.substr(0, barre + 1);
  const String fichier = barre == String::npos ? AChemin : AChemin.substr(barre + 1);
  const size_t point = fichier.rfind(u'.');
  p.Nom = point == String::npos || point == 0 ? fichier : fichier.substr(0, point);
  p.Extension = point == String::npos || point == 0 ? String() : fichier.substr(point);
  return p;
}

// The whole file; EInOutError when it cannot be opened or read.
TBytes LireOctetsPersistance(const String& AChemin) {
  const std::string nom = U8(AChemin);
  const int fd = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError(Res(RS_FichierIllisible_SS), {AChemin, TexteErreurSysteme(errno)});
  TBytes octets;
  // The error comes back as a value, 0 for success, so the descriptor can be closed before the
  // test on both outcomes.
  const int e = LireJusquALaFin(fd, octets);
  ::close(fd);
  if (e != 0) throw EInOutError(Res(RS_FichierIllisible_SS), {AChemin, TexteErreurSysteme(e)});
  return octets;
}

// The file at AChemin holds exactly AOctets and has the settings' rights.
bool ContenuDejaEnregistre(const String& AChemin, const TBytes& AOctets) {
  const std::string chemin = U8(AChemin);
  struct stat etat {};
  // lstat does not follow links, so a symbolic link fails S_ISREG and counts as different. The
  // cheap checks of type, rights and size come first; the file is read only when all three agree.
  if (::lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode) ||
      (etat.st_mode & 07777) != DroitsCreation(KDroitsFichierParametres) || uint64_t(etat.st_size) != AOctets.size())
    return false;
  try {
    return LireOctetsPersistance(AChemin) == AOctets;
  } catch (const Exception&) {
    return false;  // unreadable: replaced
  }
}

// lstat also finds a dangling link, so a name held by one is treated as taken.
bool ExistePersistance(const String& AChemin) {
  struct stat etat {};
  return ::lstat(U8(AChemin).c_str(), &etat) == 0;
}

// Calls the persistence back when the watched file changed.  Holds it
// without a reference: the persistence owns the watch and ends it first.
class TTraitementModifExternePersistanceApplicatif
    : public TImplemente<TObjetInterfacable, ITraitementSurModificationFichier> {
  QL_CLASSE(TTraitementModifExternePersistanceApplicatif, TObjetInterfacable)
public:
  explicit TTraitementModifExternePersistanceApplicatif(IPersistanceParametresApplicatifPartages* APersistance)
      : FPersistance(APersistance) {}
  void TraiterModification(const String&) override { FPersistance->VerifierModifExterne(); }
  // Watch errors stop here. When a handler is set, EcrireFichier compares the fingerprint itself,
  // so refusing a save does not depend on the watch working.
  void TraiterErreurSurveillance(const String&, const Exception&) override {}

private:
  IPersistanceParametresApplicatifPartages* FPersistance;
};

// With the executable "/usr/bin/outil.bin", an empty path gives "/usr/bin/outil.xcfg" and
// "/srv/cfg/" gives "/srv/cfg/outil.xcfg". Without the final slash, "/srv/cfg" is taken as the
// file itself.
String CheminFichierParametres(const String& AChemin) {
  if (AChemin.empty()) {
    const TPartiesChemin p = PartiesCheminPersistance(CheminExecutablePersistance());
    return p.Dossier + p.Nom + u".xcfg";
  }
  if (AChemin.back() == u'/') return AChemin + PartiesCheminPersistance(CheminExecutablePersistance()).Nom + u".xcfg";
  return AChemin;
}

} // namespace detail_persistance_parametres

using namespace detail_persistance_parametres;

// Members are built in their declaration order, not in the order of this list: FChemin must stay
// declared before FVerrou, which is built from it. A failed load raises out of the constructor, so
// no object exists then.
TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(const String& AChemin,
                                                                   IRecuperateurConfiguration* AFournisseur,
                                                                   const String& ATexteVersion,
                                                                   TypeNiveauDossierSpecial ANiveau)
    : FFournisseurPartage(AFournisseur), FNiveau(ANiveau), FChemin(CheminFichierParametres(AChemin)),
      FTexteVersion(ATexteVersion), FVerrou(FChemin, KDroitsFichierParametres) {
  LireFichier();
}

TPersistanceParametresApplicatif::~TPersistanceParametresApplicatif() {
  try {
    // The watch's callback holds a bare pointer to this object, so the watch must end before the
    // members go. An exception leaving a destructor would end the program, hence the catch of
    // everything.
    SetAvecServiceQuorlinSurveillance(false);
  } catch (...) {
  }
}

TPersistanceParametresApplicatif* TPersistanceParametresApplicatif::Create(IInformationApplication* AInformation,
                                                                           const String& AChemin,
                                                                           IRecuperateurConfiguration* AFournisseur) {
  return Nouveau<TPersistanceParametresApplicatif>(AChemin, AFournisseur, AInformation->GetVersion().EnChaine(u"."));
}

TPersistanceParametresApplicatif* TPersistanceParametresApplicatif::CreateDansDossier(
    IInformationApplication* AInformation, IDossierSpecial* ADossierSpecial, TypeNiveauDossierSpecial ANiveau,
    const String& ASousDossier, IRecuperateurConfiguration* AFournisseur) {
  const String dossier =
      ADossierSpecial->CheminDossier(edsDonneesCommunes, ANiveau, ocdCreer | ocdPays, ASousDossier);
  // The file name is appended as is: the folder must come back with its final separator.
  return Nouveau<TPersistanceParametresApplicatif>(dossier + u"config.xcfg", AFournisseur,
                                                   AInformation->GetVersion().EnChaine(u"."), ANiveau);
}

TPersistanceParametresApplicatif* TPersistanceParametresApplicatif::CreatePourApplication(
    IInformationApplication* AInformation, IDossierSpecial* ADossierSpecial, IRecuperateurConfiguration* AFournisseur) {
  String nom = PartiesCheminPersistance(CheminExecutablePersistance()).Nom;
  String suffixe;
  // An empty suffix counts as none. A null character is refused because paths reach the system as
  // C strings, which would end there and lose the ".xcfg".
  if (TLigneDeCommande::ValeurParam(u"ForcerSuffixeXFCGApp", suffixe) && !suffixe.empty()) {
    // The suffix names a file in that folder, nothing else.
    if (suffixe.find(u'/') != String::npos || suffixe.find(u'\0') != String::npos)
      throw EArgumentException(u"ForcerSuffixeXFCGApp");
    nom += u"_" + suffixe;
  }
  return Nouveau<TPersistanceParametresApplicatif>(ADossierSpecial->GetDossierTravail() + nom + u".xcfg",
                                                   AFournisseur, AInformation->GetVersion().EnChaine(u"."),
                                                   TypeNiveauDossierSpecial::NDS_Application);
}

// tm_year counts from 1900 and tm_mon from 0, hence the additions. Fixed-width fields, largest
// unit first, as in "2024_03_07_09_05_02", make text order follow time order as long as the local
// clock is not set back.
String TPersistanceParametresApplicatif::HorodatageCopie(bool ASecondes) {
  const std::time_t maintenant = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&maintenant, &t);
  char tampon[64];
  if (ASecondes)
    std::snprintf(tampon, sizeof tampon, "%04d_%02d_%02d_%02d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
  else
    std::snprintf(tampon, sizeof tampon, "%04d_%02d_%02d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min);
  return U(tampon);
}

// "/d/config.xcfg" gives "/d/config.corrompu_2024_03_07_09_05_02.xcfg". CopiesCorrompues finds the
// copies again by this same prefix and extension, so the two must change together.
String TPersistanceParametresApplicatif::NomFichierCorrompu(const String& AChemin, StringView AHorodatage) {
  const TPartiesChemin p = PartiesCheminPersistance(AChemin);
  return p.Dossier + p.Nom + u".corrompu_" + String(AHorodatage) + p.Extension;
}

String TPersistanceParametresApplicatif::NomCopieDatee() const {
  const TPartiesChemin p = PartiesCheminPersistance(FChemin);
  return p.Dossier + p.Nom + u"_" + TPersistanceParametresApplicatif::HorodatageCopie(false) + p.Extension;
}

std::vector<String> TPersistanceParametresApplicatif::CopiesCorrompues() const {
  const TPartiesChemin p = PartiesCheminPersistance(FChemin);
  const std::string prefixe = U8(p.Nom + u".corrompu_");
  const std::string extension = U8(p.Extension);
  std::vector<String> copies;
  std::error_code erreur;
  // An empty folder means the current directory. It is listed as ".", but the results keep the
  // relative form of FChemin.
  const std::string dossier = p.Dossier.empty() ? std::string(".") : U8(p.Dossier);
  // With the error_code forms a missing or unreadable folder ends the loop instead of raising.
  for (std::filesystem::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const std::string nom = it->path().filename().string();
    // The strict comparison demands at least one character between prefix and extension. The
    // reports of ".xcfg" copies end with ".xcfg.txt" and so are not taken for copies.
    if (nom.size() > prefixe.size() + extension.size() && nom.compare(0, prefixe.size(), prefixe) == 0 &&
        nom.compare(nom.size() - extension.size(), extension.size(), extension) == 0)
      copies.push_back(p.Dossier + U(nom));
  }
  // Directory order is unspecified; sorting the names puts the timestamps in order.
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::optional<TPersistanceParametresApplicatif::TEmpreinteFichier>
TPersistanceParametresApplicatif::EmpreinteActuelle() const {
  struct stat etat {};
  // stat follows links, so the fingerprint is that of the target. Any failure, not just a missing
  // file, gives nullopt.
  if (::stat(U8(FChemin).c_str(), &etat) != 0) return std::nullopt;
  return TEmpreinteFichier{static_cast<uint64_t>(etat.st_dev), static_cast<uint64_t>(etat.st_ino),
                           static_cast<uint64_t>(etat.st_size),
                           int64_t(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec};
}

// Compares optionals, so a file that appears or vanishes counts as modified, while absent both
// times does not.
bool TPersistanceParametresApplicatif::FichierModifie() {
  const std::optional<TEmpreinteFichier> actuelle = EmpreinteActuelle();
  if (actuelle == FDateFichier) return false;
  // The new state is recorded at once, so one change is reported once. After a refused save, a
  // second EcrireFichier goes through unless the file has changed again.
  FDateFichier = actuelle;
  return true;
}

// Replaces the whole document: nodes taken from the former one are no longer part of what gets
// saved.
void TPersistanceParametresApplicatif::InitialiserDocument() {
  FDocument = TDocumentXml::Nouveau();
  FDocument.DefinirDeclaration(u"1.0", u"UTF-8");
  FDocument.AjouterFils(FDocument.CreerElement(u"ROOT"));
}

void TPersistanceParametresApplicatif::MettreDeCote(const String& ACause) {
  // A later corruption never replaces an earlier copy: both are kept.
  const String horodatage = TPersistanceParametresApplicatif::HorodatageCopie(true);
  String copie = NomFichierCorrompu(FChemin, horodatage);
  // Within one second the names run "..._02", "..._02_2", "..._02_3". The test is needed because
  // rename silently replaces an existing target; the lock held by LireFichier keeps other
  // instances from taking the name in between.
  for (int n = 2; ExistePersistance(copie); ++n)
    copie = NomFichierCorrompu(FChemin, horodatage + u"_" + IntToStr(n));
  if (::rename(U8(FChemin).c_str(), U8(copie).c_str()) != 0)
    throw EInOutError(Res(RS_FichierIllisible_SS), {FChemin, TexteErreurSysteme(errno)});
  try {
    const std::string rapport = U8(ACause);
    RemplacerFichierAtomique(copie + u".txt", rapport.data(), rapport.size(), KDroitsFichierParametres);
  } catch (const Exception&) {
    // The copy is what matters; its report is a courtesy.
  }
}

void TPersistanceParametresApplicatif::CreerDossierFichier() {
  // The lock file lives beside the settings: the folder comes first.
  const TPartiesChemin p = PartiesCheminPersistance(FChemin);
  if (!p.Dossier.empty()) CreerDossiersManquants(p.Dossier, KDroitsDossierParametres);
}

void TPersistanceParametresApplicatif::EffacerTemporairesAbandonnes() {
  // Left by a save whose process died before its rename; every save holds
  // the lock, so under it none of them is in progress.
  const TPartiesChemin p = PartiesCheminPersistance(FChemin);
  const std::string prefixe = U8(p.Nom + p.Extension) + ".~";
  std::error_code erreur;
  const std::string dossier = p.Dossier.empty() ? std::string(".") : U8(p.Dossier);
  for (std::filesystem::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const std::string nom = it->path().filename().string();
    // For "config.xcfg" the prefix is "config.xcfg.~", 13 characters, so only names of exactly 19
    // match. This pattern must follow the temporary names the atomic replace creates.
    if (nom.size() == prefixe.size() + 6 && nom.compare(0, prefixe.size(), prefixe) == 0)
      ::unlink(it->path().c_str());
  }
}

void TPersistanceParametresApplicatif::LireFichier() {
  // From here the earlier content is gone, even if taking the lock or reading raises.
  FDocument = TDocumentXml::Nouveau();
  CreerDossierFichier();
  TPriseVerrouFichier prise(FVerrou, FDelaiVerrouMs);
  EffacerTemporairesAbandonnes();
  // Copies left by earlier runs count too: the flag can be true although the present file is good,
  // until EffacerCorruption.
  FCorrompu = !CopiesCorrompues().empty();
  // Taken before the read: if a program that ignores the lock writes in between, the recorded
  // fingerprint is the older one and the next check sees the change. Taken afterwards, it would
  // hide it.
  const std::optional<TEmpreinteFichier> empreinte = EmpreinteActuelle();
  if (!empreinte) {
    FDateFichier.reset();
    InitialiserDocument();
    return;
  }
  // I/O errors propagate and move nothing: only a content that is not a
  // settings document is set aside.
  const TBytes octets = LireOctetsPersistance(FChemin);
  String cause;
  try {
    FDocument = TDocumentXml::DepuisOctets(octets);
    const TNoeudXml racine = FDocument.Racine();
    // The root's name is compared without regard to case, so "Root" is accepted. The cause is only
    // noted here; the file is moved after the try block.
    if (!racine || AnsiUpperCase(racine.Nom()) != u"ROOT") cause = Res(RS_RootInvalide);
  } catch (const EDomXml& e) {
    cause = Res(RS_ErreurLectureXml) + u" : " + e.Message();
  }
  if (cause.empty()) {
    FDateFichier = empreinte;
    return;
  }
  MettreDeCote(cause);
  // The file has just been renamed away, so "none" is the true state: one created since by another
  // program will show up as a change.
  FDateFichier.reset();
  InitialiserDocument();
  FCorrompu = true;
}

bool TPersistanceParametresApplicatif::EcrireFichier() {
  if (!FDocument.Racine()) InitialiserDocument();
  // The version is stamped before the outcome is known, so the document in memory carries it even
  // when the save is refused.
  FDocument.Racine().AffecterAttribut(u"VERSION", FTexteVersion);
  bool refusee = false;
  CreerDossierFichier();
  {
    TPriseVerrouFichier prise(FVerrou, FDelaiVerrouMs);
    // Without a handler the fingerprint is not consulted, and the save replaces what is on disk.
    if (FTraitementModifExterne && FichierModifie()) {
      refusee = true;
    } else {
      const TBytes octets = FDocument.EnOctets();
      // A file that already holds these bytes, with the settings' rights, is
      // left as it is: the start saves its settings several times, and each
      // replace costs two flushes to the disk.
      if (!ContenuDejaEnregistre(FChemin, octets))
        RemplacerFichierAtomique(FChemin, octets.data(), octets.size(), KDroitsFichierParametres);
      // Recorded under the lock, so that the watch does not take this save for an outside change.
      FDateFichier = EmpreinteActuelle();
      if (FFournisseurPartage) FFournisseurPartage->SauverModele(FDocument);
    }
  }
  if (refusee) {
    // The lock is released by now, so the handler may call LireFichier or EcrireFichier, which
    // take it themselves. The local reference keeps the handler alive even if it replaces itself
    // through SetTraitementModifExterne.
    TRef<ITraitementModifExternePersistanceApplicatif> traitement = FTraitementModifExterne;
    traitement->SurModificationExterne(this, true);
  }
  return !refusee;
}

TypeVersion TPersistanceParametresApplicatif::GetVersion() {
  const TNoeudXml racine = GetNodeRoot();
  const String texte = racine ? racine.Attribut(u"VERSION") : String();
  std::vector<uint32_t> numeros;
  size_t debut = 0;
  // The condition only guards against an empty text, which gives a version without numbers; the
  // break ends the loop. "2.10.3" is cut at 1 and 4, debut going 0, 2, 5, and yields 2, 10, 3.
  while (!texte.empty()) {
    const size_t point = texte.find(u'.', debut);
    const String partie = texte.substr(debut, point == String::npos ? String::npos : point - debut);
    numeros.push_back(static_cast<uint32_t>(StrToInt(partie)));
    if (point == String::npos) break;
    debut = point + 1;
  }
  return TypeVersion(std::move(numeros));
}

TNoeudXml TPersistanceParametresApplicatif::GetNodeRoot() {
  return FDocument ? FDocument.Racine() : TNoeudXml();
}

TNoeudXml TPersistanceParametresApplicatif::GetRacinePartagee() {
  if (!FDocumentPartageDemande && FFournisseurPartage) {
    // Set before the call: the provider is asked once, even if it has no document or raises.
    FDocumentPartageDemande = true;
    FDocumentPartage = FFournisseurPartage->ChargerModeleAnterieur();
  }
  return FDocumentPartage ? FDocumentPartage.Racine() : TNoeudXml();
}

bool TPersistanceParametresApplicatif::AtteindreNoeud(const String& ANom, TNoeudXml& ANoeud, bool& AModele,
                                                      int32_t& AVersion) {
  AModele = false;
  AVersion = 0;
  const TNoeudXml racine = GetNodeRoot();
  ANoeud = racine ? racine.SelectionnerNoeud(ANom) : TNoeudXml();
  if (!ANoeud) {
    // The shared document is asked for only when the file's own document lacks the node. A node
    // found there does not belong to FDocument, so changing it does not change what EcrireFichier
    // saves.
    const TNoeudXml partagee = GetRacinePartagee();
    if (partagee) {
      ANoeud = partagee.SelectionnerNoeud(ANom);
      AModele = bool(ANoeud);
    }
  }
  if (!ANoeud) return false;
  AVersion = StrToIntDef(ANoeud.Attribut(u"VERSION"), 1);
  return true;
}

// Looks only in the file's own document, not in the shared one. ANom serves both as selection
// expression and as the new element's name, so it must be a valid element name whenever a node is
// to be created.
TNoeudXml TPersistanceParametresApplicatif::AjouterNoeud(const String& ANom, int32_t AVersion, bool ARecreer) {
  if (!GetNodeRoot()) InitialiserDocument();
  TNoeudXml racine = GetNodeRoot();
  TNoeudXml noeud = racine.SelectionnerNoeud(ANom);
  if (noeud && ARecreer) {
    // The new section takes the old one's place: a section rewritten with
    // the same content leaves the file's bytes as they were.
    TNoeudXml parent = noeud.Parent();
    // Inserted before the removal because the old node marks the position. The new element starts
    // empty: the old children and attributes are not carried over.
    TNoeudXml nouveau = parent.InsererAvant(FDocument.CreerElement(ANom), noeud);
    parent.RetirerFils(noeud);
    noeud = nouveau;
  }
  if (!noeud) noeud = racine.AjouterFils(FDocument.CreerElement(ANom));
  // With 0 an existing "VERSION" stays as it is, and a new node gets none, which AtteindreNoeud
  // reads as 1.
  if (AVersion != 0) noeud.AffecterAttribut(u"VERSION", IntToStr(AVersion));
  return noeud;
}

void TPersistanceParametresApplicatif::ReInitialiserDocument(bool AConserverAncienFichier) {
  if (AConserverAncienFichier) {
    try {
      // Held for the copy only: the try block ends before EcrireFichier takes the lock again.
      TPriseVerrouFichier prise(FVerrou, FDelaiVerrouMs);
      const String copie = NomCopieDatee();
      // Resets at 09:05:10 and 09:05:50 share one name; the first copy, with the older content, is
      // kept.
      if (!ExistePersistance(copie)) {
        const TBytes octets = LireOctetsPersistance(FChemin);
        RemplacerFichierAtomique(copie, octets.data(), octets.size(), KDroitsFichierParametres);
      }
    } catch (const Exception&) {
      // No file yet or no copy possible: the reset goes on.
    }
  }
  InitialiserDocument();
  // This save can be refused like another: the handler is then told while the document in memory
  // is already empty.
  EcrireFichier();
}

void TPersistanceParametresApplicatif::EffacerCorruption() {
  // LireFichier sets a copy aside and writes its report under this lock, so a deletion cannot fall
  // between the two and leave a report without its copy.
  TPriseVerrouFichier prise(FVerrou, FDelaiVerrouMs);
  for (const String& copie : CopiesCorrompues()) {
    ::unlink(U8(copie).c_str());
    ::unlink(U8(copie + u".txt").c_str());
  }
  FCorrompu = false;
}

void TPersistanceParametresApplicatif::SetAvecServiceQuorlinSurveillance(bool AAvecServiceQuorlin) {
  // FSurveillant doubles as the on/off state, so asking for the present state does nothing.
  if (AAvecServiceQuorlin == bool(FSurveillant)) return;
  if (AAvecServiceQuorlin) {
    TRef<ITraitementSurModificationFichier> traitement(
        Nouveau<TTraitementModifExternePersistanceApplicatif>(this));
    TRef<IServiceQuorlinSurveillantModificationFichier> surveillant(
        Nouveau<TSurveillantModificationFichier>(FChemin, traitement.Get(), KNotificationsEcritureFichier));
    TServicesApplication::Ajouter(surveillant.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                  TypePrioriteServiceQuorlin::psiIndifferent, true);
    // Set last: if creating or registering the service raises, the watch still counts as off.
    FSurveillant = surveillant;
  } else {
    // The member is emptied first, so the watch counts as off whatever the following calls do; the
    // local reference keeps the service alive until it is unregistered.
    TRef<IServiceQuorlinSurveillantModificationFichier> surveillant = std::move(FSurveillant);
    FSurveillant = nullptr;
    // First cuts the callback, which points to this object, then stops the service and takes it
    // off the list.
    surveillant->OublierTraitement();
    surveillant->SetActif(false);
    TServicesApplication::Enlever(surveillant.Get());
  }
}

void TPersistanceParametresApplicatif::VerifierModifExterne() {
  // Without a handler the recorded fingerprint is left alone, so the change can still be reported
  // once one is set.
  if (!FTraitementModifExterne) return;
  bool modifie;
  {
    // The lock keeps the comparison from falling between another instance's replacement of the
    // file and the steps that follow it. It is dropped before the handler runs, as in
    // EcrireFichier.
    TPriseVerrouFichier prise(FVerrou, FDelaiVerrouMs);
    modifie = FichierModifie();
  }
  if (modifie) {
    TRef<ITraitementModifExternePersistanceApplicatif> traitement = FTraitementModifExterne;
    traitement->SurModificationExterne(this, false);
  }
}

} // namespace Quorlin
