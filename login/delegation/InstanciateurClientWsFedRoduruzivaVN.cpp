#include "login/delegation/InstanciateurClientWsFedRoduruzivaVN.h"

namespace Quorlin {

TRef<TClientAuthentification> TInstanciateurClientWsFedRoduruzivaVN::CreerClient(
    IParametresDelegationAuthentification* AParametres, ICustomJournal* AJournal) {
  TRef<IParametresDelegationAuthentificationWsFed> parametres =
      Supports<IParametresDelegationAuthentificationWsFed>(AParametres);
  if (!parametres) throw EIntfCastError(u"IParametresDelegationAuthentificationWsFed");
  TRef<ICertificat> certificat;
  if (TRef<IDecorationParametresAvecCertificat> decoration = Supports<IDecorationParametresAvecCertificat>(AParametres))
    certificat = decoration->GetCertificat();
  if (!certificat) throw Exception(Res(RS_CertificatObligatoireClientWsFed));
  return TRef<TClientAuthentification>(Nouveau<TClientWsFed>(parametres->GetParamAuthWsFed(), certificat.Get(),
                                                             parametres->GetStatutContactServeur(), AJournal));
}

} // namespace Quorlin
