#include "communication/UtilitaireInterlocuteursDistants.h"

#include "security/Chiffreur.h"

namespace Quorlin {

namespace {

constexpr size_t LongueurCleCanal = 10;

bool EstEtapeCanal(const TypeInfoEtapeItineraire& AEtape) { return !AEtape.EstInterlocuteur; }

size_t PremiereEtapeCanal(const TypeEtapesItineraire& AEtapes) {
  size_t i = 0;
  while (i < AEtapes.size() && !EstEtapeCanal(AEtapes[i])) ++i;
  return i;
}

// First of two hops in a row, AEtapes.size() when none.
size_t DeuxEtapesCanal(const TypeEtapesItineraire& AEtapes) {
  for (size_t i = 0; i + 1 < AEtapes.size(); ++i)
    if (EstEtapeCanal(AEtapes[i]) && EstEtapeCanal(AEtapes[i + 1])) return i;
  return AEtapes.size();
}

TRef<IRefJsonObject> IdentiteDImage(const TypeInfoEtapeItineraire& AEtape) {
  if (!AEtape.EstInterlocuteur || !AEtape.Interlocuteur || !AEtape.Interlocuteur->EstImage()) return nullptr;
  return AEtape.Interlocuteur->GetInfoProtection();
}

// The identity of the image just before the channel.
TRef<IRefJsonObject> IdentiteAvantCanal(const TypeEtapesItineraire& AEtapes) {
  size_t i = PremiereEtapeCanal(AEtapes);
  return i > 0 && i < AEtapes.size() ? IdentiteDImage(AEtapes[i - 1]) : nullptr;
}

// The identifier the interlocutor knows the channel toward the image by.
bool TrouverIntermediaire(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, TGUID& AIdCanal) {
  if (!AInterlocuteur) return false;
  TypeEtapesItineraire etapes = AInterlocuteur->GetInfoItineraire(AIdImage);
  size_t i = PremiereEtapeCanal(etapes);
  if (i + 1 >= etapes.size() || !EstEtapeCanal(etapes[i + 1])) return false;
  if (i + 2 == etapes.size()) {
    AIdCanal = AInterlocuteur->GetIdentifiant();
    return true;
  }
  if (!etapes[i + 2].EstInterlocuteur) return false;
  AIdCanal = etapes[i + 2].IDInterlocuteur;
  return true;
}

} // namespace

TRef<IRefJsonObject> IdentiteDistante(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage) {
  if (!AInterlocuteur) return nullptr;
  for (const TypeInfoEtapeItineraire& etape : AInterlocuteur->GetInfoItineraire(AIdImage)) {
    if (EstEtapeCanal(etape)) break;
    if (TRef<IRefJsonObject> identite = IdentiteDImage(etape)) return identite;
  }
  return nullptr;
}

TRef<IInformationApplication> InfoApplicationDistante(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage,
                                                      TypeOptionsLancementExecutable& AOptions) {
  AOptions = TypeOptionsLancementExecutable();
  TRef<IRefJsonObject> identite = IdentiteDistante(AInterlocuteur, AIdImage);
  return identite ? TUtilitaireInfoProtection::LireInfoApp(identite.Get(), AOptions) : nullptr;
}

void PosteEtVersionDistants(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, String& ANomPoste,
                            TypeVersion& AVersion) {
  ANomPoste.clear();
  AVersion = TypeVersion();
  if (!AInterlocuteur) return;
  TRef<IRefJsonObject> identite = IdentiteAvantCanal(AInterlocuteur->GetInfoItineraire(AIdImage));
  if (!identite || !TUtilitaireInfoProtection::TryGetNomPoste(identite.Get(), ANomPoste)) return;
  TypeOptionsLancementExecutable options;
  AVersion = TUtilitaireInfoProtection::LireInfoApp(identite.Get(), options)->GetVersion();
}

bool InfosClientDistant(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, TRef<IRefJsonObject>& AInfoCanal,
                        String& ANomPoste, String& AInfosOS, TRef<IInformationApplication>& AInfoApp,
                        TGUID& AIDBlackListage, String& AProcessId, String& AIdInterlocuteurDistant,
                        TypeOptionsLancementExecutable& AOptions) {
  AInfoCanal = nullptr;
  AInfoApp = nullptr;
  AIdInterlocuteurDistant.clear();
  AOptions = TypeOptionsLancementExecutable();
  if (!AInterlocuteur) return false;
  TypeEtapesItineraire etapes = AInterlocuteur->GetInfoItineraire(AIdImage);
  InfoCanal(etapes, AInfoCanal);
  TGUID idDistant;
  if (IdInterlocuteurDistant(etapes, idDistant)) AIdInterlocuteurDistant = idDistant.EnChaine();
  TRef<IRefJsonObject> identite = IdentiteAvantCanal(etapes);
  IRefJsonObject* i = identite.Get();
  if (!TUtilitaireInfoProtection::TryGetNomPoste(i, ANomPoste) ||
      !TUtilitaireInfoProtection::TryGetInformationsOS(i, AInfosOS) ||
      !TUtilitaireInfoProtection::TryGetIDBlackListage(i, AIDBlackListage) ||
      !TUtilitaireInfoProtection::TryGetProcessId(i, AProcessId))
    return false;
  AInfoApp = TUtilitaireInfoProtection::LireInfoApp(i, AOptions);
  return true;
}

bool InfoCanal(const TypeEtapesItineraire& AEtapes, TRef<IRefJsonObject>& AInfoCanal) {
  size_t i = DeuxEtapesCanal(AEtapes);
  if (i == AEtapes.size()) return false;
  AInfoCanal = AEtapes[i + 1].GetInfoProtection();
  return true;
}

TRef<IRefJsonObject> GetInfoCanal(const TypeEtapesItineraire& AEtapes) {
  TRef<IRefJsonObject> info;
  if (!InfoCanal(AEtapes, info)) throw Exception(Res(RS_InformationsProtectionIncompletes));
  return info;
}

bool IdInterlocuteurDistant(const TypeEtapesItineraire& AEtapes, TGUID& AId) {
  size_t i = DeuxEtapesCanal(AEtapes);
  if (i + 2 >= AEtapes.size()) return false;
  const TypeInfoEtapeItineraire& e = AEtapes[i + 2];
  if (!e.EstInterlocuteur || !e.Interlocuteur || !e.Interlocuteur->EstImage()) return false;
  AId = e.IDInterlocuteur;
  return true;
}

bool EnvoyerCleCanal(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, TBytes& ACle) {
  TGUID idCanal;
  if (!TrouverIntermediaire(AInterlocuteur, AIdImage, idCanal)) return false;
  TBytes cle(LongueurCleCanal);
  RemplirOctetsAleatoires(cle.data(), cle.size());
  AInterlocuteur->EnvoyerCleIntermediaire(AInterlocuteur->GetIdentifiant(), AIdImage, idCanal, cle);
  ACle = std::move(cle);
  return true;
}

TBytes EnvoyerCleCanal(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage) {
  TBytes cle;
  if (!EnvoyerCleCanal(AInterlocuteur, AIdImage, cle)) throw Exception(Res(RS_CanalAChiffrerNonIdentifie));
  return cle;
}

bool EnvoyerCleCanalAppelant(IInterlocuteur* AInterlocuteur, TBytes& ACle) {
  return AInterlocuteur && EnvoyerCleCanal(AInterlocuteur, AInterlocuteur->GetIdInterlocuteurImage(), ACle);
}

TBytes EnvoyerCleCanalAppelant(IInterlocuteur* AInterlocuteur) {
  TBytes cle;
  if (!EnvoyerCleCanalAppelant(AInterlocuteur, cle)) throw Exception(Res(RS_CanalAChiffrerNonIdentifie));
  return cle;
}

bool EssayerArreterCleCanal(IInterlocuteur* AInterlocuteur) {
  if (!AInterlocuteur) return false;
  TGUID image = AInterlocuteur->GetIdInterlocuteurImage(), idCanal;
  if (!TrouverIntermediaire(AInterlocuteur, image, idCanal)) return false;
  AInterlocuteur->EnvoyerCleIntermediaire(AInterlocuteur->GetIdentifiant(), image, idCanal, TBytes());
  return true;
}

void ArreterCleCanal(IInterlocuteur* AInterlocuteur) {
  if (!EssayerArreterCleCanal(AInterlocuteur)) throw Exception(Res(RS_CanalAChiffrerNonIdentifie));
}

bool FermerCanalDistant(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage) {
  TGUID idCanal;
  if (!TrouverIntermediaire(AInterlocuteur, AIdImage, idCanal)) return false;
  AInterlocuteur->FermerIntermediaire(AInterlocuteur->GetIdentifiant(), AIdImage, idCanal);
  return true;
}

} // namespace Quorlin
