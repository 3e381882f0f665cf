// The controller's single owner of authentication delegation: the common
// settings, the list of each identity provider's settings, the delegation
// objects built from them for desktop and browser clients, and their section
// "DelegationDAuthentification" (version 3) of the settings file.  Every
// change is written at once and told to local subscribers; the controller's
// variant also tells the connected data-exchange processes.
#pragma once

#include "login/delegation/FabriqueDelegation.h"
#include "sessions/delegation/AuxSWGestionDelegationsAuthentification.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <vector>

namespace Quorlin {

struct IPersistanceParametresApplicatif;
template <class I> struct IInvocateurMultiple;

QL_RESSOURCE(GestionDelegationDAuthentification, RS_LecturePersistance, u"Lecture de la persistance")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_EcriturePersistance, u"Écriture de la persistance")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_LectureParametrage_SSS,
             u"Lecture du paramétrage %0:s (%1:s) de type %2:s")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_MiseAJourUrlDeService_SSSS,
             u"Mise à jour url de service %0:s de %1:s (%2:s) type %3:s")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_ParametrageIgnore_S,
             u"Paramétrage ignoré, il sera retiré à la prochaine écriture : %s")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_InstanciationImpossible_SSS,
             u"Délégation %0:s (%1:s) de type %2:s non instanciée : %3:s")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_SansInstanciateurParametres_S,
             u"Aucun paramétrage de type %s ne peut être créé sur ce serveur")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_NotifCertificat_S,
             u"Notification du changement de certificat d'empreinte %0:s au(x) .net(s)")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_NotifParametrage_SSS,
             u"Notification du paramétrage %0:s (%1:s) de type %2:s au(x) .net(s)")
QL_RESSOURCE(GestionDelegationDAuthentification, RS_NotifSuppression_SS,
             u"Notification de la suppression %0:s de type %1:s au(x) .net(s)")

inline constexpr const char16_t* NomSectionDelegationDAuthentification = u"DelegationDAuthentification";
inline constexpr int32_t VersionSectionDelegationDAuthentification = 3;

// Told about each new set of settings (nothing on the controller).
struct IGestionSourcesIdentifiantsDelegation : IInterface {
  QL_INTERFACE(IGestionSourcesIdentifiantsDelegation, IInterface, "{E0B47C35-62A1-4D8F-9E53-B7C2A8F41D06}")
  virtual void DeclarerSource(const String& ANom, const TGUID& AIdSourceIdentifiant) = 0;
};

// What the data-exchange processes are told of each change.
struct INotifCSParametrageDelegation : IInterface {
  QL_INTERFACE(INotifCSParametrageDelegation, IInterface, "{5478EE2B-93D5-4771-91A5-2CBB179F2315}")
  virtual void SurModification(IParametresDelegationAuthentification* AParametres) = 0;
  virtual void SurSuppression(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) = 0;
  virtual void SurModificationCertificat(const TBytes& AEmpreinteSHA1) = 0;
};
QL_SERVICE_INVOCABLE(INotifCSParametrageDelegation,
  (SurModification, AParametres),
  (SurSuppression, AProtocole, AIdParametres),
  (SurModificationCertificat, AEmpreinteSHA1))

// The connected data-exchange processes: nil when none is connected.
struct IDestinatairesParametrageDelegation : IInterface {
  QL_INTERFACE(IDestinatairesParametrageDelegation, IInterface, "{A7C50E23-9D18-4B6F-B3E4-5F2D8C61A09B}")
  virtual TRef<INotifCSParametrageDelegation> Destinataires() = 0;
};

using TTableauParametresDelegation = std::vector<TRef<IParametresDelegationAuthentification>>;
using TTableauDelegations = std::vector<TRef<IDelegationAuthentification>>;
using TypeProtocolesDelegation = TEnsemble<TypeDelegationAuthentification>;

