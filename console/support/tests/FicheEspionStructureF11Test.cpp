// The structure spy: how F11 opens it, its tree of the window's controls,
// the property panel that edits every selected control, the table of checks
// and the report's efficiency.
#include "console/support/FicheEspionStructureF11.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/DialoguesFichiers.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheEspionStructureF11Test {

// A window to inspect: a panel holding an edit and a disabled button-like
// panel, and a second panel hidden.
class Espion : public TEssaiIhm {
protected:
  // FForme owns the controls and the parents only nest them, so names have to differ across the
  // form. Positions add up: FInactif at (10, 50) in a panel at (10, 10) of a form at (100, 100)
  // starts at (120, 160) on screen, a sum the mouse tests rely on.
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetName(u"FormeEssai");
    FForme->SetBounds(100, 100, 400, 300);
    FPanneau = Placer<TCustomPanel>(FForme, u"Panneau", 10, 10, 200, 150);
    FEdit = Placer<TQLEdit>(FPanneau, u"Saisie", 10, 10, 100, 20);
    FInactif = Placer<TCustomPanel>(FPanneau, u"Inactif", 10, 50, 100, 40);
    FInactif->SetEnabled(false);
    FCache = Placer<TCustomPanel>(FForme, u"Cache", 220, 10, 100, 100);
    FCache->SetVisible(false);
    FForme->Show();
    FParametres.Reset();
  }
  // The option is global and the installed spy outlives a test body, so both are undone here;
  // otherwise the next test would start with F11 active. FFiche is still null in tests that never
  // call Ouvrir, and deleting null does nothing.
  void TearDown() override {
    DesinstallerEspionStructure();
    OptionsLibrairies.EspionStructureQuorlin = false;
    delete FFiche;
    TEssaiIhm::TearDown();
  }
  // The bounds are relative to AParent, which is why it is given before them. The owner is FForme
  // whatever the parent.
  template <class T> T* Placer(TWinControl* AParent, const String& ANom, int32_t X, int32_t Y, int32_t L, int32_t H) {
    auto* c = Nouveau<T>(FForme);
    c->SetName(ANom);
    c->SetParent(AParent);
    c->SetBounds(X, Y, L, H);
    return c;
  }
  // The spy on the form, not modal, its tree built, AControle current.
  TFicheEspionStructureF11* Ouvrir(TControl* AControle) {
    // FFiche has no owner, so TearDown deletes it. FCtrlCurseur is set before the tree is built,
    // because the build is what ties NoeudCurseur to that control.
    FFiche = Nouveau<TFicheEspionStructureF11>(nullptr, nullptr);
    FFiche->FCtrlCurseur = AControle;
    FFiche->Show();
    FFiche->RafraichirArbre();
    Choisir({AControle});
    return FFiche;
  }
  // Selects by node number, so the tree must already hold each control: GetNumeroDeData gives 0
  // for one it does not have. The panel is then refreshed by a direct call, and a test can read
  // Infos() at once without running messages.
  void Choisir(const std::vector<TControl*>& AControles) {
    TQLTreeviewListe* arbre = FFiche->TVControls();
    arbre->SetActiverMultiSelection(true);
    std::vector<uint32_t> noeuds;
    for (TControl* c : AControles) noeuds.push_back(arbre->GetNumeroDeData(c));
    arbre->SelectionnerNoeuds(noeuds);
    FFiche->RafraichirInfosControle();
  }
  String Legende(TControl* AControle) {
    TQLTreeviewListe* arbre = FFiche->TVControls();
    return arbre->LireNoeud(arbre->GetNumeroDeData(AControle)).Caption;
  }
  // The text must match whole, leading spaces included, and so must the warning flag. A false
  // result can therefore mean that the line is there with the other flag.
  bool Info(const String& ATexte, bool AAlerte) {
    for (const auto& [texte, alerte] : FFiche->Infos())
      if (texte == ATexte && alerte == AAlerte) return true;
    return false;
  }
  TForm* FForme = nullptr;
  TCustomPanel *FPanneau = nullptr, *FInactif = nullptr, *FCache = nullptr;
  TQLEdit* FEdit = nullptr;
  TFicheEspionStructureF11* FFiche = nullptr;
  // Stands for the settings kept between two openings of the spy: it is handed to
  // InstallerEspionStructure and to TInstanciateurF11, and the F11 test reads back from it what
  // was changed in the window.
  TypeParametresF11 FParametres;
};

