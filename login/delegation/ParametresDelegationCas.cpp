/*
 * Gives the CAS and EduConnect delegations their settings: the XML form, the form in remote calls,
 * the comparison of two settings and the CAS URLs built from them. One XML writer and reader pair
 * in TypeParamAuthCas serves both the settings file and the stream, where the CAS record travels
 * as a single string after the base fields. TParametresDelegationCas holds such a record directly,
 * while TParametresDelegationEduConnect holds a second settings object of the CAS kind, made by
 * the factory, and passes its source identifier on to it. Static initialisation enters both
 * classes in the class registry.
 */
#include "login/delegation/ParametresDelegationCas.h"

#include "foundation/EncodageUrl.h"
#include "foundation/XMLUtils.h"
#include "login/delegation/FabriqueDelegation.h"
#include "operations/journals/I_CustomJournal.h"
#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"

#include <algorithm>

namespace Quorlin {

namespace detail_parametres_cas {

// The class's entry knows how to make its settings.
template <class T> void DeclarerInstanciateur(IMetaInfoClasse* AMetaInfo) {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer
  // TCreer. The type T is fixed by the template, so each class gets its own creation function.
  auto* instanciateur = Nouveau<TInstanciateurMetaParametresDelegation>(
      &T::Classe(), []() -> TParametresDelegationAuthentification* {
        return Nouveau<T>(TGUID(), String(), TGUID(), nullptr);
      });
  // Holds a counted reference while the entry takes the instantiator over, and drops it on
  // leaving, also when AjouterExtension raises.
  TRef<IInterface> garde(instanciateur->CommeInterface());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur);
}

// The class's entry, as the settings' own first lookup makes it.
template <class T> void DeclarerClasse() {
  // Same lock and same test as in GetMetaInfoClasse: whichever runs first attaches the
  // instantiator, and the other finds it in place.
  TVerrouMetaInfo verrou;
  TRef<IMetaInfoClasse> meta = TSingletonMetaInfo::GetMetaInfoClasse(&T::Classe());
  if (meta && !Supports<IInstanciateur>(meta)) DeclarerInstanciateur<T>(meta.Get());
}

// Position a names the element of NomsAttributs[a], so the order must match the list that
// Initialiser fills; a swap here would exchange values on reading existing files.
constexpr const char16_t* KElementsAttributs[7] = {
    u"NomAttributLogin",         u"NomAttributCategories",  u"NomAttributNom",         u"NomAttributPrenom",
    u"NomAttributDateNaissance", u"NomAttributCodePostal", u"NomAttributIdProduit"};
// "Techinques" is how the settings files spell it.
constexpr const char16_t* KElementsFiltres[8] = {
    u"FiltresInconnu",        u"FiltresProfesseurs",   u"FiltresEleves",
    u"FiltresParents",        u"FiltresMaitresDeStage", u"FiltresInspecteurs",
    u"FiltresPersonnelsAdministratifs", u"FiltresPersonnelsTechinques"};
// Indexed by the enumeration's value on writing and searched by IndiceTexte on reading. The first
// entry is also what an unknown text falls back to, so its place matters.
constexpr const char16_t* KModesPremiereConnexion[4] = {u"ChercherParIdentite", u"ChercherParIdProduit",
                                                        u"DoubleAuth", u"RefuserAcces"};
// Same scheme for TypeDestExportCasIdProduit, with "Aucun" as the fallback.
constexpr const char16_t* KIdentifiantsIntegrateur[2] = {u"Aucun", u"Kosmos"};

// Searches direct children only, so the elements nested in a filter or in the list of errors are
// not met from the parent.
TNoeudXml FilsCas(const TNoeudXml& ANoeud, StringView ANom) {
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return TNoeudXml();
}

// Keeps the document's order, duplicates and empty texts. The empty ones matter: a lone empty
// TypeErreurCAS must count as a child, or an emptied set of errors could not be told from an
// element without children.
std::vector<String> TextesFils(const TNoeudXml& ANoeud, StringView ANom) {
  std::vector<String> textes;
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) textes.push_back(f.Texte());
  return textes;
}

