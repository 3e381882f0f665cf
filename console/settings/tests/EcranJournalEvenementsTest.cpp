// The journal list on screen over fixture pages of two categories: its
// rows' texts, the category label and hint, the grouped view, the period
// pickers reading older pages only when the period needs them, the dates'
// labels and the support button's picture at 96 and 144 dpi, and its
// picture against the reference (QUORLIN_REGENERER_REFERENCES=1 writes it).
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/JournalDesEvenements.h"
#include "console/settings/TableJournalEvenements.h"
#include "console/settings/tests/PagesJournalEssai.h"

#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLPNGImage.h"
#include "ui/controls/QLCalendar.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLSelec.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/FinDePortee.h"
#include "tests/support/ProgressionTemoin.h"

#include <gtest/gtest.h>

namespace QuorlinTest::EcranJournalEvenementsTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using QuorlinTest::TProgressionTemoin;

class TSourceFixe : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
public:
  TDocumentXml GetDocumentEvenements(const std::vector<String>&, int32_t AIndice) override {
    if (AIndice != 0) return {};
    String page = u"<ROOT><JOURNALSUIVANT>false</JOURNALSUIVANT><EVENTS>";
    const char16_t* const categories[] = {u"HIST", u"SECURITE"};
    const char16_t* const messages[] = {u"Démarrage du contrôleur", u"Adresse 10.0.0.7 bloquée après 3 essais",
                                        u"Connexion de l'administrateur", u"Sauvegarde de la base terminée"};
    for (int32_t i = 0; i < 4; ++i)
      page += Format(u"<EVENT><CATEGORIE>%s</CATEGORIE><STATUT>%d</STATUT><MESSAGE>%s</MESSAGE>"
                     u"<DATE>2025-12-0%dT1%d:30:00</DATE></EVENT>",
                     {String(categories[i % 2]), i % 3, String(messages[i]), 6 + i / 2, i});
    return DocumentPageJournal(page + u"</EVENTS></ROOT>");
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }
};

// One security event whose message is far wider than the list.
class TSourceMessageLong : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
public:
  static constexpr const char16_t* KMessage =
      u"L'identifiant admin a ouvert la base chiffrée des utilisateurs pour en lire les données protégées : le "
      u"contrôleur lui en a remis les clés, qu'il garde scellées sur son disque, et l'ouverture est notée ici avec "
      u"l'adresse d'où elle a été demandée, 127.0.0.1, pour que tout administrateur puisse la retrouver.";
  TDocumentXml GetDocumentEvenements(const std::vector<String>&, int32_t AIndice) override {
    if (AIndice != 0) return {};
    return DocumentPageJournal(u"<ROOT><JOURNALSUIVANT>false</JOURNALSUIVANT><EVENTS><EVENT><CATEGORIE>SECURITE"
                               u"</CATEGORIE><STATUT>0</STATUT><MESSAGE>" + String(KMessage) +
                               u"</MESSAGE><DATE>2025-12-09T16:23:00</DATE></EVENT></EVENTS></ROOT>");
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }
};

// A waiting window's factory that records what it is asked; the windows it
// makes once told to report an interruption.
class TFabriquePatienceEssai : public TImplemente<TObjetInterfacable, IFabriqueProgression> {
public:
  struct TCreation {
    TQLPatienceOptions Options;
    String Titre;
  };
  TRef<IFabriqueProgressionAsync> GetFabriqueAsync() override { return {}; }
  TRef<IProgression> CreerProgression(TQLPatienceOptions AOptions, const String& ATitre) override {
    Creees.push_back({AOptions, ATitre});
    Patiences.push_back(TRef<TProgressionTemoin>(Nouveau<TProgressionTemoin>()));
    Patiences.back()->FInterrompue = Interrompre;
    return TRef<IProgression>(Patiences.back().Get());
  }
  std::vector<TCreation> Creees;
  std::vector<TRef<TProgressionTemoin>> Patiences;
  bool Interrompre = false;
};

