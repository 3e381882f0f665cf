// The administration console's settings of the outbox base: where its
// archives go, where the previous release's single-file base lies, whether
// the base is empty, and its initialisation from an archive.  The changes
// need the session's right to configure the outbox base.
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct IServiceASConfigBEERoduruzivaVN : IInterface {
  QL_INTERFACE(IServiceASConfigBEERoduruzivaVN, IInterface, "{2644C114-5BBF-42E1-9154-41C881DB73B1}")
  virtual void SetEmplacementArchivesBEE(const String& AEmplacement) = 0;
  virtual String GetEmplacementArchivesBEE() = 0;
  virtual void SetEmplacementMonofichierPrecedent(const String& AEmplacement) = 0;
  virtual String GetEmplacementMonofichierPrecedent() = 0;
  virtual bool LaBEEEstVide() = 0;
  virtual void InitialiserBEE(const String& AChemin) = 0;
};
QL_SERVICE_INVOCABLE(IServiceASConfigBEERoduruzivaVN, (SetEmplacementArchivesBEE, AEmplacement),
                     (GetEmplacementArchivesBEE), (SetEmplacementMonofichierPrecedent, AEmplacement),
                     (GetEmplacementMonofichierPrecedent), (LaBEEEstVide), (InitialiserBEE, AChemin))

// What the service asks of the outbox base's configuration: the archive
// folder.
struct IConfigurationArchivesBEE : IInterface {
  QL_INTERFACE(IConfigurationArchivesBEE, IInterface, "{7D3E5A21-4C8B-4E0F-9A16-2B5C8E3F0D47}")
  virtual void SetCheminSauvegardesNetBase(const String& AChemin) = 0;
  virtual String GetCheminSauvegardesNetBase() = 0;
};

// What the service asks of the outbox base's manager.
struct IAdministrationBaseBEE : IInterface {
  QL_INTERFACE(IAdministrationBaseBEE, IInterface, "{B1F4C7D9-2E6A-4B83-95D0-6C1A8F2E7B34}")
  virtual void SetCheminMonofichierPrecedent(const String& AChemin) = 0;
  virtual String GetCheminMonofichierPrecedent() = 0;
  virtual bool LaBEEEstVide() = 0;
  // Closes the base, deletes its store and opens the archive AChemin.
  virtual void InitialiserBEE(const String& AChemin) = 0;
};

class TServiceASConfigBEERoduruzivaVN
    : public TImplemente<TServiceInvocableAvecSession, IServiceASConfigBEERoduruzivaVN> {
  QL_CLASSE(TServiceASConfigBEERoduruzivaVN, TServiceInvocableAvecSession)
public:
  TServiceASConfigBEERoduruzivaVN(TListeProxiesServicesInvocables* AListeProxies,
                                  IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                  IConfigurationArchivesBEE* AConfiguration, IAdministrationBaseBEE* AGestion);

  // The three that change something ask for the right; the readers do not.
  void SetEmplacementArchivesBEE(const String& AEmplacement) override;
  String GetEmplacementArchivesBEE() override;
  void SetEmplacementMonofichierPrecedent(const String& AEmplacement) override;
  String GetEmplacementMonofichierPrecedent() override;
  bool LaBEEEstVide() override;
  void InitialiserBEE(const String& AChemin) override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitConfiguration();

  TRef<IConfigurationArchivesBEE> FConfiguration;
  TRef<IAdministrationBaseBEE> FGestion;
};

} // namespace Quorlin
