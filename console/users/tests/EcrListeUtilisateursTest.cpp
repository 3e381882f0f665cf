// The user list screen over the copy of the running controller's base (the
// console logged in as its first super administrator): its columns, one
// per family of users after the 25 of the vocabulary; the grouping chosen
// and kept, the selected users selected again after each rebuild; the
// imports and the recovery shown only when given, Ctrl+V only on the list's
// own tab and outside any input; the bottom bar's controls on the middle
// of its buttons; the context menu; a login typed on the "Nouveau" row
// placed as the other rows' logins, and a cell's input text where the cell
// writes its own; and its picture with 200 users grouped by a family.
#include "console/users/affichage/EcrListeUtilisateurs.h"
#include "console/users/affichage/MenuListeUtilisateurs.h"
#include "console/users/affichage/Type_ColonneUtilisateurs.h"
#include "console/users/tests/EssaiCopieControleurReel.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Graphiques.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/SerialisationColonnes.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::EcrListeUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace TableAffUtilisateursEssai;
using Textes = std::vector<std::string>;

class EcrListeUtilisateurs : public TEssaiCopieControleurReel {
protected:
  void SetUp() override {
    TEssaiCopieControleurReel::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  }
  void TearDown() override {
    if (Forme) Forme->Free();
    TEssaiCopieControleurReel::TearDown();
  }
  // The screen on a shown form, or on the first tab of two when AOnglets.
  void Ouvrir(TypeImportsListeUtilisateurs AImports = {}, TypeRecuperationVersionListeUtilisateurs ARecuperation = {},
              bool AOnglets = false) {
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 1000, 600);
    TWinControl* parent = Forme;
    if (AOnglets) {
      Onglets = Nouveau<TPageControl>(Forme);
      Onglets->SetParent(Forme);
      Onglets->SetAlign(alClient);
      OngletListe = Nouveau<TTabSheet>(Forme);
      OngletListe->SetPageControl(Onglets);
      OngletAutre = Nouveau<TTabSheet>(Forme);
      OngletAutre->SetPageControl(Onglets);
      Autre = Nouveau<TQLButton>(Forme);
      Autre->SetParent(OngletAutre);
      parent = OngletListe;
    }
    Fiche = Nouveau<TFicheListeUtilisateurs>(Forme, FGestion.Get(), Params.Get(), 0, nullptr, nullptr,
                                             Personnalisation.Get(), std::move(AImports), std::move(ARecuperation));
    Fiche->SetParent(parent);
    Fiche->SetAlign(alClient);
    Forme->Show();
    Application->ProcessMessages();
  }
  uint32_t Famille(const String& ANom) {
    return Appeler([&](uint32_t& n) {
      Service<IServiceFamilleBU>()->Creer(ANom, {TypeGenreFamilleBU::GFBU_Utilisateur}, n);
    });
  }
  uint32_t SousFamille(const String& ANom, uint32_t AFamille) {
    return Appeler([&](uint32_t& n) { Service<IServiceSousFamilleBU>()->Creer(ANom, AFamille, n); });
  }
  TBaseXiUTI* Copie() { return FCopie->CopieXi; }
  TTableAffUtilisateur* Table() { return Fiche->Contenu()->Table(); }
  TListeSelec* Liste() { return Fiche->Liste(); }
  std::vector<uint32_t> Selectionnes() {
    std::vector<uint32_t> r = Fiche->Contenu()->GetReferencesSelectionnees();
    std::erase(r, 0u);
    return r;
  }
  void Selectionner(uint32_t AUtilisateur) {
    Fiche->Contenu()->SetArticlesSelectionnes(Liste(), Table()->LignesUtilisateur(AUtilisateur));
    Liste()->Actualiser(true);
  }
  Textes Combo() {
    Textes r;
    for (const String& s : Fiche->CBOrdonnerRubriques->Items()) r.push_back(U8(s));
    return r;
  }

  TRef<TParamsAffEssai> Params{Nouveau<TParamsAffEssai>()};
  TRef<IPersistanceColonnes> Personnalisation;
  ListeFixture::TCacheImagesFixture Images;
  TForm* Forme = nullptr;
  TPageControl* Onglets = nullptr;
  TTabSheet* OngletListe = nullptr;
  TTabSheet* OngletAutre = nullptr;
  TQLButton* Autre = nullptr;
  TFicheListeUtilisateurs* Fiche = nullptr;
};

