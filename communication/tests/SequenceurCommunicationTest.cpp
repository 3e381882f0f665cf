#include "communication/PointDAttacheTubesNommes.h"
#include "communication/SequenceurCommunication.h"
#include "communication/ThreadCommunication.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/rtl/ErreurSysteme.h"
#include "foundation/OptionsLibrairies.h"

#include "OutilsCommunication.h"
#include "PaireSocketsEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace SequenceurCommunicationTest {

namespace {

TBytes Trame(uint64_t ASignature, uint64_t AChampLongueur, size_t ANbOctetsCharge) {
  TBytes r(16 + ANbOctetsCharge, 0x5A);
  for (int i = 0; i < 8; ++i) r[i] = static_cast<uint8_t>(ASignature >> (8 * i));
  for (int i = 0; i < 8; ++i) r[8 + i] = static_cast<uint8_t>(AChampLongueur >> (8 * i));
  return r;
}

TBytes operator+(TBytes A, const TBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

} // namespace

// The frame on the wire: version 0xA0, "QrlnQuo", length × multiplier.
TEST(TrameMessage, EnTete) {
  TBytes t = EncapsulerMessage(Octets("abc"));
  ASSERT_EQ(t.size(), 19u);
  const uint8_t attendu[8] = {0xA0, 'Q', 'r', 'l', 'n', 'Q', 'u', 'o'};
  EXPECT_EQ(std::memcmp(t.data(), attendu, 8), 0);
  uint64_t champ = 0;
  for (int i = 7; i >= 0; --i) champ = (champ << 8) | t[8 + i];
  EXPECT_EQ(champ, 3u * MultiplicateurLongueurTrame);
  EXPECT_EQ(std::string(t.begin() + 16, t.end()), "abc");
}

// Framed in place, with or without room reserved for the header, the bytes
// are those of the copying form.
TEST(TrameMessage, EnPlaceCommeParCopie) {
  for (size_t taille : {0u, 3u, 40000u}) {
    for (size_t place : {0u, 16u, 100u}) {
      SCOPED_TRACE(std::to_string(taille) + " octets, " + std::to_string(place) + " de place");
      TBytes message(taille);
      for (size_t i = 0; i < taille; ++i) message[i] = static_cast<uint8_t>(i * 13 + 1);
      TBytes enPlace;
      enPlace.reserve(taille + place);
      enPlace = message;
      EncapsulerMessageEnPlace(enPlace);
      EXPECT_EQ(enPlace, EncapsulerMessage(message));
    }
  }
}

TEST(TrameMessage, Extraction) {
  const uint64_t sig = SignatureTrame();
  const uint64_t m = MultiplicateurLongueurTrame;
  struct TCas {
    const char* Nom;
    TBytes Donnees;
    std::vector<size_t> Messages;  // sizes taken, in order
    bool Incorrect;
    int32_t TailleSuivante;
    size_t Reste;
  } cas[] = {
      {"deux messages et 5 octets", EncapsulerMessage(TBytes(3)) + EncapsulerMessage(TBytes(20)) + TBytes(5),
       {3, 20}, false, 16384, 5},
      {"en-tête d'un message de 40000 octets", Trame(sig, 40000 * m, 0), {}, false, 49152, 16},
      {"la moitié d'un message de 16000 octets", Trame(sig, 16000 * m, 8000), {}, false, 16384, 8016},
      {"en-tête d'un message vide", Trame(sig, 0, 0), {0}, false, 16384, 0},
      {"moins d'un en-tête", TBytes(15), {}, false, -1, 15},
      {"signature fausse", Trame(sig ^ 0x100, 3 * m, 3), {}, true, -1, 19},
      {"longueur non multiple", Trame(sig, 3 * m + 1, 3), {}, true, -1, 19},
      {"longueur négative", Trame(sig, static_cast<uint64_t>(-3 * static_cast<int64_t>(m)), 3), {}, true, -1, 19},
      {"longueur au-delà du maximum", Trame(sig, 65537 * m, 0), {}, true, -1, 16},
      {"au maximum", Trame(sig, 65536 * m, 65536), {65536}, false, 16384, 0},
      {"message correct puis en-tête faux", EncapsulerMessage(TBytes(2)) + Trame(0, 0, 0), {2}, true, 16384, 16},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes donnees = c.Donnees, message;
    int32_t taille = -1;
    bool incorrect = false;
    std::vector<size_t> pris;
    while (ExtraireMessage(donnees, taille, message, incorrect, 65536)) pris.push_back(message.size());
    EXPECT_EQ(pris, c.Messages);
    EXPECT_EQ(incorrect, c.Incorrect);
    EXPECT_EQ(taille, c.TailleSuivante);
    EXPECT_EQ(donnees.size(), c.Reste);
  }
}

namespace {

// A sequencer run turn by turn on the test's thread over a socket pair; the
// test writes raw bytes on the other end.
class SequenceurPaire : public ::testing::Test {
protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    FPair = fds[1];
    FPointDAttache = Nouveau<TPointDAttachePaire>(fds[0]);
    FEspion = Nouveau<TAbonneEspion>();
    FSequenceur = std::make_unique<TSequenceurCommunication>(FPointDAttache.Get(), FEspion.Get(), true);
    FSequenceur->Initialiser();
    Tourner([&] { return FEspion->A("ouverture"); });
  }
  void TearDown() override {
    FSequenceur->DemanderArret(true);
    while (FSequenceur->NbParamOperations() > 0) FSequenceur->ExecuterTour(1000);
    FSequenceur->Finaliser();
    FSequenceur.reset();
    close(FPair);
  }
  void Ecrire(const TBytes& A) { ASSERT_EQ(write(FPair, A.data(), A.size()), static_cast<ssize_t>(A.size())); }
  void Tourner(const std::function<bool()>& ATest) {
    for (int i = 0; i < 200 && !ATest(); ++i) FSequenceur->ExecuterTour(50);
    ASSERT_TRUE(ATest());
  }
  // The read now pending on the channel.
  TParamReadFile* Lecture() {
    for (const auto& [ptr, p] : FSequenceur->ParamOperations())
      if (auto* l = dynamic_cast<TParamReadFile*>(p)) return l;
    return nullptr;
  }

