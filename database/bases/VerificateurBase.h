// Verification of the references between the tables of a base, run by the
// persisted base when it has read it: every article of every table that has
// a table verifier is checked, and a broken reference can be repaired by the
// corrector declared for its field (deleting the article is the one kind of
// correction).  Corrections are made only when the owner of the base asks
// for them.
#pragma once

#include "serialisation/CustomVerifiable.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

class TBaseXi;
class TInfoChamp;
class TXiClientServeur_;
struct IAfficheurTrace;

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

// Flags of a verification run.
inline constexpr uint8_t ovCorriger = 1;
inline constexpr uint8_t ovArreterAuPremier = 2;
inline constexpr uint8_t ovForcer = 4;
inline constexpr uint8_t ovFinLecture = 32;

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

// Checks the references of one table; a generated subclass declares its
// correctors in Initialiser.
class TVerificateurTable : public TObjet {
  QL_CLASSE(TVerificateurTable, TObjet)
public:
  TVerificateurTable(TBaseXi* ABaseXi, TXiClientServeur_* AXi, bool AAvecInit);
  ~TVerificateurTable() override;
  void AfterConstruction() override;

  // Forgets every declared corrector.
  virtual void Initialiser();
  // A corrector that does not apply is dropped; a second one for the same
  // field raises EListError.
  void DeclarerCorrecteurReference(ICorrecteurArticle* ACorrecteur);
  // ANumeros nil: every article in ascending order.  Nil without options or
  // without broken references.
  TRef<IResultat> VerifierReferencements(IOptionsVerification* AOptions, const std::vector<uint32_t>* ANumeros);
  String GetClassXi() const;

protected:
  TBaseXi* FBaseXi;          // not owned
  TXiClientServeur_* FXiObj;  // not owned
  std::unique_ptr<std::unordered_map<TInfoChamp*, TRef<ICorrecteurArticle>>> FCorrecteursArticles;

private:
  bool FAvecInit;
};

class TVerificateurBase : public TCustomVerifiable {
  QL_CLASSE(TVerificateurBase, TCustomVerifiable)
public:
  // Inactive once built: the runs are the forced ones.
  TVerificateurBase(TBaseXi* ABaseXi, bool AVerificationPostLecture, IAfficheurTrace* AAfficheurTrace);
  ~TVerificateurBase() override;
  void AfterConstruction() override;

  // Owned from now on; a second one for the same table class raises
  // EListError.
  void AjouterVerificateurTable(TVerificateurTable* AVerificateur);
  TRef<IResultat> Verifier(IOptionsVerification* AOptions) override;
  // The forced run of the end of a read, correcting only when the owner of
  // the base asked for it (DemanderCorrection).
  TRef<IResultat> VerifierFinLecture(const String& ANomBase = String());

  // Broken references found at the end of a read are repaired, and the
  // request is written to the system's log when it is acted on.
  void DemanderCorrection(bool ACorriger) { FCorrectionDemandee = ACorriger; }
  bool CorrectionDemandee() const { return FCorrectionDemandee; }

protected:
  virtual void DeclarerVerificateursTables() = 0;
  virtual void ApresDeclarations() {}

  TBaseXi* FBaseXi;  // not owned

private:
  std::unordered_map<String, std::unique_ptr<TVerificateurTable>> FVerificateursTables;
  bool FVerificationPostLecture;
  bool FCorrectionDemandee = false;
  TRef<IAfficheurTrace> FAfficheurTrace;
};

} // namespace Quorlin
