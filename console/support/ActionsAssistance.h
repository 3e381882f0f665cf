// What the assistance panel lists for the page being shown: support
// actions (questions of the moment, answers, personalised services, footer
// links), each knowing whether it shows and what it does, handed by the
// page's provider.
#pragma once

#include "console/support/PiecesJointesAssistance.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAttente;
struct IInformationApplication;
struct ISessionsClientsHttp;
class TEntiteAdministrable;

QL_RESSOURCE(ActionsAssistance, RS_BaseDeConnaissances, u"Base de connaissances")
QL_RESSOURCE(ActionsAssistance, RS_ForumDeDiscussion, u"Forum de discussion")
QL_RESSOURCE(ActionsAssistance, RS_ContacterAssistance, u"Contacter le service d'assistance")
QL_RESSOURCE(ActionsAssistance, RS_ContacterAssistanceBis,
             u"Nous vous répondrons par mail ou par téléphone selon la nature de votre demande et la disponibilité de "
             u"nos techniciens")
QL_RESSOURCE(ActionsAssistance, RS_SiteEditeurNonConfigure, u"Le site de l'éditeur n'est pas configuré.")

QL_ENUMERATION(TypeGenreVisibiliteActionAssistance, GVAA_Invisible, GVAA_VisibleDisabled, GVAA_Visible)
QL_ENUMERATION(TypeLookBouton, lbStdRoundRect, lbStdRoundRectAvecLabelDessous, lbStdRoundRectAccesPermanent,
               lbGray2LinesItalicRoundRect, lbNoFrameBottomUp, lbNoFrameBottomDown)

class TActionAssistance {
public:
  TActionAssistance(const String& ACaption, char16_t AImg, TypeLookBouton ALookBouton)
      : FCaption(ACaption), FImgAssistance(AImg), FLookBouton(ALookBouton) {}
  virtual ~TActionAssistance() = default;
  static void Create2Captions(TActionAssistance& AAction, const String& ACaptionBis) {
    AAction.FLookBouton = TypeLookBouton::lbStdRoundRectAvecLabelDessous;
    AAction.FCaptionBis = ACaptionBis;
  }
  virtual TypeGenreVisibiliteActionAssistance Visibilite() = 0;
  virtual void Execute() = 0;
  // Why an action shown greyed cannot work: its tile's hint.
  virtual String RaisonIndisponible() { return String(); }

  String FCaption;
  String FCaptionBis;
  char16_t FImgAssistance;
  TypeLookBouton FLookBouton;
};

// Questions of the moment: a page of the maker's site.
class TActionQuestion : public TActionAssistance {
public:
  TActionQuestion(const String& ACaption, char16_t AImg, const String& AUrl)
      : TActionAssistance(ACaption, AImg, TypeLookBouton::lbStdRoundRect), FUrl(AUrl) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override { return TypeGenreVisibiliteActionAssistance::GVAA_Visible; }
  void Execute() override;
  String FUrl;
};
class TActionReponse : public TActionAssistance {
public:
  using TActionAssistance::TActionAssistance;
};
class TActionService : public TActionAssistance {
public:
  using TActionAssistance::TActionAssistance;
};
class TActionFooter : public TActionAssistance {
public:
  enum class TypeCtrlFooter { cfFlat, cfLien };
  TActionFooter(const String& ACaption, char16_t AImg, TypeCtrlFooter ACtrl)
      : TActionAssistance(ACaption, AImg, TypeLookBouton::lbStdRoundRect), FCtrlFooter(ACtrl) {}
  TypeCtrlFooter FCtrlFooter;
};

template <class T> using TypeActions = std::vector<std::unique_ptr<T>>;

struct IFournisseurActionsAssistance : IInterface {
  QL_INTERFACE(IFournisseurActionsAssistance, IInterface, "{373B28FD-6C1C-40D1-9FED-C7E4196BC354}")
  virtual String GetNomImageEntete() = 0;
  // New actions at each call, owned by the caller.
  virtual TypeActions<TActionQuestion> GetQuestions() = 0;
  virtual TypeActions<TActionReponse> GetReponses() = 0;
  virtual TypeActions<TActionService> GetServices() = 0;
  virtual TypeActions<TActionFooter> GetFooter() = 0;
};

// The services an action of the console needs.
struct TypeDonneesActionAssistanceCP {
  TRef<IAttente> Attente;
  TRef<IInformationApplication> InformationApplication;
  TRef<ISessionsClientsHttp> SessionsHttp;
};

// The redirect address of a page of the maker's site; '' when the site is
// not configured.
String UrlRedirectionSite(IInformationApplication* AInformation, const String& APage);

// The knowledge base, in the browser.
class TAAS_AccederAideEnLigne : public TActionReponse {
public:
  explicit TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonnees);
  // Greyed while the maker's site is not configured, and says so.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  String RaisonIndisponible() override;
  void Execute() override;
  String GetUrl();

private:
  TypeDonneesActionAssistanceCP FDonneesCP;
  String FPage = u"AssistanceAideEnLigne";
};

