/*
 * Holds the WS-Federation side of delegated login: it reads the identity provider's metadata,
 * keeps and compares the settings, publishes the service's own metadata and checks that a login
 * client can work. Settings arrive through SetParamAuthWsFed, LireXML, Deserialiser or
 * AppliquerParametresCommuns, and FCopie looks after the local copy of the provider's file. FCopie
 * is given a callback to RelireMetadata, which runs the interpreter on that copy and replaces the
 * login address, claims, certificates, entity id and contact status together. Stored XML carries
 * the chosen settings but not what the provider told, since that is read again from the copy.
 * TClientWsFed then refuses to be built unless the metadata were read and offer the claim that
 * identifies users.
 */
#include "login/delegation/ParametresDelegationWsFed.h"

#include "common/foundation/DossierSpecial.h"
#include "foundation/EncodageUrl.h"
#include "foundation/XMLUtils.h"
#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <algorithm>

namespace Quorlin {

namespace detail_parametres_wsfed {

// Looks at direct children only and keeps document order. Text and comment nodes are passed over,
// and no match gives an empty vector.
std::vector<TNoeudXml> ElementsFils(const TNoeudXml& ANoeud, StringView ANom) {
  std::vector<TNoeudXml> fils;
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) fils.push_back(f);
  return fils;
}

// Gives the first match. Without one it returns an empty node, which tests false, so callers can
// declare and test the result inside an if.
TNoeudXml ElementFils(const TNoeudXml& ANoeud, StringView ANom) {
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return TNoeudXml();
}

// Lets its exceptions out: Interpreter catches them and turns them into scs_Erreur. A document
// that loads but has no matching role is not an error; it gives scs_Contacte with the other
// results left empty.
TResultatInterpretationWsFed LireMetadataWsFed(const String& ANomFichier) {
  TResultatInterpretationWsFed r;
  const TDocumentXml document = ChargerMetadata(ANomFichier);
  TContexteXPath contexte;
  // These prefixes belong to the XPath expressions below and need not match those in the file,
  // because elements are matched by namespace. The value of xsi:type is the exception, being plain
  // text to XPath.
  contexte.DeclarerNamespace(u"m", KNamespaceMetadataSaml);
  contexte.DeclarerNamespace(u"xsi", KNamespaceSchemaInstance);
  contexte.DeclarerNamespace(u"fed", KNamespaceWsFederation);
  contexte.DeclarerNamespace(u"dsig", KNamespaceSignatureXml);
  contexte.DeclarerNamespace(u"a", KNamespaceWsAdressage);
  contexte.DeclarerNamespace(u"auth", KNamespaceWsFedAutorisation);
  // Set before the role is looked for, so the early return below still reports a server that
  // answered. If a later step throws, this result is dropped with everything else.
  r.ServeurWsFedContacte = TypeStatutContactServeur::scs_Contacte;
  // The type is compared as written: providers write it with "fed".
  const TNoeudXml role = contexte.SelectionnerPremier(
      document, u"m:EntityDescriptor/m:RoleDescriptor[@xsi:type=\"fed:SecurityTokenServiceType\"]");
  if (!role) return r;
  // The path selects the role as a direct child of EntityDescriptor, so its parent is the element
  // that carries entityID.
  r.EntityId = role.Parent().Attribut(u"entityID");
  // Only the first address is used; without one the login address stays empty and reading goes on.
  if (TNoeudXml adresse = contexte.SelectionnerPremier(role, u"fed:PassiveRequestorEndpoint/a:EndpointReference/a:Address"))
    r.ParamAuthWsFed.UrlLogin = adresse.Texte();
  r.CertificatsSignature = CertificatsSignatureMetadata(contexte, role);
  if (TNoeudXml offerts = contexte.SelectionnerPremier(role, u"fed:ClaimTypesOffered")) {
    for (const TNoeudXml& c : contexte.Selectionner(offerts, u"auth:ClaimType")) {
      // One claim without a Uri makes the whole reading fail, through the catch in Interpreter. A
      // missing description is accepted and becomes an empty text.
      if (!c.ExisteAttribut(u"Uri")) throw Exception(Res(RS_ClaimIncomplete));
      const TNoeudXml description = contexte.SelectionnerPremier(c, u"auth:Description");
      r.ParamAuthWsFed.Claims.push_back({c.Attribut(u"Uri"), description ? description.Texte() : String()});
    }
    TrierClaims(r.ParamAuthWsFed.Claims);
  }
  return r;
}

// Every value of A is in B, and B has as many.
bool MemesValeurs(const std::vector<String>& A, const std::vector<String>& B) {
  // With the sizes equal, order does not matter: {a, b} matches {b, a}, while {a} against {a, b}
  // stops here.
  if (A.size() != B.size()) return false;
  return std::all_of(A.begin(), A.end(), [&B](const String& v) { return std::find(B.begin(), B.end(), v) != B.end(); });
}

} // namespace detail_parametres_wsfed

