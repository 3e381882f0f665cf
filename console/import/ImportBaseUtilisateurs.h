// The user base as the import screens see it: one table, the users, with
// the columns of the user import, the context and services it runs with,
// and its mapping read from and written into a saved format; and the
// simulation view of a text import of users, which carries the user
// import's own options.
#pragma once

#include "console/import/ChampsImportUtilisateurs.h"
#include "console/import/ImportExportSimulation.h"
#include "console/import/ImportExportView.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IGestionDroitsFonctionnelsAdmin;
struct ILienImport;

QL_RESSOURCE(ImportBaseUtilisateurs, RS_TableUtilisateurs, u"Utilisateurs")

// The interface of the publication in progress, as the import's services
// know it (its first operation gives the data server being published).
inline constexpr TGUID KIID_InfosPublicationEnCours =
    TGUID::De("{2463493C-9A37-4A3C-B6AF-2548135862A8}");
inline constexpr char16_t KNomTableUtilisateurs[] = u"Users";

class TViewImportBaseUtilisateurs : public TViewImportBase {
  QL_CLASSE(TViewImportBaseUtilisateurs, TViewImportBase)
public:
  // The services handed to the import are those given (nil ones left out);
  // no record base: the users are reached through AGestionBase.
  TViewImportBaseUtilisateurs(IGestionBaseUtilisateurs* AGestionBase, IGestionDroitsFonctionnelsAdmin* ADroits,
                              IInterface* AInfosPublication, ILienImport* ALien = nullptr);
  ~TViewImportBaseUtilisateurs() override;

  // The services table of those, keyed by interface.
  static TypeMapInterfaces ServicesImport(IGestionBaseUtilisateurs* AGestionBase,
                                          IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication,
                                          ILienImport* ALien = nullptr);
  static TypeContexteImportExport ContexteImport();

  void DeclarerTables() override;
  // The users' table also links each user to the families it reads.
  void SetTableActive(int32_t APosition) override;
  // The mapping read from the section of the current table; cleared when
  // the format has none.
  void LireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp) override;
  // The section made when missing; with a mapping, emptied and given the
  // mapping (one entry per source column).
  void EcrireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp) override;

  TRef<IGestionBaseUtilisateurs> FGestionBase;
};

class TViewImportSimulationUtilisateurs : public TViewImportSimulation {
  QL_CLASSE(TViewImportSimulationUtilisateurs, TViewImportSimulation)
public:
  TViewImportSimulationUtilisateurs();

  TOptionsFormatImportVN* OptionsFormatVN() const { return static_cast<TOptionsFormatImportVN*>(FOptionsFormat.get()); }

  // The source's options, then the user import's from the same properties.
  void LireOptions(TProprietes* AProprietes) override;
  void EcrireOptions(TProprietes* AProprietes) override;
};

} // namespace Quorlin
