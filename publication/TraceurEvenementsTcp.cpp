/*
 * Turns network and login events into lines of a JSON journal. Two small delegates and the
 * TAbonnements structure receive the callbacks and pass them to the handlers, which filter them,
 * build the members and hand the result to one of the writing methods. Those writers share one
 * journal and hold FVerrou around their calls to it. AfterConstruction creates the journal,
 * restores its on/off state and only then subscribes; the destructor switches the journal off
 * before it unsubscribes.
 */
#include "publication/TraceurEvenementsTcp.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "communication/Autorisation.h"
#include "communication/I_ServiceCommunication.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/XMLUtils.h"
#include "login/MembresTexteJson.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "operations/journals/BornesJournaux.h"
#include "operations/journals/CustomJournal.h"
#include "operations/journals/Journal.h"
#include "security/Hachage.h"
#include "sessions/login/Type_ResultatReponseLogin.h"
#include "sessions/session/NotificationsSessions.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string_view>

namespace Quorlin {

namespace detail_traceur_tcp {

using json = nlohmann::ordered_json;
using R = TypeResultatReponseLogin;

constexpr const char16_t* KSectionJournaux = u"Journaux";
constexpr const char16_t* KTracesConnexionsTCP = u"TracesConnexionsTCP";
constexpr int64_t KTailleMaxKo = 102400;

std::string U8s(const String& A) { return ChaineVersUtf8(A); }
// What a peer sent (its machine's name, its system, a login context...),
// cut short; the JSON text escapes it.
std::string Exterieur(const String& A) { return U8s(TexteExterieurJournalBrut(A)); }

// A GUID in its braced capital text form; empty for the null GUID when asked.
std::string TexteGuid(const TGUID& AGuid, bool AVideSiNul = false) {
  if (AVideSiNul && AGuid == TGUID{}) return std::string();
  return U8s(AGuid.EnChaine());
}

// A session id or a login token, as good as a password: its fingerprint.
std::string TexteEmpreinte(const TGUID& AIdentifiant) { return U8s(u"#" + EmpreinteIdentifiant(AIdentifiant)); }

// The members of an event's object written straight as the compact JSON
// text of the object would hold them: strings (valid UTF-8) escaped as that
// text escapes them, numbers in decimal.
class TMembresJson {
public:
  // Event is the first member of each text. The outer braces are left out: a Login followed by one
  // Texte call gives "Event":"Login","IntSrc":"x", which is what EcrireMembres takes.
  explicit TMembresJson(const char* AEvenement) {
    FTexte.reserve(256);
    Texte("Event", AEvenement);
  }
  // Returns the object itself so that calls can be chained. Members come out in call order, and a
  // name given twice is written twice: nothing here looks for duplicates.
  TMembresJson& Texte(const char* ANom, std::string_view AValeur) {
    Nom(ANom);
    Chaine(AValeur);
    return *this;
  }
  TMembresJson& Nombre(const char* ANom, uint64_t AValeur) {
    Nom(ANom);
    char chiffres[24];
    // The largest 64-bit value has 20 digits, so 24 characters are enough and to_chars cannot run
    // out of room. It writes no final zero, hence the append up to the returned end.
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, AValeur).ptr;
    FTexte.append(chiffres, fin);
    return *this;
  }
  // A reference to the builder's own buffer: the handlers pass it on as a view while the builder
  // is still alive, and nothing may keep it longer.
  const std::string& Membres() const { return FTexte; }

private:
  void Nom(const char* ANom) {
    // The comma goes before each name except the first. Testing for an empty buffer is enough,
    // since the constructor's own member fills it.
    if (!FTexte.empty()) FTexte += ',';
    Chaine(ANom);
    FTexte += ':';
  }
  void Chaine(std::string_view AValeur) {
    FTexte += '"';
    // Start of the run of plain characters not yet copied. Such runs are appended in one piece
    // when a character to escape turns up, so a text with nothing to escape costs a single copy.
    size_t debut = 0;
    for (size_t i = 0; i < AValeur.size(); ++i) {
      // The unsigned type matters: with a signed char, the bytes of an accented UTF-8 letter would
      // be negative, fail the test against 0x1F and be escaped as control characters.
      const unsigned char c = static_cast<unsigned char>(AValeur[i]);
      if (c > 0x1F && c != '"' && c != '\\') continue;
      // Copies the pending run up to, but not including, the character to escape, then restarts
      // the run just after it. With a"b, the second quote-free run starts at index 2.
      FTexte.append(AValeur.data() + debut, i - debut);
      debut = i + 1;
      switch (c) {
        case '"': FTexte += "\\\""; break;
        case '\\': FTexte += "\\\\"; break;
        case '\b': FTexte += "\\b"; break;
        case '\t': FTexte += "\\t"; break;
        case '\n': FTexte += "\\n"; break;
        case '\f': FTexte += "\\f"; break;
        case '\r': FTexte += "\\r"; break;
        default: {
          static const char hexa[] = "0123456789abcdef";
          FTexte += "\\u00";
          FTexte += hexa[c >> 4];
          FTexte += hexa[c & 0xF];
        }
      }
    }
    // The last run has no escaped character after it to trigger its copy. It is empty when the
    // text is empty or ends with an escaped character.
    FTexte.append(AValeur.data() + debut, AValeur.size() - debut);
    FTexte += '"';
  }
  std::string FTexte;
};

// The ordered JSON type keeps members in insertion order, so Event stays first and the order of
// the assignments in a handler is the order in the journal line.
json Evenement(const char* AEvenement) {
  json j;
  j["Event"] = AEvenement;
  return j;
}

// The "id" of a channel's JSON description; empty when it has none.
std::string IdDeCanal(const String& ANomCanal) {
  const std::string texte = U8s(ANomCanal);
  // The direct reading of the one member is tried first; the whole text is parsed into a JSON tree
  // only when that reading returns false.
  TMembreTexteJson id{"id"};
  if (LireMembresTexteJson(texte, &id, 1)) return id.Valeur;
  try {
    const json canal = json::parse(texte);
    if (canal.is_object() && canal.contains("id")) {
      const json& id = canal["id"];
      // An id that is not a string is given as its JSON text: the number 42 becomes the text 42.
      return id.is_string() ? id.get<std::string>() : id.dump();
    }
  } catch (...) {
  }
  return std::string();
}

// Selects which refusals leave a line, for identification and authentication alike. A result that
// is neither a success nor in this list is passed over in silence by both handlers, so a new
// refusal code must be added here to be seen.
bool RefusIdentificationJournalise(R A) {
  for (R r : {R::RRL_LoginInconnu, R::RRL_MotDePasseIncorrect, R::RRL_GroupeInconnu, R::RRL_DemandeIncompatibleAvecGroupe,
              R::RRL_LimiteAtteinte, R::RRL_ConnexionRefusee, R::RRL_TokenAuthExpire, R::RRL_UtilisateurDesactive})
    if (A == r) return true;
  return false;
}

// Not the same list as for identification: insufficient rights and a client kind that is not
// allowed are added, while the expired token is absent. A change to one list does not carry over
// to the other.
bool RefusLoginJournalise(R A) {
  for (R r : {R::RRL_LoginInconnu, R::RRL_MotDePasseIncorrect, R::RRL_DroitsInsuffisants, R::RRL_GroupeInconnu,
              R::RRL_DemandeIncompatibleAvecGroupe, R::RRL_LimiteAtteinte, R::RRL_ConnexionRefusee,
              R::RRL_GenreClientNonAutorise, R::RRL_UtilisateurDesactive})
    if (A == r) return true;
  return false;
}

// Forwards the callbacks to the tracer. Being a separate object, it can be held by the list of
// subscribers without holding the tracer: the raw pointer does not prolong the tracer's life.
class TDelegueAbonneInterlocuteur : public TAbonneInterlocuteurBase {
  QL_CLASSE(TDelegueAbonneInterlocuteur, TAbonneInterlocuteurBase)
public:
  explicit TDelegueAbonneInterlocuteur(TTraceurEvenementsTcp* ATraceur) : FTraceur(ATraceur) {}
  void SurConnexion(IInterlocuteur* AInterlocuteur) override { FTraceur->SurConnexion(AInterlocuteur); }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override { FTraceur->SurDeconnexion(AInterlocuteur); }
  void SurTrace(const String& AMessage) override { FTraceur->SurTrace(AMessage); }

private:
  TTraceurEvenementsTcp* FTraceur;  // removes this subscription before it goes
};

class TDelegueAbonneCommunication : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TDelegueAbonneCommunication, TObjetInterfacable)
public:
  explicit TDelegueAbonneCommunication(TTraceurEvenementsTcp* ATraceur) : FTraceur(ATraceur) {}
  void TraiterActivation() override { FTraceur->SurActivationComm(); }
  void TraiterDesactivation() override { FTraceur->SurDesactivationComm(); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    FTraceur->SurOuvertureCanal(ACanal, ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override { FTraceur->SurFermetureCanal(ACanal); }
  // Data sent and received is deliberately left without a line, as are this interface's own
  // traces; only channel, activation and error events are forwarded.
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    // The severity travels as a byte and appears as a number in the line.
    FTraceur->SurErreurComm(ACanal, AMessage, static_cast<uint8_t>(AGravite));
  }
  void TraiterTrace(const String&) override {}

private:
  TTraceurEvenementsTcp* FTraceur;  // removes this subscription before it goes
};

