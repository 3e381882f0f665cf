// The user list's cells edited in place over the copy of the running
// controller's base: each column's input sent to the controller and the
// row read back from what it stored, the refusals and their messages, the
// supervisor's row, the new line's user, and a typed password found in no
// cell drawn, box, output or file of the controller.
#include "console/users/tests/CommandesUtilisateursEssai.h"

#include "console/users/affichage/SaisieMotDePasseCellule.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/QLSkinListe.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"

#include <functional>

namespace QuorlinTest::EditionUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::CommandesUtilisateursEssai;
using FU = TypeFonctionUtilisateur;

class EditionUtilisateurs : public TEssaiCommandesUtilisateurs {
protected:
  void SetUp() override {
    TEssaiCommandesUtilisateurs::SetUp();
    if (HasFatalFailure()) return;
    Liste = ListeSurContenu(Contenu.get(), Forme);
    std::vector<int32_t> colonnes, largeurs;
    for (int32_t c = 0; c <= 24; ++c) {
      colonnes.push_back(c);
      largeurs.push_back(60);
    }
    Liste->DefinirColonnes(colonnes, largeurs, {});
    Liste->DefinirColonnesEditables(colonnes, {});
    Application->ProcessMessages();
  }
  void TearDown() override {
    if (Forme) Forme->Free();
    TEssaiCommandesUtilisateurs::TearDown();
  }
  int32_t Rang(uint32_t AUtilisateur) {
    const std::vector<uint32_t> lignes = Contenu->Table()->LignesUtilisateur(AUtilisateur);
    return lignes.empty() ? -1 : Contenu->Table()->GetRangDArticle(lignes.front());
  }
  // AAction answers the input that the edit of the user's cell opens; True
  // when the list took the edit.
  bool Editer(uint32_t AUtilisateur, int32_t ACol, const std::function<void()>& AAction) {
    std::optional<TScriptSaisieEnPlace> script;
    if (AAction) script.emplace(std::vector<std::function<void()>>{AAction});
    return Liste->EditerCellule(Rang(AUtilisateur), ACol, {}, true);
  }
  bool Taper(uint32_t AUtilisateur, int32_t ACol, const String& ATexte, String* AProposition = nullptr) {
    return Editer(AUtilisateur, ACol, [ATexte, AProposition] {
      if (AProposition) *AProposition = ChampEnSaisie()->Text();
      ChampEnSaisie()->SetText(ATexte);
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    });
  }
  // The user as the copy holds it, in a row of its own.
  TypeAffUtilisateur Relu(uint32_t AUtilisateur) {
    TypeAffUtilisateur ligne;
    ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
    ligne.NumeroUtilisateur = AUtilisateur;
    ligne.MAJUtilisateur(Base()->Utilisateur(), Base()->IdSourceIdentifiant());
    return ligne;
  }
  // The record a row shows.
  const TypeUtilisateur& U(const TypeAffUtilisateur& ALigne) { return Contenu->Table()->UtilisateurDe(ALigne); }
  String Affiche(uint32_t AUtilisateur, int32_t ACol) { return Contenu->GetTexteCellule(Liste, ACol, Rang(AUtilisateur)); }
  std::vector<String> Textes() {
    std::vector<String> r;
    for (const auto& v : Vus()) r.push_back(v.Texte + (v.Titre.empty() ? u"" : u" | " + v.Titre));
    return r;
  }
  template <class I> TRef<I> Service() { return FCopie->Service<I>(); }
  String Clair(const TypeChaineChiffree& A) { return Base()->Dechiffrer(A); }
  String Telephone(const TypeTelephoneChiffre& ATel) {
    TRef<IFournisseurChiffreurs> c = Base()->GetFournisseurChiffreurs();
    return ATel.GetIndicatif(c.Get()) + u"|" + ATel.GetNumero(c.Get());
  }

  TForm* Forme = nullptr;
  TListeSelec* Liste = nullptr;
};

