/*
 * Checks how a database's symmetric keys are created, stored in a fixed 1024-byte block, read
 * back, renewed and swapped inside a file. TGestionAsymTest plays the asymmetric side: the secret
 * manager asks it to generate or open the sealed parts, and its public fields steer each scenario
 * and count the openings. Most tests create a secret, build its block, then read that block
 * through CreerDepuisBloc and compare ciphers by effect or by pointer. Cipher index 0 serves
 * normal strings and index 1 sensitive ones, each with a read side and a write side that differ
 * only after a key change. The later tests go through TChiffreurBase, the holder of the secret,
 * and through byte streams.
 */
#include "database/persistence/ChiffreurBase.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "security/Hachage.h"
#include "security/OffuscationMemoire.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Quorlin;

namespace GestionSecretChiffrementSymetriqueTest {

namespace {

// A stand-in for the holder of the asymmetric keys: "sealing" is AES under a
// fixed test key, with a one-byte certificate marker in front, so that the
// tests see what the secret manager asks and hands on.  Clear content: key
// 0, vector 0, key 1, vector 1, then the date (8 bytes).
class TGestionAsymTest : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
  QL_CLASSE(TGestionAsymTest, TObjetInterfacable)
public:
  int32_t Periode = 0;
  // Serves both as the marker put in front of newly sealed client blocks and as the one-byte
  // fingerprint reported for them. Changing it in mid-test simulates a new certificate.
  uint8_t CertificatActuel = 'A';
  bool ContexteEmploye = false;
  // The two counters show which sealed part was opened, and whether it was opened at all: a cached
  // or refused block leaves them unchanged.
  int32_t OuverturesClient = 0;
  int32_t OuverturesSAV = 0;
  TDateTime DateGeneration = 0;  // 0: now
  size_t OctetsEnPlus = 0;        // appended to the client block

  void GetRotationClesSymetriques(bool& AActive, int32_t& APeriode) override {
    // A period of 0 means that renewal is off, so one field drives both outputs.
    APeriode = Periode;
    AActive = Periode > 0;
  }
  // Both sealed blocks carry the same clear keys, so either one restores the same two ciphers.
  // They differ in marker and in date: the client block has the generation date, the support block
  // has 0.
  void GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                          TypeStrategieCertificatChiffrement, TBytes& AEmpreinte,
                                          TypeTableauChiffreurs& AChiffreurs, TBytes& ABlocClient,
                                          TBytes& ABlocSAV) override {
    TBytes clair;
    for (int32_t i = 0; i < 2; ++i) {
      TBytes cle = OctetsAleatoires(ATailleCles[i]), iv = OctetsAleatoires(ATailleIV);
      AChiffreurs[i] = CreerChiffreurAesCbc(cle, iv);
      clair.insert(clair.end(), cle.begin(), cle.end());
      clair.insert(clair.end(), iv.begin(), iv.end());
    }
    AEmpreinte = {CertificatActuel};
    ABlocClient = Sceller(clair, CertificatActuel, DateGeneration ? DateGeneration : Maintenant());
    // The padding goes after the ciphertext, so a block made this way is only good for size
    // checks. The test that uses it builds such blocks and never opens them.
    ABlocClient.resize(ABlocClient.size() + OctetsEnPlus, 0xEE);
    // Date 0 is long past, so DechiffrerBlocSAV refuses this block as expired until
    // ChiffrerBlocSAVDureeLimitee has made one with a real end date.
    ABlocSAV = Sceller(clair, 'S', 0);
  }
  void DechiffrerBlocClient(int32_t, const TBytes&, const TBytes& AContenu, const TypeTableauTailleCles& ATailleCles,
                            int32_t ATailleIV, TBytes& AEmpreinte, TDateTime& ADate,
                            TypeTableauChiffreurs& AChiffreurs) override {
    ++OuverturesClient;
    // The marker byte is the fingerprint, so it is read without opening anything; at() throws on
    // empty content.
    AEmpreinte = {AContenu.at(0)};
    ADate = Ouvrir(AContenu, ATailleCles, ATailleIV, AChiffreurs);
  }
  void DechiffrerBlocSAV(int32_t, const TBytes& AContenu, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                         TypeTableauChiffreurs& AChiffreurs) override {
    // Counted before the date check, so an expired block still counts as an opening.
    ++OuverturesSAV;
    // In a support block the trailing date is an end date, where a client block has its generation
    // date in the same 8 bytes.
    if (Ouvrir(AContenu, ATailleCles, ATailleIV, AChiffreurs) < Maintenant())
      throw EExceptionBaseSAVPerimee(Res(RS_BaseSAVPerimee));
  }
  // Derives the support block from the client block: opens it, cuts off the 8-byte generation date
  // and seals the same keys again with the end date in its place.
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuClient, const TypeTableauTailleCles&, int32_t,
                                     TDateTime ADateFin) override {
    TBytes clair = Clair(AContenuClient);
    clair.resize(clair.size() - 8);
    return Sceller(clair, 'S', ADateFin);
  }
  // AEmpreinte goes in as the fingerprint of the present block and comes out as that of the
  // returned one. When the strategy asks for nothing, both block and fingerprint stay as they
  // were.
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategie, const TBytes& AContenuClient,
                            const TBytes&, const TypeTableauTailleCles&, int32_t, TBytes& AEmpreinte) override {
    if (!StrategieNecessiteRechiffrement(AEmpreinte, AStrategie)) return AContenuClient;
    TBytes clair = Clair(AContenuClient);
    TDateTime date;
    // The generation date is saved before the cut and sealed again, because the age of the keys
    // must survive a change of certificate; otherwise resealing would postpone their renewal.
    std::memcpy(&date, clair.data() + clair.size() - 8, 8);
    clair.resize(clair.size() - 8);
    AEmpreinte = {CertificatActuel};
    return Sceller(clair, CertificatActuel, date);
  }
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinte, TypeStrategieCertificatChiffrement AStrategie) override {
    // Two conditions must hold: a strategy other than SCC_CertificatActuel, and a fingerprint that
    // differs from the current marker. With the marker moved from 'A' to 'B', a block sealed under
    // 'A' qualifies.
    return AStrategie != TypeStrategieCertificatChiffrement::SCC_CertificatActuel &&
           AEmpreinte != TBytes{CertificatActuel};
  }
  bool EstDansUnContexteEmploye() override { return ContexteEmploye; }

  // Expressed in days, which is why the tests add 1 for tomorrow or subtract an age in days.
  static TDateTime Maintenant() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }

