// Drawn widgets: controls without a window of their own.  A host control
// (a list's grid, the double-buffered control, the rich edit) keeps an
// off-screen buffer of its whole surface; a widget paints into that buffer,
// and while the pointer is over it, paints its highlighted look straight
// onto the host's window canvas.  Removing the highlight then takes one
// copy of the buffer back to the window, never a repaint of the widget or
// of its neighbours.
//
// The host creates its widgets with both canvases, places and shows them
// while it builds its buffer, paints them there (SetSurvol (False, ...)),
// gives them its screen origin, routes the mouse to the one under the
// pointer and asks it for the cursor and the hint.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Control.h"
#include "ui/base/I_ActionCommande.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawTypes.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TDrawControl;

// The paint state of a drawn widget: edSurvol while the pointer is over it
// (it then paints on the window canvas), edToujoursDirect when its host
// wants it painted on the window canvas at all times.
enum TypeEtatDrawControl : uint8_t { edSurvol, edToujoursDirect };
inline constexpr size_t QlNombreValeurs(TypeEtatDrawControl) { return 2; }
using TypeEtatsDrawControl = TEnsemble<TypeEtatDrawControl>;

// The hooks through which a host controls its widgets.
using TDrawControlPredicat = std::function<bool(TDrawControl* Sender)>;
using TDrawControlNotification = std::function<void(TDrawControl* Sender)>;
using TDrawControlZoom = std::function<double(TDrawControl* Sender)>;

class TDrawControl : public TImplemente<TObjetInterfacable, IActionCmd> {
  QL_CLASSE(TDrawControl, TObjetInterfacable)
public:
  // Made with Nouveau<Kind>(...): the kind's Initialiser runs once the
  // object is complete.  The widget is hidden until its host shows it.
  TDrawControl(TWinControl* AOwner, TCanvas* ACanvas, TCanvas* ACanvasDirect, bool AToujoursDirect,
               TCursor ACursor);
  ~TDrawControl() override;
  void AfterConstruction() override;

  // Frees the widget: OnBeforeDestroy first, then the kind's resources,
  // then the object.  (Hides the object's own Liberer, which it ends with.)
  void Liberer();

  // --- State (read and set by hosts and kinds) ---------------------------
  TCanvas* Canvas = nullptr;        // the host's buffer canvas, not owned
  TCanvas* CanvasDirect = nullptr;  // the host window's canvas, not owned
  TypeEtatsDrawControl Etats;
  TPoint Position;      // top-left corner, host client coordinates
  TPoint OrigineEcran;  // the host's client origin on the screen
  bool AvecMarge = false;
  int32_t TaillePoliceMesuree = 0;
  TRect RectTexte;  // where the caption was last painted
  TRect RectImage;  // where the picture was last painted
  TSize TailleTexte;
  TSize TailleCar;  // extent of "0": the character unit
  String Caption;
  String Nom;
  String Hint;
  TNotifyEvent OnClick;
  bool Enabled = true;
  bool Visible = false;
  TWinControl* Owner = nullptr;  // the host, not owned
  TDrawControlPredicat OnCanDraw;
  TDrawControlPredicat OnCanMove;
  TDrawControlNotification OnAfterDraw;
  TDrawControlZoom OnGetZoom;
  TDrawControlNotification OnSetFont;
  TCtrlColors Couleurs = TCtrlColors::CreateOne(clNone, 0);
  bool CouleurFondImposee = false;
  uint32_t Width = 0;  // 0: the preferred width
  uint32_t Height = 0;
  int32_t LargeurFixe = 0;  // at 96 dpi, used when Width is 0 and this is at least 1
  TCursor Cursor = crDefault;
  bool Presse = false;  // pressed and not yet released through the widget
  TPoint PointPresse{-1, -1};
  bool Enfonce = false;  // down look forced through IActionCmd
  bool AjusterAuContenu = true;
  bool RemesurerAvantDessin = false;
  TNotifyEvent OnBeforeDestroy;
  uint8_t DispositionPicto = 0;

