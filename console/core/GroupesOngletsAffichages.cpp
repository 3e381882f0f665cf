#include "console/core/GroupesOngletsAffichages.h"

#include "foundation/DictionnaireExtensions.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/rtl/Chaine.h"

#include <algorithm>

namespace Quorlin {

// --- TCollectionAffichage ----------------------------------------------------

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* AOwner) : FOwner(AOwner) {}

TCollectionAffichage::~TCollectionAffichage() {
  LibererDictionnaires();
  // The displays in order; none is told, none is current any more.
  FObjetAffichageCourant = nullptr;
  for (auto& objet : FList) objet.reset();
  FList.clear();
}

void TCollectionAffichage::LibererDictionnaires() {
  if (!FProprietaireDictionnaires) return;
  if (FExtensions) FExtensions->Vider();
  delete FExtensions;
  delete FDictionnaireObjets;
  FExtensions = nullptr;
  FDictionnaireObjets = nullptr;
  FProprietaireDictionnaires = false;
}

void TCollectionAffichage::AffecterDictionnaires(TDictionnaireObjetParClasse* AObjets,
                                                 TDictionnaireExtensions* AExtensions) {
  LibererDictionnaires();
  FDictionnaireObjets = AObjets;
  FExtensions = AExtensions;
}

void TCollectionAffichage::PrendreDictionnaires(TDictionnaireObjetParClasse* AObjets,
                                                TDictionnaireExtensions* AExtensions) {
  AffecterDictionnaires(AObjets, AExtensions);
  FProprietaireDictionnaires = true;
}

int32_t TCollectionAffichage::Ajouter(TObjetAffichage* AObjetAffichage) {
  if (!AObjetAffichage || GetItemFromID(AObjetAffichage->Identifiant)) return -1;
  FList.emplace_back(AObjetAffichage);
  AObjetAffichage->Collection = this;
  AObjetAffichage->AffecterDictionnaires(FDictionnaireObjets, FExtensions);
  return Nombre() - 1;
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Nombre()) return nullptr;
  return FList[static_cast<size_t>(AIndex)].get();
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(const String& AIdentifiant) const {
  const String cle = AnsiUpperCase(AIdentifiant);
  for (const auto& objet : FList)
    if (objet && AnsiUpperCase(objet->Identifiant) == cle) return objet.get();
  return nullptr;
}

int32_t TCollectionAffichage::IndexOf(const TObjetAffichage* AObjetAffichage) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == AObjetAffichage) return static_cast<int32_t>(i);
  return -1;
}

int32_t TCollectionAffichage::NombreVisibles() const {
  return static_cast<int32_t>(
      std::count_if(FList.begin(), FList.end(), [](const auto& objet) { return objet && objet->Visible; }));
}

void TCollectionAffichage::Update(TObjet* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements) {
  AChangements = 0;
  for (size_t i = 0; i < FList.size(); ++i) {
    TObjetAffichage* objet = FList[i].get();
    if (!objet) continue;
    const bool ancienVisible = objet->Visible;
    const bool ancienActif = objet->Actif;
    const String ancienLibelle = objet->Libelle;
    const String ancienLibelleCourt = objet->LibelleCourt;
    const String ancienHint = objet->Hint;
    TypeEtatUpdateObjetAffichage etat;
    etat.Actif = ancienActif;
    if (objet->OnUpdate) {
      objet->OnUpdate(AContexte, objet, etat);
      if (OptionsLibrairies.AffichagesToujoursVisibles) {
        etat.Visible = true;
        etat.Actif = true;
      }
    }
    if (objet->Libelle != ancienLibelle || objet->LibelleCourt != ancienLibelleCourt || objet->Hint != ancienHint)
      AChangements |= CUCA_Libelles;
    TCollectionAffichage* sous = objet->SousCollection();
    // A group hidden or disabled keeps its sub-displays as they were.
    if (sous && sous->Nombre() > 0 && etat.Visible && etat.Actif) {
      TypeChangementsUpdateCollectionAffichage sousChangements = 0;
      sous->Update(AContexte, sousChangements);
      etat.Visible = sous->NombreVisibles() > 0;
      AChangements |= sousChangements;
    }
    if (etat.Visible != ancienVisible || etat.Actif != ancienActif || etat.ForcerChangement) {
      AChangements |= CUCA_Structure;
      TSetupObjetAffichage::SetActif(objet, etat.Actif);
      TSetupObjetAffichage::SetVisible(objet, etat.Visible);
    }
  }
  if ((AChangements & CUCA_Structure) && FObjetAffichageCourant &&
      !(FObjetAffichageCourant->Visible && FObjetAffichageCourant->Actif)) {
    if (TObjetAffichage* remplacant = FObjetAffichageCourant->ChercherRemplacant(true))
      FObjetAffichageCourant = remplacant;
  }
}

