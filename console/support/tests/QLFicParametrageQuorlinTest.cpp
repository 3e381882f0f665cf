// The dynamic options window: the value editor's reading of each kind, the
// window over the test set (choices among names with an offset, sets of
// named members, defaults, immediate mode), names-only Save and Delete, its
// screen, and a controller's options through the controller's service on
// the real controller.
#include "console/support/FrameSaisieDiverse.h"
#include "console/support/OptionsJeuxDeTests.h"
#include "console/support/QLFicParametrageQuorlin.h"

#include "application/OptionsDynamiques.h"
#include "console/core/tests/ServeurAdministreEssai.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/xml/DomXml.h"
#include "tests/support/Support.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

TypeByteSet SetDe(std::initializer_list<int> ABits) {
  TypeByteSet s{};
  for (int b : ABits) s[size_t(b / 8)] |= uint8_t(1u << (b % 8));
  return s;
}

TypeValeurProp ValeurSet(const TypeByteSet& ASet) {
  TypeValeurProp v;
  v.TypeProp = TypeTypeProp::tvSet;
  v.VSet = ASet;
  return v;
}

std::vector<bool> Cochees(const TFrameDeSaisieDiverse& AFrame) {
  std::vector<bool> r;
  for (const TQLCheckBox* c : AFrame.Coches()) r.push_back(c->GetChecked());
  return r;
}

class SaisieDiverse : public QuorlinTest::TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FFrame.reset(Nouveau<TFrameDeSaisieDiverse>(nullptr));
  }
  void TearDown() override {
    FFrame.reset();
    TEssaiIhm::TearDown();
  }
  std::unique_ptr<TFrameDeSaisieDiverse> FFrame;
};

// Choices among names: an Integer's item is its value less the offset, a
// Cardinal's its value; no item reads back as nothing.
TEST_F(SaisieDiverse, ChoixParmiDesNoms) {
  const std::vector<String> noms = {u"Bas", u"Moyen", u"Haut"};
  struct TCas {
    TypeSaisieDiverse Genre;
    TypeValeurProp Valeur;
    int32_t ItemAttendu;
    int32_t ItemChoisi;
    TypeValeurProp Lue;
  } cas[] = {
      {TypeSaisieDiverse::sdInteger, TypeValeurProp(int32_t(3)), 2, 0, TypeValeurProp(int32_t(1))},
      {TypeSaisieDiverse::sdInteger, TypeValeurProp(int32_t(9)), -1, 1, TypeValeurProp(int32_t(2))},
      {TypeSaisieDiverse::sdCardinal, TypeValeurProp(uint32_t(2)), 2, 1, TypeValeurProp(uint32_t(1))},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    FFrame->Remplir(c.Genre, c.Valeur, noms, 1, 0);
    EXPECT_TRUE(FFrame->ComboSaisie->Visible());
    EXPECT_FALSE(FFrame->EditNumerique->Visible());
    EXPECT_EQ(FFrame->ComboSaisie->ItemIndex(), c.ItemAttendu);
    EXPECT_EQ(FFrame->ComboSaisie->Items(), noms);
    FFrame->ComboSaisie->SetItemIndex(c.ItemChoisi);
    TypeValeurProp lue;
    ASSERT_TRUE(FFrame->Lire(lue));
    EXPECT_EQ(lue, c.Lue);
  }
  FFrame->ComboSaisie->SetItemIndex(-1);
  TypeValeurProp lue(int32_t(7));
  EXPECT_FALSE(FFrame->Lire(lue));
  EXPECT_EQ(lue, TypeValeurProp(int32_t(7)));
}

