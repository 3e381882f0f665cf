/*
 * Gives a console access to the folders and files of several machines through one relay. A call
 * names a target; Worker checks the caller's right and finds the worker registered under that
 * name, and the call is passed on with its callbacks. The controller's own machine sits under the
 * empty name; other workers come through EnregistrementCible and are dropped when their peer
 * leaves. In the local worker, slow operations run on a thread started by
 * TServiceSystemeFichiers::Lancer, and their result is sent first, then success, or failure alone.
 */
#include "publication/servers/ServiceSystemeFichiersADistance.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "foundation/QLThread.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Format.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "sessions/rights/Droits.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_systeme_fichiers_distant {

// PartagesMemorises and EditerPartage both go by this name; a change hides the shares already
// stored.
constexpr const char16_t* KPartage = u"PARTAGE";
constexpr int32_t KVersionPartages = 1;

std::string U8Chemin(const String& AChemin) { return ChaineVersUtf8(AChemin); }

// Days as a floating number, 25569 being the Unix epoch. A file modified at 129600 s, noon UTC on
// 2 January 1970, gives 25569 + 1.5 = 25570.5. Nanoseconds go into the fraction.
TDateTime DateDeStat(const struct stat& AInfos) {
  return 25569.0 + (static_cast<double>(AInfos.st_mtim.tv_sec) + AInfos.st_mtim.tv_nsec / 1e9) / 86400.0;
}

// The path, or an exception naming it.
String CheminAccepte(const String& AChemin) {
  // Callers must use the returned text for the system calls, so that the path checked is the path
  // used.
  String normalise;
  if (!NormaliserCheminDistant(AChemin, normalise)) throw Exception(Format(Res(RS_CheminRefuse_S), {AChemin}));
  return normalise;
}

// A single component of a folder name.
String NomDossierAccepte(const String& ANom) {
  // Refusing slashes and the two dot names keeps the result directly under the folder it is joined
  // to: "a/b" and ".." raise, "a..b" passes. A null character would cut the name short once it
  // became a C string.
  if (ANom.empty() || ANom == u"." || ANom == u".." || ANom.find(u'/') != String::npos ||
      ANom.find(u'\0') != String::npos)
    throw Exception(Format(Res(RS_NomDossierRefuse_S), {ANom}));
  return ANom;
}

// The root already ends with its slash: "/" and "etc" give "/etc", not "//etc", while "/srv" and
// "data" give "/srv/data".
String Joindre(const String& ADossier, const String& ANom) {
  return ADossier == u"/" ? u"/" + ANom : ADossier + u"/" + ANom;
}

// Each entry of a folder with what lstat says of it; links are never
// followed.  Raises with the system's message when the folder cannot be read.
void ParcourirDossier(const String& ADossier, const std::function<void(const String&, const struct stat&)>& AEntree) {
  const std::string dossier = U8Chemin(ADossier);
  DIR* d = ::opendir(dossier.c_str());
  // errno is read straight after opendir, before another call can change it.
  if (!d) throw Exception(TexteErreurSysteme(errno));
  // Closes the folder also when AEntree throws in the middle of the walk.
  std::unique_ptr<DIR, int (*)(DIR*)> garde(d, &::closedir);
  while (dirent* e = ::readdir(d)) {
    const std::string nom = e->d_name;
    if (nom == "." || nom == "..") continue;
    struct stat infos;
    // Asked relative to the open folder, so it stays the same folder even if its path is renamed
    // during the walk. An entry that vanished since readdir is skipped and does not fail the whole
    // listing.
    if (::fstatat(::dirfd(d), nom.c_str(), &infos, AT_SYMLINK_NOFOLLOW) != 0) continue;
    AEntree(Utf8VersChaine(nom), infos);
  }
}

// Links stand for the reparse points and the entries that are neither
// folders nor files (devices, sockets, pipes) for the system ones: never
// listed.  Dot names are the hidden ones.
bool EntreeVisible(const String& ANom, const struct stat& AInfos, bool ACaches) {
  if (!S_ISDIR(AInfos.st_mode) && !S_ISREG(AInfos.st_mode)) return false;
  // The empty test protects ANom[0].
  return ACaches || ANom.empty() || ANom[0] != u'.';
}

