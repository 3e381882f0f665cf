// Verification of a base in two phases.  The first checks that the
// references between tables resolve, and a broken one can be repaired by the
// corrector declared for its field (deleting the article is the one kind of
// correction).  The second runs the business checks the base and its tables
// declare: on each article, on a whole table, on the whole base, each with
// its correction.  The persisted base runs it when it has read the base; an
// active verifier also runs again from the main loop after the base changed.
// Corrections are made only when asked for.
#pragma once

#include "foundation/Temps.h"
#include "serialisation/CustomVerifiable.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Quorlin {

class TBaseXi;
class TInfoChamp;
class TXiClientServeur_;
struct IAfficheurTrace;
struct IServiceQuorlin;
class TPublisher;
struct TypeOperationXi;

QL_RESSOURCE(VerificateurBase, RS_SuppressionArticleEffectuee, u"Suppression article effectuée")
QL_RESSOURCE(VerificateurBase, RS_SuppressionArticleImpossible_S, u"Suppression article impossible (%s)")
QL_RESSOURCE(VerificateurBase, RS_ArticleNumero_D, u"Article numéro %d : ")
QL_RESSOURCE(VerificateurBase, RS_LigneCorrection_SS, u"   %s - %s")
QL_RESSOURCE(VerificateurBase, RS_ExceptionSurCorrection_SS, u"   %s - Exception sur correction = %s")
QL_RESSOURCE(VerificateurBase, RS_DetectionProblemesReferencements, u"DETECTION DE PROBLEMES DE REFERENCEMENTS")
QL_RESSOURCE(VerificateurBase, RS_ErreursVerificationsFinLecture,
             u"---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE")
QL_RESSOURCE(VerificateurBase, RS_CorrectionReferencesDemandee_S,
             u"Correction des références demandée : les articles dont une référence est rompue sont supprimés de la base %s.")
QL_RESSOURCE(VerificateurBase, RS_DetectionProblemesDeuxPhases, u"DETECTION PROBLEMES !!")
QL_RESSOURCE(VerificateurBase, RS_DetectionProblemesMetiers, u"DETECTION PROBLEMES VERIFICATIONS METIERS")
QL_RESSOURCE(VerificateurBase, RS_ErreurBaseDeDonnees, u"Erreur Base de données")
QL_RESSOURCE(VerificateurBase, RS_ArticleNonVerifie_SD,
             u"%s - Article n°%d non vérifié à cause d'erreurs de référencements")
QL_RESSOURCE(VerificateurBase, RS_ErreurSurVerification, u"Erreur sur vérification de base : ")
QL_RESSOURCE(VerificateurBase, RS_ErreurSurCorrection, u"Erreur sur correction de base : ")
QL_RESSOURCE(VerificateurBase, RS_ExceptionSurTest, u"EXCEPTION SUR TEST VÉRIFICATEUR : ")
QL_RESSOURCE(VerificateurBase, RS_ExceptionSurCorrectionVerificateur, u"EXCEPTION SUR CORRECTION VÉRIFICATEUR : ")
QL_RESSOURCE(VerificateurBase, RS_LigneArticle_SSDS, u"%s>%s>%d> %s¤")
QL_RESSOURCE(VerificateurBase, RS_CoutTotal_D, u"TOP 10 des durées de vérificateurs (total = %d ms) :")
QL_RESSOURCE(VerificateurBase, RS_CoutVerificateur_DDDS, u"  %2d : %d ms pour le vérificateur n°%d de la table %s")

// Flags of a verification run.
inline constexpr uint8_t ovCorriger = 1;
inline constexpr uint8_t ovArreterAuPremier = 2;
// Run even when the verifier is not active, and never give way to input.
inline constexpr uint8_t ovForcer = 4;
inline constexpr uint8_t ovRapports = OptionVerificationRapportsSpecifiques;
inline constexpr uint8_t ovFinLecture = 32;
// Periodic run: throttled, only after a change, without the article checks
// kept out of periodic runs.
inline constexpr uint8_t ovSurveillance = 64;

// Whether the user's input waits on the calling thread; a run that neither
// corrects nor is forced gives way to it.
using TypeTestSaisieEnAttente = std::function<bool()>;

// The options a business check receives, with the state of its
// check-and-correct loop.
class TOptionsVerificationArticle : public TImplOptionsVerification {
  QL_CLASSE(TOptionsVerificationArticle, TImplOptionsVerification)
public:
  TOptionsVerificationArticle(uint8_t AOptions, std::vector<TRapportVerification*> ARapports);
  // The object behind the options a check received; nil for other options.
  static TOptionsVerificationArticle* De(IOptionsVerification* AOptions);

