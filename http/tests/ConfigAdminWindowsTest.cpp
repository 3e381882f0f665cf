/*
 * Checks the settings record handed to an elevated instance of the program, then the rights
 * granted on a data folder. A complete record is written to text, read back, damaged in chosen
 * places, and passed with variations to the verification for the elevated side. The text is the
 * last argument of the relaunch command, so the round trip covers what that instance receives. The
 * folder test reads the resulting ACLs straight from the file system. It needs root, as the
 * verification test does, and it changes process-wide settings along the way.
 */
#include "http/hostconfig/ConfigAdminWindows.h"

#include "foundation/Chaine.h"
#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace QuorlinTest {

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

// Several values hold the separator ";" or the escape character "\", and one dependency holds both
// inside a nested list, so a round trip fails if escaping is wrong at either level. Flags not set
// here keep their defaults, which the round trip expects to be false.
TypeParamConfigAdminWindows ParamCompletCaw() {
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.Affichages = {TypeAffichageConfigAdminWindows::cawServeurHttp, TypeAffichageConfigAdminWindows::cawServices};
  p.Titre = u"Configuration; étape \\ 2";
  p.SignalementSvcMiseAJour = true;
  p.DossierConfig = u"/var/lib/quorlin";
  p.UrlAReserver = u"https://+:443/quorlin/";
  p.FiltreReservations = u"quorlin";
  p.HotePourLiaisonSni = u"www.exemple.fr";
  p.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_CreationDemarrage;
  p.ServiceWindows.NomApplication = u"Contrôleur";
  p.ServiceWindows.Identifiant = u"quorlin-controleur";
  p.ServiceWindows.Titre = u"Quorlin; contrôleur";
  p.ServiceWindows.Description = u"Sert les emplois du temps";
  p.ServiceWindows.Executable = u"/opt/quorlin/controleur";
  p.ServiceWindows.LigneDeCommande = u"-service \"a;b\"";
  p.ServiceWindows.CritereTitre = u"Quorlin";
  p.ServiceWindows.Dependances = {u"network-online.target", u"a;b\\c"};
  return p;
}

// The named-group entries of a file's ACL of a kind, as "g:name:rwx" with
// the rights in effect (the mask applied).
std::string EntreesGroupe(const fs::path& AChemin, acl_type_t AType) {
  acl_t acl = acl_get_file(AChemin.c_str(), AType);
  // "?" means the ACL could not be read, which stays distinct from the empty string for an ACL
  // without named groups.
  if (!acl) return "?";
  acl_entry_t e;
  // Without a mask entry all three bits stay set, so the rights pass through unchanged.
  int masque = 7;
  // The mask is collected in a pass of its own because a group entry may come before it in the
  // list, and its effective rights can't be worked out until the mask is known.
  for (int id = ACL_FIRST_ENTRY; acl_get_entry(acl, id, &e) == 1; id = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    acl_permset_t p;
    if (acl_get_tag_type(e, &tag) == 0 && tag == ACL_MASK && acl_get_permset(e, &p) == 0)
      masque = (acl_get_perm(p, ACL_READ) ? 4 : 0) | (acl_get_perm(p, ACL_WRITE) ? 2 : 0) |
               (acl_get_perm(p, ACL_EXECUTE) ? 1 : 0);
  }
  std::string groupes;
  for (int id = ACL_FIRST_ENTRY; acl_get_entry(acl, id, &e) == 1; id = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    acl_permset_t p;
    // The owning group has a different tag, ACL_GROUP_OBJ, so it is left out along with users and
    // others.
    if (acl_get_tag_type(e, &tag) != 0 || tag != ACL_GROUP || acl_get_permset(e, &p) != 0) continue;
    auto* gid = static_cast<gid_t*>(acl_get_qualifier(e));
    const group* g = gid ? ::getgrgid(*gid) : nullptr;
    // An entry of rwx (7) under a mask of rw- (6) gives 7 & 6 = 6, printed as "rw-".
    const int droits = ((acl_get_perm(p, ACL_READ) ? 4 : 0) | (acl_get_perm(p, ACL_WRITE) ? 2 : 0) |
                        (acl_get_perm(p, ACL_EXECUTE) ? 1 : 0)) & masque;
    groupes += std::string(groupes.empty() ? "" : ",") + "g:" + (g ? g->gr_name : "?") + ":" +
               (droits & 4 ? "r" : "-") + (droits & 2 ? "w" : "-") + (droits & 1 ? "x" : "-");
    // The qualifier is an allocated copy, freed per entry; the ACL itself must outlive the loop
    // because the entries point into it.
    acl_free(gid);
  }
  acl_free(acl);
  return groupes;
}

} // namespace

