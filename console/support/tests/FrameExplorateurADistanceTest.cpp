// The explorer over the real controller's file system on a temporary tree,
// and over a service that answers too late.
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/support/FrameExplorateurADistance.h"

#include "console/core/tests/ServeurAdministreEssai.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::ServeurAdministreEssai;
namespace fs = std::filesystem;

namespace {

// Goes through UTF-8, so a path built with std::filesystem can be compared with the String paths
// that the explorer holds and reports.
String U16(const fs::path& A) { return Utf8VersChaine(A.string()); }

// The content is ATaille times the letter x, and an existing file is replaced. The stream closes
// on return, so the full size is on disk before the controller is asked to list the folder.
void Ecrire(const fs::path& AChemin, size_t ATaille) {
  std::ofstream f(AChemin, std::ios::binary);
  f << std::string(ATaille, 'x');
}

// The names come out in the order of the frame's lines, so comparing the result with a vector
// checks the sort as well as the content.
std::vector<String> Captions(const TFrameExplorateurADistance& AFrame) {
  std::vector<String> r;
  for (const TLigneFichierExplorateur& l : AFrame.Lignes()) r.push_back(l.Caption);
  return r;
}

// The selected node's path, "" when none.
String CheminSelectionne(const TFrameExplorateurADistance& AFrame) {
  // Node number 0 means no selection, so it is tested before the node is looked up. A node's
  // IdString holds its full path.
  const uint32_t n = AFrame.Arbre()->GetDernierNoeudSelectionne();
  TypeTreeNode noeud;
  return n && AFrame.Arbre()->GetNoeud(n, noeud) ? noeud.IdString : String();
}

// With ATous an "all files" entry goes ahead of the two filters and shifts them by one: the XML
// filter is entry 2 with it and entry 1 without it.
TypeDefinitionsFiltre FiltresTexteEtXml(bool ATous) {
  return TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(u"Texte", u".txt", {}), TypeDefinitionFiltre::Create(u"XML", u".xml", {})}, ATous);
}

// Tests on the real controller call Connecter first. Those that bring their own service do without
// it and build their own form and frame, taking just the console from this fixture; that is why
// the connection is not made in SetUp.
class ExplorateurADistance : public TEssaiConsole {
protected:
  // The controller started, its first administrator logged in; the tree
  // made: arbre/{a.txt (10 bytes), b.xml (9 bytes), dossier/, Zeta/}.
  void Connecter() {
    // A failed ASSERT leaves this helper, not the test that called it. Callers therefore test
    // HasFatalFailure straight after Connecter; without that they would go on with a null FService
    // or FFrame.
    ASSERT_TRUE(FControleur.Demarrer());
    // Kept in a field rather than a local, so that it lasts for the whole test and not just for
    // this helper.
    FExecution.emplace(FControleur.Banc.Execution());
    FFabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
    FSession = FConsole->Session(FFabrique.Get());
    // The link comes up while Attendre runs. The comparison accepts ESA_Arrete and the states
    // ranked after it, so the test does not depend on the exact state reached first.
    ASSERT_TRUE(FConsole->Attendre([&] { return FSession->GetEtat() >= ESA_Arrete; }, 15000))
        << U8(FSession->DerniereErreur()) << FControleur.Sortie();
    // The answer to the login dialog is queued before Authentifier is called, because that call
    // asks for it and returns with the outcome. A freshly started controller has no account yet,
    // hence a new user and not a login.
    FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    ASSERT_TRUE(FSession->Authentifier()) << FControleur.Sortie();
    FService = FSession->GetService<IServiceSystemeFichiersADistance>();
    ASSERT_TRUE(FService);
    FArbre = FControleur.Travail() / "arbre";
    fs::create_directories(FArbre / "dossier");
    fs::create_directories(FArbre / "Zeta");
    // Sizes of 10 and 9 bytes make text order and numeric order disagree, "10 octets" coming
    // before "9 octets" as text. The size column's sort below relies on it.
    Ecrire(FArbre / "a.txt", 10);
    Ecrire(FArbre / "b.xml", 9);
    FFiche.reset(Nouveau<TQLSkinForm>(nullptr));
    FFiche->SetClientWidth(734);
    FFiche->SetClientHeight(361);
    // The form owns the frame, so FFrame is a plain pointer that dies with FFiche and is not
    // deleted separately.
    FFrame = Nouveau<TFrameExplorateurADistance>(FFiche.get());
    FFrame->SetParent(FFiche.get());
    FFrame->SetAlign(alClient);
    // Warnings are recorded instead of being shown, so no box waits for a user and tests can
    // compare the exact sentences.
    FFrame->AfficherAvertissement = [this](const String& A) { FAvertissements.push_back(A); };
  }
  // The order follows who uses whom: the form and its frame go first, then the service the frame
  // calls, then the session that gave the service. FSession is still null in tests that did not
  // connect, hence the condition.
  void TearDown() override {
    FFiche.reset();
    FService = nullptr;
    if (FSession) FConsole->Liberer(FSession);
    TEssaiConsole::TearDown();
  }
  // The reported paths are cleared on each start, but the warnings are not: they pile up over
  // successive starts, so one check after a loop covers all its cases.
  void Init(const String& AChemin, uint8_t AOptions, const TypeDefinitionsFiltre& AFiltres) {
    FChangements.clear();
    FFrame->DefinirService(FService.Get(), {});
    FFrame->Init(AChemin, AOptions, AFiltres, [this](const String& A, bool) { FChangements.push_back(A); },
                 FConsole->Attente.Get());
  }
  // The first fixed disk the controller tells.
  String PremierDisque() {
    // A caller separate from the frame's own, so the expected disk does not come from the object
    // under test. An empty result matches what CheminSelectionne gives when nothing is selected.
    TAppelsSystemeFichiersADistance appels(FService.Get(), {}, FConsole->Attente.Get());
    const TypeInfosServeur infos = appels.InfosServeur();
    return infos.DisquesLocaux.empty() ? String() : infos.DisquesLocaux[0].Chemin;
  }

  // Declared first and so destroyed last, after the fields below that depend on the running
  // controller.
  TControleurEssai FControleur;
  std::optional<TDossierExecutionEssai> FExecution;
  TRef<IFabriqueConnecteursServicesCommunication> FFabrique;
  // Obtained from FConsole and handed back with FConsole->Liberer in TearDown, not deleted here.
  TServeurAdministreEssai* FSession = nullptr;
  TRef<IServiceSystemeFichiersADistance> FService;
  fs::path FArbre;
  std::unique_ptr<TQLSkinForm> FFiche;
  TFrameExplorateurADistance* FFrame = nullptr;
  std::vector<String> FAvertissements;
  std::vector<String> FChangements;
};