// A set with names: box i shows bit (i + offset); the set read back is made
// of the boxes alone, so the bits no name covers go.
TEST_F(SaisieDiverse, EnsembleDeNoms) {
  const std::vector<String> noms = {u"Lundi", u"Mardi", u"Mercredi", u"Jeudi"};
  FFrame->Remplir(TypeSaisieDiverse::sdSet, ValeurSet(SetDe({2, 4, 200})), noms, 1, 32);
  ASSERT_EQ(FFrame->Coches().size(), 4u);
  EXPECT_EQ(Cochees(*FFrame), (std::vector<bool>{false, true, false, true}));
  EXPECT_FALSE(FFrame->EditChaine->Visible());
  // Stacked from the top.
  for (size_t i = 1; i < FFrame->Coches().size(); ++i)
    EXPECT_GT(FFrame->Coches()[i]->Top(), FFrame->Coches()[i - 1]->Top());
  FFrame->Coches()[0]->SetChecked(true);
  FFrame->Coches()[1]->SetChecked(false);
  TypeValeurProp lue;
  ASSERT_TRUE(FFrame->Lire(lue));
  EXPECT_EQ(lue.TypeProp, TypeTypeProp::tvSet);
  EXPECT_EQ(lue.VSet, SetDe({1, 4}));
  // An offset past the last member wraps round the 256 members.
  FFrame->Remplir(TypeSaisieDiverse::sdSet, ValeurSet(SetDe({0})), {u"Dernier", u"Premier"}, 255, 32);
  EXPECT_EQ(Cochees(*FFrame), (std::vector<bool>{false, true}));
  FFrame->Coches()[0]->SetChecked(true);
  ASSERT_TRUE(FFrame->Lire(lue));
  EXPECT_EQ(lue.VSet, SetDe({0, 255}));
}

// Texts that do not read back leave the value as it was.
TEST_F(SaisieDiverse, TextesLusOuRefuses) {
  struct TCas {
    TypeSaisieDiverse Genre;
    TypeValeurProp Valeur;
    String TexteAffiche;
    String Saisi;
    bool Valide;
    TypeValeurProp Lue;
  } cas[] = {
      {TypeSaisieDiverse::sdInt64, TypeValeurProp(int64_t(1) << 40), u"1099511627776", u"-123456789012", true,
       TypeValeurProp(int64_t(-123456789012))},
      {TypeSaisieDiverse::sdInt64, TypeValeurProp(int64_t(5)), u"5", u"12a", false, {}},
      {TypeSaisieDiverse::sdString, TypeValeurProp(u"avant"), u"avant", u"après", true, TypeValeurProp(u"après")},
      {TypeSaisieDiverse::sdSet, ValeurSet(SetDe({1, 3, 4, 5})), u"[1,3..5]", u"[0,7..8]", true,
       ValeurSet(SetDe({0, 7, 8}))},
      {TypeSaisieDiverse::sdSet, ValeurSet(SetDe({1})), u"[1]", u"[1,x", false, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Saisi));
    FFrame->Remplir(c.Genre, c.Valeur, {}, 0, 32);
    ASSERT_TRUE(FFrame->EditChaine->Visible());
    EXPECT_EQ(FFrame->EditChaine->Text(), c.TexteAffiche);
    FFrame->EditChaine->SetText(c.Saisi);
    TypeValeurProp lue = c.Valeur;
    EXPECT_EQ(FFrame->Lire(lue), c.Valide);
    EXPECT_EQ(lue, c.Valide ? c.Lue : c.Valeur);
  }
  // A set of no byte never reads back.
  FFrame->Remplir(TypeSaisieDiverse::sdSet, ValeurSet(SetDe({1})), {}, 0, 0);
  TypeValeurProp lue;
  EXPECT_FALSE(FFrame->Lire(lue));
}

// The dialog: OK with a value that reads back, Enter in a field, and the
// kinds it does not edit.
TEST_F(SaisieDiverse, Dialogue) {
  std::vector<String> titres;
  std::function<TModalResult(TFrameDeSaisieDiverse*)> reponse;
  AfficherSaisieDiverse = [&](TQLBoiteDeDialogueGenerale* ABoite, TFrameDeSaisieDiverse* AFrame) {
    titres.push_back(ABoite->Caption());
    EXPECT_EQ(ABoite->Controle(), AFrame);
    return reponse(AFrame);
  };
  TypeValeurProp v(int64_t(5));
  reponse = [](TFrameDeSaisieDiverse* F) {
    F->EditChaine->SetText(u"pas un nombre");
    return mrOk;
  };
  EXPECT_FALSE(EditerValeurProp(nullptr, v, u"Titre", nullptr, {}, 0));
  EXPECT_EQ(v, TypeValeurProp(int64_t(5)));
  reponse = [](TFrameDeSaisieDiverse* F) {
    F->EditChaine->SetText(u"42");
    return mrCancel;
  };
  EXPECT_FALSE(EditerValeurProp(nullptr, v, u"Titre", nullptr, {}, 0));
  EXPECT_EQ(v, TypeValeurProp(int64_t(5)));
  // Enter released in the field closes the box as OK.
  reponse = [](TFrameDeSaisieDiverse* F) {
    F->EditChaine->SetText(u"42");
    uint16_t touche = VK_RETURN;
    F->EditChaine->OnKeyUp(F->EditChaine, touche, {});
    auto* boite = TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(F);
    return boite ? boite->ModalResult() : mrNone;
  };
  EXPECT_TRUE(EditerValeurProp(nullptr, v, u"Titre", nullptr, {}, 0));
  EXPECT_EQ(v, TypeValeurProp(int64_t(42)));
  EXPECT_EQ(titres.size(), 3u);
  for (TypeValeurProp autre : {TypeValeurProp(true), TypeValeurProp(static_cast<TProprietes*>(nullptr))}) {
    EXPECT_FALSE(EditerValeurProp(nullptr, autre, u"Titre", nullptr, {}, 0));
  }
  EXPECT_EQ(titres.size(), 3u);
  AfficherSaisieDiverse = nullptr;
}

