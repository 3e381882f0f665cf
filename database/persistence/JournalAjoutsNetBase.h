// What makes an appended commit durable with one flush: beside the base file
// "<file>", the file "<file>.ajouts" receives a copy of every batch of
// command records appended to it, with the place of the batch in the base
// file and a check value, and only that copy is flushed at commit.  The base
// file is written as before (its own bytes never change) and flushed only
// when the copy starts over.
//
// The copy starts with a header naming the base file's content it follows
// on: the length that was flushed and its check value.  Each entry after it
// carries the header's generation, so an entry left from an earlier round
// is not taken for a new one.  A batch torn by a crash fails its check and
// ends the entries; the ones before it are the acknowledged commits.
//
// When the base file is opened for writing after a crash, the entries that
// follow on its flushed content are written again into it where they
// belong and what follows the last of them is cut (a batch that never
// committed); a copy that does not match the base file (another file of the
// same name, a restored backup) is left alone.  The copy is voided before
// the base file is replaced by a whole write and when it is closed.
#pragma once

#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

class TAccesDisqueMft;
class TFichierDisqueMft;

class TJournalAjoutsNetBase {
public:
  // Room the copy takes at once; a round that fills it starts over.
  static constexpr int64_t Capacite = 1024 * 1024;
  static constexpr int64_t DebutEntrees = 4096;
  static constexpr int64_t TailleEnteteEntree = 24;

  TJournalAjoutsNetBase(std::shared_ptr<TAccesDisqueMft> AAcces, const String& ANomFichierBase);
  ~TJournalAjoutsNetBase();

  static String NomPour(const String& ANomFichierBase) { return ANomFichierBase + u".ajouts"; }

  // After a crash: the base file as its acknowledged commits left it.
  // True when the base file was changed (and flushed).
  bool Retablir(TFichierDisqueMft& ABase);

  // Copies a batch appended to the base at APosition (unflushed).  The
  // first batch of a round flushes the base up to APosition and starts the
  // copy over from there.
  void Ajouter(TFichierDisqueMft& ABase, int64_t APosition, const uint8_t* AOctets, int64_t ATaille);
  // The batches copied since the last flush reach the disk.
  bool AViderEnAttente() const { return FAVider; }
  void Vider();
  // The base file flushed, then the copy voided: nothing it holds may be
  // written again into the base.
  void Annuler(TFichierDisqueMft& ABase);
  bool PeutEtreValide() const { return FPeutEtreValide; }

private:
  TFichierDisqueMft& Fichier();
  void Commencer(TFichierDisqueMft& ABase, int64_t AFinBase);
  void EcrireEntete(int64_t AFinBase, uint32_t AEmpreinteBase);

  std::shared_ptr<TAccesDisqueMft> FAcces;
  String FNom;
  std::unique_ptr<TFichierDisqueMft> FFichier;
  uint64_t FGeneration = 0;
  int64_t FPosition = -1;  // where the next entry goes, -1 outside a round
  // The check value of the base file's first FFinSuivie bytes, kept as
  // batches follow one another so that a round starts without reading the
  // base again (-1: unknown).
  int64_t FFinSuivie = -1;
  uint32_t FEmpreinteSuivie = 0;
  bool FAVider = false;
  bool FPeutEtreValide;  // the file may hold a header that matches the base
};

} // namespace Quorlin