// One frame serves the three tables in turn, and what one row leaves behind is the starting point
// of the next. Rows cannot be reordered freely, above all those of the sort.
TEST_F(ExplorateurADistance, CheminDeDepartFiltresEtTri) {
  Connecter();
  ASSERT_FALSE(HasFatalFailure());
  const String arbre = U16(FArbre);
  const String disque = PremierDisque();

  // Where the explorer starts, and the name it keeps.
  struct TCas {
    const char* Nom;
    String Chemin;
    // 0 asks for folders alone. oeAvecFichiers adds the file list, and oeEnregistrement makes the
    // name field editable.
    uint8_t Options;
    String Selection;  // the node's path
    String NomFichier;
  } cas[] = {
      {"reachable file", arbre + u"/a.txt", oeAvecFichiers, arbre, u"a.txt"},
      {"missing file, existing folder", arbre + u"/absent.txt", oeAvecFichiers | oeEnregistrement, arbre,
       u"absent.txt"},
      {"reachable folder (folder mode)", arbre + u"/dossier", 0, arbre + u"/dossier", u""},
      {"missing folders, an existing one above", arbre + u"/absent/plus/rien.txt", oeAvecFichiers, arbre,
       u"rien.txt"},
      {"missing folders, an existing one above (folder mode)", arbre + u"/dossier/absent/plus", 0,
       arbre + u"/dossier", u""},
      {"nothing reachable", u"/nulle/part/rien.txt", oeAvecFichiers, disque, u""},
  };
  // A start path that does not exist is climbed until a folder answers. For
  // arbre/absent/plus/rien.txt, "plus" and "absent" are missing, so arbre is selected and
  // "rien.txt" stays as the name. In folder mode the last part is a folder too, so no name is
  // kept.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Emptied before each start, otherwise a name left by the previous case could pass for the
    // result of this one, or spoil the cases that expect none.
    FFrame->EditNomFichier()->SetText({});
    Init(c.Chemin, c.Options, c.Options ? FiltresTexteEtXml(true) : TypeDefinitionsFiltre{});
    EXPECT_EQ(U8(CheminSelectionne(*FFrame)), U8(c.Selection));
    EXPECT_EQ(U8(FFrame->EditNomFichier()->Text()), U8(c.NomFichier));
    EXPECT_EQ(FFrame->PanelVueFichiers()->Visible(), bool(c.Options & oeAvecFichiers));
    // When opening, the name can just be picked from the list; when saving, it can be typed.
    if (c.Options & oeAvecFichiers)
      EXPECT_EQ(FFrame->EditNomFichier()->ReadOnly(), !(c.Options & oeEnregistrement));
  }
  // Falling back to a parent folder or to the disk is silent. As Init does not clear the warnings,
  // this covers the six starts above.
  EXPECT_TRUE(FAvertissements.empty());
  // The last start reached nothing: the three roots are open.
  TypeTreeNode racine;
  ASSERT_TRUE(FFrame->Arbre()->GetNoeud(FFrame->NumNoeudDisquesLocaux(), racine));
  EXPECT_TRUE(racine.EstDeploye);
  // The same variable is filled again, now with the root of the other shares.
  ASSERT_TRUE(FFrame->Arbre()->GetNoeud(FFrame->NumNoeudAutresPartages(), racine));
  EXPECT_EQ(racine.Tag, 0) << "no declared share: the root is to load";

  // The filter the start path matches, with and without the all-files entry.
  struct TCasFiltre {
    bool Tous;
    String Fichier;
    // The position expected in the filter box. "c.doc" fits neither filter, so the choice falls
    // back to entry 0, all files.
    int32_t Entree;
    // Folders are listed whatever the filter; it narrows the files alone.
    std::vector<String> Lignes;
  } filtres[] = {
      {true, u"b.xml", 2, {u"dossier", u"Zeta", u"b.xml"}},
      {true, u"a.txt", 1, {u"dossier", u"Zeta", u"a.txt"}},
      {false, u"b.xml", 1, {u"dossier", u"Zeta", u"b.xml"}},
      {true, u"c.doc", 0, {u"dossier", u"Zeta", u"a.txt", u"b.xml"}},
  };
  for (const TCasFiltre& f : filtres) {
    SCOPED_TRACE(U8(f.Fichier));
    // The file need not exist: c.doc is absent from the tree, and its extension still decides the
    // filter.
    Init(arbre + u"/" + f.Fichier, oeAvecFichiers, FiltresTexteEtXml(f.Tous));
    EXPECT_EQ(FFrame->CBFiltres()->ItemIndex(), f.Entree);
    EXPECT_EQ(Captions(*FFrame), f.Lignes);
  }
  // The box still holds the entries of the last row, built with the all-files entry: that one,
  // then Texte, then XML.
  ASSERT_EQ(FFrame->CBFiltres()->Items().size(), 3u);
  // rfind from position 0 compared with 0 means "starts with"; the rest of the label is left free.
  EXPECT_EQ(FFrame->CBFiltres()->Items()[0].rfind(u"Tous les fichiers", 0), 0u);
  EXPECT_EQ(FFrame->CBFiltres()->Items()[2], u"XML (*.xml)");
  // A line of a file: its type and size texts.
  const TLigneFichierExplorateur& fichier = FFrame->Lignes().back();
  // The last line is b.xml, 9 bytes long. SousItems starts after the name, so its index 2 is the
  // list's column 3. This is read before the clicks below reorder the lines.
  EXPECT_EQ(fichier.SousItems[2], u"9 octets");
  EXPECT_EQ(FFrame->Lignes().front().SousItems[1], u"Dossier de fichiers");

  // Sorting: the column clicked twice turns the order, folders included.
  struct TCasTri {
    // Position in the list's columns: 0 is the name, 3 the size.
    int32_t Colonne;
    std::vector<String> Lignes;
  } tris[] = {
      {0, {u"b.xml", u"a.txt", u"Zeta", u"dossier"}},  // name again: descending, files first
      {3, {u"b.xml", u"a.txt", u"Zeta", u"dossier"}},  // size, kept descending: "9 octets" after "10 octets"
      {3, {u"Zeta", u"dossier", u"a.txt", u"b.xml"}},  // ascending by text: "10 octets" before "9 octets"
      {0, {u"dossier", u"Zeta", u"a.txt", u"b.xml"}},
  };
  // Clicking the current column reverses the order, while moving to another column keeps the
  // direction in force. That is why the last row, back on the name, is ascending without a second
  // click. The two folders have no size to tell them apart and are expected to keep the order they
  // had.
  for (const TCasTri& t : tris) {
    FFrame->FListViewColumnClick(t.Colonne);
    EXPECT_EQ(Captions(*FFrame), t.Lignes) << t.Colonne;
  }

  // A file chosen in the list is the path told to the host.
  FChangements.clear();
  FFrame->FListViewSelectItem(2);
  EXPECT_EQ(FChangements, std::vector<String>{arbre + u"/a.txt"});
  EXPECT_EQ(FFrame->EditNomFichier()->Text(), u"a.txt");
}

