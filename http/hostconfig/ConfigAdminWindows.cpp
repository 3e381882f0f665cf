#include "http/hostconfig/ConfigAdminWindows.h"

#include "application/ApplicationInstallationHebergee.h"
#include "application/ParamInstallationHebergee.h"
#include "foundation/Chaine.h"
#include "common/foundation/ServiceControlManager.h"
#include "security/Certificat.h"
#include "platform/processus/Processus.h"
#include "platform/registre/RucheJson.h"
#include "platform/rtl/Exception.h"
#include "platform/systeme/DossierSur.h"

#include <acl/libacl.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ftw.h>
#include <grp.h>
#include <mutex>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailConfigAdminWindows {

constexpr size_t KNombreChampsCaw = 20;

String TexteBooleenCaw(bool A) { return A ? u"-1" : u"0"; }

bool LireBooleenCaw(const String& ATexte) {
  int32_t valeur = 0;
  if (TryStrToInt(ATexte, valeur)) return valeur != 0;
  if (SameText(ATexte, u"True")) return true;
  if (SameText(ATexte, u"False")) return false;
  throw EConvertError(u"'" + ATexte + u"' is not a valid boolean value");
}

// systemd's unit-name characters; no path, no blank, no control character.
bool EstNomUniteSimple(const String& ANom) {
  if (ANom.empty() || ANom.size() > 255 || ANom == u"." || ANom == u"..") return false;
  for (char16_t c : ANom)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u':' ||
          c == u'-' || c == u'_' || c == u'.' || c == u'@'))
      return false;
  return true;
}

bool EstCheminAbsoluSain(const String& AChemin) {
  if (AChemin.empty() || AChemin[0] != u'/') return false;
  for (char16_t c : AChemin)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

std::mutex GVerrouGroupeDroits;
String GGroupeDroits;

// Folders of the system, of the programs and of the settings (the machine's
// are below /etc): never opened to a group.
bool EstDossierProtege(const std::string& AReel) {
  static const char* const KProteges[] = {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32",
                                          "/opt", "/proc", "/sbin", "/sys", "/usr"};
  if (AReel == "/") return true;
  const auto sousDossier = [&](const std::string& ABase) {
    return AReel == ABase || (AReel.size() > ABase.size() && AReel.compare(0, ABase.size(), ABase) == 0 &&
                              AReel[ABase.size()] == '/');
  };
  for (const char* p : KProteges)
    if (sousDossier(p)) return true;
  // The user's settings and certificate folders.
  for (const String& reglages : {TRucheJson::CheminRucheUtilisateur(), RacineMagasinsCertificats(false)}) {
    if (reglages.empty()) continue;
    std::string dossier = U8(reglages);
    if (reglages == TRucheJson::CheminRucheUtilisateur()) dossier.erase(dossier.rfind('/'));
    char* reel = realpath(dossier.c_str(), nullptr);
    if (!reel) continue;
    const bool protege = sousDossier(reel);
    free(reel);
    if (protege) return true;
  }
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dossierExe(exe, static_cast<size_t>(n));
    dossierExe.erase(dossierExe.rfind('/') == 0 ? 1 : dossierExe.rfind('/'));
    if (sousDossier(dossierExe) || dossierExe.compare(0, AReel.size() + 1, AReel + "/") == 0) return true;
  }
  return false;
}

// The ACL of a kind with the group's entry set to APermissions.
int PoserEntreeGroupe(const char* AChemin, acl_type_t AType, gid_t AGid, bool ALire, bool AEcrire, bool AExecuter) {
  acl_t acl = acl_get_file(AChemin, AType);
  if (acl && AType == ACL_TYPE_DEFAULT && acl_entries(acl) == 0) {
    // A folder without a default ACL inherits from its own mode.
    acl_free(acl);
    acl = acl_get_file(AChemin, ACL_TYPE_ACCESS);
  }
  if (!acl) return errno;
  int resultat = 0;
  acl_entry_t entree = nullptr;
  bool trouvee = false;
  for (int id = ACL_FIRST_ENTRY; acl_get_entry(acl, id, &entree) == 1; id = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entree, &tag) == 0 && tag == ACL_GROUP) {
      auto* q = static_cast<gid_t*>(acl_get_qualifier(entree));
      trouvee = q && *q == AGid;
      acl_free(q);
      if (trouvee) break;
    }
  }
  acl_permset_t permissions;
  if (!trouvee && (acl_create_entry(&acl, &entree) != 0 || acl_set_tag_type(entree, ACL_GROUP) != 0 ||
                   acl_set_qualifier(entree, &AGid) != 0))
    resultat = errno;
  if (resultat == 0 && (acl_get_permset(entree, &permissions) != 0 || acl_clear_perms(permissions) != 0 ||
                        (ALire && acl_add_perm(permissions, ACL_READ) != 0) ||
                        (AEcrire && acl_add_perm(permissions, ACL_WRITE) != 0) ||
                        (AExecuter && acl_add_perm(permissions, ACL_EXECUTE) != 0) ||
                        acl_set_permset(entree, permissions) != 0 || acl_calc_mask(&acl) != 0 ||
                        acl_set_file(AChemin, AType, acl) != 0))
    resultat = errno;
  acl_free(acl);
  return resultat;
}

