// What a process learns of the remote party behind a call: its identity, the
// description of the channel the call came through, and that channel itself,
// found in the itinerary of the party's image.  Used for sessions, login,
// blacklisting and journals, and to start, stop or close the encryption of
// that channel.
//
// The itinerary of a remote party lists the interlocutors of this process up
// to the channel, then the channel's hops, then the remote side.
#pragma once

#include "communication/UtilitaireInfoProtection.h"
#include "serialisation/I_Interlocuteur.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(UtilitaireInterlocuteursDistants, RS_CanalAChiffrerNonIdentifie,
             u"Le canal de communication à chiffrer n'a pas pu être identifié.")

using TypeEtapesItineraire = std::vector<TypeInfoEtapeItineraire>;

// The identity of the first image met among the leading interlocutor steps;
// nil when none.
TRef<IRefJsonObject> IdentiteDistante(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage);
// The application that identity names; nil without identity.
TRef<IInformationApplication> InfoApplicationDistante(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage,
                                                      TypeOptionsLancementExecutable& AOptions);
// Workstation and version of the image just before the channel; empty when
// it names no workstation.
void PosteEtVersionDistants(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, String& ANomPoste,
                            TypeVersion& AVersion);
// Everything known of a remote client; true only when its identity gives
// the workstation, the system, the blacklisting identifier and the process.
bool InfosClientDistant(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, TRef<IRefJsonObject>& AInfoCanal,
                        String& ANomPoste, String& AInfosOS, TRef<IInformationApplication>& AInfoApp,
                        TGUID& AIDBlackListage, String& AProcessId, String& AIdInterlocuteurDistant,
                        TypeOptionsLancementExecutable& AOptions);

// The description of the channel: the second of two hops in a row.
bool InfoCanal(const TypeEtapesItineraire& AEtapes, TRef<IRefJsonObject>& AInfoCanal);
// Raises RS_InformationsProtectionIncompletes without one.
TRef<IRefJsonObject> GetInfoCanal(const TypeEtapesItineraire& AEtapes);
// The image that follows two hops in a row.
bool IdInterlocuteurDistant(const TypeEtapesItineraire& AEtapes, TGUID& AId);

// Encryption of the channel that leads to the image (or to the caller of the
// request being run): a new 10-byte key is drawn and handed to the
// interlocutor, which starts the encryption; false, or
// RS_CanalAChiffrerNonIdentifie for the raising forms, when the channel
// cannot be found.
bool EnvoyerCleCanal(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, TBytes& ACle);
TBytes EnvoyerCleCanal(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage);
bool EnvoyerCleCanalAppelant(IInterlocuteur* AInterlocuteur, TBytes& ACle);
TBytes EnvoyerCleCanalAppelant(IInterlocuteur* AInterlocuteur);
// The caller's channel stops being encrypted.
bool EssayerArreterCleCanal(IInterlocuteur* AInterlocuteur);
void ArreterCleCanal(IInterlocuteur* AInterlocuteur);
// Closes the channel that leads to the image.
bool FermerCanalDistant(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage);

} // namespace Quorlin
