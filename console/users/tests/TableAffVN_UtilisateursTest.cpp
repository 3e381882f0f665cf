// The user list's rows over the console's copy of a controller's base: one
// row per user, or grouped under the sub-families of one family with the
// users in none under "Sans rubrique" (always last), rebuilt from the copy
// as the controller changes it; the stored family choices kept in step
// with the families the copy holds.
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include <gtest/gtest.h>

namespace TableAffVN_UtilisateursTest {

using namespace CopieBaseUTIEssai;
using namespace TableAffUtilisateursEssai;
using Lignes = std::vector<std::string>;

constexpr int32_t ColonneLogin = 1;
constexpr int32_t ColonneMotDePasse = 6;

class TableAffUtilisateurs : public ::testing::Test, public TCopieEssai {
protected:
  void SetUp() override {
    Preparer();
    Charger();
  }

  // Committed by the controller, then followed by the copy; numbers of the
  // copy's tables.
  template <class F> uint32_t Valider(F AModification) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    const uint32_t n = AModification(base);
    t->Valider();
    Liaison.PomperTout();
    return n;
  }
  uint32_t Famille(const String& ANom, TypeGenresFamillesBU AGenres = {TypeGenreFamilleBU::GFBU_Utilisateur}) {
    const uint32_t n = Valider([&](TBaseXiUTI* ABase) {
      TypeFamilleBU f;
      ABase->FamilleBU()->InitialiserNouvelArticle(&f);
      f.GUID = TGUID::Nouveau();
      f.Nom = ANom;
      f.GenresFamilles = AGenres;
      return ABase->FamilleBU()->IdentParNumero(ABase->FamilleBU()->CreerArticle(f));
    });
    return CopieXi->FamilleBU()->NumeroParIdent(n);
  }
  uint32_t SousFamille(uint32_t AFamille, const String& ANom) {
    const uint32_t identFamille = CopieXi->FamilleBU()->IdentParNumero(AFamille);
    const uint32_t n = Valider([&](TBaseXiUTI* ABase) {
      TypeSousFamilleBU s;
      ABase->SousFamilleBU()->InitialiserNouvelArticle(&s);
      s.GUID = TGUID::Nouveau();
      s.Nom = ANom;
      s.NumeroFamille = ABase->FamilleBU()->NumeroParIdent(identFamille);
      return ABase->SousFamilleBU()->IdentParNumero(ABase->SousFamilleBU()->CreerArticle(s));
    });
    return CopieXi->SousFamilleBU()->NumeroParIdent(n);
  }
  // The user (by the copy's number) put into the sub-family.
  void Mettre(uint32_t AUtilisateur, uint32_t ASousFamille) {
    const uint32_t identUtilisateur = CopieXi->Utilisateur()->IdentParNumero(AUtilisateur);
    const uint32_t identSousFamille = CopieXi->SousFamilleBU()->IdentParNumero(ASousFamille);
    Valider([&](TBaseXiUTI* ABase) {
      TypeRelationFamilleBU r;
      ABase->RelationFamilleBU()->InitialiserNouvelArticle(&r);
      r.GenreElement = TypeGenreFamilleBU::GFBU_Utilisateur;
      r.NumeroElement = ABase->Utilisateur()->NumeroParIdent(identUtilisateur);
      r.NumeroSousFamille = ABase->SousFamilleBU()->NumeroParIdent(identSousFamille);
      r.NumeroFamille = ABase->SousFamilleBU()->NumeroFamilleDe(r.NumeroSousFamille);
      return ABase->RelationFamilleBU()->CreerArticle(r);
    });
  }
  void Retirer(uint32_t AUtilisateur, uint32_t ASousFamille) {
    const uint32_t identUtilisateur = CopieXi->Utilisateur()->IdentParNumero(AUtilisateur);
    const uint32_t identSousFamille = CopieXi->SousFamilleBU()->IdentParNumero(ASousFamille);
    Valider([&](TBaseXiUTI* ABase) {
      const uint32_t sousFamille = ABase->SousFamilleBU()->NumeroParIdent(identSousFamille);
      const uint32_t relation = ABase->RelationFamilleBU()->NumeroRelation(
          TypeGenreFamilleBU::GFBU_Utilisateur, ABase->Utilisateur()->NumeroParIdent(identUtilisateur),
          ABase->SousFamilleBU()->NumeroFamilleDe(sousFamille), sousFamille);
      ABase->RelationFamilleBU()->SupprimerArticle(relation);
      return 0u;
    });
  }
  void SupprimerFamille(uint32_t AFamille) {
    const uint32_t ident = CopieXi->FamilleBU()->IdentParNumero(AFamille);
    Valider([&](TBaseXiUTI* ABase) {
      ABase->FamilleBU()->SupprimerArticle(ABase->FamilleBU()->NumeroParIdent(ident));
      return 0u;
    });
  }
  uint32_t Utilisateur(const String& ALogin, const String& ANom) {
    return CopieXi->Utilisateur()->NumeroParIdent(AjouterUtilisateur(ALogin, ANom));
  }
  size_t NombreUtilisateurs() { return CopieXi->Utilisateur()->GetNumeros().size(); }
  std::string LoginSuperviseur() {
    const uint32_t n = CopieXi->Utilisateur()->GetNumeroUtilisateurInitial();
    return n ? U8(CopieXi->Utilisateur()->GetLogin(n).GetEnClair()) : std::string();
  }

