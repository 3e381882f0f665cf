#include "foundation/Path.h"

#include "foundation/FichierTexte.h"
#include "foundation/QLFactoryGUID.h"
#include "platform/rtl/Flux.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace fs = std::filesystem;

namespace {

constexpr char16_t Separateur = u'/';

bool EstAbsolu(StringView AChemin) { return !AChemin.empty() && AChemin[0] == Separateur; }
bool FinitParSeparateur(StringView AChemin) { return !AChemin.empty() && AChemin.back() == Separateur; }

std::string Natif(StringView AChemin) { return U8(AChemin); }

String DossierCourant() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? String() : U(p.native());
}

// Absolute form of a path, "." and ".." resolved without touching the disk.
String CheminComplet(StringView AChemin) {
  if (AChemin.empty()) return {};
  String complet = EstAbsolu(AChemin) ? String(AChemin) : DossierCourant() + u"/" + String(AChemin);
  return U(fs::path(Natif(complet)).lexically_normal().native());
}

bool StatSuivi(StringView AChemin, struct stat& AEtat) {
  if (AChemin.empty()) return false;
  return ::stat(Natif(AChemin).c_str(), &AEtat) == 0;
}

// Windows wildcards: "*" any run, "?" one character.
bool Correspond(StringView AMasque, StringView ANom) {
  size_t m = 0, n = 0, etoile = StringView::npos, reprise = 0;
  while (n < ANom.size()) {
    if (m < AMasque.size() && AMasque[m] == u'*') {
      etoile = m++;
      reprise = n;
    } else if (m < AMasque.size() && (AMasque[m] == u'?' || AMasque[m] == ANom[n])) {
      ++m;
      ++n;
    } else if (etoile != StringView::npos) {
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < AMasque.size() && AMasque[m] == u'*') ++m;
  return m == AMasque.size();
}

struct TEntree {
  String Nom;
  bool EstDossier;  // links followed
  bool EstLien;
};

// Entries of a folder matching a mask, "." and ".." left out, in the system's order.
bool Lister(StringView ADossier, StringView AMasque, std::vector<TEntree>& AEntrees) {
  const bool tout = AMasque.empty() || AMasque == u"*" || AMasque == u"*.*";
  std::string dossier = Natif(ADossier);
  DIR* d = ::opendir(dossier.empty() ? "." : dossier.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    String nom = U(e->d_name);
    if (!tout && !Correspond(AMasque, nom)) continue;
    TEntree entree{nom, e->d_type == DT_DIR, e->d_type == DT_LNK};
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat etat;
      std::string chemin = dossier + "/" + e->d_name;
      if (e->d_type == DT_UNKNOWN && ::lstat(chemin.c_str(), &etat) == 0) entree.EstLien = S_ISLNK(etat.st_mode);
      entree.EstDossier = ::stat(chemin.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
    }
    AEntrees.push_back(std::move(entree));
  }
  ::closedir(d);
  return true;
}

String Joindre(const StringView* AElements, size_t ANombre) {
  size_t depart = 0, longueur = 0;
  for (size_t i = 0; i < ANombre; ++i) {
    StringView e = AElements[i];
    if (e.empty()) continue;
    if (e.find_first_of(u"\"<>|") != StringView::npos)
      throw EArgumentException(Res(RS_CaracteresInterdits_S), {e});
    if (EstAbsolu(e)) {
      depart = i;
      longueur = e.size();
    } else {
      longueur += e.size() + (FinitParSeparateur(e) ? 0 : 1);
    }
  }
  String r;
  r.reserve(longueur);
  for (size_t i = depart; i < ANombre; ++i) {
    StringView e = AElements[i];
    if (e.empty()) continue;
    if (!r.empty() && !FinitParSeparateur(r)) r += Separateur;
    r += e;
  }
  return r;
}

// The program's own file: the code lives in the executable, so the module and
// the main program are the same file.

} // namespace

// ---------------------------------------------------------------------------
// TQLStringList

int32_t TQLStringList::Add(StringView AChaine) {
  FChaines.emplace_back(AChaine);
  return Count() - 1;
}

int32_t TQLStringList::IndexOf(StringView AChaine) const {
  for (size_t i = 0; i < FChaines.size(); ++i)
    if (FChaines[i] == AChaine) return static_cast<int32_t>(i);
  return -1;
}

String TQLStringList::Text() const {
  String r;
  for (const auto& s : FChaines) {
    r += s;
    r += u"\r\n";
  }
  return r;
}

void TQLStringList::SaveToFile(const String& AFichier) const {
  TFileStream fichier(AFichier, fmCreate);
  fichier.WriteBuffer(TEncoding::UTF8()->GetPreamble());
  fichier.WriteBuffer(TEncoding::UTF8()->GetBytes(Text()));
}

// ---------------------------------------------------------------------------
// TPath