  // Corrections applied so far by the current check (on the current article).
  int32_t FNbCorrections = 0;
  // Cleared by a correction that can do no better.
  bool FContinuer = true;
  // Cleared by an article check to end its table's loop over articles.
  bool FContinuerArticles = true;
};

// Repairs the broken references of one field.
struct ICorrecteurArticle : IInterface {
  QL_INTERFACE(ICorrecteurArticle, IInterface, "{1B70617B-2852-42DA-A995-C0658DFC5CBD}")
  virtual TInfoChamp* GetChamp() = 0;
  // True when the corrector applies to the table (its field exists and is
  // an article number).
  virtual bool Preparer(TBaseXi* ABase, TXiClientServeur_* ATable) = 0;
  virtual TRef<IResultat> Corriger(uint32_t ANumero) = 0;
};

class TCorrecteurArticle : public TImplemente<TObjetInterfacable, ICorrecteurArticle> {
  QL_CLASSE(TCorrecteurArticle, TObjetInterfacable)
public:
  explicit TCorrecteurArticle(String ANomChamp) : FNomChamp(std::move(ANomChamp)) {}

  TInfoChamp* GetChamp() override { return FChamp; }
  bool Preparer(TBaseXi* ABase, TXiClientServeur_* ATable) override;
  // Repairs nothing.
  TRef<IResultat> Corriger(uint32_t) override { return nullptr; }

protected:
  TBaseXi* FBase = nullptr;             // not owned
  TXiClientServeur_* FTable = nullptr;  // not owned
  TInfoChamp* FChamp = nullptr;         // not owned

private:
  String FNomChamp;
};

// Deletes the article.
class TCorrecteurSuppression : public TCorrecteurArticle {
  QL_CLASSE(TCorrecteurSuppression, TCorrecteurArticle)
public:
  using TCorrecteurArticle::TCorrecteurArticle;
  TRef<IResultat> Corriger(uint32_t ANumero) override;
};

// One business check bound to a base and a table.
class TVerificationUnitaire : public TObjet {
  QL_CLASSE(TVerificationUnitaire, TObjet)
public:
  virtual TRef<IResultat> GenerationErreurStandard(const String& AInfos, uint32_t ANumeroArticle);
  virtual void Init(TBaseXi* ABaseXi, TXiClientServeur_* AXi);
  // Deletes the article from the check's table; the result tells how it went.
  TRef<IResultat> SuppressionArticle(uint32_t ANumeroArticle);
  // Appends the error's whole text to AStrErreur, on a new line when the
  // text is not empty, and releases the error.
  static void ChainerErreurEtDetruireErreurFille(String& AStrErreur, TRef<IResultat>& AErreurFille);

  TBaseXi* BaseXi() const { return FBaseXi; }
  TXiClientServeur_* XiObj() const { return FXiObj; }

  // Milliseconds spent in this check in the current run (article checks,
  // measured only when the costs are asked for).
  int64_t FTickCount = 0;

protected:
  TBaseXi* FBaseXi = nullptr;          // not owned
  TXiClientServeur_* FXiObj = nullptr;  // not owned
};

// A check of one article.
class TVerificationArticle : public TVerificationUnitaire {
  QL_CLASSE(TVerificationArticle, TVerificationUnitaire)
public:
  // No error for article 0.
  TRef<IResultat> GenerationErreurStandard(const String& AInfos, uint32_t ANumeroArticle) override;
  void Init(TBaseXi* ABaseXi, TXiClientServeur_* AXi) override;
  // Nil: the article is sound.
  virtual TRef<IResultat> Verifier(uint32_t ANumeroArticle, IOptionsVerification* AOptions);
  // Nothing corrected here, and the loop told it can do no better.
  virtual TRef<IResultat> Corriger(uint32_t ANumeroArticle, IOptionsVerification* AOptions);

  void SetIgnorerSurServiceVerification(bool AIgnorerSurServiceVerification) {
    FIgnorerSurServiceVerification = AIgnorerSurServiceVerification;
  }
  bool IgnorerSurServiceVerification() const { return FIgnorerSurServiceVerification; }

private:
  bool FIgnorerSurServiceVerification = false;
};

// A check of a whole table.
class TVerificationTable : public TVerificationUnitaire {
  QL_CLASSE(TVerificationTable, TVerificationUnitaire)
public:
  virtual TRef<IResultat> Verifier(IOptionsVerification* AOptions);
  virtual TRef<IResultat> Corriger(IOptionsVerification* AOptions);
};

