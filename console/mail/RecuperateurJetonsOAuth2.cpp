/*
 * Obtains OAuth2 tokens over HTTP by three routes: a code grant whose redirect ends at a gateway,
 * a device grant, and a refresh without the user. Both grants prepare a polling request, hand it
 * to the launcher set on the object and wait for the final answer. The code grant must then trade
 * the code it finds there for tokens, while the device grant's final answer already is the token
 * answer. All three routes end in InterpreterReponse, which checks the answer and fills the
 * caller's variables. Rejected or incomplete answers leave as exceptions, and a window given up is
 * a plain return with the success flag false.
 */
#include "console/mail/RecuperateurJetonsOAuth2.h"

#include "foundation/CustomTraceur.h"
#include "foundation/EncodageUrl.h"
#include "mail/settings/ParametresMail.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Quorlin {

namespace {

constexpr StringView KTypeJson = u"application/json";
constexpr const char16_t* KEnteteJson = u"Content-Type: application/json; charset=utf-8";
// Carries no trailing line break, because the code grant may append "\r\n" and an Authorization
// header to it.
constexpr const char16_t* KEnteteFormulaire = u"Content-Type: application/x-www-form-urlencoded";
// Members whose values never reach a trace.
constexpr const char* KMembresSecrets[] = {"access_token", "refresh_token", "id_token", "device_code", "code",
                                           "client_secret", "code_verifier"};

// Turns standard base64 into the URL alphabet, so the result can go into a query or a form body
// without further encoding; the state, the verifier and the challenge are all concatenated raw on
// that ground. 32 bytes give 44 characters ending in one "=", hence 43 here.
String Base64Url(const uint8_t* AOctets, size_t ALongueur) {
  std::string texte = EncoderBase64(AOctets, ALongueur);
  while (!texte.empty() && texte.back() == '=') texte.pop_back();
  for (char& c : texte)
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  return U(texte);
}

TBytes OctetsUtf8(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }
TBytes OctetsUtf8(StringView ATexte) { return OctetsUtf8(U8(ATexte)); }
String TexteUtf8(const TBytes& AOctets) {
  return Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
}

// The prefix and the form-encoded value; nothing for an empty value.
String Piece(StringView APrefixe, const String& AValeur) {
  return AValeur.empty() ? String() : String(APrefixe) + EncoderUrlFormulaire(AValeur);
}

// A body that is not a JSON object reads as an object without members.
nlohmann::json LireObjetJson(const TBytes& ACorps) {
  // With exceptions turned off, a parse failure gives a discarded value, which is not an object
  // either. Callers therefore need no parse error path: an empty or broken body shows up as a
  // missing member, and the error raised quotes the body.
  nlohmann::json objet = nlohmann::json::parse(ACorps.begin(), ACorps.end(), nullptr, false);
  return objet.is_object() ? objet : nlohmann::json::object();
}

// Compares only the beginning, without regard to case, so that parameters may follow:
// "Application/JSON; charset=utf-8" passes and "text/html" does not. The length is tested first
// because a shorter type has no such prefix to compare.
bool EstTypeJson(const String& ATypeContenu) {
  return ATypeContenu.size() >= KTypeJson.size() && SameText(StringView(ATypeContenu).substr(0, KTypeJson.size()), KTypeJson);
}

// The server's body goes into the message as received, since that is where an OAuth2 server
// explains its refusal.
[[noreturn]] void LeverRejet(const TypeReponsePoll& AReponse) {
  throw Exception(Format(Res(RS_RejetDemandeJeton_SS), {AReponse.Statut, AReponse.TexteStatut}) + u"\r\n" +
                  TexteUtf8(AReponse.Corps));
}

void VerifierTypeJson(const String& ATypeContenu) {
  if (!EstTypeJson(ATypeContenu))
    throw Exception(Format(Res(RS_TypeMediaIncorrect_SS), {ATypeContenu, String(KTypeJson)}));
}

[[noreturn]] void LeverMembreAbsent(const char16_t* AMembre, const TBytes& ACorps) {
  throw Exception(Format(Res(RS_ParametreAbsent_S), {String(AMembre)}) + u"\r\n" + TexteUtf8(ACorps));
}

// A member as text: strings as they are, numbers in decimal; absent: false.
bool LireMembreTexte(const nlohmann::json& AObjet, const char* ANom, String& AValeur) {
  const auto it = AObjet.find(ANom);
  // A JSON null counts as absent, so a server sending "refresh_token": null is treated like one
  // that leaves the member out. An empty string, however, is present and returns true; callers
  // that care test for it themselves.
  if (it == AObjet.end() || it->is_null()) return false;
  // Servers differ on whether durations are numbers or strings: 3600 and "3600" both come out as
  // the text 3600, which LireEntier then checks. Other kinds are dumped as JSON, so 3600.5 becomes
  // text that LireEntier refuses.
  if (it->is_string()) AValeur = U(it->get<std::string>());
  else if (it->is_number_integer()) AValeur = U(std::to_string(it->get<int64_t>()));
  else AValeur = U(it->dump());
  return true;
}

// Accepts a text only when the number reaches its end: "3600" stops at 4 of 4, while "36s" stops
// at 2 of 3 and raises.
int64_t LireEntier(const String& ATexte) {
  const std::string texte = U8(ATexte);
  size_t fin = 0;
  int64_t valeur = 0;
  try {
    valeur = std::stoll(texte, &fin);
  } catch (const std::exception&) {
    // Not a number, or too large for 64 bits: a zero end position makes the test below raise the
    // same message for both.
    fin = 0;
  }
  // The empty text needs its own test, since its end position and its size are both 0 and would
  // otherwise match.
  if (texte.empty() || fin != texte.size()) throw Exception(Format(u"'%s' n'est pas un nombre entier correct", {ATexte}));
  return valeur;
}

} // namespace

