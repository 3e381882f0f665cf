/*
 * Reads entries of an LDAP directory as the rows of an import, over OpenLDAP. A source opens a
 * bound connection, learns from the server's schema how values are to be read, then runs a paged
 * subtree search whose current entry supplies the column values. Debut must come before Suivant,
 * and a row's values are read before the next Suivant, which frees the entry. Listing classes and
 * loading attributes use a connection of their own, closed on return. The search object borrows
 * its connection, so it has to be closed before the connection is.
 */
#include "console/import/ImportLDAP.h"

#include "foundation/DictionnaireExtensions.h"
#include "foundation/I_JournalEvenements.h"
#include "platform/rtl/Format.h"

#include <ldap.h>
#include <ldap_schema.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <netdb.h>
#include <pthread.h>
#include <unordered_set>

namespace Quorlin {

namespace {

// SIGPIPE held back on the calling thread for one call that may write to
// the directory: a connection the server has dropped (its idle timeout, a
// restart) is written to when it is searched again or closed (TLS's closing
// alert), and the signal's default would end the program.  The write fails
// with EPIPE instead, which the call reports.  A signal raised meanwhile is
// taken off before the mask is put back.
class TSigpipeRetenu {
public:
  TSigpipeRetenu() {
    sigemptyset(&FPipe);
    sigaddset(&FPipe, SIGPIPE);
    sigset_t enAttente;
    // Whether a SIGPIPE was already pending is noted before the mask changes, so that the
    // destructor can tell an earlier signal from one raised under this guard.
    sigpending(&enAttente);
    FDejaEnAttente = sigismember(&enAttente, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &FPipe, &FAncien);
  }
  ~TSigpipeRetenu() {
    sigset_t enAttente;
    sigpending(&enAttente);
    // Only a signal that was not pending at construction is consumed; an earlier one is left for
    // whoever blocked it. The zero timeout makes sigtimedwait a poll, so the destructor does not
    // wait.
    if (!FDejaEnAttente && sigismember(&enAttente, SIGPIPE) == 1) {
      const timespec aucun{};
      sigtimedwait(&FPipe, nullptr, &aucun);
    }
    pthread_sigmask(SIG_SETMASK, &FAncien, nullptr);
  }
  // A copy would restore the saved mask a second time, possibly after other code had changed it.
  TSigpipeRetenu(const TSigpipeRetenu&) = delete;
  TSigpipeRetenu& operator=(const TSigpipeRetenu&) = delete;

private:
  sigset_t FPipe;
  sigset_t FAncien;
  bool FDejaEnAttente = false;
};

// A socket that does not answer ends a connection attempt after this long.
constexpr int KDelaiReseauLDAP = 30;

// Only ASCII letters change, whatever the locale. The result serves as the key wherever attribute
// and class names, which LDAP compares without case, are looked up or deduplicated.
std::string MinusculesLDAP(std::string ATexte) {
  for (char& c : ATexte)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ATexte;
}

// The attribute's name without its options ("userCertificate;binary").
std::string NomSansOptionsLDAP(std::string_view ANom) {
  return MinusculesLDAP(std::string(ANom.substr(0, ANom.find(';'))));
}

// The status after the text, in hexadecimal between parentheses
// (AAvecStatut) when it is the server's answer (the library's own codes,
// below zero, mean nothing to an administrator: what they mean follows),
// then what it means, on its own line.  The library's own
// explanation and the server's diagnostic, in English, go to the journal
// with the text shown.
// ANomIntrouvable: the server's name resolves to no address, which the
// library tells as a server where nothing answers.
String TexteErreurLDAP(const String& ATexte, LDAP* ALien, int AStatut, bool AAvecStatut, bool ANomIntrouvable = false) {
  // With AAvecStatut, status 32 appends " (20)" to the text, then a line break and the meaning. An
  // empty text without the status gives the meaning alone, with no blank line before it.
  String texte = ATexte;
  if (AAvecStatut && AStatut > 0) texte += u" (" + IntToHex(static_cast<uint32_t>(AStatut), 1) + u")";
  if (!texte.empty()) texte += u"\r\n";
  texte += AStatut == LDAP_SERVER_DOWN && ANomIntrouvable ? Res(RS_LDAPNomIntrouvable) : TexteStatutLDAP(AStatut);
  String detail = Utf8VersChaine(ldap_err2string(AStatut)) + u" (" + IntToStr(AStatut) + u")";
  char* diagnostic = nullptr;
  // The library allocates the diagnostic, hence the ldap_memfree even when the string is empty. It
  // belongs to the connection, so this must run before ALien is closed.
  if (ALien && ldap_get_option(ALien, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic) == LDAP_OPT_SUCCESS && diagnostic) {
    if (*diagnostic) detail += u"\n" + Utf8VersChaine(diagnostic);
    ldap_memfree(diagnostic);
  }
  // The journal is optional: without one the text is still returned to be raised.
  TRef<IJournalEvenements> journal;
  if (TSingletonDictionnaireExtensions::TryGetExtension(journal) && journal)
    journal->Ecrire(u"Import LDAP", Res(RS_PrioriteWarning), texte, detail);
  return texte;
}

// The last result code kept by the connection, for calls such as ldap_result that report failure
// without saying why. LDAP_OTHER stands when there is no connection to ask.
int StatutDuLien(LDAP* ALien) {
  int statut = LDAP_OTHER;
  if (ALien) ldap_get_option(ALien, LDAP_OPT_RESULT_CODE, &statut);
  return statut;
}

// Owns a connection until Liberer hands it over, so an exception thrown between opening and
// handover still closes it.
struct TLienLDAP {
  LDAP* Lien = nullptr;
  ~TLienLDAP() {
    if (Lien) ldap_unbind_ext_s(Lien, nullptr, nullptr);
  }
  LDAP* Liberer() { return std::exchange(Lien, nullptr); }
};

// Frees a search result on each way out; ldap_search_ext_s can set one even when it returns an
// error.
struct TMessageLDAP {
  LDAPMessage* Message = nullptr;
  ~TMessageLDAP() {
    if (Message) ldap_msgfree(Message);
  }
};

// The first value of each listed attribute of the one entry at ABase.
std::vector<std::vector<std::string>> LireEntreeLDAP(LDAP* ALien, const std::string& ABase,
                                                     const std::vector<const char*>& AAttributs) {
  std::vector<char*> attributs;
  for (const char* a : AAttributs) attributs.push_back(const_cast<char*>(a));
  attributs.push_back(nullptr);
  TMessageLDAP resultat;
  // One slot per requested attribute, in the same order, exists from the start. A failed search or
  // a missing attribute leaves its slots empty, so callers may index the result without checking
  // its size.
  std::vector<std::vector<std::string>> valeurs(AAttributs.size());
  const int statut = ldap_search_ext_s(ALien, ABase.c_str(), LDAP_SCOPE_BASE, "(objectClass=*)", attributs.data(), 0,
                                       nullptr, nullptr, nullptr, 0, &resultat.Message);
  if (statut != LDAP_SUCCESS) return valeurs;
  LDAPMessage* entree = ldap_first_entry(ALien, resultat.Message);
  if (!entree) return valeurs;
  for (size_t i = 0; i < AAttributs.size(); ++i) {
    berval** v = ldap_get_values_len(ALien, entree, AAttributs[i]);
    if (!v) continue;
    // All the values are kept, in the order received. They are copied by length because a value
    // may hold zero bytes.
    for (berval** p = v; *p; ++p) valeurs[i].emplace_back((*p)->bv_val, (*p)->bv_len);
    ldap_value_free_len(v);
  }
  return valeurs;
}

// The subschema subentry's object classes and attribute types, as the
// server writes them (RFC 4512 descriptions).
void LireSchemaLDAP(LDAP* ALien, const std::string& ARacine, std::vector<std::string>& AClasses,
                    std::vector<std::string>& ATypes) {
  // The entry holding the schema is looked up from the search root first, since a server may use
  // different schemas for different subtrees, then from the root DSE (the empty base), and last
  // under a conventional name. The attributes are operational, so a server returns them only when
  // they are asked for by name.
  std::string sousSchema;
  for (const std::string& base : {ARacine, std::string()}) {
    const auto v = LireEntreeLDAP(ALien, base, {"subschemaSubentry"});
    if (!v[0].empty()) {
      sousSchema = v[0][0];
      break;
    }
  }
  if (sousSchema.empty()) sousSchema = "cn=Subschema";
  auto v = LireEntreeLDAP(ALien, sousSchema, {"objectClasses", "attributeTypes"});
  AClasses = std::move(v[0]);
  ATypes = std::move(v[1]);
}

} // namespace

// Statuses that call for the same action share one text. A status not listed here falls to the
// general text, which carries its number.
String TexteStatutLDAP(int AStatut) {
  switch (AStatut) {
    case LDAP_SERVER_DOWN: return Res(RS_LDAPServeurInjoignable);
    case LDAP_CONNECT_ERROR: return Res(RS_LDAPConnexionEchouee);
    case LDAP_TIMEOUT: return Res(RS_LDAPDelaiDepasse);
    case LDAP_INVALID_CREDENTIALS:
    case LDAP_INAPPROPRIATE_AUTH: return Res(RS_LDAPIdentifiantsRefuses);
    case LDAP_INSUFFICIENT_ACCESS: return Res(RS_LDAPDroitsInsuffisants);
    case LDAP_CONFIDENTIALITY_REQUIRED: return Res(RS_LDAPChiffrementExige);
    case LDAP_STRONG_AUTH_REQUIRED:
    case LDAP_AUTH_UNKNOWN: return Res(RS_LDAPAuthentificationForteExigee);
    case LDAP_NO_SUCH_OBJECT: return Res(RS_LDAPObjetInexistant);
    case LDAP_INVALID_DN_SYNTAX: return Res(RS_LDAPNomInvalide);
    case LDAP_FILTER_ERROR: return Res(RS_LDAPFiltreInvalide);
    case LDAP_SIZELIMIT_EXCEEDED: return Res(RS_LDAPLimiteNombre);
    case LDAP_TIMELIMIT_EXCEEDED: return Res(RS_LDAPLimiteTemps);
    case LDAP_ADMINLIMIT_EXCEEDED: return Res(RS_LDAPLimiteAdministrateur);
    case LDAP_BUSY:
    case LDAP_UNAVAILABLE: return Res(RS_LDAPServeurOccupe);
    case LDAP_UNWILLING_TO_PERFORM:
    case LDAP_OPERATIONS_ERROR: return Res(RS_LDAPOperationRefusee);
    case LDAP_PROTOCOL_ERROR:
    case LDAP_ENCODING_ERROR:
    case LDAP_DECODING_ERROR: return Res(RS_LDAPEchangeIllisible);
    case LDAP_LOCAL_ERROR:
    case LDAP_PARAM_ERROR:
    case LDAP_NO_MEMORY: return Res(RS_LDAPErreurLocale);
    default: return Format(Res(RS_LDAPErreur_D), {AStatut});
  }
}

// --- Search ------------------------------------------------------------------

// One subtree search, by pages, on a bound connection that stays the
// caller's.
struct TRechercheLDAP {
  // Borrowed: it must stay open for as long as this object lives, since the destructor may still
  // send an abandon on it.
  LDAP* Lien = nullptr;
  std::string Base;
  std::string Filtre;
  std::vector<std::string> Attributs;  // none: no attribute ("1.1")
  // Zero or less turns paging off; the limit NbMax is then sent to the server as the search's size
  // limit.
  int32_t TaillePage = 500;
  // Zero or less means no limit.
  int32_t NbMax = 0;
  bool AvecStatut = false;  // errors carry the status (the class list)