// ---------------------------------------------------------------------------

void TypeParamAuthWsFed::SerialiserDansXml(const TNoeudXml& ANoeud, bool AAvecDonneesMetaDataServeur) const {
  // DeserialiserDepuisXml does not look at this number.
  TXMLUtils::AjouterNoeudInt(ANoeud, u"Version", 1);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLMetadataServeur", URLMetadataServeur);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"RechercheParIdentite", RechercheParIdentite);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirect", LoginDirect);
  // Some element names differ from their fields: AccesInvite holds AccesInviteSansWsFed, and
  // LoginDirectToutLeTemps holds DirectToutLeTemps. DeserialiserDepuisXml uses the same names, so
  // a change here must be made there too, or the value falls back to its default on reading.
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccesInvite", AccesInviteSansWsFed);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectToutLeTemps", DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectPasDeReponse", DirectPasDeReponse);
  TNoeudXml correspondances = TXMLUtils::AjouterNoeudFils(ANoeud, u"Correspondances");
  // Empty slots are skipped, so position among the Attribut elements says nothing; the slot number
  // goes into Type. With only slots 0 and 3 filled, two elements are written, with Type 0 and Type
  // 3.
  for (size_t a = 0; a < NamespacesAttributs.size(); ++a) {
    if (NamespacesAttributs[a].empty()) continue;
    TNoeudXml attribut = TXMLUtils::AjouterNoeudTexte(correspondances, u"Attribut", NamespacesAttributs[a]);
    attribut.AffecterAttribut(u"Type", IntToStr(static_cast<int32_t>(a)));
  }
  // An empty list writes no element at all; the reader takes a missing element as an empty list.
  for (size_t p = 0; p < FiltresGroupes.size(); ++p) {
    if (FiltresGroupes[p].empty()) continue;
    TNoeudXml filtres = TXMLUtils::AjouterNoeudFils(ANoeud, NomElementFiltres(static_cast<TypeProfilUtilisateurCas>(p)));
    for (const String& v : FiltresGroupes[p]) TXMLUtils::AjouterNoeudTexte(filtres, u"Valeur", v);
  }
  // What follows comes from the provider's metadata, not from the administrator's settings.
  // Serialiser and EcrireXML pass false and so stop here.
  if (!AAvecDonneesMetaDataServeur) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlLogin", UrlLogin);
  for (const TypeClaim& c : Claims) {
    TNoeudXml claim = TXMLUtils::AjouterNoeudFils(ANoeud, u"Claim");
    TXMLUtils::AjouterNoeudTexte(claim, u"Uri", c.Uri);
    TXMLUtils::AjouterNoeudTexte(claim, u"Description", c.Description);
  }
}