  // The stored choices say what the list screen passes.
  void Grouper(uint32_t AFamille) {
    Params->AvecCumul = true;
    Params->Cumul = AFamille;
    Params->Courante = AFamille;
  }

  TRef<TGestionCopieEssai> GestionCopie{Nouveau<TGestionCopieEssai>(nullptr)};
  TRef<TParamsAffEssai> Params{Nouveau<TParamsAffEssai>()};
};

TEST_F(TableAffUtilisateurs, GroupeeParSousFamillesUnUtilisateurSousChacuneDesSiennesEtLesAutresEnDernier) {
  GestionCopie->Base = CopieXi;
  const uint32_t sports = Famille(u"Sports");
  const uint32_t tennis = SousFamille(sports, u"Tennis");
  const uint32_t athletisme = SousFamille(sports, u"Athlétisme");
  const uint32_t a = Utilisateur(u"alice", u"Arnaud");
  const uint32_t b = Utilisateur(u"bruno", u"Berger");
  Utilisateur(u"chloe", u"Caron");
  Mettre(a, tennis);
  Mettre(a, athletisme);
  Mettre(b, tennis);
  // The users in no sport, the base's own included.
  Lignes sansSport = {"chloe"};
  if (!LoginSuperviseur().empty()) sansSport.push_back(LoginSuperviseur());
  std::sort(sansSport.begin(), sansSport.end());

  Grouper(sports);
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  table.Reconstruire(true, sports, sports);
  DeployerEtAfficher(table);
  Lignes attendues = {"Athlétisme (1)", "  alice", "Tennis (2)", "  alice", "  bruno",
                      "Sans rubrique (" + std::to_string(sansSport.size()) + ")"};
  for (const std::string& login : sansSport) attendues.push_back("  " + login);
  EXPECT_EQ(TextesAffiches(table, ColonneLogin), attendues);
  const std::vector<uint32_t> lignesAlice = table.LignesUtilisateur(a);
  ASSERT_EQ(lignesAlice.size(), 2u);
  EXPECT_NE(table.Table().Donnees(lignesAlice[0]).FChampParente, table.Table().Donnees(lignesAlice[1]).FChampParente);
  // A reference set on a line takes the user's first rubric as shown.
  TypeAffUtilisateur reference;
  table.SetRef(reference, a);
  EXPECT_EQ(reference.NumeroUtilisateur, a);
  EXPECT_EQ(reference.NumeroRubrique, athletisme);
  EXPECT_EQ(table.GetRef(reference), a);
  // Rubric rows: the users in none never ask the families for a name.
  TypeAffUtilisateur sans;
  sans.InitLigneCumul(nullptr, table.RubriquesDeployees, 0);
  EXPECT_EQ(sans.StrCumul, u"Sans rubrique");
  EXPECT_TRUE(sans.FDeployee);
  TypeAffUtilisateur cumul;
  cumul.InitLigneCumul(CopieXi->RequetesVisuFamilleBU(), TypeEnsemble<uint32_t>{}, tennis);
  EXPECT_EQ(cumul.StrCumul, u"Tennis");
  EXPECT_FALSE(cumul.FDeployee);
  EXPECT_TRUE(cumul.EstRubrique());

  // Users in no sport until there are three: the label follows its rows.
  for (const char16_t* login : {u"david", u"emma"})
    if (sansSport.size() < 3) {
      Utilisateur(login, login);
      sansSport.push_back(U8(login));
    }
  table.Reconstruire(true, sports, sports);
  DeployerEtAfficher(table);
  EXPECT_EQ(TextesAffiches(table, ColonneLogin)[5], "Sans rubrique (3)");

  // Ungrouped: one row per user, none under a rubric.
  Params->AvecCumul = false;
  table.Reconstruire(false, sports, sports);
  table.ActualiserAffichage();
  EXPECT_EQ(table.Table().NbArticles(), NombreUtilisateurs());
  for (uint32_t n : table.Table().GetNumeros()) {
    const TypeAffUtilisateur& ligne = table.Table().Donnees(n);
    EXPECT_FALSE(ligne.EstRubrique());
    EXPECT_EQ(ligne.NumeroRubrique, 0u);
    EXPECT_EQ(ligne.FChampParente, 0u);
  }
  EXPECT_EQ(table.NombreRangs(), int32_t(NombreUtilisateurs()));
}

