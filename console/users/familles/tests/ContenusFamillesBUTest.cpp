// The family and sub-family lists over a user base whose services are the
// controller's own: their order and texts, names typed in place, creations
// and renames sent to the services, the deletion questions (only the free
// sub-families sent) and how refusals are shown.
#include "console/users/familles/ContenusFamillesBU.h"

#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/tests/EssaiContenuTypee.h"
#include "console/users/familles/tests/FamillesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ContenusFamillesBUTest {

using namespace Quorlin;
using namespace EssaiServicesBaseUTI;
using FamillesEssai::TBaseFamillesEssai;
using O = TypeOptionListeSelec;
using ME = TypeModeEditionSelec;
using G = TypeGenreFamilleBU;

// The lists' contents are tested one at a time on the fixture's list.
template <class TContenu> class TEssaiFamilles : public TEssaiContenuTypee<TContenu> {
protected:
  // Families are of users unless told otherwise, the genre the list itself gives to those it
  // creates.
  uint32_t Famille(const String& ANom, TypeGenresFamillesBU AGenres = {G::GFBU_Utilisateur}) {
    return F.Famille(ANom, AGenres);
  }
  uint32_t SousFamille(const String& ANom, uint32_t AFamille) { return F.SousFamille(ANom, AFamille); }
  void Relier(uint32_t AUtilisateur, uint32_t ASousFamille) { F.Relier(AUtilisateur, ASousFamille); }
  // Reads the texts through the content, rank by rank, so order, row count and cell texts are all
  // checked in one comparison.
  std::vector<String> Colonne(int32_t ACol) {
    std::vector<String> r;
    for (int32_t e = 0; e < this->FContenu->GetTableAff()->NombreRangs(); ++e)
      r.push_back(this->FContenu->GetTexteCellule(this->FListe, ACol, e));
    return r;
  }
  // Types ATexte into column 0 of the row at ARang (-1: the creation row).
  bool Taper(int32_t ARang, const String& ATexte, ME AMode = ME::cEditSelecCellule) {
    // The script must be in place before Editer, because the typing happens while Editer is
    // running: it fills the field and presses Return, and Editer's result tells whether the text
    // was accepted.
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SetText(ATexte);
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    int32_t rang = ARang;
    return this->FContenu->Editer(this->FListe, AMode, 0, rang);
  }
  void Selectionner(const std::vector<int32_t>& ARangs) {
    this->FListe->SetSelection(ARangs, {});
  }

  // Declared before B and FGestion, which are references into it: members are initialised in
  // declaration order.
  TBaseFamillesEssai F;
  TServicesBaseUTIOuverte& B = F.B;
  TRef<FamillesEssai::TGestionBaseEssai>& FGestion = F.Gestion;
  TMessagesInstalles FMessages;
  const TypeOptionsListeSelec FOptions{O::cSelecAvecMultiSelection, O::cSelecAvecLigneNouveau,
                                       O::cSelecEditableDoubleClic, O::cSelecSupprAvecInfoFantome};
};

class ListeFamilles : public TEssaiFamilles<TContenuFamillesBU> {
protected:
  void Ouvrir() {
    // The content takes ownership of the table, so nothing here deletes it. Create the families
    // before calling this: Remplir reads the rows from the base at this point.
    auto* table = new TTableAffFamillesBU(FGestion.Get());
    FContenu = std::make_unique<TContenuFamillesBU>(table, FGestion.Get());
    table->Remplir();
    // Two columns, where the form shows only the name, so that the genres' text is covered too.
    FListe->DefinirColonnes({0, 1}, {100, 100}, {});
    Lier(FOptions);
  }
};

class ListeSousFamilles : public TEssaiFamilles<TContenuSousFamillesBU> {
protected:
  void Ouvrir(uint32_t AFamille) {
    auto* table = new TTableAffSousFamillesBU(FGestion.Get());
    FContenu = std::make_unique<TContenuSousFamillesBU>(table, FGestion.Get());
    table->Remplir(AFamille);
    FListe->DefinirColonnes({0}, {100}, {});
    Lier(FOptions + TypeOptionsListeSelec{O::cSelecItererCreation});
  }
};

