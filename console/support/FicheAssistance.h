// The assistance panel: what the support service offers for the page being
// shown, in three sections (questions of the moment, answers, personalised
// service) and a footer, one button per visible action of the page's
// provider.
#pragma once

#include "console/support/ActionsAssistance.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TImageFiche;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(FicheAssistance, RS_TitreAssistance, u"BIENVENUE DANS LE SERVICE D'ASSISTANCE")
QL_RESSOURCE(FicheAssistance, RS_EnCeMoment, u"EN CE MOMENT")
QL_RESSOURCE(FicheAssistance, RS_ReponsesQuestions, u"LES RÉPONSES À MES QUESTIONS")
QL_RESSOURCE(FicheAssistance, RS_ServicePersonnalise, u"SERVICE PERSONNALISÉ")
QL_RESSOURCE(FicheAssistance, RS_Assistance, u"Assistance")

// A section's button, bound to its action (not owned).
class TFlatBoutonAssistance : public TQLFlatBoutonImage {
  QL_CLASSE(TFlatBoutonAssistance, TQLFlatBoutonImage)
public:
  TFlatBoutonAssistance(TComponent* AOwner, TActionAssistance* AAction);
  TActionAssistance* FActionAssistance;
};

class TFicheAssistance : public TQLSkinForm {
  QL_CLASSE(TFicheAssistance, TQLSkinForm)
public:
  TFicheAssistance(TComponent* AOwner, IFournisseurActionsAssistance* AFournisseur);

  // The section panels and their buttons, in order.
  TQLSkinPanel* FlowQuestions = nullptr;
  TQLSkinPanel* FlowReponses = nullptr;
  TQLSkinPanel* FlowService = nullptr;
  TQLSkinPanel* PanelFooter = nullptr;
  // The header: the provider's picture right of the title (hidden when the
  // provider names none or it is missing) and the close button.
  TQLSkinPanel* DZHeader = nullptr;
  TQLLabel* LblTitre = nullptr;
  TImageFiche* ImgEntete = nullptr;
  TQLFlatBoutonImage* BtnClose = nullptr;
  // The maker's logo at the footer's left.
  TImageFiche* ImgFooter = nullptr;
  std::vector<TFlatBoutonAssistance*> BoutonsQuestions;
  std::vector<TFlatBoutonAssistance*> BoutonsReponses;
  std::vector<TFlatBoutonAssistance*> BoutonsServices;
  std::vector<TFlatBoutonAssistance*> BoutonsFooter;
  // Buttons per row of the answers (7 for exactly seven, else 6).
  int32_t NbReponsesParLigne = 6;

  // The panel shown modally with the provider's actions, freed when closed.
  static void Afficher(IFournisseurActionsAssistance* AFournisseur);

protected:
  // The one-pixel frame round the client area, in the border colour.
  void PaintWindow(TCanvas& ACanvas) override;

private:
  // A picture resource into AImage at its 96 dpi size scaled to the screen,
  // from its double-size drawing above 96 dpi; false when missing.
  static bool ChargerImage(TImageFiche* AImage, const String& ANom);
  // The title centred left of the header picture, the picture a "0" right of
  // the title's text, centred in height.
  void DisposerEntete();

  // The visible actions' buttons, ANbParLigne a row, AHauteur high; the
  // section's height follows its rows.
  template <class T>
  std::vector<TFlatBoutonAssistance*> Remplir(TQLSkinPanel* ASection, const TypeActions<T>& AActions, size_t ADebut,
                                              int32_t ANbParLigne, int32_t AHauteur, TColor AFace,
                                              TQLFlatBoutonImage::TypeFaceStyle AStyle, TypeFlatTextLayout ALayout);

  TypeActions<TActionQuestion> FQuestions;
  TypeActions<TActionReponse> FReponses;
  TypeActions<TActionService> FServices;
  TypeActions<TActionFooter> FFooter;
};

} // namespace Quorlin
