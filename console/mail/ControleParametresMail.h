// What the console checks before it sends mail: the user's sending settings
// complete (the settings editor asked for until they are), and each sending
// to addresses outside the maker's own domains confirmed by the user.
#pragma once

#include "mail/smtp/EnvoiCourriersHtml.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(ControleParametresMail, RS_ActualisationJetonsOAuthEchouee,
             u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.")
QL_RESSOURCE(ControleParametresMail, RS_CompleterParametresMessagerie,
             u"Veuillez compléter vos paramètres de connexion au serveur de messagerie.")
QL_RESSOURCE(ControleParametresMail, RS_ConfirmerEnvoiAdresses_S,
             u"Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces adresses : %s")
QL_RESSOURCE(ControleParametresMail, RS_ConfirmationEnvoiHorsEditeur,
             u"Message interne : confirmation d'envoi de courriers électroniques à des adresses hors Quorlin")

// The storage of the extension dictionary's settings made complete (the
// editor opened when they are not, or when the OAuth tokens could not be
// refreshed), then AParametres filled for a sending.  EAbort when the user
// declines.
TypeParametresEmail& ControlerParametresEnvoiMail(TypeParametresEmail& AParametres);

class TUtilitaireMailSMTP {
public:
  // True when the sending may go on: the server sends, or the settings are
  // (or have been made) complete; false when the user gave up editing.
  static bool VerificationParamSMTP();
};

// The maker's own mail domains (a deployment setting, none by default).
const std::vector<String>& DomainesMailEditeur();
void DefinirDomainesMailEditeur(const std::vector<String>& ADomaines);

// Lets each batch with outside recipients go once the user confirmed it.
class TProtectionEnvoiCasParCas : public TProtectionEnvoi {
  QL_CLASSE(TProtectionEnvoiCasParCas, TProtectionEnvoi)
public:
  explicit TProtectionEnvoiCasParCas(const std::vector<String>& ADomaines) : TProtectionEnvoi(ADomaines, false) {}

protected:
  bool ConfirmerEnvoiHorsDomaines(const std::vector<String>& AAdresses) override;
};

// The console's: the maker's domains, each sending confirmed case by case.
class TInstanciateurProtectionEnvoiCasParCas : public TInstanciateurProtectionEnvoi {
  QL_CLASSE(TInstanciateurProtectionEnvoiCasParCas, TInstanciateurProtectionEnvoi)
public:
  explicit TInstanciateurProtectionEnvoiCasParCas(const std::vector<String>& ADomaines = DomainesMailEditeur())
      : TInstanciateurProtectionEnvoi(ADomaines) {}

protected:
  TRef<IProtectionEnvoi> CreerProtection() override;
};

} // namespace Quorlin
