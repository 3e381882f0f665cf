// The choices of a list print in one panel: the data to print, the output
// (printer, e-mail, PDF, iCal, Maileva) with its options, the page layout,
// the printed columns, and the action buttons.  It holds no options and
// starts no print: its owner reads its controls, fills the report's options
// and drives the engine.  TQLSkinFormImpression hosts such a panel and
// takes its ideal height.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/I_TransfertOrigineDestination.h"

#include <functional>
#include <memory>

namespace Quorlin {

// Names alone are enough here, because this header only holds pointers or references to these
// types. A file that calls into one of the controls has to include that control's own header.
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLGroupBox;
class TQLLabel;
class TQLNumericEdit;
class TQLPageControl;
class TQLPanelTitre;
class TQLPngImage;
class TQLRadioButton;
class TQLSkinListeParametrable;
class TQLSkinTransfert;
class TTabSheet;
struct IGestionnaireColonnes;

// A picture of the program's resources beside a choice, drawn at its own
// size in the middle of the control; the control owns it.
class TImageOrientation : public TGraphicControl {
  QL_CLASSE(TImageOrientation, TGraphicControl)
public:
  // The picture drawn for the screen's resolution, loaded at once.
  TImageOrientation(TComponent* AOwner, const String& ANomRessource);
  // Defined outside the header because FImage points to TQLPngImage, which is only a name here. A
  // unique_ptr needs the complete type to delete its object, so a default body in the class would
  // not compile for files that see only this header.
  ~TImageOrientation() override;
  // Borrowed pointer: the control keeps ownership, so the caller must neither delete it nor keep
  // it longer than the control.
  const TQLPngImage* Image() const { return FImage.get(); }
  void Paint() override;

private:
  std::unique_ptr<TQLPngImage> FImage;
};

QL_RESSOURCE(QLSkinImprimanteListeDesign, ImprimanteListe_RS_Aucune, u"Aucune")
QL_RESSOURCE(QLSkinImprimanteListeDesign, ImprimanteListe_RS_Configuration, u"Configuration")

QL_ENUMERATION(TypeBoutonImpressionListe, BoutonFermer, BoutonApercu, BoutonImprimer, BoutonFormatImpression)
using TypeBoutonsImpressionListe = TEnsemble<TypeBoutonImpressionListe>;

// Set up in order: construct the panel, set its properties and handlers, then call Loaded. Loaded
// asks for the columns through OnDefinirContenuListe, so a handler assigned afterwards misses that
// request. The sub-controls are public plain pointers, null until they are created, and the owner
// reads the user's choices directly from them.
class TQLSkinImprimanteListeDesign : public TQLCustomSkinPanel {
  QL_CLASSE(TQLSkinImprimanteListeDesign, TQLCustomSkinPanel)
public:
  using TOnDefinirContenuListe = std::function<void(TObjet* Sender, TQLSkinTransfert* AEdtSelection)>;
  using TOnListeChange = std::function<void(TObjet* Sender, TQLSkinTransfert* AEdtSelection)>;
  using TOnSurRequetePassage =
      std::function<bool(TObjet* Sender, TQLSkinTransfert* AEdtSelection, uint32_t AElement)>;
  using TOnSurAutoriserBouton = std::function<bool(TObjet* Sender, TQLSkinTransfert* AEdtSelection)>;
  using TOnClickBoutonFleche =
      std::function<void(TObjet* Sender, TQLSkinTransfert* AEdtSelection, uint32_t AInf, uint32_t ASup)>;

  // Explicit, so that a TComponent pointer is never turned silently into a new panel.
  explicit TQLSkinImprimanteListeDesign(TComponent* AOwner);
  ~TQLSkinImprimanteListeDesign() override;

  // The name of the current printer (the system's current one by default);
  // empty or raising: "Aucune".
  static std::function<String()> NomImprimanteCourante;
  // The fonts of the current printer; none without this hook.
  static std::function<std::vector<String>()> PolicesImprimante;

