// What the administration asks of the delegation manager about the
// delegation certificate, the public URL templates and the SAML
// configuration document, and the auxiliary object through which the SOAP
// service of delegations reads and changes the certificate and templates.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "sessions/delegation/ParametresDelegationAuthentification.h"

#include <functional>

namespace Quorlin {

// The delegation manager's operations the administration uses.
struct IGestionDelegationDAuthentificationAdmin : IInterface {
  QL_INTERFACE(IGestionDelegationDAuthentificationAdmin, IInterface, "{2B7E4F90-C13A-4D58-9E26-7A0F3B81C5D4}")
  // The delegation certificate's SHA-1 thumbprint; empty when none.
  virtual TBytes GetEmpreinteCertificatTLS() = 0;
  virtual void SetCertificatTLS(ICertificat* ACertificat) = 0;
  virtual String GetUrlPubliqueModele(TypeDelegationAuthentification AProtocole) = 0;
  virtual void SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole, const String& AUrl) = 0;
  // The service-provider metadata of a settings set (the empty GUID: the
  // default settings), built anew at each call.
  virtual String GenererMetadata(const TGUID& AIdParametres) = 0;
};

struct IAuxSWGestionDelegationsAuthentification : IInterface {
  QL_INTERFACE(IAuxSWGestionDelegationsAuthentification, IInterface, "{9499B1E7-7F7B-4E03-8256-37741D7CFDFA}")
  virtual TBytes GetEmpreinteCertificat() = 0;
  virtual void AffecterCertificatParEmpreinte(const TBytes& AEmpreinte) = 0;
  virtual String GetUrlPubliqueModele(TypeDelegationAuthentification AProtocole) = 0;
  virtual void SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole, const String& AUrl) = 0;
};

class TAuxSWGestionDelegationsAuthentification
    : public TImplemente<TObjetInterfacable, IAuxSWGestionDelegationsAuthentification> {
  QL_CLASSE(TAuxSWGestionDelegationsAuthentification, TObjetInterfacable)
public:
  // ACertificatParEmpreinte: the lookup in the machine's stores (a test's).
  explicit TAuxSWGestionDelegationsAuthentification(
      IGestionDelegationDAuthentificationAdmin* AGestion,
      std::function<TRef<ICertificat>(const TBytes&)> ACertificatParEmpreinte = nullptr);

  TBytes GetEmpreinteCertificat() override { return FGestion->GetEmpreinteCertificatTLS(); }
  // The current thumbprint changes nothing and looks nothing up; an empty
  // one removes the certificate; one the stores do not know is refused
  // ("Certificat manquant").
  void AffecterCertificatParEmpreinte(const TBytes& AEmpreinte) override;
  String GetUrlPubliqueModele(TypeDelegationAuthentification AProtocole) override {
    return FGestion->GetUrlPubliqueModele(AProtocole);
  }
  void SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole, const String& AUrl) override {
    FGestion->SetUrlPubliqueModele(AProtocole, AUrl);
  }

private:
  TRef<IGestionDelegationDAuthentificationAdmin> FGestion;
  std::function<TRef<ICertificat>(const TBytes&)> FCertificatParEmpreinte;
};

} // namespace Quorlin
