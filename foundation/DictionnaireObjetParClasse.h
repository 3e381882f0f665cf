// Keeps at most one object per class, optionally owning it: record bases and
// HTTP exchanges hold their auxiliary objects this way.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"

#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(DictionnaireObjetParClasse, RS_ClasseIntrouvable_S, u"Classe non recensée %s")
QL_RESSOURCE(DictionnaireObjetParClasse, RS_DoublonsNonAutorises, u"Doublons non autorisés")

class TDictionnaireObjetParClasse : public TObjet {
  QL_CLASSE(TDictionnaireObjetParClasse, TObjet)
public:
  explicit TDictionnaireObjetParClasse(bool AGetPermissif = false) : FGetPermissif(AGetPermissif) {}
  ~TDictionnaireObjetParClasse() override;
  TDictionnaireObjetParClasse(const TDictionnaireObjetParClasse&) = delete;
  TDictionnaireObjetParClasse& operator=(const TDictionnaireObjetParClasse&) = delete;

  // EListError when the class already has an object (nothing is recorded).
  // With ATenirObjet the registry frees the object.
  void EnregistrerObjet(const TClasse& AClasse, TObjet* AObjet, bool ATenirObjet);
  void DeEnregistrerObjet(const TClasse& AClasse, bool ALibererSiProprietaire);
  bool EstEnregistreObjet(const TClasse& AClasse) const;
  bool TryGet_(const TClasse& AClassType, TObjet*& AObjet) const;
  // nullptr for an unregistered class when either permissive flag is set,
  // otherwise the general exception "Classe non recensée".
  TObjet* Get_(const TClasse& AClassType, bool AGetPermissif = false) const;
  // Frees the owned objects, the last registered first, then forgets the rest.
  void Vider();

  template <class T> T* Get(bool AGetPermissif = false) const {
    return static_cast<T*>(Get_(T::Classe(), AGetPermissif));
  }
  template <class T> bool TryGet(T*& AObjet) const {
    TObjet* o = nullptr;
    bool trouve = TryGet_(T::Classe(), o);
    AObjet = static_cast<T*>(o);
    return trouve;
  }

private:
  std::unordered_map<const TClasse*, TObjet*> FDictionnaire;
  std::vector<const TClasse*> FLiberationListeClass;
  bool FGetPermissif;
};

// The run time's Free for any object of the system: interfaced objects go
// through their own release check.
void LibererObjet(TObjet* AObjet);

} // namespace Quorlin