// The 25 columns of the vocabulary, then one per family of users, hidden
// until shown through the personalisation and named after the family's
// ident; a family made on the server adds its column at the next refresh.
TEST_F(EcrListeUtilisateurs, UneColonneParFamilleApresLesVingtCinq) {
  Demarrer();
  const uint32_t a = Famille(u"A");
  const uint32_t b = Famille(u"B");
  Ouvrir();
  const auto colonnes = [&] {
    const TypeListe<int32_t>& c = Liste()->FColonnes.RangsColonnes;
    return std::vector<int32_t>(c.begin(), c.end());
  };
  const auto visible = [&](int32_t c) { return Liste()->GetRangsColonnesVisibles().Contient(c); };
  const auto nomFamille = [&](uint32_t f) {
    return NomColonneFamilleUtilisateur(Copie()->FamilleBU()->IdentParNumero(f));
  };
  ASSERT_EQ(colonnes().size(), 27u);
  EXPECT_EQ(Fiche->Familles(), (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(Table()->FamillesColonnes, (std::unordered_map<int32_t, uint32_t>{{25, a}, {26, b}}));
  EXPECT_EQ(Liste()->GetNomInterneColonne(25), nomFamille(a));
  EXPECT_EQ(Liste()->GetNomInterneColonne(26), nomFamille(b));
  EXPECT_TRUE(StartsStr(u"ColUtilisateurFamille/", Liste()->GetNomInterneColonne(26)));
  EXPECT_EQ(Liste()->GetNomInterneColonne(1), u"ColUtilisateurIdentifiantConnexion");
  std::string visibles;
  for (int32_t c = 0; c < 27; ++c) visibles += visible(c) ? 'x' : '.';
  EXPECT_EQ(visibles, "xxxxxxxx....xxxxx........" ".." );
  // Every declared column is editable but the LDAP identifier; login, name
  // and first name are typed in turn on a new row and always shown.
  const TypeListe<int32_t>& editables = Liste()->FColonnesEditables;
  EXPECT_EQ(editables.Nombre(), 26);
  EXPECT_FALSE(editables.Contient(12));
  EXPECT_TRUE(editables.Contient(26));
  EXPECT_EQ(std::vector<int32_t>(Liste()->FSaisieEnchainee.begin(), Liste()->FSaisieEnchainee.end()),
            (std::vector<int32_t>{1, 2, 3}));
  const TypeEnsemble<int32_t>& toujours = Liste()->FColonnes.ColonnesToujoursVisibles;
  EXPECT_EQ(std::vector<int32_t>(toujours.begin(), toujours.end()), (std::vector<int32_t>{1, 2, 3}));

  const uint32_t c = Famille(u"C");
  Fiche->Actualiser();
  ASSERT_EQ(colonnes().size(), 28u);
  EXPECT_EQ(Liste()->GetNomInterneColonne(27), nomFamille(c));
  EXPECT_EQ(Table()->FamillesColonnes.at(27), c);
  EXPECT_FALSE(visible(27));
}

// The families change on the server: the columns are declared again, and
// the layout the user gave the others is kept.
TEST_F(EcrListeUtilisateurs, LaDispositionPersonnaliseeResteQuandLesFamillesChangent) {
  Demarrer();
  Famille(u"A");
  Personnalisation = TRef<IPersistanceColonnes>(Nouveau<TImplPersistanceColonnes>());
  Ouvrir();
  const auto ordre = [&] {
    const TypeListe<int32_t>& v = Liste()->GetRangsColonnesVisibles();
    return std::vector<int32_t>(v.begin(), v.begin() + std::min(4, v.Nombre()));
  };
  ASSERT_EQ(ordre(), (std::vector<int32_t>{0, 1, 2, 3}));
  // The first name dragged to the front.
  Liste()->ListeChoix()->DeplacerColonneNommee(Liste()->GetNomInterneColonne(3), 1);
  Liste()->SurColonneDeplacee(nullptr, 3, 0);
  ASSERT_EQ(ordre(), (std::vector<int32_t>{3, 0, 1, 2}));
  Famille(u"B");
  Fiche->Actualiser();
  EXPECT_EQ(Liste()->FColonnes.RangsColonnes.Nombre(), 27);
  EXPECT_EQ(ordre(), (std::vector<int32_t>{3, 0, 1, 2}));
}

// Before the console has loaded the controller's users: no row, the
// vocabulary's columns alone, no grouping; a refresh changes nothing.
TEST_F(EcrListeUtilisateurs, SansBaseNiLigneNiEchec) {
  FGestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(nullptr));
  Params->AvecCumul = true;
  Ouvrir();
  EXPECT_EQ(Liste()->NombreElements(), 0);
  EXPECT_EQ(Liste()->FColonnes.RangsColonnes.Nombre(), 25);
  EXPECT_FALSE(Fiche->AvecRubriques());
  EXPECT_EQ(Fiche->PanelTitre->Caption(), u"Utilisateurs Varnelle");
  Fiche->Actualiser();
  Fiche->BasculerRubriques(true);
  EXPECT_EQ(Liste()->NombreElements(), 0);
}

// Grouping switched on and off by the list's button, the family chosen in
// the title's combo; the selected users stay selected through every
// rebuild, under whichever rubric now holds them; the last family gone,
// grouping goes off at the next refresh.
TEST_F(EcrListeUtilisateurs, RegroupementEtSelectionGardeeAuxReconstructions) {
  Demarrer();
  const uint32_t sports = Famille(u"Sports");
  const uint32_t arts = Famille(u"Arts");
  const uint32_t tennis = SousFamille(u"Tennis", sports);
  const uint32_t voile = SousFamille(u"Voile", sports);
  const uint32_t theatre = SousFamille(u"Théâtre", arts);
  const uint32_t alice = Utilisateur(u"alice");
  const uint32_t bruno = Utilisateur(u"bruno");
  Mettre(alice, tennis);
  Mettre(alice, voile);
  Mettre(bruno, theatre);
  Ouvrir();
  EXPECT_FALSE(Fiche->AvecRubriques());
  EXPECT_EQ(Fiche->PanelTitre->Caption(), u"Utilisateurs Varnelle");
  EXPECT_FALSE(Fiche->CBOrdonnerRubriques->Visible());
  const int32_t utilisateurs = int32_t(Copie()->Utilisateur()->GetNumeros().size());
  EXPECT_EQ(Liste()->NombreElements(), utilisateurs);
  Selectionner(alice);

  // A user made on the server: alice still selected after the rebuild.
  Utilisateur(u"carla");
  Fiche->Actualiser();
  EXPECT_EQ(Liste()->NombreElements(), utilisateurs + 1);
  EXPECT_EQ(Selectionnes(), std::vector<uint32_t>{alice});

  // Grouped by the first family in the families' order: alice in no
  // art, under "Sans rubrique", deployed so that she stays in sight.
  Params->Ecrits.clear();
  Fiche->BasculerRubriques(true);
  EXPECT_EQ(Params->Ecrits.front(), "groupée");
  EXPECT_TRUE(Params->AvecCumul);
  EXPECT_TRUE(Fiche->AvecRubriques());
  EXPECT_EQ(Fiche->PanelTitre->Caption(), u"Utilisateurs Varnelle ordonnés par");
  EXPECT_TRUE(Fiche->CBOrdonnerRubriques->Visible());
  EXPECT_EQ(Combo(), (Textes{"Arts", "Sports"}));
  EXPECT_EQ(Fiche->CBOrdonnerRubriques->ItemIndex(), 0);
  EXPECT_EQ(Table()->FamilleRubriques, arts);
  EXPECT_EQ(Selectionnes(), std::vector<uint32_t>{alice});
  ASSERT_EQ(Table()->LignesUtilisateur(alice).size(), 1u);
  EXPECT_EQ(Table()->Table().Donnees(Table()->LignesUtilisateur(alice)[0]).NumeroRubrique, 0u);
  EXPECT_TRUE(Table()->EstVisible(Table()->LignesUtilisateur(alice)[0]));
  EXPECT_NE(Table()->NumeroLigneRubrique(theatre), 0u);

  // Another family chosen: stored, alice kept under both her sports, both
  // rows selected and their rubrics deployed.
  Params->Ecrits.clear();
  Fiche->CBOrdonnerRubriques->SetItemIndex(1);
  Fiche->CBOrdonnerRubriquesChange();
  EXPECT_EQ(Params->Cumul, sports);
  EXPECT_EQ(Params->Ecrits.front(), "cumul " + std::to_string(sports));
  EXPECT_EQ(Table()->FamilleRubriques, sports);
  EXPECT_EQ(Selectionnes(), std::vector<uint32_t>{alice});
  EXPECT_EQ(Fiche->Contenu()->Selectionnes().Nombre(), 2);
  EXPECT_TRUE(Table()->RubriquesDeployees.Contient(tennis));
  EXPECT_TRUE(Table()->RubriquesDeployees.Contient(voile));
  for (uint32_t n : Table()->LignesUtilisateur(alice)) EXPECT_TRUE(Table()->EstVisible(n));
  EXPECT_EQ(Table()->NumeroLigneRubrique(theatre), 0u);

  // Off again: one row per user, the combo hidden.
  Fiche->BasculerRubriques(false);
  EXPECT_FALSE(Params->AvecCumul);
  EXPECT_EQ(Fiche->PanelTitre->Caption(), u"Utilisateurs Varnelle");
  EXPECT_FALSE(Fiche->CBOrdonnerRubriques->Visible());
  EXPECT_EQ(Liste()->NombreElements(), utilisateurs + 1);
  EXPECT_EQ(Selectionnes(), std::vector<uint32_t>{alice});

  // Grouped, then every family deleted on the server: off at the refresh.
  Fiche->BasculerRubriques(true);
  for (uint32_t f : {sports, arts})
    Appeler([&](uint32_t&) { Service<IServiceFamilleBU>()->Supprimer(f); });
  Fiche->Actualiser();
  EXPECT_FALSE(Fiche->AvecRubriques());
  EXPECT_FALSE(Params->AvecCumul);
  EXPECT_EQ(Fiche->PanelTitre->Caption(), u"Utilisateurs Varnelle");
  EXPECT_EQ(Liste()->FColonnes.RangsColonnes.Nombre(), 25);
  EXPECT_EQ(Liste()->NombreElements(), utilisateurs + 1);
  EXPECT_EQ(Selectionnes(), std::vector<uint32_t>{alice});
}

// The import buttons and the recovery panel only when the page gives them;
// Ctrl+V hands the clipboard's text to the text import on the list's tab
// alone, and never while an input is open in a cell.
TEST_F(EcrListeUtilisateurs, ImportsRecuperationEtCtrlV) {
  Demarrer();
  Utilisateur(u"alice");
  {
    Ouvrir();
    EXPECT_FALSE(Fiche->BtnImportAscii->Visible());
    EXPECT_FALSE(Fiche->BtnImporter->Visible());
    EXPECT_FALSE(Fiche->PanelRecupererUtilisateurs->Visible());
    Fiche->ActionImportClipBoardUpdate();
    EXPECT_FALSE(Fiche->ActionImportClipBoard->Enabled());
    // Nothing to call: no harm either.
    Fiche->BtnImportAsciiClick();
    Fiche->BtnImporterClick();
    Fiche->BtnValiderClick();
    Forme->Free();
    Forme = nullptr;
  }
  Textes appels;
  TypeImportsListeUtilisateurs imports;
  imports.ImporterTexte = [&](IActualisable* AApres, bool APressePapiers, const String& ATexte) {
    EXPECT_EQ(AApres, static_cast<IActualisable*>(Fiche));
    appels.push_back((APressePapiers ? "presse-papiers " : "fichier ") + U8(ATexte));
  };
  imports.ImporterLDAP = [&](IActualisable*) { appels.push_back("ldap"); };
  bool autorise = true;
  TypeRecuperationVersionListeUtilisateurs recuperation;
  recuperation.RemplirVersions = [](std::vector<String>& AVersions, int32_t& AChoix) {
    AVersions = {u"2024", u"2025"};
    AChoix = 1;
  };
  recuperation.ImportAutorise = [&] { return autorise; };
  String raison = u"Le contrôleur est en service.";
  recuperation.RaisonRefus = [&] { return raison; };
  recuperation.Executer = [&](const String& AMillesime) { appels.push_back("version " + U8(AMillesime)); };
  Ouvrir(imports, recuperation, true);
  EXPECT_TRUE(Fiche->BtnImportAscii->Visible());
  EXPECT_EQ(Fiche->BtnImportAscii->Caption(), u"Import texte");
  EXPECT_EQ(Fiche->BtnImporter->Caption(), u"Import LDAP");
  EXPECT_TRUE(Fiche->PanelRecupererUtilisateurs->Visible());
  EXPECT_EQ(Fiche->CBVersions->Items(), (std::vector<String>{u"2024", u"2025"}));
  EXPECT_EQ(Fiche->CBVersions->ItemIndex(), 1);
  EXPECT_TRUE(Fiche->BtnValider->Enabled());
  EXPECT_EQ(Fiche->BtnValider->Hint(), u"");
  // Greyed, the button and the combo say why in their hints; a treatment
  // that gives no reason still gets one.
  autorise = false;
  Fiche->Actualiser();
  EXPECT_FALSE(Fiche->BtnValider->Enabled());
  EXPECT_FALSE(Fiche->CBVersions->Enabled());
  EXPECT_EQ(Fiche->BtnValider->Hint(), raison);
  EXPECT_EQ(Fiche->CBVersions->Hint(), raison);
  EXPECT_TRUE(Fiche->BtnValider->ShowHintEffectif());
  EXPECT_TRUE(Fiche->CBVersions->ShowHintEffectif());
  raison.clear();
  Fiche->Actualiser();
  EXPECT_EQ(Fiche->BtnValider->Hint(), u"La récupération n'est pas disponible pour le moment.");
  autorise = true;
  Fiche->Actualiser();
  EXPECT_TRUE(Fiche->CBVersions->Enabled());
  EXPECT_EQ(Fiche->BtnValider->Hint(), u"");
  EXPECT_EQ(Fiche->CBVersions->Hint(), u"");

  Fiche->BtnImportAscii->Click();
  Fiche->BtnImporter->Click();
  Fiche->BtnValiderClick();
  EXPECT_EQ(appels, (Textes{"fichier ", "ldap", "version 2025"}));

  FixerTextePressePapiers(u"Durand;Anne");
  TQuorlinListe* grille = Liste()->ListeChoix()->Liste();
  const auto ctrlV = [&](TWinControl* AControle) {
    appels.clear();
    TaperTouche(AControle, 'V', {ssCtrl}, u"\x16");
    Application->ProcessMessages();
    return appels;
  };
  EXPECT_EQ(ctrlV(grille), Textes{"presse-papiers Durand;Anne"});
  // On the other tab.
  Onglets->SetActivePage(OngletAutre);
  Application->ProcessMessages();
  EXPECT_EQ(ctrlV(Autre), Textes{});
  Onglets->SetActivePage(OngletListe);
  Application->ProcessMessages();
  // While a cell's input is open over the list.
  Textes pendantSaisie{"not run"};
  {
    TScriptSaisieEnPlace script({[&] { pendantSaisie = ctrlV(ChampEnSaisie()); },
                                 [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }});
    TypeToucheDeValidation touche = tvAucune;
    String texte = u"alice";
    EXPECT_FALSE(SaisirTexteEnPlaceListe(grille, 0, false, false, nullptr, touche, texte));
    EXPECT_FALSE(script.Bloque());
  }
  EXPECT_EQ(pendantSaisie, Textes{});
  EXPECT_EQ(ctrlV(grille), Textes{"presse-papiers Durand;Anne"});
}

// The bottom bar at 96 and 144 dpi: its buttons as high as their
// captions need, none past the bar.
TEST_F(EcrListeUtilisateurs, LaBarreDuBasSuitLaResolution) {
  Demarrer();
  TypeImportsListeUtilisateurs imports;
  imports.ImporterTexte = [](IActualisable*, bool, const String&) {};
  imports.ImporterLDAP = [](IActualisable*) {};
  TypeRecuperationVersionListeUtilisateurs recuperation;
  recuperation.RemplirVersions = [](std::vector<String>& AVersions, int32_t& AChoix) {
    AVersions = {u"2024", u"2025"};
    AChoix = 1;
  };
  recuperation.ImportAutorise = [] { return true; };
  recuperation.Executer = [](const String&) {};
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TEssaiIhm::FixerDPI(dpi);
    Ouvrir(imports, recuperation);
    // Wide enough for the recovery's sentence on one line.
    Forme->SetWidth(2400);
    Application->ProcessMessages();
    ASSERT_FALSE(Fiche->LabelRecupererUtilisateurs->WordWrap());
    TBitmap mesure(10, 10);
    for (TControl* b : {static_cast<TControl*>(Fiche->BtnImporter), static_cast<TControl*>(Fiche->BtnImportAscii),
                        static_cast<TControl*>(Fiche->BtnValider)}) {
      mesure.Canvas()->Font()->Assign(*Fiche->BtnValider->Font());
      const int32_t texte = mesure.Canvas()->TextExtent(u"Récupérer").cy;
      EXPECT_GE(b->Height(), texte + 2 * dpi / 16) << U8(b->Name());
      TRect dansLaBarre = b->BoundsRect();
      for (TWinControl* p = b->Parent(); p && p != Fiche->PanelBottom; p = p->Parent())
        dansLaBarre.Offset(p->Left(), p->Top());
      EXPECT_GE(dansLaBarre.Top, 0) << U8(b->Name());
      EXPECT_LE(dansLaBarre.Bottom, Fiche->PanelBottom->Height()) << U8(b->Name());
    }
    Forme->Free();
    Forme = nullptr;
  }
}

