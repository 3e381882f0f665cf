#include "security/SessionsClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "security/TraitementsDecouverteProxy.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Session hooks

void TSessionClientsHttpAvecGestionProxy::CommencerUtilisation() {
  if (FSessions->FCompteurUtilisations == 0) FSessions->VerifierChangementConfig(false);
  ++FSessions->FCompteurUtilisations;
}

void TSessionClientsHttpAvecGestionProxy::TerminerUtilisation() { --FSessions->FCompteurUtilisations; }

bool TSessionClientsHttpAvecGestionProxy::TryGetProxyPourServeur(const String& ANomServeur, uint16_t APortTcp,
                                                                 bool AHttps, IAttente* AAttente, String& AProxy) {
  return FSessions->TryGetProxyPourServeur(ANomServeur, APortTcp, AHttps, AAttente, AProxy);
}

bool TSessionClientsHttpAvecGestionProxy::TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas,
                                                              uint32_t APremierSchema, TypeInfoAuthHttp& AInfoAuth) {
  return FSessions->TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, AInfoAuth);
}

// ---------------------------------------------------------------------------
// Sessions

TSessionsClientsHttp::TSessionsClientsHttp(const String& ADossier, const String& AUserAgent,
                                           TAccesProxySysteme AProxySysteme, TDecouvreurProxy ADecouvreur)
    : FDecouvreur(ADecouvreur ? std::move(ADecouvreur) : CreerDecouvreurProxyMachine(AUserAgent)) {
  auto thread = std::make_shared<TThreadConfigClientsHttp>(ADossier, AUserAgent, std::move(AProxySysteme));
  thread->Start();
  thread->AttendreFinInitialisation();
  FThreadConfig = std::move(thread);
  FConfig.FRevision = -1;
  VerifierChangementConfig(false);
}

TRef<TSessionsClientsHttp> TSessionsClientsHttp::Creer(IInformationApplication* AInformation,
                                                       IDossierSpecial* ADossierSpecial, bool AAvecNomMachine) {
  const String dossier = ADossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe,
                                                        ocdCreer, u"Commun");
  return TRef<TSessionsClientsHttp>(Nouveau<TSessionsClientsHttp>(
      dossier, ConstruireUserAgentClientsHttp(AInformation, InfoOS(), AAvecNomMachine)));
}

TSessionsClientsHttp::TSessionsClientsHttp(std::shared_ptr<TThreadConfigClientsHttp> AThread,
                                           TDecouvreurProxy ADecouvreur)
    : FThreadConfig(std::move(AThread)), FDecouvreur(std::move(ADecouvreur)) {
  FConfig.FRevision = -1;
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::~TSessionsClientsHttp() {
  FSessionTLSRecentes.reset();
  FSessionAnciennesVersionsTLS.reset();
  FSessionCourante.reset();
  // The last holder of the thread stops it and waits for its end.
  FThreadConfig.reset();
}

bool TSessionsClientsHttp::DemanderInfoAuthProxy(const String&, TypeInfoAuthHttp&) { return false; }

TypeConfigClientsHttp TSessionsClientsHttp::Copie() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FConfig;
}

void TSessionsClientsHttp::Rafraichir() {
  std::vector<TRef<IAbonneChangementConfigClientsHttp>> abonnes;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    const TypeInfoProxyHttp info = FConfig.ConstruireInfoProxy();
    if (FSessionTLSRecentes) FSessionTLSRecentes->Reconfigurer(info, false);
    if (FSessionAnciennesVersionsTLS) FSessionAnciennesVersionsTLS->Reconfigurer(info, true);
    if (FSessionCourante) FSessionCourante->Reconfigurer(info, FConfig.FAnciennesVersionsTLS);
    abonnes = FAbonnes;
  }
  for (const TRef<IAbonneChangementConfigClientsHttp>& a : abonnes) a->ConfigClientsHttpChangee();
}

template <class TAppel>
bool TSessionsClientsHttp::Modifier(TAppel&& AAppel) {
  bool remplacee;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    remplacee = AAppel(*FThreadConfig, FConfig);
  }
  if (remplacee) Rafraichir();
  return remplacee;
}

bool TSessionsClientsHttp::VerifierChangementConfig(bool AVerifierConfigSysteme) {
  // With requests in flight the copy stays: the next first use looks again.
  if (FCompteurUtilisations != 0) return false;
  return Modifier([&](TThreadConfigClientsHttp& t, TypeConfigClientsHttp& c) {
    return t.VerifierChangementConfig(c, AVerifierConfigSysteme);
  });
}

#define QL_SESSIONS_SETTER(NOM, TYPE)                                                                 \
  bool TSessionsClientsHttp::NOM(TYPE AValeur) {                                                     \
    return Modifier([&](TThreadConfigClientsHttp& t, TypeConfigClientsHttp& c) { return t.NOM(AValeur, c); }); \
  }