// Serves both as the state and as the PKCE verifier. 43 characters is also the shortest verifier
// PKCE allows, so drawing fewer bytes would break the code grant.
String TirerValeurAleatoireOAuth() {
  uint8_t octets[32];
  RemplirOctetsAleatoires(octets, sizeof(octets));
  return Base64Url(octets, sizeof(octets));
}

String DefiPkceS256(const String& AVerificateur) {
  const TBytes empreinte = HacherTexteSHA256(AVerificateur);
  // The raw 32 byte digest is encoded, not its hexadecimal text; the token endpoint repeats this
  // computation on the verifier and compares.
  return Base64Url(empreinte.data(), empreinte.size());
}

String CalculerControleRedirection(const String& AUrlRedirection, const String& AParamCallback,
                                   const TypeMotDePasseOffusque& ASecret) {
  // The gateway has to rebuild the same text to compare, so the order, the "|" separators and the
  // exact strings matter. With no secret set, the text still ends with the second "|".
  const TBytes empreinte =
      HacherTexteSHA256(AUrlRedirection + u"|" + AParamCallback + u"|" + EnClair(ASecret));
  static constexpr char16_t KHexa[] = u"0123456789ABCDEF";
  String resultat;
  for (uint8_t o : empreinte) {
    // High half first, then the low one: byte 0xAF gives "A" then "F". The 32 bytes make 64
    // characters.
    resultat += KHexa[o >> 4];
    resultat += KHexa[o & 15];
  }
  return resultat;
}

