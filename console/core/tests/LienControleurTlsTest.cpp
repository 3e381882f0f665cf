// Sessions with the real controller over TCP under TLS: the certificate
// pinned at the first contact once the administrator trusts it, another one
// refused without a question, a plain server and an address outside the
// allowed blocks never linked, a server of another version refused with the
// message the unreachable page shows (and the update client asked for a
// newer one), and three wrong passwords that leave the pages locked and the
// workstation refused by the controller's count.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/EntitesSgml.h"
#include "security/Certificat.h"
#include "security/CertificatAutoSigne.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace QuorlinTest::LienControleurTlsTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using R = TRepondeurBoites;

// A listener of the test's own on ::1, on APort (0: a free one, its port
// then in APort); -1 when it cannot be made.
int EcouterSurIPv6Locale(uint16_t& APort) {
  const int ecoute = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (ecoute < 0) return -1;
  const int un = 1;
  ::setsockopt(ecoute, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  a.sin6_port = htons(APort);
  socklen_t l = sizeof a;
  if (::bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ecoute, 8) != 0 ||
      ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
    ::close(ecoute);
    return -1;
  }
  APort = ntohs(a.sin6_port);
  return ecoute;
}

// A relay on ::1 in front of a port of ::1 that passes each connection on
// as it is and counts them: the attempts a console makes to link.
class TRelaisComptant {
public:
  explicit TRelaisComptant(uint16_t ACible) : FCible(ACible) {
    FEcoute = EcouterSurIPv6Locale(FPort);
    if (FEcoute >= 0) FFil = std::thread([this] { Servir(); });
  }
  ~TRelaisComptant() {
    if (FEcoute < 0) return;
    ::shutdown(FEcoute, SHUT_RDWR);
    FFil.join();
    ::close(FEcoute);
  }
  TRelaisComptant(const TRelaisComptant&) = delete;
  TRelaisComptant& operator=(const TRelaisComptant&) = delete;

  uint16_t Port() const { return FPort; }
  int Connexions() const { return FConnexions.load(); }

private:
  void Servir() {
    std::vector<std::thread> passages;
    std::vector<int> ouverts;
    for (;;) {
      const int entrant = ::accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC);
      if (entrant < 0) break;
      ++FConnexions;
      const int sortant = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in6 a{};
      a.sin6_family = AF_INET6;
      a.sin6_addr = in6addr_loopback;
      a.sin6_port = htons(FCible);
      if (sortant < 0 || ::connect(sortant, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (sortant >= 0) ::close(sortant);
        ::close(entrant);
        continue;
      }
      ouverts.insert(ouverts.end(), {entrant, sortant});
      passages.emplace_back([entrant, sortant] { Passer(entrant, sortant); });
    }
    // The relay goes: its connections with it.
    for (const int fd : ouverts) ::shutdown(fd, SHUT_RDWR);
    for (std::thread& t : passages) t.join();
    for (const int fd : ouverts) ::close(fd);
  }
  // What comes on either side goes to the other, until one of them ends.
  static void Passer(int A, int B) {
    pollfd p[2] = {{A, POLLIN, 0}, {B, POLLIN, 0}};
    char tampon[16384];
    for (bool ouvert = true; ouvert && ::poll(p, 2, -1) > 0;)
      for (int i = 0; i < 2 && ouvert; ++i) {
        if (!p[i].revents) continue;
        const ssize_t n = ::read(p[i].fd, tampon, sizeof tampon);
        ouvert = n > 0;
        for (ssize_t fait = 0; ouvert && fait < n;) {
          const ssize_t e = ::write(p[1 - i].fd, tampon + fait, size_t(n - fait));
          ouvert = e > 0;
          fait += e;
        }
      }
    ::shutdown(A, SHUT_RDWR);
    ::shutdown(B, SHUT_RDWR);
  }

  uint16_t FCible;
  uint16_t FPort = 0;
  int FEcoute = -1;
  std::atomic<int> FConnexions{0};
  std::thread FFil;
};

