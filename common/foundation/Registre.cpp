#include "common/foundation/Registre.h"

#include "common/foundation/RucheParametres.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

namespace {

String RegistreEntreGuillemets(const String& ATexte) { return u"\"" + ATexte + u"\""; }

bool RegistreNomAccepte(const String& ANom) { return ANom.size() <= TRegistre::TailleMaxNom; }

} // namespace

void TRegistre::ClearError() {
  fWasError = false;
  fErrorMessage.clear();
}

void TRegistre::SetError(const String& AMessage) {
  fWasError = true;
  fErrorMessage = AMessage;
}

String TRegistre::Lire(bool AMachine, const String& APath, const String& AKey) {
  ClearError();
  TRef<IRucheParametres> ruche = RucheParametres(AMachine ? TypeRucheParametres::rpMachine
                                                          : TypeRucheParametres::rpUtilisateur);
  String valeur;
  bool lu = false;
  try {
    if (RegistreNomAccepte(APath) && RegistreNomAccepte(AKey)) lu = ruche->LireChaine(APath, AKey, valeur);
  } catch (const Exception&) {
    lu = false;
  }
  if (!lu && (!RegistreNomAccepte(APath) || ruche->NomsValeurs(APath).empty())) {
    SetError(u"OpenKey failed for path " + RegistreEntreGuillemets(APath));
    return {};
  }
  if (!lu || valeur.size() * sizeof(char16_t) > TailleMaxValeur) {
    SetError(u"Key " + RegistreEntreGuillemets(AKey) + u" not found in path " + RegistreEntreGuillemets(APath));
    return {};
  }
  // A stored text ends at its first NUL, as it was read.
  const size_t nul = valeur.find(u'\0');
  if (nul != String::npos) valeur.resize(nul);
  return valeur;
}

String TRegistre::LireClef(const String& APath, const String& AKey) { return Lire(true, APath, AKey); }

String TRegistre::LireUserClef(const String& APath, const String& AKey) { return Lire(false, APath, AKey); }

void TRegistre::EcrireUserClef(const String& APath, const String& AKey, const String& AValue) {
  ClearError();
  if (!RegistreNomAccepte(APath)) {
    SetError(u"CreateKey failed for path " + RegistreEntreGuillemets(APath));
    return;
  }
  try {
    if (!RegistreNomAccepte(AKey)) throw Exception(u"name too long");
    RucheParametres(TypeRucheParametres::rpUtilisateur)->EcrireChaine(APath, AKey, AValue);
  } catch (const Exception&) {
    SetError(u"RegSetValueEx failed for path " + RegistreEntreGuillemets(APath) + u" key " +
             RegistreEntreGuillemets(AKey));
  }
}

} // namespace Quorlin