  // --- Virtual operations, in their order ---------------------------------
  // Measures the caption into TailleTexte.
  virtual void MesurerTexte() {}
  virtual TCursor GetCursor() { return Cursor; }
  // The brush colour of the canvas in use; clNone with a clear brush.
  virtual TColor GetCouleurFondCanvas();
  virtual void Dessiner() = 0;
  // The extra background of every paint, when one is set.
  virtual void DessinerFond();
  // Fills the bounds with the client colour (the panel's when none).
  virtual void Effacer();
  virtual TPoint GetPosition() { return Position; }
  virtual String GetNom() { return Nom; }
  virtual String GetCaption() { return Caption; }
  virtual String GetHint() { return Hint; }
  virtual bool GetEnabled() { return Enabled; }
  virtual bool GetVisible() { return Visible; }
  virtual uint32_t GetWidth();
  virtual uint32_t GetHeight() { return Height; }
  virtual TRect GetBoundsRect();
  virtual bool GetAvecMarge() { return AvecMarge; }
  // The natural width of the widget.
  virtual int32_t LargeurAuto() = 0;
  virtual void SetAvecMarge(bool A) { AvecMarge = A; }
  virtual void SetPosition(TPoint P);
  virtual void SetCaption(const String& S);
  void SetHint(const String& S) override { Hint = S; }
  void SetEnabled(bool B) override;
  void SetVisible(bool B) override;
  virtual void SetWidth(uint32_t A) { Width = A; }
  virtual void SetHeight(uint32_t A) { Height = A; }
  virtual void SetBoundsRect(const TRect& R);
  // The kind's defaults and resources, at the end of construction.
  virtual void Initialiser() {}
  // Frees the kind's resources, first thing in destruction.
  virtual void LibererRessources() {}
  virtual void Redessiner();
  virtual void MouseDown(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  // Whether the widget was pressed.
  virtual bool MouseUp(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Whether the point belongs to the widget; a kind may move it inside.
  virtual bool ContraindrePoint(int32_t& X, int32_t& Y) { return ContientPoint({X, Y}); }
  // Whether a host keeps routing the pointer to the pressed widget.
  virtual bool CaptureLaSouris() { return true; }
  virtual String GetHintAt(int32_t X, int32_t Y);
  virtual TCursor GetCursorAt(int32_t X, int32_t Y, TCursor ADefault);
  virtual void Click();

  // --- Non-virtual operations ------------------------------------------------
  void ChangerCanvas(TCanvas* ACanvas, TCanvas* ACanvasDirect);
  void SetCouleurs(const TCtrlColors& A);
  const TCtrlColors& GetCouleurs() const { return Couleurs; }
  void SetOrigineEcran(TPoint A) { OrigineEcran = A; }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // The paint entry of hosts: hovered (window canvas) or not (buffer).
  void SetSurvol(bool ASurvol, const TSize& ATailleCar);
  // Visible and the point inside the bounds (right and bottom excluded).
  bool ContientPoint(TPoint P);
  TPoint CoinEcran();
  TRect RectEcran();
  // The bottom-left corner on the screen, where a menu opens.
  TPoint PointSousControle();
  int32_t AppliquerZoom(int32_t V);
  int32_t LargeurPreferee();
  // The window canvas while hovered or always direct, else the buffer.
  TCanvas* GetCanvas();
  // The font, brush and pen of the widget on GetCanvas.
  void AppliquerPolice();
  void ReinitialiserSouris();

  // --- IActionCmd --------------------------------------------------------------
  void SetOnClick(TNotifyEvent AEvenement) override { OnClick = std::move(AEvenement); }
  void SetShowHint(bool) override {}
  void SetOnBeforeDestroy(TNotifyEvent AEvenement) override { OnBeforeDestroy = std::move(AEvenement); }
  void Enfoncer() override;
  void Relacher() override;
  TRect GetRectEcran() override { return RectEcran(); }
  TPoint GetPointMenu() override { return PointSousControle(); }

private:
  void AnnoncerDestruction();
  bool FDestructionAnnoncee = false;
};

// The picture to use among six state pictures.  Kinds pass Presse or Enfonce
// as APresse.
EnumFBITypeImage EtatImageDrawControl(bool AEnabled, bool APresse, bool ADown, TypeEtatsDrawControl AEtats);

// The widgets of a host, freed with it (or when taken out).
class TListeDrawControls {
public:
  TListeDrawControls() = default;
  ~TListeDrawControls() { Vider(); }
  TListeDrawControls(const TListeDrawControls&) = delete;
  TListeDrawControls& operator=(const TListeDrawControls&) = delete;
  void Ajouter(TDrawControl* A) { FElements.push_back(A); }
  // Frees the widget.
  void Supprimer(TDrawControl* A);
  void Vider();
  size_t Count() const { return FElements.size(); }
  bool EstVide() const { return FElements.empty(); }
  TDrawControl* operator[](size_t AIndice) const { return FElements[AIndice]; }
  auto begin() const { return FElements.begin(); }
  auto end() const { return FElements.end(); }

private:
  std::vector<TDrawControl*> FElements;
};

// The drop-down list a drawn combo box opens: one list serves every combo
// box of a host.  The list box unit implements it.
class TAbstractAutoCloseListBox : public TObjet {
  QL_CLASSE(TAbstractAutoCloseListBox, TObjet)
public:
  using TDrawItemEvent =
      std::function<void(TObjet* Sender, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;
  ~TAbstractAutoCloseListBox() override = default;
  // Fired when the user accepts an item.
  virtual TNotifyEvent GetOnCloseAccept() = 0;
  virtual void SetOnCloseAccept(TNotifyEvent A) = 0;
  // Fired when the list closes.
  virtual TNotifyEvent GetOnHide() = 0;
  virtual void SetOnHide(TNotifyEvent A) = 0;
  virtual TDrawItemEvent GetOnDrawItem() = 0;
  virtual void SetOnDrawItem(TDrawItemEvent A) = 0;
  virtual int32_t GetItemIndex() = 0;
  virtual void SetItemIndex(int32_t A) = 0;
  virtual TFont* GetFont() = 0;
  virtual TCanvas* GetCanvas() = 0;
  virtual void SetDropDownCount(int32_t A) = 0;
  virtual void SetBoundsRect(const TRect& A) = 0;
  virtual void SetComboRect(const TRect& A) = 0;
  virtual bool DroppedDown() = 0;
  virtual void Hide() = 0;
  virtual void DropDown(TPoint APos, const std::vector<String>& AItems, int32_t ARefWidth, int32_t ARefHeight,
                        int32_t AItemIndex) = 0;
};

} // namespace Quorlin
