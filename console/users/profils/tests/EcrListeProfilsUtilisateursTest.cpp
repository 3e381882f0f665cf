// The profiles screen over a user base whose profile service is the
// controller's own: what the screen refuses itself (the last
// administration profile kept, a name already taken), the deletion's
// question, the shared disconnection settings of a selection, profiles of
// different kinds together, and the category kept across kinds.
#include "console/users/profils/EcrListeProfilsUtilisateurs.h"

#include "application/MessageSimple.h"
#include "console/users/profils/ContenuAutorisationUtilisateur.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/list/QLSkinListeExterne.h"
#include "console/users/profils/tests/ProfilsEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::EcrListeProfilsUtilisateursTest {

using namespace Quorlin;
using GA = TypeGenreAutorisation;

class EcrListeProfils : public TEssaiIhm, public ProfilsEssai::TBaseProfilsEssai {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 1000, 600);
  }
  void TearDown() override {
    Forme->Free();
    TEssaiIhm::TearDown();
  }
  uint32_t Profil(const String& ANom, GA AGenre) { return B.NouveauGroupe(ANom, AGenre); }
  void Ouvrir(bool ASuper = false) {
    Fiche = Nouveau<TFicheProfilsUtilisateurs>(Forme, Gestion.Get(), Droits.Get(), nullptr, ASuper);
    Fiche->SetParent(Forme);
    Fiche->SetAlign(alClient);
    Forme->Show();
    Application->ProcessMessages();
  }
  TypeGroupeUtilisateurs Lu(uint32_t AProfil) { return B.Base()->GroupeUtilisateurs()->Get(AProfil); }
  bool Existe(uint32_t AProfil) {
    TypeGroupeUtilisateurs g;
    return B.Base()->GroupeUtilisateurs()->Lire(AProfil, g);
  }
  int32_t Ligne(uint32_t AProfil) { return Fiche->LigneDeProfil(AProfil); }
  std::vector<TMessagesVus::TVu>& Vus() { return Messages.Messages->Vus; }

  ListeFixture::TCacheImagesFixture Images;
  TMessagesInstalles Messages;
  TForm* Forme = nullptr;
  TFicheProfilsUtilisateurs* Fiche = nullptr;
};

TEST_F(EcrListeProfils, LeDernierProfilAdministrationReste) {
  const uint32_t admin = Profil(u"Administration", GA::GA_Admin);
  const uint32_t m1 = Profil(u"Modification", GA::GA_Modif);
  const uint32_t m2 = Profil(u"Secrétariat", GA::GA_Modif);
  Ouvrir();
  // The profiles by name after the two fixed rows.
  EXPECT_EQ(Ligne(admin), 2);
  EXPECT_EQ(Ligne(m1), 3);
  EXPECT_EQ(Ligne(m2), 4);

  Fiche->ChangerGenre(Ligne(admin), GA::GA_Modif);
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Il est obligatoire d'avoir au moins un profil \"Administration\".");
  EXPECT_EQ(Vus()[0].Titre, u"Modification impossible !");
  EXPECT_EQ(Lu(admin).Autorisations, GA::GA_Admin);

  Fiche->SelectionnerProfils({admin});
  Fiche->ListeProfilsUtilisateursSurSuppression();
  ASSERT_EQ(Vus().size(), 2u);
  EXPECT_EQ(Vus()[1].Texte, u"Il est impossible de supprimer le dernier profil d'utilisation \"Administration\".");
  EXPECT_FALSE(Fiche->ListeProfilsUtilisateursSurRequeteSuppression(Ligne(admin)));

  // With two others: the question says it, and only the others go.
  Messages.Messages->Reponses.push_back(KReponseOui);
  Fiche->SelectionnerProfils({admin, m1, m2});
  Fiche->ListeProfilsUtilisateursSurSuppression();
  ASSERT_EQ(Vus().size(), 4u);
  EXPECT_EQ(Vus()[3].Texte, u"Il est impossible de supprimer le dernier profil d'utilisation \"Administration\".\r\n"
                            u"Confirmez-vous cette suppression ?");
  EXPECT_TRUE(Existe(admin));
  EXPECT_FALSE(Existe(m1));
  EXPECT_FALSE(Existe(m2));

  // A modification profile turned into an administration one, rights reset
  // to the kind's.
  const uint32_t m3 = Profil(u"Vie scolaire", GA::GA_Modif);
  Fiche->Actualiser();
  Fiche->ChangerGenre(Ligne(m3), GA::GA_Admin);
  EXPECT_EQ(Lu(m3).Autorisations, GA::GA_Admin);
  EXPECT_EQ(EnsembleDroitsFonctionnelsDeOctets(Lu(m3).Droits), EnsembleDroitsParDefautGroupe(0));
  // Now two: the first may change again.
  Fiche->ChangerGenre(Ligne(admin), GA::GA_Consult);
  EXPECT_EQ(Lu(admin).Autorisations, GA::GA_Consult);
}

