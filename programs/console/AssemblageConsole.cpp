#include "programs/console/AssemblageConsole.h"

#include "console/core/FichePrincipaleAdminServeur.h"
#include "console/core/QLControleCollectionAffichage.h"
#include "console/delegation/FrameASDelegationAuthentification.h"
#include "console/mail/ActionsConfigurationMail.h"
#include "console/mail/FicheConfigOAuthSmtp.h"
#include "console/mail/FicheParametresInternet.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/settings/JournalDesEvenements.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/support/FicheCourrierAssistance.h"
#include "console/support/FrameConfigMaj.h"
#include "console/support/QLFicParametrageQuorlin.h"
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"

namespace Quorlin {

std::vector<std::pair<std::string, bool>> CrochetsConsole() {
#define QL_CROCHET(NOM) {#NOM, bool(NOM)}
  return {
      QL_CROCHET(TFormePrincipaleAdminServeur::OuvrirOptionsDynamiquesConsole),
      QL_CROCHET(TUTabTimer::PositionCurseur),
      QL_CROCHET(TUTabTimer::ApplicationActive),
      QL_CROCHET(TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin),
      QL_CROCHET(TFrameASDelegationAuthentification::ImporterCertificatsEleve),
      QL_CROCHET(TAction_ConfigurationBEE::AssurerAccesAdministration),
      QL_CROCHET(TAction_ConfigurationBEE::CreerChoixRepertoire),
      QL_CROCHET(TAction_ConfigurationBEE::CreerChoixFichier),
      QL_CROCHET(TAction_ConfigurationBEE::MajEtCtrlEnfoncees),
      QL_CROCHET(TFicheConfigOAuthSmtp::MajEtCtrlEnfoncees),
      QL_CROCHET(TFicheParametresInternet::ActualiserJetonsOAuth),
      QL_CROCHET(TFicheParametresInternet::AfficherJournalEnvoi),
      QL_CROCHET(TFicheParametresInternet::MajEtCtrlSeulesEnfoncees),
      QL_CROCHET(MajEtCtrlSeulesEnfoncees),
      QL_CROCHET(TGestionServeurAdministreRoduruzivaVN::InstanciateurPageMiseAJour),
      QL_CROCHET(TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs),
      QL_CROCHET(TFrameJournalDesEvenements::EnvoyerJournalAssistance),
      QL_CROCHET(AfficherChoixADistance),
      QL_CROCHET(TFicheEnvoiCourrierAssistance::MajEtCtrlEnfoncees),
      QL_CROCHET(TFicheEnvoiCourrierAssistance::MontrerChangementAdresse),
      QL_CROCHET(TFrameConfigMaj::MajEtCtrlSeulesEnfoncees),
      QL_CROCHET(TFrameConfigMaj::EtatServiceMaj),
      QL_CROCHET(TFrameConfigMaj::DemarrerServiceMaj),
      QL_CROCHET(TFrameConfigMaj::AfficherJournal),
      QL_CROCHET(TQLFicheParametrageQuorlin::AfficherModal),
      QL_CROCHET(TQLFicheParametrageQuorlin::AfficherNonModal),
      QL_CROCHET(TContenuAffUtilisateur::ReinitialiserCodePIN),
      QL_CROCHET(TContenuAffUtilisateur::RemettreMotsDePasse),
      QL_CROCHET(TContenuAffUtilisateur::VerifierMotDePasse),
      QL_CROCHET(TContenuAffUtilisateur::SaisirMotDePasse),
  };
#undef QL_CROCHET
}

} // namespace Quorlin