class LienControleurTls : public TEssaiConsole {
protected:
  // The controller with its first super administrator (made from its local
  // socket), started again with remote administration on ::1 for ABlocs.
  testing::AssertionResult Preparer(const std::vector<std::string>& ABlocs) {
    if (testing::AssertionResult r = FControleur.Demarrer(); !r) return r;
    {
      TDossierExecutionEssai execution(FControleur.Banc.Execution());
      TRef<IFabriqueConnecteursServicesCommunication> tube(
          Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
      TServeurAdministreEssai* locale = FConsole->Session(tube.Get());
      if (!FConsole->Attendre([&] { return locale->GetEtat() >= ESA_Arrete; }))
        return testing::AssertionFailure() << "no local link: " << U8(locale->DerniereErreur());
      FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
      if (!locale->Authentifier()) return testing::AssertionFailure() << "no first super administrator";
      FConsole->Liberer(locale);
    }
    if (testing::AssertionResult r = FControleur.Arreter(); !r) return r;
    FPort = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
    FControleur.EcrireParametres(FPort, ABlocs, "nogroup");
    return FControleur.Demarrer();
  }
  TRef<TFabriqueConnecteursClientsSockets> Fabrique(IEpinglageCertificatServeur* AEpinglage, uint16_t APort = 0) {
    TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv6, u"::1");
    SetPortIPv6(adresse, APort ? APort : FPort);
    return TRef<TFabriqueConnecteursClientsSockets>(
        Nouveau<TFabriqueConnecteursClientsSockets>(adresse, u"::1", AEpinglage));
  }
  // The thumbprint of the certificate the controller made for its TCP
  // channel.
  TBytes EmpreinteControleur() {
    const std::string pem = ControleurEssai::LireFichierBanc(FControleur.Travail() / "CertificatAdministrationADistance.pem");
    if (pem.empty()) return {};
    return EmpreinteEpinglage(CertificatDepuisOctets(TBytes(pem.begin(), pem.end())).Get());
  }
  // A connection closed before TLS, as the unreachable page says it: this
  // desktop's address on the way to the controller (::1) named.
  static String FermeeAvantTLS() { return Format(Res(RS_FermeeAvantTLS_S), {String(u"::1")}); }
  // "Contrôleur Varnelle 2026.0.0.1": the first line the controller writes.
  std::string TitreControleur() {
    const std::string sortie = FControleur.Sortie();
    return sortie.substr(0, sortie.find(" (pid"));
  }

  TControleurEssai FControleur;
  uint16_t FPort = 0;
};