TEST_F(EcrListeProfils, LaQuestionDeSuppressionCompteLesProfilsAvecAffectes) {
  Profil(u"Administration", GA::GA_Admin);
  const uint32_t p1 = Profil(u"P1", GA::GA_Modif);
  const uint32_t p2 = Profil(u"P2", GA::GA_Modif);
  const uint32_t p3 = Profil(u"P3", GA::GA_Consult);
  Affecter(p2);
  Ouvrir(true);
  Messages.Messages->Reponses.push_back(KReponseOk);  // not "yes"
  Fiche->SelectionnerProfils({p1, p2, p3});
  Fiche->ListeProfilsUtilisateursSurSuppression();
  ASSERT_FALSE(Vus().empty());
  EXPECT_EQ(Vus().back().Texte, u"Des utilisateurs sont affectés dans 1/3 profils d'utilisation sélectionnés.\r\n"
                                u"Confirmez-vous cette suppression ?");
  EXPECT_TRUE(Existe(p1) && Existe(p2) && Existe(p3)) << "nothing without a yes";

  // A profile with assigned users is changed only by a super administrator.
  Fiche->Free();
  Ouvrir(false);
  EXPECT_FALSE(Fiche->ListeProfilsUtilisateursSurRequeteModification(Ligne(p2)));
  EXPECT_EQ(Vus().back().Titre, u"Modification impossible !");
  EXPECT_TRUE(Fiche->ListeProfilsUtilisateursSurRequeteModification(Ligne(p1)));
}

TEST_F(EcrListeProfils, LaDeconnexionAutomatiqueDUneSelection) {
  Profil(u"Administration", GA::GA_Admin);
  const uint32_t p1 = Profil(u"P1", GA::GA_Modif);
  const uint32_t p2 = Profil(u"P2", GA::GA_Modif);
  TRef<IServiceGroupeUtilisateurs> service = B.Base()->GetServiceGroupeUtilisateurs();
  service->ModifierOptionsDeconnexionAutomatique(p1, true, 600);
  service->ModifierOptionsDeconnexionAutomatique(p2, true, 900);
  Ouvrir();
  Fiche->SelectionnerProfils({p1, p2});
  EXPECT_EQ(Fiche->CBDeconnexionAutomatique->State(), cbChecked);
  EXPECT_EQ(Fiche->TexteDelai(), u"xxx");
  EXPECT_EQ(Fiche->PanelTitreAutorisations->Caption(),
            u" Autorisations du profil - 2 profils d'utilisation sélectionnés - Type Modifiant");
  Fiche->AppliquerDelaiDeconnexion(20);
  EXPECT_EQ(Lu(p1).DelaiDeconnexion, 1200u);
  EXPECT_EQ(Lu(p2).DelaiDeconnexion, 1200u);
  EXPECT_TRUE(Lu(p1).DeconnexionAuto && Lu(p2).DeconnexionAuto);
  EXPECT_EQ(Fiche->TexteDelai(), u"20");
  // A delay the service refuses (a session without rights) is not shown.
  B.RetirerDroits();
  Fiche->AppliquerDelaiDeconnexion(30);
  EXPECT_EQ(Lu(p1).DelaiDeconnexion, 1200u);
  EXPECT_EQ(Fiche->TexteDelai(), u"20");
  B.Acces->Session = B.Session.Get();

  // One of them off: greyed; the box ticked puts it on for both, each with
  // its own delay.
  service->ModifierOptionsDeconnexionAutomatique(p2, false, 1200);
  Fiche->SelectionnerProfils({p1, p2});
  EXPECT_EQ(Fiche->CBDeconnexionAutomatique->State(), cbGrayed);
  EXPECT_EQ(Fiche->TexteDelai(), u"20");
  Fiche->CBDeconnexionAutomatique->SetState(cbChecked);
  Fiche->CBDeconnexionAutomatiqueClick();
  EXPECT_TRUE(Lu(p2).DeconnexionAuto);
  EXPECT_EQ(Lu(p2).DelaiDeconnexion, 1200u);
}

