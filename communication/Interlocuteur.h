// The parties of the remote-call system.  Every process owns local
// interlocutors and, for every party it learns of through a channel, an image
// standing for it.  Each interlocutor keeps a route table (for each party it
// reaches: the local object standing for it and the next hop), exchanges it
// with its neighbours as declarations, and carries requests, responses,
// notifications and callbacks hop by hop.
//
// A transport plugs in with two objects: a channel implementing
// IIntermediaire (IIntermediaireCommunication when it takes session keys),
// and a connector implementing IConnecteurInterlocuteur that hands out the
// invoker factory.  When a channel is ready the transport calls
// DeclarerInterlocuteursConnectes(channel); every message received is given
// to TransmettreMessage(channel, ...); when the channel closes the transport
// removes the routes through it:
//   RetirerInterlocuteursConnectes(GetInfosInterlocuteursConnectes(nullptr, false), channel).
// A message carrying AutorisationRenvoi is handed back later by the channel
// to its own interlocutor, source and target exchanged and the bit removed.
#pragma once

#include "communication/AbonneInterlocuteurBase.h"
#include "serialisation/ExceptionSerialisable.h"
#include "serialisation/I_Interlocuteur.h"
#include "database/commands/I_BaseTrans.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/RefJsonObject.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/ServiceGestionProxies.h"

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(Interlocuteur, RS_RoutageImpossibleDepuis_S, u"Routage impossible depuis %s")
QL_RESSOURCE(Interlocuteur, RS_RoutageImpossibleVers_S, u"Routage impossible vers %s")
QL_RESSOURCE(Interlocuteur, RS_CanalPrecedentNonFerme,
             u"Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez retenter de vous "
             u"connecter ultérieurement.")
QL_RESSOURCE(Interlocuteur, RS_FormatRoutageIncorrect, u"Les informations de routage ont un format incorrect")
QL_RESSOURCE(Interlocuteur, RS_FormatRequeteIncorrecte, u"La requête a un format incorrect.")
QL_RESSOURCE(Interlocuteur, RS_FormatReponseIncorrecte, u"La réponse a un format incorrect.")
QL_RESSOURCE(Interlocuteur, RS_EchecDeserialisationException_S,
             u"Une exception s'est produite mais n'a pas pu être transmise (%s).")
QL_RESSOURCE(Interlocuteur, RS_SansFabriqueInvocateurs,
             u"Aucune fabrique d'invocateurs n'est attachée à l'interlocuteur")

QL_EXCEPTION(ERoutageImpossible, EExceptionSerialisable)
QL_EXCEPTION(ERoutageImpossibleSilencieux, ERoutageImpossible)
// A party declared over a new channel while an older one still routes it.
QL_EXCEPTION(ECanalPrecedentNonFerme, ERoutageImpossibleSilencieux)

// Bits of the options word read by the interlocutors.
inline constexpr int32_t AutorisationDeclarationConnexion = 0x1;
inline constexpr int32_t AutorisationDeclarationDeconnexion = 0x2;
inline constexpr int32_t AutorisationRequete = 0x4;
inline constexpr int32_t AutorisationReponse = 0x8;
inline constexpr int32_t AutorisationNotificationCS = 0x10;
inline constexpr int32_t AutorisationRenvoi = 0x40;
inline constexpr int32_t AutorisationRoutageSilencieux = 0x1000;
inline constexpr int32_t AutorisationNotificationRestreinte = 0x2000;
inline constexpr int32_t AutorisationSondeRoutage = 0x4000;
inline constexpr int32_t AutorisationSansReponse = 0x80000;
inline constexpr int32_t AutorisationCleIntermediaire = 0x200000;
inline constexpr int32_t AutorisationFermetureIntermediaire = 0x400000;
inline constexpr int32_t AutorisationAttenteNonInterruptible = 0x40000000;
// Options of the messages the interlocutors make themselves.
inline constexpr int32_t OptionsDeclarationConnexions = 0x521;
inline constexpr int32_t OptionsDeclarationDeconnexions = 0x122;
inline constexpr int32_t OptionsSondeRoutage = 0x4100;

