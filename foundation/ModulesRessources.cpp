#include "foundation/ModulesRessources.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/ChangementDeLangue.h"
#include "foundation/Path.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Quorlin {

namespace {

QL_RESSOURCE(ModulesRessources, RS_FichierIllisible, u"fichier illisible")
QL_RESSOURCE(ModulesRessources, RS_PasUneArchive, u"ce n'est pas une archive zip")
QL_RESSOURCE(ModulesRessources, RS_EntreeAbsente_S, u"entrée %s absente")
QL_RESSOURCE(ModulesRessources, RS_EntreeIllisible_SS, u"entrée %s illisible : %s")
QL_RESSOURCE(ModulesRessources, RS_EntreeChiffree, u"chiffrée")
QL_RESSOURCE(ModulesRessources, RS_EntreeZip64, u"au format zip64")
QL_RESSOURCE(ModulesRessources, RS_TailleAnnonceeAuDela_S, u"%s octets annoncés, au-delà des tailles permises")
QL_RESSOURCE(ModulesRessources, RS_DonneesHorsArchive, u"données hors de l'archive")
QL_RESSOURCE(ModulesRessources, RS_MethodeCompression_S, u"méthode de compression %s non prise en charge")
QL_RESSOURCE(ModulesRessources, RS_AuDelaDeLaTaille_S,
             u"flux compressé invalide ou qui dépasse les %s octets annoncés")
QL_RESSOURCE(ModulesRessources, RS_AuDelaDuRapport_S,
             u"flux compressé invalide ou qui dépasse le rapport de compression permis (%s)")
QL_RESSOURCE(ModulesRessources, RS_TailleDifferente_SS, u"%s octets au lieu des %s annoncés")
QL_RESSOURCE(ModulesRessources, RS_CrcIncorrect, u"CRC incorrect")

constexpr THandleModule InstanceProgramme = 1;

uint16_t Lire16(const TBytes& A, size_t P) { return static_cast<uint16_t>(A[P] | (A[P + 1] << 8)); }
uint32_t Lire32(const TBytes& A, size_t P) {
  return static_cast<uint32_t>(A[P]) | (static_cast<uint32_t>(A[P + 1]) << 8) |
         (static_cast<uint32_t>(A[P + 2]) << 16) | (static_cast<uint32_t>(A[P + 3]) << 24);
}

std::string Majuscules(std::string ATexte) {
  for (char& c : ATexte)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ATexte;
}

// A zip archive held whole in memory, read through its central directory.
// Each step says why it fails (empty: it did not).
class TArchiveRessources {
public:
  String Ouvrir(StringView AFichier) {
    std::ifstream f(U8(AFichier), std::ios::binary);
    if (!f) return Res(RS_FichierIllisible);
    FOctets.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (f.bad()) return Res(RS_FichierIllisible);
    return LireRepertoire();
  }

  String Lire(const std::string& ANom, TBytes& AOctets) const {
    const auto it = FEntrees.find(Majuscules(ANom));
    if (it == FEntrees.end()) return Format(Res(RS_EntreeAbsente_S), {U(ANom)});
    const TEntree& e = it->second;
    const auto illisible = [&](const String& ACause) { return Format(Res(RS_EntreeIllisible_SS), {e.Nom, ACause}); };
    const size_t p = e.DecalageEntete;
    if (p + 30 > FOctets.size() || Lire32(FOctets, p) != 0x04034b50) return illisible(Res(RS_DonneesHorsArchive));
    const size_t debut = p + 30 + Lire16(FOctets, p + 26) + Lire16(FOctets, p + 28);
    if (debut > FOctets.size() || FOctets.size() - debut < e.TailleCompressee)
      return illisible(Res(RS_DonneesHorsArchive));
    TBytes donnees(FOctets.begin() + static_cast<ptrdiff_t>(debut),
                   FOctets.begin() + static_cast<ptrdiff_t>(debut + e.TailleCompressee));
    if (e.Methode == 8) {
      // Inflating stops at the declared size, and sooner when the output
      // grows out of proportion with the input: the sizes are the archive's
      // word, not a fact.
      const uint64_t rapport = std::max<uint64_t>(OptionsLibrairies.ressources.RapportCompressionMax, 1);
      const uint64_t parRapport = std::max<uint64_t>(rapport * e.TailleCompressee, 1 << 20);
      const uint64_t limite = std::min<uint64_t>(e.Taille, parRapport);
      try {
        DecompresserOctets(donnees, TypeFormatZLib::fzDeflateBrut, static_cast<size_t>(limite));
      } catch (const Exception&) {
        return illisible(limite < e.Taille ? Format(Res(RS_AuDelaDuRapport_S), {UIntToStr(rapport)})
                                           : Format(Res(RS_AuDelaDeLaTaille_S), {UIntToStr(e.Taille)}));
      }
    } else if (e.Methode != 0) {
      return illisible(Format(Res(RS_MethodeCompression_S), {UIntToStr(e.Methode)}));
    }
    if (donnees.size() != e.Taille)
      return illisible(Format(Res(RS_TailleDifferente_SS), {UIntToStr(donnees.size()), UIntToStr(e.Taille)}));
    if (crc32(0, donnees.data(), static_cast<uInt>(donnees.size())) != e.Crc) return illisible(Res(RS_CrcIncorrect));
    AOctets = std::move(donnees);
    return String();
  }

