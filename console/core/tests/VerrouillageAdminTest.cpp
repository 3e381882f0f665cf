// The administration lock on the window timers' manual clock: the
// inactivity delay (the saved one, 180 s, 0 that disables it) restarted by
// keys and by real mouse moves of the active application only, the lock
// held back while another window, an input or a wait is there, the lock
// button's faces and its menu of six delays, and the subscribers told of
// every change even when locking failed.
#include "console/core/ImplVerrouillageAdmin.h"

#include "application/GestionTraitementDiffere.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"
#include "platform/ihm/Menus.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPopupMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::VerrouillageAdminTest {

using namespace Quorlin;

namespace {

// A lock over plain flags: entity 0 is the one on screen.
class TVerrouillageEssai : public TCustomVerrouillageAdmin {
  QL_CLASSE(TVerrouillageEssai, TCustomVerrouillageAdmin)
public:
  using TCustomVerrouillageAdmin::TCustomVerrouillageAdmin;
  bool EstVerrouille() override { return Entites[0]; }
  void PropagerVerrouillage(bool AVerrou, bool ATous) override {
    if (Echec) throw Exception(u"verrou impossible");
    if (ATous)
      for (auto&& e : Entites) e = AVerrou;
    else Entites[0] = AVerrou;
  }
  bool ToutEstVerrouille() override {
    for (bool e : Entites)
      if (!e) return false;
    return true;
  }
  std::vector<bool> Entites{false, false, false};
  bool Echec = false;
};

class TAttenteEnCoursEssai : public TImplemente<TObjetInterfacable, IAttente> {
  QL_CLASSE(TAttenteEnCoursEssai, TObjetInterfacable)
public:
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(IConditionFinDAttente*, int64_t) override {}
  bool AttenteEnCours() override { return EnCours; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  bool EnCours = false;
};

String Fichier(const String& ADelai) {
  return u"<ROOT><RoduruzivaActiviteUtilisateur VERSION=\"1\"><Delai>" + ADelai +
         u"</Delai></RoduruzivaActiviteUtilisateur></ROOT>";
}

} // namespace

class Verrouillage : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    File = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       static_cast<IGestionTraitementDiffere*>(File.Get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, static_cast<IAttente*>(Attente.Get()));
    Principale = Nouveau<TForm>(nullptr);
    Principale->SetBounds(0, 0, 600, 400);
    Edit = Nouveau<TEdit>(Principale);
    Edit->SetParent(Principale);
    Edit->SetBounds(10, 10, 100, 24);
    Application->SetMainForm(Principale);
    Principale->Show();
  }
  void TearDown() override {
    Verrou = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    File->Arreter();
    File = nullptr;
    TEssaiIhm::TearDown();
  }
  TVerrouillageEssai* Creer(const String& AFichier = u"<ROOT/>") {
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>(AFichier));
    Verrou = TRef<TVerrouillageEssai>(Nouveau<TVerrouillageEssai>(Persistance.Get(), nullptr));
    Verrou->GetAbonnesChangement()->Abonner(
        TEvenementNotificationChangementVerrouillageIU(
            [](void* AData, bool AVerrou) { static_cast<Verrouillage*>(AData)->Changements.push_back(AVerrou); },
            this),
        false);
    RevenirApplication();
    return Verrou.Get();
  }
  // The manual clock moved by that many seconds, then every queued task
  // that is ready run.
  void Avancer(int64_t ASecondes) {
    THorlogeIhm::Avancer(ASecondes * 1000);
    Traiter();
  }
  void Traiter() {
    for (int i = 0; i < 10 && !File->Traiter(true); ++i) {
    }
  }
  bool ToutVerrouille() const { return Verrou->Entites == std::vector<bool>{true, true, true}; }

  TRef<TGestionTraitementDiffere> File;
  TRef<TAttenteEnCoursEssai> Attente{Nouveau<TAttenteEnCoursEssai>()};
  TRef<TPersistanceMemoire> Persistance;
  TRef<TVerrouillageEssai> Verrou;
  TForm* Principale = nullptr;
  TEdit* Edit = nullptr;
  std::vector<bool> Changements;
};