TEST_F(Espion, ParametersStartWithErrorsAdviceAndInformation) {
  // Two fields are first moved away from their defaults, so the checks after Reset show that it
  // writes them again and does not merely leave what construction gave.
  TypeParametresF11 p;
  p.ShowInvisibles = false;
  p.DrawingType = TWCtrlFrameRect::dtNone;
  p.Reset();
  EXPECT_EQ(p.CheckBoxDebugState, (std::array<bool, 6>{true, true, false, false, true, false}));
  EXPECT_TRUE(p.ShowEfficiency && p.ShowPictures && p.ShowInvisibles);
  EXPECT_EQ(p.DrawingType, TWCtrlFrameRect::dtControls);
}

TEST_F(Espion, F11OpensTheSpyOnTheControlUnderTheMouseOnlyWithTheOption) {
  // FParametres has to outlive the installation, since the spy writes its choices back into it on
  // closing; being a member of the fixture, it lasts until after TearDown has uninstalled the spy.
  InstallerEspionStructure(FParametres);
  // The disabled panel, at (120, 160) on screen.
  FixerPositionCurseur({FForme->Left() + 10 + 10 + 5, FForme->Top() + 10 + 50 + 5});
  int32_t ouvertures = 0;
  String choisi;
  // Answered once its tree is built, from the message it posted itself.
  auto repondre = [&] {
    // The spy is modal, so TaperTouche does not return until it closes. The checks made while it
    // is open therefore run from the idle handler, which looks for a visible spy among the
    // screen's forms.
    Application->OnIdle = [&](TObjet*, bool& ADone) {
      TFicheEspionStructureF11* AFiche = nullptr;
      for (int32_t i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TFicheEspionStructureF11*>(Screen->Forms(i)); f && f->Visible()) AFiche = f;
      // An idle pass can come before the spy has filled its tree. Leaving then and waiting for a
      // later pass keeps GetControleCourant from being asked about an empty tree.
      if (!AFiche || AFiche->TVControls()->GetNombreNoeuds() == 0) return;
      ADone = false;
      {
          ++ouvertures;
          TControl* c = nullptr;
          if (AFiche->GetControleCourant(c)) choisi = c->Name();
          EXPECT_TRUE(EspionStructureOuvert());
          // A second F11 while it is open does nothing.
          TaperTouche(FEdit, 0x7A, {}, u"");
          // The selection is emptied after the current name has been noted, so the spy is also
          // closed with no node selected. Unticking the efficiency box is the change looked for in
          // FParametres afterwards.
          AFiche->TVControls()->SelectionnerNoeuds({});
          AFiche->CBEfficiency->SetChecked(false);
      }
      // Ends the modal loop, and with it the TaperTouche call that opened the spy.
      AFiche->SetModalResult(mrCancel);
    };
  };
  // The handler is in place before the first F11 as well, so a spy opened with the option off
  // would be counted and closed instead of blocking the test.
  repondre();
  TaperTouche(FEdit, 0x7A, {}, u"");
  Application->ProcessMessages();
  EXPECT_EQ(ouvertures, 0);

  OptionsLibrairies.EspionStructureQuorlin = true;
  TaperTouche(FEdit, 0x7A, {}, u"");
  // One opening exactly: a second spy started by the F11 typed inside the handler would have been
  // seen by the same handler and counted too.
  EXPECT_EQ(ouvertures, 1);
  EXPECT_EQ(choisi, u"Inactif");
  EXPECT_FALSE(EspionStructureOuvert());
  // The choices made in the spy hold for the next F11.
  EXPECT_FALSE(FParametres.ShowEfficiency);
  // The handler holds references to ouvertures and choisi, locals of this test, so it must be
  // removed before they go out of scope.
  Application->OnIdle = nullptr;
}

TEST_F(Espion, OutsideEveryWindowTheActiveFormIsInspected) {
  FixerPositionCurseur({1500, 900});
  // The form covers 100 to 500 across and 100 to 400 down, so (1500, 900) is on no control and the
  // lookup gives null; TInstanciateurF11 then falls back on the active form.
  EXPECT_EQ(ControleSousPoint({1500, 900}), nullptr);
  FForme->Activer();
  TInstanciateurF11 ouvreur(FParametres);
  EXPECT_EQ(ouvreur.CtrlCurseur(), Screen->ActiveForm());
  FixerPositionCurseur({FForme->Left() + 25, FForme->Top() + 25});
  // A second object is needed because the control is looked up at construction. The mouse is now
  // at (125, 125), inside both the panel, which starts at (110, 110), and the edit, which starts
  // at (120, 120): the innermost control wins.
  TInstanciateurF11 dessus(FParametres);
  EXPECT_EQ(dessus.CtrlCurseur(), FEdit);
}

