/*
 * Appends a timed HTML block to the current day's log whenever a loop timer fires.
 * ActualiserMinuterie turns the security level into a period and has Armer replace the timer;
 * SurMinuterie then runs EcrireRapport, which asks the owner for its two fragments, makes room in
 * the folder, creates the file if needed and writes at its end. GetFichiersJour starts from the
 * same NomFichierRapport, so that the readers look where the writer writes.
 */
#include "sessions/blacklistage/GestionLogBlackListage.h"

#include "common/foundation/Times.h"
#include "foundation/Path.h"
#include "operations/journals/BornesJournaux.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "platform/systeme/CreationDossiers.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"

#include <sys/stat.h>

namespace Quorlin {

namespace DetailGestionLogBlackListage {

const std::vector<String> CategoriesRapport{u"SECURITE"};

TDateTime MaintenantLocal() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }

// Zero padding keeps file names in date order when sorted as text: month 3 is written 03, before
// 10.
String JourEnTexte(TDateTime ADate) {
  const TypeDateDecomposee d = DecomposerDate(ADate);
  return Format(u"%.4d-%.2d-%.2d", {d.Annee, d.Mois, d.Jour});
}

String HeureEnTexte(TDateTime ADate) {
  const TypeDateDecomposee d = DecomposerDate(ADate);
  return Format(u"%.2d:%.2d:%.2d", {d.Heure, d.Minute, d.Seconde});
}

// BODY and HTML stay open because later blocks are appended at the end of the file. The style
// classes are also used by the fragments inserted in the blocks, such as the saturation table, so
// renaming one here would strip their borders.
String EnteteRapport(const String& AJour) {
  const String police = u"font-family: Verdana, Arial, Helvetica, sans-serif; font-size:10px;";
  return u"<HTML><HEAD><STYLE type=\"text/css\">\r\n"
         u".titre {border-left: 1px solid black; border-top: 1px solid black; border-bottom: 1px solid black; " +
         police +
         u"}\r\n"
         u".titreborddroit {border-left: 1px solid black; border-top: 1px solid black; border-right: 1px solid "
         u"black; border-bottom: 1px solid black; " +
         police +
         u"}\r\n"
         u".contenu {border-bottom: 1px solid #999999; border-left: 1px solid grey; " +
         police +
         u"}\r\n"
         u".contenubordgauche {border-bottom: 1px solid #999999; border-left: 1px solid black; " +
         police +
         u"}\r\n"
         u".contenuborddroit {border-bottom: 1px solid #999999; border-left: 1px solid grey; border-right: 1px "
         u"solid black; " +
         police + u"}\r\n.body {" + police +
         u"}\r\n"
         u"</STYLE></HEAD>\r\n"
         u"<BODY class=body>\r\n" +
         Format(u"Suivi des connexions du %s<BR><BR>", {AJour}) + u"\r\n";
}

// The length is counted in UTF-8 bytes after conversion, not in characters: an accented letter
// takes two.
void EcrireTexte(TStream& AFlux, const String& ATexte) {
  const std::string octets = U8(ATexte);
  AFlux.WriteBuffer(octets.data(), int64_t(octets.size()));
}

} // namespace DetailGestionLogBlackListage

using namespace DetailGestionLogBlackListage;

TGestionLogBlackListage::TGestionLogBlackListage(TBlackListageServeurTCP* ABlackListageServeurTCP,
                                                 const String& ARepertoireJournaux, const String& ANomDossier,
                                                 IAdminJournalEvenement* AJournalEvenements,
                                                 TypeHorlogeRapport AHorloge)
    : FProprietaire(ABlackListageServeurTCP), FRepertoireJournaux(ARepertoireJournaux), FNomDossier(ANomDossier),
      FJournalEvenements(AJournalEvenements), FHorloge(AHorloge ? AHorloge : &MaintenantLocal),
      FBoucle(&TBoucle::DuThread()) {}

// The timer's handler captures this object, so the timer must be gone before the object is.
TGestionLogBlackListage::~TGestionLogBlackListage() { Armer(false); }

void TGestionLogBlackListage::Armer(bool AActif) {
  // The old timer goes first, so that at most one exists; 0 stands for none.
  if (FMinuterie != 0) FBoucle->SupprimerMinuterie(FMinuterie);
  FMinuterie = 0;
  // The period is read here, once: a change of FIntervalle has no effect on a running timer until
  // Armer is called again.
  if (AActif) FMinuterie = FBoucle->AjouterMinuterie(FIntervalle, [this] { SurMinuterie(); });
}