struct IGestionDelegationDAuthentification : IGestionDelegationDAuthentificationAdmin {
  QL_INTERFACE(IGestionDelegationDAuthentification, IGestionDelegationDAuthentificationAdmin,
               "{D61E8F40-3A7B-4C95-8E12-F4B0A9C753E8}")
  virtual TRef<ICertificat> GetCertificatTLS() = 0;
  virtual TypeModesDeLogin GetModesDeLoginSupportes(TypeDelegationAuthentification ADelegation) = 0;
  virtual TypeOrdinauxEspaces GetEspacesSupportes(TypeDelegationAuthentification ADelegation) = 0;
  virtual String GetEntityId() = 0;
  virtual bool GetGereEntityIdForce() = 0;
  virtual void SetGereEntityIdForce(bool AValeur) = 0;
  // False when already subscribed.
  virtual bool Abonner(INotifDelegationDAuthentification* AAbonne, bool AEnTete) = 0;
  virtual bool Desabonner(INotifDelegationDAuthentification* AAbonne) = 0;
  virtual TRef<IParametresDelegationAuthentification> TrouverParametresCorrespondants(
      IParametresDelegationAuthentification* AParametres) = 0;
  // Not added to the list.
  virtual TRef<IParametresDelegationAuthentification> CreerParametres(TypeDelegationAuthentification ADelegation,
                                                                      const TGUID& AId, const String& ANom,
                                                                      const TGUID& AIdSourceIdentifiant,
                                                                      const String& AUrlDeService) = 0;
  virtual TRef<IParametresDelegationAuthentification> GetParametresActifs(TypeDelegationAuthentification AProtocole) = 0;
  virtual TTableauParametresDelegation GetParametresParProtocole(TypeDelegationAuthentification AProtocole) = 0;
  virtual TTableauParametresDelegation GetParametres() = 0;
  virtual TRef<IParametresDelegationAuthentification> GetParametresParId(TypeDelegationAuthentification AProtocole,
                                                                         const TGUID& AId) = 0;
  virtual TRef<IDelegationAuthentification> GetDelegation(TypeDelegationClient ATypeClient,
                                                          TypeDelegationAuthentification AProtocole) = 0;
  virtual TRef<IDelegationAuthentification> GetDelegationParametres(TypeDelegationClient ATypeClient,
                                                                    TypeDelegationAuthentification AProtocole,
                                                                    const TGUID& AIdParametres) = 0;
  virtual TRef<IDelegationAuthentification> GetDelegationParId(TypeDelegationClient ATypeClient,
                                                               const TGUID& AIdParametres) = 0;
  virtual TRef<IDelegationAuthentification> GetDelegationPourEspace(uint8_t AEspace) = 0;
  // Raises what the instantiator raised.
  virtual void InstancierDelegation(TypeDelegationClient ATypeClient, IParametresDelegationAuthentification* AParametres,
                                    bool ASansEnregistrer) = 0;
  virtual void SupprimerDelegations(TypeDelegationClient ATypeClient) = 0;
  virtual TTableauDelegations GetDelegations(TypeDelegationClient ATypeClient,
                                             const TypeProtocolesDelegation& AProtocoles) = 0;
  // ANom, then "ANom 1", "ANom 2"… until no settings of the protocol bear it.
  virtual String NomUnique(TypeDelegationAuthentification AProtocole, const String& ANom) = 0;
  virtual void ActiverParametres(TypeDelegationAuthentification AProtocole, const TGUID& AId, bool AActif) = 0;
  virtual void AffecterEspacesModes(const std::vector<TypeAffectationsProtocole>& AAffectations) = 0;
  virtual TGUID AjouterParametres(IParametresDelegationAuthentification* AParametres, bool ACopier) = 0;
  virtual void SetParametresDelegation(IParametresDelegationAuthentification* AParametres) = 0;
  virtual void SupprimerParametres(TypeDelegationAuthentification AProtocole, const TGUID& AId) = 0;
  // Builds every delegation it can; the messages of those that could not be
  // built, each also journalled.
  virtual std::vector<String> InstancierDelegations() = 0;
  virtual String GenererEntityId() = 0;
};

// Parameters that feed the controller's service-provider metadata.
struct IAlimentationMetadata : IInterface {
  QL_INTERFACE(IAlimentationMetadata, IInterface, "{3B6E2D90-7F41-4A58-95C3-E8D1F0A4B627}")
  virtual void AlimenterMetadata(const TNoeudXml& ARacine, ICertificat* ACertificat) = 0;
};

class TCommunDelegationDAuthentification : public TImplemente<TObjetInterfacable, IGestionDelegationDAuthentification> {
  QL_CLASSE(TCommunDelegationDAuthentification, TObjetInterfacable)
public:
  struct TypeDelegation {
    TypeDelegationClient TypeClient;
    TypeDelegationAuthentification Protocole;
    TGUID IdParametres;
    TRef<IDelegationAuthentification> Delegation;
  };

  // Reads the section at once.
  TCommunDelegationDAuthentification(IPersistanceParametresApplicatif* APersistance, ICustomJournal* AJournal,
                                     IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                     IGestionSourcesIdentifiantsDelegation* ASourcesIdentifiants);
  ~TCommunDelegationDAuthentification() override;