TEST_F(Espion, TheTreeShowsTheWholeWindowWithMarksAndCounts) {
  Ouvrir(FInactif);
  TQLTreeviewListe* arbre = FFiche->TVControls();
  // The form, its two panels and the two controls inside the first panel make five nodes; the
  // hidden panel counts while ShowInvisibles is on.
  EXPECT_EQ(arbre->GetNombreNoeuds(), 5);
  EXPECT_EQ(FFiche->NoeudCurseur(), arbre->GetNumeroDeData(FInactif));
  // The 4 is the number of controls below the form at any depth. The 1 and the 3 agree with the
  // one hidden panel and the three controls that show. A control without children, such as the
  // edit, gets neither counts nor hint.
  EXPECT_EQ(Legende(FForme), u"FormeEssai: TForm [ 4 - 1/3 ]");
  EXPECT_EQ(Legende(FCache), u"INVISIBLE - Cache: TCustomPanel");
  EXPECT_EQ(Legende(FEdit), u"Saisie: TQLEdit");
  const TypeTreeNode forme = arbre->LireNoeud(arbre->GetNumeroDeData(FForme));
  EXPECT_EQ(forme.LeftImageIndex.Nombre(), 1);
  EXPECT_NE(FFiche->HintNoeud(forme).find(u"Nombre de contrôles total sous ce père"), String::npos);
  EXPECT_EQ(FFiche->HintNoeud(arbre->LireNoeud(arbre->GetNumeroDeData(FEdit))), u"");

  // Hidden controls left out with their branch, the current one kept.
  FFiche->FCtrlCurseur = FPanneau;
  Choisir({FPanneau});
  // The button starts down, so one click turns hidden controls off. The tree is built again from a
  // posted message, hence the ProcessMessages before the nodes are counted.
  FFiche->BtnInvisibles()->Click();
  EXPECT_FALSE(FFiche->BtnInvisibles()->Down());
  Application->ProcessMessages();
  EXPECT_EQ(arbre->GetNombreNoeuds(), 4);
  // Zero is the answer for a control that has no node. Node numbers taken before the rebuild
  // should not be reused after it, so the test asks the tree again each time.
  EXPECT_EQ(arbre->GetNumeroDeData(FCache), 0u);
  TControl* courant = nullptr;
  ASSERT_TRUE(FFiche->GetControleCourant(courant));
  EXPECT_EQ(courant, FPanneau);
}

TEST_F(Espion, EditingActsOnEverySelectedControlAndTheGeometryIsReadAgain) {
  auto* autre = Placer<TCustomPanel>(FPanneau, u"Autre", 120, 10, 60, 60);
  Ouvrir(FInactif);
  Choisir({autre, FInactif});
  FFiche->EdMgLeft->SetEnabled(true);
  // The value is set without its event and the handler is called by hand, so the change goes
  // through EdBoundsChanged once. The font size below takes the other way: SetValue alone has to
  // reach the controls through the field's own event.
  FFiche->EdMgLeft->SetValueSansOnChange(7);
  FFiche->EdBoundsChanged(FFiche->EdMgLeft);
  EXPECT_EQ(autre->Margins().Left(), 7);
  EXPECT_EQ(FInactif->Margins().Left(), 7);

  FFiche->EdFontSize->SetValue(14);
  EXPECT_EQ(autre->Font()->Size(), 14);
  EXPECT_EQ(FInactif->Font()->Size(), 14);

  // The items of the box follow the order of TAlign, so the enum value serves as the index.
  // Choosing an item from code is followed by an explicit call to the change handler.
  FFiche->CBAlign->SetItemIndex(int32_t(alTop));
  FFiche->CBAlignChange();
  EXPECT_EQ(autre->Align(), alTop);
  EXPECT_EQ(FInactif->Align(), alTop);
  // The fields show the control as it was laid out again.
  EXPECT_EQ(FFiche->EdWidth->Value(), FInactif->Width());
  // The control was 100 wide; alTop stretches it over its parent, which is 200 wide. The field
  // must show this new width and not the one read at selection.
  EXPECT_GT(FInactif->Width(), 100);
  // A field is open only where the layout leaves the value to the user: alTop imposes left and
  // width but leaves top and height, while alClient, tried next, imposes all four.
  EXPECT_FALSE(FFiche->EdLeft->Enabled());
  EXPECT_FALSE(FFiche->EdWidth->Enabled());
  EXPECT_TRUE(FFiche->EdTop->Enabled());
  EXPECT_TRUE(FFiche->EdHeight->Enabled());

  FFiche->CBAlign->SetItemIndex(int32_t(alClient));
  FFiche->CBAlignChange();
  for (TQLNumericEdit* e : {FFiche->EdLeft, FFiche->EdTop, FFiche->EdWidth, FFiche->EdHeight})
    EXPECT_FALSE(e->Enabled()) << U8(e->Name());
}

