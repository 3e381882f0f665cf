#include "http/hostconfig/AdminConfigHttp.h"
#include "http/tests/ServeurHttpEssai.h"

#include "foundation/ExceptionSysteme.h"
#include "security/Certificat.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/Support.h"
#include "platform/rtl/ErreurSysteme.h"

#include <arpa/inet.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace QuorlinTest {

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

// The host's configuration in a hive of its own, readable by every account.
class TEssaiConfigHttpHote : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    fs::permissions(FDossierConfig.Chemin(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
    DefinirFichierConfigHttpHote(U((FDossierConfig.Chemin() / "registre.json").string()));
  }
  void TearDown() override {
    DefinirFichierConfigHttpHote(u"");
    TEssaiServeurHttp::TearDown();
  }
  TDossierTemporaire FDossierConfig;
};

// Runs AAction in a child process as the account "nobody" (groups: ADroits'
// group only); the child's exit status.
int EnTantQueNobody(gid_t AGroupe, const std::function<int()>& AAction) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 100;
    if (::setgroups(1, &AGroupe) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
      try {
        code = AAction();
      } catch (...) {
        code = 101;
      }
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

uint16_t PortTcpLibre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t l = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
  ::close(s);
  return ntohs(a.sin_port);
}

} // namespace

TEST_F(TEssaiConfigHttpHote, ReservationsDoublonsEtConflitDeSchema) {
  ASSERT_EQ(::geteuid(), 0u) << "the configuration is changed by root only";
  TAdminConfigHttp admin;
  ASSERT_FALSE(admin.FAccesRefuse);
  admin.CreerReservation(TypeReservationUrl(u"http://+:8080/quorlin/", u"D:(A;;GX;;;BU)"));
  // Kept with its final slash, whichever form is given.
  admin.CreerReservation(TypeReservationUrl(u"http://*:8081/doc", u"D:(A;;GX;;;WD)"));
  EXPECT_TRUE(admin.PrefixeUrlDejaReserve(u"http://*:8081/doc/"));

  EXPECT_EQ(MessageDe([&] { admin.CreerReservation(TypeReservationUrl(u"http://+:8080/quorlin", u"D:")); }),
            u"Le préfixe d'URL http://+:8080/quorlin/ est déjà réservé.");
  EXPECT_EQ(MessageDe([&] { admin.CreerReservation(TypeReservationUrl(u"HTTPS://+:8080/quorlin/", u"D:")); }),
            u"Le prefixe d'URL HTTPS://+:8080/quorlin/ ne peut pas être réservé car le préfixe "
            u"http://+:8080/quorlin/ est déjà réservé.");
  EXPECT_EQ(MessageDe([&] { admin.CreerReservation(TypeReservationUrl(u"ftp://+:21/", u"D:")); }),
            u"La réservation du préfixe d'URL ftp://+:21/ a échoué : Argument invalide");
  EXPECT_NE(MessageDe([&] { admin.CreerReservation(TypeReservationUrl(u"http://+:82/", u"D:(X;;GX;;;BU)")); }),
            u"");

  TypeReservationUrl cherchee(u"http://+:8080/QUORLIN/", u"");
  ASSERT_TRUE(admin.ChercherReservationParPrefixe(cherchee));
  EXPECT_EQ(cherchee.PrefixeUrl, u"http://+:8080/quorlin/");
  EXPECT_EQ(cherchee.Sddl, u"D:(A;;GX;;;BU)");
  EXPECT_EQ(cherchee.PrefixeUrlDecompose.PortTcp, 8080);
  EXPECT_EQ(admin.ListerReservationsUrl().size(), 2u);

  admin.SupprimerReservation(TypeReservationUrl(u"http://*:8081/doc/", u""));
  EXPECT_FALSE(admin.PrefixeUrlDejaReserve(u"http://*:8081/doc/"));
  EXPECT_EQ(MessageDe([&] { admin.SupprimerReservation(TypeReservationUrl(u"http://*:8081/doc/", u"")); }),
            u"La suppression de la réservation du préfixe d'URL http://*:8081/doc/ a échoué : Fichier ou "
            u"dossier introuvable");
}

TEST_F(TEssaiConfigHttpHote, TriDesReservations) {
  std::vector<TypeReservationUrl> liste;
  for (const char16_t* p : {u"http://*:80/", u"http://+:80/b/", u"https://zeta:443/", u"http://+:80/a/",
                            u"https://*:443/", u"https://alpha:443/", u"https://+:8443/", u"https://+:443/",
                            u"http://+:8080/"})
    liste.emplace_back(p, u"D:");
  TAdminConfigHttp::TrierListeReservationsUrl(liste);
  std::vector<String> prefixes;
  for (const auto& r : liste) prefixes.push_back(r.PrefixeUrl);
  EXPECT_EQ(prefixes, (std::vector<String>{u"https://+:443/", u"https://+:8443/", u"https://alpha:443/",
                                           u"https://zeta:443/", u"https://*:443/", u"http://+:80/a/",
                                           u"http://+:80/b/", u"http://+:8080/", u"http://*:80/"}));
}