private:
  static IChiffreur* Sceau() {
    // Built at the first call and shared by all instances, so a block sealed through one
    // TGestionAsymTest can be opened through another. Callers get a borrowed pointer; the static
    // keeps the reference.
    static TRef<IChiffreur> c = CreerChiffreurAesCbc(TBytes(16, 0x5A), TBytes(16, 0xA5));
    return c.Get();
  }
  // AClair is taken by value because the date is appended to it:
  // GenererSecretChiffrementSymetrique seals the same buffer twice and must not find the first
  // date in the second block.
  static TBytes Sceller(TBytes AClair, uint8_t ACertificat, TDateTime ADate) {
    const size_t n = AClair.size();
    AClair.resize(n + 8);
    std::memcpy(AClair.data() + n, &ADate, 8);
    TBytes r{ACertificat};
    TBytes chiffre = Sceau()->Chiffrer(AClair);
    r.insert(r.end(), chiffre.begin(), chiffre.end());
    return r;
  }
  // Skips the marker byte, which is stored outside the ciphertext. The block must hold at least
  // that byte.
  static TBytes Clair(const TBytes& ABloc) { return Sceau()->Dechiffrer(TBytes(ABloc.begin() + 1, ABloc.end())); }
  static TDateTime Ouvrir(const TBytes& ABloc, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                          TypeTableauChiffreurs& AChiffreurs) {
    // Walks the clear content in the order in which it was generated, so the sizes must be those
    // used at sealing. With keys of 32 and 16 bytes and vectors of 16, p goes 0, 32, 48, 64, 80
    // and the date occupies bytes 80 to 87.
    TBytes clair = Clair(ABloc);
    size_t p = 0;
    for (int32_t i = 0; i < 2; ++i) {
      TBytes cle(clair.begin() + p, clair.begin() + p + ATailleCles[i]);
      p += ATailleCles[i];
      TBytes iv(clair.begin() + p, clair.begin() + p + ATailleIV);
      p += ATailleIV;
      AChiffreurs[i] = CreerChiffreurAesCbc(cle, iv);
    }
    TDateTime date;
    std::memcpy(&date, clair.data() + p, 8);
    return date;
  }
};

TRef<TGestionAsymTest> NouvelleGestionAsym(int32_t APeriode = 0) {
  TRef<TGestionAsymTest> g(Nouveau<TGestionAsymTest>());
  g->Periode = APeriode;
  return g;
}