  std::vector<std::string> Noms() const {
    std::vector<std::string> r;
    for (const auto& [nom, e] : FEntrees) r.push_back(nom);
    return r;
  }

private:
  struct TEntree {
    String Nom;  // as the archive writes it
    uint16_t Methode = 0;
    uint32_t Crc = 0;
    uint32_t TailleCompressee = 0;
    uint32_t Taille = 0;
    uint32_t DecalageEntete = 0;
  };

  String LireRepertoire() {
    const size_t n = FOctets.size();
    if (n < 22) return Res(RS_PasUneArchive);
    size_t fin = std::string::npos;
    const size_t limite = n >= 22 + 65535 ? n - 22 - 65535 : 0;
    for (size_t p = n - 22 + 1; p-- > limite;)
      if (Lire32(FOctets, p) == 0x06054b50) {
        fin = p;
        break;
      }
    if (fin == std::string::npos) return Res(RS_PasUneArchive);
    const uint16_t nombre = Lire16(FOctets, fin + 10);
    const uint32_t taille = Lire32(FOctets, fin + 12);
    const uint32_t decalage = Lire32(FOctets, fin + 16);
    if (nombre == 0xFFFF || decalage == 0xFFFFFFFF || decalage > fin || fin - decalage < taille)
      return Res(RS_PasUneArchive);
    size_t p = decalage;
    uint64_t total = 0;
    for (uint16_t i = 0; i < nombre; ++i) {
      if (p + 46 > fin || Lire32(FOctets, p) != 0x02014b50) return Res(RS_PasUneArchive);
      const uint16_t longueurNom = Lire16(FOctets, p + 28);
      const size_t suivant = p + 46 + longueurNom + Lire16(FOctets, p + 30) + Lire16(FOctets, p + 32);
      if (suivant > fin) return Res(RS_PasUneArchive);
      TEntree e;
      const std::string nom(reinterpret_cast<const char*>(FOctets.data() + p + 46), longueurNom);
      e.Nom = U(nom);
      const uint16_t drapeaux = Lire16(FOctets, p + 8);
      e.Methode = Lire16(FOctets, p + 10);
      e.Crc = Lire32(FOctets, p + 16);
      e.TailleCompressee = Lire32(FOctets, p + 20);
      e.Taille = Lire32(FOctets, p + 24);
      e.DecalageEntete = Lire32(FOctets, p + 42);
      if (drapeaux & 1) return Format(Res(RS_EntreeIllisible_SS), {e.Nom, Res(RS_EntreeChiffree)});
      if (e.TailleCompressee == 0xFFFFFFFF || e.Taille == 0xFFFFFFFF || e.DecalageEntete == 0xFFFFFFFF)
        return Format(Res(RS_EntreeIllisible_SS), {e.Nom, Res(RS_EntreeZip64)});
      // Declared sizes bound what inflating may produce: a library that
      // declares more than the limits is refused before anything is read.
      const TypeOptionsLibrairiesRessources& limites = OptionsLibrairies.ressources;
      total += e.Taille;
      if (e.Taille > limites.TailleMaxEntree || total > limites.TailleMaxTotale)
        return Format(Res(RS_EntreeIllisible_SS), {e.Nom, Format(Res(RS_TailleAnnonceeAuDela_S), {UIntToStr(e.Taille)})});
      FEntrees[Majuscules(nom)] = e;
      p = suivant;
    }
    return String();
  }