// A missing simple element gives an empty text or false, so a partial document is accepted.
void TypeParamAuthWsFed::DeserialiserDepuisXml(const TNoeudXml& ANoeud, ICustomJournal*) {
  using namespace detail_parametres_wsfed;
  URLMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, u"URLMetadataServeur", u"");
  FEmpreinteSHA1Chiffrement = TXMLUtils::ValeurTexte(ANoeud, u"EmpreinteSHA1", u"");
  RechercheParIdentite = TXMLUtils::ValeurBool(ANoeud, u"RechercheParIdentite", false);
  LoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  AccesInviteSansWsFed = TXMLUtils::ValeurBool(ANoeud, u"AccesInvite", false);
  DirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  DirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  // LireXML turns a non-empty value into a decoration on the settings.
  FEntityId = TXMLUtils::ValeurTexte(ANoeud, u"EntityId", u"");
  if (TNoeudXml correspondances = ElementFils(ANoeud, u"Correspondances")) {
    for (const TNoeudXml& attribut : ElementsFils(correspondances, u"Attribut")) {
      const int32_t type = StrToInt(attribut.Attribut(u"Type"));
      // A Type outside the table is ignored rather than refused. The table has six slots, so 0 to
      // 5 are accepted and 6 or -1 is skipped.
      if (type >= 0 && static_cast<size_t>(type) < NamespacesAttributs.size())
        NamespacesAttributs[static_cast<size_t>(type)] = attribut.Texte();
    }
  }
  for (size_t p = 0; p < FiltresGroupes.size(); ++p) {
    // Cleared before the element is looked for, so a profile absent from the document ends up
    // empty instead of keeping its earlier values.
    FiltresGroupes[p].clear();
    const TNoeudXml filtres = ElementFils(ANoeud, NomElementFiltres(static_cast<TypeProfilUtilisateurCas>(p)));
    if (!filtres) continue;
    for (const TNoeudXml& v : ElementsFils(filtres, u"Valeur"))
      if (String texte = v.Texte(); !texte.empty()) FiltresGroupes[p].push_back(std::move(texte));
  }
  // Replaced only when present. Documents written without the server's data have no UrlLogin or
  // Claim, and reading them must leave alone what the metadata supplied.
  if (TNoeudXml login = ElementFils(ANoeud, u"UrlLogin")) UrlLogin = login.Texte();
  const std::vector<TNoeudXml> claims = ElementsFils(ANoeud, u"Claim");
  // The old claims are dropped only once there are new ones, so the list is never a mixture of
  // both.
  if (!claims.empty()) {
    Claims.clear();
    for (const TNoeudXml& c : claims)
      Claims.push_back({TXMLUtils::ValeurTexte(c, u"Uri", u""), TXMLUtils::ValeurTexte(c, u"Description", u"")});
  }
}

String TypeParamAuthWsFed::GetUrlFederationMetadata(const String& AUrlPublique) {
  return CombinerUrls(AUrlPublique, u"/FederationMetadata/2007-06/FederationMetadata.xml", false, false);
}

String TypeParamAuthWsFed::GetUrlLoginDirect(const String& AUrlPublique) {
  return TypeParamAuthCas::GetUrlLoginDirect(AUrlPublique);
}

// The separator goes before each value but the first: {a, b, c} gives "a;b;c", a single value
// stands alone, and an empty list gives an empty text.
String JoindreValeursWsFed(const std::vector<String>& AValeurs) {
  String texte;
  for (size_t i = 0; i < AValeurs.size(); ++i) {
    if (i) texte += u';';
    texte += AValeurs[i];
  }
  return texte;
}

// Tells three cases apart: neither file nor address means nothing is configured and gives a
// default result; an address without a file is an error; with a file, the file decides.
// AUrlMetadata is tested only for emptiness and is never fetched here.
TResultatInterpretationWsFed TInterpreteurMetadataWsFed::Interpreter(const String& ANomFichier,
                                                                     const String& AUrlMetadata) {
  TResultatInterpretationWsFed erreur;
  erreur.ServeurWsFedContacte = TypeStatutContactServeur::scs_Erreur;
  if (ANomFichier.empty() && AUrlMetadata.empty()) return TResultatInterpretationWsFed();
  if (ANomFichier.empty()) return erreur;
  try {
    return detail_parametres_wsfed::LireMetadataWsFed(ANomFichier);
  } catch (...) {
    // Half a reading is no reading: nothing gathered before the fault stays.
    return erreur;
  }
}

using TBaseParametresWsFed = TImplemente<TParametresDelegationSur<IParametresDelegationAuthentificationWsFed>, IAlimentationMetadata, IFournisseurIdentiteMetadata>;

// ---------------------------------------------------------------------------

TParametresDelegationWsFed::TParametresDelegationWsFed(const TGUID& AId, const String& ANom,
                                                       const TGUID& AIdSourceIdentifiant,
                                                       IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                       IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                       IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls)
    : TBaseParametresWsFed(AAdaptateurEspaces),
      FSourceUrls(ASourceUrls),
      FCopie(u"federationmetadata_", [this] { return GetId(); }, [this] { RelireMetadata(); }) {
  // The callbacks given to FCopie capture this object and ask for its id when they run. Demarrer
  // therefore comes last, after the protocol is set and Initialiser has received the id.
  SetProtocole(TypeDelegationAuthentification::daWsFed);
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  FCopie.Demarrer(AGestionnaireFichiers, AChemins);
}

