#include "database/bases/VerificateurBase.h"

#include "database/bases/BaseXi.h"
#include "database/bases/XiClientServeur.h"
#include "database/commands/ExceptionNet.h"
#include "database/tables/InfosChamps.h"
#include "foundation/I_AfficheurTrace.h"
#include "platform/journal/JournalSysteme.h"
#include "serialisation/Erreur.h"

#include <algorithm>

namespace Quorlin {

namespace {
const String SeparateurTable = u"---------------------------";
}

// --- correctors ----------------------------------------------------------------------------

bool TCorrecteurArticle::Preparer(TBaseXi* ABase, TXiClientServeur_* ATable) {
  FBase = ABase;
  FTable = ATable;
  if (!FChamp) FChamp = ATable->GetInfosChamps().GetInfoChamp(FNomChamp);
  return FChamp && FChamp->FTypeInfo && FChamp->FTypeInfo->Genre == TypeGenreType::tkInteger &&
         FChamp->FTypeInfo->Ordinal == TypeOrdinal::otULong;
}

TRef<IResultat> TCorrecteurSuppression::Corriger(uint32_t ANumero) {
  try {
    FTable->SupprimerArticles({ANumero});
    return TRef<IResultat>(CreerErreur(Res(RS_SuppressionArticleEffectuee)).Get());
  } catch (const Exception& e) {
    return TRef<IResultat>(CreerErreur(Format(Res(RS_SuppressionArticleImpossible_S), {e.Message()})).Get());
  }
}

// --- table verifier --------------------------------------------------------------------------

TVerificateurTable::TVerificateurTable(TBaseXi* ABaseXi, TXiClientServeur_* AXi, bool AAvecInit)
    : FBaseXi(ABaseXi), FXiObj(AXi), FAvecInit(AAvecInit) {}

TVerificateurTable::~TVerificateurTable() = default;

void TVerificateurTable::AfterConstruction() {
  TObjet::AfterConstruction();
  if (FAvecInit) Initialiser();
}

void TVerificateurTable::Initialiser() { FCorrecteursArticles.reset(); }

void TVerificateurTable::DeclarerCorrecteurReference(ICorrecteurArticle* ACorrecteur) {
  TRef<ICorrecteurArticle> correcteur(ACorrecteur);
  if (!FCorrecteursArticles) FCorrecteursArticles = std::make_unique<std::unordered_map<TInfoChamp*, TRef<ICorrecteurArticle>>>();
  if (!correcteur->Preparer(FBaseXi, FXiObj)) return;
  if (!FCorrecteursArticles->emplace(correcteur->GetChamp(), correcteur).second)
    throw EListError(Res(RS_DoublonsParametresNonAutorises));
}

String TVerificateurTable::GetClassXi() const { return String(FXiObj->ClasseDe().ClassName()); }

TRef<IResultat> TVerificateurTable::VerifierReferencements(IOptionsVerification* AOptions,
                                                           const std::vector<uint32_t>* ANumeros) {
  if (!AOptions) return nullptr;
  const std::vector<uint32_t> numeros = ANumeros ? *ANumeros : FXiObj->GetNumeros();
  const bool corriger = (AOptions->GetOptions() & ovCorriger) && FCorrecteursArticles && !FCorrecteursArticles->empty();
  String rapport;
  for (uint32_t numero : numeros) {
    const void* article = TCustomXi::DonneesSiExiste(FXiObj, numero);
    if (!article) continue;
    const std::vector<TReferencement*> invalides = FXiObj->ReferencementsInvalides(article);
    if (invalides.empty()) continue;
    if (rapport.empty())
      rapport = SeparateurTable + u"\r\nTABLE " + GetClassXi() + u"\r\n" + SeparateurTable + u"\r\n";
    rapport += Format(Res(RS_ArticleNumero_D), {static_cast<int32_t>(numero)}) +
               TexteReferencements(invalides, false) + u"\r\n";
    if (!corriger) continue;
    for (TReferencement* r : invalides) {
      auto it = FCorrecteursArticles->find(r->Champ());
      if (it == FCorrecteursArticles->end()) continue;
      try {
        TRef<IResultat> resultat = it->second->Corriger(numero);
        rapport += Format(Res(RS_LigneCorrection_SS), {r->ToString(), resultat ? resultat->GetMessage() : String()}) +
                   u"\r\n";
      } catch (const Exception& e) {
        rapport += Format(Res(RS_ExceptionSurCorrection_SS), {r->ToString(), e.Message()}) + u"\r\n";
      }
      if (!FXiObj->ArticleExiste(numero)) break;
    }
  }
  if (rapport.empty()) return nullptr;
  return TRef<IResultat>(CreerErreur(rapport).Get());
}

// --- base verifier ---------------------------------------------------------------------------

TVerificateurBase::TVerificateurBase(TBaseXi* ABaseXi, bool AVerificationPostLecture, IAfficheurTrace* AAfficheurTrace)
    : TCustomVerifiable(false),
      FBaseXi(ABaseXi),
      FVerificationPostLecture(AVerificationPostLecture),
      FAfficheurTrace(AAfficheurTrace) {}

TVerificateurBase::~TVerificateurBase() = default;

void TVerificateurBase::AfterConstruction() {
  TCustomVerifiable::AfterConstruction();
  DeclarerVerificateursTables();
  ApresDeclarations();
  SetEstVerifie(false);
}

void TVerificateurBase::AjouterVerificateurTable(TVerificateurTable* AVerificateur) {
  std::unique_ptr<TVerificateurTable> v(AVerificateur);
  const String nom = v->GetClassXi();
  if (FVerificateursTables.count(nom)) throw EListError(Res(RS_DoublonsParametresNonAutorises));
  FVerificateursTables.emplace(nom, std::move(v));
}

TRef<IResultat> TVerificateurBase::Verifier(IOptionsVerification* AOptions) {
  if (!GetEstVerifie() && !(AOptions && (AOptions->GetOptions() & ovForcer))) return nullptr;
  TRef<IResultat> resultat;
  for (int32_t i = 0; i < FBaseXi->NbTables(); ++i) {
    TXiClientServeur_* table = FBaseXi->Table(i);
    auto it = FVerificateursTables.find(String(table->ClasseDe().ClassName()));
    if (it == FVerificateursTables.end()) continue;
    AjouterSousResultatAvecTitre(it->second->VerifierReferencements(AOptions, nullptr).Get(), resultat,
                                 Res(RS_DetectionProblemesReferencements));
  }
  return resultat;
}

TRef<IResultat> TVerificateurBase::VerifierFinLecture(const String& ANomBase) {
  if (!FVerificationPostLecture) return nullptr;
  uint8_t options = ovForcer | ovFinLecture;
  if (FCorrectionDemandee) {
    options |= ovCorriger;
    TypeEvenementSysteme evenement;
    evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
    evenement.Message = Format(Res(RS_CorrectionReferencesDemandee_S), {ANomBase});
    EcrireEvenementSysteme(evenement);
  }
  TRef<IResultat> verification = Verifier(CreerOptionsVerification(options).Get());
  if (!verification) return nullptr;
  TRef<IResultat> resultat;
  AjouterSousResultatAvecTitre(verification.Get(), resultat, Res(RS_ErreursVerificationsFinLecture));
  return resultat;
}

} // namespace Quorlin
