// The named journals of one HTTP server, as the journal consultation pages
// offer them, with their on/off state kept in the application's settings so
// that a journal switched on from the pages stays on after a restart.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "operations/journals/I_CustomJournal.h"

#include <map>
#include <vector>

namespace Quorlin {

struct IPersistanceParametresApplicatif;

using TypeListeAdminJournalHttp = std::vector<TRef<IAdministrationJournal>>;

struct IListeJournauxHttp : IInterface {
  QL_INTERFACE(IListeJournauxHttp, IInterface, "{AC546AE7-9BEA-4FCC-91A5-3FDC6C103280}")
  // Nil when absent.
  virtual TRef<IAdministrationJournal> GetJournal(const String& ANom) = 0;
  // Nothing without settings, for an unknown name or a journal whose state
  // is not kept.
  virtual void SauvegarderEtat(const String& ANom) = 0;
  // Sorted by name (ordinal).
  virtual TypeListeAdminJournalHttp GetJournaux() = 0;
  // '' when the name is unknown or the state is not kept.
  virtual String GetNomNoeudSauvegarde(const String& ANom) = 0;
  // A name already present is ignored; the saved state of a journal kept
  // under a node is restored at once.
  virtual void AjouterJournal(IAdministrationJournal* AJournal, const String& ANomNoeudSauvegarde) = 0;
};

struct TypeInfoJournal {
  TRef<IAdministrationJournal> Journal;
  String NomNoeudSauvegarde;
};

class TListeJournauxHttp : public TImplemente<TObjetInterfacable, IListeJournauxHttp> {
  QL_CLASSE(TListeJournauxHttp, TObjetInterfacable)
public:
  // AParametres may be nil: states are then neither saved nor restored.
  TListeJournauxHttp(IPersistanceParametresApplicatif* AParametres, const String& ANomNoeudGroupe);
  ~TListeJournauxHttp() override;

  TRef<IAdministrationJournal> GetJournal(const String& ANom) override;
  void SauvegarderEtat(const String& ANom) override;
  TypeListeAdminJournalHttp GetJournaux() override;
  String GetNomNoeudSauvegarde(const String& ANom) override;
  void AjouterJournal(IAdministrationJournal* AJournal, const String& ANomNoeudSauvegarde) override;

private:
  void RestaurerEtat(const TypeInfoJournal& AInfo);

  std::map<String, TypeInfoJournal> FJournaux;
  TRef<IPersistanceParametresApplicatif> FParametres;
  String FNomNoeudGroupe;
};

// The group node is "LOGS_" + ASuffixe.
TRef<IListeJournauxHttp> CreerListeJournauxHttp(IPersistanceParametresApplicatif* AParametres,
                                                const String& ASuffixe);

} // namespace Quorlin