// Compares exactly, case included. A text found nowhere, such as the empty one a missing element
// gives, yields 0 and so the first entry of the table.
template <size_t N> size_t IndiceTexte(const char16_t* const (&ATextes)[N], const String& ATexte) {
  for (size_t i = 0; i < N; ++i)
    if (ATexte == ATextes[i]) return i;
  return 0;
}

bool FinitParSansCasse(const String& ATexte, StringView AFin) {
  // The sizes are compared first, because the subtraction is unsigned and would wrap around for a
  // text shorter than the ending.
  return ATexte.size() >= AFin.size() && SameText(StringView(ATexte).substr(ATexte.size() - AFin.size()), AFin);
}

// The parameters are joined to the service URL before the encoding, so that the whole forms one
// query value. Left unencoded, an "&" in it would begin a new key of the CAS URL.
String UrlServiceEncodee(const String& AUrlService, const String& AParametres) {
  return EncoderUrlFormulaire(CombinerUrls(AUrlService, AParametres, false, false));
}

} // namespace detail_parametres_cas


// The profile is used as an index without a check, so it must be one of the eight the table
// covers.
const char16_t* NomElementFiltres(TypeProfilUtilisateurCas AProfil) {
  return detail_parametres_cas::KElementsFiltres[static_cast<size_t>(AProfil)];
}

// Cuts at ";", trims each piece, drops empty ones, then sorts and removes duplicates: "b; a;;b"
// gives a, b.
std::vector<String> ValeursSeparees(StringView ATexte) {
  std::vector<String> valeurs;
  size_t debut = 0;
  // With "<=" a last pass may start right at the end of the text, as for "a;" or an empty text;
  // its piece is empty and dropped, and debut then moves past the end.
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find(u';', debut);
    if (fin == StringView::npos) fin = ATexte.size();
    String v = Trim(String(ATexte.substr(debut, fin - debut)));
    if (!v.empty()) valeurs.push_back(std::move(v));
    debut = fin + 1;
  }
  // std::unique removes only neighbouring duplicates, so the sort has to come first.
  std::sort(valeurs.begin(), valeurs.end());
  valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
  return valeurs;
}

// Sets bits 11 to 17 and 24 to 29, both ends included, thirteen in all. The positions are values
// of TypeErreurAuthentification, so renumbering that enumeration would change this default.
TypeListeErreursAuthentification ErreursAEnvoyerParDefaut() {
  TypeListeErreursAuthentification l;
  for (unsigned b = 11; b <= 17; ++b) l.FixerBit(b, true);
  for (unsigned b = 24; b <= 29; ++b) l.FixerBit(b, true);
  return l;
}

// Bit b of the set becomes bit b of the number: a set holding 0 and 3 gives 1 + 8 = 9. The 1 is
// widened before the shift, since shifting a 32-bit value by 32 or more is undefined.
uint64_t ValeurListeErreurs(const TypeListeErreursAuthentification& AListe) {
  uint64_t v = 0;
  for (unsigned b = 0; b < 64; ++b)
    if (AListe.Bit(b)) v |= uint64_t(1) << b;
  return v;
}

void TypeParamAuthCas::Initialiser() {
  IDModeleConfig = 0;
  ModelePersonnalisee = false;
  LoginDirect = false;
  AccesInviteSansCAS = false;
  DirectToutLeTemps = true;
  DirectPasDeReponse = false;
  ConfigStandard = true;
  UrlServeurCas.clear();
  UrlLoginCas.clear();
  UrlValidationCas.clear();
  ModePremiereConnexion = TypeModePremiereConnexion::mpcChercherParIdentite;
  UtiliserAttributLogin = false;
  IdentifiantIntegrateur = TypeDestExportCasIdProduit::DEIP_Aucun;
  // The profiles that receive no value below must end with an empty filter, even when the record
  // was already in use.
  for (std::vector<String>& f : FiltresCategories) f.clear();
  ActiverEMail = false;
  AdresseEMail.clear();
  // Paired by position with KElementsAttributs; both lists must keep the same order.
  NomsAttributs = {Res(RS_NomAttributLogin),         Res(RS_NomAttributCategories), Res(RS_NomAttributNom),
                   Res(RS_NomAttributPrenom),        Res(RS_NomAttributDateNaissance),
                   Res(RS_NomAttributCodePostal),    Res(RS_NomAttributIdProduit)};
  Filtres(TypeProfilUtilisateurCas::pucProfesseurs) = ValeursSeparees(u"National_3");
  Filtres(TypeProfilUtilisateurCas::pucEleves) = ValeursSeparees(u"National_1");
  Filtres(TypeProfilUtilisateurCas::pucParents) = ValeursSeparees(u"National_2");
  Filtres(TypeProfilUtilisateurCas::pucInspecteurs) = ValeursSeparees(u"National_7");
  Filtres(TypeProfilUtilisateurCas::pucPersonnelsAdministratifs) =
      ValeursSeparees(u"National_4;National_5;National_6");
  ErreursAEnvoyer = ErreursAEnvoyerParDefaut();
}

