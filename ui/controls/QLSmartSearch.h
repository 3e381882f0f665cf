// The smart search edit: a skinned edit that, a short time after each
// keystroke, ranks the candidates (Items) against the typed words and shows
// the best ones in a drop-down list under the field, the matched characters
// highlighted.  The owner supplies the candidates (and may refill them for
// each search), may draw the rows itself, may show a preview beside the
// list, and is told when a row is chosen.
#pragma once

#include "ui/base/I_SmartSearch.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSmartSearchRecherche.h"

#include <functional>

namespace Quorlin {

class TQLSmartSearch;
class TQLListBoxForm;

// The private messages between the edit and its drop-down list.  Selecting
// a row (to the list): wParam 1 from the keyboard or the program, 0 from
// the mouse hovering; lParam the row, -1 none, -2 the text was emptied.
constexpr uint32_t QLM_SELECTIONLISTE = 0x1401;
// The selection changed (to the edit), same parameters.
constexpr uint32_t QLM_SELECTIONCHANGEE = 0x1402;
// Closes the list if the focus left both windows (to the edit).
constexpr uint32_t QLM_VERIFIERFOCUS = 0x1403;

// The row asked when the text was emptied.
constexpr int32_t KLigneTexteVide = -2;

using TUpdateValueEvent = std::function<void(TQLSmartSearch* ASender, const String& AText)>;
using TDropDownChangeEvent = std::function<void(TQLSmartSearch* ASender, const String& AItemString,
                                                TObjet* AItemObject, TObjet* APreviewer, int32_t& APreviewHeight)>;
using TDropDownDrawItemEvent = std::function<void(
    TQLSmartSearch* ASender, TCanvas* ACnvs, int32_t AItemIndex, const String& AItemString, TObjet* AItemObject,
    const TRect& ATxtRect, TOwnerDrawState AState, TGraphic*& AItemGraphic, TypeInfoChar& AQuorFontInfo,
    bool& ADefaultDrawing)>;
using TAddNewEntryEvent = std::function<bool(TQLSmartSearch* ASender, const String& ANewEntry)>;
using TSearchDoneEvent =
    std::function<void(TQLSmartSearch* ASender, const String& AText, const TSearchResults& ASearchResults)>;

// The drop-down list of the edit: a pop-up that never takes the activation,
// a list box of the results and a preview panel beside it.
class TQLListBoxForm : public TQLSkinPanel {
  QL_CLASSE(TQLListBoxForm, TQLSkinPanel)
public:
  explicit TQLListBoxForm(TQLSmartSearch* AEdit);
  ~TQLListBoxForm() override;

  TQLListBox* ListBox() const { return FListBox; }
  TQLSkinPanel* Preview() const { return FPreview; }
  // The candidates, with their normalised forms kept beside them.
  TRechercheSmartSearch& Recherche() { return FRecherche; }
  const TSearchResults& Resultats() const { return FResultats; }
  // The object handed to the drop-down change event: while set, the preview
  // panel may show.
  TObjet* Previewer() const { return FPreviewer; }
  void SetPreviewer(TObjet* A) { FPreviewer = A; }
  const String& TexteRecherche() const { return FTexteRecherche; }
  // A mouse button went down in the list since the list last closed.
  bool ClicDansListe = false;

  // Ranks the candidates for the text, fills the list and shows or hides it.
  void Rechercher(const String& AText);
  void ViderResultats();
  // Opens the list under (or above) the edit and selects a first row.
  void Afficher();
  // Hides the list and gives the focus back to the edit.
  void Masquer();
  // Places the list (and the preview) by the edit.
  void Positionner();
  // Shows the list when it has rows, hides it otherwise.
  void AfficherOuMasquer();
  // The row height at the current DPI.
  int32_t HauteurLigne() const;
  // Posts the selection of a row (see QLM_SELECTIONLISTE).
  void PosterSelection(int32_t ALigne, bool AClavier);
  void MessageSelectionListe(int32_t AWParam, int32_t ALigne);
  // The object of a row of the list (nullptr outside it).
  TObjet* ObjetLigne(int32_t ALigne) const;
  // 1 on each character of the row's text to highlight.
  std::vector<int32_t> MasqueLigne(int32_t AIndex) const;

protected:
  bool EstFenetreHaute() const override { return true; }
  void CreateWnd() override;
  void Paint() override;

private:
  friend class TListeSmartSearch;
  void DessinerLigne(TCanvas& ACanvas, int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat);
  void ListeMouseDown();
  void ListeMouseMove(int32_t X, int32_t Y);
  void ListeMouseUp(TMouseButton AButton);

