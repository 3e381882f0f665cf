// The event journal list (date, level, category and message of each event,
// newest first, chosen categories, optionally grouped by category) and the
// controller's journal page built on it.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "console/core/MoteurAffichageAS.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace Quorlin {

struct IFabriqueProgression;
class TGestionServeurAdministre;
class TQLButton;
class TQLFlatBoutonImage;
class TTableElargissementsColonnes;
class TQLCheckBox;
class TQLEditDateCalendar;
class TQLLabel;
class TQLSkinListe;
class TQLSkinPanel;
class TSourceJournalEvenementsAS;
class TTableAffEvenement;

QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Rafraichir, u"Rafraîchir")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Categories_S, u"Catégories (%s)")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Toutes, u"Toutes")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Du, u"Du")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Au, u"Au")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_OrdonnerParCategorie, u"Ordonner par catégorie")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_EnvoyerJournalAssistance,
             u"Envoyer le journal des opérations à l'assistance de QUORLIN")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_SelectionCategories, u"Sélection des catégories")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Categorie, u"Catégorie")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_EnvoiRapports,
             u"Envoyer automatiquement les rapports d'erreurs du service à QUORLIN")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_ConnexionInterrompue, u"Connexion interrompue")

class TFrameJournalDesEvenements;

// One column of the list, drawing its cell from the table's row.
class TInfoColonneListeEvenements : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneListeEvenements, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;

  TFrameJournalDesEvenements* Frame = nullptr;
  int32_t Colonne = 0;  // a TypeColListeEvenements
};

class TFrameJournalDesEvenements : public TQLSkinFrame {
  QL_CLASSE(TFrameJournalDesEvenements, TQLSkinFrame)
public:
  explicit TFrameJournalDesEvenements(TComponent* AOwner);
  ~TFrameJournalDesEvenements() override;
  // Binds the list to its source and shows the first events; once.
  void Initialiser(ISourceJournalEvenements* ASource, const std::vector<String>& ACategories,
                   const TypeDescripteurArticleJournal& ADescripteur);
  virtual void Rafraichir();
  void ActualiserListeEvenements();
  void SetEnGroupes(bool AEnGroupes);
  // Either picker changed: the period they hold, older pages read when it
  // needs them.
  void DCDateChange();
  // The list's first sort level moved to another column, or turned.
  void ListeEvenementsSurTrierColonnes();
  // The list's grouping button: grouped by category while it is down.
  void BoutonFamillesClick();
  // The categories shown, chosen among those read.
  void BtnCategorieClick();
  // The journal sent to the support, by EnvoyerJournalAssistance.
  void BtnAssistanceClick();
  // The selected rows kept by their record numbers, and selected again
  // where they still are.
  void MemoriserSelection();
  void RestaurerSelection();
  // The spare width of the list to the message.
  void ElargirColonnes();

  // What the assistance button runs with the frame's source; nothing when
  // empty (the support request is made elsewhere).
  static std::function<void(ISourceJournalEvenements* ASource)> EnvoyerJournalAssistance;
  // The waiting window of long reads, given to the table at Initialiser;
  // by default the console's deferred one.
  TRef<IFabriqueProgression> FabriquePatience;
  TCrochetsObjet FCrochetsObjet{"TFrameJournalDesEvenements", {QL_CROCHET_OBJET(FabriquePatience)}};

  // The text of a cell: row of the list (from its first data row), column.
  // The level column shows its picture; its text is the picture's hint.
  String TexteCellule(int32_t ALigne, int32_t AColonne);
  // The name of a row's level picture; empty for a group's row.
  String ImageNiveauCellule(int32_t ALigne);

  TTableAffEvenement* Table() const { return FTable; }
  TQLSkinListe* ListeEvenements() const { return FListe; }
  TQLSkinPanel* PanelCat() const { return FPanelCat; }
  TQLLabel* LabelCat() const { return FLabelCat; }
  TQLButton* BtnRafraichir() const { return FBtnRafraichir; }
  TQLFlatBoutonImage* BtnAssistance() const { return FBtnAssistance; }
  TQLFlatBoutonImage* BtnCategorie() const { return FBtnCategorie; }
  const std::set<uint32_t>& SelectionMemorisee() const { return FSelectionMemorisee; }
  TQLLabel* LabelDu() const { return FLabelDu; }
  TQLLabel* LabelAu() const { return FLabelAu; }
  TQLEditDateCalendar* DCDu() const { return FDCDu; }
  TQLEditDateCalendar* DCAu() const { return FDCAu; }
  // The columns made, by name.
  std::vector<String> Colonnes() const;
  // The columns' own widths together (the message's spare width left out).
  int32_t LargeurColonnes() const;

protected:
  virtual void AjouterControlesSpecifiques() {}

private:
  void CreerColonnes(bool AAvecCategorie);
  // The selection kept around AAction, the list brought up to date after.
  void AvecSelection(const std::function<void()>& AAction);