QL_SESSIONS_SETTER(SetAnciennesVersionsTLS, bool)
QL_SESSIONS_SETTER(SetGenreConfigProxy, TypeGenreConfigProxyClientsHttp)
QL_SESSIONS_SETTER(SetProxyHttpQuorlin, const String&)
QL_SESSIONS_SETTER(SetProxyHttpsQuorlin, const String&)
QL_SESSIONS_SETTER(SetTabExceptionsProxiesQuorlin, const std::vector<String>&)
QL_SESSIONS_SETTER(SetUrlConfigProxies, const String&)
QL_SESSIONS_SETTER(AjouterProxyConnu, const String&)
QL_SESSIONS_SETTER(AjouterExceptionProxiesConnue, const String&)
QL_SESSIONS_SETTER(AjouterUrlConfigProxiesConnue, const String&)
QL_SESSIONS_SETTER(AjouterUrlTest, const String&)
QL_SESSIONS_SETTER(AppliquerPropositionModifConfig, const TypePropositionModifConfigClientsHttp&)

#undef QL_SESSIONS_SETTER

// Renaming to the same text, or removing nothing, does not bother the thread.
#define QL_SESSIONS_RENOMMER(NOM)                                                                     \
  bool TSessionsClientsHttp::NOM(const String& AAvant, const String& AApres) {                       \
    if (AAvant == AApres) return false;                                                                \
    return Modifier(                                                                                   \
        [&](TThreadConfigClientsHttp& t, TypeConfigClientsHttp& c) { return t.NOM(AAvant, AApres, c); }); \
  }
#define QL_SESSIONS_SUPPRIMER(NOM)                                                                    \
  bool TSessionsClientsHttp::NOM(const std::vector<String>& AEntrees) {                              \
    if (AEntrees.empty()) return false;                                                                \
    return Modifier([&](TThreadConfigClientsHttp& t, TypeConfigClientsHttp& c) { return t.NOM(AEntrees, c); }); \
  }

QL_SESSIONS_RENOMMER(RenommerProxyConnu)
QL_SESSIONS_RENOMMER(RenommerExceptionProxiesConnue)
QL_SESSIONS_RENOMMER(RenommerUrlConfigProxiesConnue)
QL_SESSIONS_RENOMMER(RenommerUrlTest)
QL_SESSIONS_SUPPRIMER(SupprimerTabProxiesConnus)
QL_SESSIONS_SUPPRIMER(SupprimerTabExceptionsProxiesConnues)
QL_SESSIONS_SUPPRIMER(SupprimerTabUrlConfigProxiesConnues)
QL_SESSIONS_SUPPRIMER(SupprimerTabUrlTest)

#undef QL_SESSIONS_RENOMMER
#undef QL_SESSIONS_SUPPRIMER

void TSessionsClientsHttp::LancerRecherchesProxy() {
  TRef<TTraitementRechercheParamProxyNavigateurs> navigateurs = Nouveau<TTraitementRechercheParamProxyNavigateurs>();
  FThreadConfig->AjouterTraitement(navigateurs.Get());
  for (uint32_t cible : {CibleWpadDhcp, CibleWpadDns}) {
    TRef<TTraitementWpad> wpad = Nouveau<TTraitementWpad>(nullptr, FThreadConfig.get(), cible);
    FThreadConfig->AjouterTraitement(wpad.Get());
  }
}

bool TSessionsClientsHttp::CopierConfigQuorlinVersConfigSysteme() {
  return Modifier(
      [&](TThreadConfigClientsHttp& t, TypeConfigClientsHttp& c) { return t.CopierConfigQuorlinVersConfigSysteme(c); });
}

bool TSessionsClientsHttp::DemanderInfoAuthProxies(const TypeTabDemandesAuthProxy& ADemandes) {
  bool stocke = false;
  for (const TypeDemandeAuthProxy& d : ADemandes) {
    TypeInfoAuthHttp info;
    if (!DemanderInfoAuthProxy(d.Proxy, info)) break;
    info.Schema = d.SchemaRetenu;
    FThreadConfig->SetInfoAuthProxy(d.Proxy, info);
    stocke = true;
  }
  return stocke;
}

