/*
 * Runs the consistency checks of a base in two phases: invalid references table by table, then
 * business checks, global ones first and then those of each table. TVerificateurBase finds each
 * table's verifier by class name, merges both phases into one result and hands it to the display.
 * Runs come from a periodic service, from the end of reading or from a direct call, and the option
 * bits decide whether a run corrects, stops at the first problem or gives way to user input. Base
 * and table events set FBaseModifiee, without which a periodic run does nothing.
 */
#include "database/bases/VerificateurBase.h"

#include "database/bases/BaseXi.h"
#include "database/bases/XiClientServeur.h"
#include "foundation/OptionsLibrairies.h"
#include "common/foundation/ServiceQuorlin.h"
#include "database/commands/ExceptionNet.h"
#include "database/tables/InfosChamps.h"
#include "database/tables/JournalRollback.h"
#include "foundation/I_AfficheurTrace.h"
#include "foundation/QLFactoryGUID.h"
#include "platform/journal/JournalSysteme.h"
#include "serialisation/Erreur.h"

#include <algorithm>

namespace Quorlin {

namespace {
const String SeparateurTable = u"---------------------------";
const String FinLigne = u"\r\n";
// An article check tests, and corrects, one article at most this often.
constexpr int32_t NbCorrectionsMaxArticle = 3;
// Article checks run between two looks at the user's input.
constexpr int32_t NbVerificationsEntreSaisies = 150;
// A periodic run verifies at most this often.
constexpr int64_t DelaiVerificationPeriodique = 2000;

TRef<IResultat> ErreurVerification(const String& AMessage) { return TRef<IResultat>(CreerErreur(AMessage).Get()); }

// Both outcomes come back as a result, so a successful deletion also adds a line to the report. An
// Exception becomes text and the run goes on; other exception types pass to the caller.
TRef<IResultat> SupprimerArticle(TXiClientServeur_* ATable, uint32_t ANumero) {
  try {
    ATable->SupprimerArticles({ANumero});
    return ErreurVerification(Res(RS_SuppressionArticleEffectuee));
  } catch (const Exception& e) {
    return ErreurVerification(Format(Res(RS_SuppressionArticleImpossible_S), {e.Message()}));
  }
}
} // namespace

// The periodic run of one base verifier, from the main loop.
class TServiceQuorlinVerificateurBase : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceQuorlinVerificateurBase, TServiceQuorlinNonReentrant)
public:
  // The options hold ovSurveillance alone, which makes Verifier limit its own rate, skip an
  // unmodified base and give way to user input. The same options object serves every run.
  explicit TServiceQuorlinVerificateurBase(TVerificateurBase* AVerificateurBase)
      : TServiceQuorlinNonReentrant(true),
        FVerificateurBase(AVerificateurBase),
        FOptions(CreerOptionsVerification(ovSurveillance)) {}

  // The result can be dropped here because Verifier has already passed it to TraiterResultat and
  // to the display.
  bool Executer() override {
    FVerificateurBase->Verifier(FOptions.Get());
    return true;
  }

private:
  TVerificateurBase* FVerificateurBase;  // not owned
  TRef<IOptionsVerification> FOptions;
};

// --- options and business checks ------------------------------------------------------------

TOptionsVerificationArticle::TOptionsVerificationArticle(uint8_t AOptions, std::vector<TRapportVerification*> ARapports)
    : TImplOptionsVerification(AOptions, std::move(ARapports)) {}

// Gives null for null options and for options of another class, so callers must test the answer.
TOptionsVerificationArticle* TOptionsVerificationArticle::De(IOptionsVerification* AOptions) {
  return dynamic_cast<TOptionsVerificationArticle*>(AOptions);
}

TRef<IResultat> TVerificationUnitaire::GenerationErreurStandard(const String& AInfos, uint32_t) {
  return ErreurVerification(AInfos);
}

void TVerificationUnitaire::Init(TBaseXi* ABaseXi, TXiClientServeur_* AXi) {
  FBaseXi = ABaseXi;
  FXiObj = AXi;
}

TRef<IResultat> TVerificationUnitaire::SuppressionArticle(uint32_t ANumeroArticle) {
  return SupprimerArticle(FXiObj, ANumeroArticle);
}

// Appends the child's text on a new line and clears the caller's reference, which the check loops
// then reuse for the next result. With "A" already present, adding "B" gives "A", CR LF, "B"; an
// empty text gets no leading line break.
void TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(String& AStrErreur, TRef<IResultat>& AErreurFille) {
  if (!AStrErreur.empty()) AStrErreur += FinLigne;
  AStrErreur += TexteCompletResultat(AErreurFille.Get(), false, FinLigne);
  AErreurFille = nullptr;
}

