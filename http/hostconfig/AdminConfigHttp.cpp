/*
 * Keeps the machine's HTTP configuration, URL reservations with their SDDL rights and certificate
 * bindings, in a hive file, and tells whether the process may listen on a URL. A TAdminConfigHttp
 * takes the file's path when it is made, then opens the hive anew for each operation and turns its
 * text values into records and back. The listening check builds such an object itself, picks the
 * reservation that decides for the URL and applies its rights to the process's user and groups. A
 * file chosen by DefinirFichierConfigHttpHote must therefore be set before these objects are made.
 * Changes are refused to a process that was not running as root when its object was made.
 */
#include "http/hostconfig/AdminConfigHttp.h"

#include "foundation/Chaine.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/EntitesSgml.h"
#include "foundation/EtapesComparaison.h"
#include "http/server/ServeurHttp.h"
#include "platform/registre/RucheJson.h"
#include "platform/securite/DescripteurSecurite.h"
#include "security/Certificat.h"

#include <algorithm>
#include <fstream>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <mutex>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailAdminConfigHttp {

std::mutex GVerrouFichier;
// Empty as long as no file has been chosen; guarded by GVerrouFichier.
String GFichier;

// The well-known accounts an SDDL may name, by alias and by SID, with the
// name they are shown under.
struct TCompteConnu {
  StringView Alias;
  StringView Sid;
  StringView Domaine;
  StringView Nom;
};
constexpr TCompteConnu GComptesConnus[] = {
    {u"WD", u"S-1-1-0", u"", u"Tout le monde"},
    {u"CO", u"S-1-3-0", u"", u"CREATEUR PROPRIETAIRE"},
    {u"CG", u"S-1-3-1", u"", u"GROUPE CREATEUR"},
    {u"OW", u"S-1-3-4", u"", u"DROITS DE PROPRIETAIRE"},
    {u"NU", u"S-1-5-2", u"AUTORITE NT", u"RESEAU"},
    {u"IU", u"S-1-5-4", u"AUTORITE NT", u"INTERACTIF"},
    {u"SU", u"S-1-5-6", u"AUTORITE NT", u"SERVICE"},
    {u"AN", u"S-1-5-7", u"AUTORITE NT", u"ANONYMOUS LOGON"},
    {u"AU", u"S-1-5-11", u"AUTORITE NT", u"Utilisateurs authentifiés"},
    {u"SY", u"S-1-5-18", u"AUTORITE NT", u"Système"},
    {u"LS", u"S-1-5-19", u"AUTORITE NT", u"SERVICE LOCAL"},
    {u"NS", u"S-1-5-20", u"AUTORITE NT", u"SERVICE RÉSEAU"},
    {u"BA", u"S-1-5-32-544", u"BUILTIN", u"Administrateurs"},
    {u"BU", u"S-1-5-32-545", u"BUILTIN", u"Utilisateurs"},
    {u"BG", u"S-1-5-32-546", u"BUILTIN", u"Invités"},
};

// Followed by the uid in decimal: "S-1-22-1-1000" is the user 1000. The groups have their own
// prefix, so that a uid and a gid of the same value stay distinct.
constexpr StringView KSidUtilisateurUnix = u"S-1-22-1-";
constexpr StringView KSidGroupeUnix = u"S-1-22-2-";

// The number after APrefixe, when the SID is that prefix and a number.
bool NumeroSidUnix(StringView ASid, StringView APrefixe, uint32_t& ANumero) {
  // The prefix alone, without a number, is refused too.
  if (ASid.size() <= APrefixe.size() || ASid.substr(0, APrefixe.size()) != APrefixe) return false;
  int64_t n = 0;
  if (!TryStrToInt64(ASid.substr(APrefixe.size()), n) || n < 0 || n > 0xFFFFFFFFll) return false;
  // The converter may take more than plain digits, such as a sign; only digits are a valid end of
  // SID. ANumero is written only once all the tests have passed.
  for (char16_t c : ASid.substr(APrefixe.size()))
    if (c < u'0' || c > u'9') return false;
  ANumero = static_cast<uint32_t>(n);
  return true;
}

// Only builds the exception, for the caller to throw. ACode is an errno value, shown both as a
// number and as the system's text.
Exception ErreurConfigHttp(const TChaineRessource& AFormat, const String& ASujet, int32_t ACode) {
  return Exception(Res(AFormat), {ASujet, static_cast<uint32_t>(ACode), TexteErreurSysteme(ACode)});
}

// Reads the hive as the system's query would, turning its failures into the
// query's message.
template <class F> auto InterrogerConfigHttp(F AAction) {
  // An unreadable hive is reported as EINVAL and a failed input or output as EIO; other exceptions
  // go through unchanged.
  try {
    return AAction();
  } catch (const ERucheIllisible& e) {
    throw Exception(Res(RS_EchecInterrogation_DS), {static_cast<uint32_t>(EINVAL), e.Message()});
  } catch (const EInOutError& e) {
    throw Exception(Res(RS_EchecInterrogation_DS), {static_cast<uint32_t>(EIO), e.Message()});
  }
}

