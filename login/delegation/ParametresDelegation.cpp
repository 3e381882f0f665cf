/*
 * Moves two kinds of delegation settings, the shared ones and the base of each delegation's own,
 * between memory, the XML settings file and the stream of remote calls. A certificate travels as
 * its SHA-1 thumbprint only and is looked up again on reading, through a replaceable lookup
 * guarded by a mutex. The stream is positional: each Deserialiser must read the fields in the
 * order its Serialiser writes them, and a delegation's activity, spaces, modes and decorations are
 * not part of it. Decorations add their own XML elements, so they must be attached before LireXML
 * or a full EcrireXML runs.
 */
#include "login/delegation/ParametresDelegation.h"

#include "foundation/EntitesSgml.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "userbase/BornesTextesUTI.h"
#include "security/Hachage.h"
#include "serialisation/Formatter.h"

#include <cwctype>
#include <mutex>

namespace Quorlin {

// A name whose size() fits is accepted without counting. For a longer one the count of
// NombreCaracteresUTI, not size(), decides and is reported in the message; a count equal to
// BorneNomUTI still passes.
void VerifierNomDelegation(const String& ANom) {
  if (ANom.size() <= BorneNomUTI) return;
  const size_t n = NombreCaracteresUTI(ANom);
  if (n > BorneNomUTI) throw Exception(TexteRefusBorneUTI(u"Nom de la délégation", BorneNomUTI, n));
}

// The bound is checked only when the name changes, so setting again a long name that LireXML,
// Deserialiser or Initialiser stored unchecked does not raise.
void TParametresDelegationAuthentification::SetNom(const String& ANom) {
  if (ANom != FNom) VerifierNomDelegation(ANom);
  FNom = ANom;
}

namespace detail_parametres_delegation {

// Guards GRechercheCertificat, which one function here calls and another replaces.
std::mutex GVerrouRecherche;
// Empty by default, which sends the lookup to the system store.
TypeRechercheCertificat GRechercheCertificat;

// Lookup errors (bad digits, a length the store refuses, a store that cannot
// be opened) leave the certificate as it was: the caller keeps running
// without one rather than failing its start.
bool TrouverCertificatParTexte(const String& ATexte, TRef<ICertificat>& ACertificat) {
  TBytes empreinte;
  if (!TryHexaVersOctets(ATexte, empreinte)) return false;
  try {
    // True means that the lookup did not raise, not that a certificate was found: a null result is
    // also passed on with true.
    ACertificat = CertificatDuMagasinMachine(empreinte);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Looks at direct child elements only and returns the first match. Without one the result is an
// empty node, which callers test as a boolean.
TNoeudXml PremierFils(const TNoeudXml& ANoeud, StringView ANom) {
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return TNoeudXml();
}

// Splits on the space character and drops empty pieces. In "a  b" the first word ends at 1, the
// piece at 2 is empty and skipped, and "b" is taken from 3. Tabs and line breaks do not separate.
std::vector<String> MotsSepares(const String& ATexte) {
  std::vector<String> mots;
  size_t debut = 0;
  while (debut < ATexte.size()) {
    size_t fin = ATexte.find(u' ', debut);
    if (fin == String::npos) fin = ATexte.size();
    if (fin > debut) mots.push_back(ATexte.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return mots;
}

} // namespace detail_parametres_delegation


TRef<ICertificat> CertificatDuMagasinMachine(const TBytes& AEmpreinte) {
  {
    // The replaced lookup runs with this lock held, so it must not itself call
    // CertificatDuMagasinMachine or DefinirRechercheCertificatDelegation: std::mutex is not
    // recursive.
    std::lock_guard verrou(detail_parametres_delegation::GVerrouRecherche);
    if (detail_parametres_delegation::GRechercheCertificat) return detail_parametres_delegation::GRechercheCertificat(AEmpreinte);
  }
  return OuvrirMagasinCertificatsSysteme(u"MY", true)->CertificatParEmpreinte(AEmpreinte);
}

// An empty function brings the system store back, because CertificatDuMagasinMachine tests the
// function before calling it.
void DefinirRechercheCertificatDelegation(TypeRechercheCertificat ARecherche) {
  std::lock_guard verrou(detail_parametres_delegation::GVerrouRecherche);
  detail_parametres_delegation::GRechercheCertificat = std::move(ARecherche);
}

TBytes EmpreinteSHA1Certificat(ICertificat* ACertificat) {
  // BCRYPT_SHA1_ALG_HANDLE is a pseudo-handle of Windows CNG, so no algorithm provider has to be
  // opened or closed around the call.
  return ACertificat ? ACertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE) : TBytes();
}

String UrlAvecSchemaEtHoteEnMinuscules(StringView AUrl) {
  String url(AUrl);
  const size_t schema = url.find(u"://");
  size_t debutHote = 0;
  if (schema != String::npos) {
    for (size_t i = 0; i < schema; ++i) url[i] = static_cast<char16_t>(std::towlower(url[i]));
    debutHote = schema + 3;
  } else {
    return url;
  }
  // The host may be followed directly by a query or a fragment, so all three marks end it;
  // otherwise the case of the query would be lost.
  size_t finHote = url.find_first_of(u"/?#", debutHote);
  if (finHote == String::npos) finHote = url.size();
  // User information before "@" is not the host.
  const size_t arobase = url.find(u'@', debutHote);
  // An "@" beyond finHote belongs to the path or query and must not move the start of the host.
  if (arobase != String::npos && arobase < finHote) debutHote = arobase + 1;
  for (size_t i = debutHote; i < finHote; ++i) url[i] = static_cast<char16_t>(std::towlower(url[i]));
  return url;
}

String GuidEnTexteRegistre(const TGUID& AGuid) { return AGuid.EnChaine(); }

// Depends on the name alone, so the same name gives the same identifier at each reading; LireXML
// relies on this for version 2. DepuisOctets receives a bare pointer, which the 16 bytes of an MD5
// digest fill exactly.
TGUID GuidMD5DuNom(const String& ANom) {
  const std::string utf8 = ChaineVersUtf8(ANom);
  const TBytes md5 = HacherTamponMD5(utf8.data(), utf8.size());
  return TGUID::DepuisOctets(md5.data());
}

// ---------------------------------------------------------------------------

void TParametresCommunDelegationAuthentification::EcrireXML(TNoeudXml& ANoeudPere) {
  // Without a certificate the element is left out, which LireXML takes as "keep the one held".
  if (FCertificatTLS)
    TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"EmpreinteSHA1CertificatTLS",
                                 OctetsVersHexa(EmpreinteSHA1Certificat(FCertificatTLS.Get()), true));
  // Each template is tagged with its protocol's name rather than its index, so the file does not
  // depend on the numbering of the enumeration.
  for (size_t p = 0; p < FUrlsPubliquesModeles.size(); ++p) {
    if (FUrlsPubliquesModeles[p].empty()) continue;
    TNoeudXml n = TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlPubliqueModele", FUrlsPubliquesModeles[p]);
    n.AffecterAttribut(u"Protocole", NomValeur(static_cast<TypeDelegationAuthentification>(p)));
  }
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"EntityId", FEntityId);
  // Written only when true, because LireXML reads a missing element as false.
  if (FGereEntityIdForce) TXMLUtils::AjouterNoeudBool(ANoeudPere, u"GereEntityIdForce", true);
}

// Merges into what the object holds: a missing thumbprint, EntityId or template keeps the present
// value, whereas GereEntityIdForce falls back to false. Use a new object when old values must not
// remain.
void TParametresCommunDelegationAuthentification::LireXML(const TNoeudXml& ANoeud) {
  const String empreinte = TXMLUtils::ValeurTexte(ANoeud, u"EmpreinteSHA1CertificatTLS", u"");
  if (!empreinte.empty()) {
    TRef<ICertificat> certificat;
    if (detail_parametres_delegation::TrouverCertificatParTexte(empreinte, certificat)) FCertificatTLS = certificat;
  }
  // Testing for the element itself separates an empty id, which replaces the one held, from a
  // missing one, which keeps it.
  if (TNoeudXml n = detail_parametres_delegation::PremierFils(ANoeud, u"EntityId")) FEntityId = n.Texte();
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant()) {
    if (f.Genre() != TypeNoeudXml::nxElement || f.Nom() != u"UrlPubliqueModele") continue;
    const int64_t p = InfoType<TypeDelegationAuthentification>().ValeurDuNom(f.Attribut(u"Protocole"));
    // An unknown protocol name, or one without a slot, is skipped so that the index stays within
    // the array. When a protocol appears twice, the last element wins.
    if (p < 0 || p >= static_cast<int64_t>(FUrlsPubliquesModeles.size())) continue;
    FUrlsPubliquesModeles[static_cast<size_t>(p)] = f.Texte();
  }
  FGereEntityIdForce = TXMLUtils::ValeurBool(ANoeud, u"GereEntityIdForce", false);
}

// The templates are sent in index order, empty ones included and without a count, so both ends
// must agree on the number of protocols.
void TParametresCommunDelegationAuthentification::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // The thumbprint goes as the UTF-8 bytes of its hexadecimal text, not as raw digest bytes, and
  // Deserialiser decodes it as such. An empty array stands for no certificate.
  AFormateur->EcrireBytes(
      FCertificatTLS ? OctetsVersHexaUtf8(EmpreinteSHA1Certificat(FCertificatTLS.Get())) : TBytes());
  AFormateur->EcrireString(FEntityId);
  AFormateur->EcrireBoolean(FGereEntityIdForce);
  for (const String& url : FUrlsPubliquesModeles) AFormateur->EcrireString(url);
}

