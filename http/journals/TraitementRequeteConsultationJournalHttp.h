// The page "log.html": an administrator lists the journals of the process's
// HTTP servers, switches them on and off, reads and deletes their files.
// Journals hold addresses, logins and exception texts: by default only the
// local machine reaches the page, a file is served only when the journal
// lists it, and every text written into the page is HTML-encoded.
#pragma once

#include "http/journals/I_TraitementRequeteConsultationJournalHttp.h"
#include "http/server/TraitementRequeteHttpFichier.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(TraitementRequeteConsultationJournalHttp, RS_JournalActive, u"Le journal est activé.")
QL_RESSOURCE(TraitementRequeteConsultationJournalHttp, RS_JournalDesactive, u"Le journal est désactivé.")

// Kept apart from ITraitementRequeteHttp (which the handler base already
// implements) so that the handler holds one copy of it.
struct ITraitementRequeteConsultationJournalHttp : IInterface {
  QL_INTERFACE(ITraitementRequeteConsultationJournalHttp, IInterface, "{9A4C27E1-5D83-4B6F-A0E2-7C1F38D64B95}")
  virtual void AjouterJournauxServeur(const String& AId, IListeJournauxHttp* AListe,
                                      ITraitementRequeteHttp* AConnexionEnCours, ITraitementRequeteHttp* ABlackList,
                                      ITraitementRequeteHttp* ATest, ITraitementRequeteHttp* ADiagnosticCAS) = 0;
  virtual void Vider() = 0;
  virtual std::vector<TypeJournauxServeur> GetListe() = 0;
};

class TTraitementRequeteConsultationJournalHttp
    : public TImplemente<TTraitementRequeteHttpFichier, ITraitementRequeteConsultationJournalHttp> {
  QL_CLASSE(TTraitementRequeteConsultationJournalHttp, TTraitementRequeteHttpFichier)
public:
  TTraitementRequeteConsultationJournalHttp();

  void AjouterJournauxServeur(const String& AId, IListeJournauxHttp* AListe, ITraitementRequeteHttp* AConnexionEnCours,
                              ITraitementRequeteHttp* ABlackList, ITraitementRequeteHttp* ATest,
                              ITraitementRequeteHttp* ADiagnosticCAS) override;
  void Vider() override;
  std::vector<TypeJournauxServeur> GetListe() override { return FServeurs; }

  // 127.0.0.0/8 and ::1/128.
  static TypeBlocsIp BlocsBoucleLocale();

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;
  // Journal files are always sent whole.
  bool EstModifieDepuis(TEchangeConnexionHttp*, TDateTime) override { return true; }
  String TypeMIMEPourExtension(const String& AExtension) override;
  std::unique_ptr<TStream> OuvrirFlux(TEchangeConnexionHttp* AEchange, TDateTime& ADate,
                                      String& ANomFichier) override;

private:
  TypeJournauxServeur* TrouverServeur(const String& AId);
  // The current server's journal, or nil.
  TRef<IAdministrationJournal> JournalCourant();
  void EcrirePageListe(TEchangeConnexionHttp* AEchange, std::string& APage);
  void EcrirePageJournal(TEchangeConnexionHttp* AEchange, IAdministrationJournal* AJournal, const String& AJ,
                         const String& AN, std::string& APage);

  std::vector<TypeJournauxServeur> FServeurs;
  String FServeurCourant;
  String FJournalCourant;
};

// The name a journal file is shown and asked for by: no folder, no extension.
String NomAffichageFichierJournal(const String& ANomFichier);
// True when the journal lists a file shown under that name, and only names
// that are plain ASCII without blanks are shown.
bool FichierJournalListe(IAdministrationJournal* AJournal, const String& ANomAffiche);

} // namespace Quorlin