TEST_F(LienControleurTls, PremierContactEpingleEtCertificatChangeRefuse) {
  ASSERT_TRUE(Preparer({"::1/128"}));
  const TBytes attendue = EmpreinteControleur();
  ASSERT_EQ(attendue.size(), 32u);

  // First contact: refused, asked, pinned once trusted, then linked.
  std::vector<String> questions;
  R repondeur({Noter(R::Clic(QLBYes), questions)});
  TRef<TEpinglageEssai> epinglage(Nouveau<TEpinglageEssai>());
  TRef<TFabriqueConnecteursClientsSockets> fabrique = Fabrique(epinglage.Get());
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  // Never asked while the session is being made: its creator names it first.
  EXPECT_TRUE(questions.empty());
  session->SetAdresseServeur(u"[::1]:" + IntToStr(FPort));
  EXPECT_FALSE(session->EstLocal());
  EXPECT_EQ(session->GetNatureEntite(), NatureEntiteServeurDistant);
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 20000))
      << U8(session->DerniereErreur());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(u"Empreinte SHA-256 : " + OctetsVersHexa(TBytes{attendue[0]}, true) + u":"),
            String::npos)
      << U8(questions[0]);
  EXPECT_NE(questions[0].find(u"[::1]:" + IntToStr(FPort)), String::npos) << U8(questions[0]);
  EXPECT_EQ(epinglage->Empreinte, attendue);
  EXPECT_EQ(epinglage->Epinglages, 1);
  // A question still waiting from before the pin asks nothing (of the
  // same certificate or of another one).
  TBytes inconnue = attendue;
  inconnue[1] ^= 1;
  for (const TBytes& e : {attendue, inconnue}) session->DemanderConfianceCertificat(e);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(repondeur.SansReponse(), 0);
  EXPECT_EQ(epinglage->Epinglages, 1);
  // The administrator logs in through the channel.
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  EXPECT_TRUE(session->Authentifier());
  EXPECT_FALSE(session->Verrouille());
  FConsole->Liberer(session);

  // Another thumbprint kept for the entry: refused, never asked, never
  // pinned in its place.
  TBytes autre = attendue;
  autre[0] ^= 1;
  TRef<TEpinglageEssai> ancienne(Nouveau<TEpinglageEssai>(autre));
  // Through a relay that counts the attempts.
  TRelaisComptant relais(FPort);
  ASSERT_NE(relais.Port(), 0);
  TRef<TFabriqueConnecteursClientsSockets> fabrique2 = Fabrique(ancienne.Get(), relais.Port());
  TServeurAdministreEssai* refusee = FConsole->Session(fabrique2.Get());
  const String confiance = u"n'est pas celui auquel ce poste fait confiance";
  ASSERT_TRUE(FConsole->Attendre([&] { return refusee->DerniereErreur().find(confiance) != String::npos; }, 20000))
      << U8(refusee->DerniereErreur()) << FControleur.Sortie();
  // Both thumbprints, each under its own name.
  const auto enTexte = [](const TBytes& A) {
    String r;
    for (size_t i = 0; i < A.size(); ++i) r += (i ? u":" : u"") + OctetsVersHexa(TBytes{A[i]}, true);
    return r;
  };
  EXPECT_NE(refusee->DerniereErreur().find(u"Empreinte SHA-256 présentée : " + enTexte(attendue)), String::npos)
      << U8(refusee->DerniereErreur());
  EXPECT_NE(refusee->DerniereErreur().find(u"Empreinte SHA-256 de confiance : " + enTexte(autre)), String::npos)
      << U8(refusee->DerniereErreur());
  EXPECT_LT(refusee->GetEtat(), ESA_Arrete);
  EXPECT_EQ(ancienne->Empreinte, autre);
  EXPECT_EQ(ancienne->Epinglages, 0);
  EXPECT_EQ(questions.size(), 1u);
  // The risk, and the page's link to trust a legitimate change.
  EXPECT_NE(refusee->DerniereErreur().find(u"Ce peut être une attaque"), String::npos) << U8(refusee->DerniereErreur());
  EXPECT_EQ(refusee->ActionErreurConnexion(), TypeActionErreurConnexion::aecNouveauCertificat);

  // The link followed: its question shows both thumbprints; answered no,
  // nothing changes; answered yes, the new one replaces the pin and the
  // link is made.
  for (const TQLBDBouton reponse : {QLBNo, QLBYes}) {
    SCOPED_TRACE(reponse == QLBYes ? "oui" : "non");
    std::vector<String> confirmations;
    repondeur.Ajouter(Noter(R::Clic(reponse), confirmations));
    refusee->ExecuterActionErreurConnexion();
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_NE(confirmations[0].find(u"Empreinte SHA-256 présentée : " + enTexte(attendue)), String::npos)
        << U8(confirmations[0]);
    EXPECT_NE(confirmations[0].find(u"Empreinte SHA-256 de confiance : " + enTexte(autre)), String::npos)
        << U8(confirmations[0]);
    if (reponse == QLBNo) {
      EXPECT_EQ(ancienne->Empreinte, autre);
      EXPECT_EQ(ancienne->Epinglages, 0);
      // Still refused at the attempts that follow: looked at once two more
      // were made (the second only comes once the first ended unlinked),
      // however long the console takes to make them.
      const int tentatives = relais.Connexions();
      FConsole->Attendre(
          [&] { return refusee->GetEtat() >= ESA_Arrete || relais.Connexions() >= tentatives + 2; }, 60000);
      EXPECT_LT(refusee->GetEtat(), ESA_Arrete) << U8(refusee->DerniereErreur());
      EXPECT_GE(relais.Connexions(), tentatives + 2);
      EXPECT_EQ(ancienne->Epinglages, 0);
      continue;
    }
    EXPECT_TRUE(FConsole->Attendre([&] { return refusee->GetEtat() >= ESA_Arrete; }, 20000))
        << U8(refusee->DerniereErreur());
    EXPECT_EQ(ancienne->Empreinte, attendue);
    EXPECT_EQ(ancienne->Epinglages, 1);
    EXPECT_EQ(refusee->ActionErreurConnexion(), TypeActionErreurConnexion::aecAucune);
  }
}

