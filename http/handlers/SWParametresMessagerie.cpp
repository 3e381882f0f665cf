/*
 * Answers the SOAP calls that read, replace and test the outgoing mail settings, and those that
 * fetch the outcome of an asynchronous sending. Description builds the table of operations once,
 * pairing a name and its types with an access policy and an executor. An executor creates a fresh
 * handler object for the call, and its constructor copies two class-wide references, so
 * AffecterClassVar has to run before calls are served. SOAP objects are read and written by
 * position, so the helpers and the declared types must share one field order. Several operations
 * are merely refused, ignored or answered with a constant.
 */
#include "http/handlers/SWParametresMessagerie.h"

#include "foundation/CustomTraceur.h"
#include "foundation/DictionnaireExtensions.h"
#include "mail/settings/ParametresMail.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/EnvoiCourriersHtml.h"
#include "mail/smtp/EnvoiCourriersHtmlAsync.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"

#include <memory>

namespace Quorlin {

namespace {

// Shared by the handler objects: filled by AffecterClassVar, emptied by LibererClassVar, and
// copied into a member when an object is created.
TRef<IStockageParametresInternet> CVMessagerieStockage;
TRef<IGestionnaireEnvoiCourriersHtmlAsync> CVMessagerieEnvoiAsync;

// The policy of the operations that read, test or fetch a result; those that change settings use
// the stricter one built in Description.
const TPolitiqueAccesSoap SWMessagerieGestionServeur = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

// Turns a function taking the handler and the parameters into an executor. A new handler is
// created for each call, so no state passes from one call to the next, and the unique_ptr destroys
// it even when AFonction throws. AFonction is captured by copy because the executor outlives the
// call that builds it.
template <class F> TExecutionSoap SWMessagerieAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWParametresMessagerie> instance(Nouveau<TSWParametresMessagerie>());
    return AFonction(*instance, AParametres);
  };
}

// Marked noreturn so that a lambda declared to return a TValeurSoap can consist of this call
// alone, without a return statement.
[[noreturn]] void SWMessagerieNonSupportee() { throw Exception(Res(RS_ActionNonSupportee)); }

// Reads the settings by position, not by field name: f[0] is the server name and f[14] the
// time-out. The count is checked first, so the fixed indexes below stay in range; a null value or
// one with 14 or 16 fields is refused as a whole. Adding a field means changing the count here,
// the structure, SWMessagerieEcrire and the type declared in Description together.
TypeParametresMessagerieSoap SWMessagerieLire(const TValeurSoap& AValeur) {
  if (AValeur.Nul || AValeur.Fils.size() != 15) throw EConvertError(Res(RS_ParametresMessagerieAbsents));
  const std::vector<TValeurSoap>& f = AValeur.Fils;
  TypeParametresMessagerieSoap p;
  p.NomServeur = f[0].Texte;
  p.PortTcpServeur = MotSoap(f[1]);
  p.NomExpediteur = f[2].Texte;
  p.AdresseExpediteur = f[3].Texte;
  p.AdresseReponse = f[4].Texte;
  p.ConserverUneCopie = BooleenSoap(f[5]);
  p.AdresseDesCopies = f[6].Texte;
  p.TousEnCopieCachee = BooleenSoap(f[7]);
  p.AvecAuthentification = BooleenSoap(f[8]);
  p.Identifiant = f[9].Texte;
  p.MotDePasse = f[10].Texte;
  p.TLSImplicite = BooleenSoap(f[11]);
  p.SansChiffrement = BooleenSoap(f[12]);
  p.AccepterAnciennesVersionsTLS = BooleenSoap(f[13]);
  p.TimeOut = CardinalSoap(f[14]);
  return p;
}

