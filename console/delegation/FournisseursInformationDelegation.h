// What the console holds of one settings set of a delegation of
// authentication: a snapshot of the set as the controller last described
// it, which the protocol's parameter window edits and the delegation
// management sends back whole.  One factory per protocol builds them from
// the controller's descriptions; the snapshots are never refreshed from the
// controller (the next re-read replaces them).
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "login/administration/DelegationsAS.h"
#include "security/Certificat.h"
#include "security/ContexteSecuriteTLS.h"
#include "sessions/delegation/DelegationAuthentificationAS.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TComponent;
class TFicheAS_ConfigClientCas;
class TGestionServeurAdministre;
struct IFournisseurFrameConfigurationDelegation;

// The ENT configuration models a CAS window may offer.
struct TypeModeleConfigENT {
  uint32_t IDModeleConfig = 0;
  String Libelle;
  String Description;
  String URLDocumentation;
  String DomaineENT;
};
struct TypeInfosModelesConfiguration {
  std::vector<TypeModeleConfigENT> Modeles;
  uint32_t IDModeleActif = 0;
  bool ModeleActifModifie = false;
  bool EstAJour = false;
  double Date = 0;
};

struct IFournisseurInformationDelegation : IInterface {
  QL_INTERFACE(IFournisseurInformationDelegation, IInterface, "{41A318C6-3F33-44C5-ABB5-7BC0B54E56B9}")
  // All zero for a set not created yet.
  virtual TGUID GetIdParametres() = 0;
  virtual String GetNom() = 0;
  virtual void SetNom(const String& ANom) = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual bool GereEntityIdForce() = 0;
  // Raises when the certificate does not serve the set's current service
  // URL ("L'URL doit commencer par https://" before any TLS test).
  virtual void VerifierCertificat(ICertificat* ACertificat) = 0;
  // The protocol's parameter window for this set, owned by the caller;
  // none without a frame provider.
  virtual std::unique_ptr<TObjet> CreerFrameParametres() = 0;
};

struct IFournisseurInformationCas : IFournisseurInformationDelegation {
  QL_INTERFACE(IFournisseurInformationCas, IFournisseurInformationDelegation, "{10A75057-3D23-4F4A-9292-9EB288585590}")
  virtual String GetUrlDeService() = 0;
  virtual void SetUrlDeService(const String& AUrl) = 0;
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual void SetParamAuthCas(const TypeParamAuthCas& AParametres) = 0;
  // The identification dialog, owned by AParent, not shown yet.
  virtual TFicheAS_ConfigClientCas* CreerFicheConfiguration(TComponent* AParent, bool ALectureSeule) = 0;
  // The controller offers no model: always empty.
  virtual TypeInfosModelesConfiguration GetInfosModelesConfiguration() = 0;
  virtual void MettreAJourModeles(uint32_t AIdModele) = 0;
  virtual bool EstModeleModifie(const TypeParamAuthCas& AParametres, uint32_t AIdModele) = 0;
  virtual TypeParamAuthCas GetParamAuthCasDuModele(uint32_t AIdModele) = 0;
};

struct IFournisseurInformationSaml : IFournisseurInformationDelegation {
  QL_INTERFACE(IFournisseurInformationSaml, IFournisseurInformationDelegation, "{84E63125-0839-4B8E-A465-E1A6CE2CD3D6}")
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetUrlMetadataServeur() = 0;
  virtual void SetUrlMetadataServeur(const String& AUrl) = 0;
  virtual String GetUrlLogin() = 0;
  virtual String GetUrlDeService() = 0;
  virtual void SetUrlDeService(const String& AUrl) = 0;
  // Empty without the service (an error of the call is shown).
  virtual String GetFederationMetadata() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool AValeur) = 0;
  virtual bool GetDirectToutLeTemps() = 0;
  virtual void SetDirectToutLeTemps(bool AValeur) = 0;
  virtual bool GetDirectPasDeReponse() = 0;
  virtual void SetDirectPasDeReponse(bool AValeur) = 0;
  virtual String GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(const String& AValeur) = 0;
  virtual TypeTableauClaims GetClaims() = 0;
  virtual void SetClaims(const TypeTableauClaims& AClaims) = 0;
  // Starts the controller's check; its answer comes as a notification
  // carrying AIdAppel.
  virtual void VerifierMetadata(const TGUID& AIdAppel, const String& AUrlMetadataServeur) = 0;
};

