/*
 * Lays out the word-list editor, fills it from the process's spell checker and applies the user's
 * changes. Choosing a combo entry sets FDico and shows its words. Add, rename and delete then
 * change FileLines and the list box together, row for row, and set Modified. No file is written
 * until OK calls SaveDic on each list so marked. The combo's items and FDicosCombo are filled side
 * by side, so one index serves both.
 */
#include "ui/controls/FicheEditCustomDicts.h"

#include "application/MessageSimple.h"
#include "ui/base/I_SpellQuorlin.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLInputBox.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

TQLSkinPanel* PanneauDicos(TWinControl* AParent, TAlign AAlign) {
  auto* p = Nouveau<TQLSkinPanel>(AParent);
  p->SetParent(AParent);
  p->SetAlign(AAlign);
  return p;
}

// Automatic sizing goes off before the bounds are set, so the caption given later does not change
// the size asked for.
TQLButton* BoutonDicos(TWinControl* AParent, TAlign AAlign, int32_t AGauche, int32_t ALargeur, int32_t AHauteur) {
  auto* b = Nouveau<TQLButton>(AParent);
  b->SetAutoSize(false);
  b->SetParent(AParent);
  b->SetBounds(ValeurAuDPI(AGauche), 0, ValeurAuDPI(ALargeur), ValeurAuDPI(AHauteur));
  b->SetAlign(AAlign);
  return b;
}

} // namespace