// Names in their natural order, case aside: the folders of the tree and of
// the list, then the files; each kind of file named in French.
TEST_F(ExplorateurADistance, OrdreNaturelDesNomsEtTypesEnFrancais) {
  Connecter();
  ASSERT_FALSE(HasFatalFailure());
  const fs::path tri = FArbre / "tri";
  // Created out of order and in mixed case on purpose. A plain character comparison would put V2
  // ahead of archives and v10 ahead of v2, so neither it nor the creation order can give the
  // expected list.
  for (const char* d : {"v10", "V2", "v1", "archives"}) fs::create_directories(tri / d);
  for (const char* f : {"note 10.txt", "Note 2.txt", "note 1.txt", "Ruvuvere.profils", "image.png"}) Ecrire(tri / f, 1);
  // The final slash makes tri itself the folder to show, with no file name after it. The single
  // ".*" filter lets all the files through without the all-files entry.
  Init(U16(tri) + u"/", oeAvecFichiers, TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create({}, u".*", {})}, false));
  EXPECT_EQ(Captions(*FFrame), (std::vector<String>{u"archives", u"v1", u"V2", u"v10", u"image.png", u"note 1.txt",
                                                    u"Note 2.txt", u"note 10.txt", u"Ruvuvere.profils"}));
  // The tree's folders under the one shown, in the same order.
  const uint32_t noeud = FFrame->Arbre()->GetDernierNoeudSelectionne();
  ASSERT_EQ(U8(CheminSelectionne(*FFrame)), U8(U16(tri)));
  // The children are read from the tree's nodes, so the folder is opened before they are listed.
  FFrame->Arbre()->DeployerNoeud(noeud, false);
  std::vector<String> dossiers;
  for (uint32_t fils : FFrame->Arbre()->GetNumerosFils(noeud)) dossiers.push_back(FFrame->Arbre()->LireNoeud(fils).Caption);
  EXPECT_EQ(dossiers, (std::vector<String>{u"archives", u"v1", u"V2", u"v10"}));
  // Keyed by name, so the type checks do not depend on the order of the lines.
  std::map<String, String> types;
  for (const TLigneFichierExplorateur& l : FFrame->Lignes()) types[l.Caption] = l.SousItems[1];
  EXPECT_EQ(U8(types[u"v1"]), "Dossier de fichiers");
  EXPECT_EQ(U8(types[u"note 1.txt"]), "Document texte brut");
  EXPECT_EQ(U8(types[u"image.png"]), "Image PNG");
  // An extension without a known description gets a type made from the extension itself in
  // capitals: .profils gives "Fichier PROFILS".
  EXPECT_EQ(U8(types[u"Ruvuvere.profils"]), "Fichier PROFILS");
  // The other way round, files first.
  FFrame->FListViewColumnClick(0);
  // The exact reverse of the first list: folders are part of the reversal and end up last.
  EXPECT_EQ(Captions(*FFrame), (std::vector<String>{u"Ruvuvere.profils", u"note 10.txt", u"Note 2.txt", u"note 1.txt",
                                                    u"image.png", u"v10", u"V2", u"v1", u"archives"}));
}

// Works on the real file system: each action goes through the controller, and its effect is then
// read directly from the disk.
TEST_F(ExplorateurADistance, CreationEtRenommageDeDossiers) {
  Connecter();
  ASSERT_FALSE(HasFatalFailure());
  const String arbre = U16(FArbre);
  Init(arbre + u"/dossier", 0, {});
  const uint32_t dossier = FFrame->TrouverNoeud(arbre + u"/dossier", 0);
  // TrouverNoeud gives 0 when no node has the path.
  ASSERT_NE(dossier, 0u);

  // The input: a refused name asks again, the next is taken.
  std::vector<String> saisies;
  std::vector<String> titres;
  // Answers are taken from the queue. Once it is empty the input returns false, as if the user
  // cancelled, which ends the loop that asks again after a refused name.
  FFrame->SaisirValeur = [&](const String& ATitre, const String&, String& AValeur) {
    titres.push_back(ATitre);
    if (saisies.empty()) return false;
    AValeur = saisies.front();
    saisies.erase(saisies.begin());
    return true;
  };
  // The colon gets the first name refused with a warning; the second name is then asked for and
  // creates the folder.
  saisies = {u"mauvais:nom", u"nouveau"};
  FFrame->CreerDossierClick(dossier);
  EXPECT_TRUE(fs::is_directory(FArbre / "dossier" / "nouveau"));
  EXPECT_EQ(FAvertissements,
            std::vector<String>{u"Un nom de dossier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"});
  // The new folder becomes the selection.
  EXPECT_EQ(U8(CheminSelectionne(*FFrame)), U8(arbre + u"/dossier/nouveau"));

  // Renamed; the same name makes no call (the folder is gone behind the
  // console's back, and no error comes).
  const uint32_t nouveau = FFrame->TrouverNoeud(arbre + u"/dossier/nouveau", 0);
  ASSERT_NE(nouveau, 0u);
  saisies = {u"renomme"};
  FFrame->RenommerDossierClick(nouveau);
  EXPECT_TRUE(fs::is_directory(FArbre / "dossier" / "renomme"));
  EXPECT_FALSE(fs::exists(FArbre / "dossier" / "nouveau"));
  // Found under its new path: the node's path follows the rename.
  const uint32_t renomme = FFrame->TrouverNoeud(arbre + u"/dossier/renomme", 0);
  ASSERT_NE(renomme, 0u);
  fs::remove(FArbre / "dossier" / "renomme");
  // Drops the warning left by "mauvais:nom", so that the next check concerns the second rename
  // alone.
  FAvertissements.clear();
  saisies = {u"renomme"};
  FFrame->RenommerDossierClick(renomme);
  EXPECT_TRUE(FAvertissements.empty()) << U8(FAvertissements.front());
  // Shows that the name was really asked for, so the lack of a warning does not come from an input
  // that never opened.
  EXPECT_EQ(titres.back(), u"Renommer un dossier");

  // The controller's refusal is shown as it comes.
  Ecrire(FArbre / "dossier" / "fichier", 1);
  // The name itself is valid, but a file already bears it in that folder, so the refusal comes
  // from the controller and not from the console's own check. Its wording is not fixed here; it
  // just has to be present.
  saisies = {u"fichier"};
  FFrame->CreerDossierClick(dossier);
  ASSERT_EQ(FAvertissements.size(), 1u);
  EXPECT_FALSE(FAvertissements[0].empty());

  // The context menus by kind.
  auto textes = [&](uint32_t ANoeud) {
    std::vector<String> r;
    for (const auto& e : FFrame->ElementsMenuContextuel(ANoeud)) r.push_back(e.first);
    return r;
  };
  // An ordinary folder offers all three actions. The root of the other shares offers the
  // declaration of a share, and the root of the local disks nothing.
  EXPECT_EQ(textes(dossier), (std::vector<String>{u"Créer un nouveau dossier...", u"Renommer...", u"Rafraîchir"}));
  EXPECT_EQ(textes(FFrame->NumNoeudAutresPartages()), std::vector<String>{u"Déclarer un nouveau partage..."});
  EXPECT_TRUE(textes(FFrame->NumNoeudDisquesLocaux()).empty());
}

