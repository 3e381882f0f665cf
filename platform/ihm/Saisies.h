// Input: the single-line edit (a Qt line edit inside the control's window),
// the memo, the rich edit, the list box, and the mouse hook of the interface thread, which sees every button
// message before its window does and may swallow it.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/ihm/MasqueSaisie.h"
#include "platform/rtl/Exception.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

// Mouse messages a hook is given.
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209;

// What a hook learns of a mouse message: where (screen), on which window
// (0 for a window that is no control's: a menu, a combo box's drop-down),
// that window's class name ("#32768" for a menu, "ComboLBox" for the
// drop-down list of a combo box, the class otherwise), and whether it is
// visible and enabled.
struct TMouseHookStruct {
  TPoint pt;
  HWND hwnd = 0;
  String NomClasse;
  bool Visible = false;
  bool Enabled = false;
};

// A hook answers True to swallow the message: its window never sees it.
using TCrochetSouris = std::function<bool(uint32_t AMessage, const TMouseHookStruct& AInfo)>;
using HHOOK = uintptr_t;
// Hooks run the last installed first; the first that swallows ends the run.
HHOOK SetWindowsHookSouris(TCrochetSouris ACrochet);
// False for a hook that is not installed.
bool UnhookWindowsHookEx(HHOOK AHook);

// The message hook of the interface thread: every key and mouse message
// taken from its queue, as WM_GETMESSAGE saw them (keys 0x100 to 0x109,
// mouse 0x200 to 0x20E), with the pointer's screen position and whether the
// application is the active one.  A message hook never swallows; an event
// that a child leaves to its parent may reach it twice.
constexpr uint32_t WM_KEYFIRST = 0x0100, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_SYSKEYDOWN = 0x0104,
                   WM_SYSKEYUP = 0x0105, WM_KEYLAST = 0x0109;
constexpr uint32_t WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200, WM_MOUSEWHEEL = 0x020A, WM_MOUSEHWHEEL = 0x020E,
                   WM_MOUSELAST = 0x020E;
struct TMessageSaisie {
  uint32_t Message = 0;
  TPoint pt;
  // The virtual key of a key message; 0 for the mouse.
  uint16_t Touche = 0;
  bool ApplicationActive = false;
};
using TCrochetMessages = std::function<void(const TMessageSaisie& AMessage)>;
// Removed by UnhookWindowsHookEx, as the mouse hooks.
HHOOK SetWindowsHookMessages(TCrochetMessages ACrochet);

// Whether a modal form keeps the form of this window from its input.
bool FenetreBloqueeParModale(HWND AFenetre);

// The system's beep.
constexpr uint32_t MB_OK = 0;
void MessageBeep(uint32_t AType);