String ReponseVisibleDansTrace(const TBytes& ACorps) {
  // Parsed apart from LireObjetJson because a body that is not an object must be told from an
  // empty object here: it goes on to the form branch.
  nlohmann::json objet = nlohmann::json::parse(ACorps.begin(), ACorps.end(), nullptr, false);
  if (objet.is_object()) {
    for (const char* nom : KMembresSecrets)
      if (objet.contains(nom)) objet[nom] = "***";
    return U(objet.dump());
  }
  // A form answer (the gateway's): the values of its pairs are hidden.
  const String texte = TexteUtf8(ACorps);
  String resultat;
  size_t debut = 0;
  // The bound is inclusive, so a trailing "&" yields one last empty piece. "code=abc&state=x"
  // becomes "code=***&state=***", and a piece without "=" is replaced whole, as nothing tells a
  // name from a value in it.
  while (debut <= texte.size()) {
    size_t fin = texte.find(u'&', debut);
    if (fin == String::npos) fin = texte.size();
    const String paire = texte.substr(debut, fin - debut);
    // Each piece adds at least "***" or "=***", so an empty result can only mean the first piece.
    if (!resultat.empty()) resultat += u'&';
    const size_t egal = paire.find(u'=');
    resultat += egal == String::npos ? String(u"***") : paire.substr(0, egal) + u"=***";
    debut = fin + 1;
  }
  // An empty body still goes round the loop once and would otherwise be traced as "***".
  return texte.empty() ? String() : resultat;
}

String ExtraireCodeAutorisation(const TBytes& ACorps, const String& AEtat) {
  String code;
  bool etatRecu = false;
  const String texte = TexteUtf8(ACorps);
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find(u'&', debut);
    if (fin == String::npos) fin = texte.size();
    const String paire = texte.substr(debut, fin - debut);
    // Keeps the first "code=" pair that has a value; "code=" alone is 5 characters and is passed
    // over. The pair stays encoded as received, because the caller puts it straight into the token
    // request, where encoding it again would alter the code.
    if (code.empty() && StartsStr(u"code=", paire) && paire.size() > 5) code = paire;
    // The whole pair is compared without decoding, which works because the state is made of
    // base64url characters that need no encoding.
    if (paire == AEtat) etatRecu = true;
    debut = fin + 1;
  }
  // The redirect's state must be ours, else the code is someone else's.
  if (code.empty() || !etatRecu) throw Exception(Res(RS_CodeAutorisationAbsent));
  return code;
}

TypeReponsePeripherique LireReponsePeripherique(const TypeReponsePoll& AReponse) {
  // The status is checked before the media type, so that an error page in HTML is reported with
  // its own text and not as a wrong type.
  if (AReponse.Statut != u"200") LeverRejet(AReponse);
  VerifierTypeJson(AReponse.TypeContenu);
  const nlohmann::json objet = LireObjetJson(AReponse.Corps);
  TypeReponsePeripherique lue;
  String expiration, intervalle;
  if (!LireMembreTexte(objet, "device_code", lue.CodePeripherique)) LeverMembreAbsent(u"device_code", AReponse.Corps);
  if (!LireMembreTexte(objet, "user_code", lue.CodeUtilisateur)) LeverMembreAbsent(u"user_code", AReponse.Corps);
  // The first name found wins. The complete address comes first because it already carries the
  // user code; the "url" spellings serve servers that do not use the "uri" names.
  if (!LireMembreTexte(objet, "verification_uri_complete", lue.Verification) &&
      !LireMembreTexte(objet, "verification_url_complete", lue.Verification) &&
      !LireMembreTexte(objet, "verification_uri", lue.Verification) &&
      !LireMembreTexte(objet, "verification_url", lue.Verification))
    LeverMembreAbsent(u"verification_uri", AReponse.Corps);
  if (!LireMembreTexte(objet, "expires_in", expiration)) LeverMembreAbsent(u"expires_in", AReponse.Corps);
  // The polling pace is a convenience, so a missing, unreadable or odd "interval" falls back to 5
  // seconds: 10 gives 10000 ms, while 0 and 3601 both give 5000. The upper bound also keeps the
  // product well within 32 bits.
  int64_t secondes = 5;
  if (LireMembreTexte(objet, "interval", intervalle)) {
    try {
      secondes = LireEntier(intervalle);
    } catch (const std::exception&) {
      secondes = 5;
    }
    if (secondes <= 0 || secondes > 3600) secondes = 5;
  }
  lue.Intervalle = uint32_t(secondes * 1000);
  // The device code dies at "expires_in": polling stops there.
  const int64_t duree = LireEntier(expiration);
  // Unlike the interval, an unreadable "expires_in" raises. A readable one outside 1 to 86400
  // seconds means no deadline: 1800 gives 1800000 ms, 0 or 90000 gives 0.
  lue.Echeance = duree > 0 && duree <= 86400 ? duree * 1000 : 0;
  return lue;
}

