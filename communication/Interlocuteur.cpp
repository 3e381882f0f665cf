#include "communication/Interlocuteur.h"

#include "communication/ArretCommunication.h"

#include "common/foundation/I_ArretCommunicationNecessaire.h"
#include "foundation/RefJsonObject.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/JournalInvocationsServices.h"
#include "serialisation/SerialisateurParametreCallback.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <span>

namespace Quorlin {

namespace {

constexpr int64_t TickcountSansFin = std::numeric_limits<int64_t>::max();
constexpr size_t TailleEnteteRequete = 28;
constexpr size_t TailleEnteteReponse = 5;
constexpr size_t TailleEnteteCle = 20;
constexpr size_t TailleGuid = 16;
// How long a declaration refused for a stale route waits for the probe to
// clear it: a few round trips, loaded.
constexpr int64_t DelaiAdoptionCanal = 5000;

// ---------------------------------------------------------------------------
// Payload bytes

void AjouterEntier(TBytes& AOctets, int32_t AValeur) {
  const auto u = static_cast<uint32_t>(AValeur);
  for (int i = 0; i < 4; ++i) AOctets.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int32_t LireEntierRoutage(const TBytes& AOctets, size_t APosition) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(AOctets[APosition + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

void AjouterGuid(TBytes& AOctets, const TGUID& AGuid) {
  const auto o = AGuid.Octets();
  AOctets.insert(AOctets.end(), o.begin(), o.end());
}

TBytes Extraire(const TBytes& AOctets, size_t ADebut, size_t ALongueur) {
  return TBytes(AOctets.begin() + static_cast<std::ptrdiff_t>(ADebut),
                AOctets.begin() + static_cast<std::ptrdiff_t>(ADebut + ALongueur));
}

// The header's lengths must account for every byte, no more and no less.
bool LongueursExactes(const TBytes& AOctets, size_t AEntete, std::initializer_list<int32_t> ALongueurs) {
  int64_t attendu = static_cast<int64_t>(AEntete);
  for (int32_t l : ALongueurs) {
    if (l < 0) return false;
    attendu += l;
  }
  return attendu == static_cast<int64_t>(AOctets.size());
}

[[noreturn]] void RequeteIncorrecte() { throw EExceptionSerialisable(Res(RS_FormatRequeteIncorrecte)); }
[[noreturn]] void ReponseIncorrecte() { throw EExceptionSerialisable(Res(RS_FormatReponseIncorrecte)); }

// ---------------------------------------------------------------------------
// Formatters

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// Binary formatter of the wire (UTF-8) over a stream it does not own.
TFormateur NouveauFormateur(TStream& AFlux, IContexteSerialisation* AContexte) {
  TFormateur f(Nouveau<TBinaryFormatter>(nullptr, &AFlux, false));
  static_cast<IBinaryFormatter*>(f.get())->SetContexte(AContexte);
  return f;
}

IFormatter* F(const TFormateur& AFormateur) { return static_cast<IBinaryFormatter*>(AFormateur.get()); }

[[noreturn]] void FormatRoutageIncorrect() { throw Exception(Res(RS_FormatRoutageIncorrect)); }

[[noreturn]] void LeverRoutageImpossible(const TChaineRessource& ATexte, const TGUID& AId, int32_t AAutorisations) {
  const String message = Format(Res(ATexte), {AId.EnChaine()});
  if (AAutorisations & AutorisationRoutageSilencieux) throw ERoutageImpossibleSilencieux(message);
  throw ERoutageImpossible(message);
}

// Puts a field back whatever way the scope ends.
template <class T> class TRestaurer {
public:
  TRestaurer(T& AChamp, T AValeur) : FChamp(AChamp), FAncien(AChamp) { FChamp = std::move(AValeur); }
  ~TRestaurer() { FChamp = std::move(FAncien); }
  TRestaurer(const TRestaurer&) = delete;
  TRestaurer& operator=(const TRestaurer&) = delete;

private:
  T& FChamp;
  T FAncien;
};

template <class T> bool Contient(const std::vector<T>& AListe, const T& AValeur) {
  return std::find(AListe.begin(), AListe.end(), AValeur) != AListe.end();
}

void AjouterEtapesItineraire(TypeInfosInterlocuteursConnectes& AInfos,
                             const std::vector<TypeInfoEtapeItineraire>& AEtapes) {
  for (TypeInfoInterlocuteurConnecte& info : AInfos)
    info.InfoItineraire.insert(info.InfoItineraire.end(), AEtapes.begin(), AEtapes.end());
}

std::vector<TypeInfoInterlocuteurConnectePortable> ConvertirEnPortables(const TypeInfosInterlocuteursConnectes& AInfos) {
  std::vector<TypeInfoInterlocuteurConnectePortable> portables;
  portables.reserve(AInfos.size());
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    portables.push_back(TypeInfoInterlocuteurConnectePortable::Create(info));
  return portables;
}

// Elements of A missing from B, in A's order.
template <class T> std::vector<T> Difference(const TypeEnsemble<T>& A, const TypeEnsemble<T>& B) {
  std::vector<T> resultat;
  for (const T& x : A)
    if (!B.Contient(x)) resultat.push_back(x);
  return resultat;
}

} // namespace

bool DoitArreterCommunication(const std::exception& AException) {
  auto* avecInterface = dynamic_cast<const TAvecInterface*>(&AException);
  if (!avecInterface) return false;
  return bool(Supports<IArretCommunicationNecessaire>(const_cast<TAvecInterface*>(avecInterface)->CommeInterface()));
}


// ---------------------------------------------------------------------------
// Records

TypeInfoRoutageInterlocuteur TypeInfoRoutageInterlocuteur::Create(IInterlocuteur* ACible, const TGUID& AIdIsolation,
                                                                  IIntermediaire* AIntermediaire,
                                                                  std::vector<TypeInfoEtapeItineraire> AInfoItineraire,
                                                                  bool AInfoItineraireProvisoire) {
  TypeInfoRoutageInterlocuteur route;
  route.Cible = ACible;
  route.IdIsolation = AIdIsolation;
  route.Intermediaire = AIntermediaire;
  route.InfoItineraire = std::move(AInfoItineraire);
  route.InfoItineraireProvisoire = AInfoItineraireProvisoire;
  return route;
}

TypeInfoInterlocuteurConnectePortable TypeInfoInterlocuteurConnectePortable::Create(
    const TypeInfoInterlocuteurConnecte& AInfoConnecte) {
  TypeInfoInterlocuteurConnectePortable p;
  p.Identifiant = AInfoConnecte.Identifiant;
  if (IInterlocuteur* cible = AInfoConnecte.Cible.Get()) {
    p.IdCible = cible->GetIdentifiant();
    p.IdInterlocuteurOrig = cible->GetIdInterlocuteurOrig();
    p.IdInterlocuteurDeclarant = cible->GetIdInterlocuteurDeclarant();
    p.Roles = cible->GetRoles();
    p.InfoProtection = cible->GetInfoProtection();
  }
  p.IdIsolation = AInfoConnecte.IdIsolation;
  if (!AInfoConnecte.InfoItineraireProvisoire) p.InfoItineraire = AInfoConnecte.InfoItineraire;
  return p;
}

void TypeInfoInterlocuteurConnectePortable::SerialiserDans(IFormatter* AFormateur) const {
  AFormateur->EcrireGUID(Identifiant);
  AFormateur->EcrireGUID(IdCible);
  AFormateur->EcrireGUID(IdInterlocuteurOrig);
  AFormateur->EcrireGUID(IdInterlocuteurDeclarant);
  AFormateur->EcrireInteger(Roles);
  AFormateur->EcrireBytes(RefJsonVersOctets(InfoProtection));
  AFormateur->EcrireGUID(IdIsolation);
  AFormateur->EcrireInteger(static_cast<int32_t>(InfoItineraire.size()));
  for (const TypeInfoEtapeItineraire& etape : InfoItineraire) EcrireEtapeItineraire(etape, AFormateur);
}

void TypeInfoInterlocuteurConnectePortable::DeserialiserDepuis(IFormatter* AFormateur) {
  Identifiant = AFormateur->LireGUID();
  IdCible = AFormateur->LireGUID();
  IdInterlocuteurOrig = AFormateur->LireGUID();
  IdInterlocuteurDeclarant = AFormateur->LireGUID();
  Roles = AFormateur->LireInteger();
  InfoProtection = OctetsVersRefJson(AFormateur->LireBytes());
  IdIsolation = AFormateur->LireGUID();
  const int32_t nombre = AFormateur->LireInteger();
  // Each step takes at least five bytes.
  if (nombre < 0 || nombre > AFormateur->Flux()->Size() - AFormateur->Flux()->Position()) FormatRoutageIncorrect();
  InfoItineraire.clear();
  for (int32_t i = 0; i < nombre; ++i) {
    TypeInfoEtapeItineraire etape;
    LireEtapeItineraire(etape, AFormateur);
    InfoItineraire.push_back(std::move(etape));
  }
}

TypeInfoInterlocuteursConnectesPortableEtDeclarant TypeInfoInterlocuteursConnectesPortableEtDeclarant::Create(
    const TGUID& AIdInterlocuteurDeclarant, std::vector<TypeInfoInterlocuteurConnectePortable> AInfoConnectes) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant d;
  d.IdInterlocuteurDeclarant = AIdInterlocuteurDeclarant;
  d.InfoConnectes = std::move(AInfoConnectes);
  return d;
}

TBytes TypeInfoInterlocuteursConnectesPortableEtDeclarant::Serialiser() const {
  TBytesStream flux;
  {
    TFormateur f = NouveauFormateur(flux, nullptr);
    F(f)->EcrireInteger(VersionDeclarations);
    F(f)->EcrireGUID(IdInterlocuteurDeclarant);
    F(f)->EcrireInteger(static_cast<int32_t>(InfoConnectes.size()));
    for (const TypeInfoInterlocuteurConnectePortable& info : InfoConnectes) info.SerialiserDans(F(f));
  }
  return flux.ExtraireBytes();
}

TypeInfoInterlocuteursConnectesPortableEtDeclarant TypeInfoInterlocuteursConnectesPortableEtDeclarant::Deserialiser(
    const TBytes& AOctets) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant d;
  TBytesStream flux(AOctets);
  TFormateur f = NouveauFormateur(flux, nullptr);
  if (F(f)->LireInteger() != VersionDeclarations) FormatRoutageIncorrect();
  d.IdInterlocuteurDeclarant = F(f)->LireGUID();
  const int32_t nombre = F(f)->LireInteger();
  if (nombre < 0 || static_cast<size_t>(nombre) > AOctets.size()) FormatRoutageIncorrect();
  d.InfoConnectes.resize(static_cast<size_t>(nombre));
  for (TypeInfoInterlocuteurConnectePortable& info : d.InfoConnectes) info.DeserialiserDepuis(F(f));
  return d;
}

TypeBlocageInterlocuteur TypeBlocageInterlocuteur::Create(const TGUID& AIdSource, int32_t ADureeEnMinutes,
                                                          const String& ARaison, int64_t AMaintenant) {
  TypeBlocageInterlocuteur b;
  b.IdSource = AIdSource;
  b.TickcountMax = ADureeEnMinutes == 0 ? TickcountSansFin : AMaintenant + int64_t(ADureeEnMinutes) * 60000;
  b.Raison = ARaison;
  return b;
}

TBytes ConstruireRequete(const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                         const TBytes& ADonneesAnnexes) {
  TBytes o;
  o.reserve(TailleEnteteRequete + AParametres.size() + ADonneesAnnexes.size());
  AjouterGuid(o, AGuidService);
  AjouterEntier(o, AIndiceMethode);
  AjouterEntier(o, static_cast<int32_t>(AParametres.size()));
  AjouterEntier(o, static_cast<int32_t>(ADonneesAnnexes.size()));
  o.insert(o.end(), AParametres.begin(), AParametres.end());
  o.insert(o.end(), ADonneesAnnexes.begin(), ADonneesAnnexes.end());
  return o;
}

TypeRequeteInterlocuteur LireRequete(const TBytes& ADonnees) {
  if (ADonnees.size() < TailleEnteteRequete) RequeteIncorrecte();
  const int32_t p = LireEntierRoutage(ADonnees, 20);
  const int32_t a = LireEntierRoutage(ADonnees, 24);
  if (!LongueursExactes(ADonnees, TailleEnteteRequete, {p, a})) RequeteIncorrecte();
  TypeRequeteInterlocuteur r;
  r.GuidService = TGUID::DepuisOctets(ADonnees.data());
  r.IndiceMethode = LireEntierRoutage(ADonnees, 16);
  r.Parametres = Extraire(ADonnees, TailleEnteteRequete, static_cast<size_t>(p));
  r.DonneesAnnexes = Extraire(ADonnees, TailleEnteteRequete + static_cast<size_t>(p), static_cast<size_t>(a));
  return r;
}

TBytes ConstruireReponse(bool AEstException, const TBytes& ADonnees) {
  TBytes o;
  o.reserve(TailleEnteteReponse + ADonnees.size());
  o.push_back(AEstException ? 1 : 0);
  AjouterEntier(o, static_cast<int32_t>(ADonnees.size()));
  o.insert(o.end(), ADonnees.begin(), ADonnees.end());
  return o;
}

void LireReponse(const TBytes& ADonnees, bool& AEstException, TBytes& AContenu) {
  if (ADonnees.size() < TailleEnteteReponse) ReponseIncorrecte();
  const int32_t n = LireEntierRoutage(ADonnees, 1);
  if (!LongueursExactes(ADonnees, TailleEnteteReponse, {n})) ReponseIncorrecte();
  AEstException = ADonnees[0] != 0;
  AContenu = Extraire(ADonnees, TailleEnteteReponse, static_cast<size_t>(n));
}

TBytes ConstruireCle(const TGUID& AIdInterlocuteur, const TBytes& ACle) {
  TBytes o;
  AjouterGuid(o, AIdInterlocuteur);
  AjouterEntier(o, static_cast<int32_t>(ACle.size()));
  o.insert(o.end(), ACle.begin(), ACle.end());
  return o;
}

void LireCle(const TBytes& ADonnees, TGUID& AIdInterlocuteur, TBytes& ACle) {
  if (ADonnees.size() < TailleEnteteCle) ReponseIncorrecte();
  const int32_t k = LireEntierRoutage(ADonnees, 16);
  if (!LongueursExactes(ADonnees, TailleEnteteCle, {k})) ReponseIncorrecte();
  AIdInterlocuteur = TGUID::DepuisOctets(ADonnees.data());
  ACle = Extraire(ADonnees, TailleEnteteCle, static_cast<size_t>(k));
}

TBytes ConstruireFermeture(const TGUID& AIdInterlocuteur) {
  TBytes o;
  AjouterGuid(o, AIdInterlocuteur);
  return o;
}

TGUID LireFermeture(const TBytes& ADonnees) {
  if (ADonnees.size() != TailleGuid) ReponseIncorrecte();
  return TGUID::DepuisOctets(ADonnees.data());
}

// ---------------------------------------------------------------------------
// TInterlocuteur: creation and state

TInterlocuteur::TInterlocuteur(int32_t ARoles, IInterface* AConnecteur, IRefJsonObject* AInfoProtection,
                               bool AIsolationActive, const TGUID* AIdIsolation,
                               TypeClasseFormatSerialisation AClasseFormat, bool AEstImage,
                               const TGUID* AIdInterlocuteurOrig, const TGUID* AIdInterlocuteurDeclarant)
    : TImplemente(true),
      FRoles(ARoles),
      FConnecteur(Supports<IConnecteurInterlocuteur>(AConnecteur)),
      FEstImage(AEstImage),
      FIsolationActive(AIsolationActive),
      FIdIsolation(AIdIsolation ? *AIdIsolation : TGUID()),
      FClasseFormat(AClasseFormat ? AClasseFormat : TFSTout::ClasseFormat()),
      FListeProxies(std::make_unique<TListeProxiesServicesInvocables>()),
      FGestionnaireInvocateursMultiplesCS(std::make_unique<TGestionnaireInvocateursMultiplesCS>()),
      FIdentifiant(TGUID::Nouveau()),
      FIdInterlocuteurOrig(AIdInterlocuteurOrig ? *AIdInterlocuteurOrig : FIdentifiant),
      FIdInterlocuteurDeclarant(AIdInterlocuteurDeclarant ? *AIdInterlocuteurDeclarant : TGUID()) {
  if (!FEstImage) FEtatProxies = EtatProxiesCharges;
  FGestionnaireReponses = TRef<IGestionnaireReponsesServicesInvocables>(Nouveau<TGestionnaireReponsesServicesInvocables>());
  FAbonnes = TInvocateurMultiple::Creer<IAbonneInterlocuteur>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  if (FEstImage) {
    FInfoProtection = AInfoProtection;
  } else {
    // The endpoint description: what was given, then who this is.
    auto* json = new TObjetJson(AInfoProtection && AInfoProtection->ObjetJson() ? *AInfoProtection->ObjetJson()
                                                                                 : TObjetJson::object());
    (*json)["type"] = "endpoint";
    (*json)["id"] = ChaineVersUtf8(FIdentifiant.EnChaine());
    (*json)["roles"] = FRoles;
    FInfoProtection = CreerRefJsonObject(json, true);
  }
  Activer(true);
}

TInterlocuteur::~TInterlocuteur() {
  try {
    TInterlocuteur::Fermer();
  } catch (...) {
    // Nothing may escape a destructor; the routes are already gone here.
  }
}

void TInterlocuteur::SetContexteSerialisationBase(IContexteSerialisation* A) {
  FContexteSerialisationBase = A;
  FContexteSerialisation = nullptr;
}

TRef<IContexteSerialisation> TInterlocuteur::GetContexteSerialisation() {
  if (FContexteSerialisation) return FContexteSerialisation;
  TRef<IContexteSerialisation> contexte(Nouveau<TContexteSerialisation>(FContexteSerialisationBase.Get()));
  contexte->DefinirInterface(u"Interlocuteur", CommeInterlocuteur());
  // The context holds this interlocutor: kept only while deactivation can
  // still drop it.
  if (EstActif()) FContexteSerialisation = contexte;
  return contexte;
}

void TInterlocuteur::Activer(bool AActif) {
  if (AActif == EstActif()) return;
  if (AActif) {
    FRoutes.emplace(FIdentifiant, TypeInfoRoutageInterlocuteur::Create(this, FIdIsolation, nullptr, {}, false));
    if (!FEstImage) {
      // The link services every local interlocutor offers its peers; their
      // proxies in the list hold them.
      Nouveau<TServiceGestionProxies>(FListeProxies.get(), FGestionnaireInvocateursMultiplesCS.get(),
                                      static_cast<IAvecGestionDonneesAnnexes*>(this), FClasseFormat);
      Nouveau<TServiceVerificationContraintesApplicatives>(FListeProxies.get(), CommeInterlocuteur());
    }
    return;
  }
  // The route to itself may be the last reference.
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  ViderListesProxies();
  if (FEstImage) FEtatProxies = EtatProxiesNonCharges;
  FContexteSerialisation = nullptr;
  RetirerInterlocuteursConnectes(GetInfosInterlocuteursConnectes(nullptr, false), nullptr);
  FInterlocuteursConnectesNotifies.Vider();
  FInterlocuteursConnectes.Vider();
  {
    TTableRoutesInterlocuteur routes;
    routes.swap(FRoutes);
    std::vector<TypeDeclarationEnAttente> liberees;
    liberees.swap(FDeclarationsEnAttente);
  }
  if (!FGestionnaireReponses->EstVide()) FGestionnaireReponses->TerminerAttente(0, true, Res(RS_CanalFerme));
  ActiverConnecteur(false);
}

void TInterlocuteur::ViderListesProxies() {
  FGestionnaireInvocateursMultiplesCS->ViderListeProxies();
  FListeProxies->Vider();
}

bool TInterlocuteur::ConnecteurActif() {
  TRef<IConnecteurInterlocuteur> connecteur = GetConnecteur();
  return connecteur && connecteur->EstActif();
}

void TInterlocuteur::ActiverConnecteur(bool AActif) {
  if (TRef<IConnecteurInterlocuteur> connecteur = GetConnecteur()) connecteur->Activer(AActif);
  if (AActif) Activer(true);
}

TRef<IFabriqueInvocateursInterlocuteurs> TInterlocuteur::GetFabriqueInvocateurs() {
  return FConnecteur ? FConnecteur->GetFabriqueInvocateurs() : nullptr;
}

void TInterlocuteur::Fermer() {
  // The stop waits, and what runs meanwhile may let the last reference to
  // this interlocutor go (its owner closing it again).
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  Activer(false);
  FConnecteur = nullptr;
  FGestionDonneesAnnexes = nullptr;
}

std::vector<TRef<IInterlocuteur>> TInterlocuteur::GetInterlocuteursConnectes() {
  return std::vector<TRef<IInterlocuteur>>(FInterlocuteursConnectes.begin(), FInterlocuteursConnectes.end());
}

std::vector<TGUID> TInterlocuteur::GetIdentifiantsImage() {
  return std::vector<TGUID>(FIdentifiantsImage.begin(), FIdentifiantsImage.end());
}

uint32_t TInterlocuteur::TypeDeClientRequete(int32_t AAutorisations) {
  return (AAutorisations & AutorisationRoutageSilencieux) ? TypesDeClientRequetesDistantes : TousLesTypesDeClient;
}

// ---------------------------------------------------------------------------
// Route table

TypeInfosInterlocuteursConnectes TInterlocuteur::GetInfosInterlocuteursConnectes(IIntermediaire* AIntermediaire,
                                                                                 bool AAjouterEtape) {
  TypeInfosInterlocuteursConnectes infos;
  infos.reserve(FRoutes.size());
  for (const auto& [id, route] : FRoutes)
    infos.push_back(TypeInfoInterlocuteurConnecte::Create(id, route.Cible.Get(), route.IdIsolation,
                                                          route.InfoItineraire, false));
  if (FIsolationActive && AIntermediaire) {
    TypeGroupeIntermediaire groupe;
    for (const auto& [id, route] : FRoutes) {
      if (route.Intermediaire.Get() != AIntermediaire) continue;
      if (route.IdIsolation.EstVide()) groupe.SansRestriction = true;
      else if (!Contient(groupe.Groupes, route.IdIsolation)) groupe.Groupes.push_back(route.IdIsolation);
    }
    if (!groupe.SansRestriction) infos = FiltrerParIsolation(infos, &groupe);
  }
  if (AAjouterEtape) AjouterEtapesItineraire(infos, {TypeInfoEtapeItineraire::CreerPourInterlocuteur(this)});
  return infos;
}

TInterlocuteur::TypeGroupesIntermediaires TInterlocuteur::RegrouperParIntermediaire(IIntermediaire* AExclu) const {
  TypeGroupesIntermediaires groupes;
  for (const auto& [id, route] : FRoutes) {
    if (!route.Intermediaire || route.Intermediaire.Get() == AExclu) continue;
    IIntermediaire* intermediaire = route.Intermediaire.Get();
    auto it = std::find_if(groupes.begin(), groupes.end(),
                           [&](const TypeGroupeIntermediaire& g) { return g.Intermediaire.Get() == intermediaire; });
    if (it == groupes.end()) {
      groupes.push_back(TypeGroupeIntermediaire{route.Intermediaire, false, {}});
      it = groupes.end() - 1;
    }
    if (!FIsolationActive || route.IdIsolation.EstVide()) {
      it->SansRestriction = true;
      it->Groupes.clear();
    } else if (!it->SansRestriction && !Contient(it->Groupes, route.IdIsolation)) {
      it->Groupes.push_back(route.IdIsolation);
    }
  }
  return groupes;
}

TypeInfosInterlocuteursConnectes TInterlocuteur::FiltrerParIsolation(const TypeInfosInterlocuteursConnectes& AInfos,
                                                                     const TypeGroupeIntermediaire* AGroupe) const {
  if (!AGroupe || AGroupe->SansRestriction) return AInfos;
  TypeInfosInterlocuteursConnectes resultat;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (info.IdIsolation.EstVide() || info.IdIsolation == FIdIsolation || Contient(AGroupe->Groupes, info.IdIsolation))
      resultat.push_back(info);
  return resultat;
}

void TInterlocuteur::EnvoyerDeclaration(IIntermediaire* AIntermediaire, const TypeInfosInterlocuteursConnectes& AInfos,
                                        int32_t AAutorisations) {
  const TBytes octets =
      TypeInfoInterlocuteursConnectesPortableEtDeclarant::Create(FIdentifiant, ConvertirEnPortables(AInfos)).Serialiser();
  AIntermediaire->TransmettreMessage(this, FIdentifiant, IdCibleDeclarations, 0, AAutorisations, octets);
}

void TInterlocuteur::DeclarerInterlocuteursConnectes(IIntermediaire* AIntermediaire) {
  TypeInfosInterlocuteursConnectes infos = GetInfosInterlocuteursConnectes(AIntermediaire, true);
  AjouterEtapesItineraire(infos, {TypeInfoEtapeItineraire::CreerPourIntermediaire(AIntermediaire)});
  EnvoyerDeclaration(AIntermediaire, infos, OptionsDeclarationConnexions);
}

void TInterlocuteur::AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                                    IIntermediaire* AIntermediaire, bool ARefuserDoublons) {
  if (!EstActif()) return;
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  const TypeGroupesIntermediaires groupes = RegrouperParIntermediaire(AIntermediaire);
  TypeInfosInterlocuteursConnectes ajoutes;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    auto it = FRoutes.find(info.Identifiant);
    if (it == FRoutes.end()) {
      FRoutes.emplace(info.Identifiant,
                      TypeInfoRoutageInterlocuteur::Create(info.Cible.Get(), info.IdIsolation, AIntermediaire,
                                                           info.InfoItineraire, info.InfoItineraireProvisoire));
      ajoutes.push_back(info);
    } else if (it->second.InfoItineraireProvisoire) {
      it->second.InfoItineraire = info.InfoItineraire;
      it->second.InfoItineraireProvisoire = info.InfoItineraireProvisoire;
      ajoutes.push_back(info);
    } else if (ARefuserDoublons && it->second.Intermediaire && it->second.Intermediaire.Get() != AIntermediaire) {
      // The party is still reached through an older hop: the probe clears
      // that route if it is stale.
      TRef<IIntermediaire> ancien = it->second.Intermediaire;
      ancien->TransmettreMessage(this, FIdentifiant, info.Identifiant, 0, OptionsSondeRoutage, {});
      throw ECanalPrecedentNonFerme(Res(RS_CanalPrecedentNonFerme));
    }
  }
  if (ajoutes.empty()) return;
  try {
    MettreAJourInterlocuteursConnectes();
    MettreAJourIdentifiantsImage();
    for (const TypeGroupeIntermediaire& groupe : groupes) {
      TypeInfosInterlocuteursConnectes infos = FiltrerParIsolation(ajoutes, &groupe);
      if (infos.empty()) continue;
      if (TRef<IInterlocuteur> voisin = Supports<IInterlocuteur>(groupe.Intermediaire)) {
        AjouterEtapesItineraire(infos, {TypeInfoEtapeItineraire::CreerPourInterlocuteur(this)});
        voisin->AjouterInterlocuteursConnectes(infos, this, false);
      } else {
        AjouterEtapesItineraire(infos, {TypeInfoEtapeItineraire::CreerPourInterlocuteur(this),
                                        TypeInfoEtapeItineraire::CreerPourIntermediaire(groupe.Intermediaire.Get())});
        EnvoyerDeclaration(groupe.Intermediaire.Get(), infos, OptionsDeclarationConnexions);
      }
    }
    NotifierConnexions();
    NotifierIdentifiantsImage();
  } catch (...) {
    RetirerInterlocuteursConnectes(ajoutes, AIntermediaire);
    throw;
  }
}

