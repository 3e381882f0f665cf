// The disconnection watch: a service that keeps state per remote client asks
// it to watch an interlocutor for that client; when the client's image
// disappears from the interlocutor (its process went away) the watch tells
// its subscribers, who drop the client's state and stop the watch.
#pragma once

#include "communication/AbonneInterlocuteurBase.h"
#include "serialisation/InvocateurMultiple.h"

#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAbonneDeconnexions : IInterface {
  QL_INTERFACE(IAbonneDeconnexions, IInterface, "{116812E6-6801-4EFB-9877-9D00C3BC14E9}")
  // The client AIdInterlocuteur, watched on AInterlocuteur, is gone.
  virtual void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneDeconnexions, (SurSuppressionIdentifiantImageClient, AIdInterlocuteur, AInterlocuteur))

struct IJournalGestionDeconnexions : IInterface {
  QL_INTERFACE(IJournalGestionDeconnexions, IInterface, "{53EE188D-C1E4-47C3-81CB-8C2ACD1D4821}")
  virtual void JournaliserDemarrerSurveillance(bool ACoteServeur, const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                               const String& AInfo) = 0;
  virtual void JournaliserArreterSurveillance(bool ACoteServeur, const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                              const String& AInfo) = 0;
  virtual void JournaliserSuppressionIdentifiantImage(const TGUID& AId) = 0;
  virtual void JournaliserNotification(const TGUID& AIdInterlocuteur) = 0;
};

struct IGestionDeconnexions : IInterface {
  QL_INTERFACE(IGestionDeconnexions, IInterface, "{8F10641A-F5DF-46BA-BAC2-35453C1256CB}")
  // One watch more of client AIdSource on AInterlocuteur (a client may be
  // watched several times: as many ArreterSurveillance end it).
  virtual void DemarrerSurveillance(const TGUID& AIdSource, IInterlocuteur* AInterlocuteur, const String& AInfo) = 0;
  virtual void ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur, const String& AInfo) = 0;
  virtual TRef<IInvocateurMultiple<IAbonneDeconnexions>> GetAbonnes() = 0;
  // Ends every watch.
  virtual void Liberer() = 0;
};

// The clients watched on one interlocutor, in the order the watches started.
struct TypeInfosSurveillance {
  TRef<IInterlocuteur> Interlocuteur;
  std::vector<TGUID> ListeIdsInterlocuteursSource;
};

class TGestionDeconnexions : public TImplemente<TObjetInterfacable, IGestionDeconnexions> {
  QL_CLASSE(TGestionDeconnexions, TObjetInterfacable)
public:
  // Subscribed to the watched interlocutors; its owner frees it.
  class TAbonneInterlocuteurs : public TAbonneInterlocuteurBase {
    QL_CLASSE(TAbonneInterlocuteurs, TAbonneInterlocuteurBase)
  public:
    // AJournal may be nil.
    TAbonneInterlocuteurs(IJournalGestionDeconnexions* AJournal, bool ACoteServeur,
                          IInvocateurMultiple<IAbonneDeconnexions>* AAbonnes);

    void DemarrerSurveillance(const TGUID& AIdSource, IInterlocuteur* AInterlocuteur, const String& AInfo);
    void ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur, const String& AInfo);
    // Unsubscribes from every watched interlocutor.
    void ArreterTout();
    const std::map<TGUID, TypeInfosSurveillance>& Surveillances() const { return FSurveillances; }

  protected:
    TRef<IJournalGestionDeconnexions> FJournal;
    bool FCoteServeur;
    TRef<IInvocateurMultiple<IAbonneDeconnexions>> FAbonnes;
    std::map<TGUID, TypeInfosSurveillance> FSurveillances;
  };

  class TAbonneInterlocuteurClient : public TAbonneInterlocuteurs {
    QL_CLASSE(TAbonneInterlocuteurClient, TAbonneInterlocuteurs)
  public:
    using TAbonneInterlocuteurs::TAbonneInterlocuteurs;
    // Each interlocutor that watches the client is reported once; the watch
    // stays until its subscribers stop it.
    void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override;
  };

  explicit TGestionDeconnexions(IJournalGestionDeconnexions* AJournal);
  ~TGestionDeconnexions() override;

  void DemarrerSurveillance(const TGUID& AIdSource, IInterlocuteur* AInterlocuteur, const String& AInfo) override;
  void ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur, const String& AInfo) override;
  TRef<IInvocateurMultiple<IAbonneDeconnexions>> GetAbonnes() override { return FAbonnes; }
  void Liberer() override;

  // Nil once freed.
  TAbonneInterlocuteurClient* AbonneClient() const { return FAbonneClient.get(); }

private:
  TRef<IJournalGestionDeconnexions> FJournal;
  TRef<IInvocateurMultiple<IAbonneDeconnexions>> FAbonnes;
  std::unique_ptr<TAbonneInterlocuteurClient, TLibereurObjet> FAbonneClient;
};

} // namespace Quorlin
