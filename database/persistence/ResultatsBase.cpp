#include "database/persistence/ResultatsBase.h"

#include "foundation/OptionsLibrairies.h"
#include "database/persistence/NetXi.h"
#include "platform/rtl/Format.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

QL_RESSOURCE(ResultatsBase, RS_AnnulationAvecErreur, u"Erreur sur traitement comptabilisée dans les Echecs")
QL_RESSOURCE(ResultatsBase, RS_AnnulationSansErreur, u"Erreur sur traitement comptabilisée dans les Succes")
QL_RESSOURCE(ResultatsBase, RS_DroitsInsuffisantsResultat, u"Droits insuffisants")

void TResultatBaseInfosIndex::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatBaseOperationTable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(TexteIndex);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatBaseOperationTable::Deserialiser(AFormateur, AFormat);
  TexteIndex = AFormateur->LireString();
}

String TResultatBaseInfosIndex::MessageAvecIndex(const String& ATexte) {
  if (TexteIndex.empty() || !OptionsLibrairies.debug) return ATexte;
  return ATexte + Format(Res(RS_InfosIndex_SS), {TexteIndex, NetXi ? NetXi->Nom() : String(u"???")});
}

String TResultatBaseAnnulationTraitementAvecErreur::GetMessage() { return Res(RS_AnnulationAvecErreur); }
String TResultatBaseAnnulationTraitementSansErreur::GetMessage() { return Res(RS_AnnulationSansErreur); }
String TResultatBaseDroitsInsuffisants::GetMessage() { return Res(RS_DroitsInsuffisantsResultat); }

namespace {
template <class T> TRef<IEditionResultatOperationTableau> CreerResultatTableau(bool ASansControleArticles) {
  TRef<IEditionResultatOperationTableau> r(static_cast<IEditionResultatOperationTableau*>(Nouveau<T>()));
  r->SetSansControleArticles(ASansControleArticles);
  return r;
}
} // namespace

TRef<IEditionResultatOperationTableau> CreerResultatSuppressionTableauPartielle(bool ASansControleArticles) {
  return CreerResultatTableau<TResultatBaseSuppressionTableauPartielle>(ASansControleArticles);
}
TRef<IEditionResultatOperationTableau> CreerResultatModificationTableauPartielle(bool ASansControleArticles) {
  return CreerResultatTableau<TResultatBaseModificationTableauPartielle>(ASansControleArticles);
}
TRef<IEditionResultatOperationTableau> CreerResultatCreationTableauPartielle(bool ASansControleArticles) {
  return CreerResultatTableau<TResultatBaseCreationTableauPartielle>(ASansControleArticles);
}

// A console re-creates these by class name.
namespace {
const bool GResultatsBaseDeclares = [] {
  TResultatBaseArticleInexistant::MetaInfoClasse();
  TResultatBaseCreationImpossible::MetaInfoClasse();
  TResultatBaseModificationImpossible::MetaInfoClasse();
  TResultatBaseSuppressionImpossible::MetaInfoClasse();
  TResultatBaseArticleParDefaut::MetaInfoClasse();
  TResultatBaseAnnulationTraitementAvecErreur::MetaInfoClasse();
  TResultatBaseAnnulationTraitementSansErreur::MetaInfoClasse();
  TResultatBaseDroitsInsuffisants::MetaInfoClasse();
  TResultatBaseSuppressionElementImpossible::MetaInfoClasse();
  TResultatBaseModificationElementImpossible::MetaInfoClasse();
  TResultatBaseModificationElementParDefautImpossible::MetaInfoClasse();
  TResultatModeleDocumentOriginalInexistant::MetaInfoClasse();
  TResultatBaseLoginDejaUtilise::MetaInfoClasse();
  TResultatErreurFichierPhoto::MetaInfoClasse();
  TResultatBaseClassePrevNonConcerne1ereChaire::MetaInfoClasse();
  TResultatBaseMefNonConcerne1ereChaire::MetaInfoClasse();
  TResultatErreurModeleDocument::MetaInfoClasse();
  TResultatBaseSuppressionTableauPartielle::MetaInfoClasse();
  TResultatBaseModificationTableauPartielle::MetaInfoClasse();
  TResultatBaseCreationTableauPartielle::MetaInfoClasse();
  TResultatBaseAJoutModifIndispoRencontreTableauPartielle::MetaInfoClasse();
  TResultatBaseCreationConseilsTableauPartielle::MetaInfoClasse();
  TResultatBaseCreationTableauPartielleAPartirEleve::MetaInfoClasse();
  TResultatBaseAjouterAuParticipantConseilTableauPartielle::MetaInfoClasse();
  TResultatBaseEnleverAuParticipantConseilTableauPartielle::MetaInfoClasse();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionValeurObligatoire>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDoublon>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurModificationImpossible>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurCreationImpossible>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurSuppressionImpossible>();
  return true;
}();
} // namespace

} // namespace Quorlin