// The single-line edit.  Keys go through KeyDown and KeyPress first: a key
// or a character put to 0 there never reaches the edit.
class TCustomEdit : public TWinControl {
  QL_CLASSE(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // The text is the control's Text: setting it changes the edit, and what
  // is typed changes it.
  int32_t SelStart() const;
  void SetSelStart(int32_t A);
  int32_t SelLength() const;
  void SetSelLength(int32_t A);
  String SelText() const;
  // Replaces the selection as typing would, without the key filter.
  void SetSelText(const String& A);
  void SelectAll();
  void PasteFromClipboard();
  bool ReadOnly() const { return FLectureSeule; }
  void SetReadOnly(bool A);
  int32_t MaxLength() const { return FLongueurMax; }
  void SetMaxLength(int32_t A);
  // The character shown for each one of the text; 0 shows the text.
  char16_t PasswordChar() const { return FCaractereMasque; }
  void SetPasswordChar(char16_t A);
  // A secret's field (a password): what describes the screen never writes
  // its text.  A field that shows its secret for a moment (an eye held
  // down) stays one.
  virtual bool TexteSecret() const { return FCaractereMasque != 0; }

  // The text changed, by the user or the program.
  TNotifyEvent OnChange;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  // Right-aligned text (the window style ES_RIGHT).
  virtual bool AligneADroite() const { return false; }
  // Where the text goes across the line: AligneADroite's unless a
  // descendant says otherwise.
  virtual TAlignment AlignementTexte() const { return AligneADroite() ? taRightJustify : taLeftJustify; }
  // The part of the window the typed text takes (window coordinates); the
  // rest is the control's own to paint (PaintWindow) and the mouse there
  // reaches MouseDown.  The whole window by default.
  virtual TRect ZoneEdition() const;
  // How far right of its zone's left edge the line writes its text.
  static int32_t RetraitTexteZone();
  // ZoneEdition or AlignementTexte changed: the line is placed again and
  // the window repainted.
  void RecalculerZoneEdition();
  // Painting over the line, after it painted itself; True when something
  // was painted there (the caret is then drawn again on top).
  virtual bool PeindreSurEdition(TCanvas& ACanvas);
  // Keys the edit takes for itself rather than leave to the form's
  // navigation (Tab, Enter, Escape, arrows): the control's special-key query.
  bool ToucheVoulue(uint16_t AKey) const override;
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

private:
  struct TEdition;
  friend struct TAccesEdition;
  std::unique_ptr<TEdition> FEdition;
  bool FLectureSeule = false;
  int32_t FLongueurMax = 0;
  char16_t FCaractereMasque = 0;
};

// The multi-line edit: plain text, lines ended by CR LF in its Text.  Keys
// go through KeyDown and KeyPress first like the single-line edit's; Enter
// breaks the line, Tab goes to the form's navigation unless WantTabs.
class TCustomMemo : public TWinControl {
  QL_CLASSE(TCustomMemo, TWinControl)
public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  int32_t SelStart() const;
  void SetSelStart(int32_t A);
  int32_t SelLength() const;
  void SetSelLength(int32_t A);
  void SelectAll();
  bool ReadOnly() const { return FLectureSeule; }
  void SetReadOnly(bool A);
  // 0: no limit.  A longer text typed or pasted is cut at the limit.
  int32_t MaxLength() const { return FLongueurMax; }
  void SetMaxLength(int32_t A);
  bool WordWrap() const { return FRetourLigne; }
  void SetWordWrap(bool A);
  bool WantTabs() const { return FTabulations; }
  void SetWantTabs(bool A);
  // Enter breaks the line: it never reaches the form's default button.
  bool ToucheVoulue(uint16_t AKey) const override { return AKey == VK_RETURN || (AKey == VK_TAB && FTabulations); }
  // The vertical scroll bar, shown when the text is longer than the memo.
  bool BarreVerticale() const { return FBarreVerticale; }
  void SetBarreVerticale(bool A);
  // The lines of the text as shown, wrapped lines counted each.
  int32_t LineCount() const;
  // Scrolls by that many lines, down when positive.
  void DefilerLignes(int32_t ANombre);

  // The horizontal scroll bar, shown when a line is wider than the memo.
  bool BarreHorizontale() const { return FBarreHorizontale; }
  void SetBarreHorizontale(bool A);
  String SelText() const;
  // Replaces the selection as typing would, without the key filter; the
  // caret ends after the new text.
  void SetSelText(const String& A);

  // Character formats over ranges, as a rich edit sets them.  Positions
  // here count a line break as one character (not the two of CR LF in
  // Text): a line starts at the sum of the lengths of the lines before it,
  // plus one for each.
  struct TFormatCaracteres {
    TColor Couleur = clBlack;
    bool Gras = false;
    bool SouligneOndule = false;
    bool operator==(const TFormatCaracteres&) const = default;
  };
  // The characters of [ADebut, AFin), brought within the text.
  void FormaterPlage(int32_t ADebut, int32_t AFin, const TFormatCaracteres& AFormat);
  // The format of the character at that position (a line break has none
  // to show).
  TFormatCaracteres FormatCaractere(int32_t APosition) const;
  // The format of what is typed next at the caret.
  void SetFormatSaisie(const TFormatCaracteres& AFormat);
  // The client point of the top left of the character at that position.
  TPoint PositionCaractere(int32_t APosition) const;

