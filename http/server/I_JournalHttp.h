// The journals the HTTP server writes to, as far as the server needs them:
// the site's HTTP journals receive its events, a JSON journal receives the
// exceptions caught while processing requests.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TEvenementHttp;

QL_ENUMERATION(TypeNiveauLigneJournal, nljInformation, nljErreur)

struct TypeInfosFichier {
  String NomFichier;
  int64_t Taille = 0;
};

struct ICustomJournal : IInterface {
  QL_INTERFACE(ICustomJournal, IInterface, "{8C5E2F17-3B6D-4E29-A4C1-7D0F5B9E2A63}")
  virtual void Tracer(const String& ATexte) = 0;
  // One JSON object, written as one line.
  virtual void TracerJSON(const String& AObjetJSON) = 0;
  virtual void Indenter() = 0;
  virtual void Desindenter() = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
};

struct IAdministrationJournal : IInterface {
  QL_INTERFACE(IAdministrationJournal, IInterface, "{2E7A9C41-5F08-4B3D-9E16-C4A8D2F70B95}")
  virtual String GetNom() = 0;
  virtual bool EstActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual bool EstAdministrable() = 0;
  virtual std::vector<TypeInfosFichier> GetFichiers() = 0;
  virtual String CheminComplet(const String& ANomFichier) = 0;
  virtual void SupprimerFichier(const String& ANomFichier) = 0;
  virtual String GetTypeContenu() = 0;
  virtual void EcrireLigne(TypeNiveauLigneJournal ANiveau, const String& ATexte) = 0;
};

struct IJournalHttp : IInterface {
  QL_INTERFACE(IJournalHttp, IInterface, "{6F1B3D85-9A24-4C7E-B05D-E8C2A4F61937}")
  virtual bool EstActif() = 0;
  virtual bool Accepte(TEvenementHttp* AEvenement) = 0;
  virtual void Enregistrer(TEvenementHttp* AEvenement) = 0;
};

} // namespace Quorlin