String TPath::Make(StringView ADirectory, StringView AFileName, bool AExpand) {
  String r;
  if (ADirectory.empty() || EstAbsolu(AFileName)) {
    r = AFileName;
  } else {
    r = ADirectory;
    if (!FinitParSeparateur(r)) r += Separateur;
    r += AFileName;
  }
  return AExpand ? CheminComplet(r) : r;
}

String TPath::Combine(std::initializer_list<StringView> AChemins) {
  return Joindre(AChemins.begin(), AChemins.size());
}

String TPath::Combine(const std::vector<String>& AChemins) {
  std::vector<StringView> vues(AChemins.begin(), AChemins.end());
  return Joindre(vues.data(), vues.size());
}

bool TPath::Exists(StringView APath) {
  struct stat etat;
  return StatSuivi(APath, etat);
}

String TPath::SubstituerVariablesDEnvironnement(StringView APath) {
  String r;
  r.reserve(APath.size());
  size_t i = 0;
  while (i < APath.size()) {
    size_t debut = APath.find(u'%', i);
    if (debut == StringView::npos) break;
    size_t fin = APath.find(u'%', debut + 1);
    if (fin == StringView::npos) break;
    r.append(APath.substr(i, debut - i));
    StringView nom = APath.substr(debut + 1, fin - debut - 1);
    const char* valeur = nom.empty() ? nullptr : std::getenv(U8(nom).c_str());
    if (valeur) {
      r += U(valeur);
      i = fin + 1;
    } else {
      // Unknown: kept as it is; the closing "%" may open the next name.
      r.append(APath.substr(debut, fin - debut));
      i = fin;
    }
  }
  r.append(APath.substr(i));
  return r;
}

String TPath::DossierTemporaire() {
  const char* tmp = std::getenv("TMPDIR");
  String r = (tmp && *tmp) ? U(tmp) : String(u"/tmp");
  if (!FinitParSeparateur(r)) r += Separateur;
  return r;
}

TypeNomEtPlateformeDossierBin TPath::AnalyserDossierApplication(StringView ANomFichier) {
  TypeNomEtPlateformeDossierBin info;
  size_t dernier = ANomFichier.rfind(Separateur);
  info.Nom = dernier == StringView::npos ? String() : String(ANomFichier.substr(0, dernier + 1));
  static constexpr StringView Plateforme = u"/win64/";
  if (EndsText(Plateforme, info.Nom)) {
    String x = info.Nom.substr(0, info.Nom.size() - Plateforme.size());  // .../bin/X
    size_t p = x.rfind(Separateur);
    if (p != String::npos) {
      String parent = x.substr(0, p + 1);  // .../bin/
      if (EndsText(u"/bin/", parent)) {
        info.Configuration = x.substr(p + 1);
        info.Plateforme = u"win64";
        info.Nom = parent;
      }
    }
  }
  return info;
}

const TypeNomEtPlateformeDossierBin& TPath::InfosDossierApplication(bool AModule) {
  // Function-level statics: computed once, even when first used by two threads.
  static const TypeNomEtPlateformeDossierBin programme = AnalyserDossierApplication(TPath::FichierProgramme());
  static const TypeNomEtPlateformeDossierBin module = AnalyserDossierApplication(TPath::FichierProgramme());
  return AModule ? module : programme;
}

String TPath::RepertoireApplication(bool AModule) { return InfosDossierApplication(AModule).Nom; }

String TPath::RepertoireApplicationSousDossier(StringView ASousDossier, bool AModule) {
  const auto& info = InfosDossierApplication(AModule);
  String r = info.Nom;
  if (!ASousDossier.empty()) {
    r += ASousDossier;
    r += Separateur;
  }
  if (!info.Configuration.empty()) {
    r += info.Configuration;
    r += Separateur;
  }
  return r;
}

// ---------------------------------------------------------------------------
// TFile

int64_t TFile::GetSize(StringView APath) {
  struct stat etat;
  if (!StatSuivi(APath, etat) || !S_ISREG(etat.st_mode)) return 0;
  return static_cast<int64_t>(etat.st_size);
}

TDateTime TFile::LastWriteTime(StringView APath) {
  struct stat etat;
  if (!StatSuivi(APath, etat)) return 0;
  struct tm local;
  time_t secondes = etat.st_mtim.tv_sec;
  long decalage = ::localtime_r(&secondes, &local) ? local.tm_gmtoff : 0;
  double ms = double(secondes + decalage) * 1000.0 + double(etat.st_mtim.tv_nsec / 1000000);
  return ms / 86400000.0 + 25569.0;  // 1970-01-01 is day 25569
}