TEST(ParamConfigAdminWindows, AllerRetourDuTexte) {
  const TypeParamConfigAdminWindows p = ParamCompletCaw();
  const String texte = ParamConfigAdminWindowsVersTexte(p);
  // The sixteen characters are the format tag, ModeSilencieux as -1 for true, a false flag as 0,
  // the two Affichages as 03, and the start of Titre. The refusal test below cuts the text at
  // offsets that rely on this layout.
  EXPECT_EQ(texte.substr(0, 16), u"CAW3;-1;0;03;Con");
  const TypeParamConfigAdminWindows l = TexteVersParamConfigAdminWindows(texte);
  EXPECT_EQ(l.Titre, p.Titre);
  EXPECT_TRUE(l.ModeSilencieux);
  EXPECT_FALSE(l.SansMessageReussite);
  EXPECT_TRUE(l.Affichages == p.Affichages);
  EXPECT_TRUE(l.SignalementSvcMiseAJour);
  EXPECT_FALSE(l.ChangerConfigHttpSysteme);
  EXPECT_EQ(l.DossierConfig, p.DossierConfig);
  EXPECT_EQ(l.UrlAReserver, p.UrlAReserver);
  EXPECT_EQ(l.FiltreReservations, p.FiltreReservations);
  EXPECT_EQ(l.HotePourLiaisonSni, p.HotePourLiaisonSni);
  const auto& s = l.ServiceWindows;
  EXPECT_EQ(s.Action, TypeGenreActionServiceWindows::GASW_CreationDemarrage);
  EXPECT_EQ(s.NomApplication, p.ServiceWindows.NomApplication);
  EXPECT_EQ(s.Identifiant, p.ServiceWindows.Identifiant);
  EXPECT_EQ(s.Titre, p.ServiceWindows.Titre);
  EXPECT_EQ(s.Description, p.ServiceWindows.Description);
  EXPECT_EQ(s.Executable, p.ServiceWindows.Executable);
  EXPECT_EQ(s.LigneDeCommande, p.ServiceWindows.LigneDeCommande);
  EXPECT_EQ(s.CritereTitre, p.ServiceWindows.CritereTitre);
  EXPECT_EQ(s.Dependances, p.ServiceWindows.Dependances);
  // The whole record travels as one element of the argument list, so its spaces and quotes need no
  // further quoting.
  EXPECT_EQ(ArgumentsRelanceElevee(u"/opt/quorlin/console", p),
            (std::vector<String>{u"/opt/quorlin/console", u"CONFIG_ADMIN_WINDOWS", texte}));
}

TEST(ParamConfigAdminWindows, TextesRefuses) {
  const String bon = ParamConfigAdminWindowsVersTexte(ParamCompletCaw());
  // Splitting, dropping the last field and joining again with the same separator and escape
  // character leaves the other fields well formed, so the refusal can only come from the missing
  // one.
  std::vector<String> champs = DeserialiserTableauChaines(bon, u';', u'\\');
  champs.pop_back();
  const String dixNeuf = SerialiserTableauChaines(champs, u';', u'\\');
  // The offsets follow the prefix "CAW3;-1;0;03": 4 skips the tag, 7 also skips the first flag,
  // and 12 skips everything up to the separator before Titre. A bad flag fails in the Boolean
  // conversion and so has a message of its own.
  const struct {
    String Texte;
    const char16_t* Message;
  } cas[] = {
      {dixNeuf, u"Paramètre incorrect"},
      {bon + u"x;", u"Paramètre incorrect"},
      {u"CAW2" + bon.substr(4), u"Paramètre incorrect"},
      {u"CAW3;0;0;04" + bon.substr(12), u"Paramètre incorrect"},
      {u"CAW3;0;0;zz" + bon.substr(12), u"Paramètre incorrect"},
      {u"CAW3;oui" + bon.substr(7), u"'oui' is not a valid boolean value"},
      {u"", u"Paramètre incorrect"},
  };
  for (const auto& c : cas) EXPECT_EQ(MessageDe([&] { TexteVersParamConfigAdminWindows(c.Texte); }), c.Message)
      << U8(c.Texte);
  // "True" is a Boolean too; an unknown action does nothing.
  String autre = bon;
  // 22 is the length of "GASW_CreationDemarrage"; the replacement may be shorter because fields
  // are delimited, not fixed in width.
  autre.replace(autre.find(u"GASW_CreationDemarrage"), 22, u"GASW_Formater");
  // Position 5, length 2 is the "-1" of ModeSilencieux.
  autre.replace(5, 2, u"True");
  const TypeParamConfigAdminWindows l = TexteVersParamConfigAdminWindows(autre);
  EXPECT_TRUE(l.ModeSilencieux);
  // An unknown action survives parsing as a value without a name instead of raising an error, and
  // running it then reports success.
  EXPECT_EQ(NomValeur(l.ServiceWindows.Action), u"");
  String message;
  EXPECT_TRUE(ExecuterActionServiceWindows(l.ServiceWindows, nullptr, message));
}