// Today is 2025-12-10 for the list and its pickers.
class EcranJournalEvenements : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    // The level pictures come from the program's picture cache.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID, TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false)).Get());
    DefinirHorlogeCalendrier([]() -> TDateTime { return PagesJournalEssai::KAujourdhui + 0.5; });
  }
  void TearDown() override {
    FFenetre.reset();
    DefinirHorlogeCalendrier(nullptr);
    TEssaiConsole::TearDown();
  }
  // The list bound to ASource, filling a window of that height.
  TFrameJournalDesEvenements* Frame(ISourceJournalEvenements* ASource, int32_t AHauteur) {
    FFenetre.reset(Nouveau<TQLSkinForm>(nullptr));
    FFenetre->SetBounds(0, 0, 760, AHauteur);
    auto* frame = Nouveau<TFrameJournalDesEvenements>(FFenetre.get());
    frame->SetAlign(alClient);
    frame->SetParent(FFenetre.get());
    frame->Initialiser(ASource, {}, TypeDescripteurArticleJournal());
    return frame;
  }
  std::unique_ptr<TQLSkinForm> FFenetre;
};

TEST_F(EcranJournalEvenements, ListeCategoriesEtImage) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceFixe>());
  auto* frame = Frame(source.Get(), 220);
  // The fixture's days lie before today: shown from the oldest read.
  frame->Table()->AfficherLesEvements(frame->Table()->PeriodeChargee().DateDebut, 46001);
  frame->ActualiserListeEvenements();
  EXPECT_EQ(frame->Colonnes(), (std::vector<String>{u"colDate", u"colNiveau", u"colCategorie", u"colMessage"}));
  std::vector<String> lignes;
  for (int32_t i = 1; i <= frame->Table()->NbLignes(); ++i)
    lignes.push_back(frame->TexteCellule(i, 0) + u" | " + frame->TexteCellule(i, 1) + u" | " +
                     frame->TexteCellule(i, 2) + u" | " + frame->TexteCellule(i, 3));
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_NE(lignes[0].find(u"Sauvegarde de la base terminée"), String::npos) << U8(lignes[0]);
  EXPECT_NE(lignes[0].find(u"Sécurité"), String::npos) << U8(lignes[0]);
  EXPECT_NE(lignes[3].find(u"Information | Historique | Démarrage du contrôleur"), String::npos) << U8(lignes[3]);
  // Each level is drawn as its picture, its word given as the cell's hint
  // even where it would fit; no other column gets a hint of its own.
  const std::pair<const char16_t*, const char16_t*> niveaux[] = {{u"EvenementInformation", u"Information"},
                                                                 {u"EvenementErreur", u"Erreur"},
                                                                 {u"EvenementAvertissement", u"Avertissement"},
                                                                 {u"EvenementInformation", u"Information"}};
  for (int32_t i = 1; i <= 4; ++i) {
    const auto& [image, mot] = niveaux[i - 1];
    EXPECT_EQ(frame->ImageNiveauCellule(i), image) << i;
    ASSERT_NE(GetImageCache(image), nullptr) << U8(image);
    EXPECT_EQ(GetImageCache(image)->Width(), 16) << U8(image);
    int32_t sup = 0;
    EXPECT_EQ(frame->ListeEvenements()->SurAccederHint(nullptr, 2, i, u"colNiveau", sup), mot) << i;
    EXPECT_GT(sup, frame->ListeEvenements()->Width()) << i;
    EXPECT_EQ(frame->ListeEvenements()->SurAccederHint(nullptr, 4, i, u"colMessage", sup), u"") << i;
  }
  EXPECT_TRUE(frame->PanelCat()->Visible());
  EXPECT_EQ(frame->LabelCat()->Caption(), u"Catégories (Toutes)");
  EXPECT_EQ(frame->PanelCat()->Hint(), u"Historique\r\nSécurité");
  frame->Table()->FiltrerCategories({u"Sécurité"});
  frame->ActualiserListeEvenements();
  EXPECT_EQ(frame->LabelCat()->Caption(), u"Catégories (1/2)");
  frame->Table()->FiltrerCategories({u"Historique", u"Sécurité"});
  frame->SetEnGroupes(true);
  EXPECT_EQ(frame->TexteCellule(1, 0), u"Historique");
  EXPECT_EQ(frame->ImageNiveauCellule(1), u"");

  frame->SetEnGroupes(false);
  FFenetre->Show();
  std::unique_ptr<TBitmap> image = Capturer(FFenetre.get());
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "JournalEvenements.png"));
}