  TTableAffEvenement* FTable = nullptr;
  TRef<ISourceJournalEvenements> FSource;
  std::unique_ptr<TTableElargissementsColonnes> FElargissements;
  std::set<uint32_t> FSelectionMemorisee;
  TQLFlatBoutonImage* FBtnCategorie = nullptr;
  TQLFlatBoutonImage* FBtnAssistance = nullptr;
  TQLSkinPanel* FPanelHaut = nullptr;
  TQLLabel* FLabelDu = nullptr;
  TQLEditDateCalendar* FDCDu = nullptr;
  TQLLabel* FLabelAu = nullptr;
  TQLEditDateCalendar* FDCAu = nullptr;
  TQLSkinPanel* FPanelCat = nullptr;
  TQLLabel* FLabelCat = nullptr;
  TQLSkinListe* FListe = nullptr;
  TQLSkinPanel* FPanelBas = nullptr;
  TQLButton* FBtnRafraichir = nullptr;
  std::vector<TInfoColonneListeEvenements*> FColonnes;
};

// The controller's journal page: its journal read through the controller's
// service, and the automatic sending of the service's error reports.
class TFrameJournalDesEvenementsAS : public TFrameJournalDesEvenements {
  QL_CLASSE(TFrameJournalDesEvenementsAS, TFrameJournalDesEvenements)
public:
  TFrameJournalDesEvenementsAS(TComponent* AOwner, TGestionServeurAdministre* AEntite, int32_t AMasqueRoles,
                               const std::vector<String>& ACategories);
  ~TFrameJournalDesEvenementsAS() override;
  void Rafraichir() override;
  void LireEnvoiRapports();
  void CaseEnvoiRapportsClick();
  TQLCheckBox* CaseEnvoiRapports() const { return FCaseEnvoiRapports; }

protected:
  void AjouterControlesSpecifiques() override;

private:
  TGestionServeurAdministre* FEntite;
  TRef<TSourceJournalEvenementsAS> FSource;
  TRef<IInterface> FActualisable;
  TQLCheckBox* FCaseEnvoiRapports = nullptr;
};

QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_TitreFiche, u"Journal des événements")
QL_RESSOURCE(JournalDesEvenements, JournalDesEvenements_RS_Fermer, u"Fermer")

// A journal in a modal window of its own, resizable.
class TFicheModaleJournalEvenements : public TQLSkinForm {
  QL_CLASSE(TFicheModaleJournalEvenements, TQLSkinForm)
public:
  explicit TFicheModaleJournalEvenements(TComponent* AOwner);
  // Binds the list and shows the window modally; its modal result.
  TModalResult Afficher(ISourceJournalEvenements* ASource, const std::vector<String>& ACategories,
                        const TypeDescripteurArticleJournal& ADescripteur);
  TFrameJournalDesEvenements* Frame() const { return FFrame; }
  TQLButton* BtnFermer() const { return FBtnFermer; }
  // Bound, sized to the list's columns, not shown.
  void Preparer(ISourceJournalEvenements* ASource, const std::vector<String>& ACategories,
                const TypeDescripteurArticleJournal& ADescripteur);

private:
  TQLSkinPanel* FPanel1 = nullptr;
  TQLButton* FBtnFermer = nullptr;
  TFrameJournalDesEvenements* FFrame = nullptr;
};

// A journal shown in a resizable general dialog with that caption; True.
bool AfficherJournalEvenementsDansDialogue(const String& ACaption, ISourceJournalEvenements* ASource,
                                           const std::vector<String>& ACategories,
                                           const TypeDescripteurArticleJournal& ADescripteur);

// The page's factory: the history only, or every category when the page
// is opened with Shift and Ctrl held.
class TInstanciateurJournalDesEvenements : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurJournalDesEvenements, TInstanciateurFrameAS)
public:
  TInstanciateurJournalDesEvenements(TGestionServeurAdministre* AEntite, int32_t AMasqueRoles);
  virtual std::vector<String> GetCategories() { return {u"HIST"}; }
  TControl* CreerFrame(TComponent* AOwner) override;
  // The keys held when the page is made (a test's hands).
  std::function<TShiftState()> EtatClavier;
  TCrochetsObjet FCrochetsObjet{"TInstanciateurJournalDesEvenements", {QL_CROCHET_OBJET(EtatClavier)}};

private:
  TGestionServeurAdministre* FEntiteAS;
  int32_t FMasqueRoles;
};

} // namespace Quorlin