// A server that speaks no TLS, and the controller for a workstation outside
// its allowed blocks: no link, nothing but a TLS greeting ever leaves the
// console, and the reason says what to check (the allowed blocks, the
// port); a port where nothing listens says so.
TEST_F(LienControleurTls, ServeurEnClairEtAdresseHorsBlocsSansLien) {
  // A plain listener on ::1 that keeps what it receives and answers plain
  // text.
  uint16_t portClair = 0;
  const int ecoute = EcouterSurIPv6Locale(portClair);
  ASSERT_GE(ecoute, 0);
  std::string recu;
  std::atomic<bool> fini{false};
  std::thread serveur([&] {
    const int c = ::accept(ecoute, nullptr, nullptr);
    if (c < 0) return;
    char tampon[512];
    const ssize_t n = ::read(c, tampon, sizeof tampon);
    if (n > 0) recu.assign(tampon, static_cast<size_t>(n));
    const char reponse[] = "HELLO plain\r\n";
    (void)!::write(c, reponse, sizeof reponse - 1);
    ::close(c);
    fini = true;
  });
  {
    TRef<TFabriqueConnecteursClientsSockets> clair = Fabrique(nullptr, portClair);
    TServeurAdministreEssai* session = FConsole->Session(clair.Get());
    // Its one answer's refusal (the attempts that follow find no one
    // accepting).
    String premiere;
    EXPECT_TRUE(FConsole->Attendre([&] {
      if (premiere.empty() && fini.load()) premiere = session->DerniereErreur();
      return !premiere.empty();
    }, 20000));
    EXPECT_LT(session->GetEtat(), ESA_Arrete);
    EXPECT_EQ(premiere, FermeeAvantTLS()) << U8(premiere);
    FConsole->Liberer(session);
  }
  ::shutdown(ecoute, SHUT_RDWR);
  ::close(ecoute);
  serveur.join();
  ASSERT_GE(recu.size(), 3u);
  // A TLS record of the handshake, version 3.x.
  EXPECT_EQ(static_cast<uint8_t>(recu[0]), 0x16);
  EXPECT_EQ(static_cast<uint8_t>(recu[1]), 0x03);

  ASSERT_TRUE(Preparer({"10.0.0.0/8"}));
  TRef<TEpinglageEssai> epinglage(Nouveau<TEpinglageEssai>(EmpreinteControleur()));
  TRef<TFabriqueConnecteursClientsSockets> fabrique = Fabrique(epinglage.Get());
  TServeurAdministreEssai* horsBlocs = FConsole->Session(fabrique.Get());
  EXPECT_TRUE(FConsole->Attendre([&] { return !horsBlocs->DerniereErreur().empty(); }, 20000));
  EXPECT_LT(horsBlocs->GetEtat(), ESA_Arrete);
  EXPECT_TRUE(FConsole->Attendre([&] { return horsBlocs->DerniereErreur() == FermeeAvantTLS(); }, 10000))
      << U8(horsBlocs->DerniereErreur());
  FConsole->Liberer(horsBlocs);

  // Nothing listening on the port: said so, with the port to check.
  TRef<TFabriqueConnecteursClientsSockets> ferme = Fabrique(nullptr, 1);
  TServeurAdministreEssai* sansEcoute = FConsole->Session(ferme.Get());
  EXPECT_TRUE(FConsole->Attendre([&] {
    return sansEcoute->DerniereErreur().find(u"refuse la connexion sur ce port") != String::npos;
  }, 10000)) << U8(sansEcoute->DerniereErreur());
  EXPECT_NE(sansEcoute->DerniereErreur().find(u"(8295 par défaut)"), String::npos) << U8(sansEcoute->DerniereErreur());
}