// A message wider than its column ends with an ellipsis where it is cut,
// and the whole of it is the cell's hint; a message that fits has none.
TEST_F(EcranJournalEvenements, MessageCoupeLisibleEnBulle) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceMessageLong>());
  FFenetre.reset(Nouveau<TQLSkinForm>(nullptr));
  FFenetre->SetBounds(0, 0, 760, 160);
  auto* frame = Nouveau<TFrameJournalDesEvenements>(FFenetre.get());
  frame->SetAlign(alClient);
  frame->SetParent(FFenetre.get());
  frame->Initialiser(source.Get(), {u"SECURITE"}, TypeDescripteurArticleJournal());
  frame->Table()->AfficherLesEvements(frame->Table()->PeriodeChargee().DateDebut, 46001);
  frame->ActualiserListeEvenements();
  ASSERT_EQ(frame->Colonnes(), (std::vector<String>{u"colDate", u"colNiveau", u"colMessage"}));
  ASSERT_EQ(frame->Table()->NbLignes(), 1);
  FFenetre->Show();
  Application->ProcessMessages();
  TQuorlinListe& g = *frame->ListeEvenements()->Liste();
  const TRect cellule = g.CellRect(2, g.FixedRows());
  ASSERT_GT(cellule.Width(), 0);
  String texte, bulle;
  EXPECT_TRUE(frame->ListeEvenements()->ConstruireHintCellule(
      TListCoord{2, g.FixedRows()}, TPoint{cellule.Left + 10, (cellule.Top + cellule.Bottom) / 2}, texte, bulle));
  EXPECT_EQ(texte, TSourceMessageLong::KMessage);
  EXPECT_FALSE(bulle.empty());
  // Cut, the line stops short of the column's edge (a word cut by the
  // edge would run into it).
  std::unique_ptr<TBitmap> grille = Capturer(&g);
  ASSERT_TRUE(grille);
  const TColor fond = grille->Pixel(cellule.Right - 2, cellule.Top + 1);
  for (int32_t x = cellule.Right - 3; x < cellule.Right; ++x)
    for (int32_t y = cellule.Top + 2; y < cellule.Bottom - 2; ++y)
      EXPECT_EQ(grille->Pixel(x, y), fond) << x << ", " << y;
  std::unique_ptr<TBitmap> image = Capturer(FFenetre.get());
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "JournalMessageCoupe.png"));
}

TEST_F(EcranJournalEvenements, FenetreModaleALaLargeurDesColonnes) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceFixe>());
  std::unique_ptr<TFicheModaleJournalEvenements> fiche(Nouveau<TFicheModaleJournalEvenements>(nullptr));
  EXPECT_EQ(fiche->Caption(), u"Journal des événements");
  EXPECT_EQ(fiche->BtnFermer()->Caption(), u"Fermer");
  int32_t largeur = 0;
  RepondreFiche<TFicheModaleJournalEvenements>(
      [&](TFicheModaleJournalEvenements* F) { largeur = F->ClientWidth(); }, mrOk);
  EXPECT_EQ(fiche->Afficher(source.Get(), {u"HIST"}, TypeDescripteurArticleJournal()), mrOk);
  // One category asked: no category column; the window fits the others.
  EXPECT_EQ(fiche->Frame()->Colonnes(), (std::vector<String>{u"colDate", u"colNiveau", u"colMessage"}));
  EXPECT_EQ(largeur, 120 + 30 + 500 + 24);
}

// A day chosen in a picker as the user types it.
void Choisir(TQLEditDateCalendar* AChamp, TDateTime AJour) {
  AChamp->SetText(EcrireDateSaisie(AJour, AChamp->Formats().FormatAffichage, FormatsLocaux()));
}