// Target of every declaration message.
inline constexpr TGUID IdCibleDeclarations = TGUID::De("{9610F1A5-4631-47BF-9BE7-4295802E5F43}");
// Version written at the head of declarations.
inline constexpr int32_t VersionDeclarations = 2;

// Client kinds a request may reach: a party of the process reaches every
// service; a request that came through a channel (marked with
// AutorisationRoutageSilencieux) does not reach the services kept for the
// process itself.
inline constexpr uint32_t TypesDeClientRequetesDistantes = TousLesTypesDeClient & ~TypeDeClientLocal;

// One route of a table.
struct TypeInfoRoutageInterlocuteur {
  TRef<IInterlocuteur> Cible;
  TGUID IdIsolation{};
  TRef<IIntermediaire> Intermediaire;  // nil: the interlocutor itself
  std::vector<TypeInfoEtapeItineraire> InfoItineraire;
  bool InfoItineraireProvisoire = false;

  static TypeInfoRoutageInterlocuteur Create(IInterlocuteur* ACible, const TGUID& AIdIsolation,
                                             IIntermediaire* AIntermediaire,
                                             std::vector<TypeInfoEtapeItineraire> AInfoItineraire,
                                             bool AInfoItineraireProvisoire);
};

// The route table: by identifier, enumerated in the order the routes were
// added, so that declarations list a party before what was learnt through it.
class TTableRoutesInterlocuteur {
public:
  using TEntree = std::pair<const TGUID, TypeInfoRoutageInterlocuteur>;
  using iterator = std::list<TEntree>::iterator;
  using const_iterator = std::list<TEntree>::const_iterator;

  TTableRoutesInterlocuteur() = default;
  TTableRoutesInterlocuteur(const TTableRoutesInterlocuteur&) = delete;
  TTableRoutesInterlocuteur& operator=(const TTableRoutesInterlocuteur&) = delete;

  iterator begin() { return FEntrees.begin(); }
  iterator end() { return FEntrees.end(); }
  const_iterator begin() const { return FEntrees.begin(); }
  const_iterator end() const { return FEntrees.end(); }
  size_t size() const { return FEntrees.size(); }
  bool empty() const { return FEntrees.empty(); }
  iterator find(const TGUID& AId) {
    auto it = FIndex.find(AId);
    return it == FIndex.end() ? FEntrees.end() : it->second;
  }
  bool contains(const TGUID& AId) const { return FIndex.contains(AId); }
  // Nothing changes when the identifier has a route already.
  void emplace(const TGUID& AId, TypeInfoRoutageInterlocuteur ARoute) {
    if (FIndex.contains(AId)) return;
    FEntrees.emplace_back(AId, std::move(ARoute));
    FIndex.emplace(AId, std::prev(FEntrees.end()));
  }
  void erase(iterator AIt) {
    FIndex.erase(AIt->first);
    FEntrees.erase(AIt);
  }
  void swap(TTableRoutesInterlocuteur& A) noexcept {
    FEntrees.swap(A.FEntrees);
    FIndex.swap(A.FIndex);
  }

private:
  std::list<TEntree> FEntrees;
  std::unordered_map<TGUID, iterator> FIndex;
};

// One route as carried in declarations.
struct TypeInfoInterlocuteurConnectePortable {
  TGUID Identifiant{};
  TGUID IdCible{};
  TGUID IdInterlocuteurOrig{};
  TGUID IdInterlocuteurDeclarant{};
  int32_t Roles = 0;
  TRef<IRefJsonObject> InfoProtection;
  TGUID IdIsolation{};
  std::vector<TypeInfoEtapeItineraire> InfoItineraire;

  // A provisional itinerary is not carried.
  static TypeInfoInterlocuteurConnectePortable Create(const TypeInfoInterlocuteurConnecte& AInfoConnecte);
  void SerialiserDans(IFormatter* AFormateur) const;
  void DeserialiserDepuis(IFormatter* AFormateur);
};

// A declaration: the routes a neighbour adds or removes.
struct TypeInfoInterlocuteursConnectesPortableEtDeclarant {
  TGUID IdInterlocuteurDeclarant{};
  std::vector<TypeInfoInterlocuteurConnectePortable> InfoConnectes;