// The bottom bar at 96 and 144 dpi, its sentence on one line or on two: the
// year's combo and the sentence stand on the middle of the bar's buttons,
// as the ruvuveres page has them, and the sentence says when the recovery
// is possible.
TEST_F(EcrListeUtilisateurs, LaBarreDuBasCentreSonTexteSurSesBoutons) {
  Demarrer();
  TypeImportsListeUtilisateurs imports;
  imports.ImporterTexte = [](IActualisable*, bool, const String&) {};
  imports.ImporterLDAP = [](IActualisable*) {};
  TypeRecuperationVersionListeUtilisateurs recuperation;
  recuperation.RemplirVersions = [](std::vector<String>& AVersions, int32_t& AChoix) {
    AVersions = {u"2024", u"2025"};
    AChoix = 1;
  };
  recuperation.ImportAutorise = [] { return true; };
  recuperation.Executer = [](const String&) {};
  // The rows of pixels darker than mid-grey in a rectangle of the bar.
  const auto encre = [](const TBitmap& AImage, const TRect& AZone) {
    int32_t haut = AZone.Bottom, bas = AZone.Top;
    for (int32_t y = AZone.Top; y < AZone.Bottom; ++y)
      for (int32_t x = AZone.Left; x < AZone.Right; ++x) {
        const TColor c = AImage.Pixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) {
          haut = std::min(haut, y);
          bas = std::max(bas, y + 1);
        }
      }
    return std::pair{haut, bas};
  };
  for (const int32_t dpi : {96, 144}) {
    for (const int32_t largeur : {2400, 900}) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, " << largeur << " px");
      TEssaiIhm::FixerDPI(dpi);
      Ouvrir(imports, recuperation);
      Forme->SetWidth(largeur);
      Application->ProcessMessages();
      TQLLabel* phrase = Fiche->LabelRecupererUtilisateurs;
      EXPECT_EQ(phrase->Caption(), u"Récupérer la configuration (utilisateurs, profils et ruvuveres) d'une version "
                                   u"précédente, une fois le contrôleur hors service");
      EXPECT_EQ(phrase->WordWrap(), largeur == 900);
      // Each control's rectangle in the bar.
      const auto dansLaBarre = [&](TControl* AControle) {
        TRect r = AControle->BoundsRect();
        for (TWinControl* p = AControle->Parent(); p && p != Fiche->PanelBottom; p = p->Parent())
          r.Offset(p->Left(), p->Top());
        return r;
      };
      const TRect bouton = dansLaBarre(Fiche->BtnImporter);
      const int32_t milieu2 = bouton.Top + bouton.Bottom;  // twice the middle
      for (TControl* c : {static_cast<TControl*>(Fiche->BtnValider), static_cast<TControl*>(Fiche->CBVersions)}) {
        const TRect r = dansLaBarre(c);
        EXPECT_NEAR(r.Top + r.Bottom, milieu2, 1) << U8(c->Name());
      }
      // The sentence's ink (accents and brackets above and below its
      // letters' middle) centred on them too.
      std::unique_ptr<TBitmap> image = Capturer(Fiche->PanelBottom);
      ASSERT_TRUE(image);
      const auto [haut, bas] = encre(*image, dansLaBarre(phrase));
      ASSERT_LT(haut, bas);
      EXPECT_NEAR(haut + bas, milieu2, 2);
      Forme->Free();
      Forme = nullptr;
    }
  }
}