TEST(ParamConfigAdminWindows, VerificationsDeLInstanceElevee) {
  ASSERT_EQ(::geteuid(), 0u) << "the installation's files must be root's";
  // An installation of the test's own: only root may write it.
  TDossierTemporaire d;
  const fs::path installation = d.Chemin() / "opt" / "quorlin";
  fs::create_directories(installation / "bin");
  std::ofstream(installation / "bin" / "controleur") << "#!/bin/sh\n";
  std::ofstream(installation / "bin" / "ouvert") << "#!/bin/sh\n";
  // Modes are set explicitly on every folder from the temporary root down, so the result doesn't
  // depend on the umask of the run.
  for (const fs::path& f : {d.Chemin(), d.Chemin() / "opt", installation, installation / "bin"})
    fs::permissions(f, fs::perms(0755), fs::perm_options::replace);
  fs::permissions(installation / "bin" / "controleur", fs::perms(0755), fs::perm_options::replace);
  // Group write is the only difference from the file above, so the row that names this file tests
  // who may write the executable.
  fs::permissions(installation / "bin" / "ouvert", fs::perms(0775), fs::perm_options::replace);
  const String racine = U(installation.string());
  // Builds a fresh valid record at each call, so a change made for one row can't leak into the
  // next.
  const auto paramEleve = [&] {
    TypeParamConfigAdminWindows p = ParamCompletCaw();
    p.ServiceWindows.Identifiant = u"CTRLVN20Service1a2b3c";
    p.ServiceWindows.Executable = racine + u"/bin/controleur";
    p.ServiceWindows.Dependances = {u"network-online.target", u"quorlin-base@1.service"};
    return p;
  };
  // This baseline must pass first: the rows below all expect the same message, so a fault in the
  // shared record would make them succeed for the wrong reason.
  EXPECT_EQ(MessageDe([&] { VerifierParamConfigAdminWindowsEleve(paramEleve(), racine); }), u"");
  // Elsewhere than under the running program's installation.
  EXPECT_EQ(MessageDe([&] { VerifierParamConfigAdminWindowsEleve(paramEleve()); }), u"Paramètre incorrect");
  // Each row spoils one aspect of the valid record. The paths cover relative, climbing out with
  // "..", existing but outside the installation, writable by the group, and absent. The
  // identifiers show that a plain service name such as "sshd" is refused, and so is the expected
  // form when its ending contains a "z".
  const struct {
    std::function<void(TypeParamConfigAdminWindows&)> Modifier;
  } cas[] = {
      {[](TypeParamConfigAdminWindows& p) { p.DossierConfig = u"var/lib/quorlin"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Executable = u"controleur"; }},
      {[&](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Executable = racine + u"/bin/../../x/controleur"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Executable = u"/bin/sh"; }},
      {[&](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Executable = racine + u"/bin/ouvert"; }},
      {[&](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Executable = racine + u"/bin/absent"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Identifiant = u"../../etc/passwd"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Identifiant = u"a b"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Identifiant = u"sshd"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Identifiant = u"CTRLVN20Service1a2bz"; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Dependances = {u"x\ny"}; }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Dependances = {u"a;b"}; }},
      {[](TypeParamConfigAdminWindows& p) {
        // Stopping a service still has its identifier checked, even though the executable plays no
        // part.
        p.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Arret;
        p.ServiceWindows.Identifiant = u"quorlin-controleur";
      }},
      {[](TypeParamConfigAdminWindows& p) { p.ServiceWindows.Action = TypeGenreActionServiceWindows(0xFF); }},
  };
  for (const auto& c : cas) {
    TypeParamConfigAdminWindows p = paramEleve();
    c.Modifier(p);
    EXPECT_EQ(MessageDe([&] { VerifierParamConfigAdminWindowsEleve(p, racine); }), u"Paramètre incorrect")
        << U8(p.ServiceWindows.Identifiant) << " " << U8(p.ServiceWindows.Executable);
  }
  // A start or stop names no executable; the family-wide removal no service.
  TypeParamConfigAdminWindows p = paramEleve();
  p.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Demarrage;
  // This same relative path is refused for the creation action in the rows above; here it is
  // accepted, and it stays in place for the removal check that follows.
  p.ServiceWindows.Executable = u"relatif";
  EXPECT_EQ(MessageDe([&] { VerifierParamConfigAdminWindowsEleve(p, racine); }), u"");
  p.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_SuppressionServicesWindowsQuorlin;
  p.ServiceWindows.Identifiant = u"";
  EXPECT_EQ(MessageDe([&] { VerifierParamConfigAdminWindowsEleve(p, racine); }), u"");
}

