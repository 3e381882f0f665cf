// The memory of the places each login succeeded from: it lets the owner
// through a slowed login after a restart, lasts 30 days, and its file
// survives what a disk and a crash do to it.
#include "sessions/blacklistage/BlacklistageParLogin.h"

#include "platform/rtl/Format.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace Quorlin;
using namespace BlacklistageEssai;

namespace ReussitesRecentesLoginTest {

namespace {

constexpr int64_t Jour = 86400000;

int64_t GUtc = 0;
int64_t HorlogeUtcEssai() { return GUtc; }

TypeLoginOffusque Login(StringView ATexte) { return TypeLoginOffusque::Create(ATexte); }

TBytes Lire(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

void Ecrire(const std::filesystem::path& AChemin, const TBytes& AOctets) {
  std::ofstream f(AChemin, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(AOctets.data()), static_cast<std::streamsize>(AOctets.size()));
}

class ReussitesRecentesLogin : public ::testing::Test {
protected:
  void SetUp() override {
    GTick = 1000000;
    GUtc = 400000 * Jour;
  }

  std::filesystem::path Fichier() const { return Dossier.Chemin() / "ReussitesLogins.bin"; }
  std::unique_ptr<TReussitesRecentesLogin> Memoire(size_t AMax = TReussitesRecentesLogin::NombreMaxParDefaut) const {
    return std::make_unique<TReussitesRecentesLogin>(U(Fichier().string()), &HorlogeUtcEssai, AMax);
  }
  // The controller's suspension over the file, as a start makes it.
  TRef<TBlacklistageParLogin> Demarrer() const {
    TRef<TBlacklistageParLogin> b(Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 3, 15 * Minute,
                                                                  15 * Minute, &HorlogeEssai));
    b->MemoriserReussites(Memoire());
    return b;
  }
  static void Reussite(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    AB.EnregistrerReussite(Login(ALogin), Ip(AIp));
  }
  // Whether an attempt from AIp would go now.
  static bool Passe(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    int64_t attente = 0;
    return AB.AutoriserLogin(Login(ALogin), Ip(AIp), attente);
  }
  // Thirty strangers' failures, then the one attempt they may make.
  static void Assaillir(TBlacklistageParLogin& AB, StringView ALogin) {
    for (int i = 1; i <= 30; ++i) {
      int64_t duree = 0;
      AB.EnregistrerEchec(Login(ALogin), Ip(Format(u"10.9.0.%d", {i})), duree);
    }
    EXPECT_TRUE(Passe(AB, ALogin, u"10.9.1.1"));
  }

  QuorlinTest::TDossierTemporaire Dossier;
};

} // namespace

// Where the owner logged in before a restart still lets him through after
// it; nowhere else does, and another login's places are not his.
TEST_F(ReussitesRecentesLogin, LesLieuxDuTitulaireSurviventAuRedemarrage) {
  {
    auto b = Demarrer();
    Reussite(*b, u"dupont", u"10.0.0.7");
    Reussite(*b, u"dupont", u"2001:db8:5:6::1");
    Reussite(*b, u"martin", u"10.0.0.8");
    // On disk at once: a crash now loses nothing.
    EXPECT_EQ(Memoire()->Taille(), 3u);
  }
  auto b = Demarrer();
  EXPECT_EQ(b->Reussites().Taille(), 3u);
  Assaillir(*b, u"dupont");
  for (const char16_t* lieu : {u"10.0.0.7", u"2001:db8:5:6::42"}) EXPECT_TRUE(Passe(*b, u"DUPONT", lieu)) << U8(lieu);
  for (const char16_t* ailleurs : {u"10.0.0.8", u"10.0.0.9", u"2001:db8:5:7::1"})
    EXPECT_FALSE(Passe(*b, u"dupont", ailleurs)) << U8(ailleurs);
  // Nothing in the file names the login or the address.
  const TBytes octets = Lire(Fichier());
  const std::string texte(octets.begin(), octets.end());
  for (const std::string clair : {"dupont", "DUPONT", "10.0.0.7"}) EXPECT_EQ(texte.find(clair), std::string::npos);
  const TBytes adresse = Ip(u"10.0.0.7");
  EXPECT_EQ(std::search(octets.begin(), octets.end(), adresse.begin(), adresse.end()), octets.end());
  struct stat etat {};
  ASSERT_EQ(::stat(Fichier().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

TEST_F(ReussitesRecentesLogin, UnLieuEstRetenuTrenteJoursApresSaDerniereReussite) {
  const int64_t debut = GUtc;
  const uint8_t cle[] = {1, 2, 3};
  const uint8_t autre[] = {1, 2, 4};
  {
    auto m = Memoire();
    m->Ajouter(cle, sizeof cle);
    GUtc = debut + 9 * Jour + Jour / 2;
    m->Ajouter(autre, sizeof autre);
    GUtc = debut + 10 * Jour;
    m->Ajouter(cle, sizeof cle);  // moves its date on
    GUtc = debut + 10 * Jour + Jour / 4;
    m->Ajouter(autre, sizeof autre);  // less than a day: its date stays
  }
  for (const auto& [jour, cleRetenue, autreRetenue] :
       {std::tuple{39.4, true, true}, std::tuple{39.9, true, false}, std::tuple{40.1, false, false}}) {
    GUtc = debut + static_cast<int64_t>(jour * Jour);
    auto m = Memoire();
    EXPECT_EQ(m->Contient(cle, sizeof cle), cleRetenue) << jour;
    EXPECT_EQ(m->Contient(autre, sizeof autre), autreRetenue) << jour;
  }
  // What was forgotten at load is gone from the file too.
  EXPECT_EQ(Lire(Fichier()).size(), TReussitesRecentesLogin::TailleEntete);
}

// A file the memory cannot read leaves it empty, never stops the
// controller, and is written anew at the next success; a record a crash cut
// short loses that record alone; stale records do not pile up.
TEST_F(ReussitesRecentesLogin, UnFichierAbimeNeRetientQueCeQuIlPeutLire) {
  const uint8_t a[] = {'a'}, b[] = {'b'};
  {
    auto m = Memoire();
    m->Ajouter(a, 1);
    m->Ajouter(b, 1);
  }
  const TBytes complet = Lire(Fichier());
  ASSERT_EQ(complet.size(), TReussitesRecentesLogin::TailleEntete + 2 * TReussitesRecentesLogin::TailleEnregistrement);

  Ecrire(Fichier(), TBytes(complet.begin(), complet.end() - 7));
  EXPECT_EQ(Memoire()->Taille(), 1u);
  // Put right at load.
  EXPECT_EQ(Lire(Fichier()).size(), TReussitesRecentesLogin::TailleEntete + TReussitesRecentesLogin::TailleEnregistrement);

  for (const TBytes& abime : {TBytes{'X', 'R', 'S', 'L', 1, 0, 0, 0}, TBytes{'Q', 'R', 'S', 'L', 2, 0, 0, 0},
                              TBytes{'Q', 'R'}, TBytes{}}) {
    TBytes fichier = abime;
    if (fichier.size() == TReussitesRecentesLogin::TailleEntete)
      fichier.insert(fichier.end(), complet.begin() + TReussitesRecentesLogin::TailleEntete, complet.end());
    Ecrire(Fichier(), fichier);
    auto m = Memoire();
    EXPECT_EQ(m->Taille(), 0u) << abime.size();
    m->Ajouter(a, 1);
    EXPECT_TRUE(Memoire()->Contient(a, 1)) << abime.size();
  }

  // A place that succeeds every other day writes one record each time, and
  // the file stays near one record per place.
  std::filesystem::remove(Fichier());
  auto m = Memoire();
  m->Ajouter(b, 1);
  for (int i = 0; i < 3000; ++i) {
    GUtc += 2 * Jour / 1000;
    m->Ajouter(a, 1);
  }
  EXPECT_LE(Lire(Fichier()).size(), TReussitesRecentesLogin::TailleEntete + 1030 * TReussitesRecentesLogin::TailleEnregistrement);
  EXPECT_TRUE(Memoire()->Contient(a, 1));
  EXPECT_TRUE(Memoire()->Contient(b, 1));
}

TEST_F(ReussitesRecentesLogin, PleineElleOublieLesPlusAnciens) {
  auto m = Memoire(8);
  for (uint8_t i = 0; i < 8; ++i) {
    GUtc += Jour;
    m->Ajouter(&i, 1);
  }
  GUtc += Jour;
  const uint8_t neuf = 8;
  m->Ajouter(&neuf, 1);
  EXPECT_EQ(m->Taille(), 8u);
  const uint8_t premier = 0, second = 1;
  EXPECT_FALSE(m->Contient(&premier, 1));
  EXPECT_TRUE(m->Contient(&second, 1));
  EXPECT_TRUE(m->Contient(&neuf, 1));
  // The file holds what the memory holds.
  auto relue = Memoire(8);
  EXPECT_EQ(relue->Taille(), 8u);
  EXPECT_FALSE(relue->Contient(&premier, 1));
}

// Without a file the memory works all the same; a folder it cannot write
// only keeps it from outliving the process.
TEST_F(ReussitesRecentesLogin, SansFichierElleRetientEnMemoire) {
  const uint8_t a[] = {'a'};
  TReussitesRecentesLogin seule(String(), &HorlogeUtcEssai);
  seule.Ajouter(a, 1);
  EXPECT_TRUE(seule.Contient(a, 1));
  TReussitesRecentesLogin ailleurs(U((Dossier.Chemin() / "absent" / "ReussitesLogins.bin").string()), &HorlogeUtcEssai);
  ailleurs.Ajouter(a, 1);
  EXPECT_TRUE(ailleurs.Contient(a, 1));
}

} // namespace ReussitesRecentesLoginTest
