// The print preview: the pages a report generated, drawn at a zoom on a
// scrollable surface beside a column of thumbnails, with the toolbar of page
// navigation and zoom, and the buttons that output the report to its target,
// choose the pages to print or close; and its page selection dialog.
#pragma once

#include "platform/ihm/Control.h"
#include "ui/controls/QLSkinForm.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quorlin {

class TRapport;
class TBitmap;
class TQLPanelTitre;
class TQLSkinPanel;
class TQLSkinListe;
class TQLButton;
class TQLFlatBoutonImage;
class TQLNumericEdit;
class TScrollBox;
class TImageApercu;
enum class TypeCibleRapport : uint8_t;

QL_RESSOURCE(FicheApercuImp, RS_ApercuImpossible, u"Aperçu impossible")
QL_RESSOURCE(FicheApercuImp, RS_ErreurApercu, u"Impossible d'afficher l'aperçu, une erreur s'est produite.")
QL_RESSOURCE(FicheApercuImp, RS_ApercuAvantImpression, u"Aperçu avant impression")
QL_RESSOURCE(FicheApercuImp, RS_ApercuAvantGeneration, u"Aperçu avant génération")
QL_RESSOURCE(FicheApercuImp, RS_Imprimer, u"Imprimer")
QL_RESSOURCE(FicheApercuImp, RS_ImprimerMailer, u"Imprimer/Mailer")
QL_RESSOURCE(FicheApercuImp, RS_Generer, u"Générer")
QL_RESSOURCE(FicheApercuImp, RS_Envoyer, u"Envoyer")
QL_RESSOURCE(FicheApercuImp, RS_PagesAImprimer, u"Pages à imprimer")
QL_RESSOURCE(FicheApercuImp, RS_CadreMaileva, u"CADRE ENVELOPPE RÉSERVÉ À MAILEVA")
QL_RESSOURCE(FicheApercuImp, RS_CadreMailevaDetail, u"Adresse, référence de suivi")
QL_RESSOURCE(FicheApercuImp, RS_Fermer, u"Fermer")
QL_RESSOURCE(FicheApercuImp, RS_Page, u"Page")
QL_RESSOURCE(FicheApercuImp, RS_Sur, u"sur")
QL_RESSOURCE(FicheApercuImp, RS_HintZoomPlus, u"Zoom +")
QL_RESSOURCE(FicheApercuImp, RS_HintZoomMoins, u"Zoom -")
QL_RESSOURCE(FicheApercuImp, RS_HintAjuster, u"Ajuster")
QL_RESSOURCE(FicheApercuImp, RS_HintAjusterLargeur, u"Ajuster sur la largeur")
QL_RESSOURCE(FicheApercuImp, RS_HintTailleReelle, u"Taille réelle")
QL_RESSOURCE(FicheApercuImp, RS_HintPremierePage, u"Première page")
QL_RESSOURCE(FicheApercuImp, RS_HintPagePrecedente, u"Page précédente")
QL_RESSOURCE(FicheApercuImp, RS_HintPageSuivante, u"Page suivante")
QL_RESSOURCE(FicheApercuImp, RS_HintDernierePage, u"Dernière page")
QL_RESSOURCE(FicheApercuImp, RS_HintConfigurer, u"Configurer")
QL_RESSOURCE(FicheApercuImp, RS_SelectionPages, u"Sélection de pages")
QL_RESSOURCE(FicheApercuImp, RS_Toutes, u"Toutes")
QL_RESSOURCE(FicheApercuImp, RS_PageCourante, u"Page courante")
QL_RESSOURCE(FicheApercuImp, RS_Numero, u"n°")
QL_RESSOURCE(FicheApercuImp, RS_Pages, u"Pages")
QL_RESSOURCE(FicheApercuImp, RS_De, u"de")
QL_RESSOURCE(FicheApercuImp, RS_A, u"à")
QL_RESSOURCE(FicheApercuImp, RS_NombreCopies, u"Nb. de copies")

// Zoom of the preview, in percent.
using TypeZoom = uint8_t;
constexpr TypeZoom ZoomApercuMin = 20;
constexpr TypeZoom ZoomApercuMax = 240;

// The values the page selection dialog exchanges with the preview.
struct TDocumentImprime {
  int32_t FNombrePage = 0;
  int32_t FPremierePage = 0;
  int32_t FDernierePage = 0;
  int32_t FPageCourante = 0;
  int32_t FNombreCopie = 1;
  bool FImprimerDepuisConfig = false;
};

