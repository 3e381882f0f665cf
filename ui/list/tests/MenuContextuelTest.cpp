// The context-menu model: the order of the built items and their
// separators, the copies made of the source items (visibility through the
// ancestors, pictures of inactive entries, clicks), group entries, the
// events around the build and the main form's hook.
#include "platform/ihm/tests/support/EssaiIhm.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/MenuContextuel.h"

#include <gtest/gtest.h>

namespace QuorlinTest::MenuContextuelTest {

using namespace Quorlin;

class MenuContextuel : public TEssaiIhm {
public:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Creer();
  }
  void TearDown() override {
    Liberer();
    TEssaiIhm::TearDown();
  }
  void Creer() {
    FSources = Nouveau<TPopupMenu>(nullptr);
    FPopup = Nouveau<TQLPopupMenu>(nullptr);
    FModele = std::make_unique<TMenuContextuel>(FPopup);
  }
  void Liberer() {
    FModele.reset();
    FPopup->Free();
    FSources->Free();
  }
  // A fresh popup and model for the next case of a table.
  void Recommencer() {
    Liberer();
    Creer();
  }
  // A source item under AParent (the sources' top level when nil).
  TMenuItem* Source(const String& ACaption, TMenuItem* AParent = nullptr) {
    auto* m = Nouveau<TMenuItem>(AParent ? AParent : FSources->Items());
    m->SetCaption(ACaption);
    return m;
  }
  // What the popup would open with now.
  void Construire() { FPopup->OnInitBeforePopup(FPopup); }
  static std::vector<String> Captions(const TMenuItem* AParent) {
    std::vector<String> r;
    for (int32_t i = 0; i < AParent->Count(); ++i) r.push_back(AParent->Items(i)->Caption());
    return r;
  }
  std::vector<String> Captions() const { return Captions(FPopup->Items()); }
  TMenuItem* Construit(int32_t AIndice) const { return FPopup->Items()->Items(AIndice); }

  TPopupMenu* FSources = nullptr;
  TQLPopupMenu* FPopup = nullptr;
  std::unique_ptr<TMenuContextuel> FModele;
};

struct TCasOrdre {
  const char* Nom;
  std::vector<std::tuple<uint32_t, uint32_t, String>> Entrees;  // group, rank (0: none), caption
  std::vector<String> Attendu;
};

// Groups first, ranks within a group, then captions without regard to
// case; a separator between groups only; entries without a rank in their
// order of addition.
TEST_F(MenuContextuel, OrdreEtSeparateurs) {
  const std::vector<TCasOrdre> cas = {
      {"groupes puis rangs", {{2, 5, u"g2r5"}, {1, 7, u"g1r7"}, {1, 3, u"g1r3"}}, {u"g1r3", u"g1r7", u"-", u"g2r5"}},
      {"même rang: légende sans casse", {{1, 4, u"b"}, {1, 4, u"C"}, {1, 4, u"a"}}, {u"a", u"b", u"C"}},
      {"sans rang: ordre d'ajout", {{3, 0, u"z"}, {3, 0, u"y"}, {3, 0, u"x"}}, {u"z", u"y", u"x"}},
      {"vide", {}, {}},
  };
  for (const TCasOrdre& c : cas) {
    SCOPED_TRACE(c.Nom);
    Recommencer();
    for (const auto& [groupe, rang, caption] : c.Entrees) FModele->Ajouter(Source(caption), groupe, rang);
    Construire();
    EXPECT_EQ(Captions(), c.Attendu);
    Construire();  // the previous items go, none is built twice
    EXPECT_EQ(Captions(), c.Attendu);
  }
}