  // The identifier of the page being received, or -1 when no operation is outstanding. It is put
  // back to -1 before an error is raised, so that the destructor does not abandon an operation
  // that has already ended.
  int Message = -1;
  std::string Cookie;
  // Owned; valid until the next Suivante or Fermer.
  LDAPMessage* Entree = nullptr;
  // Counts entries over all the pages, not within the current one.
  int32_t NbLus = 0;

  TRechercheLDAP() = default;
  TRechercheLDAP(const TRechercheLDAP&) = delete;
  TRechercheLDAP& operator=(const TRechercheLDAP&) = delete;
  ~TRechercheLDAP() { Fermer(); }

  // May be called again on the same object: Debut does so to count the rows and then to read them.
  // An old cookie would resume the previous search, and an old count would cut the new one short.
  void Lancer() {
    Fermer();
    Cookie.clear();
    NbLus = 0;
    LancerPage();
  }

  // Ends the search early if needed: a page still arriving is abandoned so that the server stops
  // sending it. Calling it twice is harmless, as both fields are reset.
  void Fermer() {
    if (Entree) ldap_msgfree(std::exchange(Entree, nullptr));
    if (Message >= 0 && Lien) ldap_abandon_ext(Lien, Message, nullptr, nullptr);
    Message = -1;
  }

