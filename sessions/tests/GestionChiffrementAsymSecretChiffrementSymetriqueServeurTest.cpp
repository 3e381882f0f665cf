/*
 * Seals the secret behind a pair of symmetric ciphers into a client block and, when a support
 * certificate is given, a support block, then opens and reseals these blocks and compares the
 * ciphers that come out. The fixture prepares the certificates, the stored thumbprint and the
 * certificate manager, and the tests steer the choice of certificate by changing that thumbprint
 * through FParametres. Keys are not compared directly: one cipher encrypts and the other must
 * decrypt. Certificates whose private key is needed have to be installed before the block is
 * opened, and a new instance is used where a cached result would hide a failure.
 */
#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"

#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "security/Certificat.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorlin;

namespace GestionChiffrementAsymSecretChiffrementSymetriqueServeurTest {

namespace {

using S = TypeStrategieCertificatChiffrement;
// Compared in full with the text of the exception. It is expected for a block whose deadline has
// passed and also for the support block exactly as generation returns it.
const String Perime = u"La date limite d'accès à cette base client en contexte SAV est dépassée.";

// Encryption certificates made by the openssl command: "client" (another
// certificate a base can be sealed for) and "sav" (the support one).
class GestionAsymSecret : public QuorlinTest::TEssaiCertificatsChiffrement {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once and the test body is not run, so no test sees the null
    // FCertificats left behind.
    if (!CreerCertificats({"client", "sav"})) GTEST_SKIP() << "openssl command not available";
    FParametres = TRef<IPersistanceEmpreinteCertificats>(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
    FCertificats = CreerGestionChiffrementAsymServeur(FParametres.Get(), EmplacementMagasinUtilisateur);
  }
  // Into the user's store, private key included; the SHA-1 thumbprint.
  TBytes Installer(const char* ANom) {
    // The qualified name is needed: this one-argument method hides the inherited one, which would
    // not be found without it.
    return TEssaiCertificatsChiffrement::Installer(ANom, false)->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  }
  // Takes a certificate out of the user's store so that blocks sealed for it can no longer be
  // opened there. A thumbprint that is not found leaves the store unchanged.
  void Retirer(const TBytes& AEmpreinte) {
    TRef<IMagasinCertificats> m = OuvrirMagasinCertificatsSysteme(u"MY", false);
    if (TRef<ICertificat> c = m->CertificatParEmpreinte(AEmpreinte)) m->Supprimer(c.Get());
  }
  // Builds a new instance at each call over the shared FCertificats, so the configured thumbprint
  // is common to the instances while their block caches are not. A null support certificate makes
  // generation leave the support block empty.
  TRef<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur> Gestion(bool AAvecSAV) {
    return TRef<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(
            FCertificats.Get(), AAvecSAV ? Certificat("sav").Get() : nullptr));
  }

  // Declared before FCertificats, which was built from its raw pointer, so that it is destroyed
  // after it.
  TRef<IPersistanceEmpreinteCertificats> FParametres;
  TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> FCertificats;
};

// Tests one direction, A encrypting and B decrypting. A null cipher gives false before anything is
// called, and a decryption that succeeds with another text is false as well.
bool MemeEffet(IChiffreur* A, IChiffreur* B) {
  const TBytes clair = {'b', 'a', 's', 'e'};
  TBytes lu;
  return A && B && B->TenterDechiffrer(A->Chiffrer(clair), lu) && lu == clair;
}

// One size per cipher, 16 for index 0 and 32 for index 1. Generation and opening receive the same
// pair, so the ciphers can be compared index by index.
constexpr TypeTableauTailleCles Tailles = {16, 32};

struct TSecret {
  TBytes Empreinte, Client, SAV;
  TypeTableauChiffreurs Chiffreurs;
};

// The default strategy follows the configured certificate. With none configured, the block is
// sealed for the program's own, as the first test checks.
TSecret Generer(IGestionChiffrementAsymSecretChiffrementSymetrique* AGestion, S AStrategie = S::SCC_CertificatConfigure) {
  TSecret s;
  AGestion->GenererSecretChiffrementSymetrique(Tailles, 16, AStrategie, s.Empreinte, s.Chiffreurs, s.Client, s.SAV);
  return s;
}

// Deadlines of support blocks are built on this value, made with the flag at true. The date read
// from a client block is compared with one made with the flag at false.
TDateTime MaintenantUtc() { return UtcMsVersDateTime(MaintenantUtcMs(), true); }

} // namespace

