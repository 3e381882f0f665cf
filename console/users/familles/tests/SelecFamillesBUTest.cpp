// The families picker on a shown check list over a user base whose
// services are the controller's own: the lines and their aggregated
// states, and validation changing memberships by difference (a mixed line
// left alone keeps each one's, only missing relations created, failures
// kept for the caller, other families untouched), then the dialog run
// modally as the user list opens it.
#include "console/users/familles/SelecFamillesBU.h"

#include "console/users/familles/tests/FamillesEssai.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/ChargementImages.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/listframework/QLSelec.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"
#include "ui/listframework/tests/EssaiContenuTypee.h"


#include <gtest/gtest.h>

namespace QuorlinTest::SelecFamillesBUTest {

using namespace Quorlin;
using FamillesEssai::TBaseFamillesEssai;
using O = TypeOptionListeSelec;
using EC = TypeEtatCoche;
using G = TypeGenreFamilleBU;

// Niveaux (6e, 5e) and Options (Latin); u1 in 6e and Latin, u2 in nothing.
class SelecFamilles : public TEssaiContenuTypee<TContenuSelecCP_Familles> {
protected:
  void SetUp() override {
    TEssaiContenuTypee::SetUp();
    Niveaux = F.Famille(u"Niveaux");
    Options = F.Famille(u"Options");
    F.Famille(u"Groupes seuls", {G::GFBU_GroupeUtilisateurs});
    S6 = F.SousFamille(u"6e", Niveaux);
    S5 = F.SousFamille(u"5e", Niveaux);
    Latin = F.SousFamille(u"Latin", Options);
    U1 = F.B.NouvelUtilisateur(u"u1");
    U2 = F.B.NouvelUtilisateur(u"u2");
    F.Relier(U1, S6);
    F.Relier(U1, Latin);
  }
  void Ouvrir(std::vector<uint32_t> AElements, uint32_t AFamille, bool AAvecFamilles, bool ADeployer = true) {
    // The list lets go of a content before it is destroyed: it keeps only
    // a pointer, which redeclaring the columns would use.
    if (FContenu) FListe->DetacherContenu();
    FContenu = std::make_unique<TContenuSelecCP_Familles>(F.Gestion.Get(), AElements, G::GFBU_Utilisateur, AFamille,
                                                          AAvecFamilles);
    // The column declared before the content is bound, as the picker's
    // routine does.
    FListe->DefinirColonnes({0}, {200}, {});
    FListe->SetNombreLignesFixes(1);
    Lier({O::cSelecAvecCheck, O::cSelecAvecLigneNouveau, O::cSelecSansColorierSelection,
          O::cSelecToujoursValidable});
    if (ADeployer) Deployer();
  }
  // Every header unfolded, as the user would to see the lines.
  void Deployer() {
    FContenu->GetTableAff()->ToutDeployer(true);
    FListe->Actualiser(true);
  }
  // Each shown line as its text and state.
  std::vector<std::pair<String, EC>> Lignes() {
    std::vector<std::pair<String, EC>> r;
    for (int32_t e = 0; e < FContenu->GetTableAff()->NombreRangs(); ++e) {
      TypeContenuLigne ligne;
      FContenu->LireLigneDeRang(e, ligne);
      r.emplace_back(FContenu->GetTexteCellule(FListe, 0, e), TContenuSelecBalaise::GetEtatSelectionLigne(ligne));
    }
    return r;
  }
  int32_t Rang(const String& ATexte) {
    for (int32_t e = 0; e < FContenu->GetTableAff()->NombreRangs(); ++e)
      if (FContenu->GetTexteCellule(FListe, 0, e) == ATexte) return e;
    return -1;
  }
  EC Etat(const String& ATexte) {
    TypeContenuLigne ligne;
    FContenu->LireLigneDeRang(Rang(ATexte), ligne);
    return TContenuSelecBalaise::GetEtatSelectionLigne(ligne);
  }
  // Clicked until it shows AEtat (a mixed line takes one or two clicks).
  void CliquerJusqua(const String& ATexte, EC AEtat) {
    for (int i = 0; i < 3 && Etat(ATexte) != AEtat; ++i) FListe->BasculerElement(Rang(ATexte), 0);
    ASSERT_EQ(Etat(ATexte), AEtat);
  }
  void Valider() { EXPECT_TRUE(FContenu->Valider(FListe, {}, {})); }
  // The relation numbers, to tell a kept relation from a recreated one.
  std::vector<uint32_t> Relations() { return F.B.Base()->RelationFamilleBU()->GetNumeros(); }

