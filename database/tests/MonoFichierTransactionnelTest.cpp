#include "database/store/MonoFichierTransactionnel.h"
#include "database/tests/AccesDisqueRelais.h"

#include "platform/journal/JournalSysteme.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quorlin;

namespace MonoFichierTransactionnelTest {
using QuorlinTest::MessageDe;
namespace fs = std::filesystem;

namespace {

TBytes LireFichier(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

void EcrireOctet(const fs::path& AChemin, int64_t APosition, uint8_t AOctet) {
  std::fstream f(AChemin, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(APosition);
  f.put(static_cast<char>(AOctet));
}

uint32_t Lire32(const TBytes& b, size_t p) {
  return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 | uint32_t(b[p + 3]) << 24;
}

// The places of the journal's commits, read by hand: records from the file's
// start, each on a 4096-byte boundary, for as long as they follow one
// another in one generation and are whole.  Each delta starts 52 bytes in.
std::vector<size_t> Records(const TBytes& AJournal) {
  const TBytes& j = AJournal;
  std::vector<size_t> r;
  size_t p = 0;
  for (uint32_t index = 0; p + 52 <= j.size(); ++index) {
    if (::crc32(0, &j[p], 48) != Lire32(j, p + 48) || Lire32(j, p + 32) != index) break;
    if (!std::equal(j.begin() + long(p) + 16, j.begin() + long(p) + 32, j.begin() + 16)) break;
    const size_t n = Lire32(j, p + 40);
    if (p + 52 + n > j.size() || ::crc32(0, &j[p + 52], uInt(n)) != Lire32(j, p + 44)) break;
    r.push_back(p);
    p += (52 + n + 4095) / 4096 * 4096;
  }
  return r;
}

TBytes DernierDelta(const fs::path& AJournal) {
  const TBytes j = LireFichier(AJournal);
  const std::vector<size_t> r = Records(j);
  if (r.empty()) return {};
  const size_t p = r.back();
  return TBytes(j.begin() + long(p) + 52, j.begin() + long(p + 52 + Lire32(j, p + 40)));
}

struct TypeGroupeLu {
  int32_t Ident, Revision, Genre;
  std::vector<int32_t> Positions;
};

// The groups of a recovery file, read by hand.
std::vector<TypeGroupeLu> LireGroupes(const TBytes& ARecup, int32_t& ARevision, int32_t& ANbBlocs) {
  ARevision = static_cast<int32_t>(Lire32(ARecup, 20));
  ANbBlocs = static_cast<int32_t>(Lire32(ARecup, 24));
  size_t p = 28;
  int64_t n = 0;
  for (;;) {
    const uint8_t b = ARecup[p++];
    n = (n << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  std::vector<TypeGroupeLu> groupes;
  for (int64_t i = 0; i < n; ++i) {
    TypeGroupeLu g;
    g.Ident = static_cast<int32_t>(Lire32(ARecup, p));
    g.Revision = static_cast<int32_t>(Lire32(ARecup, p + 4));
    g.Genre = ARecup[p + 8];
    const int32_t nb = static_cast<int32_t>(Lire32(ARecup, p + 9));
    p += 13 + size_t(nb) * 4096 + size_t(nb) * 4;
    for (int32_t k = 0; k < nb; ++k) g.Positions.push_back(static_cast<int32_t>(Lire32(ARecup, p + 4 * k)));
    p += size_t(nb) * 4;
    groupes.push_back(g);
  }
  EXPECT_EQ(p, ARecup.size());
  return groupes;
}

// The store of a test: a bracket around every transaction, as its users do.
class TMagasin {
public:
  explicit TMagasin(const String& ANom, std::shared_ptr<TAccesDisqueMft> AAcces = nullptr)
      : M(TypeModeMft::mftAutonome, u"", ANom, 0, std::move(AAcces)) {}
  void Ecrire(int32_t AIdent, const TBytes& AContenu, bool ACommit = true) {
    M.InterdireEcriture(true);
    M.EcrireContenuFichier(AIdent, 0, AContenu);
    if (ACommit) M.Commit();
    M.AutoriserEcriture();
  }
  TBytes Lire(int32_t AIdent) {
    M.InterdireEcriture(true);
    TBytes r = M.LireContenuFichier(AIdent, 0);
    M.AutoriserEcriture();
    return r;
  }
  // Until the persistence thread has applied the pending delta.
  void AttendreApplication() {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!M.DeltasPersistes() && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(M.DeltasPersistes());
    ASSERT_FALSE(fs::exists(U8(M.NomFichierRecup())));
  }
  TMonoFichierTransactionnel M;
};

TBytes Contenu(size_t ATaille, uint8_t AGraine) {
  TBytes b(ATaille);
  for (size_t i = 0; i < ATaille; ++i) b[i] = static_cast<uint8_t>(AGraine + i * 7);
  return b;
}

class MonoFichierTransactionnel : public ::testing::Test {
protected:
  QuorlinTest::TDossierTemporaire FDossier;
  String Nom() const { return FDossier.CheminChaine() + u"/emails.bee"; }
  fs::path Chemin() const { return FDossier.Chemin() / "emails.bee"; }
  fs::path Recup() const { return FDossier.Chemin() / "emails.bee.rec"; }
  fs::path Journal() const { return FDossier.Chemin() / "emails.bee.rec.journal"; }
};

} // namespace

TEST(EmpreinteMft, Crc32DeDepartInverse) {
  uint8_t bloc[4096] = {};
  EXPECT_EQ(CalculerEmpreinte(bloc, false), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(::crc32(0xFFFFFFFFul, reinterpret_cast<const Bytef*>("abc"), 3)), 0x359A672Fu);
  // Block 0's own field does not count.
  bloc[40] = 0x12;
  bloc[43] = 0x34;
  EXPECT_EQ(CalculerEmpreinte(bloc, true), 0xFFFFFFFFu);
  const struct { int32_t N; bool AvecEntete; int32_t H; } cas[] = {
      {1, true, 1}, {203, true, 1}, {204, true, 2}, {0, false, 1}, {202, false, 1}, {203, false, 2}, {407, false, 3}};
  for (const auto& c : cas) EXPECT_EQ(NbBlocsEntete(c.N, c.AvecEntete), c.H) << c.N << " " << c.AvecEntete;
}

// Whatever computes it, a block's fingerprint is zlib's: files written
// before stay readable.
TEST(EmpreinteMft, MemeValeurQueZlibSurDesBlocsQuelconques) {
  std::mt19937 alea(24);
  std::vector<uint8_t> bloc(4096);
  for (int essai = 0; essai < 64; ++essai) {
    for (auto& o : bloc) o = static_cast<uint8_t>(alea());
    if (essai == 1) std::fill(bloc.begin(), bloc.end(), uint8_t(0xFF));
    EXPECT_EQ(CalculerEmpreinte(bloc.data(), false),
              static_cast<uint32_t>(::crc32(0xFFFFFFFFul, bloc.data(), static_cast<uInt>(bloc.size()))))
        << essai;
    // Block 0's: zlib's over the block with its own field zeroed.
    std::vector<uint8_t> zero = bloc;
    std::fill(zero.begin() + 40, zero.begin() + 44, uint8_t(0));
    EXPECT_EQ(CalculerEmpreinte(bloc.data(), true),
              static_cast<uint32_t>(::crc32(0xFFFFFFFFul, zero.data(), static_cast<uInt>(zero.size()))))
        << essai;
  }
}

TEST_F(MonoFichierTransactionnel, FichierNeuf) {
  {
    TMagasin m(Nom());
    EXPECT_TRUE(m.M.EstVide());
    EXPECT_EQ(m.M.NbBlocs(), 1);
    EXPECT_EQ(m.M.NouvelIdent(0), 2);
  }
  const TBytes b = LireFichier(Chemin());
  ASSERT_EQ(b.size(), 4096u);
  TBytes attendu(4096, 0);
  const auto sig = SignatureFichierMft.Octets();
  std::copy(sig.begin(), sig.end(), attendu.begin());
  attendu[16] = 1;  // version
  attendu[20] = 1;  // one block
  const uint32_t e = static_cast<uint32_t>(::crc32(0xFFFFFFFFul, attendu.data(), 4096));
  for (int i = 0; i < 4; ++i) attendu[40 + i] = static_cast<uint8_t>(e >> (8 * i));
  EXPECT_EQ(b, attendu);
}

TEST_F(MonoFichierTransactionnel, FichiersRefuses) {
  { std::ofstream(Chemin(), std::ios::binary) << std::string(4097, '\0'); }
  EXPECT_EQ(MessageDe([&] { TMagasin m(Nom()); }), u"Le fichier est altéré.");
  { TMagasin m2(Nom() + u"2"); }
  // A header that announces another count than the file holds.
  fs::copy_file(Chemin().string() + "2", Chemin(), fs::copy_options::overwrite_existing);
  fs::resize_file(Chemin(), 8192);
  EXPECT_EQ(MessageDe([&] { TMagasin m(Nom()); }), u"Le fichier est altéré.");
  fs::copy_file(Chemin().string() + "2", Chemin(), fs::copy_options::overwrite_existing);
  EcrireOctet(Chemin(), 3, 0xEE);
  EXPECT_EQ(MessageDe([&] { TMagasin m(Nom()); }), u"Signature incorrecte.");
}

TEST_F(MonoFichierTransactionnel, PremierCommit) {
  TEncodeurDecodeurSfv c;
  TBytes recup;
  {
    TMagasin m(Nom());
    m.M.InterdireEcriture(true);
    m.M.EcrireValeur<TBytes>(u"", TBytes{0xAA, 0xBB}, true);
    m.M.Commit();
    recup = DernierDelta(Journal());
    // Other threads keep the persisted state until the delta is applied.
    bool videAilleurs = false;
    std::thread([&] { videAilleurs = m.M.EstVide(); }).join();
    EXPECT_TRUE(videAilleurs);
    EXPECT_EQ(m.M.LireValeur<TBytes>(u"", true), TBytes({0xAA, 0xBB}));
    m.M.AutoriserEcriture();
    m.AttendreApplication();
    TBytes ailleurs;
    std::thread([&] {
      m.M.InterdireEcriture(true);
      ailleurs = m.M.LireValeur<TBytes>(u"", true);
      m.M.AutoriserEcriture();
    }).join();
    EXPECT_EQ(ailleurs, TBytes({0xAA, 0xBB}));
    EXPECT_EQ(m.M.VerifierEmpreintes(), 0);
  }
  int32_t revision, n;
  const auto groupes = LireGroupes(recup, revision, n);
  EXPECT_EQ(revision, 1);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(groupes.size(), 2u);
  EXPECT_EQ(groupes[0].Ident, 0);
  EXPECT_EQ(groupes[0].Genre, 1);
  EXPECT_EQ(groupes[0].Positions, std::vector<int32_t>{0});
  EXPECT_EQ(groupes[1].Ident, 1);
  EXPECT_EQ(groupes[1].Genre, 0);
  EXPECT_EQ(groupes[1].Revision, 1);
  EXPECT_EQ(groupes[1].Positions, std::vector<int32_t>{1});
  EXPECT_EQ(recup.size(), 28u + 1 + 2 * (13 + 4104));
  EXPECT_TRUE(fs::exists(Recup().string() + "_1"));

  // Block 1: the size of the encoded root file, then the file (bytes 0xAA 0xBB).
  const TBytes b = LireFichier(Chemin());
  ASSERT_EQ(b.size(), 8192u);
  const TBytes bloc1(b.begin() + 4096, b.begin() + 4096 + 16);
  EXPECT_EQ(bloc1, TBytes({15, 1, 0, 0, 0, 2, 0xAA, 0xBB, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Lire32(b, 24 + 20 + 0), 1u);   // entry 1: ident 1
  EXPECT_EQ(Lire32(b, 24 + 20 + 12), 1u);  // revision 1
  EXPECT_EQ(Lire32(b, 36), 1u);            // the file's revision
}

TEST_F(MonoFichierTransactionnel, CroissanceDeLEnteteEtReduction) {
  const TBytes a = Contenu(100, 1), grand = Contenu(203 * 4096 - 10, 2), c3 = Contenu(5000, 3);
  TMagasin m(Nom());
  m.Ecrire(2, a);
  m.AttendreApplication();
  // 1 + 203 data blocks need a second header block, where a's chain lay.
  m.Ecrire(3, grand);
  int32_t revision, n;
  auto groupes = LireGroupes(DernierDelta(Journal()), revision, n);
  EXPECT_EQ(n, 206);
  ASSERT_EQ(groupes.size(), 3u);
  EXPECT_EQ(groupes[0].Positions, std::vector<int32_t>({0, 1}));
  EXPECT_EQ(groupes[1].Ident, 2);
  EXPECT_EQ(groupes[1].Genre, 2);     // moved, unchanged
  EXPECT_EQ(groupes[1].Revision, 1);  // keeps its revision
  EXPECT_EQ(groupes[2].Ident, 3);
  EXPECT_EQ(groupes[2].Positions.size(), 203u);
  m.AttendreApplication();
  EXPECT_EQ(m.M.NbBlocs(), 206);
  EXPECT_EQ(m.M.VerifierEmpreintes(), 0);
  EXPECT_EQ(m.Lire(2), a);
  EXPECT_EQ(m.Lire(3), grand);

  m.Ecrire(4, c3);
  m.AttendreApplication();
  // Deleting the large chain: the others come down into the freed places.
  m.Ecrire(3, {});
  m.AttendreApplication();
  EXPECT_EQ(m.M.NbBlocs(), 1 + 1 + 2);
  EXPECT_EQ(fs::file_size(Chemin()), 4u * 4096);
  EXPECT_EQ(m.M.VerifierEmpreintes(), 0);
  EXPECT_EQ(m.Lire(2), a);
  EXPECT_TRUE(m.Lire(3).empty());
  EXPECT_EQ(m.Lire(4), c3);
  // No free block: every data position is in exactly one chain.
  const TBytes b = LireFichier(Chemin());
  for (int p = 1; p < 4; ++p) EXPECT_NE(Lire32(b, 24 + 20 * p), 0u) << p;
}

TEST_F(MonoFichierTransactionnel, TransactionsIdentsEtRollback) {
  TMagasin m(Nom());
  m.M.InterdireEcriture(true);
  EXPECT_EQ(m.M.NouvelIdent(0), 2);
  m.M.EcrireContenuFichier(2, 0, TBytes{1});
  EXPECT_EQ(m.M.NouvelIdent(0), 3);
  m.M.EcrireContenuFichier(2, 0, {});
  EXPECT_EQ(m.M.NouvelIdent(0), 2);
  m.M.Rollback();
  EXPECT_TRUE(m.M.LireContenuFichier(2, 0).empty());
  m.M.EcrireValeur<int32_t>(u"/x", 5, true);
  m.M.Commit();
  m.M.Rollback();  // nothing to undo
  EXPECT_EQ(m.M.LireValeur<int32_t>(u"/x", true), 5);
  m.M.EcrireValeur<int32_t>(u"/x", 6, true);
  m.M.Rollback();
  EXPECT_EQ(m.M.LireValeur<int32_t>(u"/x", true), 5);
  m.M.AutoriserEcriture();

  String erreur;
  std::thread([&] { erreur = MessageDe([&] { m.M.Commit(); }); }).join();
  EXPECT_EQ(erreur, u"Opération interdite depuis ce thread.");
  std::thread([&] { erreur = MessageDe([&] { m.M.EcrireContenuFichier(5, 1, TBytes{1}); }); }).join();
  EXPECT_EQ(erreur, u"Opération interdite depuis ce thread.");
}

TEST_F(MonoFichierTransactionnel, DeuxCommitsAvantApplication) {
  {
    TMagasin m(Nom());
    m.M.InterdireEcriture(true);
    m.M.EcrireContenuFichier(2, 0, TBytes{1});
    m.M.Commit();
    m.M.EcrireContenuFichier(3, 0, TBytes{2});
    m.M.Commit();
    int32_t revision, n;
    const auto groupes = LireGroupes(DernierDelta(Journal()), revision, n);
    EXPECT_EQ(revision, 2);
    ASSERT_EQ(groupes.size(), 3u);
    EXPECT_EQ(groupes[1].Revision, 1);
    EXPECT_EQ(groupes[2].Revision, 2);
    m.M.AutoriserEcriture();
    m.AttendreApplication();
    EXPECT_EQ(m.Lire(2), TBytes{1});
    EXPECT_EQ(m.Lire(3), TBytes{2});
  }
  // The first delta, replaced before it was applied, is kept beside.
  EXPECT_TRUE(fs::exists(Recup().string() + "_1.cnp"));
  EXPECT_TRUE(fs::exists(Recup().string() + "_2"));
  TMagasin m(Nom());
  EXPECT_EQ(m.Lire(2), TBytes{1});
  EXPECT_EQ(m.Lire(3), TBytes{2});
}

// The writing thread's transactions run in read brackets: one begun or
// committed outside any is refused, and what was committed in a bracket just
// before (its delta perhaps still being applied) is kept whole.
TEST_F(MonoFichierTransactionnel, TransactionHorsParentheseRefusee) {
  for (bool attendre : {false, true}) {
    SCOPED_TRACE(attendre ? "first delta applied" : "first delta pending");
    fs::remove(Chemin());
    {
      TMagasin m(Nom());
      m.Ecrire(2, TBytes{1});
      if (attendre) m.AttendreApplication();
      EXPECT_THROW(m.M.EcrireContenuFichier(3, 0, TBytes{2}), Exception);
      EXPECT_THROW(m.M.Commit(), Exception);
      {
        TParentheseMft parenthese(m.M);
        m.M.EcrireContenuFichier(3, 0, TBytes{2});
      }
      // The bracket closed before the commit: the transaction is undone and
      // its commit refused; the next one, whole in a bracket, holds.
      TParentheseMft parenthese(m.M);
      EXPECT_THROW(m.M.Commit(), Exception);
      EXPECT_EQ(m.M.LireContenuFichier(3, 0), TBytes{});
      m.M.EcrireContenuFichier(3, 0, TBytes{2});
      m.M.Commit();
    }
    TMagasin m(Nom());
    EXPECT_EQ(m.Lire(2), TBytes{1});
    EXPECT_EQ(m.Lire(3), TBytes{2});
  }
}

TEST_F(MonoFichierTransactionnel, OctetAltereDansUnBloc) {
  {
    TMagasin m(Nom());
    m.Ecrire(2, Contenu(9000, 5));
    m.AttendreApplication();
  }
  EcrireOctet(Chemin(), 2 * 4096 + 100, 0x5A);
  TMagasin m(Nom());
  EXPECT_EQ(m.M.VerifierEmpreintes(), 1);
  EXPECT_EQ(MessageDe([&] { m.Lire(2); }), u"Le fichier est altéré.");
}

namespace {

// Every file of a folder, with its bytes.
std::map<std::string, TBytes> Fichiers(const fs::path& ADossier) {
  std::map<std::string, TBytes> r;
  for (const auto& e : fs::directory_iterator(ADossier)) r[e.path().filename().string()] = LireFichier(e.path());
  return r;
}

} // namespace

// A recovery file is renamed to its final name only once whole and flushed:
// one there that fails its checks is an acknowledged commit damaged since.
// Opening refuses it and changes nothing on disk; an explicit repair sets it
// aside, says so in the event log and opens at the last applied state.
TEST_F(MonoFichierTransactionnel, FichierDeRecuperationAltere) {
  {
    TMagasin m(Nom());
    m.Ecrire(2, TBytes{1, 2, 3});
    m.AttendreApplication();
    m.M.InterdireEcriture(true);
    m.M.EcrireContenuFichier(2, 0, Contenu(9000, 5));
    m.M.Commit();
    // Leaves with the delta pending: the destructor does not apply it.
  }
  // As an older version of the program left it: the delta in a recovery
  // file of its own, beside a journal without commits.
  {
    const TBytes delta = DernierDelta(Journal());
    ASSERT_FALSE(delta.empty());
    std::ofstream(Recup(), std::ios::binary).write(reinterpret_cast<const char*>(delta.data()), long(delta.size()));
    fs::remove(Journal());
  }
  const TBytes recup = LireFichier(Recup()), donnees = LireFichier(Chemin());
  // The header group (block 0) comes first, then the content's three blocks,
  // their fingerprints and their positions.
  const size_t blocEntete = 28 + 1 + 13, blocContenu = blocEntete + 4096 + 4 + 4 + 13;
  const size_t positionsContenu = blocContenu + 3 * 4096 + 3 * 4;
  ASSERT_EQ(recup.size(), positionsContenu + 3 * 4);
  auto inverser = [](size_t APosition) { return [=](TBytes& A) { A[APosition] ^= 0x10; }; };
  const struct {
    const char* Nom;
    std::function<void(TBytes&)> Alterer;
  } cas[] = {
      {"bloc de contenu", inverser(blocContenu + 7)},
      {"bloc d'en-tête", inverser(blocEntete + 60)},
      {"empreinte propre du bloc 0", inverser(blocEntete + 41)},
      {"deux positions échangées",
       [&](TBytes& A) { std::swap_ranges(A.begin() + positionsContenu, A.begin() + positionsContenu + 4,
                                         A.begin() + positionsContenu + 4); }},
      {"fin coupée", [](TBytes& A) { A.resize(A.size() - 100); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes altere = recup;
    c.Alterer(altere);
    std::ofstream(Recup(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(altere.data()), static_cast<std::streamsize>(altere.size()));
    const auto avant = Fichiers(FDossier.Chemin());
    EXPECT_EQ(MessageDe([&] { TMagasin m(Nom()); }), u"Le fichier de récupération est altéré.");
    EXPECT_EQ(Fichiers(FDossier.Chemin()), avant);
  }
  // When the data file's header is damaged too, even a repair has nothing to
  // stand on.
  EcrireOctet(Chemin(), 30, static_cast<uint8_t>(donnees[30] ^ 0x01));
  auto avant = Fichiers(FDossier.Chemin());
  EXPECT_EQ(MessageDe([&] {
              TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", Nom(), 0, nullptr,
                                           TypeReparationMft::rmMettreDeCoteRecupAltere);
            }),
            u"Le fichier de récupération est altéré.");
  EXPECT_EQ(Fichiers(FDossier.Chemin()), avant);
  EcrireOctet(Chemin(), 30, donnees[30]);

  const TBytes altere = LireFichier(Recup());
  std::vector<TypeEvenementSysteme> journal;
  auto puits = DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& e) { journal.push_back(e); });
  {
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", Nom(), 0, nullptr,
                                 TypeReparationMft::rmMettreDeCoteRecupAltere);
    m.InterdireEcriture(true);
    EXPECT_EQ(m.LireContenuFichier(2, 0), TBytes({1, 2, 3}));
    m.AutoriserEcriture();
    EXPECT_EQ(m.Avertissements().size(), 1u);
  }
  DefinirPuitsJournalSysteme(puits);
  const fs::path deCote = Recup().string() + "_2.altere";
  EXPECT_FALSE(fs::exists(Recup()));
  EXPECT_EQ(LireFichier(deCote), altere);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
  EXPECT_NE(journal[0].Message.find(Utf8VersChaine(deCote.string())), String::npos);

  // The store goes on from there; the set-aside file outlives the purge, and
  // a commit's temporary file is never read.
  {
    TMagasin m(Nom());
    m.Ecrire(2, TBytes{7});
    m.AttendreApplication();
    m.M.PurgerFichiersRecup(0);
  }
  EXPECT_EQ(LireFichier(deCote), altere);
  { std::ofstream(Recup().string() + ".tmp", std::ios::binary) << "coupé en route"; }
  TMagasin m(Nom());
  EXPECT_EQ(m.Lire(2), TBytes{7});
  EXPECT_TRUE(m.M.Avertissements().empty());
}

// The journal's commits since the data file was last flushed are applied
// again at opening, in their order, a commit made before the one ahead of it
// was applied taking its place.  The tail of a commit cut short is dropped;
// a commit damaged while a later one follows refuses the opening and
// changes nothing; a repair sets the journal aside.
TEST_F(MonoFichierTransactionnel, JournalRejoueApresPerteDuFichierDeDonnees) {
  TBytes vide;
  {
    TMagasin m(Nom());
    vide = LireFichier(Chemin());
    m.Ecrire(2, TBytes{1});
    m.AttendreApplication();
    m.M.InterdireEcriture(true);
    m.M.EcrireContenuFichier(3, 0, Contenu(9000, 3));
    m.M.Commit();
    m.M.EcrireContenuFichier(4, 0, TBytes{4});
    m.M.Commit();
    // Leaves with the delta pending: the journal keeps the three commits.
  }
  const TBytes journal = LireFichier(Journal());
  const std::vector<size_t> r = Records(journal);
  ASSERT_EQ(r.size(), 3u);
  auto inverser = [&](size_t APosition) { return [=](TBytes& A) { A[APosition] ^= 0x10; }; };
  const struct {
    const char* Nom;
    std::function<void(TBytes&)> Alterer;
    bool Refuse;
    TBytes Attendu3, Attendu4;
  } cas[] = {
      {"intact", [](TBytes&) {}, false, Contenu(9000, 3), TBytes{4}},
      {"dernier coupé", [&](TBytes& A) { std::fill(A.begin() + long(r[2]) + 4096, A.end(), 0); }, false,
       Contenu(9000, 3), {}},
      {"en-tête du dernier", inverser(r[2] + 40), false, Contenu(9000, 3), {}},
      {"bloc du deuxième", inverser(r[1] + 52 + 4200), true, {}, {}},
      {"bloc du premier", inverser(r[0] + 52 + 100), true, {}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes altere = journal;
    c.Alterer(altere);
    // The power cut took every write to the data file since its flush.
    std::ofstream(Chemin(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(vide.data()), long(vide.size()));
    std::ofstream(Journal(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(altere.data()), long(altere.size()));
    if (c.Refuse) {
      const auto avant = Fichiers(FDossier.Chemin());
      EXPECT_EQ(MessageDe([&] { TMagasin m(Nom()); }), u"Le fichier de récupération est altéré.");
      EXPECT_EQ(Fichiers(FDossier.Chemin()), avant);
      continue;
    }
    {
      TMagasin m(Nom());
      EXPECT_EQ(m.Lire(2), TBytes{1});
      EXPECT_EQ(m.Lire(3), c.Attendu3);
      EXPECT_EQ(m.Lire(4), c.Attendu4);
      EXPECT_EQ(m.M.VerifierEmpreintes(), 0);
    }
    // Applied and flushed: the journal holds nothing more to apply.
    EXPECT_TRUE(Records(LireFichier(Journal())).empty());
  }

  TBytes altere = journal;
  altere[r[1] + 52 + 4200] ^= 0x10;
  std::ofstream(Chemin(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(vide.data()), long(vide.size()));
  std::ofstream(Journal(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(altere.data()), long(altere.size()));
  std::vector<TypeEvenementSysteme> evenements;
  auto puits = DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& e) { evenements.push_back(e); });
  {
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", Nom(), 0, nullptr,
                                 TypeReparationMft::rmMettreDeCoteRecupAltere);
    EXPECT_EQ(m.Avertissements().size(), 1u);
    m.InterdireEcriture(true);
    EXPECT_TRUE(m.LireContenuFichier(2, 0).empty());
    m.AutoriserEcriture();
  }
  DefinirPuitsJournalSysteme(puits);
  EXPECT_EQ(evenements.size(), 1u);
  EXPECT_EQ(LireFichier(Recup().string() + "_1.altere"), altere);
  EXPECT_FALSE(fs::exists(Journal()));
}

// Commits that fill far more of the journal than its first pages, records
// of every size lying across any piece the opening reads, are all applied
// again; a damaged record deep in the journal, with a sound one after it,
// still refuses the opening.
TEST_F(MonoFichierTransactionnel, JournalLongRejoueEnEntier) {
  TBytes vide;
  std::vector<TBytes> contenus;
  for (size_t i = 0; i < 8; ++i) contenus.push_back(Contenu(20000 + i * 17000, uint8_t(i)));
  {
    TMagasin m(Nom());
    vide = LireFichier(Chemin());
    m.Ecrire(2, TBytes{1});
    m.AttendreApplication();
    m.M.InterdireEcriture(true);
    for (size_t i = 0; i < contenus.size(); ++i) {
      m.M.EcrireContenuFichier(int32_t(3 + i), 0, contenus[i]);
      m.M.Commit();
    }
    // Leaves with the delta pending: the journal keeps every commit.
  }
  const TBytes journal = LireFichier(Journal());
  const std::vector<size_t> r = Records(journal);
  // The first commit, already applied, opens the generation.
  ASSERT_EQ(r.size(), contenus.size() + 1);
  ASSERT_GT(r.back(), size_t(512) << 10);
  auto remettre = [&](const TBytes& AJournal) {
    // The power cut took every write to the data file since its flush.
    std::ofstream(Chemin(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(vide.data()), long(vide.size()));
    std::ofstream(Journal(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(AJournal.data()), long(AJournal.size()));
  };

  TBytes altere = journal;
  altere[r[7] + 52 + 30000] ^= 0x10;
  remettre(altere);
  const auto avant = Fichiers(FDossier.Chemin());
  EXPECT_EQ(MessageDe([&] { TMagasin m(Nom()); }), u"Le fichier de récupération est altéré.");
  EXPECT_EQ(Fichiers(FDossier.Chemin()), avant);

  remettre(journal);
  TMagasin m(Nom());
  EXPECT_EQ(m.Lire(2), TBytes{1});
  for (size_t i = 0; i < contenus.size(); ++i) EXPECT_EQ(m.Lire(int32_t(3 + i)), contenus[i]) << i;
  EXPECT_EQ(m.M.VerifierEmpreintes(), 0);
}

namespace {

// The system's disk, whose next flush of the journal fails once asked to.
class TAccesJournalDefaillant : public QuorlinTest::TAccesDisqueRelais {
public:
  TAccesJournalDefaillant() : TAccesDisqueRelais(u".journal") {}

  std::atomic<bool> EchecVidage{false};

protected:
  std::unique_ptr<TFichierDisqueMft> Relayer(std::unique_ptr<TFichierDisqueMft> AFichier) override {
    return std::make_unique<TFichier>(this, std::move(AFichier));
  }

private:
  class TFichier : public TFichierRelais {
  public:
    TFichier(TAccesJournalDefaillant* AAcces, std::unique_ptr<TFichierDisqueMft> AFichier)
        : TFichierRelais(std::move(AFichier)), FAcces(AAcces) {}
    void Vider() override {
      if (FAcces->EchecVidage.exchange(false)) throw EInOutError(u"vidage refusé");
      FFichier->Vider();
    }

  private:
    TAccesJournalDefaillant* FAcces;
  };
};

} // namespace

// A commit whose journal flush fails leaves no sound record of it: the delta
// pending before goes on alone, and so does a crash's recovery.
TEST_F(MonoFichierTransactionnel, CommitEchoueSansTraceDansLeJournal) {
  auto acces = std::make_shared<TAccesJournalDefaillant>();
  TMagasin m(Nom(), acces);
  m.Ecrire(2, TBytes{1});
  m.AttendreApplication();
  m.M.InterdireEcriture(true);
  m.M.EcrireContenuFichier(3, 0, TBytes{3});
  m.M.Commit();
  m.M.EcrireContenuFichier(4, 0, TBytes{4});
  acces->EchecVidage = true;
  EXPECT_EQ(MessageDe([&] { m.M.Commit(); }), u"vidage refusé");
  m.M.AutoriserEcriture();
  int32_t revision, n;
  LireGroupes(DernierDelta(Journal()), revision, n);
  EXPECT_EQ(revision, 2);
  m.AttendreApplication();
  EXPECT_EQ(m.Lire(3), TBytes{3});
  EXPECT_TRUE(m.Lire(4).empty());
  // The next commit goes on from there.
  m.Ecrire(5, TBytes{5});
  m.AttendreApplication();
  EXPECT_EQ(m.Lire(5), TBytes{5});
  EXPECT_EQ(m.M.VerifierEmpreintes(), 0);
}

TEST_F(MonoFichierTransactionnel, PartageEntreThreadsEtEtats) {
  TMagasin m(Nom());
  EXPECT_EQ(m.M.GetEtatPersistance(), 0);
  m.M.InterdireEcriture(true);
  m.M.InterdireEcriture(true);
  EXPECT_EQ(m.M.GetEtatPersistance(), 1);
  EXPECT_TRUE(m.M.EcritureInterdite());
  m.M.AutoriserEcriture();
  EXPECT_TRUE(m.M.EcritureInterdite());
  m.M.EcrireContenuFichier(2, 0, TBytes{7});
  m.M.Commit();
  // A reader thread that ends inside its bracket does not block the writer:
  // the persistence thread drops its entry and applies the delta.
  std::thread([&] { m.M.InterdireEcriture(true); }).join();
  m.M.AutoriserEcriture();
  m.AttendreApplication();
  EXPECT_FALSE(m.M.EcritureInterdite());
  std::thread([&] {
    m.M.InterdireEcriture(true);
    m.M.AutoriserEcriture();
  }).join();
  EXPECT_EQ(m.Lire(2), TBytes{7});
  EXPECT_EQ(MessageDe([&] { m.M.Sauvegarder(Nom() + u".bak", false, false); }), u"");
}

// A delta committed while another thread reads is applied once the last
// bracket closes, whichever thread closes it.
TEST_F(MonoFichierTransactionnel, DeltaAppliqueALaFermetureDeLaDerniereParenthese) {
  TMagasin m(Nom());
  std::mutex verrou;
  std::condition_variable condition;
  int etape = 0;
  auto attendreEtape = [&](int AEtape) {
    std::unique_lock<std::mutex> v(verrou);
    condition.wait(v, [&] { return etape >= AEtape; });
  };
  auto passerA = [&](int AEtape) {
    {
      std::lock_guard<std::mutex> v(verrou);
      etape = AEtape;
    }
    condition.notify_all();
  };
  std::thread lecteur([&] {
    m.M.InterdireEcriture(true);
    passerA(1);
    attendreEtape(2);
    m.M.AutoriserEcriture();
  });
  attendreEtape(1);
  m.Ecrire(2, Contenu(5000, 3));
  EXPECT_FALSE(m.M.DeltasPersistes());  // the reader's bracket holds the data file
  passerA(2);
  lecteur.join();
  m.AttendreApplication();
  EXPECT_EQ(m.Lire(2), Contenu(5000, 3));
}

// Commits made while other threads keep opening and closing brackets: no
// reader ever sees a delta half applied, and once everybody stops, the last
// delta does not stay behind, whichever thread closed the last bracket.
TEST_F(MonoFichierTransactionnel, CommitsCroisantDesLecteursNiDechiresNiLaissesEnAttente) {
  TMagasin m(Nom());
  constexpr size_t taille = 6000;  // two blocks: a read across a delta shows
  std::atomic<int> erreurs{0}, lectures{0};
  uint8_t graine = 0;
  for (int tour = 0; tour < 20; ++tour) {
    std::atomic<bool> arret{false};
    std::vector<std::thread> lecteurs;
    for (int i = 0; i < 2; ++i)
      lecteurs.emplace_back([&] {
        while (!arret) {
          try {
            TParentheseMft parenthese(m.M);
            const TBytes v = m.M.LireContenuFichier(2, 1);
            if (!v.empty() && (v.size() != taille || v != Contenu(taille, v[0]))) ++erreurs;
            ++lectures;
          } catch (const std::exception&) {
            ++erreurs;
          }
        }
      });
    for (int i = 0; i < 10; ++i) m.Ecrire(2, Contenu(taille, ++graine));
    arret = true;
    for (auto& t : lecteurs) t.join();
    m.AttendreApplication();
    EXPECT_EQ(m.Lire(2), Contenu(taille, graine));
  }
  EXPECT_EQ(erreurs, 0);
  EXPECT_GT(lectures, 0);
}

// Blocks are checked once per load of the data file: one damaged on disk after
// it was read is refused once a delta has been applied since.
TEST_F(MonoFichierTransactionnel, BlocAltereApresLectureRefuseAuChargementSuivant) {
  TMagasin m(Nom());
  m.Ecrire(2, Contenu(9000, 5));
  m.AttendreApplication();
  EXPECT_EQ(m.Lire(2), Contenu(9000, 5));
  // Every block but the header's.
  const int64_t taille = static_cast<int64_t>(fs::file_size(Chemin()));
  for (int64_t p = 4096; p < taille; p += 4096) EcrireOctet(Chemin(), p + 100, 0x5A);
  m.Ecrire(3, TBytes{1});
  m.AttendreApplication();
  EXPECT_EQ(MessageDe([&] { m.Lire(2); }), u"Le fichier est altéré.");
}

TEST_F(MonoFichierTransactionnel, SauvegardeApresEcriture) {
  TMagasin m(Nom());
  m.M.InterdireEcriture(true);
  m.M.EcrireContenuFichier(2, 0, TBytes{9, 9});
  m.M.Commit();
  m.M.Sauvegarder(Nom() + u".bak", true, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(Chemin().string() + ".bak"));
  m.M.AutoriserEcriture();
  m.AttendreApplication();
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fs::file_size(Chemin()) != (fs::exists(Chemin().string() + ".bak") ? fs::file_size(Chemin().string() + ".bak") : 0) &&
         std::chrono::steady_clock::now() < fin)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(LireFichier(Chemin().string() + ".bak"), LireFichier(Chemin()));
  TMonoFichierTransactionnel a(TypeModeMft::mftCommitsAPart, u"", Nom() + u"3", 0);
  EXPECT_EQ(MessageDe([&] { a.Sauvegarder(Nom() + u".bak2", false, false); }),
            u"Opération interdite dans ce mode, les modifications validées sont persistées à part.");
}

TEST_F(MonoFichierTransactionnel, UnSeulProprietaire) {
  TMagasin m(Nom());
  EXPECT_NE(MessageDe([&] { TMagasin autre(Nom()); }), u"");
}

}  // namespace MonoFichierTransactionnelTest
