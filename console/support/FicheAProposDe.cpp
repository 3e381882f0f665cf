/*
 * Builds an About window and fills it for one application. The constructor creates the controls
 * once; Initialiser then stores the application's information and the content width and calls
 * Remplir, which loads texts and pictures and ends with the layout. Picture names come from
 * IAProposDe, which the window looks for on itself by dynamic_cast, so a derived class supplies
 * them. A picture that cannot be loaded hides its control instead of stopping the window.
 * Initialiser must run before the window is used, since FInformation is read without a null test.
 */
#include "console/support/FicheAProposDe.h"

#include "console/support/FicheMentionsLegales.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/rtl/Flux.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

void InscrireRessourcesSupport();

// The new picture is decoded into a local bitmap and replaces FImage only once it has loaded. A
// failed call therefore leaves the earlier picture and bounds as they were, which the banner
// relies on when its _2x version is missing.
void TImageFiche::ChargerRessource(const String& ANom) {
  InscrireRessourcesSupport();
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  auto image = std::make_unique<TBitmap>();
  if (ANom.empty() || !ChercherRessource(ANom, u"RCDATA", octets, taille) || !image->ChargerDepuisOctets(octets, taille))
    throw Exception(u"Image introuvable : " + ANom);
  FImage = std::move(image);
  SetBounds(Left(), Top(), FImage->Width(), FImage->Height());
  Invalidate();
}

// Resizes the held bitmap itself: getting the full detail back means loading the resource again.
void TImageFiche::AfficherALaTaille(int32_t ALargeur, int32_t AHauteur) {
  if (!FImage) return;
  RedimensionnerBicubique(*FImage, ALargeur, AHauteur);
  Invalidate();
}

void TImageFiche::Paint() {
  if (!FImage) return;
  // For a picture larger than the control the offsets turn negative, so it overhangs both sides
  // equally.
  Canvas()->Draw((Width() - FImage->Width()) / 2, (Height() - FImage->Height()) / 2, *FImage);
}

// Multiplies before dividing, so the fraction is dropped only at the end: 5 at 120 dpi gives 600 /
// 96 = 6.
int32_t TFicheAProposDe::AuDPI(int32_t AValeur) { return AValeur * GetDPICourant() / 96; }

TFicheAProposDe::TFicheAProposDe(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  OuvrirMentionsLegales = [](uint8_t AMasque, const String& AProduit) {
    TFicheMentionsLegales::Afficher(AMasque, AProduit);
  };
  FImage1 = Nouveau<TImageFiche>(this);
  FImage1->SetName(u"Image1");
  FImage1->SetParent(this);
  FImageFlagPays = Nouveau<TImageFiche>(this);
  FImageFlagPays->SetName(u"ImageFlagPays");
  FImageFlagPays->SetParent(this);
  FPanelCopyRight = Nouveau<TQLSkinPanel>(this);
  FPanelCopyRight->SetName(u"PanelCopyRight");
  FPanelCopyRight->SetParent(this);
  FPanelCopyRight->SetBevelOuter(bvNone);
  FPanelCopyRight->SetHeight(AuDPI(72));
  // The handler uses the labels and the icon created further down, so nothing may resize this
  // panel before they exist.
  FPanelCopyRight->OnPostResize = [this](TObjet*) { PanelCopyRightPostResize(); };
  FCopyright = Nouveau<TQLLabel>(this);
  FCopyright->SetName(u"Copyright");
  FCopyright->SetParent(FPanelCopyRight);
  FCopyright->SetCaption(Res(RS_Copyright));
  FCopyright->SetTop(AuDPI(44));
  FImageIconeProduit = Nouveau<TImageFiche>(this);
  FImageIconeProduit->SetName(u"ImageIconeProduit");
  FImageIconeProduit->SetParent(FPanelCopyRight);
  FImageIconeProduit->SetTop(AuDPI(6));
  FLabelNomApplication = Nouveau<TQLLabel>(this);
  FLabelNomApplication->SetName(u"LabelNomApplication");
  FLabelNomApplication->SetParent(FPanelCopyRight);
  FLabelNomApplication->SetTop(AuDPI(14));
  FLabelWebML = Nouveau<TQLLabel>(this);
  FLabelWebML->SetName(u"LabelWebML");
  FLabelWebML->SetParent(FPanelCopyRight);
  FLabelWebML->SetTop(AuDPI(44));
  FLabelWebML->OnClick = [this](TObjet*) { LabelWebMLClick(); };
  FPanelFermer = Nouveau<TQLSkinPanel>(this);
  FPanelFermer->SetName(u"PanelFermer");
  FPanelFermer->SetParent(this);
  FPanelFermer->SetBevelOuter(bvNone);
  FPanelFermer->SetHeight(AuDPI(32));
  FBtnFermer = Nouveau<TQLButton>(this);
  FBtnFermer->SetName(u"BtnFermer");
  FBtnFermer->SetParent(FPanelFermer);
  FBtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnFermer->SetCancel(true);
}