// The inverse of SWMessagerieLire: the value built here has the same 15 positions. The password
// keeps its place, the eleventh, even though the read leaves it empty; dropping it would shift the
// four fields after it.
TValeurSoap SWMessagerieEcrire(const TypeParametresMessagerieSoap& p) {
  return TValeurSoap::Objet({TValeurSoap(p.NomServeur), ValeurSoap(p.PortTcpServeur), TValeurSoap(p.NomExpediteur),
                             TValeurSoap(p.AdresseExpediteur), TValeurSoap(p.AdresseReponse),
                             ValeurSoap(p.ConserverUneCopie), TValeurSoap(p.AdresseDesCopies),
                             ValeurSoap(p.TousEnCopieCachee), ValeurSoap(p.AvecAuthentification),
                             TValeurSoap(p.Identifiant), TValeurSoap(p.MotDePasse), ValeurSoap(p.TLSImplicite),
                             ValeurSoap(p.SansChiffrement), ValeurSoap(p.AccepterAnciennesVersionsTLS),
                             ValeurSoap(p.TimeOut)});
}

} // namespace

// The members are copies of the class-wide references, so a later AffecterClassVar or
// LibererClassVar changes what new handlers receive, not what this one holds.
TSWParametresMessagerie::TSWParametresMessagerie()
    : FStockageParametresInternet(CVMessagerieStockage), FGestionnaireEnvoiCourriersHtmlAsync(CVMessagerieEnvoiAsync) {}

// To be called before a handler is created, since the constructor reads these variables once. The
// asynchronous manager may be absent: RecupererResultatEnvoiEmail tests it before use.
void TSWParametresMessagerie::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVMessagerieStockage = ADependances->Get<IStockageParametresInternet>(false);
  CVMessagerieEnvoiAsync = ADependances->Get<IGestionnaireEnvoiCourriersHtmlAsync>(true);
}

// Drops the class-wide references only; a handler already created keeps its own until it is
// destroyed.
void TSWParametresMessagerie::LibererClassVar() {
  CVMessagerieStockage = nullptr;
  CVMessagerieEnvoiAsync = nullptr;
}