// The wait object and the HTTP session are kept as plain pointers and not freed here, so they must
// outlive this object. The window launcher, the clock and the gateway secret come through setters;
// a grant needs the launcher set beforehand, a refresh does not.
TRecuperateurJetonsOAuth2ClientGraphique::TRecuperateurJetonsOAuth2ClientGraphique(
    IAttente* AAttente, TSessionClientsHttp* ASessionHttp, TypeScenarioOAuth AScenario, const String& AUrlPasserelle,
    const String& APointTermAutorisation, const String& APointTermPeripherique, const String& APointTermJeton,
    const TypeLoginOffusque& AIdClient, const TypeMotDePasseOffusque& ASecretClient, const String& AEtendue,
    const String& ALoginHint, bool AAvecPkce, const String& AHtmlExplications, bool AUtiliserBasicAuth)
    : FAttente(AAttente), FSessionHttp(ASessionHttp), FScenario(AScenario), FUrlPasserelle(AUrlPasserelle),
      FPointTermAutorisation(APointTermAutorisation), FPointTermPeripherique(APointTermPeripherique),
      FPointTermJeton(APointTermJeton), FIdClient(AIdClient), FSecretClient(ASecretClient), FEtendue(AEtendue),
      FLoginHint(ALoginHint), FAvecPKCE(AAvecPkce), FHtmlExplications(AHtmlExplications),
      FUtiliserBasicAuth(AUtiliserBasicAuth) {}

TRecuperateurJetonsOAuth2ClientGraphique::~TRecuperateurJetonsOAuth2ClientGraphique() = default;

bool TRecuperateurJetonsOAuth2ClientGraphique::Lancer(TComponent* AOwnerForm, const TypeDemandeAutorisation& ADemande,
                                                      TypeReponsePoll& AReponse) {
  // A retriever made without its window cannot ask the user.
  if (!FLanceur) throw Exception(Res(RS_AucuneFenetreAutorisation));
  return FLanceur(AOwnerForm, FAttente, ADemande, AReponse);
}

// Sends one POST on the caller's connection and returns the answer whatever its status; judging it
// is left to the callers, which lets the cancel request ignore it.
TypeReponsePoll TRecuperateurJetonsOAuth2ClientGraphique::Poster(TClientHttp* AClient, const String& AChemin,
                                                                 bool AHttps, const String& AEntetes,
                                                                 const TBytes& ACorps) {
  TRequeteHttp requete(AClient, FAttente, u"POST", AChemin, AHttps, false, u"HTTP/1.1");
  requete.Executer(ACorps, AEntetes, false, 0, {});
  // Filled by position: the order must follow the fields of TypeReponsePoll.
  return {requete.StatutReponse(), requete.StrStatutReponse(), requete.TypeMimeReponse(), requete.Reponse()};
}

