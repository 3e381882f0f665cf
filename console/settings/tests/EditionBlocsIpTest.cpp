// The IP range dialog and the editable block list: the masks offered for an
// address, the information texts (IPv6 in full), the conversion of ranges
// into blocks, a range kept ordered and of one family, the refusal of a text
// that is not an address, and the list's add, replace, cancel and delete.
#include "console/settings/EditionBlocsIp.h"
#include "console/settings/FicheAjoutePlageIP.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::EditionBlocsIpTest {

using namespace Quorlin;

// Blocks are written in the tests as "address/length" text and parsed by the same conversion the
// list uses.
TypeBlocIp Bloc(const char16_t* ATexte) { return ChaineVersBlocIp(ATexte); }

// Keeps the order of the blocks and sorts nothing, so comparing its result with a list of names
// checks the order as well as the content.
std::vector<String> Noms(const TypeBlocsIp& ABlocs) {
  std::vector<String> r;
  for (const TypeBlocIp& b : ABlocs) r.push_back(BlocIpVersChaine(b));
  return r;
}

// Each test gets a new dialog already shown on FForme, with no address typed. The tests call the
// entry methods (AdresseBlocSaisie, AdressePlageSaisie) directly; only SaisieEnPlaceSurLePanneau
// goes through clicks and keys.
class Dialogue : public TEssaiSaisieEnPlace {
protected:
  void SetUp() override {
    TEssaiSaisieEnPlace::SetUp();
    FFiche = Nouveau<TFicheAjoutePlageIP>(FForme);
    FFiche->Show();
  }
  void TearDown() override {
    // Freed before the inherited TearDown, because the dialog was made on the form that comes from
    // the base fixture.
    FFiche->Free();
    TEssaiSaisieEnPlace::TearDown();
  }
  TFicheAjoutePlageIP* FFiche = nullptr;
};

TEST_F(Dialogue, MasquesOffertsEtTexteDuBloc) {
  EXPECT_TRUE(FFiche->PanneauMasque()->Visible());
  EXPECT_FALSE(FFiche->PanneauPlage()->Visible());
  EXPECT_FALSE(FFiche->BtnOk()->Enabled());
  // The masks open before any address (a click on them ends the address
  // typed); chosen then, they make no block.
  EXPECT_TRUE(FFiche->ComboMasque()->Enabled());
  // Without an address all the IPv4 lengths are offered, /32 down to /0, hence 33 items.
  EXPECT_EQ(FFiche->ComboMasque()->Items().size(), 33u);
  FFiche->ComboMasque()->SetItemIndex(8);
  FFiche->AppliquerMasque();
  EXPECT_TRUE(FFiche->Bloc().Plage.Debut.empty());
  EXPECT_FALSE(FFiche->BtnOk()->Enabled());
  // MasquesIPv4() is indexed by the prefix length itself, while the combo box starts at the
  // longest prefix: /24 is entry 24 here but item 8 in the box.
  EXPECT_EQ(FFiche->MasquesIPv4()[24], u"/24;255.255.255.0;(Adresse classe C)");
  EXPECT_EQ(FFiche->MasquesIPv4()[17], u"/17;255.255.128.0");
  struct TCas {
    String Adresse;
    size_t NombreMasques;
    String Premier, Dernier;
    int32_t Choix;  // item chosen after the entry, -1 none
    String Information;
  };
  const TCas cas[] = {
      {u"192.168.1.0", 9, u"/32;255.255.255.255;(Cette adresse seulement)", u"/24;255.255.255.0;(Adresse classe C)", 8,
       u"Adresses IP de 192.168.1.0 à 192.168.1.255"},
      {u"192.168.1.4", 3, u"/32;255.255.255.255;(Cette adresse seulement)", u"/30;255.255.255.252", -1,
       u"Uniquement l'adresse IP 192.168.1.4"},
      {u"0.0.0.0", 33, u"/32;255.255.255.255;(Cette adresse seulement)", u"/0;0.0.0.0;(Toutes les adresses)", 32,
       u"Adresses IP de 0.0.0.0 à 255.255.255.255"},
      {u"2001:db8::", 100, u"/128", u"/29", 96,
       u"Adresses IP de 2001:0db8:0000:0000:0000:0000:0000:0000 à 2001:0db8:ffff:ffff:ffff:ffff:ffff:ffff"},
      {u"fe80::1", 1, u"/128", u"/128", -1, u"Uniquement l'adresse IP fe80:0000:0000:0000:0000:0000:0000:0001"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Adresse));
    FFiche->AdresseBlocSaisie(c.Adresse);
    const std::vector<String>& items = FFiche->ComboMasque()->Items();
    // Must stop the test on a mismatch: front() and back() below are undefined on an empty list.
    ASSERT_EQ(items.size(), c.NombreMasques);
    EXPECT_EQ(items.front(), c.Premier);
    EXPECT_EQ(items.back(), c.Dernier);
    EXPECT_EQ(FFiche->ComboMasque()->ItemIndex(), 0) << "the single address first";
    EXPECT_TRUE(FFiche->BtnOk()->Enabled());
    EXPECT_TRUE(FFiche->LabelIndicationPlageAutorisee()->Visible());
    if (c.Choix >= 0) {
      // Choosing the item is followed by AppliquerMasque, which brings the block and its text in
      // line with the choice.
      FFiche->ComboMasque()->SetItemIndex(c.Choix);
      FFiche->AppliquerMasque();
    }
    EXPECT_EQ(FFiche->LabelIndicationPlageAutorisee()->Caption(), c.Information);
    EXPECT_EQ(FFiche->Bloc().NombreBits, int32_t(8 * FFiche->Bloc().Plage.Debut.size()) - std::max(0, c.Choix));
  }
  EXPECT_EQ(FFiche->PanelEditIPDebut()->Caption(), u"fe80::1") << "compressed in the panel";
}

