/*
 * Exercises a TGestionSkin through its IGestionSkin interface: two ordered catalogues of colour
 * sets, two skins numbered 0 and 1, the set assigned to each number and the set its skin currently
 * carries. Each test gets a new manager, so a change made to one manager's skins does not reach
 * the next test. The window-colour test adds a second manager on a fan-out, and the form tests
 * compare the TQLSkinData pointers that components hold with those the manager hands out. The
 * registered extension, the main options and other state outside the manager are put back by the
 * test that changes them.
 */
#include "foundation/DictionnaireExtensions.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "serialisation/InvocateurMultiple.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/PanneauSkinnable.h"
#include "ui/controls/GestionSkin.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace QuorlinTest::GestionSkinTest {

using namespace Quorlin;

class GestionSkin : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // Made with a null fan-out, so this manager does not hear window colour changes; the fan-out
    // test relies on that in its last check.
    FGestion = TRef<IGestionSkin>(Nouveau<TGestionSkin>(nullptr));
  }
  // Calls ANom for 0 to ACompte - 1 and gathers the answers, so one comparison covers both the
  // order and the content of a catalogue. A count of zero gives an empty list.
  static std::vector<String> Noms(int32_t ACompte, const std::function<String(int32_t)>& ANom) {
    std::vector<String> noms;
    for (int32_t i = 0; i < ACompte; ++i) noms.push_back(ANom(i));
    return noms;
  }
  TRef<IGestionSkin> FGestion;
};

TEST_F(GestionSkin, CataloguesDansLOrdreDeLaLocale) {
  // Other tests pick sets by their place in these two lists: standard 12 is "Prune", contrast 3 is
  // "Jaune" and contrast 5 is "Vert". A set added or renamed here shifts those numbers.
  const std::vector<String> standards = {u"Bleu",      u"Bleu canard", u"Bleu océan", u"Chocolat", u"Citrouille",
                                         u"Emeraude",  u"Feuille",     u"Fraise",     u"Framboise", u"Lavande",
                                         u"Mandarine", u"Mûre",        u"Prune",      u"Taupe"};
  EXPECT_EQ(FGestion->NbJeuxCouleurs(), 14);
  EXPECT_EQ(Noms(FGestion->NbJeuxCouleurs(), [&](int32_t i) { return FGestion->NomJeuCouleurs(i); }), standards);
  // "Thème Varnelle" first whatever its alphabetical place, then the others
  // in order.
  const std::vector<String> contrastes = {u"Thème Varnelle", u"Bleu",      u"Bordeaux", u"Jaune",
                                          u"Turquoise",      u"Vert",      u"Violet"};
  EXPECT_EQ(FGestion->NbJeuxCouleursContrastes(), 7);
  EXPECT_EQ(Noms(FGestion->NbJeuxCouleursContrastes(), [&](int32_t i) { return FGestion->NomJeuCouleursContrastes(i); }),
            contrastes);
  // The sets keep their colours through the sort.
  EXPECT_EQ(FGestion->JeuCouleurs(0).CouleurFoncee, TColor(0xB57332));
  EXPECT_EQ(FGestion->JeuCouleursContrastes(0).CouleurMoyen, TColor(0x645CFF));
  // The two "Bleu" are different sets.
  EXPECT_EQ(FGestion->JeuCouleursContrastes(1).CouleurMoyen, TColor(0xD5780E));
}

