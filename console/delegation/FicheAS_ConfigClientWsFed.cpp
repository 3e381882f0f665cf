/*
 * Edits which claims feed the user attributes in WS-Federation, and which group values correspond
 * to each profile. SetParametres rebuilds the claim list and fills the rows; GetParametres starts
 * from the loaded copy and overwrites it from the controls. As hints, the row edits hold the
 * chosen URIs, which are what is read back. Enabling goes down in steps: read-only mode rules
 * everything, the search by identity opens the rows after the first, and a claim chosen for the
 * group opens the group values.
 */
#include "console/delegation/FicheAS_ConfigClientWsFed.h"

#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/FrameParametresClientMetadata.h"
#include "console/delegation/VerificationUrlsCas.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/listframework/QLSelecStd.h"

namespace Quorlin {

namespace {

constexpr int32_t KLargeurFrameClaims = 460;
constexpr int32_t KLargeurLibelleClaim = 130;
constexpr int32_t KLargeurLibelleProfil = 190;
constexpr int32_t KLargeurBoutonClaim = 24;
constexpr int32_t KEcartLignesClaims = 26;
constexpr int32_t KMargeClaims = 6;

using AttributWsFed = TypeAttributUtilisateurWsFed;

// Suffixes of the control names, as in lblNom, edtClaimNom and BtnParcourirNom. Their order must
// follow TypeAttributUtilisateurWsFed, because the constructor uses one index for the name, the
// caption and the attribute.
const char16_t* const KNomsAttributsWsFed[KNombreAttributsWsFed] = {u"IdentifiantUnique", u"Nom", u"Prenom",
                                                               u"DateDeNaissance", u"CodePostal", u"Groupe"};

String LibelleAttribut(AttributWsFed AAttribut) {
  switch (AAttribut) {
    case AttributWsFed::auwfIdentifiantUnique: return Res(RS_AttributIdentifiantUnique);
    case AttributWsFed::auwfNom: return Res(RS_AttributNom);
    case AttributWsFed::auwfPrenom: return Res(RS_AttributPrenom);
    case AttributWsFed::auwfDateNaissance: return Res(RS_AttributDateDeNaissance);
    case AttributWsFed::auwfCodePostal: return Res(RS_AttributCodePostal);
    case AttributWsFed::auwfGroupe: return Res(RS_AttributGroupe);
  }
  // Reached only by a value outside the enumeration.
  return {};
}

} // namespace

TFrameASConfigClientWsFed::TFrameASConfigClientWsFed(TComponent* AOwner,
                                                     const std::vector<TypeProfilGroupesWsFed>& AProfils)
    : TQLSkinFrame(AOwner), FProfils(AProfils) {
  SetName(u"FrameASConfigClientWsFed");
  FClaims = {{String(), Res(RS_NePasLireAttribut)}};
  // One row per attribute; the search by identity between the unique
  // identifier and the others.
  for (size_t i = 0; i < KNombreAttributsWsFed; ++i) {
    // Row 0 is at 6 and row 1 at 6 + 30 + 26 = 62; the gap between them takes the check box,
    // placed at 36.
    const int32_t top = i == 0 ? KMargeClaims : KMargeClaims + 30 + KEcartLignesClaims * int32_t(i);
    const String n = KNomsAttributsWsFed[i];
    FLabels[i] = EtiquetteDelegation(this, this, (u"lbl" + n).c_str(), KMargeClaims, top + 3, KLargeurLibelleClaim,
                                     LibelleAttribut(AttributWsFed(i)));
    const int32_t gauche = KMargeClaims + KLargeurLibelleClaim + KMargeClaims;
    FEdits[i] = ControleDeFiche<TQLEdit>(this, this, (u"edtClaim" + n).c_str(), gauche, top,
                                         KLargeurFrameClaims - gauche - KMargeClaims - KLargeurBoutonClaim - KMargeClaims, 21);
    FEdits[i]->SetReadOnly(true);
    FBoutons[i] = ControleDeFiche<TQLButton>(this, this, (u"BtnParcourir" + n).c_str(),
                                             KLargeurFrameClaims - KMargeClaims - KLargeurBoutonClaim, top - 1, KLargeurBoutonClaim, 23);
    FBoutons[i]->SetCaption(u"...");
    FBoutons[i]->SetTag(int32_t(i));
    // The index is captured by value, so each button keeps its own attribute after the loop ends.
    FBoutons[i]->OnClick = [this, i](TObjet*) { Parcourir(AttributWsFed(i)); };
  }
  FChkRechercheParIdentite =
      ControleDeFiche<TQLCheckBox>(this, this, u"chkRechercheParIdentite", KMargeClaims, KMargeClaims + 30, 300, 20);
  FChkRechercheParIdentite->SetCaption(Res(RS_RechercheParIdentite));
  FChkRechercheParIdentite->OnClick = [this](TObjet*) { ActualiserIdentite(); };

  // One row step below the last row, plus 8: with six attributes, 6 + 30 + 156 + 8 = 200.
  const int32_t topGroupes = KMargeClaims + 30 + KEcartLignesClaims * int32_t(KNombreAttributsWsFed) + 8;
  // The height follows the number of profiles: three give 24 + 78 + 8 = 110.
  FGrpGroupes = ControleDeFiche<TQLGroupBox>(this, this, u"grpGroupes", KMargeClaims, topGroupes, KLargeurFrameClaims - 2 * KMargeClaims,
                                             24 + KEcartLignesClaims * int32_t(FProfils.size()) + 8);
  FGrpGroupes->SetCaption(Format(Res(RS_PersonnalisationValeurs_S), {Res(RS_AttributGroupe)}));
  for (size_t i = 0; i < FProfils.size(); ++i) {
    const int32_t top = 24 + KEcartLignesClaims * int32_t(i);
    const String nom = NomValeur(FProfils[i].Profil);
    auto* label = EtiquetteDelegation(this, FGrpGroupes, nom.c_str(), KMargeClaims, top + 3, KLargeurLibelleProfil,
                                      Format(Res(RS_LibelleProfil_S), {FProfils[i].Libelle}));
    label->SetAlignment(taRightJustify);
    const int32_t gauche = KMargeClaims + KLargeurLibelleProfil + KMargeClaims;
    auto* edit = ControleDeFiche<TQLEdit>(this, FGrpGroupes, (u"edt" + nom).c_str(), gauche, top,
                                          FGrpGroupes->Width() - gauche - KMargeClaims, 21);
    // The tag is the profile's value, which SetParametres and GetParametres use as an index into
    // FiltresGroupes. The profiles can thus come in any order, but each value must be a valid
    // index of that array.
    edit->SetTag(int32_t(FProfils[i].Profil));
    edit->SetTabOrder(int32_t(i));
    FEditsGroupes.push_back(edit);
  }
  // Comes last, since the height depends on the group box. A dialog that hosts the frame sizes
  // itself from these bounds.
  SetBounds(0, 0, KLargeurFrameClaims, FGrpGroupes->Top() + FGrpGroupes->Height() + KMargeClaims);
}

// Only the check box and row 0 depend on this flag alone; ActualiserIdentite derives the rest from
// it and from the check box.
void TFrameASConfigClientWsFed::SetLectureSeule(bool ALectureSeule) {
  FLectureSeule = ALectureSeule;
  FChkRechercheParIdentite->SetEnabled(!ALectureSeule);
  FLabels[0]->SetEnabled(!ALectureSeule);
  FEdits[0]->SetEnabled(!ALectureSeule);
  FBoutons[0]->SetEnabled(!ALectureSeule);
  ActualiserIdentite();
}

void TFrameASConfigClientWsFed::SetParametres(const TypeParamAuthWsFed& AParametres) {
  FParametres = AParametres;
  // Rebuilt before the rows are filled, because Afficher takes its text and URI from this list. A
  // claim without a description is shown by its URI.
  FClaims = {{String(), Res(RS_NePasLireAttribut)}};
  for (const TypeClaim& c : AParametres.Claims) FClaims.push_back({c.Uri, c.Description.empty() ? c.Uri : c.Description});
  SetCheckedSansOnClick(FChkRechercheParIdentite, AParametres.RechercheParIdentite);
  for (size_t i = 0; i < KNombreAttributsWsFed; ++i) {
    // Entry 0 stays when no claim has the attribute's URI. The row then shows that the attribute
    // is not read, and GetParametres returns an empty URI for it.
    size_t entree = 0;
    for (size_t j = 1; j < FClaims.size(); ++j)
      if (FClaims[j].Uri == AParametres.NamespacesAttributs[i]) {
        entree = j;
        break;
      }
    Afficher(AttributWsFed(i), entree);
  }
  for (TQLEdit* edit : FEditsGroupes)
    edit->SetText(ValeursGroupesEnTexte(AParametres.FiltresGroupes[size_t(edit->Tag())]));
  // Must follow the filling of the rows: the group box is enabled according to the hint of the
  // group row.
  ActualiserIdentite();
}

TypeParamAuthWsFed TFrameASConfigClientWsFed::GetParametres() const {
  // Keeps what the frame does not edit, such as the claim list and the filters of profiles that
  // have no edit here.
  TypeParamAuthWsFed p = FParametres;
  p.RechercheParIdentite = FChkRechercheParIdentite->GetChecked();
  // Disabled rows are read too, so unticking the search by identity does not erase their URIs.
  for (size_t i = 0; i < KNombreAttributsWsFed; ++i) p.NamespacesAttributs[i] = FEdits[i]->Hint();
  for (TQLEdit* edit : FEditsGroupes) p.FiltresGroupes[size_t(edit->Tag())] = ValeursSeparees(edit->Text());
  return p;
}

// AEntree must be a valid index of FClaims; callers check it or take it from a search in the list.
void TFrameASConfigClientWsFed::Afficher(AttributWsFed AAttribut, size_t AEntree) {
  TQLEdit* edit = FEdits[size_t(AAttribut)];
  edit->SetText(FClaims[AEntree].Description);
  edit->SetHint(FClaims[AEntree].Uri);
  edit->SetShowHint(AEntree != 0);
}

// The unique identifier must be read: its choice offers the claims only.
size_t TFrameASConfigClientWsFed::PremiereEntree(AttributWsFed AAttribut) const {
  return AAttribut == AttributWsFed::auwfIdentifiantUnique ? 1 : 0;
}

std::vector<String> TFrameASConfigClientWsFed::Choix(AttributWsFed AAttribut) const {
  std::vector<String> r;
  // Must start at the same entry as the loop in Parcourir, since descriptions and URIs are paired
  // by position.
  for (size_t j = PremiereEntree(AAttribut); j < FClaims.size(); ++j) r.push_back(FClaims[j].Description);
  return r;
}

void TFrameASConfigClientWsFed::Choisir(AttributWsFed AAttribut, size_t AEntree) {
  // AEntree is a position in the list offered. Position 0 is entry 1 for the unique identifier,
  // but entry 0 for the name, which clears its claim.
  const size_t entree = PremiereEntree(AAttribut) + AEntree;
  if (entree >= FClaims.size()) return;
  Afficher(AAttribut, entree);
  // Choosing or clearing the group's claim opens or closes the group values; no other attribute
  // affects them.
  if (AAttribut == AttributWsFed::auwfGroupe) ActualiserGroupes();
}

bool TFrameASConfigClientWsFed::Parcourir(AttributWsFed AAttribut) {
  const size_t premiere = PremiereEntree(AAttribut);
  std::vector<String> uris;
  int32_t defaut = -1;
  const String courante = FEdits[size_t(AAttribut)]->Hint();
  for (size_t j = premiere; j < FClaims.size(); ++j) {
    // An attribute with no claim has an empty hint, which matches entry 0 where that entry is
    // offered, so "not read" is preselected. The first match is kept, and case is ignored.
    if (defaut < 0 && SameText(FClaims[j].Uri, courante)) defaut = int32_t(uris.size());
    uris.push_back(FClaims[j].Uri);
  }
  const int32_t choix = TSaisieStd::SaisirEnumeration(
      Format(Res(RS_ChoixRevendication_S), {LibelleAttribut(AAttribut)}), Choix(AAttribut), uris, {}, {}, defaut, -1,
      {TypeOptionSelec::cSelecModale, TypeOptionSelec::cSelecResizeable}, {}, TRect{}, nullptr);
  // A cancelled choice changes nothing.
  if (choix < 0 || size_t(choix) >= uris.size()) return false;
  Choisir(AAttribut, size_t(choix));
  return true;
}

void TFrameASConfigClientWsFed::ActualiserIdentite() {
  const bool identite = !FLectureSeule && FChkRechercheParIdentite->GetChecked();
  // Starts at 1 because the unique identifier is needed whether or not the search by identity is
  // on; SetLectureSeule handles its row.
  for (size_t i = 1; i < KNombreAttributsWsFed; ++i) {
    FLabels[i]->SetEnabled(identite);
    FEdits[i]->SetEnabled(identite);
    FBoutons[i]->SetEnabled(identite);
  }
  ActualiserGroupes();
}

void TFrameASConfigClientWsFed::ActualiserGroupes() {
  // The group values serve only when a group claim is read, so the box needs a non-empty URI in
  // addition to the conditions for the rows.
  FGrpGroupes->SetEnabled(!FLectureSeule && FChkRechercheParIdentite->GetChecked() &&
                          !FEdits[size_t(AttributWsFed::auwfGroupe)]->Hint().empty());
}

} // namespace Quorlin