TEST_F(TableAffUtilisateurs, UneDerniereSousFamilleRetireeLaLigneVaSansRubriqueEtLaRubriqueViderPart) {
  GestionCopie->Base = CopieXi;
  const uint32_t sports = Famille(u"Sports");
  const uint32_t voile = SousFamille(sports, u"Voile");
  const uint32_t tennis = SousFamille(sports, u"Tennis");
  const uint32_t a = Utilisateur(u"alice", u"Arnaud");
  const uint32_t b = Utilisateur(u"bruno", u"Berger");
  Mettre(a, voile);
  Mettre(b, tennis);
  Grouper(sports);
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  table.Reconstruire(true, sports, sports);
  ASSERT_NE(table.NumeroLigneRubrique(voile), 0u);

  Retirer(a, voile);
  table.Reconstruire(true, sports, sports);
  EXPECT_EQ(table.NumeroLigneRubrique(voile), 0u);
  const std::vector<uint32_t> lignes = table.LignesUtilisateur(a);
  ASSERT_EQ(lignes.size(), 1u);
  const TypeAffUtilisateur& ligne = table.Table().Donnees(lignes[0]);
  EXPECT_EQ(ligne.NumeroRubrique, 0u);
  EXPECT_EQ(ligne.FChampParente, table.NumeroLigneRubrique(0));
  EXPECT_NE(table.NumeroLigneRubrique(tennis), 0u);
}

TEST_F(TableAffUtilisateurs, UnUtilisateurSupprimeParLeControleurPerdSesLignesAuRebuild) {
  GestionCopie->Base = CopieXi;
  const uint32_t sports = Famille(u"Sports");
  const uint32_t voile = SousFamille(sports, u"Voile");
  const uint32_t a = Utilisateur(u"alice", u"Arnaud");
  Mettre(a, voile);
  Grouper(sports);
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  table.Reconstruire(true, sports, sports);
  ASSERT_NE(table.NumeroLigneRubrique(voile), 0u);
  const uint32_t ident = CopieXi->Utilisateur()->IdentParNumero(a);
  Valider([&](TBaseXiUTI* ABase) {
    const uint32_t n = ABase->Utilisateur()->NumeroParIdent(ident);
    for (uint32_t r : ABase->RelationFamilleBU()->NumerosParElement(n, TypeGenreFamilleBU::GFBU_Utilisateur))
      ABase->RelationFamilleBU()->SupprimerArticle(r);
    ABase->Utilisateur()->SupprimerArticle(n);
    return 0u;
  });
  ASSERT_FALSE(CopieXi->Utilisateur()->ArticleExiste(a));
  EXPECT_NO_THROW(table.Reconstruire(true, sports, sports));
  EXPECT_TRUE(table.LignesUtilisateur(a).empty());
  EXPECT_EQ(table.NumeroLigneRubrique(voile), 0u);
}

