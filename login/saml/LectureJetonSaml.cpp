#include "login/saml/LectureJetonSaml.h"

#include "login/saml/InterpreteurSamlAssertion.h"

#include <algorithm>
#include <ctime>

namespace Quorlin {

namespace detail_lecture_jeton {

const std::vector<String> KAttributsId = {u"ID", u"AssertionID", u"ResponseID"};
const char16_t KPorteurSaml2[] = u"urn:oasis:names:tc:SAML:2.0:cm:bearer";
const char16_t KPorteurSaml1[] = u"urn:oasis:names:tc:SAML:1.0:cm:bearer";

using O = TOutilsSaml;

[[noreturn]] void Refuser(const String& AFormat, std::initializer_list<TArgFormat> AArgs = {}) {
  throw ELectureSaml(AArgs.size() ? Format(AFormat, AArgs) : AFormat);
}

bool Parmi(const std::vector<String>& AListe, const String& AValeur) {
  return std::find(AListe.begin(), AListe.end(), AValeur) != AListe.end();
}

// The answer's document, its root of the kind expected (any when ANom is
// empty) and its IDs declared.
TDocumentXml Lire(const TBytes& AOctets, StringView ANamespace, StringView ANom) {
  if (AOctets.size() > TLecteurJetonSaml::KTailleMaxJeton)
    Refuser(Res(RS_TropGrand_D), {static_cast<int32_t>(TLecteurJetonSaml::KTailleMaxJeton)});
  TDocumentXml d = TDocumentXml::DepuisOctetsIntegral(AOctets.data(), AOctets.size());
  TNoeudXml r = d.Racine();
  if (!ANom.empty() && (!r || r.NamespaceURI() != ANamespace || r.NomLocal() != ANom))
    Refuser(Res(RS_RacineInattendue_S), {r ? r.Nom() : String()});
  TSecuriteXml::DeclarerIdentifiants(d, KAttributsId);
  return d;
}

// Every assertion of either version, encrypted or not, anywhere.
int32_t CompterAssertions(const TNoeudXml& ANoeud) {
  int32_t n = 0;
  for (const TNoeudXml& f : ANoeud.Fils()) {
    if (f.Genre() != TypeNoeudXml::nxElement) continue;
    const String ns = f.NamespaceURI();
    const String nom = f.NomLocal();
    if ((ns == KNamespaceSaml2Assertion && (nom == u"Assertion" || nom == u"EncryptedAssertion")) ||
        (ns == KNamespaceSaml1Assertion && nom == u"Assertion"))
      ++n;
    n += CompterAssertions(f);
  }
  return n;
}

void UneSeuleAssertion(const TNoeudXml& ARacine) {
  const int32_t n = CompterAssertions(ARacine);
  if (n != 1) Refuser(Res(RS_NombreAssertions_D), {n});
}

struct TVerification {
  const TAttentesJetonSaml& Attentes;
  int64_t Maintenant;
  int32_t Decalage;
  int64_t Expiration = 0;
  TReglesSignatureXml Regles;

  explicit TVerification(const TAttentesJetonSaml& AAttentes)
      : Attentes(AAttentes), Maintenant(AAttentes.Maintenant()), Decalage(AAttentes.Decalage()) {
    if (Attentes.Emetteur.empty() || Attentes.CertificatsSignature.Nombre() == 0)
      Refuser(Res(RS_ConfigurationIncomplete));
    Regles.AccepterSha1 = Attentes.AccepterSha1;
  }

  void Signature(const TNoeudXml& AElement, StringView AAttributId) const {
    TSecuriteXml::VerifierSignature(AElement, AAttributId, Attentes.CertificatsSignature, Regles);
  }

  void Emetteur(const String& AEmetteur) const {
    if (AEmetteur != Attentes.Emetteur) Refuser(Res(RS_Emetteur_S), {AEmetteur});
  }