  static TypeInfoInterlocuteursConnectesPortableEtDeclarant Create(
      const TGUID& AIdInterlocuteurDeclarant, std::vector<TypeInfoInterlocuteurConnectePortable> AInfoConnectes);
  TBytes Serialiser() const;
  // Raises "Les informations de routage ont un format incorrect" for another
  // version or more records than bytes.
  static TypeInfoInterlocuteursConnectesPortableEtDeclarant Deserialiser(const TBytes& AOctets);
};

// A source refused until a tick count.
struct TypeBlocageInterlocuteur {
  TGUID IdSource{};
  int64_t TickcountMax = 0;
  String Raison;

  // 0 minutes: until purged.
  static TypeBlocageInterlocuteur Create(const TGUID& AIdSource, int32_t ADureeEnMinutes, const String& ARaison,
                                         int64_t AMaintenant);
};

// A client/server notification kept until the image's proxies are loaded.
struct TypeNotificationCSEnAttente {
  TGUID GuidService{};
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
  int32_t Autorisations = 0;
};

// Payloads of the messages (little-endian lengths, GUIDs in their 16-byte
// memory form).  The readers refuse any payload whose length is not exactly
// what its header announces.
struct TypeRequeteInterlocuteur {
  TGUID GuidService{};
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
};
TBytes ConstruireRequete(const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                         const TBytes& ADonneesAnnexes);
// "La requête a un format incorrect."
TypeRequeteInterlocuteur LireRequete(const TBytes& ADonnees);
TBytes ConstruireReponse(bool AEstException, const TBytes& ADonnees);
// "La réponse a un format incorrect."
void LireReponse(const TBytes& ADonnees, bool& AEstException, TBytes& AContenu);
TBytes ConstruireCle(const TGUID& AIdInterlocuteur, const TBytes& ACle);
void LireCle(const TBytes& ADonnees, TGUID& AIdInterlocuteur, TBytes& ACle);
TBytes ConstruireFermeture(const TGUID& AIdInterlocuteur);
TGUID LireFermeture(const TBytes& ADonnees);

using TypeEnsembleInterlocuteurs = TypeEnsemble<TRef<IInterlocuteur>>;

