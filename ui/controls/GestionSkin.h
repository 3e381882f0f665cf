// The skin manager: owns the numbered skins, the catalogues of named colour
// sets a user chooses from, the colour set given to each skin number, and the
// colour set and animation of the waiting gauges.  The console makes one at
// start-up and registers it under IGestionSkin.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "serialisation/InvocateurMultiple.h"
#include "ui/base/I_GestionSkin.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

// Raised by whoever changes the window colour set (the colours of waiting
// windows); the skin manager follows it for skin 1.
QL_EVENEMENT(TJeuCouleursFenetreChangeEvent, const TJeuxCouleurs&)

// Orders colour sets by name, case-sensitively, in the user's locale.
class TComparerJeuxCouleurs {
public:
  int32_t Compare(const TJeuxCouleurs& ALeft, const TJeuxCouleurs& ARight) const;
};

class TGestionSkin : public TImplemente<TObjetInterfacable, IGestionSkin> {
  QL_CLASSE(TGestionSkin, TObjetInterfacable)
public:
  // AGestionnaire (not owned, may be nil): where the window colour-set
  // changes are announced; it must outlive the manager.
  explicit TGestionSkin(TGestionnaireInvocateursMultiples* AGestionnaire);
  ~TGestionSkin() override;

  TQLSkinData* GetSkinData(int32_t ANumero) override;
  void AppliquerSkin(TComponent* AComposant, int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleursAffecte(int32_t ANumero) override;
  void SetJeuCouleursAffecte(int32_t ANumero, const TJeuxCouleurs& AJeu) override;
  int32_t NbJeuxCouleurs() override;
  String NomJeuCouleurs(int32_t AIndice) override;
  bool ChercherJeuCouleurs(const String& ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleurs(int32_t AIndice) override;
  int32_t NbJeuxCouleursContrastes() override;
  String NomJeuCouleursContrastes(int32_t AIndice) override;
  bool ChercherJeuCouleursContrastes(const String& ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleursContrastes(int32_t AIndice) override;
  TJeuxCouleurs GetJeuCouleursProgression() override;
  void SetJeuCouleursProgression(const TJeuxCouleurs& AJeu) override;
  TProgressionAnimation GetTypeAnimation() override;
  void SetTypeAnimation(TProgressionAnimation AType) override;

  // Subscribed to TJeuCouleursFenetreChangeEvent: skin 1 takes the set.
  void SurChangementJeuCouleursFenetre(const TJeuxCouleurs& AJeuxCouleurs);

private:
  void EnregistrerSkinData(int32_t ANumero, TQLSkinData* ASkinData);

  TJeuxCouleurs FJeuCouleursProgression;
  std::vector<std::unique_ptr<TQLSkinData>> FSkinDatas;
  std::vector<TJeuxCouleurs> FJeuxCouleurs;
  std::vector<TJeuxCouleurs> FJeuxCouleursContrastes;
  std::unordered_map<int32_t, TJeuxCouleurs> FJeuxCouleursAffectes;
  TGestionnaireInvocateursMultiples* FGestionnaireInvocateurs;  // not owned
  TProgressionAnimation FTypeAnimation = TProgressionAnimation::atComboPapillon;
};

} // namespace Quorlin