void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsCodeGrant(
    TComponent* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
    int64_t& AExpirationJetonAcces) {
  FTraceur = ATraceur;
  // Cleared before anything can raise, so a caller that catches the exception never finds an old
  // success.
  ARecuperationOk = false;
  const TypeUrlDecomposee passerelle = TypeUrlDecomposee::Create(FUrlPasserelle);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FPointTermJeton);

  const String idClient = EnClair(FIdClient);
  // Each piece brings its own "&" and vanishes when its value is empty, so the request and the
  // token body can be joined without tests for optional parameters.
  const String pId = Piece(u"&client_id=", idClient);
  // The same piece goes into the authorization URL and the token request: OAuth2 requires the two
  // redirect addresses to be identical.
  const String pRedirect = Piece(u"&redirect_uri=", FUrlPasserelle + u"/callback");
  const String pScope = Piece(u"&scope=", FEtendue);
  const String pHint = Piece(u"&login_hint=", FLoginHint);
  const String etat = u"state=" + TirerValeurAleatoireOAuth();
  // PKCE on every code grant: a code caught on its way is worth nothing
  // without the verifier, which never leaves this operation but to the
  // token endpoint.
  const String verificateur = TirerValeurAleatoireOAuth();
  const String pChallenge = u"&code_challenge_method=S256&code_challenge=" + DefiPkceS256(verificateur);
  const String pVerifier = u"&code_verifier=" + verificateur;

  // An endpoint configured with its own query, such as "…/authorize?tenant=a", is continued with
  // "&"; otherwise "?" opens the query. That is why "response_type" has no separator of its own.
  const String autorisation = FPointTermAutorisation +
                              (FPointTermAutorisation.find(u'?') != String::npos ? u"&" : u"?") +
                              u"response_type=code" + pId + pRedirect + pScope + u"&" + etat + pChallenge + pHint;
  // Computed on the very strings sent below as "urlredirect" and "paramcallback"; changing either
  // afterwards would make the check value wrong. The same value accompanies the later polling and
  // cancel requests.
  const String controle = CalculerControleRedirection(autorisation, etat, FSecretControle);

  TClientHttp clientPasserelle(FSessionHttp, passerelle.NomServeur, passerelle.PortTcp);
  const nlohmann::json init = {{"urlredirect", U8(autorisation)}, {"paramcallback", U8(etat)}, {"control", U8(controle)}};
  const TypeReponsePoll reponseInit =
      Poster(&clientPasserelle, passerelle.ParamUrl + u"/init", passerelle.Https, KEnteteJson, OctetsUtf8(init.dump()));
  if (reponseInit.Statut != u"200") LeverRejet(reponseInit);
  // The gateway answers with the bare code as its whole body, not JSON. This code identifies the
  // exchange at the gateway and is shown to the user; it is not the authorization code, which
  // arrives with the final poll.
  const String code = TexteUtf8(reponseInit.Corps);

  TypeDemandeAutorisation demande;
  demande.Code = code;
  // The browser is sent to the gateway with the short code, not directly to the long authorization
  // URL registered by the init request.
  demande.Url = FUrlPasserelle + u"?code=" + EncoderUrlFormulaire(code);
  // Points to a local, which is sound because the window is modal and the client lives until this
  // method returns.
  demande.ClientHttp = &clientPasserelle;
  demande.Chemin = passerelle.ParamUrl + u"/pull";
  demande.Https = passerelle.Https;
  demande.Entetes = KEnteteJson;
  demande.Corps = OctetsUtf8(nlohmann::json({{"code", U8(code)}, {"control", U8(controle)}}).dump());
  demande.Intervalle = 5000;
  demande.Traceur = FTraceur;
  demande.HtmlExplications = FHtmlExplications;
  TypeReponsePoll finale;
  if (!Lancer(AOwnerForm, demande, finale)) {
    // The gateway forgets the exchange; its answer does not matter.
    try {
      // Sends the polling body again: the code and its check value are what name the exchange. The
      // output variables have not been touched, apart from the success flag set to false on entry.
      Poster(&clientPasserelle, passerelle.ParamUrl + u"/cancel", passerelle.Https, KEnteteJson, demande.Corps);
    } catch (const std::exception&) {
    }
    return;
  }

  // The pair comes back as "code=…", still encoded, so only the separator is added.
  const String pCode = u"&" + ExtraireCodeAutorisation(finale.Corps, etat);

  String corps = u"grant_type=authorization_code";
  String entetes = KEnteteFormulaire;
  // The client identifies itself in one place only: in the header, with neither identifier nor
  // secret in the body, or in the body, where an empty secret is simply left out, as for a public
  // client.
  if (FUtiliserBasicAuth) {
    // RFC 6749 §2.3.1: both form-encoded before they are joined, so that a
    // ":" of the identifier cannot move the split.
    entetes += u"\r\nAuthorization: Basic " +
               Base64TexteAnsi(EncoderComposantUrl(idClient) + u":" + EncoderComposantUrl(EnClair(FSecretClient)));
    corps += pRedirect + pCode + pVerifier;
  } else {
    corps += pId + Piece(u"&client_secret=", EnClair(FSecretClient)) + pRedirect + pCode + pVerifier;
  }
  TClientHttp clientJeton(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  const TypeReponsePoll reponse =
      Poster(&clientJeton, jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, entetes, OctetsUtf8(corps));
  // The first tokens must include a refresh token, hence true; without one the answer raises.
  InterpreterReponse(reponse.Statut, reponse.TexteStatut, reponse.TypeContenu, reponse.Corps, true, ARecuperationOk,
                     AAvecJetons, AJetonAcces, AJetonActualisation, AExpirationJetonAcces);
}

