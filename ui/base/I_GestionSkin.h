// The skin manager as the console reaches it: through the application's
// extension dictionary.  Skins are numbered from 0 (1 is the standard skin of
// nearly every window); it also offers the catalogues of named colour sets.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/Interface.h"
#include "ui/base/QLProgressionTypes.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/TypeJeuCouleur.h"

namespace Quorlin {

struct IGestionSkin : IInterface {
  QL_INTERFACE(IGestionSkin, IInterface, "{963E875E-9014-4F46-8E76-BC030FBE1F9A}")
  // An unknown number raises EArgumentOutOfRangeException.
  virtual TQLSkinData* GetSkinData(int32_t ANumero) = 0;
  // A component that is not skinnable raises EIntfCastError.
  virtual void AppliquerSkin(TComponent* AComposant, int32_t ANumero) = 0;
  virtual TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) = 0;
  // The set assigned to a skin number; an unassigned number raises EListError.
  virtual TJeuxCouleurs GetJeuCouleursAffecte(int32_t ANumero) = 0;
  virtual void SetJeuCouleursAffecte(int32_t ANumero, const TJeuxCouleurs& AJeu) = 0;

  // The standard catalogue, in the user locale's order.  An index at or
  // beyond the count gives "" or "NEUTRE"; a negative one raises.
  virtual int32_t NbJeuxCouleurs() = 0;
  virtual String NomJeuCouleurs(int32_t AIndice) = 0;
  // By name, whatever the letter case.
  virtual bool ChercherJeuCouleurs(const String& ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleurs(int32_t AIndice) = 0;

  // The contrasted catalogue ("Thème Varnelle" first); beyond the count the
  // fallback is its "Bleu".
  virtual int32_t NbJeuxCouleursContrastes() = 0;
  virtual String NomJeuCouleursContrastes(int32_t AIndice) = 0;
  virtual bool ChercherJeuCouleursContrastes(const String& ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleursContrastes(int32_t AIndice) = 0;

  // The colour set of the waiting gauges, copied into every skin.
  virtual TJeuxCouleurs GetJeuCouleursProgression() = 0;
  virtual void SetJeuCouleursProgression(const TJeuxCouleurs& AJeu) = 0;
  // The animation of the waiting gauges, written into every skin.
  virtual TProgressionAnimation GetTypeAnimation() = 0;
  virtual void SetTypeAnimation(TProgressionAnimation AType) = 0;
};

// The registered manager; raises "Extension non recensée" when there is none.
TRef<IGestionSkin> GetGestionSkin();

} // namespace Quorlin
