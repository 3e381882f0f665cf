// The persisted table as the modification delegate of its in-memory table,
// and the application of executed or replayed article commands.
#include "database/bases/BaseXi.h"
#include "database/commands/CommandeModification.h"
#include "database/commands/ExceptionNet.h"
#include "database/persistence/NetXi.h"
#include "database/persistence/ResultatsBase.h"
#include "database/tables/IndexComparaison.h"
#include "platform/rtl/Format.h"
#include "serialisation/CustomParametre.h"
#include "foundation/FinDePortee.h"

namespace Quorlin {

namespace {

// What the hook that vetoed the last change said.
String TexteHookRefus(TCustomXi* ATable) {
  if (auto* index = dynamic_cast<TIndexXi*>(ATable->FHookRefus)) return index->ToString();
  return ATable->FHookRefus ? String(ATable->FHookRefus->ClassName()) : String();
}

template <class T> [[noreturn]] void LeverRefus(TNetXi* ANetXi, TCustomXi* ATable, int32_t ACodeHook) {
  auto* resultat = Nouveau<T>();
  TRef<IErreur> garde(static_cast<IErreur*>(resultat));
  resultat->NetXi = ANetXi;
  if constexpr (std::is_base_of_v<TResultatBaseInfosIndex, T>) {
    if (ATable->FResultat == ACodeHook) resultat->TexteIndex = TexteHookRefus(ATable);
  }
  resultat->CreerException()->Relancer();
  throw EResultat(garde.Get());  // not reached
}

// The base is reading its file, replaying the commands appended to it.
bool BaseEnLecture(const TCustomNetDonnee& ADonnee) {
  IInfosNetBase* infos = ADonnee.InfosBase();
  return infos && (infos->GetEtats() & (1u << EtatLectureDonnees)) != 0;
}

// A change made here is either appended to the file or not saved at all:
// in both cases only a whole write settles the file again.
void MarquerChangementNonRegle(const TCustomNetDonnee& ADonnee) {
  if (IInfosNetBase* infos = ADonnee.InfosBase()) infos->EntrerEtat(EtatCommandesJournalisees);
}

} // namespace

uint32_t TNetXi::Creer(void* AContenu) {
  const uint32_t ident = FTable->DernierIdent() + 1;
  FTable->EcrireIdent(AContenu, ident);
  AvantCreation(AContenu, ident);
  const uint32_t numero = FTable->Ajouter(AContenu);
  if (numero == 0) LeverRefus<TResultatBaseCreationImpossible>(this, FTable, -2);
  FTable->SetDernierIdent(ident);
  MarquerChangementNonRegle(*this);
  EnregistrerCreation(numero);
  if (FSessionDeTravail) FSessionDeTravail->OuvrirSession();
  ApresCreation(numero);
  FTable->Lire(numero, AContenu);
  return numero;
}

bool TNetXi::Modifier(uint32_t ANumero, const void* AContenu) {
  AvantModification(ANumero, AContenu);
  if (!FTable->ModifierAvecControle(ANumero, AContenu, true))
    LeverRefus<TResultatBaseModificationImpossible>(this, FTable, -5);
  MarquerChangementNonRegle(*this);
  EnregistrerModification(ANumero);
  if (FSessionDeTravail) FSessionDeTravail->OuvrirSession();
  ApresModification(ANumero);
  return true;
}

bool TNetXi::Supprimer(const std::vector<uint32_t>& ANumeros) {
  AvantSuppression(ANumeros);
  EnregistrerSuppression(ANumeros);
  bool supprime = false;
  try {
    supprime = FTable->Supprimer(ANumeros);
  } catch (...) {
    ConfirmerSuppression(false);
    throw;
  }
  if (supprime) MarquerChangementNonRegle(*this);
  ConfirmerSuppression(supprime);
  if (!supprime) LeverRefus<TResultatBaseSuppressionImpossible>(this, FTable, 0);
  if (FSessionDeTravail) FSessionDeTravail->OuvrirSession();
  ApresSuppression(ANumeros);
  return true;
}

void TNetXi::AppliquerCommandeArticle(TRef<IResultat>& AErreur, TConteneurParametre* AEnregistrement, uint8_t AGenre,
                                      uint32_t AIdent) {
  AErreur = nullptr;
  if (!FTable) return;
  const bool lecture = BaseEnLecture(*this);
  const bool creation = AGenre == 0;
  if (lecture && creation && FOwner)
    if (TGestionArticlesInitiauxEtCommandes* initiaux = FOwner->GestionArticlesInitiauxEtCommandes())
      if (!initiaux->SansArticlesInitiauxCrees(&FTable->ClasseDe()))
        throw EExceptionLectureConflitCommandeCreationArticleInitial(
            Format(Res(RS_ImpossibleCreerArticle_SD), {Nom(), int32_t(0)}));
  uint32_t numero = 0;
  if (!creation) {
    numero = FTable->NumeroParIdent(AIdent);
    if (numero == 0) return;  // an article the copy does not have
  }
  TEnregistrementTemporaireXi travail(FTable);
  void* article = travail.Contenu();
  if (creation) FTable->InitialiserNouvelArticle(article);
  else FTable->Lire(numero, article);
  TRef<IErreur> conversion = LireDepuisEnregistrement(AEnregistrement, article, AGenre);
  if (!lecture && creation && conversion)
    throw EExceptionArretClientNecessaire(TexteCompletResultat(conversion.Get(), false, u"\r\n"));
  AErreur = TRef<IResultat>(conversion.Get());
  // A hook of a replayed change may not stop it.
  if (!lecture) {
    if (creation) SansException([&] { AvantCreation(article, 0); });
    else SansException([&] { AvantModification(numero, article); });
  }
  const auto monterIdent = [&] {
    const uint32_t ident = FTable->IdentDeDonnees(article);
    if (ident > FTable->DernierIdent() && !TXiClientServeur_::EstIdentLocal(ident)) FTable->SetDernierIdent(ident);
  };
  if (creation) {
    numero = FTable->Ajouter(article);
    if (numero == 0) {
      AErreur = TRef<IResultat>(
          CreerErreur(Format(Res(RS_ImpossibleCreerArticle_SD), {Nom(), -FTable->FResultat})).Get());
      return;
    }
    monterIdent();
    if (lecture) ApresLectureArticle(AEnregistrement->AdresseValeur(), numero, article);
    else SansException([&] { ApresCreation(numero); });
    return;
  }
  monterIdent();
  if (!FTable->ModifierAvecControle(numero, article, true)) {
    AErreur = TRef<IResultat>(
        CreerErreur(Format(Res(RS_ImpossibleModifierArticle_SD), {Nom(), -FTable->FResultat})).Get());
    return;
  }
  if (lecture) ApresLectureArticle(AEnregistrement->AdresseValeur(), numero, article);
  else SansException([&] { ApresModification(numero); });
}

void TNetXi::AppliquerCommandeSuppression(TRef<IResultat>& AErreur, const std::vector<uint32_t>& ANumeros) {
  AErreur = nullptr;
  if (!FTable) return;
  const bool lecture = BaseEnLecture(*this);
  if (!lecture) SansException([&] { AvantSuppression(ANumeros); });
  if (!FTable->Supprimer(ANumeros)) {
    const String texte = ANumeros.size() > 1 ? Res(RS_ImpossibleSupprimerArticles_SD)
                                             : Res(RS_ImpossibleSupprimerArticle_SD);
    AErreur = TRef<IResultat>(CreerErreur(Format(texte, {Nom(), -FTable->FResultat})).Get());
    return;
  }
  if (!lecture) SansException([&] { ApresSuppression(ANumeros); });
}

void TNetXi::AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) {
  AResultat = nullptr;
  if (auto* article = dynamic_cast<TCommandeModificationArticle*>(ACommande)) AResultat = article->ExecuterSurTable(this);
}

// --- dummy persistence ------------------------------------------------------------------------

uint32_t TPersistanceBidonPourIdentsAuto::Creer(void* AContenu) {
  FTable->EcrireIdent(AContenu, FTable->ProchainIdent());
  const uint32_t numero = FTable->Ajouter(AContenu);
  if (numero != 0) return numero;
  FTable->SetDernierIdent(FTable->DernierIdent() - 1);
  throw EExceptionCreationImpossible(FTable);
}

bool TPersistanceBidonPourIdentsAuto::Modifier(uint32_t ANumero, const void* AContenu) {
  if (!FTable->ModifierAvecControle(ANumero, AContenu, true))
    throw EExceptionModificationImpossible(Res(RS_ErreurModification));
  return true;
}

bool TPersistanceBidonPourIdentsAuto::Supprimer(const std::vector<uint32_t>& ANumeros) {
  if (!FTable->Supprimer(ANumeros)) throw EExceptionArticleInexistant(FTable, ANumeros.empty() ? 0 : ANumeros[0]);
  return true;
}

String TPersistanceBidonPourIdentsAuto::GetNom() { return String(FTable->ClassName()) + u"_tmp"; }

} // namespace Quorlin