// Beyond the count: fallbacks, never an error; below zero: the list's own
// range error.
TEST_F(GestionSkin, IndicesHorsDesCatalogues) {
  // 14 is the first index past the end. The two catalogues fall back differently: the standard one
  // gives the neutral set, the contrast one gives its "Bleu", the same set as at index 1.
  EXPECT_EQ(FGestion->JeuCouleurs(14).Nom, u"NEUTRE");
  EXPECT_EQ(FGestion->JeuCouleurs(14).CouleurClaire, TColor(0xE2E2E2));
  EXPECT_EQ(FGestion->JeuCouleursContrastes(7).Nom, u"Bleu");
  EXPECT_EQ(FGestion->JeuCouleursContrastes(7).CouleurMoyen, TColor(0xD5780E));
  // The name lookups do not share that fallback: past the end they give an empty string, while the
  // set returned for the same index does have a name.
  EXPECT_EQ(FGestion->NomJeuCouleurs(99), u"");
  EXPECT_EQ(FGestion->NomJeuCouleursContrastes(7), u"");
  // Skins have no fallback on either side: 2, just past the two skins, fails like -1. The calls
  // are wrapped in lambdas so that the loop can run each one under EXPECT_THROW and print the
  // index of the one that fails.
  const std::vector<std::function<void()>> negatifs = {
      [&] { FGestion->NomJeuCouleurs(-1); },        [&] { FGestion->JeuCouleurs(-1); },
      [&] { FGestion->NomJeuCouleursContrastes(-1); }, [&] { FGestion->JeuCouleursContrastes(-1); },
      [&] { FGestion->GetSkinData(-1); },           [&] { FGestion->GetSkinData(2); }};
  for (size_t i = 0; i < negatifs.size(); ++i) EXPECT_THROW(negatifs[i](), EArgumentOutOfRangeException) << i;
}

TEST_F(GestionSkin, RechercheParNomSansEgardALaCasse) {
  struct TCas {
    bool Contraste;
    const char16_t* Nom;
    bool Trouve;
    TColor Moyen;
  };
  // "Bordeaux" exists only among the contrast sets and "Citrouille" only among the standard ones,
  // so the two failures show that a search stays in its own catalogue. "MÛRE" needs case folding
  // beyond ASCII. An empty name finds nothing.
  const TCas cas[] = {
      {false, u"citrouille", true, 0x9DB9FA},     {false, u"CITROUILLE", true, 0x9DB9FA},
      {false, u"MÛRE", true, 0xD8C1E4},           {false, u"Bordeaux", false, clNone},
      {true, u"thème varnelle", true, 0x645CFF},  {true, u"bleu", true, 0xD5780E},
      {true, u"Citrouille", false, clNone},       {false, u"", false, clNone},
  };
  for (const TCas& c : cas) {
    TJeuxCouleurs jeu;
    // Filled beforehand so that a failed search has to reset the result: the old name must be gone
    // and the colour must be clNone, not merely left untouched.
    jeu.Nom = u"avant";
    const bool trouve = c.Contraste ? FGestion->ChercherJeuCouleursContrastes(c.Nom, jeu)
                                    : FGestion->ChercherJeuCouleurs(c.Nom, jeu);
    EXPECT_EQ(trouve, c.Trouve) << U8(c.Nom);
    EXPECT_EQ(jeu.CouleurMoyen, c.Moyen) << U8(c.Nom);
    if (!c.Trouve) EXPECT_EQ(jeu.Nom, u"") << U8(c.Nom);
  }
}

TEST_F(GestionSkin, SkinsEtJeuxAffectes) {
  // The assigned set and the set of the skin are read separately because they can part, as the
  // fan-out test shows; in a new manager they agree.
  EXPECT_EQ(FGestion->GetJeuCouleursAffecte(0).Nom, u"Citrouille");
  EXPECT_EQ(FGestion->GetJeuCouleursSkin(0).Nom, u"Citrouille");
  EXPECT_EQ(FGestion->GetJeuCouleursAffecte(1).Nom, u"NEUTRE");
  EXPECT_EQ(FGestion->GetJeuCouleursSkin(1).Nom, u"NEUTRE");
  // A number without an assignment raises the list's error, unlike a bad skin number, which raises
  // EArgumentOutOfRangeException.
  EXPECT_THROW(FGestion->GetJeuCouleursAffecte(5), EListError);
  EXPECT_NE(FGestion->GetSkinData(0), FGestion->GetSkinData(1));

  const TJeuxCouleurs prune = FGestion->JeuCouleurs(12);
  FGestion->SetJeuCouleursAffecte(1, prune);
  EXPECT_EQ(FGestion->GetJeuCouleursAffecte(1).Nom, u"Prune");
  // Assigning a set also writes it into the skin's data, so components bound to that data see the
  // new colours without being bound again.
  EXPECT_EQ(FGestion->GetSkinData(1)->JeuCouleurs.CouleurSombre, prune.CouleurSombre);
  EXPECT_EQ(FGestion->GetJeuCouleursSkin(0).Nom, u"Citrouille");
  // No skin of that number: refused, and nothing is assigned to it.
  EXPECT_THROW(FGestion->SetJeuCouleursAffecte(5, prune), EArgumentOutOfRangeException);
  EXPECT_THROW(FGestion->GetJeuCouleursAffecte(5), EListError);
}