  TRef<ICertificat> GetCertificatTLS() override;
  void SetCertificatTLS(ICertificat* ACertificat) override;
  TBytes GetEmpreinteCertificatTLS() override;
  String GetUrlPubliqueModele(TypeDelegationAuthentification AProtocole) override;
  void SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole, const String& AUrl) override;
  TypeModesDeLogin GetModesDeLoginSupportes(TypeDelegationAuthentification ADelegation) override;
  TypeOrdinauxEspaces GetEspacesSupportes(TypeDelegationAuthentification ADelegation) override;
  String GetEntityId() override;
  bool GetGereEntityIdForce() override;
  void SetGereEntityIdForce(bool AValeur) override;
  bool Abonner(INotifDelegationDAuthentification* AAbonne, bool AEnTete) override;
  bool Desabonner(INotifDelegationDAuthentification* AAbonne) override;
  TRef<IParametresDelegationAuthentification> TrouverParametresCorrespondants(
      IParametresDelegationAuthentification* AParametres) override;
  TRef<IParametresDelegationAuthentification> CreerParametres(TypeDelegationAuthentification ADelegation,
                                                              const TGUID& AId, const String& ANom,
                                                              const TGUID& AIdSourceIdentifiant,
                                                              const String& AUrlDeService) override;
  TRef<IParametresDelegationAuthentification> GetParametresActifs(TypeDelegationAuthentification AProtocole) override;
  TTableauParametresDelegation GetParametresParProtocole(TypeDelegationAuthentification AProtocole) override;
  TTableauParametresDelegation GetParametres() override { return FParametres; }
  TRef<IParametresDelegationAuthentification> GetParametresParId(TypeDelegationAuthentification AProtocole,
                                                                 const TGUID& AId) override;
  TRef<IDelegationAuthentification> GetDelegation(TypeDelegationClient ATypeClient,
                                                  TypeDelegationAuthentification AProtocole) override;
  TRef<IDelegationAuthentification> GetDelegationParametres(TypeDelegationClient ATypeClient,
                                                            TypeDelegationAuthentification AProtocole,
                                                            const TGUID& AIdParametres) override;
  TRef<IDelegationAuthentification> GetDelegationParId(TypeDelegationClient ATypeClient,
                                                       const TGUID& AIdParametres) override;
  TRef<IDelegationAuthentification> GetDelegationPourEspace(uint8_t AEspace) override;
  void InstancierDelegation(TypeDelegationClient ATypeClient, IParametresDelegationAuthentification* AParametres,
                            bool ASansEnregistrer) override;
  void SupprimerDelegations(TypeDelegationClient ATypeClient) override;
  TTableauDelegations GetDelegations(TypeDelegationClient ATypeClient,
                                     const TypeProtocolesDelegation& AProtocoles) override;
  String NomUnique(TypeDelegationAuthentification AProtocole, const String& ANom) override;
  void ActiverParametres(TypeDelegationAuthentification AProtocole, const TGUID& AId, bool AActif) override;
  void AffecterEspacesModes(const std::vector<TypeAffectationsProtocole>& AAffectations) override;
  TGUID AjouterParametres(IParametresDelegationAuthentification* AParametres, bool ACopier) override;
  void SetParametresDelegation(IParametresDelegationAuthentification* AParametres) override;
  void SupprimerParametres(TypeDelegationAuthentification AProtocole, const TGUID& AId) override;
  String GenererMetadata(const TGUID& AIdParametres) override;
  std::vector<String> InstancierDelegations() override;
  String GenererEntityId() override;

  const std::vector<TypeDelegation>& Delegations() const { return FDelegations; }

protected:
  virtual TRef<IParametresDelegationAuthentification> InstancierParametres(TypeDelegationAuthentification ADelegation,
                                                                           const TGUID& AId, const String& ANom,
                                                                           const TGUID& AIdSourceIdentifiant);
  virtual void PreparerLecture(int32_t AVersion) { (void)AVersion; }
  void Persister();
  ICustomJournal* Journal() const { return FJournal.Get(); }

private:
  void Lire();
  void NotifierModificationParametres(IParametresDelegationAuthentification* AParametres);
  // The URL decoration, attached when missing.
  TRef<IDecorationParametresAvecUrlDeService> DecorationUrl(IParametresDelegationAuthentification* AParametres);
  TRef<IDecorationParametresAvecCertificat> DecorationCertificat(IParametresDelegationAuthentification* AParametres);

  TRef<IPersistanceParametresApplicatif> FPersistance;
  TRef<IGenreEspaceAdaptateur> FAdaptateurEspaces;
  std::vector<TypeDelegation> FDelegations;
  std::vector<TRef<INotifDelegationDAuthentification>> FAbonnes;
  TRef<IParametresCommunDelegationAuthentification> FParametresCommuns;
  TTableauParametresDelegation FParametres;
  bool FEcritureComplete = true;
  TRef<ICustomJournal> FJournal;
  TRef<IGestionSourcesIdentifiantsDelegation> FSourcesIdentifiants;
};

// The controller's manager: each change also goes to the data-exchange
// processes connected at that moment.
class TGestionDelegationDAuthentificationMaitre : public TCommunDelegationDAuthentification {
  QL_CLASSE(TGestionDelegationDAuthentificationMaitre, TCommunDelegationDAuthentification)
public:
  TGestionDelegationDAuthentificationMaitre(IPersistanceParametresApplicatif* APersistance, ICustomJournal* AJournal,
                                            IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                            IGestionSourcesIdentifiantsDelegation* ASourcesIdentifiants,
                                            IDestinatairesParametrageDelegation* ADestinataires);

  void SetCertificatTLS(ICertificat* ACertificat) override;
  void SetParametresDelegation(IParametresDelegationAuthentification* AParametres) override;
  void SupprimerParametres(TypeDelegationAuthentification AProtocole, const TGUID& AId) override;

private:
  TRef<IDestinatairesParametrageDelegation> FDestinataires;
};

} // namespace Quorlin
