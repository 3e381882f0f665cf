// The application's own top-level windows that are not windows of its
// controls: the menus shown, the file dialogs, any other window Qt made for
// it.  Windows of other programs are never listed nor touched.
#pragma once

#include "platform/ihm/Control.h"

#include <vector>

namespace Quorlin {

// A line of a menu shown, or a label or button of a dialog: its text
// (accelerator marks kept) and where it stands on the screen; separators
// have no text.
struct TElementFenetreHaute {
  String Texte;
  TRect Bornes;
  bool Actif = false;
  bool Separateur = false;
};

struct TFenetreHaute {
  HWND Handle = 0;
  // Qt's class of the window ("QMenu", "QFileDialog"…).
  String NomClasse;
  String Titre;
  bool Menu = false;
  // Where the window stands on the screen.
  TRect Bornes;
  // A menu's lines, top to bottom; a dialog's labels and buttons.
  std::vector<TElementFenetreHaute> Elements;
};

// The visible ones, the most recently shown last.
std::vector<TFenetreHaute> FenetresHautesVisibles();
// A menu closes, a dialog is cancelled, another window asked to close;
// nothing for a handle that is no longer such a window.  Menus and dialogs
// end asynchronously, as their own loops see it.
void FermerFenetreHaute(HWND AFenetre);
// Closes every menu shown.
void FermerMenus();
// The mouse and the keyboard taken by a window are let go.
void LibererCaptures();

} // namespace Quorlin
