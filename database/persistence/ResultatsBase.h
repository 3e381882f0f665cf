// Results of the record database: the refusals of the persisted tables
// (which name the table they concern) and the results the base services
// return, all serialisable so that a console receives them as they are.
#pragma once

#include "serialisation/ExceptionSerialisable.h"
#include "database/commands/ResultatOperationTableau.h"
#include "serialisation/Erreur.h"

namespace Quorlin {

class TCustomXi;
class TNetXi;

QL_RESSOURCE(ResultatsBase, RS_ArticleInexistantBase, u"Article Inexistant")
QL_RESSOURCE(ResultatsBase, RS_ArticleExisteDeja, u"Cet article existe déjà")
QL_RESSOURCE(ResultatsBase, RS_ModificationImpossibleBase, u"Modification impossible")
QL_RESSOURCE(ResultatsBase, RS_SuppressionImpossibleBase, u"Suppression impossible")
QL_RESSOURCE(ResultatsBase, RS_TraitementArticleParDefaut,
             u"Le traitement n'est pas autorisé sur un article par défaut")
QL_RESSOURCE(ResultatsBase, RS_InfosIndex_SS, u": %s (%s)")

// Recognises the result of a missing article.
struct IBaseArticleInexistant : IInterface {
  QL_INTERFACE(IBaseArticleInexistant, IInterface, "{9FB55C4A-5A37-429F-B84B-40BDEACD8CC8}")
};

struct IResultatDroitsInsuffisant : IInterface {
  QL_INTERFACE(IResultatDroitsInsuffisant, IInterface, "{CFEC5AD5-A0C1-4902-93B7-CBCD2F51D278}")
};

class TResultatBase : public TErreur_ {
  QL_OBJET_SERIALISABLE(TResultatBase, TErreur_)
public:
  using TErreur_::TErreur_;
};

// The table concerned stays in the process: it is not written.
class TResultatBaseOperationTable : public TResultatBase {
  QL_OBJET_SERIALISABLE(TResultatBaseOperationTable, TResultatBase)
public:
  using TResultatBase::TResultatBase;
  TNetXi* NetXi = nullptr;
  TCustomXi* Xi = nullptr;
};

class TResultatBaseArticleInexistant : public TImplemente<TResultatBaseOperationTable, IBaseArticleInexistant> {
  QL_OBJET_SERIALISABLE(TResultatBaseArticleInexistant, TResultatBaseOperationTable)
public:
  using TImplemente::TImplemente;
  String GetMessage() override { return Res(RS_ArticleInexistantBase); }
};

// What the refusing index or hook said; the result is a cancellation when
// it said something.
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
  QL_OBJET_SERIALISABLE(TResultatBaseInfosIndex, TResultatBaseOperationTable)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  bool EstAnnulation() override { return !TexteIndex.empty(); }
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String TexteIndex;

protected:
  // With the "debug" option, the index text and the block name follow.
  String MessageAvecIndex(const String& ATexte);
};

class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
  QL_OBJET_SERIALISABLE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)
public:
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  String GetMessage() override { return MessageAvecIndex(Res(RS_ArticleExisteDeja)); }
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
  QL_OBJET_SERIALISABLE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)
public:
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  String GetMessage() override { return MessageAvecIndex(Res(RS_ModificationImpossibleBase)); }
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
  QL_OBJET_SERIALISABLE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  String GetMessage() override { return Res(RS_SuppressionImpossibleBase); }
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
  QL_OBJET_SERIALISABLE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)
public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  String GetMessage() override { return Res(RS_TraitementArticleParDefaut); }
};

// --- results of the base services ----------------------------------------------------------