// ---------------------------------------------------------------------------
// The window over the test set

class FicheParametrage : public QuorlinTest::TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FDossier.emplace();
    TOptionsWrapper::DefinirDossierOptions(FDossier->CheminChaine() + u"/");
    OptionsJeuxDeTests() = TypeOptionsJeuxDeTests{};
    AfficherSaisieDiverse = [this](TQLBoiteDeDialogueGenerale* ABoite, TFrameDeSaisieDiverse* AFrame) {
      Titres.push_back(ABoite->Caption());
      return Reponse ? Reponse(AFrame) : mrCancel;
    };
  }
  void TearDown() override {
    FFiche.reset();
    FJeu.reset();
    AfficherSaisieDiverse = nullptr;
    TQLFicheParametrageQuorlin::AfficherModal = nullptr;
    TQLFicheParametrageQuorlin::AfficherNonModal = nullptr;
    OptionsJeuxDeTests() = TypeOptionsJeuxDeTests{};
    TOptionsWrapper::DefinirDossierOptions(String());
    FDossier.reset();
    TEssaiIhm::TearDown();
  }
  void Ouvrir(bool ANomsSeulement) {
    FJeu = std::make_unique<TOptionsWrapperJeuxDeTests>();
    FFiche.reset(Nouveau<TQLFicheParametrageQuorlin>(nullptr, u"Options", nullptr, true, ANomsSeulement));
    FFiche->AjouterWrapper(FJeu.get());
    FFiche->Remplir();
  }
  uint32_t Ligne(const String& AIdentifiant) const {
    for (uint32_t n : FFiche->Table()->NumerosOptions())
      if (FFiche->Table()->Lire(n).FInfos[KInfoIdentifiant] == AIdentifiant) return n;
    ADD_FAILURE() << "no row " << U8(AIdentifiant);
    return 0;
  }
  String Valeur(const String& AIdentifiant) const {
    return FFiche->Table()->Lire(Ligne(AIdentifiant)).FInfos[KInfoValeur];
  }
  bool ParDefaut(const String& AIdentifiant) const { return FFiche->Table()->Lire(Ligne(AIdentifiant)).FDefault; }

  std::optional<QuorlinTest::TDossierTemporaire> FDossier;
  std::unique_ptr<TOptionsWrapperJeuxDeTests> FJeu;
  std::unique_ptr<TQLFicheParametrageQuorlin> FFiche;
  std::vector<String> Titres;
  std::function<TModalResult(TFrameDeSaisieDiverse*)> Reponse;
};

