#include "application/BlocPublication.h"
#include "application/DeclarationsServicesControleur.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "application/LiensProduit.h"
#include "application/PersistanceInfosServeurAnnexe.h"
#include "tests/support/PersistanceMemoire.h"

#include "foundation/DictionnaireExtensions.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Quorlin;
using QuorlinTest::ClasseEtMessageDe;

namespace LiensEtPublicationTest {

namespace {

using P = TypeProduitQuorlin;

TRef<IInformationApplication> Information(P AProduit, const TypeVersion& AVersion,
                                          TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      CodeProduit(AProduit), AProduit, TypeGenreApplicationQuorlin::GAQ_Roduruziva, AVersion,
      TypePlateforme::win64, APays, 0));
}

class LiensProduit : public ::testing::Test {
protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    DefinirAdresseBaseRedirection(u"https://www.exemple.test/");
  }
  void TearDown() override {
    DefinirAdresseBaseRedirection(u"");
    if (TSingletonDictionnaireExtensions::Connait(IInformationApplication::IID))
      TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
};

} // namespace

TEST_F(LiensProduit, LiensVersLaRedirection) {
  const String base = u"https://www.exemple.test/redirect.php";
  auto vn = Information(P::PQL_VN, {2024, 1});
  EXPECT_EQ(LienPageProduit(vn.Get(), u"X", u"", u""),
            base + u"?produit=vn&page=X&version=2024.1.0.0&distrib=FR&lg=fr");
  EXPECT_EQ(LienPageProduit(vn.Get(), u"X", u"it", u"f1"),
            base + u"?produit=vn&page=X&version=2024.1.0.0&distrib=FR&lg=it&flag=f1");
  EXPECT_EQ(LienRenforcerSecurite(Information(P::PQL_BELVANE, {2024, 0, 3, 7, 9}, TypePaysDistribution::SUISSE).Get(),
                                  u"", u""),
            base + u"?produit=bln&page=comment-renforcer-securite&version=2024.0.3.7&distrib=CH&lg=fr"
                   u"&type=LienDocProduit");
  // A caller's text cannot add parameters.
  EXPECT_EQ(LienPageProduit(vn.Get(), u"a&flag=b", u"", u""),
            base + u"?produit=vn&page=a%26flag%3Db&version=2024.1.0.0&distrib=FR&lg=fr");
  EXPECT_EQ(LienPageProduit(Information(P::PQL_CSTEST, {1}).Get(), u"X", u"", u"").substr(base.size(), 18),
            u"?produit=inconnu&p");

  EXPECT_EQ(LienConsoleHebergement(Information(P::PQL_CONSOLEHEBVC, {2024, 1, 2}).Get()),
            base + u"?produit=VN&distrib=FR&lg=fr&page=ConsoleHebergement&version=2024.1.2");
  EXPECT_EQ(ClasseEtMessageDe([] { LienConsoleHebergement(Information(P::PQL_CSTEST, {1}).Get()); }),
            u"Exception: Non géré");

  // Without a registered application, or without a base address: no link.
  EXPECT_EQ(LienPageProduitApplication(u"X", u"", u""), u"");
  EXPECT_EQ(LienTelechargementClient(P::PQL_VN, u""), u"");
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                     Information(P::PQL_VN, {2023, 2}, TypePaysDistribution::BELGIQUE).Get());
  EXPECT_EQ(LienTelechargementClient(P::PQL_ORVIK, u""),
            base + u"?produit=orvik&page=TelechClient&version=2023.2.0.0&distrib=BE&lg=fr");
  EXPECT_EQ(LienPageProduitApplication(u"X", u"", u"").substr(0, base.size() + 12), base + u"?produit=vn&");
  DefinirAdresseBaseRedirection(u"");
  EXPECT_EQ(LienPageProduit(vn.Get(), u"X", u"", u""), u"");
  EXPECT_EQ(LienRenforcerSecurite(vn.Get(), u"", u""), u"");
}

TEST(PersistanceInfosServeurAnnexe, DossiersDesServeursAnnexes) {
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  using G = TypeGenreApplicationQuorlin;
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(G::GAQ_Relais), u"");  // no settings list

  TRef<IListePersistanceParametresApplicatif> liste(Nouveau<TListePersistanceParametresApplicatif>());
  TSingletonDictionnaireExtensions::AjouterExtension(IListePersistanceParametresApplicatif::IID, liste.Get());
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(G::GAQ_Relais), u"");  // no file of that level
  liste->Ajouter(Nouveau<QuorlinTest::TPersistanceMemoire>(
      u"<ROOT><INFOSSERVEURANNEXE><REPERTOIREDATA_RELAIS>/srv/relais</REPERTOIREDATA_RELAIS>"
      u"<REPERTOIREDATA_SERVEURDONNEES>/srv/donnees</REPERTOIREDATA_SERVEURDONNEES></INFOSSERVEURANNEXE></ROOT>",
      u"<ROOT/>", TypeNiveauDossierSpecial::NDS_Application));
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(G::GAQ_Relais), u"/srv/relais");
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(G::GAQ_ServeurDonnees), u"/srv/donnees");
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(G::GAQ_ServeurHttp), u"");
  TSingletonDictionnaireExtensions::SupprimerExtension(IListePersistanceParametresApplicatif::IID);
}

TEST(BlocPublication, SignatureControleEtCharge) {
  const TBytes vide = EncadrerBlocPublication({});
  ASSERT_EQ(vide.size(), 12u);
  EXPECT_EQ(TBytes(vide.begin(), vide.begin() + 8), (TBytes{'P', 'Q', 'u', 'o', 'r', 'l', 'i', 'n'}));
  const uint32_t controleVide = vide[8] | vide[9] << 8 | vide[10] << 16 | uint32_t(vide[11]) << 24;
  EXPECT_EQ(controleVide, KMarquageProgrammeQuorlin);

  const TBytes charge{'<', 'R', '/', '>'};
  const TBytes bloc = EncadrerBlocPublication(charge);
  ASSERT_EQ(bloc.size(), 16u);
  EXPECT_EQ(TBytes(bloc.begin() + 12, bloc.end()), charge);
  const uint32_t controle = bloc[8] | bloc[9] << 8 | bloc[10] << 16 | uint32_t(bloc[11]) << 24;
  EXPECT_EQ(controle ^ KMarquageProgrammeQuorlin, uint32_t(crc32(0xFFFFFFFFu, charge.data(), 4)));
  TBytes modifiee = charge;
  modifiee[1] = 'S';
  const TBytes autre = EncadrerBlocPublication(modifiee);
  EXPECT_NE(TBytes(autre.begin() + 8, autre.begin() + 12), TBytes(bloc.begin() + 8, bloc.begin() + 12));
}

TEST(DeclarationsServicesControleur, NomDuPipeDeSignalement) {
  EXPECT_EQ(NomPipeSignalement(u"A", u"B", u"C", {2024, 1}), u"\\\\.\\pipe\\Quorlin\\A\\B\\C\\2024.1.0");
  EXPECT_EQ(NomPipeSignalement(u"A", u"B", u"C", {2024, 1, 2, 3}), u"\\\\.\\pipe\\Quorlin\\A\\B\\C\\2024.1.2");
}

}  // namespace LiensEtPublicationTest
