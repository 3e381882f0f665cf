/*
 * Splits the dialogs in two: the labels are edited in the console's own form, while login, user
 * creation and options are passed on to another set of dialogs. That set is either given at
 * construction or made by a factory registered for the whole program.
 */
#include "console/core/DialoguesServeurAdministreConsole.h"

#include "console/core/FicheSaisieLibellesServeurAdministre.h"

namespace Quorlin {

namespace {

// The static is built on first use, so a factory can be registered even during the start-up of
// other statics.
std::function<TRef<IDialoguesServeurAdministre>()>& FabriqueDialoguesAutres() {
  static std::function<TRef<IDialoguesServeurAdministre>()> fabrique;
  return fabrique;
}

} // namespace

// Replaces the previous factory. Console dialogs that already exist keep the set they obtained
// when they were made.
void DefinirDialoguesServeurAdministreAutres(std::function<TRef<IDialoguesServeurAdministre>()> AFabrique) {
  FabriqueDialoguesAutres() = std::move(AFabrique);
}

bool EstDefiniDialoguesServeurAdministreAutres() { return bool(FabriqueDialoguesAutres()); }

TDialoguesServeurAdministreConsole::TDialoguesServeurAdministreConsole(IDialoguesServeurAdministre* AAutres)
    : FAutres(AAutres) {
  // Dialogs passed in win over the factory, which may itself return none.
  if (!FAutres && FabriqueDialoguesAutres()) FAutres = FabriqueDialoguesAutres()();
}

bool TDialoguesServeurAdministreConsole::SaisirLogin(const String& ALoginPropose, String& ALogin,
                                                     String& AMotDePasse) {
  // Without the other dialogs the test stops at FAutres: the answer is false and the output
  // strings are left as they were.
  return FAutres && FAutres->SaisirLogin(ALoginPropose, ALogin, AMotDePasse);
}

bool TDialoguesServeurAdministreConsole::SaisirNouvelUtilisateur(
    const String& ATitre, const String& AExplication, TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
    IInformationApplication* AInformationApplication, String& ANom, String& APrenom, String& ALogin,
    String& AMotDePasse) {
  return FAutres && FAutres->SaisirNouvelUtilisateur(ATitre, AExplication, AOptions, ATailleMin,
                                                     AInformationApplication, ANom, APrenom, ALogin, AMotDePasse);
}

bool TDialoguesServeurAdministreConsole::SaisirLibelles(const String&, String& ANom, String& ADescriptif) {
  // The form has the same title of its own.
  return TFicheSaisieLibellesServeurAdministre::Executer(ANom, ADescriptif);
}

bool TDialoguesServeurAdministreConsole::EditerOptions(const String& ATitre,
                                                       const std::vector<TOptionsWrapper*>& AWrappers,
                                                       std::vector<String>& AOptionsASauvegarder,
                                                       std::vector<String>& AFichiersASupprimer) {
  return FAutres && FAutres->EditerOptions(ATitre, AWrappers, AOptionsASauvegarder, AFichiersASupprimer);
}

} // namespace Quorlin
