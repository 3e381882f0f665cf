/*
 * Answers SOAP requests that list, describe, create, configure, mark as stopped and delete data
 * servers and the secondary servers attached to them, all kept in the user base. Description()
 * builds one static table of types and operations; an operation's execution creates an instance,
 * converts the positional arguments, calls a method and turns the result back into a TValeurSoap.
 * Servers are designated by GUID on the wire and by number inside, where 0 means that no server
 * was found. Most changes of a setting pass through ModifierServeurDonnees or
 * ModifierServeurSecondaire, which check the server's state before they reach the service.
 * AffecterClassVar has to run before the first call, since instances take their access to the user
 * base from the reference it stores.
 */
#include "http/soap/SWInfosServeurs.h"

#include "application/MessageSimple.h"
#include "database/tables/IndexComparaison.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Format.h"
#include "serialisation/Erreur.h"
#include "sessions/rights/Droits.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <memory>
#include <type_traits>

namespace Quorlin {

namespace {

// Written by AffecterClassVar, cleared by LibererClassVar and read by the constructor. While it is
// null, a new instance can still be built, but its first call to Base() throws.
TRef<IGestionBaseUtilisateurs> CVSWInfosServeursGestionBase;

// Every operation is the server administrators'.
const TPolitiqueAccesSoap SWInfosServeursAcces = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

// Each call runs on a new instance, which takes the class-level references.
template <class F> TExecutionSoap SWInfosServeursAppel(F AFonction) {
  // AFonction is captured by value because the returned execution is stored in the static service
  // description and outlives this template call.
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    // The unique_ptr destroys the instance on a normal return and also when the operation throws.
    std::unique_ptr<TSWInfosServeurs> instance(Nouveau<TSWInfosServeurs>());
    return AFonction(*instance, AParametres);
  };
}

// The interface a method pointer belongs to.
template <class M> struct SWInfosServeursClasse;
// Matches non-const methods that return void. The primary template has no definition, so passing
// reglage a setter of another shape stops the build instead of picking a wrong service.
template <class I, class... A> struct SWInfosServeursClasse<void (I::*)(A...)> {
  using Type = I;
};
template <class M> using SWInfosServeursClasseDe = typename SWInfosServeursClasse<M>::Type;

// Being noreturn, it ends the caller's path: code after a refusal can rely on a nonzero number
// without an else branch.
[[noreturn]] void SWInfosServeursRefuser(const String& AMessage) { throw EResultat(CreerErreur(AMessage).Get()); }

// Makes one child per text, in the same order. An empty vector gives a value without children,
// which is how an empty list is answered.
TValeurSoap SWInfosServeursListe(const std::vector<String>& ATextes) {
  TValeurSoap liste;
  for (const String& t : ATextes) liste.Fils.emplace_back(t);
  return liste;
}

// The inverse of SWInfosServeursListe: it takes the text of each child in order and checks neither
// its content nor duplicates.
std::vector<String> SWInfosServeursTextes(const TValeurSoap& AListe) {
  std::vector<String> textes;
  for (const TValeurSoap& item : AListe.Fils) textes.push_back(item.Texte);
  return textes;
}

// The position of the name in NomsValeurs becomes the enumerator, so the names must follow the
// enumerators from 0 without gaps. The comparison is exact, and a different case counts as
// unknown.
TypeSWGenreServeurSecondaire SWInfosServeursGenre(const TValeurSoap& AValeur) {
  const std::vector<String>& noms = InfoType<TypeSWGenreServeurSecondaire>().NomsValeurs;
  for (size_t i = 0; i < noms.size(); ++i)
    if (noms[i] == AValeur.Texte) return static_cast<TypeSWGenreServeurSecondaire>(i);
  // An unknown name is an error here, so it does not reach GenreServeurSecondaireDepuisSW, whose
  // default would turn it into an HTTP server.
  throw EConvertError(Format(Res(RS_ValeurEnumeration_SS), {AValeur.Texte, String(u"TypeSWGenreServeurSecondaire")}));
}

// The reverse lookup of SWInfosServeursGenre. The index is not checked, so AGenre must be a
// declared enumerator.
TValeurSoap SWInfosServeursValeurGenre(TypeSWGenreServeurSecondaire AGenre) {
  return TValeurSoap(InfoType<TypeSWGenreServeurSecondaire>().NomsValeurs[static_cast<size_t>(AGenre)]);
}

} // namespace

// Sorts server numbers by system name by borrowing an index already hooked to the table, instead
// of reading and comparing the records here.
std::vector<uint32_t> ServeursDonneesParNomSysteme(TXiServeurDonnees* ATable, const std::vector<uint32_t>& ANumeros) {
  for (THookXi* hook : ATable->Hooks()) {
    auto* index = dynamic_cast<TIndexComparaison_*>(hook);
    // The size is tested before front(), which must not be called on an empty list. An index on
    // NomSysteme plus another field is passed over as well.
    if (index && index->ChampsIndex().size() == 1 && index->ChampsIndex().front()->FNomChamp == u"NomSysteme")
      return index->TrierNumeros(ANumeros, false);
  }
  // Without such an index the numbers come back in the order received; callers get the same
  // servers, merely unsorted.
  return ANumeros;
}

