#include "http/server/FichiersMemorisesHttp.h"

#include <ctime>

namespace Quorlin {

namespace DetailFichiersMemorisesHttp {

int64_t HorlogeSysteme() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec;
}

bool MemeInstant(const timespec& A, const timespec& B) { return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec; }

// The same file, unchanged as far as the system can tell.
bool MemeEtat(const struct stat& A, const struct stat& B) {
  return A.st_dev == B.st_dev && A.st_ino == B.st_ino && A.st_size == B.st_size && A.st_mode == B.st_mode &&
         MemeInstant(A.st_mtim, B.st_mtim) && MemeInstant(A.st_ctim, B.st_ctim);
}

// ATaille bytes from the stream's position; false when it came short.
bool LireEntier(TStream& AFlux, TBytes& AOctets, size_t ATaille) {
  AOctets.resize(ATaille);
  size_t lus = 0;
  while (lus < ATaille) {
    const int64_t n = AFlux.Read(AOctets.data() + lus, static_cast<int64_t>(ATaille - lus));
    if (n <= 0) return false;
    lus += static_cast<size_t>(n);
  }
  return true;
}

} // namespace DetailFichiersMemorisesHttp

using namespace DetailFichiersMemorisesHttp;

const TBytes& TFluxContenuPartageHttp::FormeCompressee(ICompresseurHttp* ACompresseur) {
  return Contenu()->Forme(ACompresseur, [ACompresseur](TBytes& AOctets) { ACompresseur->Compresser(AOctets); });
}

TFichiersMemorisesHttp::TFichiersMemorisesHttp(TypeHorloge AHorloge) : FHorloge(AHorloge ? AHorloge : HorlogeSysteme) {}

TFichiersMemorisesHttp& TFichiersMemorisesHttp::Processus() {
  // Never destroyed: a server may still answer while the process exits.
  static TFichiersMemorisesHttp* instance = new TFichiersMemorisesHttp();
  return *instance;
}

std::unique_ptr<TStream> TFichiersMemorisesHttp::Ouvrir(const String& AChemin, struct stat& AEtat, bool& AEtatConnu) {
  const std::string chemin = U8(AChemin);
  AEtatConnu = false;
  // A name the system would read cut short at a NUL is never kept.
  const bool memorisable = !chemin.empty() && chemin.find('\0') == std::string::npos;
  if (memorisable) {
    const bool fichier = ::stat(chemin.c_str(), &AEtat) == 0 && S_ISREG(AEtat.st_mode);
    // A file gone is forgotten: its bytes are not held for nothing.
    if (std::shared_ptr<TContenuPartage> contenu = Chercher(chemin, fichier ? &AEtat : nullptr)) {
      AEtatConnu = true;
      return std::make_unique<TFluxContenuPartageHttp>(std::move(contenu));
    }
  }
  // Denying nothing, the opening takes no sharing lock: a plain stream reads
  // the same and costs no lock bookkeeping per request.
  auto flux = std::make_unique<TFileStream>(AChemin, fmOpenRead | fmShareDenyNone);
  if (::fstat(flux->Handle(), &AEtat) != 0) return flux;
  AEtatConnu = true;
  if (!memorisable || !S_ISREG(AEtat.st_mode) || AEtat.st_size > TailleMaxFichier) return flux;
  // Kept only when nothing changed the file while it was read.
  TBytes octets;
  struct stat apres {};
  if (!LireEntier(*flux, octets, static_cast<size_t>(AEtat.st_size)) || ::fstat(flux->Handle(), &apres) != 0 ||
      !MemeEtat(AEtat, apres)) {
    flux->SetPosition(0);
    return flux;
  }
  auto contenu = std::make_shared<TContenuPartage>(std::move(octets));
  Garder(chemin, AEtat, contenu);
  return std::make_unique<TFluxContenuPartageHttp>(std::move(contenu));
}

size_t TFichiersMemorisesHttp::NbFichiers() {
  std::lock_guard verrou(FVerrou);
  return FEntrees.size();
}

std::shared_ptr<TContenuPartage> TFichiersMemorisesHttp::Chercher(const std::string& AChemin,
                                                                      const struct stat* AEtat) {
  std::lock_guard verrou(FVerrou);
  const auto i = FEntrees.find(AChemin);
  if (i == FEntrees.end()) return nullptr;
  if (AEtat && MemeEtat(i->second.Etat, *AEtat)) return i->second.Contenu;
  Enlever(i);
  return nullptr;
}

void TFichiersMemorisesHttp::Garder(const std::string& AChemin, const struct stat& AEtat,
                                    const std::shared_ptr<TContenuPartage>& AContenu) {
  const int64_t maintenant = FHorloge();
  if (maintenant - AEtat.st_mtim.tv_sec <= DelaiStabiliteSecondes ||
      maintenant - AEtat.st_ctim.tv_sec <= DelaiStabiliteSecondes)
    return;
  std::lock_guard verrou(FVerrou);
  if (const auto i = FEntrees.find(AChemin); i != FEntrees.end()) Enlever(i);
  const size_t taille = AContenu->Octets().size();
  while (!FOrdre.empty() && (FEntrees.size() >= NbMaxFichiers || FOctets + taille > TailleMaxTotale))
    Enlever(FEntrees.find(FOrdre.front()));
  FOrdre.push_back(AChemin);
  FEntrees.emplace(AChemin, TEntree{AEtat, AContenu, std::prev(FOrdre.end())});
  FOctets += taille;
}

void TFichiersMemorisesHttp::Enlever(TEntrees::iterator AEntree) {
  FOctets -= AEntree->second.Contenu->Octets().size();
  FOrdre.erase(AEntree->second.Place);
  FEntrees.erase(AEntree);
}

} // namespace Quorlin