  [[noreturn]] void Echec(int AStatut) const {
    throw EErreurRechercheLDAP(TexteErreurLDAP(Res(RS_LDAPRechercheInterrompue), Lien, AStatut, AvecStatut));
  }

  void LancerPage() {
    // The pointers borrow the strings of Attributs, which is enough because the request is encoded
    // during ldap_search_ext. An empty list would ask for all user attributes, so "1.1" takes its
    // place.
    std::vector<char*> attributs;
    static char KAucun[] = "1.1";
    for (const std::string& a : Attributs) attributs.push_back(const_cast<char*>(a.c_str()));
    if (attributs.empty()) attributs.push_back(KAucun);
    attributs.push_back(nullptr);
    LDAPControl* page = nullptr;
    if (TaillePage > 0) {
      int32_t taille = TaillePage;
      // The last page asks only for what is still wanted: with NbMax 1200 and pages of 500, the
      // sizes are 500, 500 and 200. The size cannot fall to 0, because Suivante stops at NbMax
      // before it asks for another page.
      if (NbMax > 0) taille = std::min(taille, NbMax - NbLus);
      berval cookie{static_cast<ber_len_t>(Cookie.size()), Cookie.data()};
      // The control is sent as non-critical (the 0), so a server without paging may ignore it and
      // answer in one go. An empty cookie asks for the first page.
      const int statut = ldap_create_page_control(Lien, taille, &cookie, 0, &page);
      if (statut != LDAP_SUCCESS) Echec(statut);
    }
    LDAPControl* controles[] = {page, nullptr};
    const int statut =
        ldap_search_ext(Lien, Base.c_str(), LDAP_SCOPE_SUBTREE, Filtre.c_str(), attributs.data(), 0,
                        page ? controles : nullptr, nullptr, nullptr, TaillePage > 0 ? 0 : std::max(NbMax, 0), &Message);
    if (page) ldap_control_free(page);
    if (statut != LDAP_SUCCESS) {
      Message = -1;
      Echec(statut);
    }
  }

