#include "platform/ihm/DepotFichiers.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/DepotEssai.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLSkinData.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace QuorlinTest::QLSkinPanelTest {

using namespace Quorlin;
namespace fs = std::filesystem;

class QLSkinPanel : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FDossier = fs::temp_directory_path() / ("quorlin-depot-" + std::to_string(getpid()));
    fs::remove_all(FDossier);
    fs::create_directories(FDossier / "sous-dossier");
    FFichier = FDossier / "liste.csv";
    std::ofstream(FFichier) << "a;b\n";
    // A path longer than the 2048 characters a fixed buffer would keep.
    fs::path long_ = FDossier;
    for (int i = 0; i < 10; ++i) long_ /= std::string(240, char('a' + i));
    fs::create_directories(long_);
    FFichierLong = long_ / "fichier-au-bout.txt";
    std::ofstream(FFichierLong) << "x";
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 300);
    FPanneau = Nouveau<TQLSkinPanel>(FForme);
    FPanneau->SetBounds(20, 20, 200, 100);
    FPanneau->SetParent(FForme);
  }
  void TearDown() override {
    TEssaiIhm::TearDown();
    fs::remove_all(FDossier);
  }
  static String Chaine(const fs::path& A) { return Utf8VersChaine(A.string()); }
  static std::string Url(const fs::path& A) { return "file://" + A.string(); }

  fs::path FDossier, FFichier, FFichierLong;
  TQLSkinForm* FForme = nullptr;
  TQLSkinPanel* FPanneau = nullptr;
};

// The panel's own Name is not taken as its caption; a font of its own makes
// the caption's format customised.
TEST_F(QLSkinPanel, CaptionEtFormat) {
  FPanneau->SetName(u"PanneauTitre");
  FPanneau->SetCaption(u"PanneauTitre");
  EXPECT_EQ(FPanneau->Caption(), u"");
  FPanneau->SetCaption(u"Utilisateurs");
  EXPECT_EQ(FPanneau->Caption(), u"Utilisateurs");
  FPanneau->SetCaption(u"PanneauTitre");
  EXPECT_EQ(FPanneau->Caption(), u"Utilisateurs");
  // The platform's caption stays empty: the panel draws its own.
  EXPECT_EQ(FPanneau->TControl::Caption(), u"");

  EXPECT_EQ(FPanneau->CaptionFormat(), TypePCaptionFormat::pcfDefault);
  FPanneau->Font()->SetSize(12);
  EXPECT_EQ(FPanneau->CaptionFormat(), TypePCaptionFormat::pcfCustomized);

  // Shown, the caption's rectangle is reported to the debug tools.
  FPanneau->SetShowCaption(true);
  FForme->Show();
  Capturer(FPanneau);
  EXPECT_FALSE(FPanneau->ZoneCaption().IsEmpty());
  String html;
  ASSERT_TRUE(FPanneau->GetInfosDebug({})->TryGetValue(TypeDebugGenerique::dgInfos, html));
  EXPECT_NE(html.find(u"LabelRect: " + RectEnTexte(FPanneau->ZoneCaption())), String::npos);
}

// The skin comes from the nearest skinned parent, through plain containers.
TEST_F(QLSkinPanel, SkinDuParentSkinne) {
  TQLSkinData skin(nullptr);
  skin.JeuCouleurs.Nom = u"Citrouille";
  auto* plain = Nouveau<TWinControl>(FForme);
  plain->SetParent(FForme);
  auto* interieur = Nouveau<TQLSkinPanel>(FForme);
  interieur->SetParent(plain);
  EXPECT_EQ(interieur->GetQLSkinData(), nullptr);
  String html;
  ASSERT_TRUE(interieur->GetInfosDebug({})->TryGetValue(TypeDebugGenerique::dgErreur, html));
  EXPECT_NE(html.find(u"QLSkinInformations.QLSkinData NIL"), String::npos);
  TQLSkinData* recus = nullptr;
  interieur->OnPostInitSkinData = [&](TObjet* s) { recus = static_cast<TQLSkinData*>(s); };
  FForme->SetQLSkinData(&skin);
  EXPECT_EQ(FPanneau->GetQLSkinData(), &skin);
  EXPECT_EQ(interieur->GetQLSkinData(), &skin);
  EXPECT_EQ(recus, &skin);
  ASSERT_TRUE(interieur->GetInfosDebug({})->TryGetValue(TypeDebugGenerique::dgInfos, html));
  EXPECT_EQ(html, u"<div>JeuCouleur: Citrouille</div>");
  // A panel placed later finds it when parented.
  auto* tard = Nouveau<TQLSkinPanel>(FForme);
  tard->SetParent(plain);
  EXPECT_EQ(tard->GetQLSkinData(), &skin);
  FForme->SetQLSkinData(nullptr);
}

// Ten size changes: ten pre-resizes, one post-resize once idle.
TEST_F(QLSkinPanel, DixRedimensionnementsUnPostResize) {
  int avant = 0, apres = 0;
  FPanneau->OnPreResize = [&](TObjet*) { ++avant; };
  FPanneau->OnPostResize = [&](TObjet*) { ++apres; };
  FForme->Show();
  for (int i = 1; i <= 10; ++i) FPanneau->SetBounds(20, 20, 200 + i, 100);
  EXPECT_EQ(avant, 10);
  EXPECT_EQ(apres, 0);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(apres, 1);
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(apres, 1);
}