// Checks everything first, then builds a complete set of settings and stores it with one call, so
// a refused value leaves the stored settings as they were. The sender's address is checked even
// when empty, unlike the reply and copies addresses.
void TSWParametresMessagerie::SetParametresMessagerie(const TypeParametresMessagerieSoap& AParametres) {
  // Nothing is kept otherwise than given: what could not be is refused.
  if (!EstAdresseEMailValide(AParametres.AdresseExpediteur))
    throw Exception(Format(Res(RS_AdresseExpediteurInvalide_S), {AParametres.AdresseExpediteur}));
  // An empty reply address means that none is given and is accepted; the same goes for the copies
  // address below.
  if (!AParametres.AdresseReponse.empty() && !EstAdresseEMailValide(AParametres.AdresseReponse))
    throw Exception(Format(Res(RS_AdresseReponseInvalide_S), {AParametres.AdresseReponse}));
  if (!AParametres.AdresseDesCopies.empty() && !EstAdresseEMailValide(AParametres.AdresseDesCopies))
    throw Exception(Format(Res(RS_AdresseCopiesInvalide_S), {AParametres.AdresseDesCopies}));
  // The name is written beside the address, so the characters that would delimit one or the other
  // are refused; the message names them itself and needs no Format.
  if (!TypeNomEtAdresseEMail::NomSansCaractereIndesirable(AParametres.NomExpediteur))
    throw Exception(Res(RS_NomExpediteurInvalide));
  // Starts from new settings, not from the stored ones: apart from the password, what is not
  // assigned below keeps the value its type gives it, not the value stored before.
  TypeParametresSmtp parametres;
  TypeConfigSmtp& config = parametres.ConfigSmtp;
  config.NomServeur = AParametres.NomServeur;
  config.PortTcpServeur = AParametres.PortTcpServeur;
  config.AvecAuthentification = AParametres.AvecAuthentification;
  config.Identifiant = TypeLoginOffusque::Create(AParametres.Identifiant);
  if (AParametres.MotDePasse.empty()) {
    // The password never travels back to the console: an empty one keeps
    // the stored one.
    TypeConfigSmtp actuelle;
    // Read into a separate variable because config already holds the new server, port and login,
    // which reading into it directly would overwrite. Only the password is taken over, already in
    // its stored form, so it does not go through Create again.
    FStockageParametresInternet->GetConfigSmtp(actuelle);
    config.MotDePasse = actuelle.MotDePasse;
  } else {
    config.MotDePasse = TypeMotDePasseOffusque::Create(AParametres.MotDePasse);
  }
  config.TLSImplicite = AParametres.TLSImplicite;
  config.SansChiffrement = AParametres.SansChiffrement;
  config.AccepterAnciennesVersionsTLS = AParametres.AccepterAnciennesVersionsTLS;
  config.TimeOut = AParametres.TimeOut;
  // Has to follow the assignments above, so that it works on the values received, and to precede
  // the storing, so that its result is what is kept.
  config.CompleterValeursParDefaut();

  TypeInfoExpediteurSmtp expediteur;
  // Name and address travel separately over SOAP but are stored as one value; the read takes them
  // apart again.
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(AParametres.NomExpediteur, AParametres.AdresseExpediteur);
  expediteur.AdresseReponse = AParametres.AdresseReponse;
  expediteur.ConserverUneCopie = AParametres.ConserverUneCopie;
  expediteur.AdresseDesCopies = AParametres.AdresseDesCopies;
  expediteur.TousEnCopieCachee = AParametres.TousEnCopieCachee;
  // The list is replaced by this single sender, whatever the stored settings held before.
  parametres.ComptesExpediteur.InfoExpediteurs = {expediteur};
  // The account in use is designated by its address, so it has to be the very address given to the
  // entry above.
  parametres.ComptesExpediteur.CompteUtilise = AParametres.AdresseExpediteur;
  FStockageParametresInternet->SetParametresSmtp(parametres);
}

// Reassembles into one flat structure what the storage keeps in two parts, the server's
// configuration and the sender. MotDePasse is deliberately not assigned and goes out as the empty
// string of a new structure; copying it here would send it to the client.
TypeParametresMessagerieSoap TSWParametresMessagerie::GetParametresMessagerie() {
  TypeParametresSmtp parametres;
  FStockageParametresInternet->GetParametresSmtp(parametres);
  const TypeInfoExpediteurSmtp expediteur = parametres.GetInfoExpediteur();
  const TypeConfigSmtp& config = parametres.ConfigSmtp;
  TypeParametresMessagerieSoap p;
  p.NomServeur = config.NomServeur;
  p.PortTcpServeur = config.PortTcpServeur;
  p.NomExpediteur = expediteur.NomEtAdresse.Nom;
  p.AdresseExpediteur = expediteur.NomEtAdresse.Adresse;
  p.AdresseReponse = expediteur.AdresseReponse;
  p.ConserverUneCopie = expediteur.ConserverUneCopie;
  p.AdresseDesCopies = expediteur.AdresseDesCopies;
  p.TousEnCopieCachee = expediteur.TousEnCopieCachee;
  p.AvecAuthentification = config.AvecAuthentification;
  p.Identifiant = EnClair(config.Identifiant);
  p.TLSImplicite = config.TLSImplicite;
  p.SansChiffrement = config.SansChiffrement;
  p.AccepterAnciennesVersionsTLS = config.AccepterAnciennesVersionsTLS;
  // Keeps the low 32 bits, the width of the SOAP field. Values from 0 to 4294967295 pass
  // unchanged, while 4294967297 would come out as 1.
  p.TimeOut = static_cast<uint32_t>(static_cast<uint64_t>(config.TimeOut) & 0xFFFFFFFFu);
  return p;
}