  // The next entry (Entree), false when none is left.  A result other than
  // success (a size or time limit among them) raises.
  bool Suivante() {
    // The previous entry is released first, so values have to be taken from Entree before this
    // call.
    if (Entree) ldap_msgfree(std::exchange(Entree, nullptr));
    for (;;) {
      if (Message < 0) return false;
      // Tested before the next message is read. Without paging, this also keeps the server's size
      // limit status, due after the last wanted entry, from being raised as an error.
      if (NbMax > 0 && NbLus >= NbMax) {
        Fermer();
        return false;
      }
      LDAPMessage* message = nullptr;
      // Messages are taken one at a time, so a large page is not held in memory whole. The null
      // timeout waits until the server answers or the connection fails.
      const int genre = ldap_result(Lien, Message, LDAP_MSG_ONE, nullptr, &message);
      if (genre <= 0) {
        if (message) ldap_msgfree(message);
        Message = -1;
        Echec(StatutDuLien(Lien));
      }
      if (genre == LDAP_RES_SEARCH_ENTRY) {
        Entree = message;
        ++NbLus;
        return true;
      }
      if (genre != LDAP_RES_SEARCH_RESULT) {
        // Referrals are not followed.
        ldap_msgfree(message);
        continue;
      }
      // The result message ends this page's operation, so nothing is left to abandon, even if the
      // parsing below raises.
      Message = -1;
      int statut = LDAP_SUCCESS;
      LDAPControl** controles = nullptr;
      // The final 1 makes the library free the message, so it is not freed again here.
      const int lu = ldap_parse_result(Lien, message, &statut, nullptr, nullptr, nullptr, &controles, 1);
      if (lu != LDAP_SUCCESS) Echec(lu);
      std::string suite;
      if (LDAPControl* reponse = controles ? ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, controles, nullptr) : nullptr) {
        ber_int_t estimation = 0;
        berval cookie{0, nullptr};
        if (ldap_parse_pageresponse_control(Lien, reponse, &estimation, &cookie) == LDAP_SUCCESS && cookie.bv_val) {
          suite.assign(cookie.bv_val, cookie.bv_len);
          ber_memfree(cookie.bv_val);
        }
      }
      // Released before the status is examined, since Echec throws.
      if (controles) ldap_controls_free(controles);
      if (statut != LDAP_SUCCESS) Echec(statut);
      // An empty cookie marks the last page, and a server that ignored the control sends none.
      // Otherwise the loop goes on with the next page, which copes with a page that brings a
      // cookie but no entry.
      if (suite.empty() || TaillePage <= 0) return false;
      Cookie = std::move(suite);
      LancerPage();
    }
  }
};

// --- Source ------------------------------------------------------------------

TSourceImportLDAP::TSourceImportLDAP(const String& AIdentifiant, const String& AMotDePasse,
                                     const String& AAdresseServeur, const String& ARacine, const String& AFiltre)
    : FAdresseServeur(AAdresseServeur),
      FRacineRecherche(ARacine),
      FIdentifiant(AIdentifiant),
      FMotDePasse(AMotDePasse),
      FChemin(AAdresseServeur + ARacine),
      FFiltreRecherche(AFiltre) {
  // Owned by the source and deleted in its destructor; ImporterTuple passes it along with each
  // value.
  FOptions = Nouveau<TOptionsFormatImportExport>(0);
}

// The search goes before the connection it borrows, since closing it may send an abandon. The
// guard covers both, as unbinding writes to the socket too.
TSourceImportLDAP::~TSourceImportLDAP() {
  TSigpipeRetenu pipe;
  FEtat.reset();
  if (FRecherche) ldap_unbind_ext_s(FRecherche, nullptr, nullptr);
  delete FOptions;
}