// The same cipher in effect: what one enciphers, the other deciphers.
bool MemeEffet(IChiffreur* A, IChiffreur* B) {
  if (!A || !B) return false;
  const TBytes clair = {'c', 'l', 'a', 'i', 'r', 0, 1, 2};
  TBytes lu;
  return B->TenterDechiffrer(A->Chiffrer(clair), lu) && lu == clair;
}

// Copies the bytes as they lie in memory, which is little-endian order on a little-endian machine:
// 1024 gives 00 04 00 00.
TBytes Int32LE(int32_t AValeur) {
  TBytes r(4);
  std::memcpy(r.data(), &AValeur, 4);
  return r;
}

TBytes Concatener(std::initializer_list<TBytes> AParties) {
  TBytes r;
  for (const TBytes& p : AParties) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// The 16 bytes that announce a secret block inside a file; the block's length and then the block
// follow them.
TBytes Canary() {
  const auto o = GUIDCanaryChiffrementBase.Octets();
  return TBytes(o.begin(), o.end());
}

} // namespace

TEST(GestionSecretChiffrementSymetrique, BlocDUneNouvelleBaseOctetParOctet) {
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  // The first argument is the end date of support access; 0 asks for a client copy, whose flag
  // byte is 0.
  const TBytes bloc = g->ConstruireBloc(0, 0, 0);
  TBytes a, b, bourrage, ref;
  g->GetDonneesBloc(a, b, bourrage, ref);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(ref, TBytes{'A'});

  // version 1, support flag 0, A, B, SHA-256 of all that, filler to 1024.
  const TBytes contenu = Concatener({Int32LE(1), {0}, Int32LE(int32_t(a.size())), a, Int32LE(int32_t(b.size())), b});
  const TBytes empreinte = HacherSHA256(contenu);
  ASSERT_EQ(bloc.size(), 1024u);
  EXPECT_EQ(TBytes(bloc.begin(), bloc.begin() + contenu.size()), contenu);
  EXPECT_EQ(TBytes(bloc.begin() + contenu.size(), bloc.begin() + contenu.size() + 32), empreinte);
  EXPECT_EQ(g->GetEmpreinte(), empreinte);
  EXPECT_EQ(TBytes(bloc.begin() + contenu.size() + 32, bloc.end()), bourrage);
  // The 45 fixed bytes are version 4, flag 1, two lengths of 4 each and the fingerprint's 32. What
  // A and B leave of the remaining 979 is filler.
  EXPECT_EQ(bourrage.size(), 1024 - 45 - a.size() - b.size());

  // Read back with no cache: the same keys, nothing to re-encipher.
  auto relu = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, 0, nullptr);
  // One opening in total: creating the secret and building its block needed none, only the reading
  // did.
  EXPECT_EQ(asym->OuverturesClient, 1);
  EXPECT_FALSE(relu->ChangementDeCle());
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(MemeEffet(g->GetChiffreurEcriture(i).Get(), relu->GetChiffreurLecture(i).Get()));
    // Compared by pointer: without a key change the same cipher object serves for reading and
    // writing.
    EXPECT_EQ(relu->GetChiffreurEcriture(i), relu->GetChiffreurLecture(i));
  }
  EXPECT_EQ(relu->GetEmpreinte(), empreinte);
  // Nothing changed: the block built again is the same, filler included.
  EXPECT_EQ(relu->ConstruireBloc(0, 2, 0), bloc);
}

