// The HTML viewer: the window control that shows one rich-text document in
// the console's windows.  It owns the document and lays it out at its own
// width (or a fixed one), takes the content's height up to a maximum and
// scrolls vertically beyond it.  The document is drawn once into the buffer
// of a drawing zone that moves under the viewer (zone coordinates are
// document coordinates); everything that follows the pointer (selection,
// link underline, hover effects, outlines) is drawn over the buffer each time
// the window paints its visible part, so hovering never lays the document
// out again and nothing of the overlays stays in the buffer.
//
// Pointer input, in-place editing, selection and plain-text export live in
// QLHTMLViewerSaisie.cpp; the layout, zoom, keyboard, timers, menu and debug
// tools here.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Menus.h"
#include "ui/base/QLDrawingZone.h"
#include "ui/base/QLSkinnable.h"
#include "ui/html/I_HTMLDebug.h"
#include "ui/html/I_InfoDebug.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewerPointeur.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TQLCustomHTMLViewer;

// What an in-place editor does with its text once filled.
QL_ENUMERATION(TypePrepareEdit, peEraseAll, peSelectAll, peSelectEnd)

// What the viewer draws over an element while the pointer is on it.
QL_ENUMERATION(TypeNodeOverEffectElement, noeSelection, noeSelectionSkin, noeCustom, noeEncadre)
using TypeNodeOverEffect = TEnsemble<TypeNodeOverEffectElement>;

// One piece of text as laid out, in document coordinates.
struct TRectTextInfo {
  String FTxtInfo;
  TRect FTxtRect;
};

// Pieces of text; a sorted list keeps them by top, then left.
class TListTxtInfo {
public:
  TListTxtInfo() = default;
  static TListTxtInfo CreateSort();
  bool Trie() const { return FTrie; }
  // Inserted in order when sorted, appended otherwise.
  void Ajouter(const TRectTextInfo& AInfo);
  void Effacer() { FElements.clear(); }
  bool Vide() const { return FElements.empty(); }
  int32_t Count() const { return int32_t(FElements.size()); }
  const TRectTextInfo& operator[](int32_t I) const { return FElements.at(size_t(I)); }
  std::vector<TRectTextInfo>::const_iterator begin() const { return FElements.begin(); }
  std::vector<TRectTextInfo>::const_iterator end() const { return FElements.end(); }
  bool operator==(const TListTxtInfo& A) const;

private:
  bool FTrie = false;
  std::vector<TRectTextInfo> FElements;
};

using TQLHTMLViewerInlineEvent = std::function<void(TQLCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline)>;
using TQLHTMLViewerCanCheck =
    std::function<void(TQLCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline, bool& AAccept, bool AChecked)>;
using TQLHTMLViewerCanEdit =
    std::function<void(TQLCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline, bool& AAccept, const String& AText)>;
using TQLHTMLViewerPrepareEdit = std::function<void(TQLCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline,
                                                    const String& AText, TypePrepareEdit& APrepareEdit)>;
