// The one way a whole file is replaced: the bytes go to a temporary file
// beside it, forced to the disk, renamed over the target, then the folder is
// synced, so that a crash leaves the old file or the new one, never part of
// one.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Quorlin {

// The file gets ADroits, less the rights the program withholds from all it
// creates (DroitsCreation).  Raises EFCreateError with the system's
// reason; the temporary file never stays behind.
// Steps of a replacement at which a test may inject a failure.
enum class TypeEtapeFichierAtomique { efaEcriture, efaFsync, efaRenommage };
// Answers the errno to fail with at that step, 0 to go on.  Nil: none.
using TInjectionPanneFichierAtomique = int (*)(TypeEtapeFichierAtomique AEtape, const String& ANomFichier);
// For tests only; answers the previous hook.
TInjectionPanneFichierAtomique DefinirInjectionPanneFichierAtomique(TInjectionPanneFichierAtomique AInjection);

void RemplacerFichierAtomique(const String& ANomFichier, const void* ADonnees, size_t ATaille,
                              uint32_t ADroits = 0666);
// The same for content too large to hold in memory: AEcrire writes it to the
// descriptor it is given (from offset 0) and raises on failure, which leaves
// the target untouched.
void RemplacerFichierAtomique(const String& ANomFichier, const std::function<void(int ADescripteur)>& AEcrire,
                              uint32_t ADroits = 0666);

// The same built in place, for a writer that needs the file itself (to write
// at offsets, to read back): the temporary file is open from construction,
// Valider puts it in place; destroyed before that, it leaves the target
// untouched and removes the temporary file.
class TRemplacementFichierAtomique {
public:
  TRemplacementFichierAtomique(const String& ANomFichier, uint32_t ADroits = 0666);
  ~TRemplacementFichierAtomique();
  TRemplacementFichierAtomique(const TRemplacementFichierAtomique&) = delete;
  TRemplacementFichierAtomique& operator=(const TRemplacementFichierAtomique&) = delete;

  int Descripteur() const { return FDescripteur; }
  // The temporary file, for a check of what was written before it is put
  // in place.
  String NomTemporaire() const { return U(FTemporaire); }
  // Writes all of ADonnees at the descriptor's offset; a failure drops the
  // temporary file and raises, as Echouer.
  void Ecrire(const void* ADonnees, size_t ATaille);
  // Forces the bytes to the disk, renames over the target, syncs the folder.
  void Valider();
  // Drops the temporary file and raises EFCreateError with ACode's reason.
  [[noreturn]] void Echouer(int ACode);

private:
  void Abandonner() noexcept;

  String FNomFichier;
  std::string FCible;
  std::string FTemporaire;
  int FDescripteur = -1;
};

} // namespace Quorlin