// GS_ServeurHTTP has no case of its own and is handled by the default. No wire kind leads to
// GSS_Relais.
TypeGenreServeurSecondaire GenreServeurSecondaireDepuisSW(TypeSWGenreServeurSecondaire AGenre) {
  switch (AGenre) {
    case TypeSWGenreServeurSecondaire::GS_ServiceWeb: return TypeGenreServeurSecondaire::GSS_ServeurServiceWeb;
    case TypeSWGenreServeurSecondaire::GS_ClientEchangeData: return TypeGenreServeurSecondaire::GSS_ClientEchangeData;
    default: return TypeGenreServeurSecondaire::GSS_ServeurHttp;
  }
}

// Not an exact inverse of GenreServeurSecondaireDepuisSW: GSS_Relais goes out as GS_ServiceWeb,
// and that value converts back to GSS_ServeurServiceWeb. A kind read from an answer therefore does
// not always identify the stored kind.
TypeSWGenreServeurSecondaire GenreSWDepuisServeurSecondaire(TypeGenreServeurSecondaire AGenre) {
  switch (AGenre) {
    case TypeGenreServeurSecondaire::GSS_ServeurHttp: return TypeSWGenreServeurSecondaire::GS_ServeurHTTP;
    case TypeGenreServeurSecondaire::GSS_ClientEchangeData: return TypeSWGenreServeurSecondaire::GS_ClientEchangeData;
    // The relay has no kind of its own on the wire.
    default: return TypeSWGenreServeurSecondaire::GS_ServiceWeb;
  }
}

// Gives the root stored when a secondary server is created. Kinds other than the HTTP and web
// service servers start with an empty root.
String RacineParDefautServeurSecondaire(TypeGenreServeurSecondaire AGenre) {
  switch (AGenre) {
    case TypeGenreServeurSecondaire::GSS_ServeurHttp: return u"vn";
    case TypeGenreServeurSecondaire::GSS_ServeurServiceWeb: return u"vnsw";
    default: return String();
  }
}

// Builds a name that is free for this data server and kind. The name is not reserved: another
// creation can take it before the caller uses it, which CreerServeurSecondaire handles in its
// catch block.
String NomPublieParDefautServeurSecondaire(TBaseXiUTI* ABase, uint32_t ANumeroServeurDonnees,
                                           TypeGenreServeurSecondaire AGenre) {
  String base;
  if (AGenre != TypeGenreServeurSecondaire::GSS_Relais) {
    TypeServeurDonnees donnees;
    // Number 0 stands for an unknown data server, so no record is looked up and donnees keeps its
    // initial values. The name is then built from those, and the refusal is left to the creation
    // itself.
    if (ANumeroServeurDonnees) ABase->ServeurDonnees()->TryGetArticle(ANumeroServeurDonnees, donnees);
    const char16_t* suffixe = AGenre == TypeGenreServeurSecondaire::GSS_ServeurHttp         ? u"NET"
                              : AGenre == TypeGenreServeurSecondaire::GSS_ServeurServiceWeb ? u"SW"
                                                                                            : u"DATA";
    base = donnees.NomPublie + u" - " + suffixe;
  }
  // For a relay, base is still empty here, so the empty name is the first candidate.
  String nom = base;
  TXiServeurSecondaire* secondaires = ABase->ServeurSecondaire();
  // The bare name is tried first, then numbered ones. For a data server published as "Compta" and
  // an HTTP server, the candidates are "Compta - NET", "Compta - NET (1)", "Compta - NET (2)". The
  // suffix is added to base, not to the previous candidate, so numbers do not pile up.
  for (int32_t compteur = 1; secondaires->NumeroParServeurGenreNom(ANumeroServeurDonnees, AGenre, nom) != 0;
       ++compteur)
    nom = Format(u"%s (%d)", {base, compteur});
  return nom;
}

// ---------------------------------------------------------------------------

TSWInfosServeurs::TSWInfosServeurs() : FGestionBaseUtilisateurs(CVSWInfosServeursGestionBase) {}

// Must run before operations are served, because the constructor reads the reference once and does
// not look it up again.
void TSWInfosServeurs::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWInfosServeursGestionBase = ADependances->Get<IGestionBaseUtilisateurs>(true);
}

// Instances created after this start with a null reference, and their operations end in the
// exception thrown by Base().
void TSWInfosServeurs::LibererClassVar() { CVSWInfosServeursGestionBase = nullptr; }

// The single way to the user base for the methods below. A missing manager and a manager without
// an open base give the same exception, so callers can use the result without testing it.
TBaseXiUTI* TSWInfosServeurs::Base() {
  TBaseXiUTI* base = FGestionBaseUtilisateurs ? FGestionBaseUtilisateurs->BaseXiUTI() : nullptr;
  if (!base) throw Exception(Res(RS_BaseUtilisateursIndisponible));
  return base;
}

// The values carry no field names, so their order must stay that of the TParametresPublication
// type declared in Description(). Inserting a field in one place alone would shift the following
// values under the wrong names.
TValeurSoap TSWInfosServeurs::ValeurParametresPublication(const TypeParametresPublication& P) {
  // The date of last use stays at the type's default until the server was used.
  return TValeurSoap::Objet({TValeurSoap(P.AdresseIPEcoute), ValeurSoap(P.PortTcpEcoute),
                             TValeurSoap(P.AdresseIPEcouteAdmin), ValeurSoap(P.PortTcpAdmin), ValeurSoap(P.Chiffre),
                             TValeurSoap(P.Racine), SWInfosServeursListe(P.AdressesIPLocale),
                             TValeurSoap(P.NomMachineLocal), TValeurSoap(P.AdressePublique),
                             ValeurSoap(P.PortTcpPublic),
                             ValeurDateHeureSoap(P.DateDerniereUtilisation > 0 ? P.DateDerniereUtilisation : 0)});
}

