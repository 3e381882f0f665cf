#include "communication/InvocateurInterlocuteur.h"

#include "communication/Interlocuteur.h"
#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "foundation/FinDePortee.h"

namespace Quorlin {

// ---------------------------------------------------------------------------
// TAbonneReponseServiceInvocableSynchrone

TAbonneReponseServiceInvocableSynchrone::TAbonneReponseServiceInvocableSynchrone(bool AInterruptible)
    : TImplemente(true), FInterruptible(AInterruptible) {}

void TAbonneReponseServiceInvocableSynchrone::ReponseRecue(int32_t, IContexteSerialisation*, const TBytes& AOctets,
                                                           int32_t) {
  FReponse = AOctets;
}

void TAbonneReponseServiceInvocableSynchrone::ExceptionRecue(std::unique_ptr<Exception> AException) {
  FException = std::move(AException);
}

void TAbonneReponseServiceInvocableSynchrone::Terminer(bool AAnnule, const String& AMessage) {
  if (FTermine) return;
  FTermine = true;
  if (AAnnule && !FException) FException = std::make_unique<Exception>(AMessage);
}

bool TAbonneReponseServiceInvocableSynchrone::EstRemplie(bool AArretApplication, bool) {
  if (AArretApplication && FInterruptible && !FTermine) {
    FInterrompu = true;
    FTermine = true;
  }
  return FTermine;
}

TBytes TAbonneReponseServiceInvocableSynchrone::AttendreReponse(IAttente* AAttente, int64_t ADelaiMaxAvantVerif) {
  AAttente->Attendre(this, ADelaiMaxAvantVerif);
  if (FException) {
    std::unique_ptr<Exception> e = std::move(FException);
    e->Relancer();
  }
  if (FInterrompu) throw EAbort(Res(RS_AttenteInterrompue));
  return std::move(FReponse);
}

// ---------------------------------------------------------------------------
// Invokers

TInvocateurInterlocuteur::TInvocateurInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient,
                                                   bool AEstInvocateurCallback)
    : TImplemente(true),
      FInterlocuteur(AInterlocuteur),
      FTypeDeClient(ATypeDeClient),
      FEstInvocateurCallback(AEstInvocateurCallback) {}

TRef<IContexteSerialisation> TInvocateurInterlocuteur::GetContexteSerialisation() {
  return FInterlocuteur->GetContexteSerialisation();
}

TInvocateurServiceInterlocuteur::TInvocateurServiceInterlocuteur(IInterlocuteur* AInterlocuteur,
                                                                 uint32_t ATypeDeClient, const TGUID& AIdCible,
                                                                 IAttente* AAttente,
                                                                 IGestionAttenteMaxInterlocuteur* AGestionAttenteMax)
    : TInvocateurInterlocuteur(AInterlocuteur, ATypeDeClient, false),
      FIdCible(AIdCible),
      FAttente(AAttente),
      FGestionAttenteMax(AGestionAttenteMax) {}

void TInvocateurServiceInterlocuteur::Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode,
                                               TBytes& AParametres, int32_t AAutorisations, bool AAsynchrone) {
  AReponse.clear();
  const TGUID idSource = FInterlocuteur->GetIdentifiant();
  const TBytes annexes = FInterlocuteur->SerialiserDonneesAnnexes(AAutorisations);
  if (AAsynchrone) {
    FInterlocuteur->EnvoyerRequete(idSource, FIdCible, 0, AAutorisations, AGuidService, AIndiceMethode, AParametres,
                                   annexes);
    return;
  }
  TRef<TAbonneReponseServiceInvocableSynchrone> abonne(
      Nouveau<TAbonneReponseServiceInvocableSynchrone>(!(AAutorisations & AutorisationAttenteNonInterruptible)));
  TRef<IGestionnaireReponsesServicesInvocables> reponses = FInterlocuteur->GetGestionnaireReponses();
  const int32_t idRequete = reponses->Enregistrer(abonne.Get());
  // Refused here, before sending, so that the caller never sees a failure
  // for a call the peer executes.
  bool surveille = false;
  try {
    if (FGestionAttenteMax) {
      FGestionAttenteMax->Debut(FInterlocuteur.Get(), idSource, FIdCible, idRequete, AAutorisations);
      surveille = true;
    }
    FInterlocuteur->EnvoyerRequete(idSource, FIdCible, idRequete, AAutorisations, AGuidService, AIndiceMethode,
                                   AParametres, annexes);
  } catch (...) {
    if (surveille) FGestionAttenteMax->Fin(FInterlocuteur.Get(), idRequete);
    reponses->TerminerAttente(idRequete, true, String());
    throw;
  }
  AParametres.clear();
  if (!FGestionAttenteMax) {
    AReponse = abonne->AttendreReponse(FAttente.Get(), 0);
    return;
  }
  try {
    AReponse = abonne->AttendreReponse(FAttente.Get(), DelaiVerificationAttenteSurveillee);
  } catch (...) {
    FGestionAttenteMax->Fin(FInterlocuteur.Get(), idRequete);
    throw;
  }
  FGestionAttenteMax->Fin(FInterlocuteur.Get(), idRequete);
}

void TAbonneInterlocuteurPourCallback::SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) {
  if (FInvocateur) FInvocateur->SignalerCibleDisparue(AIdentifiant);
}

