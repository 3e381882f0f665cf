#include "platform/rtl/FluxLectureSeule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace Quorlin;

namespace FluxLectureSeuleTest {

namespace {

TBytes Motif(size_t ATaille) {
  TBytes octets(ATaille);
  for (size_t i = 0; i < ATaille; ++i) octets[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return octets;
}

// A source whose reads fail once AReussies bytes have been read from it.
class TSourceDefaillante : public TBytesStream {
public:
  TSourceDefaillante(TBytes AOctets, int64_t AReussies) : TBytesStream(std::move(AOctets)), FReste(AReussies) {}
  using TStream::Read;
  int64_t Read(void* ABuffer, int64_t ACount) override {
    if (ACount > FReste) throw EInOutError(u"erreur d'entrée-sortie simulée");
    FReste -= ACount;
    return TBytesStream::Read(ABuffer, ACount);
  }

private:
  int64_t FReste;
};

struct TOperation {
  TSeekOrigin Origine;
  int64_t Decalage;
  int64_t Nombre;  // bytes asked for
};

// Each operation done on the view and on a memory stream holding the same
// bytes: same position, same count read, same bytes.
void Comparer(TStream& AVue, TStream& AReference, const TOperation& AOp, const std::string& ATrace) {
  SCOPED_TRACE(ATrace);
  ASSERT_EQ(AVue.Seek(AOp.Decalage, AOp.Origine), AReference.Seek(AOp.Decalage, AOp.Origine));
  TBytes lu(static_cast<size_t>(AOp.Nombre) + 1, 0xEE), attendu(static_cast<size_t>(AOp.Nombre) + 1, 0xEE);
  const int64_t n = AVue.Read(lu.data(), AOp.Nombre);
  ASSERT_EQ(n, AReference.Read(attendu.data(), AOp.Nombre));
  EXPECT_EQ(lu, attendu);  // the byte after the count untouched too
  EXPECT_EQ(AVue.Position(), AReference.Position());
}

} // namespace

// Buffer of 16 bytes over 1000: reads inside the buffer, across its edge,
// larger than it, back into a piece already passed, near and past the end.
TEST(FluxLectureSeule, LitCommeUnFluxMemoireDesMemesOctets) {
  const TBytes octets = Motif(1000);
  const TOperation operations[] = {
      {TSeekOrigin::soBeginning, 0, 10},   // fills the buffer
      {TSeekOrigin::soCurrent, 0, 10},     // crosses its edge at 16
      {TSeekOrigin::soBeginning, 15, 2},   // one byte each side of an edge
      {TSeekOrigin::soBeginning, 31, 1},   // the buffer's last byte
      {TSeekOrigin::soCurrent, 0, 1},      // the next one
      {TSeekOrigin::soBeginning, 5, 40},   // larger than the buffer, its start buffered
      {TSeekOrigin::soCurrent, -3, 5},     // back before the buffer
      {TSeekOrigin::soBeginning, 100, 16}, // exactly the buffer's size
      {TSeekOrigin::soCurrent, -16, 16},   // the same bytes again
      {TSeekOrigin::soEnd, -4, 10},        // only 4 left
      {TSeekOrigin::soEnd, 0, 1},          // at the end: nothing
      {TSeekOrigin::soEnd, 5, 3},          // past the end: nothing
      {TSeekOrigin::soCurrent, -990, 7},   // back from past the end
      {TSeekOrigin::soBeginning, 0, 1000}, // the whole
      {TSeekOrigin::soBeginning, 992, 0},  // nothing asked
      {TSeekOrigin::soBeginning, 990, 16}, // the end inside a piece shorter than the buffer
  };
  TBytesStream source(octets);
  TFluxLectureSeule vue(source, 1000, 16);
  TBytesStream reference(octets);
  EXPECT_EQ(vue.Size(), 1000);
  EXPECT_EQ(vue.Position(), 0);
  for (size_t i = 0; i < std::size(operations); ++i) Comparer(vue, reference, operations[i], "ligne " + std::to_string(i));

  // Then a long random walk, small reads mostly, as the decoders make them.
  std::mt19937 alea(41);
  for (int i = 0; i < 5000; ++i) {
    const auto origine = static_cast<TSeekOrigin>(alea() % 3);
    const int64_t base = origine == TSeekOrigin::soBeginning ? 0 : origine == TSeekOrigin::soCurrent ? reference.Position() : 1000;
    const int64_t cible = static_cast<int64_t>(alea() % 1040);
    const int64_t nombre = alea() % 8 == 0 ? static_cast<int64_t>(alea() % 70) : static_cast<int64_t>(alea() % 9);
    Comparer(vue, reference, {origine, cible - base, nombre}, "pas " + std::to_string(i));
    if (HasFailure()) return;
  }
}

TEST(FluxLectureSeule, TailleFixeEtSourceLaissee) {
  TBytesStream source(Motif(100));
  source.SetPosition(37);
  TFluxLectureSeule vue(source, 60, 16);
  TBytes lu(100);
  EXPECT_EQ(vue.Read(lu.data(), 100), 60);  // the announced size, not the source's
  EXPECT_EQ(source.Position(), 37);
  // The source growing later changes nothing of what the view shows.
  source.Seek(0, TSeekOrigin::soEnd);
  source.WriteBuffer("xyz", 3);
  source.SetPosition(37);
  EXPECT_EQ(vue.Size(), 60);
  EXPECT_EQ(vue.Read(lu.data(), 10), 0);
  // Writes and size changes are refused and change nothing.
  vue.SetPosition(0);
  EXPECT_THROW(vue.Write("a", 1), EStreamError);
  EXPECT_THROW(vue.SetSize(10), EStreamError);
  EXPECT_THROW(vue.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
  EXPECT_EQ(vue.Size(), 60);
  EXPECT_EQ(vue.Position(), 0);
  EXPECT_EQ(source.Size(), 103);
  EXPECT_EQ(source.Bytes()[0], Motif(1)[0]);
}

// A source shorter than announced, or one that fails, is an error at the
// read that meets it and at every later read, never a short count: a reader
// must not take the rest for the end.
TEST(FluxLectureSeule, SourceCourteOuDefaillante) {
  struct TCas {
    const char* Nom;
    int64_t TailleSource;
    int64_t Reussies;  // bytes the source gives before it fails
  };
  const TCas cas[] = {
      {"plus courte qu'annoncé", 40, 1000},
      {"erreur d'entrée-sortie", 100, 32},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TSourceDefaillante source(Motif(static_cast<size_t>(c.TailleSource)), c.Reussies);
    TFluxLectureSeule vue(source, 100, 16);
    TBytes lu(100);
    vue.ReadBuffer(lu.data(), 30);  // two pieces of the source, both whole
    EXPECT_EQ(0, std::memcmp(lu.data(), Motif(30).data(), 30));
    EXPECT_ANY_THROW(vue.Read(lu.data(), 20));  // meets the end or the failure
    EXPECT_EQ(vue.Position(), 30);
    // Also where the bytes were read before, and at the announced end.
    vue.SetPosition(0);
    EXPECT_THROW(vue.Read(lu.data(), 1), EReadError);
    vue.Seek(0, TSeekOrigin::soEnd);
    EXPECT_THROW(vue.Read(lu.data(), 1), EReadError);
    EXPECT_EQ(vue.Size(), 100);
  }
}

} // namespace FluxLectureSeuleTest