struct IFournisseurInformationWsFed : IFournisseurInformationDelegation {
  QL_INTERFACE(IFournisseurInformationWsFed, IFournisseurInformationDelegation,
               "{CDD556B7-8F2B-493D-877D-E4C94510EA5D}")
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& AParametres) = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetUrlDeService() = 0;
  virtual void SetUrlDeService(const String& AUrl) = 0;
  virtual bool EstEntityIdForce() = 0;
  virtual void SetEntityIdForce(bool AValeur) = 0;
  virtual String GetFederationMetadata() = 0;
  virtual void VerifierMetadata(const TGUID& AIdAppel, const String& AUrlMetadataServeur) = 0;
};

struct IInstanciateurFournisseurInformationDelegation : IInterface {
  QL_INTERFACE(IInstanciateurFournisseurInformationDelegation, IInterface, "{0E0D3419-C67B-413D-8483-3C580B0BECF1}")
  // Raises when the description or the set is not of the factory's
  // protocol.
  virtual TRef<IFournisseurInformationDelegation> InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                        IParametresASDelegation* AParametres) = 0;
  // A new, empty set holding the service URL the controller proposes;
  // none without a description.
  virtual TRef<IFournisseurInformationDelegation>
  InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) = 0;
};

struct IFournisseurFrameConfigurationDelegation : IInterface {
  QL_INTERFACE(IFournisseurFrameConfigurationDelegation, IInterface, "{45B7B186-EA5E-48DD-A5CC-6FE631CBA6F8}")
  virtual std::unique_ptr<TObjet>
  CreerFrameParametres(IFournisseurInformationDelegation* AFournisseurInformation) = 0;
};

// What every set holds, copied at construction.
struct TypeChampsFournisseurDelegation {
  TGUID IdParametres{};
  String Nom;
  bool GereEntityIdForce = false;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;

  static TypeChampsFournisseurDelegation De(IDelegationAuthentificationAS* ADelegation,
                                            IParametresASDelegation* AParametres);
};

template <class I> class TFournisseurInformationsDelegation : public TImplemente<TObjetInterfacable, I> {
public:
  TFournisseurInformationsDelegation(TypeDelegationAuthentification AProtocole,
                                     const TypeChampsFournisseurDelegation& AChamps, TGestionServeurAdministre* AEntite,
                                     IFournisseurFrameConfigurationDelegation* AFrames)
      : FProtocole(AProtocole), FChamps(AChamps), FEntite(AEntite), FFrames(AFrames) {}

  TGUID GetIdParametres() override { return FChamps.IdParametres; }
  String GetNom() override { return FChamps.Nom; }
  void SetNom(const String& ANom) override { FChamps.Nom = ANom; }
  TypeModesDeLogin GetModesDeLogin() override { return FChamps.ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return FChamps.Espaces; }
  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  bool GereEntityIdForce() override { return FChamps.GereEntityIdForce; }
  void VerifierCertificat(ICertificat* ACertificat) override {
    TesterCertificatServeurPourUrl(this->GetUrlDeService(), ACertificat);
  }
  std::unique_ptr<TObjet> CreerFrameParametres() override {
    if (!FFrames) return nullptr;
    return FFrames->CreerFrameParametres(this);
  }
  String GetUrlDeService() override { return FUrlDeService; }
  void SetUrlDeService(const String& AUrl) override { FUrlDeService = AUrl; }

protected:
  TGestionServeurAdministre* Entite() const { return FEntite; }

  TypeDelegationAuthentification FProtocole;
  TypeChampsFournisseurDelegation FChamps;
  TGestionServeurAdministre* FEntite;  // not owned
  TRef<IFournisseurFrameConfigurationDelegation> FFrames;
  String FUrlDeService;
};