  TBaseFamillesEssai F;
  uint32_t Niveaux = 0, Options = 0, S6 = 0, S5 = 0, Latin = 0, U1 = 0, U2 = 0;
};

TEST_F(SelecFamilles, LignesEtEtatsAgreges) {
  Ouvrir({U1, U2}, 0, true);
  using L = std::pair<String, EC>;
  // Families of users only, by name; sub-families by name under them.
  EXPECT_EQ(Lignes(), (std::vector<L>{{u"Niveaux", EC::cEtatDecoche}, {u"5e", EC::cEtatDecoche},
                                      {u"6e", EC::cEtatMixte}, {u"Options", EC::cEtatDecoche},
                                      {u"Latin", EC::cEtatMixte}}));
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 0, {}), u"Familles");
  EXPECT_EQ(FContenu->GetSousFamillesMixtes(), (std::vector<uint32_t>{S6, Latin}));
  EXPECT_TRUE(FContenu->GetSousFamillesCochees().empty());

  Ouvrir({U1}, Niveaux, false);
  EXPECT_EQ(Lignes(), (std::vector<L>{{u"5e", EC::cEtatDecoche}, {u"6e", EC::cEtatCoche}}));
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 0, {}), u"Niveaux");
}

TEST_F(SelecFamilles, ValiderSansClicNEnvoieRien) {
  Ouvrir({U1, U2}, 0, true);
  const std::vector<uint32_t> avant = Relations();
  Valider();
  EXPECT_EQ(Relations(), avant) << "nothing deleted, nothing recreated";
  EXPECT_TRUE(FContenu->Echecs().empty());
}

TEST_F(SelecFamilles, CocherUneLigneMixteNAjouteQueLaRelationManquante) {
  Ouvrir({U1, U2}, 0, true);
  const std::vector<uint32_t> avant = Relations();
  // The mixed line clicked until checked; 5e checked too; Latin left mixed.
  CliquerJusqua(u"6e", EC::cEtatCoche);
  FListe->BasculerElement(Rang(u"5e"), 0);
  ASSERT_EQ(FContenu->GetSousFamillesCochees(), (std::vector<uint32_t>{S6, S5}));
  Valider();
  EXPECT_EQ(F.SousFamillesDe(U1), (std::vector<uint32_t>{S6, S5, Latin}));
  EXPECT_EQ(F.SousFamillesDe(U2), (std::vector<uint32_t>{S6, S5}));
  // u1's relations kept their numbers: none was deleted.
  const std::vector<uint32_t> apres = Relations();
  for (uint32_t r : avant) EXPECT_TRUE(std::find(apres.begin(), apres.end(), r) != apres.end());
  EXPECT_EQ(apres.size(), avant.size() + 3);

  // Unchecked: the relations go, for both users.
  FListe->Actualiser(false);
  Deployer();
  CliquerJusqua(u"6e", EC::cEtatDecoche);
  Valider();
  EXPECT_EQ(F.SousFamillesDe(U1), (std::vector<uint32_t>{S5, Latin}));
  EXPECT_EQ(F.SousFamillesDe(U2), (std::vector<uint32_t>{S5}));
}

TEST_F(SelecFamilles, UneFamilleSansEnteteLaisseLesAutres) {
  Ouvrir({U1}, Niveaux, false);
  FListe->BasculerElement(Rang(u"6e"), 0);
  Valider();
  EXPECT_EQ(F.SousFamillesDe(U1), (std::vector<uint32_t>{Latin})) << "Options' relation untouched";
}