  TNotifyEvent OnChange;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

private:
  struct TEdition;
  std::unique_ptr<TEdition> FEdition;
  bool FLectureSeule = false;
  int32_t FLongueurMax = 0;
  bool FRetourLigne = true;
  bool FTabulations = false;
  bool FBarreVerticale = false;
  bool FBarreHorizontale = false;
};

// A mark drawn over a range of a rich edit's text without being part of
// it: no change of the text, nothing for undo to take back.
enum TStyleMarque : uint8_t { smOndulation, smPointille };
struct TMarqueTexte {
  int32_t Debut = 0;
  int32_t Longueur = 0;
  TStyleMarque Style = smOndulation;
  TColor Couleur = clRed;
  bool operator==(const TMarqueTexte&) const = default;
};

// The rich edit in plain-text mode: CR LF between lines in Text, a line
// break counting one character in every position (selection, marks,
// characters at points).  Keys go through KeyDown and KeyPress first like
// the memo's.  Its text takes ZoneEdition, a part of its window; the rest
// is the control's own to paint (PaintWindow), and the mouse there reaches
// MouseDown; presses and releases on the text reach them too once the text
// took them (window coordinates, ssDouble on a double click).  Nothing
// formatted ever comes in: what is pasted goes through CollerTexte as
// plain text, and drops are refused.
class TCustomRichEdit : public TWinControl {
  QL_CLASSE(TCustomRichEdit, TWinControl)
public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  int32_t SelStart() const;
  void SetSelStart(int32_t A);
  int32_t SelLength() const;
  void SetSelLength(int32_t A);
  // Line breaks as CR LF.
  String SelText() const;
  // Replaces the selection as typing would (undo takes it back), without
  // the key filter; the caret ends after the new text.
  void SetSelText(const String& A);
  void SelectAll();
  // The characters of the text, a line break counting one.
  int32_t GetTextLen() const;

  bool ReadOnly() const { return FLectureSeule; }
  virtual void SetReadOnly(bool A);
  // Kept for the control to enforce: the edit itself never cuts.
  int32_t MaxLength() const { return FLongueurMax; }
  void SetMaxLength(int32_t A) { FLongueurMax = A; }
  // Off: Return alone breaks no line (Shift+Return still does).
  bool WantReturns() const { return FRetours; }
  void SetWantReturns(bool A) { FRetours = A; }
  bool WantTabs() const { return FTabulations; }
  void SetWantTabs(bool A) { FTabulations = A; }
  bool ToucheVoulue(uint16_t AKey) const override {
    return (AKey == VK_RETURN && FRetours) || (AKey == VK_TAB && FTabulations);
  }
  bool WordWrap() const { return FRetourLigne; }
  void SetWordWrap(bool A);
  // The vertical scroll bar; hidden while the text fits when HideScrollBars.
  bool BarreVerticale() const { return FBarreVerticale; }
  void SetBarreVerticale(bool A);
  bool HideScrollBars() const { return FMasquerBarres; }
  void SetHideScrollBars(bool A);
  // Typing replaces the character after the caret (but for a line's end).
  bool ModeRemplacement() const { return FRemplacement; }
  void SetModeRemplacement(bool A);
  // Blank pixels left and right of the text.
  void SetMargesTexte(int32_t AGauche, int32_t ADroite);

  bool CanUndo() const;
  void Undo();
  // The steps undo can take back.
  int32_t NombreAnnulations() const;
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void ClearSelection();

  // The lines as shown, wrapped lines counted each.
  int32_t LineCount() const;
  // The character under a point (window coordinates), the nearest one
  // beside the text.
  int32_t CaractereAuPoint(TPoint APoint) const;
  // The top left of the character at that position (window coordinates).
  TPoint PositionCaractere(int32_t APosition) const;
  // Scrolled back to the first line.
  void DefilerAuDebut();

