/*
 * Checks a byte buffer that sits between a socket and a frame reader. Bytes enter by Put or from a
 * socket, and leave by Get or to a socket. The reader can save its position before trying to take
 * a frame, go back if the frame is incomplete, or drop the saved position once the frame is whole.
 * A fake socket with scripted short reads and refused sends stands for the network, and a random
 * test compares the buffer with a simple queue. The last test is about the error raised when a TCP
 * port cannot be opened.
 */
#include "communication/BufferDynamique.h"
#include "communication/Type_CommIp.h"

#include "platform/reseau/CustomWinSocket.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace Quorlin;

namespace BufferDynamiqueTest {

namespace {

// The buffer frees itself on its last reference.
struct TLiberateur {
  // ReleaseRef returns true when it drops the last reference. Looping until then frees the buffer
  // even if a test left extra references on it.
  void operator()(TBufferDynamique* b) const { while (!b->ReleaseRef()) {} }
};
using TBuffer = std::unique_ptr<TBufferDynamique, TLiberateur>;
TBuffer NouveauBuffer() { return TBuffer(new TBufferDynamique(4096)); }

// Values count up from the start and wrap after 255, so lost, repeated or swapped bytes show in a
// comparison.
std::vector<uint8_t> Suite(uint8_t ADepart, size_t ANombre) {
  std::vector<uint8_t> v(ANombre);
  std::iota(v.begin(), v.end(), ADepart);
  return v;
}

std::vector<uint8_t> Prendre(TBufferDynamique& ABuffer, int32_t ANombre) {
  std::vector<uint8_t> v(static_cast<size_t>(ANombre));
  EXPECT_TRUE(ABuffer.Get(v.data(), ANombre));
  return v;
}

TEST(BufferDynamique, PriseDeTrameSurPlusieursBlocs) {
  TBuffer b = NouveauBuffer();
  EXPECT_TRUE(b->EstVide());
  // Three separate writes of 4 bytes: taking 10 bytes below has to cross two joins and stop in the
  // middle of the third write.
  for (uint8_t d : {0, 4, 8}) b->Put(Suite(d, 4).data(), 4);
  // A null pointer is accepted with a count of zero, and the size stays at 12.
  b->Put(nullptr, 0);
  EXPECT_EQ(b->GetSize(), 12);

  b->Sauver();
  EXPECT_EQ(Prendre(*b, 10), Suite(0, 10));
  // The size counts from the read position, so bytes that a restore could bring back are not
  // included: 12 - 10 = 2.
  EXPECT_EQ(b->GetSize(), 2);
  // Incomplete frame: back to where the reader started.
  b->Restaurer();
  EXPECT_EQ(b->GetSize(), 12);
  b->Restaurer();  // no saved position any more: nothing moves
  EXPECT_EQ(b->GetSize(), 12);

  // Asking more than is there moves nothing.
  std::vector<uint8_t> trop(13);
  EXPECT_FALSE(b->Get(trop.data(), 13));
  EXPECT_EQ(b->GetSize(), 12);

  b->Sauver();
  EXPECT_EQ(Prendre(*b, 10), Suite(0, 10));
  // Confirms the bytes taken: the saved position is forgotten, so the restore that follows has
  // nothing to go back to and the size stays at 2.
  b->ReInitSauvegarde();
  b->Restaurer();
  EXPECT_EQ(b->GetSize(), 2);
  EXPECT_EQ(Prendre(*b, 2), Suite(10, 2));
  EXPECT_TRUE(b->EstVide());
  b->ReInitSauvegarde();
  b->Put(Suite(50, 3).data(), 3);
  EXPECT_EQ(Prendre(*b, 3), Suite(50, 3));
}

TEST(BufferDynamique, OctetsArrivesPendantUnePriseSurviventALaRestauration) {
  TBuffer b = NouveauBuffer();
  b->Put(Suite(0, 5).data(), 5);
  b->Sauver();
  EXPECT_EQ(Prendre(*b, 5), Suite(0, 5));
  // Added when everything has been read but a position is still saved. The 5 bytes already taken
  // must be kept, so that the restore gives 5 + 3 = 8 in order.
  b->Put(Suite(5, 3).data(), 3);
  b->Restaurer();
  EXPECT_EQ(b->GetSize(), 8);
  EXPECT_EQ(Prendre(*b, 8), Suite(0, 8));

  // A position saved on an empty buffer stands before what comes next.
  b->ReInitSauvegarde();
  b->Sauver();
  b->Put(Suite(20, 4).data(), 4);
  EXPECT_EQ(Prendre(*b, 2), Suite(20, 2));
  b->Restaurer();
  EXPECT_EQ(b->GetSize(), 4);
  EXPECT_EQ(Prendre(*b, 4), Suite(20, 4));

  b->Put(Suite(0, 7).data(), 7);
  b->Sauver();
  // Clearing also drops the saved position; otherwise the restore would bring the 7 bytes back.
  b->Clear();
  EXPECT_TRUE(b->EstVide());
  b->Restaurer();
  EXPECT_EQ(b->GetSize(), 0);
}

TEST(BufferDynamique, ReferencesPartagees) {
  // A new buffer already holds one reference. Two more make three, so only the third release
  // reports the last one, after which the pointer must not be used.
  auto* b = new TBufferDynamique(0);
  b->AddRef();
  b->AddRef();
  EXPECT_FALSE(b->ReleaseRef());
  EXPECT_FALSE(b->ReleaseRef());
  EXPECT_TRUE(b->ReleaseRef());
}

// A socket holding given bytes, taking at most given counts per send.
class TSocketFactice : public TCustomWinSocket {
public:
  std::vector<uint8_t> ARecevoir;
  bool EchecLecture = false;
  // How many bytes each read falls short of the count asked for.
  int32_t ReceptionPlusCourte = 0;
  std::deque<int32_t> Acceptes;  // per send; -1 refuses; empty takes all
  std::vector<uint8_t> Envoyes;
  int32_t NombreEnvois = 0;

