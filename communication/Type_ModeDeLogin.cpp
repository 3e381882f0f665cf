#include "communication/Type_ModeDeLogin.h"

namespace Quorlin {

String ModeDeLoginEnTexte(TypeModeDeLogin AMode) {
  switch (AMode) {
    case TypeModeDeLogin::ML_ModeAdministratif: return u"Administratif";
    case TypeModeDeLogin::ML_ModeEnseignant: return u"Enseignant";
    case TypeModeDeLogin::ML_DodOzezavod: return u"Vie Scolaire";
    default: return u"???";
  }
}

} // namespace Quorlin