// The bounds of the pixels darker than mid-grey inside a cell, its borders
// (thicker at 144 dpi) left out.
TRect EncreDansCellule(const TBitmap& AImage, const TRect& ACellule) {
  TRect r{ACellule.Right, ACellule.Bottom, ACellule.Left, ACellule.Top};
  for (int32_t y = ACellule.Top + 3; y < ACellule.Bottom - 3; ++y)
    for (int32_t x = ACellule.Left + 3; x < ACellule.Right - 3; ++x) {
      const TColor c = AImage.Pixel(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
        r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    }
  return r;
}

// A user being created on the "Nouveau" row, at 96 and 144 dpi: the login
// already entered, while the name's input is open beside it, sits in its
// cell where the other rows' logins sit in theirs.
TEST_F(EcrListeUtilisateurs, LeTexteSaisiSurLaLigneNouveauSAligneSurLesAutresLignes) {
  Demarrer();
  Utilisateur(u"alice");
  const auto encre = EncreDansCellule;
  constexpr int32_t KLogin = int32_t(TypeColonneUtilisateur::ColUtilisateurIdentifiantConnexion);
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TEssaiIhm::FixerDPI(dpi);
    Ouvrir();
    TQuorlinListe* grille = Liste()->Grille();
    int32_t alice = -1;
    for (int32_t e = 0; e < Liste()->NombreElements(); ++e)
      if (Liste()->Contenu()->GetTexteCellule(Liste(), KLogin, e) == u"alice") alice = e;
    ASSERT_GE(alice, 0);
    const int32_t colonne = Liste()->GetColonneGrille(KLogin);
    const TRect enCreation = grille->CellRect(colonne, Liste()->GetLigneGrille(-1));
    const TRect ordinaire = grille->CellRect(colonne, Liste()->GetLigneGrille(alice));
    ASSERT_EQ(enCreation.Height(), ordinaire.Height());
    TRect saisi, autre;
    bool mesure = false;
    {
      TScriptSaisieEnPlace script({[] {
                                     ChampEnSaisie()->SetText(u"alice.b");
                                     TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
                                   },
                                   [&] {
                                     std::unique_ptr<TBitmap> image = Capturer(grille);
                                     ASSERT_TRUE(image);
                                     saisi = encre(*image, enCreation);
                                     autre = encre(*image, ordinaire);
                                     mesure = true;
                                     TSingletonGestionSaisies::SortirSiEnSaisie(true);
                                   }});
      grille->SaisirLigneCreation(colonne);
      EXPECT_FALSE(script.Bloque());
    }
    ASSERT_TRUE(mesure);
    ASSERT_FALSE(saisi.IsEmpty());
    ASSERT_FALSE(autre.IsEmpty());
    // "alice.b" begins as "alice" does, neither goes below the line.
    EXPECT_EQ(saisi.Left - enCreation.Left, autre.Left - ordinaire.Left);
    EXPECT_EQ(saisi.Top - enCreation.Top, autre.Top - ordinaire.Top);
    EXPECT_EQ(saisi.Bottom - enCreation.Top, autre.Bottom - ordinaire.Top);
    Forme->Free();
    Forme = nullptr;
  }
}