TEST_F(Espion, TheTableOfChecksWarnsOfAnchorsColoursAndLeavesWindowsUnmade) {
  struct TCas {
    TAnchors Ancres;
    TAlign Align;
    String Ligne;
    bool Alerte;
  };
  // Left and top anchors without an alignment are the plain case. Adding akRight brings the
  // warning, and so does alCustom even with left and top alone, while alTop replaces the list of
  // anchors by the word Align. The spaces at the start belong to the expected text.
  const TCas cas[] = {
      {{akLeft, akTop}, alNone, u"      Anchors : akLeft,akTop", false},
      {{akLeft, akTop, akRight}, alNone, u"Anchors incompatible DPI ! [akLeft,akTop,akRight]", true},
      {{akLeft, akTop}, alCustom, u"Anchors incompatible DPI ! [akLeft,akTop]", true},
      {{akLeft, akTop}, alTop, u"      Anchors : Align", false},
  };
  Ouvrir(FInactif);
  for (const TCas& c : cas) {
    // Align goes first, so that the anchors in force are those of the case whatever the change of
    // alignment did to them. The cases share one control, so each must set both values.
    FInactif->SetAlign(c.Align);
    FInactif->SetAnchors(c.Ancres);
    FFiche->RafraichirInfosControle();
    EXPECT_TRUE(Info(c.Ligne, c.Alerte)) << U8(c.Ligne);
  }
  // Checked before the colours are made equal, to show that the warning comes from the change made
  // next.
  EXPECT_FALSE(Info(u"Couleur Font = Arrière-plan !!!", true));
  FInactif->Font()->SetColor(FInactif->Color());
  FFiche->RafraichirInfosControle();
  EXPECT_TRUE(Info(u"Couleur Font = Arrière-plan !!!", true));

  // A control whose window is not made: said so, and still not made.
  auto* sansFenetre = Nouveau<TCustomPanel>(FForme);
  sansFenetre->SetName(u"SansFenetre");
  // With no parent, the panel has no window. It is made the spied control and the tree is built
  // again because Choisir can only select a control that has a node.
  FFiche->FCtrlCurseur = sansFenetre;
  FFiche->RafraichirArbre();
  Choisir({sansFenetre});
  EXPECT_TRUE(Info(u"       Handle : NOT ALLOCATED", false));
  // Reading a handle can create the window, so this check guards the refresh: inspecting a control
  // must not change it.
  EXPECT_FALSE(sansFenetre->HandleAllocated());
  // Two lines a row, a warning in red.
  EXPECT_NE(FFiche->TableInfos().find(u"<tr><td style=\"width: 50%;\">   ParentFont : True</td><td>"), String::npos)
      << U8(FFiche->TableInfos());
}

TEST_F(Espion, EfficiencyCountsWhatIsVisibleThroughItsParents) {
  // 29 %, 30 %, 49 % and 50 % of visible edits in four panels.
  struct TCas {
    int32_t Visibles, Invisibles;
    String Attendu;
  };
  const TCas cas[] = {
      {29, 71, u"<span style=\"font-weight: bold; background-color: red; color: white;\">29%</span>"},
      {30, 70, u"<span style=\"font-weight: bold; background-color: orange; color: white;\">30%</span>"},
      {49, 51, u"<span style=\"font-weight: bold; background-color: orange; color: white;\">49%</span>"},
      {50, 50, u"<td>50%</td>"},
  };
  // Each container holds exactly 100 children, so the number of visible ones is the percentage
  // expected. The cases sit on both sides of the limits: red up to 29, orange from 30 to 49, no
  // colour from 50.
  for (const TCas& c : cas) {
    auto* conteneur = Nouveau<TCustomPanel>(FForme);
    conteneur->SetParent(FForme);
    for (int32_t i = 0; i < c.Visibles + c.Invisibles; ++i) {
      auto* e = Nouveau<TCustomPanel>(FForme);
      e->SetParent(conteneur);
      // The first children stay visible and the rest are hidden: in the first case, indexes 0 to
      // 28 show and 29 to 99 do not.
      e->SetVisible(i < c.Visibles);
    }
    EXPECT_NE(EfficienceHtml(conteneur).find(c.Attendu), String::npos) << U8(EfficienceHtml(conteneur));
  }
  // Visible itself but under a hidden parent: counted invisible.
  auto* racine = Nouveau<TCustomPanel>(FForme);
  racine->SetParent(FForme);
  auto* cache = Nouveau<TCustomPanel>(FForme);
  cache->SetParent(racine);
  cache->SetVisible(false);
  auto* dessous = Nouveau<TQLEdit>(FForme);
  dessous->SetParent(cache);
  // The row gives the class, then the visible count, left blank for zero, then the invisible
  // count. The edit's own Visible is still true, so the 1 in the last cell can only come from its
  // hidden parent.
  EXPECT_NE(EfficienceHtml(racine).find(u"<td style=\"text-align: left;\">TQLEdit</td><td></td><td>1</td>"),
            String::npos)
      << U8(EfficienceHtml(racine));
  // A control with nothing below it has no ratio to give, and the result is an empty string
  // instead of a table.
  EXPECT_EQ(EfficienceHtml(FEdit), u"");
}

