// The full spelling correction dialog: a copy of a text in its own
// spell-checking edit, walked from one reported error to the next, the
// suggestions for the current one, and the commands to apply one, ignore
// the word everywhere or add it to the dictionary.  When no error is left it
// closes by itself with OK; the caller takes the corrected text back.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_SpellQuorlin.h"
#include "ui/base/QLListBox.h"
#include "ui/base/I_SpellRichEditDialog.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLSkinPanel;
class TQLSpellRichEdit;
class TTimer;

QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_Spelling, u"Correcteur orthographique")
QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_TexteErreurs,
             u"Le texte ci-dessous contient potentiellement des erreurs")
QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_Suggestions, u"Double cliquer pour appliquer la correction")
QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_AddToDict, u"Ajouter au dictionnaire")
QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_IgnoreAll, u"Ignorer tout")
QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_DeleteDuplicateWord, u"Supprimer le mot en doublon")
QL_RESSOURCE(FicheCP_SpellRichEdit, FicheCP_SpellRichEdit_RS_ReplacementExceedsMaxLength,
             u"Le texte corrigé est plus long que le maximum autorisé, il va être tronqué")

// The dialog's suggestions: lines 20 pixels high, each with its marker (0
// for a suggestion); the entry that deletes a repeated word is drawn bold
// and italic over a line.
class TListeSuggestionsCorrection : public TQLListBox {
  QL_CLASSE(TListeSuggestionsCorrection, TQLListBox)
public:
  explicit TListeSuggestionsCorrection(TComponent* AOwner);
  void Vider();
  void Ajouter(const String& ATexte, int32_t AMarque = 0);
  void Inserer(int32_t AIndice, const String& ATexte, int32_t AMarque);
  int32_t Marque(int32_t AIndice) const;

protected:
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override;

private:
  std::vector<int32_t> FMarques;
};

class TFormSpellRichEdit : public TImplemente<TQLSkinForm, ISpellRichEditDialog> {
  using THerite = TImplemente<TQLSkinForm, ISpellRichEditDialog>;
  QL_CLASSE(TFormSpellRichEdit, TQLSkinForm)
public:
  // The private message the form posts to itself when activated.
  static constexpr uint32_t KMessageActivation = 0x0400 + 256;
  // The marker of the list entry that deletes a repeated word.
  static constexpr int32_t KMarqueDoublon = 2;

  // Mode 0: hidden until an error is found, closed with OK when there is
  // none; mode 1: shown at once.
  static TFormSpellRichEdit* Creer(TComponent* AOwner, const TRect& AAncrage, int32_t APlacementHorz,
                                   int32_t APlacementVert, const String& ATexte, int32_t AMaxCaracteres,
                                   const TOnCountCharProc& AOnCountChar, const TOnValiderCorrection& AOnValider,
                                   const TNotifyEvent& AOnAfficher, uint8_t AMode);
  explicit TFormSpellRichEdit(TComponent* AOwner);
  ~TFormSpellRichEdit() override;

  // ISpellRichEditDialog
  void SetTexte(const String& ATexte) override;
  void GetTexte(String& ATexte) override;
  bool EstModifie() override;
  void SetMaxCaracteres(int32_t AMax) override;

  TQLSkinPanel* PanelButtons = nullptr;
  TQLSkinPanel* PanelBoutonAlRight = nullptr;
  TQLButton* BtnFermer = nullptr;
  TQLSkinPanel* PanelBoutonAlClient = nullptr;
  TQLFlatBoutonImage* BtnDicos = nullptr;
  TQLFlatBoutonImage* BtnLangues = nullptr;
  TQLSkinPanel* PanelAlClient = nullptr;
  TQLLabel* LblNotFoundText = nullptr;
  TQLSpellRichEdit* RichEditCorrecteurSaisie = nullptr;
  TQLSkinPanel* PanelAlRight = nullptr;
  TQLLabel* LblSuggestions = nullptr;
  TListeSuggestionsCorrection* ListboxSuggestions = nullptr;
  TQLButton* BtnAppliquerCorrection = nullptr;
  TQLButton* BtnIgnoreAll = nullptr;
  TQLButton* BtnAdd = nullptr;
  TTimer* NextTimer = nullptr;

  void FormCreate(TObjet* Sender);
  void QLSkinFormActivate(TObjet* Sender);
  // The next error selected with its suggestions; none: the dialog closes.
  void Next(TObjet* Sender);
  void NextTimerTimer(TObjet* Sender);
  void BtnFermerClick(TObjet* Sender);
  void BtnDicosClick(TObjet* Sender);
  void BtnLanguesClick(TObjet* Sender);
  void BtnAddClick(TObjet* Sender);
  void BtnIgnoreAllClick(TObjet* Sender);
  void BtnAppliquerCorrectionClick(TObjet* Sender);
  // Every occurrence of the selected text replaced by the chosen suggestion
  // (no control of the form offers it).
  void ChangeAllButtonClick(TObjet* Sender);
  void ListboxSuggestionsDblClick(TObjet* Sender);
  void ListboxSuggestionsKeyDown(TObjet* Sender, uint16_t& AKey, TShiftState AShift);
  void RichEditCorrecteurSaisieChange(TObjet* Sender);
  void RichEditCorrecteurSaisieKeyUp(TObjet* Sender, uint16_t& AKey, TShiftState AShift);
  void RichEditCorrecteurSaisieMouseDown(TObjet* Sender, TMouseButton AButton, TShiftState AShift, int32_t X,
                                         int32_t Y);
  void RichEditCorrecteurSaisieMouseUp(TObjet* Sender, TMouseButton AButton, TShiftState AShift, int32_t X,
                                       int32_t Y);

  // The walk goes on after AMs.
  void DemarrerSuivant(uint32_t AMs);
  void AfficherGenreErreur(TypeCorrectiveAction AAction);
  void SuggestionsSelection();
  uint8_t Mode() const { return FMode; }

protected:
  void PositionnerALAffichage() override;
  void MessagePrive(uint32_t AMessage) override;

private:
  // The selected suggestion, or the marker entry, replaces the selection.
  void AppliquerSelection();

  bool FDoubleClic = false;
  TRect FRectAncrage;
  uint8_t FPlacementHorz = 0;
  uint8_t FPlacementVert = 0;
  TOnValiderCorrection FOnValider;
  TNotifyEvent FOnAfficher;
  uint8_t FMode = 1;
  // In mode 0, an error made the dialog visible since it last hid.
  bool FRevele = false;
  // The walk runs again after a refused validation: finding nothing does
  // not close the dialog then, the user decides.
  bool FApresRefus = false;
};

} // namespace Quorlin
