// Endpoints of local pipes.  A pipe name stands for a local socket file (see
// platform/communication/CheminTubeNomme.h); a byte-mode pipe is a stream
// socket, a message-mode pipe keeps its message boundaries.  The pipe's
// security text becomes the file mode of the socket and of its folders, and
// the process at the other end must run as the same user, or as root.
#pragma once

#include "communication/ConnecteurServiceCommunication.h"
#include "communication/PointDAttacheCanauxPort.h"
#include "foundation/UtilitairesSysteme.h"

#include <string>

namespace Quorlin {

QL_RESSOURCE(PointDAttacheTubesNommes, RS_DossierSocketNonSur_S,
             u"Communication locale impossible : le dossier des sockets n'est pas sûr (%s)")

class TPointDAttacheServeurTubesNommes : public TPointDAttacheCanauxPort {
  QL_CLASSE(TPointDAttacheServeurTubesNommes, TPointDAttacheCanauxPort)
public:
  // A non-empty ASddl is read at once (invalid text raises).  The folders of
  // the socket are made ready at once too: one that another user could
  // write into is refused with a message that names it.
  TPointDAttacheServeurTubesNommes(const String& ANom, uint32_t AModeOuverture, uint32_t AModeDonnees,
                                   uint32_t ANbInstancesMax, uint32_t ATailleTamponSortie,
                                   uint32_t ATailleTamponEntree, uint32_t ATimeoutParDefaut, const String& ASddl);

  bool AvecReveilSurInactivite() override { return false; }
  int32_t Initialiser(TPortTerminaison& APortTerminaison) override;
  int32_t Finaliser() override;
  int32_t OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes& ATampon,
                      uint64_t& ACanal) override;
  bool DecrireCanal(uint64_t ACanal, String& ANomCanal) override;
  bool EstServeur() override { return true; }
  // Also counts the instances left.
  int32_t FermerCanal(uint64_t ACanal) override;
  bool EstModeMessage() override { return (FModeDonnees & ModeDonneesTypeMessage) != 0; }
  bool EstErreurFatale(int32_t) override { return true; }

  uint32_t ModeOuverture() const { return FModeOuverture; }
  // The socket is then 0660 and its folders 0750, both of group AGid, and
  // a peer is let in when it is root, this process's user, or a user whose
  // groups hold AGid; every other peer is closed before a byte is read.
  // Before the first channel.
  void DefinirGroupe(uint32_t AGid);

private:
  // The socket's file mode: from the security text, else the owner only.
  uint32_t ModeSocket() const;

  String FNom;
  uint32_t FModeOuverture;
  uint32_t FModeDonnees;
  uint32_t FNbInstancesMax;
  // Kept for the callers; a local socket sizes its own buffers.
  [[maybe_unused]] uint32_t FTailleTamponSortie;
  [[maybe_unused]] uint32_t FTailleTamponEntree;
  [[maybe_unused]] uint32_t FTimeoutParDefaut;
  TRef<IDroitsWindows> FDroits;
  uint64_t FEcoute = CANAL_INVALIDE;
  uint32_t FNbInstances = 0;
  int64_t FGroupe = -1;
};

class TPointDAttacheClientTubeNomme : public TPointDAttacheCanauxPort {
  QL_CLASSE(TPointDAttacheClientTubeNomme, TPointDAttacheCanauxPort)
public:
  TPointDAttacheClientTubeNomme(const String& ANom, uint32_t AAccesDesire, uint32_t AMode)
      : FNom(ANom), FAccesDesire(AAccesDesire), FMode(AMode) {}

  bool AvecReveilSurInactivite() override { return false; }
  int32_t Initialiser(TPortTerminaison& APortTerminaison) override;
  // Opens the pipe once, at once; later calls give no channel.
  int32_t OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes& ATampon,
                      uint64_t& ACanal) override;
  bool DecrireCanal(uint64_t ACanal, String& ANomCanal) override;
  bool EstModeMessage() override { return (FMode & ModeLectureMessage) != 0; }
  bool EstErreurFatale(int32_t) override { return true; }
  // The server may then also be a user whose groups hold AGid (a root
  // process calling the socket of a user of the administrators' group).
  void DefinirGroupe(uint32_t AGid) { FGroupe = AGid; }
  // The server may then also run as AUid alone (a service's own account),
  // besides this process's user and root.
  void DefinirUidServeur(uint32_t AUid) { FUidServeur = AUid; }

private:
  String FNom;
  int64_t FGroupe = -1;
  int64_t FUidServeur = -1;
  [[maybe_unused]] uint32_t FAccesDesire;  // both ways on a local socket
  uint32_t FMode;
  bool FCanalOuvert = false;
};

// The description of a pipe channel: {"type":"namedpipe","role":…,"name":…,"id":"CN_…"}.
String DescriptionCanalTubeNomme(const String& ARole, const String& ANom, uint64_t ACanal);
// The peer of a local channel may talk to this process: same user or root,
// and allowed by ADescripteur when there is one.
bool PairLocalAutorise(TPortTerminaison& APort, uint64_t ACanal, const TDescripteurSecurite* ADescripteur);
// AGid is among the groups of user AUid (its primary group and those that
// name it in the group database).  False for a uid with no account.
bool UtilisateurDansGroupe(uint32_t AUid, uint32_t AGid);
// Folder mode for sockets of mode AModeFichier: others may pass through, only
// the owner may add or remove entries.
uint32_t ModeDossierSocket(uint32_t AModeFichier);
// The folders from ADossier down to the one that holds AChemin, when this
// process owns them, go to the group with AMode: a folder made earlier for
// the owner alone would keep the group out.
void DonnerDossiersAuGroupe(const std::string& AChemin, const std::string& ADossier, uint32_t AGid, uint32_t AMode);

} // namespace Quorlin
