// The console's search of the controllers of its network, without a window:
// one UDP socket (its descriptor watched by the caller's loop), the presence
// request sent in turn to the multicast group and to the broadcast address
// (to the group alone once it answered),
// the answers kept one row per sender, a row dropped 7 s after its last
// answer.  The caller's timer asks again every 5 s.
#pragma once

#include "console/core/ReponseRechercheUdp.h"
#include "platform/rtl/ChaineRessource.h"

#include <functional>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_EchecInitialisation_DSS,
             u"L'initialisation de la recherche UDP a échoué (%2:s, %0:d) : %1:s")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_EchecDemanderPresence_DSS,
             u"La recherche UDP a échoué (%2:s, %0:d) : %1:s")

QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_ReseauInjoignable,
             u"aucune route de ce poste ne mène à ce réseau ; vérifiez son câble ou son Wi-Fi, son adresse IP et "
             u"sa passerelle par défaut")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_ReseauAbsent,
             u"ce poste n'est relié à aucun réseau ; vérifiez son câble ou son Wi-Fi et son adresse IP")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_EnvoiRefuse,
             u"le pare-feu de ce poste refuse l'envoi ; autorisez la console à envoyer en UDP vers ce port")

// The reason of a failed network call in words an administrator reads: the
// system's own text for an error other than the network's.
String TexteErreurReseauRecherche(int ACode);

inline constexpr int64_t KDelaiRepetitionRechercheUdp = 5000;
inline constexpr int64_t KDureeVieServeurUdp = 7000;

class TRechercheServeursUdp {
public:
  using TypeHorloge = std::function<int64_t()>;
  using TypeCompatibilite = std::function<TypeCompatibiliteApplications(const TypeHoteSignaleUdp&)>;

  // ADestinations: the multicast group then the broadcast address, ports
  // set (IPv4).  AHorloge: steady milliseconds (the system's by default).
  TRechercheServeursUdp(std::vector<TypeAdresseSocket> ADestinations, TBytes ADemande, TypeCompatibilite ACompatibilite,
                        TypeHorloge AHorloge = {});
  ~TRechercheServeursUdp();
  TRechercheServeursUdp(const TRechercheServeursUdp&) = delete;
  TRechercheServeursUdp& operator=(const TRechercheServeursUdp&) = delete;

  // A non-blocking socket that may broadcast, on any port of this machine;
  // a failure raises the initialisation message naming the call.
  void Ouvrir();
  void Fermer();
  int Descripteur() const { return FSocket; }
  uint16_t PortLocal() const;
  // The request to the next destination: the broadcast address after the
  // group while the group is silent, else the group.  A failure raises its
  // message.
  void DemanderPresence();
  // Other destinations: the rows dropped, the request sent to the group.
  void Relancer(std::vector<TypeAdresseSocket> ADestinations);
  // Every answer waiting read; true when the rows changed.
  bool Recevoir();
  // The rows past their time dropped; true when any was.
  bool Purger();
  const std::vector<TypeAffichageServeurUDP>& Serveurs() const { return FServeurs; }
  // No answer yet to a request sent to the multicast group.
  bool SilenceMulticast() const { return FSilenceMulticast; }

private:
  void Envoyer();
  // True when a row was added or updated.
  bool TraiterReponse(const TBytes& ACharge, const TypeAdresseSocket& AEmetteur);

  std::vector<TypeAdresseSocket> FDestinations;
  TBytes FDemande;
  TypeCompatibilite FCompatibilite;
  TypeHorloge FHorloge;
  int FSocket = -1;
  size_t FDerniereDestination = 0;
  bool FSilenceMulticast = true;
  std::vector<TypeAffichageServeurUDP> FServeurs;
};

} // namespace Quorlin