void TInterlocuteur::RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                                    IIntermediaire* AIntermediaire) {
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  const TypeGroupesIntermediaires groupes = RegrouperParIntermediaire(AIntermediaire);
  TypeInfosInterlocuteursConnectes retires;
  // Routes to parties that are gone go first.
  std::vector<TGUID> inactives;
  for (const auto& [id, route] : FRoutes)
    if (route.Cible && route.Cible.Get() != CommeInterlocuteur() && !route.Cible->EstActif()) inactives.push_back(id);
  for (const TGUID& id : inactives) {
    auto it = FRoutes.find(id);
    if (it == FRoutes.end()) continue;
    retires.push_back(TypeInfoInterlocuteurConnecte::Create(id, it->second.Cible.Get(), it->second.IdIsolation, {}, false));
    FRoutes.erase(it);
  }
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    auto it = FRoutes.find(info.Identifiant);
    if (it == FRoutes.end() || (AIntermediaire && it->second.Intermediaire.Get() != AIntermediaire)) continue;
    TypeInfoInterlocuteurConnecte retire = info;
    if (!retire.Cible) retire.Cible = it->second.Cible;
    retires.push_back(std::move(retire));
    FRoutes.erase(it);
  }
  // A channel that closes takes the declaration it kept with it.
  std::vector<TypeDeclarationEnAttente> liberees;
  if (AIntermediaire)
    for (auto it = FDeclarationsEnAttente.begin(); it != FDeclarationsEnAttente.end();)
      if (it->Source.Get() == AIntermediaire) {
        liberees.push_back(std::move(*it));
        it = FDeclarationsEnAttente.erase(it);
      } else {
        ++it;
      }
  if (retires.empty()) return;
  MettreAJourInterlocuteursConnectes();
  MettreAJourIdentifiantsImage();
  for (const TypeGroupeIntermediaire& groupe : groupes) {
    TypeInfosInterlocuteursConnectes infos = FiltrerParIsolation(retires, &groupe);
    if (infos.empty()) continue;
    if (TRef<IInterlocuteur> voisin = Supports<IInterlocuteur>(groupe.Intermediaire)) {
      voisin->RetirerInterlocuteursConnectes(infos, this);
    } else if (AIntermediaire) {
      try {
        EnvoyerDeclaration(groupe.Intermediaire.Get(), infos, OptionsDeclarationDeconnexions);
      } catch (...) {
        // A neighbour that cannot be told will learn it when its channel closes.
      }
    }
  }
  // An image disappears with the party it stands for.
  if (!FRoutes.contains(FIdInterlocuteurOrig)) Activer(false);
  PurgerBlocages();
  NotifierConnexions();
  NotifierIdentifiantsImage();
  // The stale route a kept declaration waited for may be gone now.
  ReprendreDeclarationsEnAttente();
}

