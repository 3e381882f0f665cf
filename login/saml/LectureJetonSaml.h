// Reading an identity provider's answer into an authentication result, only
// once it is proven: a SAML 2.0 protocol Response or a WS-Federation token
// response (SAML 1.1 or 2.0 assertion, in clear or encrypted).
//
// In order: the size and the single root of the expected kind (no DTD), the
// ID attributes declared with duplicates refused, the signature of the
// Response or of the single assertion verified with the provider's signing
// certificates, then the status, the issuer, the audience, the recipient and
// destination, the validity period with its skew, the request answered and
// the replay of the assertion's ID.  Only then is the assertion read.
//
// Every refusal is one generic EJetonSamlRefuse for the client; its detail
// goes to the journal.
#pragma once

#include "login/saml/InterpreteurJetonChiffre.h"
#include "platform/xml/SecuriteXml.h"
#include "sessions/login/ResultatAuthentification.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(LectureJetonSaml, RS_JetonRefuse, u"La réponse du fournisseur d'identité a été refusée.")
QL_RESSOURCE(LectureJetonSaml, RS_JnlJetonRefuse_S, u"Jeton refusé : %s")
QL_RESSOURCE(LectureJetonSaml, RS_TropGrand_D, u"Jeton de plus de %d octets")
QL_RESSOURCE(LectureJetonSaml, RS_RacineInattendue_S, u"Élément racine inattendu : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_NombreAssertions_D, u"Le jeton contient %d assertions au lieu d'une")
QL_RESSOURCE(LectureJetonSaml, RS_NonSigne, u"Ni la réponse ni l'assertion ne sont signées")
QL_RESSOURCE(LectureJetonSaml, RS_Emetteur_S, u"Émetteur inattendu : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_Audience, u"L'assertion n'est pas destinée à ce service (audience)")
QL_RESSOURCE(LectureJetonSaml, RS_Destinataire_S, u"Destinataire inattendu : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_Destination_S, u"Destination inattendue : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_Expire, u"L'assertion a expiré")
QL_RESSOURCE(LectureJetonSaml, RS_PasEncoreValide, u"L'assertion n'est pas encore valide")
QL_RESSOURCE(LectureJetonSaml, RS_SansExpiration, u"L'assertion n'a pas de fin de validité")
QL_RESSOURCE(LectureJetonSaml, RS_DemandeInconnue_S, u"Réponse à une demande inconnue : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_NonSollicite, u"Réponse non sollicitée")
QL_RESSOURCE(LectureJetonSaml, RS_ConfirmationPorteur, u"Aucune confirmation du sujet de type bearer")
QL_RESSOURCE(LectureJetonSaml, RS_Rejeu_S, u"Assertion déjà présentée : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_InstantInvalide_S, u"Date SAML invalide : \"%s\"")
QL_RESSOURCE(LectureJetonSaml, RS_ConfigurationIncomplete, u"Attentes incomplètes : émetteur ou certificats absents")

// The client's one failure; Detail() says why, for the journal and the tests.
class EJetonSamlRefuse : public Exception {
  QL_CLASSE(EJetonSamlRefuse, Exception)
public:
  EJetonSamlRefuse() = default;
  explicit EJetonSamlRefuse(String ADetail) : Exception(Res(RS_JetonRefuse)), FDetail(std::move(ADetail)) {}
  const String& Detail() const { return FDetail; }
  Exception* Cloner() const override { return new EJetonSamlRefuse(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  String FDetail;
};

// Assertion IDs seen, each kept until its assertion expires.  Bounded: when
// full, the expired go first, then those closest to expiry.
class TCacheRejeuSaml {
public:
  explicit TCacheRejeuSaml(size_t ACapacite = 100000) : FCapacite(ACapacite ? ACapacite : 1) {}
  // False when the ID is already held and not expired; otherwise keeps it.
  bool Enregistrer(const String& AId, int64_t AExpiration, int64_t AMaintenant);
  size_t Nombre() const { return FParId.size(); }

private:
  void Purger(int64_t AMaintenant);
  size_t FCapacite;
  std::map<String, int64_t> FParId;
  std::multimap<int64_t, String> FParExpiration;
};

// What the caller expects of an answer.  Times are seconds since 1970 UTC.
struct TAttentesJetonSaml {
  static constexpr int32_t KDecalageDefaut = 180;
  static constexpr int32_t KDecalageMax = 600;

  // The provider's entity ID and its signing certificates (DER), from its
  // metadata.
  String Emetteur;
  TClesVerificationXml CertificatsSignature;
  // Our entity IDs or realms; our URLs that answers are posted to.
  std::vector<String> Audiences;
  std::vector<String> AdressesService;
  // IDs of the requests still waiting for their answer.
  std::set<String> DemandesEnAttente;
  // Filled by a reading with the requests its answer named, for the caller
  // to forget once the answer is accepted.
  mutable std::vector<String> DemandesRepondues;
  bool AccepterNonSollicite = false;
  // Clock skew allowed on validity periods, at most KDecalageMax.
  int32_t DecalageSecondes = KDecalageDefaut;
  bool AccepterSha1 = false;
  // Nullptr: the system clock.
  std::function<int64_t()> Horloge;
  // Nullptr: no replay check (a caller without one accepts replays).
  TCacheRejeuSaml* Rejeu = nullptr;

  int64_t Maintenant() const;
  int32_t Decalage() const;
};

class TLecteurJetonSaml : public TClasseNonInstanciable {
public:
  static constexpr size_t KTailleMaxJeton = 1024 * 1024;

  // A SAML 2.0 protocol Response (the bytes posted).
  static std::unique_ptr<TResultatAuthentification> LireReponse(const TBytes& AReponse,
                                                                const TAttentesJetonSaml& AAttentes,
                                                                ICertificat* ACertificatChiffrement,
                                                                ICustomJournal* AJournal);
  // A WS-Trust RequestSecurityTokenResponse (WS-Federation).
  static std::unique_ptr<TResultatAuthentification> LireJetonWsFed(const TBytes& AReponse,
                                                                   const TAttentesJetonSaml& AAttentes,
                                                                   ICertificat* ACertificatChiffrement,
                                                                   ICustomJournal* AJournal);
  // A signed SAML 1.1 or 2.0 assertion alone.
  static std::unique_ptr<TResultatAuthentification> LireAssertion(const TBytes& AAssertion,
                                                                  const TAttentesJetonSaml& AAttentes,
                                                                  ICustomJournal* AJournal);

  // An xs:dateTime as seconds since 1970 UTC; ELectureSaml when malformed.
  static int64_t Instant(const String& ATexte);
};

} // namespace Quorlin