// A cell's input, at 96 and 144 dpi, on an existing row and on the
// "Nouveau" row: the text typed starts where the column's text stands in
// the other rows, across and down, so that it does not jump when the
// input opens or closes.
TEST_F(EcrListeUtilisateurs, LeTexteDuChampDeSaisieCommenceOuLaCelluleEcritLeSien) {
  Demarrer();
  Utilisateur(u"alice");
  Utilisateur(u"bob");
  const auto encre = EncreDansCellule;
  constexpr int32_t KLogin = int32_t(TypeColonneUtilisateur::ColUtilisateurIdentifiantConnexion);
  // Each user's name is their login here; the "Nouveau" row's input
  // starts on the login.
  constexpr int32_t KNom = int32_t(TypeColonneUtilisateur::ColUtilisateurNom);
  for (const int32_t dpi : {96, 144}) {
    for (const bool creation : {false, true}) {
      SCOPED_TRACE(testing::Message() << dpi << (creation ? " Nouveau" : " bob"));
      TEssaiIhm::FixerDPI(dpi);
      Ouvrir();
      TQuorlinListe* grille = Liste()->Grille();
      int32_t alice = -1, bob = -1;
      for (int32_t e = 0; e < Liste()->NombreElements(); ++e) {
        const String login = Liste()->Contenu()->GetTexteCellule(Liste(), KLogin, e);
        if (login == u"alice") alice = e;
        if (login == u"bob") bob = e;
      }
      ASSERT_GE(alice, 0);
      ASSERT_GE(bob, 0);
      const int32_t colonne = Liste()->GetColonneGrille(creation ? KLogin : KNom);
      const TRect editee = grille->CellRect(colonne, Liste()->GetLigneGrille(creation ? -1 : bob));
      const TRect ordinaire = grille->CellRect(colonne, Liste()->GetLigneGrille(alice));
      ASSERT_EQ(editee.Height(), ordinaire.Height());
      TRect saisi, autre;
      bool mesure = false;
      {
        // The field shows "alice", without its caret nor a selection.
        TScriptSaisieEnPlace script({[] {
                                       ChampEnSaisie()->SetText(u"alice");
                                       ChampEnSaisie()->SetReadOnly(true);
                                       ChampEnSaisie()->SetSelStart(0);
                                     },
                                     [&] {
                                       std::unique_ptr<TBitmap> image = Capturer(grille);
                                       ASSERT_TRUE(image);
                                       saisi = encre(*image, editee);
                                       autre = encre(*image, ordinaire);
                                       mesure = true;
                                       TSingletonGestionSaisies::SortirSiEnSaisie(false);
                                     }});
        if (creation)
          grille->SaisirLigneCreation(colonne);
        else
          grille->EditerCellule({colonne, Liste()->GetLigneGrille(bob)});
        EXPECT_FALSE(script.Bloque());
      }
      ASSERT_TRUE(mesure);
      ASSERT_FALSE(saisi.IsEmpty());
      ASSERT_FALSE(autre.IsEmpty());
      EXPECT_EQ(saisi.Left - editee.Left, autre.Left - ordinaire.Left);
      EXPECT_EQ(saisi.Top - editee.Top, autre.Top - ordinaire.Top);
      EXPECT_EQ(saisi.Bottom - editee.Top, autre.Bottom - ordinaire.Top);
      Forme->Free();
      Forme = nullptr;
    }
  }
}

