// The daily HTML report of the TCP server's connections: at a period set by
// the security level, one block (the saturations of the presence requests
// and the table of the blacklist) is appended to the day's file under the
// journals folder.  The file is UTF-8 with a byte-order mark, CR LF lines,
// readable by its owner only; the journals' daily transfer carries it.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "foundation/Temps.h"
#include "operations/journals/Journal.h"
#include "platform/boucle/Boucle.h"

namespace Quorlin {

class TBlackListageServeurTCP;

QL_RESSOURCE(GestionLogBlackListage, RS_EchecRapportConnexions_S, u"Échec du rapport des connexions TCP : %s")

// The local date and time; tests fix it.
using TypeHorlogeRapport = TDateTime (*)();

class TGestionLogBlackListage : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques> {
  QL_CLASSE(TGestionLogBlackListage, TObjetInterfacable)
public:
  static constexpr int64_t PeriodeParDefautMs = 1800000;

  // The timer belongs to the calling thread's loop and starts off.  Without
  // a journals folder no report is ever written.  A failed report goes to
  // AJournalEvenements.
  TGestionLogBlackListage(TBlackListageServeurTCP* ABlackListageServeurTCP, const String& ARepertoireJournaux,
                          const String& ANomDossier, IAdminJournalEvenement* AJournalEvenements,
                          TypeHorlogeRapport AHorloge = nullptr);
  ~TGestionLogBlackListage() override;

  // From the owner's level: 1 off, 2 and 3 every 30 minutes, 4 every 10.
  void ActualiserMinuterie(int32_t ANiveauSecurite);
  bool MinuterieActive() const { return FMinuterie != 0; }
  int64_t Intervalle() const { return FIntervalle; }

  // Appends one block to today's file (raises on I/O failure).
  void EcrireRapport();
  String NomFichierRapport(TDateTime ADate) const;

  // IFournisseurLogStatistiques: the file of today − ADeltaJour, whether it
  // exists or not, after those set aside from it.
  std::vector<String> GetFichiersJour(int32_t ADeltaJour) override;
  String GetNomFournisseur() override { return u"ConnexionsTCP"; }

private:
  // The timer's handler: a failure is journaled, never thrown into the loop.
  void SurMinuterie();
  void Armer(bool AActif);

  TBlackListageServeurTCP* FProprietaire;
  String FRepertoireJournaux;
  String FNomDossier;
  TRef<IAdminJournalEvenement> FJournalEvenements;
  TypeHorlogeRapport FHorloge;
  TBoucle* FBoucle;
  TBoucle::TIdentifiant FMinuterie = 0;
  int64_t FIntervalle = PeriodeParDefautMs;
};

} // namespace Quorlin
