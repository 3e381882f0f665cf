// What the delegated login services (CAS, SAML, WS-Federation) share: the
// TLS tunnel through which the client sends its ticket or token, the
// declaration of their calls, the check of a token from the sealed block to
// the resealed one, and the description of their active delegations.
#pragma once

#include "login/ChiffrementCanal.h"
#include "login/configurations/ConfigurationsLogin.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/services/ServicesLogin.h"
#include "login/services/TunnelTLSServiceLogin.h"
#include "platform/http/UrlDecomposee.h"
#include "security/Chiffreur.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <vector>

namespace Quorlin {

// One active delegation as a delegated service describes it to clients.
struct TypeDescriptionDelegation {
  String UrlAuthentification;
  String UrlService;  // its host is the domain the client shows
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
};

template <class IServiceProtocole>
class TServiceLoginDelegue
    : public TImplemente<TServiceLoginProtocole<IServiceProtocole>, IServiceLoginConfigurable> {
  using TBase = TImplemente<TServiceLoginProtocole<IServiceProtocole>, IServiceLoginConfigurable>;

public:
  // AEtapesAvantLogin: the calls made before the login, without a session.
  // AHorloge: the ticks idle TLS contexts are freed by.
  TServiceLoginDelegue(const String& ANomServiceLogin, std::vector<const char16_t*> AEtapesAvantLogin,
                       TListeProxiesServicesInvocables* AListeProxies,
                       IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* AInterlocuteur,
                       IGestionnaireLoginServeur* AGestionnaireLogin,
                       IGestionDelegationDAuthentification* AGestionDelegations, ICustomJournal* AJournal,
                       IGestionDonneesLogin* AGestionDonneesLogin, TypeHorlogeTicks AHorloge)
      : TBase(ANomServiceLogin, AListeProxies, AAccesseurSessionCourante, AInterlocuteur, AGestionnaireLogin, AJournal,
              AGestionDonneesLogin),
        GestionDelegations(AGestionDelegations), Tunnel(AInterlocuteur, AGestionDelegations, AHorloge),
        FEtapesAvantLogin(std::move(AEtapesAvantLogin)) {}

  TBytes EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) override {
    return Tunnel.Echanger(this->IdAppelant(), ADonnees, AIdUsage);
  }