// Returns a bound connection that the caller must unbind; each failure raises EErreurRechercheLDAP
// with nothing left open. AAvecStatut chooses the fuller message. The callers hold SIGPIPE back,
// as several of these calls write to the socket.
ldap* TSourceImportLDAP::Lier(bool AAvecStatut) {
  // The address alone: the scheme, the server and its port (whatever
  // follows is not read: the root is the source's own).
  String adresse = Trim(FAdresseServeur);
  const size_t schema = adresse.find(u"://");
  if (schema != String::npos)
    for (size_t i = 0; i < schema; ++i)
      if (adresse[i] >= u'A' && adresse[i] <= u'Z') adresse[i] = char16_t(adresse[i] - u'A' + u'a');
  const size_t barre = schema == String::npos ? String::npos : adresse.find(u'/', schema + 3);
  const std::string serveur = U8(adresse.substr(0, barre)) + "/";
  LDAPURLDesc* url = nullptr;
  const auto refuser = [&]() -> EErreurRechercheLDAP {
    return EErreurRechercheLDAP(Format(Res(RS_LDAPAdresseIncorrecte), {FAdresseServeur}));
  };
  if (schema == String::npos || ldap_url_parse(serveur.c_str(), &url) != LDAP_URL_SUCCESS) throw refuser();
  // Copied out, since both strings die with the parsed URL.
  const std::string protocole = url->lud_scheme ? url->lud_scheme : "";
  const std::string hote = url->lud_host ? url->lud_host : "";
  ldap_free_urldesc(url);
  // The TLS rule further down is written for these three schemes only, so another one that the
  // library may accept is refused.
  if (protocole != "ldap" && protocole != "ldaps" && protocole != "ldapi") throw refuser();

  TLienLDAP lien;
  int statut = ldap_initialize(&lien.Lien, serveur.c_str());
  // Reads statut by reference, so each throw must be preceded by setting it. The name is resolved
  // again only when nothing answered; ldapi is left out because it names a local socket, not a
  // host.
  const auto echec = [&](const String& ATexte) -> EErreurRechercheLDAP {
    // Nothing answered: a name that resolves to no address says so.
    bool introuvable = false;
    if (statut == LDAP_SERVER_DOWN && protocole != "ldapi" && !hote.empty()) {
      addrinfo indices{};
      indices.ai_socktype = SOCK_STREAM;
      addrinfo* adresses = nullptr;
      const int resolution = ::getaddrinfo(hote.c_str(), nullptr, &indices, &adresses);
      if (adresses) ::freeaddrinfo(adresses);
      introuvable = resolution == EAI_NONAME || resolution == EAI_AGAIN || resolution == EAI_FAIL
#ifdef EAI_NODATA
                    || resolution == EAI_NODATA
#endif
          ;
    }
    return EErreurRechercheLDAP(TexteErreurLDAP(ATexte, lien.Lien, statut, AAvecStatut, introuvable));
  };
  const String connexionImpossible = AAvecStatut ? Res(RS_LDAPConnexionImpossible) : String();
  if (statut != LDAP_SUCCESS) throw echec(connexionImpossible);
  // The options are set before the first operation, because ldap_initialize does not connect.
  // StartTLS and the paging control exist only in version 3.
  const int version = LDAP_VERSION3;
  ldap_set_option(lien.Lien, LDAP_OPT_PROTOCOL_VERSION, &version);
  ldap_set_option(lien.Lien, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  timeval delai{KDelaiReseauLDAP, 0};
  ldap_set_option(lien.Lien, LDAP_OPT_NETWORK_TIMEOUT, &delai);
  // The server's certificate is always verified, against the given
  // certificates or the system's.
  const int exiger = LDAP_OPT_X_TLS_DEMAND;
  ldap_set_option(lien.Lien, LDAP_OPT_X_TLS_REQUIRE_CERT, &exiger);
  if (!FFichierCA.empty()) {
    const std::string fichier = U8(FFichierCA);
    ldap_set_option(lien.Lien, LDAP_OPT_X_TLS_CACERTFILE, fichier.c_str());
  }
  const int serveurTLS = 0;
  // Builds the client's TLS context (0 means client) from the options set so far. It has to come
  // after the certificate options, which would otherwise not reach this connection.
  statut = ldap_set_option(lien.Lien, LDAP_OPT_X_TLS_NEWCTX, &serveurTLS);
  if (statut != LDAP_OPT_SUCCESS) throw echec(connexionImpossible);

  // A password travels only inside TLS: ldaps is TLS from the first byte;
  // on ldap and ldapi, StartTLS must succeed before the bind is sent.
  if (!FConnexionAnonyme && protocole != "ldaps") {
    statut = ldap_start_tls_s(lien.Lien, nullptr, nullptr);
    if (statut != LDAP_SUCCESS) throw echec(Res(RS_LDAPConnexionSansTLS));
    if (!ldap_tls_inplace(lien.Lien)) {
      // The preceding call succeeded, so statut is given a failure for echec to describe.
      statut = LDAP_CONFIDENTIALITY_REQUIRED;
      throw echec(Res(RS_LDAPConnexionSansTLS));
    }
  }
  std::string identifiant = U8(FIdentifiant);
  std::string motDePasse = FConnexionAnonyme ? std::string() : U8(FMotDePasse);
  // Points into motDePasse, which must not change or go away until the bind has returned.
  berval secret{static_cast<ber_len_t>(motDePasse.size()), motDePasse.data()};
  statut = ldap_sasl_bind_s(lien.Lien, FConnexionAnonyme ? nullptr : identifiant.c_str(), LDAP_SASL_SIMPLE, &secret,
                            nullptr, nullptr, nullptr);
  std::fill(motDePasse.begin(), motDePasse.end(), '\0');
  if (statut != LDAP_SUCCESS) throw echec(connexionImpossible);
  // The connection leaves its guard only once bound.
  return lien.Liberer();
}

// Clears the caller's pointer before closing, so a second call does nothing.
void TSourceImportLDAP::Delier(ldap*& ALien) {
  if (ALien) ldap_unbind_ext_s(std::exchange(ALien, nullptr), nullptr, nullptr);
}

void TSourceImportLDAP::LireTypesAttributs(ldap* ALien) {
  std::vector<std::string> classes, types;
  LireSchemaLDAP(ALien, U8(FRacineRecherche), classes, types);
  FTypesAttributs.clear();
  // Name -> syntax, or the type it derives from when it names no syntax.
  struct TypeAttribut {
    std::string Syntaxe;
    std::string Parent;
  };
  std::unordered_map<std::string, TypeAttribut> lus;
  for (const std::string& description : types) {
    int code = 0;
    const char* erreur = nullptr;
    LDAPAttributeType* t = ldap_str2attributetype(description.c_str(), &code, &erreur, LDAP_SCHEMA_ALLOW_ALL);
    if (!t) continue;
    TypeAttribut a{t->at_syntax_oid ? t->at_syntax_oid : "", t->at_sup_oid ? MinusculesLDAP(t->at_sup_oid) : ""};
    // Each type is filed under its OID and all its names, since an entry or a derived type may
    // refer to it by either.
    if (t->at_oid) lus[MinusculesLDAP(t->at_oid)] = a;
    for (char** n = t->at_names; n && *n; ++n) lus[MinusculesLDAP(*n)] = a;
    ldap_attributetype_free(t);
  }
  // Each name gets the syntax of its nearest ancestor that states one: cn, defined as derived from
  // name without a syntax, takes the syntax of name. The climb stops at an unknown parent or after
  // 32 levels.
  for (const auto& [nom, attribut] : lus) {
    const TypeAttribut* a = &attribut;
    // Up the chain of parents, which a broken schema could make a loop.
    for (int niveau = 0; a->Syntaxe.empty() && !a->Parent.empty() && niveau < 32; ++niveau) {
      const auto parent = lus.find(a->Parent);
      if (parent == lus.end()) break;
      a = &parent->second;
    }
    FTypesAttributs[nom] = TypeValeurDeSyntaxe(a->Syntaxe);
  }
  // Stays false when no type could be parsed, so the next Debut tries again and values meanwhile
  // read as strings.
  FTypesLus = !lus.empty();
}

TypeValeurLDAP TSourceImportLDAP::TypeDeAttribut(const std::string& AAttribut) const {
  // Without a readable schema, values read as the strings they are sent as.
  if (!FTypesLus) return TypeValeurLDAP::Chaine;
  const auto t = FTypesAttributs.find(NomSansOptionsLDAP(AAttribut));
  return t == FTypesAttributs.end() ? TypeValeurLDAP::Autre : t->second;
}

void TSourceImportLDAP::Debut() {
  TSigpipeRetenu pipe;
  // The old search is closed while its connection is still open, which allows a restart in the
  // middle of a previous read.
  FEtat.reset();
  Delier(FRecherche);
  FHandleRecherche = -1;
  FRecherche = Lier(false);
  if (!FTypesLus) LireTypesAttributs(FRecherche);
  FEtat = std::make_unique<TRechercheLDAP>();
  FEtat->Lien = FRecherche;
  FEtat->Base = U8(FRacineRecherche);
  FEtat->Filtre = U8(Trim(FFiltreRecherche));
  if (FEtat->Filtre.empty()) FEtat->Filtre = "(objectClass=*)";
  FEtat->TaillePage = FTaillePage;
  FEtat->NbMax = FNbMaxLignes;
  std::unordered_set<std::string> demandes;
  for (const String& colonne : FChampsSources) {
    // With a mapping set, only the columns it knows are requested, which spares the transfer of
    // the others; those then read as empty.
    if (FCorrespondanceDemandee && !FCorrespondanceDemandee->GetChamp(colonne)) continue;
    // "Mail" and "mail" name the same attribute, so only the first spelling is sent.
    if (demandes.insert(MinusculesLDAP(U8(colonne))).second) FEtat->Attributs.push_back(U8(colonne));
  }
  FLigneCommencee = false;
  FNumeroLigne = -1;
  if (FProgression) {
    int32_t total = FNbMaxLignes;
    if (total <= 0) {
      // The rows are counted first, by a search that asks for no attribute.
      std::vector<std::string> attributs = std::move(FEtat->Attributs);
      // The moved-from list is emptied explicitly, as its content is otherwise unspecified; the
      // search then asks for "1.1". A row limit avoids this extra pass and serves as the total
      // itself.
      FEtat->Attributs.clear();
      FEtat->Lancer();
      total = 0;
      while (FEtat->Suivante()) ++total;
      FEtat->Attributs = std::move(attributs);
    }
    FProgression->SetMaximum(total);
    FProgression->SetPosition(0);
  }
  // Starts from the first page again, with the attributes restored.
  FEtat->Lancer();
  FHandleRecherche = FEtat->Message;
}

// False means that the rows are exhausted or that Debut has not run. A search error raises
// instead, before the row number moves.
bool TSourceImportLDAP::Suivant() {
  if (!FEtat) return false;
  TSigpipeRetenu pipe;
  const bool ok = FEtat->Suivante();
  // Refreshed for each row, because every page is a new operation with its own identifier.
  FHandleRecherche = FEtat->Message;
  FResultat = ok ? LDAP_SUCCESS : LDAP_NO_RESULTS_RETURNED;
  if (!ok) return false;
  if (!FLigneCommencee) {
    FLigneCommencee = true;
    FNumeroLigne = 0;
  } else {
    ++FNumeroLigne;
  }
  return true;
}

// Only the first value of an attribute is returned. No current row, an attribute that was not
// requested and one the entry lacks all give an empty string.
String TSourceImportLDAP::ValeurColonne(const String& AAttribut) {
  if (!FEtat || !FEtat->Entree || !FRecherche) return String();
  const std::string nom = U8(AAttribut);
  berval** valeurs = ldap_get_values_len(FRecherche, FEtat->Entree, nom.c_str());
  if (!valeurs) return String();
  String texte;
  if (valeurs[0]) texte = FormaterValeurLDAP(TypeDeAttribut(nom), std::string_view(valeurs[0]->bv_val, valeurs[0]->bv_len));
  ldap_value_free_len(valeurs);
  return texte;
}

void TSourceImportLDAP::ImporterTuple(TCorrespondanceImport* ACorrespondance) {
  if (ACorrespondance) {
    const int32_t n = ACorrespondance->GetNombre();
    for (int32_t i = 0; i < n; ++i) {
      const String attribut = ACorrespondance->GetNomSource(i);
      String valeur = ValeurColonne(attribut);
      ACorrespondance->ImporterValeur(attribut, FOptions, valeur);
    }
  }
  // Progress moves even when there is no mapping to fill.
  if (FProgression) FProgression->SetPosition(FNumeroLigne);
}

// Appends to AValeurs without clearing it. An exception is not passed on: the list then ends with
// the columns read before it.
void TSourceImportLDAP::GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) {
  ASeparateur = u'|';
  try {
    for (const String& colonne : FChampsSources) AValeurs.push_back(ValeurColonne(colonne));
  } catch (...) {
  }
}

