/*
 * Builds the listening and public URLs of a published server, converts the older publication
 * parameters, and gives the rules and lookups of the tables of data servers, secondary servers and
 * server users. The latter two tables refer to a data server by its number, a link declared in
 * DeclarerReferencements. A lookup fills the key fields of a blank record and hands it to an
 * index, so an unknown key gives 0 or an empty list. One data server may be marked as protected,
 * which blocks its deletion until the table is emptied.
 */
#include "userbase/TableUTI_ServeurDonnees.h"

#include "platform/http/UrlDecomposee.h"
#include "platform/reseau/Reseau.h"

#include <limits>

namespace Quorlin {

namespace {

constexpr uint16_t PortPublicationParDefaut = 80;

// A port text of an older base; 0 when it is not a port number.
uint16_t PortDepuisTexteV1(StringView ATexte) {
  int32_t v = 0;
  // The range is tested before the cast, which would otherwise wrap: "65535" gives 65535, while
  // "65536", "-1" and "abc" give 0.
  if (!TryStrToInt(Trim(ATexte), v) || v < 0 || v > std::numeric_limits<uint16_t>::max()) return 0;
  return static_cast<uint16_t>(v);
}

} // namespace

// --- publication -------------------------------------------------------------------------------

String TypeParametresPublication::GetUrlEcoute() const {
  String r = Chiffre ? u"https://" : u"http://";
  r += AdresseIPEcoute.empty() || AdresseIPEcoute == u"0.0.0.0" ? String(u"+") : AdresseIPEcoute;
  r += u":" + UIntToStr(PortTcpEcoute) + u"/";
  if (!Racine.empty()) r += Racine + u"/";
  return r;
}

String TypeParametresPublication::GetAdressePubliqueParDefaut() const {
  if (NomMachineLocal.empty()) return String();
  TypeUrlDecomposee url;
  url.Https = Chiffre;
  url.Protocole = Chiffre ? u"https" : u"http";
  // Lower case, as in SetAdressePublique, because that method compares its result with this one as
  // text.
  url.NomServeur = AnsiLowerCase(NomMachineLocal);
  url.PortTcp = PortTcpEcoute ? PortTcpEcoute : PortPublicationParDefaut;
  if (!Racine.empty()) url.ParamUrl = u"/" + Racine + u"/";
  return url.GetUrlComplete();
}

String TypeParametresPublication::GetAdressePublique() const {
  return AdressePublique.empty() ? GetAdressePubliqueParDefaut() : AdressePublique;
}

void TypeParametresPublication::SetAdressePublique(StringView AAdresse) {
  if (AAdresse.empty()) {
    AdressePublique.clear();
    return;
  }
  // Parsing comes before any assignment, so a text that raises leaves the stored address as it
  // was.
  TypeUrlDecomposee url = TypeUrlDecomposee::Create(Trim(AAdresse));
  url.NomServeur = AnsiLowerCase(url.NomServeur);
  // Adds the closing slash that the default address also has after a root: "/r" becomes "/r/".
  if (url.ParamUrl.empty() || url.ParamUrl.back() != u'/') url.ParamUrl += u"/";
  const String adresse = url.GetUrlComplete();
  // An address equal to the default is stored as empty, so it keeps following later changes of
  // machine name, port, root or encryption instead of freezing today's value.
  AdressePublique = adresse == GetAdressePubliqueParDefaut() ? String() : adresse;
}

void TypeParametresPublication::AffecterPosteHote(const std::vector<String>& AAdressesIPLocales,
                                                  const String& ANomPosteHote) {
  // Without a host name the addresses and name recorded earlier stay in place.
  if (ANomPosteHote.empty()) return;
  std::vector<String> adresses = AAdressesIPLocales;
  TypeAdresseSocket ecoute;
  String canonique;
  if (TexteVersAdresseIP(AdresseIPEcoute, ecoute) && EstAdresseBouclage(ecoute) &&
      AdresseSocketVersTexte(&ecoute, sizeof(ecoute), canonique))
    adresses.push_back(canonique);
  AdressesIPLocale = std::move(adresses);
  NomMachineLocal = ANomPosteHote;
}

// Copies field by field, turning the three port texts into numbers; an unusable text becomes port
// 0. A field added to both forms must be added here too, or it keeps its default.
TypeParametresPublication TypeParametresPublication::DepuisV1(const TypeParametresPublicationV1& AV1) {
  TypeParametresPublication r;
  r.AdresseIPEcoute = AV1.AdresseIPEcoute;
  r.PortTcpEcoute = PortDepuisTexteV1(AV1.PortTcpEcoute);
  r.AdresseIPEcouteAdmin = AV1.AdresseIPEcouteAdmin;
  r.PortTcpAdmin = PortDepuisTexteV1(AV1.PortTcpAdmin);
  r.Chiffre = AV1.Chiffre;
  r.Racine = AV1.Racine;
  r.AdressesIPLocale = AV1.AdressesIPLocale;
  r.NomMachineLocal = AV1.NomMachineLocal;
  r.AdressePublique = AV1.AdressePublique;
  r.PortTcpPublic = PortDepuisTexteV1(AV1.PortTcpPublic);
  r.DateDerniereUtilisation = AV1.DateDerniereUtilisation;
  return r;
}

// --- data servers ------------------------------------------------------------------------------

TXiServeurDonnees::TXiServeurDonnees(bool ACopierServeurProtege) : FCopierServeurProtege(ACopierServeurProtege) {
  // The hook receives the address of FNumeroServeurProtege, so it works on the member itself and
  // not on a value taken at construction.
  if (FCopierServeurProtege) AjouterHook(new DetailBaseUti::THookEtatTable<uint32_t>(this, &FNumeroServeurProtege));
}

bool TXiServeurDonnees::SuppressionAutorisee(uint32_t ANumero) {
  return TXiServeurDonnees_Base::SuppressionAutorisee(ANumero) &&
         (FNumeroServeurProtege == 0 || ANumero != FNumeroServeurProtege);
}

void TXiServeurDonnees::Vider() {
  TXiServeurDonnees_Base::Vider();
  ConcretiserTransaction();
  // The protected row went with the others, so a number kept here would block whichever row
  // received it later.
  FNumeroServeurProtege = 0;
}

void TXiServeurDonnees::InitialiserArticle(void* AContenu) {
  TXiServeurDonnees_Base::InitialiserArticle(AContenu);
  // Set after the base initialisation, which could otherwise overwrite it. New rows thus start at
  // true although the struct defaults to false.
  static_cast<TypeServeurDonnees*>(AContenu)->Synchronise = true;
}

TypeModeIndexation TXiServeurDonnees::DeclIndexNomPublie(const TypeServeurDonnees& AServeur) {
  // Leaving empty names out of the unique index lets several servers have no published name.
  return AServeur.NomPublie.empty() ? TypeModeIndexation::modeNonIndexe : TypeModeIndexation::modeUnique;
}

uint32_t TXiServeurDonnees::NumeroParGUID(const String& AGUID) const {
  TypeServeurDonnees cle;
  cle.GUID = AGUID;
  return FIndexGUID.ChercherNumero(cle);
}

uint32_t TXiServeurDonnees::NumeroParNomSysteme(const String& ANomSysteme) const {
  TypeServeurDonnees cle;
  cle.NomSysteme = ANomSysteme;
  return FIndexNomSysteme.ChercherNumero(cle);
}

uint32_t TXiServeurDonnees::NumeroParNomPublie(const String& ANomPublie) const {
  // Empty names are not indexed, so there is nothing to search for.
  if (ANomPublie.empty()) return 0;
  TypeServeurDonnees cle;
  cle.NomPublie = ANomPublie;
  return FIndexNomPublie.ChercherNumero(cle);
}

// --- secondary servers -------------------------------------------------------------------------

void TXiServeurSecondaire_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  // The field is named by text and must match the member of TypeServeurSecondaire.
  DeclarerReferencementsSimples(u"NumeroServeurDonnees", FTableServeursDonnees, false);
}