  int FPair = -1;
  TRef<IPointDAttacheCanauxCommunication> FPointDAttache;
  TRef<TAbonneEspion> FEspion;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
};

} // namespace

TEST_F(SequenceurPaire, DeuxMessagesEtUnDebutDansUneLecture) {
  Ecrire(EncapsulerMessage(Octets("un")) + EncapsulerMessage(Octets("deux")) + TBytes(5, 0xA0));
  Tourner([&] { return FEspion->NbRecus() == 2; });
  EXPECT_EQ(FEspion->Recus()[0], Octets("un"));
  EXPECT_EQ(FEspion->Recus()[1], Octets("deux"));
  TParamReadFile* l = Lecture();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->FDonneesDejaRecues.size(), 5u);
  EXPECT_EQ(l->FTampon.size(), 16384u);
}

TEST_F(SequenceurPaire, GrosMessageLuEnUneOperationDePlus) {
  TBytes trame = EncapsulerMessage(TBytes(40000, 7));
  Ecrire(TBytes(trame.begin(), trame.begin() + 16));
  Tourner([&] { return Lecture() && Lecture()->FTampon.size() == 49152; });
  EXPECT_EQ(Lecture()->FDonneesDejaRecues.size(), 16u);
  Ecrire(TBytes(trame.begin() + 16, trame.end()));
  Tourner([&] { return FEspion->NbRecus() == 1; });
  EXPECT_EQ(FEspion->Recus()[0], TBytes(40000, 7));
  EXPECT_EQ(Lecture()->FTampon.size(), 16384u);
}

// Read after read on one channel, each message comes out with exactly its
// own bytes: a shorter message after a longer one, and one split between two
// reads behind a whole one, whatever the reads' storage held before.
TEST_F(SequenceurPaire, MessagesSuccessifsExacts) {
  auto Motif = [](size_t ATaille, uint8_t AGraine) {
    TBytes r(ATaille);
    for (size_t i = 0; i < ATaille; ++i) r[i] = static_cast<uint8_t>(AGraine + i * 31);
    return r;
  };
  const std::vector<TBytes> messages = {Motif(12000, 1), Motif(7, 2), Motif(300, 3), Motif(5000, 4), Motif(1, 5)};
  Ecrire(EncapsulerMessage(messages[0]));
  Tourner([&] { return FEspion->NbRecus() == 1; });
  Ecrire(EncapsulerMessage(messages[1]));
  Tourner([&] { return FEspion->NbRecus() == 2; });
  const TBytes suite = EncapsulerMessage(messages[2]) + EncapsulerMessage(messages[3]);
  Ecrire(TBytes(suite.begin(), suite.begin() + 2000));
  Tourner([&] { return FEspion->NbRecus() == 3; });
  Ecrire(TBytes(suite.begin() + 2000, suite.end()) + EncapsulerMessage(messages[4]));
  Tourner([&] { return FEspion->NbRecus() == 5; });
  EXPECT_EQ(FEspion->Recus(), messages);
}