// Indexed by the numeric value of the application kind, so the order is part of the meaning: an
// entry inserted in the middle would shift the labels of all those after it.
const char16_t* const KLibellesGenres[] = {u"Monoposte",
                                           u"Client",
                                           u"Serveur",
                                           u"Relais",
                                           u"Serveur Http",
                                           u"Roduruziva",
                                           u"Service Web",
                                           u"Admin Serveur",
                                           u"Admin Relais",
                                           u"Admin Serveur Http",
                                           u"Admin Contrôleur",
                                           u"Admin Service Web",
                                           u"Tarvisel",
                                           u"Indéfini",
                                           u"Surveillant",
                                           u"Admin Client Echange Data",
                                           u"Client Echange Data"};

} // namespace detail_traceur_tcp

using namespace detail_traceur_tcp;

String LibelleGenreApplicationTraceur(uint8_t AGenre) {
  // The table has 17 entries: kind 16 gives the last label, kind 17 or more an empty text. The
  // bound comes from the table itself, so it follows when an entry is added at the end.
  return AGenre < std::size(KLibellesGenres) ? String(KLibellesGenres[AGenre]) : String();
}

String LigneConnexionInterlocuteur(const TypeConnexionTracee& A) {
  // The leading semicolon puts a separator on both sides of each option, so a search for ;SAV;
  // works wherever it stands. Both options give ;MAJ;SAV; and none gives a single semicolon.
  std::string options = ";";
  if (A.MiseAJour) options += "MAJ;";
  if (A.AccesParTokenSAV) options += "SAV;";
  json j = Evenement("ConnexionInterlocuteur");
  j["IdCanal"] = Exterieur(A.IdCanal);
  j["IntPasserelle"] = Exterieur(A.Passerelle);
  j["IntOrig"] = TexteGuid(A.IntOrig);
  j["AdresseIp"] = U8s(A.AdresseIp);
  j["NomPoste"] = Exterieur(A.NomPoste);
  j["IdBlacklistage"] = TexteGuid(A.IdBlacklistage);
  j["processID"] = Exterieur(A.ProcessId);
  // The application may be null here: its four members are then present but empty, which keeps the
  // same set of members in each line.
  IInformationApplication* app = A.Application;
  j["produit"] = app ? U8s(CodeProduit(app->GetProduit())) : std::string();
  j["application"] = app ? U8s(LibelleGenreApplicationTraceur(static_cast<uint8_t>(app->GetGenre()))) : std::string();
  j["distribution"] = app ? U8s(CodePays(app->GetPaysDistribution())) : std::string();
  j["version"] = app ? U8s(app->GetVersion().EnChaine(u".")) : std::string();
  j["Os"] = Exterieur(A.Os);
  j["Options"] = options;
  j["NbInterlocuteurs"] = A.NbInterlocuteurs;
  return Utf8VersChaine(TexteJSONCompactJournal(j));
}