TEST_F(GestionAsymSecret, UnBlocClientGenereSeRouvre) {
  auto g = Gestion(false);
  const TDateTime avant = UtcMsVersDateTime(MaintenantUtcMs(), false);
  TSecret s = Generer(g.Get());
  // Sealed for the program's own certificate: its thumbprint, then the sealed bytes.
  EXPECT_EQ(s.Empreinte, EmpreinteCertificatRessource());
  // Stops here if the block is too short, since the next lines read a header of 20 + 4 bytes and
  // at least one sealed byte must follow.
  ASSERT_GT(s.Client.size(), 24u);
  EXPECT_EQ(TBytes(s.Client.begin(), s.Client.begin() + 20), s.Empreinte);
  int32_t longueur;
  std::memcpy(&longueur, s.Client.data() + 20, 4);
  // The length counts what follows the 24-byte header: a block of 280 bytes would have to announce
  // 256.
  EXPECT_EQ(size_t(longueur), s.Client.size() - 24);
  EXPECT_TRUE(s.SAV.empty());  // no support certificate

  // A fresh instance (nothing cached) opens it with the private key.
  auto autre = Gestion(false);
  TBytes lu;
  TDateTime date = 0;
  TypeTableauChiffreurs chiffreurs;
  autre->DechiffrerBlocClient(1, {1, 2, 3}, s.Client, Tailles, 16, lu, date, chiffreurs);
  EXPECT_EQ(lu, s.Empreinte);
  // Dates count in days, so 60.0 / 86400 allows one minute between the call and the date stored in
  // the block.
  EXPECT_NEAR(date, avant, 60.0 / 86400);
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[0].Get(), chiffreurs[0].Get()));
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[1].Get(), chiffreurs[1].Get()));
  // Without this check, two identical ciphers would satisfy the two lines above.
  EXPECT_FALSE(MemeEffet(s.Chiffreurs[0].Get(), chiffreurs[1].Get()));
}

TEST_F(GestionAsymSecret, LeCacheDemandeLeMemeBlocSousLaMemeEmpreinte) {
  auto g = Gestion(false);
  // Two generations give two different sets of keys, which lets the test tell whose ciphers come
  // back further down.
  TSecret a = Generer(g.Get()), b = Generer(g.Get());
  TBytes lu;
  TDateTime date;
  TypeTableauChiffreurs c1, c2, c3, c4;
  g->DechiffrerBlocClient(1, {'A'}, a.Client, Tailles, 16, lu, date, c1);
  g->DechiffrerBlocClient(1, {'A'}, a.Client, Tailles, 16, lu, date, c2);
  EXPECT_EQ(g->NombreEntreesCache(), 1u);
  EXPECT_EQ(c1[0], c2[0]);  // served from the cache
  // The same block under another fingerprint makes its own entry, so the count goes from 1 to 2.
  g->DechiffrerBlocClient(1, {'B'}, a.Client, Tailles, 16, lu, date, c3);
  EXPECT_EQ(g->NombreEntreesCache(), 2u);
  // Another block under a cached fingerprint is opened for what it is: its
  // own keys, never those the fingerprint was first given for.
  g->DechiffrerBlocClient(1, {'A'}, b.Client, Tailles, 16, lu, date, c4);
  EXPECT_EQ(g->NombreEntreesCache(), 3u);
  EXPECT_TRUE(MemeEffet(b.Chiffreurs[0].Get(), c4[0].Get()));
  EXPECT_FALSE(MemeEffet(a.Chiffreurs[0].Get(), c4[0].Get()));
  // A failure leaves the cache as it was.
  TBytes abime = a.Client;
  // Changes one bit of the last sealed byte and leaves the thumbprint and length intact, so that
  // the failure comes from the opening itself. The fingerprint {'C'} is new: an entry stored
  // before the opening succeeds would bring the count to 4.
  abime.back() ^= 1;
  EXPECT_ANY_THROW(g->DechiffrerBlocClient(1, {'C'}, abime, Tailles, 16, lu, date, c4));
  EXPECT_EQ(g->NombreEntreesCache(), 3u);
}

TEST_F(GestionAsymSecret, BlocsSAVOuvertsJusquALeurDate) {
  Installer("sav");  // the support's machine holds the private key
  auto g = Gestion(true);
  TSecret s = Generer(g.Get());
  ASSERT_FALSE(s.SAV.empty());
  TypeTableauChiffreurs chiffreurs;
  // The support block from generation is refused even with the private key installed. A usable one
  // has to be made from the client block with a deadline.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g->DechiffrerBlocSAV(1, s.SAV, Tailles, 16, chiffreurs); }), Perime);

  const TBytes demain = g->ChiffrerBlocSAVDureeLimitee(s.Client, Tailles, 16, MaintenantUtc() + 1);
  EXPECT_EQ(TBytes(demain.begin(), demain.begin() + 20), Certificat("sav")->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  g->DechiffrerBlocSAV(1, demain, Tailles, 16, chiffreurs);
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[1].Get(), chiffreurs[1].Get()));
  const TBytes hier = g->ChiffrerBlocSAVDureeLimitee(s.Client, Tailles, 16, MaintenantUtc() - 1);
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g->DechiffrerBlocSAV(1, hier, Tailles, 16, chiffreurs); }), Perime);
}

