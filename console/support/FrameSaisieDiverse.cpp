#include "console/support/FrameSaisieDiverse.h"

#include "common/foundation/EncodageSetOf.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLCalendar.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

TAffichageSaisieDiverse AfficherSaisieDiverse;

namespace {

constexpr int32_t KMargeSaisie = 3;

template <class T> T* ControleHautAvecMarges(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom) {
  auto* c = Nouveau<T>(AOwner);
  c->SetName(ANom);
  c->SetParent(AParent);
  c->SetAlign(alTop);
  c->SetAlignWithMargins(true);
  c->Margins().SetBounds(KMargeSaisie, KMargeSaisie, KMargeSaisie, KMargeSaisie);
  c->SetVisible(false);
  return c;
}

bool BitDansSet(const TypeByteSet& ASet, int32_t ABit) {
  const int32_t b = ((ABit % 256) + 256) % 256;
  return (ASet[size_t(b / 8)] >> (b % 8)) & 1;
}

} // namespace

TFrameDeSaisieDiverse::TFrameDeSaisieDiverse(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FrameDeSaisieDiverse");
  SetWidth(320);
  PanelScrollBox = Nouveau<TQLSkinPanel>(this);
  PanelScrollBox->SetName(u"PanelScrollBox");
  PanelScrollBox->SetParent(this);
  PanelScrollBox->SetAlign(alClient);
  ScrollBoxSaisie = Nouveau<TQLScrollBox>(this);
  ScrollBoxSaisie->SetName(u"ScrollBoxSaisie");
  ScrollBoxSaisie->SetParent(PanelScrollBox);
  ScrollBoxSaisie->SetAlign(alClient);
  ScrollBoxSaisie->HorzScrollBar()->SetVisible(false);
  ComboSaisie = ControleHautAvecMarges<TQLComboBox>(this, ScrollBoxSaisie, u"ComboSaisie");
  ComboSaisie->SetStyle(csDropDownList);
  EditChaine = ControleHautAvecMarges<TQLEdit>(this, ScrollBoxSaisie, u"EditChaine");
  EditChaine->OnKeyUp = [this](TObjet*, uint16_t& AKey, TShiftState) { EditKeyUp(AKey); };
  EditNumerique = ControleHautAvecMarges<TQLNumericEdit>(this, ScrollBoxSaisie, u"EditNumerique");
  EditNumerique->SetDecimal(14);
  EditNumerique->SupportUpDownKeys = false;
  EditNumerique->Increment = 1;
  EditNumerique->LargeIncrement = 10;
  EditNumerique->OnKeyUp = [this](TObjet*, uint16_t& AKey, TShiftState) { EditKeyUp(AKey); };
  EditDate = ControleHautAvecMarges<TQLEditDateCalendar>(this, ScrollBoxSaisie, u"EditDate");
  EditDate->SetJoursInterdits({});
  EditDate->SetTodayDefault(false);
}

TFrameDeSaisieDiverse::~TFrameDeSaisieDiverse() = default;

void TFrameDeSaisieDiverse::EditKeyUp(uint16_t& AKey) {
  if (AKey == VK_RETURN && SurValidation) SurValidation();
}

void TFrameDeSaisieDiverse::Montrer(TWinControl* AControle) {
  for (TWinControl* c : std::initializer_list<TWinControl*>{ComboSaisie, EditChaine, EditNumerique, EditDate})
    c->SetVisible(c == AControle);
  FControleEdite = AControle;
}

