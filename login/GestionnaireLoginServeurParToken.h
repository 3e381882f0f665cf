// Login by token: the administration console and the clients that log in
// again bring their own login data, have it sealed, then log in; the
// complete loggers of this manager check the token the login carries.
#pragma once

#include "login/GestionnaireLoginServeur.h"

namespace Quorlin {

struct IGestionnaireLoginServeurParTokenRoduruzivaVN : IGestionnaireLoginServeur {
  QL_INTERFACE(IGestionnaireLoginServeurParTokenRoduruzivaVN, IGestionnaireLoginServeur,
               "{22B44D1A-25A0-4C95-BDA2-BBD37B42E18E}")
  // AInutilise is not read.
  virtual TypeResultatReponseLogin LoguerParToken(const String& ANomCanal, const TGUID& AIdPasserelle,
                                                  const TGUID& AIdInterlocuteurSource, IInterlocuteur* AInterlocuteur,
                                                  uint8_t AInutilise, TypeStatutConnexion AStatutDemande,
                                                  TypeDemandeJeton ADemanderJeton, uint8_t AGenreUtilisateur,
                                                  uint32_t AIdentUtilisateur, TypeMotDePasseOffusque& ATokenReconnexion,
                                                  TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult,
                                                  TypeJetonLogin& AJetonLogin,
                                                  TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) = 0;
};

class TGestionnaireLoginServeurParTokenRoduruzivaVN
    : public TGestionnaireLoginServeurProtocole<IGestionnaireLoginServeurParTokenRoduruzivaVN> {
  QL_CLASSE(TGestionnaireLoginServeurParTokenRoduruzivaVN, TGestionnaireLoginServeur)
public:
  TGestionnaireLoginServeurParTokenRoduruzivaVN(IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                                                IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                                IGestionEvenementsLogin* AGestionEvenementsLogin,
                                                ICustomJournal* AJournal,
                                                IGestionSessionsUtilisateurs* AGestionSessions);

  TypeResultatReponseLogin LoguerParToken(const String& ANomCanal, const TGUID& AIdPasserelle,
                                          const TGUID& AIdInterlocuteurSource, IInterlocuteur* AInterlocuteur,
                                          uint8_t AInutilise, TypeStatutConnexion AStatutDemande,
                                          TypeDemandeJeton ADemanderJeton, uint8_t AGenreUtilisateur,
                                          uint32_t AIdentUtilisateur, TypeMotDePasseOffusque& ATokenReconnexion,
                                          TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult,
                                          TypeJetonLogin& AJetonLogin,
                                          TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override;
};

} // namespace Quorlin
