/*
 * Serves and opens the local sockets that stand for pipes, and decides from the peer's uid who may
 * use a channel. On the server side the constructor prepares the folders, the first OuvrirCanal
 * creates the listening socket, and calls then accept one instance each up to the maximum, a place
 * that FermerCanal gives back. On both sides the peer is judged in DecrireCanal, which answers
 * false to refuse it. Setting a group changes the file modes, the folders' group and the peer test
 * together.
 */
#include "communication/PointDAttacheTubesNommes.h"

#include "foundation/RefJsonObject.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/securite/DescripteurSecurite.h"

#include <nlohmann/json.hpp>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
  // The descriptor can only narrow this rule: if this process runs as 1000, uid 1001 is refused
  // here whatever the descriptor grants.
  if (uid != moi && uid != 0) return false;
  return !ADescripteur || AccesAutorise(*ADescripteur, uid, moi, DROIT_LIRE | DROIT_ECRIRE);
}

bool UtilisateurDansGroupe(uint32_t AUid, uint32_t AGid) {
  std::vector<char> tampon(16384);
  passwd compte{};
  passwd* trouve = nullptr;
  // An account entry too large for the buffer is treated like a missing account.
  if (getpwuid_r(AUid, &compte, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
  if (compte.pw_gid == AGid) return true;
  int nombre = 64;
  std::vector<gid_t> groupes(static_cast<size_t>(nombre));
  // When the array is too small, getgrouplist fails and puts the needed count in nombre: for 100
  // groups the first call fails, the array grows from 64 to 100, and the second call succeeds.
  while (getgrouplist(compte.pw_name, compte.pw_gid, groupes.data(), &nombre) < 0) {
    // A failure that asks for no more room would repeat for ever, so it ends the search.
    if (nombre <= static_cast<int>(groupes.size())) return false;
    groupes.resize(static_cast<size_t>(nombre));
  }
  for (int i = 0; i < nombre; ++i)
    if (groupes[static_cast<size_t>(i)] == AGid) return true;
  return false;
}

void DonnerDossiersAuGroupe(const std::string& AChemin, const std::string& ADossier, uint32_t AGid, uint32_t AMode) {
  const size_t fin = AChemin.rfind('/');
  if (fin == std::string::npos || fin < ADossier.size()) return;
  // With ADossier "/run/q" and AChemin "/run/q/a/s", p takes 6 then 8, so "/run/q" and "/run/q/a"
  // are handled and the socket itself is not.
  for (size_t p = ADossier.size(); p != std::string::npos && p <= fin; p = AChemin.find('/', p + 1)) {
    const std::string dossier = AChemin.substr(0, p);
    struct stat etat {};
    // lstat does not follow links, so a symbolic link is skipped, as is a folder of another owner.
    if (dossier.empty() || lstat(dossier.c_str(), &etat) != 0 || !S_ISDIR(etat.st_mode) || etat.st_uid != geteuid())
      continue;
    // The group changes first: the wider mode would otherwise open the folder to its former group.
    // The uid -1 leaves the owner as it is.
    if (chown(dossier.c_str(), static_cast<uid_t>(-1), AGid) == 0) chmod(dossier.c_str(), AMode);
    if (p == fin) break;
  }
}

// One group or other bit is enough to open the folder to that class: 0600 gives 0700, 0660 gives
// 0750 and 0666 gives 0755.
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
  // Must come before ModeSocket() is called below, which takes the mode from these rights.
  if (!ASddl.empty()) FDroits = CreerDroitsWindows(ASddl, false);
  const std::string dossier = DossierExecutionUtilisateur();
  const std::string chemin = CheminSocketTubeNomme(FNom, dossier);
  std::string refus;
  // Only a refusal that names a folder raises here. Other failures pass silently, because
  // OuvrirCanal prepares the folders again and returns the code.
  if (!chemin.empty() && CreerDossiersSocket(chemin, dossier, ModeDossierSocket(ModeSocket()), &refus) == EACCES &&
      !refus.empty())
    throw Exception(Format(Res(RS_DossierSocketNonSur_S), {Utf8VersChaine(refus)}) + ConseilDossierExecution(dossier));
}

void TPointDAttacheServeurTubesNommes::DefinirGroupe(uint32_t AGid) { FGroupe = AGid; }

uint32_t TPointDAttacheServeurTubesNommes::ModeSocket() const {
  // A group takes precedence over the security text, which then has no say in the mode.
  if (FGroupe >= 0) return 0660;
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
  // Forgotten even if closing failed, so the next OuvrirCanal listens afresh.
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
    // Repeated after the constructor because DefinirGroupe may have changed the mode since.
    int32_t code = CreerDossiersSocket(chemin, dossier, ModeDossierSocket(mode));
    // Meaningless while FGroupe is -1, hence the test before each use.
    const uint32_t groupe = static_cast<uint32_t>(FGroupe);
    if (code == 0 && FGroupe >= 0)
      DonnerDossiersAuGroupe(chemin, dossier, groupe, ModeDossierSocket(mode));
    if (code == 0)
      code = APortTerminaison.EcouterLocal(
          chemin, EstModeMessage() ? TypeCanalLocal::clMessages : TypeCanalLocal::clFlux, mode, FEcoute);
    if (code == 0 && FGroupe >= 0 && chown(chemin.c_str(), static_cast<uid_t>(-1), groupe) != 0) code = errno;
    // Only the first instance of the endpoint's life asks that nobody else
    // owns the name.
    FModeOuverture &= ~ModeOuverturePremiereInstance;
    if (code != 0) return code;
  }
  // With a maximum of 2, a third call is refused until FermerCanal has been called for one of the
  // two channels.
  if (FNbInstances >= FNbInstancesMax) return ErreurTropInstances;
  int32_t code = APortTerminaison.Accepter(FEcoute, AOperation, ACanal);
  // Counts by the channel and not by the code, to match FermerCanal, which takes one off for a
  // valid channel.
  if (ACanal != CANAL_INVALIDE) ++FNbInstances;
  return code;
}

