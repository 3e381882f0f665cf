#include "login/administration/AuxSWGestionCASWsFed.h"

namespace Quorlin {

String UrlPubliqueParametresDelegation(IGestionDelegationDAuthentification* AGestion,
                                       TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) {
  TRef<IParametresDelegationAuthentification> parametres = AGestion->GetParametresParId(AProtocole, AIdParametres);
  if (parametres)
    if (TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(parametres))
      return url->GetUrlDeService();
  return AGestion->GetUrlPubliqueModele(AProtocole);
}

// ---------------------------------------------------------------------------

TAuxSWGestionCASRoduruzivaVN::TAuxSWGestionCASRoduruzivaVN(IGestionDelegationDAuthentification* AGestionDelegation)
    : GestionDelegation(AGestionDelegation) {}

TypeParamAuthCas TAuxSWGestionCASRoduruzivaVN::GetModeleConfigCAS(const TGUID&, uint32_t) {
  TypeParamAuthCas vierge;
  vierge.DirectToutLeTemps = false;
  vierge.ConfigStandard = false;
  for (String& nom : vierge.NomsAttributs) nom.clear();
  for (std::vector<String>& filtre : vierge.FiltresCategories) filtre.clear();
  vierge.ErreursAEnvoyer = TypeListeErreursAuthentification();
  return vierge;
}

String TAuxSWGestionCASRoduruzivaVN::GetUrlPublique(const TGUID& AIdParametres) {
  return UrlPubliqueParametresDelegation(GestionDelegation.Get(), TypeDelegationAuthentification::daCAS, AIdParametres);
}

// ---------------------------------------------------------------------------

TAuxSWGestionWsFedRoduruzivaVN::TAuxSWGestionWsFedRoduruzivaVN(
    IGestionDelegationDAuthentification* AGestionDelegation)
    : GestionDelegation(AGestionDelegation) {}

String TAuxSWGestionWsFedRoduruzivaVN::GetUrlPublique(const TGUID& AIdParametres) {
  return UrlPubliqueParametresDelegation(GestionDelegation.Get(), TypeDelegationAuthentification::daWsFed,
                                         AIdParametres);
}

TArrayOfCorrespProfilsUtilisateurGroupes TAuxSWGestionWsFedRoduruzivaVN::GetCorrespondancesProfilsGroupes(
    const TypeParamAuthWsFed& AParamAuthWsFed) {
  // The WS-Federation groups only tell the staff apart; the other profiles
  // come from elsewhere.
  TArrayOfCorrespProfilsUtilisateurGroupes resultat;
  for (TypeProfilUtilisateurCas profil :
       {TypeProfilUtilisateurCas::pucPersonnelsAdministratifs, TypeProfilUtilisateurCas::pucPersonnelsTechniques}) {
    const String groupes = JoindreValeursWsFed(AParamAuthWsFed.FiltresGroupes[static_cast<size_t>(profil)]);
    if (groupes.empty()) continue;
    resultat.push_back({static_cast<TypeProfilUtilisateurSvcW>(profil), groupes});
  }
  return resultat;
}

} // namespace Quorlin
