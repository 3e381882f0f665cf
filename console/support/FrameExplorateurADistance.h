// The file system of an administered controller's machine, as the console
// shows it: a tree of the server's disks, of the network file systems
// mounted on the console's machine and of the shares declared on the
// controller, then their folders; in file mode, the files of the current
// folder with their filters, and the name of the chosen file.  Every
// listing, test and change is an awaited call to the controller's remote
// file-system service: the console reads nothing of that machine itself.
//
// Paths are the controller's: absolute, "/"-separated; the console only
// splits them into folder and name, and what it sends is checked there.
#pragma once

#include "console/support/AppelsSystemeFichiersADistance.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLListBox.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorlin {

class TQLComboBox;
class TQLEdit;
class TQLLabel;
class TQLSkinPanel;
class TQLTreeviewListe;
class TPopupMenu;
struct TypeTreeNode;

QL_RESSOURCE(Frame_ExplorateurADistance, Frame_ExplorateurADistance_RS_NomDuFichier, u"Nom du fichier :")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_RacineDisquesServeur_S, u"Disques locaux du poste hébergeant le serveur (%s)")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_RacinePartagesPoste_S, u"Partages vus de mon poste (%s)")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_RacineAutresPartages, u"Autres partages")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_DossierDeFichiers, u"Dossier de fichiers")
QL_RESSOURCE(Frame_ExplorateurADistance, Frame_ExplorateurADistance_RS_ColonneNom, u"Nom")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_ColonneDate, u"Date de modification")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_ColonneType, u"Type")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_ColonneTaille, u"Taille")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_DeclarerPartage, u"Déclarer un nouveau partage...")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_CreerDossierMenu, u"Créer un nouveau dossier...")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_SupprimerPartage, u"Supprimer déclaration du partage")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_Renommer, u"Renommer...")
QL_RESSOURCE(Frame_ExplorateurADistance, Frame_ExplorateurADistance_RS_Rafraichir, u"Rafraîchir")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_TitreCreerDossier, u"Créer un nouveau dossier")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_TitreRenommerDossier, u"Renommer un dossier")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_SaisirNomDossier, u"Veuillez saisir un nom de dossier")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_TitreAjouterPartage, u"Ajouter un partage")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_SaisirPartage, u"Veuillez saisir un partage (\\\\serveur\\partage)")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_NomDossierInvalide_S,
             u"Un nom de dossier ne peut pas contenir les caractères suivants : %s")
QL_RESSOURCE(Frame_ExplorateurADistance, RS_NomPartageInvalide, u"Nom de partage invalide")

// The characters no file or folder name may hold, in the order the messages
// list them.
inline constexpr const char16_t* CaracteresInterditsNomFichier = u"\\/:*?\"<>|";
bool NomFichierValide(const String& ANom);

// The options of the explorer, bits of a byte as its host passes them.
enum : uint8_t {
  oeAvecFichiers = 1,   // the file pane, the name and the filters
  oeEnregistrement = 2, // the name may be typed
  oeFichiersCaches = 4, // hidden entries asked for
};

// Kinds of nodes; the value is the node's image.
enum TypeNoeudExplorateur : int32_t {
  neDisqueServeur = 0,
  neLecteurPoste = 1,
  neDossier = 2,
  neRacine = 3,
  neRacineAutresPartages = 4,
  nePartageDeclare = 5,
};

// A network file system mounted on the console's machine.
struct TypeLecteurReseau {
  String Source;      // "//serveur/partage", "serveur:/export"
  String PointMontage;
};
// The network mounts (cifs, smb3, nfs, nfs4) of a mountinfo text, in its order.
std::vector<TypeLecteurReseau> LecteursReseau(const std::string& AMountinfo);

// Splitting the controller's paths, without touching them.
String DossierDuChemin(const String& AChemin);      // up to its last "/", kept
String NomDuChemin(const String& AChemin);          // after its last "/"
String ExtensionDuNom(const String& ANom);          // ".txt"; "" without
String AvecSeparateurFinal(const String& AChemin);
// The "//server/share" head of a path of a share; "" for another path.
bool EstCheminPartage(const String& AChemin);
String PartageDuChemin(const String& AChemin);
// The size column's text.
String TailleEnTexte(int64_t ATaille);
// Names in their natural order, case aside: "Note 2" before "note 10".
int32_t ComparerNomsFichiers(const String& A, const String& B);

using TOnCheminChange = std::function<void(const String& AChemin, bool AValider)>;