  // Replaces every mark; marks follow the text while it is edited.
  void SetMarques(const std::vector<TMarqueTexte>& AMarques);
  // The marks where they now stand.
  std::vector<TMarqueTexte> Marques() const;
  // Addresses in the text ("http://", "https://", "ftp://", "mailto:",
  // "www.") shown as links, blue and underlined: pressed and released on
  // one without selecting, LienClique gets its text.
  bool EnableURLs() const { return FAdresses; }
  void SetEnableURLs(bool A);
  // The links found at the last change (Couleur: their colour).
  const std::vector<TMarqueTexte>& Liens() const;

  TNotifyEvent OnChange;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  // The part of the window the text takes (window coordinates); the whole
  // window by default.
  virtual TRect ZoneEdition() const;
  // ZoneEdition changed: the text is placed again and the window repainted.
  void RecalculerZoneEdition();
  // Painting over the text after it painted itself: ATexte is where the
  // text stands (the canvas's coordinates, the margins left out).
  virtual void PeindreSurEdition(TCanvas& ACanvas, const TRect& ATexte);
  // The context menu asked for over the text: at that screen point, or
  // (-1, -1) from the keyboard; True when the control showed one, else the
  // request goes the usual way (DoContextPopup, then the parents).
  virtual bool MenuContextuel(TPoint AEcran);
  // What a paste brings, as plain text (CR LF between lines): replaces the
  // selection unless the control decides otherwise.
  virtual void CollerTexte(const String& ATexte);
  virtual void LienClique(const String& AUrl);
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

private:
  struct TEdition;
  friend struct TAccesRicheEdition;
  std::unique_ptr<TEdition> FEdition;
  bool FLectureSeule = false;
  int32_t FLongueurMax = 0;
  bool FRetours = true;
  bool FTabulations = false;
  bool FRetourLigne = true;
  bool FBarreVerticale = false;
  bool FMasquerBarres = true;
  bool FRemplacement = false;
  int32_t FMargeGauche = 0;
  int32_t FMargeDroite = 0;
  bool FAdresses = false;
};

// Standard: the list draws its lines at the font's height.  Owner-drawn
// fixed: the lines have the height given to the list, and DrawItem draws
// each one.
enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed };

// A list of lines, one selected, drawn by the control itself.  While the
// lines do not all fit, a vertical scroll bar stands at the right, outside
// the client area: a press on it scrolls and never reaches MouseDown.
class TCustomListBox : public TCustomControl {
  QL_CLASSE(TCustomListBox, TCustomControl)
public:
  explicit TCustomListBox(TComponent* AOwner);
  std::vector<String>& Items() { return FItems; }
  const std::vector<String>& Items() const { return FItems; }
  void SetItems(std::vector<String> A);
  int32_t Count() const { return int32_t(FItems.size()); }
  // -1: none selected; an index outside the lines is brought within them.
  // In a list of several choices it is the line with the caret.
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t A);
  // Several lines chosen at once: a click chooses its line alone, with Ctrl
  // adds or takes it away, with Shift chooses the lines from the last one
  // clicked; the arrows move the caret and choose its line alone.
  bool MultiSelect() const { return FChoixMultiple; }
  void SetMultiSelect(bool A);
  // In a list of one choice, the line of ItemIndex.
  bool Selected(int32_t AIndex) const;
  void SetSelected(int32_t AIndex, bool A);
  int32_t SelCount() const;
  void ClearSelection();
  void SelectAll();
  // Removes the line and its choice.
  void DeleteItem(int32_t AIndex);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle A);
  // The height of a line: the one given to an owner-drawn list, else the
  // font's.
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t A);
  int32_t TopIndex() const { return FTopIndex; }
  // Kept between the first line and the last page.
  void SetTopIndex(int32_t A);
  // The line at a client point, -1 outside the lines.
  int32_t ItemAtPos(TPoint APoint) const;
  // The line's rectangle in the client area, where it is now scrolled.
  TRect ItemRect(int32_t AIndex) const;
  bool BarreVerticaleVisible() const;
  // Within the frame, without the scroll bar.
  TRect ClientRect() const override;

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;