// Main thread only; nothing is locked.  A local interlocutor holds a route to
// itself: its owner ends it with Fermer, after which the last release frees it.
class TInterlocuteur : public TImplemente<TObjetInterfacable, IAvecGestionDonneesAnnexes, IInterlocuteur,
                                          IInfosInterlocuteurBase, IConnexionsInterlocuteur> {
  QL_CLASSE(TInterlocuteur, TObjetInterfacable)
public:
  // AConnecteur is queried for IConnecteurInterlocuteur; nil identifiers and
  // format take their defaults (null, a new identifier, TFSTout).  Active on
  // return.
  TInterlocuteur(int32_t ARoles, IInterface* AConnecteur, IRefJsonObject* AInfoProtection, bool AIsolationActive,
                 const TGUID* AIdIsolation, TypeClasseFormatSerialisation AClasseFormat, bool AEstImage,
                 const TGUID* AIdInterlocuteurOrig, const TGUID* AIdInterlocuteurDeclarant);
  ~TInterlocuteur() override;

  // IIntermediaire
  TRef<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  void TransmettreMessage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                          int32_t AAutorisations, const TBytes& ADonnees) override;

  // IInterlocuteur
  int32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return FListeProxies.get(); }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override {
    return FGestionnaireInvocateursMultiplesCS.get();
  }
  TRef<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* A) override { FGestionDonneesAnnexes = A; }
  TRef<IContexteSerialisation> GetContexteSerialisationBase() override { return FContexteSerialisationBase; }
  void SetContexteSerialisationBase(IContexteSerialisation* A) override;
  TRef<IContexteSerialisation> GetContexteSerialisation() override;
  bool EstActif() override { return !FRoutes.empty(); }
  void Activer(bool AActif) override;
  TRef<IConnecteurInterlocuteur> GetConnecteur() override { return FEstImage ? nullptr : FConnecteur; }
  bool ConnecteurActif() override;
  void ActiverConnecteur(bool AActif) override;
  TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override;
  bool EstImage() override { return FEstImage; }
  TGUID GetIdentifiant() override { return FIdentifiant; }
  TGUID GetIdInterlocuteurOrig() override { return FIdInterlocuteurOrig; }
  TGUID GetIdInterlocuteurDeclarant() override { return FIdInterlocuteurDeclarant; }
  TGUID GetIdInterlocuteurImage() override { return FIdInterlocuteurImage; }
  int32_t GetIdRequeteEnCours() override { return FIdRequeteEnCours; }
  TGUID GetIdImageNotifiee() override { return FIdImageNotifiee; }
  void SetIdImageNotifiee(const TGUID& AId) override { FIdImageNotifiee = AId; }
  std::vector<TRef<IInterlocuteur>> GetInterlocuteursConnectes() override;
  std::vector<TGUID> GetIdentifiantsImage() override;
  TRef<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return FGestionnaireReponses; }
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override { return FAbonnes; }
  TypeInfosInterlocuteursConnectes GetInfosInterlocuteursConnectes(IIntermediaire* AIntermediaire,
                                                                   bool AAjouterEtape) override;
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* AIntermediaire,
                                      bool ARefuserDoublons) override;
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      IIntermediaire* AIntermediaire) override;
  std::vector<TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID& AId) override;
  void EnvoyerRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete, int32_t AAutorisations,
                      const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                      const TBytes& ADonneesAnnexes) override;
  void EnvoyerReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete, int32_t AAutorisations,
                      bool AEstException, const TBytes& ADonnees) override;
  void EnvoyerCleIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur,
                               const TBytes& ACle) override;
  void FermerIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur) override;
  bool AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) override;
  TBytes SerialiserException(Exception* AException) override;
  Exception* DeserialiserException(const TBytes& ADonnees) override;
  void InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete, int32_t AAutorisations,
                          const String& AMessage) override;
  void Bloquer(const TGUID& AIdSource, int32_t ADureeEnMinutes, const String& ARaison) override;
  void ChargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) override;
  void LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) override;
  bool ProxiesCharges() override { return FEtatProxies == EtatProxiesCharges; }
  void ViderNotificationsEnAttente() override { FNotificationsEnAttente.clear(); }
  void VerifierContraintesApplicatives() override;
  TBytes SerialiserDonneesAnnexes(int32_t AAutorisations) override;
  void Fermer() override;

  // IInfosInterlocuteurBase: a base served through the image of another
  // process's party is that process's copy; the changes a request makes are
  // those of its caller.
  bool EstBaseDistante() override { return FEstImage; }
  TGUID GetIdProxiesRequeteCourante() override { return FIdInterlocuteurImage; }

  // IConnexionsInterlocuteur: the routes followed through the linked
  // interlocutors of this process.
  TRef<IIntermediaire> GetCanalVers(const TGUID& AId) override;
  TRef<IInterlocuteur> GetCibleVers(const TGUID& AId) override;

  // A channel to a neighbour is ready: the neighbour gets the whole table.
  void DeclarerInterlocuteursConnectes(IIntermediaire* AIntermediaire);

  // The tick clock of the blocks (tests move it).
  void DefinirHorloge(TypeHorlogeTicks AHorloge) { FHorloge = AHorloge ? AHorloge : &TickCountMs; }

  IInterlocuteur* CommeInterlocuteur() { return this; }

  // Snapshot of the route table, for inspection.
  std::unordered_map<TGUID, TypeInfoRoutageInterlocuteur> Routes() const {
    return std::unordered_map<TGUID, TypeInfoRoutageInterlocuteur>(FRoutes.begin(), FRoutes.end());
  }

protected:
  // The client kinds of the proxies a received request may reach.
  virtual uint32_t TypeDeClientRequete(int32_t AAutorisations);