void TInterlocuteur::ReprendreDeclarationsEnAttente() {
  if (FDeclarationsEnAttente.empty()) return;
  const int64_t maintenant = FHorloge();
  std::vector<TypeDeclarationEnAttente> enAttente;
  enAttente.swap(FDeclarationsEnAttente);
  // Released last: a channel that goes with its declaration calls back here.
  std::vector<TypeDeclarationEnAttente> liberees, reprises;
  for (TypeDeclarationEnAttente& d : enAttente) {
    if (!EstActif() || maintenant >= d.Echeance) {
      liberees.push_back(std::move(d));
      continue;
    }
    // As the duplicates are refused.
    const auto routeeAilleurs = [&](const TGUID& AId) {
      auto it = FRoutes.find(AId);
      return it != FRoutes.end() && !it->second.InfoItineraireProvisoire && it->second.Intermediaire &&
             it->second.Intermediaire.Get() != d.Source.Get();
    };
    const bool bloquee =
        std::any_of(d.Declaration.InfoConnectes.begin(), d.Declaration.InfoConnectes.end(), [&](const auto& r) {
          return routeeAilleurs(r.Identifiant) || routeeAilleurs(r.IdInterlocuteurOrig);
        });
    (bloquee ? FDeclarationsEnAttente : reprises).push_back(std::move(d));
  }
  for (TypeDeclarationEnAttente& d : reprises) TraiterDeclarationConnexions(d.Source.Get(), d.Declaration);
}