// Turns a GUID into a number, provided the state allows a change. With AArreteExige true,
// ES_Arrete is the one state accepted; with false, ES_EnService is the one state refused. A server
// in some other state can therefore have its port changed but not its local machine name.
uint32_t TSWInfosServeurs::ServeurDonneesModifiable(const String& AGUID, bool AArreteExige) {
  TXiServeurDonnees* table = Base()->ServeurDonnees();
  const uint32_t numero = table->NumeroParGUID(AGUID);
  // This must precede Get(), which would otherwise be asked for record 0.
  if (!numero) SWInfosServeursRefuser(Res(RS_AucunServeurPourGUID));
  const TypeEtatServeur etat = table->Get(numero).Etat;
  if (AArreteExige && etat != TypeEtatServeur::ES_Arrete) SWInfosServeursRefuser(Res(RS_ServeurDoitEtreArrete));
  if (!AArreteExige && etat == TypeEtatServeur::ES_EnService) SWInfosServeursRefuser(Res(RS_ServeurActif));
  return numero;
}

// Applies the rule of ServeurDonneesModifiable to the secondary server's own state. The state of
// the data server it belongs to is not consulted.
uint32_t TSWInfosServeurs::ServeurSecondaireModifiable(const String& AGUID, bool AArreteExige) {
  TXiServeurSecondaire* table = Base()->ServeurSecondaire();
  const uint32_t numero = table->NumeroParGUID(AGUID);
  if (!numero) SWInfosServeursRefuser(Res(RS_AucunServeurPourGUID));
  const TypeEtatServeur etat = table->Get(numero).Etat;
  if (AArreteExige && etat != TypeEtatServeur::ES_Arrete) SWInfosServeursRefuser(Res(RS_ServeurDoitEtreArrete));
  if (!AArreteExige && etat == TypeEtatServeur::ES_EnService) SWInfosServeursRefuser(Res(RS_ServeurActif));
  return numero;
}

// --- data servers ----------------------------------------------------------

std::vector<String> TSWInfosServeurs::GetListeServeurDonnees() {
  // The GUIDs come in the order of GetNumeros(); unlike GetListeInfosServeursDonnees, this list is
  // not sorted by system name.
  TXiServeurDonnees* table = Base()->ServeurDonnees();
  std::vector<String> guids;
  for (uint32_t n : table->GetNumeros()) guids.push_back(table->Get(n).GUID);
  return guids;
}

std::vector<String> TSWInfosServeurs::GetListeServeurDonneesDeLAdministrateur(uint32_t AIdentAdministrateur) {
  TBaseXiUTI* base = Base();
  std::vector<String> guids;
  const uint32_t utilisateur = base->Utilisateur()->NumeroParIdent(AIdentAdministrateur);
  // An unknown administrator gets an empty list, not an error, so the caller cannot tell that case
  // from a user who administers no server.
  if (!utilisateur) return guids;
  TXiServeurDonnees* table = base->ServeurDonnees();
  for (uint32_t n : table->GetNumeros())
    if (base->AffectationUtilisateur()->EstAdministrateurServeur(utilisateur, n)) guids.push_back(table->Get(n).GUID);
  return guids;
}

// ANumero must designate an existing record. AGUID is sent back as given, not reread from the
// record. The five values follow the field order of TInfosServeurDonnees in Description().
TValeurSoap TSWInfosServeurs::InfosServeurDonnees(uint32_t ANumero, const String& AGUID) {
  const TypeServeurDonnees s = Base()->ServeurDonnees()->Get(ANumero);
  return TValeurSoap::Objet({TValeurSoap(AGUID), TValeurSoap(s.NomSysteme), TValeurSoap(s.NomPublie),
                             TValeurSoap(s.FichierBase), ValeurParametresPublication(s.ParametresPublication)});
}

TValeurSoap TSWInfosServeurs::GetListeInfosServeursDonnees() {
  TXiServeurDonnees* table = Base()->ServeurDonnees();
  TValeurSoap liste;
  for (uint32_t n : ServeursDonneesParNomSysteme(table, table->GetNumeros()))
    liste.Fils.push_back(InfosServeurDonnees(n, table->Get(n).GUID));
  return liste;
}

TValeurSoap TSWInfosServeurs::GetListeInfosServeursDonneesDeLAdministrateur(uint32_t AIdentAdministrateur) {
  TBaseXiUTI* base = Base();
  TValeurSoap liste;
  const uint32_t utilisateur = base->Utilisateur()->NumeroParIdent(AIdentAdministrateur);
  if (!utilisateur) return liste;
  TXiServeurDonnees* table = base->ServeurDonnees();
  // Starts from the servers assigned to the user and then sorts them, whereas
  // GetListeServeurDonneesDeLAdministrateur goes through the whole table and tests each server.
  for (uint32_t n :
       ServeursDonneesParNomSysteme(table, base->AffectationUtilisateur()->ServeursAdministres(utilisateur)))
    liste.Fils.push_back(InfosServeurDonnees(n, table->Get(n).GUID));
  return liste;
}