TEST_F(Verrouillage, InactiviteVerrouilleToutUneToucheRepousse) {
  TVerrouillageEssai* v = Creer();
  EXPECT_EQ(v->GetDelaiVerrouillage(), 180);
  v->ActiverSurveillance(true);
  EXPECT_TRUE(v->RoduruzivaActivite()->EstActif());
  Avancer(179);
  EXPECT_FALSE(v->Entites[1]);
  // A key restarts the countdown.
  TaperCaractere(Edit, u'a');
  Avancer(179);
  EXPECT_FALSE(v->Entites[1]);
  // A move to where the mouse already was, or made while another program
  // is in use, is no activity; a real move is.
  Deplacer(Principale, {50, 60});
  Avancer(100);
  Deplacer(Principale, {50, 60});
  PasserArrierePlan();
  Deplacer(Principale, {70, 80});
  RevenirApplication();
  Avancer(79);
  EXPECT_FALSE(v->Entites[1]);
  Avancer(1);
  EXPECT_TRUE(ToutVerrouille());
  EXPECT_FALSE(v->RoduruzivaActivite()->EstActif());
  EXPECT_EQ(Changements, std::vector<bool>{true});
  // Stopped until it is switched on again.
  TaperCaractere(Edit, u'b');
  Avancer(3600);
  EXPECT_EQ(Changements, std::vector<bool>{true});
}

TEST_F(Verrouillage, VerrouAttendLesFenetresLaSaisieEtLesAttentes) {
  TVerrouillageEssai* v = Creer();
  v->ActiverSurveillance(true);
  // Another window over the main form, and a wait shown.
  TForm* autre = Nouveau<TForm>(nullptr);
  autre->SetBounds(100, 100, 200, 100);
  autre->Show();
  Attente->EnCours = true;
  THorlogeIhm::Avancer(180 * 1000);
  Traiter();
  EXPECT_FALSE(v->Entites[1]);
  EXPECT_FALSE(autre->Visible()) << "the other windows are closed first";
  EXPECT_TRUE(File->TraitementEnAttente());
  Traiter();
  EXPECT_FALSE(v->Entites[1]) << "a wait still shown holds the lock back";
  Attente->EnCours = false;
  Traiter();
  EXPECT_TRUE(ToutVerrouille());
  EXPECT_FALSE(File->TraitementEnAttente());
}

TEST_F(Verrouillage, DelaiLuDuFichierZeroDesactive) {
  struct Cas {
    const char16_t* Texte;
    int32_t Delai;
  };
  for (const Cas& c : {Cas{u"120", 120}, Cas{u"abc", 180}, Cas{u"", 180}, Cas{u"0", 0}}) {
    SCOPED_TRACE(U8(c.Texte));
    TVerrouillageEssai* v = Creer(Fichier(c.Texte));
    EXPECT_EQ(v->GetDelaiVerrouillage(), c.Delai);
    v->ActiverSurveillance(true);
    EXPECT_EQ(v->RoduruzivaActivite()->EstActif(), c.Delai != 0);
    const double reste = (v->GetHeureVerrouillage() - UtcMsVersDateTime(MaintenantUtcMs(), false)) * 86400.0;
    if (c.Delai != 0) {
      EXPECT_NEAR(reste, c.Delai, 5.0);
    }
    Avancer(7200);
    EXPECT_EQ(v->Entites[1], c.Delai != 0);
  }
}