// A result class that only has its text (and, for some, its kind).
#define QL_RESULTAT_BASE(NomClasse, NomParent, Texte)                          \
  QL_RESSOURCE(ResultatsBase, RS_##NomClasse, Texte)                           \
  class NomClasse : public NomParent {                                         \
    QL_OBJET_SERIALISABLE(NomClasse, NomParent)                                \
  public:                                                                      \
    using NomParent::NomParent;                                                \
    String GetMessage() override { return Res(RS_##NomClasse); }              \
  };

class TResultatBaseAnnulationTraitementAvecErreur : public TResultatBase {
  QL_OBJET_SERIALISABLE(TResultatBaseAnnulationTraitementAvecErreur, TResultatBase)
public:
  using TResultatBase::TResultatBase;
  String GetMessage() override;
  bool EstAnnulation() override { return true; }
};

// A processing cancelled without error: a cancellation, not an error (a
// result over an array lists it among the cancelled, not the successes).
class TResultatBaseAnnulationTraitementSansErreur : public TResultat {
  QL_OBJET_SERIALISABLE(TResultatBaseAnnulationTraitementSansErreur, TResultat)
public:
  using TResultat::TResultat;
  String GetMessage() override;
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return true; }
};

class TResultatBaseDroitsInsuffisants
    : public TImplemente<TResultatBaseAnnulationTraitementAvecErreur, IResultatDroitsInsuffisant> {
  QL_OBJET_SERIALISABLE(TResultatBaseDroitsInsuffisants, TResultatBaseAnnulationTraitementAvecErreur)
public:
  using TImplemente::TImplemente;
  String GetMessage() override;
};

QL_RESULTAT_BASE(TResultatBaseSuppressionElementImpossible, TResultatBase,
                 u"Erreur(s) lors de la suppression d'un article")
QL_RESULTAT_BASE(TResultatBaseModificationElementImpossible, TResultatBase, u"Modification impossible")
QL_RESULTAT_BASE(TResultatBaseModificationElementParDefautImpossible, TResultatBase, u"C'est un article par défaut !!")
QL_RESULTAT_BASE(TResultatModeleDocumentOriginalInexistant, TResultatBase,
                 u"Le modèle de document original est introuvable sur le disque.")
QL_RESULTAT_BASE(TResultatBaseLoginDejaUtilise, TResultatBase, u"Cet identifiant est déjà utilisé !")
QL_RESULTAT_BASE(TResultatErreurFichierPhoto, TResultat, u"Erreur lors de la manipulation d'un fichier photo")
QL_RESULTAT_BASE(TResultatBaseClassePrevNonConcerne1ereChaire, TResultatBaseAnnulationTraitementSansErreur,
                 u"La classe n'est pas soumise à la pondération de 1ère chaire")
QL_RESULTAT_BASE(TResultatBaseMefNonConcerne1ereChaire, TResultatBaseAnnulationTraitementSansErreur,
                 u"Le mef n'est pas soumis à la pondération de 1ère chaire")

QL_RESSOURCE(ResultatsBase, RS_TResultatErreurModeleDocument, u"Erreur lors de la lecture du modèle de document")
class TResultatErreurModeleDocument : public TResultatBaseAnnulationTraitementSansErreur {
  QL_OBJET_SERIALISABLE(TResultatErreurModeleDocument, TResultatBaseAnnulationTraitementSansErreur)
public:
  using TResultatBaseAnnulationTraitementSansErreur::TResultatBaseAnnulationTraitementSansErreur;
  String GetMessage() override { return Res(RS_TResultatErreurModeleDocument); }
  bool EstErreur() override { return true; }
};

QL_RESULTAT_BASE(TResultatBaseSuppressionTableauPartielle, TResultatOperationTableau,
                 u"Erreur(s) lors de la suppression d'un tableau d'articles")
QL_RESULTAT_BASE(TResultatBaseModificationTableauPartielle, TResultatOperationTableau,
                 u"Erreur(s) lors de la modification d'un tableau d'articles")
QL_RESULTAT_BASE(TResultatBaseCreationTableauPartielle, TResultatOperationTableau,
                 u"Erreur(s) lors de la création d'un tableau d'articles")
QL_RESULTAT_BASE(TResultatBaseAJoutModifIndispoRencontreTableauPartielle, TResultatOperationTableau,
                 u"Erreur lors de la modification des indisponibilités rencontres")
QL_RESULTAT_BASE(TResultatBaseCreationConseilsTableauPartielle, TResultatOperationTableau,
                 u"Problème de construction de conseil pour classe")
QL_RESULTAT_BASE(TResultatBaseCreationTableauPartielleAPartirEleve, TResultatOperationTableau,
                 u"Erreur à l'affectation des options des élèves")
QL_RESULTAT_BASE(TResultatBaseAjouterAuParticipantConseilTableauPartielle, TResultatOperationTableau,
                 u"Erreur lors de l'ajout des indisponibilités participants conseil")
QL_RESULTAT_BASE(TResultatBaseEnleverAuParticipantConseilTableauPartielle, TResultatOperationTableau,
                 u"Erreur lors de la suppression des indisponibilités participants conseil")

TRef<IEditionResultatOperationTableau> CreerResultatSuppressionTableauPartielle(bool ASansControleArticles);
TRef<IEditionResultatOperationTableau> CreerResultatModificationTableauPartielle(bool ASansControleArticles);
TRef<IEditionResultatOperationTableau> CreerResultatCreationTableauPartielle(bool ASansControleArticles);

// Raised by the user database's services with their own titles and texts.
QL_EXCEPTION(EExceptionValeurObligatoire, EExceptionSerialisableAvecTitre)
QL_EXCEPTION(EExceptionDoublon, EExceptionSerialisableAvecTitre)
QL_EXCEPTION(EErreurModificationImpossible, EExceptionSerialisableAvecTitre)
QL_EXCEPTION(EErreurCreationImpossible, EExceptionSerialisableAvecTitre)
QL_EXCEPTION(EErreurSuppressionImpossible, EExceptionSerialisableAvecTitre)

} // namespace Quorlin