// The choosers' dialog, shown by a script in place of the user: the
// explorer filled, then each path chosen and validated in turn.
TEST_F(ExplorateurADistance, ChoixDeFichiersEtDeRepertoires) {
  Connecter();
  ASSERT_FALSE(HasFatalFailure());
  const String arbre = U16(FArbre);
  std::vector<String> messages;
  TRepondeurBoites repondeur;
  // Queues the button to press in the next box and notes that box's text in messages. Boxes are
  // modal, so the answers have to be queued before the dialog runs.
  auto clic = [&](TQLBDBouton ABouton) { repondeur.Ajouter(Noter(TRepondeurBoites::Clic(ABouton), messages)); };

  // Each case: the chooser's mode, what the user picks, what he answers,
  // the result and the boxes.
  struct TCas {
    const char* Nom;
    bool Enregistrement;
    // Added when the chosen name has no extension: arbre/a with "txt" is looked up as arbre/a.txt.
    String Extension;
    String Choix;
    // One button for each box expected, in order; empty when the choice should raise none.
    std::vector<TQLBDBouton> Reponses;
    bool Accepte;
    std::vector<String> Messages;
  } cas[] = {
      {"save, colon in the name", true, {}, arbre + u"/a:b.txt", {QLBOK}, false,
       {u"Un nom de fichier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"}},
      {"save, existing file, no", true, {}, arbre + u"/a.txt", {QLBNo}, false,
       {arbre + u"/a.txt\r\nVoulez-vous remplacer ce fichier ?"}},
      {"save, existing file, yes", true, {}, arbre + u"/a.txt", {QLBYes}, true,
       {arbre + u"/a.txt\r\nVoulez-vous remplacer ce fichier ?"}},
      {"save, new file in an existing folder", true, {}, arbre + u"/neuf.txt", {}, true, {}},
      {"save, missing folder", true, {}, arbre + u"/absent/neuf.txt", {QLBOK}, false,
       {arbre + u"/absent/\r\nRépertoire inaccessible par le serveur\r\nVous devez sélectionner un répertoire existant"}},
      {"open, default extension", false, u"txt", arbre + u"/a", {}, true, {}},
      {"open, missing file", false, {}, arbre + u"/absent.txt", {QLBOK}, false,
       {arbre + u"/absent.txt\r\nFichier inaccessible par le serveur\r\nVérifiez le nom du fichier et réessayez"}},
  };
  // The same chooser serves all the cases, so nothing of one choice may leak into the next.
  TRef<IGUIChoixFichier> choix(
      Nouveau<TGUIChoixFichierADistance>(FService.Get(), FConsole->Attente.Get(), String()));
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    messages.clear();
    for (TQLBDBouton b : c.Reponses) clic(b);
    bool accepte = false;
    // Starts at true so that the check after the call fails if the dialog's script never ran.
    bool valideApresVide = true;
    // This hook is global and its lambda refers to variables of the current turn of the loop, so
    // it is set again for each case and restored at the end of the test.
    AfficherChoixADistance = [&](TFicheChoixRepertoireOuFichierADistance* AFiche) {
      // The form is not really shown here, so the step that precedes its display and fills the
      // explorer is called by hand.
      AFiche->AvantAffichage();
      EXPECT_TRUE(AFiche->Options() & oeAvecFichiers);
      // The second argument tells a mere change of path from a validated one. The empty path is
      // sent unvalidated to read the button's state; the case's path is then sent validated, which
      // runs the checks and raises the boxes.
      AFiche->CheminChange({}, false);
      valideApresVide = AFiche->BtnValider()->Enabled();
      AFiche->CheminChange(c.Choix, true);
      // A refused choice leaves the result at something other than mrOk, so the dialog would stay
      // open for another try.
      accepte = AFiche->ModalResult() == mrOk;
      return AFiche->ModalResult();
    };
    // Goes in as the proposed name and comes back as the full path chosen.
    String chemin = u"a.txt";
    const bool ok = c.Enregistrement
                        ? choix->ChoisirFichierAEnregistrer(chemin, 0, {}, {}, arbre, c.Extension, FiltresTexteEtXml(true))
                        : choix->ChoisirFichierAOuvrir(chemin, 0, {}, {}, arbre, c.Extension, FiltresTexteEtXml(true));
    EXPECT_EQ(ok, c.Accepte);
    EXPECT_EQ(accepte, c.Accepte);
    EXPECT_FALSE(valideApresVide) << "an empty path disables the button";
    EXPECT_EQ(messages, c.Messages);
    // Concerns the default extension case: the path returned carries the extension that was added,
    // not the text as typed.
    if (ok && !c.Extension.empty()) EXPECT_EQ(U8(chemin), U8(arbre + u"/a.txt"));
  }
  // No box opened beyond those with a queued answer.
  EXPECT_EQ(repondeur.SansReponse(), 0);

  // A folder chooser: the tree only, any folder taken without a question.
  AfficherChoixADistance = [&](TFicheChoixRepertoireOuFichierADistance* AFiche) {
    AFiche->AvantAffichage();
    EXPECT_FALSE(AFiche->Explorateur()->PanelVueFichiers()->Visible());
    EXPECT_EQ(AFiche->Caption(), u"Veuillez sélectionner un répertoire");
    // This folder does not exist, yet it is accepted with no box: unlike the file choosers, the
    // folder chooser does not check the path.
    AFiche->CheminChange(arbre + u"/ailleurs", true);
    return AFiche->ModalResult();
  };
  TRef<IGUIChoixRepertoire> repertoire(
      Nouveau<TGUIChoixRepertoireADistance>(FService.Get(), FConsole->Attente.Get(), String()));
  String dossier = arbre + u"/dossier";
  EXPECT_TRUE(repertoire->ChoisirRepertoire(dossier, 0, {}, {}));
  EXPECT_EQ(U8(dossier), U8(arbre + u"/ailleurs"));
  EXPECT_TRUE(repertoire->RepertoireUtilisable(arbre, true));
  EXPECT_FALSE(repertoire->RepertoireUtilisable(arbre + u"/absent", false));

  // The contents, read and written through the controller.
  TBytes octets;
  EXPECT_TRUE(choix->LireFichier(arbre + u"/a.txt", octets));
  // Still the 10 bytes written at the start: agreeing to replace a.txt in the save case above
  // returned a path and wrote nothing.
  EXPECT_EQ(octets.size(), 10u);
  EXPECT_TRUE(choix->EcrireFichier(arbre + u"/ecrit.bin", TBytes{1, 2, 3}));
  EXPECT_EQ(fs::file_size(FArbre / "ecrit.bin"), 3u);
  EXPECT_TRUE(choix->FichierUtilisable(arbre + u"/ecrit.bin", false));
  EXPECT_FALSE(choix->FichierUtilisable(arbre + u"/absent.bin", false));
  // Puts back the real modal display, since the hook would otherwise outlive this test with
  // references to its local variables.
  AfficherChoixADistance = [](TFicheChoixRepertoireOuFichierADistance* AFiche) { return AFiche->ShowModal(); };
}

