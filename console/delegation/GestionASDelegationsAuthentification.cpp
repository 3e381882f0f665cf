#include "console/delegation/GestionASDelegationsAuthentification.h"

#include "application/MessageSimple.h"
#include "console/core/GestionServeurAdministre.h"
#include "foundation/I_Attente.h"

namespace Quorlin {

using DA = TypeDelegationAuthentification;

TGestionASDelegationsAuthentification::TGestionASDelegationsAuthentification(
    TGestionServeurAdministre* AEntite, IInstanciateurFournisseurInformationDelegation* AInstanciateurCas,
    IInstanciateurFournisseurInformationDelegation* AInstanciateurWsFed,
    IInstanciateurFournisseurInformationDelegation* AInstanciateurEduConnect,
    IInstanciateurFournisseurInformationDelegation* AInstanciateurSaml)
    : TImplemente(false), FEntite(AEntite) {
  FProtocoles[size_t(DA::daCAS)].Instanciateur = AInstanciateurCas;
  FProtocoles[size_t(DA::daWsFed)].Instanciateur = AInstanciateurWsFed;
  FProtocoles[size_t(DA::daEduConnect)].Instanciateur = AInstanciateurEduConnect;
  FProtocoles[size_t(DA::daSAML)].Instanciateur = AInstanciateurSaml;
  FEntite->EnregistrerObjet(TGestionASDelegationsAuthentification::Classe(), this, true, true, true);
}

TRef<IServiceASGestionDelegationsAuthentifications> TGestionASDelegationsAuthentification::Service() {
  return FEntite->GetService<IServiceASGestionDelegationsAuthentifications>();
}

void TGestionASDelegationsAuthentification::Actualiser() {
  TRef<IServiceASGestionDelegationsAuthentifications> service;
  if (!FEntite->TryGetService(service)) return;
  TBytes empreinte;
  bool gereEntityIdForce = false;
  TArrayDelegationAuthentification delegations;
  service->GetInfos(empreinte, gereEntityIdForce, delegations);
  FEmpreinteCertificat = empreinte;
  FGereEntityIdForce = gereEntityIdForce;
  FCertificat = THlpCertificat::CertificatParEmpreinte(FEmpreinteCertificat);

  std::vector<TypeGestionParametreDelegationAuth> parametres;
  for (const TRef<IDelegationAuthentificationAS>& d : delegations) {
    if (!d) continue;
    const DA protocole = d->GetProtocole();
    if (size_t(protocole) >= FProtocoles.size() || protocole == DA::daAucune) continue;
    TypeEtatProtocole& etat = FProtocoles[size_t(protocole)];
    if (!etat.Instanciateur) continue;
    etat.Delegation = d;
    etat.EspacesAutorises = d->GetEspacesSupportes();
    etat.ModesDeLoginAutorises = d->GetModesDeLoginSupportes();
    for (const TRef<IParametresASDelegation>& p : d->GetParametres()) {
      TypeGestionParametreDelegationAuth e;
      e.Protocole = protocole;
      e.IdParametres = p->GetId();
      e.Nom = p->GetNom();
      e.Actif = p->GetActif();
      e.EstEntityIdForce = p->GetEntityIdForceActif();
      e.FournisseurInformation = etat.Instanciateur->InstancierFournisseur(d.Get(), p.Get());
      parametres.push_back(std::move(e));
    }
  }
  FParametres = std::move(parametres);
}

void TGestionASDelegationsAuthentification::Modifier(IFournisseurInformationDelegation* AFournisseur) {
  try {
    if (!AFournisseur) return;
    switch (AFournisseur->GetProtocole()) {
    case DA::daCAS: {
      TRef<IFournisseurInformationCas> f = Supports<IFournisseurInformationCas>(AFournisseur);
      if (!f) return;
      Service()->ModifierParametresCas(f->GetIdParametres(), f->GetNom(), f->GetUrlDeService(), f->GetParamAuthCas());
      break;
    }
    case DA::daWsFed: {
      TRef<IFournisseurInformationWsFed> f = Supports<IFournisseurInformationWsFed>(AFournisseur);
      if (!f) return;
      Service()->ModifierParametresWsFed(f->GetIdParametres(), f->GetNom(), f->GetUrlDeService(),
                                         f->GetParamAuthWsFed(), f->EstEntityIdForce());
      break;
    }
    case DA::daSAML: {
      TRef<IFournisseurInformationSaml> f = Supports<IFournisseurInformationSaml>(AFournisseur);
      if (!f) return;
      Service()->ModifierParametresSaml(f->GetIdParametres(), f->GetNom(), f->GetUrlDeService(),
                                        f->GetUrlMetadataServeur(), f->GetIdentifiantUnique(), f->GetLoginDirect(),
                                        f->GetDirectToutLeTemps(), f->GetDirectPasDeReponse());
      break;
    }
    default:
      return;
    }
    Actualiser();
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
  }
}

TGUID TGestionASDelegationsAuthentification::Creer(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IServiceASGestionDelegationsAuthentifications> service = Service();
  TGUID id{};
  bool suivre = false;
  try {
    switch (AFournisseur ? AFournisseur->GetProtocole() : DA::daAucune) {
    case DA::daCAS:
      if (TRef<IFournisseurInformationCas> f = Supports<IFournisseurInformationCas>(AFournisseur))
        id = service->CreerParametresCas(f->GetNom(), f->GetUrlDeService(), f->GetParamAuthCas());
      break;
    case DA::daWsFed:
      if (TRef<IFournisseurInformationWsFed> f = Supports<IFournisseurInformationWsFed>(AFournisseur)) {
        id = service->CreerParametresWsFed(f->GetNom(), f->GetUrlDeService(), f->GetParamAuthWsFed());
        suivre = true;
      }
      break;
    case DA::daSAML:
      if (TRef<IFournisseurInformationSaml> f = Supports<IFournisseurInformationSaml>(AFournisseur)) {
        id = service->CreerParametresSaml(f->GetNom(), f->GetUrlDeService(), f->GetUrlMetadataServeur(),
                                          f->GetIdentifiantUnique(), f->GetLoginDirect(), f->GetDirectToutLeTemps(),
                                          f->GetDirectPasDeReponse());
        suivre = true;
      }
      break;
    default:
      return id;
    }
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
    suivre = false;
  }
  Actualiser();
  if (suivre) SuivreCreation(id);
  return id;
}

TypeStatutContactServeur TGestionASDelegationsAuthentification::StatutContact(const TGUID& AIdParametres) const {
  for (const TypeGestionParametreDelegationAuth& e : FParametres) {
    if (e.IdParametres != AIdParametres) continue;
    if (TRef<IFournisseurInformationSaml> s = Supports<IFournisseurInformationSaml>(e.FournisseurInformation.Get()))
      return s->GetStatutContactServeur();
    if (TRef<IFournisseurInformationWsFed> w = Supports<IFournisseurInformationWsFed>(e.FournisseurInformation.Get()))
      return w->GetStatutContactServeur();
  }
  return TypeStatutContactServeur::scs_Inconnu;
}

// The state followed is the one the controller reports for the set the
// creation returned: the providers of the re-reads carry it, the provider
// handed to the creation never does.
void TGestionASDelegationsAuthentification::SuivreCreation(const TGUID& AIdParametres) {
  try {
    bool arret = false;
    for (int n = 0; !arret && n < NbMaxIterationsCreation; ++n) {
      arret = StatutContact(AIdParametres) != TypeStatutContactServeur::scs_EnCours;
      Actualiser();
      AttendreDelai(FEntite->Attente(), DelaiIterationCreationMs);
    }
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
  }
}

void TGestionASDelegationsAuthentification::AffecterCertificat(ICertificat* ACertificat) {
  TRef<IServiceASGestionDelegationsAuthentifications> service = Service();
  service->AffecterEmpreinteCertificat(
      ACertificat ? THlpCertificat::EmpreinteDeCertificat(ACertificat, BCRYPT_SHA1_ALG_HANDLE) : TBytes());
  FCertificat = ACertificat;
  Actualiser();
}

void TGestionASDelegationsAuthentification::AffecterModesDeLoginOuEspaces(
    const TParProtocole<TypeModesDeLogin>& AModes, const TParProtocole<TypeOrdinauxEspaces>& AEspaces) {
  TArrayAffectationProtocole affectations;
  for (DA p : ProtocolesDelegation) affectations.push_back({p, AModes[size_t(p)], AEspaces[size_t(p)]});
  Service()->AffecterModesDeLoginOuEspaces(affectations);
  Actualiser();
}

void TGestionASDelegationsAuthentification::AffecterActif(TypeDelegationAuthentification AProtocole,
                                                          const TGUID& AIdParametres, bool AActif) {
  Service()->AffecterActif(AProtocole, AIdParametres, AActif);
  Actualiser();
}

void TGestionASDelegationsAuthentification::SupprimerConfiguration(TypeDelegationAuthentification AProtocole,
                                                                   const TGUID& AIdParametres) {
  Service()->SupprimerConfiguration(AProtocole, AIdParametres);
  Actualiser();
}

TypeModesDeLogin TGestionASDelegationsAuthentification::GetModesDeLoginAutorises(DA AProtocole) const {
  return Etat(AProtocole).ModesDeLoginAutorises;
}

TypeOrdinauxEspaces TGestionASDelegationsAuthentification::GetEspacesAutorises(DA AProtocole) const {
  return Etat(AProtocole).EspacesAutorises;
}

bool TGestionASDelegationsAuthentification::EstMultiInstanceAutorise(DA AProtocole) const {
  const TRef<IDelegationAuthentificationAS>& d = Etat(AProtocole).Delegation;
  return d && d->GetAvecUrlPubliqueModele();
}

const TypeGestionParametreDelegationAuth* TGestionASDelegationsAuthentification::Premier(DA AProtocole,
                                                                                        bool AActif) const {
  for (const TypeGestionParametreDelegationAuth& e : FParametres)
    if (e.Protocole == AProtocole && (!AActif || e.Actif)) return &e;
  return nullptr;
}

TypeModesDeLogin TGestionASDelegationsAuthentification::GetModesDeLoginDuProtocole(DA AProtocole) const {
  const TypeGestionParametreDelegationAuth* e = Premier(AProtocole, false);
  return e && e->FournisseurInformation ? e->FournisseurInformation->GetModesDeLogin() : TypeModesDeLogin();
}

TypeOrdinauxEspaces TGestionASDelegationsAuthentification::GetEspacesDuProtocole(DA AProtocole) const {
  const TypeGestionParametreDelegationAuth* e = Premier(AProtocole, false);
  return e && e->FournisseurInformation ? e->FournisseurInformation->GetEspaces() : TypeOrdinauxEspaces();
}

bool TGestionASDelegationsAuthentification::EstActif(DA AProtocole) const { return Premier(AProtocole, true); }

TRef<IFournisseurInformationDelegation>
TGestionASDelegationsAuthentification::GetFournisseurActif(DA AProtocole) const {
  const TypeGestionParametreDelegationAuth* e = Premier(AProtocole, true);
  return e ? e->FournisseurInformation : nullptr;
}

TRef<IFournisseurInformationDelegation>
TGestionASDelegationsAuthentification::CreerFournisseurNouveauxParametres(DA AProtocole) {
  if (size_t(AProtocole) >= FProtocoles.size()) return nullptr;
  const TypeEtatProtocole& etat = Etat(AProtocole);
  if (!etat.Instanciateur) return nullptr;
  return etat.Instanciateur->InstancierFournisseurNouveau(etat.Delegation.Get());
}

} // namespace Quorlin
