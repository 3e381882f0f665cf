/*
 * Describes an application: its product, kind, version, country and deployment environment, and
 * the texts shown for them. Free functions turn enumeration ordinals into codes, names and titles,
 * and AnneeDeNumero turns a product's version number into a year. The TInformationApplication
 * constructor uses them to fill its names once, then determines the environment from the command
 * line, the user's hive or an environment variable. The common variant takes its name from the
 * product code and can read its country from a file beside the program.
 */
#include "common/foundation/InformationApplication.h"

#include "common/foundation/ContexteExecution.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Format.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Quorlin {

// The two-placeholder texts differ by their space: RS_Administration_SS joins a name and its
// suffix, giving "Administration ORVIK.net", while RS_Administration_S_S separates two words. A
// translation has to keep both placeholders in that order.
QL_RESSOURCE(InformationApplication, RS_Monoposte, u"Monoposte")
QL_RESSOURCE(InformationApplication, RS_Client, u"Client")
QL_RESSOURCE(InformationApplication, RS_Serveur, u"Serveur")
QL_RESSOURCE(InformationApplication, RS_Relais, u"Relais")
QL_RESSOURCE(InformationApplication, RS_Controleur, u"Contrôleur")
QL_RESSOURCE(InformationApplication, RS_ServiceWeb, u"Service web")
QL_RESSOURCE(InformationApplication, RS_AdministrationServeur, u"Administration Serveur")
QL_RESSOURCE(InformationApplication, RS_AdministrationRelais, u"Administration Relais")
QL_RESSOURCE(InformationApplication, RS_Administration_SS, u"Administration %s%s")
QL_RESSOURCE(InformationApplication, RS_Administration_S_S, u"Administration %s %s")
QL_RESSOURCE(InformationApplication, RS_AdministrationControleur, u"Administration Contrôleur")
QL_RESSOURCE(InformationApplication, RS_Application, u"Application")
QL_RESSOURCE(InformationApplication, RS_Surveillant, u"Surveillant")