  // NotBefore and NotOnOrAfter of an element, within the skew; the latest
  // end is kept as the expiry of the assertion.
  void Periode(const TNoeudXml& AElement, bool AFinObligatoire) {
    const String debut = AElement.Attribut(u"NotBefore");
    if (!debut.empty() && TLecteurJetonSaml::Instant(debut) > Maintenant + Decalage) Refuser(Res(RS_PasEncoreValide));
    const String fin = AElement.Attribut(u"NotOnOrAfter");
    if (fin.empty()) {
      if (AFinObligatoire) Refuser(Res(RS_SansExpiration));
      return;
    }
    const int64_t f = TLecteurJetonSaml::Instant(fin);
    if (f <= Maintenant - Decalage) Refuser(Res(RS_Expire));
    Expiration = std::max(Expiration, f + Decalage);
  }

  void Audiences(const std::vector<TNoeudXml>& ARestrictions, StringView ANs) const {
    // Each restriction must name us.
    if (ARestrictions.empty()) Refuser(Res(RS_Audience));
    for (const TNoeudXml& r : ARestrictions) {
      bool trouvee = false;
      for (const TNoeudXml& a : O::Fils(r, ANs, u"Audience")) trouvee = trouvee || Parmi(Attentes.Audiences, O::TexteEntier(a));
      if (!trouvee) Refuser(Res(RS_Audience));
    }
  }

  void Demande(const String& AEnReponseA) const {
    if (AEnReponseA.empty()) {
      if (!Attentes.AccepterNonSollicite) Refuser(Res(RS_NonSollicite));
    } else if (!Attentes.DemandesEnAttente.count(AEnReponseA)) {
      Refuser(Res(RS_DemandeInconnue_S), {AEnReponseA});
    } else {
      Attentes.DemandesRepondues.push_back(AEnReponseA);
    }
  }

  void Rejeu(const String& AId) const {
    if (Attentes.Rejeu && !Attentes.Rejeu->Enregistrer(AId, Expiration, Maintenant)) Refuser(Res(RS_Rejeu_S), {AId});
  }

  // The conditions of a SAML 2.0 assertion.  AProtocoleSaml: answered to a
  // request of ours (recipient and request mandatory), else WS-Federation.
  void Saml2(const TNoeudXml& AAssertion, bool AProtocoleSaml) {
    const String ns = KNamespaceSaml2Assertion;
    Emetteur(O::TexteEntier(O::PremierFils(AAssertion, ns, u"Issuer")));
    TNoeudXml conditions = O::PremierFils(AAssertion, ns, u"Conditions");
    if (!conditions) Refuser(Res(RS_SansExpiration));
    Periode(conditions, !AProtocoleSaml);
    Audiences(O::Fils(conditions, ns, u"AudienceRestriction"), ns);
    bool porteur = false;
    for (const TNoeudXml& c : O::Fils(O::PremierFils(AAssertion, ns, u"Subject"), ns, u"SubjectConfirmation")) {
      if (c.Attribut(u"Method") != KPorteurSaml2) continue;
      TNoeudXml donnees = O::PremierFils(c, ns, u"SubjectConfirmationData");
      if (!donnees && AProtocoleSaml) continue;
      if (donnees) {
        const String destinataire = donnees.Attribut(u"Recipient");
        if ((AProtocoleSaml || !destinataire.empty()) && !Parmi(Attentes.AdressesService, destinataire))
          Refuser(Res(RS_Destinataire_S), {destinataire});
        Periode(donnees, AProtocoleSaml);
        if (AProtocoleSaml) Demande(donnees.Attribut(u"InResponseTo"));
      }
      porteur = true;
    }
    if (!porteur) Refuser(Res(RS_ConfirmationPorteur));
    if (Expiration == 0) Refuser(Res(RS_SansExpiration));
    Rejeu(AAssertion.Attribut(u"ID"));
  }

  void Saml1(const TNoeudXml& AAssertion) {
    const String ns = KNamespaceSaml1Assertion;
    Emetteur(AAssertion.Attribut(u"Issuer"));
    TNoeudXml conditions = O::PremierFils(AAssertion, ns, u"Conditions");
    if (!conditions) Refuser(Res(RS_SansExpiration));
    Periode(conditions, true);
    Audiences(O::Fils(conditions, ns, u"AudienceRestrictionCondition"), ns);
    bool porteur = false;
    for (const TNoeudXml& declaration : AAssertion.Fils()) {
      if (declaration.Genre() != TypeNoeudXml::nxElement) continue;
      TNoeudXml confirmation = O::PremierFils(O::PremierFils(declaration, ns, u"Subject"), ns, u"SubjectConfirmation");
      for (const TNoeudXml& m : O::Fils(confirmation, ns, u"ConfirmationMethod"))
        porteur = porteur || O::TexteEntier(m) == KPorteurSaml1;
    }
    if (!porteur) Refuser(Res(RS_ConfirmationPorteur));
    Rejeu(AAssertion.Attribut(u"AssertionID"));
  }