private:
  static constexpr uint8_t EtatProxiesNonCharges = 0;
  static constexpr uint8_t EtatProxiesEnChargement = 1;
  static constexpr uint8_t EtatProxiesCharges = 2;

  // One hop with the isolation groups its routes carry; SansRestriction when
  // one of them has none (or isolation is off).
  struct TypeGroupeIntermediaire {
    TRef<IIntermediaire> Intermediaire;
    bool SansRestriction = false;
    std::vector<TGUID> Groupes;
  };
  using TypeGroupesIntermediaires = std::vector<TypeGroupeIntermediaire>;

  void TraiterDeclarationConnexions(IIntermediaire* ASource, const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AD);
  void TraiterDeclarationDeconnexions(IIntermediaire* ASource,
                                      const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AD);
  void TraiterSondeRoutage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                           int32_t AAutorisations);
  void TraiterRequeteRecue(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                           int32_t AIdRequete, int32_t AAutorisations, const TBytes& ADonnees);
  // Runs a request addressed to this interlocutor; the answer's bytes when
  // one is to go back.
  bool ExecuterRequete(const TGUID& AIdSource, int32_t AIdRequete, int32_t AAutorisations, const TGUID& AGuidService,
                       int32_t AIndiceMethode, const TBytes& AParametres, const TBytes& ADonneesAnnexes,
                       TBytes& AReponse);
  TypeGroupesIntermediaires RegrouperParIntermediaire(IIntermediaire* AExclu) const;
  TypeInfosInterlocuteursConnectes FiltrerParIsolation(const TypeInfosInterlocuteursConnectes& AInfos,
                                                       const TypeGroupeIntermediaire* AGroupe) const;
  void EnvoyerDeclaration(IIntermediaire* AIntermediaire, const TypeInfosInterlocuteursConnectes& AInfos,
                          int32_t AAutorisations);
  void MettreAJourInterlocuteursConnectes();
  void MettreAJourIdentifiantsImage();
  void NotifierConnexions();
  void NotifierIdentifiantsImage();
  void VerifierBlocage(const TGUID& AIdSource);
  void PurgerBlocages();
  // The declarations kept while the probe clears a stale route: taken again
  // once nothing routes their parties elsewhere; released when their channel
  // closes or their time is up (the channel then closes with them).
  void ReprendreDeclarationsEnAttente();
  // The exception bytes of any caught exception.
  TBytes SerialiserExceptionCourante();
  void ViderListesProxies();

  int32_t FRoles;
  TRef<IConnecteurInterlocuteur> FConnecteur;
  TRef<IRefJsonObject> FInfoProtection;
  bool FEstImage;
  bool FIsolationActive;
  TGUID FIdIsolation;
  TypeClasseFormatSerialisation FClasseFormat;
  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxies;
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FGestionnaireInvocateursMultiplesCS;
  TRef<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdentifiant;
  TGUID FIdInterlocuteurOrig;
  TGUID FIdInterlocuteurDeclarant;
  TGUID FIdInterlocuteurImage;
  TGUID FIdImageNotifiee;
  uint8_t FEtatProxies = EtatProxiesNonCharges;
  std::vector<TypeNotificationCSEnAttente> FNotificationsEnAttente;
  TRef<IContexteSerialisation> FContexteSerialisationBase;
  TRef<IContexteSerialisation> FContexteSerialisation;
  TTableRoutesInterlocuteur FRoutes;
  TypeEnsembleInterlocuteurs FInterlocuteursConnectes;
  TypeEnsemble<TGUID> FIdentifiantsImage;
  TypeEnsembleInterlocuteurs FInterlocuteursConnectesNotifies;
  TypeEnsemble<TGUID> FIdentifiantsImageNotifies;
  TRef<IGestionnaireReponsesServicesInvocables> FGestionnaireReponses;
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> FAbonnes;
  int32_t FIdRequeteEnCours = 0;
  std::vector<TypeBlocageInterlocuteur> FBlocages;
  TypeHorlogeTicks FHorloge = &TickCountMs;
  struct TypeDeclarationEnAttente {
    TRef<IIntermediaire> Source;
    TypeInfoInterlocuteursConnectesPortableEtDeclarant Declaration;
    int64_t Echeance = 0;
  };
  std::vector<TypeDeclarationEnAttente> FDeclarationsEnAttente;
};

} // namespace Quorlin
