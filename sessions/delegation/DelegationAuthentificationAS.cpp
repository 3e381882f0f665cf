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

TDelegationAuthentificationAS::TDelegationAuthentificationAS(TypeModesDeLogin AModesSupportes,
                                                             const TypeOrdinauxEspaces& AEspacesSupportes,
                                                             bool AOptionProtocole,
                                                             TTableauParametresASDelegation AParametres)
    : FModesSupportes(AModesSupportes), FEspacesSupportes(AEspacesSupportes), FOptionProtocole(AOptionProtocole),
      FParametres(std::move(AParametres)) {}

void TDelegationAuthentificationAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  m->Ecrire(FProtocole);
  m->Ecrire(FModesSupportes);
  m->Ecrire(FEspacesSupportes);
  AFormateur->EcrireBoolean(FAvecUrlPubliqueModele);
  AFormateur->EcrireBoolean(FOptionProtocole);
  AFormateur->EcrireInt32(static_cast<int32_t>(FParametres.size()));
  for (const TRef<IParametresASDelegation>& p : FParametres) AFormateur->EcrireObjet(p.Get(), AFormat);
}

void TDelegationAuthentificationAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  FProtocole = m->Lire<TypeDelegationAuthentification>();
  FModesSupportes = m->Lire<TypeModesDeLogin>();
  FEspacesSupportes = m->Lire<TypeOrdinauxEspaces>();
  FAvecUrlPubliqueModele = AFormateur->LireBoolean();
  FOptionProtocole = AFormateur->LireBoolean();
  const uint32_t n = LireNombreElements(AFormateur);
  FParametres.clear();
  for (uint32_t i = 0; i < n; ++i) {
    TRef<IParametresASDelegation> p = Supports<IParametresASDelegation>(AFormateur->LireInterface(AFormat));
    if (!p) throw EReadError(Res(RS_ErreurLectureDuFlux));
    FParametres.push_back(std::move(p));
  }
}

TDelegationSamlAS::TDelegationSamlAS(const String& AUrlPubliqueModele, TypeModesDeLogin AModesSupportes,
                                     const TypeOrdinauxEspaces& AEspacesSupportes,
                                     TTableauParametresASDelegation AParametres)
    : FUrlPubliqueModele(AUrlPubliqueModele) {
  FProtocole = TypeDelegationAuthentification::daSAML;
  FModesSupportes = AModesSupportes;
  FEspacesSupportes = AEspacesSupportes;
  FAvecUrlPubliqueModele = true;
  FParametres = std::move(AParametres);
}

void TDelegationSamlAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TDelegationAuthentificationAS::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FUrlPubliqueModele);
}

void TDelegationSamlAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TDelegationAuthentificationAS::Deserialiser(AFormateur, AFormat);
  FUrlPubliqueModele = AFormateur->LireString();
}

// ---------------------------------------------------------------------------

TParametresASDelegationAuthentification::TParametresASDelegationAuthentification(
    IParametresDelegationAuthentification* AParametres)
    : FId(AParametres->GetId()), FNom(AParametres->GetNom()), FActif(AParametres->GetActif()),
      FEntityIdForceActif(!AParametres->GetEntityIdForce().empty()), FModes(AParametres->GetModes()),
      FEspaces(AParametres->GetEspaces()) {}

void TParametresASDelegationAuthentification::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireGUID(FId);
  AFormateur->EcrireString(FNom);
  AFormateur->EcrireBoolean(FActif);
  AFormateur->EcrireBoolean(FEntityIdForceActif);
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  m->Ecrire(FModes);
  m->Ecrire(FEspaces);
}

void TParametresASDelegationAuthentification::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FId = AFormateur->LireGUID();
  FNom = AFormateur->LireString();
  FActif = AFormateur->LireBoolean();
  FEntityIdForceActif = AFormateur->LireBoolean();
  TMethodesParametreesFormateur* m = AFormateur->MethodesParametrees();
  FModes = m->Lire<TypeModesDeLogin>();
  FEspaces = m->Lire<TypeOrdinauxEspaces>();
}

TParametresASDelegationSaml::TParametresASDelegationSaml(IParametresDelegationAuthentificationSaml* AParametres)
    : TImplemente(static_cast<IParametresDelegationAuthentification*>(AParametres)),
      FLoginDirect(AParametres->GetLoginDirect()), FLoginDirectToutLeTemps(AParametres->GetLoginDirectToutLeTemps()),
      FLoginDirectPasDeReponse(AParametres->GetLoginDirectPasDeReponse()), FUrlLogin(AParametres->GetUrlLogin()),
      FUrlMetadataServeur(AParametres->GetUrlMetadataServeur()),
      FIdentifiantUnique(AParametres->GetIdentifiantUnique()),
      FServeurSamlContacte(AParametres->GetServeurSamlContacte()), FClaims(AParametres->GetClaims()) {
  if (TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(
          TRef<IInterface>(static_cast<IParametresDelegationAuthentification*>(AParametres))))
    FUrlDeService = url->GetUrlDeService();
}

void TParametresASDelegationSaml::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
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

void TParametresASDelegationSaml::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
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