void TGestionLogBlackListage::ActualiserMinuterie(int32_t ANiveauSecurite) {
  switch (ANiveauSecurite) {
    case 1: FIntervalle = PeriodeParDefautMs; Armer(false); break;
    case 2:
    case 3: FIntervalle = PeriodeParDefautMs; Armer(true); break;
    case 4: FIntervalle = 600000; Armer(true); break;
    // A level outside 1 to 4 leaves both the period and the timer as they were.
    default: break;
  }
}

String TGestionLogBlackListage::NomFichierRapport(TDateTime ADate) const {
  const String nom = JourEnTexte(ADate) + u".log";
  return TPath::Combine({FRepertoireJournaux, FNomDossier, nom});
}

std::vector<String> TGestionLogBlackListage::GetFichiersJour(int32_t ADeltaJour) {
  // A TDateTime counts in days, so subtracting 1 names yesterday's file.
  return FichiersPeriodeJournal(NomFichierRapport(FHorloge() - ADeltaJour));
}

void TGestionLogBlackListage::SurMinuterie() {
  try {
    EcrireRapport();
  } catch (const std::exception& e) {
    // Without a journal the failure is dropped, and the next tick tries again.
    if (!FJournalEvenements) return;
    try {
      FJournalEvenements->AjouterEvenement(CategoriesRapport, 2,
                                           Format(Res(RS_EchecRapportConnexions_S), {MessageException(e)}));
    } catch (...) {
      // Nothing may leave a loop handler.
    }
  }
}

void TGestionLogBlackListage::EcrireRapport() {
  if (FRepertoireJournaux.empty()) return;
  // Read once, so that the file name, the heading and the block's time agree even if midnight
  // passes during the write.
  const TDateTime maintenant = FHorloge();
  const String fichier = NomFichierRapport(maintenant);
  CreerDossiersManquants(TPath::Combine({FRepertoireJournaux, FNomDossier}), 0700);
  String presence, blacklist;
  // Fetched before the file is touched: if this throws, no partial block is left behind.
  FProprietaire->ProduireFragmentsRapport(presence, blacklist);

  // The report's folder is bounded as every journal's: a day's file past
  // its share goes aside, and the oldest go before a new file starts.
  const String dossier = TPath::Combine({FRepertoireJournaux, FNomDossier});
  const int64_t plafond = TailleMaxDossierJournal(0);
  struct stat st {};
  // Any failure of stat counts as an absent file.
  const bool existe = ::stat(U8(fichier).c_str(), &st) == 0;
  // The purge runs only when a new file is about to start, because today's was really set aside or
  // does not exist; a file that simply keeps growing triggers none.
  if (existe && MettreDeCoteAvantEcriture(int64_t(st.st_size), 1, plafond) && MettreDeCoteFichierJournal(fichier))
    PurgerDossierJournal(dossier, String(), u".log", plafond);
  else if (!existe)
    PurgerDossierJournal(dossier, String(), u".log", plafond);
  // Created empty first, readable by its owner only: it names the peers.
  if (!TPath::Exists(fichier)) {
    try {
      // Exclusive creation fails if the file appeared after the test above, so another writer's
      // content is never truncated.
      TFileStream creation(fichier, fmCreate | fmExclusive, 0600);
    } catch (const EFCreateError&) {
      if (!TPath::Exists(fichier)) throw;  // not another writer's creation
    }
  }
  TFileStream flux(fichier, fmOpenWrite | fmShareDenyWrite);
  flux.Seek(0, TSeekOrigin::soEnd);
  String texte;
  // Position 0 after seeking to the end means an empty file, whoever created it: the byte-order
  // mark and the heading are then written once, ahead of the first block.
  if (flux.Position() == 0) texte = String(1, u'\uFEFF') + EnteteRapport(JourEnTexte(maintenant));
  texte += u"<br><hr align=\"left\" width=\"800px\">" + HeureEnTexte(maintenant) + u"<br>\r\n";
  texte += presence + u"\r\n";
  texte += u"<table><tr><td width=440px class=body valign=\"top\">Adresses IP connectées\r\n";
  texte += blacklist + u"</td><td class=body valign=\"top\">\r\n";
  texte += u"Postes connectés identifiés\r\n";
  texte += u"</td></tr></table>\r\n";
  // The whole block goes out in one call, after all its text has been built.
  EcrireTexte(flux, texte);
}

} // namespace Quorlin
