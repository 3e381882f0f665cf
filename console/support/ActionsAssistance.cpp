#include "console/support/ActionsAssistance.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "common/foundation/UtilitairesHote.h"
#include "console/support/FicheCourrierAssistance.h"
#include "console/support/InfosQuorlin.h"
#include "console/support/ServiceAccesSiteClient.h"
#include "foundation/EncodageUrl.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

void TActionQuestion::Execute() { OuvrirUrl(FUrl); }

String UrlRedirectionSite(IInformationApplication* AInformation, const String& APage) {
  const String base = ParametresServicesAssistance().UrlSiteEditeur;
  if (base.empty() || !AInformation) return String();
  return base + Format(u"redirect.php?produit=%0:s&page=%1:s&version=%2:s&distrib=%3:s&lg=%4:s&flag=%5:s",
                       {CodeProduit(AInformation->GetProduit()), APage, AInformation->GetVersion().EnChaine(u"."),
                        CodePays(AInformation->GetPaysDistribution()), u"fr", u"ServiceAssistance"});
}

TAAS_AccederAideEnLigne::TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonnees)
    : TActionReponse(Res(RS_BaseDeConnaissances), u'\xF128', TypeLookBouton::lbStdRoundRect), FDonneesCP(ADonnees) {}

String TAAS_AccederAideEnLigne::GetUrl() { return UrlRedirectionSite(FDonneesCP.InformationApplication.Get(), FPage); }

TypeGenreVisibiliteActionAssistance TAAS_AccederAideEnLigne::Visibilite() {
  return GetUrl().empty() ? TypeGenreVisibiliteActionAssistance::GVAA_VisibleDisabled
                          : TypeGenreVisibiliteActionAssistance::GVAA_Visible;
}

String TAAS_AccederAideEnLigne::RaisonIndisponible() {
  return GetUrl().empty() ? Res(RS_SiteEditeurNonConfigure) : String();
}

void TAAS_AccederAideEnLigne::Execute() {
  const String url = GetUrl();
  if (url.empty()) {
    AfficherMessageErreur(Res(RS_SiteEditeurNonConfigure));
    return;
  }
  OuvrirUrl(url);
}

namespace {

bool Connecte(const TypeDonneesActionAssistanceAdminServeur& AServeur) {
  return AServeur.EstConnecte && AServeur.EstConnecte();
}

bool SessionOuverte(const TypeDonneesActionAssistanceAdminServeur& AServeur) {
  return AServeur.OuvrirSessionAdministration && AServeur.OuvrirSessionAdministration();
}

} // namespace

TAAS_AccederForumDiscussionAdminServeurVN::TAAS_AccederForumDiscussionAdminServeurVN(
    const TypeDonneesActionAssistanceCP& ADonnees, const TypeDonneesActionAssistanceAdminServeur& AServeur)
    : TActionAdminServeurVN(Res(RS_ForumDeDiscussion), u'\xF086', TypeLookBouton::lbNoFrameBottomDown, ADonnees,
                            AServeur) {}

namespace {

bool ForumConfigure(IInformationApplication* AInformation) {
  return TServiceDemandeAccesForum::EstConfigure(AInformation ? CodePays(AInformation->GetPaysDistribution())
                                                              : String());
}

} // namespace

TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionAdminServeurVN::Visibilite() {
  if (!OptionsCommunProduits.DemandeAccesForum.actif || !Connecte(FDonneesAdminServeur))
    return TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
  return ForumConfigure(FDonneesCP.InformationApplication.Get()) ? TypeGenreVisibiliteActionAssistance::GVAA_Visible
                                                                 : TypeGenreVisibiliteActionAssistance::GVAA_VisibleDisabled;
}

String TAAS_AccederForumDiscussionAdminServeurVN::RaisonIndisponible() {
  return ForumConfigure(FDonneesCP.InformationApplication.Get()) ? String() : Res(RS_ServiceForumNonConfigure);
}

void TAAS_AccederForumDiscussionAdminServeurVN::Execute() {
  if (!SessionOuverte(FDonneesAdminServeur)) return;
  IInformationApplication* info = FDonneesCP.InformationApplication.Get();
  if (!info) return;
  TRef<IExploitantReponseAccesSiteClient> exploitant(Nouveau<TExploitationReponseAccesSiteClientGraphique>());
  TRef<TServiceDemandeAccesForum> service(
      Nouveau<TServiceDemandeAccesForum>(FDonneesCP.SessionsHttp.Get(), exploitant.Get()));
  service->DemanderAcces(FDonneesAdminServeur.NumeroClient ? FDonneesAdminServeur.NumeroClient() : String(),
                         CodePays(info->GetPaysDistribution()), CodeProduit(info->GetProduit()), info->GetVersion(),
                         true);
}

TAAS_ContacterParMailAdminServeurVN::TAAS_ContacterParMailAdminServeurVN(
    const TypeDonneesActionAssistanceCP& ADonnees, const TypeDonneesActionAssistanceAdminServeur& AServeur)
    : TActionAdminServeurVN(Res(RS_ContacterAssistance), u'\xF1D9', TypeLookBouton::lbStdRoundRect, ADonnees,
                            AServeur) {
  Create2Captions(*this, Res(RS_ContacterAssistanceBis));
}

TypeGenreVisibiliteActionAssistance TAAS_ContacterParMailAdminServeurVN::Visibilite() {
  return Connecte(FDonneesAdminServeur) ? TypeGenreVisibiliteActionAssistance::GVAA_Visible
                                        : TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
}

void TAAS_ContacterParMailAdminServeurVN::Execute() {
  // The picture is taken before any login prompt covers the screen.
  TRef<IPieceJointeCourrierAssistance> capture(Nouveau<TPieceJointeCaptureEcran>());
  if (!SessionOuverte(FDonneesAdminServeur)) return;
  TFicheEnvoiCourrierAssistance::Lancer(FDonneesCP.InformationApplication.Get(), FDonneesCP.SessionsHttp.Get(),
                                        FDonneesCP.Attente.Get(), {capture});
}

TypeActions<TActionReponse> TFournisseurActionsAssistanceListeServeursADistance::GetReponses() {
  TypeActions<TActionReponse> r;
  r.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonnees));
  return r;
}

TypeActions<TActionReponse> TFournisseurActionsAssistanceAdminServeurVN::GetReponses() {
  TypeActions<TActionReponse> r;
  r.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonnees));
  r.push_back(std::make_unique<TAAS_AccederForumDiscussionAdminServeurVN>(FDonnees, FServeur));
  return r;
}

TypeActions<TActionService> TFournisseurActionsAssistanceAdminServeurVN::GetServices() {
  TypeActions<TActionService> r;
  r.push_back(std::make_unique<TAAS_ContacterParMailAdminServeurVN>(FDonnees, FServeur));
  return r;
}

} // namespace Quorlin
