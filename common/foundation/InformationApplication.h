// Identity of the running program (product, kind of application, version,
// platform, distribution country) and the execution context that every
// process registers in its extension dictionary.
#pragma once

#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

// Products of the suite; the value names are written to text.
QL_ENUMERATION(TypeProduitQuorlin, PQL_NONASSIGNE, PQL_DASTRE, PQL_ORVIK, PQL_BELVANE, PQL_VN,
               PQL_BASEUTILISATEUR, PQL_CSTEST, PQL_PROTECTION, PQL_OUTIL, PQL_CONSOLEHEBVN,
               PQL_CONSOLEHEBBLV, PQL_BELVANEPRIM, PQL_CONSOLEHEBBLVPRIM,
               PQL_CONNECTEURSAVBASECLIENT, PQL_ANONYMISATEUR, PQL_INSTALLATEURQL,
               PQL_CONSOLEHEBORVIK, PQL_CONSOLEHEBVC)
using TypeProduitsQuorlin = TEnsemble<TypeProduitQuorlin>;

QL_ENUMERATION(TypeGenreApplicationQuorlin, GAQ_Monoposte, GAQ_Client, GAQ_ServeurDonnees,
               GAQ_Relais, GAQ_ServeurHttp, GAQ_Roduruziva, GAQ_ServiceWeb,
               GAQ_AdminServeurDonnees, GAQ_AdminRelais, GAQ_AdminServeurHttp,
               GAQ_AdminRoduruziva, GAQ_AdminServiceWeb, GAQ_Tarvisel, GAQ_Indefini,
               GAQ_Surveillant, GAQ_AdminClientEchangeData, GAQ_ClientEchangeData)

QL_ENUMERATION(TypePaysDistribution, FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE,
               ANGLETERRE, MAROC, CANADA, USA)
QL_RESSOURCE(InformationApplication, RS_PaysFrance, u"France")
QL_RESSOURCE(InformationApplication, RS_PaysItalie, u"Italie")
QL_RESSOURCE(InformationApplication, RS_PaysBelgique, u"Belgique")
QL_RESSOURCE(InformationApplication, RS_PaysSuisse, u"Suisse")
QL_RESSOURCE(InformationApplication, RS_PaysPaysBas, u"Pays-Bas")
QL_RESSOURCE(InformationApplication, RS_PaysAllemagne, u"Allemagne")
QL_RESSOURCE(InformationApplication, RS_PaysAngleterre, u"Angleterre")
QL_RESSOURCE(InformationApplication, RS_PaysMaroc, u"Maroc")
QL_RESSOURCE(InformationApplication, RS_PaysCanada, u"Canada")
QL_RESSOURCE(InformationApplication, RS_PaysUSA, u"USA")
using TypePaysDistributions = TEnsemble<TypePaysDistribution>;

// Two-letter code of a country ("FR" … "US").
String CodePays(TypePaysDistribution APays);
// The country's name as the console shows it ("France", "Italie"…); empty
// outside the range.
String NomPaysDistribution(TypePaysDistribution APays);
// Name of the flag image of a country: "flag" + its code.
String NomImageDrapeau(TypePaysDistribution APays);
// The main window shows the flag of every country but France.
bool AfficherDrapeau(TypePaysDistribution APays);

// Capital code text of a product, empty for PQL_NONASSIGNE and unknown values.
String CodeProduit(TypeProduitQuorlin AProduit);
// Display name of a product ("Varnelle" for PQL_VN).
String NomProduit(TypeProduitQuorlin AProduit);
// Code text of a kind of application ("RODURUZIVA"…), empty outside the range.
String CodeGenre(TypeGenreApplicationQuorlin AGenre);
// Title of a kind of application for a product name ("Contrôleur Varnelle").
String TitreApplicationDe(StringView AProduitTexte, TypeGenreApplicationQuorlin AGenre);
// Year that a major version number stands for, by product.
int32_t AnneeDeNumero(uint32_t ANumero, TypeProduitQuorlin AProduit);

// Option bits of the version texts (bit n of the byte = option n).
using TypeOptionsTexteVersion = uint8_t;
inline constexpr TypeOptionsTexteVersion otvSansNom = 1 << 0;
inline constexpr TypeOptionsTexteVersion otvTitre = 1 << 1;
inline constexpr TypeOptionsTexteVersion otvPlateforme = 1 << 4;

struct IInformationApplication : IInterface {
  QL_INTERFACE(IInformationApplication, IInterface, "{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}")
  virtual TypeVersion GetVersion() = 0;
  virtual String GetNomProduit() = 0;
  virtual String GetTitreApplication() = 0;
  virtual String GetNomProduitMillesime() = 0;
  virtual String GetNom() = 0;
  virtual String GetCodeGenre() = 0;
  virtual TypePaysDistribution GetPaysDistribution() = 0;
  virtual String GetMillesime() = 0;
  virtual TypeProduitQuorlin GetProduit() = 0;
  virtual TypePlateforme GetPlateforme() = 0;
  virtual TypeGenreApplicationQuorlin GetGenre() = 0;
  virtual bool GetPaysDistributionParDefaut() = 0;
  virtual uint8_t GetEnvironnement() = 0;
  virtual void SetEnvironnement(uint8_t AValeur) = 0;
  virtual String TexteVersion(int32_t ANombreNumeros, TypeOptionsTexteVersion AOptions) = 0;
  virtual String TexteVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                TypeOptionsTexteVersion AOptions) = 0;
  virtual String TexteVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                     TypeOptionsTexteVersion AOptions, TypeProduitQuorlin AProduit,
                                     TypeGenreApplicationQuorlin AGenre) = 0;
  virtual int32_t AnneeVersion(TypeProduitQuorlin AProduit, uint32_t ANumero, int32_t ADecalage) = 0;
  virtual int32_t MillesimeDe(uint32_t ANumero) = 0;
  virtual String MillesimeEnChaine(uint32_t ANumero) = 0;
  virtual bool EnvironnementGere() = 0;
  // Which wording the refusal of a too weak password policy takes: the
  // state of the art's (true) or the CNIL's.
  virtual bool AvecLibellesEtatDeLArt() = 0;
};