void TSourceImportLDAP::ListerClassesObjets(std::vector<String>& AListe) {
  // Declared first so that it is destroyed last: the search is closed, then the connection, both
  // with SIGPIPE still held back.
  TSigpipeRetenu pipe;
  TLienLDAP lien;
  lien.Lien = Lier(true);
  TRechercheLDAP recherche;
  recherche.Lien = lien.Lien;
  recherche.Base = U8(FRacineRecherche);
  recherche.Filtre = "(objectClass=*)";
  recherche.Attributs = {"objectClass"};
  recherche.TaillePage = FTaillePage;
  recherche.AvecStatut = true;
  recherche.Lancer();
  const auto avant = [](const String& A, const String& B) { return CompareText(A, B) < 0; };
  // The list may arrive with names already in it; lower_bound needs it sorted by the comparison
  // used for the insertions below.
  std::sort(AListe.begin(), AListe.end(), avant);
  while (recherche.Suivante()) {
    berval** valeurs = ldap_get_values_len(lien.Lien, recherche.Entree, "objectClass");
    for (berval** v = valeurs; v && *v; ++v) {
      String classe = Utf8VersChaine(std::string_view((*v)->bv_val, (*v)->bv_len));
      const auto place = std::lower_bound(AListe.begin(), AListe.end(), classe, avant);
      // Inserting at the found place keeps the order and drops repeats without regard to case:
      // {"person"} with "top" and "Person" becomes {"person", "top"}.
      if (place == AListe.end() || CompareText(*place, classe) != 0) AListe.insert(place, std::move(classe));
    }
    if (valeurs) ldap_value_free_len(valeurs);
  }
}