namespace {

// Indexed by the ordinal of TypePaysDistribution, as is KNoms below: a country inserted in the
// enumeration has to be inserted at the same place in both tables, or later countries take their
// neighbour's code.
constexpr const char16_t* KCodesPays[] = {u"FR", u"IT", u"BE", u"CH", u"NL",
                                          u"DE", u"GB", u"MA", u"CA", u"US"};

constexpr const char16_t* KCodesProduits[] = {
    u"", u"DASTRE", u"ORVIK", u"BELVANE", u"VARNELLE", u"BASEUTILISATEUR", u"CSTEST",
    u"PROTECTION", u"OUTIL", u"CONSOLEHEBVN", u"CONSOLEHEBBLV", u"BLVPRIM",
    u"CONSOLEHEBBLVPRIM", u"CONNECTEURSAVBASECLIENT", u"ANONYMISATEUR", u"INSTALLATEURQL",
    u"CONSOLEHEBORVIK", u"CONSOLEHEBVC"};

constexpr const char16_t* KCodesGenres[] = {
    u"MONOPOSTE", u"CLIENT", u"SERVEUR", u"RELAIS", u"POINTNET", u"RODURUZIVA",
    u"SERVICEWEB", u"ADMINSERVEUR", u"ADMINRELAIS", u"ADMINSERVEURHTTP", u"ADMINRODURUZIVA",
    u"ADMINSERVICEWEB", u"RUDARIVE", u"INDEFINI", u"SURVEILLANT", u"ADMINCLIENTECHANGEDATA",
    u"CLIENTECHANGEDATA"};

// The index is the value kept in FEnvironnement, and the text is what is saved and read back.
// Index 0, production, is also the default when no known name is found.
constexpr const char16_t* KEnvironnements[] = {u"production", u"staging", u"development"};
constexpr const char16_t* KCleEnvironnementDeploiement = u"\\Software\\Quorlin\\EnvironnementDeploiement";

const char16_t* TextePlateforme(TypePlateforme APlateforme) {
  return APlateforme == TypePlateforme::win32 ? u"32bit" : u"64bit";
}

// Text of a file: UTF-8 unless a byte-order mark says UTF-16.
bool LireTexteFichier(const String& AFichier, String& ATexte) {
  std::ifstream f(U8(AFichier), std::ios::binary);
  if (!f) return false;
  std::string o((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return false;
  auto octet = [&](size_t i) { return static_cast<uint8_t>(o[i]); };
  if (o.size() >= 2 && ((octet(0) == 0xFF && octet(1) == 0xFE) || (octet(0) == 0xFE && octet(1) == 0xFF))) {
    bool petitBout = octet(0) == 0xFF;
    ATexte.clear();
    // Starts after the mark and takes two bytes at a time; a lone last byte is dropped. In the
    // little-endian form the bytes 46 00 give 0x0046, and in the big-endian form 00 46 gives the
    // same unit.
    for (size_t i = 2; i + 1 < o.size(); i += 2)
      ATexte.push_back(petitBout ? char16_t(octet(i) | octet(i + 1) << 8)
                                 : char16_t(octet(i) << 8 | octet(i + 1)));
    return true;
  }
  if (o.size() >= 3 && octet(0) == 0xEF && octet(1) == 0xBB && octet(2) == 0xBF) o.erase(0, 3);
  ATexte = U(o);
  return true;
}

} // namespace

String CodePays(TypePaysDistribution APays) {
  auto i = static_cast<size_t>(APays);
  return i < std::size(KCodesPays) ? String(KCodesPays[i]) : String();
}

String NomPaysDistribution(TypePaysDistribution APays) {
  static constexpr const TChaineRessource* KNoms[] = {&RS_PaysFrance,  &RS_PaysItalie,    &RS_PaysBelgique,
                                                      &RS_PaysSuisse,  &RS_PaysPaysBas,   &RS_PaysAllemagne,
                                                      &RS_PaysAngleterre, &RS_PaysMaroc, &RS_PaysCanada,
                                                      &RS_PaysUSA};
  auto i = static_cast<size_t>(APays);
  return i < std::size(KNoms) ? Res(*KNoms[i]) : String();
}

String NomImageDrapeau(TypePaysDistribution APays) { return u"flag" + CodePays(APays); }

bool AfficherDrapeau(TypePaysDistribution APays) { return APays != TypePaysDistribution::FRANCE; }

String CodeProduit(TypeProduitQuorlin AProduit) {
  auto i = static_cast<size_t>(AProduit);
  return i < std::size(KCodesProduits) ? String(KCodesProduits[i]) : String();
}

String NomProduit(TypeProduitQuorlin AProduit) {
  switch (AProduit) {
    case TypeProduitQuorlin::PQL_VN: return u"Varnelle";
    case TypeProduitQuorlin::PQL_BELVANEPRIM: return u"BELVANE Primaire";
    default: return CodeProduit(AProduit);
  }
}

String CodeGenre(TypeGenreApplicationQuorlin AGenre) {
  auto i = static_cast<size_t>(AGenre);
  return i < std::size(KCodesGenres) ? String(KCodesGenres[i]) : String();
}

String TitreApplicationDe(StringView P, TypeGenreApplicationQuorlin AGenre) {
  using G = TypeGenreApplicationQuorlin;
  String p(P);
  switch (AGenre) {
    case G::GAQ_Monoposte: return p + u" " + Res(RS_Monoposte);
    case G::GAQ_Client: return Res(RS_Client) + u" " + p;
    case G::GAQ_ServeurDonnees: return Res(RS_Serveur) + u" " + p;
    case G::GAQ_Relais: return Res(RS_Relais) + u" " + p;
    case G::GAQ_ServeurHttp: return p + u".net";
    case G::GAQ_Roduruziva: return Res(RS_Controleur) + u" " + p;
    case G::GAQ_ServiceWeb: return Res(RS_ServiceWeb) + u" " + p;
    case G::GAQ_AdminServeurDonnees: return Res(RS_AdministrationServeur) + u" " + p;
    case G::GAQ_AdminRelais: return Res(RS_AdministrationRelais) + u" " + p;
    case G::GAQ_AdminServeurHttp: return Format(Res(RS_Administration_SS), {p, u".net"});
    case G::GAQ_AdminRoduruziva: return Res(RS_AdministrationControleur) + u" " + p;
    case G::GAQ_AdminServiceWeb: return Format(Res(RS_Administration_S_S), {Res(RS_ServiceWeb), p});
    case G::GAQ_Tarvisel:
    case G::GAQ_Indefini: return Res(RS_Application) + u" " + p;
    case G::GAQ_Surveillant: return Res(RS_Surveillant) + u" " + p;
    case G::GAQ_AdminClientEchangeData: return Format(Res(RS_Administration_SS), {p, u".data"});
    case G::GAQ_ClientEchangeData: return p + u".data";
  }
  return p;
}

// Each product has its own conversion, so the same number may mean different years: 12 is 2010 for
// BELVANE, 2006 for ORVIK and stays 12 for DASTRE. A number outside the product's ranges is
// returned unchanged, which lets a first number that is already a year, such as 2019, pass
// through.
int32_t AnneeDeNumero(uint32_t ANumero, TypeProduitQuorlin AProduit) {
  int64_t n = ANumero;
  int64_t r = n;
  switch (AProduit) {
    case TypeProduitQuorlin::PQL_DASTRE:
      // 20 and 21 share 2011, and 22 and 23 share 2012; from 24 on there is one number a year,
      // from 24 + 1989 = 2013 to 28 + 1989 = 2017.
      if (n == 20 || n == 21) r = 2011;
      else if (n == 22 || n == 23) r = 2012;
      else if (n >= 24 && n <= 28) r = n + 1989;
      break;
    case TypeProduitQuorlin::PQL_ORVIK:
      if (n >= 11 && n <= 16) r = n + 1994;
      else if (n == 20) r = 2011;
      else if (n == 22) r = 2012;
      else if (n >= 24 && n <= 28) r = n + 1989;
      break;
    case TypeProduitQuorlin::PQL_BELVANE:
      if (n < 13) r = n + 1998;
      else if (n == 21) r = 2011;
      else if (n == 23) r = 2012;
      else if (n >= 24 && n <= 28) r = n + 1989;
      break;
    case TypeProduitQuorlin::PQL_VN:
      if (n >= 4 && n <= 15) r = n + 2002;
      break;
    default: break;
  }
  return static_cast<int32_t>(r);
}

String TexteEnvironnement(uint8_t AEnvironnement) {
  return AEnvironnement < std::size(KEnvironnements) ? String(KEnvironnements[AEnvironnement]) : String();
}

// --- TInformationApplication

TInformationApplication::TInformationApplication(const String& ANom, TypeProduitQuorlin AProduit,
                                                 TypeGenreApplicationQuorlin AGenre,
                                                 const TypeVersion& AVersion,
                                                 TypePlateforme APlateforme,
                                                 TypePaysDistribution APays,
                                                 uint8_t ASourceEnvironnement)
    : FNom(ANom), FProduit(AProduit), FGenre(AGenre), FVersion(AVersion),
      FPlateforme(APlateforme), FPaysDistribution(APays) {
  if (AGenre == TypeGenreApplicationQuorlin::GAQ_Indefini) {
    FNomProduit = ANom;
    FTitreApplication = ANom;
  } else {
    FNomProduit = NomProduit(AProduit);
    FTitreApplication = TitreApplicationDe(FNomProduit, AGenre);
    FCodeGenre = CodeGenre(AGenre);
  }
  FNomProduitMillesime = FNomProduit;
  // Numeros[0] may be read only when the version is not empty; without a version the name carries
  // no year. For ORVIK and a first number of 25, the name becomes "ORVIK 2014".
  if (!FVersion.EstVide()) {
    FMillesime = MillesimeEnChaine(FVersion.Numeros[0]);
    FNomProduitMillesime += u" " + FMillesime;
  }
  // Has to be set before DeterminerEnvironnement, which reads it to choose its source.
  FSourceEnvironnement = ASourceEnvironnement;
  DeterminerEnvironnement();
}

TInformationApplication::TInformationApplication(const String& ANom, TypeProduitQuorlin AProduit,
                                                 TypeGenreApplicationQuorlin AGenre,
                                                 TypePaysDistribution APays,
                                                 uint8_t ASourceEnvironnement)
    : TInformationApplication(ANom, AProduit, AGenre, VersionExecutable(), PlateformeExecutable(),
                              APays, ASourceEnvironnement) {}

void TInformationApplication::DeterminerEnvironnement() {
  FEnvironnement = 0;
  auto decider = [this](StringView ATexte) {
    for (size_t i = 0; i < std::size(KEnvironnements); ++i)
      if (SameText(ATexte, KEnvironnements[i])) { FEnvironnement = static_cast<uint8_t>(i); return; }
  };
  String valeur;
  // A given env parameter ends the search even when its value is unknown: the environment is then
  // production, and neither the hive nor the variable is consulted.
  if (TLigneDeCommande::ValeurParam(u"env", valeur)) {
    decider(valeur);
    return;
  }
  try {
    // Source 1 is the user's hive and source 2 the QL_ENVIRONNEMENT variable. With another value,
    // such as the 0 given by the common variant's first constructor, production stands unless the
    // command line says otherwise.
    if (FSourceEnvironnement == 1) {
      // One value per program, named by its full path, in the user's hive.
      if (RucheParametres(TypeRucheParametres::rpUtilisateur)
              ->LireChaine(KCleEnvironnementDeploiement, TPath::FichierProgramme(), valeur))
        decider(valeur);
    } else if (FSourceEnvironnement == 2) {
      const char* v = std::getenv("QL_ENVIRONNEMENT");
      if (v && *v) decider(U(v));
    }
  } catch (const std::exception&) {
    // A source that fails to be read counts as absent, so that it does not prevent the object from
    // being built.
    FEnvironnement = 0;
  }
}

// Saved only for source 1, under the same key and program path that DeterminerEnvironnement reads;
// with another source the change lasts no longer than this object. An unchanged value returns
// before anything is written, and the command line still wins when the next object is built.
void TInformationApplication::SetEnvironnement(uint8_t AValeur) {
  if (AValeur == FEnvironnement) return;
  FEnvironnement = AValeur;
  if (FSourceEnvironnement == 1)
    RucheParametres(TypeRucheParametres::rpUtilisateur)
        ->EcrireChaine(KCleEnvironnementDeploiement, TPath::FichierProgramme(), TexteEnvironnement(AValeur));
}

String TInformationApplication::TexteVersion(int32_t ANombreNumeros, TypeOptionsTexteVersion AOptions) {
  return TexteVersionProduit(FVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

String TInformationApplication::TexteVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                               TypeOptionsTexteVersion AOptions) {
  return TexteVersionProduit(AVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

String TInformationApplication::TexteVersionProduit(const TypeVersion& AVersion,
                                                    int32_t ANombreNumeros,
                                                    TypeOptionsTexteVersion AOptions,
                                                    TypeProduitQuorlin AProduit,
                                                    TypeGenreApplicationQuorlin AGenre) {
  using P = TypeProduitQuorlin;
  P k = AProduit;
  // A DASTRE version may be counted in another product's numbering. Here k chooses only the year
  // conversion, while the name still comes from AProduit: in a BELVANE program, a DASTRE version
  // starting with 12 gives 2010, where DASTRE's own ranges would leave 12.
  if (AProduit == P::PQL_DASTRE) {
    uint32_t premier = AVersion.GetNumeroOuZero(0);
    if (premier == 22) k = P::PQL_ORVIK;
    else if (premier == 23) k = P::PQL_BELVANE;
    else if (FProduit == P::PQL_ORVIK || FProduit == P::PQL_BELVANE || FProduit == P::PQL_BELVANEPRIM)
      k = FProduit;
  }
  String r;
  if (AOptions & otvSansNom) {
  } else if (AOptions & otvTitre) {
    // The title kept since construction is reused only when product and kind are both this
    // application's own, which also preserves the given name of an application of undefined kind.
    if (AProduit != FProduit) r = TitreApplicationDe(NomProduit(AProduit), AGenre);
    else if (AGenre == FGenre) r = FTitreApplication;
    else r = TitreApplicationDe(FNomProduit, AGenre);
  } else {
    r = AProduit == FProduit ? FNomProduit : NomProduit(AProduit);
  }
  if (ANombreNumeros > 0) {
    int32_t annee = AnneeDeNumero(AVersion.GetNumeroOuZero(0), k);
    // A result of 2000 or less is taken for a plain version number and shown after a dash; above
    // that it is shown as a year. ORVIK 25 becomes 2014 and takes the second branch, while BELVANE
    // 2 becomes 2000 and takes the first.
    if (annee <= 2000) {
      r += u" - " + TypeVersion::Create(AVersion, ANombreNumeros, false).EnChaine(u".");
    } else {
      r += u" " + IntToStr(annee);
      // No dangling "." for a version made of its year alone.
      if (ANombreNumeros > 1 && AVersion.Nombre() > 1) r += u"." + AVersion.EnChaine(u".", 1);
    }
  }
  if (AOptions & otvPlateforme) r += String(u" (") + TextePlateforme(FPlateforme) + u")";
  return r;
}

int32_t TInformationApplication::AnneeVersion(TypeProduitQuorlin AProduit, uint32_t ANumero,
                                              int32_t ADecalage) {
  return AnneeDeNumero(ANumero, AProduit) + ADecalage;
}

int32_t TInformationApplication::MillesimeDe(uint32_t ANumero) { return AnneeDeNumero(ANumero, FProduit); }

String TInformationApplication::MillesimeEnChaine(uint32_t ANumero) {
  return UIntToStr(static_cast<uint32_t>(MillesimeDe(ANumero)));
}

// --- TInformationApplicationCommuneQuorlin

TInformationApplicationCommuneQuorlin::TInformationApplicationCommuneQuorlin(
    TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenre, const TypeVersion& AVersion,
    TypePlateforme APlateforme, TypePaysDistribution APays)
    : TInformationApplication(CodeProduit(AProduit), AProduit, AGenre, AVersion, APlateforme, APays, 0) {}

TInformationApplicationCommuneQuorlin::TInformationApplicationCommuneQuorlin(
    TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenre, bool ALirePays,
    TypePaysDistribution APays, uint8_t ASourceEnvironnement)
    : TInformationApplication(CodeProduit(AProduit), AProduit, AGenre, APays, ASourceEnvironnement) {
  // Done once the base part has been built with APays: a country found in the file then replaces
  // it, and APays remains the fallback.
  if (ALirePays) LirePaysDistribution(APays);
}

TypePaysDistribution TInformationApplicationCommuneQuorlin::LirePaysDistribution(TypePaysDistribution ADefaut) {
  TypePaysDistribution pays = ADefaut;
  bool trouve = LireFichierPaysDistribution(NomFichierPaysDistribution(), pays);
  // The second argument is true when the country is the default and not one read from the file.
  SetPaysDistribution(trouve ? pays : ADefaut, !trouve);
  return trouve ? pays : ADefaut;
}

String NomFichierPaysDistribution() {
  String chemin = TPath::FichierProgramme();
  size_t barre = chemin.rfind(u'/');
  size_t point = chemin.rfind(u'.');
  // Cuts the extension only if the dot lies in the file name: "/opt/prog.exe" gives
  // "/opt/prog.distrib", and "/opt/app.v/prog" gives "/opt/app.v/prog.distrib".
  if (point != String::npos && (barre == String::npos || point > barre)) chemin.resize(point);
  return chemin + u".distrib";
}

bool LireFichierPaysDistribution(const String& AFichier, TypePaysDistribution& APays) {
  String texte;
  try {
    if (!LireTexteFichier(AFichier, texte)) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The whole text must be the one assignment, apart from surrounding blanks and letter case:
  // "PaysDistribution=france" followed by a line end is accepted, but a second line of text makes
  // it fail. Since the text is put in capitals, an enumeration name with small letters would never
  // match.
  texte = AnsiUpperCase(Trim(texte));
  const TInfoType& info = InfoType<TypePaysDistribution>();
  for (size_t i = 0; i < info.NomsValeurs.size(); ++i) {
    if (texte == u"PAYSDISTRIBUTION=" + info.NomsValeurs[i]) {
      APays = static_cast<TypePaysDistribution>(i);
      return true;
    }
  }
  return false;
}

// Platform and environment are not compared, so two applications that differ only there count as
// the same. Neither pointer may be null.
bool MemeApplication(IInformationApplication* A, IInformationApplication* B, int32_t ANombreNumeros) {
  return A->GetNom() == B->GetNom() && A->GetProduit() == B->GetProduit() &&
         A->GetGenre() == B->GetGenre() &&
         TypeVersion::Create(A->GetVersion(), ANombreNumeros, true) ==
             TypeVersion::Create(B->GetVersion(), ANombreNumeros, true) &&
         A->GetPaysDistribution() == B->GetPaysDistribution();
}

} // namespace Quorlin
