// The console's selection dialog: a skinned form round one selection list
// (TListeSelec) that a content fills, opened below right of the rectangle
// it concerns and kept inside its monitor's work area, with a cancel and a
// validate button, an optional custom action and an optional control
// beside the list.  The dialog is its list's container: the list tells it
// of selection changes, of the end of a validation, of editions and of the
// size it wants.
//
// Results are modal results: 1 validated, 2 cancelled, 3 aborted (the
// content refused to fill, a refresh was refused, the application ends, or
// the dialog went while it waited).  Modal, the form's modal wait runs;
// non-modal, the one nested wait runs until a result, and a dialog that
// loses the activation closes (a popup) unless cSelecResterSurPerteFocus.
#pragma once

#include "ui/controls/QLSkinForm.h"
#include "ui/list/Type_ListeSelec.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TContenuSelec;
class TListeSelec;
class TQLSkinPanel;
class TQLButton;
class TQLFlatBoutonImage;
class TCustomPanel;

QL_RESSOURCE(QLSelec, QLSelec_RS_Choix, u"Choix")
QL_RESSOURCE(QLSelec, QLSelec_RS_Annuler, u"Annuler")
QL_RESSOURCE(QLSelec, QLSelec_RS_Valider, u"Valider")
QL_RESSOURCE(QLSelec, QLSelec_RS_Nouveau, u"Nouveau")

QL_ENUMERATION(TypeOptionSelec, cSelecModale, cSelecResterSurPerteFocus, cSelecAutodetruire, cSelecDetruireContenu,
               cSelecResizeable, cSelecAvecBoutonFermer, cSelecSansAdapterHauteur, cSelecSansAdapterLargeur)
using TypeOptionsSelec = TEnsemble<TypeOptionSelec>;

// What the list needs after the custom action.
QL_ENUMERATION(TypeResultatActionCustom, cActionNeutre, cActionMajGarderSelection, cActionMajOublierSelection)
// Called with the client rectangle of the dialog's inner list.
using TypeActionCustom = std::function<TypeResultatActionCustom(const TRect&)>;

class TQLSelec : public TImplemente<TQLSkinForm, IContainerListeSelec> {
  using THerite = TImplemente<TQLSkinForm, IContainerListeSelec>;
  QL_CLASSE(TQLSelec, TQLSkinForm)
public:
  // Beside the control (its bounds on the screen; none for nil).
  static TQLSelec* CreateSurControle(const String& ACaption, TControl* AControle);
  // Owned by the form dialogs are parented on, bound to skin 1.
  static TQLSelec* CreateSurRect(const String& ACaption, const TRect& ARectProtege);
  // CreateSurFiche: opens below right of ARectProtege (screen coordinates)
  // and avoids it; an empty rectangle leaves the placement to the form.
  TQLSelec(TComponent* AOwner, const String& ACaption, int32_t ASkin, const TRect& ARectProtege);
  ~TQLSelec() override;