// All five results are replaced even when the reading fails, because the interpreter returns an
// otherwise empty result with scs_Erreur. Old certificates or an old login address thus never
// remain beside an error status.
void TParametresDelegationWsFed::RelireMetadata() {
  TResultatInterpretationWsFed r =
      TInterpreteurMetadataWsFed::Interpreter(FCopie.FCheminMetadata, FParamAuthWsFed.URLMetadataServeur);
  FParamAuthWsFed.UrlLogin = std::move(r.ParamAuthWsFed.UrlLogin);
  FParamAuthWsFed.Claims = std::move(r.ParamAuthWsFed.Claims);
  FCopie.FStatut = r.ServeurWsFedContacte;
  FCertificatsSignature = std::move(r.CertificatsSignature);
  FEntityIdFournisseur = std::move(r.EntityId);
}

void TParametresDelegationWsFed::SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) {
  // Needs both the old and the new address, so it must run before the assignment below overwrites
  // the old one. If it throws, the current settings are left as they were.
  FCopie.ChangerUrl(FParamAuthWsFed.URLMetadataServeur, AParam.URLMetadataServeur);
  FParamAuthWsFed = AParam;
  if (FParamAuthWsFed.URLMetadataServeur.empty()) FCopie.Oublier();
}

void TParametresDelegationWsFed::DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) {
  // The factory function builds a blank object, with empty ids and no services; its content comes
  // afterwards, from reading.
  auto* instanciateur = Nouveau<TInstanciateurMetaParametresDelegation>(
      &Classe(), []() -> TParametresDelegationAuthentification* {
        return Nouveau<TParametresDelegationWsFed>(TGUID(), String(), TGUID(), nullptr, nullptr, nullptr, nullptr);
      });
  // Holds a reference while the extension is being added, and gives it up on return.
  TRef<IInterface> garde(instanciateur->CommeInterface());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur);
}

// Writes the common part first, then the WS-Federation settings as one string holding an XML
// document with a WsFed root. Deserialiser must read in the same order.
void TParametresDelegationWsFed::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  FParamAuthWsFed.SerialiserDansXml(document.Racine(), false);
  AFormateur->EcrireString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationWsFed::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  const TDocumentXml document = TDocumentXml::DepuisTexte(AFormateur->LireString());
  // Text that yields no root element is reported as a stream read error, before any WS-Federation
  // setting is changed.
  if (!document.Racine()) throw EReadError(Res(RS_ErreurLectureDuFlux));
  FParamAuthWsFed.DeserialiserDepuisXml(document.Racine(), nullptr);
}

void TParametresDelegationWsFed::EcrireXML(TNoeudXml& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(ANoeud, AComplet);
  // The settings go straight under ANoeud, beside the common ones and without a WsFed element
  // around them, which is where LireXML looks for them. A write that is not complete leaves them
  // out.
  if (AComplet) FParamAuthWsFed.SerialiserDansXml(ANoeud, false);
}

// The result is that of the common part; the WS-Federation settings are read whatever it is.
bool TParametresDelegationWsFed::LireXML(const TNoeudXml& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(ANoeud, AVersion);
  FParamAuthWsFed.DeserialiserDepuisXml(ANoeud, nullptr);
  // Version 2 kept the activity in its own element.
  if (AVersion == 2) SetActif(TXMLUtils::ValeurBool(ANoeud, u"Actif", false));
  if (!FParamAuthWsFed.FEntityId.empty()) {
    // The reference keeps the new decoration alive while it is handed over. It is registered under
    // the same interface it is cast to.
    TRef<IInterface> decoration(static_cast<IDecorationParametresAvecEntityId*>(
        Nouveau<TDecorationParametresAvecEntityId>(FParamAuthWsFed.FEntityId)));
    AjouterDecoration(IDecorationParametresAvecEntityId::IID, decoration.Get());
  }
  // Comes after the settings are read because it needs the address just loaded.
  FCopie.Reprendre(FParamAuthWsFed.URLMetadataServeur, false);
  return resultat;
}