TEST_F(EcrListeProfils, ProfilsDeGenresDifferentsEtCategorieGardee) {
  const uint32_t admin = Profil(u"Administration", GA::GA_Admin);
  const uint32_t modif = Profil(u"Modification", GA::GA_Modif);
  const uint32_t consult = Profil(u"Consultation", GA::GA_Consult);
  Ouvrir();
  // No profile chosen yet: the right side says what to do, under a
  // heading that names no kind of profile.
  EXPECT_FALSE(Fiche->PanelDetailsAutorisations->Visible());
  EXPECT_TRUE(Fiche->PanelDroit->ShowCaption());
  EXPECT_EQ(Fiche->PanelDroit->Caption(), u"Choisissez un profil dans la liste pour voir ses autorisations.");
  EXPECT_EQ(Fiche->PanelTitreAutorisations->Caption(), u" Autorisations du profil");
  Fiche->SelectionnerProfils({admin, consult});
  EXPECT_TRUE(Fiche->ProfilsSelectionnes().empty());
  EXPECT_FALSE(Fiche->PanelDetailsAutorisations->Visible());
  EXPECT_EQ(Fiche->PanelDroit->Caption(),
            u"Les profils d'utilisation n'étant pas du même type, ils ne peuvent pas être modifiés en multisélection");
  EXPECT_EQ(Fiche->PanelTitreAutorisations->Caption(), u" Autorisations du profil");

  // "Compétences" chosen for a modification profile is "Compétences" of
  // the consultation list; "Salles" chosen for it is "Salles" again.
  Fiche->SelectionnerProfils({modif});
  EXPECT_EQ(Fiche->ContenuDroits()->GenreSection(), TypeGenreSection::Modification);
  Fiche->ListeCategorie->Liste()->ViderSelectionLignes();
  Fiche->ListeCategorie->Liste()->AjouterLigneSelection(13);
  Fiche->ListeCategorieSurSelection();
  EXPECT_EQ(Fiche->CategorieCourante(), TypeCategorie::Competence);
  Fiche->SelectionnerProfils({consult});
  EXPECT_EQ(Fiche->ListeCategorie->Liste()->GetLigneSelectionnee(1), 9u);
  EXPECT_EQ(Fiche->ContenuDroits()->Section(), 8);
  EXPECT_EQ(Fiche->ContenuDroits()->GetTitreColonne(nullptr, 0, {}), u"Compétences");
  Fiche->ListeCategorie->Liste()->ViderSelectionLignes();
  Fiche->ListeCategorie->Liste()->AjouterLigneSelection(5);
  Fiche->ListeCategorieSurSelection();
  EXPECT_EQ(Fiche->CategorieCourante(), TypeCategorie::Salles);
  Fiche->SelectionnerProfils({modif});
  EXPECT_EQ(Fiche->ListeCategorie->Liste()->GetLigneSelectionnee(1), 8u);
  EXPECT_EQ(Fiche->PanelTitreAutorisations->Caption(), u" Autorisations du profil \"Modification\" - Type Modifiant");
}

TEST_F(EcrListeProfils, NomsRefusesEtProfilCree) {
  Profil(u"Administration", GA::GA_Admin);
  const uint32_t modif = Profil(u"Modification", GA::GA_Modif);
  Ouvrir();
  EXPECT_FALSE(Fiche->AppliquerNom(Ligne(modif), u"Administration"));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Création impossible\r\n\r\nCe profil d'autorisation existe déjà");
  EXPECT_TRUE(Fiche->AppliquerNom(Ligne(modif), u"Modification"));
  EXPECT_TRUE(Fiche->AppliquerNom(Ligne(modif), u"Scolarité"));
  EXPECT_EQ(Lu(modif).Nom, u"Scolarité");
  // The creation row: a modification profile with its kind's rights.
  EXPECT_TRUE(Fiche->AppliquerNom(1, u"Nouveau profil"));
  const uint32_t cree = B.Base()->GroupeUtilisateurs()->NumeroParNom(u"Nouveau profil");
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Lu(cree).Autorisations, GA::GA_Modif);
  EXPECT_EQ(EnsembleDroitsFonctionnelsDeOctets(Lu(cree).Droits), EnsembleDroitsParDefautGroupe(1));
  EXPECT_EQ(Fiche->ListeProfilsUtilisateurs->RowCount(), 2 + 3);
}

