#include "outbox/GestionJetonsLoginBBEE.h"

#include "serialisation/I_Interlocuteur.h"
#include "platform/crypto/Crypto.h"

namespace Quorlin {

// --- TXiUtilisateurBEELogue ---------------------------------------------------------------------

const TypeUtilisateurBEELogue* TXiUtilisateurBEELogue::ChercherParJeton(TypeJetonLoginBBEE AJeton) const {
  auto it = FParJeton.find(AJeton);
  return it == FParJeton.end() ? nullptr : &it->second;
}

TypeUtilisateurBEELogue* TXiUtilisateurBEELogue::ChercherParJeton(TypeJetonLoginBBEE AJeton) {
  auto it = FParJeton.find(AJeton);
  return it == FParJeton.end() ? nullptr : &it->second;
}

std::vector<TypeJetonLoginBBEE> TXiUtilisateurBEELogue::JetonsDeIdInterlocuteur(const TGUID& AIdInterlocuteur) const {
  std::vector<TypeJetonLoginBBEE> jetons;
  auto [debut, fin] = FParInterlocuteur.equal_range(AIdInterlocuteur);
  for (auto it = debut; it != fin; ++it) jetons.push_back(it->second);
  return jetons;
}

void TXiUtilisateurBEELogue::Ajouter(const TypeUtilisateurBEELogue& AUtilisateur) {
  FParJeton[AUtilisateur.JetonLogin] = AUtilisateur;
  FParInterlocuteur.emplace(AUtilisateur.IdInterlocuteurLogin, AUtilisateur.JetonLogin);
}

bool TXiUtilisateurBEELogue::Supprimer(TypeJetonLoginBBEE AJeton, TypeUtilisateurBEELogue& ASupprime) {
  auto it = FParJeton.find(AJeton);
  if (it == FParJeton.end()) return false;
  ASupprime = std::move(it->second);
  FParJeton.erase(it);
  auto [debut, fin] = FParInterlocuteur.equal_range(ASupprime.IdInterlocuteurLogin);
  for (auto i = debut; i != fin; ++i)
    if (i->second == AJeton) {
      FParInterlocuteur.erase(i);
      break;
    }
  return true;
}

std::vector<TypeJetonLoginBBEE> TXiUtilisateurBEELogue::JetonsInutilisesDepuis(int64_t ATick) const {
  std::vector<TypeJetonLoginBBEE> jetons;
  for (const auto& [jeton, utilisateur] : FParJeton)
    if (utilisateur.TickDerniereUtilisation < ATick) jetons.push_back(jeton);
  return jetons;
}

// --- TGestionJetonsLoginBBEE --------------------------------------------------------------------

TGestionJetonsLoginBBEE::TGestionJetonsLoginBBEE(IGestionDeconnexions* AGestionDeconnexions, TypeHorlogeTicks AHorloge)
    : FGestionDeconnexions(AGestionDeconnexions), FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

void TGestionJetonsLoginBBEE::AfterConstruction() {
  TImplemente::AfterConstruction();
  FAbonne = TRef<TAbonneDeconnexions>(Nouveau<TAbonneDeconnexions>(this));
  if (FGestionDeconnexions) FGestionDeconnexions->GetAbonnes()->Abonner(FAbonne.Get(), false);
}

TGestionJetonsLoginBBEE::~TGestionJetonsLoginBBEE() {
  if (!FAbonne) return;
  FAbonne->Detacher();
  try {
    if (FGestionDeconnexions) FGestionDeconnexions->GetAbonnes()->Desabonner(FAbonne.Get());
  } catch (...) {
    // Nothing may escape a destructor.
  }
}

TypeJetonLoginBBEE TGestionJetonsLoginBBEE::TirerJeton() {
  // 0x7FFFFFFF values: the top one is drawn again, so that all are equally
  // likely.
  for (;;) {
    uint32_t tirage = 0;
    RemplirAleatoireCrypto(&tirage, sizeof(tirage));
    tirage &= 0x7FFFFFFFu;
    if (tirage != 0x7FFFFFFFu) return JetonLoginBBEEMin + tirage;
  }
}

void TGestionJetonsLoginBBEE::CreerJeton(const TGUID& AIdInterlocuteurLogin, IInterlocuteur* AInterlocuteur,
                                         const TypeLoginOffusque& AAdresseExpediteur,
                                         const TypeMotDePasseOffusque& ACleRecuperation, bool ANouveau,
                                         TypeJetonLoginBBEE& AJeton) {
  std::vector<TypeUtilisateurBEELogue> retires;
  TypeUtilisateurBEELogue utilisateur;
  bool cree = false;
  {
    std::lock_guard verrou(FVerrou);
    RetirerPerimes(retires);
    if (ANouveau) {
      RetirerJeton(AJeton, retires);
      do AJeton = TirerJeton();
      while (FJetons.ChercherParJeton(AJeton));
      cree = true;
    } else {
      // An existing token stays as it is; 0 is never a token.
      cree = AJeton != 0 && !FJetons.ChercherParJeton(AJeton);
    }
    if (cree) {
      utilisateur.IdInterlocuteurLogin = AIdInterlocuteurLogin;
      utilisateur.JetonLogin = AJeton;
      utilisateur.InfosUtilisateur.AdresseExpediteur = AAdresseExpediteur;
      utilisateur.InfosUtilisateur.CleRecuperation = ACleRecuperation;
      utilisateur.InfosUtilisateur.DateLogin = UtcMsVersDateTime(MaintenantUtcMs(), false);
      utilisateur.TickDerniereUtilisation = FHorloge();
      if (AInterlocuteur && FGestionDeconnexions)
        utilisateur.IdInterlocuteurSurveillant = AInterlocuteur->GetIdentifiant();
      FJetons.Ajouter(utilisateur);
    }
  }
  ArreterSurveillances(retires);
  if (cree && !utilisateur.IdInterlocuteurSurveillant.EstVide())
    FGestionDeconnexions->DemarrerSurveillance(AIdInterlocuteurLogin, AInterlocuteur, RaisonSurveillance);
}

bool TGestionJetonsLoginBBEE::GetInfosUtilisateur(TypeJetonLoginBBEE AJeton, const TGUID& AIdInterlocuteur,
                                                  TypeInfosUtilisateurConnecteBBEE& AInfos) {
  AInfos = TypeInfosUtilisateurConnecteBBEE{};
  std::vector<TypeUtilisateurBEELogue> retires;
  bool trouve = false;
  {
    std::lock_guard verrou(FVerrou);
    RetirerPerimes(retires);
    TypeUtilisateurBEELogue* utilisateur = FJetons.ChercherParJeton(AJeton);
    if (utilisateur && EstPerime(*utilisateur)) {
      RetirerJeton(AJeton, retires);
      utilisateur = nullptr;
    }
    if (utilisateur && utilisateur->IdInterlocuteurLogin == AIdInterlocuteur) {
      utilisateur->TickDerniereUtilisation = FHorloge();
      AInfos = utilisateur->InfosUtilisateur;
      trouve = true;
    }
  }
  ArreterSurveillances(retires);
  return trouve;
}

void TGestionJetonsLoginBBEE::SupprimerJetonsDe(const TGUID& AIdInterlocuteur) {
  std::vector<TypeUtilisateurBEELogue> retires;
  {
    std::lock_guard verrou(FVerrou);
    for (TypeJetonLoginBBEE jeton : FJetons.JetonsDeIdInterlocuteur(AIdInterlocuteur)) RetirerJeton(jeton, retires);
  }
  ArreterSurveillances(retires);
}

size_t TGestionJetonsLoginBBEE::NombreJetons() {
  std::lock_guard verrou(FVerrou);
  return FJetons.Taille();
}

bool TGestionJetonsLoginBBEE::RetirerJeton(TypeJetonLoginBBEE AJeton, std::vector<TypeUtilisateurBEELogue>& ARetires) {
  TypeUtilisateurBEELogue retire;
  if (!FJetons.Supprimer(AJeton, retire)) return false;
  ARetires.push_back(std::move(retire));
  return true;
}

bool TGestionJetonsLoginBBEE::EstPerime(const TypeUtilisateurBEELogue& AUtilisateur) const {
  return AUtilisateur.TickDerniereUtilisation < FHorloge() - DureeVieSansUtilisationMs;
}

void TGestionJetonsLoginBBEE::RetirerPerimes(std::vector<TypeUtilisateurBEELogue>& ARetires) {
  // A sweep of the whole table at most once a minute; a token met on its own
  // is judged at once.
  const int64_t maintenant = FHorloge();
  if (FTickDernierBalayage != 0 && maintenant - FTickDernierBalayage < 60000) return;
  FTickDernierBalayage = maintenant;
  for (TypeJetonLoginBBEE jeton : FJetons.JetonsInutilisesDepuis(FHorloge() - DureeVieSansUtilisationMs))
    RetirerJeton(jeton, ARetires);
}

void TGestionJetonsLoginBBEE::ArreterSurveillances(const std::vector<TypeUtilisateurBEELogue>& ARetires) {
  if (!FGestionDeconnexions) return;
  for (const TypeUtilisateurBEELogue& retire : ARetires)
    if (!retire.IdInterlocuteurSurveillant.EstVide()) try {
        FGestionDeconnexions->ArreterSurveillance(retire.IdInterlocuteurLogin, retire.IdInterlocuteurSurveillant,
                                                  RaisonSurveillance);
      } catch (const std::exception&) {
        // The watch may already be gone with its interlocutor.
      }
}

void TGestionJetonsLoginBBEE::TAbonneDeconnexions::SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur,
                                                                                        IInterlocuteur*) {
  if (FGestion) FGestion->SupprimerJetonsDe(AIdInterlocuteur);
}

} // namespace Quorlin