void TFrameDeSaisieDiverse::Remplir(TypeSaisieDiverse AGenre, const TypeValeurProp& AValeur,
                                    const std::vector<String>& ANoms, int32_t AOffset, int32_t ATailleSet) {
  FGenre = AGenre;
  FNoms = ANoms;
  FOffset = AOffset;
  FTailleSet = ATailleSet;
  for (TQLCheckBox* c : FCoches) c->Free();
  FCoches.clear();
  const bool avecNoms = !FNoms.empty();
  switch (AGenre) {
    case TypeSaisieDiverse::sdInteger:
    case TypeSaisieDiverse::sdCardinal:
      if (avecNoms) {
        Montrer(ComboSaisie);
        ComboSaisie->SetItems(FNoms);
        const int64_t item = AGenre == TypeSaisieDiverse::sdInteger ? int64_t(AValeur.VInteger) - AOffset
                                                                   : int64_t(AValeur.VCardinal);
        ComboSaisie->SetItemIndex(item >= 0 && item < int64_t(FNoms.size()) ? int32_t(item) : -1);
      } else {
        Montrer(EditNumerique);
        EditNumerique->SetValueType(TypeValueType::vtInteger);
        EditNumerique->SetValue(AGenre == TypeSaisieDiverse::sdInteger ? double(AValeur.VInteger)
                                                                       : double(AValeur.VCardinal));
      }
      break;
    case TypeSaisieDiverse::sdInt64:
      Montrer(EditChaine);
      EditChaine->SetText(IntToStr(AValeur.VInt64));
      break;
    case TypeSaisieDiverse::sdDouble:
      Montrer(EditNumerique);
      EditNumerique->SetValueType(TypeValueType::vtFloat);
      EditNumerique->SetValue(AValeur.VDouble);
      break;
    case TypeSaisieDiverse::sdString:
      Montrer(EditChaine);
      EditChaine->SetText(AValeur.EnString());
      break;
    case TypeSaisieDiverse::sdSet:
      if (avecNoms) {
        Montrer(nullptr);
        for (size_t i = 0; i < FNoms.size(); ++i) {
          auto* coche = ControleHautAvecMarges<TQLCheckBox>(this, ScrollBoxSaisie, u"");
          coche->SetCaption(FNoms[i]);
          // Stacked from the top in their order.
          coche->SetTop(int32_t(i) * 100);
          coche->SetCheckedSansEvenement(BitDansSet(AValeur.VSet, int32_t(i) + FOffset));
          coche->SetVisible(true);
          FCoches.push_back(coche);
        }
        if (!FCoches.empty()) FControleEdite = FCoches.front();
      } else {
        Montrer(EditChaine);
        String texte;
        if (!TEncodageSetOf::EncoderSetOfEnCHaine(texte, AValeur.VSet)) texte.clear();
        EditChaine->SetText(texte);
      }
      break;
    case TypeSaisieDiverse::sdDateTime:
      Montrer(EditDate);
      EditDate->SetDate(AValeur.VTDateTime);
      break;
  }
  SetHeight(HauteurContenu());
}