TEST(GestionSecretChiffrementSymetrique, UnOctetModifieEstRefuseSaufDansLeBourrage) {
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  const TBytes bloc = g->ConstruireBloc(0, 0, 0);
  TBytes a, b, bourrage, ref;
  g->GetDonneesBloc(a, b, bourrage, ref);
  // A starts at 9, after the version (4), the flag (1) and its own length (4). B comes after A and
  // another 4-byte length, and the fingerprint directly follows B.
  const size_t debutA = 9, debutB = debutA + a.size() + 4, debutEmpreinte = debutB + b.size(),
               debutBourrage = debutEmpreinte + 32;
  const String nonVerifie = u"L'empreinte du secret de chiffrement ne correspond pas à son contenu";
  struct Cas {
    const char* Ou;
    size_t Position;
    String Erreur;
  } cas[] = {
      {"version", 0, u"La version du secret de chiffrement (0) est inconnue"},
      {"support flag", 4, nonVerifie},
      {"A", debutA + 3, nonVerifie},
      {"B", debutB + 1, nonVerifie},
      {"fingerprint", debutEmpreinte + 31, nonVerifie},
      {"filler", debutBourrage + 5, u""},  // not covered: carries nothing
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ou);
    TBytes abime = bloc;
    // Flipping the lowest bit turns version 1 into 0, the number quoted in the expected message.
    // That message also shows that the version is judged before the fingerprint, which would no
    // longer match either.
    abime[c.Position] ^= (c.Position == 0 ? 0x01 : 0x40);
    // Reset for each case, so that the count below concerns this reading alone.
    asym->OuverturesClient = 0;
    // An empty expected text stands for a reading that succeeds. The damage in B is refused
    // although only A would be opened here, because the fingerprint covers both parts.
    EXPECT_EQ(QuorlinTest::MessageDe(
                  [&] { TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), abime, 0, nullptr); }),
              c.Erreur);
    // A refused block is never handed to the asymmetric manager.
    EXPECT_EQ(asym->OuverturesClient, c.Erreur.empty() ? 1 : 0);
  }
}

TEST(GestionSecretChiffrementSymetrique, UnSecretQuiNeTientPasDansLeBlocEstRefuse) {
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  TBytes a, b, bourrage, ref;
  // The sizes measured on this first secret hold for the next ones, because the key and vector
  // sizes do not change from one to the other.
  g->GetDonneesBloc(a, b, bourrage, ref);
  // A and B may fill the block up to its fingerprint, not one byte more.
  asym->OctetsEnPlus = 1024 - 45 - a.size() - b.size();
  auto plein = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  const TBytes bloc = plein->ConstruireBloc(0, 0, 0);
  EXPECT_EQ(bloc.size(), 1024u);
  // With no room left for filler, the fingerprint takes the last 32 bytes of the block.
  EXPECT_EQ(TBytes(bloc.end() - 32, bloc.end()), plein->GetEmpreinte());
  ++asym->OctetsEnPlus;
  // Creating the oversized secret succeeds; the size is only checked when the block is laid out.
  auto trop = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  EXPECT_EQ(QuorlinTest::MessageDe([&] { trop->ConstruireBloc(0, 0, 0); }),
            u"Le secret de chiffrement ne tient pas dans son bloc");
}

TEST(GestionSecretChiffrementSymetrique, LeCacheNeSertQuAUnBlocDeMemeEmpreinteVerifiee) {
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  const TBytes bloc = g->ConstruireBloc(0, 0, 0);
  auto premier = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, 0, nullptr);
  ASSERT_EQ(asym->OuverturesClient, 1);
  // The earlier secret is passed as the cache. Its fingerprint equals the block's, so its cipher
  // objects are shared, as the pointer comparisons show, and the opening count stays at 1.
  auto second = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, 0, premier.Get());
  EXPECT_EQ(asym->OuverturesClient, 1);
  EXPECT_EQ(second->GetChiffreurLecture(0), premier->GetChiffreurLecture(0));
  EXPECT_EQ(second->GetChiffreurEcriture(1), premier->GetChiffreurEcriture(1));

  // Another base's block claiming the cached fingerprint: its own content no
  // longer matches it, so it is refused before the cache is consulted.
  auto autre = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  TBytes usurpe = autre->ConstruireBloc(0, 0, 0);
  TBytes a, b, bourrage, ref;
  autre->GetDonneesBloc(a, b, bourrage, ref);
  const size_t debutEmpreinte = 4 + 1 + 4 + a.size() + 4 + b.size();
  const TBytes empreinteCache = premier->GetEmpreinte();
  // The block now holds the other secret's A and B under the fingerprint of the cached one.
  std::copy(empreinteCache.begin(), empreinteCache.end(), usurpe.begin() + debutEmpreinte);
  EXPECT_EQ(QuorlinTest::MessageDe([&] {
              TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), usurpe, 0, premier.Get());
            }),
            u"L'empreinte du secret de chiffrement ne correspond pas à son contenu");
}

