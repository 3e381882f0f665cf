// The assignments tab over the copy of the running controller's base (the
// console logged in as its first super administrator, "admin"): a model
// taken from one ruvuvere and applied to another, its name's refusal, the
// chooser cancelled or the question answered No; the model chooser's tree
// and its answer without a model line; the assignments list's rules (the
// initial user, the candidates of an administration group, the connected
// administrator's own line, what may be dropped where, removal without a
// user line); and the tab's picture.
#include "console/users/affectations/EcrListesAffectationUtilisateurs.h"
#include "console/users/affectations/SupContenuAffectationsUtilisateurs.h"
#include "console/users/affectations/SupContenuModelesUtilisateur.h"
#include "console/users/affectations/SupContenuServeurDonnees.h"
#include "console/users/affectations/SupContenuUtilisateurs.h"
#include "console/users/tests/CommandesUtilisateursEssai.h"
#include "console/users/tests/EssaiCopieControleurReel.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Graphiques.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLSelec.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_Modeles.h"
#include "userbase/services/ServiceAffectations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace QuorlinTest::AffectationsUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::CommandesUtilisateursEssai;
using FU = TypeFonctionUtilisateur;
using GA = TypeGenreAutorisation;
using Paires = std::set<std::pair<uint32_t, uint32_t>>;