void TParametresCommunDelegationAuthentification::Deserialiser(IFormatter* AFormateur,
                                                               TypeClasseFormatSerialisation) {
  const TBytes empreinte = AFormateur->LireBytes();
  FEntityId = AFormateur->LireString();
  FGereEntityIdForce = AFormateur->LireBoolean();
  for (String& url : FUrlsPubliquesModeles) url = AFormateur->LireString();
  // Unlike LireXML, this replaces the whole state: the certificate is dropped first, so an empty
  // thumbprint or a lookup that raises leaves none.
  FCertificatTLS = nullptr;
  if (!empreinte.empty()) {
    TRef<ICertificat> certificat;
    const std::string texte(empreinte.begin(), empreinte.end());
    if (detail_parametres_delegation::TrouverCertificatParTexte(Utf8VersChaine(texte), certificat)) FCertificatTLS = certificat;
  }
}

// ---------------------------------------------------------------------------

TParametresDelegationAuthentification::TParametresDelegationAuthentification(
    IGenreEspaceAdaptateur* AAdaptateurEspaces)
    : FAdaptateurEspaces(AAdaptateurEspaces) {}

TParametresDelegationAuthentification::~TParametresDelegationAuthentification() = default;

TRef<IMetaInfoClasse> TParametresDelegationAuthentification::GetMetaInfoClasse() {
  // Held to the end of the method, so that the test for an instantiator and its declaration form
  // one step; otherwise two threads could both find none and declare it twice.
  TVerrouMetaInfo verrou;
  TRef<IMetaInfoClasse> meta = TSingletonMetaInfo::GetMetaInfoClasse(&ClasseDe());
  if (meta && !Supports<IInstanciateur>(meta)) DeclarerMetaInfo(meta.Get());
  return meta;
}