  void SetParent(TWinControl* AParent) override;
  // The end of the owner's setting up: the lists filled, the contents of
  // the columns asked for (OnDefinirContenuListe), the captions applied.
  virtual void Loaded();
  // Virtual so that a derived panel can supply its own captions. A call from this class's
  // constructor would not reach that override, which is one reason to apply captions in Loaded.
  virtual void TraduireLibelles();
  // The height the host form gives the panel.
  int32_t HauteurIdeale();

  // --- Published properties -----------------------------------------------------------------
  TQLSkinListeParametrable* ListeParametrable() const { return FListeParametrable; }
  // The list is kept as a plain pointer, which does not keep it alive by itself.
  void SetListeParametrable(TQLSkinListeParametrable* A);
  // Unlike the list, the column manager is held through a TRef. It has no getter, so a caller that
  // needs it again must keep its own reference.
  void SetGestionnaireColonnes(const TRef<IGestionnaireColonnes>& A);
  bool AvecChoixOrientation() const { return FAvecChoixOrientation; }
  void SetAvecChoixOrientation(bool A);
  bool AvecChoixMarges() const { return FAvecChoixMarges; }
  void SetAvecChoixMarges(bool A);
  bool AvecChoixPolice() const { return FAvecChoixPolice; }
  void SetAvecChoixPolice(bool A);
  bool AvecChoixDonnees() const { return FAvecChoixDonnees; }
  void SetAvecChoixDonnees(bool A);
  // This getter and those down to AvecOnglets have no field of their own in the class, unlike
  // AvecChoixOrientation and its neighbours. Their answer comes from other state, so a new field
  // for one of them would have to be kept in step with that state.
  bool AvecChoixCible() const;
  void SetAvecChoixCible(bool A);
  bool AvecChoixInfosPageEntete() const;
  void SetAvecChoixInfosPageEntete(bool A);
  bool AvecChoixInfosPageTitreDePage() const;
  void SetAvecChoixInfosPageTitreDePage(bool A);
  bool AvecChoixInfosPagePiedDePage() const;
  void SetAvecChoixInfosPagePiedDePage(bool A);
  bool AvecOnglets() const;
  void SetAvecOnglets(bool A);
  // Returned by value: changing the result leaves the panel as it is. To add one button, read the
  // set, add the value and pass the whole set to SetBoutonsVisible.
  TypeBoutonsImpressionListe BoutonsVisible() const { return FBoutonsVisible; }
  void SetBoutonsVisible(TypeBoutonsImpressionListe A);
  // This option and the ones down to SetB_DetailRessources can be set but not read back, so an
  // owner that needs the value later must remember it.
  void SetAffichageUnDocumentParRessource(bool A);
  void SetAffichagePDFUnDocumentParRessource(bool A);
  void SetAffichageEmailApercuDansLeCorpsDuMail(bool A);
  void SetAffichageAdapterLisibiliteNoirEtBlanc(bool A);
  void SetContenu_Affichage(bool A);
  void SetOptions_Affichage(bool A);
  void SetOptions2_Affichage(bool A);
  void SetB_DetailRessources(bool A);
  void SetHauteurPanelSurChoixDonnees(int32_t A);
  void SetHauteurPanelSousChoixDonnees(int32_t A);
  void SetHauteurPanelSousChoixCible(int32_t A);
  // Reads the real height of the spacer under the tabs. Since the matching setter is empty,
  // passing it 120 does not make this return 120.
  int32_t HauteurPanelSousOnglet() const;
  // Has no effect: the spacer follows its content.
  void SetHauteurPanelSousOnglet(int32_t) {}
  int32_t TailleFontMin() const { return FTailleFontMin; }
  int32_t TailleFontMax() const { return FTailleFontMax; }
  // Accepted from 1 to 39; the other bound follows so that min <= max.
  void SetTailleFontMin(int32_t A);
  // The last call wins when the bounds cross. With a minimum of 12, SetTailleFontMax(8) is
  // accepted and brings the minimum down too, so a caller setting both should give a pair already
  // in order.
  void SetTailleFontMax(int32_t A);

