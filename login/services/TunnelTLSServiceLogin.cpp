#include "login/services/TunnelTLSServiceLogin.h"

#include "communication/AbonneInterlocuteurBase.h"
#include "security/ContexteSecuriteTLS.h"

namespace Quorlin {

namespace {

// The delegation parameters' identifier that starts the data sent in the
// tunnel.
constexpr size_t TunnelTLS_TailleIdDelegation = 16;

class TAbonneInterlocuteurTunnelTLS : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurTunnelTLS, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurTunnelTLS(TTunnelTLSServiceLogin* ATunnel) : FTunnel(ATunnel) {}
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
    if (FTunnel) FTunnel->OublierGestionnaireContextes();
  }
  void SurModificationParametres(IParametresDelegationAuthentification*) override {}

private:
  TTunnelTLSServiceLogin* FTunnel;
};

} // namespace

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

TGestionnaireContextesSecuriteTLS* TTunnelTLSServiceLogin::GestionnaireContextes() {
  if (!FGestionnaireContextes) {
    TRef<ICertificat> certificat = FGestionDelegations ? FGestionDelegations->GetCertificatTLS() : TRef<ICertificat>();
    if (!certificat) throw Exception(Res(RS_AucunCertificatDelegation));
    TRef<IInfoIdentificationTLS> identification = CreerInfoIdentificationTLSServeur(certificat.Get(), false);
    FGestionnaireContextes = std::make_unique<TGestionnaireContextesSecuriteTLS>(
        identification.Get(), MaxContextesParPair, DelaiInactiviteContexteMs, FHorloge);
  }
  return FGestionnaireContextes.get();
}

void TTunnelTLSServiceLogin::LibererContextesPair(const TGUID& AIdPair) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  if (FGestionnaireContextes) FGestionnaireContextes->LibererContextes(AIdPair);
}

void TTunnelTLSServiceLogin::OublierGestionnaireContextes() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FGestionnaireContextes.reset();
}

size_t TTunnelTLSServiceLogin::NombreContextes() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FGestionnaireContextes ? FGestionnaireContextes->NombreContextes() : 0;
}

TBytes TTunnelTLSServiceLogin::Echanger(const TGUID& AProprietaire, const TBytes& ADonnees, uint32_t& AIdUsage) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  TGestionnaireContextesSecuriteTLS* gestionnaire = GestionnaireContextes();
  TRef<IContexteSecuriteTLS> contexte = gestionnaire->GetContexte(AProprietaire, AIdUsage, true);
  try {
    contexte->RecevoirDonnees(ADonnees);
    return contexte->LireDonneesAEnvoyer();
  } catch (...) {
    gestionnaire->LibererContexte(AIdUsage);
    throw;
  }
}

TBytes TTunnelTLSServiceLogin::LireDonnees(const TGUID& AProprietaire, uint32_t AIdUsage, bool ALiberer) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  TGestionnaireContextesSecuriteTLS* gestionnaire = GestionnaireContextes();
  uint32_t id = AIdUsage;
  TRef<IContexteSecuriteTLS> contexte = gestionnaire->GetContexte(AProprietaire, id, false);
  TBytes donnees = contexte->LireDonneesRecues();
  if (ALiberer) gestionnaire->LibererContexte(AIdUsage);
  if (donnees.size() < TunnelTLS_TailleIdDelegation) throw Exception(Res(RS_DonneesConnexionIncompletes));
  return donnees;
}

} // namespace Quorlin
