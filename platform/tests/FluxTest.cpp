#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

using namespace Quorlin;

namespace FluxTest {

namespace {

TBytes LireFichierBrut(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

} // namespace

TEST(Flux, MemoireLectureEcriturePositionnees) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  EXPECT_EQ(m.Size(), 6);
  EXPECT_EQ(m.Position(), 6);

  // A write past the end extends the stream and the gap reads as zeros.
  m.Seek(2, TSeekOrigin::soEnd);
  m.WriteBuffer("Z", 1);
  ASSERT_EQ(m.Size(), 9);
  EXPECT_EQ(std::memcmp(m.Memory(), "abcdef\0\0Z", 9), 0);

  m.SetPosition(4);
  char tampon[10] = {};
  EXPECT_EQ(m.Read(tampon, 10), 5);  // only what is left
  EXPECT_EQ(m.Read(tampon, 10), 0);
  m.SetPosition(7);
  EXPECT_THROW(m.ReadBuffer(tampon, 3), EReadError);

  // Shrinking pulls a position beyond the end back to it.
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3);
  EXPECT_THROW(m.Seek(-4, TSeekOrigin::soCurrent), EStreamError);
}

TEST(Flux, BytesStreamDonneExactementSesOctets) {
  TBytesStream b(TBytes{1, 2, 3});
  b.Seek(0, TSeekOrigin::soEnd);
  for (int i = 0; i < 1000; ++i) b.WriteBuffer("x", 1);  // grows far past any initial capacity
  EXPECT_EQ(b.Bytes().size(), 1003u);
  EXPECT_EQ(b.Bytes()[2], 3);
  TBytes pris = b.ExtraireBytes();
  EXPECT_EQ(pris.size(), 1003u);
  EXPECT_EQ(b.Size(), 0);
}

TEST(Flux, FichierModesEtErreurs) {
  QuorlinTest::TDossierTemporaire dossier;
  const String chemin = dossier.CheminChaine() + u"/fichier.bin";

  EXPECT_THROW(TFileStream(chemin, fmOpenRead), EFOpenError);
  {
    TFileStream f(chemin, fmCreate);
    f.WriteBuffer("0123456789", 10);
  }
  EXPECT_THROW(TFileStream(chemin, fmCreate | fmExclusive), EFCreateError);
  EXPECT_THROW(TFileStream(dossier.CheminChaine(), fmOpenRead), EFOpenError);  // a folder
  {
    TFileStream f(chemin, fmOpenReadWrite);
    EXPECT_EQ(f.Size(), 10);
    f.Seek(-3, TSeekOrigin::soEnd);
    char t[3];
    f.ReadBuffer(t, 3);
    EXPECT_EQ(std::string(t, 3), "789");
    f.SetSize(4);  // position follows the new end
    EXPECT_EQ(f.Position(), 4);
    f.WriteBuffer("X", 1);
  }
  EXPECT_EQ(LireFichierBrut(dossier.Chemin() / "fichier.bin"), (TBytes{'0', '1', '2', '3', 'X'}));
  {
    TFileStream lecture(chemin, fmOpenRead);
    EXPECT_EQ(lecture.Write("a", 1), 0);
    EXPECT_THROW(lecture.WriteBuffer("a", 1), EWriteError);
  }
  // fmCreate truncates an existing file.
  { TFileStream f(chemin, fmCreate); }
  EXPECT_TRUE(LireFichierBrut(dossier.Chemin() / "fichier.bin").empty());
}

TEST(Flux, FichierPartageExclusif) {
  QuorlinTest::TDossierTemporaire dossier;
  const String chemin = dossier.CheminChaine() + u"/verrou.bin";
  { TFileStream f(chemin, fmCreate); f.WriteBuffer("abc", 3); }

  {
    TFileStream exclusif(chemin, fmOpenReadWrite | fmShareExclusive);
    EXPECT_THROW(TFileStream(chemin, fmOpenRead | fmShareDenyWrite), EFOpenError);
    // A refused fmCreate leaves the content alone.
    EXPECT_THROW(TFileStream(chemin, fmCreate | fmShareExclusive), EFCreateError);
    EXPECT_NO_THROW(TFileStream(chemin, fmOpenRead | fmShareDenyNone));
  }
  EXPECT_EQ(LireFichierBrut(dossier.Chemin() / "verrou.bin").size(), 3u);
  TFileStream l1(chemin, fmOpenRead | fmShareDenyWrite);
  EXPECT_NO_THROW(TFileStream(chemin, fmOpenRead | fmShareDenyWrite));
  EXPECT_THROW(TFileStream(chemin, fmOpenReadWrite | fmShareExclusive), EFOpenError);
}