// A link that was up and is lost (the controller restarts) is not blamed on
// the allowed blocks nor on the port: the page says it is lost and tried
// again, or the cause a new attempt found; a workstation still shut out
// once a restart has had its time is told to check the blocks.
TEST_F(LienControleurTls, UnLienPerduNAccusePasLesBlocsAvantUneNouvelleTentative) {
  ASSERT_TRUE(Preparer({"::1/128"}));
  TRef<TEpinglageEssai> epinglage(Nouveau<TEpinglageEssai>(EmpreinteControleur()));
  TRef<TFabriqueConnecteursClientsSockets> fabrique = Fabrique(epinglage.Get());
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 20000))
      << U8(session->DerniereErreur());
  std::vector<String> dits;
  const auto noter = [&] {
    const String e = session->DerniereErreur();
    if (!e.empty() && (dits.empty() || dits.back() != e)) dits.push_back(e);
  };
  const auto tout = [&] {
    std::string r;
    for (const String& d : dits) r += U8(d) + "\n---\n";
    return r;
  };
  const String blocs = u"fermé la connexion avant l'échange sécurisé";

  // Restarted as it was: lost, then linked again.
  ASSERT_TRUE(FControleur.Arreter());
  ASSERT_TRUE(FConsole->Attendre([&] {
    noter();
    return session->GetEtat() < ESA_Arrete;
  }, 20000));
  ASSERT_TRUE(FControleur.Demarrer());
  EXPECT_TRUE(FConsole->Attendre([&] {
    noter();
    return session->GetEtat() >= ESA_Arrete;
  }, 30000)) << tout();
  ASSERT_FALSE(dits.empty()) << "the loss said";
  EXPECT_EQ(dits.front(), Res(RS_LienPerdu)) << tout();
  for (const String& d : dits) EXPECT_EQ(d.find(blocs), String::npos) << tout();

  // Restarted with the workstation outside its blocks: said so once an
  // attempt has found it.
  dits.clear();
  ASSERT_TRUE(FControleur.Arreter());
  FControleur.EcrireParametres(FPort, {"10.0.0.0/8"}, "nogroup");
  ASSERT_TRUE(FControleur.Demarrer());
  EXPECT_TRUE(FConsole->Attendre([&] {
    noter();
    return session->DerniereErreur() == FermeeAvantTLS();
  }, DureeLienPerduServeurAdministreMs + 30000)) << tout();
  ASSERT_FALSE(dits.empty());
  EXPECT_EQ(dits.front(), Res(RS_LienPerdu)) << "the loss itself\n" << tout();
  FConsole->Liberer(session);
}

// A server slow to answer the TLS greeting (a slow link, a loaded
// machine): the attempt still going is left to end, not taken over by the
// reconnection every 4 s, until it has had its 10 s.
TEST_F(LienControleurTls, UneTentativeLenteNEstPasReprisePar4Secondes) {
  uint16_t port = 0;
  const int ecoute = EcouterSurIPv6Locale(port);
  ASSERT_GE(ecoute, 0);
  // Each connection accepted and kept, its greeting never answered.
  std::atomic<int> connexions{0};
  std::vector<int> tenues;
  std::thread serveur([&] {
    for (;;) {
      const int c = ::accept(ecoute, nullptr, nullptr);
      if (c < 0) return;
      tenues.push_back(c);
      ++connexions;
    }
  });
  {
    TRef<TFabriqueConnecteursClientsSockets> lent = Fabrique(nullptr, port);
    TServeurAdministreEssai* session = FConsole->Session(lent.Get());
    EXPECT_TRUE(FConsole->Attendre([&] { return connexions.load() >= 1; }, 5000));
    // Two turns of the reconnection later, still the first attempt.
    FConsole->Attendre([] { return false; }, DelaiReconnexionServeurAdministreMs * 2 + 500);
    EXPECT_EQ(connexions.load(), 1);
    // Past its 10 s, the next turn takes its place.
    EXPECT_TRUE(FConsole->Attendre([&] { return connexions.load() >= 2; },
                                   DureeTentativeServeurAdministreMs + DelaiReconnexionServeurAdministreMs));
    FConsole->Liberer(session);
  }
  ::shutdown(ecoute, SHUT_RDWR);
  ::close(ecoute);
  serveur.join();
  for (int c : tenues) ::close(c);
}

