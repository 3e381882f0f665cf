// How the article numbers of one user base translate into those of another,
// per table: an import records there what it matched or created, so that the
// references of what it imports next can be rewritten.
#pragma once

#include "foundation/Association.h"
#include "platform/rtl/Classe.h"

namespace Quorlin {

class TTranslateurCle : public TAssociationStringObject {
  QL_CLASSE(TTranslateurCle, TAssociationStringObject)
public:
  // Owns its maps.
  TTranslateurCle() : TAssociationStringObject(true) {}

  // A translation to 0 removes the key.
  void Ajouter(const String& ANom, uint32_t ACle, uint32_t ACleTraduite);
  // False, ACleTraduite untouched, when the name or the key is unknown.
  bool Traduire(const String& ANom, uint32_t ACle, uint32_t& ACleTraduite) const;
  // ACle unchanged when it has no translation.
  bool TraduireCle(const String& ANom, uint32_t& ACle) const;
  void AjouterPourClasse(const TClasse& AClasse, uint32_t ACle, uint32_t ACleTraduite) {
    Ajouter(String(AClasse.ClassName()), ACle, ACleTraduite);
  }
  bool TraduireCleClasse(const TClasse& AClasse, uint32_t& ACle) const {
    return TraduireCle(String(AClasse.ClassName()), ACle);
  }
};

} // namespace Quorlin