// --- TObjetAffichage ---------------------------------------------------------

TObjetAffichage::TObjetAffichage(TCollectionAffichage* ACollection, const String& AIdentifiant)
    : TObjetInterfacable(false), Identifiant(AIdentifiant) {
  if (ACollection) ACollection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() = default;

void TObjetAffichage::SetSousCollection(TCollectionAffichage* ACollection) {
  FSousCollection.reset(ACollection);
  if (ACollection) ACollection->AffecterDictionnaires(Objets, Extensions);
}

void TObjetAffichage::AffecterDictionnaires(TDictionnaireObjetParClasse* AObjets, TDictionnaireExtensions* AExtensions) {
  Objets = AObjets;
  Extensions = AExtensions;
}

int32_t TObjetAffichage::IndexDansCollection() const { return Collection ? Collection->IndexOf(this) : -1; }

bool TObjetAffichage::EstCourant() const { return Collection && Collection->ObjetAffichageCourant() == this; }

TObjetAffichage* TObjetAffichage::Parent() const { return Collection ? Collection->Owner() : nullptr; }

bool TObjetAffichage::EstAccessible() const {
  if (!(Actif && Visible)) return false;
  const TObjetAffichage* parent = Parent();
  return !parent || parent->EstAccessible();
}

namespace {

TObjetAffichage* PremierAutreUtilisable(const TObjetAffichage* AObjet) {
  const TCollectionAffichage* collection = AObjet->Collection;
  if (!collection) return nullptr;
  for (int32_t i = 0; i < collection->Nombre(); ++i) {
    TObjetAffichage* autre = collection->GetItemFromIndex(i);
    if (autre && autre != AObjet && autre->Actif && autre->Visible) return autre;
  }
  return nullptr;
}

} // namespace

TObjetAffichage* TObjetAffichage::ChercherRemplacant(bool AMemeNiveau) const {
  TObjetAffichage* parent = Parent();
  if (!parent || AMemeNiveau) return PremierAutreUtilisable(this);
  if (parent->EstAccessible())
    if (TObjetAffichage* frere = PremierAutreUtilisable(this)) return frere;
  return parent->ChercherRemplacant(false);
}

bool TObjetAffichage::Activer(bool AAvecParents, bool AInteractif) {
  // Deepest current descendant first, then this display, then its ancestors.
  std::vector<TObjetAffichage*> liste;
  for (TCollectionAffichage* sous = SousCollection(); sous && sous->ObjetAffichageCourant();
       sous = sous->ObjetAffichageCourant()->SousCollection())
    liste.insert(liste.begin(), sous->ObjetAffichageCourant());
  liste.push_back(this);
  if (AAvecParents)
    for (TObjetAffichage* parent = Parent(); parent; parent = parent->Parent()) liste.push_back(parent);

  bool accepter = true;
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    if (!(*it)->OnAvantActivation) continue;
    (*it)->OnAvantActivation(*it, AInteractif, accepter);
    if (!accepter) return false;
  }
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    TObjetAffichage* objet = *it;
    TCollectionAffichage* collection = objet->Collection;
    if (!collection) continue;
    if (TObjetAffichage* courant = collection->ObjetAffichageCourant()) courant->Desactiver(AInteractif);
    collection->SetObjetAffichageCourant(objet);
    if (objet->OnActivation) objet->OnActivation(objet, AInteractif, objet == this);
  }
  return true;
}

void TObjetAffichage::Desactiver(bool AInteractif) {
  for (TObjetAffichage* objet = this; objet;) {
    if (objet->OnDesactivation) objet->OnDesactivation(objet, AInteractif);
    TCollectionAffichage* sous = objet->SousCollection();
    objet = sous ? sous->ObjetAffichageCourant() : nullptr;
  }
}

TColor TObjetAffichage::GetCouleurFondActif() { return TColor(0x0000FF); }
TColor TObjetAffichage::GetCouleurFondNormal() { return clBtnFace; }
TColor TObjetAffichage::GetCouleurAccent() { return TColor(0xE47501); }
TColor TObjetAffichage::GetCouleurContraste() { return TColor(0); }

// --- TSetupObjetAffichage ----------------------------------------------------

void TSetupObjetAffichage::SetActif(TObjetAffichage* AObjetAffichage, bool AActif) {
  AObjetAffichage->Actif = AActif || OptionsLibrairies.AffichagesToujoursVisibles;
}

void TSetupObjetAffichage::SetVisible(TObjetAffichage* AObjetAffichage, bool AVisible) {
  AObjetAffichage->Visible = AVisible || OptionsLibrairies.AffichagesToujoursVisibles;
}

} // namespace Quorlin
