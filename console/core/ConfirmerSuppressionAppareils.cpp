/*
 * Asks the question that precedes a PIN reset, tells why a reset is refused, and maps
 * double-authentication modes to glyphs.
 */
#include "console/core/ConfirmerSuppressionAppareils.h"

#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/html/QLHTMLUtils.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

bool ConfirmerSuppressionAppareils(const String& AMessage, bool& ASupprimerAppareils) {
  auto* boite = Nouveau<TQLConfirmationNCheckBox>(Application ? Application->MainForm() : nullptr,
                                                  TQLBDBoutons{QLBYes, QLBNo});
  // Frees the box on every way out, exceptions included, so the answer and the check box must both
  // be read before the function returns.
  TFinDePortee liberer([boite] { boite->Free(); });
  boite->SetDisplayHTML(true);
  // The text is shown as HTML, so the caller's message is encoded; the two resource strings go in
  // as they are and must stay valid HTML. The id CB_Suppression must match the one read after the
  // box closes.
  boite->SetTexteMessage(Format(u"<p>%s</p><input type=\"checkbox\" value=\"1\" id=\"CB_Suppression\" checked/>"
                                u"<label>%s <span style=\"font-style: italic; color: #444444;\">(%s)</span></label>",
                                {EncoderTexteHtml(AMessage), Res(RS_SupprimerAppareils),
                                 Res(RS_SupprimerAppareilsExplication)}));
  boite->Executer(true);
  const bool oui = TQLCustomBoiteDeDialogue::ModalResultDeBouton(boite->BoutonClique()) == mrYes;
  ASupprimerAppareils = boite->NCheckBox().GetHtmlNodeChecked(u"CB_Suppression");
  return oui;
}

// The right of the console's own identity is tested before the target user's strategy, so an
// identity that is not a super-administrator gets that reason whatever the user's mode.
// TryGetQuiUTI must come first in the chain, as it fills qui.
String RaisonReinitialisationCodePINImpossible(TBaseXiUTI* ABase, uint32_t ANumeroUtilisateur) {
  TQuiUTI* qui = nullptr;
  if (!ABase || !TQuiUTI::TryGetQuiUTI(ABase->GetQui(), qui) || !qui->EstSuperAdministrateur())
    return Res(RS_SeulSuperAdministrateur);
  TypeUtilisateur utilisateur;
  if (ABase->Utilisateur()->Lire(ANumeroUtilisateur, utilisateur) &&
      utilisateur.GestionDoubleAuthentification.Mode != TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN)
    return Res(RS_StrategiePINNonChoisie);
  return String();
}

uint16_t GetGlypheModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode) {
  switch (AMode) {
    case TypeModeGestionDoubleAuthentification::MGDA_Inactive: return C_icon_fermeture_widget;
    case TypeModeGestionDoubleAuthentification::MGDA_NotificationSeulement: return C_icon_strategie_notif;
    case TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN: return C_icon_strategie_code_pin;
    default: return 0;
  }
}

} // namespace Quorlin