// The rows: one group per set, its options under it; flat mode shows the
// options alone.
TEST_F(FicheParametrage, LignesEnArbreEtAPlat) {
  Ouvrir(false);
  TTableAffOptions* t = FFiche->Table();
  const int32_t options = FJeu->NbOptions();
  EXPECT_EQ(int32_t(t->NumerosOptions().size()), options);
  EXPECT_TRUE(t->ModeArbre());
  EXPECT_EQ(t->NbLignes(), options + 1);
  const TypeOption groupe = t->Lire(t->NumeroDeLigne(1));
  EXPECT_TRUE(groupe.FRootCumul);
  EXPECT_EQ(groupe.FInfos[KInfoDescription], u"Test");
  EXPECT_EQ(FFiche->TexteHint(t->NumeroDeLigne(1)), u"Test");
  EXPECT_EQ(FFiche->TexteHint(Ligne(u"Niveau")), u"Un choix parmi des noms");
  // Sorted on the identifier.
  EXPECT_EQ(t->Lire(t->NumeroDeLigne(2)).FInfos[KInfoIdentifiant], u"Actif");
  EXPECT_EQ(FFiche->ListeParam->LibelleSelection().Caption(), Format(u"0 / %d", {options}));
  FFiche->ListeParamBoutonNiveauClick();
  EXPECT_FALSE(t->ModeArbre());
  EXPECT_EQ(t->NbLignes(), options);
  EXPECT_FALSE(t->Lire(t->NumeroDeLigne(1)).FRootCumul);
  FFiche->ListeParamBoutonNiveauClick();
  EXPECT_EQ(t->NbLignes(), options + 1);
  // A closed group hides its options.
  int32_t optionAuto = 0;
  std::vector<uint32_t> numeros;
  EXPECT_TRUE(t->DeployerArticle(t->NumeroDeLigne(1), false, optionAuto, numeros));
  EXPECT_EQ(t->NbLignes(), 1);
  EXPECT_FALSE(t->ToutEstDeploye());
}

