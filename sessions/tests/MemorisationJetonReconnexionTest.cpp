#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"

#include "foundation/EntitesSgml.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;

namespace MemorisationJetonReconnexionTest {
using Store = TMemorisationJetonReconnexionAutoDoubleAuth;

namespace {

int64_t GTick = 1000000;
int64_t HorlogeEssai() { return GTick; }

TypeMotDePasseOffusque Jeton(StringView ATexte) { return TypeMotDePasseOffusque::Create(ATexte); }

std::unique_ptr<Store> Ouvrir(const QuorlinTest::TDossierTemporaire& ADossier) {
  return std::make_unique<Store>(60, ADossier.CheminChaine(), &HorlogeEssai);
}

std::filesystem::path Fichier(const QuorlinTest::TDossierTemporaire& ADossier) {
  return ADossier.Chemin() / "JRDA.bin";
}

TBytes Lire(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

void Ecrire(const std::filesystem::path& AChemin, const TBytes& AOctets) {
  std::ofstream f(AChemin, std::ios::binary);
  f.write(reinterpret_cast<const char*>(AOctets.data()), static_cast<std::streamsize>(AOctets.size()));
}

void AjouterEntier(TBytes& AOctets, int32_t AValeur) {
  for (int i = 0; i < 4; ++i) AOctets.push_back(static_cast<uint8_t>(static_cast<uint32_t>(AValeur) >> (8 * i)));
}

void AjouterTexte(TBytes& AOctets, const std::string& ATexte) {
  AjouterEntier(AOctets, static_cast<int32_t>(ATexte.size()));
  AOctets.insert(AOctets.end(), ATexte.begin(), ATexte.end());
}

std::string HexaObfusque(StringView AClair) { return U8(TypeMotDePasseOffusque::Create(AClair).GetHexa()); }

} // namespace

TEST(MemorisationJetonReconnexion, UnJetonNestAccepteQuUneFoisEtAvantSonExpiration) {
  QuorlinTest::TDossierTemporaire dossier;
  auto store = Ouvrir(dossier);
  const TypeMotDePasseOffusque a = Jeton(u"AAAA"), b = Jeton(u"BBBB"), c = Jeton(u"CCCC");
  store->AjouterJeton(u"12", a);
  store->AjouterJeton(u"13", a);
  store->AjouterJeton(u"14", b);
  EXPECT_FALSE(store->EstUnJetonConnu(u"12", b));  // another user's token
  // Known only in the obfuscated form it was handed out in.
  EXPECT_FALSE(store->EstUnJetonConnu(u"12", Jeton(u"AAAA")));
  EXPECT_TRUE(store->EstUnJetonConnu(u"12", a));
  EXPECT_FALSE(store->EstUnJetonConnu(u"12", a));
  EXPECT_TRUE(store->EstUnJetonConnu(u"13", a));

  GTick += 60001;
  EXPECT_FALSE(store->EstUnJetonConnu(u"14", b));
  EXPECT_EQ(store->NombreJetons(), 0u);
  // A token given again gets a new keeping time.
  store->AjouterJeton(u"15", c);
  GTick += 30000;
  store->AjouterJeton(u"15", c);
  GTick += 50000;
  EXPECT_TRUE(store->EstUnJetonConnu(u"15", c));
}

TEST(MemorisationJetonReconnexion, LesJetonsPassentUnRedemarrageDansUnAutreProcessus) {
  QuorlinTest::TDossierTemporaire dossier;
  const TypeMotDePasseOffusque j12 = Jeton(u"Jeton-Secret-12"), j13 = Jeton(u"Jeton-Secret-13"),
                               expire = Jeton(u"Jeton-Expire"), neuf = Jeton(u"Jeton-Neuf");
  {
    auto store = Ouvrir(dossier);
    store->AjouterJeton(u"12", j12);
    store->AjouterJeton(u"14", expire);
    GTick += 10000;
    store->AjouterJeton(u"13", j13);
    GTick += 50000;
    store->AjouterJeton(u"14", neuf);
    GTick += 1;  // the first two have expired now
  }
  ASSERT_TRUE(std::filesystem::exists(Fichier(dossier)));
  struct stat etat {};
  ASSERT_EQ(::stat(Fichier(dossier).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);

  // Neither the tokens nor the keys appear in the file, in clear or in the
  // hexadecimal form they are presented in.
  const TBytes octets = Lire(Fichier(dossier));
  const std::string contenu(octets.begin(), octets.end());
  for (const TypeMotDePasseOffusque* j : {&j13, &neuf}) {
    EXPECT_EQ(contenu.find(U8(j->GetEnClair())), std::string::npos);
    EXPECT_EQ(contenu.find(U8(j->GetHexa())), std::string::npos);
    EXPECT_EQ(contenu.find(U8(j->GetHexa().substr(0, 16))), std::string::npos);
  }

  const pid_t fils = ::fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    // Another process, another clock: the keys get a full keeping time from
    // the restart.
    GTick = 5;
    auto store = Ouvrir(dossier);
    int code = 0;
    if (std::filesystem::exists(Fichier(dossier))) code |= 1;
    if (store->NombreJetons() != 2) code |= 2;
    GTick += 59000;
    if (!store->EstUnJetonConnu(u"13", j13)) code |= 4;
    if (store->EstUnJetonConnu(u"13", j13)) code |= 8;
    if (!store->EstUnJetonConnu(u"14", neuf)) code |= 16;
    if (store->EstUnJetonConnu(u"12", j12) || store->EstUnJetonConnu(u"14", expire)) code |= 32;
    store.reset();
    if (std::filesystem::exists(Fichier(dossier))) code |= 64;  // nothing left to save
    ::_exit(code);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(fils, &statut, 0), fils);
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

TEST(MemorisationJetonReconnexion, UnMagasinSansJetonValideNeLaissePasDeFichier) {
  QuorlinTest::TDossierTemporaire dossier;
  {
    auto store = Ouvrir(dossier);
    store->AjouterJeton(u"1", Jeton(u"X"));
    GTick += 60001;
  }
  EXPECT_FALSE(std::filesystem::exists(Fichier(dossier)));
}

TEST(MemorisationJetonReconnexion, UnFichierAbimeGardeCeQuiPrecedeLeDommageEtEstSupprime) {
  const std::string a = HexaObfusque(u"CLE-A"), b = HexaObfusque(u"CLE-B"), c = HexaObfusque(u"CLE-C");
  auto fichier = [](int32_t N, std::initializer_list<std::string> AEntrees) {
    TBytes o;
    AjouterEntier(o, N);
    for (const std::string& e : AEntrees) AjouterTexte(o, e);
    return o;
  };
  TBytes tronque = fichier(3, {a, b, c});
  tronque.resize(tronque.size() - 5);
  TBytes longueurNegative = fichier(2, {a});
  AjouterEntier(longueurNegative, -7);
  const struct {
    const char* Nom;
    TBytes Octets;
    std::vector<String> Attendues;
  } cas[] = {
      {"whole", fichier(3, {a, b, c}), {u"CLE-A", u"CLE-B", u"CLE-C"}},
      {"three announced, two whole", tronque, {u"CLE-A", u"CLE-B"}},
      {"duplicate skipped", fichier(3, {a, a, b}), {u"CLE-A", u"CLE-B"}},
      {"negative count", fichier(-1, {a}), {}},
      {"count beyond the bytes", fichier(1000000, {a, b}), {}},
      {"negative length", longueurNegative, {u"CLE-A"}},
      {"not hexadecimal", fichier(3, {a, "ZZ" + b, c}), {u"CLE-A"}},
      {"does not de-obfuscate", fichier(2, {a, "00112233445566778899AABB00000000"}), {u"CLE-A"}},
      {"empty file", {}, {}},
      {"count alone", fichier(0, {}), {}},
  };
  for (const auto& cs : cas) {
    EXPECT_EQ(Store::DecoderFichier(cs.Octets), cs.Attendues) << cs.Nom;
    // The same through a real start: loaded, then deleted.
    QuorlinTest::TDossierTemporaire dossier;
    Ecrire(Fichier(dossier), cs.Octets);
    auto store = Ouvrir(dossier);
    EXPECT_EQ(store->NombreJetons(), cs.Attendues.size()) << cs.Nom;
    EXPECT_FALSE(std::filesystem::exists(Fichier(dossier))) << cs.Nom;
    store->EstUnJetonConnu(u"x", Jeton(u"y"));
    GTick += 60001;  // nothing to save at the end
  }
  // What the store writes reads back.
  EXPECT_EQ(Store::DecoderFichier(Store::EncoderFichier({u"K1", u"K2"})), (std::vector<String>{u"K1", u"K2"}));
}

TEST(MemorisationJetonReconnexion, UnArretBrutalPendantLaSauvegardeLaisseUnFichierEntierOuRien) {
  constexpr int NombreJetons = 2000;
  int entiers = 0;
  for (int essai = 0; essai < 12; ++essai) {
    QuorlinTest::TDossierTemporaire dossier;
    // The child says when its saves begin ('P') and when each one is done
    // ('S'), so that the kills land during the saves however slow the
    // machine (a sanitised build, a loaded one) makes the setting up.
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t fils = ::fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      ::close(tube[0]);
      const TypeMotDePasseOffusque jeton = Jeton(u"T");
      auto store = Ouvrir(dossier);
      for (int i = 0; i < NombreJetons; ++i) store->AjouterJeton(U(std::to_string(i)), jeton);
      ssize_t ecrits = ::write(tube[1], "P", 1);
      ::fcntl(tube[1], F_SETFL, O_NONBLOCK);  // a full pipe must not stop the saves
      for (;;) {
        store->Sauvegarder();  // each save replaces the last one
        ecrits = ::write(tube[1], "S", 1);
        (void)ecrits;
      }
    }
    ::close(tube[1]);
    char recu = 0;
    ASSERT_EQ(::read(tube[0], &recu, 1), 1) << essai;
    // Half the kills may land in the very first save, the others only once a
    // file is there to be replaced.
    if (essai % 2 == 1) {
      ASSERT_EQ(::read(tube[0], &recu, 1), 1) << essai;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * essai));
    ::kill(fils, SIGKILL);
    ::close(tube[0]);
    int statut = 0;
    ASSERT_EQ(::waitpid(fils, &statut, 0), fils);
    if (std::filesystem::exists(Fichier(dossier))) {
      EXPECT_EQ(Store::DecoderFichier(Lire(Fichier(dossier))).size(), static_cast<size_t>(NombreJetons)) << essai;
      ++entiers;
    }
    // A temporary file a kill left behind goes at the next start.
    auto store = Ouvrir(dossier);
    size_t restants = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier.Chemin())) ++restants;
    EXPECT_EQ(restants, 0u) << essai;
    GTick += 60001;
  }
  // The kills did land while saves were going on.
  EXPECT_GT(entiers, 0);
}

TEST(MemorisationJetonReconnexion, LeDossierEstCreePriveAuControleur) {
  QuorlinTest::TDossierTemporaire dossier;
  const std::filesystem::path prive = dossier.Chemin() / "jetons";
  {
    Store store(60, U(prive.string()), &HorlogeEssai);
    store.AjouterJeton(u"1", Jeton(u"X"));
  }
  struct stat etat {};
  ASSERT_EQ(::stat(prive.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(prive / "JRDA.bin"));
}

}  // namespace MemorisationJetonReconnexionTest
