/*
 * Keeps the server side of a TLS exchange for each peer, with the bytes carried in and out by the
 * callers. Echanger feeds a peer's bytes to its context and returns the reply, LireDonnees then
 * takes the application data, and Liberer ends the context. The keeper of the contexts is built on
 * first need and shared by these calls under one recursive mutex. Two private subscribers cut that
 * state down: one frees the contexts of a peer that leaves, the other drops the keeper when the
 * certificate changes.
 */
#include "login/services/TunnelTLSServiceLogin.h"

#include "communication/AbonneInterlocuteurBase.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

namespace {

class TAbonneInterlocuteurTunnelTLS : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurTunnelTLS, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurTunnelTLS(TTunnelTLSServiceLogin* ATunnel) : FTunnel(ATunnel) {}
  // Once detached, the events below do nothing, so a subscriber kept alive by another reference no
  // longer calls its tunnel.
  void Detacher() { FTunnel = nullptr; }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (FTunnel && AInterlocuteur) FTunnel->LibererContextesPair(AInterlocuteur->GetIdentifiant());
  }
  // A remote peer leaves as the image identifier its channel carried.
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    if (FTunnel) FTunnel->LibererContextesPair(AIdentifiant);
  }

private:
  TTunnelTLSServiceLogin* FTunnel;  // not counted: the tunnel holds this subscriber
};

class TAbonneDelegationTunnelTLS : public TImplemente<TObjetInterfacable, INotifDelegationDAuthentification> {
  QL_CLASSE(TAbonneDelegationTunnelTLS, TObjetInterfacable)
public:
  explicit TAbonneDelegationTunnelTLS(TTunnelTLSServiceLogin* ATunnel) : FTunnel(ATunnel) {}
  void Detacher() { FTunnel = nullptr; }
  void SurModificationCertificat() override {
    if (FTunnel) FTunnel->OublierGestionnaire();
  }
  // The keeper is built from the certificate alone, so a change of the other settings leaves the
  // open contexts as they are.
  void SurModificationParametres(IParametresDelegationAuthentification*) override {}

private:
  TTunnelTLSServiceLogin* FTunnel;
};

} // namespace

void DeclarerOptionsServiceLoginDelegue(TInfoServiceInvocableAuto* AInfo,
                                        const std::vector<const char16_t*>& AEtapes) {
  // Each name must be a method that AInfo holds. The value is assigned, not or-ed, so it replaces
  // any option set before.
  for (const char16_t* nom : AEtapes) AInfo->GetMethodeParNom(nom)->AutorisationsSpeciales = 0x100;
  AInfo->GetMethodeParNom(u"SeLoguer")->AutorisationsSpeciales = 0x800000;
  // 0x20100 is the steps' 0x100 with 0x20000 added.
  AInfo->GetMethodeParNom(u"SeDeloguer")->AutorisationsSpeciales = 0x20100;
}

TTunnelTLSServiceLogin::TTunnelTLSServiceLogin(IInterlocuteur* AInterlocuteur,
                                               IGestionDelegationDAuthentification* AGestionDelegations,
                                               TypeHorlogeTicks AHorloge)
    : FInterlocuteur(AInterlocuteur), FGestionDelegations(AGestionDelegations), FHorloge(AHorloge) {
  FAbonneInterlocuteur = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneInterlocuteurTunnelTLS>(this));
  if (FInterlocuteur)
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Abonner(FAbonneInterlocuteur.Get(), false);
  FAbonneDelegation = TRef<INotifDelegationDAuthentification>(Nouveau<TAbonneDelegationTunnelTLS>(this));
  if (FGestionDelegations) FGestionDelegations->Abonner(FAbonneDelegation.Get(), false);
}

TTunnelTLSServiceLogin::~TTunnelTLSServiceLogin() {
  static_cast<TAbonneInterlocuteurTunnelTLS*>(FAbonneInterlocuteur.Get())->Detacher();
  if (FInterlocuteur)
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Desabonner(FAbonneInterlocuteur.Get());
  static_cast<TAbonneDelegationTunnelTLS*>(FAbonneDelegation.Get())->Detacher();
  if (FGestionDelegations) FGestionDelegations->Desabonner(FAbonneDelegation.Get());
}

// Called with FVerrou held. The pointer lasts only until OublierGestionnaire resets the keeper, so
// the callers keep the lock until they have finished with it.
TGestionnaireContextesSecuriteTLS* TTunnelTLSServiceLogin::Gestionnaire() {
  if (!FGestionnaire) {
    TRef<ICertificat> certificat = FGestionDelegations ? FGestionDelegations->GetCertificatTLS() : TRef<ICertificat>();
    if (!certificat) throw Exception(Res(RS_AucunCertificatDelegation));
    TRef<IInfoIdentificationTLS> identification = CreerInfoIdentificationTLSServeur(certificat.Get(), false);
    FGestionnaire = std::make_unique<TGestionnaireContextesSecuriteTLS>(identification.Get(), MaxContextesParPair,
                                                                        DelaiInactiviteContexteMs, FHorloge);
  }
  return FGestionnaire.get();
}

TBytes TTunnelTLSServiceLogin::Echanger(const TGUID& APair, const TBytes& ADonnees, uint32_t& AIdUsage) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  TGestionnaireContextesSecuriteTLS* gestionnaire = Gestionnaire();
  TRef<IContexteSecuriteTLS> contexte = gestionnaire->GetContexte(APair, AIdUsage, true);
  try {
    contexte->RecevoirDonnees(ADonnees);
    return contexte->LireDonneesAEnvoyer();
  } catch (...) {
    // AIdUsage already holds the identifier of a context opened by this very call, so a failing
    // first step frees its context too. A failure of GetContexte itself comes before the try and
    // frees nothing.
    gestionnaire->LibererContexte(AIdUsage);
    throw;
  }
}

TBytes TTunnelTLSServiceLogin::LireDonnees(const TGUID& APair, uint32_t AIdUsage, bool ALiberer) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  TGestionnaireContextesSecuriteTLS* gestionnaire = Gestionnaire();
  // GetContexte may write to the identifier it is given, so it gets a copy. With false it opens no
  // context: the exchange must have come first.
  uint32_t id = AIdUsage;
  TRef<IContexteSecuriteTLS> contexte = gestionnaire->GetContexte(APair, id, false);
  TBytes donnees = contexte->LireDonneesRecues();
  if (ALiberer) gestionnaire->LibererContexte(AIdUsage);
  return donnees;
}

void TTunnelTLSServiceLogin::Liberer(uint32_t AIdUsage) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // Without a keeper there is no context to free, and none is built just for this.
  if (FGestionnaire) FGestionnaire->LibererContexte(AIdUsage);
}

void TTunnelTLSServiceLogin::LibererContextesPair(const TGUID& APair) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  if (FGestionnaire) FGestionnaire->LibererContextes(APair);
}

void TTunnelTLSServiceLogin::OublierGestionnaire() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // The next call that needs a keeper reads the certificate again.
  FGestionnaire.reset();
}

size_t TTunnelTLSServiceLogin::NombreContextes() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FGestionnaire ? FGestionnaire->NombreContextes() : 0;
}

} // namespace Quorlin
