// The family, sub-family and relation services; and the loop over an array
// of articles under its three options, through the family deletion.
#include "tests/support/Support.h"
#include "userbase/tests/ServicesBaseUTIEssai.h"

using namespace EssaiServicesBaseUTI;

namespace {

const TypeGenresFamillesBU GenreUtilisateurs{TypeGenreFamilleBU::GFBU_Utilisateur};
const TypeGenresFamillesBU GenreGroupes{TypeGenreFamilleBU::GFBU_GroupeUtilisateurs};
const TypeGenresFamillesBU LesDeuxGenres{TypeGenreFamilleBU::GFBU_Utilisateur,
                                         TypeGenreFamilleBU::GFBU_GroupeUtilisateurs};

class ServiceFamilles : public ::testing::Test {
protected:
  TServicesBaseUTIOuverte B;
  TXiFamilleBU* Familles = B.Base()->FamilleBU();
  TXiSousFamilleBU* SousFamilles = B.Base()->SousFamilleBU();
  TXiRelationFamilleBU* Relations = B.Base()->RelationFamilleBU();

  uint32_t Famille(const String& ANom, TypeGenresFamillesBU AGenres = LesDeuxGenres) {
    uint32_t n = 0;
    B.Familles->Creer(ANom, AGenres, n);
    return n;
  }
  uint32_t SousFamille(const String& ANom, uint32_t AFamille) {
    uint32_t n = 0;
    B.SousFamilles->Creer(ANom, AFamille, n);
    return n;
  }
  uint32_t Relation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille) {
    uint32_t n = 0;
    B.Relations->Creer(AGenre, AElement, ASousFamille, n);
    return n;
  }
};

TEST_F(ServiceFamilles, UneFamilleSertAUnGenreAuMoinsEtRecoitUnGUIDNeuf) {
  uint32_t n = 0;
  try {
    B.Familles->Creer(u"Vide", {}, n);
    FAIL();
  } catch (const EExceptionSerialisableAvecTitre& e) {
    EXPECT_EQ(e.Message(), u"Il est impératif de renseigner le champs \"Utilisée pour\"");
    EXPECT_EQ(e.Titre(), u"Création impossible !");
  }
  EXPECT_EQ(Familles->NbArticles(), 0);
  EXPECT_TRUE(B.Recus().empty());

  const uint32_t a = Famille(u"A", GenreUtilisateurs);
  const uint32_t b = Famille(u"B", GenreUtilisateurs);
  const TGUID ga = Familles->Get(a).GUID, gb = Familles->Get(b).GUID;
  EXPECT_NE(ga, gb);
  for (const TGUID& g : {ga, gb}) {
    EXPECT_FALSE(g.EstVide());
    EXPECT_EQ(g.D3 >> 12, 4);            // version 4
    EXPECT_EQ(g.D4[0] & 0xC0, 0x80);     // RFC 4122 variant
  }
  EXPECT_EQ(B.Recus(), (std::vector<std::string>{"Familles", "Familles"}));
}

TEST_F(ServiceFamilles, RecreerGardeLesGUIDOuRienNeResteEnCasDEchec) {
  const TGUID gf = TGUID::Nouveau(), g1 = TGUID::Nouveau(), g2 = TGUID::Nouveau();
  uint32_t famille = 0;
  B.Familles->Recreer({u"Niveaux", gf}, {{u"6e", g1}, {u"5e", g2}}, GenreUtilisateurs, famille);
  EXPECT_EQ(Familles->Get(famille).GUID, gf);
  EXPECT_EQ(SousFamilles->Get(SousFamilles->NumeroParGUID(g1)).Nom, u"6e");
  EXPECT_EQ(SousFamilles->Get(SousFamilles->NumeroParGUID(g2)).NumeroFamille, famille);

  // The second sub-family takes a GUID already used: the whole family goes.
  const TGUID autre = TGUID::Nouveau();
  EXPECT_THROW(B.Familles->Recreer({u"Options", autre}, {{u"Latin", TGUID::Nouveau()}, {u"Grec", g1}},
                                   GenreUtilisateurs, famille),
               Exception);
  EXPECT_EQ(Familles->NumeroParGUID(autre), 0u);
  EXPECT_EQ(Familles->NbArticles(), 1);
  EXPECT_EQ(SousFamilles->NbArticles(), 2);
}

