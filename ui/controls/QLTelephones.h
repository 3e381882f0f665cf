// The telephone numbers of a person under the title "Téléphones": one row
// per enabled kind (fixed, mobile, office, fax), each with the kind's
// glyph, a masked edit for the calling code, one for the number and, on
// the mobile row only, an "SMS" check box.  The numbers are kept as digits
// (TypeTelephone); changes through the properties only mark the rows to be
// laid out again at the next paint.
#pragma once

#include "common/foundation/Type_Telephone.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

#include <array>
#include <functional>

namespace Quorlin {

QL_RESSOURCE(QLTelephones, QLTelephones_RS_Telephones, u"Téléphones")
QL_RESSOURCE(QLTelephones, QLTelephones_RS_SMS, u"SMS")

using TypeGenresTelephones = TEnsemble<TypeGenreTelephone>;
inline constexpr size_t KNombreGenresTelephone = 4;

// The icon-font glyph of a kind.
char16_t GlypheGenreTelephone(TypeGenreTelephone AGenre);
// The calling code's mask: "+ " then up to three digits.
const String& MasqueIndicatifTelephone();

// One row: glyph, calling code, number and, on the mobile row with SMS
// handling, the SMS box.
class TPanelTelephoneEdition : public TQLCustomSkinPanel {
  QL_CLASSE(TPanelTelephoneEdition, TQLCustomSkinPanel)
public:
  TPanelTelephoneEdition(TComponent* AOwner, TypeGenreTelephone AGenre);

  TQLEditMask* EditNumero() const { return FEditNumero; }
  TQLEditMask* EditIndicatif() const { return FEditIndicatif; }
  TQLCheckBox* CaseSMS() const { return FCaseSMS; }

  TNotifyEvent OnAccepteSMSChanged;
  TNotifyEvent OnNumeroChanged;
  TNotifyEvent OnIndicatifChanged;

  // The texts as typed (the mask's shape).
  const String& Numero() const { return FNumero; }
  void SetNumero(const String& A) { FNumero = A; }
  const String& Indicatif() const { return FIndicatif; }
  void SetIndicatif(const String& A) { FIndicatif = A; }
  TypeGenreTelephone Genre() const { return FGenre; }
  bool GestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool A);
  bool AccepteSMS() const { return FAccepteSMS; }
  void SetAccepteSMS(bool A);

  // Brings the edits and the SMS box in line with the row's state.
  void Actualiser();
  // Heights and widths at the control's DPI.
  void AjusterTailles();
  // The width the row needs: the number edit's right edge, and the SMS box
  // when shown.
  int32_t LargeurNecessaire();

  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void Paint() override;
  void CreateWnd() override;

private:
  void NumeroTape();
  void IndicatifTape();
  void CaseCliquee();

  TQLEditMask* FEditNumero = nullptr;
  TQLEditMask* FEditIndicatif = nullptr;
  TQLCheckBox* FCaseSMS = nullptr;
  String FNumero;
  String FIndicatif;
  TypeGenreTelephone FGenre;
  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  // Set while the row writes its own edits: no event then.
  bool FActualisationEnCours = false;
};

using TProcedureNumeroDuGenreChanged = std::function<void(TypeGenreTelephone AGenre, const String& AValeur)>;
using TProcedureIndicatifDuGenreChanged = std::function<void(TypeGenreTelephone AGenre, const String& AValeur)>;
using TProcedureAccepteSMSChanged = std::function<void(bool AAccepteSMS)>;

class TQLTelephonesEdit : public TQLCustomSkinPanel {
  QL_CLASSE(TQLTelephonesEdit, TQLCustomSkinPanel)
public:
  explicit TQLTelephonesEdit(TComponent* AOwner);

  TypeGenresTelephones GenreTelephones() const { return FGenreTelephones; }
  void SetGenreTelephones(TypeGenresTelephones A);
  bool GestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool A);
  bool AccepteSMS() const { return FAccepteSMS; }
  void SetAccepteSMS(bool A);

  TProcedureNumeroDuGenreChanged NumeroDuGenreChanged;
  TProcedureIndicatifDuGenreChanged IndicatifDuGenreChanged;
  TProcedureAccepteSMSChanged AccepteSMSChanged;

  // Digits only.
  String GetNumero(TypeGenreTelephone AGenre) const;
  String GetIndicatif(TypeGenreTelephone AGenre) const;
  // Stores the digits of the text when they change what is kept (at most
  // the last 12 for a number), and asks for a layout.
  void SetNumero(TypeGenreTelephone AGenre, const String& ATexte);
  void SetIndicatif(TypeGenreTelephone AGenre, const String& ATexte);
  void Vider();

  TQLLabel* Titre() const { return FTitre; }
  TPanelTelephoneEdition* Ligne(TypeGenreTelephone AGenre) const { return FLignes[Indice(AGenre)]; }
  // Whether the rows wait for a layout, and how many were asked since
  // creation.
  bool DispositionAFaire() const { return FDispositionAFaire; }
  int32_t DemandesDisposition() const { return FDemandesDisposition; }
  // The layout asked for, now rather than at the next paint.
  void DisposerSiNecessaire();

  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void Paint() override;

private:
  static size_t Indice(TypeGenreTelephone AGenre) { return size_t(AGenre); }
  void DemanderDisposition();
  void Disposer();
  void AjusterTaille();
  void LigneNumeroChange(TPanelTelephoneEdition* ALigne);
  void LigneIndicatifChange(TPanelTelephoneEdition* ALigne);
  void LigneSMSChange(TPanelTelephoneEdition* ALigne);

  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  TQLLabel* FTitre = nullptr;
  bool FDispositionEnCours = false;
  std::array<TypeTelephone, KNombreGenresTelephone> FTelephones;
  bool FDispositionAFaire = false;
  int32_t FDemandesDisposition = 0;
  std::array<TPanelTelephoneEdition*, KNombreGenresTelephone> FLignes{};
  TypeGenresTelephones FGenreTelephones{TypeGenreTelephone::TGTFixe, TypeGenreTelephone::TGTMobile,
                                        TypeGenreTelephone::TGTBureau};
};

} // namespace Quorlin