// A service that tells one disk at once and answers the listing of its
// folders only after ASilence, from another thread.
class TServiceLent : public TImplemente<TObjetInterfacable, IServiceSystemeFichiersADistance> {
  QL_CLASSE(TServiceLent, TObjetInterfacable)
public:
  // Destroying a thread that has not been joined ends the program, so the destructor waits for the
  // answers still pending, for up to Silence each.
  ~TServiceLent() override {
    for (std::thread& t : FFils) t.join();
  }
  // Copied into the thread when a listing is requested: a new value counts for the next request
  // and does not touch those under way.
  std::chrono::milliseconds Silence{200};
  void EnregistrementCible(const String&, ICallbackWorkerServiceSystemeFichiersADistance*) override {}
  // The data is delivered before the success is signalled, as in the other answers below.
  void GetInfosServeur(const String&, ICallbackInfoServeur* ACallback, ICallbackStatutOperation* AStatut) override {
    TypeInfosServeur infos;
    infos.NomMachineServeur = u"lent";
    infos.DisquesLocaux = {{u"/", u"/"}};
    ACallback->Invoke(infos);
    AStatut->SignalerSucces();
  }
  // Success without any data: no share is declared.
  void GetPartageMemorises(const String&, ICallbackPartageMemorises*, ICallbackStatutOperation* AStatut) override {
    AStatut->SignalerSucces();
  }
  void TestAccesChemin(const String&, const String&, bool, bool, ICallbackAccesChemin* ACallback,
                       ICallbackStatutOperation* AStatut) override {
    // No path is reachable, which sends the explorer to the one disk as its starting point.
    ACallback->Invoke(false);
    AStatut->SignalerSucces();
  }
  void GetRepertoiresFils(const String&, const String&, bool, ICallbackListeRepertoire* ACallback,
                          ICallbackStatutOperation* AStatut) override {
    // Counted on the caller's thread at the time of the request, so it can be read without waiting
    // for the answer.
    ++Listages;
    // Counted references keep both callbacks alive after this method returns, even once the caller
    // has given up waiting; the thread would otherwise call objects already destroyed.
    TRef<ICallbackListeRepertoire> rappel(ACallback);
    TRef<ICallbackStatutOperation> statut(AStatut);
    // The thread captures the callbacks and a copy of the delay, but not the service itself.
    FFils.emplace_back([rappel, statut, silence = Silence] {
      std::this_thread::sleep_for(silence);
      rappel->Invoke({u"/tard"});
      statut->SignalerSucces();
    });
  }
  void GetRepertoiresEtFichiers(const String&, const String&, const std::vector<String>&, bool,
                                ICallbackListeRepertoiresEtFichiers*, ICallbackStatutOperation* AStatut) override {
    AStatut->SignalerSucces();
  }
  // The empty methods here signal no status, so a caller that waits for one would leave by its
  // delay alone.
  void CreerDossier(const String&, const String&, const String&, ICallbackStatutOperation*) override {}
  void RenommerDossier(const String&, const String&, const String&, const String&, ICallbackStatutOperation*) override {}
  void EditerPartage(const String&, const String&, bool, ICallbackStatutOperation*) override {}
  void RecupererContenuFichier(const String&, const String&, ICallbackContenuFichier*,
                               ICallbackStatutOperation*) override {}
  void EnregistrerContenuFichier(const String&, const String&, const TBytes&, ICallbackStatutOperation*) override {}
  int Listages = 0;

private:
  std::vector<std::thread> FFils;
};

TEST_F(ExplorateurADistance, SilenceDuControleur) {
  TRef<TServiceLent> service(Nouveau<TServiceLent>());
  std::unique_ptr<TQLSkinForm> fiche(Nouveau<TQLSkinForm>(nullptr));
  auto* frame = Nouveau<TFrameExplorateurADistance>(fiche.get());
  frame->SetParent(fiche.get());
  std::vector<String> avertissements;
  frame->AfficherAvertissement = [&](const String& A) { avertissements.push_back(A); };
  // Shorter than the 200 ms of silence, so the listing runs out of time before its answer. The
  // calls made by Init are answered at once and are not affected.
  frame->Appels().SetDelai(100);
  frame->DefinirService(service.Get(), {});
  // Nothing reachable: the disk is selected; its listing stays unanswered
  // past the delay.
  frame->Init(u"/x", 0, {}, nullptr, FConsole->Attente.Get());
  const uint32_t disque = frame->TrouverNoeud(u"/", 0);
  ASSERT_NE(disque, 0u);
  EXPECT_EQ(U8(CheminSelectionne(*frame)), "/");
  // Selecting the disk does not list it: the slow call has not been made yet.
  EXPECT_TRUE(avertissements.empty());
  // The expansion is allowed even though the listing failed; the failure is told by a warning
  // instead.
  EXPECT_TRUE(frame->FTVExplorateurNodeExpanding(disque));
  EXPECT_EQ(avertissements, std::vector<String>{u"Délai d'attente dépassé"});
  TypeTreeNode noeud = frame->Arbre()->LireNoeud(disque);
  EXPECT_EQ(noeud.Tag, 0) << "asked again at the next expansion";

  // The late answer lands nowhere; with time enough the next one is taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  // The answer still comes from another thread but without delay, and the longer wait leaves it
  // ample time.
  service->Silence = std::chrono::milliseconds(0);
  frame->Appels().SetDelai(5000);
  EXPECT_TRUE(frame->FTVExplorateurNodeExpanding(disque));
  // Still the first warning: the second expansion added none.
  EXPECT_EQ(avertissements.size(), 1u);
  EXPECT_NE(frame->TrouverNoeud(u"/tard", 0), 0u);
  // The second expansion sent a request of its own, rather than using the answer that came too
  // late.
  EXPECT_EQ(service->Listages, 2);
}

