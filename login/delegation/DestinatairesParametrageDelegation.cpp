/*
 * Works out which data-exchange programs can be reached now, from the open sessions and the
 * connected images, and sends them the delegation notifications. The constructor of
 * TDestinatairesParametrageDelegation declares the proxy with a TInvocateurNotificationEchangeData
 * behind it; Destinataires hands that proxy out, and a call on it ends in Invoquer. The list is
 * computed again at each use, so nothing has to be kept up to date at login or logout.
 */
#include "login/delegation/DestinatairesParametrageDelegation.h"

#include "communication/Interlocuteur.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/InformationApplication.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

#include <algorithm>

namespace Quorlin {

std::vector<TGUID> ImagesProgrammesEchangeData(IInterlocuteur* AInterlocuteur, IGestionSessionsUtilisateurs* ASessions) {
  std::vector<TGUID> images;
  if (!AInterlocuteur || !ASessions) return images;
  const std::vector<TGUID> connectees = AInterlocuteur->GetIdentifiantsImage();
  // The session kinds are passed as a bit mask: an ordinal of 2, for instance, would give 1 << 2 =
  // 4.
  const uint8_t genres = 1u << static_cast<int>(TypeGenreSession::gsClientExecutable);
  for (const TRef<ISessionUtilisateur>& session : ASessions->GetSessions(genres)) {
    TGUID guid;
    TRef<IInterface> informations;
    if (!session->GetInformationsSession(guid, informations)) continue;
    TRef<IInformationsSessionClientExecutable> client = Supports<IInformationsSessionClientExecutable>(informations);
    if (!client || client->GetGenreApplication() != static_cast<uint8_t>(TypeGenreApplicationQuorlin::GAQ_ClientEchangeData))
      continue;
    const TGUID image = session->GetIdInterlocuteur();
    // The session's image must also be among those connected to AInterlocuteur; an empty
    // identifier designates none.
    if (image.EstVide() || std::find(connectees.begin(), connectees.end(), image) == connectees.end()) continue;
    // Two sessions on the same image give one entry, so that program gets each notification once.
    if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
  }
  return images;
}

TInvocateurNotificationEchangeData::TInvocateurNotificationEchangeData(IInterlocuteur* AInterlocuteur,
                                                                       IGestionSessionsUtilisateurs* ASessions)
    : TInvocateurInterlocuteur(AInterlocuteur, TousLesTypesDeClient, true), FSessions(ASessions) {}

void TInvocateurNotificationEchangeData::Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode,
                                                  TBytes& AParametres, int32_t AAutorisations, bool) {
  // A notification brings back no answer: the caller gets an empty one, whether or not a program
  // was reached.
  AReponse.clear();
  const int32_t options =
      AAutorisations | AutorisationRoutageSilencieux | AutorisationNotificationCS | AutorisationSansCleCanal;
  // Serialised once, with the same options as the sends below, and shared by all of them.
  const TBytes annexes = FInterlocuteur->SerialiserDonneesAnnexes(options);
  const TGUID idSource = FInterlocuteur->GetIdentifiant();
  for (const TGUID& image : ImagesProgrammesEchangeData(FInterlocuteur.Get(), FSessions.Get()))
    if (FInterlocuteur->AutoriserEnvoiNotification(image, options))
      FInterlocuteur->EnvoyerRequete(idSource, image, 0, options, AGuidService, AIndiceMethode, AParametres, annexes);
}

void TNotifieurParametrageDelegation::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifCSParametrageDelegation>(0));
  DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

TDestinatairesParametrageDelegation::TDestinatairesParametrageDelegation(IInterlocuteur* AInterlocuteur,
                                                                         IGestionSessionsUtilisateurs* ASessions)
    : FInterlocuteur(AInterlocuteur), FSessions(ASessions) {
  // AInterlocuteur must not be null here, although ImagesProgrammesEchangeData accepts null. The
  // declaration must come before Destinataires asks the manager for the invoker.
  TDeclProxyNotification::Declarer<TNotifieurParametrageDelegation>(
      FInterlocuteur->GetGestionnaireInvocateursMultiplesCS(),
      TRef<IInvocateurService>(Nouveau<TInvocateurNotificationEchangeData>(AInterlocuteur, ASessions)).Get());
}

TRef<INotifCSParametrageDelegation> TDestinatairesParametrageDelegation::Destinataires() {
  // Invoquer computes the list again, so a program that leaves after this test is simply not
  // addressed.
  if (ImagesProgrammesEchangeData(FInterlocuteur.Get(), FSessions.Get()).empty()) return nullptr;
  return FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotifCSParametrageDelegation>()->Invocateur();
}

} // namespace Quorlin
