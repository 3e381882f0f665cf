// The controller's part of its browser console's translation script: the root
// block built for every script, and the blocks of its pages of delegated
// authentication (CAS, SAML, WS-Federation) and of the ENT integration.
#pragma once

#include "web/translations/TraductionsHttp.h"

namespace Quorlin {

class TGestionnaireTraductionRoduruziva : public TBlocTraductionRacineHttp {
  QL_CLASSE(TGestionnaireTraductionRoduruziva, TBlocTraductionRacineHttp)
public:
  using TBlocTraductionRacineHttp::TBlocTraductionRacineHttp;
  void ConstruireTraductions() override;
  void CreerModules() override;

private:
  void AjouterTraductionsDelegation();
  void AjouterTraductionsCAS();
  // The product name with the kind of application ("Contrôleur Varnelle").
  String NomCompletApplication();
};

class TBlocTraductionHttp_DelegationAuthentification : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_DelegationAuthentification, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

class TBlocTraductionIntegrationENT : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionIntegrationENT, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

class TBlocTraductionHttp_AdminSamlVN : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_AdminSamlVN, TBlocTraductionHttp)
public:
  explicit TBlocTraductionHttp_AdminSamlVN(const String& ANomApplication) : FNomApplication(ANomApplication) {}
  void ConstruireTraductions() override;

private:
  String FNomApplication;
};

class TBlocTraductionHttp_AdminWsFedVN : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_AdminWsFedVN, TBlocTraductionHttp)
public:
  explicit TBlocTraductionHttp_AdminWsFedVN(const String& ANomApplication) : FNomApplication(ANomApplication) {}
  void ConstruireTraductions() override;

private:
  String FNomApplication;
};

class TBlocTraductionHttp_AdminServeurSaml : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_AdminServeurSaml, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

class TBlocTraductionHttp_AdminServeurWsFed : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_AdminServeurWsFed, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

} // namespace Quorlin