TEST_F(Espion, AltClickOnASectionLeavesItAlone) {
  Ouvrir(FPanneau);
  FFiche->CBPictures->SetChecked(true);
  // The second argument stands for the Alt key. "Alone" here means the sole section left: the
  // clicked box stays ticked while the efficiency box and the six debug boxes are cleared, and the
  // report then has the Images title without the Efficience one.
  FFiche->CBInfosDebugClick(FFiche->CBPictures, true);
  EXPECT_TRUE(FFiche->CBPictures->Checked());
  EXPECT_FALSE(FFiche->CBEfficiency->Checked());
  for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(FFiche->CaseDebug(TypeDebugGenerique(i))->Checked());
  EXPECT_NE(FFiche->RapportHtml().find(u">Images</div>"), String::npos);
  EXPECT_EQ(FFiche->RapportHtml().find(u">Efficience</div>"), String::npos);
}

TEST_F(Espion, TheReportsBoxesGoOnASecondLineWhenTheBarIsNarrow) {
  Ouvrir(FPanneau);
  TQLSkinPanel* barre = FFiche->PanelTitreInfosDebug;
  EXPECT_EQ(barre->Height(), 22);
  FFiche->SetWidth(900);
  // The boxes are not placed again during SetWidth itself, so the simulated clock has to advance
  // before the height is read. Without it the test would see the previous layout.
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(barre->Height(), 44);
  // A line is 22 high, so a top of 23 puts this box one pixel into the second line; a taller bar
  // alone would not prove that the box had moved.
  EXPECT_EQ(FFiche->CaseDebug(TypeDebugGenerique::dgSurAccederHint)->Top(), 23);
  FFiche->SetWidth(1280);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(barre->Height(), 22);
}

// A flat button with a menu that answers the report's request in one of
// three ways: its own menu section, nothing at all, or no such interface.
class TBoutonAvecInfos : public TImplemente<TQLFlatBoutonImage, IInfoDebug> {
public:
  enum TReponse : uint8_t { rSectionMenu, rRien };
  TBoutonAvecInfos(TComponent* AOwner, TReponse AReponse) : TImplemente(AOwner), FReponse(AReponse) {}
  // The answer is the same whatever sections are asked for, and the caller owns it. Null is a
  // valid answer and differs from lacking the interface: the report then shows no menu section,
  // even though the button has a popup menu.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeDebugGeneriques) override {
    if (FReponse == rRien) return nullptr;
    auto dico = std::make_unique<TypeDicoDebug>();
    dico->Ajouter(TypeDebugGenerique::dgInfosMenu, u"<p>menu décrit par le bouton</p>");
    return dico;
  }

private:
  TReponse FReponse;
};