  // --- Events -------------------------------------------------------------------------------
  std::function<void(TObjet* Sender, uint32_t ANumeroBouton)> OnClickButton;
  TNotifyEvent FormatImpressionOnClickButton, InsererTitreBalisesOnClickButton, PortraitOnClickButton,
      PaysageOnClickButton, NoirEtBlancOnClickButton, AdapterLisibiliteOnClickButton, CopiesTrieesOnClickButton,
      MargeHautOnExit, MargeDroiteOnExit, MargeBasOnExit, MargeGaucheOnExit, OnChkSelectionClick,
      OnChkExtractionClick, OnChkToutClick, ChangeCibleOnClick, OptionsPDFOnClick, OptionsMailOnClick,
      ConfigurationOnClickButton, OnClickUnDocumentParRessource, OnClickUnDocumentParRessourcePDF, OnClickAvecEtab;
  // Receives the transfer control to fill. As with the other std::function events here, it holds
  // one handler, a new assignment replaces the old one, and calling it while empty throws
  // std::bad_function_call, so test it before the call.
  TOnDefinirContenuListe OnDefinirContenuListe;
  // TOnListeChange and TOnDefinirContenuListe are the same std::function type under two names. The
  // compiler accepts a handler assigned to the wrong one.
  TOnListeChange OnEdtSelectionListeChange;
  // Asked about one element at a time, and the returned bool is the answer for AElement. The type
  // provides no default answer when no handler is set.
  TOnSurRequetePassage OnEdtSelectionSurRequetePassage;
  // The Bas and Haut events share one type, so swapping their handlers still compiles.
  TOnSurAutoriserBouton OnEdtSelectionSurAutoriserBoutonBas;
  TOnSurAutoriserBouton OnEdtSelectionSurAutoriserBoutonHaut;
  // AInf and ASup are unsigned. A handler that computes AInf - 1 when AInf is 0 gets 4294967295,
  // so it must test for 0 first.
  TOnClickBoutonFleche OnEdtSelectionClickBoutonBas;
  TOnClickBoutonFleche OnEdtSelectionClickBoutonHaut;

