// The controller's base of sent e-mails as the console configures it: where
// its archives go, where the previous year's e-mails are, and the sender
// accounts recovered from an archive of a previous year.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

struct IGUIChoixFichier;
struct IGUIChoixRepertoire;
struct IServiceASConfigBEERoduruzivaVN;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLGroupBox;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(FrameConfigurationBEE, RS_ArchivageComptes, u"Archivage des comptes e-mails")
QL_RESSOURCE(FrameConfigurationBEE, RS_RepertoireDestination, u"Dossier de destination :")
QL_RESSOURCE(FrameConfigurationBEE, RS_EMailsAnneePrecedente, u"E-mails de l'année précédente")
QL_RESSOURCE(FrameConfigurationBEE, RS_EmplacementAnneePrecedente,
             u"Emplacement des e-mails de l'année précédente :")
QL_RESSOURCE(FrameConfigurationBEE, RS_RecupererComptesPrecedents,
             u"Récupérer les comptes e-mails d'une année précédente")
QL_RESSOURCE(FrameConfigurationBEE, RS_HintRecupererComptesPrecedents,
             u"Choisir l'archive (fichier «\u00A0.archbee\u00A0») des e-mails d'une année précédente. Ses comptes "
             u"expéditeurs ne sont récupérés que par le bouton «\u00A0Récupérer\u00A0», après confirmation.")
QL_RESSOURCE(FrameConfigurationBEE, RS_Recuperer, u"Récupérer")
QL_RESSOURCE(FrameConfigurationBEE, RS_HintRecupererArchive,
             u"Récupérer les comptes expéditeurs de l'archive choisie dans la base des e-mails envoyés du contrôleur, "
             u"aussitôt et sans attendre «\u00A0Valider\u00A0».")
QL_RESSOURCE(FrameConfigurationBEE, RS_HintRecupererSansArchive,
             u"Choisissez d'abord l'archive à récupérer par le bouton «\u00A0Parcourir...\u00A0».")
QL_RESSOURCE(FrameConfigurationBEE, RS_ConfirmerRecuperationBaseVide_S,
             u"Récupérer les comptes expéditeurs de l'archive %s dans la base des e-mails envoyés du contrôleur ?")
QL_RESSOURCE(FrameConfigurationBEE, RS_RecuperationFaite, u"Les comptes expéditeurs de l'archive ont été récupérés.")
QL_RESSOURCE(FrameConfigurationBEE, RS_Parcourir, u"Parcourir...")
QL_RESSOURCE(FrameConfigurationBEE, RS_RechercherDossier, u"Rechercher un dossier")
QL_RESSOURCE(FrameConfigurationBEE, RS_RechercherFichier, u"Rechercher un fichier")
QL_RESSOURCE(FrameConfigurationBEE, RS_FiltreArchive, u"archive")
QL_RESSOURCE(FrameConfigurationBEE, RS_ConfirmerRecuperation,
             u"Votre base des e-mails envoyés n'est pas vide. En récupérant les comptes expéditeurs, vous ne pourrez "
             u"plus consulter les e-mails déjà envoyés\r\nSouhaitez-vous continuer ?")

class TFrameConfigurationBEE : public TQLSkinFrame {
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
  // Fills the archive's field only; the recovery is btnRecupererComptesPrecedentsClick's.
  void btnParcourirComptesPrecedentsClick();
  // Asks, then recovers the sender accounts of the archive in the field.
  void btnRecupererComptesPrecedentsClick();

  TQLGroupBox* grpArchivage = nullptr;
  TQLLabel* lblEmplacement = nullptr;
  TQLEdit* EditEmplacement = nullptr;
  TQLFlatBoutonImage* btnParcourir = nullptr;
  TQLGroupBox* grpPrecedent = nullptr;
  TQLLabel* lblEmplacementMonoPrec = nullptr;
  TQLEdit* EditEmplacementMonoPrec = nullptr;
  TQLFlatBoutonImage* btnParcourirMonoPrec = nullptr;
  TQLSkinPanel* PanelComptesPrecedents = nullptr;
  TQLLabel* lblComptesPrecedents = nullptr;
  TQLEdit* EditArchiveComptesPrecedents = nullptr;
  TQLFlatBoutonImage* btnParcourirComptesPrecedents = nullptr;
  TQLFlatBoutonImage* btnRecupererComptesPrecedents = nullptr;

private:
  void ChoisirDossier(TQLEdit* AEdit);
  void MettreAJourRecuperation();

  TRef<IServiceASConfigBEERoduruzivaVN> FService;
  TRef<IGUIChoixRepertoire> FChoixRepertoire;
  TRef<IGUIChoixFichier> FChoixFichier;
};

} // namespace Quorlin