TValeurSoap TSWInfosServeurs::GetInfosServeurDonnees(const String& AGUID) {
  const uint32_t numero = Base()->ServeurDonnees()->NumeroParGUID(AGUID);
  // An unknown GUID is answered with an object of the usual five fields, not with an error. The
  // caller recognises it by the empty GUID.
  if (!numero)
    return TValeurSoap::Objet({TValeurSoap(), TValeurSoap(), TValeurSoap(), TValeurSoap(), TValeurSoap::Vide()});
  return InfosServeurDonnees(numero, AGUID);
}

TValeurSoap TSWInfosServeurs::GetParametresPublicationServeurDonnees(const String& AGUID) {
  TXiServeurDonnees* table = Base()->ServeurDonnees();
  const uint32_t numero = table->NumeroParGUID(AGUID);
  // An unknown GUID yields default parameters, built by the same conversion, so the answer keeps
  // its full set of fields and looks like that of a server not yet configured.
  return ValeurParametresPublication(numero ? table->Get(numero).ParametresPublication : TypeParametresPublication{});
}

// numero starts at 0 and is filled in by the service; if it is still 0 afterwards the answer is
// false. Exceptions from the service pass through to the caller, unlike those
// CreerServeurSecondaire recognises as duplicates.
bool TSWInfosServeurs::CreerServeurDonnees(const String& AGUID) {
  uint32_t numero = 0;
  Base()->GetServiceServeurDonnees()->CreerAvecGUID(AGUID, numero);
  return numero != 0;
}

// The check comes first: if it refuses, AChangement does not run and nothing is written.
// AChangement runs before this method returns, so it may capture the caller's locals by reference.
void TSWInfosServeurs::ModifierServeurDonnees(
    const String& AGUID, bool AArreteExige, const std::function<void(IServiceServeurDonnees&, uint32_t)>& AChangement) {
  const uint32_t numero = ServeurDonneesModifiable(AGUID, AArreteExige);
  AChangement(*Base()->GetServiceServeurDonnees(), numero);
}

// The counterpart for secondary servers, with their own table and service. It is separate because
// the two service interfaces are distinct types.
void TSWInfosServeurs::ModifierServeurSecondaire(
    const String& AGUID, bool AArreteExige,
    const std::function<void(IServiceServeurSecondaire&, uint32_t)>& AChangement) {
  const uint32_t numero = ServeurSecondaireModifiable(AGUID, AArreteExige);
  AChangement(*Base()->GetServiceServeurSecondaire(), numero);
}

void TSWInfosServeurs::SetNomPublieServeurDonnees(const String& AGUID, const String& ANomPublie) {
  // ModifierServeurDonnees looks the GUID up again, but testing it here fixes which error wins: an
  // unknown GUID sent with an empty name is reported as an unknown server, not as a missing name.
  if (!Base()->ServeurDonnees()->NumeroParGUID(AGUID)) SWInfosServeursRefuser(Res(RS_AucunServeurPourGUID));
  if (ANomPublie.empty()) SWInfosServeursRefuser(Res(RS_NomPublicationObligatoire));
  ModifierServeurDonnees(AGUID, false,
                         [&](IServiceServeurDonnees& AService, uint32_t N) {
                           AService.ModifierNomPublie(N, ANomPublie);
                         });
}

// Records the stop through the state service, not through ModifierServeurDonnees, because that
// check would refuse a server still marked ES_EnService. The stop is reported under the
// controller's connection identifier.
void TSWInfosServeurs::MarquerServeurDonneesArrete(const String& AGUID) {
  TBaseXiUTI* base = Base();
  const uint32_t numero = base->ServeurDonnees()->NumeroParGUID(AGUID);
  if (!numero) SWInfosServeursRefuser(Res(RS_AucunServeurPourGUID));
  Supports<IServiceEtatServeurDonnees>(base->GetService(IServiceEtatServeurDonnees::IID))
      ->ServeurDonneesArrete(numero, IdentConnexionControleur);
}

void TSWInfosServeurs::SupprimerServeurDonnees(const String& AGUID) {
  TBaseXiUTI* base = Base();
  // An unknown GUID gives number 0, which the service refuses.
  base->GetServiceServeurDonnees()->Supprimer(base->ServeurDonnees()->NumeroParGUID(AGUID));
}

// The argument is ignored. The operation is still listed in Description(), so a call to it
// converts its argument and then ends with this message.
void TSWInfosServeurs::CorrigerEtatsServeursSelonRealite(bool) { throw Exception(Res(RS_Obsolete)); }

// --- secondary servers -----------------------------------------------------

std::vector<String> TSWInfosServeurs::GetListeServeursSecondaires(const String& AGUIDServeurDonnees,
                                                                  TypeSWGenreServeurSecondaire AGenre) {
  TBaseXiUTI* base = Base();
  std::vector<String> guids;
  const uint32_t donnees = base->ServeurDonnees()->NumeroParGUID(AGUIDServeurDonnees);
  // An unknown data server gives an empty list, the same answer as for a data server without
  // secondary servers of that kind.
  if (!donnees) return guids;
  TXiServeurSecondaire* table = base->ServeurSecondaire();
  // The wire kind is converted before the search, so GS_ServiceWeb selects GSS_ServeurServiceWeb
  // and leaves relays out, although InfosServeurSecondaire also labels a relay GS_ServiceWeb.
  for (uint32_t n : table->NumerosParServeurEtGenre(donnees, GenreServeurSecondaireDepuisSW(AGenre)))
    guids.push_back(table->Get(n).GUID);
  return guids;
}