bool TFile::SameFile(StringView APath1, StringView APath2) {
  TFileStream a{String(APath1), fmOpenRead | fmShareDenyNone};
  TFileStream b{String(APath2), fmOpenRead | fmShareDenyNone};
  int64_t taille = a.Size();
  if (taille != b.Size()) return false;
  constexpr int64_t Morceau = 1 << 16;
  TBytes ta(Morceau), tb(Morceau);
  for (int64_t reste = taille; reste > 0;) {
    int64_t n = std::min(reste, Morceau);
    a.ReadBuffer(ta.data(), n);
    b.ReadBuffer(tb.data(), n);
    if (std::memcmp(ta.data(), tb.data(), static_cast<size_t>(n)) != 0) return false;
    reste -= n;
  }
  return true;
}

String TFile::ExpandName(StringView APath) {
  if (APath.empty() || APath.find(Separateur) != StringView::npos) return String(APath);
  return CheminComplet(APath);
}

bool TFile::DroitReelDEcrireDansRepertoire(StringView APathRep) {
  try {
    String chemin = TPath::Make(APathRep, TQLFactoryGUID::CreateGUID());
    { TFileStream essai(chemin, fmCreate | fmExclusive); }
    ::unlink(Natif(chemin).c_str());
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TFile::PossibiliteReelleDEcrireLeFichier(StringView ACheminComplet, String& ATexteErreur) {
  try {
    TFileStream essai(String(ACheminComplet), fmOpenWrite);
    return true;
  } catch (const Exception& e) {
    ATexteErreur = e.Message();
    return false;
  }
}

String TFile::GetNomFichierTemporaire(StringView APathRep, StringView APrefixe, StringView AExtension) {
  String dossier = APathRep.empty() ? TPath::DossierTemporaire() : String(APathRep);
  for (int essai = 0; essai < 5; ++essai) {
    String nom = Format(u"%s_%s", {APrefixe, TQLFactoryGUID::CreateGUID() + String(AExtension)});
    String chemin = TPath::Make(dossier, nom, true);
    struct stat etat;
    // lstat: a dangling link counts as a file in the way.
    if (::lstat(Natif(chemin).c_str(), &etat) != 0) return chemin;
  }
  throw Exception(Res(RS_CreationFichierTemporaireImpossible));
}

String TFile::CreerFichierTemporaire(StringView APathRep, StringView APrefixe, StringView AExtension) {
  String chemin = GetNomFichierTemporaire(APathRep, APrefixe, AExtension);
  // Exclusive: never truncate or follow something that appeared meanwhile.
  TFileStream fichier(chemin, fmCreate | fmExclusive);
  return chemin;
}

// ---------------------------------------------------------------------------
// TDirectory

bool TDirectory::CreateDirectory(StringView APath) {
  if (APath.empty()) return false;
  try {
    std::error_code ec;
    fs::create_directories(fs::path(Natif(APath)), ec);
    if (ec) return false;
  } catch (...) {
    return false;
  }
  return TPath::Exists(APath);
}

bool TDirectory::Exists(StringView APath) {
  struct stat etat;
  return StatSuivi(APath, etat) && S_ISDIR(etat.st_mode);
}

std::unique_ptr<TQLStringList> TDirectory::GetDirectories(StringView APath) {
  auto liste = std::make_unique<TQLStringList>();
  std::vector<TEntree> entrees;
  Lister(APath, u"*", entrees);
  for (const auto& e : entrees)
    if (e.EstDossier && e.Nom[0] != u'.') liste->Add(e.Nom);
  return liste;
}

std::unique_ptr<TQLStringList> TDirectory::GetFiles(StringView APath, StringView AMasque,
                                                    bool AUniquementLesFichiers) {
  auto liste = std::make_unique<TQLStringList>();
  std::vector<TEntree> entrees;
  Lister(APath, AMasque, entrees);
  for (const auto& e : entrees)
    if (!e.EstDossier || !AUniquementLesFichiers) liste->Add(e.Nom);
  return liste;
}

bool TDirectory::DeleteContent(StringView APath, StringView AFiltre) {
  bool resultat = true;
  std::vector<TEntree> entrees;
  if (!Lister(APath, AFiltre, entrees)) return false;
  for (const auto& e : entrees) {
    String chemin = TPath::Make(APath, e.Nom, true);
    std::string natif = Natif(chemin);
    if (e.EstDossier && !e.EstLien) {
      // A folder we may not write to cannot be emptied: give ourselves the right.
      struct stat etat;
      if (::lstat(natif.c_str(), &etat) == 0 && (etat.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(natif.c_str(), etat.st_mode | S_IRWXU);
      if (!Delete(chemin, true)) resultat = false;
    } else if (::unlink(natif.c_str()) != 0) {
      resultat = false;
    }
  }
  return resultat;
}

bool TDirectory::Delete(StringView APath, bool ARecursive) {
  bool contenu = true;
  if (ARecursive) contenu = DeleteContent(APath, u"*.*");
  bool dossier = !APath.empty() && ::rmdir(Natif(APath).c_str()) == 0;
  return contenu && dossier;
}

String TPath::FichierProgramme() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? String() : U(p.native());
}

} // namespace Quorlin
