#include "userbase/SurveillanceLancementServeurs.h"

#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

void TAbonneInterlocuteur::SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) {
  if (FSurveillance) FSurveillance->SurSuppressionIdentifiantImage(AIdentifiant);
}

TSurveillanceLancementServeursUTI::TSurveillanceLancementServeursUTI(TBaseXiUTI* ABaseXiUTI,
                                                                     IJournalException* AJournalException,
                                                                     TypeRemiseThreadBase ARemise)
    : FBaseXiUTI(ABaseXiUTI), FJournalException(AJournalException), FRemise(std::move(ARemise)),
      FThreadBase(std::this_thread::get_id()) {
  FBaseXiUTI->EnregistrerObjet(Classe(), this, true);
  FAbonne = Nouveau<TAbonneInterlocuteur>(this);
  FInterlocuteur = FBaseXiUTI->Services();
  if (FInterlocuteur) FInterlocuteur->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(FAbonne.Get()), false);
}

TSurveillanceLancementServeursUTI::~TSurveillanceLancementServeursUTI() {
  FAbonne->Detacher();
  if (FInterlocuteur) {
    try {
      FInterlocuteur->GetAbonnes()->Desabonner(static_cast<IAbonneInterlocuteur*>(FAbonne.Get()));
    } catch (...) {
    }
  }
}

TSurveillanceLancementServeursUTI* TSurveillanceLancementServeursUTI::De(TBaseXi* ABase) {
  TSurveillanceLancementServeursUTI* surveillance = nullptr;
  if (ABase && ABase->Objets()) ABase->Objets()->TryGet(surveillance);
  return surveillance;
}

String TSurveillanceLancementServeursUTI::CleServeur(bool AServeurDonnees, const String& AGuidServeur) {
  return Format(u"%d-%s", {AServeurDonnees ? 1 : 0, AGuidServeur});
}

void TSurveillanceLancementServeursUTI::NotifierLancementServeur(bool AServeurDonnees, const String& AGuidServeur,
                                                                 const TGUID& AIdInterlocuteurLogin) {
  const String cle = CleServeur(AServeurDonnees, AGuidServeur);
  auto it = FInfosParGuidServeur.find(cle);
  if (it != FInfosParGuidServeur.end()) {
    if (it->second == AIdInterlocuteurLogin) return;
    throw Exception(Res(RS_PublicationEnCoursUtilisation));
  }
  // Both maps are checked before either changes: a refused declaration
  // reserves nothing.
  if (FInfosParIdInterlocuteur.count(AIdInterlocuteurLogin)) throw EListError(Res(RS_InterlocuteurSurveilleDeja));
  FInfosParGuidServeur.emplace(cle, AIdInterlocuteurLogin);
  FInfosParIdInterlocuteur.emplace(AIdInterlocuteurLogin, TypeInfosServeurUTI{AGuidServeur, AServeurDonnees});
}

void TSurveillanceLancementServeursUTI::SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) {
  if (FRemise && std::this_thread::get_id() != FThreadBase) {
    FRemise([this, AIdentifiant] { MettreAJourEtatSurDeconnexion(AIdentifiant); });
    return;
  }
  MettreAJourEtatSurDeconnexion(AIdentifiant);
}

void TSurveillanceLancementServeursUTI::MettreAJourEtatSurDeconnexion(const TGUID& AIdInterlocuteur) {
  try {
    auto it = FInfosParIdInterlocuteur.find(AIdInterlocuteur);
    if (it == FInfosParIdInterlocuteur.end()) return;
    const TypeInfosServeurUTI infos = it->second;
    FInfosParGuidServeur.erase(CleServeur(infos.EstServeurDonnees, infos.Guid));
    FInfosParIdInterlocuteur.erase(it);
    ArreterServeur(infos);
  } catch (const std::exception& e) {
    if (FJournalException) {
      try {
        FJournalException->JournaliserException(e, u"MettreAJourEtatSurDeconnexion");
      } catch (...) {
      }
    }
  }
}

namespace {

bool EtatADArreterSurveillance(TypeEtatServeur AEtat) {
  return AEtat == TypeEtatServeur::ES_Lance || AEtat == TypeEtatServeur::ES_EnService;
}

template <class I> TRef<I> ServiceEtatSurveillance(TBaseXiUTI* ABase) {
  TRef<I> service = Supports<I>(ABase->GetService(I::IID));
  if (!service) throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S), {I::IID.EnChaine()});
  return service;
}

} // namespace

void TSurveillanceLancementServeursUTI::ArreterServeur(const TypeInfosServeurUTI& AInfos) {
  if (AInfos.EstServeurDonnees) {
    TXiServeurDonnees* table = FBaseXiUTI->ServeurDonnees();
    const uint32_t numero = table->NumeroParGUID(AInfos.Guid);
    TypeServeurDonnees serveur;
    if (numero && table->TryGetArticle(numero, serveur) && EtatADArreterSurveillance(serveur.Etat))
      ServiceEtatSurveillance<IServiceEtatServeurDonnees>(FBaseXiUTI)
          ->ServeurDonneesArrete(numero, IdentConnexionControleur);
  } else {
    TXiServeurSecondaire* table = FBaseXiUTI->ServeurSecondaire();
    const uint32_t numero = table->NumeroParGUID(AInfos.Guid);
    TypeServeurSecondaire serveur;
    if (numero && table->TryGetArticle(numero, serveur) && EtatADArreterSurveillance(serveur.Etat))
      ServiceEtatSurveillance<IServiceEtatServeurSecondaire>(FBaseXiUTI)
          ->ServeurSecondaireArrete(numero, IdentConnexionControleur);
  }
}

} // namespace Quorlin