// An override must attach an IInstanciateur: that is what GetMetaInfoClasse tests for, and it
// calls this again as long as none is there.
void TParametresDelegationAuthentification::DeclarerMetaInfo(IMetaInfoClasse*) {}

void TParametresDelegationAuthentification::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->MethodesParametrees()->Ecrire(FProtocole);
  AFormateur->EcrireGUID(FId);
  AFormateur->EcrireString(FNom);
  AFormateur->EcrireGUID(FIdSourceIdentifiant);
  // GetEntityIdForce gives an empty string for a deactivated id, so the receiver learns that none
  // is in force but not which one was kept.
  AFormateur->EcrireString(GetEntityIdForce());
}

void TParametresDelegationAuthentification::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  FProtocole = AFormateur->MethodesParametrees()->Lire<TypeDelegationAuthentification>();
  FId = AFormateur->LireGUID();
  FNom = AFormateur->LireString();
  FIdSourceIdentifiant = AFormateur->LireGUID();
  // Through ForcerEntityId, an object that already holds a forced id only has it switched on or
  // off by the received text; a new object takes the text itself.
  ForcerEntityId(AFormateur->LireString());
}

bool TParametresDelegationAuthentification::ForcerEntityId(const String& AEntityId) {
  // The first id given stays: clearing only deactivates it, and a later one
  // reactivates it.
  if (FEntityIdForce.empty()) FEntityIdForce = AEntityId;
  // Given "A", then an empty text, then "B", the id held stays "A" and the state goes active,
  // inactive, active.
  FEntityIdForceActif = !AEntityId.empty();
  return FEntityIdForceActif;
}

