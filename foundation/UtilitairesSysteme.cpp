#include "foundation/UtilitairesSysteme.h"

#include <algorithm>

#include "foundation/ExceptionSysteme.h"
#include "platform/securite/DescripteurSecurite.h"

#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Quorlin {

TypeRestrictionsApiWindows RestrictionsApiWindows;

void DefinirRestrictionsApiWindows() {
  TypeRestrictionsApiWindows& r = RestrictionsApiWindows;
  if (r.Definies) return;
  r.Definies = true;
  // The platform layer stands in for most facilities (OpenSSL for the
  // ciphers, certificates, SNI and TLS 1.3, the HTTP server layer, hunspell,
  // Qt for drawing, PDF and drag images), so their flags stay false.  What
  // remains true is what this system has no counterpart for at all.
  //
  // No per-system, per-user or per-process preferred UI language lists: the
  // program keeps its own forced list.
  r.SansPreferencesLinguistiquesSysteme = true;
  r.SansPreferencesLinguistiquesUtilisateur = true;
  r.SansPreferencesLinguistiquesProcessus = true;
  // Window frames belong to the window manager; there is no taskbar interface.
  r.SansThemeZoneNCFenetres = true;
  r.SansSupportITaskBarList234 = true;
  // No Windows domain, hence no DPAPI master key on a domain controller.
  r.SansMasterkeyDPAPI = true;
}

// ---------------------------------------------------------------------------

TDroitsWindows::TDroitsWindows(StringView ASddl, bool AHeritable) {
  auto* descripteur = new TDescripteurSecurite;
  if (!ConvertirSddl(ASddl, *descripteur)) {
    const uint32_t code = DerniereErreurSysteme();
    delete descripteur;
    throw CreerExceptionSystemeRes(RS_DescripteurSecuriteNonCree_DS, code, u"");
  }
  FDescripteur = descripteur;
  FTailleDescripteur = static_cast<uint32_t>(sizeof(TDescripteurSecurite) +
                                             descripteur->Entrees.size() * sizeof(TEntreeDroits));
  FAttributsSecurite.Descripteur = FDescripteur;
  FAttributsSecurite.HeriterHandle = AHeritable;
}

TDroitsWindows::~TDroitsWindows() { delete FDescripteur; }

TRef<IDroitsWindows> CreerDroitsWindows(StringView ASddl, bool AHeritable) {
  return TRef<IDroitsWindows>(Nouveau<TDroitsWindows>(ASddl, AHeritable));
}

String MessageRoduruzivaDomaineLectureSeule() {
  // Only a workstation of a Windows domain can meet a read-only domain
  // controller; this system never belongs to one.
  return String();
}

// ---------------------------------------------------------------------------

String AdresseEnHexa(uintptr_t AAdresse) { return IntToHex(AAdresse, 16); }

String DescriptionAdresse(const void* AAdresse, bool AHexaSiInconnue) {
  String texte;
  Dl_info info{};
  if (AAdresse && dladdr(AAdresse, &info) != 0 && info.dli_fname && *info.dli_fname &&
      info.dli_fbase) {
    std::string_view chemin(info.dli_fname);
    const size_t barre = chemin.rfind('/');
    if (barre != std::string_view::npos) chemin.remove_prefix(barre + 1);
    if (!chemin.empty()) {
      const uintptr_t decalage = reinterpret_cast<uintptr_t>(AAdresse) -
                                 reinterpret_cast<uintptr_t>(info.dli_fbase);
      texte = Utf8VersChaine(chemin) + u"+" + IntToHex(decalage, 1);
    }
  }
  if (texte.empty() && AHexaSiInconnue) texte = AdresseEnHexa(reinterpret_cast<uintptr_t>(AAdresse));
  return texte;
}

String AdresseExceptionCourante() { return String(); }

// ---------------------------------------------------------------------------

namespace {

int BitsFenetre(TypeFormatZLib AFormat) {
  switch (AFormat) {
  case TypeFormatZLib::fzDeflateBrut: return -15;
  case TypeFormatZLib::fzZLib: return 15;
  case TypeFormatZLib::fzGZip: return 31;
  case TypeFormatZLib::fzDetection: return 47;
  }
  return 15;
}

} // namespace

