// The developer's HTML source window: a modal window whose editor re-indents
// the HTML, colours tags, attribute names and quoted values, marks unknown
// tag names, proposes the vocabulary of tags, attributes and styles while a
// tag is typed, and hands the edited text back to the viewer or rewrites it
// as a quoted string literal of program source.
#pragma once

#include "platform/ihm/Saisies.h"
#include "ui/base/QLSuggestListBox.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/html/I_HTMLDebug.h"

#include <vector>

namespace Quorlin {

class TQLHTMLMemoDebug;
class TButton;

// The suggestion pop-up: the chosen entry goes back to the editor.
class TSuggestListBoxHTMLMemoDebug : public TSuggestListBox {
  QL_CLASSE(TSuggestListBoxHTMLMemoDebug, TSuggestListBox)
public:
  TSuggestListBoxHTMLMemoDebug(TComponent* AOwner, IHTMLMemoDebug* AMemo);
  void Valider() override;

private:
  // The editor owns the list: it outlives it.
  IHTMLMemoDebug* FMemo;
};

// The source editor.  Columns and lines of the caret are 0-based; the
// colours are set at positions where a line break counts one character.
class TQLHTMLMemoDebug : public TImplemente<TCustomMemo, IHTMLMemoDebug> {
  QL_CLASSE(TQLHTMLMemoDebug, TCustomMemo)
public:
  explicit TQLHTMLMemoDebug(TComponent* AOwner);

  // IHTMLMemoDebug
  void InsererSuggestion(const String& AText) override;
  bool AfficherSource(const String& AText, TRect& ARect, const TApplyProc& AApply) override;

  // One tag per line, two spaces per level.
  void Formater();
  // Formater, then ColorerTout when asked, the caret kept.
  void FormaterEtColorer(bool AColorer);
  void ColorerTout();
  void ColorerLigne(int32_t ADebutLigne, const String& ALigne);
  void ColorerLigneCourante();
  // The text as a quoted string literal of program source.
  void VersChaineSource();

  bool ColorationActive() const { return FColorationActive; }
  TSuggestListBoxHTMLMemoDebug* ListeSuggestions() const { return FListeSuggestions; }
  int32_t CaretLigne() const;
  int32_t CaretColonne() const;
  void PlacerCaret(int32_t AColonne, int32_t ALigne);

  // The re-colouring of the line after typing waits this long after the
  // last key, on this window timer.
  static constexpr uint32_t IdTimerColoration = 10;
  static constexpr uint32_t DelaiColoration = 200;

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;

protected:
  void Change() override;
  void DoExit() override;
  void Minuterie(uint32_t AId) override;

private:
  std::vector<String> Lignes() const;
  // The start of that line in the positions of Text (CR LF counting two).
  int32_t DebutLigneTexte(const std::vector<String>& ALignes, int32_t ALigne) const;
  // The start of that line in the positions of the colours.
  static int32_t DebutLigneRiche(const std::vector<String>& ALignes, int32_t ALigne);
  void RemplacerLigne(int32_t ALigne, const String& ATexte);
  void RemplirVocabulaire();
  void MettreAJourSuggestions();
  void CaractereSaisi(char16_t ACaractere);
  bool RetourArriereIntelligent();
  bool DebutLigneIntelligent();
  void IndentationAuto();
  void MasquerSuggestions();

  bool FColorationActive = false;
  bool FTimerColoration = false;
  std::vector<String> FVocabulaire;
  TSuggestListBoxHTMLMemoDebug* FListeSuggestions = nullptr;
  int32_t FDebutMot = -1;
  int32_t FFinMot = -1;
  // The character of the key being typed, handled once the memo took it.
  char16_t FCaractereEnCours = 0;
};

// The modal window of the source: the editor over two full-width buttons,
// "Apply" at the very bottom and the conversion to a source string above.
class TShowSourceForm : public TQLSkinForm {
  QL_CLASSE(TShowSourceForm, TQLSkinForm)
public:
  explicit TShowSourceForm(TComponent* AOwner);
  TButton* BtnApply() const { return FBtnApply; }
  TButton* BtnVersChaineSource() const { return FBtnVersChaineSource; }
  TQLHTMLMemoDebug* Memo() const { return FMemo; }
  void SetMemo(TQLHTMLMemoDebug* A) { FMemo = A; }
  const TApplyProc& Apply() const { return FApply; }
  void SetApply(TApplyProc A) { FApply = std::move(A); }

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

protected:
  void DoShow() override;

private:
  TButton* FBtnApply;
  TButton* FBtnVersChaineSource;
  TQLHTMLMemoDebug* FMemo = nullptr;
  TApplyProc FApply;
};

// The factory the console puts in the source debugger's slot: each editor
// belongs to the component it is made for.
class TInstanciateurQLHTMLMemoDebug : public TImplemente<TObjetInterfacable, IInstanciateurMemoDebugger> {
public:
  TRef<IHTMLMemoDebug> Creer(TComponent* AOwner) override;
};

} // namespace Quorlin