// A machine that never changes: one disk, one declared share, two folders,
// three files of fixed dates.
class TServiceFige : public TServiceLent {
  // Answers on the caller's thread, without the delay of its base class, so that what the window
  // shows is the same on each run.
  QL_CLASSE(TServiceFige, TServiceLent)
public:
  void GetInfosServeur(const String&, ICallbackInfoServeur* ACallback, ICallbackStatutOperation* AStatut) override {
    TypeInfosServeur infos;
    infos.NomMachineServeur = u"serveur-essai";
    infos.DisquesLocaux = {{u"/", u"/"}};
    infos.PartagesMemorises = {{u"", u"//nas/partage"}};
    ACallback->Invoke(infos);
    AStatut->SignalerSucces();
  }
  void TestAccesChemin(const String&, const String& AChemin, bool, bool, ICallbackAccesChemin* ACallback,
                       ICallbackStatutOperation* AStatut) override {
    // The file alone is reachable; even its folder /srv is answered as not.
    ACallback->Invoke(AChemin == u"/srv/rapport.txt");
    AStatut->SignalerSucces();
  }
  void GetRepertoiresFils(const String&, const String& APere, bool, ICallbackListeRepertoire* ACallback,
                          ICallbackStatutOperation* AStatut) override {
    // Two folders under the root and none below them.
    ACallback->Invoke(APere == u"/" ? std::vector<String>{u"/home", u"/srv"} : std::vector<String>{});
    AStatut->SignalerSucces();
  }
  // The folder and the filters asked for are ignored: the same four entries come back for any
  // path.
  void GetRepertoiresEtFichiers(const String&, const String&, const std::vector<String>&, bool,
                                ICallbackListeRepertoiresEtFichiers* ACallback,
                                ICallbackStatutOperation* AStatut) override {
    const TDateTime date = 46000.5;  // 9 December 2025, noon
    // Each entry gives whether it is a file, its name, its size in bytes and its date. The files
    // are not in name order, so an ordered list on screen is the explorer's work.
    ACallback->Invoke({{false, u"archives", 0, date},
                       {true, u"rapport.txt", 2048, date},
                       {true, u"notes.txt", 10, date + 1},
                       {true, u"donnees.txt", 5 * 1024 * 1024, date + 2}});
    AStatut->SignalerSucces();
  }
};

// The fixed machine, its listings counted.
class TServiceFigeCompte : public TServiceFige {
  QL_CLASSE(TServiceFigeCompte, TServiceFige)
public:
  void GetRepertoiresFils(const String& ACible, const String& APere, bool ACaches, ICallbackListeRepertoire* ACallback,
                          ICallbackStatutOperation* AStatut) override {
    // Both kinds of listing add to the same counter before being passed on, so an unchanged total
    // means that no folder was read at all.
    ++Listes;
    TServiceFige::GetRepertoiresFils(ACible, APere, ACaches, ACallback, AStatut);
  }
  void GetRepertoiresEtFichiers(const String& ACible, const String& APere, const std::vector<String>& AFiltres,
                                bool ACaches, ICallbackListeRepertoiresEtFichiers* ACallback,
                                ICallbackStatutOperation* AStatut) override {
    ++Listes;
    TServiceFige::GetRepertoiresEtFichiers(ACible, APere, AFiltres, ACaches, ACallback, AStatut);
  }
  int Listes = 0;
};

// The file's name left (the focus gone to a button, "Annuler" say): a name
// in the folder shown asks nothing of the controller; a path into another
// folder is the choice at once, and the tree goes to its folder from the
// loop, after the click that took the focus, never inside it (the
// button's release would be handled before its press, and the click lost).
TEST_F(ExplorateurADistance, LeNomQuitteNAppelleLeControleurQuApresLeClic) {
  TRef<TServiceFigeCompte> service(Nouveau<TServiceFigeCompte>());
  std::unique_ptr<TQLSkinForm> fiche(Nouveau<TQLSkinForm>(nullptr));
  auto* frame = Nouveau<TFrameExplorateurADistance>(fiche.get());
  frame->SetParent(fiche.get());
  // An empty mount table, so the network drives of the machine running the tests do not appear in
  // the tree.
  frame->FichierMontages = "/dev/null";
  frame->DefinirService(service.Get(), {});
  std::vector<String> changements;
  frame->Init(u"/srv/rapport.txt", oeAvecFichiers | oeEnregistrement, FiltresTexteEtXml(true),
              [&](const String& A, bool) { changements.push_back(A); }, FConsole->Attente.Get());
  ASSERT_EQ(U8(CheminSelectionne(*frame)), "/srv");
  // The start has already listed folders, so the checks compare with this total and not with zero.
  const int avant = service->Listes;
  frame->EditNomFichier()->SetText(u"notes.txt");
  // Called directly in place of a real loss of focus, with no message handled in between.
  frame->EditNomFichierExit();
  EXPECT_EQ(service->Listes, avant);
  ASSERT_FALSE(changements.empty());
  // A bare name is completed with the folder shown: "notes.txt" in /srv gives /srv/notes.txt.
  EXPECT_EQ(changements.back(), u"/srv/notes.txt");
  frame->EditNomFichier()->SetText(u"/home/a.txt");
  frame->EditNomFichierExit();
  EXPECT_EQ(service->Listes, avant);
  EXPECT_EQ(changements.back(), u"/home/a.txt");
  // The field keeps the name alone, although the tree still stands on /srv at this point.
  EXPECT_EQ(frame->EditNomFichier()->Text(), u"a.txt");
  EXPECT_EQ(U8(CheminSelectionne(*frame)), "/srv");
  // Waiting runs the message loop, where the deferred move to /home takes place; the listings it
  // needs are counted after it.
  EXPECT_TRUE(FConsole->Attendre([&] { return CheminSelectionne(*frame) == u"/home"; }));
  EXPECT_GT(service->Listes, avant);
  EXPECT_EQ(changements.back(), u"/home/a.txt");
}