// The enabled state reaches the children only when the panel relays it.
TEST_F(QLSkinPanel, ActivationRelayeeSurDemande) {
  auto* enfant = Nouveau<TWinControl>(FForme);
  enfant->SetParent(FPanneau);
  FPanneau->SetEnabled(false);
  EXPECT_TRUE(enfant->Enabled());
  FPanneau->SetEnabled(true);
  FPanneau->GestionActivation = true;
  int activations = 0;
  FPanneau->SetSurActivation([&](TObjet*) { ++activations; });
  FPanneau->SetEnabled(false);
  EXPECT_FALSE(enfant->Enabled());
  EXPECT_EQ(activations, 0);
  FPanneau->SetEnabled(true);
  EXPECT_TRUE(enfant->Enabled());
  EXPECT_EQ(activations, 1);
}

// The drop target's answers, case by case.
TEST_F(QLSkinPanel, DepotDeFichiers) {
  struct TVu {
    int Appels = 0;
    TShiftState Etat;
    TPoint Point;
  } vu;
  TQLCustomSkinPanel::TDragCursor reponse = TQLCustomSkinPanel::dcCopy;
  FPanneau->OnFileDragEnter = [&](TObjet*, const TShiftState& s, const TPoint& p, TQLCustomSkinPanel::TDragCursor& c) {
    ++vu.Appels;
    vu.Etat = s;
    vu.Point = p;
    c = reponse;
    return true;
  };
  FForme->SetBounds(100, 50, 400, 300);
  const TPoint ecran = FPanneau->ClientToScreen({7, 9});

  // Folders only: nothing listed, refused, the handler not asked.
  int32_t effet = 0;
  EXPECT_EQ(FPanneau->DragEnter({{Chaine(FDossier / "sous-dossier")}}, MK_LBUTTON, ecran, effet), S_FALSE);
  EXPECT_EQ(effet, DROPEFFECT_COPY);
  EXPECT_TRUE(FPanneau->FichiersDeposes().empty());
  EXPECT_EQ(vu.Appels, 0);
  EXPECT_FALSE(FPanneau->DepotAccepte());

  // A file with Ctrl held: ssCtrl and ssLeft, the point on the panel; a
  // link asked for gives effect 4.
  reponse = TQLCustomSkinPanel::dcLink;
  EXPECT_EQ(FPanneau->DragEnter({{Chaine(FDossier / "sous-dossier"), Chaine(FFichier)}}, MK_LBUTTON | MK_CONTROL,
                                ecran, effet),
            S_OK);
  EXPECT_EQ(effet, DROPEFFECT_LINK);
  EXPECT_EQ(vu.Appels, 1);
  EXPECT_EQ(vu.Etat, (TShiftState{ssCtrl, ssLeft}));
  EXPECT_EQ(vu.Point, Point(7, 9));
  EXPECT_EQ(FPanneau->FichiersDeposes(), std::vector<String>{Chaine(FFichier)});

  // Moving over it marks the whole panel, green while accepted.
  reponse = TQLCustomSkinPanel::dcMove;
  FPanneau->OnFileDragOver = [&](TObjet*, const TShiftState&, const TPoint&, TQLCustomSkinPanel::TDragCursor& c) {
    c = reponse;
    return false;
  };
  EXPECT_EQ(FPanneau->DragOver(MK_LBUTTON, ecran, effet), S_FALSE);
  EXPECT_EQ(effet, DROPEFFECT_MOVE);
  EXPECT_EQ(FPanneau->ZoneDepot(), Rect(0, 0, 200, 100));
  EXPECT_FALSE(FPanneau->DepotAccepte());
  EXPECT_EQ(FPanneau->DragLeave(), S_OK);
  EXPECT_TRUE(FPanneau->ZoneDepot().IsEmpty());

  // Dropped: the full paths, however long.
  std::vector<String> deposes;
  FPanneau->OnFileDrop = [&](TObjet* s, const TShiftState&, const TPoint&, TQLCustomSkinPanel::TDragCursor&) {
    deposes = static_cast<TQLCustomSkinPanel*>(s)->FichiersDeposes();
    return true;
  };
  EXPECT_EQ(FPanneau->Drop({{Chaine(FFichierLong), Chaine(FFichier)}}, MK_LBUTTON, ecran, effet), S_OK);
  EXPECT_EQ(effet, DROPEFFECT_COPY);
  ASSERT_EQ(deposes.size(), 2u);
  EXPECT_GT(deposes[0].size(), 2400u);
  EXPECT_EQ(deposes[0], Chaine(FFichierLong));
}