// Compares what an administrator chooses, not what the provider told: the login address and the
// claims offered are left out. Claim mappings must agree slot by slot, while group filters may be
// in another order. Settings of another protocol give false.
bool TParametresDelegationWsFed::VerifierProtocole(IParametresDelegationAuthentification* AAutres) {
  TParametresDelegationAuthentification::VerifierProtocole(AAutres);
  TRef<IParametresDelegationAuthentificationWsFed> wsFed = Supports<IParametresDelegationAuthentificationWsFed>(AAutres);
  if (!wsFed) return false;
  const TypeParamAuthWsFed& a = FParamAuthWsFed;
  const TypeParamAuthWsFed b = wsFed->GetParamAuthWsFed();
  if (a.RechercheParIdentite != b.RechercheParIdentite || a.LoginDirect != b.LoginDirect ||
      a.DirectToutLeTemps != b.DirectToutLeTemps || a.DirectPasDeReponse != b.DirectPasDeReponse ||
      a.AccesInviteSansWsFed != b.AccesInviteSansWsFed || a.URLMetadataServeur != b.URLMetadataServeur ||
      a.NamespacesAttributs != b.NamespacesAttributs)
    return false;
  for (size_t p = 0; p < a.FiltresGroupes.size(); ++p)
    if (!detail_parametres_wsfed::MemesValeurs(a.FiltresGroupes[p], b.FiltresGroupes[p])) return false;
  return true;
}

// A looser test than VerifierProtocole: beyond the common check, only the metadata address counts.
// Two settings with the same address but different group filters pass here and fail there.
bool TParametresDelegationWsFed::EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) {
  if (!TParametresDelegationAuthentification::EstDeMemeProtocole(AAutres)) return false;
  TRef<IParametresDelegationAuthentificationWsFed> wsFed = Supports<IParametresDelegationAuthentificationWsFed>(AAutres);
  return wsFed && wsFed->GetParamAuthWsFed().URLMetadataServeur == FParamAuthWsFed.URLMetadataServeur;
}

void TParametresDelegationWsFed::AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) {
  TParametresDelegationAuthentification::AppliquerParametresCommuns(ASource);
  // The copy is recorded before the settings change and taken up again afterwards with the address
  // then in force. If ASource is not WS-Federation, the settings stay and the copy resumes with
  // the current address.
  FCopie.Enregistrer();
  if (TRef<IParametresDelegationAuthentificationWsFed> wsFed = Supports<IParametresDelegationAuthentificationWsFed>(ASource))
    FParamAuthWsFed = wsFed->GetParamAuthWsFed();
  FCopie.Reprendre(FParamAuthWsFed.URLMetadataServeur, true);
}

// Describes this service to the provider as an application, the counterpart of the
// SecurityTokenServiceType role that LireMetadataWsFed looks for in the provider's file.
void TParametresDelegationWsFed::AlimenterMetadata(const TNoeudXml& ARacine, ICertificat* ACertificat) {
  TNoeudXml role = TXMLUtils::AjouterNoeudFilsNS(ARacine, KNamespaceMetadataSaml, u"RoleDescriptor");
  role.AffecterAttributNS(KNamespaceSchemaInstance, u"xsi:type", u"fed:ApplicationServiceType");
  // The value of xsi:type is a prefixed name held in text, so "fed" has to be declared on this
  // element for a reader to resolve it.
  role.AffecterAttribut(u"xmlns:fed", KNamespaceWsFederation);
  role.AffecterAttribut(u"protocolSupportEnumeration", KNamespaceWsFederation);
  role.AffecterAttribut(u"xmlns:xsi", KNamespaceSchemaInstance);
  // Each service address gets its own passive endpoint, so a service reachable at several
  // addresses lists them all.
  for (const String& url :
       UrlsServiceMetadata(static_cast<IParametresDelegationAuthentificationWsFed*>(this), FSourceUrls.Get())) {
    AjouterPointPassifWsFed(role, url);
  }
  AjouterDescripteurCleChiffrement(role, ACertificat);
  AjouterClaimsDemandeesWsFed(role, FParamAuthWsFed.NamespacesAttributs);
}