// The console's network mounts, from a mountinfo text.
TEST(LecteursReseauDuPoste, MontagesReseauSeulement) {
  // The file system type and the source follow the lone dash. The optional fields before it may be
  // missing, as on the lines for "mes docs" and nfs, so a fixed position would not find them. The
  // ext4 and proc lines are local, and the last line is malformed and must be skipped.
  const std::string mountinfo =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 0:45 / /mnt/partage rw,relatime shared:20 - cifs //nas/partage rw,vers=3.0\n"
      "41 22 0:46 / /mnt/mes\\040docs rw - smb3 //nas/mes\\040docs rw\n"
      "42 22 0:47 / /srv/nfs rw - nfs4 serveur:/export rw\n"
      "43 22 0:48 / /proc rw - proc proc rw\n"
      "ligne abimee\n";
  const std::vector<TypeLecteurReseau> lecteurs = LecteursReseau(mountinfo);
  ASSERT_EQ(lecteurs.size(), 3u);
  EXPECT_EQ(lecteurs[0].Source, u"//nas/partage");
  EXPECT_EQ(lecteurs[0].PointMontage, u"/mnt/partage");
  // Mountinfo writes a space as the octal escape \040, decoded here into "mes docs".
  EXPECT_EQ(lecteurs[1].PointMontage, u"/mnt/mes docs");
  EXPECT_EQ(lecteurs[2].Source, u"serveur:/export");
  EXPECT_TRUE(LecteursReseau("").empty());
}

// A service that counts what it is asked of the shares.
class TServicePartages : public TServiceLent {
  // Starts with no share, and a share declared through it shows up in the next reading, as on a
  // controller that remembers them.
  QL_CLASSE(TServicePartages, TServiceLent)
public:
  void GetInfosServeur(const String&, ICallbackInfoServeur* ACallback, ICallbackStatutOperation* AStatut) override {
    TypeInfosServeur infos;
    infos.DisquesLocaux = {{u"/", u"/"}};
    ACallback->Invoke(infos);
    AStatut->SignalerSucces();
  }
  void GetPartageMemorises(const String&, ICallbackPartageMemorises* ACallback,
                           ICallbackStatutOperation* AStatut) override {
    ++Lectures;
    ACallback->Invoke(Partages);
    AStatut->SignalerSucces();
  }
  // The name is recorded whatever the flag, but the list grows only when a share is being added.
  void EditerPartage(const String&, const String& ANom, bool APartage, ICallbackStatutOperation* AStatut) override {
    Declarations.push_back(ANom);
    if (APartage) Partages.push_back({u"", ANom});
    AStatut->SignalerSucces();
  }
  // Overridden to answer at once with nothing, where the base class would start a thread and make
  // the search wait.
  void GetRepertoiresFils(const String&, const String&, bool, ICallbackListeRepertoire* ACallback,
                          ICallbackStatutOperation* AStatut) override {
    ACallback->Invoke({});
    AStatut->SignalerSucces();
  }
  TDisqueOuPartageDynArray Partages;
  std::vector<String> Declarations;
  int Lectures = 0;
};

TEST_F(ExplorateurADistance, PartagesDeclares) {
  TRef<TServicePartages> service(Nouveau<TServicePartages>());
  std::unique_ptr<TQLSkinForm> fiche(Nouveau<TQLSkinForm>(nullptr));
  auto* frame = Nouveau<TFrameExplorateurADistance>(fiche.get());
  frame->SetParent(fiche.get());
  frame->FichierMontages = "/dev/null";
  std::vector<String> avertissements, saisies;
  frame->AfficherAvertissement = [&](const String& A) { avertissements.push_back(A); };
  frame->SaisirValeur = [&](const String&, const String&, String& AValeur) {
    if (saisies.empty()) return false;
    AValeur = saisies.front();
    saisies.erase(saisies.begin());
    return true;
  };
  frame->DefinirService(service.Get(), {});
  frame->Init(u"/x", 0, {}, nullptr, FConsole->Attente.Get());
  // Node number 0 again stands for a node that does not exist.
  EXPECT_EQ(frame->NumNoeudPartagesPoste(), 0u) << "no network mount, no root";

  // The empty root of the other shares asks for one when opened; a name
  // that is no share is refused, then the share is declared and selected.
  saisies = {u"pas un partage", u"//nas/equipe"};
  EXPECT_TRUE(frame->FTVExplorateurNodeExpanding(frame->NumNoeudAutresPartages()));
  // The invalid name is refused in the console: the service's list of declarations, checked next,
  // holds the second name alone.
  EXPECT_EQ(avertissements, std::vector<String>{u"Nom de partage invalide"});
  EXPECT_EQ(service->Declarations, std::vector<String>{u"//nas/equipe"});
  EXPECT_EQ(U8(CheminSelectionne(*frame)), "//nas/equipe");

  // A typed path under a share not declared: one declaration, one reading
  // of the shares, one more search; the folder missing, nothing selected.
  service->Declarations.clear();
  // The steps above have already read the shares, so the count is taken relative to this point.
  const int lectures = service->Lectures;
  // The share is the first two parts, //autre/partage; "absent" is a folder to look for under it.
  // As the folder is never found, the exact counts also show that the search does not start over
  // again and again.
  frame->SelectionnerChemin(u"//autre/partage/absent/");
  EXPECT_EQ(service->Declarations, std::vector<String>{u"//autre/partage"});
  EXPECT_EQ(service->Lectures, lectures + 1);
}

TEST_F(ExplorateurADistance, EcranChoixDeFichier) {
  TRef<TServiceFige> service(Nouveau<TServiceFige>());
  std::unique_ptr<TFicheChoixRepertoireOuFichierADistance> fiche(
      Nouveau<TFicheChoixRepertoireOuFichierADistance>(nullptr));
  fiche->SetCaption(u"Veuillez sélectionner un fichier");
  // Set before Initialiser, which fills the tree.
  fiche->Explorateur()->FichierMontages = "/dev/null";
  fiche->Initialiser(service.Get(), u"/srv/rapport.txt", {},
                     TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Texte", u".txt", {})}, false), {},
                     FConsole->Attente.Get(), false, false);
  fiche->Show();
  // Lets the work left to the message loop finish before the form is examined.
  Application->ProcessMessages();
  EXPECT_EQ(U8(fiche->CheminChoisi()), "/srv/rapport.txt");
  EXPECT_EQ(Captions(*fiche->Explorateur()),
            (std::vector<String>{u"archives", u"donnees.txt", u"notes.txt", u"rapport.txt"}));
  // Lines count from 0: archives, donnees.txt and notes.txt come before rapport.txt.
  EXPECT_EQ(fiche->Explorateur()->LigneSelectionnee(), 3);
  EXPECT_TRUE(fiche->BtnValider()->Enabled());
  fiche->Repaint();
  Application->ProcessMessages();
  // Compared with a stored image, so a change to the names, sizes or dates given by TServiceFige
  // also changes this picture.
  EXPECT_TRUE(ConformeAReference(*Capturer(fiche.get()), DossierReferences() / "ChoixFichierADistance.png"));
}

