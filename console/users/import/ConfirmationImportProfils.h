// What the confirmation box asks before the users and profiles of a
// previous version's ".Profils" file are taken into an administered
// controller: replace its users, profiles and ruvuveres, or merge with them
// (then whether the file's security policies are taken too).
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

class TObjet;
class TQLCheckBox;
class TQLLabel;
class TQLRadioButton;

QL_RESSOURCE(ConfirmationImportProfils, RS_RecuperationFichier_S, u"Récupération des données du fichier %s")
QL_RESSOURCE(ConfirmationImportProfils, ConfirmationImportProfils_RS_ConfirmerRecuperation,
             u"Confirmez-vous cette récupération ?")
QL_RESSOURCE(ConfirmationImportProfils, RS_Remplacer, u"Remplacer les données existantes")
QL_RESSOURCE(ConfirmationImportProfils, RS_DescriptionRemplacement,
             u"Les utilisateurs, les profils d'utilisation et les ruvuveres déjà existants seront tous remplacés par "
             u"ceux présents dans le fichier sélectionné.")
QL_RESSOURCE(ConfirmationImportProfils, RS_Fusionner, u"Fusionner avec les données existantes")
QL_RESSOURCE(ConfirmationImportProfils, RS_PolitiqueSecurite, u"Récupérer les politiques de sécurité")
QL_RESSOURCE(ConfirmationImportProfils, RS_DescriptionFusion,
             u"Les utilisateurs et les profils d'utilisation seront ajoutés aux existants. Les ruvuveres du fichier "
             u"seront récupérés sous forme de modèle afin de pouvoir reporter les affectations qu'ils contiennent sur "
             u"les ruvuveres existants (depuis l'affichage des affectations).")
QL_RESSOURCE(ConfirmationImportProfils, RS_ExplicationsAutorisations,
             u"Dans tous les cas, les autorisations déjà personnalisées qui n'existaient pas dans le fichier "
             u"«\u00A0*.profils\u00A0» choisi seront réinitialisées.")

class TFrameConfirmationImportProfils : public TQLSkinFrame {
  QL_CLASSE(TFrameConfirmationImportProfils, TQLSkinFrame)
public:
  // Opens on "Remplacer", the security policies' box disabled.
  TFrameConfirmationImportProfils(TComponent* AOwner, const String& ANomFichier);

  // Either radio button: the policies' box is enabled only for the merge
  // (its tick is kept either way).
  void RBChoixStrategieClick(TObjet* ASender);

  // What the caller reads once the box is accepted.
  bool Remplacer() const;
  bool RecupererPolitiquesSecurite() const;

  TQLLabel* LabelTitre = nullptr;
  TQLLabel* LabelConfirmerRecuperation = nullptr;
  TQLRadioButton* RBRemplacer = nullptr;
  TQLLabel* LabelDescriptionRemplacement = nullptr;
  TQLRadioButton* RBFusionner = nullptr;
  TQLCheckBox* CBPolitiqueSecurite = nullptr;
  TQLLabel* LabelDescriptionFusion = nullptr;
  TQLLabel* LabelExplicationsAutorisations = nullptr;
};

} // namespace Quorlin