// The gauges' animation and colour set go into every skin; the skins' own
// colour sets stay.
TEST_F(GestionSkin, AnimationEtJeuDesJaugesDansChaqueSkin) {
  EXPECT_EQ(FGestion->GetTypeAnimation(), TProgressionAnimation::atComboPapillon);
  FGestion->SetTypeAnimation(TProgressionAnimation::at3CarresAdmin);
  EXPECT_EQ(FGestion->GetTypeAnimation(), TProgressionAnimation::at3CarresAdmin);
  const TJeuxCouleurs vert = FGestion->JeuCouleursContrastes(5);
  FGestion->SetJeuCouleursProgression(vert);
  EXPECT_EQ(FGestion->GetJeuCouleursProgression().Nom, u"Vert");
  for (int32_t n : {0, 1}) {
    TQLSkinData* skin = FGestion->GetSkinData(n);
    EXPECT_EQ(skin->AnimationAttente, TProgressionAnimation::at3CarresAdmin) << n;
    // Slot 1 of the annexed sets receives the gauges' colours; slot 0 must stay neutral.
    EXPECT_EQ(skin->JeuxCouleursAnnexes[1].Nom, u"Vert") << n;
    EXPECT_EQ(skin->JeuxCouleursAnnexes[0].Nom, u"NEUTRE") << n;
  }
  EXPECT_EQ(FGestion->GetJeuCouleursSkin(0).Nom, u"Citrouille");
  EXPECT_EQ(FGestion->GetJeuCouleursSkin(1).Nom, u"NEUTRE");
}

