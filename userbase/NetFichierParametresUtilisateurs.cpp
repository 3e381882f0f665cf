#include "userbase/NetFichierParametresUtilisateurs.h"

#include "database/persistence/NetBase.h"

#include <algorithm>

namespace Quorlin {

namespace DetailFichierProfils {

// Versions as the user base's files number them: a missing number is 0, so
// 8.0 and 8.0.0 are the same version.
bool VersionAvant(const TypeVersion& AVersion, std::initializer_list<uint32_t> ABorne) {
  const TypeVersion borne(ABorne);
  const auto nombre = static_cast<int32_t>(std::max(AVersion.Nombre(), borne.Nombre()));
  for (int32_t i = 0; i < nombre; ++i) {
    const uint32_t a = AVersion.GetNumeroOuZero(i);
    const uint32_t b = borne.GetNumeroOuZero(i);
    if (a != b) return a < b;
  }
  return false;
}

} // namespace DetailFichierProfils

void TNetFichierParametresUtilisateurs::LireParametres(TRef<IResultat>& AResultat, IFormatter* AFormateur) {
  AResultat = nullptr;
  if (FNetBase && DetailFichierProfils::VersionAvant(FNetBase->GetVersionFichier(), {10})) {
    TRef<TNetParametresSaisieMotsDePasseAvantV10> parametres(
        Nouveau<TNetParametresSaisieMotsDePasseAvantV10>(FNetBase));
    parametres->Lire(AFormateur);
  }
}

void TNetParametresSaisieMotsDePasseAvantV10::Lire(IFormatter* AFormateur) {
  TNetParametresBase::Lire(AFormateur);
  SauterValeurs(AFormateur, FBase ? FBase->GetVersion() : TypeVersion{});
}

void TNetParametresSaisieMotsDePasseAvantV10::SauterValeurs(IFormatter* AFormateur, const TypeVersion& AVersion) {
  using DetailFichierProfils::VersionAvant;
  AFormateur->LireInt32();
  AFormateur->LireCardinal();
  if (VersionAvant(AVersion, {6, 0, 1})) return;
  AFormateur->LireInt32();
  if (VersionAvant(AVersion, {8, 0, 0})) {
    AFormateur->LireBoolean();
    return;
  }
  if (VersionAvant(AVersion, {8, 0, 1})) {
    AFormateur->LireBoolean();
    AFormateur->LireBoolean();
    AFormateur->LireCardinal();
    return;
  }
  AFormateur->LireInt32();
  AFormateur->LireBoolean();
  AFormateur->LireCardinal();
  if (VersionAvant(AVersion, {8, 0, 7})) return;
  AFormateur->LireBoolean();
}

} // namespace Quorlin
