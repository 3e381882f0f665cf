/*
 * Shows one claim, the one that carries the unique identifier, and lets the administrator pick
 * another from a list. FClaims holds the choices, with entry 0 standing for no claim, and Afficher
 * puts an entry in the edit: its description as text, its URI as hint. The hint is the only record
 * of the current choice, and both GetIdentifiantUnique and Parcourir read it.
 */
#include "console/delegation/FicheAS_ConfigClientSaml.h"

#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/FrameParametresClientMetadata.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/listframework/QLSelecStd.h"

namespace Quorlin {

namespace {

constexpr int32_t KLargeurFrameClaimsSaml = 460;
constexpr int32_t KLargeurLibelleClaimSaml = 130;
constexpr int32_t KLargeurBoutonClaimSaml = 24;
constexpr int32_t KMargeClaimsSaml = 6;

} // namespace

TFrameASConfigClientSaml::TFrameASConfigClientSaml(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FrameASConfigClientSaml");
  FClaims = {{String(), Res(RS_NePasLireAttribut)}};
  FLabel = EtiquetteDelegation(this, this, u"lblIdentifiantUnique", KMargeClaimsSaml, KMargeClaimsSaml + 3,
                               KLargeurLibelleClaimSaml, Res(RS_IdentifiantUnique));
  // The edit starts at 6 + 130 + 6 = 142 and is 460 - 142 - 12 - 24 = 282 wide, so it ends at 424,
  // one margin before the button at 430.
  const int32_t gauche = KMargeClaimsSaml + KLargeurLibelleClaimSaml + KMargeClaimsSaml;
  FEdit = ControleDeFiche<TQLEdit>(this, this, u"edtClaimIdentifiantUnique", gauche, KMargeClaimsSaml,
                                   KLargeurFrameClaimsSaml - gauche - 2 * KMargeClaimsSaml - KLargeurBoutonClaimSaml, 21);
  FEdit->SetReadOnly(true);
  FBouton = ControleDeFiche<TQLButton>(this, this, u"BtnParcourirIdentifiant",
                                       KLargeurFrameClaimsSaml - KMargeClaimsSaml - KLargeurBoutonClaimSaml,
                                       KMargeClaimsSaml - 1, KLargeurBoutonClaimSaml, 23);
  FBouton->SetCaption(u"...");
  FBouton->OnClick = [this](TObjet*) { Parcourir(); };
  SetBounds(0, 0, KLargeurFrameClaimsSaml, KMargeClaimsSaml + 23 + KMargeClaimsSaml);
  // Needs both FClaims and FEdit, hence its place at the end.
  Afficher(0);
}

void TFrameASConfigClientSaml::SetLectureSeule(bool ALectureSeule) {
  for (TControl* c : std::initializer_list<TControl*>{FLabel, FEdit, FBouton}) c->SetEnabled(!ALectureSeule);
}

void TFrameASConfigClientSaml::ChargerClaims(const TypeTableauClaims& AClaims, const String& AUri) {
  FClaims = {{String(), Res(RS_NePasLireAttribut)}};
  size_t courante = 0;
  for (const TypeClaim& c : AClaims) {
    // Zero means not found yet, so the first of several equal URIs wins. The size before the push
    // is the index the claim will get: for the second claim it is 2.
    if (courante == 0 && !AUri.empty() && c.Uri == AUri) courante = FClaims.size();
    FClaims.push_back({c.Uri, c.Description.empty() ? c.Uri : c.Description});
  }
  Afficher(courante);
}

String TFrameASConfigClientSaml::GetIdentifiantUnique() const { return FEdit->Hint(); }

// AEntree must be a valid index of FClaims; it is not checked here.
void TFrameASConfigClientSaml::Afficher(size_t AEntree) {
  FEdit->SetText(FClaims[AEntree].Description);
  FEdit->SetHint(FClaims[AEntree].Uri);
  // Entry 0 has no URI to show.
  FEdit->SetShowHint(AEntree != 0);
}

std::vector<String> TFrameASConfigClientSaml::Choix() const {
  std::vector<String> r;
  for (size_t j = 1; j < FClaims.size(); ++j) r.push_back(FClaims[j].Description);
  return r;
}

void TFrameASConfigClientSaml::Choisir(size_t AEntree) {
  // Turns a position in the list into an entry, position 0 being entry 1; a position past the end
  // is ignored.
  if (AEntree + 1 < FClaims.size()) Afficher(AEntree + 1);
}

bool TFrameASConfigClientSaml::Parcourir() {
  std::vector<String> uris;
  int32_t defaut = -1;
  const String courante = FEdit->Hint();
  for (size_t j = 1; j < FClaims.size(); ++j) {
    // The preselected line is a position in uris, not in FClaims: entry 2 gives 1. The comparison
    // ignores case, and -1 preselects nothing.
    if (defaut < 0 && !courante.empty() && SameText(FClaims[j].Uri, courante)) defaut = int32_t(uris.size());
    uris.push_back(FClaims[j].Uri);
  }
  const int32_t choix = TSaisieStd::SaisirEnumeration(
      Format(Res(RS_ChoixRevendication_S), {Res(RS_IdentifiantUnique)}), Choix(), uris, {}, {}, defaut, -1,
      {TypeOptionSelec::cSelecModale, TypeOptionSelec::cSelecResizeable}, {}, TRect{}, nullptr);
  // A cancelled choice leaves the edit as it was.
  if (choix < 0 || size_t(choix) >= uris.size()) return false;
  Choisir(size_t(choix));
  return true;
}

} // namespace Quorlin
