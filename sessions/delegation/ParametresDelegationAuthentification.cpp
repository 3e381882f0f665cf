#include "sessions/delegation/ParametresDelegationAuthentification.h"

#include "operations/journals/I_CustomJournal.h"
#include "security/Certificat.h"

namespace Quorlin {

String TypeDelegationAuthentificationEnChaine(TypeDelegationAuthentification ADelegation) {
  switch (ADelegation) {
  case TypeDelegationAuthentification::daCAS: return u"CAS";
  case TypeDelegationAuthentification::daWsFed: return u"Ws-Federation";
  case TypeDelegationAuthentification::daEduConnect: return u"EduConnect";
  case TypeDelegationAuthentification::daSAML: return u"SAML2";
  default: return String();
  }
}

TDecorationParametresAvecCertificat::TDecorationParametresAvecCertificat(ICertificat* ACertificat)
    : FCertificat(ACertificat) {}

TRef<ICertificat> TDecorationParametresAvecCertificat::GetCertificat() { return FCertificat; }

void TDecorationParametresAvecCertificat::SetCertificat(ICertificat* ACertificat) { FCertificat = ACertificat; }

TBytes TDecorationParametresAvecCertificat::GetEmpreinteCertificat() {
  return FCertificat ? FCertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE) : TBytes();
}

TClientAuthentification::TClientAuthentification(ICustomJournal* AJournal) : FJournal(AJournal) {}

TClientAuthentification::~TClientAuthentification() = default;

} // namespace Quorlin
