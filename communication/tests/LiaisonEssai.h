// Test stand-ins for a transport: a link joins the main interlocutors of two
// "processes" of one test through a channel at each end.  Every message is
// moved as bytes and delivered later, when the link is pumped (as a real
// channel delivers from its service's turn); the wait of the tests pumps the
// links and runs the idle-time services while a call waits.
#pragma once

#include "communication/Interlocuteur.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "foundation/AttenteBloquante.h"

#include <deque>
#include <functional>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

// The tick clock of the tests.
struct THorlogeEssai {
  static inline int64_t Maintenant = 1000000;
  static int64_t Lire() { return Maintenant; }
};

class TLiaisonEssai;

// What went out through a channel.
struct TypeEnvoiEssai {
  TGUID IdSource;
  TGUID IdCible;
  int32_t IdRequete;
  int32_t Autorisations;
  TBytes Donnees;
};

// One end of a link.
class TCanalEssai : public TImplemente<TObjetInterfacable, IIntermediaireCommunication> {
  QL_CLASSE(TCanalEssai, TObjetInterfacable)
public:
  TCanalEssai(TLiaisonEssai* ALiaison, int ACote, const String& ANom);

  TRef<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  // Refused once the channel is closed, as a real channel does.
  void TransmettreMessage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                          int32_t AAutorisations, const TBytes& ADonnees) override;
  void DefinirCleChiffrement(const TBytes& ACle) override { Cle = ACle; }
  void FermerCanalIntermediaire() override { FermetureDemandee = true; }

  std::vector<TypeEnvoiEssai> Envois;
  TBytes Cle;
  bool FermetureDemandee = false;

private:
  friend class TLiaisonEssai;
  TLiaisonEssai* FLiaison;  // the link owns its channels
  int FCote;
  TRef<IRefJsonObject> FInfoProtection;
};

class TLiaisonEssai {
public:
  TLiaisonEssai(TInterlocuteur* A, TInterlocuteur* B);
  ~TLiaisonEssai();
  TLiaisonEssai(const TLiaisonEssai&) = delete;
  TLiaisonEssai& operator=(const TLiaisonEssai&) = delete;

  // Both sides declare their tables, then everything is delivered.
  void Ouvrir();
  // Both ends close: each side drops the routes through its channel.
  void Fermer();
  // Delivers what is queued now; true when something was delivered.
  bool Pomper();
  void PomperTout();

  TCanalEssai* Canal(int ACote) const { return FCanaux[ACote].Get(); }
  // Messages for a side stay queued while it is held.
  bool Retenu[2] = {false, false};
  // Exceptions raised to a channel by its interlocutor.
  std::vector<String> Erreurs;

private:
  friend class TCanalEssai;
  struct TMessage {
    int Destination;
    TBytes Octets;
  };
  void Deposer(int ADestination, TBytes AOctets);

  TRef<TInterlocuteur> FInterlocuteurs[2];
  TRef<TCanalEssai> FCanaux[2];
  std::deque<TMessage> FFile;
  bool FOuvert = false;
};

// The wait of the tests: never sleeps; each turn pumps the links, runs the
// idle-time services, then, when nothing was delivered, calls SurTourVide.
class TAttenteEssai : public TAttenteBloquante {
  QL_CLASSE(TAttenteEssai, TAttenteBloquante)
public:
  std::vector<TLiaisonEssai*> Liaisons;
  std::function<void()> SurTourVide;
  int32_t ToursMax = 1000;

protected:
  void TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) override;
  void Dormir(int64_t) override {}

private:
  int32_t FTours = 0;
};

class TConnecteurEssai : public TImplemente<TObjetInterfacable, IConnecteurInterlocuteur> {
  QL_CLASSE(TConnecteurEssai, TObjetInterfacable)
public:
  explicit TConnecteurEssai(IFabriqueInvocateursInterlocuteurs* AFabrique) : Fabrique(AFabrique) {}
  bool EstActif() override { return Actif; }
  void Activer(bool AActiver) override { Actif = AActiver; }
  TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return Fabrique; }

  bool Actif = true;
  TRef<IFabriqueInvocateursInterlocuteurs> Fabrique;
};

// Client kind the processes of the tests serve.
inline constexpr uint32_t TypeClientEssai = 0x10;

// One process: its main interlocutor over a connector whose invokers wait
// with AAttente and are watched by the process's time-out.
class TProcessusEssai {
public:
  TProcessusEssai(int32_t ARoles, TAttenteEssai* AAttente, int32_t ADelaiMax = 300000);
  ~TProcessusEssai();
  TProcessusEssai(const TProcessusEssai&) = delete;
  TProcessusEssai& operator=(const TProcessusEssai&) = delete;

  TInterlocuteur* operator->() const { return Principal.Get(); }
  // The images of the other processes in the main interlocutor's table.
  std::vector<TRef<IInterlocuteur>> Images() const;

  TRef<TTimeoutInterlocuteur> Timeout;
  TRef<TConnecteurEssai> Connecteur;
  TRef<TInterlocuteur> Principal;
};

} // namespace QuorlinTest
