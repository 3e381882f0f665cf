/*
 * Hands out temporary files and folders under a folder named after the process identifier, and
 * keeps a cache of files by identifier, each with a deadline. Construction clears leftovers, then
 * creates the process folder; destruction removes it again. Nettoyer does the removals its flags
 * select, and the periodic service calls it for expired cache entries. That service is switched on
 * when a new file with a lifetime is cached, and off by a cleaning that leaves the cache empty.
 */
#include "application/FournisseurFichierTemporaireApplicatif.h"

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Guid.h"

#include <cerrno>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace FournisseurFichierTemporaireDetail {

namespace fs = std::filesystem;

fs::path CheminFs(const String& AChemin) { return fs::path(U8(AChemin)); }

void SupprimerArborescence(const String& AChemin) {
  std::error_code ec;
  fs::remove_all(CheminFs(AChemin), ec);
}

// A file already gone counts as removed, since fs::remove reports no error for it; false means a
// real failure.
bool SupprimerFichier(const String& AChemin) {
  std::error_code ec;
  fs::remove(CheminFs(AChemin), ec);
  return !ec;
}

bool FichierExiste(const String& AChemin) {
  std::error_code ec;
  return fs::exists(CheminFs(AChemin), ec);
}

// A whole decimal number that fits a process identifier.
bool LireIdentifiantProcessus(const std::string& ANom, uint32_t& APid) {
  // Ten digits hold the largest value, 4294967295, and cannot overflow the 64-bit sum; 4294967296
  // passes the loop and is refused by the test after it.
  if (ANom.empty() || ANom.size() > 10) return false;
  uint64_t v = 0;
  for (char c : ANom) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > std::numeric_limits<uint32_t>::max()) return false;
  APid = static_cast<uint32_t>(v);
  return true;
}

} // namespace FournisseurFichierTemporaireDetail

using namespace FournisseurFichierTemporaireDetail;

TFournisseurFichierTemporaireApplicatif::TFournisseurFichierTemporaireApplicatif(
    IDossierSpecial* ADossierSpecial, uint32_t APeriodeNettoyage, bool ASurBouclePrincipale,
    const String& ANomDossier, TypeHorlogeTicks AHorloge)
    : FDossierSpecial(ADossierSpecial), FHorloge(AHorloge ? AHorloge : &TickCountMs) {
  FDossierTravail = FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application,
                                                   ocdCreer,
                                                   ANomDossier.empty() ? String(KNomDossierTravailDefaut) : ANomDossier);
  if (!FDossierTravail.empty() && FDossierTravail.back() == u'/') FDossierTravail.pop_back();
  FIdentifiantProcessus = static_cast<uint32_t>(getpid());
  FDossierProcessus = FDossierTravail + u"/" + UIntToStr(FIdentifiantProcessus);
  FServiceNettoyage = TRef<IServiceQuorlin>(
      Nouveau<TServiceQuorlinNettoyageFichiersCache>(this, static_cast<int64_t>(APeriodeNettoyage) * 1000));
  TServicesApplication::Ajouter(FServiceNettoyage.Get(),
                                ASurBouclePrincipale ? TypeDeclenchementServiceQuorlin::dsiBouclePrincApp
                                                     : TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
  // Our own folder must be named explicitly: one left by an earlier process with the same
  // identifier would look live to the second flag's sweep, as ProcessusEnCours is true for our own
  // number.
  Nettoyer(nftDossierProcessus | nftDossiersProcessusTermines);
  std::error_code ec;
  fs::create_directories(CheminFs(FDossierProcessus), ec);
  // Other users of a shared working folder have no business in ours.
  ::chmod(U8(FDossierProcessus).c_str(), 0700);
}

TFournisseurFichierTemporaireApplicatif::~TFournisseurFichierTemporaireApplicatif() {
  Nettoyer(nftDossierProcessus | nftDossiersProcessusTermines);
  TServicesApplication::Enlever(FServiceNettoyage.Get());
}

bool TFournisseurFichierTemporaireApplicatif::ProcessusEnCours(uint32_t APid) {
  if (APid == static_cast<uint32_t>(getpid())) return true;
  // kill takes 0 as the caller's process group and negative numbers as groups too, so 0 and values
  // beyond pid_t never reach it.
  if (APid == 0 || APid > static_cast<uint32_t>(std::numeric_limits<pid_t>::max())) return false;
  // Signal 0 delivers nothing and only tests existence; EPERM means the process exists but may not
  // be signalled by us.
  return ::kill(static_cast<pid_t>(APid), 0) == 0 || errno == EPERM;
}

String TFournisseurFichierTemporaireApplicatif::NomFichierTemporaire(const String& AExtension) {
  for (;;) {
    String nom = FDossierProcessus + u"/" + TGUID::Nouveau().EnChaine() + AExtension;
    // Taken exclusively, so that no one else can slip a file of their own in.
    const int fd = ::open(U8(nom).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return nom;
    }
    if (errno != EEXIST) throw EInOutError(u"Création fichier temporaire impossible : " + nom);
  }
}