TEST_F(EcranJournalEvenements, LesDatesChoisiesLisentLesPagesQuIlFaut) {
  using namespace PagesJournalEssai;
  TRef<TSourcePages> source(Nouveau<TSourcePages>());
  CinqPages(*source);
  auto* frame = Frame(source.Get(), 320);
  FFenetre->Show();
  TQLEditDateCalendar* du = frame->DCDu();
  TQLEditDateCalendar* au = frame->DCAu();
  EXPECT_EQ(frame->LabelDu()->Caption(), u"Du");
  EXPECT_EQ(frame->LabelAu()->Caption(), u"Au");
  // Left to right in the top row.
  const std::vector<TControl*> rangee{frame->LabelDu(), du, frame->LabelAu(), au, frame->PanelCat()};
  for (size_t i = 1; i < rangee.size(); ++i) {
    EXPECT_EQ(rangee[i]->Parent(), rangee[0]->Parent());
    EXPECT_GE(rangee[i]->Left(), rangee[i - 1]->Left() + rangee[i - 1]->Width()) << i;
  }
  auto messages = [&] {
    std::vector<String> r;
    for (int32_t i = 1; i <= frame->Table()->NbLignes(); ++i) r.push_back(frame->TexteCellule(i, 3));
    return r;
  };
  // The first two pages, their days in the pickers; nothing after today.
  EXPECT_EQ(source->Demandees, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(du->Enabled());
  EXPECT_TRUE(au->Enabled());
  EXPECT_EQ(du->Date(), KAujourdhui - 3);
  EXPECT_EQ(au->Date(), KAujourdhui);
  EXPECT_EQ(au->DateMax(), KAujourdhui);
  EXPECT_EQ(du->DateMax(), KAujourdhui);
  EXPECT_EQ(au->DateMin(), KAujourdhui - 3);

  // An earlier start reads older pages until its day is covered.
  Choisir(du, KAujourdhui - 6);
  EXPECT_EQ(source->Demandees, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(messages(), (std::vector<String>{u"p0 b", u"p0 a", u"p1 b", u"p1 a", u"p2 b", u"p2 a", u"p3 b"}));
  EXPECT_EQ(au->DateMin(), KAujourdhui - 6);
  // A later one reads nothing and hides the older rows.
  Choisir(du, KAujourdhui - 1);
  EXPECT_EQ(source->Demandees.size(), 4u);
  EXPECT_EQ(messages(), (std::vector<String>{u"p0 b", u"p0 a"}));
  EXPECT_EQ(au->DateMin(), KAujourdhui - 1);

  // An end before the start is refused and changes nothing; the end on the
  // start's day holds that day only, and the start cannot pass it.
  Choisir(au, KAujourdhui - 2);
  EXPECT_EQ(au->Date(), KAujourdhui);
  EXPECT_EQ(messages(), (std::vector<String>{u"p0 b", u"p0 a"}));
  Choisir(au, KAujourdhui - 1);
  EXPECT_EQ(messages(), (std::vector<String>{u"p0 a"}));
  EXPECT_EQ(du->DateMax(), KAujourdhui - 1);
  Choisir(du, KAujourdhui);
  EXPECT_EQ(du->Date(), KAujourdhui - 1);
  EXPECT_EQ(frame->Table()->PeriodeAffichee().DateDebut, KAujourdhui - 1);

  // Before the journal's first day: every page read, the start moved to
  // its oldest day, and no picker goes before it any more.
  Choisir(au, KAujourdhui);
  Choisir(du, KAujourdhui - 30);
  EXPECT_EQ(source->Demandees, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(du->Date(), KAujourdhui - 9);
  EXPECT_EQ(du->DateMin(), KAujourdhui - 9);
  EXPECT_EQ(au->DateMin(), KAujourdhui - 9);
  EXPECT_EQ(frame->Table()->NombreEvenementsAffiches(), 10);

  // The one sort level starts on the date; moved to the level, the errors
  // come last.
  EXPECT_EQ(frame->ListeEvenements()->NombreTris(), 1);
  EXPECT_EQ(frame->ListeEvenements()->GetNomColonneTri(1), u"colDate");
  Choisir(du, KAujourdhui - 3);
  frame->ListeEvenements()->SetNomColonneTri(1, u"colNiveau");
  EXPECT_EQ(messages(), (std::vector<String>{u"p0 a", u"p1 a", u"p0 b", u"p1 b"}));
}

// The sort level's direction reaches the table, the grouping button groups
// under the categories (the expand button then enabled, the category
// column hidden), the selection follows its event through each change, and
// the message takes the spare width when the list widens.
TEST_F(EcranJournalEvenements, TriGroupesSelectionEtLargeur) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceFixe>());
  auto* frame = Frame(source.Get(), 260);
  FFenetre->Show();
  frame->Table()->AfficherLesEvements(frame->Table()->PeriodeChargee().DateDebut, 46001);
  frame->ActualiserListeEvenements();
  TQLSkinListe* liste = frame->ListeEvenements();
  auto lignes = [&] {
    std::vector<String> r;
    for (int32_t i = 1; i <= frame->Table()->NbLignes(); ++i)
      r.push_back(frame->TexteCellule(i, 3).empty() ? u"[" + frame->TexteCellule(i, 0) + u"]" : frame->TexteCellule(i, 3));
    return r;
  };
  auto selection = [&] {
    std::vector<String> r;
    for (uint32_t l : liste->GetSelection()) r.push_back(lignes()[l - 1]);
    return r;
  };
  const String connexion = u"Connexion de l'administrateur";
  ASSERT_EQ(lignes()[1], connexion);
  liste->SelectionnerLigne(2);

  // Oldest first once the date's level turns.
  TCurseurTri* curseur = liste->GetCurseurTri(1);
  ASSERT_TRUE(curseur);
  liste->TrierColonne(*curseur, curseur->NumeroColonne(), -1);
  EXPECT_EQ(lignes(), (std::vector<String>{u"Démarrage du contrôleur", u"Adresse 10.0.0.7 bloquée après 3 essais",
                                           connexion, u"Sauvegarde de la base terminée"}));
  EXPECT_EQ(selection(), std::vector<String>{connexion});
  liste->TrierColonne(*curseur, curseur->NumeroColonne(), 1);
  EXPECT_EQ(lignes()[0], u"Sauvegarde de la base terminée");

  // Two categories: the buttons shown; grouped, one row per category.
  TQLSkinListeBoutonImage* groupes = liste->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe);
  TQLSkinListeBoutonImage* deploiement = liste->GetBoutonInterne(TypeBoutonInterne::bDeploiement);
  ASSERT_TRUE(groupes && deploiement);
  EXPECT_TRUE(groupes->Visible());
  EXPECT_TRUE(deploiement->Visible());
  EXPECT_FALSE(deploiement->Enabled());
  EXPECT_TRUE(liste->EstColonneVisibleNommee(u"colCategorie"));
  groupes->Click();
  EXPECT_TRUE(groupes->Down());
  EXPECT_EQ(lignes(), (std::vector<String>{u"[Historique]", connexion, u"Démarrage du contrôleur", u"[Sécurité]",
                                           u"Sauvegarde de la base terminée",
                                           u"Adresse 10.0.0.7 bloquée après 3 essais"}));
  EXPECT_TRUE(deploiement->Enabled());
  EXPECT_FALSE(liste->EstColonneVisibleNommee(u"colCategorie"));
  EXPECT_EQ(selection(), std::vector<String>{connexion});
  EXPECT_EQ(frame->SelectionMemorisee().size(), 1u);
  EXPECT_EQ(liste->LibelleExtraction().Caption(), u"4");
  groupes->Click();
  EXPECT_EQ(lignes().size(), 4u);
  EXPECT_TRUE(liste->EstColonneVisibleNommee(u"colCategorie"));
  EXPECT_EQ(selection(), std::vector<String>{connexion});

  // The columns fill the list, the message taking (or giving) the
  // difference; the others keep their widths.
  auto largeur = [&](const char16_t* ANom) { return liste->GetLargeurColonne(ANom); };
  const int32_t message = largeur(u"colMessage");
  EXPECT_EQ(liste->GetLargeurIdeale(), liste->Width());
  FFenetre->SetWidth(FFenetre->Width() + 140);
  EXPECT_EQ(largeur(u"colMessage"), message + 140);
  EXPECT_EQ(liste->GetLargeurIdeale(), liste->Width());
  EXPECT_EQ(largeur(u"colDate"), 120);
  EXPECT_EQ(largeur(u"colCategorie"), 95);
}