TValeurSoap TSWInfosServeurs::InfosServeurSecondaire(uint32_t ANumero, const String& AGUID) {
  TBaseXiUTI* base = Base();
  const TypeServeurSecondaire s = base->ServeurSecondaire()->Get(ANumero);
  TypeServeurDonnees donnees;
  // Reads the owner to send its GUID in place of the internal number. The result is not tested, so
  // a failed lookup does not turn the description into an error here.
  base->ServeurDonnees()->TryGetArticle(s.NumeroServeurDonnees, donnees);
  return TValeurSoap::Objet({TValeurSoap(AGUID), TValeurSoap(s.NomPublie),
                             SWInfosServeursValeurGenre(GenreSWDepuisServeurSecondaire(s.Genre)),
                             TValeurSoap(donnees.GUID), ValeurParametresPublication(s.ParametresPublication)});
}

TValeurSoap TSWInfosServeurs::GetInfosServeurSecondaire(const String& AGUID) {
  const uint32_t numero = Base()->ServeurSecondaire()->NumeroParGUID(AGUID);
  // The kind cannot be left empty like the texts, because an empty text is not a name of the
  // enumeration. GS_ServeurHTTP is a filler here, so the caller must look at the empty GUID first.
  if (!numero)
    return TValeurSoap::Objet({TValeurSoap(), TValeurSoap(),
                               SWInfosServeursValeurGenre(TypeSWGenreServeurSecondaire::GS_ServeurHTTP), TValeurSoap(),
                               TValeurSoap::Vide()});
  return InfosServeurSecondaire(numero, AGUID);
}

TValeurSoap TSWInfosServeurs::GetListeInfosServeursSecondaires() {
  // The order of the secondary servers' index: data server, kind, name.
  TBaseXiUTI* base = Base();
  TXiServeurSecondaire* table = base->ServeurSecondaire();
  TValeurSoap liste;
  // The walk starts from the data servers, so a secondary server appears when its data server is
  // in the table.
  for (uint32_t donnees : base->ServeurDonnees()->GetNumeros())
    for (uint32_t n : table->NumerosParServeurDonnees(donnees))
      liste.Fils.push_back(InfosServeurSecondaire(n, table->Get(n).GUID));
  return liste;
}

TValeurSoap TSWInfosServeurs::GetParametresPublicationServeurSecondaire(const String& AGUID) {
  TXiServeurSecondaire* table = Base()->ServeurSecondaire();
  const uint32_t numero = table->NumeroParGUID(AGUID);
  return ValeurParametresPublication(numero ? table->Get(numero).ParametresPublication : TypeParametresPublication{});
}

// Builds the URL from the stored publication settings. An unknown GUID gives an empty text, not an
// error.
String TSWInfosServeurs::GetPrefixeURLServeurSecondaire(const String& AGUID) {
  TXiServeurSecondaire* table = Base()->ServeurSecondaire();
  const uint32_t numero = table->NumeroParGUID(AGUID);
  return numero ? table->Get(numero).ParametresPublication.GetUrlEcoute() : String();
}

// Computes the default public address from the settings; it does not return the AdressePublique
// field, which GetParametresPublicationServeurSecondaire gives.
String TSWInfosServeurs::GetURLPubliqueParDefautServeurSecondaire(const String& AGUID) {
  TXiServeurSecondaire* table = Base()->ServeurSecondaire();
  const uint32_t numero = table->NumeroParGUID(AGUID);
  return numero ? table->Get(numero).ParametresPublication.GetAdressePubliqueParDefaut() : String();
}

// Name and root are chosen here, since the client sends only the two GUIDs and the kind; they can
// be changed later through the setting operations. An unknown data server becomes number 0 and is
// passed on to the service.
bool TSWInfosServeurs::CreerServeurSecondaire(const String& AGUIDServeurDonnees, const String& AGUIDServeurSecondaire,
                                              TypeSWGenreServeurSecondaire AGenre) {
  TBaseXiUTI* base = Base();
  const uint32_t donnees = base->ServeurDonnees()->NumeroParGUID(AGUIDServeurDonnees);
  const TypeGenreServeurSecondaire genre = GenreServeurSecondaireDepuisSW(AGenre);
  const String nom = NomPublieParDefautServeurSecondaire(base, donnees, genre);
  uint32_t numero = 0;
  try {
    base->GetServiceServeurSecondaire()->CreerAvecGUID(donnees, AGUIDServeurSecondaire, genre, nom,
                                                       RacineParDefautServeurSecondaire(genre), numero);
  } catch (const Exception&) {
    // Only a server already there is answered false; a refused right, an
    // unknown data server or a broken base is the caller's to see.
    TXiServeurSecondaire* secondaires = base->ServeurSecondaire();
    // Looks for the cause after the failure. The name was free when it was computed, so finding it
    // taken now means that it was stored in between. An empty GUID or a data server number of 0 is
    // not searched, so neither can make another failure look like a duplicate.
    const bool existe = (!AGUIDServeurSecondaire.empty() && secondaires->NumeroParGUID(AGUIDServeurSecondaire)) ||
                        (donnees && secondaires->NumeroParServeurGenreNom(donnees, genre, nom));
    // The bare throw passes on the original exception with its real type; throwing a copy of the
    // caught reference would reduce it to Exception.
    if (!existe) throw;
    AfficherMessageErreur(Res(RS_PublicationNomExistant), Res(RS_CreationImpossible));
    return false;
  }
  return numero != 0;
}

