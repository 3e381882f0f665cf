/*
 * Tests the HTTP client configuration behind a wait window and, when no https address answered,
 * gives the user one chance to change it before a second test. TesterAccesInternet drives the
 * sequence: AccesHttpsReussi judges the first run, an HTML box then reports through a flag whether
 * its link was clicked, and TestsAvecEchec judges the second run. Both runs and the configuration
 * dialog work on the same sessions object. An Exception raised anywhere in the sequence ends in
 * one error message and the answer false.
 */
#include "console/settings/TesterAccesInternet.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/FinDePortee.h"
#include "foundation/LigneDeCommande.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "security/SessionsClientsHttp.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLMessages.h"
#include "ui/html/QLHTMLViewer.h"

namespace Quorlin {

namespace {

class TQLInformationProblemeInternet : public TQLInformation {
  QL_CLASSE(TQLInformationProblemeInternet, TQLInformation)
public:
  using TQLInformation::TQLInformation;
  // Set by the link handler before it closes the box. The result of Executer is not read, so this
  // flag alone tells a link click from any other way of closing.
  bool LienClique = false;
};

TypeTabResultatsTestsConfigClientsHttp TesterAvecPatience(ISessionsClientsHttp* ASessions, IAttente* AAttente) {
  TRef<IProgression> patience = CreerFenetrePatience({TQLPatienceOption::QLPOInfinie},
                                                     Res(RS_VerificationConnexionInternet));
  patience->Demarrer();
  // Stops the wait window on a normal return and when TesterConfig raises. Declared after
  // patience, it runs before that reference is released.
  TFinDePortee arreter([&] { patience->Arreter(); });
  return ASessions->TesterConfig(AAttente);
}

String NomFichierProgramme() {
  const String chemin = TLigneDeCommande::ParamStr(0);
  const size_t barre = chemin.rfind(u'/');
  // "/opt/app/console" gives "console"; a path without a slash is returned whole.
  return barre == String::npos ? chemin : chemin.substr(barre + 1);
}

} // namespace

// Plain http addresses are ignored, and an empty table answers false.
bool AccesHttpsReussi(const TypeTabResultatsTestsConfigClientsHttp& AResultats) {
  for (const TypeResultatTestConfigClientsHttp& r : AResultats)
    if (StartsText(u"https://", r.UrlTest) &&
        (r.Etat == TypeEtatTestConfigClientsHttp::etcErreurServeur || r.Etat == TypeEtatTestConfigClientsHttp::etcSucces))
      return true;
  return false;
}

// Stricter than the first check: one failed address among several successes is enough. A server
// error is not a failure here, and an empty table has none.
bool TestsAvecEchec(const TypeTabResultatsTestsConfigClientsHttp& AResultats) {
  for (const TypeResultatTestConfigClientsHttp& r : AResultats)
    if (r.Etat == TypeEtatTestConfigClientsHttp::etcErreurComm ||
        r.Etat == TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire)
      return true;
  return false;
}

bool TesterAccesInternet(ISessionsClientsHttp* ASessions, IAttente* AAttente) {
  try {
    TCustomForm* parente = GetFicheParentePourDialogue(nullptr);
    if (AccesHttpsReussi(TesterAvecPatience(ASessions, AAttente))) return true;

    auto* viewer = Nouveau<TQLHTMLViewer>(nullptr);
    TQLInformationProblemeInternet* boite = nullptr;
    // Captures both pointers by reference, so the box is freed only once it exists, and before the
    // viewer it was given. The box therefore outlives the configuration dialog and the second
    // test.
    TFinDePortee liberer([&] {
      if (boite) boite->Free();
      viewer->Free();
    });
    viewer->SetDimensionsMax(550, 400);
    boite = Nouveau<TQLInformationProblemeInternet>(GetFicheParentePourDialogue(nullptr), viewer);
    String nom;
    TRef<IInformationApplication> information;
    // Without a registered extension the name stays empty and the text is still shown.
    if (TSingletonDictionnaireExtensions::TryGetExtension(information)) nom = information->GetNomProduit();
    viewer->AfficherHTML(Format(Res(RS_ProblemeInternet_SS), {nom, NomFichierProgramme()}));
    // Every link opens the configuration dialog: the viewer follows none.
    viewer->OnBeforeBrowse = [boite](TQLCustomHTMLViewer*, THtmlContent*, bool& ASuivre) {
      boite->LienClique = true;
      boite->SetModalResult(mrOk);
      ASuivre = false;
    };
    boite->SetEnAttente(false);
    boite->AjusterTaille(false);
    boite->Executer(true);
    if (!boite->LienClique) return false;
    TRef<ISessionsClientsHttpAppGraphique> graphique = Supports<ISessionsClientsHttpAppGraphique>(ASessions);
    if (!graphique) throw Exception(u"Interface non supportée");
    graphique->AfficherConfigClientsHttp(parente, AAttente, true);
    return !TestsAvecEchec(TesterAvecPatience(ASessions, AAttente));
  } catch (const Exception& E) {
    AfficherMessageSimple(false, E.Message(), String(), KGenreMessageErreur, KBoutonOk, nullptr, false, true, 0, 0);
    return false;
  }
}

} // namespace Quorlin
