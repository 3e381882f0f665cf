#include "sessions/login/Type_ResultatReponseLogin.h"

namespace Quorlin {

String LibelleResultatReponseLogin(TypeResultatReponseLogin AResultat) {
  using R = TypeResultatReponseLogin;
  switch (AResultat) {
    case R::RRL_LoginOk: return Res(RS_RRL_LoginOk);
    case R::RRL_LoginInconnu: return Res(RS_RRL_LoginInconnu);
    case R::RRL_MotDePasseIncorrect: return Res(RS_RRL_MotDePasseIncorrect);
    case R::RRL_DroitsInsuffisants: return Res(RS_RRL_DroitsInsuffisants);
    case R::RRL_GroupeInconnu: return Res(RS_RRL_GroupeInconnu);
    case R::RRL_DemandeIncompatibleAvecGroupe: return Res(RS_RRL_DemandeIncompatibleAvecGroupe);
    case R::RRL_LimiteAtteinte: return Res(RS_RRL_LimiteAtteinte);
    case R::RRL_ConnexionRefusee: return Res(RS_RRL_ConnexionRefusee);
    case R::RRL_GenreClientNonAutorise: return Res(RS_RRL_GenreClientNonAutorise);
    case R::RRL_ErreurCas: return Res(RS_RRL_ErreurCas);
    case R::RRL_UtilisateurNonRapproche: return Res(RS_RRL_UtilisateurNonRapproche);
    case R::RRL_TokenAuthExpire: return Res(RS_RRL_TokenAuthExpire);
    case R::RRL_UtilisateurDesactive: return Res(RS_RRL_UtilisateurDesactive);
    default: break;
  }
  return u"???";
}

String LibelleDemandeJeton(TypeDemandeJeton ADemande) {
  switch (ADemande) {
    case TypeDemandeJeton::DJ_Oui: return u"Oui";
    case TypeDemandeJeton::DJ_Non: return u"Non";
    case TypeDemandeJeton::DJ_Forcee: return u"Forcée";
  }
  return u"???";
}

} // namespace Quorlin