// The elements go straight under ANoeudPere, without one of their own around them. In the settings
// file they therefore stand beside those of the base class and of the decorations, and no name may
// be used by two of them.
void TypeParamAuthCas::SerialiserDansXml(const TNoeudXml& ANoeudPere) const {
  // DeserialiserDepuisXml does not read this number; the version that steers LireXML arrives as
  // its AVersion argument.
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"Version", 1);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"IDModeleConfig", IDModeleConfig);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ModelePersonnalisee", ModelePersonnalisee);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"LoginDirect", LoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"AccesInviteSansCAS", AccesInviteSansCAS);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"LoginDirectToutLeTemps", DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"LoginDirectPasDeReponse", DirectPasDeReponse);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ConfigStandard", ConfigStandard);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlServeurCas", UrlServeurCas);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlLoginCas", UrlLoginCas);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlValidationCas", UrlValidationCas);
  // Written as text through the table, so a file stays readable when the enumeration is
  // renumbered, provided the table follows. The value must lie within its four entries.
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"ModePremiereConnexion",
                               detail_parametres_cas::KModesPremiereConnexion[static_cast<size_t>(ModePremiereConnexion)]);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"UtiliserAttributLogin", UtiliserAttributLogin);
  for (size_t a = 0; a < NomsAttributs.size(); ++a)
    TXMLUtils::AjouterNoeudTexte(ANoeudPere, detail_parametres_cas::KElementsAttributs[a], NomsAttributs[a]);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantIntegrateur",
                               detail_parametres_cas::KIdentifiantsIntegrateur[static_cast<size_t>(IdentifiantIntegrateur)]);
  // Each profile gets its element, even with no value in it. Each value is a child of its own, so
  // a value may contain ";" without being cut on reading.
  for (size_t p = 0; p < FiltresCategories.size(); ++p) {
    TNoeudXml filtre = TXMLUtils::AjouterNoeudFils(ANoeudPere, detail_parametres_cas::KElementsFiltres[p]);
    for (const String& v : FiltresCategories[p]) TXMLUtils::AjouterNoeudTexte(filtre, u"Valeur", v);
  }
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ActiverEMail", ActiverEMail);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseEMail", AdresseEMail);
  TNoeudXml erreurs = TXMLUtils::AjouterNoeudFils(ANoeudPere, u"ErreursAEnvoyer");
  bool aucune = true;
  // The kinds of errors are written by name, not by bit number. The aucune flag records whether
  // the loop wrote a child, which decides on the marker added after it.
  for (unsigned b = 0; b < 64; ++b)
    if (ErreursAEnvoyer.Bit(b)) {
      TXMLUtils::AjouterNoeudTexte(erreurs, u"TypeErreurCAS", NomValeur(static_cast<TypeErreurAuthentification>(b)));
      aucune = false;
    }
  // An element without children reads as "keep the set held", which for a new
  // record is the default set: an emptied set would come back full.  One empty
  // child empties it for every reader, older ones included.
  if (aucune) TXMLUtils::AjouterNoeudTexte(erreurs, u"TypeErreurCAS", u"");
}