// A filter entry, or only the type of an extension.
class TInfosFiltre {
public:
  TInfosFiltre(int32_t ACBItemIndex, bool AFiltreTous) : FCBItemIndex(ACBItemIndex), FFiltreTous(AFiltreTous) {}
  void InitInfos(const String& AIcone, const String& ANomType) {
    FIcon = AIcone;
    FNomType = ANomType;
    FTypeConnu = true;
  }
  String FIcon;     // the theme's icon name of the type; empty for none
  String FNomType;  // the type's description
  bool FTypeConnu = false;
  int32_t FCBItemIndex = -1;
  bool FFiltreTous = false;
};

class TItemData : public TObjet {
  QL_CLASSE(TItemData, TObjet)
public:
  TItemData(const String& AChemin, bool ARepertoire, TDateTime ADateModification)
      : FEstRepertoire(ARepertoire), FChemin(AChemin), FDateModification(ADateModification) {}
  bool FEstRepertoire = false;
  String FChemin;
  TDateTime FDateModification = 0;
};

// A line of the file pane: the name, then the date, the type and the size.
struct TLigneFichierExplorateur {
  TItemData* Data = nullptr;  // in the frame's list
  String Caption;
  String SousItems[3];
  bool AvecIcone = false;
};

class TFrameExplorateurADistance;

// The file pane: one line per entry in its columns.
class TListeFichiersExplorateur : public TQLListBox {
  QL_CLASSE(TListeFichiersExplorateur, TQLListBox)
public:
  TListeFichiersExplorateur(TComponent* AOwner, TFrameExplorateurADistance* AFrame);
  // The widths of the columns, at 96 dpi.
  // Together as wide as the list's area of the chooser at its first size.
  static constexpr int32_t LargeursColonnes[4] = {190, 125, 125, 65};

protected:
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override;

private:
  TFrameExplorateurADistance* FFrame;
};

class TFrameExplorateurADistance : public TQLFrame {
  QL_CLASSE(TFrameExplorateurADistance, TQLFrame)
public:
  explicit TFrameExplorateurADistance(TComponent* AOwner);
  ~TFrameExplorateurADistance() override;
  void SetParent(TWinControl* AParent) override;

  void DefinirService(IServiceSystemeFichiersADistance* AService, const String& ACible);
  // The host goes: nothing is told it any more (the focus leaving the name
  // while its window is destroyed would tell it a path).
  void OublierHote() { FOnChange = nullptr; }
  // Fills the tree and selects the start path.  Two filters of one
  // extension raise; what follows the filters never does.
  void Init(const String& AChemin, uint8_t AOptions, const TypeDefinitionsFiltre& AFiltres, TOnCheminChange AOnChange,
            IAttente* AAttente);

  // --- What the user does -------------------------------------------------------------
  void SelectionnerChemin(const String& AChemin);
  void FListViewColumnClick(int32_t AColonne);
  // The line becomes the selected one (-1: none).
  void FListViewSelectItem(int32_t ALigne);
  void FListViewDblClick(int32_t ALigne);
  void EditNomFichierExit();
  void EditNomFichierKeyDown(uint16_t AKey);
  void CBFiltresChange();
  void FTVExplorateurNodeChange(uint32_t ANumero);
  bool FTVExplorateurNodeExpanding(uint32_t ANumero);
  // The items of the node's context menu: their texts and actions.
  std::vector<std::pair<String, std::function<void()>>> ElementsMenuContextuel(uint32_t ANumero);
  void CreerDossierClick(uint32_t ANumero);
  void RenommerDossierClick(uint32_t ANumero);
  void AjouterPartageClick();
  void SupprimerPartageClick(uint32_t ANumero);
  void RafraichirClick(uint32_t ANumero);

  // The one-field input: title, prompt, value in and out; false when
  // cancelled.  The platform's input box unless replaced.
  std::function<bool(const String& ATitre, const String& AInvite, String& AValeur)> SaisirValeur;
  // The warning box; the simple-message service unless replaced.
  std::function<void(const String& ATexte)> AfficherAvertissement;
  TCrochetsObjet FCrochetsObjet{"TFrameExplorateurADistance",
                               {QL_CROCHET_OBJET(SaisirValeur), QL_CROCHET_OBJET(AfficherAvertissement)}};
  // Where the console's mounts are read.
  std::string FichierMontages = "/proc/self/mountinfo";