TEST_F(Espion, TheMenuSectionDescribesTheControlsMenuUnlessItSpeaksForItself) {
  auto* menu = Nouveau<TQLPopupMenu>(FForme);
  // The angle brackets check that captions are escaped before they go into the report's HTML. The
  // other items cover a hidden entry, a submenu, and an entry both disabled and checked, whose
  // marks come in that order.
  TMenuItem* copier = menu->AjouterElement(u"Copier <tout>", [](TObjet*) {});
  copier->SetTexteRaccourci(u"Ctrl+C");
  TMenuItem* cache = menu->AjouterElement(u"Caché", [](TObjet*) {});
  cache->SetVisible(false);
  TMenuItem* trier = menu->AjouterElement(u"Trier", nullptr);
  auto* parNom = Nouveau<TMenuItem>(trier);
  parNom->SetCaption(u"Par nom");
  parNom->SetChecked(true);
  parNom->SetEnabled(false);
  trier->Add(parNom);
  const String description = TQLPopupMenu::DecrireMenu(menu);
  EXPECT_EQ(description, u"<ul><li>Copier &lt;tout&gt; (Ctrl+C)</li><li style=\"color: gray;\">Caché [invisible]</li>"
                         u"<li>Trier<ul><li>Par nom [désactivé] [coché]</li></ul></li></ul>");

  auto* simple = Placer<TQLFlatBoutonImage>(FForme, u"Simple", 220, 150, 30, 30);
  // These two are not made with Placer, whose constructor call passes the owner alone. The loop
  // below gives them their parent and the shared menu, before Ouvrir builds a tree that must
  // contain them.
  auto* propre = Nouveau<TBoutonAvecInfos>(FForme, TBoutonAvecInfos::rSectionMenu);
  auto* muet = Nouveau<TBoutonAvecInfos>(FForme, TBoutonAvecInfos::rRien);
  for (TQLFlatBoutonImage* b : {simple, static_cast<TQLFlatBoutonImage*>(propre), static_cast<TQLFlatBoutonImage*>(muet)}) {
    b->SetParent(FForme);
    b->SetPopupMenu(menu);
  }
  propre->SetName(u"Propre");
  muet->SetName(u"Muet");
  Ouvrir(simple);
  FFiche->CaseDebug(TypeDebugGenerique::dgInfosMenu)->SetChecked(true);
  struct TCas {
    TControl* Controle;
    bool AvecDescription, AvecSienne;
  };
  // The plain button gets the description built from its menu. The one that supplies its own
  // section gets that text and not the general one. The mute one gets neither, nor an empty
  // section title.
  for (const TCas& c : {TCas{simple, true, false}, TCas{propre, false, true}, TCas{muet, false, false}}) {
    SCOPED_TRACE(U8(c.Controle->Name()));
    Choisir({c.Controle});
    // Selecting a control refreshes the property panel; the report is asked for separately, so
    // that the text read next belongs to this case and not to the previous one.
    FFiche->RefreshInfosDebug();
    const String rapport = FFiche->RapportHtml();
    EXPECT_EQ(rapport.find(description) != String::npos, c.AvecDescription) << U8(rapport);
    EXPECT_EQ(rapport.find(u"menu décrit par le bouton") != String::npos, c.AvecSienne) << U8(rapport);
    EXPECT_EQ(rapport.find(u">Menu</div>") != String::npos, c.AvecDescription || c.AvecSienne) << U8(rapport);
  }
  // Unchecked, no menu section.
  Choisir({simple});
  FFiche->CaseDebug(TypeDebugGenerique::dgInfosMenu)->SetChecked(false);
  FFiche->RefreshInfosDebug();
  EXPECT_EQ(FFiche->RapportHtml().find(u">Menu</div>"), String::npos);
}

TEST_F(Espion, ARenameRefusesBadOrTakenNamesAndKeepsTheOldOne) {
  // The first name starts with a digit, the second already belongs to another component of the
  // same owner. Both must throw before the name is touched, which the check of "Saisie" confirms.
  EXPECT_THROW(TFicheEspionStructureF11::RenommerControle(FEdit, u"2mauvais"), EComponentError);
  EXPECT_THROW(TFicheEspionStructureF11::RenommerControle(FEdit, u"Panneau"), EComponentError);
  EXPECT_EQ(FEdit->Name(), u"Saisie");
  TFicheEspionStructureF11::RenommerControle(FEdit, u"Saisie_2");
  EXPECT_EQ(FEdit->Name(), u"Saisie_2");
}