// An empty path becomes "/", and a path that already ends with a slash is returned as it is.
String AvecBarreFinale(const String& APrefixe) {
  return !APrefixe.empty() && APrefixe.back() == u'/' ? APrefixe : APrefixe + u'/';
}

// The first occurrence of AAncien (ignoring case) replaced.
String RemplacerPremierSansCasse(const String& ATexte, StringView AAncien, StringView ANouveau) {
  const String majuscules = UpperCase(ATexte);
  // The position found in the upper-case copy is used in the original text, which holds only while
  // both have the same length. A text without AAncien comes back unchanged, and CreerReservation
  // relies on that.
  const size_t pos = majuscules.find(UpperCase(AAncien));
  if (pos == String::npos) return ATexte;
  return ATexte.substr(0, pos) + String(ANouveau) + ATexte.substr(pos + AAncien.size());
}

// Rank of a reservation's host when several cover a URL: "+" wins over a
// name, a name over "*".
int32_t RangHoteReservation(const std::string& AHote) { return AHote == "+" ? 3 : AHote == "*" ? 1 : 2; }

// Scheme and port must be equal, while the host may be a wildcard. Both paths are compared with
// their final slash, so that only whole segments count: "/app" covers "/app" and "/app/x", but
// "/APP/" is not the start of "/APPLICATION/".
bool CouvreUrl(const TypePrefixeUrlHttp& AReservation, const TypePrefixeUrlHttp& AUrl) {
  if (AReservation.Https != AUrl.Https || AReservation.Port != AUrl.Port) return false;
  if (AReservation.Hote != "+" && AReservation.Hote != "*" && !SameText(U(AReservation.Hote), U(AUrl.Hote)))
    return false;
  const String chemin = UpperCase(AvecBarreFinale(AUrl.Chemin));
  const String base = UpperCase(AvecBarreFinale(AReservation.Chemin));
  return chemin.compare(0, base.size(), base) == 0;
}

String TexteLigneEntree(const TEntreeDroits& AEntree) {
  const bool r = AEntree.Refus;
  const String compte = NomCompteSid(AEntree.Compte);
  // The mask must be exactly one of the four rights. A combination has no sentence and gives an
  // empty text, which makes SddlEnClair give up its description.
  switch (AEntree.Masque) {
  case DroitGeneriqueLecture: return Format(Res(r ? RS_NePeutPasLire_S : RS_PeutLire_S), {compte});
  case DroitGeneriqueExecution: return Format(Res(r ? RS_NePeutPasEcouter_S : RS_PeutEcouter_S), {compte});
  case DroitGeneriqueEcriture: return Format(Res(r ? RS_NePeutPasDeleguer_S : RS_PeutDeleguer_S), {compte});
  case DroitGeneriqueTout:
    return Format(Res(r ? RS_NePeutNiEcouterNiDeleguer_S : RS_PeutEcouterEtDeleguer_S), {compte});
  default: return String();
  }
}

// The generic codes, largest first so that combinations read naturally.
constexpr struct {
  uint32_t Masque;
  const char16_t* Code;
} KCodesGeneriques[] = {{0x10000000u, u"GA"}, {0x80000000u, u"GR"}, {0x40000000u, u"GW"}, {0x20000000u, u"GX"}};

String TexteMasqueSddl(uint32_t AMasque) {
  String codes;
  // Each known code takes its bit out of the rest. 0xA0000000 gives "GR" then "GX" and leaves 0,
  // hence "GRGX".
  uint32_t reste = AMasque;
  for (const auto& c : KCodesGeneriques)
    if (reste & c.Masque) {
      codes += c.Code;
      reste &= ~c.Masque;
    }
  // A single bit without a code makes the whole mask be written in hexadecimal: 0x80000001 leaves
  // 1, so "GR" is dropped for "0x80000001". An empty mask gives "0x0".
  return reste == 0 && !codes.empty() ? codes : u"0x" + IntToHex(AMasque, 1);
}

} // namespace DetailAdminConfigHttp

using namespace DetailAdminConfigHttp;

// The file set by the program comes first, then the environment variable if it holds an absolute
// path, then the machine's hive. A variable with a relative path is ignored.
String FichierConfigHttpHote() {
  std::lock_guard<std::mutex> verrou(GVerrouFichier);
  if (!GFichier.empty()) return GFichier;
  // A program started apart from the machine's own (a test bench) is given
  // its host configuration by its starter.
  if (const char* f = std::getenv("QUORLIN_CONFIG_HTTP"); f && *f == '/') return U(f);
  return TRucheJson::CheminRucheMachine();
}

// An empty name brings back the default choice. A TAdminConfigHttp already made keeps the path it
// took.
void DefinirFichierConfigHttpHote(const String& AFichier) {
  std::lock_guard<std::mutex> verrou(GVerrouFichier);
  GFichier = AFichier;
}