// One row per column: what is typed or chosen, and what the controller
// stored, read back from the copy; the row shows it.
TEST_F(EditionUtilisateurs, ChaqueColonneEnvoyeeAuControleurEtRelue) {
  uint32_t ville = 0, region = 0, pays = 0;
  Service<IServiceVilleBU>()->Creer(u"Rennes", ville);
  Service<IServiceRegionBU>()->Creer(u"Bretagne", region);
  Service<IServicePaysBU>()->Creer(u"France", u"française", u"FR", pays);
  ASSERT_NE(ville * region * pays, 0u) << FControleur.Sortie();

  uint32_t famille = 0, compta = 0;
  Service<IServiceFamilleBU>()->Creer(u"Services", {TypeGenreFamilleBU::GFBU_Utilisateur}, famille);
  Service<IServiceSousFamilleBU>()->Creer(u"Compta", famille, compta);
  Params->Courante = famille;
  Contenu->Table()->FamilleCourante = famille;
  const auto choisir = [](const String& ANom) { return [ANom] { RepondreChoixParNom(ANom); }; };
  // The family picker's line of the sub-family ticked.
  const auto cocher = [](const String& ANom) {
    return [ANom] {
      RepondreChoix([ANom](TQLSelec* f) {
        for (int32_t e = 0; e < f->Liste()->NombreElements(); ++e)
          if (f->Liste()->Contenu()->GetTexteCellule(f->Liste(), 0, e) == ANom) f->Liste()->BasculerElement(e, 0);
        f->BoutonValider()->Click();
      });
    };
  };
  struct Cas {
    int32_t Col;
    String Saisie;                        // typed, unless Choix
    std::function<void()> Choix;          // a chooser answered
    std::function<String(const TypeAffUtilisateur&)> Stocke;
    String Attendu;
    bool Affiche = true;  // the cell shows the stored text
  };
  const std::vector<Cas> cas = {
      {1, u"alice.m", {}, [this](const TypeAffUtilisateur& L) { return U(L).SecretAuthentification.Login.GetEnClair(); },
       u"alice.m"},
      {2, u"  Martin ", {}, [this](const TypeAffUtilisateur& L) { return U(L).Nom; }, u"Martin"},
      {3, u"Alice", {}, [this](const TypeAffUtilisateur& L) { return U(L).Prenom; }, u"Alice"},
      {4, u"Mme", {}, [this](const TypeAffUtilisateur& L) { return U(L).Civilite; }, u"Mme"},
      {7, u"alice@exemple.fr", {}, [this](const TypeAffUtilisateur& L) { return Base()->DechiffrerSensible(U(L).Email); },
       u"alice@exemple.fr"},
      {9, u"0299001122", {}, [this](const TypeAffUtilisateur& L) { return Telephone(U(L).TelephoneFixe); },
       u"|0299001122", false},
      {8, u"32", {}, [this](const TypeAffUtilisateur& L) { return Telephone(U(L).TelephoneFixe); },
       u"32|0299001122", false},
      // A mobile number without its calling code takes the country's.
      {11, u"0612345678", {}, [this](const TypeAffUtilisateur& L) { return Telephone(U(L).TelephonePortable); },
       u"33|0612345678", false},
      {10, u"39", {}, [this](const TypeAffUtilisateur& L) { return Telephone(U(L).TelephonePortable); },
       u"39|0612345678", false},
      {13, u"alice.cas", {}, [](const TypeAffUtilisateur& L) { return L.IdentifiantCas; }, u"alice.cas"},
      {14, u"alice.wsfed", {}, [](const TypeAffUtilisateur& L) { return L.IdentifiantWsFed; }, u"alice.wsfed"},
      {15, u"alice.saml", {}, [](const TypeAffUtilisateur& L) { return L.IdentifiantSaml; }, u"alice.saml"},
      {17, u"1 rue de la Paix", {}, [this](const TypeAffUtilisateur& L) { return Clair(U(L).Adresse1); },
       u"1 rue de la Paix"},
      {18, u"Bâtiment B", {}, [this](const TypeAffUtilisateur& L) { return Clair(U(L).Adresse2); }, u"Bâtiment B"},
      {19, u"Escalier 3", {}, [this](const TypeAffUtilisateur& L) { return Clair(U(L).Adresse3); }, u"Escalier 3"},
      {20, u"BP 12", {}, [this](const TypeAffUtilisateur& L) { return Clair(U(L).Adresse4); }, u"BP 12"},
      {21, u"35000", {}, [this](const TypeAffUtilisateur& L) { return Clair(U(L).CodePostal); }, u"35000"},
      {5, {}, [] { RepondreChoix([](TQLSelec* f) { f->Liste()->SetElementsSelectionnes({1}); f->BoutonValider()->Click(); }); },
       [this](const TypeAffUtilisateur& L) {
         return String(U(L).FonctionsUtilisateur.Contient(FU::FU_AdminBasePotentiel) &&
                               !U(L).FonctionsUtilisateur.Contient(FU::FU_SuperAdministrateur)
                           ? u"administrateur de base"
                           : u"?");
       },
       u"administrateur de base", false},
      {16, {}, cocher(u"Compta"),
       [this, famille, compta](const TypeAffUtilisateur& L) {
         const std::vector<uint32_t> s = SousFamillesUtilisateur(Base(), L.NumeroUtilisateur, famille);
         return String(s == std::vector<uint32_t>{compta} ? u"Compta" : u"?");
       },
       u"Compta"},
      {0, {}, [] {}, [this](const TypeAffUtilisateur& L) { return String(TXiUtilisateur::ConnexionInterdite(U(L)) ? u"désactivé" : u"actif"); },
       u"désactivé", false},
      {22, {}, choisir(u"Rennes"), [this, ville](const TypeAffUtilisateur& L) { return String(U(L).NumeroVille == ville ? u"Rennes" : u"?"); },
       u"Rennes"},
      {23, {}, choisir(u"Bretagne"), [this, region](const TypeAffUtilisateur& L) { return String(U(L).NumeroRegion == region ? u"Bretagne" : u"?"); },
       u"Bretagne"},
      {24, {}, choisir(u"France"), [this, pays](const TypeAffUtilisateur& L) { return String(U(L).NumeroPays == pays ? u"France" : u"?"); },
       u"France"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Col);
    Vus().clear();
    bool edite = false;
    if (c.Choix) {
      c.Choix();
      edite = Liste->EditerCellule(Rang(Alice), c.Col, {}, true);
    } else {
      edite = Taper(Alice, c.Col, c.Saisie);
    }
    EXPECT_TRUE(edite) << FControleur.Sortie();
    EXPECT_EQ(c.Stocke(Relu(Alice)), c.Attendu) << "stored by the controller";
    if (c.Affiche) EXPECT_EQ(Affiche(Alice, c.Col), c.Attendu) << "the row read again";
    EXPECT_FALSE(Contenu->EditionEnCours);
    if (c.Col == 11)
      EXPECT_EQ(Textes().size(), 1u) << "the completion told";
    else if (c.Col != 8 && c.Col != 10)
      EXPECT_TRUE(Textes().empty()) << ChaineVersUtf8(Textes().empty() ? String() : Textes()[0]);
  }
  // A typed password is sent as the new initial password.
  EXPECT_TRUE(Taper(Alice, 6, u"Nouveau-Mdp-42"));
  EXPECT_TRUE(U(Relu(Alice)).SecretAuthentification.VerifierMotDePasse(
      TypeMotDePasseOffusque::Create(u"Nouveau-Mdp-42")));
  EXPECT_TRUE(U(Relu(Alice)).SecretAuthentification.EstUnMotDePasseInitial());
}

