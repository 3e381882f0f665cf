// The console's multi-line text entry: a plain text whose spelling is
// checked in the background by the process's spell checker (fetched anew
// at every use, nothing spelling-related without one), every reported error
// marked under its range (a red wave, a dotted magenta line under a
// repeated word) without touching the text or its undo history; a
// right-click menu with the text commands, the suggestions for the word
// under the mouse, adding it to the dictionary or deleting a repetition;
// a settings button in the footer for the active dictionary and the custom
// word lists; the full correction dialog.  Around the text it draws an
// optional caption band, a footer (character counter, caret position,
// hints, the settings button) and a one-pixel border; it keeps its height
// to its lines when AutoSize is on, enforces MaxLength on what is typed,
// pasted or set (a tip tells why a character was refused), pastes plain
// text only, and tells once that the user's editing ended.
#pragma once

#include "platform/ihm/Saisies.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_SpellQuorlin.h"
#include "ui/base/I_SpellRichEditDialog.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TCanvasFenetre;
class TDrawButton;
class TInfoTipWindow;
class TMenuItem;
class TQLPopupMenu;

QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_AjouterDico, u"Ajouter au dictionnaire")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_EffacerDoublon, u"Effacer mot dupliqué")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_ParametresDico, u"Paramètres des dictionnaires")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_Annuler, u"Annuler")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_Couper, u"Couper")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_Copier, u"Copier")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_Coller, u"Coller")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_Supprimer, u"Supprimer")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_SelectionnerTout, u"Sélectionner tout")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_ShowCorrectionModal, u"Afficher le correcteur avancé")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_EditDictionaries, u"Dictionnaires personnalisés")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_OpenTypingSettings, u"Paramètres de Saisie")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_AddDeleteLanguages, u"Ajout/Suppression de Langues")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_SubLanguageItem, u"Dictionnaire actif")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_CorrecteurDesactive, u"Le correcteur orthographique a été désactivé.")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_SouhaitezLeReactiver, u"Souhaitez-vous le réactiver ?")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_MaxLength, u"Le nombre de caractères est limité à %d")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_ShiftEntree, u"Saut de ligne : Maj+Entrée")
QL_RESSOURCE(QLSpellRichEdit, QLSpellRichEdit_RS_ReplaceMode, u"Remplacement")

class TQLSpellRichEdit : public TCustomRichEdit {
  QL_CLASSE(TQLSpellRichEdit, TCustomRichEdit)
public:
  // The control's window timers.
  static constexpr uint32_t IdTimerVerification = 100;
  static constexpr uint32_t IdTimerHauteur = 101;
  static constexpr uint32_t IdTimerInfo = 102;
  // A pass runs this long after the last change.
  static constexpr uint32_t DelaiVerificationMs = 500;
  static constexpr uint32_t DelaiHauteurMs = 50;
  static constexpr uint32_t PeriodeInfoMs = 100;
  // The tip of a refused character hides after this.
  static constexpr int32_t DureeInfoMs = 3000;

  explicit TQLSpellRichEdit(TComponent* AOwner);
  ~TQLSpellRichEdit() override;

