// The debug options ("Options VN Debug"), shared by the programs of the
// suite, and the debugger's buffer of evaluated texts.
#pragma once

#include "application/OptionsWrapper.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(OptionsDebug, RS_TamponEvaluationsDetruit, u"Le tampon d'évaluations a déjà été détruit.")

struct TypeOptionsDebugRepartiteurSalles {
  int32_t LimiteBacktrackingRepartitionSalles = 1000;
  int32_t LimiteCombinatoireReaffectation = 2000;
  String MaxDeposeOptimiseur = u"4,3,2";
};
QL_CHAMPS(TypeOptionsDebugRepartiteurSalles, LimiteBacktrackingRepartitionSalles, LimiteCombinatoireReaffectation,
          MaxDeposeOptimiseur)

// Fields hold the release set; TypeOptionsDebug::JeuDebug() gives the other.
struct TypeOptionsDebug {
  static constexpr const char16_t* DeclNomOptions = u"Options VN Debug";

  bool NumeroCoursDansColonne = false;
  bool NumeroCoursDansBloc = false;
  bool NumeroCoursDansBlocImpression = false;
  bool NumeroCoursDansFicheCours = false;
  bool DomainePresenceRessourceDansCoursDansBlocImpression = false;
  bool AvecColonnesNbLiensEtNbTD = false;
  bool PageDebogageServiceWeb = false;
  bool NumeroOrdrePeriodeVisible = false;
  bool AvecEspaceMobileAppariteur = false;
  bool TracerPoseCours = false;
  String DebugPlacesDontTracerValeurs;
  bool GenrationPourHebergementAvecMessage = false;
  bool GrillesHebdoSynchronisentGabarit = false;
  int32_t TimeoutResoluteurIntegre = 180;
  int32_t MaxSemaineResoluteurExpress_Cumulables = 1;
  int32_t MaxSemaineResoluteurExpress_Variables = 3;
  int32_t NombreMaxEvaluationsFenetreSelectionCours = 500000;
  bool DebugOngletNotation = false;
  bool DebugNotationMultiAnnees = false;
  bool InhiberChiffrementQCM = false;
  bool StopperMajMenus = false;
  bool DebugOptimisationRepartitionSalle = false;
  bool DebugAffichageSelectionCoursHint = false;
  TypeOptionsDebugRepartiteurSalles repartiteur_salles;
  bool DebugOngletEvaluationsEtudiants = false;
  bool DesactiverVerificationSurChangementSousRelease = false;
  int32_t PenaliteSemaineContrainteOrdonnancement = 10;
  bool TraceImportBaseAuxiliaire = false;
  bool LogImportBaseAuxiliaire = false;
  bool DebugAbsencesRetardsDispenses = false;
  bool ActiverVerificateurBaseAuDemarrage = true;
  bool ActiverImportRNCP = true;
  bool ActiverExportSIUF = true;

  static TypeOptionsDebug JeuDebug();
};
inline void QlDeclarerType(TypeOptionsDebug*, TInfoType& a) {
  a.Nom = u"TypeOptionsDebug";
  a.Genre = TypeGenreType::tkRecord;
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, TypeOptionsDebug, NumeroCoursDansColonne, NumeroCoursDansBloc,
                 NumeroCoursDansBlocImpression, NumeroCoursDansFicheCours,
                 DomainePresenceRessourceDansCoursDansBlocImpression, AvecColonnesNbLiensEtNbTD,
                 PageDebogageServiceWeb, NumeroOrdrePeriodeVisible, AvecEspaceMobileAppariteur, TracerPoseCours,
                 DebugPlacesDontTracerValeurs, GenrationPourHebergementAvecMessage, GrillesHebdoSynchronisentGabarit,
                 TimeoutResoluteurIntegre, MaxSemaineResoluteurExpress_Cumulables,
                 MaxSemaineResoluteurExpress_Variables)
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, TypeOptionsDebug, NombreMaxEvaluationsFenetreSelectionCours, DebugOngletNotation,
                 DebugNotationMultiAnnees, InhiberChiffrementQCM, StopperMajMenus, DebugOptimisationRepartitionSalle,
                 DebugAffichageSelectionCoursHint, repartiteur_salles, DebugOngletEvaluationsEtudiants,
                 DesactiverVerificationSurChangementSousRelease, PenaliteSemaineContrainteOrdonnancement,
                 TraceImportBaseAuxiliaire, LogImportBaseAuxiliaire, DebugAbsencesRetardsDispenses,
                 ActiverVerificateurBaseAuDemarrage, ActiverImportRNCP, ActiverExportSIUF)
}

// The defaults the process started with: the debug set when the library
// option "debug" was set at that moment (before any options file is read,
// so in practice the release set), and the process-wide record.
const TypeOptionsDebug& OptionsDebugParDefaut();
extern TypeOptionsDebug OptionsDebug;

class TOptionsWrapperDebug : public TOptionsWrapperRecord<TypeOptionsDebug> {
  QL_CLASSE(TOptionsWrapperDebug, TOptionsWrapperRecord<TypeOptionsDebug>)
public:
  TOptionsWrapperDebug();
};

// Texts kept for the debugger, by key; usable from any thread.
class TTamponEvaluationsDebogueur : public TClasseFinalisable {
public:
  // The text's key (1, 2, …); 0 for an empty text, which is not stored.
  static uint32_t AjouterEvaluation(const String& AEvaluation);
  // "" for 0; EListError for an unknown key.
  static String GetEvaluation(uint32_t AIndice);
  // Length of the text quoted as a string literal ('…' with inner quotes doubled).
  static int32_t TailleEvaluation(uint32_t AIndice);
  static void Finaliser();
};

} // namespace Quorlin