  // The conditions of a verified assertion of either version.
  void Conditions(const TNoeudXml& AAssertion, bool AProtocoleSaml) {
    if (AAssertion.NamespaceURI() == KNamespaceSaml1Assertion) Saml1(AAssertion);
    else Saml2(AAssertion, AProtocoleSaml);
  }

  // A bare assertion document: signed on itself, then its conditions.
  void AssertionSignee(const TDocumentXml& ADocument, bool AProtocoleSaml) {
    UneSeuleAssertion(ADocument);
    TNoeudXml a = ADocument.Racine();
    const bool saml1 = a && a.NamespaceURI() == KNamespaceSaml1Assertion;
    if (!a || a.NomLocal() != u"Assertion" || (!saml1 && a.NamespaceURI() != KNamespaceSaml2Assertion))
      Refuser(Res(RS_RacineInattendue_S), {a ? a.Nom() : String()});
    Signature(a, saml1 ? u"AssertionID" : u"ID");
    Conditions(a, AProtocoleSaml);
  }
};

// Runs a reading: any failure becomes the one generic refusal, its detail
// written to the journal.
template <typename F>
std::unique_ptr<TResultatAuthentification> Proteger(ICustomJournal* AJournal, F&& ALecture) {
  try {
    return ALecture();
  } catch (const Exception& e) {
    if (AJournal) AJournal->Tracer(Format(Res(RS_JnlJetonRefuse_S), {e.Message()}));
    throw EJetonSamlRefuse(e.Message());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    const String detail = U(e.what());
    if (AJournal) AJournal->Tracer(Format(Res(RS_JnlJetonRefuse_S), {detail}));
    throw EJetonSamlRefuse(detail);
  }
}

int Chiffres(const String& ATexte, size_t& APos, size_t ANombre) {
  if (APos + ANombre > ATexte.size()) Refuser(Res(RS_InstantInvalide_S), {ATexte});
  int v = 0;
  for (size_t i = 0; i < ANombre; ++i, ++APos) {
    const char16_t c = ATexte[APos];
    if (c < u'0' || c > u'9') Refuser(Res(RS_InstantInvalide_S), {ATexte});
    v = v * 10 + (c - u'0');
  }
  return v;
}

void Attendre(const String& ATexte, size_t& APos, char16_t ACar) {
  if (APos >= ATexte.size() || ATexte[APos] != ACar) Refuser(Res(RS_InstantInvalide_S), {ATexte});
  ++APos;
}

// Days since 1970-01-01 of a civil date.
int64_t JoursDepuis1970(int64_t AAnnee, unsigned AMois, unsigned AJour) {
  AAnnee -= AMois <= 2;
  const int64_t ere = (AAnnee >= 0 ? AAnnee : AAnnee - 399) / 400;
  const unsigned annee = static_cast<unsigned>(AAnnee - ere * 400);
  const unsigned jourAn = (153 * (AMois + (AMois > 2 ? -3 : 9)) + 2) / 5 + AJour - 1;
  const unsigned jourEre = annee * 365 + annee / 4 - annee / 100 + jourAn;
  return ere * 146097 + static_cast<int64_t>(jourEre) - 719468;
}

} // namespace detail_lecture_jeton

using namespace detail_lecture_jeton;

bool TCacheRejeuSaml::Enregistrer(const String& AId, int64_t AExpiration, int64_t AMaintenant) {
  auto it = FParId.find(AId);
  if (it != FParId.end()) {
    if (it->second > AMaintenant) return false;
    // Expired: forget it before keeping it again.
    auto [debut, fin] = FParExpiration.equal_range(it->second);
    for (auto e = debut; e != fin; ++e)
      if (e->second == AId) {
        FParExpiration.erase(e);
        break;
      }
    FParId.erase(it);
  }
  if (FParId.size() >= FCapacite) Purger(AMaintenant);
  FParId.emplace(AId, AExpiration);
  FParExpiration.emplace(AExpiration, AId);
  return true;
}

void TCacheRejeuSaml::Purger(int64_t AMaintenant) {
  while (!FParExpiration.empty() &&
         (FParExpiration.begin()->first <= AMaintenant || FParId.size() >= FCapacite)) {
    FParId.erase(FParExpiration.begin()->second);
    FParExpiration.erase(FParExpiration.begin());
  }
}

int64_t TAttentesJetonSaml::Maintenant() const {
  return Horloge ? Horloge() : static_cast<int64_t>(std::time(nullptr));
}

int32_t TAttentesJetonSaml::Decalage() const { return std::clamp(DecalageSecondes, 0, KDecalageMax); }

int64_t TLecteurJetonSaml::Instant(const String& ATexte) {
  // YYYY-MM-DDThh:mm:ss[.fraction](Z|+hh:mm|-hh:mm)
  size_t p = 0;
  const int annee = Chiffres(ATexte, p, 4);
  Attendre(ATexte, p, u'-');
  const int mois = Chiffres(ATexte, p, 2);
  Attendre(ATexte, p, u'-');
  const int jour = Chiffres(ATexte, p, 2);
  Attendre(ATexte, p, u'T');
  const int heure = Chiffres(ATexte, p, 2);
  Attendre(ATexte, p, u':');
  const int minute = Chiffres(ATexte, p, 2);
  Attendre(ATexte, p, u':');
  const int seconde = Chiffres(ATexte, p, 2);
  if (p < ATexte.size() && ATexte[p] == u'.') {
    ++p;
    const size_t debut = p;
    while (p < ATexte.size() && ATexte[p] >= u'0' && ATexte[p] <= u'9') ++p;
    if (p == debut) Refuser(Res(RS_InstantInvalide_S), {ATexte});
  }
  int64_t decalage = 0;
  if (p < ATexte.size() && ATexte[p] == u'Z') {
    ++p;
  } else if (p < ATexte.size() && (ATexte[p] == u'+' || ATexte[p] == u'-')) {
    const int signe = ATexte[p++] == u'-' ? -1 : 1;
    const int h = Chiffres(ATexte, p, 2);
    Attendre(ATexte, p, u':');
    const int m = Chiffres(ATexte, p, 2);
    decalage = signe * (h * 3600 + m * 60);
  }
  if (p != ATexte.size() || mois < 1 || mois > 12 || jour < 1 || jour > 31 || heure > 23 || minute > 59 ||
      seconde > 60)
    Refuser(Res(RS_InstantInvalide_S), {ATexte});
  return JoursDepuis1970(annee, static_cast<unsigned>(mois), static_cast<unsigned>(jour)) * 86400 + heure * 3600 +
         minute * 60 + seconde - decalage;
}

std::unique_ptr<TResultatAuthentification> TLecteurJetonSaml::LireReponse(const TBytes& AReponse,
                                                                         const TAttentesJetonSaml& AAttentes,
                                                                         ICertificat* ACertificatChiffrement,
                                                                         ICustomJournal* AJournal) {
  return Proteger(AJournal, [&]() -> std::unique_ptr<TResultatAuthentification> {
    TVerification v(AAttentes);
    TDocumentXml d = Lire(AReponse, KNamespaceSaml2Protocole, u"Response");
    TNoeudXml reponse = d.Racine();
    const bool reponseSignee = !TSecuriteXml::Signatures(reponse).empty();
    if (reponseSignee) v.Signature(reponse, u"ID");

    TRef<TInterpreteurSaml2Assertion> statut(Nouveau<TInterpreteurSaml2Assertion>(d));
    if (auto echec = statut->VerifierStatut()) return echec;

    if (TNoeudXml emetteur = O::PremierFils(reponse, KNamespaceSaml2Assertion, u"Issuer"))
      v.Emetteur(O::TexteEntier(emetteur));
    if (reponse.ExisteAttribut(u"Destination") && !Parmi(AAttentes.AdressesService, reponse.Attribut(u"Destination")))
      Refuser(Res(RS_Destination_S), {reponse.Attribut(u"Destination")});
    if (reponse.ExisteAttribut(u"InResponseTo")) v.Demande(reponse.Attribut(u"InResponseTo"));
    UneSeuleAssertion(d);
    // The one assertion is a direct child of the Response.
    TNoeudXml enClair = O::PremierFils(reponse, KNamespaceSaml2Assertion, u"Assertion");
    if (!enClair && !O::PremierFils(reponse, KNamespaceSaml2Assertion, u"EncryptedAssertion"))
      Refuser(Res(RS_NombreAssertions_D), {0});

    TInterpreteurSamlProtocol protocole(ACertificatChiffrement, AJournal);
    protocole.SetDocument(d);
    TDocumentXml assertion;
    if (enClair) {
      if (!TSecuriteXml::Signatures(enClair).empty()) v.Signature(enClair, u"ID");
      else if (!reponseSignee) Refuser(Res(RS_NonSigne));
      assertion = protocole.Saml();
    } else {
      assertion = protocole.Saml();
      TSecuriteXml::DeclarerIdentifiants(assertion, KAttributsId);
      UneSeuleAssertion(assertion);
      TNoeudXml a = assertion.Racine();
      if (!a || a.NamespaceURI() != KNamespaceSaml2Assertion || a.NomLocal() != u"Assertion")
        Refuser(Res(RS_RacineInattendue_S), {a ? a.Nom() : String()});
      if (!TSecuriteXml::Signatures(a).empty()) v.Signature(a, u"ID");
      else if (!reponseSignee) Refuser(Res(RS_NonSigne));
    }
    v.Saml2(assertion.Racine(), true);
    return TSamlAssertion::Verifier(assertion);
  });
}

std::unique_ptr<TResultatAuthentification> TLecteurJetonSaml::LireJetonWsFed(const TBytes& AReponse,
                                                                            const TAttentesJetonSaml& AAttentes,
                                                                            ICertificat* ACertificatChiffrement,
                                                                            ICustomJournal* AJournal) {
  return Proteger(AJournal, [&]() -> std::unique_ptr<TResultatAuthentification> {
    TVerification v(AAttentes);
    TDocumentXml d = Lire(AReponse, KNamespaceWsTrust2005, u"RequestSecurityTokenResponse");
    TInterpreteurSecurityToken jeton(ACertificatChiffrement, AJournal);
    jeton.SetDocument(d);
    const bool chiffre = CompterAssertions(d.Racine()) == 0;
    if (chiffre) {
      TDocumentXml assertion = jeton.Saml();
      TSecuriteXml::DeclarerIdentifiants(assertion, KAttributsId);
      v.AssertionSignee(assertion, false);
      return TSamlAssertion::Verifier(assertion);
    }
    // The response itself is not signed: the assertion is, verified in place
    // before it is taken out.
    UneSeuleAssertion(d);
    TNoeudXml token = O::PremierFils(d.Racine(), KNamespaceWsTrust2005, u"RequestedSecurityToken");
    TNoeudXml a = O::PremierFils(token, KNamespaceSaml1Assertion, u"Assertion");
    const bool saml1 = bool(a);
    if (!a) a = O::PremierFils(token, KNamespaceSaml2Assertion, u"Assertion");
    if (!a) Refuser(Res(RS_NombreAssertions_D), {0});
    v.Signature(a, saml1 ? u"AssertionID" : u"ID");
    TDocumentXml assertion = jeton.Saml();
    v.Conditions(assertion.Racine(), false);
    return TSamlAssertion::Verifier(assertion);
  });
}

std::unique_ptr<TResultatAuthentification> TLecteurJetonSaml::LireAssertion(const TBytes& AAssertion,
                                                                           const TAttentesJetonSaml& AAttentes,
                                                                           ICustomJournal* AJournal) {
  return Proteger(AJournal, [&]() -> std::unique_ptr<TResultatAuthentification> {
    TVerification v(AAttentes);
    TDocumentXml d = Lire(AAssertion, {}, {});
    v.AssertionSignee(d, false);
    return TSamlAssertion::Verifier(d);
  });
}

} // namespace Quorlin
