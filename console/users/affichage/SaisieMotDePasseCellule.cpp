#include "console/users/affichage/SaisieMotDePasseCellule.h"

#include "ui/base/QLQuorFontCodes.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

namespace Quorlin {

TChampMotDePasseEnPlace::TChampMotDePasseEnPlace(TComponent* AOwner) : TChampsSaisieSimple(AOwner) {
  SetPasswordChar(CaractereMasque);
  SetBoutonQuorFont(String(1, char16_t(C_icon_eye_open)), clNone);
}

void TChampMotDePasseEnPlace::DoButtonDown() {
  TChampsSaisieSimple::DoButtonDown();
  SetPasswordChar(0);
  SetSelStart(int32_t(Text().size()));
}

void TChampMotDePasseEnPlace::DoButtonUp() {
  TChampsSaisieSimple::DoButtonUp();
  SetPasswordChar(CaractereMasque);
}

bool SaisirMotDePasseEnPlaceListe(TQuorlinListe* AListe, int32_t AMaxLength, String& ATexte) {
  if (!AListe || TSessionSaisieEnPlace::OuvertureRefusee(AListe)) return false;
  const bool sequentielle = EnSaisieSequentielle(*AListe);
  TSessionSaisieEnPlace session(AListe);
  TPointeurFaible<TChampMotDePasseEnPlace> champ = Nouveau<TChampMotDePasseEnPlace>(AListe);
  session.Adopter(champ.Get());
  bool accepte = false;
  TInscriptionSaisie inscription(champ.Get());
  champ->SetParent(AListe);
  champ->SetMaxLength(AMaxLength);
  champ->SetText(ATexte);
  champ->SetFiltreTouches(sequentielle ? &FiltreToucheSaisieSequentielle : &FiltreRetourTabulation);
  TSessionSaisieEnPlace::Placer(AListe, champ.Get(), AListe->RectCelluleEditee, true);
  const TEtatSaisie etat = session.Executer(champ.Get(), ATexte);
  if (TChampMotDePasseEnPlace* c = champ.Get()) {
    c->SetVisible(false);
    // A click elsewhere that changed nothing is no input.
    const String texte = c->Text();
    const bool parClic = etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie;
    if (etat != esAnnulation && etat != esError && etat != esInit && !(parClic && !sequentielle && texte == ATexte)) {
      ATexte = texte;
      accepte = true;
    }
  }
  return accepte;
}

} // namespace Quorlin