// Runs the stored settings, not settings given by the caller, through the real sending code and
// returns three things: the success, the trace of the exchange and the error messages gathered. An
// Exception raised by the attempt is turned into a negative answer instead of reaching the SOAP
// caller.
bool TSWParametresMessagerie::Tester(String& ATrace, String& AErreur) {
  ATrace.clear();
  AErreur.clear();
  TypeParametresEmail parametres;
  FStockageParametresInternet->GetParametresEmail(parametres);
  // Leaves before anything is attempted, with both texts empty as cleared above.
  if (parametres.ParametresIncomplets()) return false;
  TCustomTraceur traceur(String{});
  TEnvoiCourriersHtml envoi(u"TSWParametresMessagerie", u"TSWParametresMessagerie", false);
  TRef<IResultat> resultat;
  // Starts false so that an exception from EnvoyerTout, which skips the assignment below, counts
  // as a failure.
  bool succes = false;
  // Adds a message on its own line, unless it is empty or its text already appears somewhere in
  // AErreur. With "A" then "B" the result is "A", a line break, "B"; a second "A" changes nothing.
  // The search is for a substring, so a message contained in a longer earlier one is left out too.
  auto ajouterErreur = [&AErreur](const String& AMessage) {
    if (!AMessage.empty() && AErreur.find(AMessage) == String::npos) AErreur += (AErreur.empty() ? u"" : u"\r\n") + AMessage;
  };
  try {
    resultat = envoi.EnvoyerTout(parametres, true, &traceur, false, nullptr);
    // A test sends no mail, so no mail fails: a connection refused (TLS,
    // login, the sender) shows only as an error under the result.
    succes = !resultat || !resultat->EstErreur();
    // The main message is added first, so it heads the text, ahead of the more detailed ones
    // below.
    if (resultat && resultat->EstErreur()) ajouterErreur(resultat->GetMessage());
    // One result in error is enough to fail the test, even when the main result is not itself an
    // error. The loop goes on after the first, so that the different causes are all reported.
    if (resultat)
      for (const TRef<IResultat>& sous : resultat->TousLesResultats())
        if (sous->EstErreur()) {
          succes = false;
          ajouterErreur(sous->GetMessage());
        }
  } catch (const Exception& e) {
    // A failed test is an answer, not a fault: its reason goes with the trace.
    traceur.TracerChaine(e.Message());
    ajouterErreur(e.Message());
  }
  // Done after the try block, so the trace is returned for a failed attempt as well as for a
  // successful one. Without a stream in memory the cast gives null and ATrace stays empty.
  if (auto* flux = dynamic_cast<TBytesStream*>(traceur.Stream())) {
    const TBytes& octets = flux->Bytes();
    // Copied as raw bytes so that the mark can be removed before conversion to String. Searching
    // backwards from position 0 matches at the very start only, so the same three bytes further on
    // are kept.
    std::string texte(octets.begin(), octets.end());
    // The tracer opens its stream with the byte-order mark a file needs;
    // the text handed back is no file.
    if (texte.rfind("\xEF\xBB\xBF", 0) == 0) texte.erase(0, 3);
    ATrace = U(texte);
  }
  return succes;
}

// Asks the asynchronous manager for the outcome of a sending by its identifier. The three output
// parameters are meaningful only when the answer is true.
bool TSWParametresMessagerie::RecupererResultatEnvoiEmail(const String& AIdentifiant, String& ARapport,
                                                          bool& AAuMoinsUnEchec, String& ADetailsEchec) {
  // Stands before the try block: inside it, the missing manager would be caught and reported as a
  // sending that is simply unknown.
  if (!FGestionnaireEnvoiCourriersHtmlAsync) throw Exception(Res(RS_GestionnaireEnvoiAsyncAbsent));
  try {
    // The manager's own answer is passed on; an Exception it raises becomes false as well, so the
    // caller sees a single "nothing to read" case.
    return FGestionnaireEnvoiCourriersHtmlAsync->GetResultat(AIdentifiant, ARapport, AAuMoinsUnEchec, ADetailsEchec);
  } catch (const Exception&) {
    return false;  // never issued, already read or purged
  }
}