// Article number 0 yields null, which the check loops read as no problem found.
TRef<IResultat> TVerificationArticle::GenerationErreurStandard(const String& AInfos, uint32_t ANumeroArticle) {
  if (ANumeroArticle == 0) return nullptr;
  return TVerificationUnitaire::GenerationErreurStandard(AInfos, ANumeroArticle);
}

// Init resets the flag, so a check to be skipped by the periodic service must be marked after it
// has been added to a table verifier.
void TVerificationArticle::Init(TBaseXi* ABaseXi, TXiClientServeur_* AXi) {
  TVerificationUnitaire::Init(ABaseXi, AXi);
  FIgnorerSurServiceVerification = false;
}

TRef<IResultat> TVerificationArticle::Verifier(uint32_t, IOptionsVerification*) { return nullptr; }

// A check without a correction of its own clears FContinuer, which stops VerifierLArticleNumero
// from testing the same unchanged article again.
TRef<IResultat> TVerificationArticle::Corriger(uint32_t, IOptionsVerification* AOptions) {
  if (TOptionsVerificationArticle* o = TOptionsVerificationArticle::De(AOptions)) o->FContinuer = false;
  return nullptr;
}

TRef<IResultat> TVerificationTable::Verifier(IOptionsVerification*) { return nullptr; }

// Same rule as for article checks: with nothing to correct, the loop in VerifierSpecifiques must
// end after one test.
TRef<IResultat> TVerificationTable::Corriger(IOptionsVerification* AOptions) {
  if (TOptionsVerificationArticle* o = TOptionsVerificationArticle::De(AOptions)) o->FContinuer = false;
  return nullptr;
}

// Runs one check on one article, alternating test and correction, and gathers what was found into
// a single report line. Exceptions from the check or its correction become report text, so one
// failing check does not end the run.
void TVerificationArticles::VerifierLArticleNumero(TVerificationArticle* AVerificateur, uint32_t ANumeroArticle,
                                                   TOptionsVerificationArticle* AOptions, String& AStrErreur) {
  if (!AOptions) return;
  const uint8_t options = AOptions->GetOptions();
  TXiClientServeur_* table = AVerificateur->XiObj();
  String texte;
  // Written once per check and article, at either exit, and not at all when nothing was found.
  auto ecrireLigne = [&] {
    if (texte.empty()) return;
    if (!AStrErreur.empty()) AStrErreur += FinLigne;
    AStrErreur += Format(Res(RS_LigneArticle_SSDS), {String(AVerificateur->ClassName()), String(table->ClassName()),
                                                      ANumeroArticle, texte});
  };
  // The options object is shared by the checks of a table, so the count and the continue flag left
  // by the previous check must be reset.
  AOptions->FNbCorrections = 0;
  AOptions->FContinuer = true;
  // Existence is tested on each turn because a correction may delete the article. A check that
  // keeps failing under ovCorriger goes test, correct three times, then FNbCorrections is 3 and
  // the loop ends without testing the third correction.
  while (AOptions->FContinuer && !AOptions->GetIndicateur() && table->ArticleExiste(ANumeroArticle) &&
         AOptions->FNbCorrections < NbCorrectionsMaxArticle) {
    TRef<IResultat> erreur;
    bool exception = false;
    try {
      erreur = AVerificateur->Verifier(ANumeroArticle, AOptions);
      if (!erreur) break;
    } catch (const std::exception& e) {
      erreur = ErreurVerification(Res(RS_ExceptionSurTest) + MessageException(e));
      exception = true;
    }
    TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
    // Tested before ovCorriger: when both options are set, the first problem is reported and left
    // uncorrected.
    if (options & ovArreterAuPremier) {
      AOptions->SetIndicateur(true);
      ecrireLigne();
      return;
    }
    // A test that threw has established nothing to correct, so neither a correction nor another
    // test follows.
    if (exception) break;
    if (options & ovCorriger) {
      ++AOptions->FNbCorrections;
      try {
        erreur = AVerificateur->Corriger(ANumeroArticle, AOptions);
      } catch (const std::exception& e) {
        erreur = ErreurVerification(Res(RS_ExceptionSurCorrectionVerificateur) + MessageException(e));
        // A correction that threw is not tried again on this article.
        AOptions->FContinuer = false;
      }
      if (erreur) TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
    } else {
      AOptions->FContinuer = false;
    }
  }
  ecrireLigne();
}