// A missing element gives a fixed default instead of keeping the value held. The one value that
// can survive is ErreursAEnvoyer, when its element has no children. AJournal may be null; unknown
// names of errors are then dropped without a trace.
void TypeParamAuthCas::DeserialiserDepuisXml(const TNoeudXml& ANoeud, ICustomJournal* AJournal) {
  IDModeleConfig = TXMLUtils::ValeurCardinal(ANoeud, u"IDModeleConfig", 0);
  ModelePersonnalisee = TXMLUtils::ValeurBool(ANoeud, u"ModelePersonnalisee", false);
  LoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  AccesInviteSansCAS = TXMLUtils::ValeurBool(ANoeud, u"AccesInviteSansCAS", false);
  // A missing element gives false, whereas Initialiser starts this field at true: reading a sparse
  // file is not the same as starting from the defaults.
  DirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  DirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  ConfigStandard = TXMLUtils::ValeurBool(ANoeud, u"ConfigStandard", true);
  UrlServeurCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlServeurCas", u"");
  UrlLoginCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlLoginCas", u"");
  UrlValidationCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlValidationCas", u"");
  ModePremiereConnexion = static_cast<TypeModePremiereConnexion>(
      detail_parametres_cas::IndiceTexte(detail_parametres_cas::KModesPremiereConnexion, TXMLUtils::ValeurTexte(ANoeud, u"ModePremiereConnexion", u"")));
  UtiliserAttributLogin = TXMLUtils::ValeurBool(ANoeud, u"UtiliserAttributLogin", false);
  // Supplies the attribute names for missing elements, so an incomplete file gets those of a newly
  // made record rather than empty names.
  const TypeParamAuthCas defauts;
  for (size_t a = 0; a < NomsAttributs.size(); ++a)
    NomsAttributs[a] = TXMLUtils::ValeurTexte(ANoeud, detail_parametres_cas::KElementsAttributs[a], defauts.NomsAttributs[a]);
  IdentifiantIntegrateur = static_cast<TypeDestExportCasIdProduit>(
      detail_parametres_cas::IndiceTexte(detail_parametres_cas::KIdentifiantsIntegrateur, TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantIntegrateur", u"")));
  for (size_t p = 0; p < FiltresCategories.size(); ++p) {
    TNoeudXml filtre = detail_parametres_cas::FilsCas(ANoeud, detail_parametres_cas::KElementsFiltres[p]);
    // Values are taken as they stand, neither trimmed, sorted nor freed of duplicates as
    // ValeursSeparees would do. VerifierProtocole cannot count on their order for that reason.
    FiltresCategories[p] = filtre ? detail_parametres_cas::TextesFils(filtre, u"Valeur") : std::vector<String>();
  }
  const size_t administratifs = static_cast<size_t>(TypeProfilUtilisateurCas::pucPersonnelsAdministratifs);
  // The older element is consulted only when the present one gave no value, so the present one
  // wins when a file has both.
  if (FiltresCategories[administratifs].empty()) {
    // Files written before the administrative staff had its own element.
    if (TNoeudXml ancien = detail_parametres_cas::FilsCas(ANoeud, u"FiltresPersonnels"))
      FiltresCategories[administratifs] = detail_parametres_cas::TextesFils(ancien, u"Valeur");
  }
  ActiverEMail = TXMLUtils::ValeurBool(ANoeud, u"ActiverEMail", false);
  AdresseEMail = TXMLUtils::ValeurTexte(ANoeud, u"AdresseEMail", u"");
  TNoeudXml erreurs = detail_parametres_cas::FilsCas(ANoeud, u"ErreursAEnvoyer");
  // Three cases: no element gives the default set, an element without children keeps the set held,
  // and an element with children replaces it.
  if (!erreurs) {
    ErreursAEnvoyer = ErreursAEnvoyerParDefaut();
  } else {
    const std::vector<String> noms = detail_parametres_cas::TextesFils(erreurs, u"TypeErreurCAS");
    if (!noms.empty()) {
      // Emptied before the names are added, so the result holds just what the file lists; with the
      // single empty child it stays empty.
      ErreursAEnvoyer = TypeListeErreursAuthentification();
      for (const String& nom : noms) {
        const int64_t v = InfoType<TypeErreurAuthentification>().ValeurDuNom(nom);
        // The bounds keep the bit within the 64 that the writer scans. The empty name marks an
        // emptied set on purpose and is therefore not traced as an error.
        if (v >= 0 && v < 64) {
          ErreursAEnvoyer.FixerBit(static_cast<unsigned>(v), true);
        } else if (AJournal && !nom.empty()) {
          AJournal->Tracer(Res(RS_ErreurDeserialisationTypeErreurCAS) + nom);
        }
      }
    }
  }
}

// The settings hold the short name only; the namespace prefix is added here, when the full name is
// needed.
String TypeParamAuthCas::RecupererNomAttribut(TypeAttributUtilisateurCas AAttribut) const {
  return String(KNamespaceAttributsCas) + NomAttribut(AAttribut);
}

// An empty result means that the URL needed by the mode in force is not configured. In standard
// mode the path is added here, so a UrlServeurCas of "S" gives "S/login?service=" and the encoded
// service, and it should carry no trailing "/".
String TypeParamAuthCas::GetUrlAuthServeurCas(const String& AUrlService, const String& AParametres) const {
  const String service = detail_parametres_cas::UrlServiceEncodee(AUrlService, AParametres);
  if (ConfigStandard) return UrlServeurCas.empty() ? String() : UrlServeurCas + u"/login?service=" + service;
  // UrlLoginCas is taken whole, path included, and must have no query of its own, since
  // "?service=" is appended as it stands.
  return UrlLoginCas.empty() ? String() : UrlLoginCas + u"?service=" + service;
}

// Cuts a known validation method off the end of UrlValidationCas and returns what precedes it. The
// ending is matched without regard to case, but AMethode receives the table's spelling with its
// query key: "B/SERVICEVALIDATE" gives "B" and "/serviceValidate?service=". Without a known ending
// AMethode is cleared and the URL returned whole.
String TypeParamAuthCas::GetUrlValidationCasSansMethode(String& AMethode) const {
  struct TMethode {
    const char16_t* Fin;
    const char16_t* Methode;
  };
  // The key belongs to the method: the SAML validation of CAS takes the service as TARGET, the two
  // others as service.
  static constexpr TMethode KMethodes[] = {{u"/samlValidate", u"/samlValidate?TARGET="},
                                           {u"/serviceValidate", u"/serviceValidate?service="},
                                           {u"/proxyValidate", u"/proxyValidate?service="}};
  for (const TMethode& m : KMethodes) {
    const StringView fin(m.Fin);
    if (detail_parametres_cas::FinitParSansCasse(UrlValidationCas, fin)) {
      AMethode = m.Methode;
      return UrlValidationCas.substr(0, UrlValidationCas.size() - fin.size());
    }
  }
  AMethode.clear();
  return UrlValidationCas;
}

// AMethode has to bring its own path and query key, because the encoded service follows it
// directly. In standard mode, with "S" as server, "/serviceValidate?service=" as method, X as
// encoded service and ST-1 as ticket, the result is "S/serviceValidate?service=X&ticket=ST-1". As
// for the login URL, an empty result means not configured.
String TypeParamAuthCas::GetUrlValidServeurCas(const String& AUrlService, const String& AParametres,
                                               const String& AMethode, const String& ATicket) const {
  const String service = detail_parametres_cas::UrlServiceEncodee(AUrlService, AParametres);
  String url;
  if (ConfigStandard) {
    if (UrlServeurCas.empty()) return String();
    url = UrlServeurCas + AMethode + service;
  } else {
    if (UrlValidationCas.empty()) return String();
    String methode;
    const String base = GetUrlValidationCasSansMethode(methode);
    // A method given by the caller takes the place of the one cut from UrlValidationCas; an empty
    // one keeps it. If neither exists, the service is appended to the URL as it stands, so the URL
    // must then end with its own query key.
    url = base + ((AMethode.empty() || AMethode == methode) ? methode : AMethode) + service;
  }
  // The ticket comes from the client: it must not add query keys.
  if (!ATicket.empty()) url += u"&ticket=" + EncoderComposantUrl(ATicket);
  return url;
}

String TypeParamAuthCas::GetConfigServeurCas(const String& AUrl) {
  const String sans = UrlSansParametres(AUrl);
  return (!sans.empty() && sans.back() == u'/') ? sans + u"**" : sans + u"/**";
}

// AUrl must come without a query, since "?login=true" is appended as it stands: "S/app" gives
// "S/app/?login=true", and an empty URL gives "/?login=true".
String TypeParamAuthCas::GetUrlLoginDirect(const String& AUrl) {
  String url = AUrl;
  if (url.empty() || url.back() != u'/') url += u'/';
  return url + u"?login=true";
}

// ---------------------------------------------------------------------------

TParametresDelegationCas::TParametresDelegationCas(const TGUID& AId, const String& ANom,
                                                   const TGUID& AIdSourceIdentifiant,
                                                   IGenreEspaceAdaptateur* AAdaptateurEspaces)
    : TParametresDelegationSur(AAdaptateurEspaces) {
  // The base starts at daAucune, so the protocol has to be set here for each new object. The name
  // enters through Initialiser and so without the bound check of SetNom.
  SetProtocole(TypeDelegationAuthentification::daCAS);
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
}

// Reached from the base's GetMetaInfoClasse when the class's entry has no instantiator yet, with
// the registry lock held.
void TParametresDelegationCas::DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) {
  detail_parametres_cas::DeclarerInstanciateur<TParametresDelegationCas>(AMetaInfo);
}

// The base fields come first, then the CAS record as one XML string. A new CAS element thus
// changes the content of that string but not the sequence of fields in the stream.
void TParametresDelegationCas::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  FParamAuthCas.SerialiserDansXml(document.Racine());
  AFormateur->EcrireString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationCas::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  const TDocumentXml document = TDocumentXml::DepuisTexte(AFormateur->LireString());
  // By now the base fields have already been replaced; only the CAS record is still the former one
  // when this raises.
  if (!document.Racine()) throw EReadError(Res(RS_ErreurLectureDuFlux));
  // Read into a local record, so FParamAuthCas changes only once the reading has succeeded. It
  // also keeps the former set of errors from being carried over.
  TypeParamAuthCas param;
  param.DeserialiserDepuisXml(document.Racine(), nullptr);
  FParamAuthCas = param;
}