// An Integer with names and offset 1: the value 3 shows the item at
// position 2; the item at position 0 stores 1.  The title names the option
// and its type; a value applies to the program's record only in immediate
// mode.
TEST_F(FicheParametrage, EntierAvecNomsEtDecalage) {
  Ouvrir(false);
  std::vector<int32_t> items;
  Reponse = [&](TFrameDeSaisieDiverse* F) {
    items.push_back(F->ComboSaisie->ItemIndex());
    F->ComboSaisie->SetItemIndex(2);
    return mrOk;
  };
  FFiche->Editer(Ligne(u"Niveau"), TypeColonneListe::colVal);
  EXPECT_EQ(Valeur(u"Niveau"), u"Haut");
  EXPECT_FALSE(ParDefaut(u"Niveau"));
  Reponse = [&](TFrameDeSaisieDiverse* F) {
    items.push_back(F->ComboSaisie->ItemIndex());
    F->ComboSaisie->SetItemIndex(0);
    return mrOk;
  };
  FFiche->Editer(Ligne(u"Niveau"), TypeColonneListe::colVal);
  EXPECT_EQ(items, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(Valeur(u"Niveau"), u"Bas");
  String chemin;
  TypeValeurProp v;
  FJeu->GetOption(FFiche->Table()->Lire(Ligne(u"Niveau")).FIdxWrapper, chemin, v);
  EXPECT_EQ(v, TypeValeurProp(int32_t(1)));
  EXPECT_EQ(Titres, (std::vector<String>(2, u"Modification de Niveau (TypeNiveauJeuxDeTests)")));
  // Not applied: the window is not in immediate mode.
  Reponse = [](TFrameDeSaisieDiverse* F) {
    F->ComboSaisie->SetItemIndex(1);
    return mrOk;
  };
  FFiche->Editer(Ligne(u"Niveau"), TypeColonneListe::colVal);
  EXPECT_EQ(OptionsJeuxDeTests().Niveau, 1);

  // Immediate mode: the record follows each change.
  TQLFicheParametrageQuorlin* immediate = nullptr;
  TQLFicheParametrageQuorlin::AfficherNonModal = [&](TQLFicheParametrageQuorlin* F) { immediate = F; };
  std::vector<std::unique_ptr<TOptionsWrapper>> jeux;
  jeux.push_back(std::make_unique<TOptionsWrapperJeuxDeTests>());
  OuvrirOptionsImmediates(std::move(jeux), u"Options dynamiques", nullptr, true);
  ASSERT_TRUE(immediate);
  std::unique_ptr<TQLFicheParametrageQuorlin> liberer(immediate);
  EXPECT_FALSE(immediate->BtnAnnuler->Visible());
  EXPECT_EQ(immediate->BtnFermer->Caption(), u"Fermer");
  immediate->Remplir();
  uint32_t niveau = 0;
  for (uint32_t n : immediate->Table()->NumerosOptions())
    if (immediate->Table()->Lire(n).FInfos[KInfoIdentifiant] == u"Niveau") niveau = n;
  Reponse = [](TFrameDeSaisieDiverse* F) {
    F->ComboSaisie->SetItemIndex(2);
    return mrOk;
  };
  immediate->Editer(niveau, TypeColonneListe::colVal);
  EXPECT_EQ(OptionsJeuxDeTests().Niveau, 3);
  immediate->Editer(niveau, TypeColonneListe::colDefault);
  EXPECT_EQ(OptionsJeuxDeTests().Niveau, 1);
}

// A set with names through the window: the bits no name covers are
// cleared; a reset in the default column puts the default back, and one of
// a value already at its default asks nothing.
TEST_F(FicheParametrage, EnsembleEtValeurParDefaut) {
  OptionsJeuxDeTests().Jours = SetDe({2, 3, 100});
  Ouvrir(false);
  FJeu->ReinitialiserOptions();
  FFiche->Remplir();
  // Reinitialised from the record on filling.
  EXPECT_FALSE(ParDefaut(u"Jours"));
  std::vector<bool> cochees;
  Reponse = [&](TFrameDeSaisieDiverse* F) {
    cochees = Cochees(*F);
    F->Coches()[1]->SetChecked(false);
    F->Coches()[3]->SetChecked(true);
    return mrOk;
  };
  FFiche->Editer(Ligne(u"Jours"), TypeColonneListe::colProp);
  EXPECT_EQ(cochees, (std::vector<bool>{false, true, true, false}));
  String chemin;
  TypeValeurProp v;
  const int32_t rang = FFiche->Table()->Lire(Ligne(u"Jours")).FIdxWrapper;
  FJeu->GetOption(rang, chemin, v);
  EXPECT_EQ(v.EnSet(), SetDe({3, 4}));
  EXPECT_EQ(Valeur(u"Jours"), FJeu->GetValeurOptionEnTexte(rang));
  // The default column.
  FFiche->Editer(Ligne(u"Jours"), TypeColonneListe::colDefault);
  EXPECT_TRUE(ParDefaut(u"Jours"));
  FJeu->GetOption(rang, chemin, v);
  EXPECT_EQ(v.EnSet(), TypeByteSet{});
  const size_t titres = Titres.size();
  FFiche->Editer(Ligne(u"Entier"), TypeColonneListe::colDefault);
  EXPECT_EQ(Titres.size(), titres);
  EXPECT_TRUE(ParDefaut(u"Entier"));
  // A Boolean toggles without a dialog.
  FFiche->Editer(Ligne(u"Actif"), TypeColonneListe::colVal);
  EXPECT_EQ(Titres.size(), titres);
  EXPECT_EQ(Valeur(u"Actif"), u"FALSE");
  // Every shown option back to its default.
  FFiche->BtnValeursParDefautClick();
  EXPECT_TRUE(ParDefaut(u"Actif"));
}

// Names-only mode records the sets' names: Save then Delete leaves the name
// in the delete list only, and the other way round; otherwise the buttons
// write and delete the set's file.
TEST_F(FicheParametrage, SauvegardeEtSuppression) {
  struct TCas {
    std::vector<void (TQLFicheParametrageQuorlin::*)()> Clics;
    std::vector<String> ASauvegarder, ASupprimer;
  } cas[] = {
      {{&TQLFicheParametrageQuorlin::BtnSaveClick, &TQLFicheParametrageQuorlin::BtnDeleteClick}, {}, {u"Test"}},
      {{&TQLFicheParametrageQuorlin::BtnDeleteClick, &TQLFicheParametrageQuorlin::BtnSaveClick}, {u"Test"}, {}},
      {{&TQLFicheParametrageQuorlin::BtnSaveClick, &TQLFicheParametrageQuorlin::BtnSaveClick}, {u"Test"}, {}},
  };
  for (const TCas& c : cas) {
    TOptionsWrapperJeuxDeTests jeu;
    TQLFicheParametrageQuorlin::AfficherModal = [&](TQLFicheParametrageQuorlin* F) {
      EXPECT_TRUE(F->NomsSeulement());
      EXPECT_EQ(F->Caption(), u"Options dynamiques du serveur");
      for (auto clic : c.Clics) (F->*clic)();
      return mrOk;
    };
    std::vector<String> aSauvegarder, aSupprimer;
    ASSERT_TRUE(EditerOptionsServeur({&jeu}, u"Options dynamiques du serveur", aSauvegarder, aSupprimer));
    EXPECT_EQ(aSauvegarder, c.ASauvegarder);
    EXPECT_EQ(aSupprimer, c.ASupprimer);
    EXPECT_FALSE(fs::exists(FDossier->Chemin() / "Test.xml"));
  }
  // Cancelled: nothing.
  TOptionsWrapperJeuxDeTests jeu;
  TQLFicheParametrageQuorlin::AfficherModal = [](TQLFicheParametrageQuorlin* F) {
    F->BtnSaveClick();
    return mrCancel;
  };
  std::vector<String> aSauvegarder, aSupprimer;
  EXPECT_FALSE(EditerOptionsServeur({&jeu}, u"Titre", aSauvegarder, aSupprimer));
  EXPECT_TRUE(aSauvegarder.empty());

  // Outside names-only mode the file is written and deleted.
  Ouvrir(false);
  FFiche->BtnSaveClick();
  EXPECT_TRUE(fs::exists(FDossier->Chemin() / "Test.xml"));
  EXPECT_TRUE(FFiche->ASauvegarder().EstVide());
  FFiche->BtnDeleteClick();
  EXPECT_FALSE(fs::exists(FDossier->Chemin() / "Test.xml"));
}

// "Exemple": the test set in a modal window of its own, its values applied
// to the program's record on OK only.
TEST_F(FicheParametrage, Exemple) {
  Ouvrir(false);
  for (const TModalResult resultat : {mrCancel, mrOk}) {
    std::vector<String> titres;
    TQLFicheParametrageQuorlin::AfficherModal = [&](TQLFicheParametrageQuorlin* F) {
      titres.push_back(F->Caption());
      EXPECT_FALSE(F->BtnDemo->Visible());
      F->Remplir();
      for (uint32_t n : F->Table()->NumerosOptions())
        if (F->Table()->Lire(n).FInfos[KInfoIdentifiant] == u"Niveau") F->Editer(n, TypeColonneListe::colVal);
      return resultat;
    };
    Reponse = [](TFrameDeSaisieDiverse* F) {
      F->ComboSaisie->SetItemIndex(2);
      return mrOk;
    };
    FFiche->BtnDemoClick();
    EXPECT_EQ(titres, std::vector<String>{u"Jeux de tests"});
    EXPECT_EQ(OptionsJeuxDeTests().Niveau, resultat == mrOk ? 3 : 1);
  }
}

TEST_F(FicheParametrage, EcranOptionsDynamiques) {
  OptionsJeuxDeTests().Niveau = 3;
  OptionsJeuxDeTests().Jours = SetDe({1, 4});
  // The default column's picture comes from the console's image cache.
  TRef<IGestionCacheImages> cache(Nouveau<TGestionCacheImages>(uint8_t(0), false));
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, cache.Get());
  TFinDePortee retirer([] { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); });
  Ouvrir(false);
  FFiche->Show();
  Application->ProcessMessages();
  FFiche->Repaint();
  Application->ProcessMessages();
  EXPECT_TRUE(QuorlinTest::ConformeAReference(*QuorlinTest::Capturer(FFiche.get()),
                                              QuorlinTest::DossierReferences() / "OptionsDynamiques.png"));
}

