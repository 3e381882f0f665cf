// The ".profils" file of the user base.  The user base keeps nothing in the
// "PARAM" section; files written before version 10 still hold there the
// password-entry block "PSM", which is stepped over and dropped.
#pragma once

#include "database/persistence/FichierNetBase.h"
#include "database/persistence/NetParametresBase.h"

namespace Quorlin {

inline constexpr const char16_t* ExtensionFichierProfils = u".profils";

class TNetFichierParametresUtilisateurs : public TFichierNetBase {
  QL_CLASSE(TNetFichierParametresUtilisateurs, TFichierNetBase)
public:
  explicit TNetFichierParametresUtilisateurs(TNetBase* ABase) : TFichierNetBase(ABase, ExtensionFichierProfils) {}

  void LireParametres(TRef<IResultat>& AResultat, IFormatter* AFormateur) override;
};

// The password-entry settings of files before version 10: read to be
// skipped, their values reach nothing.
class TNetParametresSaisieMotsDePasseAvantV10 : public TNetParametresBase {
  QL_CLASSE(TNetParametresSaisieMotsDePasseAvantV10, TNetParametresBase)
public:
  explicit TNetParametresSaisieMotsDePasseAvantV10(TNetBase* ABase)
      : TNetParametresBase(ABase, u"PSM", nullptr), FBase(ABase) {}

  void Lire(IFormatter* AFormateur) override;

  // The values that follow the block's name in a file of AVersion.
  static void SauterValeurs(IFormatter* AFormateur, const TypeVersion& AVersion);

private:
  TNetBase* FBase;  // not owned
};

} // namespace Quorlin