TEST_F(SequenceurPaire, EnTeteIncorrectFermeLeCanal) {
  struct TCas {
    const char* Nom;
    TBytes Octets;
  } cas[] = {
      {"signature", Trame(SignatureTrame() ^ 1, 2 * MultiplicateurLongueurTrame, 2)},
      {"longueur", Trame(SignatureTrame(), 2 * MultiplicateurLongueurTrame + 3, 2)},
  };
  // One pair per case: each closes its channel.
  for (size_t i = 0; i < std::size(cas); ++i) {
    SCOPED_TRACE(cas[i].Nom);
    if (i > 0) {
      TearDown();
      SetUp();
    }
    Ecrire(EncapsulerMessage(Octets("avant")) + cas[i].Octets);
    Tourner([&] { return FEspion->A("fermeture"); });
    auto e = FEspion->Evenements();
    EXPECT_EQ(e, (std::vector<std::string>{"activation", "ouverture", "reception 5",
                                           "erreur 2 En-tête de message incorrect.", "fermeture"}));
    EXPECT_EQ(Lecture(), nullptr);
  }
}

TEST_F(SequenceurPaire, LongueurAuDelaDuMaximumRefuseeSansAllocation) {
  // A peer announcing 2 GiB gets no buffer of that size: the header is refused.
  TearDown();
  const uint32_t ancien = OptionsLibrairies.reseau.TailleMaxMessage;
  OptionsLibrairies.reseau.TailleMaxMessage = 1 << 20;
  SetUp();
  OptionsLibrairies.reseau.TailleMaxMessage = ancien;
  Ecrire(Trame(SignatureTrame(), uint64_t(0x7FFFFFF0) * MultiplicateurLongueurTrame, 0));
  Tourner([&] { return FEspion->A("fermeture"); });
  EXPECT_TRUE(FEspion->A("erreur 2 En-tête de message incorrect."));
  EXPECT_EQ(Lecture(), nullptr);
}

TEST_F(SequenceurPaire, FinDeFluxFermeSansErreur) {
  shutdown(FPair, SHUT_WR);
  Tourner([&] { return FEspion->A("fermeture"); });
  EXPECT_FALSE(FEspion->ACommencantPar("erreur"));
}

TEST_F(SequenceurPaire, EnvoiEncadreEtCanalFerme) {
  FSequenceur->DemanderEnvoiDonnees(FSequenceur->Canaux().front(), Octets("salut"), 9);
  Tourner([&] { return FEspion->A("envoi 9"); });
  TBytes lu(64);
  ssize_t n = read(FPair, lu.data(), lu.size());
  lu.resize(n > 0 ? n : 0);
  EXPECT_EQ(lu, EncapsulerMessage(Octets("salut")));
  // A channel no longer open: reported, nothing written.
  FSequenceur->DemanderEnvoiDonnees(12345, Octets("x"), 0);
  EXPECT_TRUE(FEspion->A("erreur 0 Impossible d'accéder à un canal de communication fermé."));
}