// Nothing else astir in the console (no input, no timer, no answer on its
// way): the attempts still come every 4 s, after a connection closed before
// TLS as after one refused, and a listener back on the port is reached at
// the next one.
TEST_F(LienControleurTls, LesTentativesViennentSansQueRienNeReveilleLaConsole) {
  // The console's wait, woken by nothing but the link's own events and its
  // deadline.
  const auto attendreSansReveil = [&](std::function<bool()> ATest, int64_t ADelaiMs) {
    auto* c = Nouveau<TConditionFonction>(std::move(ATest), ADelaiMs);
    TRef<IConditionFinDAttente> condition(c);
    FConsole->Attente->Attendre(condition.Get(), ADelaiMs + 50);
    return !c->Echue();
  };
  uint16_t port = 0;
  int ecoute = EcouterSurIPv6Locale(port);
  ASSERT_GE(ecoute, 0);
  std::atomic<int> connexions{0};
  // Each connection closed at once, before any TLS.
  const auto servir = [&](int AEcoute) {
    return std::thread([&connexions, AEcoute] {
      for (;;) {
        const int c = ::accept(AEcoute, nullptr, nullptr);
        if (c < 0) return;
        ++connexions;
        ::close(c);
      }
    });
  };
  std::thread serveur = servir(ecoute);
  TRef<TFabriqueConnecteursClientsSockets> fabrique = Fabrique(nullptr, port);
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return connexions.load() >= 1; }, 5000));
  EXPECT_TRUE(attendreSansReveil([&] { return connexions.load() >= 3; }, 2 * DelaiReconnexionServeurAdministreMs + 2000))
      << connexions.load() << " connection(s)\n" << U8(session->DerniereErreur());

  // Nothing listening any more: refused, then the listener back on the port.
  ::shutdown(ecoute, SHUT_RDWR);
  ::close(ecoute);
  serveur.join();
  EXPECT_TRUE(FConsole->Attendre([&] {
    return session->DerniereErreur().find(u"refuse la connexion sur ce port") != String::npos;
  }, 10000)) << U8(session->DerniereErreur());
  const int avant = connexions.load();
  uint16_t meme = port;
  ecoute = EcouterSurIPv6Locale(meme);
  ASSERT_GE(ecoute, 0) << std::strerror(errno);
  serveur = servir(ecoute);
  EXPECT_TRUE(attendreSansReveil([&] { return connexions.load() > avant; }, DelaiReconnexionServeurAdministreMs + 2000))
      << U8(session->DerniereErreur());
  FConsole->Liberer(session);
  ::shutdown(ecoute, SHUT_RDWR);
  ::close(ecoute);
  serveur.join();
}