void TSourceImportLDAP::ChargerAttributs(const std::vector<String>& AObjets) {
  TSigpipeRetenu pipe;
  ReinitialiserChamps();
  TLienLDAP lien;
  lien.Lien = Lier(false);
  std::vector<std::string> descriptions, types;
  LireSchemaLDAP(lien.Lien, U8(FRacineRecherche), descriptions, types);
  struct TypeClasse {
    std::vector<std::string> Parents, Obligatoires, Facultatifs;
  };
  // One shared record is reachable by OID and by each name, since a class may cite its parents in
  // either form.
  std::unordered_map<std::string, std::shared_ptr<TypeClasse>> classes;
  for (const std::string& description : descriptions) {
    int code = 0;
    const char* erreur = nullptr;
    LDAPObjectClass* c = ldap_str2objectclass(description.c_str(), &code, &erreur, LDAP_SCHEMA_ALLOW_ALL);
    if (!c) continue;
    auto classe = std::make_shared<TypeClasse>();
    for (char** p = c->oc_sup_oids; p && *p; ++p) classe->Parents.push_back(MinusculesLDAP(*p));
    for (char** p = c->oc_at_oids_must; p && *p; ++p) classe->Obligatoires.emplace_back(*p);
    for (char** p = c->oc_at_oids_may; p && *p; ++p) classe->Facultatifs.emplace_back(*p);
    if (c->oc_oid) classes[MinusculesLDAP(c->oc_oid)] = classe;
    for (char** n = c->oc_names; n && *n; ++n) classes[MinusculesLDAP(*n)] = classe;
    ldap_objectclass_free(c);
  }
  // Shared by all the requested classes, so an attribute common to two of them is listed under the
  // first only.
  std::unordered_set<std::string> vus;
  for (const String& objet : AObjets) {
    // The class, then the classes it derives from, each once.
    std::vector<const TypeClasse*> lignee;
    std::vector<std::string> aVoir{MinusculesLDAP(U8(objet))};
    std::unordered_set<std::string> visitees;
    while (!aVoir.empty()) {
      const std::string nom = aVoir.front();
      aVoir.erase(aVoir.begin());
      // Stops classes reached by two paths, and loops in the schema, from being walked again.
      if (!visitees.insert(nom).second) continue;
      const auto c = classes.find(nom);
      // An unknown parent is passed over; only a requested class that is itself unknown leaves the
      // lineage empty and raises.
      if (c == classes.end()) continue;
      lignee.push_back(c->second.get());
      aVoir.insert(aVoir.end(), c->second->Parents.begin(), c->second->Parents.end());
    }
    if (lignee.empty())
      throw EErreurRechercheLDAP(TexteErreurLDAP(String(), lien.Lien, LDAP_NO_SUCH_OBJECT, false) + u"\r\n" + objet);
    const auto offrir = [&](const std::string& AAttribut) {
      if (!vus.insert(MinusculesLDAP(AAttribut)).second) return;
      const String nom = Utf8VersChaine(AAttribut);
      AjouterSelection(objet, nom);
      FChampsSources.push_back(nom);
    };
    // Mandatory attributes of the whole lineage come before optional ones. If class b requires x
    // and allows y, and its parent a requires y, then y is offered once, among the mandatory ones.
    for (const TypeClasse* c : lignee)
      for (const std::string& a : c->Obligatoires) offrir(a);
    for (const TypeClasse* c : lignee)
      for (const std::string& a : c->Facultatifs) offrir(a);
  }
  // The types are read again even if known, over the same connection, so Debut can use them
  // without another schema query.
  LireTypesAttributs(lien.Lien);
}

// --- View --------------------------------------------------------------------

TSourceImportLDAP* TViewSourceImportLDAP::SourceLDAP() const {
  // No source gives null, while a source of another class raises, so a caller can tell the two
  // apart.
  if (!FSource) return nullptr;
  auto* s = dynamic_cast<TSourceImportLDAP*>(FSource);
  if (!s) throw EInvalidCast(u"Invalid class typecast");
  return s;
}

} // namespace Quorlin
