#include "sessions/blacklistage/BlacklistageParLogin.h"

#include "operations/journals/BornesJournaux.h"
#include "platform/rtl/Format.h"
#include "sessions/blacklistage/AdressesBlacklistage.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <algorithm>
#include <cstring>

namespace Quorlin {

namespace DetailBlacklistageParLogin {
const std::vector<String> CategoriesSecuriteLogin{u"SECURITE"};
} // namespace DetailBlacklistageParLogin

using namespace DetailBlacklistageParLogin;

TBlacklistageParLogin::TBlacklistageParLogin(TRef<IAdminJournalEvenement> AJournalEvenements, int32_t ANombreEchecs,
                                             int64_t ADelaiOubli, int64_t ADureeBlacklistage,
                                             TypeHorlogeTicks AHorloge, int32_t APlafondEchecs,
                                             size_t ANombreMaxElements)
    : FJournalEvenements(std::move(AJournalEvenements)),
      FDureeBlacklistage(ADureeBlacklistage),
      FHorloge(AHorloge),
      FParAdresse(ANombreEchecs, ADelaiOubli, ADureeBlacklistage, ANombreMaxElements),
      FParLogin(APlafondEchecs, ADelaiOubli, ADureeBlacklistage, ANombreMaxElements) {}

size_t TBlacklistageParLogin::THachageCle::operator()(const TCle& ACle) const {
  // The digest is a SHA-256: its first bytes are already spread.
  uint64_t h;
  std::memcpy(&h, ACle.Empreinte.data(), sizeof h);
  uint64_t a, b;
  std::memcpy(&a, ACle.Adresse.data(), sizeof a);
  std::memcpy(&b, ACle.Adresse.data() + 8, sizeof b);
  h ^= (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t(ACle.Longueur) << 56);
  return static_cast<size_t>(h ^ (h >> 29));
}

TBlacklistageParLogin::TEmpreinte TBlacklistageParLogin::EmpreinteDeLogin(const TypeLoginOffusque& ALogin) {
  TEmpreinte r;
  CalculerEmpreinteEmpreinteLogin(ALogin, r);
  return r;
}

TBlacklistageParLogin::TCle TBlacklistageParLogin::CleAdresse(const TEmpreinte& AEmpreinte, const TBytes& AAdresse) {
  TCle cle;
  cle.Empreinte = AEmpreinte;
  if (AAdresse.size() == 4 || AAdresse.size() == 16) {
    // An IPv4 address is already a peer key: no copy on the path of every login.
    TBytes pair;
    const TBytes& adresse = AAdresse.size() == 16 ? (pair = CleAdressePair(AAdresse)) : AAdresse;
    std::copy_n(adresse.begin(), adresse.size(), cle.Adresse.begin());
    cle.Longueur = static_cast<uint8_t>(adresse.size());
  }
  return cle;
}

TBlacklistageParLogin::TCle TBlacklistageParLogin::CleLogin(const TEmpreinte& AEmpreinte) {
  TCle cle;
  cle.Empreinte = AEmpreinte;
  return cle;
}

void TBlacklistageParLogin::Purger() {
  const int64_t maintenant = FHorloge();
  FParAdresse.Purger(maintenant);
  FParLogin.Purger(maintenant);
}

bool TBlacklistageParLogin::AutoriserLogin(const TypeLoginOffusque& ALogin, const TBytes& AAdresse) {
  Purger();
  // Most of the time nobody is suspended: no digest to compute.
  if (FParAdresse.AucunRefuse() && FParLogin.AucunRefuse()) return true;
  TEmpreinte empreinte = EmpreinteDeLogin(ALogin);
  const TCompteurs::TPlace parAdresse = FParAdresse.Chercher(CleAdresse(empreinte, AAdresse));
  const TCompteurs::TPlace parLogin = FParLogin.Chercher(CleLogin(empreinte));
  return !FParAdresse.EstRefuse(parAdresse) && !FParLogin.EstRefuse(parLogin);
}

void TBlacklistageParLogin::EnregistrerReussite(const TypeLoginOffusque& ALogin, const TBytes& AAdresse) {
  Purger();
  TEmpreinte empreinte = EmpreinteDeLogin(ALogin);
  if (FJournalEvenements)
    Journaliser(0, Format(u"Réussite authentification avec l'identifiant %s.", {TexteExterieurJournal(ALogin.GetEnClair())}));
  // The ceiling stays: a success of the owner must not reopen the guesses
  // of the other addresses.
  FParAdresse.Effacer(CleAdresse(empreinte, AAdresse));
}

void TBlacklistageParLogin::EnregistrerEchec(const TypeLoginOffusque& ALogin, const TBytes& AAdresse,
                                             int64_t& ADureeBlacklistage) {
  const int64_t maintenant = FHorloge();
  Purger();
  ADureeBlacklistage = 0;
  TEmpreinte empreinte = EmpreinteDeLogin(ALogin);
  // Anyone may try any name: it goes to the journal short, on one line.
  const String login = FJournalEvenements ? TexteExterieurJournal(ALogin.GetEnClair()) : String();
  if (FJournalEvenements) Journaliser(1, Format(u"Echec authentification avec l'identifiant %s.", {login}));
  const TCle cleAdresse = CleAdresse(empreinte, AAdresse);
  const TCle cleLogin = CleLogin(empreinte);
  const TCompteurs::TPlace parAdresse = FParAdresse.Chercher(cleAdresse);
  const TCompteurs::TPlace parLogin = FParLogin.Chercher(cleLogin);
  bool suspendu = FParAdresse.CompterEchec(cleAdresse, parAdresse, maintenant);
  suspendu = FParLogin.CompterEchec(cleLogin, parLogin, maintenant) || suspendu;
  if (suspendu) {
    if (FJournalEvenements)
      Journaliser(2, Format(u"Blacklistage de l'identifiant %s pendant %d minutes.",
                            {login, FDureeBlacklistage / 60000}));
    ADureeBlacklistage = FDureeBlacklistage;
  }
}

TBlacklistageParLogin::TCompteurs::TCompteurs(int32_t ANombreEchecs, int64_t ADelaiOubli, int64_t ADureeBlacklistage,
                                              size_t ANombreMax)
    : FNombreEchecs(ANombreEchecs),
      FDelaiOubli(ADelaiOubli),
      FDureeBlacklistage(ADureeBlacklistage),
      FNombreMax(std::max<size_t>(ANombreMax, 1)) {}

void TBlacklistageParLogin::TCompteurs::Effacer(const TCle& ACle) {
  auto it = FElements.find(ACle);
  if (it != FElements.end()) Oublier(it);
}

bool TBlacklistageParLogin::TCompteurs::CompterEchec(const TCle& ACle, TPlace APlace, int64_t AMaintenant) {
  auto it = APlace;
  if (it != FElements.end()) {
    TElement& e = it->second;
    const bool etaitSurveille = e.Points > 0;
    --e.Points;
    const bool suspend = e.Points == 0;
    if (suspend) e.TickCountAmnistie = AMaintenant + FDureeBlacklistage;
    // A failure during a suspension never shortens it.
    else e.TickCountAmnistie = std::max(e.TickCountAmnistie, AMaintenant + FDelaiOubli);
    Planifier(it, etaitSurveille);
    return suspend;
  }
  if (FElements.size() >= FNombreMax) OublierPlusAncien();
  TElement e;
  e.Points = FNombreEchecs - 1;
  bool suspend = false;
  if (e.Points > 0) {
    e.TickCountAmnistie = AMaintenant + FDelaiOubli;
  } else {
    // One failure allowed: this one suspends, like the last of several.
    e.Points = 0;
    e.TickCountAmnistie = AMaintenant + FDureeBlacklistage;
    suspend = true;
  }
  Planifier(FElements.emplace(ACle, e).first, false);
  return suspend;
}

void TBlacklistageParLogin::TCompteurs::Planifier(TTable::iterator AIt, bool AEtaitSurveille) {
  TElement& e = AIt->second;
  if (e.Points > 0) {
    // Its last failure is now the latest.
    if (AEtaitSurveille) Dechainer(*AIt);
    Enchainer(*AIt);
    return;
  }
  if (AEtaitSurveille) Dechainer(*AIt);
  FEcheancesRefuses.push_back(TEcheance{e.TickCountAmnistie, AIt->first});
  std::push_heap(FEcheancesRefuses.begin(), FEcheancesRefuses.end(), TEcheancePlusTardive());
  // A suspended login knocked at again and again leaves stale times behind.
  if (FEcheancesRefuses.size() > 4 * (FElements.size() - FNombreSurveilles) + 1024) CompacterRefuses();
}

bool TBlacklistageParLogin::TCompteurs::EcheanceValide(const TEcheance& AEcheance) const {
  auto it = FElements.find(AEcheance.Cle);
  return it != FElements.end() && it->second.Points <= 0 && it->second.TickCountAmnistie == AEcheance.Tick;
}

void TBlacklistageParLogin::TCompteurs::Oublier(TTable::iterator AIt) {
  if (AIt->second.Points > 0) Dechainer(*AIt);
  FElements.erase(AIt);
}

void TBlacklistageParLogin::TCompteurs::Enchainer(TNoeud& ANoeud) {
  ANoeud.second.Precedent = FDernierSurveille;
  ANoeud.second.Suivant = nullptr;
  (FDernierSurveille ? FDernierSurveille->second.Suivant : FPremierSurveille) = &ANoeud;
  FDernierSurveille = &ANoeud;
  ++FNombreSurveilles;
}

void TBlacklistageParLogin::TCompteurs::Dechainer(TNoeud& ANoeud) {
  TElement& e = ANoeud.second;
  (e.Precedent ? e.Precedent->second.Suivant : FPremierSurveille) = e.Suivant;
  (e.Suivant ? e.Suivant->second.Precedent : FDernierSurveille) = e.Precedent;
  e.Precedent = e.Suivant = nullptr;
  --FNombreSurveilles;
}

void TBlacklistageParLogin::TCompteurs::Purger(int64_t AMaintenant) {
  while (FPremierSurveille && FPremierSurveille->second.TickCountAmnistie < AMaintenant)
    Oublier(FElements.find(FPremierSurveille->first));
  while (!FEcheancesRefuses.empty() && FEcheancesRefuses.front().Tick < AMaintenant) {
    std::pop_heap(FEcheancesRefuses.begin(), FEcheancesRefuses.end(), TEcheancePlusTardive());
    if (EcheanceValide(FEcheancesRefuses.back())) FElements.erase(FEcheancesRefuses.back().Cle);
    FEcheancesRefuses.pop_back();
  }
}

void TBlacklistageParLogin::TCompteurs::OublierPlusAncien() {
  // A watched count goes first; a refused one only when none is watched.
  if (FPremierSurveille) {
    Oublier(FElements.find(FPremierSurveille->first));
    return;
  }
  while (!FEcheancesRefuses.empty()) {
    std::pop_heap(FEcheancesRefuses.begin(), FEcheancesRefuses.end(), TEcheancePlusTardive());
    TEcheance e = FEcheancesRefuses.back();
    FEcheancesRefuses.pop_back();
    if (EcheanceValide(e)) {
      FElements.erase(e.Cle);
      return;
    }
  }
}

void TBlacklistageParLogin::TCompteurs::CompacterRefuses() {
  std::vector<TEcheance> refuses;
  for (const auto& [cle, e] : FElements)
    if (e.Points <= 0) refuses.push_back(TEcheance{e.TickCountAmnistie, cle});
  std::make_heap(refuses.begin(), refuses.end(), TEcheancePlusTardive());
  FEcheancesRefuses = std::move(refuses);
}

void TBlacklistageParLogin::Journaliser(int32_t AStatut, const String& AMessage) {
  if (FJournalEvenements) FJournalEvenements->AjouterEvenement(CategoriesSecuriteLogin, AStatut, AMessage);
}

} // namespace Quorlin
