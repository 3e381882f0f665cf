// Lets an administration console read and change the controller's option
// records while it runs: one XML document carries every group's values.
#pragma once

#include "application/OptionsWrapper.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(OptionsDynamiques, RS_DocumentOptionsTropVolumineux, u"Document d'options trop volumineux")

// Documents larger than this (in UTF-8) are refused before parsing.
inline constexpr size_t KTailleMaxDocumentOptionsDynamiques = 1024 * 1024;

struct IServiceASOptionsDynamiquesServeur : IInterface {
  QL_INTERFACE(IServiceASOptionsDynamiquesServeur, IInterface, "{D2717159-AA7F-4608-873E-FE5CB836054A}")
  // <root><optionsdyn nom="group">current values</optionsdyn>…</root>
  virtual String GetOptionsDynamiques() = 0;
  // Applies the groups found at once; a group to save gets its options file
  // written, otherwise a group to reset has it deleted.
  virtual void SetOptionsDynamiques(const String& ADocument, const std::vector<String>& AGroupesASauver,
                                    const std::vector<String>& AGroupesAReinitialiser) = 0;
};
QL_SERVICE_INVOCABLE(IServiceASOptionsDynamiquesServeur, (GetOptionsDynamiques),
                     (SetOptionsDynamiques, ADocument, AGroupesASauver, AGroupesAReinitialiser))

class TServiceASOptionsDynamiquesServeur
    : public TImplemente<TObjetInterfacable, IServiceASOptionsDynamiquesServeur> {
  QL_CLASSE(TServiceASOptionsDynamiquesServeur, TObjetInterfacable)
public:
  // ASession: the administration client's; only a super-administrator or the
  // application itself may call.  The service owns the wrappers; none given
  // takes the common, Internet files and library options.
  explicit TServiceASOptionsDynamiquesServeur(ISessionUtilisateur* ASession,
                                              std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers = {});
  ~TServiceASOptionsDynamiquesServeur() override;

  String GetOptionsDynamiques() override;
  void SetOptionsDynamiques(const String& ADocument, const std::vector<String>& AGroupesASauver,
                            const std::vector<String>& AGroupesAReinitialiser) override;

private:
  void VerifierDroits();

  TRef<ISessionUtilisateur> FSession;
  std::vector<std::unique_ptr<TOptionsWrapper>> FWrappers;
};

} // namespace Quorlin