class TVerificationArticles : public TClasseNonInstanciable {
public:
  // Tests the article at most 3 times and corrects it at most 3 times; its
  // entry, when there is something to say, is appended to AStrErreur.
  static void VerifierLArticleNumero(TVerificationArticle* AVerificateur, uint32_t ANumeroArticle,
                                     TOptionsVerificationArticle* AOptions, String& AStrErreur);
};

// A check of the whole base.  Its exceptions end the run.
class TVerificateurGlobal : public TObjet {
  QL_CLASSE(TVerificateurGlobal, TObjet)
public:
  explicit TVerificateurGlobal(TBaseXi* ABaseXi) : FBaseXi(ABaseXi) {}
  virtual TRef<IResultat> Detecter(IOptionsVerification* AOptions) = 0;
  virtual TRef<IResultat> Corriger(IOptionsVerification* AOptions) = 0;
  // Nothing without options or with an empty option set.
  TRef<IResultat> Verifier(IOptionsVerification* AOptions);

protected:
  TBaseXi* FBaseXi;  // not owned
};

// Class name of a table to the numbers of its articles whose references
// fail, ascending.
using TypeArticlesEnErreur = std::unordered_map<String, std::vector<uint32_t>>;

// Checks the references and the business rules of one table; a generated
// subclass declares its correctors and checks in Initialiser.
class TVerificateurTable : public TObjet {
  QL_CLASSE(TVerificateurTable, TObjet)
public:
  TVerificateurTable(TBaseXi* ABaseXi, TXiClientServeur_* AXi, bool AAvecInit);
  ~TVerificateurTable() override;
  void AfterConstruction() override;

  // Forgets every declared corrector and check.
  virtual void Initialiser();
  // A corrector that does not apply is dropped; a second one for the same
  // field raises EListError.
  void DeclarerCorrecteurReference(ICorrecteurArticle* ACorrecteur);
  // Each takes the check, bound to this verifier's base and table.
  void AjouterVerificationArticle(TVerificationArticle* AVerificationArticle);
  // Kept out of periodic runs.
  void AjouterVerificationArticleAIgnorerSurServiceVerif(TVerificationArticle* AVerificationArticle);
  void AjouterVerificationTable(TVerificationTable* AVerificationTable);
  // Files an article check or a table check with those of its kind.
  void AjouterVerificationUnitaire(TVerificationUnitaire* AVerificationUnitaire);

  // ANumeros nil: every article in ascending order.  Nil without options or
  // without broken references.  With AArticlesEnErreur, the faulty articles
  // are filed there under GetClassXi.
  TRef<IResultat> VerifierReferencements(IOptionsVerification* AOptions, const std::vector<uint32_t>* ANumeros,
                                         TypeArticlesEnErreur* AArticlesEnErreur = nullptr);
  // The business checks of the table.  Empty AArticlesAVerifier: every
  // article; the articles of AArticlesEnErreur are not given to the article
  // checks.
  TRef<IResultat> VerifierSpecifiques(IOptionsVerification* AOptions, const std::vector<uint32_t>& AArticlesAVerifier,
                                      const std::vector<uint32_t>& AArticlesEnErreur);
  // The costliest article check above AValeurMax, and its rank from 0.
  void ChercherCoutMaximum(TVerificationArticle*& AVerificateur, int64_t& AValeurMax, int32_t& ARang);
  // Applies the corrections of one check to the listed articles (the whole
  // table for a table check), each result under AErreurMere.
  static void CorrigerUnitaire(TBaseXi* ABaseXi, TXiClientServeur_* AXi, TVerificationUnitaire* AVerificateurs,
                               TRef<IResultat>& AErreurMere, const std::vector<uint32_t>& AArticlesACorriger);
  String GetClassXi() const;

  bool AVerificationsSpecifiques() const { return FVerificateursArticles || FVerificateursTable; }
  // Given by the base verifier: the clock of the costs and the input test.
  void DefinirEnvironnement(TypeHorlogeTicks AHorloge, const TypeTestSaisieEnAttente* ASaisieEnAttente) {
    FHorloge = AHorloge;
    FSaisieEnAttente = ASaisieEnAttente;
  }

protected:
  TBaseXi* FBaseXi;          // not owned
  TXiClientServeur_* FXiObj;  // not owned
  std::unique_ptr<std::unordered_map<TInfoChamp*, TRef<ICorrecteurArticle>>> FCorrecteursArticles;
  std::unique_ptr<std::vector<std::unique_ptr<TVerificationArticle>>> FVerificateursArticles;
  std::unique_ptr<std::vector<std::unique_ptr<TVerificationTable>>> FVerificateursTable;

private:
  bool SaisieEnAttente() const { return FSaisieEnAttente && *FSaisieEnAttente && (*FSaisieEnAttente)(); }