// The CAS record belongs to the full form only. Reading the short form back therefore gives the
// defaults of DeserialiserDepuisXml.
void TParametresDelegationCas::EcrireXML(TNoeudXml& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(ANoeud, AComplet);
  if (AComplet) FParamAuthCas.SerialiserDansXml(ANoeud);
}

bool TParametresDelegationCas::LireXML(const TNoeudXml& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(ANoeud, AVersion);
  // Runs whatever the base found: with an unknown protocol name the CAS fields are still read,
  // while the protocol stays at daAucune.
  FParamAuthCas.DeserialiserDepuisXml(ANoeud, nullptr);
  // Version 2 kept the activity in a CAS element.
  if (AVersion == 2) SetActif(TXMLUtils::ValeurBool(ANoeud, u"ActiverAuth", false));
  return resultat;
}

// Has three outcomes: it raises when the protocols differ, returns false when the other settings
// offer no CAS interface or differ in a compared field, and returns true otherwise. The comparison
// is not symmetrical, because the set of errors of this object need only be contained in the
// other's.
bool TParametresDelegationCas::VerifierProtocole(IParametresDelegationAuthentification* AAutres) {
  TParametresDelegationAuthentification::VerifierProtocole(AAutres);
  TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(AAutres);
  if (!cas) return false;
  const TypeParamAuthCas a = FParamAuthCas;
  const TypeParamAuthCas b = cas->GetParamAuthCas();
  if (a.IDModeleConfig != b.IDModeleConfig || a.ModelePersonnalisee != b.ModelePersonnalisee ||
      a.LoginDirect != b.LoginDirect || a.AccesInviteSansCAS != b.AccesInviteSansCAS ||
      a.DirectToutLeTemps != b.DirectToutLeTemps || a.DirectPasDeReponse != b.DirectPasDeReponse ||
      a.ConfigStandard != b.ConfigStandard || a.UtiliserAttributLogin != b.UtiliserAttributLogin ||
      a.ActiverEMail != b.ActiverEMail || a.UrlServeurCas != b.UrlServeurCas || a.UrlLoginCas != b.UrlLoginCas ||
      a.UrlValidationCas != b.UrlValidationCas || a.ModePremiereConnexion != b.ModePremiereConnexion ||
      a.IdentifiantIntegrateur != b.IdentifiantIntegrateur || a.AdresseEMail != b.AdresseEMail ||
      a.NomsAttributs != b.NomsAttributs)
    return false;
  // Filters are compared as lists of equal length without regard to order, since those read from a
  // file keep the order of the file.
  for (size_t p = 0; p < a.FiltresCategories.size(); ++p) {
    const std::vector<String>& fa = a.FiltresCategories[p];
    const std::vector<String>& fb = b.FiltresCategories[p];
    if (fa.size() != fb.size()) return false;
    for (const String& v : fa)
      if (std::find(fb.begin(), fb.end(), v) == fb.end()) return false;
  }
  // The other may mail more kinds of errors.
  for (unsigned e = 0; e < 64; ++e)
    if (a.ErreursAEnvoyer.Bit(e) && !b.ErreursAEnvoyer.Bit(e)) return false;
  return true;
}

