#include "communication/GestionDeconnexions.h"

#include <algorithm>

namespace Quorlin {

TGestionDeconnexions::TAbonneInterlocuteurs::TAbonneInterlocuteurs(IJournalGestionDeconnexions* AJournal,
                                                                   bool ACoteServeur,
                                                                   IInvocateurMultiple<IAbonneDeconnexions>* AAbonnes)
    : TAbonneInterlocuteurBase(false), FJournal(AJournal), FCoteServeur(ACoteServeur), FAbonnes(AAbonnes) {}

void TGestionDeconnexions::TAbonneInterlocuteurs::DemarrerSurveillance(const TGUID& AIdSource,
                                                                       IInterlocuteur* AInterlocuteur,
                                                                       const String& AInfo) {
  const TGUID cle = AInterlocuteur->GetIdentifiant();
  if (FJournal) FJournal->JournaliserDemarrerSurveillance(FCoteServeur, AIdSource, cle, AInfo);
  auto it = FSurveillances.find(cle);
  if (it != FSurveillances.end()) {
    it->second.ListeIdsInterlocuteursSource.push_back(AIdSource);
    return;
  }
  FSurveillances.emplace(cle, TypeInfosSurveillance{AInterlocuteur, {AIdSource}});
  AInterlocuteur->GetAbonnes()->Abonner(this, false);
}

void TGestionDeconnexions::TAbonneInterlocuteurs::ArreterSurveillance(const TGUID& AIdSource,
                                                                      const TGUID& AIdInterlocuteur,
                                                                      const String& AInfo) {
  if (FJournal) FJournal->JournaliserArreterSurveillance(FCoteServeur, AIdSource, AIdInterlocuteur, AInfo);
  auto it = FSurveillances.find(AIdInterlocuteur);
  if (it == FSurveillances.end()) return;
  std::vector<TGUID>& ids = it->second.ListeIdsInterlocuteursSource;
  auto position = std::find(ids.begin(), ids.end(), AIdSource);
  if (position == ids.end()) return;
  if (ids.size() > 1) {
    ids.erase(position);
    return;
  }
  TRef<IInterlocuteur> interlocuteur = it->second.Interlocuteur;
  FSurveillances.erase(it);
  interlocuteur->GetAbonnes()->Desabonner(this);
}

void TGestionDeconnexions::TAbonneInterlocuteurs::ArreterTout() {
  std::map<TGUID, TypeInfosSurveillance> surveillances;
  surveillances.swap(FSurveillances);
  for (auto& [id, surveillance] : surveillances) surveillance.Interlocuteur->GetAbonnes()->Desabonner(this);
}

void TGestionDeconnexions::TAbonneInterlocuteurClient::SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) {
  if (FJournal) FJournal->JournaliserSuppressionIdentifiantImage(AIdentifiant);
  std::vector<TRef<IInterlocuteur>> concernes;
  for (const auto& [id, surveillance] : FSurveillances) {
    const std::vector<TGUID>& ids = surveillance.ListeIdsInterlocuteursSource;
    if (std::find(ids.begin(), ids.end(), AIdentifiant) != ids.end()) concernes.push_back(surveillance.Interlocuteur);
  }
  for (const TRef<IInterlocuteur>& interlocuteur : concernes) {
    if (FJournal) FJournal->JournaliserNotification(interlocuteur->GetIdentifiant());
    FAbonnes->Invocateur()->SurSuppressionIdentifiantImageClient(AIdentifiant, interlocuteur.Get());
  }
}

TGestionDeconnexions::TGestionDeconnexions(IJournalGestionDeconnexions* AJournal)
    : TImplemente(true),
      FJournal(AJournal),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneDeconnexions>(TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FAbonneClient(Nouveau<TAbonneInterlocuteurClient>(AJournal, false, FAbonnes.Get())) {}

TGestionDeconnexions::~TGestionDeconnexions() {
  try {
    Liberer();
  } catch (...) {
    // Nothing may escape a destructor.
  }
}

void TGestionDeconnexions::DemarrerSurveillance(const TGUID& AIdSource, IInterlocuteur* AInterlocuteur,
                                                const String& AInfo) {
  if (FAbonneClient) FAbonneClient->DemarrerSurveillance(AIdSource, AInterlocuteur, AInfo);
}

void TGestionDeconnexions::ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                               const String& AInfo) {
  if (FAbonneClient) FAbonneClient->ArreterSurveillance(AIdSource, AIdInterlocuteur, AInfo);
}

void TGestionDeconnexions::Liberer() {
  if (!FAbonneClient) return;
  FAbonneClient->ArreterTout();
  FAbonneClient.reset();
}

} // namespace Quorlin