bool TFrameDeSaisieDiverse::Lire(TypeValeurProp& AValeur) const {
  const bool avecNoms = !FNoms.empty();
  switch (FGenre) {
    case TypeSaisieDiverse::sdInteger:
    case TypeSaisieDiverse::sdCardinal: {
      int64_t valeur;
      if (avecNoms) {
        const int32_t item = ComboSaisie->ItemIndex();
        if (item < 0) return false;
        valeur = FGenre == TypeSaisieDiverse::sdInteger ? int64_t(item) + FOffset : int64_t(item);
      } else {
        valeur = int64_t(std::trunc(EditNumerique->Value()));
      }
      if (FGenre == TypeSaisieDiverse::sdInteger) AValeur = TypeValeurProp(int32_t(valeur));
      else AValeur = TypeValeurProp(uint32_t(valeur));
      return true;
    }
    case TypeSaisieDiverse::sdInt64: {
      int64_t valeur = 0;
      if (!TryStrToInt64(Trim(EditChaine->Text()), valeur)) return false;
      AValeur = TypeValeurProp(valeur);
      return true;
    }
    case TypeSaisieDiverse::sdDouble: AValeur = TypeValeurProp(EditNumerique->Value()); return true;
    case TypeSaisieDiverse::sdString: AValeur = TypeValeurProp(EditChaine->Text()); return true;
    case TypeSaisieDiverse::sdSet: {
      TypeByteSet construit{};
      if (avecNoms) {
        for (size_t i = 0; i < FCoches.size(); ++i) {
          if (!FCoches[i]->GetChecked()) continue;
          const int32_t bit = ((int32_t(i) + FOffset) % 256 + 256) % 256;
          construit[size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
        }
      } else if (FTailleSet < 1 || !TEncodageSetOf::DecoderChaineEnSetOf(EditChaine->Text(), construit)) {
        return false;
      }
      TypeValeurProp valeur;
      valeur.TypeProp = TypeTypeProp::tvSet;
      std::copy_n(construit.begin(), std::clamp(FTailleSet, 0, int32_t(construit.size())), valeur.VSet.begin());
      AValeur = valeur;
      return true;
    }
    case TypeSaisieDiverse::sdDateTime: AValeur = TypeValeurProp::DepuisDateTime(EditDate->Date()); return true;
  }
  return false;
}

int32_t TFrameDeSaisieDiverse::HauteurContenu() const {
  int32_t hauteur = 0;
  if (!FCoches.empty()) {
    for (const TQLCheckBox* c : FCoches) hauteur += c->Height() + c->Margins().Top() + c->Margins().Bottom();
  } else if (FControleEdite) {
    hauteur = FControleEdite->Top() + FControleEdite->Height() + FControleEdite->Margins().Bottom();
  }
  return std::min(hauteur, KHauteurMaxSaisieDiverse);
}

void TFrameDeSaisieDiverse::DoShowingChanged() {
  TQLSkinFrame::DoShowingChanged();
  if (Showing() && FControleEdite && FControleEdite->CanFocus()) FControleEdite->SetFocus();
}

bool GenreSaisieDeValeur(TypeTypeProp AType, TypeSaisieDiverse& AGenre) {
  switch (AType) {
    case TypeTypeProp::tvInteger: AGenre = TypeSaisieDiverse::sdInteger; return true;
    case TypeTypeProp::tvCardinal: AGenre = TypeSaisieDiverse::sdCardinal; return true;
    case TypeTypeProp::tvInt64: AGenre = TypeSaisieDiverse::sdInt64; return true;
    case TypeTypeProp::tvDouble: AGenre = TypeSaisieDiverse::sdDouble; return true;
    case TypeTypeProp::tvString: AGenre = TypeSaisieDiverse::sdString; return true;
    case TypeTypeProp::tvSet: AGenre = TypeSaisieDiverse::sdSet; return true;
    case TypeTypeProp::tvTDateTime: AGenre = TypeSaisieDiverse::sdDateTime; return true;
    default: return false;
  }
}

bool SaisirValeurDiverse(TQLSkinData* ASkin, TypeValeurProp& AValeur, const String& ACaption, TControl* ACentrerSur,
                         TypeSaisieDiverse AGenre, const std::vector<String>& ANoms, int32_t AOffset,
                         int32_t ATailleSet) {
  auto* frame = Nouveau<TFrameDeSaisieDiverse>(nullptr);
  TFinDePortee libererFrame([frame] { frame->Free(); });
  if (ASkin) frame->SetQLSkinData(ASkin);
  frame->Remplir(AGenre, AValeur, ANoms, AOffset, ATailleSet);
  auto* boite = Nouveau<TQLBoiteDeDialogueGenerale>(Application->MainForm(), TQLBDBoutons{QLBOK, QLBCancel}, ACaption,
                                                    frame);
  TFinDePortee libererBoite([boite, frame] {
    // The frame is ours again before the box goes.
    frame->SetParent(nullptr);
    boite->Free();
  });
  if (ASkin) boite->SetQLSkinData(ASkin);
  boite->AjusterTaille(true);
  frame->SurValidation = [boite] { boite->SetModalResult(mrOk); };
  if (ACentrerSur) {
    const TRect r = ACentrerSur->BoundsRect();
    const TPoint haut = ACentrerSur->Parent() ? ACentrerSur->Parent()->ClientToScreen({r.Left, r.Top})
                                              : TPoint{r.Left, r.Top};
    boite->SetPositionEcran(
        {haut.X + (r.Width() - boite->Width()) / 2, haut.Y + (r.Height() - boite->Height()) / 2});
  }
  const TModalResult resultat = AfficherSaisieDiverse ? AfficherSaisieDiverse(boite, frame) : boite->ShowModal();
  if (resultat != mrOk) return false;
  TypeValeurProp lue = AValeur;
  if (!frame->Lire(lue)) return false;
  AValeur = lue;
  return true;
}

bool EditerValeurProp(TQLSkinData* ASkin, TypeValeurProp& AValeur, const String& ACaption, TControl* ACentrerSur,
                      const std::vector<String>& ANoms, int32_t AOffset) {
  TypeSaisieDiverse genre;
  if (!GenreSaisieDeValeur(AValeur.TypeProp, genre)) return false;
  return SaisirValeurDiverse(ASkin, AValeur, ACaption, ACentrerSur, genre, ANoms, AOffset, 32);
}

} // namespace Quorlin
