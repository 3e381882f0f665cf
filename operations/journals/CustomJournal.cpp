#include "operations/journals/CustomJournal.h"

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/systeme/CreationDossiers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailCustomJournal {
// Milliseconds between 1601-01-01 and 1970-01-01.
constexpr int64_t DecalageEpoqueUnixMs = 11644473600000LL;

[[noreturn]] void LeverErreurJournal(const char* AOperation, const String& AChemin) {
  const int e = errno;
  throw EOSError(Format(u"%s \"%s\" : %s", {Utf8VersChaine(AOperation), AChemin, TexteErreurSysteme(e)}));
}

// Writes ASeparateur (none when 0) then the digits of |AValeur|, at least
// ALargeur of them, at AFin; returns the new end.
char16_t* AjouterChiffres(char16_t* AFin, char16_t ASeparateur, int AValeur, int ALargeur) {
  if (ASeparateur) *AFin++ = ASeparateur;
  uint32_t v = AValeur < 0 ? 0u - uint32_t(AValeur) : uint32_t(AValeur);
  int n = 1;
  for (uint32_t r = v; r >= 10; r /= 10) ++n;
  if (n < ALargeur) n = ALargeur;
  for (int i = n; i-- > 0; v /= 10) AFin[i] = char16_t(u'0' + v % 10);
  return AFin + n;
}
} // namespace DetailCustomJournal

bool MemeCheminJournal(const String& A, const String& B) {
  return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(char16_t)) == 0;
}

int64_t THorlogeJournal::MaintenantUtc() const { return UtcMs ? UtcMs() : MaintenantUtcMs(); }