TRef<IIntermediaire> TInterlocuteur::GetCanalVers(const TGUID& AId) {
  // Linked interlocutors of one process route to each other: a few hops at
  // most before the channel.
  TRef<IInterlocuteur> courant(CommeInterlocuteur());
  for (int sauts = 0; sauts < 16 && courant; ++sauts) {
    auto* interlocuteur = dynamic_cast<TInterlocuteur*>(courant.Get());
    if (!interlocuteur) return nullptr;
    auto it = interlocuteur->FRoutes.find(AId);
    if (it == interlocuteur->FRoutes.end() || !it->second.Intermediaire) return nullptr;
    TRef<IIntermediaire> suivant = it->second.Intermediaire;
    courant = Supports<IInterlocuteur>(suivant);
    if (!courant) return suivant;
  }
  return nullptr;
}

TRef<IInterlocuteur> TInterlocuteur::GetCibleVers(const TGUID& AId) {
  auto it = FRoutes.find(AId);
  return it == FRoutes.end() ? nullptr : it->second.Cible;
}

std::vector<TypeInfoEtapeItineraire> TInterlocuteur::GetInfoItineraire(const TGUID& AId) {
  auto it = FRoutes.find(AId);
  if (it == FRoutes.end()) return {};
  bool complete = false;
  std::vector<TypeInfoEtapeItineraire> itineraire = it->second.InfoItineraire;
  for (TypeInfoEtapeItineraire& etape : itineraire) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    auto cible = FRoutes.find(etape.IDInterlocuteur);
    if (cible == FRoutes.end()) continue;
    etape.Interlocuteur = cible->second.Cible;
    complete = true;
  }
  if (complete) {
    it = FRoutes.find(AId);
    if (it != FRoutes.end()) it->second.InfoItineraire = itineraire;
  }
  return itineraire;
}

