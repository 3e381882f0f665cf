#include "database/commands/ResultatOperationTableau.h"

#include "database/bases/XiClientServeur.h"
#include "database/persistence/NetXi.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"
#include "serialisation/Formatter.h"

#include <algorithm>

namespace Quorlin {

TRef<IResultat> ResultatOuErreurDe(const std::exception& AException) {
  if (TRef<IResultat> r = ResultatDeException(AException)) return r;
  return TRef<IResultat>(CreerErreur(MessageException(AException)).Get());
}

String NomPersistance(TXiClientServeur_* ATable) {
  if (!ATable) return String();
  TRef<IPersistanceXi> delegue = ATable->GetDelegueModifications();
  return delegue ? delegue->GetNom() : String();
}

TNetXi* NetXiParNomPersistance(IFormatter* AFormateur, const String& ANom) {
  if (ANom.empty()) return nullptr;
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  if (!contexte) throw EListError(Res(RS_ElementIntrouvable));
  auto* netXi = dynamic_cast<TNetXi*>(contexte->GetObjet(ANom));
  if (!netXi) throw EInvalidCast(u"Invalid class typecast");
  return netXi;
}

TXiClientServeur_* TableParNomPersistance(IFormatter* AFormateur, const String& ANom) {
  TNetXi* netXi = NetXiParNomPersistance(AFormateur, ANom);
  return netXi ? netXi->Table() : nullptr;
}

TNetXi* NetXiParNomPersistanceSiConnue(IFormatter* AFormateur, const String& ANom) {
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  TObjet* objet = nullptr;
  if (ANom.empty() || !contexte || !contexte->TryGetObjet(ANom, objet) || !objet) return nullptr;
  auto* netXi = dynamic_cast<TNetXi*>(objet);
  if (!netXi) throw EInvalidCast(u"Invalid class typecast");
  return netXi;
}

TXiClientServeur_* TableParNomPersistanceSiConnue(IFormatter* AFormateur, const String& ANom) {
  TNetXi* netXi = NetXiParNomPersistanceSiConnue(AFormateur, ANom);
  return netXi ? netXi->Table() : nullptr;
}

namespace {

// An article read as its Ident, the receiver's own number once known.
uint32_t NumeroDeIdentLu(TXiClientServeur_* ATable, uint32_t AIdent) {
  return AIdent == 0 || !ATable ? AIdent : ATable->NumeroParIdentObligatoire(AIdent);
}

std::vector<uint32_t> LireNumeros(IFormatter* AFormateur, TXiClientServeur_* ATable) {
  const int32_t n = AFormateur->LireInt32();
  if (n < 0) throw EReadError(u"Nombre d'articles négatif");
  std::vector<uint32_t> numeros;
  numeros.reserve(static_cast<size_t>(std::min(n, 1 << 16)));
  for (int32_t i = 0; i < n; ++i) {
    numeros.push_back(NumeroDeIdentLu(ATable, AFormateur->LireUInt32()));
  }
  return numeros;
}

} // namespace

// --- TResultatOperationTableau --------------------------------------------------------------

bool TResultatOperationTableau::EstAnnulation() {
  if (FNbSucces != 0 || FIndicesAnnules.empty()) return false;
  return std::all_of(FIndicesEnEchec.begin(), FIndicesEnEchec.end(), [&](uint32_t i) {
    return std::find(FIndicesAnnules.begin(), FIndicesAnnules.end(), i) != FIndicesAnnules.end();
  });
}

bool TResultatOperationTableau::AjouterResultat(IResultat* AResultat, uint32_t AIndice, bool AContinuer) {
  const bool echec = AResultat && AResultat->EstErreur();
  const bool annulation = AResultat && AResultat->EstAnnulation();
  if (!echec && !annulation) {
    ++FNbSucces;
    return true;
  }
  if (AResultat != static_cast<IResultat*>(static_cast<IResultatOperationTableau*>(this)))
    TResultat::AjouterSousResultat(AResultat);
  if (annulation) FIndicesAnnules.push_back(AIndice);
  if (echec) {
    FIndicesEnEchec.push_back(AIndice);
    if (!AContinuer) AResultat->CreerException()->Relancer();
  }
  return false;
}

bool TResultatOperationTableau::AjouterException(const std::exception& AException, uint32_t AIndice,
                                                 bool AContinuer) {
  AjouterResultat(ResultatOuErreurDe(AException).Get(), AIndice, AContinuer);
  return true;
}

bool TResultatOperationTableau::AjouterExceptionSiResultat(const std::exception& AException, uint32_t AIndice,
                                                           bool AContinuer) {
  TRef<IResultat> r = ResultatDeException(AException);
  if (!r) return false;
  AjouterResultat(r.Get(), AIndice, AContinuer);
  return true;
}

TRef<IResultat> TResultatOperationTableau::GetResultat(TypeOptionOperationTableau AOption) {
  if (AOption == TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces || NbSousResultats() > 0)
    return CommeResultat();
  return nullptr;
}

uint32_t TResultatOperationTableau::IdentPourEcriture(uint32_t ANumero) const {
  if (ANumero == 0 || !FTable) return 0;
  if (FSansControleArticles) return FTable->IdentParNumero(ANumero);
  return FTable->IdentParNumeroObligatoire(ANumero);
}

void TResultatOperationTableau::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(NomPersistance(FTable));
  AFormateur->EcrireInt32(FNbSucces);
  for (const auto* liste : {&FIndicesEnEchec, &FIndicesAnnules}) {
    AFormateur->EcrireInt32(static_cast<int32_t>(liste->size()));
    for (uint32_t n : *liste) AFormateur->EcrireUInt32(IdentPourEcriture(n));
  }
}