TEST(GestionSecretChiffrementSymetrique, RenouvellementSelonModePeriodeEtAge) {
  // AgeJours is in days and Periode in seconds: 86400 is one day, so an age of 0.5 keeps the keys
  // in mode 1 and an age of 2 renews them.
  struct Cas {
    int32_t Periode;
    uint8_t Mode;
    double AgeJours;
    bool NouvellesCles;
  } cas[] = {
      {0, 2, 400, false},     // renewal off: nothing ever changes
      {0, 1, 400, false},
      {86400, 0, 400, false}, // mode 0 keeps the keys whatever their age
      {86400, 1, 0.5, false}, // younger than the period
      {86400, 1, 2, true},
      {86400, 2, 0, true},    // mode 2 always renews
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Periode << " mode " << int(c.Mode) << " age " << c.AgeJours);
    auto asym = NouvelleGestionAsym(c.Periode);
    // The age is planted through the date sealed in the client block, which is where the secret
    // manager learns it when reading.
    asym->DateGeneration = TGestionAsymTest::Maintenant() - c.AgeJours;
    const TBytes bloc = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0)->ConstruireBloc(0, 0, 0);
    // Back to "now" before the reading, because a renewal generates its keys during that call and
    // they must not inherit the old date.
    asym->DateGeneration = 0;
    auto g = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, c.Mode, nullptr);
    EXPECT_EQ(g->ChangementDeCle(), c.NouvellesCles);
    // After a renewal the read side keeps the keys found in the block while the write side has new
    // ones, so neither understands the other.
    EXPECT_EQ(MemeEffet(g->GetChiffreurLecture(0).Get(), g->GetChiffreurEcriture(0).Get()), !c.NouvellesCles);
    // The new block carries the write keys: a fresh read needs no renewal.
    const TBytes nouveau = g->ConstruireBloc(0, 0, 0);
    auto relu = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), nouveau, 0, nullptr);
    EXPECT_TRUE(MemeEffet(g->GetChiffreurEcriture(1).Get(), relu->GetChiffreurLecture(1).Get()));
  }
}

TEST(GestionSecretChiffrementSymetrique, LeRenouvellementRechiffreLesChainesSousLaCleDEcriture) {
  auto asym = NouvelleGestionAsym(3600);
  TRef<TChiffreurBase> avant(Nouveau<TChiffreurBase>());
  // The TRef returned here dies at the end of the statement, so the secret lives on only through
  // the holder.
  avant->SetGestionSecret(TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0).Get());
  const TypeChaineChiffree nom = TypeChaineChiffree::CreateAvecFournisseur(u"Dupont", avant.Get());
  const TypeChaineChiffreeSensible secret = TypeChaineChiffreeSensible::CreateAvecFournisseur(u"1234", avant.Get());
  // Stored as normal text by an older layout of a table that is now sensitive.
  const TypeChaineChiffree ancienNormal = TypeChaineChiffree::CreateAvecFournisseur(u"06 12", avant.Get());
  const TBytes bloc = avant->GetGestionSecret()->ConstruireBloc(0, 0, 0);

  TRef<TChiffreurBase> apres(Nouveau<TChiffreurBase>());
  // Mode 2 with a non-zero period forces new keys, so that this holder reads with the keys of the
  // first one and writes with its own.
  apres->SetGestionSecret(TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, 2, nullptr).Get());
  ASSERT_TRUE(apres->ChangementDeCle());
  TypeNetChaineChiffree netNom;
  netNom.DepuisChaineChiffree(nom);
  TypeNetChaineChiffreeSensible netSecret;
  netSecret.DepuisChaineChiffree(secret);
  // Filled directly with a value enciphered under the normal key, to place it in the sensitive
  // type without any conversion.
  TypeNetChaineChiffreeSensible netAncien{ancienNormal.FValeurChiffree};

  TypeChaineChiffree nomLu;
  netNom.EnChaineChiffree(nomLu, apres.Get());
  TypeChaineChiffreeSensible secretLu, ancienLu;
  // The last argument tells which key the stored value is under: true for the sensitive one, false
  // for the normal one. In both cases the result must be under the sensitive write key, so the
  // second call moves the value from index 0 to index 1.
  netSecret.EnChaineChiffreeSensible(secretLu, apres.Get(), true);
  netAncien.EnChaineChiffreeSensible(ancienLu, apres.Get(), false);
  IChiffreur* ecriture0 = apres->GetChiffreur(ChiffreurBaseEcriture, 0).Get();
  IChiffreur* ecriture1 = apres->GetChiffreur(ChiffreurBaseEcriture, 1).Get();
  EXPECT_EQ(DechiffrerChaine(nomLu.FValeurChiffree, ecriture0), u"Dupont");
  EXPECT_EQ(DechiffrerChaine(secretLu.FValeurChiffree, ecriture1), u"1234");
  EXPECT_EQ(DechiffrerChaine(ancienLu.FValeurChiffree, ecriture1), u"06 12");
  // The old keys no longer read what is now held.
  EXPECT_ANY_THROW(DechiffrerChaine(nomLu.FValeurChiffree, avant->GetChiffreur(ChiffreurBaseEcriture, 0).Get()));

  // Once the base is read the old keys are dropped: values are kept as read.
  apres->OublierChiffreursLecture();
  EXPECT_FALSE(apres->ChangementDeCle());
  TypeNetChaineChiffree netNomLu;
  netNomLu.DepuisChaineChiffree(nomLu);
  TypeChaineChiffree encore;
  netNomLu.EnChaineChiffree(encore, apres.Get());
  EXPECT_EQ(encore.FValeurChiffree, nomLu.FValeurChiffree);
}