// AInfo2 may be null, as only its presence is tested; AInformation may not.
void TFicheAProposDe::Initialiser(IAttente* AAttente, IInformationApplication* AInformation,
                                  IInformationApplication* AInfo2, bool AContexte) {
  FAttente = TRef<IAttente>(AAttente);
  FInformation = TRef<IInformationApplication>(AInformation);
  FInfo2 = TRef<IInformationApplication>(AInfo2);
  FContexte = AContexte;
  // Set before Remplir, whose layout reads it. The larger value is 391, which at 120 dpi gives 391
  // * 120 / 96 = 488.
  FLargeur = AuDPI(std::max(360, 391));
  Remplir();
}

void TFicheAProposDe::Remplir() {
  SetCaption(Res(RS_APropos));
  FBtnFermer->SetCaption(Res(RS_FermerAPropos));
  AfficherBandeau();
  AfficherDrapeau();
  AfficherProduit();
  // Last, because positions depend on which pictures are visible and on the sizes of pictures and
  // captions.
  DisposerControles();
}

void TFicheAProposDe::AfficherBandeau() {
  try {
    auto* apropos = dynamic_cast<IAProposDe*>(this);
    // Caught at the end of this method: a window without the interface simply has no banner.
    if (!apropos) throw Exception(u"");
    // Drawn at 96 dpi and at twice that: above 96 dpi, the larger one
    // scaled down to the box's size (the smaller one scaled up blurs).
    const String nom = apropos->GetNomImageBandeau(FInformation.Get(), FContexte);
    FImage1->ChargerRessource(nom);
    // Measured on the base picture, before the _2x one replaces it. A 391 x 100 banner at 144 dpi
    // gets a target of 586 x 150, whichever of the two is then resized.
    const int32_t largeur = AuDPI(FImage1->Image()->Width()), hauteur = AuDPI(FImage1->Image()->Height());
    if (GetDPICourant() > 96) {
      try {
        FImage1->ChargerRessource(nom + u"_2x");
      } catch (const std::exception&) {
        // Only the smaller one: scaled up.
      }
    }
    FImage1->AfficherALaTaille(largeur, hauteur);
    // Loading gave the control the size of the last picture loaded, so the height is put right
    // here; the width is set in DisposerControles.
    FImage1->SetHeight(hauteur);
    FImage1->SetVisible(true);
  } catch (const std::exception&) {
    FImage1->SetVisible(false);
  }
}

void TFicheAProposDe::AfficherDrapeau() {
  const TypePaysDistribution pays = FInformation->GetPaysDistribution();
  // The qualified name is needed: inside the class, AfficherDrapeau alone finds this method, which
  // hides the function of the same name in the namespace.
  FImageFlagPays->SetVisible(::Quorlin::AfficherDrapeau(pays));
  if (!FImageFlagPays->Visible()) return;
  try {
    FImageFlagPays->ChargerRessource(NomImageDrapeau(pays));
  } catch (const std::exception&) {
    FImageFlagPays->SetVisible(false);
  }
}

void TFicheAProposDe::AfficherProduit() {
  if (auto* apropos = dynamic_cast<IAProposDe*>(this)) {
    try {
      FImageIconeProduit->ChargerRessource(apropos->GetNomImageProduit(FInformation.Get()));
      FImageIconeProduit->SetVisible(true);
    } catch (const std::exception&) {
      FImageIconeProduit->SetVisible(false);
    }
  }
  const int32_t genre = int32_t(FInformation->GetGenre());
  const bool console = genre == 7 || genre == 8 || genre == 9;
  // 22 and 18 differ only by the bit of value 4. It is added when FInfo2 is present and either the
  // kind is not 7, 8 or 9 or FContexte is set; kind 7 without FContexte gives 18.
  const uint8_t options = (!console || genre == 0 || FContexte) && FInfo2 ? 22 : 18;
  TFontStyles gras = FLabelNomApplication->Font()->Style();
  gras.Inclure(fsBold);
  FLabelNomApplication->Font()->SetStyle(gras);
  // The platform in French words ("64 bits").
  const String bits = FInformation->GetPlateforme() == TypePlateforme::win32 ? u" (32 bits)" : u" (64 bits)";
  // The platform bit is withheld from TexteVersion and its text appended here instead, so that
  // only the wording chosen above is requested.
  FLabelNomApplication->SetCaption(FInformation->TexteVersion(4, options & ~otvPlateforme) +
                                   ((options & otvPlateforme) ? bits : String()));
  FLabelWebML->SetLblStyle(lHyperText);
  FLabelWebML->SetCaption(Res(RS_CreditsComposants));
}