String TFournisseurFichierTemporaireApplicatif::NouveauDossierTemporaire() {
  std::error_code ec;
  // The process folder is made again if it has vanished, as mkdir creates only the last level.
  fs::create_directories(CheminFs(FDossierProcessus), ec);
  for (;;) {
    String nom = FDossierProcessus + u"/" + TGUID::Nouveau().EnChaine();
    if (::mkdir(U8(nom).c_str(), 0700) == 0) return nom;
    if (errno != EEXIST) throw EInOutError(u"Création dossier temporaire impossible : " + nom);
  }
}

void TFournisseurFichierTemporaireApplicatif::AjouterFichierEnCache(const String& AIdentifiant,
                                                                   const String& ANomFichier, uint32_t ADureeVie) {
  // A lifetime in seconds becomes a millisecond deadline: 60 at clock 5000 gives 65000. Zero gives
  // a deadline that is never passed.
  const int64_t echeance = ADureeVie != 0 ? FHorloge() + static_cast<int64_t>(ADureeVie) * 1000
                                          : std::numeric_limits<int64_t>::max();
  for (auto& f : FCache)
    if (f.Identifiant == AIdentifiant) {
      // Registering the same name again only moves the deadline; deleting in that case would
      // destroy the very file being registered.
      if (f.NomFichierCache != ANomFichier) {
        SupprimerFichier(f.NomFichierCache);
        f.NomFichierCache = ANomFichier;
      }
      f.TickcountMax = echeance;
      return;
    }
  FCache.push_back({AIdentifiant, ANomFichier, echeance});
  if (ADureeVie > 0) FServiceNettoyage->SetActif(true);
}

String TFournisseurFichierTemporaireApplicatif::FichierEnCache(const String& AIdentifiant) {
  for (auto it = FCache.begin(); it != FCache.end(); ++it) {
    if (it->Identifiant != AIdentifiant) continue;
    // Still valid at the exact deadline, matching the strict comparison in Nettoyer.
    if (FHorloge() <= it->TickcountMax && FichierExiste(it->NomFichierCache)) return it->NomFichierCache;
    SupprimerFichier(it->NomFichierCache);
    FCache.erase(it);
    return String();
  }
  return String();
}

void TFournisseurFichierTemporaireApplicatif::Nettoyer(uint32_t ADrapeaux) {
  if (ADrapeaux & nftDossierProcessus) SupprimerArborescence(FDossierProcessus);
  if (ADrapeaux & nftDossiersProcessusTermines) {
    std::error_code ec;
    // Collected first, since deleting entries while the directory is being read makes the
    // iteration unreliable.
    std::vector<fs::path> aSupprimer;
    for (fs::directory_iterator it(CheminFs(FDossierTravail), ec), fin; !ec && it != fin; it.increment(ec)) {
      std::error_code ecType;
      if (!it->is_directory(ecType)) continue;
      uint32_t pid = 0;
      const std::string nom = it->path().filename().string();
      // Folders whose name is not a process number go too, so nothing else may keep a folder here;
      // plain files are left alone.
      if (!LireIdentifiantProcessus(nom, pid) || !ProcessusEnCours(pid)) aSupprimer.push_back(it->path());
    }
    for (const auto& d : aSupprimer) fs::remove_all(d, ec);
  }
  if (ADrapeaux & nftFichiersCacheExpires) {
    const int64_t maintenant = FHorloge();
    // Backwards, so that an erase shifts only entries already examined. An entry whose file cannot
    // be deleted stays for the next pass.
    for (size_t i = FCache.size(); i-- > 0;)
      if (FCache[i].TickcountMax < maintenant && SupprimerFichier(FCache[i].NomFichierCache))
        FCache.erase(FCache.begin() + static_cast<std::ptrdiff_t>(i));
  }
  FServiceNettoyage->SetActif(!FCache.empty());
}

TServiceQuorlinNettoyageFichiersCache::TServiceQuorlinNettoyageFichiersCache(
    TFournisseurFichierTemporaireApplicatif* AFournisseur, int64_t APeriodeMs)
    : FFournisseur(AFournisseur), FPeriodeMs(APeriodeMs), FProchainNettoyage(AFournisseur->Maintenant() + APeriodeMs) {}

bool TServiceQuorlinNettoyageFichiersCache::Executer() {
  const int64_t maintenant = FFournisseur->Maintenant();
  if (maintenant >= FProchainNettoyage) {
    // Counted from now, not from the missed deadline, so a late call leads to one cleaning rather
    // than several in a row.
    FProchainNettoyage = maintenant + FPeriodeMs;
    FFournisseur->Nettoyer(nftFichiersCacheExpires);
  }
  return true;
}

} // namespace Quorlin
