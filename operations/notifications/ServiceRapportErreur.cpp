/*
 * Collects facts about the machine, writes an error report as XML and posts it without following
 * up the outcome. MachineRapportErreur reads the system, and its result joins the caller's content
 * in DocumentRapportErreur, which also formats the date; the resulting bytes are what
 * TServiceRapportErreur::Envoyer takes. AdresseDansModule gives a code address a form that can be
 * compared between runs. Facts that cannot be read leave a default value or a placeholder instead
 * of raising an error.
 */
#include "operations/notifications/ServiceRapportErreur.h"

#include "foundation/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "platform/xml/DomXml.h"
#include "platform/xml/EchappementXml.h"

#include <clocale>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_rapport_erreur {

constexpr long KMagicFuse = 0x65735546;
constexpr long KMagicCifs = 0xFF534D42;
constexpr long KMagicSmb2 = 0xFE534D42;

String PrettyNameOsRelease() {
  std::ifstream f("/etc/os-release");
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (ligne.rfind("PRETTY_NAME=", 0) != 0) continue;
    // 12 is the length of "PRETTY_NAME=".
    std::string v = ligne.substr(12);
    // Quotes are removed only as a matching pair, and the length test keeps a lone quote from
    // counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return U(v);
  }
  // Reached when the file cannot be opened or has no such line.
  return u"Linux";
}

// Each character is replaced, not removed, so the length is unchanged: "a<b>" becomes "a b ".
String SansChevronsNiApostrophes(String A) {
  for (char16_t& c : A)
    if (c == u'<' || c == u'>' || c == u'\'') c = u' ';
  return A;
}

String Valeur(const std::map<String, String>& A, const String& ACle) {
  auto it = A.find(ACle);
  return it == A.end() ? String() : it->second;
}

} // namespace detail_rapport_erreur

using namespace detail_rapport_erreur;

TypeMachineRapportErreur MachineRapportErreur() {
  TypeMachineRapportErreur m;
  char hote[256] = {};
  // One byte less than the buffer is offered, so the zero-filled last byte ends the string even if
  // the name is cut.
  if (gethostname(hote, sizeof(hote) - 1) == 0) m.IdMachine = U(hote);
  char domaine[256] = {};
  // The domain is added only to a host name without a dot: "pc1" with domain "lan" gives
  // "pc1.lan", while "pc1.lan" stays as it is. Linux returns "(none)" when no domain is set.
  if (m.IdMachine.find(u'.') == String::npos && getdomainname(domaine, sizeof(domaine) - 1) == 0 && domaine[0] &&
      std::string(domaine) != "(none)")
    m.IdMachine += u"." + U(domaine);
  m.Os = PrettyNameOsRelease();
  utsname u{};
  if (uname(&u) == 0) m.Os += u" (" + U(u.sysname) + u" " + U(u.release) + u")";
  // Follows the C locale currently set in the process; without a usable separator the structure's
  // default stays.
  if (const lconv* l = std::localeconv(); l && l->decimal_point && l->decimal_point[0])
    m.SeparateurDecimal = static_cast<char16_t>(static_cast<unsigned char>(l->decimal_point[0]));
  struct statfs s{};
  // The link leads to the running executable, so this examines the file system the program was
  // started from, not that of the working directory.
  if (statfs("/proc/self/exe", &s) == 0) {
    const long t = static_cast<long>(s.f_type);
    m.DisqueDistant = t == NFS_SUPER_MAGIC || t == SMB_SUPER_MAGIC || t == KMagicCifs || t == KMagicSmb2 || t == KMagicFuse;
  }
  // The effective user counts, so a process raised to root is reported as administrator whoever
  // started it.
  m.Admin = geteuid() == 0;
  return m;
}

String DateMachineRapportErreur(int64_t AUtcMs) {
  int64_t secondes = AUtcMs / 1000;
  int64_t ms = AUtcMs % 1000;
  // Division truncates toward zero, so dates before 1970 need a correction: -1 ms gives 0 s and -1
  // ms, which becomes -1 s and 999 ms.
  if (ms < 0) {
    ms += 1000;
    --secondes;
  }
  const time_t t = static_cast<time_t>(secondes);
  tm local{};
  localtime_r(&t, &local);
  String texte = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d",
                        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, static_cast<int32_t>(ms)});
  // The offset is in seconds east of UTC and includes daylight saving time when it applies on that
  // date.
  const long decalage = local.tm_gmtoff;
  if (decalage == 0) return texte + u"Z";
  // The sign is split off first so that hours and minutes are both positive: -12600 gives 3 h and
  // 1800 s left, written "-03:30".
  const long absolu = decalage < 0 ? -decalage : decalage;
  return Format(u"%s%s%.2d:%.2d", {texte, String(decalage < 0 ? u"-" : u"+"), static_cast<int32_t>(absolu / 3600),
                                   static_cast<int32_t>((absolu % 3600) / 60)});
}