TEST_F(ServiceFamilles, UnGenreEncoreUtiliseResteEtLesAutresFamillesChangent) {
  const uint32_t profs = B.NouveauGroupe(u"Profs");
  const uint32_t utilisee = Famille(u"Utilisée");
  Relation(TypeGenreFamilleBU::GFBU_GroupeUtilisateurs, profs, SousFamille(u"S", utilisee));
  const uint32_t libre = Famille(u"Libre");
  const uint32_t deja = Famille(u"Déjà", GenreUtilisateurs);
  B.Recus().clear();

  TRef<IResultat> r = B.Familles->ModifierGenresTableau({utilisee, libre, deja}, GenreUtilisateurs,
                                                        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  auto tableau = Supports<IResultatOperationTableau>(r.Get());
  ASSERT_TRUE(tableau);
  EXPECT_EQ(tableau->NbSucces(), 2);  // the unchanged one counts
  EXPECT_EQ(tableau->IndicesEnEchec(), std::vector<uint32_t>{utilisee});
  ASSERT_EQ(r->NbSousResultats(), 1);
  EXPECT_EQ(r->SousResultats()[0]->GetMessage(), u"Modification impossible");
  EXPECT_EQ(Familles->Get(utilisee).GenresFamilles, LesDeuxGenres);
  EXPECT_EQ(Familles->Get(libre).GenresFamilles, GenreUtilisateurs);
  // Only the family that changed was written.
  EXPECT_EQ(B.Recus(), std::vector<std::string>{"Familles"});

  // No kind at all is refused too.
  EXPECT_TRUE(B.Familles->ModifierGenresTableau({libre}, {}, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
  EXPECT_EQ(Familles->Get(libre).GenresFamilles, GenreUtilisateurs);
}

TEST_F(ServiceFamilles, LaSuppressionDUneFamilleEmporteToutEtNotifieApresLeCommitDansLOrdre) {
  const uint32_t famille = Famille(u"Niveaux");
  const uint32_t six = SousFamille(u"6e", famille), cinq = SousFamille(u"5e", famille);
  for (const char16_t* nom : {u"A", u"B", u"C"})
    Relation(TypeGenreFamilleBU::GFBU_Utilisateur, B.NouvelUtilisateur(nom), six);
  for (const char16_t* nom : {u"G1", u"G2"})
    Relation(TypeGenreFamilleBU::GFBU_GroupeUtilisateurs, B.NouveauGroupe(nom), cinq);
  const uint32_t autre = Famille(u"Autre");
  const uint32_t resteSous = SousFamille(u"Reste", autre);
  B.Recus().clear();

  B.Familles->Supprimer(famille);
  EXPECT_EQ(Familles->NbArticles(), 1);
  EXPECT_EQ(SousFamilles->NbArticles(), 1);
  EXPECT_TRUE(SousFamilles->ArticleExiste(resteSous));
  EXPECT_EQ(Relations->NbArticles(), 0);
  EXPECT_EQ(B.Recus(), (std::vector<std::string>{"Relations", "Relations", "Relations", "Relations", "Relations",
                                                 "SousFamilles", "SousFamilles", "Familles"}));
}

TEST_F(ServiceFamilles, UneRelationPrendLaFamilleDeSaSousFamilleEtVisedesArticlesExistants) {
  const uint32_t famille = Famille(u"Niveaux");
  const uint32_t six = SousFamille(u"6e", famille);
  const uint32_t u = B.NouvelUtilisateur(u"Martin");
  const uint32_t r = Relation(TypeGenreFamilleBU::GFBU_Utilisateur, u, six);
  EXPECT_EQ(Relations->Get(r).NumeroFamille, famille);

  uint32_t n = 0;
  EXPECT_THROW(B.Relations->Creer(TypeGenreFamilleBU::GFBU_Utilisateur, u + 100, six, n),
               EExceptionReferencementInvalide);
  EXPECT_THROW(B.Relations->Creer(TypeGenreFamilleBU::GFBU_GroupeUtilisateurs, u, six + 100, n),
               EExceptionReferencementInvalide);
  EXPECT_EQ(Relations->NbArticles(), 1);
}

// The array loop, seen through the family deletion: which elements were
// tried, what stays, what the caller gets.
class TServiceFamilleCompteur : public TServiceFamilleBU {
  QL_CLASSE(TServiceFamilleCompteur, TServiceFamilleBU)
public:
  using TServiceFamilleBU::TServiceFamilleBU;
  void Supprimer(uint32_t ANumeroFamille) override {
    Essayees.push_back(ANumeroFamille);
    TServiceFamilleBU::Supprimer(ANumeroFamille);
  }
  std::vector<uint32_t> Essayees;

protected:
  void DeclarerProxies() override {}
};

TEST_F(ServiceFamilles, TableauSousLesTroisOptions) {
  TRef<TServiceFamilleCompteur> service(
      Nouveau<TServiceFamilleCompteur>(nullptr, B.Base(), B.Ouverte->Net, nullptr));
  const uint32_t premiere = Famille(u"Un"), troisieme = Famille(u"Trois");
  const uint32_t absente = troisieme + 10;

  // Undo on error: the first comes back, the third is never tried.
  try {
    service->SupprimerTableau({premiere, absente, troisieme}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    FAIL();
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), u"Article inexistant");
  }
  EXPECT_EQ(service->Essayees, (std::vector<uint32_t>{premiere, absente}));
  EXPECT_TRUE(Familles->ArticleExiste(premiere));
  EXPECT_TRUE(Familles->ArticleExiste(troisieme));

  // Go on: both others deleted, the failure listed with its message.
  service->Essayees.clear();
  TRef<IResultat> r =
      service->SupprimerTableau({premiere, absente, troisieme}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  EXPECT_EQ(service->Essayees, (std::vector<uint32_t>{premiere, absente, troisieme}));
  EXPECT_EQ(Familles->NbArticles(), 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), u"Erreur(s) lors de la suppression d'un tableau d'articles");
  auto tableau = Supports<IResultatOperationTableau>(r.Get());
  EXPECT_EQ(tableau->NbSucces(), 2);
  EXPECT_EQ(tableau->IndicesEnEchec(), std::vector<uint32_t>{absente});
  ASSERT_EQ(r->NbSousResultats(), 1);
  EXPECT_EQ(r->SousResultats()[0]->GetMessage(), u"Article inexistant");

  // An empty array: nil, or the empty result when success is asked for.
  EXPECT_EQ(service->SupprimerTableau({}, TypeOptionOperationTableau::OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(service->SupprimerTableau({}, TypeOptionOperationTableau::OOT_ContinuerSiErreur), nullptr);
  TRef<IResultat> vide = service->SupprimerTableau({}, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(vide);
  EXPECT_FALSE(vide->EstErreur());
  EXPECT_EQ(Supports<IResultatOperationTableau>(vide.Get())->NbSucces(), 0);
}

} // namespace