// One category: no category choice and no grouping; the assistance button
// only with a sender given, which gets the list's source.
TEST_F(EcranJournalEvenements, UneCategorieEtAssistance) {
  using namespace PagesJournalEssai;
  TRef<TSourcePages> source(Nouveau<TSourcePages>());
  source->Pages.push_back(Page(Evenement(0, 9, u"HIST", u"seul"), false));
  auto* frame = Frame(source.Get(), 220);
  FFenetre->Show();
  EXPECT_FALSE(frame->PanelCat()->Visible());
  EXPECT_FALSE(frame->ListeEvenements()->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe)->Visible());
  EXPECT_FALSE(frame->ListeEvenements()->GetBoutonInterne(TypeBoutonInterne::bDeploiement)->Visible());
  EXPECT_FALSE(frame->BtnAssistance()->Visible());
  frame->BtnAssistanceClick();
  std::vector<ISourceJournalEvenements*> envois;
  TFrameJournalDesEvenements::EnvoyerJournalAssistance = [&](ISourceJournalEvenements* A) { envois.push_back(A); };
  TFinDePortee retirer([] { TFrameJournalDesEvenements::EnvoyerJournalAssistance = nullptr; });
  frame->ActualiserListeEvenements();
  EXPECT_TRUE(frame->BtnAssistance()->Visible());
  EXPECT_EQ(frame->BtnAssistance()->Hint(), u"Envoyer le journal des opérations à l'assistance de QUORLIN");
  frame->BtnAssistance()->Click();
  EXPECT_EQ(envois, std::vector<ISourceJournalEvenements*>{source.Get()});
}

