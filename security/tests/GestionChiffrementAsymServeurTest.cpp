#include "security/GestionChiffrementAsymServeur.h"

#include "security/Certificat.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>


using namespace Quorlin;

namespace GestionChiffrementAsymServeurTest {

namespace {

using TParametresMemoire = QuorlinTest::TPersistanceMemoire;

// Two encryption certificates with their keys, made by the openssl command.
class GestionChiffrementAsym : public QuorlinTest::TEssaiCertificatsChiffrement {
protected:
  void SetUp() override {
    if (!CreerCertificats({"a", "b"})) GTEST_SKIP() << "openssl command not available";
  }
  // Into the "MY" store of a scope; the thumbprint (SHA-256).
  TBytes Installer(const char* ANom, bool AMachine) {
    return TEssaiCertificatsChiffrement::Installer(ANom, AMachine)->Empreinte(BCRYPT_SHA256_ALG_HANDLE);
  }
};

using S = TypeStrategieCertificatChiffrement;

} // namespace

TEST_F(GestionChiffrementAsym, SansParametresLeCertificatDuProgramme) {
  auto g = CreerGestionChiffrementAsymServeur(nullptr, EmplacementMagasinUtilisateurPuisMachine);
  TBytes empreinte;
  const TBytes chiffre = g->ChiffrerAsym({1, 2, 3, 4}, S::SCC_CertificatConfigure, empreinte);
  EXPECT_EQ(empreinte, EmpreinteCertificatRessource());
  EXPECT_EQ(g->EmpreinteCertificatRessource(), empreinte);
  EXPECT_TRUE(g->EmpreinteCertificatConfigure().empty());
  EXPECT_EQ(g->PeriodeRotationClesSym(), 0);
  EXPECT_EQ(g->DechiffrerAsym(chiffre, empreinte), (TBytes{1, 2, 3, 4}));
  // A fresh service finds the program's certificate again for decrypting.
  EXPECT_EQ(CreerGestionChiffrementAsymServeur(nullptr, 0)->DechiffrerAsym(chiffre, empreinte), (TBytes{1, 2, 3, 4}));
}

TEST_F(GestionChiffrementAsym, CertificatConfigurePuisChange) {
  const TBytes a = Installer("a", false);
  const TBytes b = Installer("b", true);
  TRef<TParametresMemoire> parametres(Nouveau<TParametresMemoire>());
  TRef<IPersistanceEmpreinteCertificats> persistance(Nouveau<TPersistanceEmpreinteCertificats>(parametres.Get()));
  persistance->SetEmpreinteCertificatChiffrement(a);
  TRef<TGestionChiffrementAsymCertificatBasNiveauServeur> g(
      Nouveau<TGestionChiffrementAsymCertificatBasNiveauServeur>(persistance.Get(), EmplacementMagasinUtilisateurPuisMachine));

  TBytes empreinte;
  const TBytes parA = g->ChiffrerAsym({'a'}, S::SCC_CertificatActuel, empreinte);
  EXPECT_EQ(empreinte, a);
  EXPECT_EQ(g->NombreRecherchesMagasin(), 1);  // found in the user's store
  g->ChiffrerAsym({'a'}, S::SCC_CertificatConfigure, empreinte);
  EXPECT_EQ(g->NombreRecherchesMagasin(), 1);  // the cached cipher
  EXPECT_TRUE(g->ChiffrementPossible(S::SCC_ForcerCertificatRessource, empreinte));
  EXPECT_EQ(empreinte, EmpreinteCertificatRessource());

  // The configuration moves to b, in the machine's store: a still decrypts.
  persistance->SetEmpreinteCertificatChiffrement(b);
  const TBytes parB = g->ChiffrerAsym({'b'}, S::SCC_CertificatConfigure, empreinte);
  EXPECT_EQ(empreinte, b);
  EXPECT_EQ(g->NombreRecherchesMagasin(), 3);  // user's store, then the machine's
  EXPECT_EQ(g->DechiffrerAsym(parA, a), TBytes{'a'});
  EXPECT_EQ(g->DechiffrerAsym(parB, b), TBytes{'b'});
  // Another service, limited to the user's store, does not find b.
  auto utilisateur = CreerGestionChiffrementAsymServeur(nullptr, EmplacementMagasinUtilisateur);
  EXPECT_EQ(utilisateur->DechiffrerAsym(parA, a), TBytes{'a'});
  try {
    utilisateur->DechiffrerAsym(parB, b);
    FAIL();
  } catch (const EExceptionCertificatInconnu& e) {
    EXPECT_EQ(e.Message(), u"Certificat introuvable. Vous n'avez pas le droit de déchiffrer ce fichier");
  }
  // A configured certificate found nowhere falls back on the program's own.
  persistance->SetEmpreinteCertificatChiffrement(TBytes(32, 9));
  g->ChiffrerAsym({'c'}, S::SCC_CertificatConfigure, empreinte);
  EXPECT_EQ(empreinte, EmpreinteCertificatRessource());
}

TEST_F(GestionChiffrementAsym, EmpreinteVideEtCleIntegree) {
  auto g = CreerGestionChiffrementAsymServeur(nullptr, EmplacementMagasinUtilisateurPuisMachine);
  TBytes cle, vecteur;
  CleSymetriqueEmpreinteVide(cle, vecteur);
  ASSERT_EQ(cle.size(), 32u);
  ASSERT_EQ(vecteur.size(), 16u);
  const TBytes chiffre = CreerChiffreurAesCbc(cle, vecteur)->Chiffrer({5, 6, 7});
  EXPECT_EQ(g->DechiffrerAsym(chiffre, {}), (TBytes{5, 6, 7}));

  // Replaced by the settings: data of the former key no longer decrypts.
  DefinirCleSymetriqueEmpreinteVide(TBytes(32, 1), TBytes(16, 2));
  auto autre = CreerGestionChiffrementAsymServeur(nullptr, EmplacementMagasinUtilisateurPuisMachine);
  EXPECT_THROW(autre->DechiffrerAsym(chiffre, {}), EExceptionChiffrement);
  EXPECT_EQ(autre->DechiffrerAsym(CreerChiffreurAesCbc(TBytes(32, 1), TBytes(16, 2))->Chiffrer({8}), {}), TBytes{8});
  DefinirCleSymetriqueEmpreinteVide({}, {});
}

TEST(PersistanceEmpreinteCertificats, SectionEcriteEtRelue) {
  TRef<TParametresMemoire> parametres(Nouveau<TParametresMemoire>());
  {
    TRef<IPersistanceEmpreinteCertificats> p(Nouveau<TPersistanceEmpreinteCertificats>(parametres.Get()));
    EXPECT_EQ(p->GetPeriodeRotationClesSym(), 31536000);
    p->SetEmpreinteCertificatSignature({0xAB, 0x01});
    p->SetEmpreinteCertificatChiffrement({0x0C});
    EXPECT_EQ(parametres->FSauvegardes, 2);
    // Default period and no urgency: only the thumbprints.
    EXPECT_EQ(parametres->Texte(),
              u"<ROOT><EmpreintesCertificats VERSION=\"1\"><CertificatSignature>AB01</CertificatSignature>"
              u"<CertificatChiffrement>0C</CertificatChiffrement></EmpreintesCertificats></ROOT>");
    p->SetPeriodeRotationClesSym(86400);
    p->SetRechiffrementUrgence(true);
  }
  TRef<IPersistanceEmpreinteCertificats> relu(Nouveau<TPersistanceEmpreinteCertificats>(parametres.Get()));
  EXPECT_EQ(relu->GetEmpreinteCertificatSignature(), (TBytes{0xAB, 0x01}));
  EXPECT_EQ(relu->GetEmpreinteCertificatChiffrement(), TBytes{0x0C});
  EXPECT_EQ(relu->GetPeriodeRotationClesSym(), 86400);
  EXPECT_TRUE(relu->GetRechiffrementUrgence());

  TRef<IPersistanceEmpreinteCertificats> sans(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
  sans->SetRechiffrementUrgence(true);
  EXPECT_TRUE(sans->GetEmpreinteCertificatChiffrement().empty());
}

}  // namespace GestionChiffrementAsymServeurTest