void TInterlocuteur::TraiterDeclarationConnexions(IIntermediaire* ASource,
                                                  const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AD) {
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  std::vector<TRef<IInterlocuteur>> images;
  TypeInfosInterlocuteursConnectes entrees;
  std::vector<TypeInfoInterlocuteurConnectePortable> echos;
  for (const TypeInfoInterlocuteurConnectePortable& r : AD.InfoConnectes) {
    TGUID groupe = r.IdIsolation;
    if (FIsolationActive && groupe.EstVide()) groupe = AD.IdInterlocuteurDeclarant;
    TRef<IInterlocuteur> cible;
    if (r.IdInterlocuteurOrig == FIdInterlocuteurOrig) {
      cible = CommeInterlocuteur();
    } else if (auto it = FRoutes.find(r.IdCible); it != FRoutes.end()) {
      cible = it->second.Cible;
    } else if (auto it2 = FRoutes.find(r.IdInterlocuteurOrig); it2 != FRoutes.end()) {
      cible = it2->second.Cible;
    } else {
      for (const TRef<IInterlocuteur>& image : images)
        if (image->GetIdInterlocuteurOrig() == r.IdInterlocuteurOrig) cible = image;
    }
    if (!cible) {
      if (r.IdInterlocuteurDeclarant == FIdentifiant) {
        // The image of one of our own parties that we no longer reach.
        TypeInfoInterlocuteurConnectePortable echo = r;
        echo.Identifiant = r.IdInterlocuteurOrig;
        echo.IdCible = r.IdInterlocuteurOrig;
        echos.push_back(std::move(echo));
        continue;
      }
      TRef<TInterlocuteur> image(Nouveau<TInterlocuteur>(r.Roles, FConnecteur.Get(), r.InfoProtection.Get(), false,
                                                         &groupe, FClasseFormat, true, &r.IdInterlocuteurOrig,
                                                         &AD.IdInterlocuteurDeclarant));
      cible = image->CommeInterlocuteur();
      images.push_back(cible);
    }
    entrees.push_back(TypeInfoInterlocuteurConnecte::Create(r.Identifiant, cible.Get(), groupe, r.InfoItineraire,
                                                            r.InfoItineraire.empty()));
    entrees.push_back(TypeInfoInterlocuteurConnecte::Create(r.IdInterlocuteurOrig, cible.Get(), groupe, {}, true));
  }
  bool echec = false, doublon = false;
  try {
    if (!echos.empty())
      ASource->TransmettreMessage(
          this, FIdentifiant, IdCibleDeclarations, 0, OptionsDeclarationDeconnexions,
          TypeInfoInterlocuteursConnectesPortableEtDeclarant::Create(FIdentifiant, std::move(echos)).Serialiser());
    if (!entrees.empty()) {
      // Duplicates are refused only for the first declaration of a channel.
      bool premiere = true;
      for (const auto& [id, route] : FRoutes)
        if (route.Intermediaire.Get() == ASource) premiere = false;
      AjouterEtapesItineraire(entrees, {TypeInfoEtapeItineraire::CreerPourIntermediaire(ASource)});
      AjouterInterlocuteursConnectes(entrees, ASource, premiere);
    }
    for (const TRef<IInterlocuteur>& image : images) {
      auto it = FRoutes.find(image->GetIdInterlocuteurOrig());
      if (image->EstActif() && it != FRoutes.end() && it->second.Cible.Get() == image.Get())
        RelierInterlocuteurs(this, image.Get());
      else
        image->Activer(false);
    }
  } catch (const ECanalPrecedentNonFerme&) {
    echec = doublon = true;
  } catch (...) {
    echec = true;
  }
  if (!echec) return;
  // Not reported to the declaring peer.  A party still routed through an
  // older channel: the probe clears that route when it is stale (the peer
  // left it, the network cut it), and the declaration is taken again then,
  // over the channel it came by; the peer need not connect anew.
  try {
    for (const TRef<IInterlocuteur>& image : images) image->Activer(false);
    RetirerInterlocuteursConnectes(entrees, ASource);
    if (doublon && EstActif()) {
      std::erase_if(FDeclarationsEnAttente, [&](const auto& d) { return d.Source.Get() == ASource; });
      FDeclarationsEnAttente.push_back({TRef<IIntermediaire>(ASource), AD, FHorloge() + DelaiAdoptionCanal});
      // The probe may have closed the old channel already.
      ReprendreDeclarationsEnAttente();
    }
  } catch (...) {
  }
}