// Looser than VerifierProtocole, and returns false where that one raises: two settings match when
// they use the same CAS server, whatever their filters, names or modes of first connection.
bool TParametresDelegationCas::EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) {
  if (!TParametresDelegationAuthentification::EstDeMemeProtocole(AAutres)) return false;
  TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(AAutres);
  if (!cas) return false;
  const TypeParamAuthCas autre = cas->GetParamAuthCas();
  // Only the URLs of the mode in force count. Settings in different modes do not match, even when
  // their unused URLs are equal. The comparison is exact, case included.
  if (FParamAuthCas.ConfigStandard)
    return autre.ConfigStandard && autre.UrlServeurCas == FParamAuthCas.UrlServeurCas;
  return !autre.ConfigStandard && autre.UrlLoginCas == FParamAuthCas.UrlLoginCas &&
         autre.UrlValidationCas == FParamAuthCas.UrlValidationCas;
}

// The whole CAS record is replaced by the source's, while the name, identifiers, activity, spaces
// and modes stay. A source without the CAS interface passes on only what the base takes.
void TParametresDelegationCas::AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) {
  TParametresDelegationAuthentification::AppliquerParametresCommuns(ASource);
  if (TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(ASource))
    FParamAuthCas = cas->GetParamAuthCas();
}

// An empty result says that no attribute supplies the login, even though a name may be configured
// for it.
String TParametresDelegationCas::GetNomAttributLogin() {
  return FParamAuthCas.UtiliserAttributLogin ? FParamAuthCas.RecupererNomAttribut(TypeAttributUtilisateurCas::aucLogin)
                                             : String();
}