TEST_F(LienControleurTls, ServeurDUneAutreVersionRefuse) {
  ASSERT_TRUE(Preparer({"::1/128"}));
  const TypeVersion serveur = VersionExecutable();
  ASSERT_EQ(serveur.Nombre(), 4u);
  struct TCas {
    const char* Nom;
    int32_t Decalage;  // of the console's last number
    bool MiseAJourDemandee;
  };
  for (const TCas& c : {TCas{"la console plus récente", +1, false}, TCas{"la console plus ancienne", -1, true}}) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint32_t> numeros = serveur.Numeros;
    numeros.back() = static_cast<uint32_t>(static_cast<int32_t>(numeros.back()) + c.Decalage);
    const TypeVersion versionConsole(numeros);
    TRef<IInformationApplication> console = InformationConsole(versionConsole);
    TRef<TClientSvcMajEssai> miseAJour(Nouveau<TClientSvcMajEssai>(versionConsole));
    TRef<TEpinglageEssai> epinglage(Nouveau<TEpinglageEssai>(EmpreinteControleur()));
    TRef<TFabriqueConnecteursClientsSockets> fabrique = Fabrique(epinglage.Get());
    TServeurAdministreEssai* session = FConsole->Session(fabrique.Get(), console.Get(), miseAJour.Get());
    const String attendu = console->TexteVersion(4, otvTitre) + u" ne peut pas administrer à distance " +
                           U(TitreControleur()) + u".\r\nLes deux applications sont incompatibles.";
    ASSERT_TRUE(FConsole->Attendre([&] { return session->DerniereErreur() == attendu; }, 20000))
        << U8(session->DerniereErreur()) << "\n" << U8(attendu);
    EXPECT_LT(session->GetEtat(), ESA_Arrete);
    if (c.MiseAJourDemandee) {
      // Asked for the server's version, and no more attempts at the link.
      EXPECT_TRUE(FConsole->Attendre([&] { return !miseAJour->Demandees.empty(); }));
      ASSERT_EQ(miseAJour->Demandees.size(), 1u);
      EXPECT_TRUE(miseAJour->Demandees[0] == serveur);
      EXPECT_TRUE(miseAJour->Meilleure == serveur);
      EXPECT_FALSE(session->ServiceReconnexion()->GetActif());
    } else {
      EXPECT_TRUE(miseAJour->Demandees.empty());
      EXPECT_TRUE(session->ServiceReconnexion()->GetActif());
    }
    FConsole->Liberer(session);
  }
}

TEST_F(LienControleurTls, TroisMauvaisMotsDePasseLaissentVerrouilleEtLePosteRefuse) {
  ASSERT_TRUE(Preparer({"::1/128"}));
  TRef<TEpinglageEssai> epinglage(Nouveau<TEpinglageEssai>(EmpreinteControleur()));
  TRef<TFabriqueConnecteursClientsSockets> fabrique = Fabrique(epinglage.Get());
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 20000))
      << U8(session->DerniereErreur());
  std::vector<String> erreurs;
  R repondeur({Noter(R::Clic(QLBFermer), erreurs), Noter(R::Clic(QLBFermer), erreurs),
               Noter(R::Clic(QLBFermer), erreurs), Noter(R::Clic(QLBFermer), erreurs)});
  for (int i = 0; i < 3; ++i) FConsole->Dialogues->Logins.push_back({KLoginAdmin, u"mauvais"});
  EXPECT_FALSE(session->Authentifier());
  EXPECT_TRUE(session->Verrouille());
  EXPECT_EQ(erreurs, std::vector<String>(3, u"Identifiant ou mot de passe incorrect"));
  EXPECT_EQ(FConsole->Dialogues->LoginsProposes.size(), 3u);
  // The controller counted them: this workstation may not try again for now,
  // and the attempt is not one of the three.
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  EXPECT_FALSE(session->Authentifier());
  ASSERT_EQ(erreurs.size(), 4u);
  // With how long it lasts.
  EXPECT_EQ(erreurs[3], u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.\r\n"
                        u"Après trop de mots de passe erronés depuis ce poste, le contrôleur refuse toute tentative "
                        u"pendant encore environ 3 minutes. Le blocage dure 3 minutes après le troisième échec, puis 6, "
                        u"12, 24 et jusqu'à 30 minutes si les échecs se répètent.");
  EXPECT_TRUE(session->Verrouille());
}

