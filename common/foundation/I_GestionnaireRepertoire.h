// The controller's named directories and the path placeholders "|CODE|"
// that make texts independent of the machine.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IGestionnaireRepertoire : IInterface {
  QL_INTERFACE(IGestionnaireRepertoire, IInterface, "{4CB5C01A-2CE1-4A6D-A918-1B2FACA6E636}")
  // Replaces an entry of that code, alternative paths included.
  virtual void DefinirRepertoire(const String& ACode, const String& ACategorie, const String& APath,
                                 bool ASansSauvegarde) = 0;
  virtual void DefinirCheminsAlternatifs(const String& ACode, const std::vector<String>& APaths,
                                         bool ASansSauvegarde) = 0;
  virtual void SupprimerRepertoire(const String& ACode) = 0;
  virtual String GetChemin(const String& ACode) = 0;
  virtual std::vector<String> GetCheminsAlternatifs(const String& ACode) = 0;
  // "|CODE|" of the first directory of that category, in code order.
  virtual String GetCodeCategorie(const String& ACategorie) = 0;
  virtual String ExtraireCode(const String& ATexte) = 0;
  // Resolves the first code, in code order, found in the text.
  virtual String ResoudreChemin(const String& ATexte) = 0;
  virtual String EncoderChemin(const String& ATexte, bool ARegleRacine) = 0;
  virtual void OperationInterdite() = 0;
  virtual String ExporterCategoriesXml(const std::vector<String>& ACategories, int32_t ADerniereCategorie) = 0;
  virtual int32_t GetValeurNonAffectee() = 0;
  virtual void Recharger() = 0;
};

} // namespace Quorlin