class TFournisseurInformationsCas : public TFournisseurInformationsDelegation<IFournisseurInformationCas> {
  QL_CLASSE(TFournisseurInformationsCas, TObjetInterfacable)
public:
  TFournisseurInformationsCas(const TypeChampsFournisseurDelegation& AChamps, const String& AUrlDeService,
                              const TypeParamAuthCas& AParamAuthCas, TGestionServeurAdministre* AEntite,
                              IFournisseurFrameConfigurationDelegation* AFrames);

  TypeParamAuthCas GetParamAuthCas() override { return FParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& AParametres) override { FParamAuthCas = AParametres; }
  // The dialog with no frame.
  TFicheAS_ConfigClientCas* CreerFicheConfiguration(TComponent* AParent, bool ALectureSeule) override;
  TypeInfosModelesConfiguration GetInfosModelesConfiguration() override { return {}; }
  void MettreAJourModeles(uint32_t) override {}
  bool EstModeleModifie(const TypeParamAuthCas&, uint32_t) override { return false; }
  // Every field zero, empty or false.
  TypeParamAuthCas GetParamAuthCasDuModele(uint32_t AIdModele) override;

private:
  TypeParamAuthCas FParamAuthCas;
};

// The controller's: the dialog holds the controller's frame.
class TFournisseurInformationsCasVN : public TFournisseurInformationsCas {
  QL_CLASSE(TFournisseurInformationsCasVN, TFournisseurInformationsCas)
public:
  using TFournisseurInformationsCas::TFournisseurInformationsCas;
  TFicheAS_ConfigClientCas* CreerFicheConfiguration(TComponent* AParent, bool ALectureSeule) override;
};

class TFournisseurInformationsSaml : public TFournisseurInformationsDelegation<IFournisseurInformationSaml> {
  QL_CLASSE(TFournisseurInformationsSaml, TObjetInterfacable)
public:
  struct TypeValeurs {
    String UrlDeService;
    TypeStatutContactServeur StatutContactServeur = TypeStatutContactServeur::scs_Inconnu;
    bool LoginDirect = false;
    bool DirectToutLeTemps = false;
    bool DirectPasDeReponse = false;
    String IdentifiantUnique;
    String UrlMetadataServeur;
    String UrlLogin;
    TypeTableauClaims Claims;
  };
  TFournisseurInformationsSaml(const TypeChampsFournisseurDelegation& AChamps, const TypeValeurs& AValeurs,
                               TGestionServeurAdministre* AEntite, IFournisseurFrameConfigurationDelegation* AFrames);

  TypeStatutContactServeur GetStatutContactServeur() override { return FValeurs.StatutContactServeur; }
  String GetUrlMetadataServeur() override { return FValeurs.UrlMetadataServeur; }
  void SetUrlMetadataServeur(const String& AUrl) override { FValeurs.UrlMetadataServeur = AUrl; }
  String GetUrlLogin() override { return FValeurs.UrlLogin; }
  String GetFederationMetadata() override;
  bool GetLoginDirect() override { return FValeurs.LoginDirect; }
  void SetLoginDirect(bool AValeur) override { FValeurs.LoginDirect = AValeur; }
  bool GetDirectToutLeTemps() override { return FValeurs.DirectToutLeTemps; }
  void SetDirectToutLeTemps(bool AValeur) override { FValeurs.DirectToutLeTemps = AValeur; }
  bool GetDirectPasDeReponse() override { return FValeurs.DirectPasDeReponse; }
  void SetDirectPasDeReponse(bool AValeur) override { FValeurs.DirectPasDeReponse = AValeur; }
  String GetIdentifiantUnique() override { return FValeurs.IdentifiantUnique; }
  void SetIdentifiantUnique(const String& AValeur) override { FValeurs.IdentifiantUnique = AValeur; }
  TypeTableauClaims GetClaims() override { return FValeurs.Claims; }
  void SetClaims(const TypeTableauClaims& AClaims) override { FValeurs.Claims = AClaims; }
  void VerifierMetadata(const TGUID& AIdAppel, const String& AUrlMetadataServeur) override;

private:
  TypeValeurs FValeurs;
};