// Folding through the list's interfaceur, as the grid does: the rubric's
// users are hidden, and it stays folded across rebuilds, even one that
// empties the table.
TEST_F(TableAffUtilisateurs, UneRubriqueReplieeLeResteEtCacheSesUtilisateurs) {
  GestionCopie->Base = CopieXi;
  const uint32_t sports = Famille(u"Sports");
  const uint32_t voile = SousFamille(sports, u"Voile");
  const uint32_t tennis = SousFamille(sports, u"Tennis");
  Mettre(Utilisateur(u"alice", u"Arnaud"), voile);
  Mettre(Utilisateur(u"bruno", u"Berger"), voile);
  Mettre(Utilisateur(u"chloe", u"Caron"), tennis);
  Grouper(sports);
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  table.Reconstruire(true, sports, sports);
  DeployerEtAfficher(table);
  const int32_t tout = table.NombreRangs();
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  table.Table().GetInterfaceurListe()->DeployerArticle(table.NumeroLigneRubrique(voile), false, option, numeros);
  EXPECT_FALSE(table.RubriquesDeployees.Contient(voile));
  EXPECT_TRUE(table.RubriquesDeployees.Contient(tennis));
  const auto voileRepliee = [&] {
    table.ActualiserAffichage();
    const Lignes lignes = TextesAffiches(table, ColonneLogin);
    return std::find(lignes.begin(), lignes.end(), "  alice") == lignes.end() &&
           std::find(lignes.begin(), lignes.end(), "  chloe") != lignes.end() && table.NombreRangs() == tout - 2;
  };
  EXPECT_TRUE(voileRepliee());
  table.Reconstruire(true, sports, sports);
  EXPECT_TRUE(voileRepliee());
  Params->AvecCumul = false;
  table.Reconstruire(false, sports, sports);
  Params->AvecCumul = true;
  table.Reconstruire(true, sports, sports);
  EXPECT_TRUE(voileRepliee());
}

TEST_F(TableAffUtilisateurs, ChoixDeFamillesStockesSuiventLesFamillesDeLaCopie) {
  GestionCopie->Base = CopieXi;
  const uint32_t zoologie = Famille(u"Zoologie");
  const uint32_t groupes = Famille(u"Des groupes", {TypeGenreFamilleBU::GFBU_GroupeUtilisateurs});
  const uint32_t arts = Famille(u"Arts");
  const uint32_t disparue = Famille(u"Disparue");
  Params->Courante = disparue;
  Params->Cumul = disparue;
  Params->AvecCumul = true;
  SupprimerFamille(disparue);

  // A deleted current family: the first of the users' families by name,
  // stored; a deleted grouping family: the same, not stored.
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  table.ActualiserFamilles();
  EXPECT_EQ(table.FamilleCourante, arts);
  EXPECT_EQ(table.FamilleRubriques, arts);
  EXPECT_TRUE(table.AvecRubriques);
  EXPECT_EQ(Params->Ecrits, std::vector<std::string>{"courante " + std::to_string(arts)});
  // Stored families that exist are taken.
  Params->Courante = zoologie;
  Params->Cumul = zoologie;
  Params->Ecrits.clear();
  table.ActualiserFamilles();
  EXPECT_EQ(table.FamilleCourante, zoologie);
  EXPECT_EQ(table.FamilleRubriques, zoologie);
  EXPECT_TRUE(Params->Ecrits.empty());

  // No family of users left: the grouping is switched off and stored so.
  SupprimerFamille(zoologie);
  SupprimerFamille(arts);
  Params->Ecrits.clear();
  table.ActualiserFamilles();
  EXPECT_FALSE(table.AvecRubriques);
  EXPECT_EQ(table.FamilleRubriques, 0u);
  EXPECT_EQ(Params->Ecrits, (std::vector<std::string>{"non groupée", "cumul 0"}));
  EXPECT_TRUE(CopieXi->FamilleBU()->ArticleExiste(groupes));
}

