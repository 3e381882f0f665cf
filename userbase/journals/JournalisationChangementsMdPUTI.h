// The journalisation of account changes on the controller's user base: the
// users table carries the secrets, the deactivation, the functions and the
// double authentication; the known-connection-sources table the devices.
#pragma once

#include "userbase/BaseXiUTI.h"
#include "userbase/journals/JournalisationChangementsMdP.h"

namespace Quorlin {

class TJournalisationChangementsMdPUTI : public TJournalisationChangementsMdP {
  QL_CLASSE(TJournalisationChangementsMdPUTI, TJournalisationChangementsMdP)
public:
  // Registered in ABase's object registry under this class; ABase owns it.
  TJournalisationChangementsMdPUTI(TNetBase* ANetBase, TBaseXiUTI* ABase, IJournalChangementsMdP* AJournal);

  TBaseXiUTI* BaseUTI() const { return FBaseUTI; }

protected:
  bool LireAvantModification(uint32_t ANumero, const void* ANouveau,
                             TypeJSCModificationUtilisateur& AModification) override;
  bool LireSourceAvantModification(uint32_t ANumero, const void* ANouveau, TypeAffSourceConnexionConnue& AAvant,
                                   TypeAffSourceConnexionConnue& AApres) override;
  bool LireDoubleAuthAvantModification(uint32_t ANumero, const void* ANouveau,
                                       TypeGestionDoubleAuthentification& AAvant,
                                       TypeGestionDoubleAuthentification& AApres) override;
  TypeInfosUtilisateur InfosUtilisateur(uint8_t AGenreTable, uint32_t ANumero) override;
  bool LireSecretCree(uint32_t ANumero, TypeSecretAuthentification& ASecret) override;
  bool LireSourceCreee(uint32_t ANumero, TypeAffSourceConnexionConnue& ASource) override;
  // The double authentication of a new user is not journalled.
  bool LireDoubleAuthCreee(uint32_t, TypeGestionDoubleAuthentification&) override { return false; }
  // "administratif" for every kind.
  String TexteGenre(uint8_t AGenre) override;

private:
  // The device's kind and labels in clear (scrambled), without its system
  // identifier.
  TypeAffSourceConnexionConnue SourceAffichee(const TypeSourceConnexionConnue& ASource) const;

  TBaseXiUTI* FBaseUTI;
};

} // namespace Quorlin