  bool FAvecInit;
  TypeHorlogeTicks FHorloge = &TickCountMs;
  const TypeTestSaisieEnAttente* FSaisieEnAttente = nullptr;  // the base verifier's
};

class TVerificateurBase : public TCustomVerifiable {
  QL_CLASSE(TVerificateurBase, TCustomVerifiable)
public:
  // Inactive once built, its periodic service registered and inactive: the
  // runs are the forced ones until it is made active (SetEstVerifie).
  TVerificateurBase(TBaseXi* ABaseXi, bool AVerificationPostLecture, IAfficheurTrace* AAfficheurTrace);
  ~TVerificateurBase() override;
  void AfterConstruction() override;

  // Owned from now on; a second one for the same table class raises
  // EListError.
  void AjouterVerificateurTable(TVerificateurTable* AVerificateur);
  // Owned from now on; run in the order they were added.
  void AjouterVerificateurGlobal(TVerificateurGlobal* AVerificateur);
  // The complete run; AOptions nil: no flag.
  TRef<IResultat> Verifier(IOptionsVerification* AOptions) override;
  // The forced run of the end of a read, correcting only when the owner of
  // the base asked for it (DemanderCorrection).
  TRef<IResultat> VerifierFinLecture(const String& ANomBase = String());

  // Broken references found at the end of a read are repaired, and the
  // request is written to the system's log when it is acted on.
  void DemanderCorrection(bool ACorriger) { FCorrectionDemandee = ACorriger; }
  bool CorrectionDemandee() const { return FCorrectionDemandee; }

  // The clock of the periodic throttle and of the costs (tests move it).
  void DefinirHorloge(TypeHorlogeTicks AHorloge);
  // No test: input never waits (a process without a user's queue).
  void DefinirTestSaisieEnAttente(TypeTestSaisieEnAttente ATest) { FSaisieEnAttente = std::move(ATest); }

  IServiceQuorlin* ServiceVerification() const { return FServiceVerification.Get(); }
  bool BaseModifiee() const { return FBaseModifiee; }
  const String& Identifiant() const { return FIdentifiant; }
  // True when the last run gave way to the user's input.
  bool Interrompu() const { return FInterrompu; }

protected:
  virtual void DeclarerVerificateursTables() = 0;
  virtual void ApresDeclarations() {}
  // Does nothing: an active verifier stays active after finding problems.
  virtual void TraiterResultat(IOptionsVerification* AOptions, IResultat* AResultat);
  // One line of the cost report; to the debugging output.
  virtual void TracerCout(const String& ALigne);

  TRef<IResultat> DetecterProblemesReferencements(IOptionsVerification* AOptions, TypeArticlesEnErreur* AArticlesEnErreur);
  TRef<IResultat> DetecterProblemesMetiers(IOptionsVerification* AOptions, const TypeArticlesEnErreur* AArticlesEnErreur);

  TBaseXi* FBaseXi;  // not owned

private:
  void SurChangementActif();
  void SurEvenementBase(TPublisher* ASender, std::span<const String> AEvenement, void* AArg);
  void SurOperationTable(const TypeOperationXi& AOperation);
  TVerificateurTable* VerificateurDe(TXiClientServeur_* ATable) const;
  bool SaisieEnAttente() const { return FSaisieEnAttente && FSaisieEnAttente(); }
  void EcrireRapportCouts(int64_t ADebut);

  std::unordered_map<String, std::unique_ptr<TVerificateurTable>> FVerificateursTables;
  std::vector<std::unique_ptr<TVerificateurGlobal>> FVerificateursGlobaux;
  bool FVerificationPostLecture;
  TRef<IServiceQuorlin> FServiceVerification;
  int64_t FProchaineVerification = 0;
  bool FBaseModifiee = false;
  String FIdentifiant;
  TRef<IAfficheurTrace> FAfficheurTrace;
  bool FCorrectionDemandee = false;
  bool FInterrompu = false;
  TypeHorlogeTicks FHorloge = &TickCountMs;
  TypeTestSaisieEnAttente FSaisieEnAttente;
};

} // namespace Quorlin
