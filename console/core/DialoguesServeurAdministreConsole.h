// The dialogs the console gives the links to its controllers: the server's
// labels in their own form; the others are asked of the dialogs given
// (those built elsewhere), cancelled without them.
#pragma once

#include "console/core/DialoguesServeurAdministre.h"
#include "foundation/ObjetInterfacable.h"

#include <functional>

namespace Quorlin {

class TDialoguesServeurAdministreConsole : public TImplemente<TObjetInterfacable, IDialoguesServeurAdministre> {
  QL_CLASSE(TDialoguesServeurAdministreConsole, TObjetInterfacable)
public:
  // Without AAutres, those the program defined (none: cancelled).
  explicit TDialoguesServeurAdministreConsole(IDialoguesServeurAdministre* AAutres = nullptr);

  bool SaisirLogin(const String& ALoginPropose, String& ALogin, String& AMotDePasse) override;
  bool SaisirNouvelUtilisateur(const String& ATitre, const String& AExplication,
                               TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                               IInformationApplication* AInformationApplication, String& ANom, String& APrenom,
                               String& ALogin, String& AMotDePasse) override;
  // The labels' form, centred on the main form.
  bool SaisirLibelles(const String& ATitre, String& ANom, String& ADescriptif) override;
  bool EditerOptions(const String& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                     std::vector<String>& AOptionsASauvegarder, std::vector<String>& AFichiersASupprimer) override;

private:
  TRef<IDialoguesServeurAdministre> FAutres;
};

// The program's maker of the login, creation and options dialogs, asked by
// each console dialogs made without their own; an empty one gives none.
void DefinirDialoguesServeurAdministreAutres(std::function<TRef<IDialoguesServeurAdministre>()> AFabrique);
bool EstDefiniDialoguesServeurAdministreAutres();

} // namespace Quorlin
