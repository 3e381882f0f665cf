// The content a message box can take: a title, a text and a list of check
// boxes or radio buttons (some positions check boxes in a radio list); it
// grows with its content between a minimum and a maximum height and
// scrolls its text beyond that.  With it, the duplication confirmation of
// the ruvuvere-servers page, and the small window that shows a server's
// GUID read-only and copies it to the clipboard.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "foundation/Temps.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/controls/QLSkinForm.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorlin {

struct IGestionNetBaseUtilisateurs;
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLEditDateCalendar;
class TQLEdit;
class TQLLabel;
class TQLRadioButton;
class TQLScrollBar;
class TQLSkinPanel;

QL_RESSOURCE(EcrPanelOrvikMessage, RS_PM_RecupererUtilisateursRuvuvere,
             u"Récupérer aussi tous les utilisateurs associés au ruvuvere")
QL_RESSOURCE(EcrPanelOrvikMessage, RS_PM_ConfirmerDuplication, u"Confirmez-vous la duplication ?")
QL_RESSOURCE(EcrPanelOrvikMessage, RS_PM_Fermer, u"Fermer")
QL_RESSOURCE(EcrPanelOrvikMessage, RS_PM_GUID, u"GUID")

// One option of a panel.
struct TypeTexteEventCheckedPourCheckBox {
  String Texte;
  TNotifyEvent Event;  // unset: the option has no click handler
  bool Checked = false;
};
inline constexpr int32_t KNombreMaxOptionsPanel = 10;
using TypeListeTexteEventCheckedPourCheckBox =
    std::array<TypeTexteEventCheckedPourCheckBox, KNombreMaxOptionsPanel>;

// One option of the date variant: a radio button, with a date edit under it
// when AvecDate.
struct TypeTexteEventCheckedDateAssociePourCheckBox {
  String Texte;
  TNotifyEvent Event;
  bool Checked = false;
  bool AvecDate = false;
  TDateTime Date = 0;
  TDateTime DateMin = 0;
  TDateTime DateMax = 0;
  TNotifyEvent EvenementChangementDate;
};

// The states of the check boxes whose click handler is CocheOptionClick,
// by position (from 1; 0 unused): one table for the whole console, each
// caller setting the positions it reads before showing its panel.
extern std::array<bool, KNombreMaxOptionsPanel + 1> EtatsCasesACocher;
// The click handler that stores a check box's state at its Tag.
void CocheOptionClick(TObjet* ASender);

class TFichePanelOrvikMessage : public TQLSkinFrame {
  QL_CLASSE(TFichePanelOrvikMessage, TQLSkinFrame)
public:
  explicit TFichePanelOrvikMessage(TComponent* AOwner);

  // Laid out again at every change of width.  APositionsCheckBox: the
  // positions (from 1) that are check boxes in a radio list.
  void CreerPanelOrvikMessageAvecRadioButtonEtCheckBox(const String& ATitre, const String& ATexte,
                                                        bool AAvecRetourLigne, int32_t ALargeur,
                                                        int32_t AHauteurMin, int32_t AHauteurMax,
                                                        bool AOptionsEnBas, bool ARadio, int32_t ANombre,
                                                        const TypeListeTexteEventCheckedPourCheckBox& AOptions,
                                                        const std::vector<uint32_t>& APositionsCheckBox);
  void CreerPanelOrvikMessageAvecCheckBox(const String& ATitre, const String& ATexte, bool AAvecRetourLigne,
                                          int32_t ALargeur, int32_t AHauteurMin, int32_t AHauteurMax,
                                          bool AOptionsEnBas, bool ARadio, int32_t ANombre,
                                          const TypeListeTexteEventCheckedPourCheckBox& AOptions);

  // Laid out once, at creation: the labelled combo (when asked) above the
  // text, then the options (when asked).
  void CreerPanelOrvikMessageAvecCheckBoxEtComboBox(const String& ATitre, const String& ATexte, int32_t ALargeur,
                                                    int32_t AHauteurMin, int32_t AHauteurMax, bool AAvecOptions,
                                                    bool AAvecCombo, bool AOptionsEnBas, bool ARadio, int32_t ANombre,
                                                    const TypeListeTexteEventCheckedPourCheckBox& AOptions,
                                                    const std::vector<String>& AElementsCombo,
                                                    int32_t AElementChoisi, const String& ALibelleCombo,
                                                    TNotifyEvent AEvenementCombo);
  // Laid out once: the text, then the radio buttons with their date edits
  // (against the bottom edge with AOptionsEnBas).
  void CreerPanelOrvikMessageAvecCheckBoxEtComboDateAssocie(
      const String& ATitre, const String& ATexte, int32_t ALargeur, int32_t AHauteurMin, int32_t AHauteurMax,
      bool AAvecOptions, bool AOptionsEnBas, int32_t ANombre,
      const std::vector<TypeTexteEventCheckedDateAssociePourCheckBox>& AOptionsDates);
  void InitialiserListeDeRadioBoutonAvecComboDate(
      int32_t ALargeur, int32_t ANombre, const std::vector<TypeTexteEventCheckedDateAssociePourCheckBox>& AOptions,
      TQLSkinPanel* APanel);
  TQLEditDateCalendar* EditDate(int32_t APosition) const;

