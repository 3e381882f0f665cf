/*
 * Exposes over SOAP the protections of the TCP server: level, options, address blocks sorted by
 * kind, connected machines and saturation dates. The handler keeps no settings itself; it converts
 * between SOAP values and the blacklisting object, which it shares with the other handlers through
 * a class-wide reference set by AffecterClassVar before calls are served. Simple settings go
 * straight from the table in Description to that object, while lists and address blocks pass
 * through the handler's methods. A change to one block rereads the lists, edits a copy and hands
 * the full set back. The rank of a kind links its name, its enumeration value and its list.
 */
#include "http/handlers/SWParametresSecurite.h"

#include "communication/AdressesIp.h"
#include "foundation/DictionnaireExtensions.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/rights/Droits.h"

#include <charconv>
#include <memory>

namespace Quorlin {

namespace {

// Class-wide references, copied by the constructor into each new handler; changing them does not
// affect a handler that already exists.
TRef<IBlackListageServeurTCP> CVSecuriteBlackListage;
TRef<IAdminJournalEvenement> CVSecuriteJournal;

// Enough for the reading operations; the changing ones require the administration right instead.
const TPolitiqueAccesSoap SWSecuriteGestionServeur = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

// The position of a name is its value in TypeParametreSecuriteClientServeur and the index of its
// list of blocks: GSCS_AdresseInterdite, third here, is 2. Reordering the names or inserting one
// without changing the enumeration would attach blocks to the wrong kind.
const std::vector<String>& SWSecuriteNomsGenres() {
  static const std::vector<String> noms = {
      u"GSCS_AdresseControlee",  u"GSCS_AdressePrivilegiee",  u"GSCS_AdresseInterdite",
      u"GSCS_AdresseServeur",    u"GSCS_AdresseServeurHttp",  u"GSCS_AdresseRelais",
      u"GSCS_AdresseServiceWeb", u"GSCS_AdresseClient",       u"GSCS_AdresseClientEchangeData"};
  return noms;
}

// Wraps a function into an executor that creates its own handler for each call and destroys it on
// return or on an exception.
template <class F> TExecutionSoap SWSecuriteAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWParametresSecurite> instance(Nouveau<TSWParametresSecurite>());
    return AFonction(*instance, AParametres);
  };
}

// Writes a number as text without depending on the locale, so the decimal separator is always a
// point, with the fewest digits that read back to the same double: 45000.5 gives "45000.5". The
// longest such text takes 24 characters, so 32 are enough. to_chars adds no terminating zero,
// hence the end taken from r.ptr.
TValeurSoap SWSecuriteDouble(double AValeur) {
  char tampon[32];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, AValeur);
  return TValeurSoap(U(std::string(tampon, r.ptr)));
}

// The nine lists as the object holds them.
TypeBlocsIpBlacklistage SWSecuriteBlocs(IBlackListageServeurTCP* AObjet) {
  // The object gives its settings in a single call, so the other variables exist only to receive
  // what is not used here. The lists returned are the caller's to edit; nothing changes in the
  // object until they are handed back.
  int32_t niveau = 0;
  bool filtrage = false, interdiction = false, coherents = false;
  TypeParametreInterdictionApplication application;
  TypeBlocsIpBlacklistage blocs;
  AObjet->GetParametres(niveau, filtrage, interdiction, application, blocs, coherents);
  return blocs;
}

} // namespace

// Takes the references once; a handler created before AffecterClassVar would keep empty ones.
TSWParametresSecurite::TSWParametresSecurite()
    : FBlackListageServeurTCP(CVSecuriteBlackListage), FAdminJournalEvenement(CVSecuriteJournal) {}

// Has to precede the first call served, as the methods below use the blacklisting object directly.
void TSWParametresSecurite::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSecuriteBlackListage = ADependances->Get<IBlackListageServeurTCP>(false);
  CVSecuriteJournal = ADependances->Get<IAdminJournalEvenement>(false);
}

// Releases what AffecterClassVar took; handlers created afterwards would hold no service.
void TSWParametresSecurite::LibererClassVar() {
  CVSecuriteBlackListage = nullptr;
  CVSecuriteJournal = nullptr;
}

// Finds the name in the list and converts its position to the enumeration. Spaces around the value
// are ignored, but the rest must match exactly: " GSCS_AdresseInterdite " gives 2, while an empty
// or unknown name throws, so callers can use the result as an index.
TypeParametreSecuriteClientServeur TSWParametresSecurite::GenreDeValeur(const String& AValeur) {
  const std::vector<String>& noms = SWSecuriteNomsGenres();
  for (size_t i = 0; i < noms.size(); ++i)
    if (noms[i] == Trim(AValeur)) return static_cast<TypeParametreSecuriteClientServeur>(i);
  throw Exception(Res(RS_GenreParametreSecuriteInconnu));
}

