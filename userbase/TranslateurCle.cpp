/*
 * Keeps one number-to-number map per name, created by the first addition; look-ups never create
 * one.
 */
#include "userbase/TranslateurCle.h"

namespace Quorlin {

void TTranslateurCle::Ajouter(const String& ANom, uint32_t ACle, uint32_t ACleTraduite) {
  // The cast is unchecked: whatever is stored under a name must be such a map.
  auto* table = static_cast<TAssociationCardinalCardinal*>(GetObjet(ANom));
  if (!table) {
    table = Nouveau<TAssociationCardinalCardinal>(0);
    // The association owns the map from here on.
    SetObjet(ANom, table);
  }
  table->SetValeur(ACle, ACleTraduite);
}

bool TTranslateurCle::Traduire(const String& ANom, uint32_t ACle, uint32_t& ACleTraduite) const {
  const auto* table = static_cast<const TAssociationCardinalCardinal*>(GetObjet(ANom));
  if (!table || !table->ContientClef(ACle)) return false;
  ACleTraduite = table->GetValeur(ACle);
  return true;
}

bool TTranslateurCle::TraduireCle(const String& ANom, uint32_t& ACle) const {
  uint32_t traduite = 0;
  if (!Traduire(ANom, ACle, traduite)) return false;
  ACle = traduite;
  return true;
}

} // namespace Quorlin