TEST_F(GestionAsymSecret, RechiffrementSelonLaStrategieEtLeCertificatConfigure) {
  auto g = Gestion(true);
  const TBytes ressource = EmpreinteCertificatRessource();
  const TBytes client = Installer("client");
  // Actuel is the thumbprint the block is sealed for now and Attendu tells whether it must be
  // sealed again. In the second row the current certificate is the program's own while "client" is
  // configured, so the answer is true; in the last, {1, 2, 3} matches nothing and is still kept.
  struct Cas {
    const char* Nom;
    bool Configure;  // the "client" certificate is configured for bases
    TBytes Actuel;
    S Strategie;
    bool Attendu;
  } cas[] = {
      {"own certificate, nothing configured", false, ressource, S::SCC_CertificatConfigure, false},
      {"own certificate, another configured", true, ressource, S::SCC_CertificatConfigure, true},
      {"configured certificate", true, client, S::SCC_CertificatConfigure, false},
      {"forced own certificate", true, client, S::SCC_ForcerCertificatRessource, true},
      {"keep whatever it is", true, {1, 2, 3}, S::SCC_CertificatActuel, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // An empty thumbprint stands for no configured certificate.
    FParametres->SetEmpreinteCertificatChiffrement(c.Configure ? client : TBytes());
    EXPECT_EQ(g->StrategieNecessiteRechiffrement(c.Actuel, c.Strategie), c.Attendu);
  }

  // Nothing configured: the block is handed back as it is.
  FParametres->SetEmpreinteCertificatChiffrement({});
  TSecret s = Generer(g.Get());
  // A copy, because ChiffrerBlocClient also writes to this argument: it goes in as the current
  // thumbprint and comes out as that of the block returned.
  TBytes empreinte = s.Empreinte;
  EXPECT_EQ(g->ChiffrerBlocClient(S::SCC_CertificatConfigure, s.Client, s.SAV, Tailles, 16, empreinte), s.Client);
  // A certificate configured: resealed for it, same keys.
  FParametres->SetEmpreinteCertificatChiffrement(client);
  const TBytes pourClient = g->ChiffrerBlocClient(S::SCC_CertificatConfigure, s.Client, s.SAV, Tailles, 16, empreinte);
  EXPECT_EQ(empreinte, client);
  EXPECT_EQ(TBytes(pourClient.begin(), pourClient.begin() + 20), client);
  TBytes lu;
  TDateTime date;
  TypeTableauChiffreurs chiffreurs;
  g->DechiffrerBlocClient(1, {9}, pourClient, Tailles, 16, lu, date, chiffreurs);
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[0].Get(), chiffreurs[0].Get()));

  // The configured certificate is gone: only a support block still gives the
  // keys, and only before its deadline.
  Retirer(client);
  Installer("sav");
  FParametres->SetEmpreinteCertificatChiffrement({});
  // A restarted controller: nothing cached from the old certificate.
  FCertificats = CreerGestionChiffrementAsymServeur(FParametres.Get(), EmplacementMagasinUtilisateur);
  auto h = Gestion(true);
  TBytes e = client;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { h->ChiffrerBlocClient(S::SCC_CertificatConfigure, pourClient, {}, Tailles, 16, e); }),
            u"Certificat introuvable. Vous n'avez pas le droit de déchiffrer ce fichier");
  // The support block is tried once the client block cannot be opened, so the error is now about
  // its deadline and no longer about the missing certificate.
  EXPECT_EQ(QuorlinTest::MessageDe(
                [&] { h->ChiffrerBlocClient(S::SCC_CertificatConfigure, pourClient, s.SAV, Tailles, 16, e); }),
            Perime);
  const TBytes sav = g->ChiffrerBlocSAVDureeLimitee(s.Client, Tailles, 16, MaintenantUtc() + 1);
  const TBytes repris = h->ChiffrerBlocClient(S::SCC_CertificatConfigure, pourClient, sav, Tailles, 16, e);
  // Nothing is configured any more, so the recovered keys are sealed for the program's own
  // certificate and the thumbprint changes from "client" to that one.
  EXPECT_EQ(e, ressource);
  h->DechiffrerBlocClient(1, {8}, repris, Tailles, 16, lu, date, chiffreurs);
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[1].Get(), chiffreurs[1].Get()));
}

