// The texts every page of the browser console shares: buttons, units,
// connection and request messages, dates, and the texts of the shared widgets
// and windows, each added only when the page loads the script that shows it.
#pragma once

#include "web/translations/TraductionsHttp.h"

namespace Quorlin {

class TBlocTraductionHttpCommunes : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttpCommunes, TBlocTraductionHttp)
public:
  // ANomApplication replaces the "%s" of the texts that name the product.
  explicit TBlocTraductionHttpCommunes(const String& ANomApplication) : FNomApplication(ANomApplication) {}
  void ConstruireTraductions() override;

private:
  void TraductionsPrincipal();
  void TraductionsMentionsLegales();
  void TraductionsEnregistrementAudio();
  void TraductionsAjoutImagesMultiple();
  void TraductionsActionContextuelle();
  void TraductionsListeClouds();
  void TraductionsVisiosCours();
  void TraductionsSignatureNumerique();
  void TraductionsParametresUtilisateur();
  void TraductionsGrilleCalendrier();
  void TraductionsGenerationPDF();
  void TraductionsDate();
  void TraductionsDates();
  void TraductionsFenetreDate();
  void TraductionsPageNotes();
  void TraductionsInfoSondage();
  void TraductionsTAFEtContenu();
  void TraductionsRecupIdMDP();

  String FNomApplication;
};

// The security page's commands.
class TBlocTraductionHttpAdminSecurite : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttpAdminSecurite, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

} // namespace Quorlin