// ---------------------------------------------------------------- accounts

String SidUtilisateur(uid_t AUid) { return String(KSidUtilisateurUnix) + UIntToStr(AUid); }
String SidGroupe(gid_t AGid) { return String(KSidGroupeUnix) + UIntToStr(AGid); }

// Falls back to the SID itself whenever no name is found, so the result can always be shown.
String NomCompteSid(const String& ASid) {
  // The table is searched by alias and by SID, with an exact comparison. An account without a
  // domain is shown by its name alone, the others as "BUILTIN\Utilisateurs".
  for (const TCompteConnu& c : GComptesConnus)
    if (ASid == c.Alias || ASid == c.Sid) return c.Domaine.empty() ? String(c.Nom) : String(c.Domaine) + u'\\' + String(c.Nom);
  uint32_t n = 0;
  // The names returned by the calls below point into this buffer, so they are converted to a
  // String while it is alive. An unknown number succeeds with a null result, which is why both are
  // tested.
  std::vector<char> tampon(16384);
  if (NumeroSidUnix(ASid, KSidUtilisateurUnix, n)) {
    passwd pw{}, *resultat = nullptr;
    if (getpwuid_r(n, &pw, tampon.data(), tampon.size(), &resultat) == 0 && resultat) return U(resultat->pw_name);
  } else if (NumeroSidUnix(ASid, KSidGroupeUnix, n)) {
    group gr{}, *resultat = nullptr;
    if (getgrgid_r(n, &gr, tampon.data(), tampon.size(), &resultat) == 0 && resultat) return U(resultat->gr_name);
  }
  return ASid;
}

String SddlEnClair(const String& ASddl, bool AInclureSddl) {
  String texte;
  TDescripteurSecurite d;
  // A text that cannot be converted gives no description, and only the SDDL itself when it is
  // asked for.
  if (ConvertirSddl(ASddl, d)) {
    // A missing access list and one that sets no control are two different cases: the first is
    // shown as no right, the second as unlimited rights. ReservationPermetEcoute decides in the
    // same way.
    if (!d.DaclPresente) {
      texte = Res(RS_AucunDroit);
    } else if (d.SansControleAcces) {
      texte = Res(RS_DroitsIllimites);
    } else {
      for (const TEntreeDroits& e : d.Entrees) {
        const String ligne = TexteLigneEntree(e);
        if (ligne.empty()) {
          // One entry without a sentence discards the whole description: a partial list would pass
          // for the complete rights.
          texte.clear();
          break;
        }
        if (!texte.empty()) texte += u"\r\n";
        texte += ligne;
      }
    }
  }
  if (AInclureSddl) texte += u"\r\n\r\n" + Format(Res(RS_Sddl_S), {ASddl});
  return texte;
}

// The entries are read in order and the first one that concerns the caller decides. With a refusal
// for the user 1000 followed by a permission for everyone, 1000 is refused and the others are
// accepted; in the reverse order, 1000 would be accepted.
bool ReservationPermetEcoute(const String& ASddl, uid_t AUid, const std::vector<gid_t>& AGroupes) {
  TDescripteurSecurite d;
  if (!ConvertirSddl(ASddl, d) || !d.DaclPresente) return false;
  if (d.SansControleAcces) return true;
  for (const TEntreeDroits& e : d.Entrees) {
    // Only the right to listen counts here: entries about reading or delegating alone are passed
    // over, even when they are refusals.
    if (!(e.Masque & (DroitGeneriqueExecution | DroitGeneriqueTout))) continue;
    uint32_t n = 0;
    bool concerne;
    // Unix accounts are compared by number, with AUid or with the groups given. Among the other
    // accounts only two kinds can match: all users, and the administrators, which here means uid
    // 0.
    if (NumeroSidUnix(e.Compte, KSidUtilisateurUnix, n)) concerne = n == AUid;
    else if (NumeroSidUnix(e.Compte, KSidGroupeUnix, n))
      concerne = std::find(AGroupes.begin(), AGroupes.end(), static_cast<gid_t>(n)) != AGroupes.end();
    else if (e.AyantDroit == TypeAyantDroit::adTousLesUtilisateurs) concerne = true;
    else concerne = e.AyantDroit == TypeAyantDroit::adAdministrateurs && AUid == 0;
    if (concerne) return !e.Refus;
  }
  // A caller that no entry names is refused.
  return false;
}