void TFicheAProposDe::DisposerControles() {
  const int32_t M = AuDPI(10);
  const int32_t G = AuDPI(5);
  SetClientWidth(FLargeur + 2 * M);
  // The control spans the whole client width; Paint centres the narrower picture in it.
  FImage1->SetBounds(0, 0, ClientWidth(), FImage1->Height());
  const int32_t basBandeau = FImage1->Visible() ? FImage1->Top() + FImage1->Height() : 0;
  if (FImageFlagPays->Visible()) {
    int32_t droite = FImage1->Left() + FImage1->Width();
    // Brings the edge back from the control to the picture. With a control of 411 and a picture of
    // 391, droite is 411 - 11 = 400, and a flag 24 wide starts at 374.
    if (FImage1->Image() && FImage1->Image()->Width() < FImage1->Width())
      droite -= (FImage1->Width() - FImage1->Image()->Width()) / 2 + 1;
    FImageFlagPays->SetTop(FImage1->Top() + 2);
    FImageFlagPays->SetLeft(droite - FImageFlagPays->Width() - 2);
    FImageFlagPays->BringToFront();
  }
  FPanelCopyRight->SetBounds(M - 3, basBandeau, FLargeur, FPanelCopyRight->Height());
  FPanelFermer->SetBounds(0, FPanelCopyRight->Top() + FPanelCopyRight->Height() + G, ClientWidth(),
                          FPanelFermer->Height());
  // Sized first, since the next two lines place the button from its width and height.
  FBtnFermer->AjusterTaille();
  FBtnFermer->SetLeft(FPanelFermer->ClientWidth() - FBtnFermer->Width() - M);
  FBtnFermer->SetTop((FPanelFermer->ClientHeight() - FBtnFermer->Height()) / 2);
  SetClientHeight(FPanelFermer->Top() + FPanelFermer->Height() + G);
  SetBorderStyle(bsDialog);
  // Called directly as well, because captions or the client width can change while the panel keeps
  // its size.
  PanelCopyRightPostResize();
}

void TFicheAProposDe::PanelCopyRightPostResize() {
  const int32_t G = AuDPI(5);
  auto ajuster = [](TQLLabel* L) {
    TCanvas& c = *L->Canvas();
    // Text is measured with the canvas's font, so the label's own font, bold included, has to be
    // copied there first.
    c.Font()->Assign(*L->Font());
    L->SetWidth(c.TextWidth(L->Caption()));
    L->SetHeight(c.TextHeight(L->Caption()));
  };
  ajuster(FLabelNomApplication);
  ajuster(FLabelWebML);
  ajuster(FCopyright);
  // Centred on the window, then converted to the panel's coordinates by taking off the panel's
  // left edge.
  FLabelNomApplication->SetLeft((ClientWidth() - FLabelNomApplication->Width()) / 2 - FPanelCopyRight->Left());
  FLabelWebML->SetLeft(FLargeur - FLabelWebML->Width());
  FCopyright->SetLeft(0);
  // Follows the name's final position, so it must stay after the label is placed.
  FImageIconeProduit->SetLeft(FLabelNomApplication->Left() - G - FImageIconeProduit->Width());
}

void TFicheAProposDe::DoShow() {
  TQLSkinForm::DoShow();
  if (FBtnFermer->CanFocus()) FBtnFermer->SetFocus();
}

void TFicheAProposDe::LabelWebMLClick() {
  if (OuvrirMentionsLegales) OuvrirMentionsLegales(7, FInformation->TexteVersion(1, 0));
}

// Kinds not listed, such as 3 or 8, give an empty name; ChargerRessource refuses it and
// AfficherProduit hides the icon.
String TFicheAProposDeVN::GetNomImageProduit(IInformationApplication* AInformation) {
  switch (int32_t(AInformation->GetGenre())) {
    case 0: return u"IdentificationApplicationMonoposteVN";
    case 1: return u"IdentificationApplicationClientVN";
    case 2:
    case 7: return u"IdentificationApplicationServeurVN";
    case 4:
    case 9: return u"IdentificationApplicationServeurHttpVN";
    case 5:
    case 10: return u"IdentificationApplicationRoduruzivaVN";
    case 6:
    case 11: return u"IdentificationApplicationServiceWebVN";
    case 15:
    case 16: return u"IdentificationApplicationClientEchangeDataVN";
    default: return {};
  }
}

void TFicheAProposDeVN::Afficher(IAttente* AAttente, IInformationApplication* AInformation) {
  // Created without an owner, so this pointer alone frees the window, also when an exception
  // leaves the method.
  std::unique_ptr<TFicheAProposDeVN> fiche(Nouveau<TFicheAProposDeVN>(nullptr));
  fiche->Initialiser(AAttente, AInformation, nullptr, false);
  fiche->ShowModal();
}

} // namespace Quorlin
