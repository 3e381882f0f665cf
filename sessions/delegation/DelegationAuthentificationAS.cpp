#include "sessions/delegation/DelegationAuthentificationAS.h"

#include "platform/rtl/Flux.h"
#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

namespace DetailDelegationAuthentificationAS {

// A peer re-creates the records by class name.
const bool GDeclaresDelegationAS = [] {
  TDelegationAuthentificationAS::MetaInfoClasse();
  TDelegationSamlAS::MetaInfoClasse();
  TParametresASDelegationAuthentification::MetaInfoClasse();
  TParametresASDelegationSaml::MetaInfoClasse();
  return true;
}();

// An element count read from a peer: never negative.
uint32_t LireNombreElements(IFormatter* AFormateur) {
  const int32_t n = AFormateur->LireInt32();
  if (n < 0) throw EReadError(Res(RS_ErreurLectureDuFlux));
  return static_cast<uint32_t>(n);
}

} // namespace DetailDelegationAuthentificationAS

using namespace DetailDelegationAuthentificationAS;

// ---------------------------------------------------------------------------

void TypeChampsDelegationAS::Ecrire(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) const {
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  m->Ecrire(Protocole);
  m->Ecrire(ModesSupportes);
  m->Ecrire(EspacesSupportes);
  AFormateur->EcrireBoolean(AvecUrlPubliqueModele);
  AFormateur->EcrireBoolean(OptionProtocole);
  AFormateur->EcrireInt32(static_cast<int32_t>(Parametres.size()));
  for (const TRef<IParametresASDelegation>& p : Parametres) AFormateur->EcrireObjet(p.Get(), AFormat);
}

void TypeChampsDelegationAS::Lire(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  Protocole = m->Lire<TypeDelegationAuthentification>();
  ModesSupportes = m->Lire<TypeModesDeLogin>();
  EspacesSupportes = m->Lire<TypeOrdinauxEspaces>();
  AvecUrlPubliqueModele = AFormateur->LireBoolean();
  OptionProtocole = AFormateur->LireBoolean();
  const uint32_t n = LireNombreElements(AFormateur);
  Parametres.clear();
  for (uint32_t i = 0; i < n; ++i) {
    TRef<IParametresASDelegation> p = Supports<IParametresASDelegation>(AFormateur->LireInterface(AFormat));
    if (!p) throw EReadError(Res(RS_ErreurLectureDuFlux));
    Parametres.push_back(std::move(p));
  }
}

TDelegationAuthentificationAS::TDelegationAuthentificationAS(TypeModesDeLogin AModesSupportes,
                                                             const TypeOrdinauxEspaces& AEspacesSupportes,
                                                             bool AOptionProtocole,
                                                             TTableauParametresASDelegation AParametres) {
  FChamps.ModesSupportes = AModesSupportes;
  FChamps.EspacesSupportes = AEspacesSupportes;
  FChamps.OptionProtocole = AOptionProtocole;
  FChamps.Parametres = std::move(AParametres);
}

void TDelegationAuthentificationAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FChamps.Ecrire(AFormateur, AFormat);
}

void TDelegationAuthentificationAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FChamps.Lire(AFormateur, AFormat);
}

TDelegationSamlAS::TDelegationSamlAS(const String& AUrlPubliqueModele, TypeModesDeLogin AModesSupportes,
                                     const TypeOrdinauxEspaces& AEspacesSupportes,
                                     TTableauParametresASDelegation AParametres)
    : FUrlPubliqueModele(AUrlPubliqueModele) {
  FChamps.Protocole = TypeDelegationAuthentification::daSAML;
  FChamps.ModesSupportes = AModesSupportes;
  FChamps.EspacesSupportes = AEspacesSupportes;
  FChamps.AvecUrlPubliqueModele = true;
  FChamps.Parametres = std::move(AParametres);
}

void TDelegationSamlAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FChamps.Ecrire(AFormateur, AFormat);
  AFormateur->EcrireString(FUrlPubliqueModele);
}

void TDelegationSamlAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FChamps.Lire(AFormateur, AFormat);
  FUrlPubliqueModele = AFormateur->LireString();
}

// ---------------------------------------------------------------------------

