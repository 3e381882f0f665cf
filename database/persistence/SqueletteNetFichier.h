// The header records of a base file, and the skeleton of a file: the byte
// ranges of its header, parameters, data blocks and commands, from which a
// cut of the file can be written without reading the blocks.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TStream;
struct IFormatter;
struct IGestionSecretChiffrementSymetrique;

struct TypeEnteteNetFichier {
  uint16_t Signature = 0;
  uint8_t VersionFichier = 0;
  uint8_t SousVersionFichier = 0;
};

// Written and read as one raw block of 48 bytes.
struct TypeEnteteNetBase {
  int32_t NombreNetDonnees = 0;
  uint32_t Flags = 0;
  // A short string: the length, then ANSI characters (unused ones 0).
  uint8_t LongueurIdentifiant = 0;
  char IdentifiantBase[38] = {};
  uint8_t Remplissage = 0;

  String Identifiant() const;
  // Cut to 38 characters; characters outside Latin-1 become '?'.
  void DefinirIdentifiant(const String& AIdentifiant);
};
static_assert(sizeof(TypeEnteteNetBase) == 48, "the base header is 48 bytes on disk");

QL_ENUMERATION(TypeGenreElementSquelette, GES_EnteteNetFichier, GES_EnteteNetBase, GES_ParametresBase, GES_NetDonnee,
               GES_Commandes)
using TypeGenresElementSquelette = TEnsemble<TypeGenreElementSquelette>;
QL_ENUMERATION(TypeModeDecoupage, MD_Statique, MD_FonctionInfosClient)

// A piece of an element's raw bytes with its fingerprint.
struct TypeInfosDonneesBrute {
  int32_t Ordre = 0;
  int64_t Debut = 0;
  int64_t Taille = 0;
  uint32_t IdentDebut = 0;
  uint32_t IdentFin = 0;
  TBytes Empreinte;
};
using TypeTableauInfosDonneesBrute = std::vector<TypeInfosDonneesBrute>;

struct TypeEmpreinte {
  TBytes Hash;
  uint32_t IdentDebut = 0;
  uint32_t IdentFin = 0;
};

// Supplied by whoever builds skeletons with cut raw data; none in this
// system.
struct IDecoupeurDonneesBrutes : IInterface {
  QL_INTERFACE(IDecoupeurDonneesBrutes, IInterface, "{D1423AF5-8F23-4BE3-A396-CF9C674EF442}")
  virtual TypeModeDecoupage GetModeDecoupage(TypeGenreElementSquelette AGenre, const String& ANom) = 0;
  virtual int32_t GetTailleEmpreinte() = 0;
  virtual TypeTableauInfosDonneesBrute Decouper(TypeGenreElementSquelette AGenre, const String& ANom,
                                                int64_t ADebut, const TBytes& ADonnees) = 0;
  virtual void TransmettreInfosClient(TypeGenreElementSquelette AGenre, const String& ANom,
                                      const TypeTableauInfosDonneesBrute& AInfos) = 0;
  virtual void Reserve() = 0;
};

class TElementSquelette {
public:
  // With a cutter, the element's raw bytes are read from AFlux (its position
  // kept) and cut.
  TElementSquelette(const String& ANom, TypeGenreElementSquelette AGenre, int64_t ADebut, int64_t ATaille,
                    TStream* AFlux, IDecoupeurDonneesBrutes* ADecoupeur);

  int64_t FDebut;
  int64_t FTaille;
  String FNom;
  TypeGenreElementSquelette FGenre;
  TypeTableauInfosDonneesBrute FInfosDonneesBrute;
  TypeModeDecoupage FModeDecoupage = TypeModeDecoupage::MD_Statique;
  TRef<IDecoupeurDonneesBrutes> FDecoupeurDonneesBrutes;
};

class TSqueletteNetFichier {
public:
  TSqueletteNetFichier();
  ~TSqueletteNetFichier();
  TSqueletteNetFichier(const TSqueletteNetFichier&) = delete;
  TSqueletteNetFichier& operator=(const TSqueletteNetFichier&) = delete;

  // All elements for an empty set.
  int32_t GetNombreElements(TypeGenresElementSquelette AGenres) const;
  void AjouterElement(TElementSquelette* AElement);
  TElementSquelette* GetElement(int32_t AIndex) const;

  TypeEnteteNetFichier FEnteteNetFichier;
  bool FGestionEnteteNetBase = false;
  TypeProduitQuorlin FProduitEcrivain = TypeProduitQuorlin::PQL_NONASSIGNE;
  TypeGenreApplicationQuorlin FTypeLogicielEcrivain = TypeGenreApplicationQuorlin::GAQ_Indefini;
  TypePaysDistribution FPaysDistribution = TypePaysDistribution::FRANCE;
  TypeVersion FVersionBase;
  TypeEnteteNetBase FEnteteNetBase;
  TRef<IGestionSecretChiffrementSymetrique> FGestionSecretChiffrement;
  std::vector<std::unique_ptr<TElementSquelette>> FElementsSquelette;  // in file order
  int32_t FTailleEmpreinte = 0;
};

// What a header, parameters, block or command reader hands when it builds a
// skeleton instead of filling a base.
class TConstructeurSquelette {
public:
  TConstructeurSquelette(TSqueletteNetFichier* ASquelette, IDecoupeurDonneesBrutes* ADecoupeur);

  void GererEnteteFichier(const TypeEnteteNetFichier& AEnteteFichier, bool AGestionEnteteNetBase,
                          const TypeEnteteNetBase& AEnteteNetBase,
                          IGestionSecretChiffrementSymetrique* AGestionSecretChiffrement,
                          TypeProduitQuorlin AProduitEcrivain, TypeGenreApplicationQuorlin ATypeLogicielEcrivain,
                          TypePaysDistribution APaysDistribution, const TypeVersion& AVersionBase);
  void GererParametresBase(IFormatter* AFormateur, int64_t ADebut, int64_t ATailleEntete, int64_t ATaille);
  void GererNetDonnee(IFormatter* AFormateur, const String& ANomDonnee, int64_t APositionEntete,
                      int64_t ATailleEntete, int64_t ATailleNetDonnee);
  void GererCommande(IFormatter* AFormateur, int64_t APositionEntete, int64_t ATailleEntete, int64_t ATailleCommande);

  TSqueletteNetFichier* FSquelette;  // not owned
  TRef<IDecoupeurDonneesBrutes> FDecoupeurDonneesBrutes;
  int64_t FPositionSignature = 0;
  TElementSquelette* FElementCommandes = nullptr;
};

} // namespace Quorlin