  // --- Sub-controls -------------------------------------------------------------------------
  TQLSkinPanel *PanelSurChoixDonnees = nullptr, *PanelRessAImprimer = nullptr, *PanelDetailRessAImprimer = nullptr,
               *PanelSousChoixDonnees = nullptr, *PanelSousChoixCible = nullptr, *PanelImprimante = nullptr,
               *PanelEmail = nullptr, *PanelPDF = nullptr, *PanelIcal = nullptr, *PanelMaileva = nullptr,
               *PDFPanelOptions = nullptr, *PDFPanelDocParRess = nullptr, *PDFPanelProtectionsPDF = nullptr,
               *PDFPanelDossier = nullptr, *PDFPanelFormat = nullptr, *EmailPanelMode = nullptr,
               *EmailPanelTailleFormat = nullptr, *EmailPanelSeparateur = nullptr, *EmailPanelIcal = nullptr,
               *CadreMMP = nullptr, *PanelEntete = nullptr, *PanelTitrePage = nullptr, *PanelPiedDePage = nullptr,
               *PanelSelection = nullptr, *PanelBoutons = nullptr, *PanelSousListe = nullptr,
               *PanelSousOnglet = nullptr;
  TQLGroupBox *GBRessAImprimer = nullptr, *GBSortieImpression = nullptr, *GBPolice = nullptr,
              *GBOrientation = nullptr, *GBMarges = nullptr, *GBTitrePage = nullptr, *GBContenu = nullptr;
  TQLPanelTitre* PanelTypeSortie = nullptr;
  // Several independent choices share this declaration: data, output, orientation, e-mail mode and
  // page formats. E-mail and PDF each have their own A5, A4, A3 and custom buttons, so read the
  // set that belongs to the chosen output.
  TQLRadioButton *RBSelection = nullptr, *RBExtraction = nullptr, *RBTout = nullptr,
                 *RBSortieImprimante = nullptr, *RBSortieEmail = nullptr, *RBSortiePDF = nullptr,
                 *RBSortieIcal = nullptr, *RBSortieMaileva = nullptr, *Portrait = nullptr, *Paysage = nullptr,
                 *EmailModeRBDoubleImpression = nullptr, *EmailModeRBImpressionSiAucunMail = nullptr,
                 *EmailRBA5 = nullptr, *EmailRBA4 = nullptr, *EmailRBA3 = nullptr, *EmailRBPersonnalise = nullptr,
                 *EmailRBIcalAvecFuseauHoraire = nullptr, *EmailRBIcalSansFuseauHoraire = nullptr,
                 *PDFRBA5 = nullptr, *PDFRBA4 = nullptr, *PDFRBA3 = nullptr, *PDFRBPersonnalise = nullptr;
  // Haut, Bas, Gauche, Droite and TailleFont are only labels. The values are in EHaut, EBas,
  // EGauche, EDroite and ETailleFont.
  TQLLabel *LabelTitreDetailRessources = nullptr, *LabelDetailRessources = nullptr, *LabelImp1 = nullptr,
           *LabelImp2 = nullptr, *LabelFormat = nullptr, *LabelCopies = nullptr, *EmailLabelJoindre = nullptr,
           *EmailLabelFormat = nullptr, *EmailLabelL = nullptr, *EmailLabelH = nullptr, *PDFLabelFormat = nullptr,
           *PDFLabelL = nullptr, *PDFLabelH = nullptr, *TailleFont = nullptr, *Haut = nullptr, *Bas = nullptr,
           *Gauche = nullptr, *Droite = nullptr, *ImpressionEntete = nullptr, *ImpressionTitreDePage = nullptr,
           *FLblChoixEnteteEtab = nullptr, *ImpressionPiedDePage = nullptr, *FLblChoixPied = nullptr;
  // ELabelFormat and ELabelCopies are input combos despite their names; LabelFormat and
  // LabelCopies are the labels.
  TQLComboBox *ELabelFormat = nullptr, *ELabelCopies = nullptr, *EmailComboL = nullptr, *EmailComboH = nullptr,
              *PDFComboL = nullptr, *PDFComboH = nullptr, *EFont = nullptr, *ETailleFont = nullptr,
              *ChoixEnteteEtablissement = nullptr, *ChoixPiedDePagePersonnalise = nullptr;
  // Some options exist once per output, such as EmailCBProtegerPDF and PDFCBProtegerPDF. They are
  // separate controls, and ticking one says nothing about the other.
  TQLCheckBox *CopiesTriees = nullptr, *ImpressionNoirEtBlanc = nullptr, *AdapterLisibiliteNoirEtBlanc = nullptr,
              *CBUnDocumentParRessource = nullptr, *EmailCBAvecPDF = nullptr, *EmailCBProtegerPDF = nullptr,
              *EmailCBPDFImprimable = nullptr, *EmailCBAvecMhtml = nullptr, *EmailCBApercu = nullptr,
              *EmailCBAjusterDansEditeur = nullptr, *EmailModeCBAvecImpression = nullptr,
              *EmailCBAvecIcal = nullptr, *PDFCBUnDocumentParRessource = nullptr, *PDFCBProtegerPDF = nullptr,
              *PDFCBPDFImprimable = nullptr, *PDFCBOuvertureDossier = nullptr,
              *IcalCBAvecDateDansNomFichier = nullptr, *IcalCBOuvertureDossier = nullptr,
              *ImpressionDateEtHeure = nullptr, *ImpressionNumeroPage = nullptr, *AvecNomBase = nullptr,
              *ImpressionNomEtablissement = nullptr, *ChkTitre = nullptr, *ChkPied = nullptr;
  // The custom sizes are plain text edits, so whoever reads them must convert the text and deal
  // with an empty or invalid entry. The margins use TQLNumericEdit instead.
  TQLEdit *EmailEditL = nullptr, *EmailEditH = nullptr, *PDFEditL = nullptr, *PDFEditH = nullptr,
          *ETitre = nullptr, *EPied = nullptr;
  TQLNumericEdit *EHaut = nullptr, *EBas = nullptr, *EGauche = nullptr, *EDroite = nullptr;
  // The sheets beside Portrait and Paysage.
  TImageOrientation *ImagePortrait = nullptr, *ImagePaysage = nullptr;
  TQLFlatBoutonImage *BoutonImprimante = nullptr, *EmailBtnPDFProtegerAvance = nullptr,
                     *EmailBtnPDFOptionsAvancees = nullptr, *PDFBtnProtegerAvance = nullptr,
                     *PDFBtnOptionsPDFAvancees = nullptr;
  TQLPageControl* PageControle = nullptr;
  TTabSheet *TabMiseEnPage = nullptr, *TabContenu = nullptr, *TabOptions = nullptr, *TabAutresOptions = nullptr,
            *TabParametreEmail = nullptr;
  TQLSkinTransfert* EdtSelection = nullptr;
  // These correspond to TypeBoutonImpressionListe under partly different names: BoutonPrint is
  // BoutonImprimer, BoutonPreview is BoutonApercu and BoutonQuitter is BoutonFermer.
  TQLButton *BoutonPrint = nullptr, *BoutonPreview = nullptr, *BoutonQuitter = nullptr,
            *BoutonFormatImpression = nullptr;

private:
  // Takes no argument: the layout is worked out from the panel's present state, so change that
  // state before calling it.
  void Reorganiser();
  void ReorganiserLignesTitre();
  void MettreAJourCadreMMP();
  // The spacer is a parameter, so one routine can serve several spacer panels.
  void SetHauteurEspaceur(TQLSkinPanel* APanel, int32_t AHauteur);

