// The dialog "Identification des utilisateurs" that the SAML parameter
// window opens, and its claims frame: which claim of the identity provider
// carries the user's unique identifier.
#pragma once

#include "console/delegation/FicheAS_ConfigClientCas.h"
#include "login/administration/DelegationsAS.h"

#include <vector>

namespace Quorlin {

class TQLButton;
class TQLEdit;
class TQLLabel;

class TFrameASConfigClientSaml : public TQLSkinFrame {
  QL_CLASSE(TFrameASConfigClientSaml, TQLSkinFrame)
public:
  explicit TFrameASConfigClientSaml(TComponent* AOwner);

  // Label, edit and button enabled exactly when not read-only.
  void SetLectureSeule(bool ALectureSeule);
  // The claims offered and the URI of the current one; "Ne pas lire cet
  // attribut" when none has that URI.
  void ChargerClaims(const TypeTableauClaims& AClaims, const String& AUri);
  // The URI of the claim shown; empty for none.
  String GetIdentifiantUnique() const;
  // The choice among the claims (a claim must be chosen); false when
  // cancelled.
  bool Parcourir();
  // Entry AEntree of the choice Parcourir offers is taken.
  void Choisir(size_t AEntree);
  // The descriptions Parcourir offers, in order.
  std::vector<String> Choix() const;

  TQLLabel* LblIdentifiantUnique() const { return FLabel; }
  TQLEdit* EdtClaimIdentifiantUnique() const { return FEdit; }
  TQLButton* BtnParcourirIdentifiant() const { return FBouton; }

private:
  struct TClaim {
    String Uri;
    String Description;
  };
  void Afficher(size_t AEntree);

  // Entry 0: no claim; entry i + 1: claim i.
  std::vector<TClaim> FClaims;
  TQLLabel* FLabel = nullptr;
  TQLEdit* FEdit = nullptr;
  TQLButton* FBouton = nullptr;
};

// Its check always succeeds.
class TFicheAS_ConfigClientSaml : public TFicheIdentificationUtilisateursDelegation {
  QL_CLASSE(TFicheAS_ConfigClientSaml, TFicheIdentificationUtilisateursDelegation)
public:
  explicit TFicheAS_ConfigClientSaml(TComponent* AOwner)
      : TFicheIdentificationUtilisateursDelegation(AOwner, u"FicheAS_ConfigClientSaml") {}
  TFrameASConfigClientSaml* FrameClaims() const { return dynamic_cast<TFrameASConfigClientSaml*>(FFrame); }
};

} // namespace Quorlin