  // --- Published ------------------------------------------------------------
  bool SpellCheckingQuorlin() const { return FSpellCheckingQuorlin; }
  void SetSpellCheckingQuorlin(bool A);
  bool AutoTrim() const { return FAutoTrim; }
  void SetAutoTrim(bool A);
  // The caption band's text (the control's Text is its text).
  const String& CaptionBande() const { return FCaption; }
  void SetCaptionBande(const String& A);
  TColor CouleurCaption() const { return FCouleurCaption; }
  void SetCouleurCaption(TColor A);
  int32_t MaxVisibleLines() const { return FMaxVisibleLines; }
  void SetMaxVisibleLines(int32_t A);
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool A);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool A);
  bool ShowCharCount() const { return FShowCharCount; }
  void SetShowCharCount(bool A);
  // clNone: the skin's input background.
  TColor CouleurFondPersonnalisee() const { return FCouleurFond; }
  void SetCouleurFondPersonnalisee(TColor A);
  TOnCountCharProc OnCountChar;
  // On every loss of focus.
  TNotifyEvent OnKillFocus;
  // Once after the user changed the text, when the focus leaves.
  TNotifyEvent OnEndEdit;

  // --- Used by other forms ------------------------------------------------------
  // The text, trimmed of blanks at both ends when AutoTrim.
  void GetTexte(String& ATexte) const;
  // Trimmed when AutoTrim; also the text put back after a new window.
  void SetTexte(const String& ATexte);
  // SetTexte without change notification; the text counts as untouched.
  void ChargerTexte(const String& ATexte);
  // The user changed the text since the last ChargerTexte.
  bool EstModifie() const { return FEtatModification != 0; }
  uint8_t EtatModification() const { return FEtatModification; }
  // Shown while the text is empty.
  void SetTexteIndicatif(const String& ATexte);
  const String& TexteIndicatif() const { return FTexteIndicatif; }
  // GetTexte cut to LimiteCaracteres when that limit is set and passed (a
  // line break counting one).
  void GetTexteLimite(String& ATexte) const;
  // The soft limit: shown by the counter, enforced by the correction dialog.
  int32_t LimiteCaracteres() const { return FLimiteCaracteres; }
  void SetLimiteCaracteres(int32_t A);
  // Whether the menu may offer the full correction dialog.
  bool AvecCorrecteurAvance() const { return FAvecCorrecteurAvance; }
  void SetAvecCorrecteurAvance(bool A) { FAvecCorrecteurAvance = A; }

  // A checking pass now; whether marks were applied.
  bool VerifierOrthographe();
  // A pass is scheduled DelaiVerificationMs from now (when a checker is
  // installed and active).
  void ProgrammerVerification();
  // After a pass: the first error at or after the selection's start, else
  // the first one; False without any.
  bool ErreurSuivante(TSpellingErrorRec& AErreur);
  // The selected text (its trailing blanks kept) replaced; False when
  // nothing is selected.
  bool RemplacerSelection(const String& ATexte, bool AConserverCurseur);
  // The checker's suggestions for the error selected, and its action.
  void SuggestionsSelection(std::vector<String>& ASuggestions, TypeCorrectiveAction& AAction);
  void EditerDictionnaires();
  void OuvrirParametresLangues();
  bool AfficherCorrecteurAvance(const TRect& AAncrage, int32_t APlacementHorz, int32_t APlacementVert,
                                const TOnValiderCorrection& AOnValider);
  // The platform's own checking of the text.  Linux's edit has none: on
  // switches the control's own checking off and keeps the settings in step.
  void SetCorrectionSysteme(bool A);
  bool CorrectionSysteme() const { return FCorrectionSysteme; }
  // True, with the limit message, when nothing is selected and the text has
  // reached MaxLength; otherwise the tip hides.
  bool LimiteAtteinte();

  // --- State, for the forms that host it and for tests ------------------------
  const TSpellingErrors& Erreurs() const { return FErreurs; }
  const TCountCharInfo& InfoCompteur() const { return FInfoCompteur; }
  int32_t HauteurLigne() const { return FHauteurLigne; }
  // The caption band and the footer are this high.
  int32_t HauteurBande() const;
  // Whether the footer shows for a window of that height.
  bool FooterAffiche(int32_t AHauteur) const;
  TInfoTipWindow* InfoTip() const { return FTip; }
  bool InfoAffichee() const { return FRaisonsInfo & 1; }
  TQLPopupMenu* MenuContextuelControle() const { return FMenuContextuel; }
  TQLPopupMenu* MenuParametres() const { return FMenuParametres; }
  TDrawButton* BoutonParametres() const { return FBoutonParametres; }
  // Where the settings button stands in the window; empty when hidden.
  TRect RectBoutonParametres() const;
  const String& MotMenu() const { return FMot; }

  void SetAutoSize(bool A) override;
  void SetEnabled(bool A) override;
  void SetReadOnly(bool A) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;
  void DoExit() override;
  void Minuterie(uint32_t AId) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseLeave() override;
  void Invalidate() override;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Change() override;
  void Resize() override;
  void FontChanged() override;
  void PaintWindow(TCanvas& ACanvas) override;
  TRect ZoneEdition() const override;
  void PeindreSurEdition(TCanvas& ACanvas, const TRect& ATexte) override;
  bool MenuContextuel(TPoint AEcran) override;
  void CollerTexte(const String& ATexte) override;
  // Opened through the one URL opener.
  void LienClique(const String& AUrl) override;
  // The bands and the border; with AComplet the footer's texts and button
  // and the caption as well.
  void DessinerCadre(TCanvas& ACanvas, bool AComplet);

