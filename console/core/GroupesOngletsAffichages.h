// The tree behind every tab strip: a display is one page or group of pages
// (identifier, captions, glyph, flags, activation events, an optional
// sub-collection); a collection is an ordered list of displays with a
// current one.  Adding keeps identifiers unique, activation runs under the
// veto of the before-activation handlers, and the periodic update asks each
// display its state and says what changed.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/base/TypeJeuCouleur.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TBitmap;
class TDictionnaireExtensions;
class TDictionnaireObjetParClasse;
class TObjetAffichage;

enum class TypeChangementUpdateCollectionAffichage : uint8_t { CUCA_Structure, CUCA_Libelles };
// Bit 0: a display changed visibility or enabled state, or asked for a
// rebuild; bit 1: a caption, short caption or hint changed.
using TypeChangementsUpdateCollectionAffichage = uint8_t;
inline constexpr TypeChangementsUpdateCollectionAffichage CUCA_Structure = 1;
inline constexpr TypeChangementsUpdateCollectionAffichage CUCA_Libelles = 2;

// What an update handler answers.
struct TypeEtatUpdateObjetAffichage {
  bool Visible = true;
  bool Actif = true;
  // A structure change even when nothing changed.
  bool ForcerChangement = false;
};

class TCollectionAffichage : public TObjet {
  QL_CLASSE(TCollectionAffichage, TObjet)
public:
  explicit TCollectionAffichage(TObjetAffichage* AOwner = nullptr);
  ~TCollectionAffichage() override;
  TCollectionAffichage(const TCollectionAffichage&) = delete;
  TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;

  // The two dictionaries the displays share, not owned (those the
  // collection owned go).
  void AffecterDictionnaires(TDictionnaireObjetParClasse* AObjets, TDictionnaireExtensions* AExtensions);
  // Owned from now on: emptied and freed with the collection.
  void PrendreDictionnaires(TDictionnaireObjetParClasse* AObjets, TDictionnaireExtensions* AExtensions);
  // Its position, or -1 (nothing added) when a display of that identifier,
  // compared case-insensitively, is there already.  Owned once added.
  int32_t Ajouter(TObjetAffichage* AObjetAffichage);
  TObjetAffichage* GetItemFromIndex(int32_t AIndex) const;
  TObjetAffichage* GetItemFromID(const String& AIdentifiant) const;
  int32_t IndexOf(const TObjetAffichage* AObjetAffichage) const;
  int32_t Nombre() const { return static_cast<int32_t>(FList.size()); }
  int32_t NombreVisibles() const;
  // Asks every display its state (sub-collections of visible, enabled
  // displays too) and says what changed; a hidden or disabled current
  // display gives way to the first other usable one of its level.
  void Update(TObjet* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements);

  TObjetAffichage* Owner() const { return FOwner; }
  void SetOwner(TObjetAffichage* AOwner) { FOwner = AOwner; }
  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // Stores it, no event.
  void SetObjetAffichageCourant(TObjetAffichage* A) { FObjetAffichageCourant = A; }
  TDictionnaireObjetParClasse* Objets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

private:
  void LibererDictionnaires();

  TDictionnaireObjetParClasse* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  bool FProprietaireDictionnaires = false;
  TObjetAffichage* FObjetAffichageCourant = nullptr;
  std::vector<std::unique_ptr<TObjetAffichage>> FList;
  TObjetAffichage* FOwner = nullptr;
};

class TObjetAffichage : public TObjetInterfacable {
  QL_CLASSE(TObjetAffichage, TObjetInterfacable)
public:
  using TEvenementUpdate =
      std::function<void(TObjet* AContexte, TObjetAffichage* AObjetAffichage, TypeEtatUpdateObjetAffichage& AEtat)>;
  using TEvenementActivation = std::function<void(TObjetAffichage* AObjetAffichage, bool AInteractif, bool AEstCible)>;
  using TEvenementAvantActivation =
      std::function<void(TObjetAffichage* AObjetAffichage, bool AInteractif, bool& AAccepter)>;
  using TEvenementDesactivation = std::function<void(TObjetAffichage* AObjetAffichage, bool AInteractif)>;

  // Added to ACollection when given; refused there (a duplicate
  // identifier), it stays outside and its creator keeps it.
  TObjetAffichage(TCollectionAffichage* ACollection, const String& AIdentifiant);
  ~TObjetAffichage() override;

  // Owned; it shares the display's dictionaries.
  void SetSousCollection(TCollectionAffichage* ACollection);
  void AffecterDictionnaires(TDictionnaireObjetParClasse* AObjets, TDictionnaireExtensions* AExtensions);
  int32_t IndexDansCollection() const;
  bool EstCourant() const;
  TObjetAffichage* Parent() const;
  // Enabled and visible, and so are its ancestors.
  bool EstAccessible() const;
  // The display that takes over when this one may no longer be shown: a
  // usable sibling, or (not AMemeNiveau) one of an ancestor's level.
  TObjetAffichage* ChercherRemplacant(bool AMemeNiveau) const;
  // Makes it current with its current chain below (and, AAvecParents, its
  // ancestors in their collections).  False when a handler refused: then
  // nothing changed.
  bool Activer(bool AAvecParents, bool AInteractif);
  void Desactiver(bool AInteractif);

  virtual TColor GetCouleurFondActif();
  virtual TColor GetCouleurFondNormal();
  virtual TColor GetCouleurAccent();
  virtual TColor GetCouleurContraste();
  // The picture of its item in a hover menu; none by default.
  virtual TBitmap* GetBitmapMenu() { return nullptr; }

  TDictionnaireObjetParClasse* Objets = nullptr;
  TDictionnaireExtensions* Extensions = nullptr;
  std::vector<String> ListeChaines;
  TEvenementUpdate OnUpdate;
  TEvenementActivation OnActivation;
  TEvenementAvantActivation OnAvantActivation;
  TEvenementDesactivation OnDesactivation;
  TCollectionAffichage* Collection = nullptr;
  String Identifiant;
  String Libelle;
  String LibelleCourt;
  TypeInfoChar Glyphe;
  String Hint;
  bool Visible = true;
  bool Actif = true;
  TCollectionAffichage* SousCollection() const { return FSousCollection.get(); }

  bool AGlyphe() const { return Glyphe.FCodeChar != 0 || !Glyphe.FQuorString.empty(); }

private:
  std::unique_ptr<TCollectionAffichage> FSousCollection;
};

// A display with a work group's colour set.
class TGroupeDeTravail : public TObjetAffichage {
  QL_CLASSE(TGroupeDeTravail, TObjetAffichage)
public:
  using TObjetAffichage::TObjetAffichage;
  TColor GetCouleurFondActif() override { return JeuxCouleurs.CouleurFoncee; }
  TColor GetCouleurFondNormal() override { return JeuxCouleurs.CouleurClaire; }
  TColor GetCouleurAccent() override { return JeuxCouleurs.CouleurFoncee; }
  TColor GetCouleurContraste() override { return JeuxCouleurs.CouleurClaire; }
  TJeuxCouleurs GetJeuxCouleurs() const { return JeuxCouleurs; }
  TJeuxCouleurs JeuxCouleurs;
};

// The flags as set, or forced on by the library option that shows every
// display.
class TSetupObjetAffichage {
public:
  static void SetActif(TObjetAffichage* AObjetAffichage, bool AActif);
  static void SetVisible(TObjetAffichage* AObjetAffichage, bool AVisible);
};

} // namespace Quorlin