TEST(Flux, CopieEtChargementEntreFlux) {
  QuorlinTest::TDossierTemporaire dossier;
  const String chemin = dossier.CheminChaine() + u"/gros.bin";
  TMemoryStream source;
  TBytes octets(200000);
  for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<uint8_t>(i * 7);
  source.WriteBuffer(octets);
  source.SaveToFile(chemin);

  TMemoryStream relu;
  relu.LoadFromFile(chemin);
  ASSERT_EQ(relu.Size(), 200000);
  EXPECT_EQ(std::memcmp(relu.Memory(), octets.data(), octets.size()), 0);

  TBytesStream partiel;
  relu.SetPosition(10);
  EXPECT_EQ(partiel.CopyFrom(relu, 5), 5);
  EXPECT_EQ(partiel.Bytes(), TBytes(octets.begin() + 10, octets.begin() + 15));
  TBytesStream complet;
  EXPECT_EQ(complet.CopyFrom(relu, 0), 200000);  // 0: everything, from the start
  EXPECT_EQ(complet.Bytes(), octets);
}

TEST(Flux, Ressource) {
  static const uint8_t donnees[] = {'a', 'b', 'c'};
  InscrireRessource(u"Essai_Flux", u"RCDATA", donnees, sizeof donnees);
  TResourceStream r(u"ESSAI_FLUX", u"rcdata");
  char t[3];
  r.ReadBuffer(t, 3);
  EXPECT_EQ(std::string(t, 3), "abc");
  EXPECT_THROW(r.WriteBuffer("x", 1), EStreamError);
  EXPECT_THROW(TResourceStream(u"Absente", u"RCDATA"), EResNotFound);
}

TEST(Encodage, AllersRetours) {
  struct Cas { TEncoding* encodage; String texte; TBytes octets; };
  const Cas cas[] = {
      {TEncoding::UTF8(), u"é€", {0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
      {TEncoding::Unicode(), u"é😀", {0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}},
      {TEncoding::BigEndianUnicode(), u"é", {0x00, 0xE9}},
      {TEncoding::ANSI(), u"é€’", {0xE9, 0x80, 0x92}},
      {TEncoding::ASCII(), u"abc", {'a', 'b', 'c'}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(c.encodage->GetBytes(c.texte), c.octets) << U8(c.encodage->EncodingName());
    EXPECT_EQ(c.encodage->GetString(c.octets), c.texte) << U8(c.encodage->EncodingName());
  }
}

TEST(Encodage, CaracteresHorsEncodage) {
  // Closest letter when the encoding has it, "?" otherwise, one per character.
  EXPECT_EQ(TEncoding::ASCII()->GetBytes(u"Été €😀"), (TBytes{'E', 't', 'e', ' ', '?', '?'}));
  std::unique_ptr<TEncoding> latin1(TEncoding::GetEncoding(28591));
  EXPECT_EQ(latin1->GetString(latin1->GetBytes(u"é€")), u"é?");
  // Undefined Windows-1252 bytes keep their value, as the system's conversion does.
  EXPECT_EQ(TEncoding::ANSI()->GetString(TBytes{0x81}), u"\u0081");
}

TEST(Encodage, EncodagesParNomEtCodePage) {
  std::unique_ptr<TEncoding> e(TEncoding::GetEncoding(u"ISO-8859-15"));
  EXPECT_EQ(e->GetBytes(u"€"), TBytes{0xA4});
  EXPECT_FALSE(TEncoding::IsStandardEncoding(e.get()));
  std::unique_ptr<TEncoding> utf8(TEncoding::GetEncoding(u"utf-8"));
  EXPECT_FALSE(TEncoding::IsStandardEncoding(utf8.get()));  // a new object, owned here
  EXPECT_TRUE(TEncoding::IsStandardEncoding(TEncoding::UTF8()));
  EXPECT_THROW(TEncoding::GetEncoding(u"pas-un-encodage"), EEncodingError);
  EXPECT_THROW(TEncoding::GetEncoding(4242), EEncodingError);
}

TEST(Encodage, DetectionParMarque) {
  struct Cas { TBytes tampon; TEncoding* attendu; int32_t longueur; };
  const Cas cas[] = {
      {{0xEF, 0xBB, 0xBF, 'a'}, TEncoding::UTF8(), 3},
      {{0xFF, 0xFE, 'a', 0}, TEncoding::Unicode(), 2},
      {{0xFE, 0xFF, 0, 'a'}, TEncoding::BigEndianUnicode(), 2},
      {{0xEF, 0xBB}, TEncoding::ANSI(), 0},  // an incomplete mark is no mark
      {{}, TEncoding::ANSI(), 0},
  };
  for (const auto& c : cas) {
    TEncoding* e = nullptr;
    EXPECT_EQ(TEncoding::GetBufferEncoding(c.tampon.data(), c.tampon.size(), e, TEncoding::ANSI()), c.longueur);
    EXPECT_EQ(e, c.attendu);
  }
}

}  // namespace FluxTest