// ---------------------------------------------------------------------------
// A controller's options on the real controller

using namespace QuorlinTest::ServeurAdministreEssai;

class OptionsServeurReel : public TEssaiConsole {
protected:
  void TearDown() override {
    TQLFicheParametrageQuorlin::AfficherModal = nullptr;
    for (TServeurAdministreEssai* s : {FAnonyme, FSession})
      if (s) FConsole->Liberer(s);
    TEssaiConsole::TearDown();
  }
  std::unique_ptr<TGestionOptionsDynamiques> Gestion(TServeurAdministreEssai* ASession) {
    std::vector<std::unique_ptr<TOptionsWrapper>> options;
    options.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
    options.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
    return std::make_unique<TGestionOptionsDynamiques>(ASession, std::move(options));
  }
  // The text of an option in the controller's document.
  static String ValeurServeur(IServiceASOptionsDynamiquesServeur* AService, const String& AGroupe,
                              const String& AOption) {
    TDocumentXml document = TDocumentXml::DepuisTexte(AService->GetOptionsDynamiques());
    for (const TNoeudXml& g : document.Racine().SelectionnerNoeuds(u"*"))
      if (g.Attribut(u"nom") == AGroupe) {
        TOptionsWrapperCommunProduitsAS lecture;
        lecture.LireDepuisNoeud(g);
        for (int32_t i = 0; i < lecture.NbOptions(); ++i)
          if (lecture.GetCheminOption(i) == AOption) return lecture.GetValeurOptionEnTexte(i);
      }
    return u"?";
  }

