#include "console/mail/FrameConfigurationBEE.h"

#include "application/MessageSimple.h"
#include "console/mail/PlacementControles.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

// The text-only face of the browse buttons.
TQLFlatBoutonImage* BoutonParcourir(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft,
                                    int32_t ATop) {
  auto* b = PlacerControle<TQLFlatBoutonImage>(AOwner, AParent, ANom, ALeft, ATop, 90, 23);
  const TRect place = b->BoundsRect();
  // No picture: without this the face draws the stand-in of a picture its
  // resources lack beside the caption.
  b->SetSansImage();
  b->SetCaption(Res(RS_Parcourir));
  b->SetBoundsRect(place);
  return b;
}

// A folder's path shown to its end, its own folder, when it is longer
// than the field, the whole of it in the field's hint.
void AfficherChemin(TQLEdit* AEdit, const String& AChemin) {
  AEdit->SetText(AChemin);
  // The cursor is the field's own: it exists once the field is made.
  AEdit->HandleNeeded();
  AEdit->SetSelStart(int32_t(AChemin.size()));
  AEdit->SetHint(AChemin);
  AEdit->SetShowHint(!AChemin.empty());
}

} // namespace

TFrameConfigurationBEE::TFrameConfigurationBEE(TComponent* AOwner, IServiceASConfigBEERoduruzivaVN* AService,
                                               IGUIChoixRepertoire* AChoixRepertoire, IGUIChoixFichier* AChoixFichier,
                                               bool AToujoursRecuperation)
    : TQLSkinFrame(AOwner), FService(AService), FChoixRepertoire(AChoixRepertoire), FChoixFichier(AChoixFichier) {
  SetName(u"FrameConfigurationBEE");
  SetBounds(0, 0, ValeurAuDPI(580), ValeurAuDPI(200));
  grpArchivage = PlacerControle<TQLGroupBox>(this, this, u"grpArchivage", 8, 4, 564, 66);
  grpArchivage->SetCaption(Res(RS_ArchivageComptes));
  lblEmplacement = PlacerControle<TQLLabel>(this, grpArchivage, u"lblEmplacement", 10, 18, 540, 16);
  lblEmplacement->SetCaption(Res(RS_RepertoireDestination));
  EditEmplacement = PlacerControle<TQLEdit>(this, grpArchivage, u"EditEmplacement", 10, 36, 444, 21);
  EditEmplacement->SetReadOnly(true);
  btnParcourir = BoutonParcourir(this, grpArchivage, u"btnParcourir", 460, 35);
  btnParcourir->OnClick = [this](TObjet*) { btnParcourirClick(); };

  grpPrecedent = PlacerControle<TQLGroupBox>(this, this, u"grpPrecedent", 8, 74, 564, 120);
  grpPrecedent->SetCaption(Res(RS_EMailsAnneePrecedente));
  lblEmplacementMonoPrec = PlacerControle<TQLLabel>(this, grpPrecedent, u"lblEmplacementMonoPrec", 10, 18, 540, 16);
  lblEmplacementMonoPrec->SetCaption(Res(RS_EmplacementAnneePrecedente));
  EditEmplacementMonoPrec = PlacerControle<TQLEdit>(this, grpPrecedent, u"EditEmplacementMonoPrec", 10, 36, 444, 21);
  btnParcourirMonoPrec = BoutonParcourir(this, grpPrecedent, u"btnParcourirMonoPrec", 460, 35);
  btnParcourirMonoPrec->OnClick = [this](TObjet*) { btnParcourirMonoPrecClick(); };
  PanelComptesPrecedents = PlacerControle<TQLSkinPanel>(this, grpPrecedent, u"PanelComptesPrecedents", 10, 66, 544, 44);
  lblComptesPrecedents = PlacerControle<TQLLabel>(this, PanelComptesPrecedents, u"lblComptesPrecedents", 0, 4, 440, 16);
  lblComptesPrecedents->SetCaption(Res(RS_RecupererComptesPrecedents));
  btnParcourirComptesPrecedents = BoutonParcourir(this, PanelComptesPrecedents, u"btnParcourirComptesPrecedents", 450, 0);
  btnParcourirComptesPrecedents->OnClick = [this](TObjet*) { btnParcourirComptesPrecedentsClick(); };
  // Its caption says only that a file is chosen: what follows, its hint.
  btnParcourirComptesPrecedents->SetHint(Res(RS_HintRecupererComptesPrecedents));
  btnParcourirComptesPrecedents->SetShowHint(true);

  AfficherChemin(EditEmplacement, FService->GetEmplacementArchivesBEE());
  AfficherChemin(EditEmplacementMonoPrec, FService->GetEmplacementMonofichierPrecedent());
  PanelComptesPrecedents->SetVisible(AToujoursRecuperation || FService->LaBEEEstVide());
}

TFrameConfigurationBEE::~TFrameConfigurationBEE() = default;

void TFrameConfigurationBEE::ChoisirDossier(TQLEdit* AEdit) {
  if (!FChoixRepertoire) return;
  // An empty field starts where the controller keeps its archives, among
  // its data, rather than at the top of its disk.
  String dossier = AEdit->Text().empty() ? EditEmplacement->Text() : AEdit->Text();
  if (FChoixRepertoire->ChoisirRepertoire(dossier, 0, Res(RS_RechercherDossier), String())) AfficherChemin(AEdit, dossier);
}

void TFrameConfigurationBEE::btnParcourirClick() { ChoisirDossier(EditEmplacement); }

void TFrameConfigurationBEE::btnParcourirMonoPrecClick() { ChoisirDossier(EditEmplacementMonoPrec); }

void TFrameConfigurationBEE::btnParcourirComptesPrecedentsClick() {
  if (!FChoixFichier) return;
  TypeDefinitionsFiltre filtres;
  filtres.FDefinitions.push_back(TypeDefinitionFiltre::Create(Res(RS_FiltreArchive), u".archbee", String()));
  filtres.FAvecFiltreTous = false;
  String fichier;
  // Looked for where the controller keeps its archives.
  if (!FChoixFichier->ChoisirFichierAOuvrir(fichier, 0, Res(RS_RechercherFichier), String(), EditEmplacement->Text(),
                                            u"archbee", filtres))
    return;
  // Recovering over sent e-mails makes them unreadable: asked first.
  if (!FService->LaBEEEstVide() && PoserQuestionOuiNon(Res(RS_ConfirmerRecuperation)) != KReponseOui) return;
  FService->InitialiserBEE(fichier);
  AfficherMessageInformation(Res(RS_RecuperationFaite));
}

} // namespace Quorlin
