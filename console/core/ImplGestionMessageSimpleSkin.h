// The console's handler of simple messages: every error, question,
// information or self-closing notice that the message functions of the
// application ask for is shown in a skinned box.  The console pushes one on
// the handler stack at start-up.
#pragma once

#include "application/MessageSimple.h"
#include "ui/controls/QLBoiteDeDialogue.h"

#include <cstdint>

namespace Quorlin {


// Message kinds beyond the helpers': a general box, a help sheet.
inline constexpr uint8_t KGenreMessageGeneral = 2;
inline constexpr uint8_t KGenreMessageFiche = 4;
// Bit 0 of the display options: the message is HTML.
inline constexpr uint8_t KOptionMessageHtml = 1;
// Bit 2: a question whose default button (Enter) is "Non"
// (KOptionQuestionNonParDefaut, beside the helpers).

// The buttons of a message's bits: Yes, No, Cancel, OK (with Cancel, bits
// 12 exactly) or Close, Retry, -, Yes to all, No to all, -.
TQLBDBoutons BoutonsMessageSimple(uint16_t ABoutons);
// The width a message box's content is given to show every line of
// AMessage and the bold title on one line: 300 pixels at least.
int32_t LargeurMessageAjustee(const String& AMessage, const String& ATitre);

class TGestionMessageSimpleSkin : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TGestionMessageSimpleSkin, TObjetInterfacable)
public:
  explicit TGestionMessageSimpleSkin(int32_t ANumero) : FNumero(ANumero) {}

  // With AControle, the control is the box's content (and gets its parent
  // and alignment back afterwards); without, the text is.  Not shown
  // (AAfficher False), a question answers No, a general box Yes, the
  // others OK.
  int32_t AfficherMessage(bool AAfficher, const String& AMessage, const String& ATitre, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                          uint8_t AEnAttente, uint8_t AOptionsAffichage) override;
  // A box closed by its countdown answers 0.
  int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ATitre, int32_t ADelai, uint8_t AGenre,
                                   uint16_t ABoutons, bool ALibererBoite, uint8_t AEnAttente,
                                   uint8_t AOptionsAffichage) override;
  uint8_t GetNiveauGestion() override { return uint8_t(FNumero); }

private:
  int32_t FNumero;
};

} // namespace Quorlin
