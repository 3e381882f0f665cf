// The dialogs the links to controllers open, which other parts of the
// console build: the administrator's login, the first super
// administrator's creation, the server's labels and the options window.
// The console registers them in the application's dictionary; without them
// every dialog answers as cancelled.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IInformationApplication;
class TOptionsWrapper;

struct IDialoguesServeurAdministre : IInterface {
  QL_INTERFACE(IDialoguesServeurAdministre, IInterface, "{0F6B3A9E-52C1-4D7B-8E24-9A6C1D3B7F05}")
  // False when cancelled.
  virtual bool SaisirLogin(const String& ALoginPropose, String& ALogin, String& AMotDePasse) = 0;
  virtual bool SaisirNouvelUtilisateur(const String& ATitre, const String& AExplication,
                                       TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                       IInformationApplication* AInformationApplication, String& ANom,
                                       String& APrenom, String& ALogin, String& AMotDePasse) = 0;
  virtual bool SaisirLibelles(const String& ATitre, String& ANom, String& ADescriptif) = 0;
  // True when validated, with the names of the options to save and of the
  // option files to delete.
  virtual bool EditerOptions(const String& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                             std::vector<String>& AOptionsASauvegarder, std::vector<String>& AFichiersASupprimer) = 0;
};

// The registered dialogs; nil when none.
TRef<IDialoguesServeurAdministre> DialoguesServeurAdministre();

} // namespace Quorlin
