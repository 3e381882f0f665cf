// What the administration console is shown of the CAS, WS-Federation and
// EduConnect delegations: per protocol its capabilities and public URL
// template, and one read-only summary per settings set carrying the
// protocol's own settings.  Built on the controller from the live settings,
// rebuilt in the console from the remote-call stream; each class writes its
// base's fields first, the order below is the wire form.
#pragma once

#include "login/delegation/ParametresDelegationCas.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "serialisation/Formatter.h"
#include "sessions/delegation/DelegationAuthentificationAS.h"

#include <vector>

namespace Quorlin {

struct IDelegationCASAS : IDelegationAuthentificationAS {
  QL_INTERFACE(IDelegationCASAS, IDelegationAuthentificationAS, "{59B59083-82EA-4D74-8C26-5E4B4E2218C6}")
  virtual String GetUrlPubliqueModele() = 0;
};

struct IDelegationWsFedAS : IDelegationAuthentificationAS {
  QL_INTERFACE(IDelegationWsFedAS, IDelegationAuthentificationAS, "{3B03E9BC-4CA0-4C9D-A662-877DE911F800}")
  virtual String GetUrlPubliqueModele() = 0;
};

struct IParametresASDelegationCAS : IParametresASDelegation {
  QL_INTERFACE(IParametresASDelegationCAS, IParametresASDelegation, "{875427CB-F7A5-4BA6-985C-4F7416C432C6}")
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual String GetUrlDeService() = 0;
};

struct IParametresASDelegationWsFed : IParametresASDelegation {
  QL_INTERFACE(IParametresASDelegationWsFed, IParametresASDelegation, "{D742020F-B682-4245-89C9-2DA1068E5A22}")
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual String GetUrlDeService() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual bool GetIndicateurReserve() = 0;
};

struct IParametresASDelegationEduConnect : IParametresASDelegation {
  QL_INTERFACE(IParametresASDelegationEduConnect, IParametresASDelegation, "{3DADEC89-06EA-4DCE-B779-86391464655F}")
  virtual std::vector<String> GetUrlsServiceDeclarees() = 0;
};

using TArrayDelegationAuthentification = std::vector<TRef<IDelegationAuthentificationAS>>;

// An address an administrator gives for an identity provider (CAS server,
// ticket validation, metadata): identities travel there, so https only;
// "L'URL doit commencer par https://" otherwise, and an https address
// without a server's name is told as such.  Empty: not set, accepted.
void VerifierAdresseHttpsDelegation(const String& AUrl);
// The same for an address that must be given: empty is refused too.
void VerifierAdresseHttpsObligatoire(const String& AUrl);

// The fields of every protocol's record, then the public URL template.
template <class I> class TDelegationASAvecModele : public TDelegationASSur<I> {
public:
  String GetUrlPubliqueModele() override { return FUrlPubliqueModele; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    this->FChamps.Ecrire(AFormateur, AFormat);
    AFormateur->EcrireString(FUrlPubliqueModele);
  }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    this->FChamps.Lire(AFormateur, AFormat);
    FUrlPubliqueModele = AFormateur->LireString();
  }

protected:
  void Remplir(TypeDelegationAuthentification AProtocole, const String& AUrlPubliqueModele,
               TypeModesDeLogin AModesAutorises, const TypeOrdinauxEspaces& AEspacesAutorises,
               bool AGereEntityIdForce, TTableauParametresASDelegation AParametres) {
    FUrlPubliqueModele = AUrlPubliqueModele;
    this->FChamps.Protocole = AProtocole;
    this->FChamps.ModesSupportes = AModesAutorises;
    this->FChamps.EspacesSupportes = AEspacesAutorises;
    // Several settings sets of the protocol may be kept.
    this->FChamps.AvecUrlPubliqueModele = true;
    this->FChamps.OptionProtocole = AGereEntityIdForce;
    this->FChamps.Parametres = std::move(AParametres);
  }

private:
  String FUrlPubliqueModele;
};

