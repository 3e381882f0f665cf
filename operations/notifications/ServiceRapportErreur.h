// The error report sent to the maker: an XML document describing the product,
// the machine and the error, POSTed over HTTPS.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "operations/notifications/RequeteHttpEditeur.h"

#include <map>

namespace Quorlin {

// What the report says of the machine and the process; read from the system
// by MachineRapportErreur, given by the tests.
struct TypeMachineRapportErreur {
  String IdMachine;       // host name, then "." and the DNS domain when there is one
  String Os;              // PRETTY_NAME of /etc/os-release, then the kernel's release
  char16_t SeparateurDecimal = u'.';
  bool DisqueDistant = false;  // the executable lies on NFS, CIFS or FUSE
  bool Admin = false;          // effective uid 0
};
TypeMachineRapportErreur MachineRapportErreur();

struct TypeContenuRapportErreur {
  String IdClient;
  String AdresseErreur;
  String ClasseException;
  String MessageException;
  String Commentaire;
  int64_t DateUtcMs = 0;  // the error's instant; written in local time with its offset
  std::map<String, String> Informations;  // "AffichageCourant", "FichesOuvertes", "Moniteurs"
  String TQui;
  String ModeConnexion;
  bool Debug = false;
};

// "yyyy-mm-ddThh:nn:ss.zzz" in local time, then "+hh:mm", "-hh:mm" or "Z".
String DateMachineRapportErreur(int64_t AUtcMs);
// The document, UTF-8 with its declaration.
TBytes DocumentRapportErreur(IInformationApplication* AInformation, const TypeMachineRapportErreur& AMachine,
                             const TypeContenuRapportErreur& AContenu);

// Module file of an address, "+" and the offset in hexadecimal; "?" when no
// module holds it.
String AdresseDansModule(const void* AAdresse);

class TServiceRapportErreur {
public:
  TServiceRapportErreur(TypeEnvoiRequeteEditeur AEnvoi, const String& AAdresse) : FEnvoi(std::move(AEnvoi)), FAdresse(AAdresse) {}
  // Sends in the background; the answer is not read and a failure is
  // dropped.  Nothing is sent without an address.
  void Envoyer(const TBytes& ADocument);

private:
  TypeEnvoiRequeteEditeur FEnvoi;
  String FAdresse;
};

} // namespace Quorlin