gid_t GGidArbre = 0;
int GErreurArbre = 0;

// rwX: execution only for folders and what someone may already execute.
int AppliquerDroitsArbre(const char* AChemin, const struct stat* AInfos, int AGenre, struct FTW*) {
  if (AGenre == FTW_SL || AGenre == FTW_SLN) return 0;  // a link is never followed
  if (AGenre == FTW_DNR || AGenre == FTW_NS) {
    GErreurArbre = EACCES;
    return 1;
  }
  const bool dossier = AGenre == FTW_D || AGenre == FTW_DP;
  if (!dossier && !S_ISREG(AInfos->st_mode)) return 0;
  const bool executable = dossier || (AInfos->st_mode & 0111) != 0;
  GErreurArbre = PoserEntreeGroupe(AChemin, ACL_TYPE_ACCESS, GGidArbre, true, true, executable);
  if (GErreurArbre == 0 && dossier) GErreurArbre = PoserEntreeGroupe(AChemin, ACL_TYPE_DEFAULT, GGidArbre, true, true, true);
  return GErreurArbre != 0;
}

// The group's full entry, exactly once, in both ACLs of the folder.
bool DossierDejaOuvertAuGroupe(const char* AChemin, gid_t AGid) {
  for (acl_type_t type : {ACL_TYPE_ACCESS, ACL_TYPE_DEFAULT}) {
    acl_t acl = acl_get_file(AChemin, type);
    if (!acl) return false;
    int nombre = 0;
    bool complete = false;
    acl_entry_t entree;
    for (int id = ACL_FIRST_ENTRY; acl_get_entry(acl, id, &entree) == 1; id = ACL_NEXT_ENTRY) {
      acl_tag_t tag;
      if (acl_get_tag_type(entree, &tag) != 0 || tag != ACL_GROUP) continue;
      auto* q = static_cast<gid_t*>(acl_get_qualifier(entree));
      if (q && *q == AGid) {
        ++nombre;
        acl_permset_t p;
        complete = acl_get_permset(entree, &p) == 0 && acl_get_perm(p, ACL_READ) == 1 &&
                   acl_get_perm(p, ACL_WRITE) == 1 && acl_get_perm(p, ACL_EXECUTE) == 1;
      }
      acl_free(q);
    }
    acl_free(acl);
    if (nombre != 1 || !complete) return false;
  }
  return true;
}

} // namespace DetailConfigAdminWindows

using namespace DetailConfigAdminWindows;

String ParamConfigAdminWindowsVersTexte(const TypeParamConfigAdminWindows& AParam) {
  const TypeParamGestionServiceWindows& s = AParam.ServiceWindows;
  const uint32_t affichages = (AParam.Affichages.Contient(TypeAffichageConfigAdminWindows::cawServeurHttp) ? 1u : 0u) |
                              (AParam.Affichages.Contient(TypeAffichageConfigAdminWindows::cawServices) ? 2u : 0u);
  return SerialiserTableauChaines(
      {KSignatureParamConfigAdminWindows, TexteBooleenCaw(AParam.ModeSilencieux),
       TexteBooleenCaw(AParam.SansMessageReussite), IntToHex(affichages, 2), AParam.Titre,
       TexteBooleenCaw(AParam.SignalementSvcMiseAJour), AParam.DossierConfig,
       TexteBooleenCaw(AParam.ChangerConfigHttpSysteme), AParam.UrlAReserver, AParam.FiltreReservations,
       AParam.HotePourLiaisonSni, NomValeur(s.Action), s.NomApplication, s.Identifiant, s.Titre, s.Description,
       s.Executable, s.LigneDeCommande, s.CritereTitre, SerialiserTableauChaines(s.Dependances, u';', u'\\')},
      u';', u'\\');
}