class TFicheApercuImp;
class TCibleRapportImprimante;
class TQLLabel;
class TQLEdit;
class TQLGroupBox;
class TQLRadioButton;

// The surface the current page is drawn on: its bitmap, dragged with the
// mouse to scroll the box that holds it.
class TImageApercu : public TGraphicControl {
  QL_CLASSE(TImageApercu, TGraphicControl)
public:
  explicit TImageApercu(TFicheApercuImp* AFiche);
  ~TImageApercu() override;
  std::unique_ptr<TBitmap> Bitmap;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

protected:
  void Paint() override;

private:
  TFicheApercuImp* FFiche;
  bool FGlisse = false;
  TPoint FPoint;
};

class TFicheApercuImp : public TQLSkinForm {
  QL_CLASSE(TFicheApercuImp, TQLSkinForm)
public:
  explicit TFicheApercuImp(TComponent* AOwner);
  ~TFicheApercuImp() override;

  // Kept only when it has at least one page.
  void SetRapport(TRapport* ARapport);
  void SetTypeCible(TypeCibleRapport ATypeCible);
  // Modal; true when the window closed after a successful output.  Without
  // a report, tells the user and answers false.
  bool Afficher();
  void AfficherPage(int32_t APage, bool AActualiserMiniatures);
  TypeZoom ZoomAjuste();
  TypeZoom ZoomLargeur();
  // The zoom that fits a page of AMetafileMM (hundredths of a millimetre)
  // into AZone screen pixels less the margins AMarges on each side, bounded
  // to 20..240; AHauteur false fits the width only.
  static TypeZoom ZoomPourZone(TSize AZone, TSize AMarges, TSize AMetafileMM, bool AHauteur);
  // Whether the address window the postal service reserves is drawn on
  // that page: the first page of a letter of at most 5 sheets, in portrait,
  // when the report's target reserves it and does not hide it.
  static bool CadreAdresseSurPage(TRapport* ARapport, int32_t APage);
  // The address window at that zoom, in screen pixels of the page.
  static TRect RectCadreMaileva(TypeZoom AZoom);
  // The caption of the output button after SetTypeCible.
  const String& LibelleImprimer() const { return FLibelleImprimer; }
  // Where the current page and the paper around it are drawn on Image1.
  TRect RectPage() const { return FRectPage; }
  TRect RectPapier() const { return FRectPapier; }

  // The console keeps where its windows were (sub-key "Print", suffix after
  // the orientation): nothing is restored or saved until it installs these.
  static inline std::function<void(TCustomForm* AFiche, const String& ASuffixe)> RestaurerPlacement;
  static inline std::function<void(TCustomForm* AFiche, const String& ASuffixe)> SauverPlacement;
  // Verifies the mail server's settings before an output by e-mail; none
  // installed lets it go.
  static inline std::function<bool()> VerifierParametresMail;
  // The printer dialog of the printer dialog mode: true when the user
  // confirmed a printer and its settings, which it left on the printer, and
  // the collation chosen.
  static bool DialogueImprimante(TCibleRapportImprimante* ACible, bool& ACopiesTriees);

  // The printer's own dialog instead of the page selection dialog.
  bool ModeDialogueImprimante = false;
  // Shown modally before every output; the output takes place only when it
  // answers OK.  Not owned.
  TQLCustomForm* FicheAvantSortie = nullptr;

  TRapport* Rapport() const { return FRapport; }
  int32_t PageCourante() const { return FPageCourante; }
  TypeZoom Zoom() const { return FZoom; }
  int32_t PremierePageAImprimer() const { return FPremierePageAImprimer; }
  int32_t DernierePageAImprimer() const { return FDernierePageAImprimer; }
  bool ApercuLibere() const { return FApercuLibere; }

