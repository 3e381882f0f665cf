// The user's hands for the interface tests: keys typed into the focused
// part of a control, and clicks on controls or on windows of the system
// (a menu, a combo box's list), delivered through the application as the
// window system would deliver them, hooks included.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace QuorlinTest {

// A character typed into the control (its line edit when it has one).
void TaperCaractere(Quorlin::TWinControl* AControle, char16_t ACaractere);
// A key with the text it produces (Ctrl+C: VK 'C', ssCtrl, u"\x03";
// Backspace: VK_BACK, u"\b"; the numeric pad's keys, VK_NUMPAD0 to VK_DIVIDE, with the
// keypad flag).
void TaperTouche(Quorlin::TWinControl* AControle, uint16_t AVk, Quorlin::TShiftState AEtat,
                 const Quorlin::String& ATexte);
void TaperTexte(Quorlin::TWinControl* AControle, const Quorlin::String& ATexte);

enum class TGenreClic { Appui, Relache, Double };
// A button message at a client point of the control, with these keys held
// (Shift, Ctrl, Alt); the widget under the point receives it.
void Cliquer(Quorlin::TWinControl* AControle, Quorlin::TPoint APoint, Quorlin::TMouseButton ABouton,
             TGenreClic AGenre = TGenreClic::Appui, Quorlin::TShiftState ATouches = {});

// The mouse moved to a client point of the control, with these buttons held.
void Deplacer(Quorlin::TWinControl* AControle, Quorlin::TPoint APoint, Quorlin::TShiftState ABoutons = {});
// The wheel turned over a client point (120 a notch, positive away from the
// user), with these keys held.
void TournerMolette(Quorlin::TWinControl* AControle, Quorlin::TPoint APoint, int32_t ADelta,
                    Quorlin::TShiftState AEtat = {});

// The context menu asked for at a client point of the control: by the
// right button, or by the menu key with the pointer there.  The widget under
// the point receives the request.
void DemanderMenuContextuel(Quorlin::TWinControl* AControle, Quorlin::TPoint APoint, bool AClavier = false);

// An item of the popup menu on screen, as the user sees it.
struct TElementMenuMontre {
  std::string Libelle;  // "-" for a separator; its keyboard letter unmarked
  bool Actif = true;
  bool Coche = false;
  char Acces = 0;       // the keyboard letter ("&" before it), lower case; 0: none
};
// The popup menu on screen: true with its items and its top-left corner on
// the screen, false when none is shown.
bool MenuMontre(std::vector<TElementMenuMontre>& AElements, Quorlin::TPoint& AEcran);
// Chooses the item of the shown menu with that caption (as shown, or with
// its "&"); false when there is none.
bool ChoisirDansMenu(const std::string& ALibelle);
// Closes the popup menu on screen, if any.
void FermerMenu();
// The popup menu on screen painted into a bitmap of its size; an empty
// bitmap when none is shown.
std::unique_ptr<Quorlin::TBitmap> CapturerMenu();

// A window of the system shown for a test: a menu ("#32768") or the list of
// a combo box ("ComboLBox").  A press in it tells whether it arrived.
class TFenetreSysteme {
public:
  explicit TFenetreSysteme(const Quorlin::String& ANomClasse);
  ~TFenetreSysteme();
  TFenetreSysteme(const TFenetreSysteme&) = delete;
  TFenetreSysteme& operator=(const TFenetreSysteme&) = delete;
  // True when the press reached the window.
  bool Cliquer();

private:
  struct TEtat;
  TEtat* F;
};

// Another application takes the activation, then gives it back: what the
// application's windows see of a switch to another program.
void PasserAutreApplication();
// The same in two steps: another application active until RevenirApplication.
void PasserArrierePlan();
void RevenirApplication();

// Puts text on the clipboard.
void FixerPressePapiers(const Quorlin::String& ATexte);
// Puts a formatted text on the clipboard, as a word processor copies it:
// its HTML beside its plain text.
void FixerPressePapiersRiche(const Quorlin::String& ATexte, const std::string& AHtml);

} // namespace QuorlinTest