// The stored grouping wins over what the screen passes; the rows are
// rebuilt for the grouping they end up with, never left half of each.
TEST_F(TableAffUtilisateurs, LeGroupementStockePrimeEtLesLignesLeSuivent) {
  GestionCopie->Base = CopieXi;
  const uint32_t sports = Famille(u"Sports");
  const uint32_t voile = SousFamille(sports, u"Voile");
  Mettre(Utilisateur(u"alice", u"Arnaud"), voile);
  Utilisateur(u"bruno", u"Berger");
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  const auto sousRubriques = [&] {
    size_t n = 0;
    for (uint32_t a : table.Table().GetNumeros()) {
      const TypeAffUtilisateur& ligne = table.Table().Donnees(a);
      if (!ligne.EstRubrique()) n += table.Table().Donnees(ligne.FChampParente ? ligne.FChampParente : a).EstRubrique();
    }
    return n;
  };
  table.Reconstruire(false, 0, 0);
  ASSERT_EQ(sousRubriques(), 0u);
  Grouper(sports);
  table.Reconstruire(false, 0, 0);
  EXPECT_TRUE(table.AvecRubriques);
  EXPECT_EQ(sousRubriques(), NombreUtilisateurs());
  EXPECT_NE(table.NumeroLigneRubrique(voile), 0u);
  Params->AvecCumul = false;
  table.Reconstruire(true, sports, sports);
  EXPECT_FALSE(table.AvecRubriques);
  EXPECT_EQ(sousRubriques(), 0u);
  EXPECT_EQ(table.NumeroLigneRubrique(0), 0u);
}

TEST_F(TableAffUtilisateurs, TrieeParLeMotDePasseElleSuitLesLogins) {
  GestionCopie->Base = CopieXi;
  // Names and logins in opposite orders.
  Utilisateur(u"Zoe", u"Abel");
  Utilisateur(u"marc", u"Bernard");
  Utilisateur(u"anne", u"Zidane");
  TTableAffUtilisateur table(GestionCopie.Get(), nullptr, ColonneMotDePasse);
  table.Reconstruire(false, 0, 0);
  table.ActualiserAffichage();
  Lignes logins = TextesAffiches(table, ColonneLogin);
  std::erase(logins, LoginSuperviseur());
  EXPECT_EQ(logins, (Lignes{"anne", "marc", "Zoe"}));
}

// The list's texts in a person's order: numbers by their value, French
// letters with case and accents aside; texts alike so ordered by their
// accents, so that no two different texts compare equal but by case.
TEST(OrdreTextesListeUtilisateurs, NaturelEnFrancais) {
  struct TCas {
    const char16_t* Avant;
    const char16_t* Apres;
  };
  const TCas avant[] = {
      {u"eleve2", u"eleve10"},
      {u"eleve9", u"eleve10"},
      {u"eleve10", u"eleve100"},
      {u"login5", u"login10"},
      {u"Classe 2", u"Classe 10"},
      {u"2de", u"10e"},
      // Case and accents aside: the letters decide first.
      {u"Élève3", u"eleve4"},
      {u"eleve3", u"ÉLÈVE4"},
      {u"émilie", u"Fabien"},
      {u"Zoé", u"zoey"},
      {u"Çà", u"cb"},
      // Alike but for accents: the plain letter first.
      {u"eleve", u"élève"},
      {u"cote", u"côte"},
      {u"", u"a"},
      {u"", u"0"},
  };
  for (const TCas& c : avant) {
    EXPECT_LT(ComparerTextesListeUtilisateurs(c.Avant, c.Apres), 0) << U8(c.Avant) << " < " << U8(c.Apres);
    EXPECT_GT(ComparerTextesListeUtilisateurs(c.Apres, c.Avant), 0) << U8(c.Apres) << " > " << U8(c.Avant);
  }
  for (const auto& [a, b] : {std::pair{u"eleve2", u"ELEVE2"}, {u"Durand", u"durand"}, {u"", u""}})
    EXPECT_EQ(ComparerTextesListeUtilisateurs(a, b), 0) << U8(a) << " = " << U8(b);
}