// Both events fire even without entries, in order, with their senders; what
// the first appends is built last, unsorted.  The main form's hook runs
// before anything, and a missing main form is no failure.
TEST_F(MenuContextuel, EvenementsDeConstruction) {
  std::vector<std::string> vus;
  FModele->SurAvantConstruction = [&](TObjet* S) {
    EXPECT_EQ(S, FModele.get());
    EXPECT_EQ(FPopup->Items()->Count(), 0);
    vus.push_back("avant");
  };
  FModele->SurApresConstruction = [&](TObjet* S) {
    EXPECT_EQ(S, FPopup);
    vus.push_back("après");
  };
  Construire();
  EXPECT_EQ(vus, (std::vector<std::string>{"avant", "après"}));
  EXPECT_TRUE(Captions().empty());

  FModele->Ajouter(Source(u"b"), 1, 2);
  FModele->SurAvantConstruction = [&](TObjet*) {
    if (FModele->Entrees().Count() == 1) FModele->Ajouter(Source(u"a"), 1, 1);
  };
  TCustomForm* ancienne = Application->MainForm();
  auto* principale = Nouveau<TForm>(nullptr);
  Application->SetMainForm(principale);
  std::vector<TObjet*> fiches;
  TMenuContextuel::SurAvantMenuFichePrincipale = [&](TObjet* S) {
    fiches.push_back(S);
    EXPECT_EQ(FModele->Entrees().Count(), 1);
  };
  Construire();
  EXPECT_EQ(Captions(), (std::vector<String>{u"b", u"a"}));
  Application->SetMainForm(nullptr);
  Construire();  // sorted this time, and no hook call without a main form
  EXPECT_EQ(Captions(), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(fiches, (std::vector<TObjet*>{principale}));
  TMenuContextuel::SurAvantMenuFichePrincipale = nullptr;
  Application->SetMainForm(ancienne);
  principale->Free();
}

// The built items are copies: each opening shows the source's current
// state; a disabled or hidden ancestor hides an item that is itself
// visible; sub-items are copied; a click runs the source's handler with the
// copy as Sender.
TEST_F(MenuContextuel, CopiesDesElementsSources) {
  TMenuItem* parent = Source(u"Fichier");
  TMenuItem* ouvrir = Source(u"Ouvrir", parent);
  TMenuItem* enfant = Source(u"Récents", ouvrir);
  TObjet* cliqueur = nullptr;
  ouvrir->OnClick = [&](TObjet* S) { cliqueur = S; };
  ouvrir->SetTag(7);
  ouvrir->SetTexteRaccourci(u"Ctrl+O");
  Source(u"Dernier", enfant);
  FModele->Ajouter(ouvrir, 1, 1);

  Construire();
  TMenuItem* copie = Construit(0);
  EXPECT_TRUE(copie->Visible());
  EXPECT_EQ(copie->Tag(), 7);
  EXPECT_EQ(copie->TexteRaccourci(), u"Ctrl+O");
  ASSERT_EQ(copie->Count(), 1);
  EXPECT_EQ(Captions(copie->Items(0)), std::vector<String>{u"Dernier"});
  copie->Click();
  EXPECT_EQ(cliqueur, copie);

  parent->SetEnabled(false);
  ouvrir->SetCaption(u"Ouvrir...");
  Construire();
  EXPECT_EQ(Captions(), std::vector<String>{u"Ouvrir..."});
  EXPECT_FALSE(Construit(0)->Visible());
  EXPECT_TRUE(ouvrir->Visible());

  parent->SetEnabled(true);
  parent->SetVisible(false);
  Construire();
  EXPECT_FALSE(Construit(0)->Visible());
  parent->SetVisible(true);
  Construire();
  EXPECT_TRUE(Construit(0)->Visible());
}

// The entry's picture, else its item's; an inactive entry shows its
// inactive picture instead, unless it has no picture at all.
TEST_F(MenuContextuel, ImagesDesEntreesInactives) {
  struct TCas {
    const char* Nom;
    int32_t ImageSource, ImageInd, ImageEna;
    bool Actif;
    int32_t Attendu;
  };
  const TCas cas[] = {
      {"inactif, image de l'élément", 3, -1, 12, false, 12},
      {"actif, image de l'élément", 3, -1, 12, true, 3},
      {"actif, image de l'entrée", 3, 5, 12, true, 5},
      {"inactif, image de l'entrée", -1, 5, 12, false, 12},
      {"inactif sans image", -1, -1, 12, false, -1},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Recommencer();
    TMenuItem* m = Source(u"x");
    m->SetImageIndex(c.ImageSource);
    m->SetEnabled(c.Actif);
    FModele->Entrees().Ajouter(m, 1, 1, {}, c.ImageInd, c.ImageEna);
    Construire();
    EXPECT_EQ(Construit(0)->ImageIndex(), c.Attendu);
  }
}

// A group entry opens its sub-entries, sorted with their own separators;
// it shows while one of their items is visible and takes its inactive
// picture when none is enabled.
TEST_F(MenuContextuel, EntreeDeGroupe) {
  TMenuContextuelItem* groupe = FModele->Entrees().AjouterGroupe(1, 1, u"Exporter", 4, 9);
  TListeMenuContextuelItem& sous = *groupe->ListeSousMenus();
  TMenuItem* csv = Source(u"CSV");
  TMenuItem* html = Source(u"HTML");
  TMenuItem* pdf = Source(u"PDF");
  sous.Ajouter(pdf, 2, 1, {}, -1, -1);
  sous.Ajouter(html, 1, 2, {}, -1, -1);
  sous.Ajouter(csv, 1, 1, {}, -1, -1);
  EXPECT_TRUE(groupe->EstGroupe());
  EXPECT_TRUE(groupe->Visible());

  Construire();
  ASSERT_EQ(Captions(), std::vector<String>{u"Exporter"});
  EXPECT_EQ(Captions(Construit(0)), (std::vector<String>{u"CSV", u"HTML", u"-", u"PDF"}));
  EXPECT_TRUE(Construit(0)->Visible());
  EXPECT_EQ(Construit(0)->ImageIndex(), 4);

  for (TMenuItem* m : {csv, html, pdf}) m->SetEnabled(false);
  Construire();
  EXPECT_EQ(Construit(0)->ImageIndex(), 9);
  for (TMenuItem* m : {csv, html, pdf}) m->SetVisible(false);
  Construire();
  EXPECT_FALSE(Construit(0)->Visible());
}

} // namespace QuorlinTest::MenuContextuelTest