TypeParamConfigAdminWindows TexteVersParamConfigAdminWindows(StringView ATexte) {
  const std::vector<String> c = DeserialiserTableauChaines(ATexte, u';', u'\\');
  if (c.size() != KNombreChampsCaw || c[0] != KSignatureParamConfigAdminWindows)
    throw Exception(Res(RS_ParametreIncorrect));
  uint32_t affichages = 0;
  if (c[3].empty() || c[3].size() > 8) throw Exception(Res(RS_ParametreIncorrect));
  for (char16_t ch : c[3]) {
    uint32_t chiffre;
    if (ch >= u'0' && ch <= u'9') chiffre = ch - u'0';
    else if ((ch | 0x20) >= u'a' && (ch | 0x20) <= u'f') chiffre = (ch | 0x20) - u'a' + 10;
    else throw Exception(Res(RS_ParametreIncorrect));
    affichages = affichages * 16 + chiffre;
  }
  if (affichages > 3) throw Exception(Res(RS_ParametreIncorrect));
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = LireBooleenCaw(c[1]);
  p.SansMessageReussite = LireBooleenCaw(c[2]);
  if (affichages & 1) p.Affichages.Inclure(TypeAffichageConfigAdminWindows::cawServeurHttp);
  if (affichages & 2) p.Affichages.Inclure(TypeAffichageConfigAdminWindows::cawServices);
  p.Titre = c[4];
  p.SignalementSvcMiseAJour = LireBooleenCaw(c[5]);
  p.DossierConfig = c[6];
  p.ChangerConfigHttpSysteme = LireBooleenCaw(c[7]);
  p.UrlAReserver = c[8];
  p.FiltreReservations = c[9];
  p.HotePourLiaisonSni = c[10];
  TypeParamGestionServiceWindows& s = p.ServiceWindows;
  const int64_t action = InfoType<TypeGenreActionServiceWindows>().ValeurDuNom(c[11]);
  // An unknown name leads to no action at all.
  s.Action = static_cast<TypeGenreActionServiceWindows>(action < 0 ? 0xFF : action);
  s.NomApplication = c[12];
  s.Identifiant = c[13];
  s.Titre = c[14];
  s.Description = c[15];
  s.Executable = c[16];
  s.LigneDeCommande = c[17];
  s.CritereTitre = c[18];
  s.Dependances = DeserialiserTableauChaines(c[19], u';', u'\\');
  return p;
}

bool EstNomServiceProduit(const String& ANom) {
  const String prefixe = KPrefixeNomServiceProduit;
  if (ANom.size() > 64 || ANom.compare(0, prefixe.size(), prefixe) != 0) return false;
  size_t i = prefixe.size();
  const auto chiffres = [&](bool AHexa) {
    const size_t debut = i;
    while (i < ANom.size() && ((ANom[i] >= u'0' && ANom[i] <= u'9') || (AHexa && ANom[i] >= u'a' && ANom[i] <= u'f')))
      ++i;
    return i > debut;
  };
  if (!chiffres(false) || ANom.compare(i, 7, u"Service") != 0) return false;
  i += 7;
  return chiffres(true) && i == ANom.size();
}

void VerifierParamConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& AParam, const String& AInstallation) {
  using G = TypeGenreActionServiceWindows;
  const TypeParamGestionServiceWindows& s = AParam.ServiceWindows;
  bool correct = AParam.DossierConfig.empty() || EstCheminAbsoluSain(AParam.DossierConfig);
  switch (s.Action) {
  case G::GASW_Creation:
  case G::GASW_CreationDemarrage: {
    std::string installation = U8(AInstallation);
    if (installation.empty()) {
      char exe[PATH_MAX];
      const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
      if (n > 0) installation = DossierInstallationDe(std::string(exe, static_cast<size_t>(n)));
    }
    correct = correct && EstCheminAbsoluSain(s.Executable) && CauseExecutableNonSur(U8(s.Executable), installation).empty();
    for (const String& d : s.Dependances) correct = correct && EstNomUniteSimple(d);
    [[fallthrough]];
  }
  case G::GASW_Suppression:
  case G::GASW_Demarrage:
  case G::GASW_Arret: correct = correct && EstNomServiceProduit(s.Identifiant); break;
  case G::GASW_Aucune:
  case G::GASW_SuppressionServicesWindowsQuorlin: break;
  default: correct = false; break;
  }
  if (!correct) throw Exception(Res(RS_ParametreIncorrect));
}