// Everything the service refers to is static, because the returned table is used after this
// function ends and holds the addresses of the types declared here.
const TServiceSoap& TSWParametresMessagerie::Description() {
  using T = TSWParametresMessagerie;
  // The field order is the one in which the Tester executor below builds its object.
  static const TTypeSoap resultatTest =
      TTypeSoap::Classe(u"TResultatTestMessagerie", {{u"Succes", &TTypesSoap::Booleen},
                                                     {u"Trace", &TTypesSoap::Chaine},
                                                     {u"Erreur", &TTypesSoap::Chaine}});
  // Same 15 fields, in the same order, as SWMessagerieLire and SWMessagerieEcrire; the Mot and
  // Cardinal types match the 16-bit port and the 32-bit time-out.
  static const TTypeSoap parametres = TTypeSoap::Classe(u"TParametresMessagerie",
                                                        {{u"NomServeur", &TTypesSoap::Chaine},
                                                         {u"PortTcpServeur", &TTypesSoap::Mot},
                                                         {u"NomExpediteur", &TTypesSoap::Chaine},
                                                         {u"AdresseExpediteur", &TTypesSoap::Chaine},
                                                         {u"AdresseReponse", &TTypesSoap::Chaine},
                                                         {u"ConserverUneCopie", &TTypesSoap::Booleen},
                                                         {u"AdresseDesCopies", &TTypesSoap::Chaine},
                                                         {u"TousEnCopieCachee", &TTypesSoap::Booleen},
                                                         {u"AvecAuthentification", &TTypesSoap::Booleen},
                                                         {u"Identifiant", &TTypesSoap::Chaine},
                                                         {u"MotDePasse", &TTypesSoap::Chaine},
                                                         {u"TLSImplicite", &TTypesSoap::Booleen},
                                                         {u"SansChiffrement", &TTypesSoap::Booleen},
                                                         {u"AccepterAnciennesVersionsTLS", &TTypesSoap::Booleen},
                                                         {u"TimeOut", &TTypesSoap::Cardinal}});
  static const TTypeSoap resultatEnvoi = TTypeSoap::Classe(u"TResultatEnvoiEmails",
                                                           {{u"Rapport", &TTypesSoap::Chaine},
                                                            {u"AuMoinsUnEchec", &TTypesSoap::Booleen},
                                                            {u"DetailsEchec", &TTypesSoap::Chaine}});
  const TPolitiqueAccesSoap& droit = SWMessagerieGestionServeur;
  // The settings are the super-administrators'; the others test them as
  // they are kept.
  static const TPolitiqueAccesSoap reglages =
      AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur);
  // Adapts an action without a result: the executor still has to return a value, so an empty one
  // is returned, and the operation declares nullptr as its result type.
  auto rien = [](auto AAction) {
    return SWMessagerieAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  // For operations with a fixed answer: the value is copied into the executor, and neither the
  // handler nor the parameters are looked at.
  auto constante = [](TValeurSoap AValeur) {
    return SWMessagerieAppel([AValeur](T&, const std::vector<TValeurSoap>&) { return AValeur; });
  };
  // The return type is written out because the body has no return statement; it would otherwise be
  // deduced as void.
  auto nonSupportee = SWMessagerieAppel([](T&, const std::vector<TValeurSoap>&) -> TValeurSoap {
    SWMessagerieNonSupportee();
  });
  // Accepts the call and changes nothing. The caller sees a success, where nonSupportee gives an
  // error.
  auto ignore = rien([](T&, const std::vector<TValeurSoap>&) {});
  // The operations that change a setting carry reglages, the others droit, including Tester, which
  // stores nothing. Executors read their parameters by position, so the indexes used on P must
  // follow the list declared in the same entry.
  static const TServiceSoap service{
      u"ParametresMessagerie",
      u"ParametresMessagerie",
      {&resultatTest, &parametres, &resultatEnvoi},
      {{u"SetParametresMessagerie", {{u"AParametres", &parametres}}, nullptr, {}, reglages,
        rien([](T& S, const auto& P) { S.SetParametresMessagerie(SWMessagerieLire(P[0])); })},
       {u"GetParametresMessagerie", {}, &parametres, {}, droit,
        SWMessagerieAppel([](T& S, const auto&) { return SWMessagerieEcrire(S.GetParametresMessagerie()); })},
       {u"SetEnvoiServeurPossible", {{u"APossible", &TTypesSoap::Booleen}}, nullptr, {}, reglages, nonSupportee},
       {u"GetEnvoiServeurPossible", {}, &TTypesSoap::Booleen, {}, droit, nonSupportee},
       {u"Tester", {}, &resultatTest, {}, droit, SWMessagerieAppel([](T& S, const auto&) {
          String trace, erreur;
          // A failed test still returns a full object, with Succes at false and the reasons in the
          // two texts.
          const bool succes = S.Tester(trace, erreur);
          return TValeurSoap::Objet({ValeurSoap(succes), TValeurSoap(trace), TValeurSoap(erreur)});
        })},
       {u"RecupererResultatEnvoiEmail", {{u"AIdentifiantEnvoiMail", &TTypesSoap::Chaine}}, &resultatEnvoi, {}, droit,
        SWMessagerieAppel([](T& S, const auto& P) {
          String rapport, details;
          bool echec = false;
          // A sending without an available outcome gives an empty value instead of an object, so
          // the client can tell it from a finished sending whose report is blank.
          if (!S.RecupererResultatEnvoiEmail(P[0].Texte, rapport, echec, details)) return TValeurSoap::Vide();
          return TValeurSoap::Objet({TValeurSoap(rapport), ValeurSoap(echec), TValeurSoap(details)});
        })},
       {u"SetStockageDedieApplicatif", {{u"AStockageDedieApplicatif", &TTypesSoap::Booleen}}, nullptr, {}, reglages,
        nonSupportee},
       {u"SetEnvoiParApi", {{u"AEnvoiParApi", &TTypesSoap::Booleen}}, nullptr, {}, reglages, ignore},
       {u"GetEnvoiParApi", {}, &TTypesSoap::Booleen, {}, droit, constante(ValeurSoap(false))},
       {u"SetNomExpediteur", {{u"ANomExpediteur", &TTypesSoap::Chaine}}, nullptr, {}, reglages, ignore},
       {u"GetNomExpediteur", {}, &TTypesSoap::Chaine, {}, droit, constante(TValeurSoap(String()))},
       {u"SetAdresseExpediteurParApi", {{u"AAdresseExpediteurParApi", &TTypesSoap::Chaine}}, nullptr, {}, reglages,
        ignore},
       {u"GetAdresseExpediteurParApi", {}, &TTypesSoap::Chaine, {}, droit, constante(TValeurSoap(String()))},
       {u"SetActivationNotificationsMail", {{u"AActivationNotificationsMail", &TTypesSoap::Booleen}}, nullptr, {},
        reglages, ignore},
       {u"GetActivationNotificationsMail", {}, &TTypesSoap::Booleen, {}, droit, constante(ValeurSoap(false))},
       {u"ConfigurerRecuperationStatutEnvoiEmails",
        {{u"ADecalageEnSecondes", &TTypesSoap::Entier}, {u"APeriodeTacheRecuperationEnMinutes", &TTypesSoap::Entier}},
        nullptr, {}, reglages, ignore},
       {u"RecupererStatutEnvoiEmails", {}, nullptr, {}, droit, ignore}}};
  return service;
}

} // namespace Quorlin