// An object without IAvecConteneur, or one that AjouterExtension refuses, is ignored without an
// error.
void TParametresDelegationAuthentification::AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) {
  TRef<IAvecConteneur> extension = Supports<IAvecConteneur>(ADecoration);
  if (!extension) return;
  // Asked before it is aggregated: afterwards its queries are answered here.
  TRef<IDecorationParametresDelegationAuthentification> decoration =
      Supports<IDecorationParametresDelegationAuthentification>(ADecoration);
  if (!AjouterExtension(AGuid, extension.Get())) return;
  // The two lists grow together. An extension that takes no part in the XML is recorded with a
  // null pointer, hence the tests before each use in EcrireXML and LireXML.
  FDecorations.push_back(AGuid);
  FObjetsDecorations.push_back(decoration.Get());
}

// With AComplet false only the attributes are written: protocol, id, name, activity, spaces and
// modes. The source identifier, the forced id and the decorations belong to the full form.
void TParametresDelegationAuthentification::EcrireXML(TNoeudXml& ANoeud, bool AComplet) {
  ANoeud.AffecterAttribut(u"Protocole", NomValeur(FProtocole));
  ANoeud.AffecterAttribut(u"Id", GuidEnTexteRegistre(FId));
  ANoeud.AffecterAttribut(u"Nom", FNom);
  if (AComplet) {
    TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdSourceIdentifiant", GuidEnTexteRegistre(FIdSourceIdentifiant));
    // Written even when inactive, with its state beside it, so that a later ForcerEntityId can
    // still reactivate the id after a save and a reload.
    if (!FEntityIdForce.empty()) {
      TNoeudXml n = TXMLUtils::AjouterNoeudTexte(ANoeud, u"EntityIdForce", FEntityIdForce);
      n.AffecterAttribut(u"Actif", FEntityIdForceActif ? u"true" : u"false");
    }
  }
  if (FActif) ANoeud.AffecterAttribut(u"Actif", u"true");
  // Space numbers can be named only through the adaptor; without one the attribute is left out.
  // The names are joined by a space character, where MotsSepares cuts them again, so a name must
  // not contain one.
  if (FAdaptateurEspaces) {
    String espaces;
    for (unsigned e = 0; e < 256; ++e) {
      if (!FEspaces.Bit(e)) continue;
      if (!espaces.empty()) espaces += u' ';
      espaces += FAdaptateurEspaces->NomEspace(static_cast<uint8_t>(e));
    }
    if (!espaces.empty()) ANoeud.AffecterAttribut(u"Espaces", espaces);
  }
  String modes;
  for (size_t m = 0; m < QlNombreValeurs(TypeModeDeLogin{}); ++m) {
    const auto mode = static_cast<TypeModeDeLogin>(m);
    if (!FModesDeLogin.Contient(mode)) continue;
    if (!modes.empty()) modes += u' ';
    modes += NomValeur(mode);
  }
  if (!modes.empty()) ANoeud.AffecterAttribut(u"Modes", modes);
  if (AComplet) {
    for (IDecorationParametresDelegationAuthentification* d : FObjetsDecorations)
      if (d) d->EcrireXML(ANoeud);
  }
}