// As for data servers, the current state is not tested, since a server to be marked as stopped may
// still be recorded as active.
void TSWInfosServeurs::MarquerServeurSecondaireArrete(const String& AGUID) {
  TBaseXiUTI* base = Base();
  const uint32_t numero = base->ServeurSecondaire()->NumeroParGUID(AGUID);
  if (!numero) SWInfosServeursRefuser(Res(RS_AucunServeurPourGUID));
  Supports<IServiceEtatServeurSecondaire>(base->GetService(IServiceEtatServeurSecondaire::IID))
      ->ServeurSecondaireArrete(numero, IdentConnexionControleur);
}

void TSWInfosServeurs::SupprimerServeurSecondaire(const String& AGUID) {
  TBaseXiUTI* base = Base();
  // An unknown GUID is not filtered here: the number 0 goes to the service as it is.
  base->GetServiceServeurSecondaire()->Supprimer(base->ServeurSecondaire()->NumeroParGUID(AGUID));
}

// --- the description -------------------------------------------------------

const TServiceSoap& TSWInfosServeurs::Description() {
  using T = TSWInfosServeurs;
  // The helpers below use these pointers by reference while the table is being built. The
  // executions that remain in the table must not capture by reference, because these locals are
  // gone once Description() returns.
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  const TTypeSoap* mot = &TTypesSoap::Mot;
  const TTypeSoap* booleen = &TTypesSoap::Booleen;
  const TTypeSoap* cardinal = &TTypesSoap::Cardinal;
  // The composite types are static because the service keeps their addresses. They are initialised
  // once, on the first call, and a type must be declared before the types that refer to it.
  static const TTypeSoap guids = TTypeSoap::Tableau(u"TArrayOfGUID", chaine);
  static const TTypeSoap adresses = TTypeSoap::Tableau(u"TListeAdressesIP", chaine);
  // The field order is the contract with ValeurParametresPublication, which supplies eleven values
  // by position.
  static const TTypeSoap publication = TTypeSoap::Classe(
      u"TParametresPublication",
      {{u"AdresseIPEcoute", chaine}, {u"PortTcpEcoute", mot}, {u"AdresseIPEcouteAdmin", chaine},
       {u"PortTcpAdmin", mot}, {u"Chiffre", booleen}, {u"Racine", chaine}, {u"AdressesIPLocale", &adresses},
       {u"NomMachineLocal", chaine}, {u"AdressePublique", chaine}, {u"PortTcpPublic", mot},
       {u"DateDerniereUtilisation", &TTypesSoap::DateHeure}});
  // Matches the values of InfosServeurDonnees and the empty object of GetInfosServeurDonnees; the
  // three must change together.
  static const TTypeSoap infosDonnees = TTypeSoap::Classe(
      u"TInfosServeurDonnees", {{u"GUID", chaine}, {u"NomSysteme", chaine}, {u"NomPublie", chaine},
                                {u"FichierBase", chaine}, {u"ParametresPublication", &publication}});
  static const TTypeSoap listeDonnees = TTypeSoap::Tableau(u"TArrayOfInfosServeurDonnees", &infosDonnees);
  // The names come from the list that SWInfosServeursGenre searches, so the published values and
  // the accepted ones stay the same.
  static const TTypeSoap genre = TTypeSoap::Enumeration(u"TypeSWGenreServeurSecondaire",
                                                        InfoType<TypeSWGenreServeurSecondaire>().NomsValeurs);
  // The field order must follow InfosServeurSecondaire and the filler object of
  // GetInfosServeurSecondaire.
  static const TTypeSoap infosSecondaire = TTypeSoap::Classe(
      u"TInfosServeurSecondaire", {{u"GUID", chaine}, {u"NomPublie", chaine}, {u"Genre", &genre},
                                   {u"GUIDServeurDonnees", chaine}, {u"ParametresPublication", &publication}});
  static const TTypeSoap listeSecondaires =
      TTypeSoap::Tableau(u"TArrayOfInfosServeursSecondaires", &infosSecondaire);

  // Adapts an action without a result to the execution signature, which must return a value. The
  // operations using it declare nullptr as their result type.
  auto rien = [](auto AAction) {
    return SWInfosServeursAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  // The change of one setting of a server designated by its GUID, through
  // its service: AMethode with the value read by ALire.
  auto reglage = [&](StringView AOperation, StringView AParametre, const TTypeSoap* AType, bool AArreteExige,
                     auto AMethode, auto ALire) {
    return TOperationSoap{
        String(AOperation), {{u"AGUID", chaine}, {String(AParametre), AType}}, nullptr, {}, SWInfosServeursAcces,
        rien([=](T& S, const auto& P) {
          // ALire runs inside the change, after the GUID and state checks, so a malformed port
          // sent for an unknown server is reported as an unknown server. Capturing by reference is
          // enough because the change is applied before the call returns.
          auto changement = [&](auto& AService, uint32_t N) { (AService.*AMethode)(N, ALire(P[1])); };
          // The service is deduced from the setter's type, and the branch not taken is not
          // compiled, since AMethode would not fit the other interface. A method pointer's type
          // names the class that declares the method, so a setter inherited from a base interface
          // would not select the data server branch.
          if constexpr (std::is_same_v<SWInfosServeursClasseDe<decltype(AMethode)>, IServiceServeurDonnees>)
            S.ModifierServeurDonnees(P[0].Texte, AArreteExige, changement);
          else
            S.ModifierServeurSecondaire(P[0].Texte, AArreteExige, changement);
        })};
  };
  // These readers produce the type the setter expects. Texts go through unchanged, so an empty
  // name or address is for the service to judge.
  auto lireTexte = [](const TValeurSoap& V) { return V.Texte; };
  auto lireMot = [](const TValeurSoap& V) { return MotSoap(V); };
  auto lireBooleen = [](const TValeurSoap& V) { return BooleenSoap(V); };
  auto lireListe = [](const TValeurSoap& V) { return SWInfosServeursTextes(V); };
  using D = IServiceServeurDonnees;
  using Sec = IServiceServeurSecondaire;
  // For actions that need nothing but the GUID. They do their own lookup, without the state check
  // that reglage applies.
  auto parGuid = [&](StringView AOperation, void (T::*AAction)(const String&)) {
    return TOperationSoap{String(AOperation), {{u"AGUID", chaine}}, nullptr, {}, SWInfosServeursAcces,
                          rien([AAction](T& S, const auto& P) { (S.*AAction)(P[0].Texte); })};
  };
  // For reads that already return a TValeurSoap. AResultat must describe the same fields as the
  // value ALecture builds, as nothing here compares them.
  auto lecture = [&](StringView AOperation, const TTypeSoap* AResultat, TValeurSoap (T::*ALecture)(const String&)) {
    return TOperationSoap{String(AOperation), {{u"AGUID", chaine}}, AResultat, {}, SWInfosServeursAcces,
                          SWInfosServeursAppel([ALecture](T& S, const auto& P) { return (S.*ALecture)(P[0].Texte); })};
  };
  // Like lecture, but for methods returning a String, which is wrapped as a text value.
  auto url = [&](StringView AOperation, String (T::*ALecture)(const String&)) {
    return TOperationSoap{
        String(AOperation), {{u"AGUID", chaine}}, chaine, {}, SWInfosServeursAcces,
        SWInfosServeursAppel([ALecture](T& S, const auto& P) { return TValeurSoap((S.*ALecture)(P[0].Texte)); })};
  };

  // Arguments are read by position, so a change in a parameter list must be repeated in the P[...]
  // indexes. Only the two local machine name settings demand a stopped server.
  // SetNomPublieServeurDonnees is written out instead of using reglage because its method also
  // refuses an empty name.
  static const TServiceSoap service{
      u"InfosServeurs",
      u"InfosServeurs",
      {&guids, &adresses, &publication, &infosDonnees, &listeDonnees, &listeSecondaires, &genre, &infosSecondaire},
      {{u"GetListeServeurDonnees", {}, &guids, {}, SWInfosServeursAcces,
        SWInfosServeursAppel([](T& S, const auto&) { return SWInfosServeursListe(S.GetListeServeurDonnees()); })},
       {u"GetListeServeurDonneesDeLAdministrateur", {{u"AIdentAdministrateur", cardinal}}, &guids, {},
        SWInfosServeursAcces, SWInfosServeursAppel([](T& S, const auto& P) {
          return SWInfosServeursListe(S.GetListeServeurDonneesDeLAdministrateur(CardinalSoap(P[0])));
        })},
       {u"GetListeInfosServeursDonnees", {}, &listeDonnees, {}, SWInfosServeursAcces,
        SWInfosServeursAppel([](T& S, const auto&) { return S.GetListeInfosServeursDonnees(); })},
       {u"GetListeInfosServeursDonneesDeLAdministrateur", {{u"AIdentAdministrateur", cardinal}}, &listeDonnees, {},
        SWInfosServeursAcces, SWInfosServeursAppel([](T& S, const auto& P) {
          return S.GetListeInfosServeursDonneesDeLAdministrateur(CardinalSoap(P[0]));
        })},
       lecture(u"GetInfosServeurDonnees", &infosDonnees, &T::GetInfosServeurDonnees),
       lecture(u"GetParametresPublicationServeurDonnees", &publication, &T::GetParametresPublicationServeurDonnees),
       {u"CreerServeurDonnees", {{u"AGUID", chaine}}, booleen, {}, SWInfosServeursAcces,
        SWInfosServeursAppel([](T& S, const auto& P) { return ValeurSoap(S.CreerServeurDonnees(P[0].Texte)); })},
       reglage(u"SetNomSystemeServeurDonnees", u"ANomSysteme", chaine, false, &D::ModifierNomSysteme, lireTexte),
       {u"SetNomPublieServeurDonnees", {{u"AGUID", chaine}, {u"ANomPublie", chaine}}, nullptr, {}, SWInfosServeursAcces,
        rien([](T& S, const auto& P) { S.SetNomPublieServeurDonnees(P[0].Texte, P[1].Texte); })},
       reglage(u"SetAdresseIPEcouteServeurDonnees", u"AAdresseIPEcoute", chaine, false,
               &D::ModifierAdresseIpEcoute, lireTexte),
       reglage(u"SetPortTcpEcouteServeurDonnees", u"APortTcpEcoute", mot, false, &D::ModifierPortTcpEcoute, lireMot),
       reglage(u"SetAdresseIPEcouteAdminServeurDonnees", u"AdresseIPEcouteAdmin", chaine, false,
               &D::ModifierAdresseIpEcouteAdmin, lireTexte),
       reglage(u"SetPortTcpAdminServeurDonnees", u"APortTcpAdmin", mot, false, &D::ModifierPortTcpEcouteAdmin, lireMot),
       reglage(u"SetAdressesIPLocaleServeurDonnees", u"AAdressesIPLocale", &adresses, false,
               &D::ModifierAdressesIpLocales, lireListe),
       reglage(u"SetNomMachineLocalServeurDonnees", u"ANomMachineLocal", chaine, true,
               &D::ModifierNomMachineLocale, lireTexte),
       reglage(u"SetAdressePubliqueServeurDonnees", u"AAdressePublique", chaine, false,
               &D::ModifierAdressePublique, lireTexte),
       reglage(u"SetPortTcpPublicServeurDonnees", u"APortTcpPublic", mot, false, &D::ModifierPortTcpPublic, lireMot),
       parGuid(u"MarquerServeurDonneesArrete", &T::MarquerServeurDonneesArrete),
       parGuid(u"SupprimerServeurDonnees", &T::SupprimerServeurDonnees),
       {u"CorrigerEtatsServeursSelonRealite", {{u"AAvecCorrection", booleen}}, nullptr, {}, SWInfosServeursAcces,
        rien([](T& S, const auto& P) { S.CorrigerEtatsServeursSelonRealite(BooleenSoap(P[0])); })},

       {u"GetListeServeursSecondaires", {{u"AGUIDServeurDonnees", chaine}, {u"AGenre", &genre}}, &guids, {},
        SWInfosServeursAcces, SWInfosServeursAppel([](T& S, const auto& P) {
          // The kind is converted before the method runs, so an unknown kind name is an error even
          // when the data server does not exist.
          return SWInfosServeursListe(S.GetListeServeursSecondaires(P[0].Texte, SWInfosServeursGenre(P[1])));
        })},
       lecture(u"GetInfosServeurSecondaire", &infosSecondaire, &T::GetInfosServeurSecondaire),
       {u"GetListeInfosServeursSecondaires", {}, &listeSecondaires, {}, SWInfosServeursAcces,
        SWInfosServeursAppel([](T& S, const auto&) { return S.GetListeInfosServeursSecondaires(); })},
       lecture(u"GetParametresPublicationServeurSecondaire", &publication,
               &T::GetParametresPublicationServeurSecondaire),
       url(u"GetPrefixeURLServeurSecondaire", &T::GetPrefixeURLServeurSecondaire),
       url(u"GetURLPubliqueParDefautServeurSecondaire", &T::GetURLPubliqueParDefautServeurSecondaire),
       {u"CreerServeurSecondaire",
        {{u"AGUIDServeurDonnees", chaine}, {u"AGUIDServeurSecondaire", chaine}, {u"AGenre", &genre}},
        booleen,
        {},
        SWInfosServeursAcces,
        SWInfosServeursAppel([](T& S, const auto& P) {
          // The conversion of the kind lies outside the try block of CreerServeurSecondaire, so an
          // unknown kind raises an error and is not answered with false.
          return ValeurSoap(S.CreerServeurSecondaire(P[0].Texte, P[1].Texte, SWInfosServeursGenre(P[2])));
        })},
       reglage(u"SetNomPublieServeurSecondaire", u"ANomPublie", chaine, false, &Sec::ModifierNomPublie, lireTexte),
       reglage(u"SetAdresseIPEcouteServeurSecondaire", u"AAdresseIPEcoute", chaine, false,
               &Sec::ModifierAdresseIpEcouteDonnees, lireTexte),
       reglage(u"SetPortTcpEcouteServeurSecondaire", u"APortTcpEcoute", mot, false,
               &Sec::ModifierPortTcpEcouteDonnees, lireMot),
       reglage(u"SetAdresseIPEcouteAdminServeurSecondaire", u"AdresseIPEcouteAdmin", chaine, false,
               &Sec::ModifierAdresseIpEcouteAdminDonnees, lireTexte),
       reglage(u"SetPortTcpAdminServeurSecondaire", u"APortTcpAdmin", mot, false,
               &Sec::ModifierPortTcpEcouteAdminDonnees, lireMot),
       reglage(u"SetChiffreServeurSecondaire", u"AChiffre", booleen, false, &Sec::ModifierChiffre, lireBooleen),
       reglage(u"SetRacineServeurSecondaire", u"ARacine", chaine, false, &Sec::ModifierRacine, lireTexte),
       reglage(u"SetAdressesIPLocaleServeurSecondaire", u"AAdressesIPLocale", &adresses, false,
               &Sec::ModifierAdressesIpLocalesDonnees, lireListe),
       reglage(u"SetNomMachineLocalServeurSecondaire", u"ANomMachineLocal", chaine, true,
               &Sec::ModifierNomMachineLocaleDonnees, lireTexte),
       reglage(u"SetAdressePubliqueServeurSecondaire", u"AAdressePublique", chaine, false,
               &Sec::ModifierUrlPubliqueDonnees, lireTexte),
       reglage(u"SetPortTcpPublicServeurSecondaire", u"APortTcpPublic", mot, false,
               &Sec::ModifierPortTcpPublicDonnees, lireMot),
       parGuid(u"MarquerServeurSecondaireArrete", &T::MarquerServeurSecondaireArrete),
       parGuid(u"SupprimerServeurSecondaire", &T::SupprimerServeurSecondaire)}};
  return service;
}

} // namespace Quorlin
