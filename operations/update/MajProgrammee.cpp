#include "operations/update/MajProgrammee.h"

#include "communication/InvocateurInterlocuteur.h"
#include "foundation/Temps.h"
#include "operations/update/ClientSvcMaj.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <cmath>

namespace Quorlin {

THorlogeMajProgrammee THorlogeMajProgrammee::Systeme() {
  THorlogeMajProgrammee h;
  h.MaintenantUtcMs = &::Quorlin::MaintenantUtcMs;
  h.TickMs = &::Quorlin::TickCountMs;
  return h;
}

TNotificateurMajProgrammee::TNotificateurMajProgrammee(IAbonneClientSvcMaj* AAbonne, THorlogeMajProgrammee AHorloge)
    : FAbonne(AAbonne), FHorloge(AHorloge) {
  FServiceQuorlin = TRef<IServiceQuorlin>(Nouveau<TServiceQuorlinNotificateurMajProgrammee>(this));
  TServicesApplication::Ajouter(FServiceQuorlin.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
}

TNotificateurMajProgrammee::~TNotificateurMajProgrammee() {
  if (FServiceQuorlin) {
    FServiceQuorlin->SetActif(false);
    TServicesApplication::Enlever(FServiceQuorlin.Get());
  }
}

void TNotificateurMajProgrammee::SetProchaineMaj(TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenreApp,
                                                 const TypeVersion& AVersion, int32_t AHeureMaj) {
  FVersion = AVersion;
  if (AHeureMaj == FHeureMaj) return;
  AnnulerMaj();
  FProduit = AProduit;
  FGenreApp = AGenreApp;
  FHeureMaj = AHeureMaj;
  // The fixed hour is local time: the calendar day moves, not 24 hours, so
  // that a daylight-saving change keeps the hour on the clock.
  const int64_t maintenantUtc = FHorloge.MaintenantUtcMs();
  const int64_t tick = FHorloge.TickMs();
  const TDateTime maintenant = UtcMsVersDateTime(maintenantUtc, false);
  TDateTime x = std::floor(maintenant) + static_cast<double>(AHeureMaj) / 1440.0;
  if (maintenant >= x) x += 1;
  int64_t echeanceUtc;
  try {
    echeanceUtc = DateTimeVersUtcMs(x, false);
  } catch (const ELocalTimeInvalid&) {
    // An hour the clock skips tonight: the same time an hour later.
    echeanceUtc = DateTimeVersUtcMs(x + 1.0 / 24, false);
  }
  FTickcountProchaineMaj = tick + (echeanceUtc - maintenantUtc);
}

void TNotificateurMajProgrammee::AnnulerMaj() {
  FHeureMaj = -1;
  for (bool& donnee : FNotifieDeMajProgrammee) {
    if (!donnee) continue;
    donnee = false;
    FNotifierMajAnnulee = true;
  }
}

bool TNotificateurMajProgrammee::NatureDuReste(int64_t AReste, TypeNatureDelaiAvantMaj& ANature) {
  if (AReste <= DelaiNoticeCourteMs) ANature = TypeNatureDelaiAvantMaj::ndmDelaiCourt;
  else if (AReste <= DelaiNoticeLongueMs) ANature = TypeNatureDelaiAvantMaj::ndmDelaiLong;
  else return false;
  return true;
}

bool TNotificateurMajProgrammee::MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp,
                                               TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                               TypeNatureDelaiAvantMaj& ANatureDelai) {
  AVersion = TypeVersion();
  if (FHeureMaj == -1) return false;
  const int64_t reste = Reste();
  if (reste <= DelaiExpirationMajMs) return false;
  if (!NatureDuReste(reste, ANatureDelai)) return false;
  AProduit = FProduit;
  AGenreApp = FGenreApp;
  AVersion = FVersion;
  ANbSecondesAvantMaj = static_cast<int32_t>(reste / 1000);
  return true;
}

void TNotificateurMajProgrammee::VerifierEcheance() {
  if (FHeureMaj != -1) {
    const int64_t reste = Reste();
    TypeNatureDelaiAvantMaj nature;
    if (reste <= DelaiExpirationMajMs) {
      AnnulerMaj();
    } else if (NatureDuReste(reste, nature) && !FNotifieDeMajProgrammee[static_cast<size_t>(nature)]) {
      // Marked before the call: a failing subscriber is not told again.
      FNotifieDeMajProgrammee[static_cast<size_t>(nature)] = true;
      FNotifierMajAnnulee = false;
      FAbonne->SurMajProgrammee(FProduit, FGenreApp, FVersion, static_cast<int32_t>(reste / 1000), nature);
    }
  }
  if (FNotifierMajAnnulee) {
    FNotifierMajAnnulee = false;
    FAbonne->SurMajAnnulee();
  }
}

// ---------------------------------------------------------------------------

void TImplNotifCSMiseAJour::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IAbonneClientSvcMaj>(0));
  info->GetMethodeParNom(u"SurArretPourMaj")->AutorisationsSpeciales = 256;
  info->GetMethodeParNom(u"SurMajProgrammee")->AutorisationsSpeciales = 8448;
  info->GetMethodeParNom(u"SurMajAnnulee")->AutorisationsSpeciales = 256;
  DeclarerProxy(ProxyGenerique(info.Get(), 0xFFFFFFFFu, true).Get());
}

void TAbonneNouveauxClients::SurAjoutIdentifiantImage(const TGUID& AIdentifiant) {
  FDiffuseur->SurNouveauClient(AIdentifiant);
}

TDiffuseurMajProgrammee::TDiffuseurMajProgrammee(IClientSvcMaj* AClientSvcMaj, IInterlocuteur* AInterlocuteurDiffusion)
    : FClientSvcMaj(AClientSvcMaj), FInterlocuteurDiffusion(AInterlocuteurDiffusion) {
  FAbonneInterlocuteur = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneNouveauxClients>(this));
  FInterlocuteurDiffusion->GetAbonnes()->Abonner(FAbonneInterlocuteur.Get(), false);
  TDeclProxyNotification::Declarer<TImplNotifCSMiseAJour>(
      FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiplesCS(),
      CreerInvocateurNotificationInterlocuteur(FInterlocuteurDiffusion.Get(), 0xFFFFFFFFu).Get());
  FClientSvcMaj->Abonner(Multicast().Get());
}

TDiffuseurMajProgrammee::~TDiffuseurMajProgrammee() {
  FClientSvcMaj->Desabonner(Multicast().Get());
  FInterlocuteurDiffusion->GetAbonnes()->Desabonner(FAbonneInterlocuteur.Get());
}

TRef<IAbonneClientSvcMaj> TDiffuseurMajProgrammee::Multicast() {
  return FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiplesCS()
      ->GetInvocateur<IAbonneClientSvcMaj>()
      ->Invocateur();
}

void TDiffuseurMajProgrammee::SurNouveauClient(const TGUID& AIdentifiant) {
  TypeProduitQuorlin produit;
  TypeGenreApplicationQuorlin genre;
  TypeVersion version;
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature;
  if (!FClientSvcMaj->MajProgrammee(produit, genre, version, secondes, nature)) return;
  FInterlocuteurDiffusion->SetIdImageNotifiee(AIdentifiant);
  Multicast()->SurMajProgrammee(produit, genre, version, secondes, nature);
}

} // namespace Quorlin