// The refusals before anything is sent, each with its message; the user
// stays as it was.
TEST_F(EditionUtilisateurs, LesRefusEtLeursMessages) {
  Service<IServiceUtilisateur>()->ModifierIdentifiantCAS(Bob, u"bob.cas");
  const String loginAvant = U(Relu(Alice)).SecretAuthentification.Login.GetEnClair();
  struct Cas {
    int32_t Col;
    String Saisie;
    String Message;
  };
  for (const Cas& c : {Cas{1, u"a", u"Le nouvel identifiant doit avoir au minimum 2 caractères."},
                       Cas{1, u"bob", u"Identifiant déjà existant | Modification impossible !"},
                       Cas{2, u"", u""},
                       Cas{13, u"bob.cas", u"L'identifiant est déjà affecté à un autre utilisateur. | Modification impossible !"}}) {
    SCOPED_TRACE(ChaineVersUtf8(c.Saisie));
    Vus().clear();
    Taper(Alice, c.Col, c.Saisie);
    EXPECT_EQ(Textes(), c.Message.empty() ? std::vector<String>{} : std::vector<String>{c.Message});
    EXPECT_FALSE(Contenu->EditionEnCours);
  }
  EXPECT_EQ(U(Relu(Alice)).SecretAuthentification.Login.GetEnClair(), loginAvant);
  EXPECT_EQ(Relu(Alice).IdentifiantCas, u"");
  EXPECT_EQ(U(Relu(Alice)).Nom, u"alice") << "an empty name is an abandoned input";
  // On the new line, a login too short or used is a creation refused.
  for (const Cas& c : {Cas{1, u"b", u"Le login doit avoir 2 caractères minimum | Création impossible !"},
                       Cas{1, u"bob", u"Identifiant déjà existant | Création impossible !"}}) {
    Vus().clear();
    Contenu->SurEtatValidation(Liste, TypeEtatValidation::cValidationDebut);
    {
      const String saisie = c.Saisie;
      TScriptSaisieEnPlace script({[saisie] {
        ChampEnSaisie()->SetText(saisie);
        TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
      }});
      int32_t e = -1;
      EXPECT_FALSE(Contenu->Editer(Liste, TypeModeEditionSelec::cEditSelecNouveau, 1, e));
    }
    Contenu->SurEtatValidation(Liste, TypeEtatValidation::cValidationAbort);
    EXPECT_EQ(Textes(), std::vector<String>{c.Message});
  }
}