// What the controller pages' actions ask of the administered server.
struct TypeDonneesActionAssistanceAdminServeur {
  // True when the administration session is open (a login asked for when needed).
  std::function<bool()> OuvrirSessionAdministration;
  std::function<bool()> EstConnecte;
  // The installation's customer number.
  std::function<String()> NumeroClient;
};

// An action of the controller pages, of the section TSection.
template <class TSection> class TActionAdminServeurVN : public TSection {
public:
  TActionAdminServeurVN(const String& ACaption, char16_t AImg, TypeLookBouton ALook,
                        const TypeDonneesActionAssistanceCP& ADonnees,
                        const TypeDonneesActionAssistanceAdminServeur& AServeur)
      : TSection(ACaption, AImg, ALook), FDonneesCP(ADonnees), FDonneesAdminServeur(AServeur) {}

protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

// The forum, signed in, when the forum option is on and the server connected.
class TAAS_AccederForumDiscussionAdminServeurVN : public TActionAdminServeurVN<TActionReponse> {
public:
  TAAS_AccederForumDiscussionAdminServeurVN(const TypeDonneesActionAssistanceCP& ADonnees,
                                            const TypeDonneesActionAssistanceAdminServeur& AServeur);
  // Greyed while the forum's sign-in is not configured, and says so.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  String RaisonIndisponible() override;
  void Execute() override;
};

// The support mail with the clipboard's picture, while the server is connected.
class TAAS_ContacterParMailAdminServeurVN : public TActionAdminServeurVN<TActionService> {
public:
  TAAS_ContacterParMailAdminServeurVN(const TypeDonneesActionAssistanceCP& ADonnees,
                                      const TypeDonneesActionAssistanceAdminServeur& AServeur);
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  void Execute() override;
};

// The remote-server list's page: the knowledge base only.
class TFournisseurActionsAssistanceListeServeursADistance
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
  QL_CLASSE(TFournisseurActionsAssistanceListeServeursADistance, TObjetInterfacable)
public:
  TFournisseurActionsAssistanceListeServeursADistance(const TypeDonneesActionAssistanceCP& ADonnees,
                                                      const String& ANomImage)
      : FDonnees(ADonnees), FNomImage(ANomImage) {}
  String GetNomImageEntete() override { return FNomImage; }
  TypeActions<TActionQuestion> GetQuestions() override { return {}; }
  TypeActions<TActionReponse> GetReponses() override;
  TypeActions<TActionService> GetServices() override { return {}; }
  TypeActions<TActionFooter> GetFooter() override { return {}; }

private:
  TypeDonneesActionAssistanceCP FDonnees;
  TCrochetsObjet FCrochetsObjet{"TFournisseurActionsAssistanceListeServeursADistance",
                               {QL_CROCHET_CHAMP(TypeDonneesActionAssistanceCP, Attente, FDonnees),
                                QL_CROCHET_CHAMP(TypeDonneesActionAssistanceCP, InformationApplication, FDonnees),
                                QL_CROCHET_CHAMP(TypeDonneesActionAssistanceCP, SessionsHttp, FDonnees)}};
  String FNomImage;
};

// An administered controller's pages: the knowledge base, the forum, and
// the support mail.
class TFournisseurActionsAssistanceAdminServeurVN
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
  QL_CLASSE(TFournisseurActionsAssistanceAdminServeurVN, TObjetInterfacable)
public:
  TFournisseurActionsAssistanceAdminServeurVN(const TypeDonneesActionAssistanceCP& ADonnees,
                                              const TypeDonneesActionAssistanceAdminServeur& AServeur,
                                              const String& ANomImage = u"AssistanceLogoVN")
      : FDonnees(ADonnees), FServeur(AServeur), FNomImage(ANomImage) {}
  String GetNomImageEntete() override { return FNomImage; }
  TypeActions<TActionQuestion> GetQuestions() override { return {}; }
  TypeActions<TActionReponse> GetReponses() override;
  TypeActions<TActionService> GetServices() override;
  TypeActions<TActionFooter> GetFooter() override { return {}; }

private:
  TypeDonneesActionAssistanceCP FDonnees;
  TypeDonneesActionAssistanceAdminServeur FServeur;
  TCrochetsObjet FCrochetsObjet{
      "TFournisseurActionsAssistanceAdminServeurVN",
      {QL_CROCHET_CHAMP(TypeDonneesActionAssistanceCP, Attente, FDonnees),
       QL_CROCHET_CHAMP(TypeDonneesActionAssistanceCP, InformationApplication, FDonnees),
       QL_CROCHET_CHAMP(TypeDonneesActionAssistanceCP, SessionsHttp, FDonnees),
       QL_CROCHET_CHAMP(TypeDonneesActionAssistanceAdminServeur, OuvrirSessionAdministration, FServeur),
       QL_CROCHET_CHAMP(TypeDonneesActionAssistanceAdminServeur, EstConnecte, FServeur),
       QL_CROCHET_CHAMP(TypeDonneesActionAssistanceAdminServeur, NumeroClient, FServeur)}};
  String FNomImage;
};

} // namespace Quorlin
