#include "operations/journals/BornesJournaux.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"
#include "operations/journals/CustomJournal.h"
#include "operations/journals/JournalPrive.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailBornesJournaux {

std::atomic<uint32_t> GNbMaxFichiers{TBornesDossierJournal::NbMaxFichiersParDefaut};
std::atomic<uint32_t> GTailleMaxMo{TBornesDossierJournal::TailleMaxMoParDefaut};

std::mutex GVerrouSignalement;
std::function<void(const String&)> GSignalement;

constexpr int64_t Mo = 1048576;
constexpr int64_t TailleMinFichier = 65536;
constexpr int NbChiffresMisDeCote = 4;

bool Existe(const std::string& AChemin) {
  struct stat st {};
  return ::lstat(AChemin.c_str(), &st) == 0;
}

// "D/2024-03-07" and ".log" of "D/2024-03-07.log"; no extension: all of it.
void Decouper(const String& AChemin, String& ABase, String& AExtension) {
  const size_t barre = AChemin.find_last_of(u'/');
  const size_t point = AChemin.find_last_of(u'.');
  if (point == String::npos || (barre != String::npos && point < barre)) {
    ABase = AChemin;
    AExtension.clear();
  } else {
    ABase = AChemin.substr(0, point);
    AExtension = AChemin.substr(point);
  }
}

String NomMisDeCote(const String& ABase, const String& AExtension, uint32_t ANumero) {
  return ABase + Format(u"_%.4d", {int32_t(ANumero)}) + AExtension;
}

} // namespace DetailBornesJournaux

using namespace DetailBornesJournaux;

String TexteExterieurJournalBrut(StringView ATexte, size_t ALongueurMax) {
  if (ATexte.size() <= ALongueurMax) return String(ATexte);
  size_t n = ALongueurMax;
  // The high half of a pair goes with its low half.
  if (n > 0 && ATexte[n - 1] >= 0xD800 && ATexte[n - 1] <= 0xDBFF) --n;
  return String(ATexte.substr(0, n)) + Format(Res(RS_TexteJournalTronque_D), {int64_t(ATexte.size())});
}

String TexteExterieurJournal(StringView ATexte, size_t ALongueurMax) {
  // The mark holds nothing to escape.
  return EchapperTexteLigneJournal(TexteExterieurJournalBrut(ATexte, ALongueurMax));
}

TBornesDossierJournal BornesDossiersJournaux() {
  TBornesDossierJournal b;
  b.NbMaxFichiers = GNbMaxFichiers.load(std::memory_order_relaxed);
  b.TailleMaxMo = GTailleMaxMo.load(std::memory_order_relaxed);
  return b;
}

void DefinirBornesDossiersJournaux(const TBornesDossierJournal& ABornes) {
  GNbMaxFichiers.store(ABornes.NbMaxFichiers, std::memory_order_relaxed);
  GTailleMaxMo.store(ABornes.TailleMaxMo, std::memory_order_relaxed);
}

TBornesDossierJournal LireBornesDossiersJournaux(IPersistanceParametresApplicatif* AParametres) {
  TBornesDossierJournal b;
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (!AParametres || !AParametres->AtteindreNoeud(NoeudBornesJournaux, noeud, modele, version)) return b;
  const int64_t nb = TXMLUtils::ValeurInt64(noeud, u"NBMAXFICHIERS", b.NbMaxFichiers);
  const int64_t taille = TXMLUtils::ValeurInt64(noeud, u"TAILLEMAXMO", b.TailleMaxMo);
  if (nb >= 0 && nb <= int64_t(UINT32_MAX)) b.NbMaxFichiers = uint32_t(nb);
  if (taille >= 0 && taille <= int64_t(UINT32_MAX)) b.TailleMaxMo = uint32_t(taille);
  return b;
}

int64_t TailleMaxDossierJournal(uint32_t ATailleMaxMoJournal) {
  return TailleMaxDossierJournalOctets(int64_t(ATailleMaxMoJournal) * Mo);
}

int64_t TailleMaxDossierJournalOctets(int64_t ATailleMaxJournal) {
  const int64_t propre = std::max<int64_t>(ATailleMaxJournal, 0);
  const int64_t commune = int64_t(GTailleMaxMo.load(std::memory_order_relaxed)) * Mo;
  if (propre == 0) return commune;
  if (commune == 0) return propre;
  return std::min(propre, commune);
}

int64_t TailleMaxFichierJournal(int64_t ATailleMaxDossier) {
  if (ATailleMaxDossier <= 0) return 0;
  return std::max(ATailleMaxDossier / 8, TailleMinFichier);
}

bool MettreDeCoteAvantEcriture(int64_t ATaille, size_t AAjout, int64_t ATailleMaxDossier) {
  const int64_t max = TailleMaxFichierJournal(ATailleMaxDossier);
  return max > 0 && ATaille > 0 && ATaille + int64_t(AAjout) > max;
}