// Options equal to 0 run no global check, which is the case when TVerificateurBase::Verifier is
// called without options.
TRef<IResultat> TVerificateurGlobal::Verifier(IOptionsVerification* AOptions) {
  if (!AOptions || AOptions->GetOptions() == 0) return nullptr;
  // A private options object keeps the continue flag, the correction count and the stop indicator
  // of this check away from the caller's options.
  TRef<TOptionsVerificationArticle> options(
      Nouveau<TOptionsVerificationArticle>(AOptions->GetOptions(), AOptions->GetRapports()));
  String texte;
  // No maximum applies here: under ovCorriger, detection and correction alternate until Detecter
  // returns null or the check clears FContinuer or sets the indicator.
  while (options->FContinuer && !options->GetIndicateur()) {
    TRef<IResultat> erreur = Detecter(options.Get());
    if (!erreur) break;
    TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
    if (options->GetOptions() & ovArreterAuPremier) {
      options->SetIndicateur(true);
      break;
    }
    if (options->GetOptions() & ovCorriger) {
      ++options->FNbCorrections;
      erreur = Corriger(options.Get());
      if (erreur) TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
    } else {
      options->FContinuer = false;
    }
  }
  return texte.empty() ? nullptr : ErreurVerification(texte);
}

// --- correctors ----------------------------------------------------------------------------

bool TCorrecteurArticle::Preparer(TBaseXi* ABase, TXiClientServeur_* ATable) {
  FBase = ABase;
  FTable = ATable;
  // The field is looked up by name only while none is known, then kept. A missing field, one
  // without type information or one that is not an otULong integer makes the method answer false,
  // and DeclarerCorrecteurReference then drops the corrector.
  if (!FChamp) FChamp = ATable->GetInfosChamps().GetInfoChamp(FNomChamp);
  return FChamp && FChamp->FTypeInfo && FChamp->FTypeInfo->Genre == TypeGenreType::tkInteger &&
         FChamp->FTypeInfo->Ordinal == TypeOrdinal::otULong;
}

// Corrects an invalid reference by deleting the whole article that holds it.
TRef<IResultat> TCorrecteurSuppression::Corriger(uint32_t ANumero) { return SupprimerArticle(FTable, ANumero); }

// --- table verifier --------------------------------------------------------------------------

TVerificateurTable::TVerificateurTable(TBaseXi* ABaseXi, TXiClientServeur_* AXi, bool AAvecInit)
    : FBaseXi(ABaseXi), FXiObj(AXi), FAvecInit(AAvecInit) {}

TVerificateurTable::~TVerificateurTable() = default;

void TVerificateurTable::AfterConstruction() {
  TObjet::AfterConstruction();
  if (FAvecInit) Initialiser();
}

// Drops the checks and correctors already declared, so declarations must come after this call.
void TVerificateurTable::Initialiser() {
  FCorrecteursArticles.reset();
  FVerificateursArticles.reset();
  FVerificateursTable.reset();
}

// Takes the check, bound to the verifier's base and table, into the list of
// its kind, made on first need.
template <class T>
void AjouterVerification(std::unique_ptr<std::vector<std::unique_ptr<T>>>& AListe, T* AVerification, TBaseXi* ABaseXi,
                         TXiClientServeur_* AXi) {
  // Ownership is taken first, so the check is freed if Init or the list throws.
  std::unique_ptr<T> v(AVerification);
  v->Init(ABaseXi, AXi);
  if (!AListe) AListe = std::make_unique<std::vector<std::unique_ptr<T>>>();
  AListe->push_back(std::move(v));
}

void TVerificateurTable::AjouterVerificationArticle(TVerificationArticle* AVerificationArticle) {
  AjouterVerification(FVerificateursArticles, AVerificationArticle, FBaseXi, FXiObj);
}

void TVerificateurTable::AjouterVerificationArticleAIgnorerSurServiceVerif(TVerificationArticle* AVerificationArticle) {
  AjouterVerificationArticle(AVerificationArticle);
  // Must follow the addition, since Init puts this flag back to false.
  AVerificationArticle->SetIgnorerSurServiceVerification(true);
}

void TVerificateurTable::AjouterVerificationTable(TVerificationTable* AVerificationTable) {
  AjouterVerification(FVerificateursTable, AVerificationTable, FBaseXi, FXiObj);
}

// Takes ownership in every case: a check that is neither for articles nor for a table is deleted,
// and the caller must not use it afterwards.
void TVerificateurTable::AjouterVerificationUnitaire(TVerificationUnitaire* AVerificationUnitaire) {
  if (auto* article = dynamic_cast<TVerificationArticle*>(AVerificationUnitaire)) {
    AjouterVerificationArticle(article);
  } else if (auto* table = dynamic_cast<TVerificationTable*>(AVerificationUnitaire)) {
    AjouterVerificationTable(table);
  } else {
    delete AVerificationUnitaire;
  }
}