// The link's failures in the words the unreachable page says: the network
// away, nothing listening, a connection closed before TLS; anything else as
// it came.
TEST(ExplicationErreurLien, SelonLaCause) {
  struct TCas {
    const char16_t* Message;
    const char16_t* Debut;  // nullptr: the message as it stands
    bool PoigneeInterrompue = false;
  };
  for (const TCas& c : {
           TCas{u"Connexion impossible : Réseau injoignable", u"Réseau injoignable : ce poste n'a pas de route"},
           TCas{u"Connexion impossible : Machine injoignable", u"Réseau injoignable : ce poste n'a pas de route"},
           TCas{u"Réception interrompue : Délai d'attente dépassé", u"Réseau injoignable : le contrôleur ne répond plus"},
           TCas{u"Connexion impossible : Connexion refusée (aucun serveur n'écoute à cette adresse)", u"Le poste du contrôleur refuse la connexion"},
           TCas{u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert et fermé aussitôt).",
                u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : "},
           TCas{u"Échec de l'ouverture du canal de communication.", u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : "},
           TCas{u"Connexion impossible : Fichier ou dossier introuvable", nullptr},
           TCas{u"Erreur 0x6F sans numéro entier", nullptr},
           TCas{u"Serveur incompatible", nullptr},
           // Closed or broken in the handshake, whatever the error number
           // the read met; the same numbers on a link that was up stay.
           TCas{u"Réception interrompue : Connexion abandonnée",
                u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : ", true},
           TCas{u"Réception interrompue : Connexion interrompue par l'autre côté",
                u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : ", true},
           TCas{u"Erreur OpenSSL : wrong version number", u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : ",
                true},
           TCas{u"Réception interrompue : Connexion abandonnée", nullptr},
           TCas{u"Réception interrompue : Connexion interrompue par l'autre côté", nullptr},
           TCas{u"Connexion impossible : Connexion refusée (aucun serveur n'écoute à cette adresse)", u"Le poste du contrôleur refuse la connexion", true},
           TCas{u"Réception interrompue : Délai d'attente dépassé",
                u"Réseau injoignable : le contrôleur ne répond plus", true},
       }) {
    const String explication = ExpliquerErreurLienDistant(c.Message, c.PoigneeInterrompue);
    if (!c.Debut) {
      EXPECT_EQ(explication, c.Message);
      continue;
    }
    EXPECT_EQ(explication.rfind(c.Debut, 0), 0u) << U8(explication);
    // The cause is said once, in the console's words: the link's message
    // is not repeated inside it, nor any system code.
    EXPECT_EQ(explication.find(c.Message), String::npos) << U8(explication);
    EXPECT_EQ(explication.find(u"0x"), String::npos) << U8(explication);
    // An administrator who just mended the cause knows to wait.
    EXPECT_NE(explication.find(u"tente de nouveau la connexion toutes les 4 secondes"), String::npos)
        << U8(explication);
  }
  // A closed connection names this desktop's address when known.
  EXPECT_NE(ExpliquerErreurLienDistant(u"Échec de l'ouverture du canal de communication.", false, u"10.156.10.2")
                .find(u"l'adresse IP de ce poste (10.156.10.2)"),
            String::npos);
}

// Once the controller started as a program of its own, the box advises the
// Fichier menu's installation only when the service can be installed;
// otherwise it gives the reason and the command left, never the greyed one.
TEST(ControleurDemarreSeul, LeConseilSuitLInstallationPossible) {
  const String sansSystemd =
      u"Le service du contrôleur ne peut pas être installé : systemd ne répond pas sur cette machine (Aucun fichier). "
      u"Le contrôleur y fonctionne sans service systemd.";
  struct TCas {
    String Raison;
    const char16_t* Conseil;
    const char16_t* Jamais;
  };
  for (const TCas& c : {TCas{String(), u"choisissez «\u00a0Installer le service systemd du contrôleur\u00a0» dans le menu Fichier",
                             u"Démarrer le contrôleur"},
                        TCas{sansSystemd, u"démarrez-le de nouveau par «\u00a0Démarrer le contrôleur\u00a0» dans le menu Fichier",
                             u"Installer le service"}}) {
    const String dit = TexteControleurDemarreSeul(4242, u"/var/log/c.log", c.Raison);
    SCOPED_TRACE(U8(dit));
    EXPECT_EQ(dit.rfind(u"Le contrôleur a été démarré comme un programme indépendant (processus 4242)", 0), 0u);
    EXPECT_NE(dit.find(u"Ses messages vont dans /var/log/c.log."), String::npos);
    EXPECT_NE(dit.find(c.Conseil), String::npos);
    EXPECT_EQ(dit.find(c.Jamais), String::npos);
    if (!c.Raison.empty()) EXPECT_NE(dit.find(c.Raison), String::npos);
  }
}

} // namespace QuorlinTest::LienControleurTlsTest