void TInterlocuteur::TraiterDeclarationDeconnexions(IIntermediaire* ASource,
                                                    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AD) {
  TypeInfosInterlocuteursConnectes entrees;
  for (const TypeInfoInterlocuteurConnectePortable& r : AD.InfoConnectes) {
    auto it = FRoutes.find(r.Identifiant);
    if (it != FRoutes.end())
      entrees.push_back(TypeInfoInterlocuteurConnecte::Create(r.Identifiant, it->second.Cible.Get(),
                                                              it->second.IdIsolation, {}, false));
  }
  if (!entrees.empty()) RetirerInterlocuteursConnectes(entrees, ASource);
}

void TInterlocuteur::TraiterSondeRoutage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                                         int32_t AAutorisations) {
  auto it = FRoutes.find(AIdCible);
  if (it != FRoutes.end()) {
    if (TRef<IIntermediaire> suivant = it->second.Intermediaire)
      suivant->TransmettreMessage(this, AIdSource, AIdCible, 0, AAutorisations, {});
    return;
  }
  // Unknown here: the hop it came from forgets the party.
  TypeInfoInterlocuteurConnectePortable inconnu;
  inconnu.Identifiant = AIdCible;
  inconnu.IdCible = AIdCible;
  ASource->TransmettreMessage(this, FIdentifiant, IdCibleDeclarations, 0, OptionsDeclarationDeconnexions,
                              TypeInfoInterlocuteursConnectesPortableEtDeclarant::Create(FIdentifiant, {inconnu}).Serialiser());
}

void TInterlocuteur::MettreAJourInterlocuteursConnectes() {
  std::vector<TRef<IInterlocuteur>> cibles;
  for (const auto& [id, route] : FRoutes)
    if (route.Cible && route.Cible.Get() != CommeInterlocuteur()) cibles.push_back(route.Cible);
  FInterlocuteursConnectes.Affecter(std::span<const TRef<IInterlocuteur>>(cibles));
}

void TInterlocuteur::MettreAJourIdentifiantsImage() {
  std::vector<TGUID> ids;
  for (const auto& [id, route] : FRoutes)
    if (route.Cible.Get() == CommeInterlocuteur() && id != FIdentifiant) ids.push_back(id);
  FIdentifiantsImage.Affecter(std::span<const TGUID>(ids));
}

void TInterlocuteur::NotifierConnexions() {
  const std::vector<TRef<IInterlocuteur>> nouveaux = Difference(FInterlocuteursConnectes, FInterlocuteursConnectesNotifies);
  const std::vector<TRef<IInterlocuteur>> partis = Difference(FInterlocuteursConnectesNotifies, FInterlocuteursConnectes);
  FInterlocuteursConnectesNotifies = FInterlocuteursConnectes;
  for (const TRef<IInterlocuteur>& x : partis) x->GetAbonnes()->Invocateur()->SurDeconnexion(this);
  for (const TRef<IInterlocuteur>& x : nouveaux) x->GetAbonnes()->Invocateur()->SurConnexion(this);
}

void TInterlocuteur::NotifierIdentifiantsImage() {
  const std::vector<TGUID> nouveaux = Difference(FIdentifiantsImage, FIdentifiantsImageNotifies);
  const std::vector<TGUID> partis = Difference(FIdentifiantsImageNotifies, FIdentifiantsImage);
  FIdentifiantsImageNotifies = FIdentifiantsImage;
  if (partis.empty() && nouveaux.empty()) return;
  TRef<IAbonneInterlocuteur> abonnes = FAbonnes->Invocateur();
  for (const TGUID& id : partis) abonnes->SurSuppressionIdentifiantImage(id);
  for (const TGUID& id : nouveaux) abonnes->SurAjoutIdentifiantImage(id);
}

// ---------------------------------------------------------------------------
// Messages

void TInterlocuteur::TransmettreMessage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                                        int32_t AIdRequete, int32_t AAutorisations, const TBytes& ADonnees) {
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  // A kept declaration whose time is up lets its channel go.
  if (!FDeclarationsEnAttente.empty()) ReprendreDeclarationsEnAttente();
  if (AAutorisations & AutorisationDeclarationConnexion) {
    TraiterDeclarationConnexions(ASource, TypeInfoInterlocuteursConnectesPortableEtDeclarant::Deserialiser(ADonnees));
  } else if (AAutorisations & AutorisationDeclarationDeconnexion) {
    TraiterDeclarationDeconnexions(ASource, TypeInfoInterlocuteursConnectesPortableEtDeclarant::Deserialiser(ADonnees));
  } else if (AAutorisations & AutorisationSondeRoutage) {
    TraiterSondeRoutage(ASource, AIdSource, AIdCible, AAutorisations);
  } else if (AAutorisations & AutorisationRequete) {
    TraiterRequeteRecue(ASource, AIdSource, AIdCible, AIdRequete, AAutorisations, ADonnees);
  } else if (AAutorisations & AutorisationReponse) {
    bool estException = false;
    TBytes contenu;
    LireReponse(ADonnees, estException, contenu);
    EnvoyerReponse(AIdSource, AIdCible, AIdRequete, AAutorisations & ~AutorisationReponse, estException, contenu);
  } else if (AAutorisations & AutorisationCleIntermediaire) {
    TGUID id;
    TBytes cle;
    LireCle(ADonnees, id, cle);
    EnvoyerCleIntermediaire(AIdSource, AIdCible, id, cle);
  } else if (AAutorisations & AutorisationFermetureIntermediaire) {
    FermerIntermediaire(AIdSource, AIdCible, LireFermeture(ADonnees));
  } else {
    RequeteIncorrecte();
  }
}

void TInterlocuteur::TraiterRequeteRecue(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                                         int32_t AIdRequete, int32_t AAutorisations, const TBytes& ADonnees) {
  const TypeRequeteInterlocuteur requete = LireRequete(ADonnees);
  const int32_t options = (AAutorisations & ~AutorisationRequete) | AutorisationRoutageSilencieux;
  try {
    // A channel speaks for the parties reached through it only: the services
    // take the channel of their caller's route for the one the call came on.
    if (ASource) {
      auto it = FRoutes.find(AIdSource);
      if (it != FRoutes.end() && it->second.Intermediaire.Get() != ASource &&
          !MemeObjet(it->second.Intermediaire.Get(), ASource))
        LeverRoutageImpossible(RS_RoutageImpossibleDepuis_S, AIdSource, options);
    }
    EnvoyerRequete(AIdSource, AIdCible, AIdRequete, options, requete.GuidService, requete.IndiceMethode,
                   requete.Parametres, requete.DonneesAnnexes);
  } catch (const ERoutageImpossible&) {
    // The requester's process gets the refusal as the answer.
    const TBytes reponse = ConstruireReponse(true, SerialiserExceptionCourante());
    if (ASource)
      ASource->TransmettreMessage(this, AIdCible, AIdSource, AIdRequete,
                                  (AAutorisations & ~AutorisationRequete) | AutorisationReponse, reponse);
  }
}

