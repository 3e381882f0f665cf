// The one-byte result of every identification and login answer, and whether
// a reconnection token is asked for.  The ordinals cross processes.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

// 7, 8, 9 and 12 are reserved and hold placeholder names.
QL_ENUMERATION(TypeResultatReponseLogin, RRL_LoginOk, RRL_LoginInconnu, RRL_MotDePasseIncorrect,
               RRL_DroitsInsuffisants, RRL_GroupeInconnu, RRL_DemandeIncompatibleAvecGroupe, RRL_LimiteAtteinte,
               RRL_Reserve7, RRL_Reserve8, RRL_Reserve9, RRL_ConnexionRefusee, RRL_GenreClientNonAutorise,
               RRL_Reserve12, RRL_ErreurCas, RRL_UtilisateurNonRapproche, RRL_TokenAuthExpire, RRL_ClientEnAvance,
               RRL_AnnulationUtilisateur, RRL_UtilisateurDesactive)
static_assert(static_cast<int>(TypeResultatReponseLogin::RRL_ConnexionRefusee) == 10 &&
              static_cast<int>(TypeResultatReponseLogin::RRL_UtilisateurDesactive) == 18);

QL_ENUMERATION(TypeDemandeJeton, DJ_Oui, DJ_Non, DJ_Forcee)

QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_LoginOk, u"Ok")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_LoginInconnu, u"Login inconnu")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_MotDePasseIncorrect, u"Mot de passe incorrect")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_DroitsInsuffisants, u"Droits insuffisants")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_GroupeInconnu, u"Groupe inconnu")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_DemandeIncompatibleAvecGroupe,
             u"Demande incompatible avec le groupe de l'utilisateur")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_LimiteAtteinte, u"Limite maximum de connexion atteinte")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_ConnexionRefusee, u"Connexion refusée")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_GenreClientNonAutorise, u"Genre Client non autorisé")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_ErreurCas, u"Erreur Cas")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_UtilisateurNonRapproche, u"Utilisateur inconnu d'une année antérieure")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_TokenAuthExpire, u"Le token authentification est expiré")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_UtilisateurDesactive, u"Utilisateur désactivé")

// "???" for an ordinal without a text (reserved, unknown, or one of the two
// results that have none).
String LibelleResultatReponseLogin(TypeResultatReponseLogin AResultat);
String LibelleDemandeJeton(TypeDemandeJeton ADemande);

} // namespace Quorlin