class Affectations : public TEssaiCopieControleurReel {
protected:
  void SetUp() override {
    TEssaiCopieControleurReel::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  }
  void TearDown() override {
    if (Forme) Forme->Free();
    Forme = nullptr;
    if (FMessagesEmpiles) FConsole->Pile->Depiler();
    FSession = nullptr;
    if (FCopie) FCopie->Sessions->ChangerSessionCourante(nullptr, 0);
    TEssaiCopieControleurReel::TearDown();
  }
  // Two ruvuveres, an administration group and two others, users of each
  // kind; "Lycée" holds Martin and Bernard (Professeurs), Durand (Vie
  // scolaire) and Chef (Administration), "Collège" Durand (Professeurs)
  // and Petit (Vie scolaire).
  void Preparer() {
    Demarrer();
    FConsole->Pile->Empiler(Messages.Get());
    FMessagesEmpiles = true;
    // The console's session of the logged-in super administrator, current
    // on the copy, its identity and rights read from the copy.
    Admin = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
    ASSERT_NE(Admin, 0u);
    FSession = FCopie->OuvrirSessionSuperAdministrateur();
    ASSERT_TRUE(FSession);
    Lycee = Serveur(u"Lycée");
    College = Serveur(u"Collège");
    // The base's own administration group.
    Administration = Copie()->GroupeUtilisateurs()->NumeroParNom(u"Administration");
    ASSERT_NE(Administration, 0u);
    Professeurs = Groupe(GA::GA_Consult, u"Professeurs");
    VieScolaire = Groupe(GA::GA_Modif, u"Vie scolaire");
    Martin = Creer(u"martin", u"Martin", {FU::FU_UtilisateurBase});
    Bernard = Creer(u"bernard", u"Bernard", {FU::FU_UtilisateurBase});
    Durand = Creer(u"durand", u"Durand", {FU::FU_UtilisateurBase});
    Petit = Creer(u"petit", u"Petit", {FU::FU_UtilisateurBase});
    Chef = Creer(u"chef", u"Chef", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel});
    Super = Creer(u"super", u"Super", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel, FU::FU_SuperAdministrateur});
    Affecter(Lycee, Martin, Professeurs);
    Affecter(Lycee, Bernard, Professeurs);
    Affecter(Lycee, Durand, VieScolaire);
    Affecter(Lycee, Chef, Administration);
    Affecter(College, Durand, Professeurs);
    Affecter(College, Petit, VieScolaire);
  }
  uint32_t Serveur(const String& ANom) {
    return Appeler([&](uint32_t& n) { Service<IServiceServeurDonnees>()->Creer(ANom, false, n); });
  }
  uint32_t Groupe(GA AGenre, const String& ANom) {
    return Appeler([&](uint32_t& n) { Service<IServiceGroupeUtilisateurs>()->Creer(AGenre, ANom, {}, {}, n); });
  }
  uint32_t Creer(const String& ALogin, const String& ANom, TypeFonctionsUtilisateur AFonctions) {
    return Appeler([&](uint32_t& n) {
      Service<IServiceUtilisateur>()->Creer(u"", ANom, u"", TypeLoginOffusque::Create(ALogin), AFonctions, n);
    });
  }
  void Affecter(uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
    Appeler([&](uint32_t& n) {
      Service<IServiceAffectationUtilisateur>()->AffecterUtilisateurAuGroupe(AServeur, AUtilisateur, AGroupe, n);
    });
  }
  TBaseXiUTI* Copie() { return FCopie->CopieXi; }
  // The (user, group) pairs of a ruvuvere, as the copy holds them.
  Paires AffectationsDe(uint32_t AServeur) {
    Paires r;
    TXiAffectationUtilisateur* a = Copie()->AffectationUtilisateur();
    for (uint32_t n : a->NumerosParServeurDonnees(AServeur)) {
      TypeAffectationUtilisateur lue;
      if (a->Lire(n, lue)) r.insert({lue.NumeroUtilisateur, lue.NumeroGroupeUtilisateurs});
    }
    return r;
  }
  Paires PairesDuModele(uint32_t AModele) {
    Paires r;
    TXiModeleAffectationUtilisateur* m = Copie()->ModeleAffectationUtilisateur();
    for (uint32_t n : m->GetIdentsParModeleServeurDonnees(AModele)) {
      TypeModeleAffectationUtilisateur lue;
      if (m->Lire(n, lue)) r.insert({lue.NumeroUtilisateur, lue.NumeroGroupeUtilisateurs});
    }
    return r;
  }
  // The tab on a shown form; APage: the page's own ruvuvere (0: the
  // controller-wide page).
  void Ouvrir(uint32_t APage) {
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 900, 500);
    Fiche = Nouveau<TFicheListesAffectationUtilisateurs>(Forme, FGestion.Get(), nullptr, APage);
    Fiche->SetParent(Forme);
    Fiche->SetAlign(alClient);
    Forme->Show();
    Application->ProcessMessages();
  }
  // The element of the list whose cell in column ACol reads ATexte; -1.
  static int32_t Element(TListeSelec* AListe, int32_t ACol, const String& ATexte) {
    for (int32_t e = 0; e < AListe->NombreElements(); ++e)
      if (AListe->Contenu()->GetTexteCellule(AListe, ACol, e) == ATexte) return e;
    return -1;
  }
  void ChoisirRuvuvere(const String& ANom) {
    TListeSelec* liste = Fiche->ListeServeurs();
    const int32_t e = Element(liste, 1, ANom);
    ASSERT_GE(e, 0) << U8(ANom);
    liste->SetElementsSelectionnes({e});
    Fiche->SurChangementSelection(liste);
    Application->ProcessMessages();
  }
  TListeSelec* Liste() { return Fiche->ListeAffectations(); }
  TContenuVN_AffectationsUtilisateurs* Contenu() { return Fiche->ContenuAffectations(); }
  // The element of a user's line, of a group's line.
  int32_t LigneUtilisateur(uint32_t AUtilisateur) {
    return Element(Liste(), 0, Copie()->Utilisateur()->GetLogin(AUtilisateur).GetEnClair());
  }
  int32_t LigneGroupe(const String& ANom) { return Element(Liste(), 0, ANom); }
  // Every line's text: a group's name, a user's login and name.
  std::vector<std::string> Lignes() {
    std::vector<std::string> r;
    for (int32_t e = 0; e < Liste()->NombreElements(); ++e) {
      TypeContenuLigne ligne;
      Contenu()->LireLigneDeRang(e, ligne);
      std::string t = U8(Liste()->Contenu()->GetTexteCellule(Liste(), 0, e));
      if (ligne.GenreLigne == cGenreLigneUtilisateur)
        t = "  " + t + " / " + U8(Liste()->Contenu()->GetTexteCellule(Liste(), 1, e));
      r.push_back(t);
    }
    return r;
  }
  std::vector<TMessagesVus::TVu>& Vus() { return Messages->Vus; }

  TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
  bool FMessagesEmpiles = false;
  TRef<ISessionUtilisateur> FSession;
  ListeFixture::TCacheImagesFixture Images;
  TForm* Forme = nullptr;
  TFicheListesAffectationUtilisateurs* Fiche = nullptr;
  uint32_t Lycee = 0, College = 0, Administration = 0, Professeurs = 0, VieScolaire = 0;
  uint32_t Martin = 0, Bernard = 0, Durand = 0, Petit = 0, Chef = 0, Super = 0, Admin = 0;
};