// Keeps one corrector per field. One whose Preparer refuses the table is dropped silently, while a
// second one for the same field throws. The map is created before that test and can therefore be
// empty, which VerifierReferencements allows for.
void TVerificateurTable::DeclarerCorrecteurReference(ICorrecteurArticle* ACorrecteur) {
  TRef<ICorrecteurArticle> correcteur(ACorrecteur);
  if (!FCorrecteursArticles) FCorrecteursArticles = std::make_unique<std::unordered_map<TInfoChamp*, TRef<ICorrecteurArticle>>>();
  if (!correcteur->Preparer(FBaseXi, FXiObj)) return;
  if (!FCorrecteursArticles->emplace(correcteur->GetChamp(), correcteur).second)
    throw EListError(Res(RS_DoublonsParametresNonAutorises));
}

// This name is the key of both the verifiers of the base and the lists of articles in error, so it
// must be formed as in VerificateurDe.
String TVerificateurTable::GetClassXi() const { return String(FXiObj->ClasseDe().ClassName()); }

// Reports the invalid references of the given articles, or of the whole table when ANumeros is
// null, and corrects them where a corrector is declared for the field. Null means that none was
// found.
TRef<IResultat> TVerificateurTable::VerifierReferencements(IOptionsVerification* AOptions,
                                                           const std::vector<uint32_t>* ANumeros,
                                                           TypeArticlesEnErreur* AArticlesEnErreur) {
  if (!AOptions) return nullptr;
  // The numbers are copied, so corrections that delete articles do not disturb the loop; numbers
  // that have disappeared are skipped below.
  const std::vector<uint32_t> numeros = ANumeros ? *ANumeros : FXiObj->GetNumeros();
  const bool arreter = AOptions->GetOptions() & ovArreterAuPremier;
  const bool corriger = (AOptions->GetOptions() & ovCorriger) && FCorrecteursArticles && !FCorrecteursArticles->empty();
  String rapport;
  std::vector<uint32_t> enErreur;
  for (uint32_t numero : numeros) {
    const void* article = TCustomXi::DonneesSiExiste(FXiObj, numero);
    if (!article) continue;
    const std::vector<TReferencement*> invalides = FXiObj->ReferencementsInvalides(article);
    if (invalides.empty()) continue;
    // The table heading is written with the first problem, so an empty report still means no
    // problem.
    if (rapport.empty())
      rapport = SeparateurTable + u"\r\nTABLE " + GetClassXi() + u"\r\n" + SeparateurTable + u"\r\n";
    rapport += Format(Res(RS_ArticleNumero_D), {static_cast<int32_t>(numero)}) +
               TexteReferencements(invalides, false) + u"\r\n";
    if (AArticlesEnErreur) enErreur.push_back(numero);
    // The indicator is set on the caller's own options, and the article is reported without being
    // corrected.
    if (arreter) {
      AOptions->SetIndicateur(true);
      break;
    }
    if (!corriger) continue;
    for (TReferencement* r : invalides) {
      auto it = FCorrecteursArticles->find(r->Champ());
      // A reference whose field has no corrector stays in the report uncorrected.
      if (it == FCorrecteursArticles->end()) continue;
      try {
        TRef<IResultat> resultat = it->second->Corriger(numero);
        rapport += Format(Res(RS_LigneCorrection_SS), {r->ToString(), resultat ? resultat->GetMessage() : String()}) +
                   u"\r\n";
      } catch (const Exception& e) {
        rapport += Format(Res(RS_ExceptionSurCorrection_SS), {r->ToString(), e.Message()}) + u"\r\n";
      }
      // A corrector may have deleted the article, which leaves its other references with nothing
      // to correct.
      if (!FXiObj->ArticleExiste(numero)) break;
    }
  }
  if (!enErreur.empty()) {
    // Sorted and without duplicates, as an article number given twice in ANumeros would be
    // recorded twice.
    std::sort(enErreur.begin(), enErreur.end());
    enErreur.erase(std::unique(enErreur.begin(), enErreur.end()), enErreur.end());
    // Each table class may be recorded once per run; an existing entry is not replaced but raises
    // an error.
    if (!AArticlesEnErreur->emplace(GetClassXi(), std::move(enErreur)).second)
      throw EListError(Res(RS_DoublonsParametresNonAutorises));
  }
  if (rapport.empty()) return nullptr;
  return ErreurVerification(rapport);
}

