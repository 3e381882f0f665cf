// A user's customisation of a base, kept beside the base file: for the base
// file <folder>/Ecole.xyz, in <folder>/Ecole/UTILISATEURS/, one file per
// (user kind, user number, client product) named "03_00001a2b_05.util",
// and an imported file of the same name ending in ".imp" that the next read
// merges in.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/Chaine.h"

#include <memory>

namespace Quorlin {

class TAccesDisqueMft;

inline constexpr const char16_t* DossierParametresUtilisateurs = u"UTILISATEURS";
// Between the user file's bytes and the imported file's block: "FimP".
inline constexpr uint32_t MarqueurFluxImporte = 0x506D6946;

class TGestionnaireFluxPersonnalisationsUtilisateur {
public:
  // The disk of the files (the system's by default).
  explicit TGestionnaireFluxPersonnalisationsUtilisateur(std::shared_ptr<TAccesDisqueMft> AAcces = nullptr);

  // The base file's folder, then its name without extension, trimmed.
  static String DossierBase(const String& ANomBase);
  // AExtension without its dot ("util", "imp").
  static String NomFichier(const String& ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                           TypeProduitQuorlin AGenreClient, const String& AExtension);
  // Empty without a user file; with an imported file too, the user file's
  // bytes, the marker, then the imported file as a length-prefixed block.
  TBytes RecupererFlux(const String& ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                       TypeProduitQuorlin AGenreClient);
  // Replaces the user file (never in place) and drops the imported file.
  void SauverFlux(const TBytes& AFlux, const String& ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                  TypeProduitQuorlin AGenreClient);

private:
  std::shared_ptr<TAccesDisqueMft> FAcces;
};

} // namespace Quorlin