void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsDeviceGrant(
    TComponent* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
    int64_t& AExpirationJetonAcces) {
  FTraceur = ATraceur;
  ARecuperationOk = false;
  const TypeUrlDecomposee peripherique = TypeUrlDecomposee::Create(FPointTermPeripherique);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FPointTermJeton);

  // No leading "&", as it opens both bodies of this grant.
  const String qId = Piece(u"client_id=", EnClair(FIdClient));
  const String qSecret = Piece(u"&client_secret=", EnClair(FSecretClient));
  const String qScope = Piece(u"&scope=", FEtendue);
  const String qHint = Piece(u"&login_hint=", FLoginHint);

  TClientHttp clientPeripherique(FSessionHttp, peripherique.NomServeur, peripherique.PortTcp);
  // The client secret is not sent here; it goes only into the body polled at the token endpoint.
  const TypeReponsePoll reponse =
      Poster(&clientPeripherique, peripherique.ParamUrl + peripherique.ExtraInfo, peripherique.Https,
             KEnteteFormulaire, OctetsUtf8(qId + qScope + qHint));
  const TypeReponsePeripherique lue = LireReponsePeripherique(reponse);

  // Declared at method level so that a second client lives through the modal polling. The first
  // client is reused when host and port are the same.
  std::unique_ptr<TClientHttp> clientPropre;
  TClientHttp* clientJeton = &clientPeripherique;
  if (jeton.NomServeur != peripherique.NomServeur || jeton.PortTcp != peripherique.PortTcp) {
    clientPropre = std::make_unique<TClientHttp>(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
    clientJeton = clientPropre.get();
  }
  TypeDemandeAutorisation demande;
  demande.Code = lue.CodeUtilisateur;
  demande.Url = lue.Verification;
  demande.ClientHttp = clientJeton;
  demande.Chemin = jeton.ParamUrl + jeton.ExtraInfo;
  demande.Https = jeton.Https;
  demande.Entetes = KEnteteFormulaire;
  // The body stays the same for every poll. The device code goes only in here, while the user sees
  // the separate user code.
  demande.Corps = OctetsUtf8(qId + qSecret + u"&device_code=" + EncoderUrlFormulaire(lue.CodePeripherique) +
                             u"&grant_type=" + EncoderUrlFormulaire(u"urn:ietf:params:oauth:grant-type:device_code"));
  demande.Intervalle = lue.Intervalle;
  demande.Echeance = lue.Echeance;
  demande.Traceur = FTraceur;
  demande.HtmlExplications = FHtmlExplications;
  TypeReponsePoll finale;
  // Nothing is sent on giving up: the device code is left to expire at the server.
  if (!Lancer(AOwnerForm, demande, finale)) return;
  // The last poll is itself the token endpoint's answer, so a refusal ending the polling with a
  // status other than 200 raises there with the server's text.
  InterpreterReponse(finale.Statut, finale.TexteStatut, finale.TypeContenu, finale.Corps, true, ARecuperationOk,
                     AAvecJetons, AJetonAcces, AJetonActualisation, AExpirationJetonAcces);
}

