// The controller's UDP announcement: consoles looking for controllers send a
// presence request to a broadcast or multicast address, and each controller
// in service answers with one fixed datagram describing itself.
//
// The answer is sent only to what cannot turn the controller into a
// reflector or an amplifier: a well-formed request at least as long as the
// answer, arrived on a served interface from a neighbour on that interface
// (or from this machine), at most a few times a second per source.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/reseau/Reseau.h"
#include "publication/ParamSignalementUdp.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Quorlin {

struct IInformationApplication;
class TServeurDatagrammesUdp;
struct TypeDatagrammeRecu;

QL_RESSOURCE(ServeurSignalementUdp, ServeurSignalementUdp_RS_ParamSignalementUdpIncoherents,
             u"Les paramètres de signalement sur le réseau sont incorrects")
QL_RESSOURCE(SequenceurSignalementUdp, SequenceurSignalementUdp_RS_EchecInitialisation_DSS,
             u"Échec du signalement sur le réseau en UDP : %1:s")
QL_RESSOURCE(SequenceurSignalementUdp, SequenceurSignalementUdp_RS_PortOccupe_DS,
             u"Échec du signalement sur le réseau en UDP sur le port %0:d car l'application %1:s utilise ce port.")

// What a console's request holds after the packet signature (UTF-8).
inline constexpr char KTexteDemandePresenceServeur[] = "Demande pr\xC3\xA9sence serveur depuis ";
// Consoles pad their request with zero bytes to this length, so that the
// answer is never the longer.
inline constexpr size_t KTailleDemandePresenceServeur = 1200;

// A presence request deserving an answer of ATailleReponse bytes: the whole
// datagram (ATaille bytes, of which ATailleLue are in AOctets) is at least
// that long and begins with the signature and the request text.
bool EstDemandePresenceServeur(const uint8_t* AOctets, size_t ATailleLue, size_t ATaille, size_t ATailleReponse);

// The XML description of the controller (UTF-16), then the framed UTF-8
// datagram sent to the consoles.
String DocumentSignalementUdp(IInformationApplication* AInformation, const String& AHote, uint16_t APortTcp);
TBytes ReponseSignalementUdp(IInformationApplication* AInformation, const String& AHote, uint16_t APortTcp);

// At most so many answers per second to one source; IPv6 sources count by
// their /64, which one machine usually holds whole.
class TLimiteurReponsesParSource {
public:
  using TypeHorloge = std::function<int64_t()>;  // milliseconds
  explicit TLimiteurReponsesParSource(uint32_t AReponsesParSeconde = 5, TypeHorloge AHorloge = {});
  bool Autoriser(const TypeAdresseSocket& AEmetteur);

private:
  struct TFenetre {
    int64_t Debut = 0;
    uint32_t Nombre = 0;
  };
  uint32_t FMax;
  TypeHorloge FHorloge;
  std::unordered_map<std::string, TFenetre> FSources;
};

class TServeurSignalementUdp {
public:
  // Raises ServeurSignalementUdp_RS_ParamSignalementUdpIncoherents unless a
  // protocol is on, the settings are coherent and the answer is not empty.
  TServeurSignalementUdp(const TParamSignalementUdp& AParam, const TBytes& AReponse);
  ~TServeurSignalementUdp();

  // Opens the sockets and answers from then on; a failure raises the
  // announcement's message (naming the program that holds a busy port).
  void Activer();
  void Desactiver();
  bool EstActif() const;
  // The port a family listens on once active (the settings' port unless it
  // is 0); 0 for a family that does not listen.
  uint16_t PortLie(uint16_t AFamille) const;
  // A further check asked for each request before it is answered; it runs
  // on the announcement's thread, and is set before Activer.
  void SetAutorisation(std::function<bool()> AAutorisation);

private:
  bool Repondre(const TypeDatagrammeRecu& ADatagramme);

  TParamSignalementUdp FParam;
  size_t FTailleReponse;
  TLimiteurReponsesParSource FLimiteur;
  std::function<bool()> FAutorisation;
  std::unique_ptr<TServeurDatagrammesUdp> FServeur;
};

} // namespace Quorlin
