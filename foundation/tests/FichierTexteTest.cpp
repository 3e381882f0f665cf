#include "foundation/FichierTexte.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quorlin;

namespace FichierTexteTest {

namespace {

void EcrireBrut(const std::filesystem::path& AChemin, const TBytes& AOctets) {
  std::ofstream f(AChemin, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(AOctets.data()), static_cast<std::streamsize>(AOctets.size()));
}

TBytes LireBrut(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

} // namespace

TEST(FichierTexte, LectureSelonMarqueOuEncodageParDefaut) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto chemin = dossier.Chemin() / "texte.txt";
  const String nom = dossier.CheminChaine() + u"/texte.txt";
  struct Cas { TBytes octets; TEncoding* defaut; String attendu; };
  const Cas cas[] = {
      {{0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, TEncoding::ANSI(), u"é"},
      {{0xC3, 0xA9}, TEncoding::ANSI(), u"Ã©"},  // no mark: the default decides
      {{0xFF, 0xFE, 0xE9, 0x00}, TEncoding::ANSI(), u"é"},
      {{0xFF, 0xFE, 0xE9, 0x00}, TEncoding::UTF8(), u"é"},
      {{0xFE, 0xFF, 0x00, 0xE9}, TEncoding::UTF8(), u"é"},
      {{}, TEncoding::UTF8(), u""},
  };
  for (const auto& c : cas) {
    EcrireBrut(chemin, c.octets);
    TFichierTexte f(nom, fmOpenRead);
    String contenu = u"ancien";
    EXPECT_EQ(f.LireContenu(contenu, c.defaut), static_cast<int32_t>(c.octets.size()));
    EXPECT_EQ(contenu, c.attendu);
  }
}

TEST(FichierTexte, EcritureRemplaceToutAvecMarque) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto chemin = dossier.Chemin() / "sortie.txt";
  const String nom = dossier.CheminChaine() + u"/sortie.txt";
  std::unique_ptr<TEncoding> latin1(TEncoding::GetEncoding(28591));
  struct Cas { String texte; TEncoding* encodage; TBytes attendu; };
  const Cas cas[] = {
      {u"é", TEncoding::UTF8(), {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}},
      {u"é", TEncoding::Unicode(), {0xFF, 0xFE, 0xE9, 0x00}},
      {u"é", latin1.get(), {0xE9}},  // no preamble
      {u"", TEncoding::UTF8(), {}},  // an empty text leaves an empty file
  };
  for (const auto& c : cas) {
    // The file first holds a longer text: the new content must replace it whole.
    EcrireBrut(chemin, TBytes(40, 'x'));
    int32_t ecrits;
    {
      TFichierTexte f(nom, fmOpenReadWrite);
      f.Seek(0, TSeekOrigin::soEnd);
      ecrits = f.EcrireContenu(c.texte, c.encodage);
    }
    EXPECT_EQ(ecrits, static_cast<int32_t>(c.attendu.size()));
    EXPECT_EQ(LireBrut(chemin), c.attendu) << c.encodage->CodePage();
  }
}

TEST(FichierTexte, LectureToujoursDepuisLeDebut) {
  TFluxMemoireTexte m;
  m.EcrireContenu(u"Bonjour", TEncoding::UTF8());
  EXPECT_EQ(m.Position(), m.Size());
  String contenu;
  EXPECT_EQ(m.LireContenu(contenu, TEncoding::ANSI()), 10);
  EXPECT_EQ(contenu, u"Bonjour");
}

TEST(FichierTexte, EncodageEffectifEtLiberation) {
  TBytesStream flux(TBytes{0xFE, 0xFF, 0x00, 0x41});
  String contenu;
  TEncoding* effectif = nullptr;
  EXPECT_EQ(LireTexteEtEncodage(flux, contenu, TEncoding::UTF8(), effectif), 4);
  EXPECT_EQ(contenu, u"A");
  EXPECT_EQ(effectif, TEncoding::BigEndianUnicode());
  LibererEncodage(effectif);  // shared: not freed, only forgotten
  EXPECT_EQ(effectif, nullptr);
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetString(TBytes{0, 0x42}), u"B");

  TEncoding* propre = TEncoding::GetEncoding(28591);
  LibererEncodage(propre);
  EXPECT_EQ(propre, nullptr);
}

TEST(FichierTexte, RessourceEmbarquee) {
  static const uint8_t donnees[] = {0xEF, 0xBB, 0xBF, 'o', 'k'};
  InscrireRessource(u"TEXTE_ESSAI", u"TXT", donnees, sizeof donnees);
  TRessourceTexte r(u"TEXTE_ESSAI", u"TXT");
  String contenu;
  EXPECT_EQ(r.LireContenu(contenu, TEncoding::ANSI()), 5);
  EXPECT_EQ(contenu, u"ok");
}

TEST(FichierTexte, ConvertirParEncodage) {
  EXPECT_EQ(ConvertirParEncodage(u"Ça coûte 5 €", TEncoding::ASCII()), u"Ca coute 5 ?");
  EXPECT_EQ(ConvertirParEncodage(u"Ça coûte 5 €", TEncoding::ANSI()), u"Ça coûte 5 €");
}

}  // namespace FichierTexteTest