  // The controls, for the owner's and the tests' use.
  TQLPanelTitre* PaletteOutil = nullptr;
  TQLFlatBoutonImage* BoutonPremierePage = nullptr;
  TQLFlatBoutonImage* BoutonPagePrec = nullptr;
  TQLLabel* LblPage = nullptr;
  TQLNumericEdit* EditPage = nullptr;
  TQLFlatBoutonImage* BoutonPageSuiv = nullptr;
  TQLFlatBoutonImage* BoutonDernierePage = nullptr;
  TQLFlatBoutonImage* BoutonZoomAjuste = nullptr;
  TQLFlatBoutonImage* BoutonZoom100 = nullptr;
  TQLFlatBoutonImage* BoutonZoomLargeur = nullptr;
  TQLFlatBoutonImage* BoutonZoomMoins = nullptr;
  TQLNumericEdit* EditZoom = nullptr;
  TQLFlatBoutonImage* BoutonZoomPlus = nullptr;
  TQLSkinPanel* PaletteBouton = nullptr;
  TQLFlatBoutonImage* BoutonOutilImpression = nullptr;
  TQLButton* BoutonImprimer = nullptr;
  TQLButton* BoutonFermer = nullptr;
  TScrollBox* SBApercu = nullptr;
  TImageApercu* Image1 = nullptr;
  TQLSkinListe* ListeMiniatures = nullptr;

  // Zoom steps of the toolbar.
  static TypeZoom ZoomMoins(TypeZoom AZoom) { return AZoom < 40 ? ZoomApercuMin : TypeZoom(AZoom - 20); }
  static TypeZoom ZoomPlus(TypeZoom AZoom) { return AZoom > 220 ? ZoomApercuMax : TypeZoom(AZoom + 20); }

  // Handlers of the toolbar and the buttons, as a click runs them.
  void ZoomMoinsClick();
  void ZoomPlusClick();
  void ModeZoomClick(TQLFlatBoutonImage* AMode);
  void BoutonImprimerClick();
  void BoutonOutilImpressionClick();
  // Ctrl held: the wheel zooms; over the thumbnails it turns the pages.
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  // One thumbnail into its cell (page ARow + 1).
  void DessinerMiniature(TCanvas& ACanvas, int32_t ARow, const TRect& ARect);
  void ActualiserCurseur();

protected:
  void AvantAffichage() override;
  bool PeutAjouterBarres() override { return false; }
  void Resize() override;
  void DoClose(TCloseAction& AAction) override;

private:
  void ConstruireControles();
  void MiniatureSelectionnee();
  // Set while the window itself updates the edits and the thumbnails.
  bool FRedessin = false;
  void ModesZoomHaut();
  void DessinerCadreMaileva(TCanvas& ACanvas);
  void Sortir();
  TSize MargesEcran() const;
  String SuffixePlacement() const;
  TRect FRectPage;
  TRect FRectPapier;
  std::unique_ptr<TBitmap> FBitmapMiniature;
  TRapport* FRapport = nullptr;
  TypeCibleRapport FTypeCible{};
  int32_t FPageCourante = 0;
  TypeZoom FZoom = 100;
  int32_t FPremierePageAImprimer = 1;
  int32_t FDernierePageAImprimer = 1;
  bool FApercuLibere = false;
  bool FAffiche = false;
  String FLibelleImprimer;
};

// "Pages à imprimer": all pages, the current one or a range, and the copies.
class TFicheApercuImpConfiguration : public TQLSkinForm {
  QL_CLASSE(TFicheApercuImpConfiguration, TQLSkinForm)
public:
  explicit TFicheApercuImpConfiguration(TComponent* AOwner);
  ~TFicheApercuImpConfiguration() override;

  TDocumentImprime Document;

  TQLGroupBox* GroupBoxSelectionPage = nullptr;
  TQLRadioButton* RadioBoutonToutesLesPages = nullptr;
  TQLRadioButton* RadioBoutonPageEnCours = nullptr;
  TQLRadioButton* RadioBoutonPagesChoisies = nullptr;
  TQLEdit* EditPremierePageImp = nullptr;
  TQLLabel* LabelA = nullptr;
  TQLEdit* EditDernierePageImp = nullptr;
  TQLLabel* LabelNombreCopies = nullptr;
  TQLEdit* EditNombreCopies = nullptr;
  TQLButton* BoutonImprimer = nullptr;
  TQLButton* BoutonFermer = nullptr;

  // Exits of the edits: a value inside the range is taken, another one is
  // replaced by the stored value (the edit shows it again).
  void SortiePremierePage(const String& ATexte);
  void SortieDernierePage(const String& ATexte);
  void SortieNombreCopies(const String& ATexte);
  void ChoisirToutes();
  void ChoisirPageEnCours();
  void ChoisirPagesChoisies(int32_t APremiere, int32_t ADerniere);

protected:
  // "Toutes" checked, the range's controls enabled for more than one page,
  // the captions and the edits from the document.
  void AvantAffichage() override;
};

} // namespace Quorlin
