// The journal side of a persisted base: a command becomes the bytes of one
// "CMD" record, and streams of records received from the server are played
// back into the base, buffered while updates are locked, while another
// stream plays, or while a local transaction is open.
#pragma once

#include "database/commands/CommandeModification.h"
#include "serialisation/InvocateurMultiple.h"

#include <memory>

namespace Quorlin {

class TBinaryFormatter;
class TBytesStream;
class TNetFormatter;
struct IContexteSerialisation;
struct IListeNetFormatterClass;
struct INetBaseTrans;

// Told around the play of each received stream.  AEstEmetteur: the stream
// results from a request of this process.
struct IAbonneExecutionCommandesSurClient : IInterface {
  QL_INTERFACE(IAbonneExecutionCommandesSurClient, IInterface, "{B38C1CAD-FBC3-4393-B243-D9046B2B2EE1}")
  virtual void SurAvantExecutionCommandes(bool AEstEmetteur) = 0;
  // Also when playing failed.
  virtual void SurApresExecutionCommandes(bool AEstEmetteur) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneExecutionCommandesSurClient, (SurAvantExecutionCommandes, AEstEmetteur),
                     (SurApresExecutionCommandes, AEstEmetteur))

// Stores a committed batch.
struct IEcrivainDirectCommandesModifications : IInterface {
  QL_INTERFACE(IEcrivainDirectCommandesModifications, IInterface, "{5C12FF20-A786-4B67-9AF5-ECB627732248}")
  virtual void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) = 0;
};

class TLectureEcritureCommandesModifications {
public:
  TLectureEcritureCommandesModifications(IListeNetFormatterClass* AListeNetFormatterClass,
                                         IContexteSerialisation* AContexteSerialisation);
  ~TLectureEcritureCommandesModifications();
  TLectureEcritureCommandesModifications(const TLectureEcritureCommandesModifications&) = delete;
  TLectureEcritureCommandesModifications& operator=(const TLectureEcritureCommandesModifications&) = delete;

  // Failures surface as EExceptionEcritureCommande.
  TypeCommandeSerialisee SerialiserCommande(TCommandeModification* ACommande);

  void VerrouillerMAJ() { FMajVerrouillee = true; }
  // Plays what arrived meanwhile, without its notification commands.
  void DeverrouillerMAJ(TGestionnaireInvocateursMultiples* AGestionnaireEvenement);
  // One received stream.  An error while playing it, other than an open
  // transaction, raises EExceptionArretClientNecessaire.
  void LireCommandes(const TBytes& AFlux, TGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                     bool AEstEmetteur);
  // What transactions kept back, then the buffered streams.
  void ExecuterCommandesNonTraiteesCarTransaction(TGestionnaireInvocateursMultiples* AGestionnaireEvenement);

  bool MajVerrouillee() const { return FMajVerrouillee; }
  size_t NbFluxEnAttente() const { return FBufferCommandes.size() + FBufferCommandesNonJoueesCarTransaction.size(); }

private:
  void JouerFlux(const TBytes& AFlux, TGestionnaireInvocateursMultiples* AGestionnaireEvenement, bool AEstEmetteur,
                 bool ASansNotifications);
  void JouerBuffer(std::vector<TBytes>& ABuffer, TGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                   bool ASansNotifications);

  TRef<IListeNetFormatterClass> FListeNetFormatterClass;
  TRef<IContexteSerialisation> FContexteSerialisation;
  std::unique_ptr<TBytesStream> FStreamTravail;
  TBinaryFormatter* FFormatter = nullptr;     // owned
  TNetFormatter* FNetFormatter = nullptr;     // owned
  bool FMajVerrouillee = false;
  std::vector<TBytes> FBufferCommandes;
  std::vector<TBytes> FBufferCommandesNonJoueesCarTransaction;
};

// The user base of the server saves itself whole instead of appending the
// records of a batch.
class TEcrivainDirectCommandesModificationsNetBaseEntiere
    : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
  QL_CLASSE(TEcrivainDirectCommandesModificationsNetBaseEntiere, TObjetInterfacable)
public:
  explicit TEcrivainDirectCommandesModificationsNetBaseEntiere(INetBaseTrans* ABase) : FBase(ABase) {}
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override;

private:
  INetBaseTrans* FBase;  // the base owns the writer
};

// Appends the records of a batch meant for the file after the base's data
// blocks.
class TEcrivainDirectCommandesModificationsAjout
    : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
  QL_CLASSE(TEcrivainDirectCommandesModificationsAjout, TObjetInterfacable)
public:
  explicit TEcrivainDirectCommandesModificationsAjout(INetBaseTrans* ABase) : FBase(ABase) {}
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override;

private:
  INetBaseTrans* FBase;
};

} // namespace Quorlin