  // --- What it shows ------------------------------------------------------------------
  TQLTreeviewListe* Arbre() const { return FTVExplorateur; }
  const std::vector<TLigneFichierExplorateur>& Lignes() const { return FLignes; }
  int32_t LigneSelectionnee() const;
  TQLEdit* EditNomFichier() const { return FEditNomFichier; }
  TQLComboBox* CBFiltres() const { return FCBFiltres; }
  TQLSkinPanel* PanelVueFichiers() const { return FPanelVueFichiers; }
  TQLSkinPanel* PanelBas() const { return FPanelBas; }
  const String& RepertoireCourant() const { return FRepertoireCourant; }
  uint32_t NumNoeudDisquesLocaux() const { return FNumNoeudDisquesLocaux; }
  uint32_t NumNoeudPartagesPoste() const { return FNumNoeudPartagesPoste; }
  uint32_t NumNoeudAutresPartages() const { return FNumNoeudAutresPartages; }
  uint8_t Options() const { return FOptions; }
  // The filters' box as wide as its longest entry, the tree as wide as its
  // roots' names; the width they took more, by which its window grows.
  int32_t AjusterLargeurs();
  // The tree's column as wide as the tree (its own adjustment follows a
  // resizing only once it is on screen).
  void AjusterColonneArbre();
  // The calls' target, service and wait (their delay may be shortened).
  TAppelsSystemeFichiersADistance& Appels() { return FAppels; }
  // The node of that path, 0 when none (loads what it passes through).
  uint32_t TrouverNoeud(const String& AChemin, uint32_t ANoeud);

private:
  void CreerComposants();
  uint32_t AjouterNoeud(uint32_t APere, const String& ACaption, const String& AChemin, TypeNoeudExplorateur AGenre,
                        bool AAvecFils, bool ACharge);
  void AjouterDisquesLocaux(const String& ANomMachine, const TDisqueOuPartageDynArray& ADisques);
  void AjouterPartagesDuPoste();
  void AjouterPartagesMemorises(const TDisqueOuPartageDynArray& APartages, uint32_t ARacine);
  void AjouterNoeudsFilsRepertoire(uint32_t ANumero);
  void RafraichirNoeud(uint32_t ANumero, const String& ANomASelectionner);
  void VisualiserFichiers(const String& ADirectory);
  void TrierLignes();
  int32_t ComparerLignes(const TLigneFichierExplorateur& A, const TLigneFichierExplorateur& B) const;
  // The text the sort column compares.
  const String& TexteTri(const TLigneFichierExplorateur& A) const;
  // The filter entry of the selected combo item, or nil.
  const std::pair<const String, std::unique_ptr<TInfosFiltre>>* FiltreSelectionne() const;
  void SignalerChangement(const String& AChemin, bool AValider);
  void SignalerNomSaisi();
  bool DemanderNom(const String& ATitre, const String& AInvite, String& AValeur,
                   const std::function<bool(const String&)>& AValider);
  void PopupArbre(TPoint APoint);

  TQLSkinPanel* FPanelHaut = nullptr;
  TQLTreeviewListe* FTVExplorateur = nullptr;
  TControl* FSplitter = nullptr;
  TQLSkinPanel* FPanelVueFichiers = nullptr;
  TQLSkinPanel* FPanelEntetes = nullptr;
  TListeFichiersExplorateur* FListView = nullptr;
  TQLSkinPanel* FPanelBas = nullptr;
  TQLLabel* FLabelNomFichier = nullptr;
  TQLEdit* FEditNomFichier = nullptr;
  TQLSkinPanel* FPanelBasDroit = nullptr;
  TQLComboBox* FCBFiltres = nullptr;

  TAppelsSystemeFichiersADistance FAppels;
  std::vector<std::unique_ptr<TItemData>> FListeItemData;
  std::vector<TLigneFichierExplorateur> FLignes;
  TPopupMenu* FMenuContextuel = nullptr;
  bool FEnInitialisation = false;
  uint32_t FNumNoeudDisquesLocaux = 0;
  uint32_t FNumNoeudPartagesPoste = 0;
  uint32_t FNumNoeudAutresPartages = 0;
  uint8_t FOptions = 0;
  std::map<String, std::unique_ptr<TInfosFiltre>> FFiltres;
  int32_t FColonneTri = 0;
  bool FTriCroissant = true;
  String FRepertoireCourant;
  TOnCheminChange FOnChange;
  friend class TListeFichiersExplorateur;
};

} // namespace Quorlin