bool TPointDAttacheServeurTubesNommes::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  // With a group set, the descriptor is not consulted; membership of the group replaces it.
  if (FGroupe >= 0) {
    uint32_t uid;
    if (!FPort->UidPair(ACanal, uid)) return false;
    if (uid != 0 && uid != geteuid() && !UtilisateurDansGroupe(uid, static_cast<uint32_t>(FGroupe))) return false;
  } else if (!PairLocalAutorise(*FPort, ACanal, FDroits ? FDroits->GetDescripteurSecurite() : nullptr)) {
    return false;
  }
  ANomCanal = DescriptionCanalTubeNomme(u"server", FNom, ACanal);
  return true;
}

int32_t TPointDAttacheServeurTubesNommes::FermerCanal(uint64_t ACanal) {
  // The test for zero keeps the unsigned count from wrapping to 4294967295, which would make
  // OuvrirCanal refuse new instances.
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
  // Set before the attempts, so a failed opening is not repeated until Initialiser.
  FCanalOuvert = true;
  const TypeCanalLocal type = EstModeMessage() ? TypeCanalLocal::clMessages : TypeCanalLocal::clFlux;
  int32_t resultat = ENOENT;
  // The first answer that is more than "nobody there" is the one reported.
  for (const std::string& chemin : CheminsConnexionTubeNomme(FNom)) {
    int32_t code = APortTerminaison.ConnecterLocal(chemin, type, ACanal);
    if (code == 0) return 0;
    // If three paths answer ENOENT, ECONNREFUSED and EACCES, ECONNREFUSED is returned; with no
    // path at all the result stays ENOENT.
    if (resultat == ENOENT) resultat = code;
  }
  return resultat;
}

bool TPointDAttacheClientTubeNomme::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  if (FUidServeur >= 0) {
    uint32_t uid;
    if (!FPort->UidPair(ACanal, uid)) return false;
    // Here the group is one more way in beside the expected uid; the group database is read only
    // when the uid comparisons have failed.
    if (uid != 0 && uid != geteuid() && uid != static_cast<uint32_t>(FUidServeur) &&
        !(FGroupe >= 0 && UtilisateurDansGroupe(uid, static_cast<uint32_t>(FGroupe))))
      return false;
  } else if (FGroupe >= 0) {
    uint32_t uid;
    if (!FPort->UidPair(ACanal, uid)) return false;
    if (uid != 0 && uid != geteuid() && !UtilisateurDansGroupe(uid, static_cast<uint32_t>(FGroupe))) return false;
  } else if (!PairLocalAutorise(*FPort, ACanal, nullptr)) {
    // The client holds no descriptor, so only the uid rule applies: same user or root.
    return false;
  }
  ANomCanal = DescriptionCanalTubeNomme(u"client", FNom, ACanal);
  return true;
}

} // namespace Quorlin
