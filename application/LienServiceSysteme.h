// The link between the program and the service manager (systemd) that runs
// it.  With "-svc" on the command line and a notification socket, the program
// reports readiness, stopping and its progress; SIGTERM and SIGINT become a
// stop request.  Started by hand, or with "-svc" but no socket, every report
// is skipped.
#pragma once

#include "common/foundation/ServiceControlManager.h"
#include "foundation/ObjetInterfacable.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace Quorlin {

QL_RESSOURCE(LienServiceSysteme, RS_ErreurInitialisationService, u"Erreur d'initialisation du service.")
QL_RESSOURCE(LienServiceSysteme, RS_ServiceDemarrage, u"Démarrage en cours")
QL_RESSOURCE(LienServiceSysteme, RS_ServiceDemarre, u"Démarré")
QL_RESSOURCE(LienServiceSysteme, RS_ServiceArretEnCours, u"Arrêt en cours")

class TSignauxDescripteur;

// States reported, as the console knows them.
class TServiceNTQuorlin {
public:
  TServiceNTQuorlin(IParametresServicesNT* AParametresServiceNT, uint32_t AEstimationTempsArret);
  ~TServiceNTQuorlin();
  TServiceNTQuorlin(const TServiceNTQuorlin&) = delete;
  TServiceNTQuorlin& operator=(const TServiceNTQuorlin&) = delete;

  bool EstLance() const { return FEstLance; }
  // The manager accepted the first report: it hands the stop signals over.
  bool EstLie() const;
  // Opens the link: a manager that refuses the first report raises
  // "Erreur d'initialisation du service."; without a socket nothing happens.
  void Demarrer();
  void SetStatutDemarre();
  // A hint of 0 takes the stop estimate.  Reported once; while the stop goes
  // on, the timeout is extended every second for at most 200 s.
  void SetStatutArretEnCours(uint32_t AAttenteMs);
  void SetStatutArrete();
  void SignalerRaisonArret(TypeRaisonArretServiceNT ARaison);
  TypeRaisonArretServiceNT RaisonArret() const;
  void ResetParametresServiceNT();

  // A stop control (SIGTERM, SIGINT): report stopping, then ask the
  // application to stop.
  void TraiterDemandeArret();

private:
  bool Envoyer(const String& AMessage);
  void ArreterProgression();
  void ExecuterControle();

  bool FEstLance = false;
  bool FLie = false;  // the manager accepted the first report
  uint32_t FEtat = 0;  // KEtatService…
  TypeRaisonArretServiceNT FRaisonArret = TypeRaisonArretServiceNT::RA_NonSpecifiee;
  uint32_t FEstimationTempsArret = 0;
  TRef<IParametresServicesNT> FParametresServiceNT;
  mutable std::mutex FVerrou;

  std::unique_ptr<TSignauxDescripteur> FSignaux;
  int FFinControle = -1;  // eventfd that ends the control thread
  std::thread FControle;

  std::mutex FVerrouProgression;
  std::condition_variable FFinProgression;
  bool FProgressionArretee = false;
  std::thread FProgression;
};

class TSingletonServiceNTQuorlin : public TClasseFinalisable {
public:
  // Runs the start test hooks around the creation of the link; the link is
  // finalised early (with the application object).
  static void Demarrer(IParametresServicesNT* AParametresServiceNT, uint32_t AEstimationTempsArret);
  // Before Demarrer, reads the command line.
  static bool EstLance();
  // Started and bound to a manager: without it the program handles its stop
  // signals itself.
  static bool EstLie();
  static void SetStatutDemarre();
  static void SetStatutArretEnCours(uint32_t AAttenteMs);
  static void SignalerRaisonArret(TypeRaisonArretServiceNT ARaison);
  static void ResetParametresServiceNT();
  // The exit status the stop reason asks for (0 when none was given).
  static int32_t StatutSortie();
  // Told each stop signal the link reads (SIGTERM, SIGINT), on the link's
  // thread, before the stop is asked for; nil for none.
  static void DefinirObservateurSignalArret(void (*AObservateur)(int ASignal));
  // Reports the service stopped and frees the link.
  static void Finaliser();
};

// "-svc" or "/svc", case ignored.
bool LigneDeCommandeModeService();

} // namespace Quorlin