// Lets through 4 bytes (IPv4), 16 bytes (IPv6) and an empty address; the length is checked before
// the conversion to text.
String TSWParametresSecurite::TexteAdresse(const TBytes& AAdresse) {
  if (!AAdresse.empty() && AAdresse.size() != 4 && AAdresse.size() != 16)
    throw Exception(Res(RS_AdresseIpInvalide));
  return AdresseIpVersChaine(AAdresse);
}

// Builds one object per machine known to the blacklisting object. An address of an invalid length
// makes TexteAdresse throw, which ends the whole call and not just that entry.
TValeurSoap TSWParametresSecurite::GetListePostesConnectes() {
  TValeurSoap liste;
  // Read from the same tick counter as the events, since only a difference between two ticks has a
  // meaning as a duration.
  const int64_t maintenant = TickCountMs();
  // For a last event at tick 50000 and a current tick of 80000, the difference is -30000 ms, so
  // the date is the present time less 30 seconds.
  for (const TypeIPPosteConnecte& p : FBlackListageServeurTCP->GetListePostesConnectes()) {
    // The tick of the last event carried to the wall clock, in UTC.
    const TDateTime date = UtcMsVersDateTime(MaintenantUtcMs() + (p.TickcountDernierEvenement - maintenant), true);
    // The order of the values is that of the fields of TIPPosteConnecte declared in Description.
    liste.Fils.push_back(TValeurSoap::Objet({TValeurSoap(TexteAdresse(p.IP)), TValeurSoap(p.IdentifiantMachine),
                                             ValeurSoap(p.EnBlackListe), ValeurSoap(p.NombreSuspension),
                                             ValeurSoap(p.PointBlackList), ValeurDateHeureSoap(date)}));
  }
  return liste;
}

// The dates go out as plain numbers, in line with the TDoubleDynTableau type, not as the SOAP
// date-time used for the connected machines.
TValeurSoap TSWParametresSecurite::GetDatesSaturation() {
  TValeurSoap liste;
  for (TDateTime d : FBlackListageServeurTCP->GetDatesSaturation()) liste.Fils.push_back(SWSecuriteDouble(d));
  return liste;
}

// Flattens the lists, one per kind, into a single list of (block, kind name) pairs, the form that
// SetBlocsIpBlackListage takes back.
TValeurSoap TSWParametresSecurite::GetParametres() {
  int32_t niveau = 0;
  bool filtrage = false, interdiction = false, coherents = false;
  TypeParametreInterdictionApplication application;
  TypeBlocsIpBlacklistage blocs;
  FBlackListageServeurTCP->GetParametres(niveau, filtrage, interdiction, application, blocs, coherents);
  TValeurSoap liste;
  // The index serves both the lists and the names, so a block found in list 2 is sent with the
  // name GSCS_AdresseInterdite. Kinds come out in rank order, and a kind without blocks adds
  // nothing.
  for (size_t genre = 0; genre < blocs.size(); ++genre)
    for (const TypeBlocIp& b : blocs[genre])
      liste.Fils.push_back(
          TValeurSoap::Objet({TValeurSoap(BlocIpVersChaine(b)), TValeurSoap(SWSecuriteNomsGenres()[genre])}));
  // The prohibition goes out as its bare number, which SetInterdictionApplication wraps again on
  // the way in. The coherents flag is received but not sent.
  return TValeurSoap::Objet({ValeurSoap(niveau), ValeurSoap(filtrage), ValeurSoap(interdiction),
                             ValeurSoap(application.FValeur), liste});
}

// Adds one block to the list of its kind. The object takes the lists as a set, so the current ones
// are read, one is changed and all are handed back.
void TSWParametresSecurite::AjouterBlocIpBlackListage(const String& ABlocIp, const String& AGenre) {
  // Converted before the lists are read, so an unknown kind throws without touching anything.
  const size_t genre = static_cast<size_t>(GenreDeValeur(AGenre));
  const TypeBlocIp bloc = ChaineVersBlocIp(ABlocIp);
  TypeBlocsIpBlacklistage blocs = SWSecuriteBlocs(FBlackListageServeurTCP.Get());
  // Merged with the existing list instead of appended, and only for this kind; the other lists go
  // back as they were read.
  blocs[genre] = FusionnerListesBlocsIp(blocs[genre], TypeBlocsIp{bloc});
  FBlackListageServeurTCP->SetBlocsIpBlackListage(blocs);
}