TEST(DonnerDroitsUtilisateursSurDossier, AclEtAclParDefautDuGroupe) {
  ASSERT_EQ(::geteuid(), 0u) << "ACLs naming another group need root";
  TDossierTemporaire d;
  // The group applies to the later calls in this test until it is set again.
  DefinirGroupeDroitsDossier(u"nogroup");
  const fs::path racine = d.Chemin() / "donnees";
  fs::create_directories(racine / "sous");
  std::ofstream(racine / "sous" / "fichier.txt") << "x";
  std::ofstream(racine / "script.sh") << "x";
  // The owner's execute bit is what separates this file from fichier.txt: it ends up with rwx for
  // the group, the plain file with rw-.
  fs::permissions(racine / "script.sh", fs::perms::owner_all);
  // The link leads outside the tree, so a walk that followed it would change a system file; its
  // target is checked below for having gained no entry.
  fs::create_symlink("/etc/hostname", racine / "lien");

  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(U(racine.string()), false), 0u);
  EXPECT_EQ(EntreesGroupe(racine, ACL_TYPE_ACCESS), "g:nogroup:rwx");
  // The default ACL on a folder is what new files inherit, so it is checked in addition to the
  // access ACL.
  EXPECT_EQ(EntreesGroupe(racine, ACL_TYPE_DEFAULT), "g:nogroup:rwx");
  EXPECT_EQ(EntreesGroupe(racine / "sous", ACL_TYPE_DEFAULT), "g:nogroup:rwx");
  EXPECT_EQ(EntreesGroupe(racine / "sous" / "fichier.txt", ACL_TYPE_ACCESS), "g:nogroup:rw-");
  EXPECT_EQ(EntreesGroupe(racine / "script.sh", ACL_TYPE_ACCESS), "g:nogroup:rwx");
  EXPECT_EQ(EntreesGroupe("/etc/hostname", ACL_TYPE_ACCESS), "");
  // What is created afterwards inherits the entry.
  std::ofstream(racine / "nouveau.txt") << "x";
  // The file is created without execute permission, so the mask cuts the inherited rwx down to
  // rw-.
  EXPECT_EQ(EntreesGroupe(racine / "nouveau.txt", ACL_TYPE_ACCESS), "g:nogroup:rw-");
  // Granted already: left as it is, unless forced.
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(U(racine.string()), false), 0u);
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(U(racine.string()), true), 0u);
  // Forcing the grant a second time must leave a single entry, not add a duplicate.
  EXPECT_EQ(EntreesGroupe(racine, ACL_TYPE_ACCESS), "g:nogroup:rwx");

  // The test runs as root, so EPERM here comes from the function's own refusal of system folders
  // and not from file permissions.
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(u"/etc", false), static_cast<uint32_t>(EPERM));
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(u"/usr/share", false), static_cast<uint32_t>(EPERM));
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(u"/", false), static_cast<uint32_t>(EPERM));
  // The user's settings folder, wherever it is.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv replaces the
  // variable.
  const std::string ancien = xdg ? xdg : "";
  fs::create_directories(d.Chemin() / "config" / "quorlin" / "sous");
  ::setenv("XDG_CONFIG_HOME", (d.Chemin() / "config").c_str(), 1);
  // The refusal covers a subfolder too, not just the settings folder itself.
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(U((d.Chemin() / "config" / "quorlin" / "sous").string()), false),
            static_cast<uint32_t>(EPERM));
  // An unset variable is removed again rather than set to an empty value, since the environment is
  // shared with the tests that run afterwards.
  if (xdg) ::setenv("XDG_CONFIG_HOME", ancien.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(U((d.Chemin() / "absent").string()), false),
            static_cast<uint32_t>(ENOENT));
  DefinirGroupeDroitsDossier(u"groupe-qui-n-existe-pas");
  // The folder exists this time, so ENOENT reports the unknown group; the same code stood for a
  // missing folder just above.
  EXPECT_EQ(DonnerDroitsUtilisateursSurDossier(U(racine.string()), false), static_cast<uint32_t>(ENOENT));
  DefinirGroupeDroitsDossier(u"");
}

} // namespace QuorlinTest
