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

// The lines of one piece of work (a served call) kept together: while a
// batch is open the lines wait, and the outermost close writes them at once.
// Each line keeps the time it was traced at.
struct ILotJournal : IInterface {
  QL_INTERFACE(ILotJournal, IInterface, "{36A2362B-11E9-4BBC-AFB4-2A06C011E699}")
  virtual void DebuterLot() = 0;
  virtual void TerminerLot() = 0;
};

// Opens a batch on a journal that keeps them for the life of the object;
// nothing on another journal or none.
class TLotJournal {
public:
  explicit TLotJournal(IInterface* AJournal) : FLot(Supports<ILotJournal>(AJournal)) {
    if (FLot) FLot->DebuterLot();
  }
  ~TLotJournal() {
    if (FLot) FLot->TerminerLot();
  }
  TLotJournal(const TLotJournal&) = delete;
  TLotJournal& operator=(const TLotJournal&) = delete;

private:
  TRef<ILotJournal> FLot;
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