// The login layer's events, with their exact signatures.
struct TTraceurEvenementsTcp::TAbonnements {
  // Not owned. The tracer owns this structure, and unsubscribes it in its destructor while both
  // still exist.
  TTraceurEvenementsTcp* Traceur;

  void Initialisation(const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle, const String& ANomCanal,
                      const String& ANomServiceLogin, const String& AContexte) {
    Traceur->SurInitialisationLogin(AIdInterlocuteur, AIdPasserelle, ANomCanal, ANomServiceLogin, AContexte);
  }
  void Identification(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool ADirecte, uint8_t AGenre,
                      uint32_t AIdent, const String& AIdentite, TypeResultatReponseLogin AResultat) {
    // The result is narrowed to a byte for the handler, which casts it back to the enumeration
    // before comparing it.
    Traceur->SurIdentification(ANomCanal, AIdInterlocuteur, ADirecte, AGenre, AIdent, AIdentite,
                               static_cast<uint8_t>(AResultat));
  }
  void Authentification(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool ADirecte,
                        TypeResultatReponseLogin AResultat) {
    Traceur->SurAuthentification(ANomCanal, AIdInterlocuteur, ADirecte, static_cast<uint8_t>(AResultat));
  }
  void Login(const TGUID& AIdInterlocuteur, const TGUID& AIdSession, uint8_t AGenre, TypeStatutConnexion AStatut,
             TypeResultatReponseLogin AResultat) {
    Traceur->SurLogin(AIdInterlocuteur, AIdSession, AGenre, static_cast<uint8_t>(AStatut),
                      static_cast<uint8_t>(AResultat));
  }
  void Annulation(const TGUID& AIdSession) { Traceur->SurAnnulationLogin(AIdSession); }
  void Absence(const TGUID& AIdPasserelle) { Traceur->SurAbsencePasserelle(AIdPasserelle); }
  void Relogin(const TGUID& AIdInterlocuteur, const TypeIdSession& AJeton) {
    Traceur->SurSessionReloginAbsente(AIdInterlocuteur, AJeton);
  }