// Returns false on both paths. An unknown protocol shows in GetProtocole, which then gives
// daAucune, while the other fields stay as they were.
bool TParametresDelegationAuthentification::LireXML(const TNoeudXml& ANoeud, int32_t AVersion) {
  const int64_t protocole = InfoType<TypeDelegationAuthentification>().ValeurDuNom(ANoeud.Attribut(u"Protocole"));
  if (protocole < 0) {
    FProtocole = TypeDelegationAuthentification::daAucune;
    return false;
  }
  FProtocole = static_cast<TypeDelegationAuthentification>(protocole);
  const TGUID id = TGUID::DepuisChaine(ANoeud.Attribut(u"Id"));
  FNom = ANoeud.Attribut(u"Nom");
  // In version 2 the Id attribute designates the identity source, so it goes there, and the
  // delegation's own identifier is derived from its name.
  if (AVersion == 2) {
    // Settings written before identifiers existed get a stable one.
    FIdSourceIdentifiant = id;
    FId = GuidMD5DuNom(FNom);
  } else {
    FId = id;
  }
  if (TNoeudXml n = detail_parametres_delegation::PremierFils(ANoeud, u"EntityIdForce")) {
    FEntityIdForce = n.Texte();
    // Without the Actif attribute, an id that is not empty counts as active.
    FEntityIdForceActif = TXMLUtils::ValeurAttributBool(n, u"Actif", !FEntityIdForce.empty());
  } else {
    FEntityIdForce.clear();
    FEntityIdForceActif = false;
  }
  // For version 2 and below FActif is left alone here; TParametresDelegationCas then reads it from
  // an element of its own.
  if (AVersion > 2) {
    const String source = TXMLUtils::ValeurTexte(ANoeud, u"IdSourceIdentifiant", u"");
    if (!source.empty()) FIdSourceIdentifiant = TGUID::DepuisChaine(source);
    FActif = TXMLUtils::ValeurAttributBool(ANoeud, u"Actif", false);
  }
  if (FAdaptateurEspaces) {
    // Spaces, like the modes below, are added to those already held, which are not cleared first.
    // The try stands inside the loop so that one unknown name does not stop the names after it.
    for (const String& nom : detail_parametres_delegation::MotsSepares(ANoeud.Attribut(u"Espaces"))) {
      try {
        FEspaces.FixerBit(FAdaptateurEspaces->NumeroEspace(nom), true);
      } catch (const Exception&) {
        // A space this server does not know is left out.
      }
    }
  }
  for (const String& nom : detail_parametres_delegation::MotsSepares(ANoeud.Attribut(u"Modes"))) {
    const int64_t mode = InfoType<TypeModeDeLogin>().ValeurDuNom(nom);
    if (mode >= 0) FModesDeLogin.Inclure(static_cast<TypeModeDeLogin>(mode));
  }
  for (IDecorationParametresDelegationAuthentification* d : FObjetsDecorations)
    if (d) d->LireXML(ANoeud);
  return false;
}

// Either returns true or raises. TParametresDelegationCas calls it first and then compares its own
// fields. AAutres must not be null.
bool TParametresDelegationAuthentification::VerifierProtocole(IParametresDelegationAuthentification* AAutres) {
  const TypeDelegationAuthentification autre = AAutres->GetProtocole();
  if (autre != FProtocole)
    throw Exception(Res(RS_ProtocoleIncorrect_SS), {NomValeur(FProtocole), NomValeur(autre)});
  return true;
}

bool TParametresDelegationAuthentification::EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) {
  return AAutres->GetProtocole() == FProtocole;
}

// Follows the rule of ForcerEntityId: an id already held stays, and the source only decides
// whether it is active. Holding "A", with "B" in force at the source, gives "A" active.
void TParametresDelegationAuthentification::AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) {
  const String force = ASource->GetEntityIdForce();
  if (FEntityIdForce.empty()) FEntityIdForce = force;
  FEntityIdForceActif = !force.empty();
}

// Stores the name without the bound check of SetNom.
void TParametresDelegationAuthentification::Initialiser(const TGUID& AId, const String& ANom,
                                                        const TGUID& AIdSourceIdentifiant) {
  FId = AId;
  FNom = ANom;
  FIdSourceIdentifiant = AIdSourceIdentifiant;
}

// ---------------------------------------------------------------------------

void TDecorationParametresAvecUrlDeService::EcrireElementXML(TNoeudXml& ANoeudPere) {
  if (!FUrlDeService.empty()) TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlDeService", FUrlDeService);
}

void TDecorationParametresAvecUrlDeService::LireElementXML(const TNoeudXml& ANoeud) {
  // Goes through SetUrlDeService so that a URL from a file gets the same lower-case scheme and
  // host as one set by a caller. A missing element keeps the URL held.
  if (TNoeudXml n = detail_parametres_delegation::PremierFils(ANoeud, u"UrlDeService")) SetUrlDeService(n.Texte());
}

bool TDecorationParametresAvecUrlDeService::PresentDans(const TNoeudXml& ANoeud) {
  return bool(detail_parametres_delegation::PremierFils(ANoeud, u"UrlDeService"));
}

} // namespace Quorlin
