// A SAML delegation's settings as the login subsystem keeps them, with every
// value set by the test, and the binary formatter's round trips.
#pragma once

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "sessions/delegation/DelegationAuthentificationAS.h"

#include <functional>
#include <memory>

namespace EssaiDelegation {

using namespace Quorlin;

// Holds delegation settings in public fields and carries objects through the binary formatter and
// back. A test fills the fields directly or through the setters, and the getters hand them back
// unchanged, while several setters and the XML methods do nothing. EcrireDelegation turns an
// object into bytes and LireDelegation rebuilds one from them. The two share no state, so they
// must keep the same encoding and class format for a round trip to work.
class TParametresSamlEssai
    : public TImplemente<TObjetInterfacable, IParametresDelegationAuthentificationSaml,
                         IDecorationParametresAvecUrlDeService> {
  QL_CLASSE(TParametresSamlEssai, TObjetInterfacable)
public:
  TGUID GetId() override { return Id; }
  TypeDelegationAuthentification GetProtocole() override { return TypeDelegationAuthentification::daSAML; }
  // The value is dropped, so GetProtocole still answers daSAML after any call.
  void SetProtocole(TypeDelegationAuthentification) override {}
  String GetNom() override { return Nom; }
  void SetNom(const String& ANom) override { Nom = ANom; }
  String GetEntityIdForce() override { return EntityIdForce; }
  // The value is stored in both cases. An empty string therefore clears an earlier forced
  // identifier and returns false, while u"abc" is kept and returns true.
  bool ForcerEntityId(const String& AEntityId) override {
    EntityIdForce = AEntityId;
    return !AEntityId.empty();
  }
  TGUID GetIdSourceIdentifiant() override { return {}; }
  void SetIdSourceIdentifiant(const TGUID&) override {}
  bool GetActif() override { return Actif; }
  void SetActif(bool AActif) override { Actif = AActif; }
  TypeOrdinauxEspaces GetEspaces() override { return Espaces; }
  void SetEspaces(const TypeOrdinauxEspaces& AEspaces) override { Espaces = AEspaces; }
  TypeModesDeLogin GetModes() override { return Modes; }
  void SetModes(TypeModesDeLogin AModes) override { Modes = AModes; }
  bool GetAccesInvite() override { return false; }
  void SetAccesInvite(bool) override {}
  void AjouterDecoration(const TGUID&, IInterface*) override {}
  void EcrireXML(TNoeudXml&, bool) override {}
  // Returns false and leaves the fields as they were, just as EcrireXML adds nothing to its node.
  bool LireXML(const TNoeudXml&, int32_t) override { return false; }
  bool VerifierProtocole(IParametresDelegationAuthentification*) override { return true; }
  bool EstDeMemeProtocole(IParametresDelegationAuthentification*) override { return true; }
  void AppliquerParametresCommuns(IParametresDelegationAuthentification*) override {}
  bool EstVerifie() override { return true; }
  // Replaces the identifier and the name only. The third argument is ignored, and the other fields
  // keep what the test gave them.
  void Initialiser(const TGUID& AId, const String& ANom, const TGUID&) override {
    Id = AId;
    Nom = ANom;
  }
  void Finaliser() override {}
  TTableauCertificats GetCertificatsSignature() override { return {}; }
  // No setter here covers the status, the login URL or the claims, so a test assigns Statut,
  // UrlLogin and Claims directly.
  TypeStatutContactServeur GetServeurSamlContacte() override { return Statut; }
  String GetUrlLogin() override { return UrlLogin; }
  TypeTableauClaims GetClaims() override { return Claims; }
  bool GetLoginDirect() override { return LoginDirect; }
  void SetLoginDirect(bool A) override { LoginDirect = A; }
  bool GetLoginDirectToutLeTemps() override { return ToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool A) override { ToutLeTemps = A; }
  bool GetLoginDirectPasDeReponse() override { return PasDeReponse; }
  void SetLoginDirectPasDeReponse(bool A) override { PasDeReponse = A; }
  String GetIdentifiantUnique() override { return IdentifiantUnique; }
  void SetIdentifiantUnique(const String& A) override { IdentifiantUnique = A; }
  String GetUrlMetadataServeur() override { return UrlMetadata; }
  void SetUrlMetadataServeur(const String& A) override { UrlMetadata = A; }
  // The service-URL decoration, answered only when the test attaches one.
  String GetUrlDeService() override { return UrlDeService; }
  void SetUrlDeService(const String& A) override { UrlDeService = A; }
  void EcrireXML(TNoeudXml&) override {}
  void LireXML(const TNoeudXml&) override {}

protected:
  // The class always inherits the decoration, so the flag is what hides it from a query. With
  // AvecUrlDeService false, that identifier gets false and AObjet is left untouched, even if
  // UrlDeService is filled. Every other identifier takes the inherited path.
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override {
    if (AIID == IDecorationParametresAvecUrlDeService::IID && !AvecUrlDeService) return false;
    return TImplemente::ObtenirInterface(AIID, AObjet);
  }

public:
  TGUID Id{};
  String Nom, EntityIdForce, UrlLogin, IdentifiantUnique, UrlMetadata, UrlDeService;
  // AvecUrlDeService starts false and SetUrlDeService does not change it, so a test must set both.
  bool Actif = false, LoginDirect = false, ToutLeTemps = false, PasDeReponse = false, AvecUrlDeService = false;
  TypeOrdinauxEspaces Espaces;
  TypeModesDeLogin Modes;
  TypeStatutContactServeur Statut = TypeStatutContactServeur::scs_Inconnu;
  TypeTableauClaims Claims;
};

using TFormateurDelegation = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

inline TBytes EcrireDelegation(IInterface* AObjet) {
  TBytesStream flux;
  {
    // The formatter keeps a pointer to the stream, so the inner block destroys it before the bytes
    // are extracted.
    TFormateurDelegation f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    static_cast<IBinaryFormatter*>(f.get())->EcrireObjet(AObjet, TFSTout::ClasseFormat());
  }
  return flux.ExtraireBytes();
}

inline TRef<IInterface> LireDelegation(const TBytes& AOctets) {
  // Declared before the formatter so that it is destroyed after it.
  TBytesStream flux(AOctets);
  TFormateurDelegation f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  // The caller gets a plain IInterface and must query it for the settings interface it wants.
  return static_cast<IBinaryFormatter*>(f.get())->LireInterface(TFSTout::ClasseFormat());
}

} // namespace EssaiDelegation