// Removes a block that is present as such. Nothing is cut out of a larger block, and a block that
// is not found is no error: the call ends without handing anything to the object.
void TSWParametresSecurite::SupprimerBlocIpBlackListage(const String& ABlocIp, const String& AGenre) {
  const size_t genre = static_cast<size_t>(GenreDeValeur(AGenre));
  const TypeBlocIp bloc = ChaineVersBlocIp(ABlocIp);
  TypeBlocsIpBlacklistage blocs = SWSecuriteBlocs(FBlackListageServeurTCP.Get());
  TypeBlocsIp& liste = blocs[genre];
  for (auto i = liste.begin(); i != liste.end(); ++i)
    if (i->Plage.Debut == bloc.Plage.Debut && i->NombreBits == bloc.NombreBits) {
      // Erasing invalidates the iterator, so the loop must not go on; the return below sees to
      // that after the lists are handed over.
      liste.erase(i);
      FBlackListageServeurTCP->SetBlocsIpBlackListage(blocs);
      return;
    }
}

// Replaces the lists instead of completing them: it starts from new ranges, not from what the
// object holds, so a block missing from AEntrees is not kept.
void TSWParametresSecurite::SetBlocsIpBlackListage(const std::vector<std::pair<String, String>>& AEntrees) {
  TypePlagesIpBlacklistage plages;
  for (const auto& [texte, genre] : AEntrees) {
    const size_t g = static_cast<size_t>(GenreDeValeur(genre));
    // Gathers the blocks as address ranges, kind by kind; what is finally handed over is rebuilt
    // from those ranges, not from the texts received.
    AjouterPlageIp(plages[g], ChaineVersBlocIp(texte).Plage);
  }
  FBlackListageServeurTCP->SetBlocsIpBlackListage(BlocsIpBlacklistageDePlages(plages));
}

// Frees the suspended addresses and records it in the event journal. An Exception from either step
// is rethrown with the same failure message, its own text inserted, so the client learns both the
// operation and the cause.
void TSWParametresSecurite::EffacerBlackList() {
  try {
    if (FBlackListageServeurTCP) FBlackListageServeurTCP->EffacerBlackList();
    // Comes after the clearing, so the event is not recorded when the clearing throws. If
    // recording it fails, the call reports a failure although the list has already been cleared.
    FAdminJournalEvenement->AjouterEvenement({u"HIST"}, 0, Res(SWParametresSecurite_RS_DeblocageIPSuspendues));
  } catch (const Exception& e) {
    throw Exception(Format(Res(SWParametresSecurite_RS_EchecDeblocageIPSuspendues_S), {e.Message()}));
  }
}