TEST_F(Dialogue, PlagesConvertiesEtGardeesOrdonnees) {
  FFiche->RadioConfigPlage()->SetChecked(true);
  EXPECT_TRUE(FFiche->PanneauPlage()->Visible());
  EXPECT_FALSE(FFiche->PanneauMasque()->Visible());
  EXPECT_FALSE(FFiche->BtnOk()->Enabled());
  EXPECT_FALSE(FFiche->PanelEditPlageFin()->Enabled()) << "no last address before a first one";
  EXPECT_FALSE(FFiche->ListeMasquesAAjouter()->Visible());
  // One entry and the state expected after it. Fin tells which end is typed: true for the last
  // address, false for the first.
  struct TCas {
    bool Fin;
    String Adresse;
    String Debut, FinAttendue;
    std::vector<String> Blocs;
  };
  const TCas cas[] = {
      {false, u"10.0.0.0", u"10.0.0.0", u"10.0.0.0", {u"10.0.0.0/32"}},
      {true, u"10.0.0.200", u"10.0.0.0", u"10.0.0.200",
       {u"10.0.0.0/25", u"10.0.0.128/26", u"10.0.0.192/29", u"10.0.0.200/32"}},
      {false, u"10.0.0.1", u"10.0.0.1", u"10.0.0.200",
       {u"10.0.0.1/32", u"10.0.0.2/31", u"10.0.0.4/30", u"10.0.0.8/29", u"10.0.0.16/28", u"10.0.0.32/27",
        u"10.0.0.64/26", u"10.0.0.128/26", u"10.0.0.192/29", u"10.0.0.200/32"}},
      {true, u"10.0.0.10", u"10.0.0.1", u"10.0.0.10",
       {u"10.0.0.1/32", u"10.0.0.2/31", u"10.0.0.4/30", u"10.0.0.8/31", u"10.0.0.10/32"}},
      // A last address before the first moves the first to it.
      {true, u"9.255.255.255", u"9.255.255.255", u"9.255.255.255", {u"9.255.255.255/32"}},
      // A first address after the last moves the last.
      {false, u"10.0.0.5", u"10.0.0.5", u"10.0.0.5", {u"10.0.0.5/32"}},
      // Another family: the other end follows.
      {false, u"2001:db8::", u"2001:db8::", u"2001:db8::", {u"2001:db8::/128"}},
      {true, u"2001:db8::ff", u"2001:db8::", u"2001:db8::ff", {u"2001:db8::/120"}},
      {true, u"10.0.0.1", u"10.0.0.1", u"10.0.0.1", {u"10.0.0.1/32"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Adresse));
    FFiche->AdressePlageSaisie(c.Fin, c.Adresse);
    EXPECT_EQ(FFiche->PanelEditPlageDebut()->Caption(), c.Debut);
    EXPECT_EQ(FFiche->PanelEditPlageFin()->Caption(), c.FinAttendue);
    EXPECT_EQ(FFiche->ListeMasquesAAjouter()->Items(), c.Blocs);
    EXPECT_TRUE(FFiche->ListeMasquesAAjouter()->Visible());
    EXPECT_TRUE(FFiche->LabelPlagesAutorisees()->Visible());
    EXPECT_TRUE(FFiche->BtnOk()->Enabled());
    EXPECT_TRUE(FFiche->PanelEditPlageFin()->Enabled());
  }
  // Back to block mode: nothing to validate until an address is typed.
  FFiche->RadioConfigMasque()->SetChecked(true);
  EXPECT_FALSE(FFiche->BtnOk()->Enabled());
  // Moving the other end, even to another address family, is done silently: no message box in the
  // whole sequence.
  EXPECT_TRUE(FMessages->Vus.empty());
}