protected:
  void Paint() override;
  // One line: its background, then its text.
  virtual void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat);
  // A button pressed on the scroll bar (outside the client area): a press
  // on the thumb drags it, one beside it moves by a page.
  virtual void MouseDownNonClient(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  // The first visible line was moved by the scroll bar or the wheel.
  virtual void Defilement() {}
  // A frame of that many pixels drawn around the lines and the scroll bar
  // (none by default).
  int32_t EpaisseurCadre() const { return FCadre; }
  void SetEpaisseurCadre(int32_t A);

private:
  int32_t LignesVisibles() const;
  TRect PisteBarre() const;
  TRect PouceBarre() const;
  void DefilerA(int32_t APremier);
  // Choosing the line alone, or the lines from the anchor, moving the caret.
  void ChoisirJusquA(int32_t AIndex, bool AEtendre);
  std::vector<String> FItems;
  int32_t FItemIndex = -1;
  // The choices of a list of several, one per line (short of the lines
  // added since: not chosen).
  std::vector<uint8_t> FChoix;
  bool FChoixMultiple = false;
  int32_t FAncre = -1;
  int32_t FTopIndex = 0;
  int32_t FHauteurLigne = 0;
  TListBoxStyle FStyle = lbStandard;
  // The thumb being dragged: where it was taken, from its top; -1 when not.
  int32_t FPrisePouce = -1;
  int32_t FCadre = 0;
};

// Showing a window: hidden, or shown without taking the activation.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNOACTIVATE = 4;
void ShowWindow(TWinControl* AFenetre, int32_t ACommande);
// Makes the window of a top-level control a tool popup above its owner's
// window, that neither a click nor showing it ever activates: the focus
// stays where it is.  AAnnulation runs when the popup's mode is cancelled:
// a modal form opens over its owner, or the application loses the
// activation.
void RendreSurgissanteSansActivation(TWinControl* AFenetre, TWinControl* AProprietaire,
                                     std::function<void()> AAnnulation = nullptr);

// The window that has the keyboard focus now; 0 when none of ours has it.
HWND GetFocus();

// Makes the window of a top-level control a popup above its owner's
// window, without frame, above the windows that are not topmost, which
// takes the focus as a window of the application does.
void RendreSurgissante(TWinControl* AFenetre, TWinControl* AProprietaire);
// Places the popup at a rectangle of the screen, shows it above the others
// and activates it.
void MontrerAuPremierPlan(TWinControl* AFenetre, const TRect& AEcran);
// AAction runs each time the application goes to the background (another
// application is activated), for as long as the window lives.
void SurveillerArrierePlan(TWinControl* AFenetre, std::function<void()> AAction);

// The masked edit: with an EditMask (see MasqueSaisie.h) the text keeps
// the mask's shape, typed characters go over the positions that accept
// them and the others are refused; without one it is a plain edit.
// Leaving the field validates it (ValidateEdit).
class EDBEditError : public Exception {
  QL_CLASSE(EDBEditError, Exception)
public:
  using Exception::Exception;
};

class TCustomMaskEdit : public TCustomEdit {
  QL_CLASSE(TCustomMaskEdit, TCustomEdit)
public:
  explicit TCustomMaskEdit(TComponent* AOwner);
  ~TCustomMaskEdit() override;

  const String& EditMask() const { return FMasqueTexte; }
  void SetEditMask(const String& A);
  const TMasqueSaisie& Masque() const { return FMasque; }
  bool IsMasked() const { return !FMasque.Vide(); }
  // The text as shown, literals and blanks included (Text is that too;
  // TexteLu is what the program reads under the mask's rules).
  const String& EditText() const { return Text(); }
  void SetEditText(const String& A);
  String TexteLu() const;
  // Raises EDBEditError (after a beep) when a required position is blank,
  // the caret put on it.
  virtual void ValidateEdit();

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void DoExit() override;

protected:
  void TextChanged() override;

private:
  String FMasqueTexte;
  TMasqueSaisie FMasque;
  bool FMiseEnForme = false;
};

class TEdit : public TCustomEdit {
  QL_CLASSE(TEdit, TCustomEdit)
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

} // namespace Quorlin
