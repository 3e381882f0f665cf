// The journal of the calls a process executes for its peers, and the
// exceptions they raise.  The administration's debugging switch turns it on.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

#include <exception>
#include <memory>

namespace Quorlin {

class TTraceurAsync;

struct IJournalInvocationsServices : IInterface {
  QL_INTERFACE(IJournalInvocationsServices, IInterface, "{7812A69C-CBA2-4EAC-B44F-EE8B3F307E04}")
  virtual void JournaliserInvocation(const String& ANomService, const String& ANomMethode) = 0;
  virtual void JournaliserException(const std::exception& AException, const TGUID& AGuidService,
                                    int32_t AIndiceMethode, int32_t AAutorisations) = 0;
  virtual void JournaliserInformation(const String& ATexte) = 0;
};

// Class name of any caught exception, as the journals show it.
String NomClasseException(const std::exception& AException);

// One line per call or exception, written by an asynchronous tracer that the
// journal owns.
class TJournalInvocationsServices : public TImplemente<TObjetInterfacable, IJournalInvocationsServices> {
  QL_CLASSE(TJournalInvocationsServices, TObjetInterfacable)
public:
  // Daily files kept in the journal's folder.
  static constexpr int32_t NbFichiersConserves = 30;
  // Folder of the journal under the application's data folder.
  static constexpr const char16_t* SousDossier = u"Journaux/InvocationsServicesApp/";

  // Writes into ANomDossier (created when missing).
  explicit TJournalInvocationsServices(const String& ANomDossier);
  ~TJournalInvocationsServices() override;

  void JournaliserInvocation(const String& ANomService, const String& ANomMethode) override;
  void JournaliserException(const std::exception& AException, const TGUID& AGuidService, int32_t AIndiceMethode,
                            int32_t AAutorisations) override;
  void JournaliserInformation(const String& ATexte) override;

  // The texts of the lines, without the tracer's time stamp.
  static String LigneInvocation(const String& ANomService, const String& ANomMethode);
  static String LigneException(const std::exception& AException, const TGUID& AGuidService, int32_t AIndiceMethode,
                               int32_t AAutorisations);
  static String LigneInformation(const String& ATexte);

private:
  std::unique_ptr<TTraceurAsync, TLibereurObjet> FTraceur;
};

} // namespace Quorlin