TEST(GestionSecretChiffrementSymetrique, LaVerificationALaLectureRefuseUneValeurIllisible) {
  auto asym = NouvelleGestionAsym();
  TRef<TChiffreurBase> base(Nouveau<TChiffreurBase>());
  base->SetGestionSecret(TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0).Get());
  // Enciphered under the sensitive keys, stored where a normal string goes.
  TypeNetChaineChiffree mal{TypeChaineChiffreeSensible::CreateAvecFournisseur(u"x", base.Get()).FValeurChiffree};
  TypeChaineChiffree lu;
  mal.EnChaineChiffree(lu, base.Get());  // no check: taken as it is
  // A global setting shared with the other tests of the process, so it has to be put back below.
  // EXPECT is used in between, since a failing ASSERT would leave the function before the reset.
  OptionsLibrairies.netbase.VerifierDechiffrementALaLecture = true;
  EXPECT_ANY_THROW(mal.EnChaineChiffree(lu, base.Get()));
  OptionsLibrairies.netbase.VerifierDechiffrementALaLecture = false;
}

TEST(GestionSecretChiffrementSymetrique, ChiffreursDuDetenteurSelonLeMode) {
  TRef<TChiffreurBase> base(Nouveau<TChiffreurBase>());
  const String nonAssigne = u"Chiffreur non assigné";
  // A holder without a secret reports a missing cipher, and it also answers that no key has
  // changed.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { base->Chiffrer({1}, 0); }), nonAssigne);
  EXPECT_FALSE(base->ChangementDeCle());

  auto asym = NouvelleGestionAsym(3600);
  const TBytes bloc = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0)->ConstruireBloc(0, 0, 0);
  // Renewal is forced so that the read and write ciphers differ; with equal ones the modes below
  // could not be told apart.
  base->SetGestionSecret(TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, 2, nullptr).Get());
  IChiffreur* lecture = base->GetChiffreur(ChiffreurBaseLecture, 0).Get();
  const TBytes clair = {'d', 'o', 'n', 'n', 'e', 'e'};
  const TBytes sousAncienne = lecture->Chiffrer(clair);
  const TBytes sousNouvelle = base->Chiffrer(clair, 0);
  EXPECT_EQ(base->Dechiffrer(sousAncienne, DechiffrementLectureSinonEcriture, 0), clair);
  EXPECT_EQ(base->Dechiffrer(sousNouvelle, DechiffrementEcriture, 0), clair);
  // Mode 1 never falls back on the read keys.
  TBytes rien;
  // Failing to decipher and deciphering to something else are both accepted, because a wrong key
  // may happen to leave valid padding. Only the original text would prove a fallback.
  EXPECT_FALSE(base->GetChiffreur(ChiffreurBaseEcriture, 0)->TenterDechiffrer(sousAncienne, rien) && rien == clair);
  // An unknown mode ends in the same message as a missing cipher, and an unknown side gives a null
  // cipher on the next line.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { base->Dechiffrer(sousNouvelle, 7, 0); }), nonAssigne);
  EXPECT_EQ(base->GetChiffreur(2, 0), nullptr);
  // As a cipher provider: the previous keys read, the current ones write.
  EXPECT_EQ(base->ChiffreurNormal(SelecteurChiffreurPrecedent).Get(), lecture);
  EXPECT_EQ(base->ChiffreurSensible(SelecteurChiffreurCourant), base->GetChiffreur(ChiffreurBaseEcriture, 1));

  // Without read keys, mode 0 and the previous-key selector use the write keys.
  base->OublierChiffreursLecture();
  EXPECT_EQ(base->GetChiffreur(ChiffreurBaseLecture, 0), nullptr);
  EXPECT_EQ(base->Dechiffrer(sousNouvelle, DechiffrementLectureSinonEcriture, 0), clair);
  EXPECT_EQ(base->ChiffreurNormal(SelecteurChiffreurPrecedent), base->GetChiffreur(ChiffreurBaseEcriture, 0));
}