// Runs the article checks, then the table checks. An empty AArticlesAVerifier means the whole
// table, and the articles of AArticlesEnErreur get a "not verified" line instead of their checks.
TRef<IResultat> TVerificateurTable::VerifierSpecifiques(IOptionsVerification* AOptions,
                                                        const std::vector<uint32_t>& AArticlesAVerifier,
                                                        const std::vector<uint32_t>& AArticlesEnErreur) {
  if (!AVerificationsSpecifiques() || !AOptions) return nullptr;
  const uint8_t options = AOptions->GetOptions();
  const bool couts = OptionsLibrairies.database.coutVerificateurs;
  std::vector<uint32_t> enErreur(AArticlesEnErreur);
  // The binary search below needs sorted numbers, and the caller's list is left as it was.
  std::sort(enErreur.begin(), enErreur.end());
  TRef<TOptionsVerificationArticle> o(Nouveau<TOptionsVerificationArticle>(options, AOptions->GetRapports()));
  String texte;
  bool fin = false;  // the first problem stops the table's checks

  if (FVerificateursArticles) {
    if (couts)
      for (auto& v : *FVerificateursArticles) v->FTickCount = 0;
    const std::vector<uint32_t> numeros = AArticlesAVerifier.empty() ? FXiObj->GetNumeros() : AArticlesAVerifier;
    int32_t nbVerifications = 0;
    for (uint32_t numero : numeros) {
      // A correction made on an earlier article may have deleted this one since the numbers were
      // taken.
      if (!FXiObj->ArticleExiste(numero)) continue;
      if (std::binary_search(enErreur.begin(), enErreur.end(), numero)) {
        texte += Format(Res(RS_ArticleNonVerifie_SD), {GetClassXi(), numero}) + FinLigne;
      } else {
        // Cleared for each article, so an indicator raised on one article does not hold back the
        // checks of the next.
        o->SetIndicateur(false);
        for (auto& v : *FVerificateursArticles) {
          if ((o->GetOptions() & ovSurveillance) && v->IgnorerSurServiceVerification()) continue;
          const int64_t debut = couts ? FHorloge() : 0;
          TVerificationArticles::VerifierLArticleNumero(v.get(), numero, o.Get(), texte);
          ++nbVerifications;
          if (couts) v->FTickCount += FHorloge() - debut;
          // Under ovArreterAuPremier the indicator ends the checks of the table, table checks
          // included; otherwise it only skips the remaining checks of this article.
          if (o->GetIndicateur()) {
            fin = options & ovArreterAuPremier;
            break;
          }
        }
        if (fin || !o->FContinuerArticles) break;
      }
      // Tested between articles, never in the middle of one. With 4 checks per article, 37
      // articles make 148 and the input is looked at after the 38th, at 152. A correcting or
      // forced run does not give way.
      if (nbVerifications > NbVerificationsEntreSaisies) {
        nbVerifications = 0;
        if (!(options & (ovCorriger | ovForcer)) && SaisieEnAttente()) break;
      }
    }
  }

  if (FVerificateursTable && !fin) {
    for (auto& w : *FVerificateursTable) {
      // Each table check starts with a fresh count and flag, as the options object is shared with
      // the checks before it.
      o->FNbCorrections = 0;
      o->FContinuer = true;
      // NbCorrectionsMaxArticle does not apply here: a table check under ovCorriger must end the
      // loop by returning null, clearing FContinuer, setting the indicator or throwing.
      while (o->FContinuer && !o->GetIndicateur()) {
        TRef<IResultat> erreur;
        try {
          erreur = w->Verifier(o.Get());
        } catch (const std::exception& e) {
          erreur = ErreurVerification(Res(RS_ErreurSurVerification) + MessageException(e));
          TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
          break;
        }
        if (!erreur) break;
        TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
        if (o->GetOptions() & ovArreterAuPremier) {
          o->SetIndicateur(true);
          break;
        }
        if (!(o->GetOptions() & ovCorriger)) {
          o->FContinuer = false;
          break;
        }
        ++o->FNbCorrections;
        try {
          erreur = w->Corriger(o.Get());
        } catch (const std::exception& e) {
          erreur = ErreurVerification(Res(RS_ErreurSurCorrection) + MessageException(e));
          TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
          break;
        }
        if (erreur) TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, erreur);
      }
      if (o->GetIndicateur() && (options & ovArreterAuPremier)) break;
    }
  }
  return texte.empty() ? nullptr : ErreurVerification(texte);
}

