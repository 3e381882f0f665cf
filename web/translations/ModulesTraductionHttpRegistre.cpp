/*
 * Builds the list of common HTTP translation modules, with a new instance of each listed class on
 * every call. Two small templates do the construction: both create the module and return it
 * through the shared interface, and one of them calls SansExport on it first. The wrapper chosen
 * on a class's row is therefore where its export setting is decided. No list is kept here between
 * calls, so a caller that wants to reuse the modules has to hold on to the vector.
 */
#include "web/translations/ModulesTraductionHttp.h"

namespace Quorlin {

namespace detail_modules_traduction_http {

// T is built without arguments and handed over as the interface, so a class listed below needs a
// default construction and must implement IModuleTraductionHttp.
template <class T>
TRef<IModuleTraductionHttp> Exporte() {
  return TRef<IModuleTraductionHttp>(Nouveau<T>());
}

template <class T>
TRef<IModuleTraductionHttp> NonExporte() {
  // SansExport runs on the new module before the interface reference is formed. Its return value
  // is what gets wrapped, so it must return something TRef can be built from.
  return TRef<IModuleTraductionHttp>(Nouveau<T>()->SansExport());
}

} // namespace detail_modules_traduction_http

std::vector<TRef<IModuleTraductionHttp>> CreerModulesTraductionHttpCommuns() {
  using namespace detail_modules_traduction_http;
  // The braces make an initializer list, whose elements are const, so the vector copies each
  // reference rather than moving it and TRef has to stay copyable. The vector keeps the order of
  // the rows.
  return {
      Exporte<TModuleTraductionHttpCP>(),
      Exporte<TModuleTraductionHttpDate>(),
      Exporte<TModuleTraductionHttpValidationMDP>(),
      NonExporte<TModuleTraductionHttpCalendrier>(),
      Exporte<TModuleTraductionHttpNote>(),
      Exporte<TModuleTraductionHttpUtilitaireMAJServeur>(),
      Exporte<TModuleTraductionHttpTextareaMax>(),
      Exporte<TModuleTraductionHttpListe>(),
      Exporte<TModuleTraductionHttpTreeView>(),
      NonExporte<TModuleTraductionHttpObjetFenetre_Espace>(),
      Exporte<TModuleTraductionHttpTraductionsParametresEMailCP>(),
      Exporte<TModuleTraductionHttpObjetFenetre_CreationCompteBEE>(),
      NonExporte<TModuleTraductionHttpFenetre_CreationNotifApp>(),
      Exporte<TModuleTraductionHttpObjetCentraleNotifications>(),
      Exporte<TModuleTraductionHttpAppliMobile>(),
      Exporte<TModuleTraductionHttpDoubleAuthentification>(),
      Exporte<TModuleTraductionHttpEMailsEnvoyes>(),
      NonExporte<TModuleTraductionHttpTypeSexe>(),
      NonExporte<TModuleTraductionHttpTypeArrondi>(),
      Exporte<TModuleTraductionHttpWAI>(),
      Exporte<TModuleTraductionHttpFenetreMoyenneTableauResultats>(),
      NonExporte<TModuleTraductionHttpBtnImage>(),
      Exporte<TModuleTraductionHttpAdresse>(),
      NonExporte<TModuleTraductionHttpAideContextuelle>(),
      NonExporte<TModuleTraductionHttpFenetreMatiere>(),
      NonExporte<TModuleTraductionHttpFenetreUploadFichier>(),
      NonExporte<TModuleTraductionHttpGenreBoiteMessage>(),
      NonExporte<TModuleTraductionHttpMessageBanner>(),
      NonExporte<TModuleTraductionHttpDonneesListe_DevoirPeriode>(),
      NonExporte<TModuleTraductionHttpImgViewer>(),
      NonExporte<TModuleTraductionHttpFenetre_SelecteurCouleur>(),
      Exporte<TModuleTraductionHttpDocumentSignature>(),
      NonExporte<TModuleTraductionHttpUtilitaireAdresseIP>(),
      Exporte<TModuleTraductionHttpFenetreImpression>(),
      Exporte<TModuleTraductionHttpGlossaireSelecFile>(),
      Exporte<TModuleTraductionHttpCasier>(),
      NonExporte<TModuleTraductionHttpUtilitaireDocumentCP>(),
      NonExporte<TModuleTraductionHttpCookieAnnonce>(),
  };
}

} // namespace Quorlin