TEST(SddlEnClair, TexteDesEntrees) {
  const std::string root = ::getgrgid(0) ? ::getgrgid(0)->gr_name : "?";
  const struct {
    const char16_t* Sddl;
    String Texte;
  } cas[] = {
      {u"D:(A;;GX;;;BU)", u"BUILTIN\\Utilisateurs peut écouter"},
      {u"D:(D;;GA;;;WD)", u"Tout le monde ne peut ni écouter, ni déléguer"},
      {u"D:(A;;GW;;;S-1-5-32-544)(D;;GR;;;SY)",
       u"BUILTIN\\Administrateurs peut déléguer\r\nAUTORITE NT\\Système ne peut pas lire"},
      {u"D:(A;;GX;;;S-1-22-1-0)", u"root peut écouter"},
      {u"D:(D;;GX;;;S-1-22-2-0)", U(root) + u" ne peut pas écouter"},
      {u"D:(A;;GA;;;S-1-22-1-4000000000)", u"S-1-22-1-4000000000 peut écouter et déléguer"},
      {u"D:(A;;GX;;;S-1-5-21-1-2-3-1001)", u"S-1-5-21-1-2-3-1001 peut écouter"},
      // A mask with no text of its own, or two generic rights at once.
      {u"D:(A;;GX;;;BU)(A;;0x1;;;BU)", u""},
      {u"D:(A;;GXGW;;;BU)", u""},
      {u"O:BAG:SY", u"Aucun droit"},
      {u"D:NO_ACCESS_CONTROL", u"Droits illimités"},
      {u"D:(OA;;GX;;;BU)", u""},
      {u"pas du SDDL", u""},
  };
  for (const auto& c : cas) EXPECT_EQ(SddlEnClair(c.Sddl, false), c.Texte) << U8(c.Sddl);
  EXPECT_EQ(SddlEnClair(u"D:(A;;0x1;;;BU)", true), u"\r\n\r\nSDDL : D:(A;;0x1;;;BU)");
  EXPECT_EQ(SddlEnClair(u"D:(A;;GX;;;BU)", true), u"BUILTIN\\Utilisateurs peut écouter\r\n\r\nSDDL : D:(A;;GX;;;BU)");
  EXPECT_EQ(TAdminConfigHttp::DroitsEnClair({TypeReservationUrl(u"http://+:80/", u"D:(A;;GX;;;WD)")}, false),
            std::vector<String>{u"Tout le monde peut écouter"});
}

TEST(SddlEnClair, ReglesParCompteEtTexte) {
  std::vector<TypeRegleSddl> regles;
  ASSERT_TRUE(ReglesDepuisSddl(u"D:(A;;GX;;;BU)(A;;GW;;;BU)(D;;0x1;;;S-1-22-1-5)", regles));
  EXPECT_EQ(regles, (std::vector<TypeRegleSddl>{{u"BU", 0x60000000u, 0}, {u"S-1-22-1-5", 0, 1}}));
  EXPECT_EQ(SddlDepuisRegles(regles), u"D:(D;;0x1;;;S-1-22-1-5)(A;;GWGX;;;BU)");
  EXPECT_FALSE(ReglesDepuisSddl(u"D:(Z;;GX;;;BU)", regles));
}

TEST(ReservationPermetEcoute, PremiereEntreeQuiDecide) {
  const std::vector<gid_t> groupes{100, 2000};
  const struct {
    const char16_t* Sddl;
    bool Permis;
  } cas[] = {
      {u"D:(A;;GX;;;S-1-22-1-1234)", true},
      {u"D:(A;;GA;;;S-1-22-2-2000)", true},
      {u"D:(A;;GW;;;S-1-22-1-1234)", false},  // delegating is not listening
      {u"D:(A;;GX;;;S-1-22-1-999)", false},
      {u"D:(D;;GX;;;S-1-22-2-100)(A;;GX;;;BU)", false},
      {u"D:(A;;GX;;;BU)(D;;GX;;;S-1-22-2-100)", true},
      {u"D:(A;;GX;;;BA)", false},
      {u"D:NO_ACCESS_CONTROL", true},
      {u"O:BA", false},
      {u"D:", false},
  };
  for (const auto& c : cas) EXPECT_EQ(ReservationPermetEcoute(c.Sddl, 1234, groupes), c.Permis) << U8(c.Sddl);
  EXPECT_TRUE(ReservationPermetEcoute(u"D:(A;;GX;;;BA)", 0, {}));
}

