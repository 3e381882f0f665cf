// The console's own windows besides a given form: its forms and the other
// top-level windows it shows (menus, file dialogs), and their closing, so
// that an operation (locking the console, a deferred task) starts from the
// main window alone.  Windows of other programs are never listed or touched.
#pragma once

#include "platform/ihm/Control.h"

#include <vector>

namespace Quorlin {

class TCustomForm;

struct TypeInfosFenetre {
  HWND Handle = 0;
  // A form's class name; Qt's class for the other windows.
  String NomClasse;
  String Titre;
  // Nil for a window that is none of the console's forms.
  TCustomForm* CustomForm = nullptr;
};

// The open windows except AFiche (nil: none) and the main form.
std::vector<TypeInfosFenetre> ListerFenetres(TCustomForm* AFiche);
// Closes them (menus at once; modal forms, dialogs, once their own loops
// see it): True when there was at least one.
bool FermerFenetres(TCustomForm* AFiche);
// FermerFenetres, then the in-place input in progress abandoned; True when
// either found something.
bool FermerFenetresEtSortirSaisie(TCustomForm* AFiche);
// Another window than AFiche is open, or an in-place input is in progress:
// nothing is closed nor abandoned.
bool FenetresOuSaisieEnCours(TCustomForm* AFiche);

} // namespace Quorlin
