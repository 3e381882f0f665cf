// Settings of the hosted-installation run, carried in one command-line
// argument: eleven fields, each closed by ";", with ";" and "\" escaped by "\".
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(ParamInstallationHebergee, RS_ParametreIncorrect, u"Paramètre incorrect")

QL_ENUMERATION(TypeGenreActionInstallationHebergee, GAIH_Aucune, GAIH_Installation, GAIH_Desinstallation)

struct TypeConfigInstallationServiceNT {
  TypeGenreActionInstallationHebergee Action = TypeGenreActionInstallationHebergee::GAIH_Aucune;
  String GUID;
  String Libelle;
  String NomCompte;   // an existing account the service runs as
  String MotDePasse;  // never used here: must stay empty
};

struct TypeConfigAdministrationDistance {
  bool EstSecurise = false;
  uint16_t PortEcoute = 0;  // 0: leave the web administration as it is
  String RacineUrl;
};

struct TypeConfigDivers {
  String SurchargeProgramData;  // replaces the common application-data folder
};

struct TypeParamInstallationHebergee {
  TypeConfigInstallationServiceNT ConfigInstallationServiceNT;
  TypeConfigAdministrationDistance ConfigAdministrationDistance;
  TypeConfigDivers ConfigDivers;
};

inline constexpr char16_t KSignatureParamInstallationHebergee[] = u"CIHB3";

// The text form.  Raises Exception RS_ParametreIncorrect when the record holds
// a password: the service account needs none, and a secret must not travel on
// a command line.
String ParamInstallationHebergeeVersTexte(const TypeParamInstallationHebergee& AParam);
// Raises Exception "Chaîne de caractères tronquée" on a cut text,
// RS_ParametreIncorrect on a wrong field count, signature, action name or a
// non-empty password, and EConvertError on a bad Boolean or port.
TypeParamInstallationHebergee TexteVersParamInstallationHebergee(StringView ATexte);

} // namespace Quorlin