class TDelegationCASAS : public TDelegationASAvecModele<IDelegationCASAS> {
  QL_OBJET_SERIALISABLE(TDelegationCASAS, TObjetSerialisable)
public:
  TDelegationCASAS() = default;
  TDelegationCASAS(const String& AUrlPubliqueModele, TypeModesDeLogin AModesAutorises,
                   const TypeOrdinauxEspaces& AEspacesAutorises, TTableauParametresASDelegation AParametres) {
    Remplir(TypeDelegationAuthentification::daCAS, AUrlPubliqueModele, AModesAutorises, AEspacesAutorises, false,
            std::move(AParametres));
  }
};

class TDelegationWsFedAS : public TDelegationASAvecModele<IDelegationWsFedAS> {
  QL_OBJET_SERIALISABLE(TDelegationWsFedAS, TObjetSerialisable)
public:
  TDelegationWsFedAS() = default;
  TDelegationWsFedAS(const String& AUrlPubliqueModele, TypeModesDeLogin AModesAutorises,
                     const TypeOrdinauxEspaces& AEspacesAutorises, bool AGereEntityIdForce,
                     TTableauParametresASDelegation AParametres) {
    Remplir(TypeDelegationAuthentification::daWsFed, AUrlPubliqueModele, AModesAutorises, AEspacesAutorises,
            AGereEntityIdForce, std::move(AParametres));
  }
};

// One settings set only, and no URL template.
class TDelegationEduConnectAS : public TDelegationASSur<IDelegationEduConnectAS> {
  QL_OBJET_SERIALISABLE(TDelegationEduConnectAS, TObjetSerialisable)
public:
  TDelegationEduConnectAS() = default;
  TDelegationEduConnectAS(TypeModesDeLogin AModesAutorises, const TypeOrdinauxEspaces& AEspacesAutorises,
                          TTableauParametresASDelegation AParametres);

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FChamps.Ecrire(AFormateur, AFormat);
  }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FChamps.Lire(AFormateur, AFormat);
  }
};

// The common summary, then the service URL and the CAS settings as an XML
// text (root "Cas").
class TParametresASDelegationCAS : public TParametresASDelegationSur<IParametresASDelegationCAS> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationCAS, TObjetSerialisable)
public:
  TParametresASDelegationCAS() = default;
  explicit TParametresASDelegationCAS(IParametresDelegationAuthentification* AParametres);

  TypeParamAuthCas GetParamAuthCas() override { return FParamAuthCas; }
  String GetUrlDeService() override { return FUrlDeService; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TypeParamAuthCas FParamAuthCas;
  String FUrlDeService;
};

// The common summary, then the reserved flag, the service URL, the state of
// the last reading of the provider's metadata and the settings as an XML
// text (root "WsFed") with what the metadata told (login URL, claims).
class TParametresASDelegationWsFed : public TParametresASDelegationSur<IParametresASDelegationWsFed> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationWsFed, TObjetSerialisable)
public:
  TParametresASDelegationWsFed() = default;
  explicit TParametresASDelegationWsFed(IParametresDelegationAuthentification* AParametres);

  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  String GetUrlDeService() override { return FUrlDeService; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatutContactServeur; }
  // The console's own; the controller only carries it (always false here).
  bool GetIndicateurReserve() override { return FIndicateurReserve; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TypeParamAuthWsFed FParamAuthWsFed;
  String FUrlDeService;
  TypeStatutContactServeur FStatutContactServeur = TypeStatutContactServeur::scs_Inconnu;
  bool FIndicateurReserve = false;
};

// The common summary, then the count of declared service URLs and each URL.
class TParametresASDelegationEduConnect : public TParametresASDelegationSur<IParametresASDelegationEduConnect> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationEduConnect, TObjetSerialisable)
public:
  TParametresASDelegationEduConnect() = default;
  explicit TParametresASDelegationEduConnect(IParametresDelegationAuthentification* AParametres);

  std::vector<String> GetUrlsServiceDeclarees() override { return FUrlsServiceDeclarees; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  std::vector<String> FUrlsServiceDeclarees;
};

} // namespace Quorlin