// The controller-wide page: no ruvuvere chosen, no button; "Lycée" chosen,
// its assignments kept in a model "Modèle Lycée" (the name proposed, typed
// with blanks around), a second model of that name refused; "Collège"
// unchanged when the chooser is cancelled or the question answered No,
// then given exactly "Lycée"'s pairs.
TEST_F(Affectations, ModelePrisDUnRuvuvereEtAppliqueAUnAutre) {
  Preparer();
  Ouvrir(0);
  EXPECT_TRUE(Fiche->PanelGauche->Visible());
  EXPECT_EQ(Fiche->PanelDroit->Caption(), u"Sélectionnez un ruvuvere");
  EXPECT_FALSE(Fiche->ListeAffectations()->Visible());
  // The caption is drawn, at the panel's centre, under no child: there is
  // ink on its middle line.
  {
    const TPoint centre{Fiche->PanelDroit->Width() / 2, Fiche->PanelDroit->Height() / 2};
    for (int32_t i = 0; i < Fiche->PanelDroit->ControlCount(); ++i) {
      TControl* c = Fiche->PanelDroit->Controls(i);
      EXPECT_FALSE(c->Visible() && c->BoundsRect().Contains(centre)) << U8(c->Name()) << " over the caption";
    }
    std::unique_ptr<TBitmap> image = Capturer(Fiche->PanelDroit);
    ASSERT_TRUE(image);
    int32_t encre = 0;
    for (int32_t y = centre.Y - 8; y <= centre.Y + 8; ++y)
      for (int32_t x = 0; x < image->Width(); ++x) {
        const TColor c = image->Pixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++encre;
      }
    EXPECT_GT(encre, 20) << "no \"Sélectionnez un ruvuvere\" drawn";
  }
  EXPECT_FALSE(Fiche->ibtnAppliquerModele->Enabled());
  EXPECT_FALSE(Fiche->ibtnCreerModele->Enabled());
  // Greyed, they say why.
  for (TQLButton* b : {Fiche->ibtnAppliquerModele, Fiche->ibtnCreerModele})
    EXPECT_EQ(b->Hint(), u"Choisissez d'abord un ruvuvere dans la liste «\u00A0Ruvuveres\u00A0».") << U8(b->Caption());

  ChoisirRuvuvere(u"Lycée");
  EXPECT_TRUE(Fiche->ListeAffectations()->Visible()) << "shown at the choice";
  Fiche->Actualiser();
  EXPECT_EQ(Fiche->PanelTitreUtilisateurs->Caption(), u" Lycée : Affectation des utilisateurs dans les profils");
  EXPECT_TRUE(Fiche->ListeAffectations()->Visible());
  EXPECT_TRUE(Fiche->ibtnAppliquerModele->Enabled());
  EXPECT_TRUE(Fiche->ibtnCreerModele->Enabled());
  EXPECT_EQ(Fiche->ibtnAppliquerModele->Hint(), u"");
  const Paires lycee = AffectationsDe(Lycee);
  ASSERT_EQ(lycee.size(), 4u);

  String proposition;
  RepondreSaisieTexte(u"  Modèle Lycée  ", proposition);
  Fiche->ibtnCreerModele->Click();
  EXPECT_EQ(proposition, u"Modèle Lycée");
  const uint32_t modele = Copie()->ModeleServeurDonnees()->NumeroParNom(u"Modèle Lycée");
  ASSERT_NE(modele, 0u) << "stored trimmed";
  EXPECT_EQ(PairesDuModele(modele), lycee);
  EXPECT_TRUE(Vus().empty());

  RepondreSaisieTexte(u"Modèle Lycée", proposition);
  Fiche->ibtnCreerModele->Click();
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Un modèle de ce nom existe déjà");
  EXPECT_EQ(Vus()[0].Titre, u"Création impossible !");
  EXPECT_EQ(Copie()->ModeleServeurDonnees()->GetNumeros().size(), 1u);
  Vus().clear();

  ChoisirRuvuvere(u"Collège");
  const Paires college = AffectationsDe(College);
  ASSERT_EQ(college.size(), 2u);
  RepondreChoix([](TQLSelec* f) { f->SetModalResult(mrCancel); });
  Fiche->ibtnAppliquerModeleClick();
  EXPECT_TRUE(Vus().empty()) << "no question after a cancelled chooser";
  EXPECT_EQ(AffectationsDe(College), college);

  Messages->Reponses = {KReponseNon};
  RepondreChoixParNom(u"Modèle Lycée");
  Fiche->ibtnAppliquerModeleClick();
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Les affectations existantes seront remplacées par les affectations du modèle. "
                            u"Confirmez-vous cette modification ?");
  EXPECT_EQ(AffectationsDe(College), college);
  Vus().clear();

  Messages->Reponses = {KReponseOui};
  RepondreChoixParNom(u"Modèle Lycée");
  Fiche->ibtnAppliquerModeleClick();
  EXPECT_EQ(Vus().size(), 1u) << "the question only";
  EXPECT_EQ(AffectationsDe(College), lycee);
  EXPECT_EQ(AffectationsDe(Lycee), lycee);
  EXPECT_GE(LigneUtilisateur(Martin), 0) << "the list read again";
  EXPECT_LT(LigneUtilisateur(Petit), 0);
}

