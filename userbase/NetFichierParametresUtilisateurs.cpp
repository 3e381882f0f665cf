/*
 * Opens the ".profils" files through a disk wrapper that narrows their access rights, and steps
 * over the password-entry block left by old versions. The wrapper goes in front of the disk as
 * soon as the file object is constructed, and again when a caller sets another disk. On reading,
 * the version stored in the file decides whether the old block is there, and its values are
 * consumed in file order and dropped.
 */
#include "userbase/NetFichierParametresUtilisateurs.h"

#include "database/persistence/NetBase.h"
#include "foundation/Path.h"

#include <algorithm>

#include <sys/stat.h>

namespace Quorlin {

namespace DetailFichierProfils {

// Versions as the user base's files number them: a missing number is 0, so
// 8.0 and 8.0.0 are the same version.
bool VersionAvant(const TypeVersion& AVersion, std::initializer_list<uint32_t> ABorne) {
  // The longer of the two lengths is walked: {6} against {6, 0, 1} ties on 6 and 0, then 0 < 1
  // makes it earlier. Equal versions fall out of the loop and give false, so a bound is itself not
  // "before".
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

namespace DetailFichierProfils {

constexpr mode_t ModeFichierProfils = 0600;
constexpr mode_t ModeDossierProfils = 0700;

// True when the file exists and others than its owner may reach it.
bool OuvertAuxAutres(const String& ANom) {
  // The mask keeps the group and other bits: 0640 leaves 040 and counts as open, 0600 leaves
  // nothing. A file that cannot be examined counts as not open.
  struct stat st;
  return ::stat(ChaineVersUtf8(ANom).c_str(), &st) == 0 && (st.st_mode & 077) != 0;
}

String DossierDe(const String& ANom) {
  // A bare name, or one directly under the root, gives an empty folder, which Creer takes as
  // nothing to create.
  const size_t barre = ANom.find_last_of(u'/');
  return barre == String::npos ? String() : ANom.substr(0, barre);
}

} // namespace DetailFichierProfils

std::unique_ptr<TFichierDisqueMft> TAccesDisqueProfils::Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) {
  using namespace DetailFichierProfils;
  // The removal has to come before the opening: narrowing the mode of an existing file would not
  // close handles already held on it.
  if (AMode == TypeOuvertureDisqueMft::odCreation && OuvertAuxAutres(ANom)) FAcces->Supprimer(ANom);
  std::unique_ptr<TFichierDisqueMft> fichier = FAcces->Ouvrir(ANom, AMode);
  // Whatever mask the process runs under.
  if (AMode == TypeOuvertureDisqueMft::odCreation && ::chmod(ChaineVersUtf8(ANom).c_str(), ModeFichierProfils) != 0)
    throw EInOutError(u"chmod %s", {ANom});
  return fichier;
}

TNetFichierParametresUtilisateurs::TNetFichierParametresUtilisateurs(TNetBase* ABase)
    : TFichierNetBase(ABase, ExtensionFichierProfils) {
  // Resolves to this class's own version, so even the default system disk is wrapped.
  DefinirAccesDisque(AccesDisqueMftSysteme());
}

void TNetFichierParametresUtilisateurs::DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces) {
  TFichierNetBase::DefinirAccesDisque(std::make_shared<TAccesDisqueProfils>(std::move(AAcces)));
}

void TNetFichierParametresUtilisateurs::Creer(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode) {
  const String dossier = DetailFichierProfils::DossierDe(GetNomFichier());
  // The mode is set only when this call made the folder, and before the inherited Creer runs.
  if (!dossier.empty() && !TDirectory::Exists(dossier) && TDirectory::CreateDirectory(dossier))
    ::chmod(ChaineVersUtf8(dossier).c_str(), DetailFichierProfils::ModeDossierProfils);
  TFichierNetBase::Creer(AResultat, AMode);
}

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
  // Each read moves the formatter on, so types and order must match what that version wrote.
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
  // From 8.0.1 on an integer stands where 8.0.0 had a boolean. An 8.0.3 block thus reads Int32,
  // Cardinal, Int32, Int32, Boolean, Cardinal and stops; 8.0.7 adds a last Boolean.
  AFormateur->LireInt32();
  AFormateur->LireBoolean();
  AFormateur->LireCardinal();
  if (VersionAvant(AVersion, {8, 0, 7})) return;
  AFormateur->LireBoolean();
}

} // namespace Quorlin