TEST_F(Espion, TheExportIndentsTheBranchOfTheCurrentNodeIntoTheChosenFile) {
  Ouvrir(FPanneau);
  const std::vector<String> lignes = FFiche->LignesExport();
  // The panel and its two children, without the form above or the hidden panel beside it. Each
  // level below the current node is indented by four spaces.
  ASSERT_EQ(lignes.size(), 3u);
  // Only the first 17 characters are compared, because the caption of a control with children goes
  // on with its counts.
  EXPECT_EQ(lignes[0].substr(0, 17), u"Panneau: TCustomP");
  EXPECT_EQ(lignes[1], u"    Saisie: TQLEdit");

  const std::filesystem::path fichier = std::filesystem::temp_directory_path() / "ql-q40-branche.txt";
  // A file left by an interrupted run would make the check after the cancelled export fail.
  std::filesystem::remove(fichier);
  int32_t demandes = 0;
  // Takes the place of the file dialog: the first request is cancelled and must write nothing, the
  // second gives the path. The hook refers to locals of this test, so the previous one is put back
  // before they disappear.
  TReponseDialogueFichier ancienne = DefinirReponseDialogueFichier(
      [&](const TypeDemandeDialogueFichier& ADemande, std::vector<String>& AChoix) {
        ++demandes;
        EXPECT_TRUE(ADemande.Enregistrement);
        if (demandes == 1) return false;
        AChoix = {U(fichier.string())};
        return true;
      });
  FFiche->ExporterBranche();
  EXPECT_FALSE(std::filesystem::exists(fichier));
  FFiche->ExporterBranche();
  DefinirReponseDialogueFichier(ancienne);
  // Binary mode keeps the line ends as written. The comparison covers the whole file, so it also
  // requires a line end after the last line and nothing before the first.
  std::ifstream f(fichier, std::ios::binary);
  std::stringstream contenu;
  contenu << f.rdbuf();
  EXPECT_EQ(contenu.str(), U8(lignes[0] + u"\r\n" + lignes[1] + u"\r\n" + lignes[2] + u"\r\n"));
  std::filesystem::remove(fichier);
}

} // namespace FicheEspionStructureF11Test

namespace FicheEspionStructureF11Test {

TEST_F(Espion, TheIncludesMenuGroupsFilesUnderTheirCommentsAndCountsThem) {
  auto* menu = Nouveau<TPopupMenu>(FForme);
  // Entries starting with // open a group, and the others are files put into the latest group. The
  // file met before any comment goes to a default group, which gives 1 + 3 + 4 = 8; the comments
  // themselves are not counted.
  AjouterMenuUses(menu->Items(), u"Uses Interface",
                  {u"/a.h", u"// Base", u"/b.h", u"/c.h", u"/d.h", u"// Ecrans", u"/e.h", u"/f.h", u"/g.h", u"/h.h"},
                  nullptr);
  AjouterMenuUses(menu->Items(), u"Uses Implementation", {}, nullptr);
  // Still one entry: an empty list adds no submenu at all, not one marked (0).
  ASSERT_EQ(menu->Items()->Count(), 1);
  TMenuItem* haut = menu->Items()->Items(0);
  EXPECT_EQ(haut->Caption(), u"Uses Interface (8)");
  ASSERT_EQ(haut->Count(), 3);
  EXPECT_EQ(haut->Items(0)->Caption(), u"// Pas de commentaires (1)");
  EXPECT_EQ(haut->Items(1)->Caption(), u"// Base (3)");
  EXPECT_EQ(haut->Items(2)->Caption(), u"// Ecrans (4)");
  EXPECT_EQ(haut->Items(2)->Items(0)->Caption(), u"/e.h");
}

TEST_F(Espion, OnlyTheConstructorsDefinitionIsFound) {
  // The class name must stand on both sides of the colons. The second line has the name followed
  // by a parenthesis but no qualifier, and the third differs by the tilde alone.
  EXPECT_TRUE(LigneConstructeur(u"TFiche::TFiche(TComponent* AOwner) : TForm(AOwner) {", u"TFiche"));
  EXPECT_FALSE(LigneConstructeur(u"// TFiche is made by TFiche(owner)", u"TFiche"));
  EXPECT_FALSE(LigneConstructeur(u"TFiche::~TFiche() {", u"TFiche"));
}

} // namespace FicheEspionStructureF11Test