TEST(TexteGenresFamilles, LibellesTriesEtJoints) {
  EXPECT_EQ(TexteGenresFamilles({}), u"");
  EXPECT_EQ(TexteGenresFamilles({G::GFBU_Utilisateur}), u"Utilisateurs");
  // The genres are given in the reverse of the expected text, which shows that the labels are
  // sorted: "Profils" comes before "Utilisateurs".
  EXPECT_EQ(TexteGenresFamilles({G::GFBU_Utilisateur, G::GFBU_GroupeUtilisateurs}),
            u"Profils d'utilisation, Utilisateurs");
}

TEST_F(ListeFamilles, OrdreParNomPuisNumeroQuelQueSoitLeTri) {
  Famille(u"beta");
  Famille(u"Gamma", {G::GFBU_Utilisateur, G::GFBU_GroupeUtilisateurs});
  Ouvrir();
  // A plain comparison of character codes would put "Gamma" first, since capitals precede small
  // letters; the expected order sets letter case aside.
  EXPECT_EQ(Colonne(0), (std::vector<String>{u"beta", u"Gamma"}));
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"Utilisateurs", u"Profils d'utilisation, Utilisateurs"}));
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 0, {}), u"Libellé");
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 1, {}), u"Genres");
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 2, {}), u"");

  // Names equal but for letter case (the base keeps one of them; rows of
  // another copy may hold both) go by number, whatever the sort column.
  TTableAffFamillesBU* table = FContenu->GetTableAffFamilles();
  // Rows go straight into the table, in the order 3, 5, 4. "alpha" (4) must come before "Alpha"
  // (5): the names tie, so the number decides, whereas a comparison of character codes would place
  // "Alpha" first.
  table->Table().Vider();
  for (auto [numero, nom] : {std::pair<uint32_t, String>{3, u"beta"}, {5, u"Alpha"}, {4, u"alpha"}}) {
    TypeAffFamilleBU ligne;
    ligne.NumeroFamille = numero;
    ligne.Nom = nom;
    table->Table().Ajouter(ligne);
  }
  for (int32_t colonne : {0, 1}) {
    FContenu->Trier(FListe, colonne, 0);
    FListe->Actualiser(true);
    EXPECT_EQ(Colonne(0), (std::vector<String>{u"alpha", u"Alpha", u"beta"}));
  }
}