  TControleurEssai FControleur;
  TServeurAdministreEssai* FSession = nullptr;
  TServeurAdministreEssai* FAnonyme = nullptr;
};

// Without the right the controller refuses, and no window opens; with it,
// the window edits the controller's options and its save button names the
// set the controller then writes.
TEST_F(OptionsServeurReel, RefuseSansLeDroitPuisModifieAvec) {
  ASSERT_TRUE(FControleur.Demarrer());
  TDossierExecutionEssai execution(FControleur.Banc.Execution());
  TRef<IFabriqueConnecteursServicesCommunication> tube(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
  FSession = FConsole->Session(tube.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return FSession->GetEtat() >= ESA_Arrete; }, 15000))
      << U8(FSession->DerniereErreur()) << FControleur.Sortie();
  FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(FSession->Authentifier()) << FControleur.Sortie();
  // The console's dialogs, the options in the window.
  TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesServeurAdministre::IID);
  TRef<IDialoguesServeurAdministre> dialogues(Nouveau<TDialoguesAvecOptionsServeur>(
      TRef<IDialoguesServeurAdministre>(static_cast<IDialoguesServeurAdministre*>(FConsole->Dialogues.Get()))));
  TSingletonDictionnaireExtensions::AjouterExtension(IDialoguesServeurAdministre::IID, dialogues.Get());
  int32_t fenetres = 0;
  String titre;
  TQLFicheParametrageQuorlin::AfficherModal = [&](TQLFicheParametrageQuorlin* F) {
    ++fenetres;
    titre = F->Caption();
    F->Remplir();
    // The first Boolean of the common products' set, toggled, then saved.
    for (uint32_t n : F->Table()->NumerosOptions()) {
      const TypeOption o = F->Table()->Lire(n);
      if (o.FInfos[KInfoIdentifiant] == u"ActiverTraceBlacklistage") F->Editer(n, TypeColonneListe::colVal);
    }
    F->BtnSaveClick();
    return mrOk;
  };

  // A second link of this machine, not logged in.
  FAnonyme = FConsole->Session(tube.Get(), nullptr, nullptr, u"{6A0F3C2E-8B4D-4E1A-9C7F-3D5B2A1E0F48}");
  ASSERT_TRUE(FConsole->Attendre([&] { return FAnonyme->GetEtat() >= ESA_Arrete; }, 5000))
      << U8(FAnonyme->DerniereErreur());
  EXPECT_EQ(QuorlinTest::ClasseEtMessageDe([&] { Gestion(FAnonyme)->ChargerOptionsServeur(); }),
            u"Exception: L'accès est interdit aux utilisateurs non authentifiés.");
  EXPECT_EQ(fenetres, 0);

  TRef<IServiceASOptionsDynamiquesServeur> service = FSession->GetService<IServiceASOptionsDynamiquesServeur>();
  ASSERT_TRUE(service);
  const String groupe = TOptionsWrapperCommunProduitsAS().NomOptions();
  EXPECT_EQ(ValeurServeur(service.Get(), groupe, u"ActiverTraceBlacklistage"), u"FALSE");
  Gestion(FSession)->ChargerOptionsServeur();
  EXPECT_EQ(fenetres, 1);
  EXPECT_EQ(titre, u"Options dynamiques du serveur");
  EXPECT_EQ(ValeurServeur(service.Get(), groupe, u"ActiverTraceBlacklistage"), u"TRUE");
  // Saved by the controller in its options folder.
  int32_t fichiers = 0;
  for (const auto& f : fs::recursive_directory_iterator(FControleur.Banc.Racine()))
    if (f.path().filename() == U8(groupe) + ".xml") ++fichiers;
  EXPECT_EQ(fichiers, 1);
  TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesServeurAdministre::IID);
  TSingletonDictionnaireExtensions::AjouterExtension(
      IDialoguesServeurAdministre::IID, static_cast<IDialoguesServeurAdministre*>(FConsole->Dialogues.Get()));
}

} // namespace
