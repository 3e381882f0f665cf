#include "foundation/DictionnaireObjetParClasse.h"

#include "foundation/ObjetInterfacable.h"

#include <algorithm>

namespace Quorlin {

void LibererObjet(TObjet* AObjet) {
  if (!AObjet) return;
  if (auto* o = dynamic_cast<TObjetInterfacable*>(AObjet)) o->Liberer();
  else delete AObjet;
}

TDictionnaireObjetParClasse::~TDictionnaireObjetParClasse() {
  try {
    Vider();
  } catch (...) {
    // A destructor must not throw; what could not be freed is forgotten.
  }
}

void TDictionnaireObjetParClasse::EnregistrerObjet(const TClasse& AClasse, TObjet* AObjet, bool ATenirObjet) {
  if (!FDictionnaire.emplace(&AClasse, AObjet).second) throw EListError(Res(RS_DoublonsNonAutorises));
  if (ATenirObjet) FLiberationListeClass.push_back(&AClasse);
}

void TDictionnaireObjetParClasse::DeEnregistrerObjet(const TClasse& AClasse, bool ALibererSiProprietaire) {
  auto it = FDictionnaire.find(&AClasse);
  if (it == FDictionnaire.end()) return;
  TObjet* objet = it->second;
  FDictionnaire.erase(it);
  auto proprio = std::find(FLiberationListeClass.begin(), FLiberationListeClass.end(), &AClasse);
  if (proprio != FLiberationListeClass.end()) {
    FLiberationListeClass.erase(proprio);
    // Forgotten before it is freed, so a failing destructor leaves no dangling entry.
    if (ALibererSiProprietaire) LibererObjet(objet);
  }
}

bool TDictionnaireObjetParClasse::EstEnregistreObjet(const TClasse& AClasse) const {
  return FDictionnaire.count(&AClasse) != 0;
}

bool TDictionnaireObjetParClasse::TryGet_(const TClasse& AClassType, TObjet*& AObjet) const {
  auto it = FDictionnaire.find(&AClassType);
  AObjet = it == FDictionnaire.end() ? nullptr : it->second;
  return it != FDictionnaire.end();
}

TObjet* TDictionnaireObjetParClasse::Get_(const TClasse& AClassType, bool AGetPermissif) const {
  TObjet* objet = nullptr;
  if (TryGet_(AClassType, objet)) return objet;
  if (FGetPermissif || AGetPermissif) return nullptr;
  throw Exception(Res(RS_ClasseIntrouvable_S), {AClassType.ClassName()});
}

void TDictionnaireObjetParClasse::Vider() {
  while (!FLiberationListeClass.empty()) {
    const TClasse* classe = FLiberationListeClass.back();
    FLiberationListeClass.pop_back();
    auto it = FDictionnaire.find(classe);
    TObjet* objet = it == FDictionnaire.end() ? nullptr : it->second;
    if (it != FDictionnaire.end()) FDictionnaire.erase(it);
    LibererObjet(objet);
  }
  FDictionnaire.clear();
}

} // namespace Quorlin