class TFournisseurInformationsWsFed : public TFournisseurInformationsDelegation<IFournisseurInformationWsFed> {
  QL_CLASSE(TFournisseurInformationsWsFed, TObjetInterfacable)
public:
  TFournisseurInformationsWsFed(const TypeChampsFournisseurDelegation& AChamps, const String& AUrlDeService,
                                const TypeParamAuthWsFed& AParamAuthWsFed, TypeStatutContactServeur AStatut,
                                bool AEstEntityIdForce, TGestionServeurAdministre* AEntite,
                                IFournisseurFrameConfigurationDelegation* AFrames);

  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& AParametres) override { FParamAuthWsFed = AParametres; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatut; }
  bool EstEntityIdForce() override { return FEstEntityIdForce; }
  void SetEntityIdForce(bool AValeur) override { FEstEntityIdForce = AValeur; }
  String GetFederationMetadata() override;
  void VerifierMetadata(const TGUID& AIdAppel, const String& AUrlMetadataServeur) override;

private:
  TypeParamAuthWsFed FParamAuthWsFed;
  TypeStatutContactServeur FStatut;
  bool FEstEntityIdForce;
};

// The common base of the per-protocol factories.
class TCustomInstanciateurFournisseurInformationsProtocole
    : public TImplemente<TObjetInterfacable, IInstanciateurFournisseurInformationDelegation> {
  QL_CLASSE(TCustomInstanciateurFournisseurInformationsProtocole, TObjetInterfacable)
public:
  TCustomInstanciateurFournisseurInformationsProtocole(TGestionServeurAdministre* AEntite,
                                                       IFournisseurFrameConfigurationDelegation* AFrames)
      : FEntite(AEntite), FFrames(AFrames) {}

protected:
  TGestionServeurAdministre* FEntite;  // not owned
  TRef<IFournisseurFrameConfigurationDelegation> FFrames;
};

// The controller's CAS sets.
class TInstanciateurFournisseurInformationsCasVN : public TCustomInstanciateurFournisseurInformationsProtocole {
  QL_CLASSE(TInstanciateurFournisseurInformationsCasVN, TCustomInstanciateurFournisseurInformationsProtocole)
public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  TRef<IFournisseurInformationDelegation> InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                IParametresASDelegation* AParametres) override;
  TRef<IFournisseurInformationDelegation>
  InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) override;
};

class TInstanciateurFournisseurInformationsSaml : public TCustomInstanciateurFournisseurInformationsProtocole {
  QL_CLASSE(TInstanciateurFournisseurInformationsSaml, TCustomInstanciateurFournisseurInformationsProtocole)
public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  TRef<IFournisseurInformationDelegation> InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                IParametresASDelegation* AParametres) override;
  TRef<IFournisseurInformationDelegation>
  InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) override;
};

class TInstanciateurFournisseurInformationsWsFed : public TCustomInstanciateurFournisseurInformationsProtocole {
  QL_CLASSE(TInstanciateurFournisseurInformationsWsFed, TCustomInstanciateurFournisseurInformationsProtocole)
public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  TRef<IFournisseurInformationDelegation> InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                IParametresASDelegation* AParametres) override;
  TRef<IFournisseurInformationDelegation>
  InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) override;
};

} // namespace Quorlin