  // E names the event and M the method to call. The callback is bound to the address of this
  // structure, which must therefore not move between subscribing and unsubscribing; the tracer
  // keeps it on the heap for its whole life.
  template <class E, auto M> void Abonner(TGestionnaireInvocateursMultiples* AGestion) {
    AGestion->GetInvocateur<E>()->Abonner(E::template De<M>(this), false);
  }
  template <class E, auto M> void Desabonner(TGestionnaireInvocateursMultiples* AGestion) {
    // Builds the callback again from the same event, method and object as Abonner did, so no list
    // of callbacks has to be kept.
    AGestion->GetInvocateur<E>()->Desabonner(E::template De<M>(this));
  }
  template <bool AAbonner> void Tous(TGestionnaireInvocateursMultiples* G) {
    // The types cannot be deduced from arguments, as there are none. This is why the calls below
    // name the call operator and give it its template arguments explicitly.
    auto f = [&]<class E, auto M>() {
      if constexpr (AAbonner) Abonner<E, M>(G);
      else Desabonner<E, M>(G);
    };
    // One list serves both directions: a row added here is subscribed and unsubscribed together.
    // The method's signature must match that of the event.
    f.template operator()<TEvenementInitialisationLoginServeur, &TAbonnements::Initialisation>();
    f.template operator()<TEvenementReponseIdentificationServeur, &TAbonnements::Identification>();
    f.template operator()<TEvenementReponseAuthentificationServeur, &TAbonnements::Authentification>();
    f.template operator()<TEvenementReponseLoginServeur, &TAbonnements::Login>();
    f.template operator()<TEvenementAnnulationLoginServeur, &TAbonnements::Annulation>();
    f.template operator()<TEvenementSignalementAbsencePasserelle, &TAbonnements::Absence>();
    f.template operator()<TEvenementSignalementSessionReloginAbsente, &TAbonnements::Relogin>();
  }
};

TTraceurEvenementsTcp::TTraceurEvenementsTcp(IInvocateurMultiple<IAbonneCommunication>* AAbonnesCommunication,
                                             IInterlocuteur* AInterlocuteur,
                                             TGestionnaireInvocateursMultiples* AEvenementsLogin,
                                             IInformationApplication* AInformationApplication,
                                             IListeFournisseurLogStatistiques* AListeFournisseurs,
                                             const String& ADossier, IPersistanceParametresApplicatif* AParametres,
                                             uint32_t AMasqueRoles)
    : FAbonnesCommunication(AAbonnesCommunication), FInterlocuteur(AInterlocuteur), FEvenementsLogin(AEvenementsLogin),
      FListeFournisseurs(AListeFournisseurs), FParametres(AParametres), FMasqueRoles(AMasqueRoles),
      FInformation(AInformationApplication), FDossier(ADossier) {}