TInvocateurCallbackInterlocuteur::TInvocateurCallbackInterlocuteur(IInterlocuteur* AInterlocuteur,
                                                                   uint32_t ATypeDeClient, const TGUID& AIdCible,
                                                                   int32_t AIdRequete, int32_t AAutorisations)
    : TInvocateurInterlocuteur(AInterlocuteur, ATypeDeClient, true),
      FIdCible(AIdCible),
      FIdRequete(AIdRequete),
      // No answer comes back, and a requester that is gone is not an error.
      FAutorisations(AAutorisations | AutorisationSansReponse | AutorisationRoutageSilencieux),
      FAbonne(Nouveau<TAbonneInterlocuteurPourCallback>(this)) {
  AInterlocuteur->GetAbonnes()->Abonner(FAbonne.Get(), true);
}

TInvocateurCallbackInterlocuteur::~TInvocateurCallbackInterlocuteur() {
  FAbonne->Detacher();
  try {
    FInterlocuteur->GetAbonnes()->Desabonner(FAbonne.Get());
    if (!FCibleDisparue)
      FInterlocuteur->EnvoyerRequete(FInterlocuteur->GetIdentifiant(), FIdCible, FIdRequete, FAutorisations, TGUID(),
                                     IndiceMethodeReponseFinale, {}, AnnexesCallback(FAutorisations));
  } catch (...) {
    // The requester learns the end from its link's closing instead.
  }
}

TBytes TInvocateurCallbackInterlocuteur::AnnexesCallback(int32_t AAutorisations) {
  // A callback runs on the requester's own object, which reads no session:
  // none is written, so that one made outside any call of a session (the
  // end of a slow operation, a callback passed on from another peer) still
  // goes.
  return FInterlocuteur->SerialiserDonneesAnnexes(AAutorisations | AutorisationSansSession);
}

void TInvocateurCallbackInterlocuteur::SignalerCibleDisparue(const TGUID& AIdentifiant) {
  if (AIdentifiant == FIdCible) FCibleDisparue = true;
}

void TInvocateurCallbackInterlocuteur::Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode,
                                                TBytes& AParametres, int32_t AAutorisations, bool) {
  AReponse.clear();
  if (FCibleDisparue) return;
  const int32_t options = AAutorisations | FAutorisations;
  FInterlocuteur->EnvoyerRequete(FInterlocuteur->GetIdentifiant(), FIdCible, FIdRequete, options, AGuidService,
                                 AIndiceMethode, AParametres, AnnexesCallback(options));
}

void TInvocateurNotificationInterlocuteur::Invoquer(TBytes& AReponse, const TGUID& AGuidService,
                                                    int32_t AIndiceMethode, TBytes& AParametres,
                                                    int32_t AAutorisations, bool) {
  AReponse.clear();
  // A restriction to one image holds for this notification only.
  TFinDePortee fin([i = FInterlocuteur.Get(), restreinte = (AAutorisations & AutorisationNotificationRestreinte) != 0] {
    if (restreinte) i->SetIdImageNotifiee(TGUID());
  });
  const int32_t options = AAutorisations | AutorisationRoutageSilencieux | AutorisationNotificationCS;
  const TBytes annexes = FInterlocuteur->SerialiserDonneesAnnexes(options);
  const TGUID idSource = FInterlocuteur->GetIdentifiant();
  for (const TGUID& image : FInterlocuteur->GetIdentifiantsImage())
    if (EstDestinataire(image) && FInterlocuteur->AutoriserEnvoiNotification(image, options))
      FInterlocuteur->EnvoyerRequete(idSource, image, 0, options, AGuidService, AIndiceMethode, AParametres, annexes);
}

// ---------------------------------------------------------------------------
// Factory

TFabriqueInvocateursInterlocuteurs::TFabriqueInvocateursInterlocuteurs(
    uint32_t ATypeDeClient, IAttente* AAttente, IGestionAttenteMaxInterlocuteur* AGestionAttenteMax)
    : TImplemente(true), FTypeDeClient(ATypeDeClient), FAttente(AAttente), FGestionAttenteMax(AGestionAttenteMax) {}

TRef<IInvocateurService> TFabriqueInvocateursInterlocuteurs::CreerInvocateur(IInterlocuteur* AInterlocuteur,
                                                                            const TGUID& AIdCible,
                                                                            int32_t AIdRequete,
                                                                            int32_t AAutorisations) {
  if (AIdRequete != 0)
    return TRef<IInvocateurService>(Nouveau<TInvocateurCallbackInterlocuteur>(AInterlocuteur, FTypeDeClient, AIdCible,
                                                                              AIdRequete, AAutorisations));
  return TRef<IInvocateurService>(Nouveau<TInvocateurServiceInterlocuteur>(AInterlocuteur, FTypeDeClient, AIdCible,
                                                                           FAttente.Get(), FGestionAttenteMax.Get()));
}

TRef<IInvocateurService> CreerInvocateurNotificationInterlocuteur(IInterlocuteur* AInterlocuteur,
                                                                  uint32_t ATypeDeClient) {
  return TRef<IInvocateurService>(Nouveau<TInvocateurNotificationInterlocuteur>(AInterlocuteur, ATypeDeClient));
}

} // namespace Quorlin