TEST_F(SelecFamilles, UnAppelEnEchecEstGardePourApres) {
  Ouvrir({U1, U2}, Niveaux, false);
  FListe->BasculerElement(Rang(u"5e"), 0);
  // The sub-family goes meanwhile: both creations are refused, both kept.
  F.B.SousFamilles->Supprimer(S5);
  Valider();
  EXPECT_EQ(FContenu->Echecs().size(), 2u);
  EXPECT_EQ(F.SousFamillesDe(U1), (std::vector<uint32_t>{S6, Latin}));
}

TEST_F(SelecFamilles, LaLigneNouveauOuvreLEditeurPuisReconstruit) {
  Ouvrir({U1}, 0, true);
  FListe->BasculerElement(Rang(u"5e"), 0);
  int ouvertures = 0;
  FContenu->OuvrirEditeur = [&] {
    ++ouvertures;
    F.SousFamille(u"4e", Niveaux);
  };
  FContenu->SurEtatValidation(FListe, TypeEtatValidation::cValidationDebut);
  EXPECT_EQ(ouvertures, 1);
  Deployer();
  EXPECT_GE(Rang(u"4e"), 0) << "the lines built again";
  EXPECT_EQ(Etat(u"5e"), EC::cEtatDecoche) << "the click not validated yet dropped";
  EXPECT_EQ(Etat(u"6e"), EC::cEtatCoche);
  EXPECT_EQ(FContenu->GetSousFamillesCochees(), (std::vector<uint32_t>{S6, Latin}));
}