// The maximum is carried in by the caller, so calling this on each table in turn finds the
// costliest check of the whole base. On equal costs the first one met stays.
void TVerificateurTable::ChercherCoutMaximum(TVerificationArticle*& AVerificateur, int64_t& AValeurMax,
                                             int32_t& ARang) {
  if (!FVerificateursArticles) return;
  for (size_t i = 0; i < FVerificateursArticles->size(); ++i) {
    TVerificationArticle* v = (*FVerificateursArticles)[i].get();
    if (v->FTickCount > AValeurMax) {
      AVerificateur = v;
      AValeurMax = v->FTickCount;
      ARang = static_cast<int32_t>(i);
    }
  }
}

// Applies a check's correction directly, without running its test first. The article list matters
// to article checks alone, numbers that no longer exist are skipped, and the check is not deleted
// here.
void TVerificateurTable::CorrigerUnitaire(TBaseXi*, TXiClientServeur_* AXi, TVerificationUnitaire* AVerificateurs,
                                          TRef<IResultat>& AErreurMere,
                                          const std::vector<uint32_t>& AArticlesACorriger) {
  if (!AVerificateurs) return;
  TRef<TOptionsVerificationArticle> o(Nouveau<TOptionsVerificationArticle>(ovCorriger, std::vector<TRapportVerification*>{}));
  const String titre = String(AVerificateurs->ClassName());
  if (auto* article = dynamic_cast<TVerificationArticle*>(AVerificateurs)) {
    for (uint32_t numero : AArticlesACorriger)
      if (AXi->ArticleExiste(numero)) AjouterSousResultatAvecTitre(article->Corriger(numero, o.Get()).Get(), AErreurMere, titre);
  } else if (auto* table = dynamic_cast<TVerificationTable*>(AVerificateurs)) {
    AjouterSousResultatAvecTitre(table->Corriger(o.Get()).Get(), AErreurMere, titre);
  }
}

// --- base verifier ---------------------------------------------------------------------------

TVerificateurBase::TVerificateurBase(TBaseXi* ABaseXi, bool AVerificationPostLecture, IAfficheurTrace* AAfficheurTrace)
    : TCustomVerifiable(false),
      FBaseXi(ABaseXi),
      FVerificationPostLecture(AVerificationPostLecture),
      FIdentifiant(TQLFactoryGUID::CreateGUID()),
      FAfficheurTrace(AAfficheurTrace) {
  // The callback captures this object, which is why the destructor removes it.
  SetSurChangementEtat([this](IVerifiable*) { SurChangementActif(); });
}

TVerificateurBase::~TVerificateurBase() {
  // Done while the callback is still in place, so that SurChangementActif ends the subscriptions
  // to the publisher.
  if (GetEstVerifie()) SetEstVerifie(false);
  SetSurChangementEtat(nullptr);
  if (FAfficheurTrace) FAfficheurTrace->Retirer(FIdentifiant);
  // The service holds a plain pointer to this verifier and must not outlive it in the main loop.
  if (FServiceVerification) TServicesApplication::Enlever(FServiceVerification.Get());
}

void TVerificateurBase::AfterConstruction() {
  TCustomVerifiable::AfterConstruction();
  DeclarerVerificateursTables();
  ApresDeclarations();
  // Created after the declarations, so the periodic run finds the table verifiers in place.
  FServiceVerification = TRef<IServiceQuorlin>(Nouveau<TServiceQuorlinVerificateurBase>(this));
  // A base read while the application stops is verified by forced runs only.
  if (!TServicesApplication::GetArretEnCours(TypeDeclenchementServiceQuorlin::dsiBouclePrincApp))
    TServicesApplication::Ajouter(FServiceVerification.Get(), TypeDeclenchementServiceQuorlin::dsiBouclePrincApp,
                                  TypePrioriteServiceQuorlin::psiIndifferent, true);
  SetEstVerifie(false);
}

void TVerificateurBase::AjouterVerificateurTable(TVerificateurTable* AVerificateur) {
  // Owned at once, so a verifier refused as a duplicate is freed when the error is raised.
  std::unique_ptr<TVerificateurTable> v(AVerificateur);
  const String nom = v->GetClassXi();
  if (FVerificateursTables.count(nom)) throw EListError(Res(RS_DoublonsParametresNonAutorises));
  // The input source is passed by address, whereas a new clock has to be handed out again by
  // DefinirHorloge.
  v->DefinirEnvironnement(FHorloge, &FSaisieEnAttente);
  FVerificateursTables.emplace(nom, std::move(v));
}

void TVerificateurBase::AjouterVerificateurGlobal(TVerificateurGlobal* AVerificateur) {
  FVerificateursGlobaux.emplace_back(AVerificateur);
}