private:
  // Frame and footer, on the window at once.
  void PeindreCadre(bool AComplet);
  void DemanderChangementCadre();
  void ProgrammerHauteur();
  void CalculerHauteur(bool AUneLigneDePlus);
  void CalculerCompteur();
  void AppliquerCouleurFond();
  void TronquerALaLongueurMax();
  void FinEdition();
  // The info tip.
  void AfficherInfo(const String& ATexte);
  void MasquerInfo();
  // Spelling.
  void ConstruireMenuContextuel();
  void ConstruireSuggestions();
  void ConstruireMenuParametres();
  void VisibiliteParametres();
  void PlacerParametres();
  void ClicBoutonParametres();
  void ChoisirLangue(TMenuItem* AEntree, const String& ALangue, const String& ANom);
  void ActiverEntreesTexte();
  bool MotSousCurseur(int32_t& ADebut, int32_t& AFin, String& AMot) const;
  void SuspendreChange();
  void ReprendreChange();

  String FTexteSauve;
  bool FTexteSauveValide = false;
  bool FTimerVerification = false;
  bool FTimerHauteur = false;
  bool FTimerInfo = false;
  uint8_t FRaisonsInfo = 0;
  TInfoTipWindow* FTip = nullptr;  // owned
  int32_t FEcouleInfo = 0;
  TPoint FDecalageInfo;
  bool FShowCharCount = true;
  bool FShowBorder = true;
  bool FShowCaption = false;
  bool FAvecCorrecteurAvance = true;
  uint8_t FEtatModification = 0;
  int32_t FHauteurLigne = 0;
  String FTexteIndicatif;
  String FCaption;
  TColor FCouleurCaption;
  bool FVerificationEnCours = false;
  int32_t FSuspensionChange = 0;
  TNotifyEvent FOnChangeSauve;
  TCountCharInfo FInfoCompteur;
  int32_t FLargeurCompteur = 0;
  int32_t FLargeurIndiceRetour = 0;
  bool FLongueurModifiee = false;
  TDrawButton* FBoutonParametres = nullptr;  // owned
  bool FBoutonSurvole = false;
  TQLPopupMenu* FMenuParametres = nullptr;   // owned as a component
  TQLPopupMenu* FMenuContextuel = nullptr;   // owned as a component
  bool FAutoTrim = true;
  TColor FCouleurFond;
  int32_t FNbLignes = 0;
  bool FChangementCadreEnCours = false;
  bool FChangementCadreEnAttente = false;
  bool FIndicatifPeint = false;
  TMenuItem* FMnuDictionnaireActif = nullptr;
  TMenuItem* FMnuAnnuler = nullptr;
  TMenuItem* FMnuCouper = nullptr;
  TMenuItem* FMnuCopier = nullptr;
  TMenuItem* FMnuColler = nullptr;
  TMenuItem* FMnuSupprimer = nullptr;
  TMenuItem* FMnuSelectionnerTout = nullptr;
  TMenuItem* FMnuCorrecteurAvance = nullptr;
  TMenuItem* FMnuAjouterDico = nullptr;
  TMenuItem* FMnuEffacerDoublon = nullptr;
  TMenuItem* FMnuParametresDico = nullptr;
  int32_t FHauteurCalculee = 0;
  bool FRedimensionnementEnCours = false;
  String FMot;
  int32_t FDebutMot = -1;
  int32_t FFinMot = -1;
  int32_t FMaxVisibleLines = 0;
  int32_t FLimiteCaracteres = 0;
  String FDernierTexte;
  TSpellingErrors FErreurs;
  bool FSpellCheckingQuorlin = true;
  bool FCorrectionSysteme = false;
  TMenuItem* FMnuDicosPerso = nullptr;
  TMenuItem* FMnuParametresSaisie = nullptr;
  TMenuItem* FMnuLangues = nullptr;
  std::unique_ptr<TCanvasFenetre> FCanvasFenetre;
};

} // namespace Quorlin
