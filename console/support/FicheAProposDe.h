// The About box: the banner, the distribution country's flag, the product's
// icon with the application's name and version, the copyright line, the
// link to the credits of the components, and the close button.
// TFicheAProposDe is the window; TFicheAProposDeVN gives it the product's
// pictures.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/I_Attente.h"
#include "platform/ihm/Bitmap.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/base/CrochetsObjets.h"

#include <memory>

namespace Quorlin {

class TQLButton;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(FicheAProposDe, RS_APropos, u"À propos")
QL_RESSOURCE(FicheAProposDe, RS_FermerAPropos, u"Fermer")
QL_RESSOURCE(FicheAProposDe, RS_CreditsComposants, u"Crédits aux composants")
QL_RESSOURCE(FicheAProposDe, RS_Copyright, u"Copyright © QUORLIN. Tous droits réservés.")

struct IAProposDe : IInterface {
  QL_INTERFACE(IAProposDe, IInterface, "{4B7A1E2C-8D3F-4F56-9A0B-2C6E1D7F3A85}")
  virtual String GetNomImageBandeau(IInformationApplication* AInformation, bool AContexte) = 0;
  virtual String GetNomImageProduit(IInformationApplication* AInformation) = 0;
};

// A picture drawn centred in the control.
class TImageFiche : public TGraphicControl {
  QL_CLASSE(TImageFiche, TGraphicControl)
public:
  explicit TImageFiche(TComponent* AOwner) : TGraphicControl(AOwner) {}
  // From a picture resource; raises when it is missing or unreadable.  The
  // picture is then shown at its own size.
  void ChargerRessource(const String& ANom);
  const TBitmap* Image() const { return FImage.get(); }
  // The picture resized to that size, smoothly (a picture drawn for a
  // higher resolution shown smaller, sharp); the control keeps its bounds.
  void AfficherALaTaille(int32_t ALargeur, int32_t AHauteur);
  void Paint() override;

private:
  std::unique_ptr<TBitmap> FImage;
};

class TFicheAProposDe : public TQLSkinForm {
  QL_CLASSE(TFicheAProposDe, TQLSkinForm)
public:
  explicit TFicheAProposDe(TComponent* AOwner);

  void Initialiser(IAttente* AAttente, IInformationApplication* AInformation, IInformationApplication* AInfo2,
                   bool AContexte);
  void Remplir();
  void DisposerControles();
  void PanelCopyRightPostResize();
  void LabelWebMLClick();
  // What the credits link opens: the legal notices unless replaced.
  std::function<void(uint8_t AMasque, const String& AProduit)> OuvrirMentionsLegales;
  TCrochetsObjet FCrochetsObjet{"TFicheAProposDe", {QL_CROCHET_OBJET(OuvrirMentionsLegales)}};

  int32_t LargeurContenu() const { return FLargeur; }
  TImageFiche* Image1() const { return FImage1; }
  TImageFiche* ImageFlagPays() const { return FImageFlagPays; }
  TImageFiche* ImageIconeProduit() const { return FImageIconeProduit; }
  TQLSkinPanel* PanelCopyRight() const { return FPanelCopyRight; }
  TQLSkinPanel* PanelFermer() const { return FPanelFermer; }
  TQLLabel* LabelNomApplication() const { return FLabelNomApplication; }
  TQLLabel* LabelWebML() const { return FLabelWebML; }
  TQLButton* BtnFermer() const { return FBtnFermer; }
  // The screen's DPI scaling, truncated.
  static int32_t AuDPI(int32_t AValeur);

protected:
  void DoShow() override;

private:
  void AfficherBandeau();
  void AfficherDrapeau();
  void AfficherProduit();

  TRef<IAttente> FAttente;
  TRef<IInformationApplication> FInformation;
  TRef<IInformationApplication> FInfo2;
  bool FContexte = false;
  int32_t FLargeur = 0;
  TImageFiche* FImage1 = nullptr;
  TImageFiche* FImageFlagPays = nullptr;
  TQLSkinPanel* FPanelCopyRight = nullptr;
  TQLLabel* FCopyright = nullptr;
  TImageFiche* FImageIconeProduit = nullptr;
  TQLLabel* FLabelNomApplication = nullptr;
  TQLLabel* FLabelWebML = nullptr;
  TQLSkinPanel* FPanelFermer = nullptr;
  TQLButton* FBtnFermer = nullptr;
};

class TFicheAProposDeVN : public TImplemente<TFicheAProposDe, IAProposDe> {
  QL_CLASSE(TFicheAProposDeVN, TFicheAProposDe)
public:
  explicit TFicheAProposDeVN(TComponent* AOwner) : TImplemente(AOwner) {}
  String GetNomImageBandeau(IInformationApplication*, bool) override { return u"APropos_VN"; }
  String GetNomImageProduit(IInformationApplication* AInformation) override;
  // The console's About command: made, initialised, shown modally, freed.
  static void Afficher(IAttente* AAttente, IInformationApplication* AInformation);
};

} // namespace Quorlin