  size_t NombreContextes() { return Tunnel.NombreContextes(); }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceProtocole>(0));
    DeclarerOptionsServiceLoginDelegue(info.Get(), FEtapesAvantLogin);
    CompleterDeclaration(info.Get());
    this->AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
  }
  // What a protocol adds to the declaration of its calls.
  virtual void CompleterDeclaration(TInfoServiceInvocableAuto*) {}

  // Only a block that names the user a ticket or token proved logs in.
  bool PretPourLogin(const TypeDonneesClientLogin& ADonnees) override { return ADonnees.IdentUtilisateur != 0; }

  // Whatever the check answers, the caller never gets the outputs of an
  // earlier call back.
  static void ViderSorties(uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur, TBytes& ASecretChiffrementChiffre) {
    ASecretChiffrementChiffre.clear();
    AGenreUtilisateur = 0;
    AIdUtilisateur = 0;
  }

  // The data the caller sent in its context AIdUsage, which start with the
  // delegation parameters' identifier.
  TBytes LireDonneesPrefixees(uint32_t AIdUsage, bool ALiberer) {
    return AvecIdDelegation(Tunnel.LireDonnees(this->IdAppelant(), AIdUsage, ALiberer));
  }
  // ADonnees, when long enough to start with that identifier.
  static TBytes AvecIdDelegation(TBytes ADonnees) {
    if (ADonnees.size() < TailleIdDelegation) throw Exception(Res(RS_DonneesConnexionIncompletes));
    return ADonnees;
  }

  // The end of a check: on success the channel's new secret, enciphered with
  // the key drawn from AClef; the block resealed naming the user found.
  TypeResultatReponseLogin ConclureVerification(TypeResultatReponseLogin AResultat, const String& AClef,
                                                TypeDonneesClientLogin& ADonnees, uint8_t AGenreUtilisateur,
                                                uint32_t AIdUtilisateur, uint32_t AIdentPublie,
                                                TBytes& ADonneesOpaquesLogin, TBytes& ASecretChiffrementChiffre) {
    if (AResultat == TypeResultatReponseLogin::RRL_LoginOk)
      ASecretChiffrementChiffre =
          CreerChiffreurAesDepuisMotDePasse(AClef)->Chiffrer(GetSecretChiffrementCanal(this->FInterlocuteur.Get()));
    ADonnees.GenreUtilisateur = AGenreUtilisateur;
    ADonnees.IdentUtilisateur = AIdUtilisateur;
    ADonnees.IdentUtilisateurAnneePublication = AIdentPublie;
    ADonneesOpaquesLogin = this->FGestionDonneesLogin->SetDonneesClientLogin(ADonnees);
    return AResultat;
  }

  // The whole check of a token sent in the context AIdUsage, which is freed:
  // the outputs cleared, the block opened (a block unfit for a token blocks
  // the caller: RRL_ConnexionRefusee), then AVerifier(block, data, key,
  // identifier in the published base) asks the manager and fills
  // AGenreUtilisateur and AIdUtilisateur, and the check is concluded.
  template <class FVerifier>
  TypeResultatReponseLogin VerifierJetonDuTunnel(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                 uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                 TBytes& ASecretChiffrementChiffre, FVerifier&& AVerifier) {
    ViderSorties(AGenreUtilisateur, AIdUtilisateur, ASecretChiffrementChiffre);
    TypeDonneesClientLogin d;
    if (!this->OuvrirDonneesAvantJeton(ADonneesOpaquesLogin, Tunnel, AIdUsage, d))
      return TypeResultatReponseLogin::RRL_ConnexionRefusee;
    const TBytes donnees = Tunnel.LireDonnees(this->IdAppelant(), AIdUsage, true);
    String clef;
    uint32_t identPublie = 0;
    const TypeResultatReponseLogin resultat = AVerifier(static_cast<const TypeDonneesClientLogin&>(d), donnees, clef,
                                                        identPublie);
    return ConclureVerification(resultat, clef, d, AGenreUtilisateur, AIdUtilisateur, identPublie,
                                ADonneesOpaquesLogin, ASecretChiffrementChiffre);
  }

  // The active delegations of AProtocole for rich clients, each described by
  // ADecrire(delegation, parameters, description), which returns false to
  // leave one out.  Nil when there are none.
  template <class TConfiguration, class FDecrire>
  TConfigurationGestionnaireLogin* ConfigurationDelegations(TypeDelegationAuthentification AProtocole,
                                                            FDecrire&& ADecrire) {
    if (!GestionDelegations) return nullptr;
    const TTableauDelegations delegations =
        GestionDelegations->GetDelegations(TypeDelegationClient::dcLourd, TypeProtocolesDelegation{AProtocole});
    if (delegations.empty()) return nullptr;
    TConfiguration* configuration = Nouveau<TConfiguration>();
    try {
      for (const TRef<IDelegationAuthentification>& delegation : delegations) {
        TRef<IParametresDelegationAuthentification> parametres =
            GestionDelegations->GetParametresParId(AProtocole, delegation->GetId());
        TypeDescriptionDelegation description;
        if (!parametres || !parametres->GetActif() || !ADecrire(delegation.Get(), parametres.Get(), description))
          continue;
        TypeUrlDecomposee url;
        const String domaine = url.TrySetUrlComplete(description.UrlService) ? url.NomServeur : String();
        const TypeAuthentificationRoduruziva alternatif =
            !description.LoginDirect          ? TypeAuthentificationRoduruziva::ac_Jamais
            : description.DirectToutLeTemps ? TypeAuthentificationRoduruziva::ac_ToutLeTemps
                                              : TypeAuthentificationRoduruziva::ac_PasDeReponse;
        configuration->Ajouter(description.UrlAuthentification, domaine, alternatif, delegation->GetId(),
                               parametres->GetModes());
      }
    } catch (...) {
      configuration->Liberer();
      throw;
    }
    return configuration;
  }

  TRef<IGestionDelegationDAuthentification> GestionDelegations;
  TTunnelTLSServiceLogin Tunnel;

private:
  // The delegation parameters' identifier that starts the data sent in the
  // tunnel.
  static constexpr size_t TailleIdDelegation = 16;

  std::vector<const char16_t*> FEtapesAvantLogin;
};

} // namespace Quorlin