  TQLListBox* FListBox = nullptr;
  TQLSkinPanel* FPreview = nullptr;
  TRechercheSmartSearch FRecherche;
  TSearchResults FResultats;
  // The object of each row of the list box.
  std::vector<TObjet*> FObjetsLignes;
  TObjet* FPreviewer = nullptr;
  String FTexteRecherche;
  TQLSmartSearch* FEdit = nullptr;
};

class TQLSmartSearch : public TImplemente<TQLEdit, IAccesSmartSearch> {
  using THerite = TImplemente<TQLEdit, IAccesSmartSearch>;
  QL_CLASSE(TQLSmartSearch, TQLEdit)
public:
  using TypeSearchDepth = Quorlin::TypeSearchDepth;
  // The search delay's timer and period.
  static constexpr uint32_t IdTimerRecherche = 300;
  static constexpr uint32_t DelaiRechercheMs = 150;
  // MaxResults when nothing sets it.
  static constexpr int32_t MaxResultsDefaut = KMaxResultsDefaut;

  explicit TQLSmartSearch(TComponent* AOwner);
  ~TQLSmartSearch() override;

  TUpdateValueEvent OnUpdateValueNeeded;
  TNotifyEvent OnItemSelected;
  TDropDownChangeEvent OnDropDownChange;
  TAddNewEntryEvent OnAddNewEntry;
  TDropDownDrawItemEvent OnDropDownDrawItem;
  TSearchDoneEvent OnSearchDone;

  // The candidates; reading them for change drops the normalised cache.
  std::vector<TCandidatRecherche>& Items();
  TQLListBoxForm* DropDown() const { return FListBoxForm; }

  // The row chosen last: its text and object; empty when none.
  const String& SelectedString() const { return FSelectedString; }
  TObjet* SelectedObject() const { return FSelectedObject; }

  int32_t DropDownItemHeight() const { return FDropDownItemHeight; }
  void SetDropDownItemHeight(int32_t A);
  int32_t MaxResults() const { return FMaxResults; }
  void SetMaxResults(int32_t A) { FMaxResults = A; }
  bool AutosizeListWidth() const { return FAutosizeListWidth; }
  void SetAutosizeListWidth(bool A);
  TypeSearchDepth SearchDepth() const { return FSearchDepth; }
  void SetSearchDepth(TypeSearchDepth A) { FSearchDepth = A; }
  bool AcceptDropDown() const { return FAcceptDropDown; }
  void SetAcceptDropDown(bool A) { FAcceptDropDown = A; }
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool A) { FAutoComplete = A; }
  bool ShowResetButton() const { return FShowResetButton; }
  void SetShowResetButton(bool A);
  bool HighLightWords() const { return FHighLightWords; }
  void SetHighLightWords(bool A) { FHighLightWords = A; }
  int32_t MinSearchLength() const { return FMinSearchLength; }
  void SetMinSearchLength(int32_t A) { FMinSearchLength = A; }
  bool AlwaysShowButton() const { return FAlwaysShowButton; }
  void SetAlwaysShowButton(bool A);
  // When False a search still ranks and reports, but leaves the list empty.
  bool RemplirListe() const { return FRemplirListe; }
  void SetRemplirListe(bool A) { FRemplirListe = A; }
  // The add-entry row is never offered here; AutosizeListWidth := False
  // clears the flag.
  bool AjoutAutorise() const { return FAjoutAutorise; }
  const String& TexteDerniereRecherche() const { return FTexteDerniereRecherche; }
  bool RechercheEnAttente() const { return FTimerRecherche; }

  // Restarts the search delay.
  virtual void Relancer();
  // Hides the list if shown; with AValider, the current row is chosen.
  virtual void FermerListe(bool AValider);
  bool ListeVisible() const;
  // Writes the text without starting a search.
  void SetTexteSansRecherche(const String& AText);
  // The selection change relayed by the list.
  void MessageSelectionChangee(int32_t AWParam, int32_t ALigne);
  void MessageVerifierFocus();
  // The search the timer runs: now.
  void ExecuterRecherche();

  // IAccesSmartSearch
  void DebutMiseAJour() override;
  void Vider() override;
  void FinMiseAJour() override;
  void Ajouter(const String& ATexte, TObjet* AObjet) override;
  void Rafraichir() override { Relancer(); }

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void Minuterie(uint32_t AId) override;
  void DoExit() override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

protected:
  void Change() override;
  bool BoutonVisible() const override;
  void DoButtonDown() override;

private:
  friend class TQLListBoxForm;
  void AppliquerBouton();
  void AppliquerSelection();
  void Valider();
  void PosterVerifierFocus();

  String FSelectedString;
  TObjet* FSelectedObject = nullptr;
  bool FChangementProgramme = false;
  int32_t FDropDownItemHeight = 16;
  int32_t FMaxResults = MaxResultsDefaut;
  bool FAutoComplete = false;
  bool FShowResetButton = true;
  bool FAcceptDropDown = true;
  bool FHighLightWords = true;
  int32_t FMinSearchLength = 2;
  bool FAlwaysShowButton = false;
  bool FAutosizeListWidth = true;
  bool FAjoutAutorise = false;
  bool FRemplirListe = true;
  bool FTimerRecherche = false;
  TQLListBoxForm* FListBoxForm = nullptr;  // owned
  TypeSearchDepth FSearchDepth = sdPosIndependant;
  String FTexteDerniereRecherche;
};

} // namespace Quorlin
