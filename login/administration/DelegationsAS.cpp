#include "login/administration/DelegationsAS.h"

#include "foundation/XMLUtils.h"
#include "platform/http/UrlDecomposee.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/CustomFormateur.h"

namespace Quorlin {

namespace DetailDelegationsAS {

// A console re-creates the records by class name.
const bool GDeclaresDelegationsAS = [] {
  TDelegationCASAS::MetaInfoClasse();
  TDelegationWsFedAS::MetaInfoClasse();
  TDelegationEduConnectAS::MetaInfoClasse();
  TParametresASDelegationCAS::MetaInfoClasse();
  TParametresASDelegationWsFed::MetaInfoClasse();
  TParametresASDelegationEduConnect::MetaInfoClasse();
  return true;
}();

TRef<IDecorationParametresAvecUrlDeService> DecorationUrlDelegationsAS(
    IParametresDelegationAuthentification* AParametres) {
  return Supports<IDecorationParametresAvecUrlDeService>(TRef<IInterface>(AParametres));
}

// The document a peer sent: no DTD, and a root is required.
TNoeudXml RacineTexteDelegationsAS(const TDocumentXml& ADocument) {
  TNoeudXml racine = ADocument.Racine();
  if (!racine) throw EReadError(Res(RS_ErreurLectureDuFlux));
  return racine;
}

} // namespace DetailDelegationsAS

using namespace DetailDelegationsAS;

void VerifierAdresseHttpsDelegation(const String& AUrl) {
  if (AUrl.empty()) return;
  TypeUrlDecomposee url;
  const bool decomposee = url.TrySetUrlComplete(AUrl);
  if (decomposee && url.Https && SameText(url.Protocole, u"https") && !url.NomServeur.empty()) return;
  if (SameText(AUrl.substr(0, 8), u"https://")) throw Exception(Format(Res(RS_UrlSansServeur_S), {AUrl}));
  throw Exception(Res(RS_UrlDoitEtreHttps));
}

void VerifierAdresseHttpsObligatoire(const String& AUrl) {
  if (AUrl.empty()) throw Exception(Res(RS_UrlDoitEtreHttps));
  VerifierAdresseHttpsDelegation(AUrl);
}

TDelegationEduConnectAS::TDelegationEduConnectAS(TypeModesDeLogin AModesAutorises,
                                                 const TypeOrdinauxEspaces& AEspacesAutorises,
                                                 TTableauParametresASDelegation AParametres) {
  FChamps.Protocole = TypeDelegationAuthentification::daEduConnect;
  FChamps.ModesSupportes = AModesAutorises;
  FChamps.EspacesSupportes = AEspacesAutorises;
  // One settings set at most, and no forced entity identifier.
  FChamps.AvecUrlPubliqueModele = false;
  FChamps.OptionProtocole = false;
  FChamps.Parametres = std::move(AParametres);
}

// ---------------------------------------------------------------------------

TParametresASDelegationCAS::TParametresASDelegationCAS(IParametresDelegationAuthentification* AParametres) {
  FChamps = TypeChampsParametresASDelegation::De(AParametres);
  if (TRef<IParametresDelegationAuthentificationCAS> cas =
          Supports<IParametresDelegationAuthentificationCAS>(TRef<IInterface>(AParametres)))
    FParamAuthCas = cas->GetParamAuthCas();
  if (TRef<IDecorationParametresAvecUrlDeService> url = DecorationUrlDelegationsAS(AParametres))
    FUrlDeService = url->GetUrlDeService();
}

void TParametresASDelegationCAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Ecrire(AFormateur);
  AFormateur->EcrireString(FUrlDeService);
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  FParamAuthCas.SerialiserDansXml(document.Racine());
  AFormateur->EcrireString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresASDelegationCAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Lire(AFormateur);
  FUrlDeService = AFormateur->LireString();
  const TDocumentXml document = TDocumentXml::DepuisTexte(AFormateur->LireString());
  FParamAuthCas = TypeParamAuthCas();
  FParamAuthCas.DeserialiserDepuisXml(RacineTexteDelegationsAS(document), nullptr);
}

// ---------------------------------------------------------------------------

TParametresASDelegationWsFed::TParametresASDelegationWsFed(IParametresDelegationAuthentification* AParametres) {
  FChamps = TypeChampsParametresASDelegation::De(AParametres);
  if (TRef<IParametresDelegationAuthentificationWsFed> wsFed =
          Supports<IParametresDelegationAuthentificationWsFed>(TRef<IInterface>(AParametres))) {
    FParamAuthWsFed = wsFed->GetParamAuthWsFed();
    FStatutContactServeur = wsFed->GetStatutContactServeur();
  }
  if (TRef<IDecorationParametresAvecUrlDeService> url = DecorationUrlDelegationsAS(AParametres))
    FUrlDeService = url->GetUrlDeService();
}

void TParametresASDelegationWsFed::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Ecrire(AFormateur);
  AFormateur->EcrireBoolean(FIndicateurReserve);
  AFormateur->EcrireString(FUrlDeService);
  AFormateur->MethodesParametrees()->Ecrire(FStatutContactServeur);
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  // With what the provider's metadata told: the console shows it.
  FParamAuthWsFed.SerialiserDansXml(document.Racine(), true);
  AFormateur->EcrireString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresASDelegationWsFed::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Lire(AFormateur);
  FIndicateurReserve = AFormateur->LireBoolean();
  FUrlDeService = AFormateur->LireString();
  FStatutContactServeur = AFormateur->MethodesParametrees()->Lire<TypeStatutContactServeur>();
  const TDocumentXml document = TDocumentXml::DepuisTexte(AFormateur->LireString());
  FParamAuthWsFed = TypeParamAuthWsFed();
  FParamAuthWsFed.DeserialiserDepuisXml(RacineTexteDelegationsAS(document), nullptr);
}

// ---------------------------------------------------------------------------

TParametresASDelegationEduConnect::TParametresASDelegationEduConnect(
    IParametresDelegationAuthentification* AParametres) {
  FChamps = TypeChampsParametresASDelegation::De(AParametres);
  if (TRef<IParametresDelegationAuthentificationEduConnect> eduConnect =
          Supports<IParametresDelegationAuthentificationEduConnect>(TRef<IInterface>(AParametres)))
    FUrlsServiceDeclarees = eduConnect->GetUrlsServiceDeclarees();
}

void TParametresASDelegationEduConnect::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Ecrire(AFormateur);
  AFormateur->EcrireInt32(static_cast<int32_t>(FUrlsServiceDeclarees.size()));
  for (const String& url : FUrlsServiceDeclarees) AFormateur->EcrireString(url);
}

void TParametresASDelegationEduConnect::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FChamps.Lire(AFormateur);
  const int32_t n = AFormateur->LireInt32();
  if (n < 0) throw EReadError(Res(RS_ErreurLectureDuFlux));
  FUrlsServiceDeclarees.clear();
  // Each URL is read before room is made for it: a forged count stops at
  // the end of the stream.
  for (int32_t i = 0; i < n; ++i) FUrlsServiceDeclarees.push_back(AFormateur->LireString());
}

} // namespace Quorlin