void TSessionsClientsHttp::AttendreTraitement(TTraitementConfigClientsHttp* ATraitement, IAttente* AAttente) {
  FThreadConfig->AjouterTraitement(ATraitement);
  TRef<TConditionFinDAttenteTraitementConfigClientsHttp> condition =
      Nouveau<TConditionFinDAttenteTraitementConfigClientsHttp>(FThreadConfig.get(), ATraitement);
  AAttente->Attendre(condition.Get(), 100);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::Tester(const TypeConfigClientsHttp& AConfig,
                                                                    IAttente* AAttente) {
  TRef<IAttente> attente(AAttente);
  if (!attente) attente = TRef<IAttente>(Nouveau<TAttenteBloquante>());
  for (;;) {
    TRef<TTraitementTestConfigClientsHttp> traitement = Nouveau<TTraitementTestConfigClientsHttp>(
        attente.Get(), FThreadConfig.get(), AConfig, FDecouvreur,
        [this](const TypeConfigClientsHttp& c) { return UrlsTest(c); });
    AttendreTraitement(traitement.Get(), attente.Get());
    if (!DemanderInfoAuthProxies(traitement->GetTabDemandesAuthProxy())) return traitement->GetTabResultats();
  }
}

std::vector<TypePropositionModifConfigClientsHttp> TSessionsClientsHttp::RechercherAutresConfigs(IAttente* AAttente) {
  TRef<IAttente> attente(AAttente);
  if (!attente) attente = TRef<IAttente>(Nouveau<TAttenteBloquante>());
  GetSession();
  for (;;) {
    TRef<TTraitementRechercheAutresConfigClientsHttp> traitement = Nouveau<TTraitementRechercheAutresConfigClientsHttp>(
        attente.Get(), FThreadConfig.get(), Copie(), FDecouvreur,
        [this](const TypeConfigClientsHttp& c) { return UrlsTest(c); });
    AttendreTraitement(traitement.Get(), attente.Get());
    if (!DemanderInfoAuthProxies(traitement->GetTabDemandesAuthProxy())) return traitement->GetTabPropositions();
  }
}

// A configuration with the copy's user agent and TLS settings only.
TypeConfigClientsHttp TSessionsClientsHttp::ConfigDeTest() {
  const TypeConfigClientsHttp copie = Copie();
  TypeConfigClientsHttp c;
  c.SetUserAgent(copie.FUserAgent);
  c.SetUtiliserVersionsTLSDuSysteme(copie.FUtiliserVersionsTLSDuSysteme);
  c.SetSansSupportTls1_3(copie.FSansSupportTls1_3);
  c.SetAnciennesVersionsTLS(copie.FAnciennesVersionsTLS);
  return c;
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterProxy(const String& AProxy, IAttente* AAttente) {
  TypeConfigClientsHttp c = ConfigDeTest();
  c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  c.SetProxyHttpQuorlin(AProxy);
  c.SetProxyHttpsQuorlin(AProxy);
  return Tester(c, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterUrlConfigProxies(const String& AUrl,
                                                                                    IAttente* AAttente) {
  TypeConfigClientsHttp c = ConfigDeTest();
  c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpUrlConfig);
  c.SetUrlConfigProxies(AUrl);
  return Tester(c, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterConfig(IAttente* AAttente) {
  return Tester(Copie(), AAttente);
}

void TSessionsClientsHttp::Abonner(IAbonneChangementConfigClientsHttp* AAbonne) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FAbonnes.emplace_back(AAbonne);
}

void TSessionsClientsHttp::Desabonner(IAbonneChangementConfigClientsHttp* AAbonne) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  std::erase_if(FAbonnes, [&](const TRef<IAbonneChangementConfigClientsHttp>& a) { return a.Get() == AAbonne; });
}

// AGenreTLS: 0 recent versions only, 1 old ones too, 2 as the configuration says.
TSessionClientsHttp* TSessionsClientsHttp::Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& ASession,
                                                   int AGenreTLS) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  if (!ASession) {
    VerifierChangementConfig(false);
    const bool anciennes = AGenreTLS == 2 ? FConfig.FAnciennesVersionsTLS : AGenreTLS == 1;
    ASession = std::make_unique<TSessionClientsHttpAvecGestionProxy>(this, FConfig.ConstruireInfoCreation(anciennes));
  }
  return ASession.get();
}

TSessionClientsHttp* TSessionsClientsHttp::GetSessionTLSRecentes() { return Session(FSessionTLSRecentes, 0); }
TSessionClientsHttp* TSessionsClientsHttp::GetSessionAnciennesVersionsTLS() {
  return Session(FSessionAnciennesVersionsTLS, 1);
}
TSessionClientsHttp* TSessionsClientsHttp::GetSession() { return Session(FSessionCourante, 2); }

TRef<ISessionsClientsHttp> TSessionsClientsHttp::CreerSessionsClientsHttp() {
  return TRef<ISessionsClientsHttp>(Nouveau<TSessionsClientsHttp>(FThreadConfig, FDecouvreur));
}

bool TSessionsClientsHttp::TryGetProxyPourServeur(const String& ANomServeur, uint16_t APortTcp, bool AHttps,
                                                  IAttente* AAttente, String& AProxy) {
  const TypeConfigClientsHttp c = Copie();
  String urlConfig;
  AProxy.clear();
  if (c.TryGetProxyEffectif(ANomServeur, AHttps, AProxy, urlConfig)) return false;
  AProxy.clear();
  if (!FDecouvreur) return false;
  const String url =
      String(AHttps ? u"https://" : u"http://") + ANomServeur + u":" + IntToStr(APortTcp) + u"/";
  AProxy = DecouvrirProxyParThreadConfig(FThreadConfig.get(), FDecouvreur, urlConfig, url, c.FRevision, AAttente);
  return !AProxy.empty();
}

bool TSessionsClientsHttp::TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                               TypeInfoAuthHttp& AInfoAuth) {
  uint32_t retenu = 0;
  if (FThreadConfig->TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, retenu, AInfoAuth)) return true;
  if (retenu == 0) return false;
  TypeInfoAuthHttp demande;
  if (!DemanderInfoAuthProxy(AProxy, demande)) return false;
  demande.Schema = retenu;
  FThreadConfig->SetInfoAuthProxy(AProxy, demande);
  AInfoAuth = demande;
  return true;
}

} // namespace Quorlin