// Tries a real open, which also accounts for access lists and read-only mounts that the mode bits
// do not show. Without O_CREAT and O_TRUNC the file is neither created nor emptied, and nothing is
// written. A link as last component fails because of O_NOFOLLOW.
bool EcritureReellePossibleFichier(const String& AFichier) {
  const int fd = ::open(U8Chemin(AFichier).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool EcritureReellePossibleDossier(const String& ADossier) {
  // mkostemp replaces the six X in place, hence the modifiable string; unlink then uses the name
  // really created. The trial file exists for a moment, so a listing made at that time with hidden
  // entries can show it.
  std::string modele = U8Chemin(Joindre(ADossier, u".quorlin-essai-XXXXXX"));
  const int fd = ::mkostemp(modele.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(modele.c_str());
  return true;
}

} // namespace detail_systeme_fichiers_distant

using namespace detail_systeme_fichiers_distant;

// Works on the text alone and looks nothing up on disk. The path must be absolute. Repeated
// slashes, "." components and a trailing slash disappear: "/a//b/./c/" gives "/a/b/c". ANormalise
// is empty whenever the result is false.
bool NormaliserCheminDistant(const String& AChemin, String& ANormalise) {
  ANormalise.clear();
  if (AChemin.empty() || AChemin[0] != u'/' || AChemin.find(u'\0') != String::npos) return false;
  String resultat;
  size_t debut = 0;
  // The bound is inclusive so that a path ending in a slash yields one last empty component and
  // then stops. For "/a/", of size 3, debut takes 0, 1 and 3, then 4 ends the loop.
  while (debut <= AChemin.size()) {
    size_t fin = AChemin.find(u'/', debut);
    if (fin == String::npos) fin = AChemin.size();
    const String composant = AChemin.substr(debut, fin - debut);
    // Refused, not resolved: "/a/../b" fails even though it would stay below the root.
    if (composant == u"..") return false;
    if (!composant.empty() && composant != u".") resultat += u"/" + composant;
    debut = fin + 1;
  }
  // "/", "//" and "/." leave no component, and stand for the root.
  ANormalise = resultat.empty() ? String(u"/") : resultat;
  return true;
}

// Each filter is matched as an ending, without regard to case: ".txt" becomes "*.txt" and accepts
// "Notes.TXT". An empty filter becomes "*" and accepts each name, while an empty list of filters
// accepts none.
bool NomCorrespondAuxFiltres(const String& ANom, const std::vector<String>& AFiltres) {
  const std::string nom = ChaineVersUtf8(ANom);
  for (const String& filtre : AFiltres)
    if (::fnmatch(("*" + ChaineVersUtf8(filtre)).c_str(), nom.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

// ----------------------------------------------------------------------------
// Slow operations.

namespace detail_systeme_fichiers_distant {

class TThreadSystemeFichiers : public TThread {
  QL_CLASSE(TThreadSystemeFichiers, TThread)
public:
  explicit TThreadSystemeFichiers(std::function<void()> ATravail) : FTravail(std::move(ATravail)) {}
  // Waits here, while FTravail still exists: members are destroyed after this body, and the thread
  // may still be running the function.
  ~TThreadSystemeFichiers() override { WaitFor(); }

protected:
  void Execute() override { FTravail(); }

private:
  std::function<void()> FTravail;
};

} // namespace detail_systeme_fichiers_distant

TServiceSystemeFichiers::TServiceSystemeFichiers(ICallbackStatutOperation* AStatut, std::function<void()> ATravail,
                                                 std::function<void()> AFin)
    : FStatut(AStatut), FFin(std::move(AFin)) {
  Thread = std::make_unique<TThreadSystemeFichiers>(std::move(ATravail));
}

// ATravail runs on the new thread; AFin is kept for TraitementFin, which runs it if the work
// raised nothing. The two share no state except what their captures hold, so a result passes
// through a shared pointer captured by both.
void TServiceSystemeFichiers::Lancer(ICallbackStatutOperation* AStatut, std::function<void()> ATravail,
                                     std::function<void()> AFin) {
  TRef<TServiceSystemeFichiers> service(Nouveau<TServiceSystemeFichiers>(AStatut, std::move(ATravail), std::move(AFin)));
  service->Thread->Start();
  service->SurveillerFinThread();
}

void TServiceSystemeFichiers::TraitementFin() {
  // An exception that left the work is rethrown here just to get its message. It goes to the
  // status callback, and FFin is not run, so the caller receives no result and no success.
  if (std::exception_ptr erreur = Thread->GetExceptionNonGeree(true, false)) {
    String message;
    try {
      std::rethrow_exception(erreur);
    } catch (const Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = MessageException(e);
    }
    if (FStatut) FStatut->SignalerEchec(message);
    return;
  }
  FFin();
}

// ----------------------------------------------------------------------------
// The local worker.

namespace detail_systeme_fichiers_distant {

// The end of a slow operation that succeeded: its result, then the success.
template <class TRappel, class TResultat>
std::function<void()> RendreResultat(TRef<TRappel> ARappel, TRef<ICallbackStatutOperation> AStatut,
                                     std::shared_ptr<TResultat> AResultat) {
  // Captures by value, so the callbacks and the result stay alive until the operation ends, after
  // the method that started it has returned. The result must go before the success, which closes
  // the operation for the caller.
  return [=] {
    if (ARappel) ARappel->Invoke(*AResultat);
    if (AStatut) AStatut->SignalerSucces();
  };
}

} // namespace detail_systeme_fichiers_distant

TCallbackWorkerServiceSystemeFichiersADistance::TCallbackWorkerServiceSystemeFichiersADistance(
    IPersistanceParametresApplicatif* APersistance, int64_t ATailleMaxFichier)
    : FPersistance(APersistance), FTailleMaxFichier(ATailleMaxFichier) {}

// Yields an empty list without storage, without the section or when the section comes from a
// model. The first field of each share is left empty, the second holds its text.
TDisqueOuPartageDynArray TCallbackWorkerServiceSystemeFichiersADistance::PartagesMemorises() {
  TDisqueOuPartageDynArray partages;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // Only this machine's own list: a shared model's shares are not ours.
  if (!FPersistance || !FPersistance->AtteindreNoeud(NomSectionPartagesReseaux, section, modele, version) || modele)
    return partages;
  for (const TNoeudXml& f : section.Fils())
    if (f.Nom() == KPartage) partages.push_back({String(), f.Texte()});
  return partages;
}

// Answers on the calling thread, before it returns, unlike the operations that go through Lancer.
void TCallbackWorkerServiceSystemeFichiersADistance::GetInfosServeur(ICallbackInfoServeur* ACallback,
                                                                    ICallbackStatutOperation* ACallbackAttente) {
  TypeInfosServeur infos;
  // An account without a passwd entry gives a null pointer; the user name then stays empty.
  if (passwd* p = ::getpwuid(::geteuid())) infos.NomUtilisateur = Utf8VersChaine(p->pw_name);
  char texte[256] = {};
  // Linux reports "(none)" when no domain is set; that text must not end up in the machine name.
  // Passing one byte less than the size keeps a final zero in the buffer.
  if (::getdomainname(texte, sizeof texte - 1) == 0 && std::strcmp(texte, "(none)") != 0)
    infos.NomDomaine = Utf8VersChaine(texte);
  // Clears what getdomainname left, so that the host name is terminated even if it fills the space
  // given.
  std::memset(texte, 0, sizeof texte);
  if (::gethostname(texte, sizeof texte - 1) == 0) infos.NomMachineServeur = Utf8VersChaine(texte);
  // Host "srv" with domain "corp" becomes "srv.corp".
  if (!infos.NomDomaine.empty()) infos.NomMachineServeur += u"." + infos.NomDomaine;
  // The fixed drives: the mounts of block devices, in the system's order.
  std::ifstream montages("/proc/self/mounts");
  std::string peripherique, point;
  std::string reste;
  // Takes the first two fields of a line, device and mount point, then getline consumes the rest
  // so that the next turn starts on a new line.
  while (montages >> peripherique >> point && std::getline(montages, reste)) {
    struct stat s;
    // The prefix test comes first and spares a stat for names such as "tmpfs" or "proc". A device
    // mounted at two points is listed twice, once per point.
    if (peripherique.rfind("/dev/", 0) != 0 || ::stat(peripherique.c_str(), &s) != 0 || !S_ISBLK(s.st_mode)) continue;
    const String chemin = Utf8VersChaine(point);
    infos.DisquesLocaux.push_back({chemin, chemin});
  }
  infos.PartagesMemorises = PartagesMemorises();
  infos.DossierDonneesCommunes = DossierDonneesCommunesProcessus();
  infos.Instance = InstanceProcessus();
  if (ACallback) ACallback->Invoke(infos);
  if (ACallbackAttente) ACallbackAttente->SignalerSucces();
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetPartageMemorises(ICallbackPartageMemorises* ACallback,
                                                                        ICallbackStatutOperation* ACallbackAttente) {
  if (ACallback) ACallback->Invoke(PartagesMemorises());
  if (ACallbackAttente) ACallbackAttente->SignalerSucces();
}

void TCallbackWorkerServiceSystemeFichiersADistance::TestAccesChemin(const String& AChemin, bool ACheminEstUnFichier,
                                                                    bool AVerifierDroitEcrire,
                                                                    ICallbackAccesChemin* ACallback,
                                                                    ICallbackStatutOperation* ACallbackAttente) {
  // Starts at false, so each early return in the work means "not accessible".
  auto accessible = std::make_shared<bool>(false);
  // The raw callback pointers are put in TRef before Lancer, because the end of the work comes
  // after this method has returned.
  TRef<ICallbackAccesChemin> rappel(ACallback);
  TRef<ICallbackStatutOperation> statut(ACallbackAttente);
  TServiceSystemeFichiers::Lancer(
      ACallbackAttente,
      [=] {
        String chemin;
        // A refused path is an answer here, not an error: the caller gets false followed by
        // success, where the listing operations raise and signal a failure.
        if (AChemin.empty() || !NormaliserCheminDistant(AChemin, chemin)) return;
        struct stat s;
        // lstat does not follow the last component, so a link is neither a file nor a folder here
        // and gives false, as in the listings, which leave links out.
        if (::lstat(U8Chemin(chemin).c_str(), &s) != 0) return;
        if (ACheminEstUnFichier) {
          *accessible = S_ISREG(s.st_mode) && (!AVerifierDroitEcrire || EcritureReellePossibleFichier(chemin));
        } else {
          *accessible = S_ISDIR(s.st_mode) && (!AVerifierDroitEcrire || EcritureReellePossibleDossier(chemin));
        }
      },
      RendreResultat(rappel, statut, accessible));
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetRepertoiresFils(const String& ARepertoirePere,
                                                                       bool AFichiersCaches,
                                                                       ICallbackListeRepertoire* ACallback,
                                                                       ICallbackStatutOperation* ACallbackAttente) {
  auto fils = std::make_shared<std::vector<String>>();
  TRef<ICallbackListeRepertoire> rappel(ACallback);
  TRef<ICallbackStatutOperation> statut(ACallbackAttente);
  TServiceSystemeFichiers::Lancer(
      ACallbackAttente,
      [=] {
        const String pere = CheminAccepte(ARepertoirePere);
        // Returns full paths, built on the normalised parent, whereas GetRepertoiresEtFichiers
        // returns bare names. The order is that of readdir, unsorted.
        ParcourirDossier(pere, [&](const String& ANom, const struct stat& AInfos) {
          if (S_ISDIR(AInfos.st_mode) && EntreeVisible(ANom, AInfos, AFichiersCaches))
            fils->push_back(Joindre(pere, ANom));
        });
      },
      RendreResultat(rappel, statut, fils));
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetRepertoiresEtFichiers(
    const String& ARepertoirePere, const std::vector<String>& AFiltres, bool AFichiersCaches,
    ICallbackListeRepertoiresEtFichiers* ACallback, ICallbackStatutOperation* ACallbackAttente) {
  auto entrees = std::make_shared<TFichierOuRepertoireDynArray>();
  TRef<ICallbackListeRepertoiresEtFichiers> rappel(ACallback);
  TRef<ICallbackStatutOperation> statut(ACallbackAttente);
  TServiceSystemeFichiers::Lancer(
      ACallbackAttente,
      [=] {
        const String pere = CheminAccepte(ARepertoirePere);
        ParcourirDossier(pere, [&](const String& ANom, const struct stat& AInfos) {
          if (!EntreeVisible(ANom, AInfos, AFichiersCaches)) return;
          const bool fichier = S_ISREG(AInfos.st_mode);
          // Filters apply to files; folders pass whatever their name, so the user can still move
          // down into them.
          if (fichier && !NomCorrespondAuxFiltres(ANom, AFiltres)) return;
          // A folder's size is given as 0, not the size the system records for the folder itself.
          entrees->push_back({fichier, ANom, fichier ? static_cast<int64_t>(AInfos.st_size) : 0, DateDeStat(AInfos)});
        });
      },
      RendreResultat(rappel, statut, entrees));
}

// Runs on the calling thread. Both names are checked before the disk is touched.
void TCallbackWorkerServiceSystemeFichiersADistance::CreerDossier(const String& ADossierPere,
                                                                 const String& ANouveauRepertoire,
                                                                 ICallbackStatutOperation* ACallback) {
  try {
    const String chemin = Joindre(CheminAccepte(ADossierPere), NomDossierAccepte(ANouveauRepertoire));
    std::error_code erreur;
    // Also creates missing parents, and a folder that already exists is not an error. The
    // error_code form is used so that a failure becomes an Exception with the system's text, which
    // the handler below catches.
    std::filesystem::create_directories(U8Chemin(chemin), erreur);
    if (erreur) throw Exception(TexteErreurSysteme(erreur));
  } catch (const Exception& e) {
    if (ACallback) ACallback->SignalerEchec(e.Message());
    return;
  }
  if (ACallback) ACallback->SignalerSucces();
}

// Both names are single components under the same parent, so a rename cannot move the folder
// elsewhere. The call itself does not check that the entry is a folder.
void TCallbackWorkerServiceSystemeFichiersADistance::RenommerDossier(const String& ADossierPere,
                                                                    const String& AAncienNom, const String& ANouveauNom,
                                                                    ICallbackStatutOperation* ACallback) {
  try {
    const String pere = CheminAccepte(ADossierPere);
    const String ancien = Joindre(pere, NomDossierAccepte(AAncienNom));
    const String nouveau = Joindre(pere, NomDossierAccepte(ANouveauNom));
    if (::rename(U8Chemin(ancien).c_str(), U8Chemin(nouveau).c_str()) != 0) throw Exception(TexteErreurSysteme(errno));
  } catch (const Exception& e) {
    if (ACallback) ACallback->SignalerEchec(e.Message());
    return;
  }
  if (ACallback) ACallback->SignalerSucces();
}

// Removes the share if it is present, then adds it when APartage is true. Adding one that is
// already there therefore gives no duplicate but moves it to the end; with APartage false this is
// a plain removal.
void TCallbackWorkerServiceSystemeFichiersADistance::EditerPartage(const String& ANomPartage, bool APartage,
                                                                  ICallbackStatutOperation* ACallback) {
  try {
    if (FPersistance) {
      TNoeudXml section = FPersistance->AjouterNoeud(NomSectionPartagesReseaux, KVersionPartages, false);
      // Compared in code: the share's text never becomes part of a query.
      for (const TNoeudXml& f : section.Fils())
        if (f.Nom() == KPartage && f.Texte() == ANomPartage) {
          // The loop stops right after the removal, because the children it walks have just
          // changed.
          section.RetirerFils(f);
          break;
        }
      if (APartage) TXMLUtils::AjouterNoeudTexte(section, KPartage, ANomPartage);
      FPersistance->EcrireFichier();
    }
  } catch (const Exception& e) {
    if (ACallback) ACallback->SignalerEchec(e.Message());
    return;
  }
  if (ACallback) ACallback->SignalerSucces();
}

void TCallbackWorkerServiceSystemeFichiersADistance::RecupererContenuFichier(
    const String& AChemin, ICallbackContenuFichier* ACallback, ICallbackStatutOperation* ACallbackAttente) {
  auto contenu = std::make_shared<TBytes>();
  TRef<ICallbackContenuFichier> rappel(ACallback);
  TRef<ICallbackStatutOperation> statut(ACallbackAttente);
  // Copied to a local so that the lambda does not capture this: the thread may outlast the worker
  // object.
  const int64_t tailleMax = FTailleMaxFichier;
  TServiceSystemeFichiers::Lancer(
      ACallbackAttente,
      [=] {
        const String chemin = CheminAccepte(AChemin);
        // The last component is never followed: a link is not a file.
        const int fd = ::open(U8Chemin(chemin).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) throw Exception(TexteErreurSysteme(errno));
        // Closes the descriptor on each way out, the exceptions below included.
        std::unique_ptr<int, void (*)(int*)> garde(new int(fd), [](int* A) {
          ::close(*A);
          delete A;
        });
        struct stat s;
        // Asks the open descriptor, not the path, so the type and size belong to the very file
        // that is read, even if the path is replaced meanwhile.
        if (::fstat(fd, &s) != 0) throw Exception(TexteErreurSysteme(errno));
        if (!S_ISREG(s.st_mode)) throw Exception(TexteErreurSysteme(EISDIR));
        // Checked before the buffer is allocated, so a huge file costs no memory. A file of
        // exactly the maximum size is accepted.
        if (s.st_size > tailleMax) throw Exception(Format(Res(RS_FichierTropGrand_D), {tailleMax}));
        contenu->resize(static_cast<size_t>(s.st_size));
        size_t lus = 0;
        // read may return less than asked, so the loop goes on from lus. With 10 bytes expected
        // and reads of 6 then 4, lus goes 0, 6, 10 and the loop ends. Bytes added after fstat are
        // not read.
        while (lus < contenu->size()) {
          const ssize_t n = ::read(fd, contenu->data() + lus, contenu->size() - lus);
          // Interrupted by a signal before any byte was read: simply tried again.
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) throw Exception(TexteErreurSysteme(errno));
          // The file became shorter since fstat; the final resize then cuts the buffer to what was
          // really read.
          if (n == 0) break;
          lus += static_cast<size_t>(n);
        }
        contenu->resize(lus);
      },
      RendreResultat(rappel, statut, contenu));
}

// The path and the size are checked on the calling thread, so a refusal is signalled before a
// thread is started or the content copied. The root is refused as well, since it cannot be a file.
void TCallbackWorkerServiceSystemeFichiersADistance::EnregistrerContenuFichier(const String& AChemin,
                                                                              const TBytes& AContenu,
                                                                              ICallbackStatutOperation* ACallback) {
  String chemin;
  if (!NormaliserCheminDistant(AChemin, chemin) || chemin == u"/") {
    if (ACallback) ACallback->SignalerEchec(Format(Res(RS_CheminRefuse_S), {AChemin}));
    return;
  }
  if (static_cast<int64_t>(AContenu.size()) > FTailleMaxFichier) {
    if (ACallback) ACallback->SignalerEchec(Format(Res(RS_FichierTropGrand_D), {FTailleMaxFichier}));
    return;
  }
  auto enregistre = std::make_shared<bool>(false);
  // AContenu is a reference that may end with this call, so the thread works on its own copy.
  auto contenu = std::make_shared<TBytes>(AContenu);
  TRef<ICallbackStatutOperation> statut(ACallback);
  TServiceSystemeFichiers::Lancer(
      ACallback,
      [=] {
        try {
          const std::filesystem::path cible(U8Chemin(chemin));
          std::error_code erreur;
          std::filesystem::create_directories(cible.parent_path(), erreur);
          // Leaves enregistre at false. Like an Exception from the write, this leads to the
          // general message of the end function, not to the system's text.
          if (erreur) return;
          // The old file or the new one, whatever happens during the write.
          RemplacerFichierAtomique(chemin, contenu->data(), contenu->size(), 0644);
          *enregistre = true;
        } catch (const Exception&) {
        }
      },
      [=] {
        if (!statut) return;
        if (*enregistre) statut->SignalerSucces();
        else statut->SignalerEchec(Res(RS_FichierNonEnregistre));
      });
}

// ----------------------------------------------------------------------------
// The relay.

namespace detail_systeme_fichiers_distant {

// Drops the targets of a peer that leaves.  Holds the relay without counting
// it: the relay holds this subscriber and detaches it before it goes.
class TAbonneDepartsSystemeFichiers : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneDepartsSystemeFichiers, TAbonneInterlocuteurBase)
public:
  explicit TAbonneDepartsSystemeFichiers(TServiceSystemeFichiersADistance* AService) : FService(AService) {}
  void Detacher() {
    // The same lock is held while Oublier calls the relay, so Detacher waits for a call in
    // progress; after it returns, no further call reaches the relay.
    std::lock_guard<std::mutex> verrou(FVerrou);
    FService = nullptr;
  }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (!AInterlocuteur) return;
    // Targets are compared with both identifiers, as either may be the one recorded as Pair at
    // registration.
    Oublier(AInterlocuteur->GetIdentifiant());
    Oublier(AInterlocuteur->GetIdInterlocuteurOrig());
  }
  // A remote peer leaves as the image identifier its channel carried.
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override { Oublier(AIdentifiant); }

private:
  void Oublier(const TGUID& AId) {
    if (AId.EstVide()) return;
    // Held during the call on purpose: released earlier, the relay could be destroyed between the
    // test and its use. The order is this lock, then the relay's own; taking them the other way
    // round could deadlock.
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (FService) FService->OublierCiblesPair(AId);
  }

  std::mutex FVerrou;
  TServiceSystemeFichiersADistance* FService;
};

} // namespace detail_systeme_fichiers_distant

// Without APersistance there is no local worker, and calls on the empty name end with
// RS_CibleManquante. Without AInterlocuteur nothing is subscribed, so targets leave by
// EnregistrementCible alone.
TServiceSystemeFichiersADistance::TServiceSystemeFichiersADistance(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IPersistanceParametresApplicatif* APersistance, int64_t ATailleMaxFichier, IInterlocuteur* AInterlocuteur)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FInterlocuteur(AInterlocuteur) {
  if (APersistance)
    FCibles[String()].Worker = TRef<ICallbackWorkerServiceSystemeFichiersADistance>(
        Nouveau<TCallbackWorkerServiceSystemeFichiersADistance>(APersistance, ATailleMaxFichier));
  // Comes after the local target is in place: from the subscription on, a departure may reach the
  // table from elsewhere.
  if (FInterlocuteur) {
    FAbonne = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneDepartsSystemeFichiers>(this));
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Abonner(FAbonne.Get(), false);
  }
}

TServiceSystemeFichiersADistance::~TServiceSystemeFichiersADistance() {
  if (!FAbonne) return;
  // Detached before it is unsubscribed, so a notification that arrives between the two steps finds
  // a null relay and does nothing.
  static_cast<TAbonneDepartsSystemeFichiers*>(FAbonne.Get())->Detacher();
  if (FInterlocuteur)
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Desabonner(FAbonne.Get());
}

namespace detail_systeme_fichiers_distant {

// The callbacks of the operations travel as remote callbacks: the caller's
// objects stay in its process and are called back through the link.
void DeclarerCallbacksSystemeFichiers(TInfoServiceInvocableAuto* AInfo, IFabriqueInvocateursInterlocuteurs* AFabrique) {
  // Methods and parameters are found by their text, which the compiler does not check. An unknown
  // method is passed over in silence, so a renamed method or a new callback must be carried over
  // here by hand.
  auto definir = [&](const char16_t* AMethode, const char16_t* AParametre, TRef<TSerialisateurParametreCallback> A) {
    if (TInfoMethodeServiceInvocable* methode = AInfo->GetMethodeParNom(AMethode))
      methode->DefinirSerialisateurParametre(AParametre, static_cast<ISerialisateurParametre*>(A.Get()));
  };
  auto statut = [&] { return CreerSerialisateurCallback<ICallbackStatutOperation>(AFabrique, 0); };
  definir(u"GetInfosServeur", u"ACallback", CreerSerialisateurCallback<ICallbackInfoServeur>(AFabrique, 0));
  definir(u"GetPartageMemorises", u"ACallback", CreerSerialisateurCallback<ICallbackPartageMemorises>(AFabrique, 0));
  definir(u"TestAccesChemin", u"ACallback", CreerSerialisateurCallback<ICallbackAccesChemin>(AFabrique, 0));
  definir(u"GetRepertoiresFils", u"ACallback", CreerSerialisateurCallback<ICallbackListeRepertoire>(AFabrique, 0));
  definir(u"GetRepertoiresEtFichiers", u"ACallback",
          CreerSerialisateurCallback<ICallbackListeRepertoiresEtFichiers>(AFabrique, 0));
  definir(u"RecupererContenuFichier", u"ACallback", CreerSerialisateurCallback<ICallbackContenuFichier>(AFabrique, 0));
  // These operations have two callbacks, the result in ACallback and the status in
  // ACallbackAttente. In the group that follows there is no result, and ACallback is the status
  // itself.
  for (const char16_t* methode : {u"GetInfosServeur", u"GetPartageMemorises", u"TestAccesChemin", u"GetRepertoiresFils",
                                  u"GetRepertoiresEtFichiers", u"RecupererContenuFichier"})
    definir(methode, u"ACallbackAttente", statut());
  for (const char16_t* methode : {u"CreerDossier", u"RenommerDossier", u"EditerPartage", u"EnregistrerContenuFichier"})
    definir(methode, u"ACallback", statut());
}

} // namespace detail_systeme_fichiers_distant

// Builds two descriptions with the same callback declarations: one for the service the console
// calls, one for the workers the relay calls. This works because both interfaces use the same
// method and parameter names.
void TServiceSystemeFichiersADistance::DeclarerProxies() {
  IFabriqueInvocateursInterlocuteurs* fabrique =
      FInterlocuteur ? FInterlocuteur->GetFabriqueInvocateurs().Get() : nullptr;
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceSystemeFichiersADistance>(0));
  DeclarerCallbacksSystemeFichiers(info.Get(), fabrique);
  // A registered worker is itself called back, its own callbacks passed on.
  TRef<TInfoServiceInvocableAuto> infoWorker(
      NouvelleInfoServiceInvocable<ICallbackWorkerServiceSystemeFichiersADistance>(0));
  // Declared before the worker's serialiser is created from this description, which then knows the
  // nested callbacks.
  DeclarerCallbacksSystemeFichiers(infoWorker.Get(), fabrique);
  TRef<TSerialisateurParametreCallback> worker = CreerSerialisateurCallback(infoWorker.Get(), fabrique);
  // The method is used without a null test, so this text must stay equal to the interface's method
  // name.
  info->GetMethodeParNom(u"EnregistrementCible")
      ->DefinirSerialisateurParametre(u"AWorker", static_cast<ISerialisateurParametre*>(worker.Get()));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

void TServiceSystemeFichiersADistance::EnregistrementCible(const String& ACible,
                                                           ICallbackWorkerServiceSystemeFichiersADistance* AWorker) {
  // A server or a console names its own machine; the controller's one and
  // the names other sessions hold are not theirs to take.
  TRef<ISessionUtilisateur> session = VerifierSessionServeurOuConsole();
  const TGUID idSession = session->GetIdSession();
  // The empty name is the controller's own worker, which no session may replace.
  VerifierDroit(!ACible.empty());
  const TGUID pair = FInterlocuteur ? FInterlocuteur->GetIdInterlocuteurImage() : TGUID();
  // The worker replaced or removed is released out of the lock: its proxy
  // may still talk to its peer.
  TRef<ICallbackWorkerServiceSystemeFichiersADistance> ancien;
  // Declared after ancien, so it is destroyed first: the lock is free by the time the old worker
  // is released.
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FCibles.find(ACible);
  // A name is free or belongs to the session that registered it; that session may replace or
  // remove its worker.
  VerifierDroit(it == FCibles.end() || it->second.Session == idSession);
  if (it != FCibles.end()) ancien = it->second.Worker;
  // A null worker means removal. Removing a name that is not registered does nothing.
  if (!AWorker) {
    if (it != FCibles.end()) FCibles.erase(it);
    return;
  }
  FCibles[ACible] = TCible{TRef<ICallbackWorkerServiceSystemeFichiersADistance>(AWorker), idSession, pair};
}

// Called by the subscriber when a peer leaves. One peer may have registered several names, so the
// whole table is walked.
void TServiceSystemeFichiersADistance::OublierCiblesPair(const TGUID& AIdPair) {
  // Outlives the inner block, so the workers taken out are released once FVerrou is free, for the
  // same reason as ancien in EnregistrementCible.
  std::vector<TRef<ICallbackWorkerServiceSystemeFichiersADistance>> partis;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    for (auto it = FCibles.begin(); it != FCibles.end();) {
      // Entries without a peer identifier, such as the controller's own, are never dropped here.
      if (!it->second.Pair.EstVide() && it->second.Pair == AIdPair) {
        partis.push_back(std::move(it->second.Worker));
        // erase returns the next entry, so the iterator advances in the other branch alone.
        it = FCibles.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Copies the names under the lock; a target may leave before the caller uses its name, and Worker
// then reports it missing.
std::vector<String> TServiceSystemeFichiersADistance::Cibles() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  std::vector<String> noms;
  for (const auto& [nom, cible] : FCibles) noms.push_back(nom);
  return noms;
}

TRef<ICallbackWorkerServiceSystemeFichiersADistance> TServiceSystemeFichiersADistance::Worker(
    const String& ACible, ICallbackStatutOperation* AStatut) {
  // The machines' files are the super-administrators' to read and write.
  VerifierDroit(GetExtensionSession<IDroitAdministrationServeur>()->PeutAdministrerServeur());
  {
    // Covers the search alone. The returned TRef is a reference of its own, so the worker stays
    // alive during the call even if its target is removed meanwhile, and a slow worker does not
    // block the table.
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto it = FCibles.find(ACible);
    if (it != FCibles.end() && it->second.Worker) return it->second.Worker;
  }
  // Signalled after the lock is released, since the callback may travel to another process. The
  // null result then makes the calling method stop without a second message.
  if (AStatut) AStatut->SignalerEchec(Res(RS_CibleManquante));
  return nullptr;
}

// Like the methods below, checks and finds the target through Worker, then passes the arguments on
// unchanged; the worker answers the callbacks directly and the relay does not see the result. The
// status callback also goes to Worker, which uses it when the target is missing.
void TServiceSystemeFichiersADistance::GetInfosServeur(const String& ACible, ICallbackInfoServeur* ACallback,
                                                       ICallbackStatutOperation* ACallbackAttente) {
  if (auto w = Worker(ACible, ACallbackAttente)) w->GetInfosServeur(ACallback, ACallbackAttente);
}
void TServiceSystemeFichiersADistance::GetPartageMemorises(const String& ACible, ICallbackPartageMemorises* ACallback,
                                                           ICallbackStatutOperation* ACallbackAttente) {
  if (auto w = Worker(ACible, ACallbackAttente)) w->GetPartageMemorises(ACallback, ACallbackAttente);
}
void TServiceSystemeFichiersADistance::TestAccesChemin(const String& ACible, const String& AChemin,
                                                       bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
                                                       ICallbackAccesChemin* ACallback,
                                                       ICallbackStatutOperation* ACallbackAttente) {
  if (auto w = Worker(ACible, ACallbackAttente))
    w->TestAccesChemin(AChemin, ACheminEstUnFichier, AVerifierDroitEcrire, ACallback, ACallbackAttente);
}
void TServiceSystemeFichiersADistance::GetRepertoiresFils(const String& ACible, const String& ARepertoirePere,
                                                          bool AFichiersCaches, ICallbackListeRepertoire* ACallback,
                                                          ICallbackStatutOperation* ACallbackAttente) {
  if (auto w = Worker(ACible, ACallbackAttente))
    w->GetRepertoiresFils(ARepertoirePere, AFichiersCaches, ACallback, ACallbackAttente);
}
void TServiceSystemeFichiersADistance::GetRepertoiresEtFichiers(const String& ACible, const String& ARepertoirePere,
                                                                const std::vector<String>& AFiltres,
                                                                bool AFichiersCaches,
                                                                ICallbackListeRepertoiresEtFichiers* ACallback,
                                                                ICallbackStatutOperation* ACallbackAttente) {
  if (auto w = Worker(ACible, ACallbackAttente))
    w->GetRepertoiresEtFichiers(ARepertoirePere, AFiltres, AFichiersCaches, ACallback, ACallbackAttente);
}
// From here on, the methods that pass ACallback to Worker have no result to return: the same
// callback reports a missing target and the outcome of the operation.
void TServiceSystemeFichiersADistance::CreerDossier(const String& ACible, const String& ADossierPere,
                                                    const String& ANouveauRepertoire,
                                                    ICallbackStatutOperation* ACallback) {
  if (auto w = Worker(ACible, ACallback)) w->CreerDossier(ADossierPere, ANouveauRepertoire, ACallback);
}
void TServiceSystemeFichiersADistance::RenommerDossier(const String& ACible, const String& ADossierPere,
                                                       const String& AAncienNom, const String& ANouveauNom,
                                                       ICallbackStatutOperation* ACallback) {
  if (auto w = Worker(ACible, ACallback)) w->RenommerDossier(ADossierPere, AAncienNom, ANouveauNom, ACallback);
}
void TServiceSystemeFichiersADistance::EditerPartage(const String& ACible, const String& ANomPartage, bool APartage,
                                                     ICallbackStatutOperation* ACallback) {
  if (auto w = Worker(ACible, ACallback)) w->EditerPartage(ANomPartage, APartage, ACallback);
}
void TServiceSystemeFichiersADistance::RecupererContenuFichier(const String& ACible, const String& AChemin,
                                                               ICallbackContenuFichier* ACallback,
                                                               ICallbackStatutOperation* ACallbackAttente) {
  if (auto w = Worker(ACible, ACallbackAttente)) w->RecupererContenuFichier(AChemin, ACallback, ACallbackAttente);
}
// The content is passed on whole; the size limit is not checked by the relay but by the worker
// that writes, as the local one does.
void TServiceSystemeFichiersADistance::EnregistrerContenuFichier(const String& ACible, const String& AChemin,
                                                                 const TBytes& AContenu,
                                                                 ICallbackStatutOperation* ACallback) {
  if (auto w = Worker(ACible, ACallback)) w->EnregistrerContenuFichier(AChemin, AContenu, ACallback);
}

} // namespace Quorlin