void TInterlocuteur::EnvoyerRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                                    int32_t AAutorisations, const TGUID& AGuidService, int32_t AIndiceMethode,
                                    const TBytes& AParametres, const TBytes& ADonneesAnnexes) {
  if (!EstActif()) throw Exception(Res(RS_CanalFerme));
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  const bool reponseAttendue = AIdRequete != 0 && !(AAutorisations & AutorisationSansReponse);
  if (reponseAttendue && !FRoutes.contains(AIdSource))
    LeverRoutageImpossible(RS_RoutageImpossibleDepuis_S, AIdSource, AAutorisations);
  bool envoyer = false;
  bool estException = false;
  TBytes reponse;
  try {
    auto it = FRoutes.find(AIdCible);
    if (it == FRoutes.end()) LeverRoutageImpossible(RS_RoutageImpossibleVers_S, AIdCible, AAutorisations);
    TRef<IIntermediaire> suivant = it->second.Intermediaire;
    if (suivant) {
      if (TRef<IInterlocuteur> voisin = Supports<IInterlocuteur>(suivant))
        voisin->EnvoyerRequete(AIdSource, AIdCible, AIdRequete, AAutorisations, AGuidService, AIndiceMethode,
                               AParametres, ADonneesAnnexes);
      else
        suivant->TransmettreMessage(this, AIdSource, AIdCible, AIdRequete, AAutorisations | AutorisationRequete,
                                    ConstruireRequete(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes));
    } else {
      if (AIdCible != FIdentifiant) throw ERoutageImpossible(Format(Res(RS_RoutageImpossibleVers_S), {AIdCible.EnChaine()}));
      envoyer = ExecuterRequete(AIdSource, AIdRequete, AAutorisations, AGuidService, AIndiceMethode, AParametres,
                                ADonneesAnnexes, reponse) &&
                reponseAttendue;
    }
  } catch (const std::exception& e) {
    if (DoitArreterCommunication(e)) throw;
    if (!reponseAttendue) return;
    reponse = SerialiserExceptionCourante();
    estException = true;
    envoyer = true;
  }
  if (envoyer) EnvoyerReponse(AIdCible, AIdSource, AIdRequete, AAutorisations, estException, reponse);
}

bool TInterlocuteur::ExecuterRequete(const TGUID& AIdSource, int32_t AIdRequete, int32_t AAutorisations,
                                     const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                                     const TBytes& ADonneesAnnexes, TBytes& AReponse) {
  VerifierBlocage(AIdSource);
  // Services read who calls; nested executions put the caller back.
  TRestaurer<TGUID> image(FIdInterlocuteurImage, AIdSource);
  TRestaurer<int32_t> requete(FIdRequeteEnCours, AIdRequete);
  if (AAutorisations & AutorisationNotificationCS) {
    if (FEtatProxies == EtatProxiesCharges)
      FGestionnaireInvocateursMultiplesCS->InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                                           FGestionDonneesAnnexes.Get(), FContexteSerialisationBase.Get(),
                                                           AAutorisations, TypeDeClientRequete(AAutorisations));
    else
      FNotificationsEnAttente.push_back(
          TypeNotificationCSEnAttente{AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes, AAutorisations});
    return false;
  }
  if (AAutorisations & AutorisationAppelCallback) {
    if (AIndiceMethode == IndiceMethodeReponseFinale)
      FGestionnaireReponses->TerminerAttente(AIdRequete, false, String());
    else
      FGestionnaireReponses->TransmettreReponse(AIdRequete, AIndiceMethode, GetContexteSerialisation().Get(),
                                                AParametres, AAutorisations);
    return false;
  }
  AReponse = FListeProxies->InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                            FGestionDonneesAnnexes.Get(), GetContexteSerialisation().Get(),
                                            AAutorisations, TypeDeClientRequete(AAutorisations));
  return true;
}

void TInterlocuteur::EnvoyerReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                                    int32_t AAutorisations, bool AEstException, const TBytes& ADonnees) {
  if (!EstActif()) throw Exception(Res(RS_CanalFerme));
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  // A response that cannot be routed or delivered is lost.
  try {
    auto it = FRoutes.find(AIdCible);
    if (it == FRoutes.end()) return;
    TRef<IIntermediaire> suivant = it->second.Intermediaire;
    if (suivant) {
      if (TRef<IInterlocuteur> voisin = Supports<IInterlocuteur>(suivant))
        voisin->EnvoyerReponse(AIdSource, AIdCible, AIdRequete, AAutorisations, AEstException, ADonnees);
      else
        suivant->TransmettreMessage(this, AIdSource, AIdCible, AIdRequete, AAutorisations | AutorisationReponse,
                                    ConstruireReponse(AEstException, ADonnees));
      return;
    }
    if (AIdCible != FIdentifiant) return;
    if (AAutorisations & AutorisationRenvoi) {
      EnvoyerReponse(AIdCible, AIdSource, AIdRequete, AAutorisations & ~AutorisationRenvoi, AEstException, ADonnees);
    } else if (AEstException) {
      FGestionnaireReponses->TransmettreException(AIdRequete, std::unique_ptr<Exception>(DeserialiserException(ADonnees)));
    } else {
      FGestionnaireReponses->TransmettreReponse(AIdRequete, IndiceMethodeReponseFinale, GetContexteSerialisation().Get(),
                                                ADonnees, AAutorisations);
    }
  } catch (...) {
  }
}

void TInterlocuteur::EnvoyerCleIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible,
                                             const TGUID& AIdInterlocuteur, const TBytes& ACle) {
  if (!EstActif()) throw Exception(Res(RS_CanalFerme));
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  try {
    auto it = FRoutes.find(AIdCible);
    if (it == FRoutes.end() || !it->second.Intermediaire) return;
    TRef<IIntermediaire> suivant = it->second.Intermediaire;
    if (TRef<IInterlocuteur> voisin = Supports<IInterlocuteur>(suivant)) {
      voisin->EnvoyerCleIntermediaire(AIdSource, AIdCible, AIdInterlocuteur, ACle);
    } else if (FIdentifiant == AIdInterlocuteur) {
      if (TRef<IIntermediaireCommunication> canal = Supports<IIntermediaireCommunication>(suivant))
        canal->DefinirCleChiffrement(ACle);
    } else {
      suivant->TransmettreMessage(this, AIdSource, AIdCible, 0, AutorisationCleIntermediaire,
                                  ConstruireCle(AIdInterlocuteur, ACle));
    }
  } catch (...) {
  }
}