  // Attaches the content and shows the dialog: 3 at once when the content
  // refuses to fill.  The dialog is not entered again while it waits (3).
  TModalResult Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe);
  // One element of an enumeration; ACancellation when cancelled or when
  // nothing is selected.
  int32_t ExecuterEnum(TContenuSelec* AContenu, int32_t ANombre, int32_t ADefaut, int32_t AAnnulation,
                       TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe, int32_t ALargeur);
  // Several elements (ascending); empty when cancelled.
  std::vector<int32_t> ExecuterSimple(TContenuSelec* AContenu, int32_t ANombre, const std::vector<int32_t>& ASelection,
                                      TModalResult& AModalResult, TypeOptionsSelec AOptions,
                                      TypeOptionsListeSelec AOptionsListe);
  std::vector<int32_t> ExecuterStrings(TContenuSelec* AContenu, int32_t ANombre, const std::vector<int32_t>& ASelection,
                                       TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe);
  // The wait once the content is attached: 0 at once under
  // cSelecAutodetruire.
  TModalResult AfficherEtAttendre();
  // Ends the wait with that result (a non-modal dialog also closes).
  void Fermer(TModalResult AResultat);
  // The custom button shows exactly with a caption.
  void SetActionCustom(const String& ACaption, const TypeActionCustom& AAction);
  // A control shown beside the list (alTop, alBottom, alLeft or alRight),
  // parented on the dialog, not owned.
  void SetControleParallele(TControl* AControle, TAlign AAlign, bool AAppliquer);

  TListeSelec* Liste() const { return FListe; }
  TQLSkinPanel* PanelPrincipal() const { return FPanelPrincipal; }
  TCustomPanel* PanelBoutons() const { return FPanelBoutons; }
  TQLButton* BoutonFermer() const { return FBoutonFermer; }
  TQLButton* BoutonValider() const { return FBoutonValider; }
  TQLButton* BoutonCustom() const { return FBoutonCustom; }
  TQLFlatBoutonImage* BoutonAide() const { return FBoutonAide; }
  TypeOptionsSelec Options() const { return FOptions; }
  const TRect& RectProtege() const { return FRectProtege; }
  bool Redimensionne() const { return FRedimensionne; }
  bool EnAttente() const { return FEnAttente; }
  // Ignored: keys go to the list.
  void SetKeyPreview(bool) {}

  // --- IContainerListeSelec ---
  void SurChangementSelection(IListeSelec* AListe) override;
  void SurValidation(IListeSelec* AListe, TypeEtatValidation AResultat) override;
  void SurModification(IListeSelec* AListe, int32_t AGenre, int32_t AElement) override;
  void SurEdition(IListeSelec* AListe, bool AEnCours) override;
  void SurRedimensionnement(IListeSelec* AListe, int32_t ALargeur, int32_t AHauteur) override;

  // Where a form ALargeur x AHauteur opens beside R in the work area W:
  // below right, moved left or up when it passes W, on the other side of R
  // when it passes both ways (left when wider than high, above otherwise),
  // pushed down below W's top with its height cut (20 pixels at least).
  static TRect PlacementSelonRect(const TRect& R, const TRect& W, int32_t ALargeur, int32_t AHauteur);
  // The work area the dialog fits into.
  TRect ZoneTravail() const;
  // Fits a shown, activated, resizeable dialog into the work area: first
  // the list shrinks (not below AHauteurMin, and not at the first fit),
  // then the dialog moves up.  True when it fits.
  bool AdapterAuMoniteur(int32_t AHauteurMin);
  void PlacerSelonRect();

  // Sizes outside the list: the buttons' width, then the frame and all but
  // the list.
  int32_t LargeurBoutons() const;
  TSize TailleHorsListe() const;
  int32_t LargeurHorsListe() const;
  int32_t HauteurHorsListe() const;

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // Enter is the validate button (the close button when it is hidden),
  // Escape the cancel button; not while a cell is edited.
  bool IsShortCut(uint16_t AKey, TShiftState AShift) override;

protected:
  bool FicheReferenceModale() override;
  bool PeutAjouterBarres() override;
  void PositionnerALAffichage() override;
  void Resize() override;

private:
  void FormCreate();
  void QLSkinFormArrondieShow(TObjet* Sender);
  void QLSkinFormActivate(TObjet* Sender);
  void QLSkinFormArrondieClose(TObjet* Sender, TCloseAction& AAction);
  void QLSkinFormArrondieDeactivate(TObjet* Sender);
  void QLSkinFormResize(TObjet* Sender);
  void QLSkinFormConstrainedResize();
  void SelecCanResize(int32_t ANouvelleLargeur, int32_t ANouvelleHauteur);
  void BoutonFermerClick(TObjet* Sender);
  void BoutonValiderClick(TObjet* Sender);
  void BoutonCustomClick(TObjet* Sender);
  void ActualiserApresAction(bool AConserverSelection);
  void Reajuster(bool ARemplacerControle, bool AGarderHauteur);
  void PlacerControleParallele();
  void SetTailleListe(int32_t AHauteurMin, int32_t ALargeur, int32_t AHauteur);
  bool AvecBoutonValider() const;
  void MettreAJourBoutonValider();

  TListeSelec* FListe = nullptr;
  TQLSkinPanel* FPanelPrincipal = nullptr;
  TCustomPanel* FPanelBoutons = nullptr;
  TQLButton* FBoutonFermer = nullptr;
  TQLButton* FBoutonValider = nullptr;
  TQLButton* FBoutonCustom = nullptr;
  TQLFlatBoutonImage* FBoutonAide = nullptr;
  TypeOptionsSelec FOptions;
  TRect FRectProtege;
  int32_t FLargeurControle = 0;
  int32_t FHauteurControle = 0;
  int32_t FLargeurListe = 0;
  TPointeurFaible<TControl> FControleParallele;
  int32_t FHauteurInitControle = 0;
  int32_t FLargeurInitControle = 0;
  TAlign FAlignControle = alNone;
  bool FPret = false;
  bool FRedimensionne = false;
  TypeActionCustom FActionCustom;
  bool FAjustementFait = false;
  // The can-resize handler: installed once a resizeable dialog is
  // activated, removed while a sizing step runs.
  bool FAutoriserRedimActif = false;
  bool FResizeActif = false;
  bool FEnAttente = false;
  // The fit to the work area lets the list shrink.
  bool FReductionDemandee = false;
  bool FPlaceSelonRect = false;
  bool FEditionEnCours = false;
  bool FFermetureEnCours = false;
  // What the validate button ends the wait with once the list accepted.
  TModalResult FResultatValider = mrNone;
};

} // namespace Quorlin