// Builds the same nesting that LireMetadataWsFed follows: endpoint, then EndpointReference, then
// Address.
void AjouterPointPassifWsFed(const TNoeudXml& ARole, const String& AAdresse) {
  TNoeudXml point = TXMLUtils::AjouterNoeudFilsNS(ARole, KNamespaceWsFederation, u"fed:PassiveRequestorEndpoint");
  TNoeudXml reference = TXMLUtils::AjouterNoeudFilsNS(point, KNamespaceWsAdressage, u"a:EndpointReference");
  reference.AffecterAttribut(u"xmlns:a", KNamespaceWsAdressage);
  TXMLUtils::AffecterTexte(TXMLUtils::AjouterNoeudFilsNS(reference, KNamespaceWsAdressage, u"a:Address"), AAdresse);
}

// Slots without a claim are skipped. The enclosing ClaimTypesRequested is written even if all six
// are empty.
void AjouterClaimsDemandeesWsFed(const TNoeudXml& ARole, const std::array<String, 6>& AUris) {
  TNoeudXml demandes = TXMLUtils::AjouterNoeudFilsNS(ARole, KNamespaceWsFederation, u"fed:ClaimTypesRequested");
  for (const String& uri : AUris) {
    if (uri.empty()) continue;
    TNoeudXml claim = TXMLUtils::AjouterNoeudFilsNS(demandes, KNamespaceWsFedAutorisation, u"auth:ClaimType");
    claim.AffecterAttribut(u"Uri", uri);
    claim.AffecterAttribut(u"Optional", u"true");
    claim.AffecterAttribut(u"xmlns:auth", KNamespaceWsFedAutorisation);
  }
}

// ---------------------------------------------------------------------------

TRef<IParametresDelegationAuthentification> TInstanciateurParametresDelegationWsFed::Creer(
    const TGUID& AIdParametres, const String& ANom, const TGUID& AIdSourceIdentifiant,
    IGenreEspaceAdaptateur* AAdaptateurEspaces, IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
    IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls) {
  // An empty name is replaced by "ADFS", so settings created without one still have something to
  // show.
  TRef<IParametresDelegationAuthentificationWsFed> parametres(
      Nouveau<TParametresDelegationWsFed>(AIdParametres, ANom.empty() ? String(u"ADFS") : ANom, AIdSourceIdentifiant,
                                          AAdaptateurEspaces, AGestionnaireFichiers, AChemins, ASourceUrls));
  // The returned reference is taken before the local one is released, so the new object survives
  // the return.
  return TRef<IParametresDelegationAuthentification>(parametres.Get());
}

// ---------------------------------------------------------------------------

TClientWsFed::TClientWsFed(const TypeParamAuthWsFed& AParam, ICertificat* ACertificat,
                           TypeStatutContactServeur AStatut, ICustomJournal* AJournal)
    : TClientAuthentification(AJournal), FCertificat(ACertificat), FParamAuthWsFed(AParam) {
  // The three checks run from the general to the particular, so the message names the first
  // obstacle: no metadata address, then metadata not read, then no usable identifier. A client
  // that exists has passed all three.
  if (AParam.URLMetadataServeur.empty()) throw Exception(Res(ClientWsFed_RS_PasDeMetadata));
  if (AStatut != TypeStatutContactServeur::scs_Contacte) throw Exception(Res(ClientWsFed_RS_ServeurWsFedPasContacte));
  const String& identifiant = AParam.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique);
  // The mapped identifier must equal the Uri of an offered claim. With no claims at all none_of is
  // true, so an empty list is refused as well.
  if (identifiant.empty() || std::none_of(AParam.Claims.begin(), AParam.Claims.end(),
                                          [&identifiant](const TypeClaim& c) { return c.Uri == identifiant; }))
    throw Exception(Res(ClientWsFed_RS_PasDeRevendicationIdentifiantUnique));
}

namespace detail_parametres_wsfed {

// A peer re-creates received settings by class name.
const bool GDeclaresParametresWsFed = (DeclarerParametresDelegationWsFed(), true);

} // namespace detail_parametres_wsfed

// Builds a throwaway object without services, only to ask for its class information, and releases
// it on return. The constant above calls this during static initialisation, so the constructor has
// to accept nil services.
void DeclarerParametresDelegationWsFed() {
  TRef<IParametresDelegationAuthentificationWsFed> wsFed(
      Nouveau<TParametresDelegationWsFed>(TGUID(), String(), TGUID(), nullptr, nullptr, nullptr, nullptr));
  Supports<IAvecMetaInfoClasse>(wsFed)->GetMetaInfoClasse();
}

} // namespace Quorlin