void TInterlocuteur::FermerIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur) {
  if (!EstActif()) throw Exception(Res(RS_CanalFerme));
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  try {
    auto it = FRoutes.find(AIdCible);
    if (it == FRoutes.end() || !it->second.Intermediaire) return;
    TRef<IIntermediaire> suivant = it->second.Intermediaire;
    if (TRef<IInterlocuteur> voisin = Supports<IInterlocuteur>(suivant)) {
      voisin->FermerIntermediaire(AIdSource, AIdCible, AIdInterlocuteur);
    } else if (FIdentifiant == AIdInterlocuteur) {
      if (TRef<IIntermediaireCommunication> canal = Supports<IIntermediaireCommunication>(suivant))
        canal->FermerCanalIntermediaire();
    } else {
      suivant->TransmettreMessage(this, AIdSource, AIdCible, 0, AutorisationFermetureIntermediaire,
                                  ConstruireFermeture(AIdInterlocuteur));
    }
  } catch (...) {
  }
}

bool TInterlocuteur::AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) {
  bool autorise = true;
  if ((AAutorisations & AutorisationNotificationRestreinte) && !FIdImageNotifiee.EstVide())
    autorise = AIdCible == FIdImageNotifiee;
  if (autorise) FAbonnes->Invocateur()->SurEnvoiNotification(this, AIdCible, AAutorisations, autorise);
  return autorise;
}

TBytes TInterlocuteur::SerialiserException(Exception* AException) {
  TBytesStream flux;
  TFormateur f = NouveauFormateur(flux, FContexteSerialisationBase.Get());
  if (dynamic_cast<EExceptionSerialisable*>(AException)) {
    F(f)->EcrireException(AException, TFSTout::ClasseFormat());
  } else {
    EExceptionRendueSerialisable rendue(AException ? AException->Message() : String(),
                                        AException ? String(AException->ClassName()) : String());
    F(f)->EcrireException(&rendue, TFSTout::ClasseFormat());
  }
  f.reset();
  return flux.ExtraireBytes();
}

TBytes TInterlocuteur::SerialiserExceptionCourante() {
  try {
    throw;
  } catch (Exception& e) {
    return SerialiserException(&e);
  } catch (const std::exception& e) {
    EExceptionRendueSerialisable rendue(MessageException(e), NomClasseException(e));
    return SerialiserException(&rendue);
  } catch (...) {
    Exception inconnue;
    return SerialiserException(&inconnue);
  }
}

Exception* TInterlocuteur::DeserialiserException(const TBytes& ADonnees) {
  try {
    TBytesStream flux(ADonnees);
    TFormateur f = NouveauFormateur(flux, FContexteSerialisationBase.Get());
    std::unique_ptr<TObjet> objet(F(f)->LireObjet(TFSTout::ClasseFormat()));
    if (auto* e = dynamic_cast<Exception*>(objet.get())) {
      objet.release();
      return e;
    }
    throw EConvertError(Res(RS_FormatReponseIncorrecte));
  } catch (const std::exception& e) {
    return new Exception(Format(Res(RS_EchecDeserialisationException_S), {MessageException(e)}));
  }
}

void TInterlocuteur::InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                                        int32_t AAutorisations, const String& AMessage) {
  EInterruptionAttenteReponse interruption(AMessage);
  const TBytes octets = SerialiserException(&interruption);
  // Towards the party asked, and back from the first channel: the wait ends
  // after the current processing, never inside it.
  EnvoyerReponse(AIdSource, AIdCible, AIdRequete, AAutorisations | AutorisationRenvoi, true, octets);
}

void TInterlocuteur::Bloquer(const TGUID& AIdSource, int32_t ADureeEnMinutes, const String& ARaison) {
  FBlocages.push_back(TypeBlocageInterlocuteur::Create(AIdSource, ADureeEnMinutes, ARaison, FHorloge()));
}

void TInterlocuteur::VerifierBlocage(const TGUID& AIdSource) {
  // The usual case, no block: not even the clock to read.
  if (FBlocages.empty()) return;
  const int64_t maintenant = FHorloge();
  for (size_t i = FBlocages.size(); i-- > 0;) {
    if (FBlocages[i].TickcountMax < maintenant) {
      FBlocages.erase(FBlocages.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (FBlocages[i].IdSource == AIdSource) {
      throw Exception(FBlocages[i].Raison);
    }
  }
}

void TInterlocuteur::PurgerBlocages() {
  const int64_t maintenant = FHorloge();
  for (size_t i = FBlocages.size(); i-- > 0;)
    if (FBlocages[i].TickcountMax < maintenant || !FRoutes.contains(FBlocages[i].IdSource))
      FBlocages.erase(FBlocages.begin() + static_cast<std::ptrdiff_t>(i));
}

void TInterlocuteur::ChargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) {
  if (FEtatProxies != EtatProxiesNonCharges || !EstActif()) return;
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  FEtatProxies = EtatProxiesEnChargement;
  try {
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique = GetFabriqueInvocateurs();
    if (!fabrique) throw EInvalidOperation(Res(RS_SansFabriqueInvocateurs));
    TRef<IInvocateurService> invocateur = fabrique->CreerInvocateur(this, FIdInterlocuteurOrig, 0, 0);
    FGestionDonneesAnnexes = nullptr;
    RecupererProxiesDistants(FListeProxies.get(), invocateur.Get(), FGestionnaireInvocateursMultiplesCS.get(),
                             FClasseFormat, FGestionDonneesAnnexes);
    if (FEtatProxies != EtatProxiesEnChargement) {
      // Released while loading.
      ViderListesProxies();
      return;
    }
    FEtatProxies = EtatProxiesCharges;
    if (AGestionnaire)
      AGestionnaire->AbonnerProxies(FGestionnaireInvocateursMultiplesCS.get(),
                                    TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
    std::vector<TypeNotificationCSEnAttente> enAttente;
    enAttente.swap(FNotificationsEnAttente);
    for (const TypeNotificationCSEnAttente& n : enAttente)
      FGestionnaireInvocateursMultiplesCS->InvoquerService(n.GuidService, n.IndiceMethode, n.Parametres,
                                                           n.DonneesAnnexes, FGestionDonneesAnnexes.Get(),
                                                           FContexteSerialisationBase.Get(), n.Autorisations,
                                                           TypeDeClientRequete(n.Autorisations));
  } catch (...) {
    FEtatProxies = EtatProxiesNonCharges;
    ViderListesProxies();
    throw;
  }
}

void TInterlocuteur::LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) {
  if (!FEstImage) return;
  if (AGestionnaire) AGestionnaire->DesabonnerProxies(FGestionnaireInvocateursMultiplesCS.get());
  FEtatProxies = EtatProxiesNonCharges;
  ViderListesProxies();
}

void TInterlocuteur::VerifierContraintesApplicatives() {
  Exception* e = nullptr;
  FAbonnes->Invocateur()->SurVerificationContraintesApplicatives(FIdInterlocuteurImage, e);
  if (e) {
    std::unique_ptr<Exception> refus(e);
    refus->Relancer();
  }
}

TBytes TInterlocuteur::SerialiserDonneesAnnexes(int32_t AAutorisations) {
  TBytes resultat;
  if (FGestionDonneesAnnexes) {
    try {
      TBytesStream flux;
      {
        TFormateur f = NouveauFormateur(flux, nullptr);
        FGestionDonneesAnnexes->EcrireDonneesAnnexes(F(f), AAutorisations);
      }
      resultat = flux.ExtraireBytes();
    } catch (const std::exception& e) {
      // The callbacks registered for this call will never be called.
      FGestionnaireReponses->AnnulerEnregistrements(MessageException(e));
      throw;
    }
  }
  FGestionnaireReponses->OublierEnregistrements();
  return resultat;
}

// Routing failures cross processes in answers.
namespace {
const bool GDeclarees = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<ERoutageImpossible>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<ERoutageImpossibleSilencieux>();
  return true;
}();
} // namespace

} // namespace Quorlin