// A machine whose root holds many folders, the one sought last.
class TServiceProfond : public TServiceFige {
  QL_CLASSE(TServiceProfond, TServiceFige)
public:
  void TestAccesChemin(const String&, const String& AChemin, bool, bool, ICallbackAccesChemin* ACallback,
                       ICallbackStatutOperation* AStatut) override {
    // The folder is accepted with and without its final slash, because the folder case of the test
    // starts from "/zz/profils/".
    ACallback->Invoke(AChemin == u"/zz/profils/Ruvuvere.profils" || AChemin == u"/zz/profils" ||
                      AChemin == u"/zz/profils/");
    AStatut->SignalerSucces();
  }
  void GetRepertoiresFils(const String&, const String& APere, bool, ICallbackListeRepertoire* ACallback,
                          ICallbackStatutOperation* AStatut) override {
    std::vector<String> fils;
    if (APere == u"/") {
      // Forty folders, /a10 to /a49. With two digits throughout they sort the same way by text or
      // by number, and /zz comes after them all, far enough down to require scrolling.
      for (int i = 10; i < 50; ++i) fils.push_back(u"/a" + IntToStr(i));
      fils.push_back(u"/zz");
    } else if (APere == u"/zz" || APere == u"/zz/") {
      fils.push_back(u"/zz/profils");
    }
    ACallback->Invoke(fils);
    AStatut->SignalerSucces();
  }
};

// The folder where the chooser starts, far down the tree, is among the
// tree's visible rows when the window shows, in files and in folders.
TEST_F(ExplorateurADistance, LeDossierDeDepartEstDansLesLignesVisibles) {
  TRef<TServiceProfond> service(Nouveau<TServiceProfond>());
  for (const bool fichiers : {true, false}) {
    SCOPED_TRACE(fichiers ? "files" : "folders");
    std::unique_ptr<TFicheChoixRepertoireOuFichierADistance> fiche(
        Nouveau<TFicheChoixRepertoireOuFichierADistance>(nullptr));
    fiche->Explorateur()->FichierMontages = "/dev/null";
    fiche->Initialiser(service.Get(), fichiers ? u"/zz/profils/Ruvuvere.profils" : u"/zz/profils/", {},
                       fichiers ? TypeDefinitionsFiltre::Create(
                                      {TypeDefinitionFiltre::Create(u"Fichier utilisateurs", u".profils", {})}, false)
                                : TypeDefinitionsFiltre{},
                       {}, FConsole->Attente.Get(), false, false);
    fiche->Show();
    Application->ProcessMessages();
    TFrameExplorateurADistance& e = *fiche->Explorateur();
    EXPECT_EQ(U8(CheminSelectionne(e)), "/zz/profils");
    TQuorlinListe* grille = e.Arbre()->Liste();
    const uint32_t noeud = e.Arbre()->GetDernierNoeudSelectionne();
    ASSERT_TRUE(noeud);
    // Turns the node's row in the tree into a row of the grid. Tree rows count from 1 and the
    // grid's fixed rows come first: with one fixed row, the first node is on grid row 1 + 1 - 1 =
    // 1.
    const int32_t ligne = e.Arbre()->Arbre().GetRowOfNode(noeud) + grille->FixedRows() - 1;
    // Rules out a row scrolled off above the first one shown; the cell's rectangle then settles
    // the lower edge.
    EXPECT_GE(ligne, grille->TopRow());
    const TRect cellule = grille->CellRect(0, ligne);
    // An empty rectangle would satisfy the upper bound below, so a bottom of zero is refused
    // first.
    EXPECT_GT(cellule.Bottom, 0);
    EXPECT_LE(cellule.Bottom, grille->ClientHeight());
  }
}

// The roots' names and the longest filter shown whole, the window wider by
// what they need, the files keeping their room; in folders only, the tree
// alone as wide.
TEST_F(ExplorateurADistance, LesRacinesEtLesFiltresSeLisentEnEntier) {
  TRef<TServiceFige> service(Nouveau<TServiceFige>());
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(u"Fichiers de format d'import", u".XML", {})}, false);
  for (const bool fichiers : {true, false}) {
    SCOPED_TRACE(fichiers ? "files" : "folders");
    std::unique_ptr<TFicheChoixRepertoireOuFichierADistance> fiche(
        Nouveau<TFicheChoixRepertoireOuFichierADistance>(nullptr));
    fiche->Explorateur()->FichierMontages = "/dev/null";
    fiche->Initialiser(service.Get(), u"/srv/rapport.txt", {}, fichiers ? filtres : TypeDefinitionsFiltre{}, {},
                       FConsole->Attente.Get(), false, false);
    // Taken before Show, which is where the window widens. It is also the base for the room left
    // to the files: for a width of 600, they must keep at least 600 - 200 - 4 = 396.
    const int32_t largeurInitiale = fiche->ClientWidth();
    fiche->Show();
    TFrameExplorateurADistance& e = *fiche->Explorateur();
    TQuorlinListe* grille = e.Arbre()->Liste();
    Application->ProcessMessages();
    int32_t racines = 0;
    for (int32_t ligne = grille->FixedRows(); ligne < grille->RowCount(); ++ligne) {
      TypeNodeInfo info;
      // Rows that carry no node, or a node that is not a root of this kind, are left aside.
      if (!e.Arbre()->GetInfoNoeudLigne(ligne, info) || info.Node.CustomSortIndex != neRacine) continue;
      ++racines;
      String texte;
      int32_t largeur = 0;
      grille->TexteAfficheCellule(TListCoord::Create(0, ligne), texte, largeur);
      EXPECT_EQ(U8(texte), "Disques locaux du poste hébergeant le serveur (serveur-essai)");
      // Within the room the tree shows (what the tree itself takes for a
      // cut cell).
      EXPECT_LE(largeur + grille->Marge4(), grille->ClientWidth()) << U8(texte);
    }
    // Makes sure the loop did check a root; with none found, its expectations would have passed
    // without testing anything.
    EXPECT_EQ(racines, 1);
    EXPECT_GT(fiche->ClientWidth(), largeurInitiale);
    // With folders alone there is neither a filter box nor a file panel to measure.
    if (!fichiers) continue;
    TQLComboBox* combo = e.CBFiltres();
    ASSERT_EQ(U8(combo->Text()), "Fichiers de format d'import (*.XML)");
    combo->Repaint();
    Application->ProcessMessages();
    // Exists just to lend a canvas for measuring text in the combo's font; its size of one pixel
    // has no bearing on the width obtained.
    TBitmap mesure(1, 1);
    mesure.Canvas()->Font()->Assign(*combo->Font());
    EXPECT_GE(combo->RectBoiteFermee().Width(), mesure.Canvas()->TextWidth(combo->Text()));
    // The files keep their two thirds of the window.
    EXPECT_GE(e.PanelVueFichiers()->Width(), largeurInitiale - largeurInitiale / 3 - 4);
    EXPECT_GE(e.EditNomFichier()->Width(), 280);
  }
}

} // namespace
