#include "publication/SWPublicationRoduruziva.h"

#include "application/ParametresConnexionClientRiche.h"
#include "foundation/DictionnaireExtensions.h"
#include "communication/I_AdminJournalEvenement.h"
#include "communication/UtilitairesWinsock.h"
#include "publication/AdminServeurPublication.h"
#include "publication/ErreursActivationDesactivationServeur.h"
#include "sessions/rights/Droits.h"

#include <memory>

namespace Quorlin {

namespace {

TRef<IAdminJournalEvenement> CVPublicationJournal;
TRef<IAdministrationGestionPublication> CVPublicationGestion;
TRef<IParametresConnexionClientRiche> CVPublicationClientRiche;

const TPolitiqueAccesSoap SWPublicationGestionServeur = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

template <class F> TExecutionSoap SWPublicationAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWPublicationRoduruziva> instance(Nouveau<TSWPublicationRoduruziva>());
    return AFonction(*instance, AParametres);
  };
}

void SWPublicationMettreEnService(IAdministrationGestionPublication* AGestion) {
  try {
    AGestion->MettreEnService(TypeContexteActivation{});
  } catch (const EErreurMiseEnServiceMdPAdminNonValide& e) {
    throw EExceptionRemotableSoap(NomFauteMiseEnServiceImpossibleMdpSPRNonValide, e.Message());
  }
}

} // namespace

TSWPublicationRoduruziva::TSWPublicationRoduruziva()
    : FAdminJournalEvenement(CVPublicationJournal), FAdministrationGestionPublication(CVPublicationGestion),
      FParametresConnexionClientRiche(CVPublicationClientRiche) {}

void TSWPublicationRoduruziva::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVPublicationJournal = ADependances->Get<IAdminJournalEvenement>(false);
  CVPublicationGestion = ADependances->Get<IAdministrationGestionPublication>(false);
  CVPublicationClientRiche = ADependances->Get<IParametresConnexionClientRiche>(true);
}

void TSWPublicationRoduruziva::LibererClassVar() {
  CVPublicationJournal = nullptr;
  CVPublicationGestion = nullptr;
  CVPublicationClientRiche = nullptr;
}

bool TSWPublicationRoduruziva::EstEnService() { return FAdministrationGestionPublication->EstEnService(); }

void TSWPublicationRoduruziva::ArreterMiseEnService(bool AForcerArret) {
  TypeContexteDesactivation contexte;
  contexte.Motif = TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur;
  contexte.VerifierClients = !AForcerArret;
  try {
    FAdministrationGestionPublication->ArreterMiseEnService(contexte);
  } catch (const EErreurArretMiseEnServiceClientsConnectes& e) {
    throw EExceptionRemotableSoap(NomFauteDesactivationImpossibleClientsConnectes, e.Message());
  }
}

void TSWPublicationRoduruziva::MettreEnService() {
  SWPublicationMettreEnService(FAdministrationGestionPublication.Get());
}

void TSWPublicationRoduruziva::InitialiserParametres() { FAdministrationGestionPublication->InitialiserParametres(); }

TypeInfosPublicationSoap TSWPublicationRoduruziva::GetParametresPublication() {
  IAdministrationGestionPublication* g = FAdministrationGestionPublication.Get();
  return {g->GetActiverUDP(), g->GetPortUDP(), g->GetPortTCP()};
}

void TSWPublicationRoduruziva::SetParametresPublication(const TypeInfosPublicationSoap& AParametres) {
  IAdministrationGestionPublication* g = FAdministrationGestionPublication.Get();
  const TypeInfosPublicationSoap actuels = GetParametresPublication();
  if (actuels == AParametres) return;
  // Checked before the controller leaves service: a port refused leaves it
  // as it was.
  if (actuels.PortTcp != AParametres.PortTcp) VerifierEcoutePossible(g->GetAdresseEcoute(), AParametres.PortTcp, false);
  if (actuels.PortUdp != AParametres.PortUdp) VerifierEcoutePossible(String(), AParametres.PortUdp, true);
  const bool enService = g->EstEnService();
  if (enService) {
    // Connected clients do not prevent a change of the settings.
    TypeContexteDesactivation contexte;
    contexte.Motif = TypeModeDeconnexionApplicatif::MDA_Aucun;
    contexte.VerifierClients = false;
    g->ArreterMiseEnService(contexte);
  }
  if (actuels.ActiverUdp != AParametres.ActiverUdp) g->SetActiverUDP(AParametres.ActiverUdp);
  if (actuels.PortUdp != AParametres.PortUdp) g->SetPortUDP(AParametres.PortUdp);
  if (actuels.PortTcp != AParametres.PortTcp) g->SetPortTCP(AParametres.PortTcp);
  if (enService) SWPublicationMettreEnService(g);
}