void CompresserOctets(TBytes& AOctets, TypeFormatZLib AFormat, int32_t ANiveau) {
  if (AOctets.size() > UINT_MAX) throw Exception(Res(RS_ErreurCompression));
  z_stream flux{};
  if (deflateInit2(&flux, ANiveau, Z_DEFLATED, BitsFenetre(AFormat), 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw Exception(Res(RS_ErreurCompression));
  TBytes sortie(deflateBound(&flux, static_cast<uLong>(AOctets.size())));
  flux.next_in = AOctets.data();
  flux.avail_in = static_cast<uInt>(AOctets.size());
  flux.next_out = sortie.data();
  flux.avail_out = static_cast<uInt>(sortie.size());
  const int rc = deflate(&flux, Z_FINISH);
  const uLong total = flux.total_out;
  deflateEnd(&flux);
  if (rc != Z_STREAM_END) throw Exception(Res(RS_ErreurCompression));
  sortie.resize(total);
  AOctets = std::move(sortie);
}

void DecompresserOctets(TBytes& AOctets, TypeFormatZLib AFormat, size_t ATailleMax) {
  // An empty array holds no stream; zlib would report the same later.
  if (AOctets.empty() || AOctets.size() > UINT_MAX) throw Exception(Res(RS_ErreurDecompression));
  // The buffer doubles as it fills, up to the limit.
  size_t capacite = std::min(ATailleMax, std::max<size_t>(256, AOctets.size() * 4));
  TBytes sortie(capacite);
  z_stream flux{};
  flux.next_in = AOctets.data();
  flux.avail_in = static_cast<uInt>(AOctets.size());
  if (inflateInit2(&flux, BitsFenetre(AFormat)) != Z_OK) throw Exception(Res(RS_ErreurDecompression));
  int rc;
  for (;;) {
    size_t libre = sortie.size() - flux.total_out;
    flux.next_out = sortie.data() + flux.total_out;
    flux.avail_out = static_cast<uInt>(std::min<size_t>(libre, UINT_MAX));
    rc = inflate(&flux, Z_NO_FLUSH);
    // Anything but progress (a preset dictionary asked for included) ends it.
    if (rc != Z_OK) break;
    if (flux.avail_out == 0) {
      if (sortie.size() >= ATailleMax) {
        rc = Z_BUF_ERROR;  // more output than allowed
        break;
      }
      sortie.resize(std::min(ATailleMax, sortie.size() * 2));
    }
  }
  const uLong total = flux.total_out;
  inflateEnd(&flux);
  if (rc != Z_STREAM_END) throw Exception(Res(RS_ErreurDecompression));
  sortie.resize(total);
  AOctets = std::move(sortie);
}

// ---------------------------------------------------------------------------

bool EstMembreAdministrateurs() { return geteuid() == 0; }

namespace {

bool LireCompte(uid_t AUid, std::string& ANom, std::string& ANomComplet) {
  long taille = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (taille <= 0) taille = 16384;
  std::vector<char> tampon(static_cast<size_t>(taille));
  passwd pw{};
  passwd* resultat = nullptr;
  while (getpwuid_r(AUid, &pw, tampon.data(), tampon.size(), &resultat) == ERANGE)
    tampon.resize(tampon.size() * 2);
  if (!resultat || !pw.pw_name) return false;
  ANom = pw.pw_name;
  // The account's comment field starts with the full name, then ",".
  std::string_view gecos = pw.pw_gecos ? pw.pw_gecos : "";
  ANomComplet = std::string(gecos.substr(0, gecos.find(',')));
  return true;
}

} // namespace

String NomUtilisateurCourant(TypeFormatNomEtendu AFormat) {
  std::string nom, nomComplet;
  if (!LireCompte(geteuid(), nom, nomComplet)) return String();
  if (AFormat == TypeFormatNomEtendu::NameSamCompatible) {
    char hote[256] = {};
    if (gethostname(hote, sizeof hote - 1) == 0 && hote[0]) {
      std::string_view h(hote);
      h = h.substr(0, h.find('.'));
      return Utf8VersChaine(h) + u"\\" + Utf8VersChaine(nom);
    }
  } else if (AFormat == TypeFormatNomEtendu::NameDisplay && !nomComplet.empty()) {
    return Utf8VersChaine(nomComplet);
  }
  return Utf8VersChaine(nom);
}

uint32_t IdSessionWindowsProcessus() {
  const pid_t session = getsid(0);
  if (session < 0) throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"getsid");
  return static_cast<uint32_t>(session);
}

bool ProcessusExiste(uint32_t APid) {
  if (APid == static_cast<uint32_t>(getpid())) return true;
  // 0 and values above the pid range would address groups of processes.
  if (APid == 0 || APid > static_cast<uint32_t>(INT_MAX)) return false;
  if (kill(static_cast<pid_t>(APid), 0) == 0) return true;
  return errno != ESRCH;
}

bool ProcessusExisteParInstantane(uint32_t APid) {
  DIR* dossier = opendir("/proc");
  if (!dossier) return false;
  bool trouve = false;
  while (const dirent* entree = readdir(dossier)) {
    char* fin = nullptr;
    errno = 0;
    const unsigned long pid = strtoul(entree->d_name, &fin, 10);
    if (errno == 0 && fin != entree->d_name && *fin == 0 && pid == APid) {
      trouve = true;
      break;
    }
  }
  closedir(dossier);
  return trouve;
}

uint64_t TMemory::ProcessMemory() {
  std::ifstream f("/proc/self/smaps_rollup");
  if (!f) throw EOSError(FormaterDerniereErreurRes(RS_ErreurInterne_DSS, u"/proc/self/smaps_rollup"));
  uint64_t kio = 0;
  std::string ligne;
  while (std::getline(f, ligne)) {
    std::istringstream champs(ligne);
    std::string nom;
    uint64_t valeur = 0;
    if (!(champs >> nom >> valeur)) continue;
    if (nom == "Private_Clean:" || nom == "Private_Dirty:" || nom == "Swap:") kio += valeur;
  }
  return kio * 1024;
}

String AdresseMacEnTexte(const uint8_t (&AOctets)[6]) {
  return Format(u"%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x",
                {AOctets[0], AOctets[1], AOctets[2], AOctets[3], AOctets[4], AOctets[5]});
}

} // namespace Quorlin