// A change of the window colour set reaches skin 1 only, while the manager
// lives; a manager made without the fan-out follows nothing.
TEST_F(GestionSkin, ChangementDuJeuDeFenetreSurLaSkinUnSeulement) {
  // Declared outside the inner block so that it outlives the manager that subscribes to it.
  TGestionnaireInvocateursMultiples invocateurs(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  auto invocateur = invocateurs.GetInvocateur<TJeuCouleursFenetreChangeEvent>();
  {
    // The block bounds the manager's life: releasing its last reference must unsubscribe it, which
    // the count of 0 after the block checks. A subscription left behind would be called on a
    // destroyed manager.
    TRef<IGestionSkin> gestion(Nouveau<TGestionSkin>(&invocateurs));
    EXPECT_EQ(invocateur->NbAbonnes(), 1);
    const TJeuxCouleurs jaune = gestion->JeuCouleursContrastes(3);
    invocateur->Invocateur()(jaune);
    EXPECT_EQ(gestion->GetJeuCouleursSkin(1).Nom, u"Jaune");
    EXPECT_EQ(gestion->GetJeuCouleursSkin(0).Nom, u"Citrouille");
    // The assignment of skin 1 is not what changed.
    EXPECT_EQ(gestion->GetJeuCouleursAffecte(1).Nom, u"NEUTRE");
  }
  EXPECT_EQ(invocateur->NbAbonnes(), 0);
  // Sends "Bleu" with no subscriber left; the fixture's manager would show that name if it
  // listened.
  invocateur->Invocateur()(FGestion->JeuCouleurs(0));
  EXPECT_EQ(FGestion->GetJeuCouleursSkin(1).Nom, u"NEUTRE");
}

TEST_F(GestionSkin, AppliquerUneSkinAUnComposant) {
  auto* forme = Nouveau<TForm>(nullptr);
  auto* panneau = Nouveau<TPanneauSkinnable>(forme);
  panneau->SetParent(forme);
  auto* dedans = Nouveau<TPanneauSkinnable>(forme);
  dedans->SetParent(panneau);
  // Only the outer panel is named, yet the skinnable panel parented to it must receive the same
  // data.
  FGestion->AppliquerSkin(panneau, 0);
  EXPECT_EQ(panneau->GetQLSkinData(), FGestion->GetSkinData(0));
  EXPECT_EQ(dedans->GetQLSkinData(), FGestion->GetSkinData(0));
  // A plain TForm cannot be cast to the skin interface, and a null component ends in the same cast
  // error.
  EXPECT_THROW(FGestion->AppliquerSkin(forme, 1), EIntfCastError);
  EXPECT_THROW(FGestion->AppliquerSkin(nullptr, 1), EIntfCastError);
  // The component is valid here and only the number is wrong; the panel must keep skin 0 after the
  // refusal.
  EXPECT_THROW(FGestion->AppliquerSkin(panneau, 3), EArgumentOutOfRangeException);
  EXPECT_EQ(panneau->GetQLSkinData(), FGestion->GetSkinData(0));
}

// As the console runs: the manager registered, a skinned form made with
// skin 1, skinned panels inside plain containers of it.
TEST_F(GestionSkin, UneFicheSkinneeDonneSaSkinAuxPanneauxQuElleContient) {
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID, FGestion.Get());
  // Removes the registration when the test is left, even by an exception, so that later tests do
  // not find this manager.
  struct TRetrait {
    ~TRetrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID); }
  } retrait;
  TQLSkinData* skin0 = FGestion->GetSkinData(0);
  TQLSkinData* skin1 = FGestion->GetSkinData(1);
  auto* forme = Nouveau<TQLSkinForm>(nullptr, 1);
  EXPECT_EQ(forme->GetQLSkinData(), skin1);
  // Carries no skin of its own, so the panel placed in it has to look further up than its direct
  // parent.
  auto* plain = Nouveau<TWinControl>(forme);
  plain->SetParent(forme);
  auto* panneau = Nouveau<TQLSkinPanel>(forme);
  panneau->SetParent(plain);
  auto* dedans = Nouveau<TQLSkinPanel>(forme);
  dedans->SetParent(panneau);
  // Found when parented, through the plain container.
  EXPECT_EQ(panneau->GetQLSkinData(), skin1);
  EXPECT_EQ(dedans->GetQLSkinData(), skin1);
  // Another skin given to the form goes down the whole tree.
  FGestion->AppliquerSkin(forme, 0);
  EXPECT_EQ(panneau->GetQLSkinData(), skin0);
  EXPECT_EQ(dedans->GetQLSkinData(), skin0);
  // Unbound with its descendants, then bound again by the manager.
  forme->ResetSkinData(true);
  EXPECT_EQ(dedans->GetQLSkinData(), nullptr);
  FGestion->AppliquerSkin(forme, 1);
  EXPECT_EQ(dedans->GetQLSkinData(), skin1);
  // Without a manager a skinned form stays unbound, without error.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  auto* seule = Nouveau<TQLSkinForm>(nullptr, 1);
  EXPECT_EQ(seule->GetQLSkinData(), nullptr);
  // Registered again so that the guard's removal at the end finds its entry.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID, FGestion.Get());
}

// No style file is read, whatever the theme options say: light and dark are
// the role colours, chosen by the dark-mode option.
TEST_F(GestionSkin, AucunStyleChargeLeModeSombreVientDesCouleursDeRole) {
  // The options are global, so they are copied here and put back below. The checks between are
  // EXPECT and not ASSERT, so a failed one does not skip the restoring.
  const TypeOptionsLibrairiesGestionThemesVCL avant = OptionsLibrairies.GestionThemesVCL;
  OptionsLibrairies.GestionThemesVCL.themeactif = true;
  OptionsLibrairies.GestionThemesVCL.chargementdepuisfichier = true;
  // A path that does not exist: an attempt to load the style would have nothing to read.
  OptionsLibrairies.GestionThemesVCL.fichier = u"/nonexistent/theme.vsf";
  OptionsLibrairies.GestionThemesVCL.ModeSombre = true;
  TRef<IGestionSkin> sombre;
  EXPECT_NO_THROW(sombre = TRef<IGestionSkin>(Nouveau<TGestionSkin>(nullptr)));
  EXPECT_EQ(GetCouleurFond(), clBlack);
  OptionsLibrairies.GestionThemesVCL = avant;
  // The dark manager is still alive here, yet the background is light again: the colour follows
  // the current option, not the one in force when the manager was made.
  EXPECT_EQ(GetCouleurFond(), TColor(0xF8F8F8));
}

} // namespace QuorlinTest::GestionSkinTest