int32_t THorlogeJournal::Decalage(int64_t AUtcMs) const {
  if (DecalageLocalSec) return DecalageLocalSec(AUtcMs);
  const time_t t = static_cast<time_t>((AUtcMs - DetailCustomJournal::DecalageEpoqueUnixMs) / 1000);
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

TSystemTime THorlogeJournal::Local(int64_t AUtcMs) const {
  return Utc(AUtcMs + int64_t(Decalage(AUtcMs)) * 1000);
}

TSystemTime THorlogeJournal::Utc(int64_t AUtcMs) {
  TSystemTime st;
  UtcMsVersSystemTime(st, AUtcMs);
  return st;
}

String HorodatageDateHeure(const TSystemTime& L) {
  using DetailCustomJournal::AjouterChiffres;
  char16_t t[128];  // 11 per field at most
  char16_t* p = AjouterChiffres(t, 0, L.wDay, 2);
  p = AjouterChiffres(p, u'/', L.wMonth, 2);
  p = AjouterChiffres(p, u'/', L.wYear, 4);
  p = AjouterChiffres(p, u' ', L.wHour, 2);
  p = AjouterChiffres(p, u':', L.wMinute, 2);
  p = AjouterChiffres(p, u':', L.wSecond, 2);
  p = AjouterChiffres(p, u':', L.wMilliseconds, 3);
  return String(t, p);
}

String HorodatageIso8601(const TSystemTime& L, int32_t ADecalageSec) {
  using DetailCustomJournal::AjouterChiffres;
  char16_t t[128];
  char16_t* p = AjouterChiffres(t, 0, L.wYear, 4);
  p = AjouterChiffres(p, u'-', L.wMonth, 2);
  p = AjouterChiffres(p, u'-', L.wDay, 2);
  p = AjouterChiffres(p, u'T', L.wHour, 2);
  p = AjouterChiffres(p, u':', L.wMinute, 2);
  p = AjouterChiffres(p, u':', L.wSecond, 2);
  p = AjouterChiffres(p, u'.', L.wMilliseconds, 3);
  if (ADecalageSec == 0) {
    *p++ = u'Z';
  } else {
    const int32_t a = ADecalageSec < 0 ? -ADecalageSec : ADecalageSec;
    p = AjouterChiffres(p, ADecalageSec > 0 ? u'+' : u'-', a / 3600, 2);
    p = AjouterChiffres(p, u':', a % 3600 / 60, 2);
  }
  return String(t, p);
}

std::string TexteJSONCompactJournal(const nlohmann::ordered_json& AJson) {
  return AJson.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------

TCacheFormateurFichierTexte::TCacheFormateurFichierTexte(const String& AEntete, uint32_t AMode)
    : FEntete(ChaineVersUtf8(AEntete)), FMode(AMode) {}

TCacheFormateurFichierTexte::~TCacheFormateurFichierTexte() { Fermer(); }

void TCacheFormateurFichierTexte::Fermer() {
  if (FDescripteur >= 0) ::close(FDescripteur);  // the lock goes with it
  FDescripteur = -1;
  FNomFichier.clear();
  FNonVide = false;
  FTaille = 0;
}

void TCacheFormateurFichierTexte::Ouvrir(const String& ANomFichier) {
  if (FDescripteur >= 0 && MemeCheminJournal(ANomFichier, FNomFichier)) return;
  Fermer();
  const std::string chemin = ChaineVersUtf8(ANomFichier);
  const int d = ::open(chemin.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, mode_t(FMode));
  if (d < 0) DetailCustomJournal::LeverErreurJournal("Ouverture du journal", ANomFichier);
  // Other programs may read the journal while it is written, not write it.
  if (::flock(d, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(d);
    errno = e;
    DetailCustomJournal::LeverErreurJournal("Verrouillage du journal", ANomFichier);
  }
  struct stat st {};
  FTaille = ::fstat(d, &st) == 0 ? int64_t(st.st_size) : 0;
  FDescripteur = d;
  FNomFichier = ANomFichier;
}

void TCacheFormateurFichierTexte::EcrireLigne(const String& ATexte) { EcrireLigneUtf8(ChaineVersUtf8(ATexte)); }

void TCacheFormateurFichierTexte::EcrireLigneUtf8(std::string_view ATexte) {
  std::string ligne;
  ligne.reserve(ATexte.size() + 2);
  ligne += ATexte;
  ligne += "\r\n";
  EcrireLignesUtf8(ligne);
}

void TCacheFormateurFichierTexte::EcrireLignesUtf8(std::string_view ALignes) {
  if (FDescripteur < 0) throw EOSError(u"Aucun fichier de journal ouvert");
  // The header goes in front of the first bytes of a file.  Once this writer
  // has put bytes in it the file cannot be empty again (nobody else writes
  // it), so the size is asked only until then.
  std::string avecEntete;
  std::string_view bloc = ALignes;
  if (!FEntete.empty() && !FNonVide) {
    struct stat st {};
    if (::fstat(FDescripteur, &st) == 0 && st.st_size == 0) {
      avecEntete.reserve(FEntete.size() + ALignes.size());
      avecEntete = FEntete;
      avecEntete += ALignes;
      bloc = avecEntete;
    }
  }
  // One write: with O_APPEND a reader never sees half a line interleaved
  // with another.
  const char* p = bloc.data();
  size_t reste = bloc.size();
  while (reste > 0) {
    const ssize_t n = ::write(FDescripteur, p, reste);
    if (n < 0) {
      if (errno == EINTR) continue;
      const String nom = FNomFichier;
      Fermer();  // reopened at the next line
      DetailCustomJournal::LeverErreurJournal("Écriture du journal", nom);
    }
    p += n;
    reste -= static_cast<size_t>(n);
    FTaille += n;
    FNonVide = true;
  }
}

// ---------------------------------------------------------------------------

std::vector<TypeFichierTrouve> ListerFichiersJournal(const String& ADossier, const String& APrefixe,
                                                     const String& ASuffixe, bool AAvecEtoile) {
  std::vector<TypeFichierTrouve> resultat;
  const std::string dossier = ChaineVersUtf8(ADossier);
  const std::string prefixe = ChaineVersUtf8(APrefixe), suffixe = ChaineVersUtf8(ASuffixe);
  DIR* d = ::opendir(dossier.empty() ? "." : dossier.c_str());
  if (!d) return resultat;
  while (dirent* e = ::readdir(d)) {
    const std::string nom = e->d_name;
    if (AAvecEtoile) {
      if (nom.size() < prefixe.size() + suffixe.size() || nom.compare(0, prefixe.size(), prefixe) != 0 ||
          nom.compare(nom.size() - suffixe.size(), suffixe.size(), suffixe) != 0)
        continue;
    } else if (nom != prefixe + suffixe) {
      continue;
    }
    struct stat st {};
    if (::stat((dossier + "/" + nom).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int64_t ms = int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 +
                       DetailCustomJournal::DecalageEpoqueUnixMs;
    resultat.push_back({Utf8VersChaine(nom), UtcMsVersDateTime(ms, false), int64_t(st.st_size)});
  }
  ::closedir(d);
  return resultat;
}

void CreerDossierJournal(const String& ADossier) {
  if (!ADossier.empty()) CreerDossiersManquants(ADossier, 0755);
}

// ---------------------------------------------------------------------------

TCustomJournal::TCustomJournal(const String& ANom, const String& AModeleFichier, TypeTriFichiersJournal ATriFichiers,
                               bool ALibererAuRelachement, bool AActif, uint32_t ATailleMaxMo, bool AAdministrable)
    : TImplemente(ALibererAuRelachement),
      FNom(ANom),
      FModeleFichier(AModeleFichier),
      FActif(AActif),
      FTailleMaxMo(ATailleMaxMo),
      FAdministrable(AAdministrable),
      FTriFichiers(ATriFichiers) {}

TCustomJournal::~TCustomJournal() { EcrireLignesEnAttente(); }

String TCustomJournal::Dossier() const {
  const size_t p = FModeleFichier.find_last_of(u'/');
  return p == String::npos ? String() : FModeleFichier.substr(0, p);
}

String TCustomJournal::Extension() const {
  const size_t p = FModeleFichier.find_last_of(u'/');
  const String nom = p == String::npos ? FModeleFichier : FModeleFichier.substr(p + 1);
  const size_t point = nom.find_last_of(u'.');
  return point == String::npos ? String() : nom.substr(point);
}

void TCustomJournal::Tracer(const String& AMessage) {
  if (FActif) FaireTracer(AMessage);
}

void TCustomJournal::TracerJSON(const nlohmann::ordered_json& AJson) {
  if (FActif) FaireTracerJSON(AJson);
}

void TCustomJournal::FaireTracerJSON(const nlohmann::ordered_json& AJson) {
  FaireTracer(Utf8VersChaine(TexteJSONCompactJournal(AJson)));
}

void TCustomJournal::FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  if (!FActif) return;
  String ligne;
  try {
    ligne = Format(AFormat, AArgs);
  } catch (...) {
    return;  // a journal never disturbs its caller
  }
  FaireTracer(ligne);
}

void TCustomJournal::Indenter() { FIndentation += 2; }

void TCustomJournal::Desindenter() {
  if (FIndentation > 1) FIndentation -= 2;
}

String TCustomJournal::GetCheminFichier(const String& ANom) { return Dossier() + u"/" + ANom + Extension(); }

std::vector<TypeInfosFichierJournal> TCustomJournal::GetFichiers() {
  std::vector<TypeInfosFichierJournal> liste;
  for (auto& f : ListerFichiersJournal(Dossier(), String(), Extension(), true)) {
    TypeInfosFichierJournal infos{std::move(f.Nom), f.Date, f.Taille};
    // Equal keys: the new entry goes before the ones already there.
    auto pos = FTriFichiers == TypeTriFichiersJournal::tfjParNom
                   ? std::lower_bound(liste.begin(), liste.end(), infos,
                                      [](const auto& A, const auto& B) { return A.Nom < B.Nom; })
                   : std::lower_bound(liste.begin(), liste.end(), infos,
                                      [](const auto& A, const auto& B) { return A.Date < B.Date; });
    liste.insert(pos, std::move(infos));
  }
  return liste;
}

bool TCustomJournal::PurgerFichiers() {
  try {
    return PurgerDossierJournal(Dossier(), String(), Extension(), TailleMaxDossierJournal(FTailleMaxMo));
  } catch (...) {
    return false;
  }
}

void TCustomJournal::EcrireLigne(const String& ATexte) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouEcriture);
  const String n = FaireGetNomFichierCourant();
  std::string ligne = ChaineVersUtf8(ATexte);
  ligne += "\r\n";
  if (FLot <= 0) {
    EcrireDans(n, ligne);
    return;
  }
  // A batch goes to one file: a line for the next one sends what waits.
  if (!FLignesEnAttente.empty() && !MemeCheminJournal(n, FFichierEnAttente)) EcrireLignesEnAttente();
  FFichierEnAttente = n;
  FLignesEnAttente += ligne;
}

void TCustomJournal::EcrireDans(const String& ANomFichier, std::string_view ALignes) {
  try {
    if (!FCacheFormateur)
      FCacheFormateur =
          std::make_unique<TCacheFormateurFichierTexte>(FEntete.empty() ? String() : FEntete + u"\r\n", ModeFichiers());
    if (!MemeCheminJournal(ANomFichier, FFichierCourant)) {
      const size_t p = ANomFichier.find_last_of(u'/');
      if (p != String::npos) CreerDossierJournal(ANomFichier.substr(0, p));
      if (::access(ChaineVersUtf8(ANomFichier).c_str(), F_OK) != 0) PurgerFichiers();
    }
    FFichierCourant = ANomFichier;
    FCacheFormateur->Ouvrir(ANomFichier);
    // A file past its share of the folder goes aside: the folder stays
    // bounded however many lines a day brings.
    if (MettreDeCoteAvantEcriture(FCacheFormateur->Taille(), ALignes.size(), TailleMaxDossierJournal(FTailleMaxMo))) {
      FCacheFormateur->Fermer();
      if (MettreDeCoteFichierJournal(ANomFichier)) PurgerFichiers();
      FCacheFormateur->Ouvrir(ANomFichier);
    }
    FCacheFormateur->EcrireLignesUtf8(ALignes);
    FEtatEcriture.Reussite();
  } catch (const Exception& e) {
    // The next line makes the folder again, should it be what went missing.
    FFichierCourant.clear();
    FEtatEcriture.Echec(Dossier(), e.Message());
    throw;
  }
}

void TCustomJournal::EcrireLignesEnAttente() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouEcriture);
  if (FLignesEnAttente.empty()) return;
  std::string lignes;
  lignes.swap(FLignesEnAttente);
  try {
    EcrireDans(FFichierEnAttente, lignes);
  } catch (...) {
    // lost as a line written alone would be; the caller is never disturbed
  }
}

void TCustomJournal::DebuterLot() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouEcriture);
  ++FLot;
}

void TCustomJournal::TerminerLot() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouEcriture);
  if (FLot > 0 && --FLot == 0) EcrireLignesEnAttente();
}

void TCustomJournal::FaireSupprimerFichier(const String& ANom) {
  try {
    const String chemin = GetCheminFichier(ANom);
    if (FCacheFormateur && AnsiLowerCase(FCacheFormateur->NomFichier()) == AnsiLowerCase(chemin)) {
      FCacheFormateur.reset();
      FFichierCourant.clear();
    }
    ::unlink(ChaineVersUtf8(chemin).c_str());
  } catch (...) {
  }
}

} // namespace Quorlin