// Through the window: file URLs of another program's drag become local
// paths; a registration revoked leaves the window deaf to drags.
TEST_F(QLSkinPanel, DepotParLaFenetre) {
  FForme->Show();
  std::vector<String> deposes;
  bool ctrl = false;
  FPanneau->OnFileDrop = [&](TObjet*, const TShiftState& s, const TPoint&, TQLCustomSkinPanel::TDragCursor& c) {
    deposes = FPanneau->FichiersDeposes();
    ctrl = s.Contient(ssCtrl);
    c = TQLCustomSkinPanel::dcLink;
    return true;
  };
  FPanneau->InscrireDepot();
  const std::vector<std::string> urls = {Url(FFichier), Url(FFichierLong), "https://exemple.fr/a.csv"};
  EXPECT_EQ(EnvoyerGlissement(FPanneau, TEtapeDepot::Entree, urls), DROPEFFECT_COPY);
  EXPECT_EQ(EnvoyerGlissement(FPanneau, TEtapeDepot::Depot, urls, {{5, 5}, true}), DROPEFFECT_LINK);
  EXPECT_TRUE(ctrl);
  EXPECT_EQ(deposes, (std::vector<String>{Chaine(FFichier), Chaine(FFichierLong)}));
  // Folders only: the window refuses the drag.
  EXPECT_EQ(EnvoyerGlissement(FPanneau, TEtapeDepot::Entree, {Url(FDossier)}), 0);

  FPanneau->RevoquerDepot();
  deposes.clear();
  EXPECT_EQ(EnvoyerGlissement(FPanneau, TEtapeDepot::Depot, urls), 0);
  EXPECT_TRUE(deposes.empty());
  EXPECT_EQ(CheminsLocauxUriList("# commentaire\r\nfile:///tmp/a%20b.txt\r\nhttp://h/x\r\n"),
            std::vector<String>{u"/tmp/a b.txt"});
}

// A closure bound as a notify event lives as long as its owner.
TEST_F(QLSkinPanel, EvenementRelaisDUneFermeture) {
  TObjet* recu = nullptr;
  auto* proprietaire = Nouveau<TComponent>(nullptr);
  TNotifyEvent e = CreerForwardNotifyEvent(proprietaire, [&](TObjet* s) { recu = s; });
  e(FPanneau);
  EXPECT_EQ(recu, FPanneau);
  proprietaire->Free();
  recu = nullptr;
  e(FPanneau);
  EXPECT_EQ(recu, nullptr);
}

} // namespace QuorlinTest::QLSkinPanelTest

#include "ui/base/I_Toast.h"

namespace QuorlinTest::QLSkinPanelTest {

// A toast that records what it is asked.
class TToastEssai : public TImplemente<TObjetInterfacable, IToast> {
public:
  void Afficher(uint8_t AGenre, const String& ATexte, bool) override {
    Genre = AGenre;
    Texte = ATexte;
    Visible = true;
  }
  void Masquer() override { Visible = false; }
  void AfficherToastTemporaire(uint8_t, const String&, bool, uint32_t) override {}
  bool EstVisible() override { return Visible; }
  uint8_t Genre = 0;
  String Texte;
  bool Visible = false;
};

class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurToast> {
public:
  TRef<IToast> CreerToast(TControl* AControle) override {
    ++Crees;
    Hote = AControle;
    Toast = Nouveau<TToastEssai>();
    return TRef<IToast>(Toast.Get());
  }
  int Crees = 0;
  TControl* Hote = nullptr;
  TRef<TToastEssai> Toast;
};

// Without an instantiator nothing shows; with one, the host's toast is made
// once and a temporary one hides after its time, for forms and panels alike.
TEST_F(QLSkinPanel, ToastsDesFormesEtPanneaux) {
  FPanneau->AfficherToast(1, u"En cours de sélection", false);
  FForme->AfficherToastTemporaire(1, u"Enregistré", false, 500);
  TRef<TInstanciateurEssai> inst(Nouveau<TInstanciateurEssai>());
  InstanciateurToast = TRef<IInstanciateurToast>(inst.Get());
  struct TRetrait {
    ~TRetrait() { InstanciateurToast = nullptr; }
  } retrait;
  FForme->Show();
  for (TWinControl* hote : std::initializer_list<TWinControl*>{FPanneau, FForme}) {
    inst->Crees = 0;
    if (hote == FPanneau) FPanneau->AfficherToastTemporaire(1, u"Enregistré", false, 500);
    else FForme->AfficherToastTemporaire(1, u"Enregistré", false, 500);
    ASSERT_EQ(inst->Crees, 1);
    EXPECT_EQ(inst->Hote, hote);
    TRef<TToastEssai> toast = inst->Toast;
    EXPECT_TRUE(toast->Visible);
    EXPECT_EQ(toast->Texte, u"Enregistré");
    THorlogeIhm::Avancer(499);
    EXPECT_TRUE(toast->Visible);
    THorlogeIhm::Avancer(2);
    EXPECT_FALSE(toast->Visible);
    if (hote == FPanneau) FPanneau->AfficherToast(2, u"Encore", false);
    else FForme->AfficherToast(2, u"Encore", false);
    EXPECT_EQ(inst->Crees, 1);
    EXPECT_EQ(toast->Genre, 2);
  }
}

} // namespace QuorlinTest::QLSkinPanelTest
