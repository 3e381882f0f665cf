// The dialog "Saisie des adresses IP": one block (a first address and a
// mask among the prefixes that keep it as the block's first address) or a
// range (first and last address) converted into the fewest blocks; IPv4 and
// IPv6.  Run by TypeEditionBlocsIp::EditerBlocIp.
#pragma once

#include "communication/AdressesIp.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TCanvas;
class TQLButton;
class TQLComboBox;
class TQLGroupBox;
class TQLLabel;
class TQLListBox;
class TQLPanelEdit;
class TQLRadioButton;
class TQLSkinPanel;
struct TypeEditionBlocsIp;

QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_Titre, u"Saisie des adresses IP")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_ParBloc, u"Par bloc")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_ParPlage, u"Par plage")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_InformationsBloc, u"Saisir un bloc d'adresses IP :")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_AdresseDebut, u"Première adresse IP du bloc")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_HintAdresseDebut, u"Saisir la première adresse du bloc")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_Masque, u"Masque")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_HintMasque, u"Saisir le masque de sous réseau")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_InformationsPlage, u"Saisir une plage d'adresses IP :")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_PlageDebut, u"Première adresse IP de la plage")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_HintPlageDebut, u"Saisir la première adresse de la plage")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_PlageFin, u"Dernière adresse IP de la plage")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_HintPlageFin, u"Saisir la dernière adresse de la plage")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_PlagesAutorisees, u"Plage d'adresses IP convertie en blocs")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_AdresseInvalide, u"Adresse invalide")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_ToutesAdresses, u"(Toutes les adresses)")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_ClasseA, u"(Adresse classe A)")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_ClasseB, u"(Adresse classe B)")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_ClasseC, u"(Adresse classe C)")
QL_RESSOURCE(Fiche_AjoutPlageIP, Fiche_AjoutPlageIP_RS_CetteAdresse, u"(Cette adresse seulement)")

class TFicheAjoutePlageIP : public TQLSkinForm {
  QL_CLASSE(TFicheAjoutePlageIP, TQLSkinForm)
public:
  // Bound to skin 1; opens in block mode.
  explicit TFicheAjoutePlageIP(TComponent* AOwner);

  // The block's first address in every panel, its last in the range's end,
  // its prefix selected.
  void InitialiserDepuisBloc(const TypeBlocIp& ABloc);
  // The entered block, or the range's blocks, merged into AEdition's list
  // (the caller rebuilds the names and hints).
  void AjouterA(TypeEditionBlocsIp& AEdition) const;

  // A text validated in the block's first-address panel, in the range's
  // first (AFin false) or last address panel: "Adresse invalide" and no
  // change when it is not an address; an empty text changes nothing.
  void AdresseBlocSaisie(const String& ATexte);
  void AdressePlageSaisie(bool AFin, const String& ATexte);

  const TypeBlocIp& Bloc() const { return FBloc; }
  const TypePlageIp& Plage() const { return FPlage; }
  // "/n;mask[;class]" for IPv4, "/n" for IPv6.
  const std::vector<String>& MasquesIPv4() const { return FMasquesIPv4; }
  const std::vector<String>& MasquesIPv6() const { return FMasquesIPv6; }

  TQLButton* BtnOk() const { return FBtnOk; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }
  TQLRadioButton* RadioConfigMasque() const { return FRadioConfigMasque; }
  TQLRadioButton* RadioConfigPlage() const { return FRadioConfigPlage; }
  TQLSkinPanel* PanneauMasque() const { return FPanneauMasque; }
  TQLSkinPanel* PanneauPlage() const { return FPanneauPlage; }
  TQLPanelEdit* PanelEditIPDebut() const { return FPanelEditIPDebut; }
  TQLPanelEdit* PanelEditPlageDebut() const { return FPanelEditPlageDebut; }
  TQLPanelEdit* PanelEditPlageFin() const { return FPanelEditPlageFin; }
  TQLComboBox* ComboMasque() const { return FComboMasque; }
  TQLLabel* LabelIndicationPlageAutorisee() const { return FLabelIndicationPlageAutorisee; }
  TQLLabel* LabelPlagesAutorisees() const { return FLabelPlagesAutorisees; }
  TQLListBox* ListeMasquesAAjouter() const { return FListeMasquesAAjouter; }

  // The in-place input over a panel (39 characters, Enter or Tab).
  void QLPanelEditIPDebutClick();
  void QLPanelEditPlageClick(TQLPanelEdit* APanneau);
  void RadioConfigClick();
  void AppliquerMasque();

private:
  void ConstruireMasques();
  void RemplirMasques(int32_t APrefixe, int32_t AMinimum);
  void ConvertirPlage();
  // The text typed over the panel; false when cancelled, emptied or unchanged.
  bool SaisirSurPanneau(TQLPanelEdit* APanneau, String& ATexte);
  bool LireAdresse(const String& ATexte, TBytes& AAdresse);
  void CalculerLargeurs(TCanvas* ACanvas);
  int32_t CalcItemWidth(TCanvas* ACanvas);
  void DessinerItem(TCanvas* ACanvas, int32_t AIndex, const TRect& ARect, bool AFerme);

  TypeBlocIp FBloc;
  TypePlageIp FPlage;
  std::vector<String> FMasquesIPv4;
  std::vector<String> FMasquesIPv6;
  bool FLargeursCalculees = false;
  int32_t FX0 = 0, FX1 = 0, FX2 = 0, FLargeurIPv4 = 0, FLargeurIPv6 = 0;

  TQLButton* FBtnOk = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
  TQLSkinPanel* FPanneauRadios = nullptr;
  TQLRadioButton* FRadioConfigMasque = nullptr;
  TQLRadioButton* FRadioConfigPlage = nullptr;
  TQLGroupBox* FGroupe = nullptr;
  TQLSkinPanel* FPanneauMasque = nullptr;
  TQLSkinPanel* FPanneauPlage = nullptr;
  TQLLabel* FLabelInformationsBloc = nullptr;
  TQLLabel* FLabelAdresseDebut = nullptr;
  TQLPanelEdit* FPanelEditIPDebut = nullptr;
  TQLLabel* FLabelBarre = nullptr;
  TQLLabel* FLabelMasque = nullptr;
  TQLComboBox* FComboMasque = nullptr;
  TQLLabel* FLabelIndicationPlageAutorisee = nullptr;
  TQLLabel* FLabelInformationsPlage = nullptr;
  TQLLabel* FLabelPlageDebut = nullptr;
  TQLPanelEdit* FPanelEditPlageDebut = nullptr;
  TQLLabel* FLabelPlageFin = nullptr;
  TQLPanelEdit* FPanelEditPlageFin = nullptr;
  TQLLabel* FLabelPlagesAutorisees = nullptr;
  TQLListBox* FListeMasquesAAjouter = nullptr;
};

} // namespace Quorlin
