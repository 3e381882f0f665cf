#include "console/settings/DialoguesServeurAdministreRoduruzivaVN.h"

#include "console/settings/DialoguesIdentification.h"

namespace Quorlin {

bool TDialoguesServeurAdministreRoduruzivaVN::SaisirLogin(const String& ALoginPropose, String& ALogin,
                                                          String& AMotDePasse) {
  return SaisirIdentification(String(), String(), ALoginPropose, ALogin, AMotDePasse);
}

bool TDialoguesServeurAdministreRoduruzivaVN::SaisirNouvelUtilisateur(
    const String& ATitre, const String& AExplication, TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
    IInformationApplication* AInformationApplication, String& ANom, String& APrenom, String& ALogin,
    String& AMotDePasse) {
  return Quorlin::SaisirNouvelUtilisateur(ATitre, AExplication, AOptions, ATailleMin, AInformationApplication, ANom,
                                          APrenom, ALogin, AMotDePasse);
}

} // namespace Quorlin