  TQLSkinListeParametrable* FListeParametrable = nullptr;
  TRef<IGestionnaireColonnes> FGestionnaireColonnes;
  bool FAvecChoixOrientation = true, FAvecChoixMarges = true, FAvecChoixPolice = true, FAvecChoixDonnees = true;
  // These start at false while the AvecChoix fields above start at true, so an owner that wants
  // them must turn them on.
  bool FContenuAffichage = false, FOptionsAffichage = false, FOptions2Affichage = false;
  // BoutonFormatImpression is left out of the default set, so a panel shows it only on request.
  TypeBoutonsImpressionListe FBoutonsVisible{TypeBoutonImpressionListe::BoutonFermer, TypeBoutonImpressionListe::BoutonApercu,
                                             TypeBoutonImpressionListe::BoutonImprimer};
  int32_t FTailleFontMin = 1;
  int32_t FTailleFontMax = 40;
};

// A skinned form that hosts a list print panel and sizes itself to it.
class TQLSkinFormImpression : public TQLSkinForm {
  QL_CLASSE(TQLSkinFormImpression, TQLSkinForm)
public:
  TQLSkinFormImpression(TComponent* AOwner, const String& ATexte, const TRef<IInterface>& AInterface);
  // The panel sized to its ideal height, the form to the panel.
  void PosterMiseEnPage();
  // Empty by default, for a derived form to override. Called from this class's constructor, it
  // would run this empty body and not the override.
  virtual void InitialiserControles() {}

protected:
  // Protected and without accessors: derived forms read both fields directly, and other code
  // cannot.
  String FTexte;
  TRef<IInterface> FInterface;
};

} // namespace Quorlin