  // Laid out once: the text, then a combo without label.
  void CreerPanelOrvikMessageAvecComboBox(const String& ATitre, const String& ATexte, int32_t ALargeur,
                                          int32_t AHauteurMin, int32_t AHauteurMax,
                                          const std::vector<String>& AElementsCombo, int32_t AElementChoisi,
                                          TNotifyEvent AEvenementCombo);
  // The combo panel at that width: the label, then the combo at its widest
  // item + 50 beside it, or under it when that does not fit beside.
  void InitialiserComboBox(int32_t ALargeur, TQLSkinPanel* APanel, const std::vector<String>& AElements,
                           TNotifyEvent AEvenement, int32_t AIndex, const String& ALibelle);

  // The option builders: the options panel at that width, one control
  // per option (Tag = its position from 1).
  void InitialiserListeDeBoiteACoche(int32_t ALargeur, int32_t ANombre,
                                     const TypeListeTexteEventCheckedPourCheckBox& AOptions, TQLSkinPanel* APanel);
  void InitialiserListeDeRadioBouton(int32_t ALargeur, int32_t ANombre,
                                     const TypeListeTexteEventCheckedPourCheckBox& AOptions, TQLSkinPanel* APanel);
  void InitialiserListeDeRadioBoutonCheckBox(int32_t ALargeur, int32_t ANombre,
                                             const TypeListeTexteEventCheckedPourCheckBox& AOptions,
                                             const std::vector<uint32_t>& APositions, TQLSkinPanel* APanel);
  void ScrollBarPanelChange();

  // The created options, by position from 1; nil where none.
  TQLCheckBox* CaseACocher(int32_t APosition) const;
  TQLRadioButton* BoutonRadio(int32_t APosition) const;

  TQLSkinPanel* PanelTexteEtScrollBar = nullptr;
  TQLScrollBar* ScrollBarPanel = nullptr;
  TQLSkinPanel* PanelTexte = nullptr;
  TQLLabel* Titre = nullptr;
  TQLLabel* TexteMessage = nullptr;
  TQLSkinPanel* PanelCheckBoxEtRadioBouton = nullptr;
  TQLSkinPanel* PanelComboBox = nullptr;
  TQLLabel* LabelComboBox = nullptr;
  TQLComboBox* ComboBox = nullptr;  // created by InitialiserComboBox

protected:
  void Resize() override;

private:
  void DisposerTexte();
  void Disposer();
  // The variants laid out once: title and text, then the heights.
  void DisposerTexteUneFois(const String& ATitre, const String& ATexte, int32_t ALargeur);
  void AjusterHauteurUneFois(int32_t AHauteurMin, int32_t AHauteurMax);

  bool FDisposeAuRedimensionnement = false;
  int32_t FLargeurDisposee = 0;
  String FTitre;
  String FTexte;
  bool FAvecRetourLigne = false;
  int32_t FHauteurMin = 0;
  int32_t FHauteurMax = 0;
  bool FOptionsEnBas = false;
  bool FRadio = false;
  int32_t FNombre = 0;
  TypeListeTexteEventCheckedPourCheckBox FOptions;
  std::vector<uint32_t> FPositionsCheckBox;
  std::array<TQLCheckBox*, KNombreMaxOptionsPanel> FCasesACocher{};
  std::array<TQLRadioButton*, KNombreMaxOptionsPanel> FBoutonsRadio{};
  std::array<TQLEditDateCalendar*, KNombreMaxOptionsPanel> FEditsDates{};
  bool FEnDisposition = false;
};

// The content of the duplication confirmation.
class TConfirmation : public TFichePanelOrvikMessage {
  QL_CLASSE(TConfirmation, TFichePanelOrvikMessage)
public:
  using TFichePanelOrvikMessage::TFichePanelOrvikMessage;
};

// The answer of the duplication confirmation (6: Yes) and the state of its
// check box "Récupérer aussi tous les utilisateurs associés au ruvuvere".
int32_t ConfirmerDuplication(bool& ARecupererUtilisateurs);

// One line of read-only text, copied to the clipboard when shown.
class TFicheTexteSansEdition : public TQLSkinForm {
  QL_CLASSE(TFicheTexteSansEdition, TQLSkinForm)
public:
  explicit TFicheTexteSansEdition(TComponent* AOwner);
  void SetTexte(const String& ATexte) { FTexte = ATexte; }
  void FormShow();

  TQLEdit* EditTexte = nullptr;
  TQLButton* BtnAnnuler = nullptr;

protected:
  void DoShow() override;

private:
  String FTexte;
};

// TFicheTexteSansEdition shown modally.
void AfficherTexte(const String& ACaption, const String& ATexte);
// The GUID of the secondary server (ANumeroServeurSecondaire not 0) or of
// the data server, or ATexte when given; with the common option debug, as
// a -Serveur argument.  Raises when the server is gone.
void VoirGUID(IGestionNetBaseUtilisateurs* AGestionBase, uint32_t ANumeroServeurDonnees,
              uint32_t ANumeroServeurSecondaire, const String& ATexte = {});

} // namespace Quorlin