  TBytes FOctets;
  std::map<std::string, TEntree> FEntrees;
};

struct TEtatModules {
  std::mutex Verrou;
  std::vector<TypeModuleProcessus> Modules;
  std::map<THandleModule, std::shared_ptr<TArchiveRessources>> Bibliotheques;
  THandleModule Prochain = 0x10000;
};

TEtatModules& EtatModules() {
  static TEtatModules* e = [] {
    auto* r = new TEtatModules;  // never freed: resource strings may be read until the very end
    r->Modules.push_back({InstanceProgramme, 0, TPath::FichierProgramme()});
    return r;
  }();
  return *e;
}

std::shared_ptr<TArchiveRessources> Bibliotheque(THandleModule AModule) {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  const auto it = e.Bibliotheques.find(AModule);
  return it == e.Bibliotheques.end() ? nullptr : it->second;
}

} // namespace

THandleModule HInstanceProgramme() { return InstanceProgramme; }

std::vector<TypeModuleProcessus> ListeModules() {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  return e.Modules;
}

void DefinirRessourceHandleModule(THandleModule AInstance, THandleModule ARessourceHandle) {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  for (TypeModuleProcessus& m : e.Modules)
    if (m.Instance == AInstance) m.RessourceHandle = ARessourceHandle;
}

THandleModule TrouverModuleRessources(THandleModule AInstance) {
  String nom;
  for (const TypeModuleProcessus& m : ListeModules())
    if (m.Instance == AInstance) {
      if (m.RessourceHandle != 0) return m.RessourceHandle;
      nom = m.NomFichier;
    }
  // The lookup attaches the library to the modules itself.
  if (ModuleDeRessourcesPour(nom) == 0) {
    TEtatModules& e = EtatModules();
    std::lock_guard verrou(e.Verrou);
    for (TypeModuleProcessus& m : e.Modules)
      if (m.Instance == AInstance && m.RessourceHandle == 0) m.RessourceHandle = AInstance;
  }
  for (const TypeModuleProcessus& m : ListeModules())
    if (m.Instance == AInstance) return m.RessourceHandle;
  return AInstance;
}

THandleModule ChargerBibliothequeRessources(StringView AFichier) {
  auto archive = std::make_shared<TArchiveRessources>();
  if (!archive->Ouvrir(AFichier).empty()) return 0;
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  const THandleModule h = e.Prochain++;
  e.Bibliotheques[h] = std::move(archive);
  return h;
}

bool LibererBibliothequeRessources(THandleModule AModule) {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  return e.Bibliotheques.erase(AModule) > 0;
}

bool LireRessourceModule(THandleModule AModule, StringView ANom, uint16_t ALangue, TBytes& AOctets) {
  if (AModule == InstanceProgramme) {
    const uint8_t* donnees = nullptr;
    size_t taille = 0;
    if (!ChercherRessource(ANom, u"RCDATA", donnees, taille)) return false;
    AOctets.assign(donnees, donnees + taille);
    return true;
  }
  const auto archive = Bibliotheque(AModule);
  return archive && archive->Lire(U8(ANom) + "." + std::to_string(ALangue), AOctets).empty();
}

bool LanguesRessourceModule(THandleModule AModule, StringView ANom, std::vector<uint16_t>& ALangues) {
  ALangues.clear();
  const auto archive = Bibliotheque(AModule);
  if (!archive) {
    if (AModule == InstanceProgramme) return true;  // embedded resources carry no language
    errno = EBADF;
    return false;
  }
  const std::string prefixe = Majuscules(U8(ANom)) + ".";
  for (const std::string& nom : archive->Noms()) {
    if (nom.compare(0, prefixe.size(), prefixe) != 0) continue;
    const std::string langue = nom.substr(prefixe.size());
    if (langue.empty() || langue.size() > 5 || langue.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const unsigned long valeur = std::stoul(langue);
    if (valeur <= 0xFFFF) ALangues.push_back(static_cast<uint16_t>(valeur));
  }
  std::sort(ALangues.begin(), ALangues.end());
  return true;
}

TypeVersion VersionBibliothequeRessources(StringView AFichier) {
  TArchiveRessources archive;
  TBytes octets;
  TypeVersion version;
  if (!archive.Ouvrir(AFichier).empty() || !archive.Lire("VERSION", octets).empty()) return version;
  const String texte = Trim(U(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size())));
  if (!TypeVersion::TryDepuisChaine(texte, version)) return TypeVersion();
  version.EnleverZerosALaFin();
  return version;
}

String CauseBibliothequeRessourcesIllisible(StringView AFichier) {
  TArchiveRessources archive;
  String cause = archive.Ouvrir(AFichier);
  TBytes octets;
  for (const std::string& nom : archive.Noms()) {
    if (!cause.empty()) break;
    cause = archive.Lire(nom, octets);
  }
  return cause;
}

} // namespace Quorlin
