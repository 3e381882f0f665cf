#include "login/GestionnaireLoginServeurParToken.h"

namespace Quorlin {

TGestionnaireLoginServeurParTokenRoduruzivaVN::TGestionnaireLoginServeurParTokenRoduruzivaVN(
    IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
    IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
    IGestionSessionsUtilisateurs* AGestionSessions)
    : TGestionnaireLoginServeurProtocole(TypeProtocoleLogin::PL_QuorlinJetonSAV, AGestionCallbacksPasserelles, AGestionBaseUtilisateurs,
                  AGestionEvenementsLogin, AJournal, AGestionSessions) {}

TypeResultatReponseLogin TGestionnaireLoginServeurParTokenRoduruzivaVN::LoguerParToken(
    const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteurSource,
    IInterlocuteur* AInterlocuteur, uint8_t, TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, TypeMotDePasseOffusque& ATokenReconnexion,
    TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonLogin,
    TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) {
  AStatutObtenu = TypeStatutConnexion::NonAutorise;
  ARetrogradeEnConsult = false;
  return Loguer(ANomCanal, AIdPasserelle, AIdInterlocuteurSource, AInterlocuteur, TypeGenreApplicationQuorlin::GAQ_Client,
                TypeProduitQuorlin::PQL_VN, TypeGenreClientMetier::GCM_ORVIK, TypeModeDeLogin::ML_ModeAdministratif,
                TypeMethodeDeLogin::ML_Standard, AGenreUtilisateur, AIdentUtilisateur, AIdentUtilisateur, 0,
                AStatutDemande, ADemanderJeton, TGUID(), TypeMotDePasseOffusque::Create(u""), {},
                TypeMotDePasseOffusque::Create(u""), ATokenReconnexion, AStatutObtenu, ARetrogradeEnConsult,
                AJetonLogin, AInfosIHMSecurisationCompte);
}

} // namespace Quorlin