String AdresseDansModule(const void* AAdresse) {
  Dl_info info{};
  // A null address, or one that belongs to no loaded module, gives "?".
  if (!AAdresse || dladdr(AAdresse, &info) == 0 || !info.dli_fname) return u"?";
  std::string fichier = info.dli_fname;
  if (auto p = fichier.rfind('/'); p != std::string::npos) fichier = fichier.substr(p + 1);
  // Subtracting the load base removes the effect of where the module was loaded: 0x401a30 in a
  // module based at 0x400000 ends in "+1a30" on every run of the same binary.
  const uintptr_t decalage = reinterpret_cast<uintptr_t>(AAdresse) - reinterpret_cast<uintptr_t>(info.dli_fbase);
  return U(fichier) + u"+" + Format(u"%x", {static_cast<int64_t>(decalage)});
}

// AInformation must not be null, since it is used without a test.
TBytes DocumentRapportErreur(IInformationApplication* AInformation, const TypeMachineRapportErreur& AMachine,
                             const TypeContenuRapportErreur& AContenu) {
  using X = TXMLUtils;
  TDocumentXml document = X::NouveauDocumentAvecRacine(u"RapportErreur");
  TNoeudXml racine = document.Racine();
  X::AffecterAttribut(racine, u"version", u"1.0");
  TNoeudXml identification = X::AjouterNoeudFils(racine, u"IdentificationErreur");
  TNoeudXml produit = X::AjouterNoeudFils(identification, u"Produit");
  X::AffecterAttribut(produit, u"NomProduit", CodeProduit(AInformation->GetProduit()));
  X::AffecterAttribut(produit, u"NomComposant", AInformation->GetCodeGenre());
  X::AffecterAttribut(produit, u"PaysDistrib", CodePays(AInformation->GetPaysDistribution()));
  X::AffecterAttribut(produit, u"Plateforme", u"64bit");
  TNoeudXml version = X::AjouterNoeudFils(produit, u"TypeVersion");
  // One element per version number, in the order they are stored.
  for (uint32_t numero : AInformation->GetVersion().Numeros) X::AjouterNoeudCard(version, u"Numero", numero);
  X::AjouterNoeudTexte(produit, u"AdresseErreur", AContenu.AdresseErreur);
  TNoeudXml client = X::AjouterNoeudFils(racine, u"IdentificationClient");
  X::AjouterNoeudTexte(client, u"IdClient", AContenu.IdClient);
  X::AjouterNoeudTexte(client, u"IdMachine", AMachine.IdMachine);
  X::AjouterNoeudTexte(client, u"Os", AMachine.Os);
  X::AjouterNoeudTexte(racine, u"ClassName", AContenu.ClasseException);
  X::AjouterNoeudTexte(racine, u"CauseTechnique", AContenu.MessageException);
  X::AjouterNoeudTexte(racine, u"Commentaire", SansChevronsNiApostrophes(AContenu.Commentaire));
  X::AjouterNoeudTexte(racine, u"FormatDecimal", String(1, AMachine.SeparateurDecimal));
  X::AjouterNoeudTexte(racine, u"DateMachine", DateMachineRapportErreur(AContenu.DateUtcMs));
  // A key that no provider filled in gives an empty element, so the report keeps the same
  // structure.
  X::AjouterNoeudTexte(racine, u"AffichageCourant", Valeur(AContenu.Informations, u"AffichageCourant"));
  X::AjouterNoeudTexte(racine, u"FichesOuvertes", EchapperXml(Valeur(AContenu.Informations, u"FichesOuvertes")));
  X::AjouterNoeudTexte(racine, u"Moniteurs", EchapperXml(Valeur(AContenu.Informations, u"Moniteurs")));
  X::AjouterNoeudTexte(racine, u"TQui", AContenu.TQui);
  X::AjouterNoeudTexte(racine, u"ModeConnexion", EchapperXml(AContenu.ModeConnexion));
  X::AjouterNoeudTexte(racine, u"Debug", AContenu.Debug ? u"True" : u"False");
  X::AjouterNoeudTexte(racine, u"DisqueDistant", AMachine.DisqueDistant ? u"True" : u"False");
  X::AjouterNoeudTexte(racine, u"Admin", AMachine.Admin ? u"True" : u"False");
  return document.EnOctets();
}

void TServiceRapportErreur::Envoyer(const TBytes& ADocument) {
  // With no address or no way to send, the report is dropped silently.
  if (FAdresse.empty() || !FEnvoi) return;
  // The empty callback discards the outcome: a failed report is neither retried nor signalled. The
  // size given bounds the answer, not the report.
  EnvoyerEnArrierePlan(FEnvoi, FAdresse, ADocument, 64 * 1024, [](const TypeReponseRequeteEditeur&) {});
}

} // namespace Quorlin