TEST_F(ListeFamilles, NomsTapesCreationsEtRenommages) {
  Famille(u"Niveaux");
  Ouvrir();
  struct TCas {
    const char* Nom;
    int32_t Rang;
    ME Mode;
    String Texte;
    bool Accepte;
    std::vector<String> Familles;
  };
  // The cases build on each other: each starts from the families the previous one left, and its
  // last field lists all the names expected afterwards. Row 0 is "Niveaux" in both renames, so the
  // last case turns it into "Classes" and leaves "Options" alone.
  const TCas cas[] = {
      {"blancs seuls en création", -1, ME::cEditSelecNouveau, u"   ", false, {u"Niveaux"}},
      {"création, blancs retirés", -1, ME::cEditSelecNouveau, u"  Options ", true, {u"Niveaux", u"Options"}},
      {"renommage en blancs", 0, ME::cEditSelecCellule, u"  ", false, {u"Niveaux", u"Options"}},
      {"renommage", 0, ME::cEditSelecCellule, u" Classes", true, {u"Classes", u"Options"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    if (c.Mode == ME::cEditSelecNouveau) {
      // A creation is framed by the start of validation and its outcome, which the test reports
      // itself because it calls Editer directly.
      FContenu->SurEtatValidation(FListe, TypeEtatValidation::cValidationDebut);
      const bool accepte = Taper(c.Rang, c.Texte, c.Mode);
      EXPECT_EQ(accepte, c.Accepte);
      FContenu->SurEtatValidation(FListe, accepte ? TypeEtatValidation::cValidationOk
                                                  : TypeEtatValidation::cValidationAbort);
    } else {
      EXPECT_EQ(Taper(c.Rang, c.Texte, c.Mode), c.Accepte);
    }
    std::vector<String> noms;
    for (uint32_t f : B.Base()->FamilleBU()->GetNumeros()) noms.push_back(B.Base()->FamilleBU()->Get(f).Nom);
    // Sorted so that the comparison does not depend on the order GetNumeros returns.
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, c.Familles);
    FListe->Actualiser(true);
    EXPECT_EQ(Colonne(0), c.Familles);
  }
  // Created from this list, a family is one of users.
  const uint32_t options = B.Base()->FamilleBU()->NumeroParNom(u"Options");
  EXPECT_EQ(B.Base()->FamilleBU()->Get(options).GenresFamilles, TypeGenresFamillesBU{G::GFBU_Utilisateur});
  // A list without the double click option opens no input.
  FListe->SetContenu(FContenu.get(), {O::cSelecAvecLigneNouveau});
  EXPECT_FALSE(Taper(0, u"Autre"));
}

TEST_F(ListeFamilles, RefusDoublonEtAutresRefus) {
  Famille(u"Niveaux");
  Ouvrir();
  TypeAffFamilleBU ligne;
  ligne.Nom = u"Niveaux";
  uint32_t numero = 0;
  try {
    // The name is taken, so the service's refusal is thrown here and handed to TraiterException
    // with context 2, which gives the creation title; context 0 in the cases below gives the
    // modification title.
    FContenu->AjouterLigneTable(ligne, numero);
    ADD_FAILURE() << "a name already used";
  } catch (const std::exception& E) {
    EXPECT_TRUE(FContenu->TraiterException(2, E));
  }
  struct TCas {
    int32_t Contexte;
    const std::exception* Erreur;
    String Texte;
    String Titre;
  };
  const Exception autre(u"Le contrôleur ne répond pas");
  const EResultatAnnulation annulation;
  // The text this exception carries, "index", must not reach the user: the expected message is the
  // fixed one for duplicates.
  const EExceptionModificationImpossible doublon(u"index");
  const TCas cas[] = {
      {0, &doublon, u"Cette donnée existe déjà !", u"Modification impossible !"},
      {2, &autre, u"Le contrôleur ne répond pas", u"Création impossible !"},
      {0, &annulation, u"", u""},
  };
  for (const TCas& c : cas) {
    EXPECT_TRUE(FContenu->TraiterException(c.Contexte, *c.Erreur));
  }
  // One message comes from the refused creation above and two from the cases; the loop below is
  // shifted by one for that reason, and stops before the cancellation.
  ASSERT_EQ(FMessages.Messages->Vus.size(), 3u) << "the cancellation shows nothing";
  EXPECT_EQ(FMessages.Messages->Vus[0].Texte, u"Cette donnée existe déjà !");
  EXPECT_EQ(FMessages.Messages->Vus[0].Titre, u"Création impossible !");
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(FMessages.Messages->Vus[i + 1].Texte, cas[i].Texte);
    EXPECT_EQ(FMessages.Messages->Vus[i + 1].Titre, cas[i].Titre);
  }
  EXPECT_EQ(B.Base()->FamilleBU()->NbArticles(), 1);
}

TEST_F(ListeFamilles, SuppressionDemandeSelonLesFamillesUtilisees) {
  // Three situations: A has a sub-family with a relation, B has no sub-family, C has one that
  // nobody uses. Only A counts as used, hence "1 famille sur 3" below.
  const uint32_t a = Famille(u"A"), b = Famille(u"B"), c = Famille(u"C");
  const uint32_t u1 = B.NouvelUtilisateur(u"u1");
  Relier(u1, SousFamille(u"a1", a));
  SousFamille(u"c1", c);
  (void)b;
  Ouvrir();
  String nom;
  // Ranks follow name order, so 1 is B. One element gives its name as the text; several give an
  // empty one.
  Selectionner({1});
  EXPECT_TRUE(FContenu->AutoriserSuppression(FListe, {1}, nom));
  EXPECT_EQ(nom, u"B");
  Selectionner({0, 1, 2});
  EXPECT_TRUE(FContenu->AutoriserSuppression(FListe, {0, 1, 2}, nom));
  EXPECT_EQ(nom, u"");

  // No: nothing sent, the list reloaded all the same.
  FMessages.Messages->Reponses = {KReponseNon};
  // False with either answer: the method deals with the deletion itself, so its result does not
  // tell what the user chose.
  EXPECT_FALSE(FContenu->ConfirmerSuppression(FListe, {0, 1, 2}));
  EXPECT_EQ(FMessages.Messages->Textes(),
            std::vector<String>{u"1 famille sur 3 est utilisée\r\nConfirmez-vous sa suppression ainsi que celle de "
                                u"toutes les références à ses rubriques ?"});
  EXPECT_EQ(B.Base()->FamilleBU()->NbArticles(), 3);
  // Yes: all three, the used one with its sub-families and relations.
  FMessages.Messages->Vus.clear();
  FMessages.Messages->Reponses = {KReponseOui};
  Selectionner({0, 1, 2});
  EXPECT_FALSE(FContenu->ConfirmerSuppression(FListe, {0, 1, 2}));
  EXPECT_EQ(B.Base()->FamilleBU()->NbArticles(), 0);
  // Deleting A must also take its relation with u1, although only families were selected.
  EXPECT_EQ(B.Base()->RelationFamilleBU()->NbArticles(), 0);
  EXPECT_TRUE(Colonne(0).empty());
}