void TResultatOperationTableau::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  FTable = TableParNomPersistance(AFormateur, AFormateur->LireString());
  FNbSucces = AFormateur->LireInt32();
  FIndicesEnEchec = LireNumeros(AFormateur, FTable);
  FIndicesAnnules = LireNumeros(AFormateur, FTable);
}

// --- TResultatOperationTableauAvecIndices ---------------------------------------------------

TResultatOperationTableauAvecIndices::TResultatOperationTableauAvecIndices(TXiClientServeur_* ATable,
                                                                           size_t ANombrePositions)
    : FNumeros(ANombrePositions, 0), FEtats(ANombrePositions, TypeEtatOperation::NonDefini), FTable(ATable) {}

bool TResultatOperationTableauAvecIndices::Existe(uint32_t ANumero) const {
  return ANumero != 0 && FTable && FTable->ArticleExiste(ANumero);
}

bool TResultatOperationTableauAvecIndices::EstErreur() {
  return std::find(FNumeros.begin(), FNumeros.end(), 0u) != FNumeros.end();
}

bool TResultatOperationTableauAvecIndices::EstAnnulation() {
  for (size_t i = 0; i < FEtats.size(); ++i) {
    if (FEtats[i] == TypeEtatOperation::Succes && Existe(FNumeros[i])) return false;
    if (FEtats[i] != TypeEtatOperation::Annulation) return false;
  }
  return true;
}

int32_t TResultatOperationTableauAvecIndices::NbSucces() {
  int32_t n = 0;
  for (size_t i = 0; i < FEtats.size(); ++i)
    if (FEtats[i] == TypeEtatOperation::Succes && Existe(FNumeros[i])) ++n;
  return n;
}

std::vector<uint32_t> TResultatOperationTableauAvecIndices::IndicesEnEchec() {
  std::vector<uint32_t> r;
  for (size_t i = 0; i < FEtats.size(); ++i)
    if (FEtats[i] == TypeEtatOperation::Echec && !Existe(FNumeros[i])) r.push_back(static_cast<uint32_t>(i));
  return r;
}

std::vector<uint32_t> TResultatOperationTableauAvecIndices::IndicesAnnules() {
  std::vector<uint32_t> r;
  for (size_t i = 0; i < FEtats.size(); ++i)
    if (FEtats[i] == TypeEtatOperation::Annulation && !Existe(FNumeros[i])) r.push_back(static_cast<uint32_t>(i));
  return r;
}

int32_t TResultatOperationTableauAvecIndices::NbEchecs() {
  return static_cast<int32_t>(std::count(FEtats.begin(), FEtats.end(), TypeEtatOperation::Echec));
}

