// The annex data that bind a service call to a persisted base: the call
// runs inside a transaction of the base's tables, read-only when the
// caller's copy of the base forbids modifications, and the base is flushed
// after it.  Calls may be refused while the server or a client holds the
// exclusive use, or while the caller is connected for consultation only.
//
// The server builds the annex with its base; the object travels to the
// clients, where reading it binds it to the client's copy of the base
// through the serialisation context ("NetBase", "BaseXi").
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "serialisation/DonneesAnnexes.h"

namespace Quorlin {

class TBaseXi;
class TNetBase;
struct ITransactionBase;

QL_RESSOURCE(GestionDonneesAnnexesNetBase, RS_InterditModeExclusifClient, u"Opération interdite en mode usage exclusif.")
QL_RESSOURCE(GestionDonneesAnnexesNetBase, RS_InterditModeExclusifServeur,
             u"Opération interdite lorsque le serveur est en mode usage exclusif.")
QL_RESSOURCE(GestionDonneesAnnexesNetBase, RS_InterditModeConsultation, u"Opération interdite en mode consultation.")

// Bits of a call's options, as the annex data read them.
inline constexpr int32_t AutorisationSansDonneesAnnexesBase = 0x10;         // no annex processing at all
inline constexpr int32_t AutorisationPendantModeExclusifServeur = 0x80;     // allowed in the server's exclusive use
inline constexpr int32_t AutorisationSansControleModeExclusif = 0x100;      // no exclusive-use check, no session
inline constexpr int32_t AutorisationPendantModeExclusifClient = 0x200;     // allowed in this client's exclusive use
inline constexpr int32_t AutorisationEnConsultation = 0x10000;              // allowed to a consultation connection
inline constexpr int32_t AutorisationSansAuthentification = 0x20000;        // the session need not be authenticated
inline constexpr int32_t AutorisationSansTransactionBase = 0x100000;        // no read-only flag, no transaction
inline constexpr int32_t AutorisationSansSession = 0x800000;                // no session processing

// The exclusive-use state of the server, registered in a base's extension
// dictionary by the programs that offer it.
struct IConsultationEtatModeExclusif : IInterface {
  QL_INTERFACE(IConsultationEtatModeExclusif, IInterface, "{19A0488E-871A-4A51-95C1-8135CB9E4BCD}")
  // An exclusive use in force concerns this call.
  virtual bool ModeExclusifConcerneAppel(IFormatter* AFormateur, int32_t AAutorisations) = 0;
  // The exclusive use in force is this client's own.
  virtual bool GetModeExclusifClient() = 0;
};

class TGestionDonneesAnnexesNetBase : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionDonneesAnnexesNetBase, TObjetSerialisable)
public:
  // Empty: what reading binds (always freed on its last release).
  TGestionDonneesAnnexesNetBase();
  // Without a current-session provider, neither the exclusive use nor the
  // consultation is checked.
  TGestionDonneesAnnexesNetBase(TNetBase* ANetBase, IAccesseurLectureSessionCourante* ASessionCourante);

  // The calling side: checks, then whether the caller's copy forbids
  // modifications.
  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  // The called side: the transaction around the call, or nil.
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;

  // Whether the exclusive use is watched.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TNetBase* NetBase() const { return FNetBase; }
  TBaseXi* BaseXi() const { return FBaseXi; }
  bool AvecControles(int32_t AAutorisations) const;
  // "Opération interdite en mode consultation." for a consultation
  // connection.
  void VerifierConsultation();

private:
  TNetBase* FNetBase = nullptr;  // not owned
  TRef<IAccesseurLectureSessionCourante> FSessionCourante;
  TBaseXi* FBaseXi = nullptr;  // not owned
  TRef<IConsultationEtatModeExclusif> FModeExclusif;
};

// One call: begun before its execution, ended after it.
class TTransactionBackendServicesNetBase : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendServicesNetBase, TObjetInterfacable)
public:
  TTransactionBackendServicesNetBase(TGestionDonneesAnnexesNetBase* AGestion, bool ALectureSeule, int32_t AAutorisations,
                                     bool AAvecControle);
  ~TTransactionBackendServicesNetBase() override;

  void Debuter(IJournalInvocationsServices* AJournal) override;
  // Validated only for a success that may modify; the base is flushed in
  // every case.
  void Terminer(bool ASucces) override;

private:
  TRef<IGestionDonneesAnnexes> FGestion;  // keeps the annex alive
  TGestionDonneesAnnexesNetBase* FGestionNetBase;
  bool FLectureSeule;
  int32_t FAutorisations;
  bool FAvecControle;
  TRef<ITransactionBase> FTransaction;
};

} // namespace Quorlin