// The family headers fold and unfold by their arrow, the one named open
// first; a sub-family's name starts where its family's does, past the
// arrow.
TEST_F(SelecFamilles, LesEntetesSeReplientParLeurFlecheEtLesRubriquesSontEnRetrait) {
  Ouvrir({U1, U2}, Niveaux, true, false);
  FListe->SetBounds(0, 0, 300, 240);
  Application->ProcessMessages();
  TQuorlinListe* g = FListe->Grille();
  const auto textes = [&] {
    std::vector<String> r;
    for (const auto& [texte, etat] : Lignes()) r.push_back(texte);
    return r;
  };
  const auto cumul = [&](const String& ATexte) {
    TypeInfoCumul c;
    EXPECT_TRUE(g->GetInfoCumulLigne(FListe->GetLigneGrille(Rang(ATexte)), c)) << U8(ATexte);
    return c;
  };
  // The arrow's middle on the header's row.
  const auto cliquerFleche = [&](const String& ATexte) {
    const TypeInfoCumul c = cumul(ATexte);
    const TRect r = g->CellRect(1, FListe->GetLigneGrille(Rang(ATexte)));
    const TPoint p = Point((g->IndentationNiveau(c, true) + g->GetIndentationCumul(c)) / 2, (r.Top + r.Bottom) / 2);
    Cliquer(g, p, mbLeft, TGenreClic::Appui);
    Cliquer(g, p, mbLeft, TGenreClic::Relache);
    Application->ProcessMessages();
  };
  EXPECT_EQ(textes(), (std::vector<String>{u"Niveaux", u"5e", u"6e", u"Options"}));
  for (const auto& [entete, deployee] : {std::pair<String, bool>{u"Niveaux", true}, {u"Options", false}}) {
    const TypeInfoCumul c = cumul(entete);
    EXPECT_TRUE(g->FlecheCumulDessinee(c)) << U8(entete);
    EXPECT_EQ(c.FEstDeploye, deployee) << U8(entete);
  }
  // Sub-family lines carry no arrow.
  TypeInfoCumul sansFleche;
  EXPECT_FALSE(g->GetInfoCumulLigne(FListe->GetLigneGrille(Rang(u"5e")), sansFleche));

  // Drawn: the arrow left of the header's name, the sub-family's name
  // starting where the header's does.
  const std::unique_ptr<TBitmap> image = Capturer(g);
  const auto premierSombre = [&](const String& ATexte, int32_t ADepuis) {
    // The grid's column 0 is the check column.
    const TRect r = g->CellRect(1, FListe->GetLigneGrille(Rang(ATexte)));
    for (int32_t x = ADepuis; x < r.Right; ++x)
      for (int32_t y = r.Top + 1; y < r.Bottom - 1; ++y)
        if (const TColor p = image->Pixel(x, y); (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 0x80)
          return x;
    return -1;
  };
  const TypeInfoCumul niveaux = cumul(u"Niveaux");
  const int32_t libelle = g->GetIndentationCumul(niveaux);
  const int32_t fleche = premierSombre(u"Niveaux", g->LargeurColonneCoche());
  EXPECT_GE(fleche, g->IndentationNiveau(niveaux, true));
  EXPECT_LT(fleche, libelle);
  const int32_t nomEntete = premierSombre(u"Niveaux", libelle);
  const int32_t nomRubrique = premierSombre(u"5e", g->LargeurColonneCoche() + 1);
  EXPECT_GE(nomRubrique, libelle);
  EXPECT_NEAR(nomRubrique, nomEntete, 2);

  cliquerFleche(u"Options");
  EXPECT_EQ(textes(), (std::vector<String>{u"Niveaux", u"5e", u"6e", u"Options", u"Latin"}));
  cliquerFleche(u"Niveaux");
  EXPECT_EQ(textes(), (std::vector<String>{u"Niveaux", u"Options", u"Latin"}));
  EXPECT_FALSE(cumul(u"Niveaux").FEstDeploye);
}

// The dialog as the user list's family column opens it: that family
// unfolded, the others folded.  A creation refused meanwhile is told once
// the dialog is closed, in one box.
TEST_F(SelecFamilles, SaisieModaleEcranEtEchecsDitsApres) {
  ListeFixture::TCacheImagesFixture images;
  std::vector<String> absentes;
  DefinirSignalementImageAbsente([&](const String& ANom) { absentes.push_back(ANom); });
  TFinDePortee oublier([] { DefinirSignalementImageAbsente(nullptr); });
  TMessagesInstalles messages;
  Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  std::unique_ptr<TBitmap> image;
  std::vector<String> lignes;
  PendantAttenteSelec([&](TQLSelec* d) {
    Application->ProcessMessages();
    image = Capturer(d);
    TListeSelec* liste = d->Liste();
    for (int32_t e = 0; e < liste->NombreElements(); ++e) lignes.push_back(liste->Contenu()->GetTexteCellule(liste, 0, e));
    liste->BasculerElement(1, 0);  // 5e
    F.B.SousFamilles->Supprimer(S5);
    d->BoutonValider()->Click();
  });
  const std::vector<uint32_t> elements{U1, U2};
  EXPECT_TRUE(SaisirFamillesBU(F.Gestion.Get(), elements, G::GFBU_Utilisateur, Niveaux, true, {}));
  EXPECT_EQ(lignes, (std::vector<String>{u"Niveaux", u"5e", u"6e", u"Options"}));
  ASSERT_EQ(messages.Messages->Vus.size(), 1u) << "the two failures told together";
  const TMessagesVus::TVu& vu = messages.Messages->Vus[0];
  EXPECT_EQ(vu.Texte.rfind(u"2 modification(s) des familles n'ont pas pu être enregistrées :\r\n", 0), 0u)
      << ChaineVersUtf8(vu.Texte);
  EXPECT_EQ(vu.Titre, u"Modification impossible !");
  EXPECT_EQ(F.SousFamillesDe(U1), (std::vector<uint32_t>{S6, Latin}));
  ASSERT_TRUE(image);
  // The sub-family lines take the small check pictures: none missing.
  EXPECT_EQ(absentes, std::vector<String>{});
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "SelecFamillesBU.png"));
}

} // namespace QuorlinTest::SelecFamillesBUTest
