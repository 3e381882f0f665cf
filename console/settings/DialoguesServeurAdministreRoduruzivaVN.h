// The login and creation dialogs of this console, as the links to the
// controllers ask for them (console/core's
// TDialoguesServeurAdministreConsole hands them on): the texts come back as
// typed.  The labels are the console's own form; the options window is not
// given, so editing the options answers as cancelled.
#pragma once

#include "console/core/DialoguesServeurAdministre.h"
#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

class TDialoguesServeurAdministreRoduruzivaVN
    : public TImplemente<TObjetInterfacable, IDialoguesServeurAdministre> {
  QL_CLASSE(TDialoguesServeurAdministreRoduruzivaVN, TObjetInterfacable)
public:
  bool SaisirLogin(const String& ALoginPropose, String& ALogin, String& AMotDePasse) override;
  bool SaisirNouvelUtilisateur(const String& ATitre, const String& AExplication,
                               TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                               IInformationApplication* AInformationApplication, String& ANom, String& APrenom,
                               String& ALogin, String& AMotDePasse) override;
  bool SaisirLibelles(const String&, String&, String&) override { return false; }
  bool EditerOptions(const String&, const std::vector<TOptionsWrapper*>&, std::vector<String>&,
                     std::vector<String>&) override {
    return false;
  }
};

} // namespace Quorlin