void TTraceurEvenementsTcp::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  const String version = FInformation ? FInformation->TexteVersion(4, 0) : String();
  // Format comes before Version in the text because the ordered type keeps insertion order.
  json infos;
  infos["Format"] = 3;
  infos["Version"] = "--- " + U8s(version) + " ---";
  // The members after "Event", as the journal's activation line expects them.
  std::string texte = TexteJSONCompactJournal(infos);
  // Cuts the first and last characters, the two braces, and puts a comma in front.
  // {"Format":3,"Version":"x"} becomes ,"Format":3,"Version":"x", ready to follow an Event member.
  // The same text then serves both the header line and the details given to the journal.
  const String details = u"," + Utf8VersChaine(texte.substr(1, texte.size() - 2));
  const String entete = u"{\"Event\":\"InitialisationTrace\"" + details + u"}";
  FJournalJSon = Nouveau<TJournalJSon>(FDossier, String(), u".log", true, true, true, entete, details,
                                       Nouveau<TGestionPeriodiciteJournalQuotidien>(KTailleMaxKo), u"EvenementsTcp");
  // Two references to one journal: this one for the general interface, the other for writing
  // objects and member texts. Both are set before any subscription, because the handlers use them
  // without a null test.
  FJournal = TRef<IJournal>(FJournalJSon);
  if (FListeFournisseurs) FListeFournisseurs->Ajouter(Supports<IFournisseurLogStatistiques>(FJournal).Get());
  // Needs the journal, whose state it sets, and comes before the subscriptions so that the first
  // events already meet the saved on/off state.
  LireParametre();
  // Created even when there is no login event manager; only the subscription below depends on one.
  FAbonnements = std::make_unique<TAbonnements>(TAbonnements{this});
  if (FEvenementsLogin) FAbonnements->Tous<true>(FEvenementsLogin);
  // The delegate is kept in a field because the destructor must hand the very same object back to
  // Desabonner. The same holds for the communication delegate.
  FDelegueInterlocuteur = TRef<IInterface>(static_cast<IAbonneInterlocuteur*>(Nouveau<TDelegueAbonneInterlocuteur>(this)));
  if (FInterlocuteur)
    FInterlocuteur->GetAbonnes()->Abonner(Supports<IAbonneInterlocuteur>(FDelegueInterlocuteur).Get(), false);
  FDelegueCommunication =
      TRef<IInterface>(static_cast<IAbonneCommunication*>(Nouveau<TDelegueAbonneCommunication>(this)));
  if (FAbonnesCommunication)
    FAbonnesCommunication->Abonner(Supports<IAbonneCommunication>(FDelegueCommunication).Get(), false);
}

// Undoes AfterConstruction. The journal is switched off first, so that an event arriving while the
// subscriptions are being removed finds EstActif false. The fields are still intact here, since
// members are destroyed only after this body has run.
TTraceurEvenementsTcp::~TTraceurEvenementsTcp() {
  if (FJournal) {
    // The scope ends the lock before the subscriptions are removed, so FVerrou is not held during
    // calls into other objects.
    std::lock_guard<std::mutex> verrou(FVerrou);
    FJournal->SetActif(false);
  }
  if (FListeFournisseurs && FJournal)
    FListeFournisseurs->Supprimer(Supports<IFournisseurLogStatistiques>(FJournal).Get());
  if (FAbonnesCommunication && FDelegueCommunication)
    FAbonnesCommunication->Desabonner(Supports<IAbonneCommunication>(FDelegueCommunication).Get());
  if (FInterlocuteur && FDelegueInterlocuteur)
    FInterlocuteur->GetAbonnes()->Desabonner(Supports<IAbonneInterlocuteur>(FDelegueInterlocuteur).Get());
  if (FAbonnements && FEvenementsLogin) FAbonnements->Tous<false>(FEvenementsLogin);
}

// Takes no lock, so it can be called just before a method that does. FVerrou is not recursive: a
// method that locks it must not be called by a thread that already holds it.
bool TTraceurEvenementsTcp::EstActif() { return FJournal && FJournal->GetActif(); }

// The inner block releases the lock before the state is saved, so the file is not written while
// other threads wait to trace. Desactiver follows the same pattern.
void TTraceurEvenementsTcp::Activer() {
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FJournal->SetActif(true);
  }
  SauverParametre();
}

void TTraceurEvenementsTcp::Desactiver() {
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FJournal->SetActif(false);
  }
  SauverParametre();
}

void TTraceurEvenementsTcp::FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FJournal->FormatterEtTracer(AFormat, AArgs);
}

void TTraceurEvenementsTcp::TracerSiActif(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  // A cheap test first: when the journal is off, nothing is formatted and the lock is not taken.
  if (EstActif()) FormatterEtTracer(AFormat, AArgs);
}