TFormEditCustomDicts::TFormEditCustomDicts(TComponent* AOwner, int32_t ASkin) : TQLSkinForm(AOwner, ASkin) {
  SetResizeable(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  SetPosition(poOwnerFormCenter);
  SetClientWidth(ValeurAuDPI(484));
  SetClientHeight(ValeurAuDPI(221));
  const int32_t marge = ValeurAuDPI(5);
  Padding().SetBounds(marge, marge, marge, marge);

  PanelObject = PanneauDicos(this, alTop);
  PanelObject->SetHeight(ValeurAuDPI(22));
  LblDictNames = Nouveau<TQLLabel>(PanelObject);
  LblDictNames->SetParent(PanelObject);
  LblDictNames->SetAlign(alLeft);
  LblDictNames->Constraints().SetMinWidth(ValeurAuDPI(100));
  LblDictNames->SetLayout(tlCenter);
  CBDictNames = Nouveau<TQLComboBox>(PanelObject);
  CBDictNames->SetParent(PanelObject);
  CBDictNames->SetStyle(csDropDownList);
  CBDictNames->SetAlign(alClient);
  CBDictNames->OnChange = [this](TObjet* S) { CBDictNamesChange(S); };

  PanelBtns = PanneauDicos(this, alBottom);
  PanelBtns->SetHeight(ValeurAuDPI(24));
  BtnOK = BoutonDicos(PanelBtns, alRight, 346, 69, 24);
  BtnOK->OnClick = [this](TObjet* S) { BtnOKClick(S); };
  BtnOK->SetDefault(true);
  // 346 + 69 = 415: before alignment, Cancel starts exactly where OK ends.
  BtnCancel = BoutonDicos(PanelBtns, alRight, 415, 69, 24);
  BtnCancel->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  BtnCancel->SetCancel(true);

  PanelCmd = PanneauDicos(this, alRight);
  PanelCmd->SetWidth(ValeurAuDPI(138));
  // Top-aligned one under the other, 132 wide within the panel's margins.
  int32_t haut = 0;
  for (TQLButton** b : {&BtnAdd, &BtnMod, &BtnDel}) {
    *b = BoutonDicos(PanelCmd, alTop, 3, 132, 22);
    (*b)->SetTop(haut);
    // The tops are 0, 28 and 56 before scaling; 28 leaves room for the 22 of height and the 3 of
    // top margin, so the buttons start in the order add, modify, delete.
    haut += ValeurAuDPI(28);
    (*b)->SetAlignWithMargins(true);
    (*b)->Margins().SetBounds(ValeurAuDPI(3), ValeurAuDPI(3), ValeurAuDPI(3), 0);
  }
  BtnAdd->OnClick = [this](TObjet* S) { BtnAddClick(S); };
  BtnMod->OnClick = [this](TObjet* S) { BtnModClick(S); };
  BtnDel->OnClick = [this](TObjet* S) { BtnDelClick(S); };

  LBWords = Nouveau<TQLListBox>(this);
  LBWords->SetParent(this);
  LBWords->SetAlign(alClient);
  LBWords->SetMultiSelect(true);
  LBWords->SetItemHeight(ValeurAuDPI(14));
  LBWords->OnClick = [this](TObjet* S) { LBWordsClick(S); };

  OnKeyUp = [this](TObjet* S, uint16_t& K, TShiftState Sh) { QLSkinFormKeyUp(S, K, Sh); };
  // The handler uses the labels, buttons and lists made above, so all of them must exist before it
  // runs.
  OnCreate = [this](TObjet* S) { QLSkinFormCreate(S); };
}

// Without a checker, or when it reports no list, the user gets a message and the method goes on
// with an empty combo.
void TFormEditCustomDicts::QLSkinFormCreate(TObjet*) {
  Constraints().SetMinWidth(ValeurAuDPI(500));
  Constraints().SetMinHeight(ValeurAuDPI(260));
  SetCaption(Res(FicheEditCustomDicts_RS_TitleCustomDictionaries));
  LblDictNames->SetCaption(Res(FicheEditCustomDicts_RS_DictionariesList));
  BtnOK->SetCaption(Res(ChainesStd_RS_Valider));
  BtnCancel->SetCaption(Res(ChainesStd_RS_Annuler));
  BtnAdd->SetCaption(Res(FicheEditCustomDicts_RS_AddWord));
  BtnMod->SetCaption(Res(FicheEditCustomDicts_RS_ModWord));
  BtnDel->SetCaption(Res(FicheEditCustomDicts_RS_DelWord));

  TRef<IQuorlinSpellChecker> correcteur;
  TListeFileDicObj* dicos = nullptr;
  if (TSpellQuorlin::TryGet(correcteur)) {
    // Every folder scanned again, every list read again from its file.
    correcteur->Refresh(1);
    if (!correcteur->TryGetDics(dicos) || !dicos || dicos->empty())
      AfficherMessageInformation(Res(FicheEditCustomDicts_RS_DictionaryNotFound));
  } else {
    AfficherMessageInformation(Res(FicheEditCustomDicts_RS_SpellCheckerNotFound));
  }

  CBDictNames->SetItemIndex(-1);
  std::vector<String> items;
  FDicosCombo.clear();
  int32_t choisi = -1;
  const String langue = correcteur ? correcteur->GetLangUIName() : String();
  if (dicos)
    for (const auto& d : *dicos) {
      // Lists without a file are skipped, so a combo index is not an index into dicos; FDicosCombo
      // makes the link.
      if (!d->DicIsPresent()) continue;
      String texte = d->DictLangName;
      if (d->Default) texte += u" " + Res(I_SpellQuorlin_RS_DefaultDetected);
      // The size is read before the push, so it is the index this entry is about to get: with two
      // items already there, a match gives 2. The first match wins.
      if (choisi < 0 && !langue.empty() && d->UIName == langue) choisi = int32_t(items.size());
      items.push_back(std::move(texte));
      // This raw pointer is used until the form closes, so the checker must keep the list alive
      // that long.
      FDicosCombo.push_back(d.get());
    }
  CBDictNames->SetItems(items);
  if (items.empty()) {
    // FDico is still null here, so Add ends up disabled.
    MettreAJourBoutons();
    return;
  }
  CBDictNames->SetItemIndex(choisi < 0 ? 0 : choisi);
  // Called directly, so the words are loaded whether or not setting the index raises OnChange.
  CBDictNamesChange(CBDictNames);
}

// Changes made to the list being left stay in its FileLines with Modified set, so one OK can write
// several lists. An index of -1 empties the box.
void TFormEditCustomDicts::CBDictNamesChange(TObjet*) {
  const int32_t i = CBDictNames->ItemIndex();
  if (i < 0 || size_t(i) >= FDicosCombo.size()) {
    FDico = nullptr;
    LBWords->SetItems({});
  } else {
    FDico = FDicosCombo[size_t(i)];
    LBWords->SetItems(FDico->FileLines);
  }
  MettreAJourBoutons();
}

// To be run after a change of list, word count or selection. With three words selected, rename is
// disabled and delete stays enabled.
void TFormEditCustomDicts::MettreAJourBoutons() {
  BtnAdd->SetEnabled(FDico != nullptr);
  BtnMod->SetEnabled(LBWords->SelCount() == 1);
  BtnDel->SetEnabled(LBWords->SelCount() > 0);
  LBWords->SetEnabled(LBWords->Count() > 0);
  // Reads the state set just above, so the background follows the new state and not the previous
  // one.
  LBWords->SetColor(GetCouleurFondSaisie(!LBWords->Enabled()));
}

void TFormEditCustomDicts::LBWordsClick(TObjet*) { MettreAJourBoutons(); }

void TFormEditCustomDicts::BtnAddClick(TObjet*) {
  // Also reached by Insert: nothing without a list shown.
  if (!FDico) return;
  const String mot = Trim(InputBox(Res(FicheEditCustomDicts_RS_AddDicoItemTitle), Res(FicheEditCustomDicts_RS_Mot),
                                   String()));
  if (mot.empty() || FDico->IndexOf(mot) >= 0) return;
  // The word goes to the end of both sequences, which keeps row i of the box equal to
  // FileLines[i]; rename and delete rely on that.
  FDico->FileLines.push_back(mot);
  LBWords->Items().push_back(mot);
  FDico->Modified = true;
  LBWords->ClearSelection();
  LBWords->SetSelected(LBWords->Count() - 1, true);
  LBWords->SetItemIndex(LBWords->Count() - 1);
  LBWords->DonnerFocus();
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnModClick(TObjet*) {
  int32_t i = 0;
  while (i < LBWords->Count() && !LBWords->Selected(i)) ++i;
  // Also reached by F2: nothing without a word chosen.
  if (!FDico || i >= LBWords->Count() || size_t(i) >= FDico->FileLines.size()) return;
  const String ancien = LBWords->Items()[size_t(i)];
  const String mot = Trim(InputBox(Res(FicheEditCustomDicts_RS_ModDicoItemTitle), Res(FicheEditCustomDicts_RS_Mot),
                                   ancien));
  // The same word in other capitals is already there.
  if (mot.empty() || mot == ancien || FDico->IndexOf(mot) >= 0) return;
  LBWords->ClearSelection();
  FDico->FileLines[size_t(i)] = mot;
  LBWords->Items()[size_t(i)] = mot;
  LBWords->SetSelected(i, true);
  // The text was replaced in place through Items(), so a repaint is asked for here.
  LBWords->Invalidate();
  FDico->Modified = true;
}

void TFormEditCustomDicts::BtnDelClick(TObjet*) {
  if (!FDico) return;
  int32_t plusBas = -1;
  // Goes from the last row to the first because a deletion shifts the rows after it. With rows 1
  // and 3 of five selected, 3 goes first and 1 keeps its index; plusBas ends at 1, where the
  // former row 2 now stands and gets selected.
  for (int32_t i = LBWords->Count() - 1; i >= 0; --i) {
    if (!LBWords->Selected(i)) continue;
    if (size_t(i) < FDico->FileLines.size()) FDico->FileLines.erase(FDico->FileLines.begin() + i);
    LBWords->DeleteItem(i);
    FDico->Modified = true;
    plusBas = i;
  }
  // When the deleted rows were the last ones, plusBas equals the new count and nothing is
  // selected.
  if (plusBas >= 0 && plusBas < LBWords->Count()) {
    LBWords->SetSelected(plusBas, true);
    LBWords->SetItemIndex(plusBas);
  }
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnOKClick(TObjet*) {
  for (TFileDicObj* d : FDicosCombo) {
    if (!d->Modified) continue;
    // The header goes back first for the file only: the words in memory
    // stay words, and a failed write tried again writes one header.
    const bool entete = !d->DicFileHeaderLangID.empty();
    if (entete) d->FileLines.insert(d->FileLines.begin(), d->DicFileHeaderLangID);
    try {
      d->SaveDic();
    } catch (...) {
      if (entete) d->FileLines.erase(d->FileLines.begin());
      // The error leaves before SetModalResult, so the form stays open; lists earlier in the loop
      // have already been through SaveDic.
      throw;
    }
    if (entete) d->FileLines.erase(d->FileLines.begin());
  }
  SetModalResult(mrOk);
}

// Each shortcut tests its button first, so the keyboard obeys the same conditions as the mouse.
void TFormEditCustomDicts::QLSkinFormKeyUp(TObjet*, uint16_t& AKey, TShiftState AShift) {
  switch (AKey) {
    case VK_INSERT:
      if (BtnAdd->Enabled()) BtnAddClick(BtnAdd);
      break;
    case VK_DELETE:
      if (BtnDel->Enabled()) BtnDelClick(BtnDel);
      break;
    case VK_F2:
      if (BtnMod->Enabled()) BtnModClick(BtnMod);
      break;
    case u'A':
      if (AShift.Contient(ssCtrl)) {
        LBWords->SelectAll();
        MettreAJourBoutons();
      }
      break;
    default:
      break;
  }
}

void TFormEditCustomDicts::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // "Valider" is the default button.
  if (AKey == VK_RETURN && AShift.EstVide() && !CBDictNames->DroppedDown()) {
    AKey = 0;
    BtnOKClick(BtnOK);
    return;
  }
  TQLSkinForm::KeyDown(AKey, AShift);
}

} // namespace Quorlin
