// How many instances of a program run at once on the machine ("Global") or
// for the user ("Local"), and the wake-up a refused instance sends to the
// running one.  Each instance slot is a lock file held with flock: the system
// releases it when the process ends, so a crashed instance never blocks a
// restart.  Beside each lock, its holder listens on a datagram socket.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <sys/types.h>

namespace Quorlin {

QL_RESSOURCE(GestionInstancesApplication, RS_LancementUnique,
             u"Cette application ne peut être lancée qu'une seule fois sur ce poste.")
QL_RESSOURCE(GestionInstancesApplication, RS_LancementMultiple_D,
             u"Cette application ne peut être lancée que %d fois sur ce poste.")
QL_RESSOURCE(GestionInstancesApplication, RS_DossierVerrousNonSur_S,
             u"Le dossier des instances n'est pas sûr (%s)")

// Names the folder of the machine-wide slots in place of /run/lock/quorlin,
// for tests that start the program beside a running one: it must be the
// caller's own.
inline constexpr char KVariableDossierVerrous[] = "QUORLIN_DOSSIER_VERROUS";

struct IGestionInstancesApplication : IInterface {
  QL_INTERFACE(IGestionInstancesApplication, IInterface, "{F8D63F24-72CB-4558-9E87-E9A09D0FEA02}")
  // "Global\<title><version><country><suffix>" (or "Local\…").
  virtual String GetNomInstance() = 0;
  // The identifier of the wake-up message of this instance name.
  virtual uint32_t GetMessageInstance() = 0;
  // Takes and keeps the first free slot among 1 to ANombreAutorise.
  virtual bool PrendreInstance(int32_t ANombreAutorise) = 0;
  // PrendreInstance; when no slot is free, false with the message to show,
  // and the running instances woken when asked.
  virtual bool VerifierLancement(int32_t ANombreAutorise, String& AMessage, bool ASignalerInstanceLancee) = 0;
  // True when one of the slots is held elsewhere; takes none.
  virtual bool InstanceDejaLancee(int32_t ANombreAutorise) = 0;
};

class TGestionInstancesApplication : public TImplemente<TObjetInterfacable, IGestionInstancesApplication> {
  QL_CLASSE(TGestionInstancesApplication, TObjetInterfacable)
public:
  // ANombreComposantsVersion: how many numbers of the version name the
  // instance (the controller: 1, the major version alone).
  TGestionInstancesApplication(IInformationApplication* AInformationApplication, bool AGlobal,
                               int32_t ANombreComposantsVersion, const String& ASuffixe);
  ~TGestionInstancesApplication() override;

  String GetNomInstance() override { return FNomInstance; }
  uint32_t GetMessageInstance() override { return FMessage; }
  bool PrendreInstance(int32_t ANombreAutorise) override;
  bool VerifierLancement(int32_t ANombreAutorise, String& AMessage, bool ASignalerInstanceLancee) override;
  bool InstanceDejaLancee(int32_t ANombreAutorise) override;

  // The pid written in slot ASlot's lock by its holder; 0 when none can be
  // read (no slot, or a holder that could not write it).
  pid_t PidDetenteur(int32_t ASlot) const;
  // The lock file of the first slot, empty when the folder is refused.
  String FichierSlotPremier() const;
  // The lock file of the slot held, empty when none.
  const String& FichierVerrouPris() const { return FFichierVerrou; }
  // The holder's socket, for its event loop (-1 without a slot or a socket).
  int DescripteurSignal() const { return FSocket; }
  // One wake-up received, without waiting: the session of the sender.
  bool LireSignal(uint32_t& ASession);
  // Why the last PrendreInstance found no slot when its folder was refused
  // (the message to show); empty when the slots were only taken.
  const String& CauseRefus() const { return FCauseRefus; }

  // The folder of the machine-wide locks: /run/lock/quorlin, which must be a
  // folder of root's that nobody else may write to; otherwise no slot is
  // ever obtained there.  Tests point it elsewhere, in this process or
  // through KVariableDossierVerrous, to a folder that must then be the
  // caller's own (empty: the default).
  static void DefinirDossierVerrousGlobal(const String& ADossier);

private:
  // The lock folder of the namespace, created when missing; empty when it is
  // not safe to use (ACause: why).
  String DossierVerrous(String& ACause) const;
  String FichierSlot(const String& ADossier, int32_t ASlot) const;
  // The descriptor of the slot's lock, -1 when it is held elsewhere.
  int PrendreSlot(const String& ADossier, int32_t ASlot) const;
  void Ecouter();

  bool FGlobal;
  String FNomFichier;  // the instance name as a file name
  String FNomInstance;
  uint32_t FMessage = 0;
  int FVerrou = -1;
  String FFichierVerrou;
  int FSocket = -1;
  String FFichierSocket;
  String FCauseRefus;
};

} // namespace Quorlin