  int32_t ReceiveLength() override { return int32_t(ARecevoir.size()); }
  int32_t ReceiveBuf(void* ABuf, int32_t ACount) override {
    if (EchecLecture) return -1;
    // With 6 bytes waiting, 6 asked and a shortfall of 2, the read gives 4. The other 2 stay
    // queued and are announced again next time.
    int32_t n = std::min<int32_t>(ACount - ReceptionPlusCourte, int32_t(ARecevoir.size()));
    std::copy_n(ARecevoir.begin(), n, static_cast<uint8_t*>(ABuf));
    ARecevoir.erase(ARecevoir.begin(), ARecevoir.begin() + n);
    return n;
  }
  int32_t SendBuf(const void* ABuf, int32_t ACount) override {
    ++NombreEnvois;
    int32_t n = ACount;
    if (!Acceptes.empty()) {
      // One entry is used per call. The minimum lets -1 through unchanged as a refusal, and
      // otherwise never takes more than was offered.
      n = std::min(Acceptes.front(), ACount);
      Acceptes.pop_front();
    }
    if (n > 0) Envoyes.insert(Envoyes.end(), static_cast<const uint8_t*>(ABuf), static_cast<const uint8_t*>(ABuf) + n);
    return n;
  }
};

TEST(BufferDynamique, LectureDuSocket) {
  TBuffer b = NouveauBuffer();
  TSocketFactice s;
  // The result says whether the socket announced any bytes, not whether they were obtained: it is
  // false here with nothing waiting, and true below although the read fails.
  EXPECT_FALSE(b->LireSocket(s));

  s.ARecevoir = Suite(0, 6);
  s.EchecLecture = true;
  EXPECT_TRUE(b->LireSocket(s));
  EXPECT_TRUE(b->EstVide());

  s.EchecLecture = false;
  s.ReceptionPlusCourte = 2;  // fewer bytes than announced
  EXPECT_TRUE(b->LireSocket(s));
  // Only the 4 bytes received are kept, not the 6 announced; the next read adds the other 2 after
  // them.
  EXPECT_EQ(b->GetSize(), 4);
  s.ReceptionPlusCourte = 0;
  EXPECT_TRUE(b->LireSocket(s));
  EXPECT_EQ(Prendre(*b, 6), Suite(0, 6));
}

TEST(BufferDynamique, EmissionPartielle) {
  TBuffer b = NouveauBuffer();
  std::vector<uint8_t> donnees(3000);
  // The pattern repeats only every 256 bytes, so a block sent twice, lost or out of order changes
  // the comparison at the end.
  for (size_t i = 0; i < donnees.size(); ++i) donnees[i] = uint8_t(i * 7);
  b->Put(donnees.data(), 1000);
  b->Put(donnees.data() + 1000, 2000);

  TSocketFactice s;
  s.Acceptes = {1024, 500};  // the second send is partial: stop there
  EXPECT_TRUE(b->EcrireSocket(s));
  EXPECT_EQ(s.NombreEnvois, 2);
  // Exactly the bytes the socket accepted leave the buffer: 1024 + 500 = 1524, so 1476 remain.
  EXPECT_EQ(b->GetSize(), 3000 - 1524);

  // A refusal is not an error for the caller: the call still returns true and the 1476 bytes wait
  // for the next attempt.
  s.Acceptes = {-1};  // the socket takes nothing now
  EXPECT_TRUE(b->EcrireSocket(s));
  EXPECT_EQ(b->GetSize(), 3000 - 1524);

  // The list of limits is used up, so the socket now takes all it is offered and the rest goes
  // out.
  EXPECT_TRUE(b->EcrireSocket(s));
  EXPECT_TRUE(b->EstVide());
  EXPECT_EQ(s.Envoyes, donnees);
}

// Random runs against a plain model: the bytes from the saved position on
// (or from the read position when none is saved) and how far the reader
// went since the save.
TEST(BufferDynamique, SuitLeModeleSurDesSuitesAleatoires) {
  std::mt19937 alea(20240611);
  TBuffer b = NouveauBuffer();
  std::deque<uint8_t> modele;
  // How far the reader is past the front of the model. It is above zero only while a position is
  // saved, because without one the bytes read are removed at once.
  size_t avance = 0;
  bool sauve = false;
  uint8_t suivant = 0;
  auto aleatoire = [&](int AMax) { return std::uniform_int_distribution<int>(0, AMax)(alea); };
  for (int pas = 0; pas < 100000; ++pas) {
    SCOPED_TRACE(pas);
    switch (aleatoire(7)) {
      case 0:
      case 1: {
        std::vector<uint8_t> octets(size_t(aleatoire(40)));
        for (uint8_t& o : octets) o = suivant++;
        if (aleatoire(1)) {
          b->Put(octets.data(), int32_t(octets.size()));
        } else {
          TSocketFactice s;
          s.ARecevoir = octets;
          // An empty draw leaves nothing to announce, and the read must then report false.
          EXPECT_EQ(b->LireSocket(s), !octets.empty());
        }
        modele.insert(modele.end(), octets.begin(), octets.end());
        break;
      }
      case 2:
      case 3: {
        // Asks for up to 3 bytes more than are available, so that some requests must fail. A
        // failed one leaves the model untouched, and the size check at the end of the step shows
        // that the buffer did not move either.
        int32_t n = aleatoire(int(modele.size() - avance) + 3);
        std::vector<uint8_t> lu(size_t(n) + 1, 0xEE);
        bool ok = n <= int32_t(modele.size() - avance);
        ASSERT_EQ(b->Get(lu.data(), n), ok);
        if (!ok) break;
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(lu[size_t(i)], modele[avance + size_t(i)]);
        avance += size_t(n);
        // Without a saved position these bytes can never come back, so the model drops them. With
        // one they stay at the front for a restore.
        if (!sauve) {
          modele.erase(modele.begin(), modele.begin() + long(avance));
          avance = 0;
        }
        break;
      }
      case 4:
        // Saving again moves the saved position up to the read position: the bytes before it are
        // given up, even if an earlier save covered them.
        b->Sauver();
        modele.erase(modele.begin(), modele.begin() + long(avance));
        avance = 0;
        sauve = true;
        break;
      case 5:
        // Needs no test for a saved position: when there is none, avance is already zero and
        // nothing changes.
        b->Restaurer();
        avance = 0;
        sauve = false;
        break;
      case 6:
        b->ReInitSauvegarde();
        modele.erase(modele.begin(), modele.begin() + long(avance));
        avance = 0;
        sauve = false;
        break;
      case 7:
        // One time in 21 within this branch, so that the buffer is not emptied too often to build
        // up content.
        if (aleatoire(20) == 0) {
          b->Clear();
          modele.clear();
          avance = 0;
          sauve = false;
        } else if (!sauve) {
          TSocketFactice s;
          // Two limits from 0 to 1500, so sends may be partial or take nothing. Only what the fake
          // socket really accepted is removed from the model.
          s.Acceptes = {aleatoire(1500), aleatoire(1500)};
          b->EcrireSocket(s);
          ASSERT_LE(s.Envoyes.size(), modele.size());
          for (size_t i = 0; i < s.Envoyes.size(); ++i) ASSERT_EQ(s.Envoyes[i], modele[i]);
          modele.erase(modele.begin(), modele.begin() + long(s.Envoyes.size()));
        }
        break;
    }
    // Checked after each step, and fatal, so the run stops at the first step where the buffer and
    // the model part.
    ASSERT_EQ(b->GetSize(), int64_t(modele.size() - avance));
    ASSERT_EQ(b->EstVide(), modele.size() == avance);
  }
}

TEST(Type_CommIp, PortImpossibleAOuvrir) {
  // No port is set before the bind, so the system picks a free one, which getsockname then reads
  // back. The socket must be listening for the port to count as occupied.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  socklen_t n = sizeof(a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  const uint16_t port = ntohs(a.sin_port);

  // The exception is built directly, not thrown. Its message depends on who holds the port at that
  // moment, so the socket stays open until the text is checked.
  EActivationImpossible occupe(port);
  EXPECT_EQ(occupe.PortNum(), port);
  String attendu = u"Impossible d'activer l'application sur le port TCP " + IntToStr(port) + u" car l'application ";
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the message. The name that follows is that of the program holding the port, here the test
  // program itself.
  EXPECT_EQ(occupe.Message().rfind(attendu, 0), 0u) << U8(occupe.Message());
  EXPECT_NE(occupe.Message().find(u"_tests utilise ce port."), String::npos) << U8(occupe.Message());

  close(fd);
  // With the socket closed no holder can be named, and the message falls back to a general hint.
  EActivationImpossible libre(port);
  EXPECT_EQ(libre.Message(), u"Impossible d'activer l'application sur le port TCP " + IntToStr(port) +
                                 u". Vérifiez qu'il n'est pas déjà utilisé par une autre application.");
  EXPECT_TRUE(Est<EExceptionReseau>(&libre));
}

} // namespace

}  // namespace BufferDynamiqueTest