using TQLHTMLViewerBeforeBrowse = std::function<void(TQLCustomHTMLViewer* ASender, THtmlContent* AHC, bool& AExecute)>;
using TQLHTMLViewerHitTestEvent =
    std::function<void(TQLCustomHTMLViewer* ASender, TShiftState AShift, const std::vector<THtmlBlock*>& AHtmlBlocks,
                       const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TQLHTMLViewerNodeMouseOverEvent =
    std::function<void(TQLCustomHTMLViewer* ASender, TShiftState AShift, const String& AProcId,
                       THtmlContent* AHtmlContent, TypeNodeOverEffect& ANodeEffect)>;
using TQLHTMLViewerNodeMouseEvent = std::function<void(TQLCustomHTMLViewer* ASender, TShiftState AShift,
                                                       const String& AProcId, THtmlContent* AHtmlContent)>;
using TQLHTMLViewerCustomCursor =
    std::function<TCursor(TQLCustomHTMLViewer* ASender, TCursor ANewCursor, const std::vector<THtmlBlock*>& AHtmlBlocks,
                          const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TQLHTMLViewerOnHint =
    std::function<void(TQLCustomHTMLViewer* ASender, const std::vector<THtmlContent*>& AHCs, String& AHint)>;
using TQLHTMLViewerNotifyEvent = std::function<void(TQLCustomHTMLViewer* ASender)>;

// The viewer's timers, by identifier.
enum TypeTimerViewer : uint32_t {
  tvRecalcul = 1,    // size change
  tvEditeur = 2,     // the shown editor lost the focus
  tvZoom = 3,        // after the last zoom step
  tvAjout = 4,       // after appended HTML
  tvSurvol = 5,      // hover effects
  tvDefilement = 6,  // after the last scroll
};

// The menu entries, by position.
enum TypeMenuViewer : int32_t {
  mvContoursBlocs, mvContoursInlines, mvParents, mvDebugger, mvSource, mvSaveToFile, mvExtraireTexte,
  mvNavigationAuto, mvRecharger, mvSeparateur, mvCopierSelection, mvTexteBrut, mvNombre
};

class TQLCustomHTMLViewer : public TImplemente<TScrollingWinControl, ICommandesDebug, ISkinnable> {
  using THerite = TImplemente<TScrollingWinControl, ICommandesDebug, ISkinnable>;
  QL_CLASSE(TQLCustomHTMLViewer, TScrollingWinControl)
public:
  explicit TQLCustomHTMLViewer(TComponent* AOwner);
  ~TQLCustomHTMLViewer() override;

  QL_SKINNABLE_PAR_DELEGATION(FQLSkinInformations.get())

  THtmlDocument* Document() { return FDocument.get(); }
  TQLDrawingZone* Zone() { return FZone; }
  const TListTxtInfo& Selection() const { return FSelection; }
  IHtmlTVDebugger* Debugger() const { return FDebugger.Get(); }
  bool MiseEnPageFaite() const { return FMiseEnPageFaite; }
  int32_t LargeurFixe() const { return FLargeurFixe; }
  int32_t HauteurMax() const { return FHauteurMax; }
  TControl* EditeurActif() const { return FEditeurActif; }
  THtmlInLine* InlineEdite() const { return FInlineEdite; }
  THtmlInLine* LienSurvole() const { return FLienSurvole; }
  THtmlInLine* SaisieSurvolee() const { return FSaisieSurvolee; }
  TypeNodeOverEffect EffetSurvol() const { return FEffetSurvol; }
  // The context menu; none in design mode.
  TPopupMenu* MenuContextuel() const { return FMenuContextuel; }
  TMenuItem& MenuItem(TypeMenuViewer A) const { return *FMenuContextuel->Items()->Items(A); }

  // --- Loading and layout ------------------------------------------------------
  bool AfficherHTML(const String& AHTML);
  bool AjouterHTML(const String& AHTML);
  bool ChargerDocument();
  void Recharger();
  // 0: to the top; 1: to the end; other values keep the position.
  virtual void Recalculer(uint8_t APosition);
  // Act at the next layout; (0, 0) for none.
  void SetDimensionsMax(int32_t ALargeurFixe, int32_t AHauteurMax);
  void MesurerDocument(TRect& ARect, int32_t ALargeur, const std::function<void(THtmlDocument*)>& AProc = nullptr);
  // What the vertical bar takes from the width the document is laid out
  // in, shown or not (0 without scrolling).
  int32_t LargeurBarre() const;
  // The options every drawing of the document uses.
  TypeDrawOptions OptionsDessin(bool ACalcSize) const;

  // --- Selection and text (QLHTMLViewerSaisie.cpp) -------------------------------
  String GetTexteSelection();
  void SelectionnerTout();
  void EffacerSelection();
  String GetTexteBrut();
  // Ends the in-place edit, writing the text back when accepted.
  void TerminerEdition();

  // --- Debug tools and overlays --------------------------------------------------
  void AfficherDebugger(bool AAfficher);
  void ShowSource();
  void DessinerContourNoeud(THtmlContent* ANode);
  // The overlay pass: at once inside the zone's painting, else at the
  // painting it asks for.
  void DessinerSurcouches();
  virtual TCanvas* GetCanvasDessin();
  // ICommandesDebug
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  // The menu's states for the point it opens at (zone coordinates), then
  // OnBeforePopup.
  void PreparerMenu(TPoint APointMenu);
  // Prepares the menu at the point asked for and shows it there.
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;
  // The name the saved file gets at that date and time.
  static String NomFichierSauvegarde(const String& ANomApplication, TDateTime AMaintenant);

  // --- Zoom and scrolling --------------------------------------------------------
  // One wheel step of zoom (the document bounds the result).
  void PasZoom(bool AAvant);
  int32_t PositionDefilement() const;
  void SetPositionDefilement(int32_t A);

  // --- Published ------------------------------------------------------------------
  bool AutoScroll = true;
  bool RemoveScroll = false;
  bool CompactMode = false;
  bool Editable() const { return FEditable; }
  void SetEditable(bool A);
  bool SelectText = true;
  TCursor CursorEdit = crHandPoint;
  bool HTMLFontSize = true;

  TQLHTMLViewerInlineEvent OnButtonClick;
  TQLHTMLViewerCanCheck OnCanCheck;
  TQLHTMLViewerCanEdit OnCanEdit;
  TQLHTMLViewerInlineEvent OnInlineChanged;
  TQLHTMLViewerPrepareEdit OnPrepareEdit;
  TQLHTMLViewerBeforeBrowse OnBeforeBrowse;
  TQLHTMLViewerHitTestEvent OnHitTestClick;
  TQLHTMLViewerHitTestEvent OnHitTestMove;
  TQLHTMLViewerHitTestEvent OnHitTestMouseDown;
  TQLHTMLViewerHitTestEvent OnHitTestMouseUp;
  TQLHTMLViewerNodeMouseOverEvent NodeOnMouseOver;
  TQLHTMLViewerNodeMouseEvent NodeOnMouseOut;
  TQLHTMLViewerNodeMouseEvent NodeOnMouseClick;
  TQLHTMLViewerCustomCursor NodeOnCustomCursor;
  TQLHTMLViewerOnHint OnHint;
  TOnDecodeClassProc OnDecodeClass;
  TQLHTMLViewerNotifyEvent OnPostZoom;
  TQLHTMLViewerNotifyEvent OnPostScroll;
  TNotifyEvent OnAfterDraw;
  TNotifyEvent OnBeforePopup;
  TNotifyEvent OnDocumentLoaded;

  // --- Platform overrides -----------------------------------------------------------
  void Loaded();
  void SetParent(TWinControl* AParent) override;
  void Repaint() override;
  // Keeps the keys it acts on (zoom, copy, select all, scrolling); hands
  // the others to OnKeyDown, then to its form.
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;
  void Minuterie(uint32_t AId) override;
  void SetVisible(bool A) override;
  void SetEnabled(bool A) override;
  void MouseLeave() override;
  // After a wheel scroll and every move made through the scroll bar.
  void Defilement();

protected:
  void PaintWindow(TCanvas& ACanvas) override;
  void Resize() override;
  void FontChanged() override;
  void ColorChanged() override;
  void BarreDefilee(TControlScrollBar* ABarre) override;

  // The zone's events (QLHTMLViewerSaisie.cpp).
  void ZoneMouseDown(TObjet* ASender, TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  void ZoneMouseMove(TObjet* ASender, TShiftState AShift, int32_t X, int32_t Y);
  void ZoneMouseUp(TObjet* ASender, TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  void ZoneClick(TObjet* ASender);
  void ZoneGetHint(TObjet* ASender, int32_t X, int32_t Y, String& AHint);
  // Timer 5's hover clean-up when the pointer has left (QLHTMLViewerSaisie.cpp).
  void FinSurvol();
  // Node handlers, cursor, hit-test events and the in-place editors
  // (QLHTMLViewerSaisie.cpp).
  void DeclencherEvenementNoeud(TShiftState AShift, THtmlContent* ANode, TypeEvenementNoeud AGenre);
  void AppliquerCurseur(TCursor ACurseur, int32_t X, int32_t Y);
  void DeclencherHitTest(TShiftState AShift, int32_t X, int32_t Y, const TQLHTMLViewerHitTestEvent& AEvent);
  void OuvrirEditeur(TypeEditeurEnPlace AGenre, THtmlInLine* AInput);
  void PlacerEditeur(TypeEditeurEnPlace AGenre, THtmlInLine* AInput, TWinControl* AEditeur);
  void EditeurKeyPress(TObjet* ASender, uint16_t& AKey);
  void ListeChoixClick(TObjet* ASender);
  // Ends the edit; the text goes back to the input only when AValider.
  void FinirEdition(bool AValider);
  void DesurvolerSaisie();
  void EffacerLienSurvole();
  bool PointeurDansViewer();

private:
  void ZoneCustomDraw(TQLDrawingZone* ASender, TCanvas* ACanvas, TDrawContexts ADrawContexts);
  void DemarrerTimer(uint32_t AId, uint32_t AMs);
  void ArreterTimer(uint32_t AId);
  void ConstruireMenu();
  void AfficherParents(TPoint APoint);
  void SauverDansFichier();
  void ExtraireTexte(TPoint APoint);
  void AfficherZoom();
  void PeindreLibelleZoom(TCanvas& C);
  // The zone's painting, once its buffer is shown.
  void PeindreSurcouches();
  void PasseSurcouches();
  void ExecuterPasse();
  void PeindreContourNoeud(TCanvas& C, THtmlContent* ANode);
  // The hovered link, when it underlines on hover.
  bool LienEnSurvol(THtmlContent*& ALien) const;
  // Acts on the key when it is one of the viewer's; false otherwise.
  bool ToucheTraitee(uint16_t AKey, TShiftState AShift);
  void MajMenuDebugger();
  void FermetureDebugger();

  // State, in the order the control keeps it.
  TControl* FEditeurActif = nullptr;
  THtmlInLine* FInlineEdite = nullptr;
  TPoint FAncreSelection;
  TRect FDernierRectGlisse;
  TPoint FPointAppui;
  THtmlInLine* FInlineEnfonce = nullptr;
  TListTxtInfo FSelection = TListTxtInfo::CreateSort();
  TRef<IHtmlTVDebugger> FDebugger;
  std::unique_ptr<THtmlDocument> FDocument;
  TQLDrawingZone* FZone = nullptr;  // a child, freed with the viewer
  TControl* FEditeurLigne = nullptr;  // the three editors: children made on first use
  TControl* FEditeurListe = nullptr;
  TControl* FEditeurMemo = nullptr;
  TPopupMenu* FMenuContextuel = nullptr;  // owned, made with the viewer
  TPoint FPointMenu;
  THtmlInLine* FLienSurvole = nullptr;
  THtmlInLine* FSaisieSurvolee = nullptr;
  THtmlContent* FDernierNoeudSurvole = nullptr;
  THtmlContent* FNoeudMouseOver = nullptr;
  THtmlContent* FNoeudMouseOut = nullptr;
  TypeNodeOverEffect FEffetSurvol;
  std::array<bool, 7> FTimers{};
  bool FMiseEnPageFaite = false;
  int32_t FLargeurFixe = 0;
  int32_t FHauteurMax = 0;
  bool FEditable = true;
  std::unique_ptr<TQLCustomSkinnable> FQLSkinInformations;
  TRef<IHTMLMemoDebug> FMemoDebug;
  int32_t FIncrementLigne = 1;
  bool FEnPeinture = false;
  uint32_t FNombrePasses = 0;  // passes run by the zone's painting
  String FLibelleZoom;               // shown until the zoom settles
  THtmlContent* FNoeudContour = nullptr;  // outlined until the overlays are drawn afresh

  friend class TAccesViewerSaisie;
  friend class TZoneVisionneuse;
};

class TQLHTMLViewer : public TQLCustomHTMLViewer {
  QL_CLASSE(TQLHTMLViewer, TQLCustomHTMLViewer)
public:
  using TQLCustomHTMLViewer::TQLCustomHTMLViewer;
};

// The rectangle the debug and source windows share, process-wide; empty
// until one of them closes.
TRect& RectDebugMemorise();
void AppliquerRectMemorise(TCustomForm* AFiche);

} // namespace Quorlin