// The kinds' short titles give their whole word in their hints; the
// name's title, which says it all, none.
TEST_F(EcrListeProfils, LesTitresAbregesDisentLeurMotEntier) {
  Profil(u"Administration", GA::GA_Admin);
  Ouvrir();
  Application->ProcessMessages();
  TQLSkinListe* liste = Fiche->ListeProfilsUtilisateurs;
  const struct {
    int32_t Colonne;
    const char16_t* Mot;
  } titres[] = {{1, u"Administrateur"}, {2, u"Modifiant"}, {3, u"Consultant"}};
  for (const auto& t : titres) {
    SCOPED_TRACE(U8(t.Mot));
    const TRect cellule = liste->Liste()->CellRect(t.Colonne, 0);
    String texte, bulle;
    EXPECT_TRUE(liste->ConstruireHintCellule({t.Colonne, 0}, {cellule.Left + 2, cellule.Top + 2}, texte, bulle));
    EXPECT_NE(bulle.find(t.Mot), String::npos) << U8(bulle);
  }
  const TRect nom = liste->Liste()->CellRect(0, 0);
  String texte, bulle;
  liste->ConstruireHintCellule({0, 0}, {nom.Left + 2, nom.Top + 2}, texte, bulle);
  EXPECT_EQ(bulle, u"");
}

// The name column takes what the kinds' columns leave, the lines between
// the columns and the vertical scroll bar counted: the horizontal scroll bar
// has nothing to scroll (no thumb) and the last column ends inside the list, at 96 and at 144 dpi, before
// and after the list is made narrower.
TEST_F(EcrListeProfils, LesColonnesTiennentDansLaListe) {
  Profil(u"Administration", GA::GA_Admin);
  Profil(u"Consultation", GA::GA_Consult);
  Profil(u"Modification", GA::GA_Modif);
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    Ouvrir();
    TQLSkinListe* liste = Fiche->ListeProfilsUtilisateurs;
    for (int32_t largeur : {Fiche->PanelGauche->Width(), Fiche->PanelGauche->Width() - dpi / 4}) {
      SCOPED_TRACE(largeur);
      Fiche->PanelGauche->SetWidth(largeur);
      Application->ProcessMessages();
      EXPECT_FALSE(liste->AscenseurH()->ScrollBar()->Enabled());
      TQuorlinListe* grille = liste->Liste();
      const int32_t derniere = liste->ColCount() - 1;
      EXPECT_LE(grille->CellRect(derniere, 0).Right, grille->ClientWidth());
      EXPECT_EQ(grille->LeftCol(), 0);
      // The name column is the one that gave way.
      EXPECT_GT(liste->GetColWidths(0), liste->GetColWidths(derniere));
    }
    Fiche->Free();
    Fiche = nullptr;
  }
  FixerDPI(96);
}

TEST_F(EcrListeProfils, Ecran) {
  Profil(u"Administration", GA::GA_Admin);
  const uint32_t modif = Profil(u"Secrétariat", GA::GA_Modif);
  Profil(u"Consultation", GA::GA_Consult);
  EnsembleDroitsFonctionnels d;
  for (int n : {21, 23, 36, 37, 62}) d.set(size_t(n));
  ASSERT_TRUE(Droits->EnregistrerDroitsGroupe(modif, RecordDeEnsembleDroitsFonctionnels(d)));
  B.Base()->GetServiceGroupeUtilisateurs()->ModifierOptionsDeconnexionAutomatique(modif, true, 900);
  Ouvrir();
  Fiche->SelectionnerProfils({modif});
  Fiche->ListeCategorie->Liste()->ViderSelectionLignes();
  Fiche->ListeCategorie->Liste()->AjouterLigneSelection(8);
  Fiche->ListeCategorieSurSelection();
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(Fiche);
  ASSERT_TRUE(image);
  EXPECT_EQ(Fiche->TexteDelai(), u"15");
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcrListeProfilsUtilisateurs.png"));
}

} // namespace QuorlinTest::EcrListeProfilsUtilisateursTest