// Another account binds a port from the first unprivileged one by itself,
// whatever the reservations say; below it, only where a reservation grants
// it the prefix, and then the system still decides.  It reads the
// configuration without being able to change it.
TEST_F(TEssaiConfigHttpHote, EcouteHorsRootSelonReservation) {
  ASSERT_EQ(::geteuid(), 0u) << "this case drops to another account";
  ASSERT_GT(PremierPortNonPrivilegie(), 1021) << "no privileged port to try on this machine";
  const uint16_t port = PortTcpLibre();
  const String p = UIntToStr(port);
  TAdminConfigHttp admin;
  admin.CreerReservation(TypeReservationUrl(u"http://+:" + p + u"/ouvert/", u"D:(A;;GX;;;S-1-22-2-4242)"));
  admin.CreerReservation(TypeReservationUrl(u"http://+:" + p + u"/ferme/", u"D:(A;;GX;;;S-1-22-2-4243)"));
  admin.CreerReservation(TypeReservationUrl(u"http://+:1021/ouvert/", u"D:(A;;GX;;;S-1-22-2-4242)"));
  const struct {
    String Prefixe;
    int Statut;  // 0 listening, 1 refused for want of a reservation, 2 refused by the system
  } cas[] = {
      {u"http://127.0.0.1:" + p + u"/ouvert/", 0},
      {u"http://127.0.0.1:" + p + u"/ferme/", 0},
      {u"http://127.0.0.1:" + p + u"/ailleurs/", 0},
      {u"http://127.0.0.1:1021/ailleurs/", 1},
      {u"https://127.0.0.1:1021/ouvert/", 1},
      {u"http://127.0.0.1:1021/ouvert/", 2},
  };
  for (const auto& c : cas) {
    const int statut = EnTantQueNobody(4242, [&] {
      try {
        Demarrer(c.Prefixe);
      } catch (const Exception& e) {
        const String& m = e.Message();
        if (m.find(u"sont réservés aux comptes privilégiés, et aucune réservation d'URL ne lui ouvre ce préfixe") !=
                String::npos &&
            m.find(u"HttpAddUrlToUrlGroup") == String::npos)
          return 1;
        if (m.find(u"Erreur du serveur HTTP : " + TexteErreurSysteme(EACCES) + u".") != String::npos) return 2;
        std::fprintf(stderr, "%s\n", U8(m).c_str());
        return 3;
      }
      return FPort != 0 ? 0 : 4;
    });
    EXPECT_EQ(statut, c.Statut) << U8(c.Prefixe);
  }

  const int statut = EnTantQueNobody(4242, [] {
    TAdminConfigHttp lecteur;
    if (!lecteur.FAccesRefuse || lecteur.ListerReservationsUrl().size() != 3) return 1;
    const String m = MessageDe([&] { lecteur.CreerReservation(TypeReservationUrl(u"http://+:81/", u"D:")); });
    const String attendu = u"La réservation du préfixe d'URL http://+:81/ a échoué : " +
                           TexteErreurSysteme(EACCES);
    if (m != attendu) std::fprintf(stderr, "%s\n", U8(m).c_str());
    return m == attendu ? 0 : 2;
  });
  EXPECT_EQ(statut, 0);
}

// ---------------------------------------------------------------- bindings

class TEssaiLiaisonsCertificats : public TEssaiCertificatsChiffrement {
protected:
  void SetUp() override {
    fs::create_directories(FDossier.Chemin() / "config");
    DefinirFichierConfigHttpHote(U((FDossier.Chemin() / "config" / "registre.json").string()));
  }
  void TearDown() override {
    DefinirFichierConfigHttpHote(u"");
    TEssaiCertificatsChiffrement::TearDown();
  }
  // A self-signed certificate in the machine's "MY" store; its SHA-1.
  TBytes Installer(const std::string& ANom, const std::string& AUsage) {
    const std::string d = FDossier.Chemin().string();
    const std::string script = "cd '" + d + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout " + ANom +
                               ".key -out " + ANom + ".pem -days 2 -subj '/CN=" + ANom +
                               "' -addext 'extendedKeyUsage=" + AUsage + "' >/dev/null 2>&1 && openssl pkcs12 " +
                               "-export -inkey " + ANom + ".key -in " + ANom + ".pem -passout pass:x -out " + ANom +
                               ".p12 >/dev/null 2>&1";
    if (std::system(script.c_str()) != 0) return {};
    DefinirRacineMagasinsCertificats(false, U(d + "/utilisateur"));
    DefinirRacineMagasinsCertificats(true, U(d + "/machine"));
    TRef<ICertificat> c = TEssaiCertificatsChiffrement::Installer(ANom.c_str(), true);
    return c->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  }
  static TypeLiaisonCertificat Liaison(const char16_t* ACle, const TBytes& AEmpreinte) {
    TypeLiaisonCertificat l;
    EXPECT_TRUE(TypeLiaisonCertificat::LireCle(ACle, l)) << U8(ACle);
    l.EmpreinteCertificat = AEmpreinte;
    return l;
  }
};