void TXiServeurSecondaire::InitialiserArticle(void* AContenu) {
  TXiServeurSecondaire_Base::InitialiserArticle(AContenu);
  static_cast<TypeServeurSecondaire*>(AContenu)->Synchronise = true;
}

uint32_t TXiServeurSecondaire::NumeroParGUID(const String& AGUID) const {
  TypeServeurSecondaire cle;
  cle.GUID = AGUID;
  return FIndexGUID.ChercherNumero(cle);
}

uint32_t TXiServeurSecondaire::NumeroParServeurGenreNom(uint32_t ANumeroServeurDonnees,
                                                        TypeGenreServeurSecondaire AGenre,
                                                        const String& ANomPublie) const {
  TypeServeurSecondaire cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  cle.Genre = AGenre;
  cle.NomPublie = ANomPublie;
  // All three fields of the unique index are given, so at most one row matches.
  return FIndexServeurGenreNom.ChercherNumero(cle);
}

std::vector<uint32_t> TXiServeurSecondaire::NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const {
  TypeServeurSecondaire cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  // The 1 compares just the first field of the index. The default Genre left in the key therefore
  // does not restrict the result.
  return FIndexServeurGenreNom.ChercherNumeros(cle, 1);
}

std::vector<uint32_t> TXiServeurSecondaire::NumerosParServeurEtGenre(uint32_t ANumeroServeurDonnees,
                                                                     TypeGenreServeurSecondaire AGenre) const {
  TypeServeurSecondaire cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  cle.Genre = AGenre;
  // Two fields are compared here, server and genre, whatever the published name.
  return FIndexServeurGenreNom.ChercherNumeros(cle, 2);
}

// --- users known by a data server --------------------------------------------------------------

void TXiUtilisateurServeurDonnees_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroServeurDonnees", FTableServeursDonnees, false);
}

uint32_t TXiUtilisateurServeurDonnees::NumeroParIdentifiant(const TGUID& AIdentifiant) const {
  TypeUtilisateurServeurDonnees cle;
  cle.Identifiant = AIdentifiant;
  return FIndexIdentifiant.ChercherNumero(cle);
}

std::vector<uint32_t> TXiUtilisateurServeurDonnees::NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const {
  TypeUtilisateurServeurDonnees cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  // This index is not unique, since one data server can know many users.
  return FIndexServeur.ChercherNumeros(cle);
}

} // namespace Quorlin