TEST(SequenceurCommunication, UnSeulSequenceurParPointDAttache) {
  TRef<IPointDAttacheCanauxCommunication> p(Nouveau<TPointDAttachePaire>(-1));
  TRef<IAbonneCommunication> espion(Nouveau<TAbonneEspion>());
  TSequenceurCommunication premier(p.Get(), espion.Get(), true);
  EXPECT_EQ(MessageDe([&] { TSequenceurCommunication second(p.Get(), espion.Get(), true); }),
            u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
}

namespace {

// A local-socket listener's sequencer run turn by turn on the test's thread.
class SequenceurEcoute : public ::testing::Test {
protected:
  void SetUp() override {
    if (QuorlinTest::SousControleTypesUbsan())
      GTEST_SKIP() << "takes every descriptor, which the sanitizer's type check needs";
    FPointDAttache = Nouveau<TPointDAttacheServeurTubesNommes>(KNom, 0x40080003, 0, 255, 0, 0, 0, u"");
    FEspion = Nouveau<TAbonneEspion>();
    FSequenceur = std::make_unique<TSequenceurCommunication>(FPointDAttache.Get(), FEspion.Get(), true);
    FSequenceur->Initialiser();
    ASSERT_TRUE(FEspion->A("activation"));
    FChemin = CheminSocketTubeNomme(KNom, DossierExecutionUtilisateur());
  }
  void TearDown() override {
    RendreDescripteurs();
    if (!FSequenceur) return;
    FSequenceur->DemanderArret(true);
    while (FSequenceur->NbParamOperations() > 0) FSequenceur->ExecuterTour(1000);
    FSequenceur->Finaliser();
  }
  // A client socket, made while descriptors are free; -1 on failure.
  int Connecter() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, FChemin.c_str(), sizeof(adresse.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)) == 0) return fd;
    ::close(fd);
    return -1;
  }
  // This process out of descriptors: a low limit, and every free number
  // below it taken.
  void PrendreDescripteurs() {
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &FLimite), 0);
    int plusHaut = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(plusHaut, 0);
    ::close(plusHaut);
    rlimit basse = FLimite;
    basse.rlim_cur = static_cast<rlim_t>(plusHaut + 32);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &basse), 0);
    FLimiteBaissee = true;
    for (int fd; (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;) FPris.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
  }
  void RendreDescripteurs() {
    for (int fd : FPris) ::close(fd);
    FPris.clear();
    if (FLimiteBaissee) ::setrlimit(RLIMIT_NOFILE, &FLimite);
    FLimiteBaissee = false;
  }
  size_t NbEchecs() {
    size_t n = 0;
    for (const auto& e : FEspion->Evenements())
      if (e.rfind("erreur 0 Connexion impossible : " + U8(TexteErreurSysteme(EMFILE)), 0) == 0) ++n;
    return n;
  }
  size_t NbRelances() {
    size_t n = 0;
    for (const auto& [ptr, p] : FSequenceur->ParamOperations())
      if (auto* d = dynamic_cast<TParamDelaiSequenceur*>(p);
          d && d->FEtape == &TSequenceurCommunication::TerminerRelanceOuverture)
        ++n;
    return n;
  }
  void TournerPendant(int64_t ADureeMs) {
    const int64_t fin = TickCountMs() + ADureeMs;
    while (TickCountMs() < fin) FSequenceur->ExecuterTour(20);
  }

  static constexpr const char16_t* KNom = u"\\\\.\\pipe\\Quorlin\\Essais\\Sequenceur\\Ecoute";
  TEnvironnementCanaux FEnvironnement;
  TRef<IPointDAttacheCanauxCommunication> FPointDAttache;
  TRef<TAbonneEspion> FEspion;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  std::string FChemin;
  rlimit FLimite{};
  bool FLimiteBaissee = false;
  std::vector<int> FPris;
};

} // namespace

// A listener whose accepts fail for want of descriptors reports each failure
// and tries again, at a growing interval rather than in a tight loop; the
// client waiting meanwhile gets in, and its message through, once
// descriptors are free again.
TEST_F(SequenceurEcoute, AcceptationsRepriseesApresManqueDeDescripteurs) {
  const int enAttente = Connecter();
  ASSERT_GE(enAttente, 0);
  PrendreDescripteurs();
  TournerPendant(1000);
  const size_t echecs = NbEchecs();
  // Both waiting accepts failed, then were tried again a few times.
  EXPECT_GE(echecs, 3u);
  EXPECT_LE(echecs, 20u);
  EXPECT_GE(NbRelances(), 1u);
  RendreDescripteurs();

  for (int i = 0; i < 300 && FEspion->Canaux().empty(); ++i) FSequenceur->ExecuterTour(20);
  ASSERT_EQ(FEspion->Canaux().size(), 1u);
  const TBytes trame = EncapsulerMessage(Octets("repris"));
  ASSERT_EQ(::write(enAttente, trame.data(), trame.size()), static_cast<ssize_t>(trame.size()));
  for (int i = 0; i < 200 && FEspion->NbRecus() == 0; ++i) FSequenceur->ExecuterTour(20);
  ASSERT_EQ(FEspion->NbRecus(), 1u);
  EXPECT_EQ(FEspion->Recus()[0], Octets("repris"));
  ::close(enAttente);
}