// Turns the filters round, from profile to values into value to profiles. A value listed for both
// pupils and parents gives one entry holding the two profiles, because profils[v] creates an empty
// set at the first meeting and finds it again at the next.
std::map<String, TypeProfilsUtilisateurCas> TParametresDelegationCas::GetProfilsParFiltre() {
  std::map<String, TypeProfilsUtilisateurCas> profils;
  for (size_t p = 0; p < FParamAuthCas.FiltresCategories.size(); ++p)
    for (const String& v : FParamAuthCas.FiltresCategories[p])
      profils[v].Inclure(static_cast<TypeProfilUtilisateurCas>(p));
  return profils;
}

// An empty name becomes "CAS". The cast chooses the way through the CAS interface, since the class
// reaches IParametresDelegationAuthentification both through its base class and through that
// interface.
TRef<IParametresDelegationAuthentification> TInstanciateurParametresDelegationCas::CreerParametres(
    const TGUID& AIdParametres, const String& ANom, const TGUID& AIdSourceIdentifiant) {
  return TRef<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationCAS*>(Nouveau<TParametresDelegationCas>(
          AIdParametres, ANom.empty() ? String(u"CAS") : ANom, AIdSourceIdentifiant, FAdaptateurEspaces.Get())));
}

// ---------------------------------------------------------------------------