void TVerificateurBase::DefinirHorloge(TypeHorlogeTicks AHorloge) {
  // A null clock brings back TickCountMs.
  FHorloge = AHorloge ? AHorloge : &TickCountMs;
  for (auto& [nom, v] : FVerificateursTables) v->DefinirEnvironnement(FHorloge, &FSaisieEnAttente);
}

// Null for a table without a verifier; both phases skip such a table.
TVerificateurTable* TVerificateurBase::VerificateurDe(TXiClientServeur_* ATable) const {
  auto it = FVerificateursTables.find(String(ATable->ClasseDe().ClassName()));
  return it == FVerificateursTables.end() ? nullptr : it->second.get();
}

void TVerificateurBase::TraiterResultat(IOptionsVerification*, IResultat*) {}

void TVerificateurBase::TracerCout(const String& ALigne) { TraceDebogueur(u"%s", {ALigne}); }

// Runs both phases and returns null when nothing was found or when the run did not take place.
TRef<IResultat> TVerificateurBase::Verifier(IOptionsVerification* AOptions) {
  TRef<IOptionsVerification> sansOption;
  if (!AOptions) {
    sansOption = CreerOptionsVerification(0);
    AOptions = sansOption.Get();
  }
  const uint8_t options = AOptions->GetOptions();
  if (options & ovSurveillance) {
    const int64_t maintenant = FHorloge();
    // With a clock at 10000, the next periodic run is allowed from 12000: a call at 11999 returns
    // at once. The delay is renewed even if the base turns out to be unmodified.
    if (maintenant < FProchaineVerification) return nullptr;
    FProchaineVerification = maintenant + DelaiVerificationPeriodique;
    if (!FBaseModifiee) return nullptr;
  }
  // While verification is off, ovForcer is the one way to get a run.
  if (!GetEstVerifie() && !(options & ovForcer)) return nullptr;

  std::unique_ptr<TypeArticlesEnErreur> enErreur;
  // A correcting run keeps no list of articles in error, so the business checks also cover
  // articles whose references were just reported or corrected.
  if (!(options & ovCorriger)) enErreur = std::make_unique<TypeArticlesEnErreur>();
  TRef<IResultat> reponse;
  TRef<IResultat> references = DetecterProblemesReferencements(AOptions, enErreur.get());
  if (references && (options & ovArreterAuPremier)) {
    reponse = references;
  } else {
    TRef<IResultat> metiers = DetecterProblemesMetiers(AOptions, enErreur.get());
    // The result of a single phase is returned as it is; a parent result is made when both phases
    // found something.
    if (!references) {
      reponse = metiers;
    } else if (!metiers) {
      reponse = references;
    } else {
      reponse = ErreurVerification(Res(RS_DetectionProblemesDeuxPhases));
      reponse->AjouterSousResultat(references.Get());
      reponse->AjouterSousResultat(metiers.Get());
    }
  }
  if (reponse) TraiterResultat(AOptions, reponse.Get());
  if (FAfficheurTrace && !FInterrompu)
    FAfficheurTrace->Afficher(Res(RS_ErreurBaseDeDonnees), reponse.Get(), FIdentifiant, true,
                              (options & ovSurveillance) != 0);
  // An interrupted periodic run leaves the flag set, so a later one starts again from the first
  // table. Runs without ovSurveillance do not clear it.
  if ((options & ovSurveillance) && !FInterrompu) FBaseModifiee = false;
  return reponse;
}

TRef<IResultat> TVerificateurBase::DetecterProblemesReferencements(IOptionsVerification* AOptions,
                                                                   TypeArticlesEnErreur* AArticlesEnErreur) {
  FInterrompu = false;
  const uint8_t options = AOptions->GetOptions();
  TRef<IResultat> resultat;
  for (int32_t i = 0; i < FBaseXi->NbTables(); ++i) {
    TVerificateurTable* v = VerificateurDe(FBaseXi->Table(i));
    if (!v) continue;
    TRef<IResultat> r = v->VerifierReferencements(AOptions, nullptr, AArticlesEnErreur);
    AjouterSousResultatAvecTitre(r.Get(), resultat, Res(RS_DetectionProblemesReferencements));
    if (r && (options & ovArreterAuPremier)) break;
    // Input is looked at after each table; a correcting or forced run goes through to the end.
    if (!(options & (ovCorriger | ovForcer)) && SaisieEnAttente()) {
      FInterrompu = true;
      break;
    }
  }
  return resultat;
}