TypeChampsParametresASDelegation TypeChampsParametresASDelegation::De(
    IParametresDelegationAuthentification* AParametres) {
  TypeChampsParametresASDelegation r;
  r.Id = AParametres->GetId();
  r.Nom = AParametres->GetNom();
  r.Actif = AParametres->GetActif();
  r.EntityIdForceActif = !AParametres->GetEntityIdForce().empty();
  r.Modes = AParametres->GetModes();
  r.Espaces = AParametres->GetEspaces();
  return r;
}

void TypeChampsParametresASDelegation::Ecrire(IFormatter* AFormateur) const {
  AFormateur->EcrireGUID(Id);
  AFormateur->EcrireString(Nom);
  AFormateur->EcrireBoolean(Actif);
  AFormateur->EcrireBoolean(EntityIdForceActif);
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  m->Ecrire(Modes);
  m->Ecrire(Espaces);
}

void TypeChampsParametresASDelegation::Lire(IFormatter* AFormateur) {
  Id = AFormateur->LireGUID();
  Nom = AFormateur->LireString();
  Actif = AFormateur->LireBoolean();
  EntityIdForceActif = AFormateur->LireBoolean();
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  Modes = m->Lire<TypeModesDeLogin>();
  Espaces = m->Lire<TypeOrdinauxEspaces>();
}

TParametresASDelegationAuthentification::TParametresASDelegationAuthentification(
    IParametresDelegationAuthentification* AParametres) {
  FChamps = TypeChampsParametresASDelegation::De(AParametres);
}

void TParametresASDelegationAuthentification::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Ecrire(AFormateur);
}

void TParametresASDelegationAuthentification::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Lire(AFormateur);
}

TParametresASDelegationSaml::TParametresASDelegationSaml(IParametresDelegationAuthentificationSaml* AParametres)
    : FLoginDirect(AParametres->GetLoginDirect()), FLoginDirectToutLeTemps(AParametres->GetLoginDirectToutLeTemps()),
      FLoginDirectPasDeReponse(AParametres->GetLoginDirectPasDeReponse()), FUrlLogin(AParametres->GetUrlLogin()),
      FUrlMetadataServeur(AParametres->GetUrlMetadataServeur()),
      FIdentifiantUnique(AParametres->GetIdentifiantUnique()),
      FServeurSamlContacte(AParametres->GetServeurSamlContacte()), FClaims(AParametres->GetClaims()) {
  FChamps = TypeChampsParametresASDelegation::De(AParametres);
  if (TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(
          TRef<IInterface>(static_cast<IParametresDelegationAuthentification*>(AParametres))))
    FUrlDeService = url->GetUrlDeService();
}

void TParametresASDelegationSaml::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Ecrire(AFormateur);
  AFormateur->EcrireBoolean(FPremierIndicateur);
  AFormateur->EcrireBoolean(FLoginDirect);
  AFormateur->EcrireBoolean(FLoginDirectToutLeTemps);
  AFormateur->EcrireBoolean(FLoginDirectPasDeReponse);
  AFormateur->EcrireString(FUrlDeService);
  AFormateur->EcrireString(FUrlLogin);
  AFormateur->EcrireString(FUrlMetadataServeur);
  AFormateur->EcrireString(FIdentifiantUnique);
  AFormateur->MethodesParametrees()->Ecrire(FServeurSamlContacte);
  AFormateur->EcrireInt32(static_cast<int32_t>(FClaims.size()));
  for (const TypeClaim& c : FClaims) {
    AFormateur->EcrireString(c.Uri);
    AFormateur->EcrireString(c.Description);
  }
}

void TParametresASDelegationSaml::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Lire(AFormateur);
  FPremierIndicateur = AFormateur->LireBoolean();
  FLoginDirect = AFormateur->LireBoolean();
  FLoginDirectToutLeTemps = AFormateur->LireBoolean();
  FLoginDirectPasDeReponse = AFormateur->LireBoolean();
  FUrlDeService = AFormateur->LireString();
  FUrlLogin = AFormateur->LireString();
  FUrlMetadataServeur = AFormateur->LireString();
  FIdentifiantUnique = AFormateur->LireString();
  FServeurSamlContacte = AFormateur->MethodesParametrees()->Lire<TypeStatutContactServeur>();
  const uint32_t n = LireNombreElements(AFormateur);
  FClaims.clear();
  for (uint32_t i = 0; i < n; ++i) {
    TypeClaim c;
    c.Uri = AFormateur->LireString();
    c.Description = AFormateur->LireString();
    FClaims.push_back(std::move(c));
  }
}

} // namespace Quorlin
