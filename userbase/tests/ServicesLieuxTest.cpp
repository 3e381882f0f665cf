// Countries, regions and cities: trimmed names that are never empty, a code
// kept as given, and a deletion that takes the place away from its users
// first, all or nothing.
#include "userbase/services/ServicesLieux.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

class ServicesLieux : public ::testing::Test {
protected:
  void SetUp() override { AjouterDroitsSauf(B.SessionApplicative().Get(), {}); }

  uint32_t Ville(const String& ANom) {
    uint32_t n = 0;
    Villes->Creer(ANom, n);
    return n;
  }
  uint32_t Habitant(const String& ANom, uint32_t AVille) {
    const uint32_t u = NouvelUtilisateurUTI(B.Base(), ANom, ANom);
    TypeUtilisateur utilisateur = B.Base()->Utilisateur()->Get(u);
    utilisateur.NumeroVille = AVille;
    B.Base()->Utilisateur()->ModifierArticle(u, utilisateur);
    return u;
  }
  uint32_t VilleDe(uint32_t AUtilisateur) { return B.Base()->Utilisateur()->Get(AUtilisateur).NumeroVille; }

  TBaseUTIServie B;
  TRef<IServicePaysBU> Pays = B.Service<IServicePaysBU>();
  TRef<IServiceRegionBU> Regions = B.Service<IServiceRegionBU>();
  TRef<IServiceVilleBU> Villes = B.Service<IServiceVilleBU>();
};

TEST_F(ServicesLieux, NomsSansBlancsJamaisVidesEtCodeTelQuel) {
  const uint32_t liege = Ville(u"  Liège \t");
  EXPECT_EQ(B.Base()->VilleBU()->Get(liege).Nom, u"Liège");
  uint32_t pays = 0;
  Pays->Creer(u" Belgique ", u" belge ", u" be ", pays);
  const TypePaysBU p = B.Base()->PaysBU()->Get(pays);
  EXPECT_EQ(p.Nom, u"Belgique");
  EXPECT_EQ(p.Nationalite, u"belge");
  EXPECT_EQ(p.Code, u" be ");
  Pays->ModifierCode(pays, u"");
  EXPECT_EQ(B.Base()->PaysBU()->Get(pays).Code, u"");

  const TBytes avant = B.Image();
  uint32_t n = 0;
  const struct {
    const char* Cas;
    std::function<void()> Appel;
    const char16_t* Message;
  } refus[] = {
      {"ville de blancs", [&] { Villes->Creer(u"  \t ", n); }, u"Ville sans nom interdit"},
      {"ville renommée à vide", [&] { Villes->ModifierNom(liege, u" "); }, u"Ville sans nom interdit"},
      {"région sans nom", [&] { Regions->Creer(u"", n); }, u"Région sans nom interdit"},
      {"pays sans nom", [&] { Pays->Creer(u" ", u"belge", u"BE", n); }, u"Pays sans nom interdit"},
      {"pays sans nationalité", [&] { Pays->Creer(u"France", u"  ", u"FR", n); }, u"Pays sans nationalité interdit"},
      {"nationalité effacée", [&] { Pays->ModifierNationalite(pays, u""); }, u"Pays sans nationalité interdit"},
  };
  for (const auto& r : refus) EXPECT_EQ(MessageDe(r.Appel), r.Message) << r.Cas;
  EXPECT_EQ(B.Image(), avant);
}

TEST_F(ServicesLieux, UneVilleSupprimeeQuitteSesTroisHabitantsEnUneFois) {
  const uint32_t liege = Ville(u"Liège"), namur = Ville(u"Namur");
  const uint32_t a = Habitant(u"Dupont", liege), b = Habitant(u"Martin", liege), c = Habitant(u"Petit", liege);
  const uint32_t ailleurs = Habitant(u"Durand", namur);
  Villes->Supprimer(liege);
  EXPECT_FALSE(B.Base()->VilleBU()->ArticleExiste(liege));
  for (uint32_t u : {a, b, c}) EXPECT_EQ(VilleDe(u), 0u);
  EXPECT_EQ(VilleDe(ailleurs), namur);

  // A city nobody lives in goes too.
  const uint32_t vide = Ville(u"Spa");
  Villes->Supprimer(vide);
  EXPECT_FALSE(B.Base()->VilleBU()->ArticleExiste(vide));
}

TEST_F(ServicesLieux, UnTableauContinueApresUnLieuInconnu) {
  const uint32_t liege = Ville(u"Liège"), namur = Ville(u"Namur");
  Habitant(u"Dupont", namur);
  const uint32_t liegeois = Habitant(u"Martin", liege);
  TRef<IResultat> r = Villes->SupprimerTableau({namur + 50, namur}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  TRef<IResultatOperationTableau> t = Supports<IResultatOperationTableau>(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->NbSucces(), 1);
  EXPECT_EQ(t->IndicesEnEchec(), (std::vector<uint32_t>{namur + 50}));
  ASSERT_EQ(r->NbSousResultats(), 1);
  EXPECT_EQ(r->SousResultats()[0]->GetMessage(), u"Article inexistant");
  EXPECT_FALSE(B.Base()->VilleBU()->ArticleExiste(namur));
  EXPECT_TRUE(B.Base()->VilleBU()->ArticleExiste(liege));

  // All or nothing: the unknown one keeps the other city, and its
  // inhabitant the reference already cleared inside the undone work.
  const TBytes avant = B.Image();
  EXPECT_NE(MessageDe([&] {
              Villes->SupprimerTableau({liege, liege + 50}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            }),
            u"");
  EXPECT_EQ(B.Image(), avant);
  EXPECT_EQ(VilleDe(liegeois), liege);
}

// The regions' and countries' deletions clear their own field of users.
TEST_F(ServicesLieux, RegionEtPaysQuittentLeursUtilisateurs) {
  uint32_t region = 0, pays = 0;
  Regions->Creer(u"Wallonie", region);
  Pays->Creer(u"Belgique", u"belge", u"BE", pays);
  const uint32_t u = NouvelUtilisateurUTI(B.Base(), u"Dupont", u"dupont");
  TypeUtilisateur utilisateur = B.Base()->Utilisateur()->Get(u);
  utilisateur.NumeroRegion = region;
  utilisateur.NumeroPays = pays;
  B.Base()->Utilisateur()->ModifierArticle(u, utilisateur);
  Regions->Supprimer(region);
  EXPECT_EQ(B.Base()->Utilisateur()->Get(u).NumeroRegion, 0u);
  EXPECT_EQ(B.Base()->Utilisateur()->Get(u).NumeroPays, pays);
  EXPECT_EQ(Pays->SupprimerTableau({pays}, TypeOptionOperationTableau::OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(B.Base()->Utilisateur()->Get(u).NumeroPays, 0u);
  EXPECT_FALSE(B.Base()->PaysBU()->ArticleExiste(pays));
}

} // namespace