// Sorted by login, by name, then the other way: the pupils' numbers in
// their order, the accented names among the others.
TEST_F(TableAffUtilisateurs, LesTextesSeTrientCommeUnePersonneLesRange) {
  GestionCopie->Base = CopieXi;
  for (const auto& [login, nom] : {std::pair{u"eleve10", u"Élève10"}, {u"eleve2", u"eleve2"}, {u"Eleve1", u"ÉLÈVE1"},
                                   {u"eleve21", u"Emile"}, {u"eleve3", u"Dupont"}})
    Utilisateur(login, nom);
  TTableAffUtilisateur table(GestionCopie.Get(), nullptr, ColonneLogin);
  table.Reconstruire(false, 0, 0);
  table.ActualiserAffichage();
  Lignes logins = TextesAffiches(table, ColonneLogin);
  std::erase(logins, LoginSuperviseur());
  EXPECT_EQ(logins, (Lignes{"Eleve1", "eleve2", "eleve3", "eleve10", "eleve21"}));
  const int32_t parNom[] = {2};
  table.DefinirColonnesTri(parNom, true);
  Lignes noms = TextesAffiches(table, 2);
  // The supervisor's row aside.
  std::erase_if(noms, [](const std::string& N) {
    for (const char* nom : {"Dupont", "ÉLÈVE1", "eleve2", "Élève10", "Emile"})
      if (N == nom) return false;
    return true;
  });
  EXPECT_EQ(noms, (Lignes{"Dupont", "ÉLÈVE1", "eleve2", "Élève10", "Emile"}));
}

TEST_F(TableAffUtilisateurs, LesIdentifiantsDesSourcesSontCeuxDeChaqueUtilisateur) {
  GestionCopie->Base = CopieXi;
  const uint32_t a = Utilisateur(u"alice", u"Arnaud");
  const uint32_t b = Utilisateur(u"bruno", u"Berger");
  const uint32_t identAlice = CopieXi->Utilisateur()->IdentParNumero(a);
  for (const auto& [source, texte] : {std::pair{TypeSrcIdentifiant::SI_LDap, u"a.ldap"},
                                      {TypeSrcIdentifiant::SI_Cas, u"a.cas"}, {TypeSrcIdentifiant::SI_Saml, u"a.saml"}})
    Valider([&, source = source, texte = texte](TBaseXiUTI* ABase) {
      TypeIdSourceIdentifiant id;
      ABase->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
      id.NumeroUtilisateur = ABase->Utilisateur()->NumeroParIdent(identAlice);
      id.SourceIdentifiant = source;
      id.Identifiant = TypeLoginOffusque::Create(texte);
      return ABase->IdSourceIdentifiant()->CreerArticle(id);
    });
  TTableAffUtilisateur table(GestionCopie.Get(), nullptr, ColonneLogin);
  const auto identifiants = [&](uint32_t AUtilisateur) {
    const TypeAffUtilisateur& l = table.Table().Donnees(table.LignesUtilisateur(AUtilisateur).at(0));
    return U8(l.IdentifiantLdap + u"|" + l.IdentifiantCas + u"|" + l.IdentifiantWsFed + u"|" + l.IdentifiantSaml);
  };
  // Built from empty, then over the rows it holds.
  for (int passe = 0; passe < 2; ++passe) {
    table.Reconstruire(false, 0, 0);
    EXPECT_EQ(identifiants(a), "a.ldap|a.cas||a.saml") << passe;
    EXPECT_EQ(identifiants(b), "|||") << passe;
  }
  TypeAffUtilisateur ligne;
  ligne.NumeroUtilisateur = a;
  ligne.MAJUtilisateur(CopieXi->Utilisateur(), CopieXi->IdSourceIdentifiant());
  EXPECT_EQ(ligne.IdentifiantLdap, u"a.ldap");
  EXPECT_EQ(ligne.LoginUtilisateur, u"alice");
  ligne.NumeroUtilisateur = 9999;
  EXPECT_THROW(ligne.MAJUtilisateur(CopieXi->Utilisateur(), CopieXi->IdSourceIdentifiant()), EExceptionArticleInexistant);
}

