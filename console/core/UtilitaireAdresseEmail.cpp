/*
 * Colours e-mail text by the verdict of TOutilsAdresseMail on its form and hands that verdict back
 * to the caller. The font variants go through ColorerPolice, and EditerDesAdresses builds on the
 * list variant to add a hint that matches the colour.
 */
#include "console/core/UtilitaireAdresseEmail.h"

#include "mail/settings/CourrierHtml.h"
#include "ui/controls/QLComCtrls.h"

namespace Quorlin {

namespace {

bool ColorerPolice(bool ABienFormee, TFont* AFont, bool AEstPourEdition) {
  // The malformed colour is set whether or not the text is for editing.
  if (!ABienFormee)
    AFont->SetColor(TUtilitaireAdresseEmail::CouleurMalFormee);
  else if (AEstPourEdition)
    AFont->SetColor(clWindowText);
  return ABienFormee;
}

} // namespace

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(const String& AdressesMail, TColor& AFontColor) {
  const bool bienFormees = TOutilsAdresseMail::SontCorrectementFormees(AdressesMail);
  if (!bienFormees) AFontColor = CouleurMalFormee;
  return bienFormees;
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(const String& AdressesMail, TFont* AFont,
                                                           bool AEstPourEdition) {
  return ColorerPolice(TOutilsAdresseMail::SontCorrectementFormees(AdressesMail), AFont, AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(const String& AdresseMail, TFont* AFont, bool AEstPourEdition) {
  return ColorerPolice(TOutilsAdresseMail::EstCorrectementFormee(AdresseMail), AFont, AEstPourEdition);
}

void TUtilitaireAdresseEmail::EditerDesAdresses(const String& AdresseMail, TQLEdit* AEdit) {
  AEdit->SetShowHint(false);
  // The old hint is cleared first, so a field that held a malformed address and now gets a
  // well-formed one keeps no stale warning.
  AEdit->SetHint(String());
  AEdit->SetText(AdresseMail);
  if (!SetFontPourMultiAdressesMail(AdresseMail, AEdit->Font(), true)) {
    // A ";" picks the plural message: "a;b" is treated as a list, "a" as one address.
    AEdit->SetHint(Res(AdresseMail.find(u';') != String::npos ? OutilsAdresseMail_RS_AdressesMailIncorrectes
                                                               : OutilsAdresseMail_RS_AdresseMailIncorrecte));
    AEdit->SetShowHint(true);
  }
  AEdit->Invalidate();
}

} // namespace Quorlin
