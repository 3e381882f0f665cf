// Scheduled updates: the notifier that warns the update client's
// subscribers two hours and five minutes before the fixed-hour update (and
// when it is called off), and the controller's broadcaster that passes those
// notices to every connected client.
#pragma once

#include "communication/AbonneInterlocuteurBase.h"
#include "common/foundation/ServiceQuorlin.h"
#include "operations/update/TypesSvcMaj.h"
#include "platform/rtl/Classe.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

#include <array>
#include <cstdint>

namespace Quorlin {

struct IClientSvcMaj;

// Notice thresholds, by nature.
inline constexpr int64_t DelaiNoticeLongueMs = 7200000;
inline constexpr int64_t DelaiNoticeCourteMs = 300000;
// A schedule this far past its due time is over.
inline constexpr int64_t DelaiExpirationMajMs = -180000;

// The clocks of the notifier: wall time (the fixed hour is local time) and
// the monotonic tick that measures what remains.  Tests move both.
struct THorlogeMajProgrammee {
  int64_t (*MaintenantUtcMs)() = nullptr;
  int64_t (*TickMs)() = nullptr;
  static THorlogeMajProgrammee Systeme();
};

class TNotificateurMajProgrammee : public TObjet {
  QL_CLASSE(TNotificateurMajProgrammee, TObjet)
public:
  // Registers its idle service at once.
  explicit TNotificateurMajProgrammee(IAbonneClientSvcMaj* AAbonne,
                                      THorlogeMajProgrammee AHorloge = THorlogeMajProgrammee::Systeme());
  ~TNotificateurMajProgrammee() override;
  TNotificateurMajProgrammee(const TNotificateurMajProgrammee&) = delete;
  TNotificateurMajProgrammee& operator=(const TNotificateurMajProgrammee&) = delete;

  void SetProchaineMaj(TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenreApp, const TypeVersion& AVersion,
                       int32_t AHeureMaj);
  void AnnulerMaj();
  bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai);
  // Every idle pass: the notices that are due, the cancellation owed.
  void VerifierEcheance();

  int32_t HeureMaj() const { return FHeureMaj; }
  int64_t TickProchaineMaj() const { return FTickcountProchaineMaj; }

private:
  int64_t Reste() const { return FTickcountProchaineMaj - FHorloge.TickMs(); }
  // The nature whose threshold R does not exceed, the short one first;
  // false when R exceeds both.
  static bool NatureDuReste(int64_t AReste, TypeNatureDelaiAvantMaj& ANature);

  TRef<IAbonneClientSvcMaj> FAbonne;
  TypeProduitQuorlin FProduit{};
  TypeGenreApplicationQuorlin FGenreApp{};
  TypeVersion FVersion;
  int32_t FHeureMaj = -1;
  TRef<IServiceQuorlin> FServiceQuorlin;
  int64_t FTickcountProchaineMaj = 0;
  std::array<bool, 2> FNotifieDeMajProgrammee{};
  bool FNotifierMajAnnulee = false;
  THorlogeMajProgrammee FHorloge;
};

class TServiceQuorlinNotificateurMajProgrammee : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceQuorlinNotificateurMajProgrammee, TServiceQuorlinNonReentrant)
public:
  explicit TServiceQuorlinNotificateurMajProgrammee(TNotificateurMajProgrammee* ANotificateur)
      : FNotificateur(ANotificateur) {}
  bool Executer() override {
    FNotificateur->VerifierEcheance();
    return true;
  }

private:
  TNotificateurMajProgrammee* FNotificateur;
};

class TDiffuseurMajProgrammee;

// The update notices a connected program receives.
class TImplNotifCSMiseAJour : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifCSMiseAJour, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TAbonneNouveauxClients : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneNouveauxClients, TAbonneInterlocuteurBase)
public:
  explicit TAbonneNouveauxClients(TDiffuseurMajProgrammee* ADiffuseur) : FDiffuseur(ADiffuseur) {}
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) override;

private:
  TDiffuseurMajProgrammee* FDiffuseur;
};

class TDiffuseurMajProgrammee : public TObjet {
  QL_CLASSE(TDiffuseurMajProgrammee, TObjet)
public:
  TDiffuseurMajProgrammee(IClientSvcMaj* AClientSvcMaj, IInterlocuteur* AInterlocuteurDiffusion);
  ~TDiffuseurMajProgrammee() override;
  TDiffuseurMajProgrammee(const TDiffuseurMajProgrammee&) = delete;
  TDiffuseurMajProgrammee& operator=(const TDiffuseurMajProgrammee&) = delete;

private:
  friend class TAbonneNouveauxClients;
  void SurNouveauClient(const TGUID& AIdentifiant);
  TRef<IAbonneClientSvcMaj> Multicast();

  TRef<IClientSvcMaj> FClientSvcMaj;
  TRef<IInterlocuteur> FInterlocuteurDiffusion;
  TRef<IAbonneInterlocuteur> FAbonneInterlocuteur;
};

} // namespace Quorlin
