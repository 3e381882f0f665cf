// The journals as their owners and the consultation pages see them: lines
// written while the journal is on, its files listed, switched and deleted.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/rtl/Format.h"

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeTriFichiersJournal, tfjParNom, tfjParDate)
QL_ENUMERATION(TypeHorodatageJournal, hjAucun, hjDateHeure, hjIso8601)

// One file of a journal's folder.
struct TypeInfosFichierJournal {
  String Nom;            // file name with its extension, no folder
  TDateTime Date = 0;    // last write, local time
  int64_t Taille = 0;    // bytes
};

struct ICustomJournal : IInterface {
  QL_INTERFACE(ICustomJournal, IInterface, "{8FB86B1A-D94E-4598-9E4F-1F4998BAE4AF}")
  virtual void Tracer(const String& AMessage) = 0;
  // One JSON object written as one line; nothing while the journal is off.
  virtual void TracerJSON(const nlohmann::ordered_json& AJson) = 0;
  // Nothing is formatted while the journal is off.
  virtual void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) = 0;
  virtual void Indenter() = 0;
  virtual void Desindenter() = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  // Takes effect for the next file opened.
  virtual void SetEntete(const String& AEntete) = 0;
};

struct IAdministrationJournal : ICustomJournal {
  QL_INTERFACE(IAdministrationJournal, ICustomJournal, "{3D3B7DF5-EEE6-4505-8581-F4B51070238A}")
  virtual String GetNom() = 0;
  virtual String GetTypeContenu() = 0;
  virtual std::vector<TypeInfosFichierJournal> GetFichiers() = 0;
  // Folder + name + the journal's extension.
  virtual String GetCheminFichier(const String& ANom) = 0;
  virtual String GetNomFichierCourant() = 0;
  virtual void SupprimerFichier(const String& ANom) = 0;
  virtual void SetTailleMaxMo(uint32_t ATaille) = 0;
  virtual bool EstAdministrable() = 0;
};

} // namespace Quorlin
