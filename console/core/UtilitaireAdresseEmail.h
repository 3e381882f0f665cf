// The colour and the hint of a field or a font that shows e-mail addresses,
// after whether they are well formed.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

class TFont;
class TQLEdit;

QL_RESSOURCE(OutilsAdresseMail, OutilsAdresseMail_RS_AdressesMailIncorrectes,
             u"Au moins une des adresses e-mail est mal formée.")
QL_RESSOURCE(OutilsAdresseMail, OutilsAdresseMail_RS_AdresseMailIncorrecte, u"Adresse e-mail est mal formée.")

class TUtilitaireAdresseEmail {
public:
  // The colour of a malformed address.
  static constexpr TColor CouleurMalFormee = TColor(0x001E00DC);

  // True when the ";"-separated list is well formed; otherwise AFontColor
  // becomes the malformed colour (left alone when well formed).
  static bool SetFontPourMultiAdressesMail(const String& AdressesMail, TColor& AFontColor);
  // Well formed and AEstPourEdition: the field's usual text colour; well
  // formed for a display: the font is left alone.
  static bool SetFontPourMultiAdressesMail(const String& AdressesMail, TFont* AFont, bool AEstPourEdition);
  static bool SetFontPourAdresseMail(const String& AdresseMail, TFont* AFont, bool AEstPourEdition);
  // The text into the field, coloured, with a hint when malformed.
  static void EditerDesAdresses(const String& AdresseMail, TQLEdit* AEdit);
};

} // namespace Quorlin