// Deployment environments: 0 "production", 1 "staging", 2 "development".
// Sources: 0 command line only, 1 per-user settings, 2 environment variable.
String TexteEnvironnement(uint8_t AEnvironnement);

class TInformationApplication : public TImplemente<TObjetInterfacable, IInformationApplication> {
  QL_CLASSE(TInformationApplication, TObjetInterfacable)
public:
  TInformationApplication(const String& ANom, TypeProduitQuorlin AProduit,
                          TypeGenreApplicationQuorlin AGenre, const TypeVersion& AVersion,
                          TypePlateforme APlateforme, TypePaysDistribution APays,
                          uint8_t ASourceEnvironnement);
  // The running executable's version and platform.
  TInformationApplication(const String& ANom, TypeProduitQuorlin AProduit,
                          TypeGenreApplicationQuorlin AGenre, TypePaysDistribution APays,
                          uint8_t ASourceEnvironnement);

  TypeVersion GetVersion() override { return FVersion; }
  String GetNomProduit() override { return FNomProduit; }
  String GetTitreApplication() override { return FTitreApplication; }
  String GetNomProduitMillesime() override { return FNomProduitMillesime; }
  String GetNom() override { return FNom; }
  String GetCodeGenre() override { return FCodeGenre; }
  TypePaysDistribution GetPaysDistribution() override { return FPaysDistribution; }
  String GetMillesime() override { return FMillesime; }
  TypeProduitQuorlin GetProduit() override { return FProduit; }
  TypePlateforme GetPlateforme() override { return FPlateforme; }
  TypeGenreApplicationQuorlin GetGenre() override { return FGenre; }
  bool GetPaysDistributionParDefaut() override { return FPaysDistributionParDefaut; }
  uint8_t GetEnvironnement() override { return FEnvironnement; }
  void SetEnvironnement(uint8_t AValeur) override;
  String TexteVersion(int32_t ANombreNumeros, TypeOptionsTexteVersion AOptions) override;
  String TexteVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                        TypeOptionsTexteVersion AOptions) override;
  String TexteVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros,
                             TypeOptionsTexteVersion AOptions, TypeProduitQuorlin AProduit,
                             TypeGenreApplicationQuorlin AGenre) override;
  int32_t AnneeVersion(TypeProduitQuorlin AProduit, uint32_t ANumero, int32_t ADecalage) override;
  int32_t MillesimeDe(uint32_t ANumero) override;
  String MillesimeEnChaine(uint32_t ANumero) override;
  bool EnvironnementGere() override { return FSourceEnvironnement != 0; }
  bool AvecLibellesEtatDeLArt() override { return FAvecLibellesEtatDeLArt; }
  void SetAvecLibellesEtatDeLArt(bool AValeur) { FAvecLibellesEtatDeLArt = AValeur; }

protected:
  // Set by descendants that fell back to the default distribution country.
  void SetPaysDistribution(TypePaysDistribution APays, bool AParDefaut) {
    FPaysDistribution = APays;
    FPaysDistributionParDefaut = AParDefaut;
  }

private:
  void DeterminerEnvironnement();

  String FNom;
  TypeProduitQuorlin FProduit;
  TypeGenreApplicationQuorlin FGenre;
  TypeVersion FVersion;
  TypePlateforme FPlateforme;
  TypePaysDistribution FPaysDistribution;
  uint8_t FEnvironnement = 0;
  uint8_t FSourceEnvironnement = 0;
  bool FAvecLibellesEtatDeLArt = true;
  String FMillesime;
  String FNomProduit;
  String FTitreApplication;
  String FNomProduitMillesime;
  String FCodeGenre;
  bool FPaysDistributionParDefaut = false;
};

// The application information of both programs: named after the product's
// code, with the distribution country read from the ".distrib" file beside
// the executable.
class TInformationApplicationCommuneQuorlin : public TInformationApplication {
  QL_CLASSE(TInformationApplicationCommuneQuorlin, TInformationApplication)
public:
  TInformationApplicationCommuneQuorlin(TypeProduitQuorlin AProduit,
                                        TypeGenreApplicationQuorlin AGenre,
                                        const TypeVersion& AVersion, TypePlateforme APlateforme,
                                        TypePaysDistribution APays);
  TInformationApplicationCommuneQuorlin(TypeProduitQuorlin AProduit,
                                        TypeGenreApplicationQuorlin AGenre, bool ALirePays,
                                        TypePaysDistribution APays, uint8_t ASourceEnvironnement);

  // The country of the ".distrib" file; ADefaut (and the default flag) when the
  // file is missing, unreadable or holds anything else.
  TypePaysDistribution LirePaysDistribution(TypePaysDistribution ADefaut);
};

// Reads one ".distrib" file: its whole trimmed content, in capitals, must be
// "PAYSDISTRIBUTION=" followed by a country's name.  False when it is not.
bool LireFichierPaysDistribution(const String& AFichier, TypePaysDistribution& APays);
// Path of the running executable's ".distrib" file.
String NomFichierPaysDistribution();

// Same name, product, kind and country, and the same versions once both are
// brought to exactly ANombreNumeros numbers.
bool MemeApplication(IInformationApplication* A, IInformationApplication* B,
                     int32_t ANombreNumeros);

} // namespace Quorlin