TEST_F(TableAffUtilisateurs, LesChampsChiffresSAffichentEtSeTrientEnClair) {
  GestionCopie->Base = CopieXi;
  // Mail addresses against the order of the logins.
  for (auto [login, mail, ville] : {std::tuple{u"alice", u"zz@exemple.fr", u"Rennes"},
                                    {u"bruno", u"aa@exemple.fr", u"Brest"}, {u"chloe", u"mm@exemple.fr", u"Vannes"}}) {
    const uint32_t ident = AjouterUtilisateur(login, login);
    Valider([&, mail = mail, ville = ville](TBaseXiUTI* ABase) {
      const uint32_t n = ABase->Utilisateur()->NumeroParIdent(ident);
      TypeUtilisateur u = ABase->Utilisateur()->Get(n);
      u.Email = ABase->ChiffrerSensible(mail);
      u.Adresse1 = ABase->Chiffrer(ville);
      ABase->Utilisateur()->ModifierArticle(n, u);
      return n;
    });
  }
  TTableAffUtilisateur table(GestionCopie.Get(), nullptr, 7);
  table.Reconstruire(false, 0, 0);
  table.ActualiserAffichage();
  Lignes mails = TextesAffiches(table, 7);
  std::erase(mails, "");
  EXPECT_EQ(mails, (Lignes{"aa@exemple.fr", "mm@exemple.fr", "zz@exemple.fr"}));
  const int32_t colonnes[] = {17};
  table.DefinirColonnesTri(colonnes, true);
  Lignes adresses = TextesAffiches(table, 17);
  std::erase(adresses, "");
  EXPECT_EQ(adresses, (Lignes{"Brest", "Rennes", "Vannes"}));
}

// A row shows the copy's article of its user, as the copy holds it now; an
// edit changes the row's own record only, never the copy's, until the row
// is read from the copy again; a user gone shows an empty record.
TEST_F(TableAffUtilisateurs, UneLigneMontreLArticleDeLaCopieEtUneEditionNeTouchePasLaCopie) {
  GestionCopie->Base = CopieXi;
  const uint32_t ident = AjouterUtilisateur(u"alice", u"Arnaud");
  const uint32_t a = CopieXi->Utilisateur()->NumeroParIdent(ident);
  TTableAffUtilisateur table(GestionCopie.Get(), nullptr, ColonneLogin);
  table.Reconstruire(false, 0, 0);
  table.ActualiserAffichage();
  ASSERT_EQ(table.LignesUtilisateur(a).size(), 1u);
  const uint32_t n = table.LignesUtilisateur(a)[0];
  const auto nomAffiche = [&] {
    String texte;
    table.GetTexteCellule(texte, n, table.Table().Donnees(n), 2);
    return U8(texte);
  };
  EXPECT_EQ(nomAffiche(), "Arnaud");
  Renommer(ident, u"Martin");
  EXPECT_EQ(nomAffiche(), "Martin") << "the copy's article, not a copy of it";

  TypeAffUtilisateur edition = table.Table().Lire(n);
  table.UtilisateurModifiable(edition).Nom = u"Edit";
  TypeAffUtilisateur autre = edition;
  table.UtilisateurModifiable(autre).Nom = u"Autre";
  EXPECT_EQ(table.UtilisateurDe(edition).Nom, u"Edit") << "a row copied holds a record of its own";
  EXPECT_EQ(CopieXi->Utilisateur()->Get(a).Nom, u"Martin");
  EXPECT_EQ(nomAffiche(), "Martin");
  table.Table().Modifier(n, edition);
  EXPECT_EQ(nomAffiche(), "Edit");
  table.Reconstruire(false, 0, 0);
  EXPECT_EQ(nomAffiche(), "Martin") << "read from the copy again";

  Valider([&](TBaseXiUTI* ABase) {
    ABase->Utilisateur()->SupprimerArticle(ABase->Utilisateur()->NumeroParIdent(ident));
    return 0u;
  });
  ASSERT_FALSE(CopieXi->Utilisateur()->ArticleExiste(a));
  EXPECT_EQ(nomAffiche(), "") << "before the rebuild takes the row away";
  EXPECT_TRUE(table.UtilisateurDe(table.Table().Donnees(n)).Nom.empty());
}

TEST_F(TableAffUtilisateurs, SansBaseRienNEstConstruitNiCalcule) {
  AjouterUtilisateur(u"alice", u"Arnaud");
  TTableAffUtilisateur table(GestionCopie.Get(), Params.Get(), ColonneLogin);
  EXPECT_NO_THROW(table.Reconstruire(true, 0, 0));
  EXPECT_EQ(table.Table().NbArticles(), 0u);
  TypeAffUtilisateur ligne;
  ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  EXPECT_FALSE(table.CalculerValeurTri(ligne, 5));
  EXPECT_EQ(ligne.OrdreFctUtilisateur, 0);
}

} // namespace TableAffVN_UtilisateursTest