TParametresDelegationEduConnect::TParametresDelegationEduConnect(const TGUID& AId, const String& ANom,
                                                                 const TGUID& AIdSourceIdentifiant,
                                                                 IGenreEspaceAdaptateur* AAdaptateurEspaces)
    : TParametresDelegationSur(AAdaptateurEspaces) {
  SetProtocole(TypeDelegationAuthentification::daEduConnect);
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  // The inner settings share the identifiers and the name given here. Supports leaves
  // FParametresCas null when the object offers no CAS interface, so each use of it is tested.
  FParametresCas = Supports<IParametresDelegationAuthentificationCAS>(TFabriqueDelegationAuthentification::InstancierParametres(
      TypeDelegationAuthentification::daCAS, AId, ANom, AIdSourceIdentifiant));
  if (FParametresCas) {
    // This is a copy, so the changes take effect only once SetParamAuthCas hands it back. The
    // server URL is the one used in standard mode, so ConfigStandard must stay true for it to
    // count.
    TypeParamAuthCas param = FParametresCas->GetParamAuthCas();
    param.UrlServeurCas = KUrlServeurCasEduConnect;
    param.LoginDirect = true;
    FParametresCas->SetParamAuthCas(param);
  }
}

void TParametresDelegationEduConnect::DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) {
  detail_parametres_cas::DeclarerInstanciateur<TParametresDelegationEduConnect>(AMetaInfo);
}

// The base has just replaced the source identifier, so the inner CAS settings are brought into
// line. The pilot flag and the declared service URLs are not read from the stream and keep their
// values.
void TParametresDelegationEduConnect::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(GetIdSourceIdentifiant());
}

// Both additions are written whatever AComplet says. The inner CAS settings are not written, as
// the constructor makes them anew.
void TParametresDelegationEduConnect::EcrireXML(TNoeudXml& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(ANoeud, AComplet);
  if (FPilote) TXMLUtils::AjouterNoeudBool(ANoeud, u"Pilote", true);
  for (const String& url : FUrlsServiceDeclarees) TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlServiceDeclaree", url);
}

// FPilote and the declared URLs are replaced, not merged: missing elements give false and an empty
// list.
bool TParametresDelegationEduConnect::LireXML(const TNoeudXml& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(ANoeud, AVersion);
  FPilote = TXMLUtils::ValeurBool(ANoeud, u"Pilote", false);
  FUrlsServiceDeclarees = detail_parametres_cas::TextesFils(ANoeud, u"UrlServiceDeclaree");
  return resultat;
}

// Passes the source identifier on so that the inner CAS settings designate the same identity
// source as this object.
void TParametresDelegationEduConnect::Initialiser(const TGUID& AId, const String& ANom,
                                                  const TGUID& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(AIdSourceIdentifiant);
}

// Unlike the CAS instantiator, this keeps an empty name as it is. The cast serves the same purpose
// as there.
TRef<IParametresDelegationAuthentification> TInstanciateurParametresDelegationEduConnect::CreerParametres(
    const TGUID& AIdParametres, const String& ANom, const TGUID& AIdSourceIdentifiant) {
  return TRef<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationEduConnect*>(Nouveau<TParametresDelegationEduConnect>(
          AIdParametres, ANom, AIdSourceIdentifiant, FAdaptateurEspaces.Get())));
}

namespace detail_parametres_cas {

// A peer re-creates received settings by class name.  No settings are made
// here: their defaults read resource strings, whose options do not exist
// before the program's start.
const bool GDeclaresParametresCas = (DeclarerParametresDelegationCas(), true);

} // namespace detail_parametres_cas

// May be called more than once, since DeclarerClasse attaches an instantiator only where none is
// found. It works on class entries alone and creates no settings, which is what allows it to run
// during static initialisation.
void DeclarerParametresDelegationCas() {
  detail_parametres_cas::DeclarerClasse<TParametresDelegationCas>();
  detail_parametres_cas::DeclarerClasse<TParametresDelegationEduConnect>();
  // The result is dropped: the call is made for its effect on the registry, so that the shared
  // settings have their entry as well.
  TParametresCommunDelegationAuthentification::MetaInfoClasse();
}

} // namespace Quorlin