void TTraceurEvenementsTcp::Ecrire(const std::string& ALigne) {
  try {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // The state is tested again under the lock, since the journal may have been switched off
    // between a handler's own test and this call.
    if (FJournal->GetActif()) FJournal->Tracer(Utf8VersChaine(ALigne));
  } catch (...) {
    // The communication and login layers are never disturbed by the journal.
  }
}

// An event goes to the journal as an object: its text is made once.
void TTraceurEvenementsTcp::Ecrire(const json& AEvenement) {
  try {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FJournalJSon->TracerObjet(AEvenement);
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::EcrireMembres(std::string_view AMembres) {
  try {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // Takes the members without their braces, as TMembresJson leaves them. The login handlers use
    // this path, which avoids building a JSON tree for each event.
    FJournalJSon->TracerMembres(AMembres);
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::LireParametre() {
  if (!FParametres) return;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // Without the section, the journal keeps the state it was created with.
  if (!FParametres->AtteindreNoeud(KSectionJournaux, section, modele, version)) return;
  // The current state is also the default, so a section that lacks this value changes nothing.
  FJournal->SetActif(TXMLUtils::ValeurBool(section, KTracesConnexionsTCP, FJournal->GetActif()));
}

void TTraceurEvenementsTcp::SauverParametre() {
  if (!FParametres) return;
  TNoeudXml section = FParametres->AjouterNoeud(KSectionJournaux, 1, true);
  // Saves the journal's actual state, read after the switch, rather than a value passed by the
  // caller.
  if (section) TXMLUtils::AjouterNoeudBool(section, KTracesConnexionsTCP, EstActif());
  FParametres->EcrireFichier();
}

bool TTraceurEvenementsTcp::EstTrace(IInterlocuteur* AInterlocuteur) {
  const uint32_t roles = static_cast<uint32_t>(AInterlocuteur->GetRoles());
  // A party that declares no role is traced whatever the mask. Otherwise one shared bit is enough:
  // with a mask of 4, roles 6 are traced (6 & 4 = 4) and roles 2 are not.
  return roles == 0 || (roles & FMasqueRoles) != 0;
}

// Counted afresh at each call with the same filter as the events, so the figure in a line covers
// only the parties whose own connections may be traced. Without a local party it is 0.
int32_t TTraceurEvenementsTcp::NombreInterlocuteursTraces() {
  int32_t n = 0;
  if (FInterlocuteur)
    for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
      if (i && EstTrace(i.Get())) ++n;
  return n;
}

void TTraceurEvenementsTcp::SurActivationComm() { Ecrire(Evenement("ActivationComm")); }

void TTraceurEvenementsTcp::SurDesactivationComm() { Ecrire(Evenement("DesactivationComm")); }

void TTraceurEvenementsTcp::SurOuvertureCanal(uint64_t ACanal, const String& ANomCanal) {
  try {
    json j = Evenement("OuvertureCanalComm");
    j["IdCanal"] = "CN_" + std::to_string(ACanal);
    // The description is itself JSON; a text that is not, or longer than a
    // channel's would be, stays a string, cut.
    json info;
    bool lue = false;
    // The length is tested before parsing, so an overlong description costs no parse and goes
    // straight to the cut text.
    if (ANomCanal.size() <= LongueurMaxTexteExterieurJournal) {
      try {
        info = json::parse(U8s(ANomCanal));
        // Set only after parse has returned, so a text that throws leaves it false and the event
        // is still written, with the description as a string.
        lue = true;
      } catch (const json::exception&) {
      }
    }
    // A description that was read is nested as a real value: {"id":5} appears as an object with
    // its members, not as an escaped string.
    j["InfoCanal"] = lue ? std::move(info) : json(Exterieur(ANomCanal));
    Ecrire(j);
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurFermetureCanal(uint64_t ACanal) {
  json j = Evenement("FermetureCanalComm");
  j["IdCanal"] = "CN_" + std::to_string(ACanal);
  Ecrire(j);
}

void TTraceurEvenementsTcp::SurErreurComm(uint64_t ACanal, const String& AMessage, uint8_t AGravite) {
  try {
    json j = Evenement("ErreurComm");
    j["Gravite"] = AGravite;
    j["IdCanal"] = "CN_" + std::to_string(ACanal);
    j["Message"] = Exterieur(AMessage);
    Ecrire(j);
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurConnexion(IInterlocuteur* AInterlocuteur) {
  try {
    // The null test must come first, since EstTrace calls the party. With the journal off, the
    // lookups below are skipped altogether.
    if (!AInterlocuteur || !EstTrace(AInterlocuteur) || !EstActif()) return;
    TRef<IRefJsonObject> canal;
    String poste, os, processus, passerelle;
    TRef<IInformationApplication> app;
    TGUID blacklistage;
    TypeOptionsLancementExecutable options;
    // A peer's image is routed to by the identifier of the party it stands
    // for: the image's own one is local to this process and names no route.
    const TGUID origine = AInterlocuteur->GetIdInterlocuteurOrig();
    // Fills all the details in one call. When it fails, or leaves no channel description or
    // application, no line is written: a connection is traced complete or not at all.
    if (!InfosClientDistant(FInterlocuteur.Get(), origine, canal, poste, os, app, blacklistage, processus, passerelle,
                            options) ||
        !canal || !app)
      return;
    String idCanal, adresseIp;
    // The channel id and the address are both required; the second is not even looked for when the
    // first is missing.
    if (!TUtilitaireInfoProtection::TryGetId(canal.Get(), idCanal) ||
        !TUtilitaireInfoProtection::TryGetAdresseIp(canal.Get(), adresseIp))
      return;
    TypeConnexionTracee c;
    c.IdCanal = idCanal;
    c.Passerelle = passerelle;
    c.IntOrig = origine;
    c.AdresseIp = adresseIp;
    c.NomPoste = poste;
    c.IdBlacklistage = blacklistage;
    c.ProcessId = processus;
    // A plain pointer: the reference held in app keeps the object alive until the line has been
    // built.
    c.Application = app.Get();
    c.Os = os;
    c.MiseAJour = options.Contient(TypeOptionLancementExecutable::OLE_MiseAJour);
    c.AccesParTokenSAV = options.Contient(TypeOptionLancementExecutable::OLE_AccesParTokenSAV);
    c.NbInterlocuteurs = NombreInterlocuteursTraces();
    // The line is already text, so it takes the string form of Ecrire, which tests the active
    // state itself.
    Ecrire(ChaineVersUtf8(LigneConnexionInterlocuteur(c)));
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurDeconnexion(IInterlocuteur* AInterlocuteur) {
  try {
    // The same role filter as for connections, so a party left out on arrival is left out on
    // departure too, provided its roles have not changed.
    if (!AInterlocuteur || !EstTrace(AInterlocuteur)) return;
    json j = Evenement("DeconnexionInterlocuteur");
    j["IntOrig"] = TexteGuid(AInterlocuteur->GetIdInterlocuteurOrig());
    j["NbInterlocuteurs"] = NombreInterlocuteursTraces();
    Ecrire(j);
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurTrace(const String& AMessage) {
  try {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // The message is written as it comes, without an Event member or any JSON added here.
    FJournal->Tracer(AMessage);
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurInitialisationLogin(const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle,
                                                   const String& ANomCanal, const String& ANomServiceLogin,
                                                   const String& AContexte) {
  try {
    // Tested before the texts are made, so a login costs no conversion or GUID formatting while
    // the journal is off.
    if (!EstActif()) return;
    TMembresJson j("Initialisationlogin");
    // A null gateway GUID gives an empty IntPasserelle, while IntSrc is written in full even when
    // null. Service and context come from outside and pass through Exterieur, which cuts them.
    j.Texte("Service", Exterieur(ANomServiceLogin))
        .Texte("Contexte", Exterieur(AContexte))
        .Texte("IdCanal", IdDeCanal(ANomCanal))
        .Texte("IntPasserelle", TexteGuid(AIdPasserelle, true))
        .Texte("IntSrc", TexteGuid(AIdInterlocuteur));
    EcrireMembres(j.Membres());
  } catch (...) {
  }
}

// Three outcomes: success writes the identity with its two numbers, a listed refusal writes only
// its reason, and any other result writes nothing.
void TTraceurEvenementsTcp::SurIdentification(const String&, const TGUID& AIdInterlocuteur, bool,
                                              uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                              const String& AStrIdentite, uint8_t AResultat) {
  try {
    if (!EstActif()) return;
    const R resultat = static_cast<R>(AResultat);
    if (resultat == R::RRL_LoginOk) {
      TMembresJson j("Identification");
      j.Texte("IntSrc", TexteGuid(AIdInterlocuteur))
          .Texte("Identite", Exterieur(AStrIdentite))
          .Nombre("GenreUtilisateur", AGenreUtilisateur)
          .Nombre("IdentUtilisateur", AIdentUtilisateur);
      EcrireMembres(j.Membres());
    } else if (RefusIdentificationJournalise(resultat)) {
      // The identity is left out of the failure line; the party's GUID is what links it to the
      // other lines of the same login.
      TMembresJson j("EchecIdentification");
      j.Texte("IntSrc", TexteGuid(AIdInterlocuteur)).Texte("Raison", U8s(LibelleResultatReponseLogin(resultat)));
      EcrireMembres(j.Membres());
    }
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurAuthentification(const String&, const TGUID& AIdInterlocuteur, bool,
                                                uint8_t AResultat) {
  try {
    if (!EstActif()) return;
    const R resultat = static_cast<R>(AResultat);
    if (resultat == R::RRL_LoginOk) {
      TMembresJson j("Authentification");
      j.Texte("IntSrc", TexteGuid(AIdInterlocuteur));
      EcrireMembres(j.Membres());
    } else if (RefusIdentificationJournalise(resultat)) {
      // Uses the identification list of refusals, not the login one, so an expired token is
      // journaled at this step.
      TMembresJson j("EchecAuthentification");
      j.Texte("IntSrc", TexteGuid(AIdInterlocuteur)).Texte("Raison", U8s(LibelleResultatReponseLogin(resultat)));
      EcrireMembres(j.Membres());
    }
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurLogin(const TGUID& AIdInterlocuteurLogin, const TGUID& AIdSession, uint8_t,
                                     uint8_t AStatutObtenu, uint8_t AResultat) {
  try {
    if (!EstActif()) return;
    const R resultat = static_cast<R>(AResultat);
    if (resultat == R::RRL_LoginOk) {
      TMembresJson j("Login");
      // The session id appears only as its fingerprint. The cancellation line uses the same
      // function, so both lines of one session can still be matched.
      j.Texte("IntSrc", TexteGuid(AIdInterlocuteurLogin))
          .Texte("IdSession", TexteEmpreinte(AIdSession))
          .Texte("Statut", U8s(StatutConnexionEnTexte(static_cast<TypeStatutConnexion>(AStatutObtenu))));
      EcrireMembres(j.Membres());
    } else if (RefusLoginJournalise(resultat)) {
      // The session id is not given for a refusal, and the reason is the label of the result code.
      TMembresJson j("EchecLogin");
      j.Texte("IntSrc", TexteGuid(AIdInterlocuteurLogin)).Texte("Raison", U8s(LibelleResultatReponseLogin(resultat)));
      EcrireMembres(j.Membres());
    }
  } catch (...) {
  }
}

// One event whose members are texts, in their order.
void TTraceurEvenementsTcp::TracerTextes(const char* AEvenement,
                                         std::initializer_list<std::pair<const char*, std::string>> AMembres) {
  try {
    if (!EstActif()) return;
    TMembresJson j(AEvenement);
    // Each text is escaped by the builder but not cut, so a caller passing text received from a
    // peer must shorten it first. The present callers pass only GUIDs and fingerprints.
    for (const auto& [nom, texte] : AMembres) j.Texte(nom, texte);
    EcrireMembres(j.Membres());
  } catch (...) {
  }
}

void TTraceurEvenementsTcp::SurAnnulationLogin(const TGUID& AIdSession) {
  TracerTextes("AnnulationLogin", {{"IdSession", TexteEmpreinte(AIdSession)}});
}

void TTraceurEvenementsTcp::SurAbsencePasserelle(const TGUID& AIdPasserelle) {
  TracerTextes("AbsencePasserelle", {{"IdPasserelle", TexteGuid(AIdPasserelle)}});
}

void TTraceurEvenementsTcp::SurSessionReloginAbsente(const TGUID& AIdInterlocuteurLogin, const TGUID& AJetonLogin) {
  // The token is written under the IdSession name, as a fingerprint, while the party's GUID is
  // given in clear.
  TracerTextes("SessionReloginAbsente",
               {{"IdInterlocuteurLogin", TexteGuid(AIdInterlocuteurLogin)},
                {"IdSession", TexteEmpreinte(AJetonLogin)}});
}

} // namespace Quorlin
