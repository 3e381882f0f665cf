#include "communication/PointDAttacheTubesNommes.h"

#include "foundation/RefJsonObject.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/securite/DescripteurSecurite.h"

#include <nlohmann/json.hpp>
#include <cerrno>
#include <unistd.h>

namespace Quorlin {

String DescriptionCanalTubeNomme(const String& ARole, const String& ANom, uint64_t ACanal) {
  TObjetJson json;
  json["type"] = "namedpipe";
  json["role"] = U8(ARole);
  json["name"] = U8(ANom);
  json["id"] = "CN_" + std::to_string(ACanal);
  return U(json.dump());
}

bool PairLocalAutorise(TPortTerminaison& APort, uint64_t ACanal, const TDescripteurSecurite* ADescripteur) {
  uint32_t uid;
  if (!APort.UidPair(ACanal, uid)) return false;
  const uint32_t moi = geteuid();
  if (uid != moi && uid != 0) return false;
  return !ADescripteur || AccesAutorise(*ADescripteur, uid, moi, DROIT_LIRE | DROIT_ECRIRE);
}

uint32_t ModeDossierSocket(uint32_t AModeFichier) {
  uint32_t mode = 0700;
  if (AModeFichier & 0070) mode |= 0050;
  if (AModeFichier & 0007) mode |= 0005;
  return mode;
}

// ---------------------------------------------------------------------------

TPointDAttacheServeurTubesNommes::TPointDAttacheServeurTubesNommes(const String& ANom, uint32_t AModeOuverture,
                                                                   uint32_t AModeDonnees, uint32_t ANbInstancesMax,
                                                                   uint32_t ATailleTamponSortie,
                                                                   uint32_t ATailleTamponEntree,
                                                                   uint32_t ATimeoutParDefaut, const String& ASddl)
    : FNom(ANom), FModeOuverture(AModeOuverture), FModeDonnees(AModeDonnees), FNbInstancesMax(ANbInstancesMax),
      FTailleTamponSortie(ATailleTamponSortie), FTailleTamponEntree(ATailleTamponEntree),
      FTimeoutParDefaut(ATimeoutParDefaut) {
  if (!ASddl.empty()) FDroits = CreerDroitsWindows(ASddl, false);
  const std::string dossier = DossierExecutionUtilisateur();
  const std::string chemin = CheminSocketTubeNomme(FNom, dossier);
  std::string refus;
  if (!chemin.empty() && CreerDossiersSocket(chemin, dossier, ModeDossierSocket(ModeSocket()), &refus) == EACCES &&
      !refus.empty())
    throw Exception(Format(Res(RS_DossierSocketNonSur_S), {Utf8VersChaine(refus)}));
}

uint32_t TPointDAttacheServeurTubesNommes::ModeSocket() const {
  const TDescripteurSecurite* descripteur = FDroits ? FDroits->GetDescripteurSecurite() : nullptr;
  return descripteur ? ModeFichier(*descripteur, geteuid()) : 0600;
}

int32_t TPointDAttacheServeurTubesNommes::Initialiser(TPortTerminaison& APortTerminaison) {
  // The socket is created with the first channel, as a pipe's first instance.
  TPointDAttacheCanauxPort::Initialiser(APortTerminaison);
  FEcoute = CANAL_INVALIDE;
  FNbInstances = 0;
  return 0;
}

int32_t TPointDAttacheServeurTubesNommes::Finaliser() {
  int32_t resultat = 0;
  if (FEcoute != CANAL_INVALIDE && FPort) resultat = FPort->Fermer(FEcoute);
  FEcoute = CANAL_INVALIDE;
  return resultat;
}

int32_t TPointDAttacheServeurTubesNommes::OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes&,
                                                     uint64_t& ACanal) {
  ACanal = CANAL_INVALIDE;
  if (FEcoute == CANAL_INVALIDE) {
    // Without rules, only the owner may connect.
    const uint32_t mode = ModeSocket();
    const std::string dossier = DossierExecutionUtilisateur();
    const std::string chemin = CheminSocketTubeNomme(FNom, dossier);
    int32_t code = CreerDossiersSocket(chemin, dossier, ModeDossierSocket(mode));
    if (code == 0)
      code = APortTerminaison.EcouterLocal(
          chemin, EstModeMessage() ? TypeCanalLocal::clMessages : TypeCanalLocal::clFlux, mode, FEcoute);
    // Only the first instance of the endpoint's life asks that nobody else
    // owns the name.
    FModeOuverture &= ~ModeOuverturePremiereInstance;
    if (code != 0) return code;
  }
  if (FNbInstances >= FNbInstancesMax) return ErreurTropInstances;
  int32_t code = APortTerminaison.Accepter(FEcoute, AOperation, ACanal);
  if (ACanal != CANAL_INVALIDE) ++FNbInstances;
  return code;
}

bool TPointDAttacheServeurTubesNommes::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  if (!PairLocalAutorise(*FPort, ACanal, FDroits ? FDroits->GetDescripteurSecurite() : nullptr)) return false;
  ANomCanal = DescriptionCanalTubeNomme(u"server", FNom, ACanal);
  return true;
}

int32_t TPointDAttacheServeurTubesNommes::FermerCanal(uint64_t ACanal) {
  if (ACanal != CANAL_INVALIDE && FNbInstances > 0) --FNbInstances;
  return TPointDAttacheCanauxPort::FermerCanal(ACanal);
}

// ---------------------------------------------------------------------------

int32_t TPointDAttacheClientTubeNomme::Initialiser(TPortTerminaison& APortTerminaison) {
  TPointDAttacheCanauxPort::Initialiser(APortTerminaison);
  FCanalOuvert = false;
  return 0;
}

int32_t TPointDAttacheClientTubeNomme::OuvrirCanal(TPortTerminaison& APortTerminaison, void*, TBytes&,
                                                  uint64_t& ACanal) {
  ACanal = CANAL_INVALIDE;
  if (FCanalOuvert) return 0;
  FCanalOuvert = true;
  const TypeCanalLocal type = EstModeMessage() ? TypeCanalLocal::clMessages : TypeCanalLocal::clFlux;
  int32_t resultat = ENOENT;
  // The first answer that is more than "nobody there" is the one reported.
  for (const std::string& chemin : CheminsConnexionTubeNomme(FNom)) {
    int32_t code = APortTerminaison.ConnecterLocal(chemin, type, ACanal);
    if (code == 0) return 0;
    if (resultat == ENOENT) resultat = code;
  }
  return resultat;
}

bool TPointDAttacheClientTubeNomme::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  if (!PairLocalAutorise(*FPort, ACanal, nullptr)) return false;
  ANomCanal = DescriptionCanalTubeNomme(u"client", FNom, ACanal);
  return true;
}

} // namespace Quorlin
