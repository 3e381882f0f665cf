// The file object of the outbox's record base: the engine's, with the
// outbox's extension.
#pragma once

#include "database/persistence/FichierNetBase.h"

namespace Quorlin {

inline constexpr char16_t ExtensionBaseBBEE[] = u".bee";

class TFichierNetBaseBBEE : public TFichierNetBase {
  QL_CLASSE(TFichierNetBaseBBEE, TFichierNetBase)
public:
  explicit TFichierNetBaseBBEE(TNetBase* ABase) : TFichierNetBase(ABase, ExtensionBaseBBEE) {}
};

} // namespace Quorlin