// The categories' choice: the known ones offered, the shown ones marked;
// validated, the list keeps those; cancelled, nothing changes.
TEST_F(EcranJournalEvenements, ChoixDesCategories) {
  using namespace PagesJournalEssai;
  TRef<TSourcePages> source(Nouveau<TSourcePages>());
  CinqPages(*source);
  auto* frame = Frame(source.Get(), 260);
  FFenetre->Show();
  String titre;
  PendantAttenteSelec([&](TQLSelec* F) {
    titre = F->Caption();
    F->BoutonFermer()->Click();
  });
  frame->BtnCategorieClick();
  EXPECT_EQ(titre, u"Sélection des catégories");
  EXPECT_EQ(frame->LabelCat()->Caption(), u"Catégories (Toutes)");
  frame->Table()->FiltrerCategories({u"Base"});
  frame->ActualiserListeEvenements();
  EXPECT_EQ(frame->LabelCat()->Caption(), u"Catégories (1/2)");
  // Validated as marked: the one category kept.
  PendantAttenteSelec([](TQLSelec* F) { F->BoutonValider()->Click(); });
  frame->BtnCategorieClick();
  EXPECT_EQ(frame->Table()->CategoriesChoisies(), std::set<String>{u"Base"});
  EXPECT_EQ(frame->PanelCat()->Hint(), u"Base");
  EXPECT_EQ(frame->Table()->NombreEvenementsAffiches(), 2);
}