// The list's context menu is the user list's, built anew at each opening.
TEST_F(EcrListeUtilisateurs, LeMenuContextuelEstCeluiDesUtilisateurs) {
  Demarrer();
  Utilisateur(u"alice");
  Ouvrir();
  ASSERT_TRUE(Liste()->FMenuContextuel);
  ASSERT_NE(Fiche->Menu(), nullptr);
  TQLPopupMenu* popup = Nouveau<TQLPopupMenu>(Forme);
  Liste()->SetSelection({0}, {});
  for (int fois = 0; fois < 2; ++fois) {
    Liste()->FMenuContextuel(popup, Liste(), {0});
    Textes entrees;
    for (int32_t i = 0; i < popup->Items()->Count(); ++i) entrees.push_back(U8(popup->Items()->Items(i)->Caption()));
    EXPECT_EQ(entrees, (Textes{"Modifier", "Désactiver / Activer", "Supprimer la sélection"}));
  }
}

// 200 users in five classes, the list grouped by the classes, the first
// one deployed.
TEST_F(EcrListeUtilisateurs, Ecran) {
  constexpr int32_t KClasses = 5;
  Demarrer([](BaseControleurEssai::TBaseControleurEssai& ABase) {
    ABase.AjouterUtilisateurs(200);
    FamilleRepartissantUtilisateurs(ABase.Gestion()->BaseXiUTI(), u"Classes", KClasses,
                                    [](int32_t ARang) { return u"Classe " + IntToStr(ARang + 1); });
    ABase.Gestion()->Enregistrer();
  });
  ASSERT_GE(Copie()->Utilisateur()->GetNumeros().size(), 200u);
  const std::vector<uint32_t> familles =
      Copie()->FamilleBU()->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur);
  ASSERT_EQ(familles.size(), 1u);
  Params->AvecCumul = true;
  Params->Cumul = familles[0];
  TPoliceIconesEssai police;
  ASSERT_NE(police.Handle(), 0u);
  Ouvrir();
  ASSERT_TRUE(Fiche->AvecRubriques());
  // The rubrics, the first super administrator's last ("Sans rubrique").
  ASSERT_EQ(Liste()->NombreElements(), KClasses + 1);
  const uint32_t premiere = Table()->GetArticleDeRang(0);
  TypeAffUtilisateur rubrique = Table()->Table().Lire(premiere);
  rubrique.FDeployee = true;
  Table()->Table().Modifier(premiere, rubrique);
  Table()->RubriquesDeployees.Ajouter(rubrique.NumeroRubrique);
  Fiche->Actualiser();
  EXPECT_EQ(Liste()->NombreElements(), KClasses + 1 + 40);
  EXPECT_EQ(Combo(), Textes{"Classes"});
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(Fiche);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcrListeUtilisateurs.png"));
}

} // namespace QuorlinTest::EcrListeUtilisateursTest