// The masked password typed again unchanged, or the stored one validated
// as it was prefilled, sends nothing; the field never showed it unasked.
TEST_F(EditionUtilisateurs, LeMotDePasseMasqueOuInchangeNEnvoieRien) {
  const TypeSecretAuthentification avant = U(Relu(Alice)).SecretAuthentification;
  ASSERT_TRUE(avant.EstUnMotDePasseInitial());
  char16_t masque = 0;
  String proposition;
  EXPECT_FALSE(Editer(Alice, 6, [&] {
    masque = ChampEnSaisie()->PasswordChar();
    proposition = ChampEnSaisie()->Text();
    ChampEnSaisie()->SetText(MotDePassePersonnaliseMasque);
    TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
  }));
  EXPECT_NE(masque, 0) << "typed masked";
  EXPECT_EQ(proposition, avant.StrMotDePasseEdition(false)) << "prefilled with the stored initial password";
  EXPECT_FALSE(Editer(Alice, 6, [] { TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r"); }));
  const TypeSecretAuthentification apres = U(Relu(Alice)).SecretAuthentification;
  EXPECT_EQ(apres.GetEmpreinteMotDePasse().GetEnClair(), avant.GetEmpreinteMotDePasse().GetEnClair());
  EXPECT_EQ(apres.DateModif_, avant.DateModif_);
  EXPECT_TRUE(Vus().empty());
  EXPECT_EQ(Affiche(Alice, 6), MotDePasseInitialMasque) << "the cell shows a mask";
}

// The supervisor's row, for a super administrator: its identity and status
// are refused with their messages, its e-mail and address are sent.
TEST_F(EditionUtilisateurs, LaLigneDuSuperviseur) {
  Contenu->Table()->Reconstruire(false, 0, 0);
  Contenu->Table()->ActualiserAffichage();
  Liste->Actualiser(true);
  ASSERT_TRUE(Contenu->Table()->Table().Donnees(Contenu->Table()->LignesUtilisateur(Superviseur)[0]).EstSuperviseur);
  const String nom = U(Relu(Superviseur)).Nom;
  const String suffixe = u" \"" + nom + u"\" !";
  for (const auto& [col, message] : std::vector<std::pair<int32_t, String>>{
           {1, u"Impossible de modifier l'identifiant de connexion" + suffixe},
           {2, u"Impossible de modifier le nom de l'utilisateur" + suffixe},
           {3, u"Impossible de modifier le prénom de l'utilisateur" + suffixe},
           {4, u"Impossible de modifier la civilité de l'utilisateur" + suffixe},
           {5, u"Le superviseur est toujours super-administrateur !"}}) {
    SCOPED_TRACE(col);
    Vus().clear();
    EXPECT_FALSE(Editer(Superviseur, col, {}));
    EXPECT_EQ(Textes(), std::vector<String>{message});
  }
  Vus().clear();
  EXPECT_TRUE(Taper(Superviseur, 7, u"superviseur@exemple.fr"));
  EXPECT_TRUE(Taper(Superviseur, 17, u"2 place du Marché"));
  EXPECT_EQ(Base()->DechiffrerSensible(U(Relu(Superviseur)).Email), u"superviseur@exemple.fr");
  EXPECT_EQ(Clair(U(Relu(Superviseur)).Adresse1), u"2 place du Marché");
  EXPECT_EQ(U(Relu(Superviseur)).Nom, nom);
  EXPECT_TRUE(Vus().empty());
  // Not a super administrator: not even those, and silently.
  Contenu->SuperAdministrateur = false;
  EXPECT_FALSE(Taper(Superviseur, 7, u"autre@exemple.fr"));
  EXPECT_EQ(Base()->DechiffrerSensible(U(Relu(Superviseur)).Email), u"superviseur@exemple.fr");
  EXPECT_TRUE(Vus().empty());
}

// The new line's user is created with an empty civility and only the plain
// user's function, and its row is the controller's.
TEST_F(EditionUtilisateurs, LaNouvelleLigneCreeLUtilisateur) {
  const auto taper = [&](int32_t ACol, const String& ATexte) {
    TScriptSaisieEnPlace script({[ATexte] {
      ChampEnSaisie()->SetText(ATexte);
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    int32_t e = -1;
    return Contenu->Editer(Liste, TypeModeEditionSelec::cEditSelecNouveau, ACol, e);
  };
  Contenu->SurEtatValidation(Liste, TypeEtatValidation::cValidationDebut);
  EXPECT_TRUE(taper(2, u"Durand"));
  EXPECT_TRUE(taper(3, u"Léa"));
  EXPECT_TRUE(taper(1, u"ldurand"));
  Contenu->SurEtatValidation(Liste, TypeEtatValidation::cValidationOk);
  const uint32_t cree = Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"ldurand"));
  ASSERT_NE(cree, 0u) << FControleur.Sortie();
  const TypeUtilisateur u = Base()->Utilisateur()->Get(cree);
  EXPECT_EQ(u.Nom, u"Durand");
  EXPECT_EQ(u.Prenom, u"Léa");
  EXPECT_EQ(u.Civilite, u"");
  EXPECT_EQ(u.FonctionsUtilisateur, TypeFonctionsUtilisateur{FU::FU_UtilisateurBase});
  EXPECT_EQ(Contenu->Table()->LignesUtilisateur(cree).size(), 1u);
  EXPECT_FALSE(Contenu->EditionEnCours);
  EXPECT_TRUE(Vus().empty());
}

// With the list grouped, the new user lands under "Sans rubrique", whose
// folded rubric row is deployed.
TEST_F(EditionUtilisateurs, LaNouvelleLigneGroupeeDeploieSansRubrique) {
  uint32_t famille = 0, compta = 0;
  Service<IServiceFamilleBU>()->Creer(u"Services", {TypeGenreFamilleBU::GFBU_Utilisateur}, famille);
  Service<IServiceSousFamilleBU>()->Creer(u"Compta", famille, compta);
  Params->AvecCumul = true;
  Params->Cumul = famille;
  Params->Courante = famille;
  Contenu->Table()->Reconstruire(true, famille, famille);
  Contenu->Table()->ActualiserAffichage();
  Liste->Actualiser(true);
  ASSERT_FALSE(Contenu->Table()->RubriquesDeployees.Contient(0));
  uint32_t article = 0;
  TypeAffUtilisateur ligne;
  ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  TypeUtilisateur& nouveau = ligne.Utilisateur.Modifiable(TypeUtilisateur{});
  nouveau.Nom = u"Petit";
  nouveau.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"lpetit"));
  Contenu->AjouterLigneTable(ligne, article);
  ASSERT_NE(article, 0u) << FControleur.Sortie();
  const TypeAffUtilisateur cree = Contenu->Table()->Table().Lire(article);
  EXPECT_EQ(U(cree).Nom, u"Petit");
  ASSERT_NE(cree.FChampParente, 0u);
  const TypeAffUtilisateur rubrique = Contenu->Table()->Table().Lire(cree.FChampParente);
  EXPECT_EQ(rubrique.NumeroRubrique, 0u);
  EXPECT_TRUE(rubrique.FDeployee);
  EXPECT_TRUE(Contenu->Table()->RubriquesDeployees.Contient(0));
}

// Rubric rows are never edited, nor a calling code without its number.
TEST_F(EditionUtilisateurs, LesCellulesEnLectureSeule) {
  uint32_t famille = 0, sousFamille = 0;
  Service<IServiceFamilleBU>()->Creer(u"Services", {TypeGenreFamilleBU::GFBU_Utilisateur}, famille);
  Service<IServiceSousFamilleBU>()->Creer(u"Compta", famille, sousFamille);
  Params->AvecCumul = true;
  Params->Cumul = famille;
  Params->Courante = famille;
  Contenu->Table()->Reconstruire(true, famille, famille);
  DeployerEtAfficher(*Contenu->Table());
  Liste->Actualiser(true);
  int32_t rubrique = -1;
  for (int32_t e = 0; e < Contenu->Table()->NombreRangs(); ++e) {
    TypeAffUtilisateur ligne;
    if (Contenu->Table()->LireLigneDeRang(ligne, e, {}) && ligne.EstRubrique()) rubrique = e;
  }
  ASSERT_GE(rubrique, 0);
  for (int32_t c : {1, 2, 6, 7, 13})
    EXPECT_TRUE(Contenu->EstCelluleEnLectureSeule(Liste, c, rubrique)) << c;
  EXPECT_FALSE(Contenu->EstCelluleEnLectureSeule(Liste, 2, Rang(Alice)));
  EXPECT_TRUE(Contenu->EstCelluleEnLectureSeule(Liste, 10, Rang(Alice))) << "no mobile number";
  EXPECT_FALSE(Contenu->EstCelluleEnLectureSeule(Liste, 11, Rang(Alice)));
}

// A password typed in a cell is in no cell drawn, no box, no output of the
// controller and no file of its folders.
TEST_F(EditionUtilisateurs, LeMotDePasseSaisiNApparaitNullePart) {
  const String motDePasse = u"Tape-Secret-9731";
  EXPECT_TRUE(Taper(Alice, 6, motDePasse));
  Application->ProcessMessages();
  TQuorlinListe* grille = Liste->Grille();
  int32_t cellules = 0;
  for (int32_t r = 0; r < grille->RowCount(); ++r)
    for (int32_t c = 0; c < grille->ColCount(); ++c) {
      String texte;
      int32_t largeur = 0;
      grille->TexteAfficheCellule({c, r}, texte, largeur);
      if (!texte.empty()) ++cellules;
      EXPECT_EQ(texte.find(motDePasse), String::npos);
    }
  EXPECT_GT(cellules, 0) << "the cells were drawn";
  for (const auto& v : Vus()) EXPECT_EQ((v.Texte + v.Titre).find(motDePasse), String::npos);
  const std::string utf8 = ChaineVersUtf8(motDePasse);
  const std::string utf16(reinterpret_cast<const char*>(motDePasse.data()), motDePasse.size() * 2);
  ASSERT_TRUE(FControleur.Arreter());
  EXPECT_EQ(FControleur.Sortie().find(utf8), std::string::npos);
  const auto fichiers = CopieControleurReelEssai::ContenusFichiers(FControleur.Banc.Racine());
  for (const auto& [chemin, contenu] : fichiers) {
    EXPECT_EQ(contenu.find(utf8), std::string::npos) << chemin;
    EXPECT_EQ(contenu.find(utf16), std::string::npos) << chemin;
  }
  EXPECT_GE(fichiers.size(), 3u);
}

} // namespace QuorlinTest::EditionUtilisateursTest