// Each mode's frame ends under its last line, shown or still hidden, with
// no empty band before the buttons; the lines of the mode stay inside it,
// and the buttons inside the window, at 96 and 144 dpi.
TEST_F(Dialogue, LeCadreALaHauteurDeCeQueMontreLeMode) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    // A dialog of its own, made once the dpi is set; FFiche was already built by SetUp.
    auto* fiche = Nouveau<TFicheAjoutePlageIP>(FForme);
    fiche->Show();
    const TControl* groupe = fiche->PanneauMasque()->Parent();
    struct TCas {
      TQLRadioButton* Radio;
      TControl* Panneau;
      TControl* Dernier;
    };
    // The range mode comes first because the dialog opens in block mode: both SetChecked calls
    // then really switch the mode.
    for (const TCas& c : {TCas{fiche->RadioConfigPlage(), fiche->PanneauPlage(), fiche->ListeMasquesAAjouter()},
                          TCas{fiche->RadioConfigMasque(), fiche->PanneauMasque(),
                               fiche->LabelIndicationPlageAutorisee()}}) {
      SCOPED_TRACE(ChaineVersUtf8(c.Dernier->Name()));
      c.Radio->SetChecked(true);
      ASSERT_TRUE(c.Panneau->Visible());
      // No address is typed here, so the last line may be hidden; its position and height are
      // still those the frame has to make room for.
      const int32_t bas = c.Dernier->Top() + c.Dernier->Height();
      EXPECT_LE(bas, c.Panneau->ClientHeight());
      // The margin allowed is 12 px at 96 dpi and scales with the screen: 18 px at 144.
      EXPECT_LE(c.Panneau->ClientHeight() - bas, dpi * 12 / 96) << "an empty band under the last line";
      for (const TControl* b : {static_cast<TControl*>(fiche->BtnAnnuler()), static_cast<TControl*>(fiche->BtnOk())}) {
        EXPECT_GE(b->Top(), groupe->Top() + groupe->Height());
        EXPECT_LE(b->Top() - (groupe->Top() + groupe->Height()), dpi * 12 / 96);
        EXPECT_LE(b->Top() + b->Height(), fiche->ClientHeight());
      }
    }
    fiche->Free();
  }
  // Puts back 96 dpi, since the setting outlives the dialogs made in the loop.
  FixerDPI(96);
}