bool PurgerFichiersJournal(std::vector<TFichierPurgeJournal> AFichiers, uint32_t ANbMax, int64_t ATailleMax,
                           const String& AGarde) {
  if (ANbMax == 0 && ATailleMax <= 0) return false;
  // Newest first; equal dates by name, the later name newer.
  std::sort(AFichiers.begin(), AFichiers.end(), [](const TFichierPurgeJournal& A, const TFichierPurgeJournal& B) {
    if (A.Date != B.Date) return A.Date > B.Date;
    return A.Chemin > B.Chemin;
  });
  // The file being written is the newest, whatever its date says.
  const auto garde = std::find_if(AFichiers.begin(), AFichiers.end(),
                                  [&](const TFichierPurgeJournal& F) { return !AGarde.empty() && F.Chemin == AGarde; });
  if (garde != AFichiers.end()) std::rotate(AFichiers.begin(), garde, garde + 1);
  int64_t total = 0;
  size_t premier = AFichiers.size();
  for (size_t i = 0; i < AFichiers.size(); ++i) {
    total += AFichiers[i].Taille;
    if ((ANbMax != 0 && i + 1 > ANbMax) || (ATailleMax > 0 && total > ATailleMax)) {
      premier = i;
      break;
    }
  }
  bool supprime = false;
  for (size_t i = premier; i < AFichiers.size(); ++i) {
    if (!AGarde.empty() && AFichiers[i].Chemin == AGarde) continue;
    if (::unlink(ChaineVersUtf8(AFichiers[i].Chemin).c_str()) == 0) supprime = true;
  }
  return supprime;
}

bool PurgerDossierJournal(const String& ADossier, const String& APrefixe, const String& ASuffixe,
                          int64_t ATailleMax) {
  const uint32_t nombre = BornesDossiersJournaux().NbMaxFichiers;
  if (nombre == 0 && ATailleMax <= 0) return false;
  std::vector<TFichierPurgeJournal> fichiers;
  for (TypeFichierTrouve& f : ListerFichiersJournal(ADossier, APrefixe, ASuffixe, true))
    fichiers.push_back({ADossier + u"/" + f.Nom, f.Date, f.Taille});
  return PurgerFichiersJournal(std::move(fichiers), NbMaxAvantNouveauFichier(nombre), ATailleMax);
}

bool MettreDeCoteFichierJournal(const String& AChemin) {
  String base, extension;
  Decouper(AChemin, base, extension);
  const std::string source = ChaineVersUtf8(AChemin);
  // After the last one set aside: the numbers follow the order of the lines.
  uint32_t numero = 1;
  for (const String& f : FichiersPeriodeJournal(AChemin)) {
    if (f == AChemin) continue;
    String b, e;
    Decouper(f, b, e);
    numero = std::max<uint32_t>(numero, uint32_t(StrToIntDef(b.substr(base.size() + 1), 0)) + 1);
  }
  for (;; ++numero) {
    const std::string cible = ChaineVersUtf8(NomMisDeCote(base, extension, numero));
    if (Existe(cible)) continue;
    return ::rename(source.c_str(), cible.c_str()) == 0;
  }
}

std::vector<String> FichiersPeriodeJournal(const String& AChemin) {
  String base, extension;
  Decouper(AChemin, base, extension);
  const size_t barre = base.find_last_of(u'/');
  const String dossier = barre == String::npos ? String() : base.substr(0, barre);
  const String prefixe = (barre == String::npos ? base : base.substr(barre + 1)) + u"_";
  std::vector<std::pair<uint32_t, String>> pieces;
  for (const TypeFichierTrouve& f : ListerFichiersJournal(dossier, prefixe, extension, true)) {
    const String numero = f.Nom.substr(prefixe.size(), f.Nom.size() - prefixe.size() - extension.size());
    if (numero.size() < NbChiffresMisDeCote ||
        !std::all_of(numero.begin(), numero.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
      continue;
    pieces.emplace_back(uint32_t(StrToIntDef(numero, 0)), (dossier.empty() ? String() : dossier + u"/") + f.Nom);
  }
  std::sort(pieces.begin(), pieces.end());
  std::vector<String> r;
  r.reserve(pieces.size() + 1);
  for (auto& p : pieces) r.push_back(std::move(p.second));
  r.push_back(AChemin);
  return r;
}

void TEtatEcritureJournal::Echec(const String& AJournal, const String& ACause) {
  if (FEnEchec.exchange(true, std::memory_order_relaxed)) return;
  std::function<void(const String&)> signalement;
  {
    std::lock_guard<std::mutex> verrou(GVerrouSignalement);
    signalement = GSignalement;
  }
  if (!signalement) return;
  try {
    signalement(Format(Res(RS_JournalNonEcrit_SS), {AJournal, ACause}));
  } catch (...) {
    // telling of a journal never disturbs its caller either
  }
}

void DefinirSignalementEchecJournal(std::function<void(const String&)> ASignalement) {
  std::lock_guard<std::mutex> verrou(GVerrouSignalement);
  GSignalement = std::move(ASignalement);
}

} // namespace Quorlin