uint16_t PremierPortNonPrivilegie() {
  std::ifstream f("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  // The usual limit, 1024, is kept when the system's setting cannot be read or is negative.
  long premier = 1024;
  if (!(f >> premier) || premier < 0) return 1024;
  // The value is capped before the cast: 65536 would become 0, and every port would seem open to
  // all.
  return static_cast<uint16_t>(std::min<long>(premier, 65535));
}

// Says whether the process can bind the port by its own means, without any reservation: as root,
// above the system's limit, or with the capability.
bool ProcessusLiePort(uint16_t APort) {
  if (geteuid() == 0 || APort >= PremierPortNonPrivilegie()) return true;
  // CAP_NET_BIND_SERVICE (10) among the effective capabilities.
  std::ifstream f("/proc/self/status");
  std::string ligne;
  // The mask is in hexadecimal after the seven characters of "CapEff:"; 0000000000000400 shifted
  // right by 10 gives 1, so the capability is there. Without such a line the answer is no.
  while (std::getline(f, ligne))
    if (ligne.rfind("CapEff:", 0) == 0) return (std::stoull(ligne.substr(7), nullptr, 16) >> 10) & 1;
  return false;
}

bool ProcessusPeutEcouterSurUrl(const String& AUrl) {
  TypePrefixeUrlHttp url;
  // A URL that cannot be read has no port to judge by, so only root is accepted.
  if (!TypePrefixeUrlHttp::Lire(AUrl, url)) return geteuid() == 0;
  // Reservations matter only for a port that the process cannot bind itself; otherwise they are
  // not even read.
  if (ProcessusLiePort(url.Port)) return true;
  std::vector<TypeReservationUrl> reservations;
  try {
    reservations = TAdminConfigHttp().ListerReservationsUrl();
  } catch (const Exception&) {
    // Without a readable list, no reservation can grant the port.
    return false;
  }
  // The reservation that decides is the most specific one covering the URL.
  const TypeReservationUrl* meilleure = nullptr;
  int32_t meilleurRang = 0;
  size_t meilleureLongueur = 0;
  for (const TypeReservationUrl& r : reservations) {
    TypePrefixeUrlHttp p;
    if (!TypePrefixeUrlHttp::Lire(r.PrefixeUrl, p) || !CouvreUrl(p, url)) continue;
    const int32_t rang = RangHoteReservation(p.Hote);
    const size_t longueur = AvecBarreFinale(p.Chemin).size();
    if (!meilleure || rang > meilleurRang || (rang == meilleurRang && longueur > meilleureLongueur)) {
      // Points into the list, which must stay unchanged until the rights have been checked.
      meilleure = &r;
      meilleurRang = rang;
      meilleureLongueur = longueur;
    }
  }
  if (!meilleure) return false;
  // The first call only counts the groups, the second fills the list. A failure returns -1, which
  // the max turns into an empty list.
  std::vector<gid_t> groupes(static_cast<size_t>(std::max(0, getgroups(0, nullptr))));
  const int n = getgroups(static_cast<int>(groupes.size()), groupes.data());
  groupes.resize(static_cast<size_t>(std::max(0, n)));
  // The effective group is not necessarily among the supplementary ones, so it is added; a
  // duplicate does no harm to the search.
  groupes.push_back(getegid());
  return ReservationPermetEcoute(meilleure->Sddl, geteuid(), groupes);
}

// ---------------------------------------------------------------- records

TypeReservationUrl::TypeReservationUrl(const String& APrefixe, const String& ASddl)
    : PrefixeUrl(APrefixe), Sddl(ASddl) {
  // The URL reader takes no wildcard host: a plain name stands in for it.
  String texte = APrefixe;
  String joker;
  const size_t debut = texte.find(u"://");
  // The wildcard must be the whole host: the end of the text, a port or a path has to follow it.
  if (debut != String::npos && debut + 3 < texte.size() && (texte[debut + 3] == u'+' || texte[debut + 3] == u'*') &&
      (debut + 4 == texte.size() || texte[debut + 4] == u':' || texte[debut + 4] == u'/')) {
    joker = texte.substr(debut + 3, 1);
    texte.replace(debut + 3, 1, u"joker");
  }
  // A prefix that cannot be read leaves the decomposed URL at its default values instead of
  // raising, so that a list can still hold it.
  if (!PrefixeUrlDecompose.TrySetUrlComplete(texte)) PrefixeUrlDecompose = TypeUrlDecomposee();
  else if (!joker.empty()) PrefixeUrlDecompose.NomServeur = joker;
}

String TypeLiaisonCertificat::Cle() const {
  const String port = UIntToStr(PortAdresseSocket(MasqueReseau));
  if (!Hote.empty()) return Hote + u':' + port;
  // The port is cleared in a copy and added by hand, so the record's own address keeps it.
  TypeAdresseSocket adresse = MasqueReseau;
  String texte;
  if (MasqueReseau.Famille == AF_INET6) {
    // Written with its port, hence in brackets even for port 0.
    reinterpret_cast<TypeAdresseSocketIPv6&>(adresse).Port = 0;
    if (!AdresseSocketVersTexte(&adresse, LongueurAdresseSocket(AF_INET6), texte)) return String();
    return u'[' + texte + u"]:" + port;
  }
  reinterpret_cast<TypeAdresseSocketIPv4&>(adresse).Port = 0;
  if (!AdresseSocketVersTexte(&adresse, LongueurAdresseSocket(adresse.Famille), texte)) return String();
  return texte + u':' + port;
}

// The reverse of Cle. Only the host and the address are reset and filled; the binding's other
// fields stay as they were.
bool TypeLiaisonCertificat::LireCle(StringView ACle, TypeLiaisonCertificat& ALiaison) {
  ALiaison.Hote.clear();
  ALiaison.MasqueReseau = TypeAdresseSocket();
  // Addresses are tried before host names. One that reads with port 0 is refused at once and is
  // not tried again as a name.
  if (TexteVersAdresseSocket(AF_INET, ACle, ALiaison.MasqueReseau) ||
      TexteVersAdresseSocket(AF_INET6, ACle, ALiaison.MasqueReseau))
    return PortAdresseSocket(ALiaison.MasqueReseau) != 0;
  const size_t deuxPoints = ACle.rfind(u':');
  if (deuxPoints == StringView::npos || deuxPoints == 0) return false;
  int32_t port = 0;
  const StringView textePort = ACle.substr(deuxPoints + 1);
  // The digits are checked first, as the conversion might take other forms; it then refuses what
  // overflows, and the last tests keep the port within 1 to 65535.
  if (textePort.empty() || textePort.find_first_not_of(u"0123456789") != StringView::npos ||
      !TryStrToInt(textePort, port) || port <= 0 || port > 0xFFFF)
    return false;
  const String hote(ACle.substr(0, deuxPoints));
  // These characters belong to an address, a path or a badly written key, not to a host name.
  if (hote.find_first_of(u":[]/ ") != String::npos) return false;
  ALiaison.Hote = hote;
  // A host name still needs a socket address to carry its port: it is an IPv4 one with the address
  // left at zero and the port in network order.
  auto& v4 = reinterpret_cast<TypeAdresseSocketIPv4&>(ALiaison.MasqueReseau);
  v4.Famille = AF_INET;
  v4.Port = htons(static_cast<uint16_t>(port));
  return true;
}

TRef<ICertificat> TypeLiaisonCertificat::Certificat() const {
  // A store that cannot be opened gives null, like any other failure raised here, so that one bad
  // binding does not stop a whole list. An empty store name means "MY".
  try {
    return OuvrirMagasinCertificatsSysteme(NomMagasin.empty() ? String(u"MY") : NomMagasin, true)
        ->CertificatParEmpreinte(EmpreinteCertificat);
  } catch (const Exception&) {
    return nullptr;
  }
}

// Fills the texts to be shown from the host, the address, the store and the thumbprint. It must be
// called again after a change to one of them.
void TypeLiaisonCertificat::MajChampsCalcules() {
  const uint16_t famille = MasqueReseau.Famille;
  StrPortTcp = famille == AF_INET || famille == AF_INET6 ? UIntToStr(PortAdresseSocket(MasqueReseau)) : String();
  if (!Hote.empty()) {
    StrHote = Hote;
  } else {
    TypeAdresseSocket adresse = MasqueReseau;
    String texte;
    if (famille == AF_INET) {
      auto& v4 = reinterpret_cast<TypeAdresseSocketIPv4&>(adresse);
      v4.Port = 0;
      // The zero address means any address, and is shown as the default host instead of as a
      // network mask.
      const bool zero = v4.Adresse[0] == 0 && v4.Adresse[1] == 0 && v4.Adresse[2] == 0 && v4.Adresse[3] == 0;
      if (zero) StrHote = Res(RS_HoteDefautIPv4);
      else if (AdresseSocketVersTexte(&adresse, LongueurAdresseSocket(famille), texte))
        StrHote = String(Res(RS_MasqueReseauIPv4)) + u' ' + texte;
      else StrHote = Res(RS_MasqueReseauInvalide);
    } else if (famille == AF_INET6) {
      auto& v6 = reinterpret_cast<TypeAdresseSocketIPv6&>(adresse);
      v6.Port = 0;
      if (std::all_of(std::begin(v6.Adresse), std::end(v6.Adresse), [](uint8_t o) { return o == 0; }))
        StrHote = Res(RS_HoteDefautIPv6);
      else if (AdresseSocketVersTexte(&adresse, LongueurAdresseSocket(famille), texte))
        StrHote = String(Res(RS_MasqueReseauIPv6)) + u' ' + texte;
      else StrHote = Res(RS_MasqueReseauInvalide);
    } else if (AdresseSocketVersTexte(&adresse, sizeof adresse, texte)) {
      StrHote = String(Res(RS_MasqueReseau)) + u' ' + texte;
    } else {
      StrHote = Res(RS_MasqueReseauInvalide);
    }
  }
  // This opens the certificate store at each call. When the certificate is not found, the text
  // names its thumbprint, so ObjetCertificat can still serve in an error message.
  const TRef<ICertificat> certificat = Certificat();
  ObjetCertificat = certificat ? certificat->NomSujet(CERT_SIMPLE_NAME_STR)
                               : Format(Res(RS_CertificatIntrouvable_S), {OctetsVersHexa(EmpreinteCertificat, true)});
}

// Groups the entries by account, in the order in which each account first appears. ARegles is
// cleared only after a successful conversion, so a bad SDDL leaves it as it was.
bool ReglesDepuisSddl(const String& ASddl, std::vector<TypeRegleSddl>& ARegles) {
  TDescripteurSecurite d;
  if (!ConvertirSddl(ASddl, d)) return false;
  ARegles.clear();
  for (const TEntreeDroits& e : d.Entrees) {
    auto i = std::find_if(ARegles.begin(), ARegles.end(), [&](const TypeRegleSddl& r) { return r.Sid == e.Compte; });
    // A new account starts with no right, then the masks add up: GX and GR allowed in two entries
    // for the same account give one rule with Autorise at 0xA0000000.
    if (i == ARegles.end()) i = ARegles.insert(ARegles.end(), {e.Compte, 0, 0});
    (e.Refus ? i->Refuse : i->Autorise) |= e.Masque;
  }
  return true;
}

String SddlDepuisRegles(const std::vector<TypeRegleSddl>& ARegles) {
  // The refusals are written before the permissions, because the first entry that matches decides
  // when the rights are checked. A rule with both masks gives two entries, one with neither gives
  // none, and an empty list gives "D:".
  String sddl = u"D:";
  for (const TypeRegleSddl& r : ARegles)
    if (r.Refuse) sddl += u"(D;;" + TexteMasqueSddl(r.Refuse) + u";;;" + r.Sid + u")";
  for (const TypeRegleSddl& r : ARegles)
    if (r.Autorise) sddl += u"(A;;" + TexteMasqueSddl(r.Autorise) + u";;;" + r.Sid + u")";
  return sddl;
}

// Each comparison returns true when the two sides differ, with the order in r; the next criterion
// is used only on equality.
int32_t TComparateurReservationsUrl::Compare(const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite) {
  const TypeUrlDecomposee& g = AGauche.PrefixeUrlDecompose;
  const TypeUrlDecomposee& d = ADroite.PrefixeUrlDecompose;
  int32_t r = 0;
  // The two sides are swapped here, which reverses the order for the scheme alone.
  if (ComparerBooleens(d.Https, g.Https, r)) return r;
  // The same precedence as in RangHoteReservation, with the smallest first: "+", then names, then
  // "*". Names are compared with each other only when both sides have rank 1, which the equality
  // just tested guarantees.
  const auto rangHote = [](const String& AHote) { return AHote == u"+" ? 0 : AHote == u"*" ? 2 : 1; };
  if (ComparerEntiers(rangHote(g.NomServeur), rangHote(d.NomServeur), r)) return r;
  if (rangHote(g.NomServeur) == 1 && ComparerTexteAvecCasse(g.NomServeur, d.NomServeur, r)) return r;
  if (ComparerEntiers(g.PortTcp, d.PortTcp, r)) return r;
  if (ComparerTexteAvecCasse(g.ParamUrl, d.ParamUrl, r)) return r;
  ComparerTexteAvecCasse(g.ExtraInfo, d.ExtraInfo, r);
  // The result of the last criterion is returned as it is, 0 when everything is equal.
  return r;
}

// ---------------------------------------------------------------- administration

TAdminConfigHttp::TAdminConfigHttp() : FFichier(FichierConfigHttpHote()) {
  FWSAStartupOk = true;
  FHttpInitializeOk = true;
  // Decided once: a later change of the effective user is not seen by this object.
  FAccesRefuse = geteuid() != 0;
  for (int famille : {AF_INET, AF_INET6}) {
    // A socket is opened and closed at once, only to learn whether the system supports the family.
    const int s = ::socket(famille, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) continue;
    ::close(s);
    (famille == AF_INET ? FIpV4Actif : FIpV6Actif) = true;
  }
}

// The list comes in the hive's order; TrierListeReservationsUrl sorts it separately.
std::vector<TypeReservationUrl> TAdminConfigHttp::ListerReservationsUrl() {
  if (FSansSupportHttpApi) return {};
  return InterrogerConfigHttp([&] {
    TRucheJson ruche(FFichier, 0644);
    std::vector<TypeReservationUrl> liste;
    for (const String& prefixe : ruche.NomsValeurs(KCleReservationsUrl)) {
      const auto valeur = ruche.Lire(KCleReservationsUrl, prefixe);
      // A value that is not a text cannot be an SDDL and is passed over.
      if (valeur && std::holds_alternative<String>(*valeur))
        liste.emplace_back(prefixe, std::get<String>(*valeur));
    }
    return liste;
  });
}

void TAdminConfigHttp::TrierListeReservationsUrl(std::vector<TypeReservationUrl>& AReservations) {
  std::sort(AReservations.begin(), AReservations.end(), TComparateurReservationsUrl());
}

// AReservation gives the prefix to look for and receives the record found. When the result is
// false, which includes a hive that cannot be read, it is left unchanged.
bool TAdminConfigHttp::ChercherReservationParPrefixe(TypeReservationUrl& AReservation) {
  try {
    TRucheJson ruche(FFichier, 0644);
    const auto valeur = ruche.Lire(KCleReservationsUrl, AReservation.PrefixeUrl);
    if (!valeur || !std::holds_alternative<String>(*valeur)) return false;
    // The prefix as it was registered.
    String nomEnregistre = AReservation.PrefixeUrl;
    // The names are gone through again, ignoring case, to return the spelling in the hive instead
    // of the caller's.
    for (const String& nom : ruche.NomsValeurs(KCleReservationsUrl))
      if (AnsiUpperCase(nom) == AnsiUpperCase(AReservation.PrefixeUrl)) nomEnregistre = nom;
    AReservation = TypeReservationUrl(nomEnregistre, std::get<String>(*valeur));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TAdminConfigHttp::PrefixeUrlDejaReserve(const String& APrefixe) {
  // Only the prefix serves in the search, so the SDDL can stay empty.
  TypeReservationUrl r(APrefixe, String());
  return ChercherReservationParPrefixe(r);
}

void TAdminConfigHttp::CreerReservation(const TypeReservationUrl& AReservation) {
  const String& prefixe = AReservation.PrefixeUrl;
  TypePrefixeUrlHttp lu;
  TDescripteurSecurite descripteur;
  // The right to write is checked before the content, so a process without it gets EACCES whatever
  // it submits.
  if (FAccesRefuse) throw ErreurConfigHttp(RS_EchecReservation_SDS, prefixe, EACCES);
  if (!TypePrefixeUrlHttp::Lire(prefixe, lu) || !ConvertirSddl(AReservation.Sddl, descripteur))
    throw ErreurConfigHttp(RS_EchecReservation_SDS, prefixe, EINVAL);
  // The system keeps a prefix with its final slash; a prefix is taken for
  // both schemes at once.
  const String avecBarre = AvecBarreFinale(prefixe);
  // The form with the final slash is the one stored, so "/app" and "/app/" are the same
  // reservation.
  if (PrefixeUrlDejaReserve(avecBarre)) throw Exception(Res(RS_PrefixeDejaReserve_S), {avecBarre});
  for (const auto& [ancien, nouveau] : {std::pair<StringView, StringView>{u"http:", u"https:"}, {u"https:", u"http:"}}) {
    const String autre = RemplacerPremierSansCasse(avecBarre, ancien, nouveau);
    if (autre != avecBarre && PrefixeUrlDejaReserve(autre))
      throw Exception(Res(RS_ConflitSchemaPrefixe_SS), {avecBarre, autre});
  }
  try {
    TRucheJson(FFichier, 0644).Ecrire(KCleReservationsUrl, avecBarre, AReservation.Sddl);
  } catch (const Exception& e) {
    throw Exception(Res(RS_EchecReservation_SDS), {prefixe, static_cast<uint32_t>(EIO), e.Message()});
  }
}

void TAdminConfigHttp::SupprimerReservation(const TypeReservationUrl& AReservation) {
  const String& prefixe = AReservation.PrefixeUrl;
  if (FAccesRefuse) throw ErreurConfigHttp(RS_EchecSuppressionReservation_SDS, prefixe, EACCES);
  bool supprime = false;
  try {
    TRucheJson ruche(FFichier, 0644);
    // The prefix is tried as given, then with the final slash under which CreerReservation stores
    // it. The second removal is tried only if the first found nothing.
    supprime = ruche.Supprimer(KCleReservationsUrl, prefixe) ||
               ruche.Supprimer(KCleReservationsUrl, AvecBarreFinale(prefixe));
  } catch (const Exception& e) {
    throw Exception(Res(RS_EchecSuppressionReservation_SDS), {prefixe, static_cast<uint32_t>(EIO), e.Message()});
  }
  // Raised outside the try block, which would otherwise report it as EIO instead of ENOENT.
  if (!supprime) throw ErreurConfigHttp(RS_EchecSuppressionReservation_SDS, prefixe, ENOENT);
}

std::vector<TypeLiaisonCertificat> TAdminConfigHttp::ListerLiaisonsCertificats() {
  if (FSansSupportHttpApi) return {};
  std::vector<TypeLiaisonCertificat> liste = InterrogerConfigHttp([&] {
    TRucheJson ruche(FFichier, 0644);
    std::vector<TypeLiaisonCertificat> lues;
    for (const String& cle : ruche.NomsValeurs(KCleLiaisonsCertificats)) {
      TypeLiaisonCertificat l;
      const auto valeur = ruche.Lire(KCleLiaisonsCertificats, cle);
      // A record that cannot be read is skipped, here and below, so that it does not hide the
      // valid ones.
      if (!valeur || !std::holds_alternative<String>(*valeur) || !TypeLiaisonCertificat::LireCle(cle, l)) continue;
      std::vector<String> champs;
      try {
        // The value holds three fields, the thumbprint, the store and the application's
        // identifier, separated by ";" with "\" as the escape character. CreerLiaisonCertificat
        // writes the same form, so both must change together.
        champs = DeserialiserTableauChaines(std::get<String>(*valeur), u';', u'\\');
      } catch (const Exception&) {
        continue;
      }
      if (champs.size() != 3 || !TryHexaVersOctets(champs[0], l.EmpreinteCertificat)) continue;
      l.NomMagasin = champs[1];
      // The identifier may be empty, but one that is present must be readable.
      if (!champs[2].empty() && !TGUID::Lire(champs[2], l.AppId)) continue;
      lues.push_back(std::move(l));
    }
    return lues;
  });
  // Host-name bindings first.
  std::stable_partition(liste.begin(), liste.end(), [](const TypeLiaisonCertificat& l) { return !l.Hote.empty(); });
  if (!FSupporteSni)
    liste.erase(std::remove_if(liste.begin(), liste.end(), [](const auto& l) { return !l.Hote.empty(); }),
                liste.end());
  // Done last, on the bindings that remain, because each call looks up a certificate in its store.
  for (TypeLiaisonCertificat& l : liste) l.MajChampsCalcules();
  return liste;
}

void TAdminConfigHttp::CreerLiaisonCertificat(TypeLiaisonCertificat ALiaison) {
  // Comes first because the errors below name the certificate by ObjetCertificat. The parameter is
  // a copy, so the caller's record does not change.
  ALiaison.MajChampsCalcules();
  if (FAccesRefuse) throw ErreurConfigHttp(RS_EchecCreationLiaison_SDS, ALiaison.ObjetCertificat, EACCES);
  // A host name must not read back as an address.
  TypeLiaisonCertificat relue;
  const String cle = ALiaison.Cle();
  if (cle.empty() || ALiaison.EmpreinteCertificat.empty() || !TypeLiaisonCertificat::LireCle(cle, relue) ||
      relue.Hote != ALiaison.Hote || PortAdresseSocket(ALiaison.MasqueReseau) == 0)
    throw ErreurConfigHttp(RS_EchecCreationLiaison_SDS, ALiaison.ObjetCertificat, EINVAL);
  try {
    TRucheJson ruche(FFichier, 0644);
    // An existing binding is never overwritten; it must be removed first. The catch below takes
    // only input and output errors, so this EEXIST reaches the caller with its own code.
    if (ruche.Lire(KCleLiaisonsCertificats, cle))
      throw ErreurConfigHttp(RS_EchecCreationLiaison_SDS, ALiaison.ObjetCertificat, EEXIST);
    const bool appId = !ALiaison.AppId.EstVide();
    ruche.Ecrire(KCleLiaisonsCertificats, cle,
                 SerialiserTableauChaines({OctetsVersHexa(ALiaison.EmpreinteCertificat, true), ALiaison.NomMagasin,
                                           appId ? ALiaison.AppId.EnChaine() : String()},
                                          u';', u'\\'));
  } catch (const EInOutError& e) {
    throw Exception(Res(RS_EchecCreationLiaison_SDS), {ALiaison.ObjetCertificat, static_cast<uint32_t>(EIO), e.Message()});
  }
}

void TAdminConfigHttp::SupprimerLiaisonCertificat(TypeLiaisonCertificat ALiaison) {
  // Needed for the subject in the error messages. The binding itself is found by its key alone:
  // the thumbprint and the store are not compared.
  ALiaison.MajChampsCalcules();
  if (FAccesRefuse) throw ErreurConfigHttp(RS_EchecSuppressionLiaison_SDS, ALiaison.ObjetCertificat, EACCES);
  bool supprime = false;
  try {
    supprime = TRucheJson(FFichier, 0644).Supprimer(KCleLiaisonsCertificats, ALiaison.Cle());
  } catch (const Exception& e) {
    throw Exception(Res(RS_EchecSuppressionLiaison_SDS),
                    {ALiaison.ObjetCertificat, static_cast<uint32_t>(EIO), e.Message()});
  }
  // As for reservations, a missing binding is reported after the try block so as to keep its
  // ENOENT.
  if (!supprime) throw ErreurConfigHttp(RS_EchecSuppressionLiaison_SDS, ALiaison.ObjetCertificat, ENOENT);
}

std::vector<String> TAdminConfigHttp::DroitsEnClair(const std::vector<TypeReservationUrl>& AReservations,
                                                    bool AInclureSddl) {
  // One text for each reservation, in the same order, so that the caller can match them by index;
  // rights that cannot be described still take their place.
  std::vector<String> textes;
  for (const TypeReservationUrl& r : AReservations) textes.push_back(SddlEnClair(r.Sddl, AInclureSddl));
  return textes;
}


} // namespace Quorlin