void TRecuperateurJetonsOAuth2ClientGraphique::ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons,
                                                                TypeMotDePasseOffusque& AJetonAcces,
                                                                TypeMotDePasseOffusque& AJetonActualisation,
                                                                int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FPointTermJeton);
  // Built before the answer is read, since AJetonActualisation is both the token sent and the
  // variable a new one may replace.
  const String corps = u"grant_type=refresh_token" + Piece(u"&client_id=", EnClair(FIdClient)) +
                       Piece(u"&client_secret=", EnClair(FSecretClient)) +
                       Piece(u"&refresh_token=", EnClair(AJetonActualisation));
  TClientHttp client(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  const TypeReponsePoll reponse =
      Poster(&client, jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, KEnteteFormulaire, OctetsUtf8(corps));
  // False makes the new refresh token optional: a server that does not renew it leaves the
  // caller's current one in place.
  InterpreterReponse(reponse.Statut, reponse.TexteStatut, reponse.TypeContenu, reponse.Corps, false,
                     ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation, AExpirationJetonAcces);
}

void TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(
    const String& AStatut, const String& ATexteStatut, const String& ATypeContenu, const TBytes& ACorps,
    bool AJetonActualisationObligatoire, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
    int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  // The braces fill a TypeReponsePoll by position, so the order of its fields counts here too.
  if (AStatut != u"200") LeverRejet({AStatut, ATexteStatut, ATypeContenu, ACorps});
  VerifierTypeJson(ATypeContenu);
  // Only a 200 answer of the right type reaches the trace, and through the masking function: the
  // raw body must not be traced.
  if (FTraceur) {
    FTraceur->TracerChaine(u"[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]");
    FTraceur->TracerChaine(ReponseVisibleDansTrace(ACorps));
  }
  const nlohmann::json objet = LireObjetJson(ACorps);
  String acces, expiration, actualisation;
  // An empty token opens nothing: it is as good as absent.
  if (!LireMembreTexte(objet, "access_token", acces) || acces.empty()) LeverMembreAbsent(u"access_token", ACorps);
  AJetonAcces = TypeMotDePasseOffusque::Create(acces);
  if (!LireMembreTexte(objet, "expires_in", expiration)) LeverMembreAbsent(u"expires_in", ACorps);
  const int64_t secondes = LireEntier(expiration);
  // Beyond ten years the duration is not a token's (and would overflow).
  if (secondes < 0 || secondes > 315360000) throw Exception(Format(u"'%s' n'est pas un nombre entier correct", {expiration}));
  // Stores a moment on the tick clock in ms, not a duration: an "expires_in" of 3600 read at tick
  // 50000 gives 3650000. It must be compared with the same clock, not with the time of day.
  AExpirationJetonAcces = (FHorloge ? FHorloge() : TickCountMs()) + secondes * 1000;
  if (AJetonActualisationObligatoire) {
    if (!LireMembreTexte(objet, "refresh_token", actualisation)) LeverMembreAbsent(u"refresh_token", ACorps);
    AJetonActualisation = TypeMotDePasseOffusque::Create(actualisation);
    AAvecJetons = true;
  } else if (LireMembreTexte(objet, "refresh_token", actualisation) && !actualisation.empty()) {
    // Reached only for a non-empty token, so that an empty one cannot wipe the token still in use.
    // AAvecJetons keeps the caller's value on this path.
    AJetonActualisation = TypeMotDePasseOffusque::Create(actualisation);
  }
  // Set last: any exception above leaves it false, even when the access token has already been
  // replaced.
  ARecuperationOk = true;
}

} // namespace Quorlin
