// The controller's base of sent e-mails as the console configures it: where
// its archives go, where the previous year's e-mails are, and the sender
// accounts recovered from an archive of a previous year.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

// Forward declarations are enough here, since the class holds the interfaces through TRef and the
// controls as plain pointers; whoever includes this header does not pull in the control headers.
struct IGUIChoixFichier;
struct IGUIChoixRepertoire;
struct IServiceASConfigBEERoduruzivaVN;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLGroupBox;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(FrameConfigurationBEE, RS_ArchivageComptes, u"Archivage des comptes e-mails")
QL_RESSOURCE(FrameConfigurationBEE, RS_RepertoireDestination, u"Répertoire de destination :")
QL_RESSOURCE(FrameConfigurationBEE, RS_EMailsAnneePrecedente, u"E-mails de l'année précédente")
QL_RESSOURCE(FrameConfigurationBEE, RS_EmplacementAnneePrecedente,
             u"Emplacement de mes e-mails de l'année précédente :")
QL_RESSOURCE(FrameConfigurationBEE, RS_RecupererComptesPrecedents,
             u"Récupérer les comptes e-mails d'une année précédente")
QL_RESSOURCE(FrameConfigurationBEE, RS_HintRecupererComptesPrecedents,
             u"Choisir l'archive (fichier «\u00A0.archbee\u00A0») des e-mails d'une année précédente : ses comptes "
             u"expéditeurs sont aussitôt récupérés dans la base des e-mails envoyés du contrôleur, sans attendre "
             u"«\u00A0Valider\u00A0».")
QL_RESSOURCE(FrameConfigurationBEE, RS_RecuperationFaite, u"Les comptes expéditeurs de l'archive ont été récupérés.")
QL_RESSOURCE(FrameConfigurationBEE, RS_Parcourir, u"Parcourir...")
QL_RESSOURCE(FrameConfigurationBEE, RS_RechercherDossier, u"Rechercher un dossier")
QL_RESSOURCE(FrameConfigurationBEE, RS_RechercherFichier, u"Rechercher un fichier")
QL_RESSOURCE(FrameConfigurationBEE, RS_FiltreArchive, u"archive")
QL_RESSOURCE(FrameConfigurationBEE, RS_ConfirmerRecuperation,
             u"Votre base des e-mails envoyés n'est pas vide. En récupérant les comptes expéditeurs, vous ne pourrez "
             u"plus consulter les e-mails déjà envoyés\r\nSouhaitez-vous continuer ?")

class TFrameConfigurationBEE : public TQLSkinFrame {
  // The macro repeats the class and its direct base, so a rename or a new base class has to be
  // carried here too.
  QL_CLASSE(TFrameConfigurationBEE, TQLSkinFrame)
public:
  // AToujoursRecuperation: the recovery offered even over a base that
  // holds e-mails (Shift and Ctrl held when the dialog opens).
  TFrameConfigurationBEE(TComponent* AOwner, IServiceASConfigBEERoduruzivaVN* AService,
                         IGUIChoixRepertoire* AChoixRepertoire, IGUIChoixFichier* AChoixFichier,
                         bool AToujoursRecuperation);
  ~TFrameConfigurationBEE() override;

  void btnParcourirClick();
  void btnParcourirMonoPrecClick();
  void btnParcourirComptesPrecedentsClick();

  // Null until each control is made, so code that runs during construction can test for them.
  TQLGroupBox* grpArchivage = nullptr;
  TQLLabel* lblEmplacement = nullptr;
  TQLEdit* EditEmplacement = nullptr;
  TQLFlatBoutonImage* btnParcourir = nullptr;
  TQLGroupBox* grpPrecedent = nullptr;
  TQLLabel* lblEmplacementMonoPrec = nullptr;
  TQLEdit* EditEmplacementMonoPrec = nullptr;
  TQLFlatBoutonImage* btnParcourirMonoPrec = nullptr;
  // Unlike the two groups above, this one has no edit: by its hint, the chosen archive is used at
  // once, not kept as a setting.
  TQLSkinPanel* PanelComptesPrecedents = nullptr;
  TQLLabel* lblComptesPrecedents = nullptr;
  TQLFlatBoutonImage* btnParcourirComptesPrecedents = nullptr;

private:
  // Takes the edit as a parameter, so choosing a folder is not tied to one of the two location
  // edits.
  void ChoisirDossier(TQLEdit* AEdit);

  // The constructor's three interfaces are held for the frame's life. No field keeps
  // AToujoursRecuperation, so its effect has to be settled during construction.
  TRef<IServiceASConfigBEERoduruzivaVN> FService;
  TRef<IGUIChoixRepertoire> FChoixRepertoire;
  TRef<IGUIChoixFichier> FChoixFichier;
};

} // namespace Quorlin