namespace FicheEspionStructureF11Test {

// The pictures: the overlay over a panel whose children stick out left and
// below, and the spy with its panel.
TEST_F(Espion, EcranSurimpression) {
  Placer<TCustomPanel>(FPanneau, u"Dehors", -10, 120, 190, 50);
  auto cadre = std::unique_ptr<TWCtrlFrameRect>(Nouveau<TWCtrlFrameRect>(nullptr));
  cadre->Show();
  cadre->DessinerControle(FPanneau, TWCtrlFrameRect::dtControls);
  // On screen the panel covers (110, 110) to (310, 260) and the added child (100, 230) to (290,
  // 280). The overlay takes the rectangle around both, so it grows to the left and downwards
  // beyond the panel.
  EXPECT_EQ(cadre->BoundsRect(), Rect(100, 110, 310, 280));
  EXPECT_TRUE(ConformeAReference(*Capturer(cadre.get()), DossierReferences() / "Surimpression.png"));
}

TEST_F(Espion, EcranFicheEspion) {
  Ouvrir(FPanneau);
  FFiche->RefreshInfosDebug();
  // The memory line changes from run to run.
  FFiche->LblInfos->SetCaption(u" RAM: 64Mo - Handles: 24/1024 - Handles GDI: 0/0 ");
  // Draws the fixed caption before the capture, which could otherwise hold the earlier text.
  FFiche->Repaint();
  EXPECT_TRUE(ConformeAReference(*Capturer(FFiche), DossierReferences() / "FicheEspion.png"));
}

// The largest reference picture of the tests, with a control changed on it
// as faults change one: refused by the comparison every picture test uses,
// whatever the room the rest of the picture leaves; the picture itself,
// and a few pixels of a glyph's edge drawn a shade apart, pass.
TEST_F(Espion, LaPlusGrandeReferenceRefuseUnControleChange) {
  const String chemin = Utf8VersChaine((DossierReferences() / "FicheEspion.png").string());
  TBitmap reference;
  ASSERT_TRUE(reference.LoadFromFile(chemin));
  // The positions used below are written for this size; a reference of another size stops the test
  // here instead of giving misleading counts.
  ASSERT_EQ(reference.Width() * reference.Height(), 1280 * 800);
  // Each pixel of the list given, channel by channel, the end of the range
  // it is farthest from.
  const auto changer = [](TBitmap& AImage, const std::vector<TPoint>& APixels) {
    for (const TPoint& p : APixels) {
      // Each colour channel moves by at least 128, so a pixel in the list always differs: 0x40
      // becomes 0xFF and 0xC0 becomes 0. The alpha byte is left as it was.
      uint32_t argb = AImage.PixelARGB(p.X, p.Y);
      for (const int decalage : {0, 8, 16})
        argb = (argb & ~(0xFFu << decalage)) | ((((argb >> decalage) & 0xFFu) < 128 ? 0xFFu : 0u) << decalage);
      AImage.SetPixelARGB(p.X, p.Y, argb);
    }
  };
  const auto carre = [](int32_t X, int32_t Y, int32_t ACote) {
    std::vector<TPoint> r;
    for (int32_t y = Y; y < Y + ACote; ++y)
      for (int32_t x = X; x < X + ACote; ++x) r.push_back({x, y});
    return r;
  };
  // A button's focus frame, two pixels thick round 69 x 22.
  const auto cadre = [](int32_t X, int32_t Y) {
    // The full 69 x 22 holds 1518 pixels and the inside, 65 x 18, holds 1170, which leaves the 348
    // named in the case.
    std::vector<TPoint> r;
    for (int32_t y = Y; y < Y + 22; ++y)
      for (int32_t x = X; x < X + 69; ++x)
        if (x < X + 2 || x >= X + 67 || y < Y + 2 || y >= Y + 20) r.push_back({x, y});
    return r;
  };
  std::vector<TPoint> ligne, semes, bord;
  for (int32_t x = 100; x < 500; ++x) ligne.push_back({x, 700});
  // 37 has no common factor with 1280, so the 400 columns are all different and no pixel is listed
  // twice. A repeated pixel would make the count checked below fall short of the list.
  for (int32_t i = 0; i < 400; ++i) semes.push_back({(i * 37) % 1280, (i * 53) % 800});
  for (int32_t i = 0; i < 3; ++i) bord.push_back({600 + 40 * i, 300});
  // The refused cases change 348 or 400 pixels out of 1,024,000, less than 0.04 %. A tolerance
  // based on the share of the whole picture could let them through, whether they are grouped, in a
  // line or scattered.
  const struct {
    const char* Nom;
    std::vector<TPoint> Pixels;
    bool Tolere;
  } cas[] = {
      {"la référence elle-même", {}, true},
      {"trois pixels d'un bord de lettre", bord, true},
      {"un carré de 400 pixels", carre(900, 400, 20), false},
      {"une ligne de 400 pixels", ligne, false},
      {"400 pixels semés sur toute l'image", semes, false},
      {"le cadre du focus d'un bouton (348 pixels)", cadre(1100, 60), false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A fresh copy for each case, so that changes do not add up from one to the next.
    TBitmap changee;
    changee.Assign(reference);
    changer(changee, c.Pixels);
    const TEcartImages ecart = ComparerImages(changee, reference);
    // Checks first that the comparison counts exactly the pixels changed; the verdict after it
    // would mean little if the case had not altered what it claims.
    EXPECT_EQ(ecart.PixelsDifferents, int64_t(c.Pixels.size()));
    EXPECT_EQ(ecart.Tolere(), c.Tolere) << ecart.PixelsDifferents << " pixels, " << ecart.PireBloc << " in one square";
  }
}


} // namespace FicheEspionStructureF11Test