// The model chooser: models by name, folded; unfolded, each shows the
// groups it uses by name and under each its users by name; an empty model
// has no child.  Deleting group or user lines alone does nothing, a model
// line is deleted once confirmed; validated without a model line: True and
// model 0.
TEST_F(Affectations, ArbreDesModelesEtChoixSansModele) {
  Preparer();
  uint32_t modele = 0, vide = 0;
  modele = Appeler([&](uint32_t& n) {
    Service<IServiceModeleServeurDonnees>()->CreerDepuisServeurDonneesEtNom(Lycee, u"Rentrée", n);
  });
  vide = Appeler([&](uint32_t& n) { Service<IServiceModeleServeurDonnees>()->Creer(u"Annexe", n); });
  ASSERT_NE(modele, 0u);
  ASSERT_NE(vide, 0u);
  const auto libelle = [&](uint32_t u) { return U8(Copie()->Utilisateur()->GetLibelleUtilisateur(u, 5)); };

  std::vector<std::string> pliees, deployees;
  std::vector<std::string> apresSuppression;
  bool supprime = true, effaceAnnexe = false;
  uint32_t choisi = 99;
  RepondreChoix([&](TQLSelec* f) {
    TListeSelec* liste = f->Liste();
    auto* contenu = dynamic_cast<TContenuSelecModeleUtilisateur*>(liste->Contenu());
    ASSERT_TRUE(contenu);
    const auto textes = [&] {
      std::vector<std::string> r;
      for (int32_t e = 0; e < liste->NombreElements(); ++e) r.push_back(U8(contenu->GetTexteCellule(liste, 0, e)));
      return r;
    };
    pliees = textes();
    contenu->GetTableAffBalaise()->ToutDeployer(true);
    liste->Actualiser(true);
    deployees = textes();
    std::vector<int32_t> sansModele;
    for (int32_t e = 0; e < liste->NombreElements(); ++e) {
      TypeContenuLigne ligne;
      if (contenu->LireLigneDeRang(e, ligne) && ligne.GenreLigne != cGenreLigneModele) sansModele.push_back(e);
    }
    supprime = contenu->SupprimerModeles(liste, sansModele);
    // A model line: asked, deleted by the controller, gone from the lines.
    Messages->Reponses = {KReponseOui};
    effaceAnnexe = contenu->SupprimerModeles(liste, {Element(liste, 0, u"Annexe")});
    liste->Actualiser(true);
    apresSuppression = textes();
    liste->SetElementsSelectionnes({});
    f->BoutonValider()->Click();
    if (f->ModalResult() == mrNone) f->SetModalResult(mrOk);
  });
  EXPECT_TRUE(ChoisirModeleUtilisateur(choisi, FGestion.Get()));
  EXPECT_EQ(choisi, 0u);
  EXPECT_EQ(pliees, (std::vector<std::string>{"Annexe", "Rentrée"}));
  EXPECT_EQ(deployees, (std::vector<std::string>{"Annexe", "Rentrée", "Administration", libelle(Chef), "Professeurs",
                                                 libelle(Bernard), libelle(Martin), "Vie scolaire", libelle(Durand)}));
  EXPECT_FALSE(supprime);
  EXPECT_TRUE(effaceAnnexe);
  ASSERT_EQ(Vus().size(), 1u) << "only the model line's question";
  EXPECT_EQ(Vus()[0].Texte, u"Confirmez vous la suppression de ce modèle ?");
  EXPECT_EQ(Copie()->ModeleServeurDonnees()->GetNumeros(), (std::vector<uint32_t>{modele}));
  ASSERT_FALSE(apresSuppression.empty());
  EXPECT_EQ(apresSuppression.front(), "Rentrée");

  // Cancelled: False, the model left as it was.
  RepondreChoix([](TQLSelec* f) { f->SetModalResult(mrCancel); });
  choisi = 99;
  EXPECT_FALSE(ChoisirModeleUtilisateur(choisi, FGestion.Get()));
  EXPECT_EQ(choisi, 99u);
}