TEST(GestionSecretChiffrementSymetrique, CleDUnFichierAncienLuePuisRemplacee) {
  const TBytes cle = {'a', 'n', 'c', 'i', 'e', 'n', 'n', 'e'}, vecteur(16, 7);
  // The old scheme uses the MD5 digest of the key as the AES key: the 8 bytes given here are no
  // valid AES key length, while the digest has 16.
  const TBytes donnee = CreerChiffreurAesCbc(HacherMD5(cle), vecteur)->Chiffrer({'o', 'k'});
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerDepuisCle(asym.Get(), ObfusquerOctets(cle),
                                                               ObfusquerOctets(vecteur), true);
  EXPECT_EQ(g->GetChiffreurLecture(0)->Dechiffrer(donnee), (TBytes{'o', 'k'}));
  // An old file has a single key, so there is no read cipher for sensitive values.
  EXPECT_EQ(g->GetChiffreurLecture(1), nullptr);
  // The period is 0 here, yet the keys change: replacing an old file key does not depend on
  // periodic renewal.
  EXPECT_TRUE(g->ChangementDeCle());
  EXPECT_TRUE(g->GetChiffreurEcriture(1));
}

// A file header asking for keys in a base that has no encryption manager
// (the outbox's) is refused with a message, not followed into a crash.
TEST(GestionSecretChiffrementSymetrique, SansGestionnaireLaCleEstRefusee) {
  const TBytes cle = {'a', 'n', 'c', 'i', 'e', 'n', 'n', 'e'}, vecteur(16, 7);
  try {
    TGestionSecretChiffrementSymetrique::CreerDepuisCle(nullptr, ObfusquerOctets(cle), ObfusquerOctets(vecteur), true);
    // Reached only if no exception was thrown; without it the test would pass silently.
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Aucune gestion du chiffrement n'est disponible pour cette base.");
  }
  EXPECT_THROW(TGestionSecretChiffrementSymetrique::CreerNouveau(nullptr, 0), Exception);
}

TEST(GestionSecretChiffrementSymetrique, DonneesSAVLuesEnContexteSupportJusquaLeurDate) {
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  const TDateTime demain = TGestionAsymTest::Maintenant() + 1;
  const TBytes blocSAV = g->ConstruireBloc(demain, 0, 0);
  // Byte 4 is the support flag, right after the 4-byte version.
  EXPECT_EQ(blocSAV[4], 1);
  asym->ContexteEmploye = true;
  // Under support context a flagged block is opened through B, and the client part is left alone,
  // as the two counters confirm.
  auto support = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), blocSAV, 0, nullptr);
  EXPECT_EQ(asym->OuverturesSAV, 1);
  EXPECT_EQ(asym->OuverturesClient, 0);
  EXPECT_TRUE(MemeEffet(g->GetChiffreurEcriture(1).Get(), support->GetChiffreurLecture(1).Get()));

  // Past its date the support copy cannot be opened.
  const TBytes perime = g->ConstruireBloc(TGestionAsymTest::Maintenant() - 1, 0, 0);
  EXPECT_THROW(TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), perime, 0, nullptr),
               EExceptionBaseSAVPerimee);
  // Outside support context the client part opens as usual.
  asym->ContexteEmploye = false;
  // The expired date concerns B only. No exception is expected here, and one would fail the test.
  TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), perime, 0, nullptr);
  // The reference date turns the copy back into a client copy.
  EXPECT_EQ(g->ConstruireBloc(DateReferenceSecret, 0, 0)[4], 0);
}