void TSWPublicationRoduruziva::SetInfosConnexionExterneClientLourd(const String& ADesignation,
                                                                   const String& AAdresseExterne,
                                                                   uint16_t APortExterne) {
  if (!FParametresConnexionClientRiche) return;
  FParametresConnexionClientRiche->SetDesignation(ADesignation);
  FParametresConnexionClientRiche->SetAdresseExterne(AAdresseExterne);
  FParametresConnexionClientRiche->SetPortExterne(APortExterne);
}

const TServiceSoap& TSWPublicationRoduruziva::Description() {
  using T = TSWPublicationRoduruziva;
  static const TTypeSoap infos = TTypeSoap::Classe(
      u"TInfosPublication",
      {{u"ActiverUdp", &TTypesSoap::Booleen}, {u"PortUdp", &TTypesSoap::Mot}, {u"PortTcp", &TTypesSoap::Mot}});
  static const TTypeSoap contexte =
      TTypeSoap::Classe(u"TContexteArretMiseEnService", {{u"ForcerArret", &TTypesSoap::Booleen}});
  static const TTypeSoap externe = TTypeSoap::Classe(u"TInfosConnexionExterneClientLourd",
                                                     {{u"Designation", &TTypesSoap::Chaine},
                                                      {u"AdresseExterne", &TTypesSoap::Chaine},
                                                      {u"PortExterne", &TTypesSoap::Mot}});
  const TPolitiqueAccesSoap& droit = SWPublicationGestionServeur;
  // Where the controller listens, whether it is in service and how rich
  // clients reach it from outside are the super-administrators' to change.
  static const TPolitiqueAccesSoap reglages =
      AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur);
  auto rien = [](auto AAction) {
    return SWPublicationAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  auto objet = [](const TValeurSoap& AValeur, size_t AMembres) -> const std::vector<TValeurSoap>& {
    if (AValeur.Nul || AValeur.Fils.size() != AMembres) throw EConvertError(Res(RS_ParametresPublicationAbsents));
    return AValeur.Fils;
  };
  static const TServiceSoap service{
      u"PublicationRoduruziva",
      u"PublicationRoduruziva",
      {&infos, &contexte, &externe},
      {{u"EstEnService", {}, &TTypesSoap::Booleen, {}, droit,
        SWPublicationAppel([](T& S, const auto&) { return ValeurSoap(S.EstEnService()); })},
       {u"ArreterMiseEnService", {{u"AContexte", &contexte}}, nullptr,
        {NomFauteDesactivationImpossibleClientsConnectes}, reglages, rien([objet](T& S, const auto& P) {
          S.ArreterMiseEnService(BooleenSoap(objet(P[0], 1)[0]));
        })},
       {u"MettreEnService", {}, nullptr, {NomFauteMiseEnServiceImpossibleMdpSPRNonValide}, reglages,
        rien([](T& S, const auto&) { S.MettreEnService(); })},
       {u"InitialiserParametres", {}, nullptr, {}, reglages, rien([](T& S, const auto&) { S.InitialiserParametres(); })},
       {u"GetParametresPublication", {}, &infos, {}, droit, SWPublicationAppel([](T& S, const auto&) {
          const TypeInfosPublicationSoap p = S.GetParametresPublication();
          return TValeurSoap::Objet({ValeurSoap(p.ActiverUdp), ValeurSoap(p.PortUdp), ValeurSoap(p.PortTcp)});
        })},
       {u"SetParametresPublication", {{u"AParam", &infos}}, nullptr, {}, reglages, rien([objet](T& S, const auto& P) {
          const std::vector<TValeurSoap>& f = objet(P[0], 3);
          S.SetParametresPublication({BooleenSoap(f[0]), MotSoap(f[1]), MotSoap(f[2])});
        })},
       {u"SetInfosConnexionExterneClientLourd", {{u"AParametres", &externe}}, nullptr, {}, reglages,
        rien([objet](T& S, const auto& P) {
          const std::vector<TValeurSoap>& f = objet(P[0], 3);
          S.SetInfosConnexionExterneClientLourd(f[0].Texte, f[1].Texte, MotSoap(f[2]));
        })}}};
  return service;
}

void InscrireServiceAdministrationPublication() {
  AjouterServiceAdministration({&TSWPublicationRoduruziva::Description, &TSWPublicationRoduruziva::AffecterClassVar,
                                &TSWPublicationRoduruziva::LibererClassVar});
}

} // namespace Quorlin