// The block's text is read whole in the room kept for it, the longest
// IPv6 blocks in full included, at 96 and 144 dpi.
TEST_F(Dialogue, LeTexteDuBlocTientDansSaPlace) {
  struct TCas {
    String Adresse;
    int32_t Choix;
  };
  // Choix is an index in the mask list, so it must stay below the count the address allows. The
  // address ending in dd00 has eight trailing zero bits, which makes item 8, /120, its last one.
  // Both long addresses have no group to compress and repeat one character, giving long texts of
  // different widths.
  const TCas cas[] = {{u"2001:db8::", 96},
                      {u"dddd:dddd:dddd:dddd:dddd:dddd:dddd:dd00", 8},
                      {u"8888:8888:8888:8888:8888:8888:8888:8800", 8},
                      {u"fe80::1", 0}};
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* fiche = Nouveau<TFicheAjoutePlageIP>(FForme);
    fiche->Show();
    TQLLabel* texte = fiche->LabelIndicationPlageAutorisee();
    for (const TCas& c : cas) {
      SCOPED_TRACE(ChaineVersUtf8(c.Adresse));
      fiche->AdresseBlocSaisie(c.Adresse);
      fiche->ComboMasque()->SetItemIndex(c.Choix);
      fiche->AppliquerMasque();
      ASSERT_TRUE(texte->Visible());
      // A second label with the same parent, font and caption computes the height the wrapped text
      // needs at the real label's width; the real label's own height is the room to compare it
      // with.
      auto* mesure = Nouveau<TQLLabel>(fiche);
      mesure->SetParent(texte->Parent());
      mesure->Font()->Assign(*texte->Font());
      mesure->SetWordWrap(true);
      mesure->SetCaption(texte->Caption());
      EXPECT_LE(mesure->MesurerRectangle(texte->Width(), true).Height(), texte->Height())
          << ChaineVersUtf8(texte->Caption());
      EXPECT_LE(texte->Top() + texte->Height(), texte->Parent()->ClientHeight());
      mesure->Free();
    }
    fiche->Free();
  }
  FixerDPI(96);
}

TEST_F(Dialogue, TexteQuiNEstPasUneAdresse) {
  // A valid block first, so that the refusals below have something they could wrongly overwrite.
  FFiche->AdresseBlocSaisie(u"192.168.1.0");
  const TypeBlocIp avant = FFiche->Bloc();
  // A host name, a byte above 255 and an address with two "::". Each goes through both the block
  // entry and the range entry, hence two identical messages per text.
  for (const char16_t* texte : {u"serveur.exemple.fr", u"10.0.0.256", u"::1::2"}) {
    SCOPED_TRACE(ChaineVersUtf8(texte));
    // The messages add up from one text to the next, so they are cleared before each.
    FMessages->Vus.clear();
    FFiche->AdresseBlocSaisie(texte);
    FFiche->AdressePlageSaisie(false, texte);
    EXPECT_EQ(FMessages->Textes(), (std::vector<String>{u"Adresse invalide", u"Adresse invalide"}));
  }
  EXPECT_EQ(FFiche->Bloc().Plage.Debut, avant.Plage.Debut);
  EXPECT_EQ(FFiche->PanelEditIPDebut()->Caption(), u"192.168.1.0");
  // The range never received a valid address, and the refused ones left it empty.
  EXPECT_TRUE(FFiche->Plage().Debut.empty());
}

TEST_F(Dialogue, SaisieEnPlaceSurLePanneau) {
  {
    // The script has to exist before the click that opens the field, since its step types into the
    // field being edited. The braces end it before the next script is set.
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SelectAll();
      TaperTexte(ChampEnSaisie(), u"10.1.0.0");
      // Tab ends the entry and keeps the typed address; the second script ends its entry with
      // Return instead.
      TaperTouche(ChampEnSaisie(), VK_TAB, {}, u"\t");
    }});
    Cliquer(FFiche->PanelEditIPDebut(), {5, 5}, mbLeft);
    Cliquer(FFiche->PanelEditIPDebut(), {5, 5}, mbLeft, TGenreClic::Relache);
    // Proves the click really opened the in-place field and the step ran.
    EXPECT_EQ(script.EtapesJouees(), 1u);
  }
  EXPECT_EQ(FFiche->PanelEditIPDebut()->Caption(), u"10.1.0.0");
  EXPECT_EQ(FFiche->ComboMasque()->Count(), 17) << "/32 down to /16";
  {
    // Emptied: nothing changes, nothing is said.
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SetText(String());
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    Cliquer(FFiche->PanelEditIPDebut(), {5, 5}, mbLeft);
    Cliquer(FFiche->PanelEditIPDebut(), {5, 5}, mbLeft, TGenreClic::Relache);
  }
  EXPECT_EQ(FFiche->PanelEditIPDebut()->Caption(), u"10.1.0.0");
  EXPECT_TRUE(FMessages->Vus.empty());
}