std::vector<String> ArgumentsRelanceElevee(const String& AExecutable, const TypeParamConfigAdminWindows& AParam) {
  return {AExecutable, KOptionConfigAdminWindows, ParamConfigAdminWindowsVersTexte(AParam)};
}

int32_t ExecuterConfigAdminWindowsEleve(const String& AExecutable, const TypeParamConfigAdminWindows& AParam) {
  return ExecuterProgramme(u"pkexec", ArgumentsRelanceElevee(AExecutable, AParam));
}

bool ExecuterActionServiceWindows(const TypeParamGestionServiceWindows& AParam, IAttente* AAttente,
                                  String& AMessage) {
  using G = TypeGenreActionServiceWindows;
  const auto changerEtat = [&](uint32_t AEtat) {
    uint32_t obtenu = 0;
    int32_t codeSortie = 0;
    return TServiceControlManager::ChangerEtatServiceNT(AParam.Identifiant, AEtat, AAttente, obtenu, codeSortie);
  };
  const auto installer = [&] {
    return TServiceControlManager::InstallerServiceNT(AParam.Identifiant, AParam.Titre, AParam.Description,
                                                      AParam.Executable, AParam.LigneDeCommande, String(), String(),
                                                      AParam.Dependances, true, true);
  };
  switch (AParam.Action) {
  case G::GASW_Creation: return installer();
  case G::GASW_CreationDemarrage: return installer() && changerEtat(KEtatServiceLance);
  case G::GASW_Suppression: return TServiceControlManager::DesinstallerServiceNT(AParam.Identifiant);
  case G::GASW_SuppressionServicesWindowsQuorlin:
    TServiceControlManager::DesinstallerServicesQuorlin(AParam.CritereTitre, AMessage);
    return true;
  case G::GASW_Demarrage: return changerEtat(KEtatServiceLance);
  case G::GASW_Arret: return changerEtat(KEtatServiceArrete);
  default: return true;
  }
}

void DefinirGroupeDroitsDossier(const String& AGroupe) {
  std::lock_guard<std::mutex> verrou(GVerrouGroupeDroits);
  GGroupeDroits = AGroupe;
}

uint32_t DonnerDroitsUtilisateursSurDossier(const String& ADossier, bool AForcer) {
  String nomGroupe;
  {
    std::lock_guard<std::mutex> verrou(GVerrouGroupeDroits);
    nomGroupe = GGroupeDroits.empty() ? String(KGroupeAdministrationQuorlin) : GGroupeDroits;
  }
  group gr{}, *trouve = nullptr;
  std::vector<char> tampon(16384);
  const int rc = getgrnam_r(U8(nomGroupe).c_str(), &gr, tampon.data(), tampon.size(), &trouve);
  if (rc != 0) return static_cast<uint32_t>(rc);
  if (!trouve) return ENOENT;
  const gid_t gid = trouve->gr_gid;

  char* reel = realpath(U8(ADossier).c_str(), nullptr);
  if (!reel) return static_cast<uint32_t>(errno);
  const std::string chemin(reel);
  free(reel);
  struct stat infos {};
  if (stat(chemin.c_str(), &infos) != 0) return static_cast<uint32_t>(errno);
  if (!S_ISDIR(infos.st_mode)) return ENOTDIR;
  if (EstDossierProtege(chemin)) return EPERM;
  if (!AForcer && DossierDejaOuvertAuGroupe(chemin.c_str(), gid)) return 0;

  // One walk at a time: nftw's callback has no context of its own.
  static std::mutex verrouArbre;
  std::lock_guard<std::mutex> verrou(verrouArbre);
  GGidArbre = gid;
  GErreurArbre = 0;
  if (nftw(chemin.c_str(), AppliquerDroitsArbre, 32, FTW_PHYS | FTW_MOUNT) < 0 && GErreurArbre == 0)
    GErreurArbre = errno;
  return static_cast<uint32_t>(GErreurArbre);
}

} // namespace Quorlin