TEST_F(TEssaiLiaisonsCertificats, ListeEtVerificationParPort) {
  ASSERT_EQ(::geteuid(), 0u) << "the configuration is changed by root only";
  const TBytes serveur = Installer("serveur", "serverAuth");
  const TBytes client = Installer("client", "clientAuth");
  ASSERT_FALSE(serveur.empty()) << "the openssl command is needed";
  TAdminConfigHttp admin;
  admin.CreerLiaisonCertificat(Liaison(u"0.0.0.0:8443", serveur));
  admin.CreerLiaisonCertificat(Liaison(u"[::]:8443", serveur));
  admin.CreerLiaisonCertificat(Liaison(u"192.168.1.4:8444", client));
  admin.CreerLiaisonCertificat(Liaison(u"[fe80::1]:8445", TBytes(20, 0xAB)));
  admin.CreerLiaisonCertificat(Liaison(u"www.exemple.fr:8446", serveur));
  EXPECT_NE(MessageDe([&] { admin.CreerLiaisonCertificat(Liaison(u"0.0.0.0:8443", client)); }).find(u"a échoué : " + TexteErreurSysteme(EEXIST)),
            String::npos);

  std::vector<std::tuple<String, String, String>> lues;
  for (const TypeLiaisonCertificat& l : admin.ListerLiaisonsCertificats())
    lues.emplace_back(l.StrHote, l.StrPortTcp, l.ObjetCertificat);
  // Host-name bindings first.
  ASSERT_EQ(lues.size(), 5u);
  EXPECT_EQ(lues[0], std::make_tuple(String(u"www.exemple.fr"), String(u"8446"), String(u"serveur")));
  const auto contient = [&](const std::tuple<String, String, String>& AAttendu) {
    return std::find(lues.begin(), lues.end(), AAttendu) != lues.end();
  };
  EXPECT_TRUE(contient({u"Hôte par défaut pour IPv4", u"8443", u"serveur"}));
  EXPECT_TRUE(contient({u"Hôte par défaut pour IPv6", u"8443", u"serveur"}));
  EXPECT_TRUE(contient({u"Masque réseau IPv4 : 192.168.1.4", u"8444", u"client"}));
  String inconnu = u"Certificat introuvable ";
  for (int i = 0; i < 20; ++i) inconnu += u"AB";
  EXPECT_TRUE(contient({u"Masque réseau IPv6 : fe80::1", u"8445", inconnu}));

  EXPECT_EQ(MessageDe([] { VerifierLiaisonsCertificatsDuPort(8443); }), u"");
  EXPECT_EQ(MessageDe([] { VerifierLiaisonsCertificatsDuPort(8444); }),
            u"La liaison pour Masque réseau IPv4 : 192.168.1.4:8444 est invalide : Le certificat ne convient pas "
            u"car il n'a pas pour rôle de garantir l'identité d'un serveur distant.");
  EXPECT_EQ(MessageDe([] { VerifierLiaisonsCertificatsDuPort(8445); }),
            u"La liaison pour Masque réseau IPv6 : fe80::1:8445 est invalide : Le certificat est introuvable.");
  EXPECT_EQ(MessageDe([] { VerifierLiaisonsCertificatsDuPort(9443); }),
            u"Aucune liaison avec un certificat n'a été définie pour le port 9443.");

  // Both families of a port are checked: the IPv6 one alone is wrong.
  admin.SupprimerLiaisonCertificat(Liaison(u"[::]:8443", {}));
  admin.CreerLiaisonCertificat(Liaison(u"[::]:8443", client));
  EXPECT_EQ(MessageDe([] { VerifierLiaisonsCertificatsDuPort(8443); }),
            u"La liaison pour Hôte par défaut pour IPv6:8443 est invalide : Le certificat ne convient pas car il "
            u"n'a pas pour rôle de garantir l'identité d'un serveur distant.");
  EXPECT_TRUE(admin.FIpV4Actif);
}

} // namespace QuorlinTest