// The mask list's columns: "/n", the mask and the class at x0, x1, x2 of
// the open list; the closed box shows "/n" alone, 2 px from the left; an
// IPv6 item is its one text.
TEST_F(Dialogue, ColonnesDesMasques) {
  FFiche->AdresseBlocSaisie(u"192.168.1.0");
  TQLComboBox* combo = FFiche->ComboMasque();
  TCanvasCapture canvas;
  // The column positions are rebuilt from the widest prefix and the widest mask, three spaces
  // after each, measured on the same canvas as the drawing, so the test doesn't depend on the
  // font's metrics.
  const int32_t x1 = 5 + canvas.TextWidth(u"/32   ");
  const int32_t x2 = x1 + canvas.TextWidth(u"255.255.255.255   ");
  const int32_t largeur = combo->OnCalcItemWidth(combo, &canvas, 0);
  EXPECT_EQ(largeur, x2 + canvas.TextWidth(u"(Cette adresse seulement)"));
  const TRect zone{10, 40, 300, 56};
  combo->OnComboBoxDrawItem(combo, &canvas, 8, 0, 0, zone, {});
  ASSERT_EQ(canvas.Textes().size(), 3u);
  EXPECT_EQ(canvas.Textes()[0].Texte, u"/24");
  EXPECT_EQ(canvas.Textes()[0].X, zone.Left + 5);
  EXPECT_EQ(canvas.Textes()[1].Texte, u"255.255.255.0");
  EXPECT_EQ(canvas.Textes()[1].X, zone.Left + x1);
  EXPECT_EQ(canvas.Textes()[2].Texte, u"(Adresse classe C)");
  EXPECT_EQ(canvas.Textes()[2].X, zone.Left + x2);
  // The capture accumulates what is drawn, so it is emptied before each new drawing is counted.
  canvas.Vider();
  // Closed, right of the label "/", the prefix length alone.
  combo->OnClosedBoxDrawItem(combo, &canvas, 8, 0, 0, zone, {});
  ASSERT_EQ(canvas.Textes().size(), 1u);
  EXPECT_EQ(canvas.Textes()[0].Texte, u"24");
  EXPECT_EQ(canvas.Textes()[0].X, zone.Left + 2);

  FFiche->AdresseBlocSaisie(u"2001:db8::");
  EXPECT_EQ(combo->OnCalcItemWidth(combo, &canvas, 0), 5 + canvas.TextWidth(u"/128"));
  canvas.Vider();
  combo->OnComboBoxDrawItem(combo, &canvas, 0, 0, 0, zone, {});
  ASSERT_EQ(canvas.Textes().size(), 1u);
  EXPECT_EQ(canvas.Textes()[0].Texte, u"/128");
  canvas.Vider();
  combo->OnClosedBoxDrawItem(combo, &canvas, 0, 0, 0, zone, {});
  ASSERT_EQ(canvas.Textes().size(), 1u);
  EXPECT_EQ(canvas.Textes()[0].Texte, u"128");
}

// The dialog of the class shown modally, nil when none.
TFicheAjoutePlageIP* DialogueOuvert() {
  // Goes through the forms in stacking order and skips a dialog of this class that exists but
  // isn't visible.
  for (TCustomForm* f : Screen->OrdreEmpilement())
    if (auto* d = dynamic_cast<TFicheAjoutePlageIP*>(f); d && d->Visible()) return d;
  return nullptr;
}