TEST_F(Verrouillage, BoutonEtMenuDesSixDelais) {
  TVerrouillageEssai* v = Creer(Fichier(u"120"));
  auto* bouton = Nouveau<TQLFlatBoutonImage>(Principale);
  bouton->SetParent(Principale);
  bouton->SetBounds(200, 20, 32, 32);
  v->AssocierBouton(bouton);
  EXPECT_TRUE(bouton->Visible());
  EXPECT_TRUE(bouton->ShowHint());
  EXPECT_EQ(bouton->GroupIndex(), 1);
  EXPECT_TRUE(bouton->AllowAllUp());
  EXPECT_FALSE(bouton->DrawButtonFace());
  EXPECT_FALSE(bouton->TabStop());
  EXPECT_EQ(bouton->Glyphe().FCodeChar, 0xF023u);
  EXPECT_EQ(bouton->GlypheBas().FCodeChar, 0xF09Cu);
  EXPECT_EQ(bouton->HintHaut(), u"Déverrouiller l'accès à l'application.\r\n"
                                u"Clic droit pour paramétrer le délai de verrouillage automatique.");
  EXPECT_EQ(bouton->HintBas(), u"Verrouiller l'accès à l'application.\r\n"
                               u"Clic droit pour paramétrer le délai de verrouillage automatique.");
  EXPECT_TRUE(bouton->Down()) << "unlocked: down";

  // The saved 120 s is used, and no delay of the menu is checked.
  Cliquer(bouton, {5, 5}, mbRight);
  std::vector<TElementMenuMontre> elements;
  TPoint ecran;
  ASSERT_TRUE(MenuMontre(elements, ecran));
  std::vector<std::string> libelles;
  for (const auto& e : elements) {
    libelles.push_back(e.Libelle);
    EXPECT_FALSE(e.Coche) << e.Libelle;
  }
  EXPECT_EQ(libelles, (std::vector<std::string>{"3 min", "5 min", "10 min", "20 min", "30 min", "60 min"}));
  const TPoint coin = Principale->ClientToScreen({bouton->Left(), bouton->Top() + bouton->Height()});
  EXPECT_EQ(ecran.X, coin.X);
  EXPECT_EQ(ecran.Y, coin.Y);

  // Another delay: saved, the countdown started on it, the mark moved.
  ASSERT_TRUE(ChoisirDansMenu("10 min"));
  EXPECT_EQ(v->GetDelaiVerrouillage(), 600);
  EXPECT_NE(Persistance->Texte().find(u"<RoduruzivaActiviteUtilisateur VERSION=\"1\"><Delai>600</Delai>"),
            String::npos)
      << U8(Persistance->Texte());
  EXPECT_EQ(Persistance->FSauvegardes, 1);
  EXPECT_TRUE(v->RoduruzivaActivite()->EstActif());
  for (int32_t i = 0; i < v->MenuDelais()->Items()->Count(); ++i) {
    TMenuItem* item = v->MenuDelais()->Items()->Items(i);
    EXPECT_EQ(item->Checked(), item->Tag() == 600) << item->Tag();
  }
  // The same delay again: nothing saved.
  Cliquer(bouton, {5, 5}, mbRight);
  ASSERT_TRUE(ChoisirDansMenu("10 min"));
  EXPECT_EQ(Persistance->FSauvegardes, 1);
  Avancer(599);
  EXPECT_FALSE(v->Entites[0]);
  Avancer(1);
  EXPECT_TRUE(ToutVerrouille());

  // Locked: up, and no menu.
  v->ActualiserBouton(bouton);
  EXPECT_FALSE(bouton->Down());
  Cliquer(bouton, {5, 5}, mbRight);
  EXPECT_FALSE(MenuMontre(elements, ecran));
}

TEST_F(Verrouillage, VerrouManuelEtAbonnesToujoursAvertis) {
  TVerrouillageEssai* v = Creer();
  // The entity on screen alone; all locked stops the watch, one unlocked
  // starts it again.
  v->Verrouiller(true);
  EXPECT_EQ(v->Entites, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(v->RoduruzivaActivite()->EstActif());
  v->Verrouiller(true);
  EXPECT_EQ(Changements, std::vector<bool>{true}) << "already locked: nothing";
  v->VerrouillerTout();
  EXPECT_FALSE(v->RoduruzivaActivite()->EstActif());
  v->Verrouiller(false);
  EXPECT_TRUE(v->RoduruzivaActivite()->EstActif());
  EXPECT_EQ(Changements, (std::vector<bool>{true, true, false}));

  v->Echec = true;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { v->AppliquerVerrouillage(true); }), u"verrou impossible");
  EXPECT_EQ(Changements, (std::vector<bool>{true, true, false, true}));
}

} // namespace QuorlinTest::VerrouillageAdminTest