// A stop while a failed accept waits for its next try ends the loop at once:
// the wait is cancelled, no accept is tried again.
TEST_F(SequenceurEcoute, ArretPendantLeDelaiDeRelance) {
  const int client = Connecter();
  ASSERT_GE(client, 0);
  PrendreDescripteurs();
  for (int i = 0; i < 100 && NbRelances() == 0; ++i) FSequenceur->ExecuterTour(20);
  ASSERT_GE(NbRelances(), 1u);
  const size_t echecs = NbEchecs();
  FSequenceur->DemanderArret(true);
  for (int i = 0; i < 50 && FSequenceur->NbParamOperations() > 0; ++i) FSequenceur->ExecuterTour(0);
  EXPECT_EQ(FSequenceur->NbParamOperations(), 0u);
  EXPECT_EQ(NbEchecs(), echecs);
  RendreDescripteurs();
  ::close(client);
}

// Requests queued after the loop ended are cancelled when the thread goes:
// a send that expected its completion is told.
TEST(ThreadCommunication, EnvoisNonExecutesAnnules) {
  TRef<IPointDAttacheCanauxCommunication> p(Nouveau<TPointDAttachePaire>(-1, ErreurAccesRefuse));
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TRef<IAttente> attente(Nouveau<TAttenteBloquante>());
  {
    TThreadCommunication thread(attente.Get(), p.Get(), espion.Get(), true);
    thread.Start();
    thread.WaitFor();
    thread.ProxySequenceur()->DemanderEnvoiDonnees(1, Octets("a"), 7);
    thread.ProxySequenceur()->DemanderEnvoiDonnees(1, Octets("b"), 0);
  }
  auto e = espion->Evenements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], "erreur 0 Communication impossible : " + U8(TexteErreurSysteme(EACCES))) << e[0];
  EXPECT_EQ(e[1], "desactivation");
  EXPECT_EQ(e[2], "erreur 0 La communication a dû être interrompue.");
}

// Sends from the calling thread never overtake what the communication
// thread still has to write: a message too big for the socket's buffer goes
// out in part at once and the rest from the thread, the small messages that
// follow it land after it, in order, whole.  The thread reports the
// completion of exactly the sends that did not go out whole at once.
TEST(ThreadCommunication, EnvoisImmediatsDansLOrdre) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  int taille = 64 * 1024;
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &taille, sizeof(taille));
  TRef<IPointDAttacheCanauxCommunication> p(Nouveau<TPointDAttachePaire>(fds[0]));
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TRef<IAttente> attente(Nouveau<TAttenteBloquante>());
  TThreadCommunication thread(attente.Get(), p.Get(), espion.Get(), true);
  thread.Start();
  for (int i = 0; i < 1000 && espion->Canaux().empty(); ++i) usleep(5000);
  ASSERT_EQ(espion->Canaux().size(), 1u);
  const uint64_t canal = espion->Canaux()[0];

  std::vector<TBytes> envoyes;
  TBytes gros(1 << 20);
  for (size_t i = 0; i < gros.size(); ++i) gros[i] = static_cast<uint8_t>(i * 7);
  envoyes.push_back(gros);
  for (int i = 0; i < 50; ++i) envoyes.push_back(Octets("message " + std::to_string(i)));
  std::vector<std::string> completionsAttendues;
  for (size_t i = 0; i < envoyes.size(); ++i)
    if (!thread.EnvoyerDonnees(canal, envoyes[i], static_cast<int32_t>(i + 1)))
      completionsAttendues.push_back("envoi " + std::to_string(i + 1));
  // The big one could not go whole.
  ASSERT_FALSE(completionsAttendues.empty());
  EXPECT_EQ(completionsAttendues[0], "envoi 1");

  TBytes attendu;
  for (const TBytes& m : envoyes) {
    const TBytes t = EncapsulerMessage(m);
    attendu.insert(attendu.end(), t.begin(), t.end());
  }
  TBytes lu(attendu.size());
  size_t faits = 0;
  while (faits < lu.size()) {
    ssize_t n = read(fds[1], lu.data() + faits, lu.size() - faits);
    ASSERT_GT(n, 0);
    faits += static_cast<size_t>(n);
  }
  EXPECT_TRUE(lu == attendu);
  auto completions = [&] {
    std::vector<std::string> r;
    for (const auto& e : espion->Evenements())
      if (e.rfind("envoi ", 0) == 0) r.push_back(e);
    return r;
  };
  for (int i = 0; i < 1000 && completions().size() < completionsAttendues.size(); ++i) usleep(5000);
  EXPECT_EQ(completions(), completionsAttendues);
  thread.ProxySequenceur()->DemanderArret(true);
  thread.WaitFor();
  close(fds[1]);
}

}  // namespace SequenceurCommunicationTest