void TResultatOperationTableauAvecIndices::SetEtat(uint32_t AIndice, TypeEtatOperation AEtat) {
  if (AIndice < FEtats.size()) FEtats[AIndice] = AEtat;
}

void TResultatOperationTableauAvecIndices::SetSucces(uint32_t AIndice, uint32_t ANumero) {
  if (AIndice >= FEtats.size()) return;
  FEtats[AIndice] = TypeEtatOperation::Succes;
  FNumeros[AIndice] = ANumero;
}

void TResultatOperationTableauAvecIndices::SetEchec(uint32_t AIndice) { SetEtat(AIndice, TypeEtatOperation::Echec); }

bool TResultatOperationTableauAvecIndices::GetNumeroSucces(uint32_t AIndice, uint32_t& ANumero) {
  if (AIndice >= FEtats.size() || FEtats[AIndice] != TypeEtatOperation::Succes) return false;
  ANumero = FNumeros[AIndice];
  return true;
}

bool TResultatOperationTableauAvecIndices::AjouterResultat(IResultat* AResultat, uint32_t AIndice, uint32_t ANumero,
                                                           bool AContinuer) {
  const bool echec = AResultat && AResultat->EstErreur();
  const bool annulation = AResultat && AResultat->EstAnnulation();
  if (!echec && !annulation) {
    SetSucces(AIndice, ANumero);
    return true;
  }
  if (AResultat != static_cast<IResultat*>(static_cast<IResultatOperationTableau*>(this)))
    TResultat::AjouterSousResultat(AResultat);
  // A result both cancelled and failed counts as a failure.
  SetEtat(AIndice, echec ? TypeEtatOperation::Echec : TypeEtatOperation::Annulation);
  if (echec && !AContinuer) AResultat->CreerException()->Relancer();
  return false;
}

bool TResultatOperationTableauAvecIndices::AjouterException(const std::exception& AException, uint32_t AIndice,
                                                            bool AContinuer) {
  AjouterResultat(ResultatOuErreurDe(AException).Get(), AIndice, 0, AContinuer);
  return true;
}

bool TResultatOperationTableauAvecIndices::AjouterExceptionSiResultat(const std::exception& AException,
                                                                      uint32_t AIndice, bool AContinuer) {
  TRef<IResultat> r = ResultatDeException(AException);
  if (!r) return false;
  AjouterResultat(r.Get(), AIndice, 0, AContinuer);
  return true;
}

TRef<IResultat> TResultatOperationTableauAvecIndices::GetResultat(TypeOptionOperationTableau AOption) {
  if (AOption == TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces || NbSousResultats() > 0)
    return CommeResultat();
  return nullptr;
}

void TResultatOperationTableauAvecIndices::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(NomPersistance(FTable));
  AFormateur->EcrireInt32(static_cast<int32_t>(FNumeros.size()));
  for (size_t i = 0; i < FNumeros.size(); ++i) {
    AFormateur->EcrireUInt32(FTable && FNumeros[i] ? FTable->IdentParNumero(FNumeros[i]) : 0);
    AFormateur->EcrireInt32(static_cast<int32_t>(FEtats[i]));
  }
}

void TResultatOperationTableauAvecIndices::Deserialiser(IFormatter* AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  FTable = TableParNomPersistance(AFormateur, AFormateur->LireString());
  const int32_t n = AFormateur->LireInt32();
  if (n < 0) throw EReadError(u"Nombre de positions négatif");
  FNumeros.clear();
  FEtats.clear();
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t ident = AFormateur->LireUInt32();
    const int32_t etat = AFormateur->LireInt32();
    if (etat < 0 || etat > static_cast<int32_t>(TypeEtatOperation::Annulation))
      throw EReadError(u"État d'opération invalide");
    FNumeros.push_back(NumeroDeIdentLu(FTable, ident));
    FEtats.push_back(static_cast<TypeEtatOperation>(etat));
  }
}

namespace {
const bool GResultatsTableauDeclares = [] {
  TResultatOperationTableau::MetaInfoClasse();
  TResultatOperationTableauAvecIndices::MetaInfoClasse();
  return true;
}();
} // namespace

} // namespace Quorlin