// The page of "Lycée", which the administrator "admin" administers: no
// ruvuveres list, its assignments at once; every group by name with its
// users, never the base's initial user; the candidates of a group and the
// empty choice of an administration group; "admin" keeping his own line;
// what may be dropped where; removal with group lines only.
TEST_F(Affectations, ListeDUnRuvuvereEtSesRegles) {
  Preparer();
  const uint32_t direction = Groupe(GA::GA_Admin, u"Direction");
  const uint32_t superviseur = Creer(u"superviseur", u"Superviseur", {FU::FU_UtilisateurBase});
  Affecter(Lycee, Admin, Administration);
  Affecter(Lycee, Super, Administration);
  Affecter(Lycee, superviseur, Professeurs);
  // The initial user as the copy knows it (its initial-article manager
  // names it; this controller's base was made without one).
  Copie()->Utilisateur()->DefinirUtilisateurInitial(superviseur);
  Ouvrir(Lycee);
  EXPECT_FALSE(Fiche->PanelGauche->Visible());
  EXPECT_EQ(Fiche->PanelTitreUtilisateurs->Caption(), u" Affectation des utilisateurs dans les profils");
  ASSERT_TRUE(Liste()->Visible());
  EXPECT_TRUE(Contenu()->PeutGerer());
  const auto nom = [&](uint32_t u) { return U8(Copie()->Utilisateur()->GetLibelleUtilisateur(u, 5)); };
  // Users by name (the list's sort column).
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"Administration", "  chef / " + nom(Chef), "  admin / " + nom(Admin),
                                                "  super / " + nom(Super), "Consultation", "Direction",
                                                "Modification", "Professeurs",
                                                "  bernard / " + nom(Bernard), "  martin / " + nom(Martin),
                                                "Vie scolaire", "  durand / " + nom(Durand)}));
  EXPECT_LT(LigneUtilisateur(superviseur), 0);

  // Candidates: not the initial user, nobody of another group there, no
  // super administrator outside an administration group, only potential
  // administrators inside one.
  EXPECT_EQ(TContenuSelecUtilisateurs::Candidats(Copie(), Lycee, Professeurs),
            (std::vector<uint32_t>{Martin, Bernard, Petit}));
  EXPECT_EQ(TContenuSelecUtilisateurs::Candidats(Copie(), Lycee, Administration),
            (std::vector<uint32_t>{Admin, Chef, Super}));
  Contenu()->AjouterAuGroupe(Liste(), direction);
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Pas d'administrateur disponible.");
  EXPECT_EQ(Vus()[0].Titre, u"Affectation impossible !");
  Vus().clear();

  // What may be dropped where.
  struct TCas {
    const char* Cas;
    int32_t Glisse, Cible;
    bool Autorise;
  };
  const TCas cas[] = {
      {"a super administrator onto a group that is not an administration one", LigneUtilisateur(Super),
       LigneGroupe(u"Professeurs"), false},
      {"... onto a user's line of that group", LigneUtilisateur(Super), LigneUtilisateur(Martin), false},
      {"a potential administrator onto another administration group", LigneUtilisateur(Chef), LigneGroupe(u"Direction"),
       true},
      {"a plain user onto an administration group", LigneUtilisateur(Bernard), LigneGroupe(u"Administration"), false},
      {"a plain user onto another group", LigneUtilisateur(Durand), LigneGroupe(u"Professeurs"), true},
      {"a group's line", LigneGroupe(u"Vie scolaire"), LigneGroupe(u"Professeurs"), false},
  };
  for (const TCas& c : cas) EXPECT_EQ(Contenu()->AutoriserDepot(c.Glisse, c.Cible), c.Autorise) << c.Cas;
  Liste()->SetElementsSelectionnes({LigneUtilisateur(Durand), LigneUtilisateur(Admin)});
  Contenu()->DeposerSur(Liste(), LigneGroupe(u"Professeurs"));
  EXPECT_EQ(Copie()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(Durand, Lycee), Professeurs);
  EXPECT_EQ(Copie()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(Admin, Lycee), Administration)
      << "the session's own line is not moved";
  EXPECT_TRUE(Vus().empty());

  // Removal: "admin" alone is refused with the reason, no question.
  const Paires avant = AffectationsDe(Lycee);
  EXPECT_TRUE(Contenu()->RetirerDuProfil(Liste(), {LigneUtilisateur(Admin)}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Un administrateur ne peut pas se désaffecter du ruvuvere sur lequel il est connecté.");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression impossible !");
  EXPECT_EQ(AffectationsDe(Lycee), avant);
  Vus().clear();
  // With Martin: the reason above the question, Martin alone taken out.
  Messages->Reponses = {KReponseOui};
  EXPECT_TRUE(Contenu()->RetirerDuProfil(Liste(), {LigneUtilisateur(Admin), LigneUtilisateur(Martin)}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Un administrateur ne peut pas se désaffecter du ruvuvere sur lequel il est connecté."
                            u"\r\n\r\nConfirmez-vous le retrait des utilisateurs de leur profil ?");
  Paires apres = avant;
  apres.erase({Martin, Professeurs});
  EXPECT_EQ(AffectationsDe(Lycee), apres);
  Vus().clear();
  // Group lines only: an empty box.
  Liste()->Actualiser(true);
  EXPECT_TRUE(Contenu()->RetirerDuProfil(Liste(), {LigneGroupe(u"Professeurs"), LigneGroupe(u"Direction")}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression impossible !");
  EXPECT_EQ(AffectationsDe(Lycee), apres);
}

// A click on a group's line opens its chooser: the candidates by login,
// its members checked; validating adds the newly checked and takes out the
// unchecked.  On the administration group, "admin" (connected to this
// ruvuvere, in that group) cannot be unchecked, and says why.
TEST_F(Affectations, ChoixDesUtilisateursDUnGroupe) {
  Preparer();
  // A login and a name that sort apart.
  const uint32_t zola = Creer(u"alpha", u"Zola", {FU::FU_UtilisateurBase});
  Affecter(Lycee, Admin, Administration);
  Ouvrir(Lycee);
  // Login and check of each line; the lines by name, as the users' lists
  // read, and by login (as it reads) from the login's title; the window
  // over the console's, not at a corner of the screen.
  std::map<std::string, bool> coches;
  std::vector<std::string> parNom, parLogin;
  TRect place;
  RepondreChoix([&](TQLSelec* f) {
    TListeSelec* liste = f->Liste();
    EXPECT_EQ(f->Caption(), u"Utilisateurs");
    place = f->BoundsRect();
    const auto ordre = [&] {
      std::vector<std::string> r;
      for (int32_t e = 0; e < liste->NombreElements(); ++e) r.push_back(U8(liste->Contenu()->GetTexteCellule(liste, 0, e)));
      return r;
    };
    parNom = ordre();
    liste->SetColonnesTri(0, -1);
    parLogin = ordre();
    liste->SetColonnesTri(1, -1);
    for (int32_t e = 0; e < liste->NombreElements(); ++e)
      coches[U8(liste->Contenu()->GetTexteCellule(liste, 0, e))] = liste->GetEtatCoche(e) == TypeEtatCoche::cEtatCoche;
    liste->BasculerElement(Element(liste, 0, u"bernard"), 0);
    liste->BasculerElement(Element(liste, 0, u"petit"), 0);
    f->BoutonValider()->Click();
  });
  TypeContenuLigne groupe;
  Contenu()->LireLigneDeRang(LigneGroupe(u"Professeurs"), groupe);
  Contenu()->SurClicLigne(Liste(), 0, groupe, LigneGroupe(u"Professeurs"), 0, {});
  EXPECT_EQ(coches,
            (std::map<std::string, bool>{{"alpha", false}, {"bernard", true}, {"martin", true}, {"petit", false}}));
  EXPECT_EQ(parNom, (std::vector<std::string>{"bernard", "martin", "petit", "alpha"}));
  EXPECT_EQ(parLogin, (std::vector<std::string>{"alpha", "bernard", "martin", "petit"}));
  const TRect ecran = Screen->WorkAreaRect();
  EXPECT_NEAR(place.Left + place.Width() / 2, ecran.Left + ecran.Width() / 2, 1) << "centred, with no console window";
  EXPECT_GT(place.Top, ecran.Top);
  (void)zola;
  EXPECT_EQ(Copie()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(Petit, Lycee), Professeurs);
  EXPECT_EQ(Copie()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(Bernard, Lycee), 0u);
  EXPECT_EQ(Copie()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(Martin, Lycee), Professeurs);
  EXPECT_GE(LigneUtilisateur(Petit), 0) << "the list read again";
  EXPECT_TRUE(Vus().empty());

  ASSERT_EQ(Contenu()->UtilisateurConnecteDansGroupe(Administration), Admin);
  TContenuSelecUtilisateurs contenu(FGestion.Get(),
                                    TContenuSelecUtilisateurs::Candidats(Copie(), Lycee, Administration), Lycee,
                                    Administration, Admin);
  bool bloque = false, autre = true, force = false;
  String bulle;
  TPointeurFaible<TQLSelec> dialogue(TQLSelec::CreateSurControle(u"Utilisateurs", nullptr));
  RepondreChoix([&](TQLSelec* f) {
    TListeSelec* liste = f->Liste();
    const int32_t admin = Element(liste, 0, KLoginAdmin);
    bloque = contenu.CocheBloquee(admin);
    autre = contenu.CocheBloquee(Element(liste, 0, u"chef"));
    bulle = contenu.GetHintForce(liste, 0, admin, force);
    f->SetModalResult(mrCancel);
  });
  dialogue.Get()->Liste()->DefinirColonnes({0, 1}, {100, 150}, {});
  dialogue.Get()->Executer(&contenu, {TypeOptionSelec::cSelecModale},
                           {TypeOptionListeSelec::cSelecAvecMultiSelection, TypeOptionListeSelec::cSelecAvecCheck});
  if (TQLSelec* f = dialogue.Get()) f->Free();
  EXPECT_TRUE(bloque);
  EXPECT_FALSE(autre);
  EXPECT_TRUE(force);
  EXPECT_EQ(bulle, u"Un administrateur ne peut pas se désaffecter du ruvuvere sur lequel il est connecté.");
}

// Without a copy: the connection caption alone, and nothing done by the
// buttons or a refresh.
TEST_F(Affectations, SansCopie) {
  TRef<TGestionCopieEssai> sans(Nouveau<TGestionCopieEssai>(nullptr));
  Forme = Nouveau<TForm>(nullptr);
  Forme->SetBounds(0, 0, 900, 500);
  Fiche = Nouveau<TFicheListesAffectationUtilisateurs>(Forme, sans.Get(), nullptr, 0);
  Fiche->SetParent(Forme);
  Forme->Show();
  Application->ProcessMessages();
  EXPECT_EQ(Fiche->PanelPrincipal->Caption(),
            u"Vous devez être connecté au contrôleur pour accéder à ces informations.");
  EXPECT_FALSE(Fiche->PanelGauche->Visible());
  EXPECT_FALSE(Fiche->PanelDroit->Visible());
  EXPECT_EQ(Fiche->ContenuAffectations(), nullptr);
  EXPECT_EQ(Fiche->ContenuServeurs(), nullptr);
  Fiche->ibtnCreerModeleClick();
  Fiche->ibtnAppliquerModeleClick();
  Fiche->Actualiser();
  EXPECT_FALSE(Fiche->PanelDroit->Visible());
}

// The tab's picture: the controller-wide page with "Lycée" chosen.
TEST_F(Affectations, Ecran) {
  Preparer();
  TPoliceIconesEssai police;
  ASSERT_NE(police.Handle(), 0u);
  Ouvrir(0);
  ChoisirRuvuvere(u"Lycée");
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(Fiche);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "AffectationsUtilisateurs.png"));
}

} // namespace QuorlinTest::AffectationsUtilisateursTest
