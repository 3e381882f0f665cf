// The dialog "Identification des utilisateurs" that the WS-Federation
// parameter window opens, and its claims frame: which claim of the identity
// provider carries the user's unique identifier, and, for the search by
// identity, his name, first name, date of birth, postal code and group; the
// group values that give each profile.  The group values are read only when
// the search by identity is on and a claim carries the group.
#pragma once

#include "console/delegation/FicheAS_ConfigClientCas.h"
#include "console/delegation/FrameParametresClientWsFed.h"

#include <array>
#include <vector>

namespace Quorlin {

class TQLCheckBox;
class TQLGroupBox;

QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_AttributIdentifiantUnique, u"Identifiant unique")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_AttributNom, u"Nom")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_AttributPrenom, u"Prénom")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_AttributDateDeNaissance, u"Date de naissance")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_AttributCodePostal, u"Code postal")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_AttributGroupe, u"Groupe utilisateur")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_RechercheParIdentite, u"Recherche par identité")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_PersonnalisationValeurs_S,
             u"Personnalisation des valeurs de l'attribut %s")
QL_RESSOURCE(FicheAS_ConfigClientWsFed, RS_LibelleProfil_S, u"%s :")

inline constexpr size_t KNombreAttributsWsFed = 6;

class TFrameASConfigClientWsFed : public TQLSkinFrame {
  QL_CLASSE(TFrameASConfigClientWsFed, TQLSkinFrame)
public:
  TFrameASConfigClientWsFed(TComponent* AOwner, const std::vector<TypeProfilGroupesWsFed>& AProfils);

  void SetLectureSeule(bool ALectureSeule);
  void SetParametres(const TypeParamAuthWsFed& AParametres);
  // The record given with the frame's choices.
  TypeParamAuthWsFed GetParametres() const;
  // The claim choice of an attribute; false when cancelled.
  bool Parcourir(TypeAttributUtilisateurWsFed AAttribut);
  // Entry AIndex of the choice Parcourir offers for AAttribut is taken.
  void Choisir(TypeAttributUtilisateurWsFed AAttribut, size_t AEntree);
  // The descriptions Parcourir offers for AAttribut, in order.
  std::vector<String> Choix(TypeAttributUtilisateurWsFed AAttribut) const;

  TQLCheckBox* ChkRechercheParIdentite() const { return FChkRechercheParIdentite; }
  TQLGroupBox* GrpGroupes() const { return FGrpGroupes; }
  TQLEdit* EdtClaim(TypeAttributUtilisateurWsFed A) const { return FEdits[size_t(A)]; }
  TQLButton* BtnParcourir(TypeAttributUtilisateurWsFed A) const { return FBoutons[size_t(A)]; }
  TQLEdit* EdtGroupes(size_t AProfil) const { return FEditsGroupes[AProfil]; }

private:
  struct TClaim {
    String Uri;
    String Description;
  };
  void Afficher(TypeAttributUtilisateurWsFed AAttribut, size_t AEntree);
  void ActualiserIdentite();
  void ActualiserGroupes();
  size_t PremiereEntree(TypeAttributUtilisateurWsFed AAttribut) const;

  std::vector<TypeProfilGroupesWsFed> FProfils;
  TypeParamAuthWsFed FParametres;
  // Entry 0: no claim ("Ne pas lire cet attribut"); entry i + 1: claim i.
  std::vector<TClaim> FClaims;
  bool FLectureSeule = false;
  std::array<TQLLabel*, KNombreAttributsWsFed> FLabels{};
  std::array<TQLEdit*, KNombreAttributsWsFed> FEdits{};
  std::array<TQLButton*, KNombreAttributsWsFed> FBoutons{};
  TQLCheckBox* FChkRechercheParIdentite = nullptr;
  TQLGroupBox* FGrpGroupes = nullptr;
  std::vector<TQLEdit*> FEditsGroupes;
};

// Its check always succeeds.
class TFicheAS_ConfigClientWsFed : public TFicheIdentificationUtilisateursDelegation {
  QL_CLASSE(TFicheAS_ConfigClientWsFed, TFicheIdentificationUtilisateursDelegation)
public:
  explicit TFicheAS_ConfigClientWsFed(TComponent* AOwner)
      : TFicheIdentificationUtilisateursDelegation(AOwner, u"FicheAS_ConfigClientWsFed") {}
};

} // namespace Quorlin
