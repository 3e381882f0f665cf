// The ".profils" file of the user base.  The user base keeps nothing in the
// "PARAM" section; files written before version 10 still hold there the
// password-entry block "PSM", which is stepped over and dropped.
//
// The file holds every account's credentials: it is for the service's own
// account only (0600), and so is a folder created for it (0700).
#pragma once

#include "database/persistence/FichierNetBase.h"
#include "database/persistence/NetParametresBase.h"
#include "database/store/AccesDisqueMft.h"

namespace Quorlin {

inline constexpr const char16_t* ExtensionFichierProfils = u".profils";

class TNetFichierParametresUtilisateurs : public TFichierNetBase {
  QL_CLASSE(TNetFichierParametresUtilisateurs, TFichierNetBase)
public:
  explicit TNetFichierParametresUtilisateurs(TNetBase* ABase);

  void LireParametres(TRef<IResultat>& AResultat, IFormatter* AFormateur) override;
  // A missing folder is created for the service's account alone.  An
  // existing one is left as its administrator set it: it may be shared.
  void Creer(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode) override;
  // The disk the file goes through (a test's, to make it fail); every file
  // written whole through it is still for the service's account alone.
  void DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces);
};

// Files written whole (the file at its creation, its rewrites through a
// temporary file, its copies) are created anew for their owner alone: a
// leftover file that others may read is removed first, so that nobody keeps
// a handle on what is then written in it.
class TAccesDisqueProfils final : public TAccesDisqueMft {
public:
  explicit TAccesDisqueProfils(std::shared_ptr<TAccesDisqueMft> AAcces) : FAcces(std::move(AAcces)) {}

  std::unique_ptr<TFichierDisqueMft> Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) override;
  bool Existe(const String& ANom) override { return FAcces->Existe(ANom); }
  void Renommer(const String& AAncien, const String& ANouveau) override { FAcces->Renommer(AAncien, ANouveau); }
  void Lier(const String& AExistant, const String& ANouveau) override { FAcces->Lier(AExistant, ANouveau); }
  bool Supprimer(const String& ANom) override { return FAcces->Supprimer(ANom); }
  void ViderDossier(const String& ADossier) override { FAcces->ViderDossier(ADossier); }

private:
  std::shared_ptr<TAccesDisqueMft> FAcces;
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