TEST(GestionSecretChiffrementSymetrique, BlocRemplaceOuMisAJourDansUnFichier) {
  auto asym = NouvelleGestionAsym();
  auto g = TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0);
  const TBytes entete = {'E', 'N', 'T', 'E', 'T', 'E'}, suite = {'P', 'A', 'R', 'A', 'M', 0, 1, 2};
  const TBytes bloc = g->ConstruireBloc(0, 0, 0);
  const TBytes fichier = Concatener({entete, Canary(), Int32LE(1024), bloc, suite});
  // 6 header bytes and 16 check bytes give 22. This is the position of the 4-byte length, not of
  // the block, which starts at 26; hence the "+ 4" in the comparisons below.
  const int64_t positionBloc = int64_t(entete.size() + 16);

  TBytesStream source(fichier);
  // A position other than 0, to show that searching and updating both put the stream back where it
  // was.
  source.SetPosition(3);
  EXPECT_EQ(TGestionSecretChiffrementSymetrique::ChercherBloc(source), positionBloc);
  EXPECT_EQ(source.Position(), 3);

  // Same certificate, no support date: nothing to do.
  EXPECT_FALSE(g->MettreAJourBlocDansFlux(source, 0, 0, false, false));
  EXPECT_EQ(source.Bytes(), fichier);
  EXPECT_EQ(source.Position(), 3);

  // The certificate changed: the block is resealed in place, same size.
  asym->CertificatActuel = 'B';
  // Resealing can be done in place because the block always takes 1024 bytes: the filler absorbs
  // any change in A or B, so the data that follows does not move.
  EXPECT_TRUE(g->MettreAJourBlocDansFlux(source, 0, 0, false, false));
  const TBytes& modifie = source.Bytes();
  ASSERT_EQ(modifie.size(), fichier.size());
  EXPECT_EQ(TBytes(modifie.begin(), modifie.begin() + positionBloc + 4),
            TBytes(fichier.begin(), fichier.begin() + positionBloc + 4));
  EXPECT_EQ(TBytes(modifie.end() - suite.size(), modifie.end()), suite);
  EXPECT_NE(modifie, fichier);
  TBytes a, b, bourrage, ref;
  // The update also changes the secret in memory, so a block built from it later carries the new
  // certificate too.
  g->GetDonneesBloc(a, b, bourrage, ref);
  EXPECT_EQ(ref, TBytes{'B'});
  EXPECT_EQ(a.at(0), 'B');

  // A copy with a new block; the source is left as it was.
  TBytesStream cible(TBytes{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  const TBytes avantCopie = source.Bytes();
  g->RemplacerBlocDansFlux(source, cible, 2, TGestionAsymTest::Maintenant() + 10);
  EXPECT_EQ(source.Bytes(), avantCopie);
  const TBytes& copie = cible.Bytes();
  ASSERT_EQ(copie.size(), fichier.size());
  EXPECT_EQ(TBytes(copie.begin(), copie.begin() + positionBloc + 4),
            TBytes(fichier.begin(), fichier.begin() + positionBloc + 4));
  EXPECT_EQ(TBytes(copie.end() - suite.size(), copie.end()), suite);
  // Past the length (4) and the version (4), at byte 30 of the file, lies the support flag.
  EXPECT_EQ(copie[positionBloc + 4 + 4], 1);  // carries support data now

  // No check value.
  TBytesStream sansCanary(Concatener({entete, suite}));
  // With the fourth argument true a missing check value only gives false; with false it is an
  // error.
  EXPECT_FALSE(g->MettreAJourBlocDansFlux(sansCanary, 0, 0, true, false));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g->MettreAJourBlocDansFlux(sansCanary, 0, 0, false, false); }),
            u"Canary chiffrement introuvable");
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g->RemplacerBlocDansFlux(sansCanary, cible, 0, 0); }),
            u"Canary chiffrement introuvable");
}

TEST(GestionSecretChiffrementSymetrique, LeCanaryEstTrouveOuQuIlSoitDansUnGrandFichier) {
  const TBytes c = Canary();
  // Around the 1 MiB steps of the search, and at the last place that can be.
  for (int64_t position : {int64_t(0), int64_t(1024 * 1024 - 7), int64_t(1024 * 1024), int64_t(3 * 1024 * 1024 - 1)}) {
    SCOPED_TRACE(position);
    // One byte after the check value is enough for it to be accepted, as the search does not
    // verify that a whole block follows.
    TBytes fichier(size_t(position + 16 + 1), 0);
    std::copy(c.begin(), c.end(), fichier.begin() + position);
    TBytesStream flux(std::move(fichier));
    EXPECT_EQ(TGestionSecretChiffrementSymetrique::ChercherBloc(flux), position + 16);
  }
  // Right at the end there is no room for a block.
  TBytesStream auBout(Concatener({{1, 2}, c}));
  EXPECT_EQ(TGestionSecretChiffrementSymetrique::ChercherBloc(auBout), -1);
}

}  // namespace GestionSecretChiffrementSymetriqueTest
