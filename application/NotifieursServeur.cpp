#include "application/NotifieursServeur.h"

namespace Quorlin {

class TAbonneurInterlocuteurPourNotifieurInitialisation::TAbonne : public TAbonneInterlocuteurBase {
public:
  explicit TAbonne(TAbonneurInterlocuteurPourNotifieurInitialisation* AProprietaire) : FProprietaire(AProprietaire) {}
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) override {
    FProprietaire->SurAjoutIdentifiantImage(AIdentifiant);
  }

private:
  TAbonneurInterlocuteurPourNotifieurInitialisation* FProprietaire;  // outlives the subscription
};

TAbonneurInterlocuteurPourNotifieurInitialisation::TAbonneurInterlocuteurPourNotifieurInitialisation(
    IInterlocuteur* AInterlocuteur)
    : FInterlocuteur(AInterlocuteur), FAbonne(Nouveau<TAbonne>(this)) {
  if (FInterlocuteur) FInterlocuteur->GetAbonnes()->Abonner(FAbonne.Get(), false);
}

TAbonneurInterlocuteurPourNotifieurInitialisation::~TAbonneurInterlocuteurPourNotifieurInitialisation() {
  Detacher();
}

void TAbonneurInterlocuteurPourNotifieurInitialisation::AjouterNotifieur(INotifieurInitialisation* ANotifieur) {
  std::lock_guard garde(FVerrou);
  FNotifieurs.emplace_back(ANotifieur);
}

int32_t TAbonneurInterlocuteurPourNotifieurInitialisation::RetirerNotifieur(INotifieurInitialisation* ANotifieur) {
  std::lock_guard garde(FVerrou);
  for (auto it = FNotifieurs.begin(); it != FNotifieurs.end(); ++it) {
    if (it->Get() == ANotifieur) {
      FNotifieurs.erase(it);
      return 0;
    }
  }
  return static_cast<int32_t>(FNotifieurs.size());
}

void TAbonneurInterlocuteurPourNotifieurInitialisation::Detacher() {
  {
    std::lock_guard garde(FVerrou);
    FNotifieurs.clear();
  }
  if (!FInterlocuteur) return;
  FInterlocuteur->GetAbonnes()->Desabonner(FAbonne.Get());
  FInterlocuteur = TRef<IInterlocuteur>();
}

void TAbonneurInterlocuteurPourNotifieurInitialisation::SurAjoutIdentifiantImage(const TGUID& AIdentifiant) {
  std::vector<TRef<INotifieurInitialisation>> notifieurs;
  TRef<IInterlocuteur> interlocuteur;
  {
    // A notifier may be added or removed while the others are called.
    std::lock_guard garde(FVerrou);
    notifieurs = FNotifieurs;
    interlocuteur = FInterlocuteur;
  }
  if (!interlocuteur) return;
  for (const auto& n : notifieurs) {
    interlocuteur->SetIdImageNotifiee(AIdentifiant);
    n->NotifierInitialisation(interlocuteur.Get());
  }
}

String TexteResultatAvecDetail(IResultat* AResultat, uint32_t AOptions) {
  if (!AResultat) return String();
  String texte = AResultat->GetMessage();
  const TTableauResultats details = AResultat->TousLesResultats();
  if (details.empty()) return texte;
  const bool enLigne = (AOptions & KTexteResultatEnLigne) != 0;
  texte += enLigne ? u" (" : u"\r\n\r\n";
  texte += Res(RS_Detail);
  texte += enLigne ? u" " : u"\r\n";
  for (size_t i = 0; i < details.size(); ++i) {
    if (!enLigne) texte += u"\r\n";
    else if (i > 0) texte += u" - ";
    texte += details[i]->GetMessage();
  }
  if (enLigne) texte += u")";
  return texte;
}

} // namespace Quorlin