// Long reads show the waiting window the frame was given, interruptible.
TEST_F(EcranJournalEvenements, AttentePendantLesLectures) {
  using namespace PagesJournalEssai;
  TRef<TSourcePages> source(Nouveau<TSourcePages>());
  CinqPages(*source);
  FFenetre.reset(Nouveau<TQLSkinForm>(nullptr));
  auto* frame = Nouveau<TFrameJournalDesEvenements>(FFenetre.get());
  frame->SetParent(FFenetre.get());
  TRef<TFabriquePatienceEssai> fabrique(Nouveau<TFabriquePatienceEssai>());
  frame->FabriquePatience = TRef<IFabriqueProgression>(fabrique.Get());
  frame->Initialiser(source.Get(), {}, TypeDescripteurArticleJournal());
  ASSERT_EQ(fabrique->Creees.size(), 1u);
  EXPECT_EQ(fabrique->Creees[0].Options,
            (TQLPatienceOptions{TQLPatienceOption::QLPOAvecInterruption, TQLPatienceOption::QLPOInfinie}));
  EXPECT_EQ(fabrique->Creees[0].Titre, u"Chargement en cours...");
  EXPECT_EQ(fabrique->Patiences[0]->Demarrages, 1);
  EXPECT_EQ(fabrique->Patiences[0]->Arrets, 1);
  // Interrupted at once: one page more, what was read stays.
  fabrique->Interrompre = true;
  Choisir(frame->DCDu(), KAujourdhui - 9);
  EXPECT_EQ(source->Demandees, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(frame->Table()->NombreEvenementsAffiches(), 6);
  EXPECT_FALSE(frame->Table()->ToutCharge());
}

TEST_F(EcranJournalEvenements, SansEvenementLesDatesNeSeChoisissentPas) {
  TRef<PagesJournalEssai::TSourcePages> source(Nouveau<PagesJournalEssai::TSourcePages>());
  auto* frame = Frame(source.Get(), 220);
  EXPECT_FALSE(frame->DCDu()->Enabled());
  EXPECT_FALSE(frame->DCAu()->Enabled());
}

// The rows of dark ink of a part of a picture, as a top and a bottom.
std::pair<int32_t, int32_t> LignesEncre(const TBitmap& AImage, const TRect& AZone) {
  int32_t haut = -1, bas = -1;
  for (int32_t y = std::max(AZone.Top, 0); y < std::min(AZone.Bottom, AImage.Height()); ++y)
    for (int32_t x = std::max(AZone.Left, 0); x < std::min(AZone.Right, AImage.Width()); ++x) {
      const TColor c = AImage.Pixel(x, y);
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 300) {
        if (haut < 0) haut = y;
        bas = y + 1;
        break;
      }
    }
  return {haut, bas};
}

// "Du" and "Au" read on the line of their dates' texts, at 96 dpi as at
// 144 where the strip and the fields grow: their letters stand on the
// dates' baseline.
TEST_F(EcranJournalEvenements, DuEtAuSurLaLigneDesDates) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceFixe>());
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* frame = Frame(source.Get(), 220);
    FFenetre->Show();
    std::unique_ptr<TBitmap> image = Capturer(static_cast<TWinControl*>(frame->LabelDu()->Parent()));
    const auto zone = [](const TControl* C, int32_t ADansGauche, int32_t ADansDroite, int32_t ADansHaut) {
      return TRect{C->Left() + ADansGauche, C->Top() + ADansHaut, C->Left() + C->Width() - ADansDroite,
                   C->Top() + C->Height() - ADansHaut};
    };
    for (const auto& [libelle, champ] : {std::pair(frame->LabelDu(), frame->DCDu()),
                                         std::pair(frame->LabelAu(), frame->DCAu())}) {
      SCOPED_TRACE(ChaineVersUtf8(libelle->Caption()));
      // The field's text, off its frame and left of its calendar button.
      const auto date = LignesEncre(*image, zone(champ, 3, champ->Width() / 2, 3));
      const auto texte = LignesEncre(*image, zone(libelle, 0, 0, 0));
      ASSERT_GE(date.first, 0);
      ASSERT_GE(texte.first, 0);
      EXPECT_NEAR(texte.second, date.second, 1) << "the label stands higher or lower than its date";
    }
    FFenetre.reset();
  }
  FixerDPI(96);
}

// The support button's picture stands inside its frame at 144 dpi as at 96:
// the frame's colour in the middle of each of its four sides, not the
// picture's (drawn twice as large, it covered the frame and was cut).  The
// test's picture is the placeholder of a missing one: a cross on a ground.
TEST_F(EcranJournalEvenements, ImageDuBoutonAssistanceDansSonCadre) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceFixe>());
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* frame = Frame(source.Get(), 220);
    FFenetre->Show();
    std::unique_ptr<TBitmap> image = Capturer(frame->BtnAssistance());
    const int32_t l = image->Width(), h = image->Height();
    // Off the picture's diagonals: its ground.
    const TColor dessin = image->Pixel(l / 2, h / 4);
    const TColor cadre = image->Pixel(0, h / 2);
    EXPECT_NE(cadre, dessin);
    EXPECT_EQ(image->Pixel(l - 1, h / 2), cadre);
    EXPECT_EQ(image->Pixel(l / 2, 0), cadre);
    EXPECT_EQ(image->Pixel(l / 2, h - 1), cadre);
    FFenetre.reset();
  }
  FixerDPI(96);
}

} // namespace QuorlinTest::EcranJournalEvenementsTest