TRef<IResultat> TVerificateurBase::DetecterProblemesMetiers(IOptionsVerification* AOptions,
                                                            const TypeArticlesEnErreur* AArticlesEnErreur) {
  FInterrompu = false;
  const uint8_t options = AOptions->GetOptions();
  const bool couts = OptionsLibrairies.database.coutVerificateurs;
  const int64_t debut = couts ? FHorloge() : 0;
  const bool cederALaSaisie = !(options & (ovCorriger | ovForcer));
  TRef<IResultat> resultat;
  for (auto& g : FVerificateursGlobaux) {
    TRef<IResultat> r = g->Verifier(AOptions);
    AjouterSousResultatAvecTitre(r.Get(), resultat, Res(RS_DetectionProblemesMetiers));
    if (r && (options & ovArreterAuPremier)) break;
    if (cederALaSaisie && SaisieEnAttente()) {
      FInterrompu = true;
      break;
    }
  }
  // Stands for "no article in error" when the list is absent or has no entry for the table.
  const std::vector<uint32_t> aucun;
  for (int32_t i = 0; i < FBaseXi->NbTables(); ++i) {
    TVerificateurTable* v = VerificateurDe(FBaseXi->Table(i));
    if (!v) continue;
    const std::vector<uint32_t>* enErreur = &aucun;
    if (AArticlesEnErreur) {
      auto it = AArticlesEnErreur->find(v->GetClassXi());
      if (it != AArticlesEnErreur->end()) enErreur = &it->second;
    }
    TRef<IResultat> r = v->VerifierSpecifiques(AOptions, {}, *enErreur);
    AjouterSousResultatAvecTitre(r.Get(), resultat, Res(RS_DetectionProblemesMetiers));
    if (r && (options & ovArreterAuPremier)) break;
    if (cederALaSaisie && SaisieEnAttente()) {
      FInterrompu = true;
      break;
    }
  }
  // Written even when the run was stopped or interrupted; the total covers the global checks as
  // well.
  if (couts) EcrireRapportCouts(debut);
  return resultat;
}

// Each round finds the highest remaining cost and then zeroes it, giving at most ten lines in
// falling order. Costs of 40, 0 and 25 give two lines, 40 then 25, and the third round finds 0 and
// returns.
void TVerificateurBase::EcrireRapportCouts(int64_t ADebut) {
  TracerCout(Format(Res(RS_CoutTotal_D), {FHorloge() - ADebut}));
  for (int32_t rang = 1; rang <= 10; ++rang) {
    TVerificationArticle* plusCouteux = nullptr;
    int64_t cout = 0;
    int32_t position = 0;
    for (int32_t i = 0; i < FBaseXi->NbTables(); ++i)
      if (TVerificateurTable* v = VerificateurDe(FBaseXi->Table(i))) v->ChercherCoutMaximum(plusCouteux, cout, position);
    if (cout == 0) return;
    TracerCout(Format(Res(RS_CoutVerificateur_DDDS),
                      {rang, cout, position + 1, String(plusCouteux->XiObj()->ClassName())}));
    plusCouteux->FTickCount = 0;
  }
}

void TVerificateurBase::SurChangementActif() {
  TPublisherBaseXi* publisher = FBaseXi->Publisher();
  // Built the same way in both branches, so the removal names the same callbacks as the
  // subscription.
  const auto surEvenement = TypeCallbackNotification::De<&TVerificateurBase::SurEvenementBase>(this);
  const auto surOperation = TypeCallbackNotificationXi::De<&TVerificateurBase::SurOperationTable>(this);
  if (GetEstVerifie()) {
    // Set without waiting for an event, so the first periodic run after activation verifies the
    // base as it stands.
    FBaseModifiee = true;
    static_cast<TPublisher*>(publisher)->AbonnerATout(surEvenement);
    publisher->Abonner(surOperation);
  } else {
    static_cast<TPublisher*>(publisher)->Desabonner(surEvenement, {});
    publisher->Desabonner(surOperation);
  }
  // The state can change before AfterConstruction has created the service.
  if (FServiceVerification) FServiceVerification->SetActif(GetEstVerifie());
}

void TVerificateurBase::SurEvenementBase(TPublisher*, std::span<const String>, void*) { FBaseModifiee = true; }

void TVerificateurBase::SurOperationTable(const TypeOperationXi&) { FBaseModifiee = true; }

// Checks a base just read, if that was requested at construction. ovForcer is needed because
// verification may still be off at this point.
TRef<IResultat> TVerificateurBase::VerifierFinLecture(const String& ANomBase) {
  if (!FVerificationPostLecture) return nullptr;
  uint8_t options = ovForcer | ovFinLecture;
  if (FCorrectionDemandee) {
    options |= ovCorriger;
    // The request to correct goes to the system journal before the run, so it is recorded whatever
    // the corrections give.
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