TEST_F(ListeSousFamilles, SeulesLesRubriquesLibresSontEnvoyees) {
  const uint32_t f = Famille(u"Niveaux");
  // Created in the reverse of name order, so the row order expected below cannot come from the
  // order of creation.
  const uint32_t s6 = SousFamille(u"6e", f), s5 = SousFamille(u"5e", f), s4 = SousFamille(u"4e", f);
  // Belongs to another family, so it must not show up among the rows of f.
  SousFamille(u"Autre", Famille(u"Options"));
  const uint32_t u1 = B.NouvelUtilisateur(u"u1"), u2 = B.NouvelUtilisateur(u"u2");
  Relier(u1, s6);
  Relier(u2, s4);
  Ouvrir(f);
  EXPECT_EQ(Colonne(0), (std::vector<String>{u"4e", u"5e", u"6e"}));
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 0, {}), u"Rubriques");

  // One used: refused outright.
  Selectionner({0});
  // Rank 0 is "4e", which u2 belongs to. No answer is prepared, since this refusal asks no
  // question.
  EXPECT_FALSE(FContenu->ConfirmerSuppression(FListe, {0}));
  EXPECT_EQ(FMessages.Messages->Textes(), std::vector<String>{u"La rubrique sélectionnée est utilisée"});
  EXPECT_EQ(FMessages.Messages->Vus[0].Titre, u"Suppression impossible !");
  // Three of which two used: the count asked, only the free one sent.
  FMessages.Messages->Vus.clear();
  FMessages.Messages->Reponses = {KReponseOui};
  Selectionner({0, 1, 2});
  // "4e" and "6e" have a relation, "5e" has none: the question counts 2 of 3, and after Yes only
  // s5 disappears.
  EXPECT_FALSE(FContenu->ConfirmerSuppression(FListe, {0, 1, 2}));
  EXPECT_EQ(FMessages.Messages->Textes(),
            std::vector<String>{u"2 rubriques sur 3 sont utilisées et ne peuvent pas être supprimées.\r\nConfirmez "
                                u"vous la suppression des autres rubriques sélectionnées ?"});
  EXPECT_FALSE(B.Base()->SousFamilleBU()->ArticleExiste(s5));
  EXPECT_TRUE(B.Base()->SousFamilleBU()->ArticleExiste(s4));
  EXPECT_TRUE(B.Base()->SousFamilleBU()->ArticleExiste(s6));
  EXPECT_EQ(Colonne(0), (std::vector<String>{u"4e", u"6e"}));

  // A new sub-family goes into the table's family.
  FContenu->SurEtatValidation(FListe, TypeEtatValidation::cValidationDebut);
  // Typed with blanks around it, yet looked up below as "3e" within f: the trimming and the family
  // are both checked.
  ASSERT_TRUE(Taper(-1, u" 3e ", ME::cEditSelecNouveau));
  FContenu->SurEtatValidation(FListe, TypeEtatValidation::cValidationOk);
  const uint32_t s3 = B.Base()->SousFamilleBU()->NumeroParFamilleEtNom(f, u"3e");
  ASSERT_NE(s3, 0u);
  FListe->Actualiser(true);
  EXPECT_EQ(Colonne(0), (std::vector<String>{u"3e", u"4e", u"6e"}));
}

} // namespace QuorlinTest::ContenusFamillesBUTest