// Builds the types and the table on the first call and returns the same table afterwards. The
// types are static because the table and the composite types refer to them by address.
const TServiceSoap& TSWParametresSecurite::Description() {
  using T = TSWParametresSecurite;
  // Uses the same list of names as GenreDeValeur, so the values announced to clients are exactly
  // those it accepts.
  static const TTypeSoap genre = TTypeSoap::Enumeration(u"TypeGenreSecuriteClientServeur", SWSecuriteNomsGenres());
  static const TTypeSoap dates = TTypeSoap::Tableau(u"TDoubleDynTableau", &TTypesSoap::Double);
  // Text first, then kind: GetParametres writes the pairs in this order and the
  // SetBlocsIpBlackListage executor reads them so.
  static const TTypeSoap bloc =
      TTypeSoap::Classe(u"TBlocIpBlackListage", {{u"BlocIp", &TTypesSoap::Chaine}, {u"Genre", &genre}});
  // Declared between the block type it contains and the settings type that contains it, as each
  // takes the address of the one before.
  static const TTypeSoap blocs = TTypeSoap::Tableau(u"TBlocsIpBlackListage", &bloc);
  static const TTypeSoap parametres = TTypeSoap::Classe(u"TParametresSecurite",
                                                        {{u"NiveauSecurite", &TTypesSoap::Entier},
                                                         {u"FiltrageDesApplications", &TTypesSoap::Booleen},
                                                         {u"GererParInterdiction", &TTypesSoap::Booleen},
                                                         {u"InterdictionApplication", &TTypesSoap::Cardinal},
                                                         {u"BlocsIpBlackListage", &blocs}});
  // The six fields follow the order of the values written by GetListePostesConnectes.
  static const TTypeSoap poste = TTypeSoap::Classe(u"TIPPosteConnecte", {{u"IP", &TTypesSoap::Chaine},
                                                                          {u"IdentifiantMachine", &TTypesSoap::Chaine},
                                                                          {u"EnBlackListe", &TTypesSoap::Booleen},
                                                                          {u"NombreSuspension", &TTypesSoap::Cardinal},
                                                                          {u"PointBlackList", &TTypesSoap::Cardinal},
                                                                          {u"DateDernierEvenement", &TTypesSoap::DateHeure}});
  static const TTypeSoap postes = TTypeSoap::Tableau(u"TIPPosteConnecteDynArray", &poste);
  const TPolitiqueAccesSoap& droit = SWSecuriteGestionServeur;
  // Reading the protections is the servers' managers'; changing them, or
  // freeing the suspended addresses, is the super-administrators', as it is
  // over the console's link.
  static const TPolitiqueAccesSoap reglages =
      AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur);
  // For operations without a result: runs the action, then returns an empty value, matching the
  // nullptr given as their result type.
  auto sansResultat = [](auto AAction) {
    return SWSecuriteAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  // The reading operations carry droit; those that set, add, remove or clear carry reglages. A new
  // operation that changes something must take the second, since the policy given in its entry is
  // what sets the two groups apart.
  static const TServiceSoap service{
      u"ParametresSecurite",
      u"ParametresSecurite",
      {&genre, &dates, &parametres, &poste, &bloc, &postes, &blocs},
      {{u"GetModePasDeBlackListage", {}, &TTypesSoap::Booleen, {}, droit,
        SWSecuriteAppel([](T& S, const auto&) { return ValeurSoap(S.BlackListage()->GetModePasDeBlackListage()); })},
       {u"GetModeBlackListageMachine", {}, &TTypesSoap::Booleen, {}, droit,
        SWSecuriteAppel([](T& S, const auto&) { return ValeurSoap(S.BlackListage()->GetModeBlackListageMachine()); })},
       {u"GetListePostesConnectes", {}, &postes, {}, droit,
        SWSecuriteAppel([](T& S, const auto&) { return S.GetListePostesConnectes(); })},
       {u"GetDatesSaturation", {}, &dates, {}, droit,
        SWSecuriteAppel([](T& S, const auto&) { return S.GetDatesSaturation(); })},
       {u"GetNiveauSecurite", {}, &TTypesSoap::Entier, {}, droit,
        SWSecuriteAppel([](T& S, const auto&) { return ValeurSoap(S.BlackListage()->GetNiveauSecurite()); })},
       {u"GetParametres", {}, &parametres, {}, droit,
        SWSecuriteAppel([](T& S, const auto&) { return S.GetParametres(); })},
       {u"SetModePasDeBlackListage", {{u"AValeur", &TTypesSoap::Booleen}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) { S.BlackListage()->SetModePasDeBlackListage(BooleenSoap(P[0])); })},
       {u"SetModeBlackListageMachine", {{u"AValeur", &TTypesSoap::Booleen}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) { S.BlackListage()->SetModeBlackListageMachine(BooleenSoap(P[0])); })},
       {u"SetNiveauSecurite", {{u"ANiveauSecurite", &TTypesSoap::Entier}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) { S.BlackListage()->SetNiveauSecurite(EntierSoap(P[0])); })},
       {u"SetOptionsSecurite",
        {{u"AFiltrageDesApplications", &TTypesSoap::Booleen}, {u"AGererParInterdiction", &TTypesSoap::Booleen}},
        nullptr, {}, reglages, sansResultat([](T& S, const auto& P) {
          // The two options are set by one call, filtering first and prohibition second, as in the
          // declared parameters.
          S.BlackListage()->SetOptionsSecurite(BooleenSoap(P[0]), BooleenSoap(P[1]));
        })},
       {u"SetInterdictionApplication", {{u"AInterdictionApplication", &TTypesSoap::Cardinal}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) {
          S.BlackListage()->SetInterdictionApplication(TypeParametreInterdictionApplication{CardinalSoap(P[0])});
        })},
       {u"AjouterBlocIpBlackListage", {{u"ABlocIp", &TTypesSoap::Chaine}, {u"AGenre", &genre}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) { S.AjouterBlocIpBlackListage(P[0].Texte, P[1].Texte); })},
       {u"SupprimerBlocIpBlackListage", {{u"ABlocIp", &TTypesSoap::Chaine}, {u"AGenre", &genre}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) { S.SupprimerBlocIpBlackListage(P[0].Texte, P[1].Texte); })},
       {u"SetBlocsIpBlackListage", {{u"ABlocsIpBlackListage", &blocs}}, nullptr, {}, reglages,
        sansResultat([](T& S, const auto& P) {
          // Collected in full before the method is called, so a malformed entry refuses the whole
          // request and the existing lists stay in place.
          std::vector<std::pair<String, String>> entrees;
          for (const TValeurSoap& e : P[0].Fils) {
            // Checked before the two positions are read: an entry must be present and hold exactly
            // a block and a kind.
            if (e.Nul || e.Fils.size() != 2) throw EConvertError(Format(Res(RS_PasUnBlocIp_S), {String()}));
            entrees.emplace_back(e.Fils[0].Texte, e.Fils[1].Texte);
          }
          S.SetBlocsIpBlackListage(entrees);
        })},
       {u"EffacerBlackList", {}, nullptr, {}, reglages, sansResultat([](T& S, const auto&) { S.EffacerBlackList(); })}}};
  // The same object at each call, so callers may keep the reference.
  return service;
}

} // namespace Quorlin