TEST_F(GestionAsymSecret, LeBlocSecretDUneBaseSeRelitAvecLaCleDuControleur) {
  auto g = Gestion(false);
  FParametres->SetPeriodeRotationClesSym(0);
  auto secret = TGestionSecretChiffrementSymetrique::CreerNouveau(g.Get(), 0);
  const TBytes bloc = secret->ConstruireBloc(0, 0, 0);
  ASSERT_EQ(bloc.size(), 1024u);
  auto relu = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(Gestion(false).Get(), bloc, 2, nullptr);
  EXPECT_FALSE(relu->ChangementDeCle());  // rotation off
  // The writing cipher of one side is checked against the reading cipher of the other, then writer
  // against writer for index 1.
  EXPECT_TRUE(MemeEffet(secret->GetChiffreurEcriture(0).Get(), relu->GetChiffreurLecture(0).Get()));
  EXPECT_TRUE(MemeEffet(secret->GetChiffreurEcriture(1).Get(), relu->GetChiffreurEcriture(1).Get()));
}

}  // namespace GestionChiffrementAsymSecretChiffrementSymetriqueServeurTest

namespace GestionChiffrementAsymSecretChiffrementSymetriqueServeurTest {

// A full cache lets its least recently used block go, never a recent one.
TEST_F(GestionAsymSecret, LeCachePleinOublieLeBlocLeMoinsRecemmentServi) {
  auto g = Gestion(false);
  TSecret s = Generer(g.Get());
  TBytes lu;
  TDateTime date;
  auto ouvrir = [&](uint32_t AEmpreinte) {
    TypeTableauChiffreurs c;
    // Two bytes, low one first: 300 gives {44, 1}. A single byte would repeat from 256 on and hit
    // an older entry.
    const TBytes empreinte{uint8_t(AEmpreinte), uint8_t(AEmpreinte >> 8)};
    g->DechiffrerBlocClient(1, empreinte, s.Client, Tailles, 16, lu, date, c);
    return c[0];
  };
  // Both references are held to the end, so an object made later cannot take the address of one of
  // them and pass for it.
  const TRef<IChiffreur> premier = ouvrir(0);
  const TRef<IChiffreur> second = ouvrir(1);
  // Entries 0 and 1 exist already, so this fills the cache exactly to its maximum without pushing
  // anything out.
  for (uint32_t i = 2; i < TailleMaxCacheBlocsClient; ++i) ouvrir(i);
  EXPECT_EQ(g->NombreEntreesCache(), TailleMaxCacheBlocsClient);
  EXPECT_EQ(ouvrir(0), premier);  // served again: now the most recent
  // One fingerprint too many. Entry 0 was just served, which leaves entry 1 as the oldest and the
  // one to go.
  ouvrir(TailleMaxCacheBlocsClient);
  EXPECT_EQ(g->NombreEntreesCache(), TailleMaxCacheBlocsClient);
  EXPECT_EQ(ouvrir(0), premier);
  const TRef<IChiffreur> rouvert = ouvrir(1);
  EXPECT_NE(rouvert, second);  // it had left: opened anew
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[0].Get(), rouvert.Get()));
  EXPECT_EQ(g->NombreEntreesCache(), TailleMaxCacheBlocsClient);
}

// A support block limited to tomorrow opens today and no longer the day after.
TEST_F(GestionAsymSecret, BlocSAVLimiteADemainSelonLHorloge) {
  Installer("sav");
  auto g = Gestion(true);
  int64_t maintenant = MaintenantUtcMs();
  // The lambda captures the variable by reference, so adding to it moves the clock of this
  // instance.
  g->DefinirHorloge([&] { return maintenant; });
  TSecret s = Generer(g.Get());
  const TBytes demain =
      g->ChiffrerBlocSAVDureeLimitee(s.Client, Tailles, 16, UtcMsVersDateTime(maintenant, true) + 1);
  TypeTableauChiffreurs chiffreurs;
  g->DechiffrerBlocSAV(1, demain, Tailles, 16, chiffreurs);
  EXPECT_TRUE(MemeEffet(s.Chiffreurs[0].Get(), chiffreurs[0].Get()));
  // Two days in milliseconds, 172,800,000, which puts the clock one day past the deadline.
  maintenant += 2 * 86400000LL;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g->DechiffrerBlocSAV(1, demain, Tailles, 16, chiffreurs); }), Perime);
}

} // namespace GestionChiffrementAsymSecretChiffrementSymetriqueServeurTest
