// How the console shows two lists of one controller: the users page's list
// and the list of saves and archives.  Their column layouts (rank,
// visibility, width, sort) live in memory, one per list key, and in the
// console's own settings file under "ParamsAffListeUtilisateurs" and
// "ParamsAffListeSauvergardes"; the user list also keeps its family filter.
// Read once, when the users page is first built; written when it goes.
#pragma once

#include "console/users/affichage/I_GestionParamsAffListeUtilisateurs.h"

#include "common/foundation/PersonnalisationUtilisateur.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

class TEntiteAdministrable;
class TBaseXiUTI;
struct IAccesseurBaseUTI;
struct IPersistanceColonnes;
struct IPersistanceParametresApplicatif;

// The layout keys of the two lists.
inline constexpr const char16_t* CleListeUtilisateurs = u"ListeUtilisateurs";
inline constexpr const char16_t* CleListeSauvegardesEtArchives = u"{35E21361-99BD-4A3E-85A1-B99117D7A009}";

class TParametresListeUtilisateurs : public TImplemente<TObjetInterfacable, IGestionParamsAffListeUtilisateurs> {
  QL_CLASSE(TParametresListeUtilisateurs, TObjetInterfacable)
public:
  explicit TParametresListeUtilisateurs(IAccesseurBaseUTI* ABase);

  uint32_t GetNumeroFamilleUtiCumul() override;
  void SetNumeroFamilleUtiCumul(uint32_t ANumero) override;
  uint32_t GetNumeroFamilleUtiCourante() override;
  void SetNumeroFamilleUtiCourante(uint32_t ANumero) override;
  bool GetFamilleAvecCumul() override { return FamilleAvecCumul; }
  void SetFamilleAvecCumul(bool AValeur) override { FamilleAvecCumul = AValeur; }

  uint32_t IdentFamilleUtiCumul = 0;
  uint32_t IdentFamilleUtiCourante = 0;
  bool FamilleAvecCumul = false;

private:
  uint32_t NumeroDeFamille(uint32_t AIdent);
  uint32_t IdentDeFamille(uint32_t ANumero);

  IAccesseurBaseUTI* FBase;  // not owned: the entity's
};

// The column layouts, one per list key.
class TPersonnalisationsUtilisateurASVN : public TPersonnalisationsUtilisateurSimple {
  QL_CLASSE(TPersonnalisationsUtilisateurASVN, TPersonnalisationsUtilisateurSimple)
protected:
  void DeclarerPersonnalisations() override;
};

class TGestionASParametresAffichage : public TObjetInterfacable {
  QL_CLASSE(TGestionASParametresAffichage, TObjetInterfacable)
public:
  // Registered in the entity's objects, which own it (AEntite may be nil:
  // then the caller does).  ABase: the copy of the user base, for the family
  // columns and filter; APersistance: the console's settings file (nil:
  // nothing read or written).
  TGestionASParametresAffichage(TEntiteAdministrable* AEntite, IAccesseurBaseUTI* ABase,
                                IPersistanceParametresApplicatif* APersistance);
  ~TGestionASParametresAffichage() override;

  // The layout of a list key, made empty when absent.
  IPersistanceColonnes* GetPersonnalisationColonnes(const String& AListe);
  // Reads the settings file at the first call; later calls do nothing.  An
  // unreadable "Visibilite", "Largeur" or "DPI" raises EConvertError.
  void Charger();
  // Writes both elements afresh and saves the file.
  void Sauver();
  TParametresListeUtilisateurs* ParametresListeUtilisateurs() const { return FParametresListeUtilisateurs.Get(); }
  bool Charge() const { return FCharge; }

private:
  TRef<IPersistanceParametresApplicatif> FPersistance;
  IAccesseurBaseUTI* FBase;
  std::unique_ptr<TPersonnalisationsUtilisateurASVN> FPersonnalisations;
  TRef<TParametresListeUtilisateurs> FParametresListeUtilisateurs;
  bool FCharge = false;
};

} // namespace Quorlin