// Makes no dialog itself: EditerBlocIp opens one on FForme at each call. FEdition starts empty in
// each test and keeps its blocks from one call to the next.
class Edition : public TEssaiSaisieEnPlace {
protected:
  // Runs AActions on the dialog once shown; returns what EditerBlocIp said.
  bool Editer(int32_t AIndice, std::function<void(TFicheAjoutePlageIP*)> AActions) {
    // Posted before EditerBlocIp is called, because that call returns only once the dialog is
    // closed: the actions run from the message loop while it is open.
    TBoucle::DuThread().Poster([AActions] {
      TFicheAjoutePlageIP* fiche = DialogueOuvert();
      ASSERT_NE(fiche, nullptr);
      AActions(fiche);
      // Actions that leave the dialog open would block the test, so it is cancelled. The check
      // that it is still the one shown comes before fiche is used again.
      if (DialogueOuvert() == fiche && fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
    });
    // An index of -1 adds a block; 0 or more edits the block at that position.
    return FEdition.EditerBlocIp(FForme, AIndice);
  }
  TypeEditionBlocsIp FEdition;
};

TEST_F(Edition, AjoutRemplacementAnnulationSuppression) {
  FEdition.BlocsIp = {Bloc(u"10.0.0.0/25"), Bloc(u"192.168.0.0/16")};
  // BlocsIp was filled directly, so the names and hints have to be built from it by hand; after
  // Editer and SupprimerBlocIp the test reads them without this call.
  FEdition.ConstruireDonneesAffichage();
  EXPECT_EQ(FEdition.NomsBlocsIp, (std::vector<String>{u"10.0.0.0/25", u"192.168.0.0/16"}));
  EXPECT_EQ(FEdition.HintsBlocsIp[0], u"Adresses IP de 10.0.0.0 à 10.0.0.127");

  // The adjacent half completes a larger block.
  EXPECT_TRUE(Editer(-1, [](TFicheAjoutePlageIP* F) {
    F->AdresseBlocSaisie(u"10.0.0.128");
    F->ComboMasque()->SetItemIndex(7);
    F->AppliquerMasque();
    F->BtnOk()->Click();
  }));
  EXPECT_EQ(FEdition.NomsBlocsIp, (std::vector<String>{u"10.0.0.0/24", u"192.168.0.0/16"}));
  EXPECT_EQ(FEdition.NombreBlocsIp, 2);

  // Editing presets the block; cancelling keeps it.
  String preset;
  // Capturing preset by reference is sound because the actions run before Editer returns.
  EXPECT_FALSE(Editer(1, [&](TFicheAjoutePlageIP* F) {
    preset = F->PanelEditIPDebut()->Caption() + u"/" + F->ComboMasque()->Items()[size_t(F->ComboMasque()->ItemIndex())];
    EXPECT_TRUE(F->BtnOk()->Enabled());
    F->AdresseBlocSaisie(u"172.16.0.1");
    F->BtnAnnuler()->Click();
  }));
  // The doubled slash is expected: the test adds one and the mask item starts with its own.
  EXPECT_EQ(preset, u"192.168.0.0//16;255.255.0.0;(Adresse classe B)");
  EXPECT_EQ(FEdition.NomsBlocsIp, (std::vector<String>{u"10.0.0.0/24", u"192.168.0.0/16"}));

  // Validated: the old block goes, the range's blocks come in.
  EXPECT_TRUE(Editer(1, [](TFicheAjoutePlageIP* F) {
    // One edited block may be replaced by several: .1 to .3 gives .1/32 and .2/31, taking the list
    // from 2 blocks to 3.
    F->RadioConfigPlage()->SetChecked(true);
    F->AdressePlageSaisie(false, u"172.16.0.1");
    F->AdressePlageSaisie(true, u"172.16.0.3");
    F->BtnOk()->Click();
  }));
  EXPECT_EQ(FEdition.NomsBlocsIp, (std::vector<String>{u"10.0.0.0/24", u"172.16.0.1/32", u"172.16.0.2/31"}));
  EXPECT_EQ(FEdition.HintsBlocsIp[1], u"Uniquement l'adresse IP 172.16.0.1");

  // A block the list already covers changes nothing.
  EXPECT_TRUE(Editer(-1, [](TFicheAjoutePlageIP* F) {
    F->AdresseBlocSaisie(u"10.0.0.7");
    F->BtnOk()->Click();
  }));
  EXPECT_EQ(FEdition.NombreBlocsIp, 3);

  // The indexes just outside the valid 0 to 2 are ignored.
  for (const int32_t horsListe : {-1, 3}) {
    FEdition.SupprimerBlocIp(horsListe);
    EXPECT_EQ(FEdition.NombreBlocsIp, 3);
  }
  FEdition.SupprimerBlocIp(0);
  EXPECT_EQ(FEdition.NomsBlocsIp, (std::vector<String>{u"172.16.0.1/32", u"172.16.0.2/31"}));
  // BlocsIp, its names, its hints and the count go together by position, so a deletion has to
  // shorten all of them.
  EXPECT_EQ(FEdition.HintsBlocsIp.size(), 2u);
  EXPECT_EQ(Noms(FEdition.BlocsIp), FEdition.NomsBlocsIp);
  EXPECT_EQ(FEdition.NombreBlocsIp, 2);
}

} // namespace QuorlinTest::EditionBlocsIpTest
