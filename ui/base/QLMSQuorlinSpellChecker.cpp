/*
 * Checks spelling with Hunspell, one language at a time, and keeps the user's own words in one
 * default.dic per language folder. At construction the folders are listed, then a language is
 * chosen: the current one, the default one, or one made up for the interface language. Word lists
 * can be edited from outside through TryGetDics, so AddWord, Suggest and Check first call
 * Synchroniser to bring the checker up to date. Ignored words live in memory and are given again
 * to each new checker. Without a checker, Check and Suggest return false and AddWord does nothing.
 */
#include "ui/base/QLMSQuorlinSpellChecker.h"

#include "foundation/Chaine.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/LanguesInterface.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_PersistanceEtatActivationCorrecteur.h"

#include <hunspell/hunspell.hxx>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Quorlin {

namespace fs = std::filesystem;

namespace {

// While these are not empty they replace the folders computed from the environment.
String GDossierOrthographeEssai;
std::vector<String> GDossiersHunspellEssai;

fs::path CheminOrtho(const String& AChemin) { return fs::path(U8(AChemin)); }

bool DossierOrthoExiste(const String& AChemin) {
  // The error code overload does not throw for a path that cannot be read; the answer is then
  // false.
  std::error_code e;
  return fs::is_directory(CheminOrtho(AChemin), e);
}

bool FichierOrthoExiste(const String& AChemin) {
  std::error_code e;
  return fs::is_regular_file(CheminOrtho(AChemin), e);
}

// ICU's form of a language tag ("fr_FR"); empty when it is not one.
std::string LocaleIcuDeBalise(const String& ABalise) {
  const std::string balise = U8(ABalise);
  if (balise.empty()) return std::string();
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  int32_t lus = 0;
  UErrorCode statut = U_ZERO_ERROR;
  uloc_forLanguageTag(balise.c_str(), locale, sizeof locale, &lus, &statut);
  // The whole tag must have been understood: ICU stops at the first part it cannot read and
  // reports the length before it, which would let a folder name pass on its beginning alone.
  if (U_FAILURE(statut) || lus != static_cast<int32_t>(balise.size()) || !*locale) return std::string();
  return locale;
}

// The language's name in the user's interface language, first letter in
// capitals; empty for a folder name that names no language.
String NomAffichageLangue(const String& ABalise) {
  const std::string locale = LocaleIcuDeBalise(ABalise);
  // A well-formed tag need not name a language: "backup" passes as one, but ICU has no
  // three-letter code for it, so it is refused here. The region gets the same test below.
  if (locale.empty() || !*uloc_getISO3Language(locale.c_str())) return String();
  char pays[ULOC_COUNTRY_CAPACITY] = {};
  UErrorCode statut = U_ZERO_ERROR;
  uloc_getCountry(locale.c_str(), pays, sizeof pays, &statut);
  if (*pays && !*uloc_getISO3Country(locale.c_str())) return String();
  const std::vector<String> interface = GetNomsLanguesInterfacePreferees();
  // With no usable interface language, a null pointer makes ICU name the language in its default
  // locale.
  const std::string affichage = interface.empty() ? std::string() : LocaleIcuDeBalise(interface.front());
  UChar tampon[256] = {};
  statut = U_ZERO_ERROR;
  const int32_t n = uloc_getDisplayName(locale.c_str(), affichage.empty() ? nullptr : affichage.c_str(), tampon,
                                        256, &statut);
  if (U_FAILURE(statut) || n <= 0) return String();
  // A name of exactly 256 units fills the buffer and yields just a warning, so the length is held
  // to 255; a longer one is an error and has already returned.
  String nom = Trim(StringView(reinterpret_cast<const char16_t*>(tampon), static_cast<size_t>(std::min(n, 255))));
  if (!nom.empty()) nom[0] = static_cast<char16_t>(u_toupper(nom[0]));
  return nom;
}

// The user's first preferred interface language, as spelt ("fr-FR").
String PremiereLangueInterface() {
  const std::vector<String> langues = GetNomsLanguesInterfacePreferees();
  return langues.empty() ? String() : langues.front();
}

// Hunspell's files for a tag: "<lang>_<REGION>", then the language alone,
// in each folder in turn.
bool FichiersHunspell(const String& ABalise, String& AAff, String& ADic) {
  const std::string locale = LocaleIcuDeBalise(ABalise);
  if (locale.empty()) return false;
  char langue[ULOC_LANG_CAPACITY] = {};
  char pays[ULOC_COUNTRY_CAPACITY] = {};
  UErrorCode statut = U_ZERO_ERROR;
  uloc_getLanguage(locale.c_str(), langue, sizeof langue, &statut);
  uloc_getCountry(locale.c_str(), pays, sizeof pays, &statut);
  if (U_FAILURE(statut) || !*langue) return false;
  std::vector<String> noms;
  if (*pays) noms.push_back(U(langue) + u"_" + U(pays));
  noms.push_back(U(langue));
  // Both names are tried in one folder before the next, so for "fr-CA" a plain "fr" in the first
  // folder wins over "fr_CA" in the second. The .aff and .dic files must both be there.
  for (const String& dossier : DossiersHunspell())
    for (const String& nom : noms) {
      const String base = dossier + (EndsStr(u"/", dossier) ? u"" : u"/") + nom;
      if (FichierOrthoExiste(base + u".aff") && FichierOrthoExiste(base + u".dic")) {
        AAff = base + u".aff";
        ADic = base + u".dic";
        return true;
      }
    }
  return false;
}

bool EstBlancOrtho(UChar32 C) { return u_isUWhiteSpace(C); }

// Addresses are no words to check.
bool EstAdresseOrtho(StringView AMorceau) {
  return AMorceau.find(u'@') != StringView::npos || AMorceau.find(u"://") != StringView::npos ||
         StartsText(u"www.", AMorceau);
}

} // namespace

// ---------------------------------------------------------------------------

String DossierOrthographe() {
  // The result ends with a slash on each path, since callers append the language folder directly.
  if (!GDossierOrthographeEssai.empty())
    return EndsStr(u"/", GDossierOrthographeEssai) ? GDossierOrthographeEssai : GDossierOrthographeEssai + u"/";
  // A relative XDG_CONFIG_HOME is ignored, as the XDG convention asks.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return U(xdg) + u"/Quorlin/Orthographe/";
  const char* home = std::getenv("HOME");
  return U(home ? home : "") + u"/.config/Quorlin/Orthographe/";
}

void DefinirDossierOrthographe(const String& ADossier) { GDossierOrthographeEssai = ADossier; }

std::vector<String> DossiersHunspell() {
  if (!GDossiersHunspellEssai.empty()) return GDossiersHunspellEssai;
  std::vector<String> dossiers;
  // Folders from DICPATH come first and so take precedence over the system ones. Empty parts are
  // skipped: "/a::/b" gives /a and /b.
  if (const char* chemins = std::getenv("DICPATH"))
    for (String d : DecouperChaine(U(chemins), u":"))
      if (!d.empty()) dossiers.push_back(std::move(d));
  dossiers.push_back(u"/usr/share/hunspell");
  dossiers.push_back(u"/usr/share/myspell");
  return dossiers;
}

void DefinirDossiersHunspell(const std::vector<String>& ADossiers) { GDossiersHunspellEssai = ADossiers; }

bool LangueHunspellDisponible(const String& ALang) {
  String aff, dic;
  return FichiersHunspell(ALang, aff, dic);
}

void SonderServiceOrthographe() {
  // Fills the restrictions first, so that a service already marked absent stays so. Otherwise one
  // .aff file with its .dic beside it, in any of the folders, is enough to leave the service
  // available.
  DefinirRestrictionsApiWindows();
  TypeRestrictionsApiWindows& r = RestrictionsApiWindows;
  if (r.SpellCheckerFactoryNonRecense) return;
  for (const String& dossier : DossiersHunspell()) {
    std::error_code e;
    // A missing or unreadable folder sets the error code and the loop ends at once, moving on to
    // the next folder.
    for (fs::directory_iterator it(CheminOrtho(dossier), e), fin; !e && it != fin; it.increment(e)) {
      fs::path dic = it->path();
      if (dic.extension() != ".aff") continue;
      dic.replace_extension(".dic");
      if (fs::is_regular_file(dic, e)) return;
    }
  }
  r.SpellCheckerFactoryNonRecense = true;
}

void InstallerSondeServiceOrthographe() { AjouterEtapeInitialisation(&SonderServiceOrthographe); }

// ---------------------------------------------------------------------------

struct TMSQuorlinSpellChecker::TEtat {
  // Points to an entry owned by Dictionnaires, so that entry must outlive it. Null until a
  // language has been loaded.
  TFileDicObj* Courant = nullptr;
  // The checker of the current language, with the words it was given from
  // that language's word list.
  std::unique_ptr<Hunspell> Correcteur;
  // A copy of the word list as last given, which Synchroniser compares with the list as it is now.
  std::vector<String> MotsDonnes;
  TEncoding* Encodage = nullptr;  // the dictionary's, when not UTF-8 (owned)
  TListeFileDicObj Dictionnaires;
  bool Actif = true;
  // Not tied to a language: Choisir gives these words to whichever checker it makes.
  TypeEnsemble<String> MotsIgnores;
  TRef<IPersistanceEtatActivationCorrecteur> Persistance;

  ~TEtat() { LibererCorrecteur(); }

  void LibererCorrecteur() {
    Correcteur.reset();
    MotsDonnes.clear();
    TEncoding::FreeEncoding(Encodage);
    Encodage = nullptr;
  }

  // Hunspell expects words in its dictionary's own encoding, so each word going in is converted
  // here and each suggestion coming out goes through DepuisDico.
  std::string VersDico(StringView AMot) const {
    if (!Encodage) return U8(AMot);
    const TBytes b = Encodage->GetBytes(AMot);
    return std::string(b.begin(), b.end());
  }
  String DepuisDico(const std::string& AMot) const {
    if (!Encodage) return U(AMot);
    return Encodage->GetString(reinterpret_cast<const uint8_t*>(AMot.data()), AMot.size());
  }

  void DonnerMot(const String& AMot) {
    // Needs a checker; the callers make sure of it first.
    if (!AMot.empty()) Correcteur->add(VersDico(AMot));
  }

  void Chercher(bool ADefautEnTete, const TypeEnsemble<String>& AConnus);
  bool Choisir(TFileDicObj* ADico);
  void ChoisirParDefaut();
  void Synchroniser();
};

// The language folders of the spelling folder, those already listed (their
// tags in AConnus, upper case) found again or marked gone.
void TMSQuorlinSpellChecker::TEtat::Chercher(bool ADefautEnTete, const TypeEnsemble<String>& AConnus) {
  const String dossier = DossierOrthographe();
  // Without the spelling folder nothing changes, not even the marks on languages already listed.
  if (!DossierOrthoExiste(dossier)) return;
  const String defaut = AnsiUpperCase(PremiereLangueInterface());
  std::vector<String> noms;
  std::error_code e;
  for (fs::directory_iterator it(CheminOrtho(dossier), e), fin; !e && it != fin; it.increment(e))
    if (it->is_directory(e)) noms.push_back(U(it->path().filename().string()));
  // Directory order is unspecified; sorting makes the list the same from one run to the next.
  std::sort(noms.begin(), noms.end());
  TypeEnsemble<String> vus;
  for (const String& nom : noms) {
    const String fichier = dossier + nom + u"/default.dic";
    const String affichage = NomAffichageLangue(nom);
    // A folder counts if its name is a language or if it holds a word list; one that has neither
    // is passed over.
    if (affichage.empty() && !FichierOrthoExiste(fichier)) continue;
    // Tags are compared in upper case, so "fr-FR" and "FR-fr" are the same language.
    const String cle = AnsiUpperCase(nom);
    int32_t position = 0;
    if (AConnus.Rechercher(cle, position)) {
      TFileDicObj* dico = nullptr;
      for (auto& d : Dictionnaires)
        if (AnsiUpperCase(d->DictLangName) == cle) dico = d.get();
      // A language marked gone has come back: its words are read again only if its path differs.
      if (dico && !dico->RepertoireDicoIdentifie) {
        if (dico->FilePath != fichier) {
          dico->FilePath = fichier;
          dico->LoadDic();
        }
        dico->RepertoireDicoIdentifie = true;
      }
    } else {
      auto dico = std::make_unique<TFileDicObj>();
      dico->FilePath = fichier;
      dico->LoadDic();
      dico->DictLangName = nom;
      dico->UIName = affichage;
      dico->Default = cle == defaut;
      if (dico->Default && ADefautEnTete)
        Dictionnaires.insert(Dictionnaires.begin(), std::move(dico));
      else
        Dictionnaires.push_back(std::move(dico));
    }
    vus.Ajouter(cle);
  }
  for (auto& d : Dictionnaires) {
    int32_t position = 0;
    const String cle = AnsiUpperCase(d->DictLangName);
    // Gone means known before this search and not met during it; entries are kept in the list, so
    // pointers to them remain valid.
    if (AConnus.Rechercher(cle, position) && !vus.Rechercher(cle, position)) d->RepertoireDicoIdentifie = false;
  }
  // Two languages shown under one name are told apart by their tags.
  for (auto& i : Dictionnaires) {
    bool double_ = false;
    for (auto& j : Dictionnaires)
      if (j != i && j->UIName == i->UIName) {
        j->UIName = Format(u"%s (%s)", {j->UIName, j->DictLangName});
        double_ = true;
      }
    // Renamed after the inner loop, which needs the plain name to find the others. Two entries "X"
    // tagged a and b become "X (a)" and "X (b)".
    if (double_) i->UIName = Format(u"%s (%s)", {i->UIName, i->DictLangName});
  }
}

bool TMSQuorlinSpellChecker::TEtat::Choisir(TFileDicObj* ADico) {
  String aff, dic;
  // Looked for before anything is released: a language without Hunspell files leaves the present
  // checker at work.
  if (!FichiersHunspell(ADico->DictLangName, aff, dic)) return false;
  LibererCorrecteur();
  try {
    Correcteur = std::make_unique<Hunspell>(U8(aff).c_str(), U8(dic).c_str());
  } catch (const std::exception&) {
    Correcteur.reset();
    return false;
  }
  const std::string encodage = Correcteur->get_dict_encoding();
  if (!SameText(U(encodage), u"UTF-8")) {
    try {
      Encodage = TEncoding::GetEncoding(U(encodage));
    } catch (const Exception&) {
      Encodage = nullptr;  // read as UTF-8
    }
  }
  // Changed only once the new checker exists.
  Courant = ADico;
  // The user's own words, then those ignored for the session.
  for (const String& mot : ADico->FileLines) DonnerMot(mot);
  // Recorded as given, so that the next Synchroniser finds no difference.
  MotsDonnes = ADico->FileLines;
  for (const String& mot : MotsIgnores) DonnerMot(mot);
  return true;
}

void TMSQuorlinSpellChecker::TEtat::ChoisirParDefaut() {
  // Released first, so that if no choice succeeds there is no checker left from before.
  LibererCorrecteur();
  if (Courant) {
    Choisir(Courant);
  } else {
    for (auto& d : Dictionnaires)
      if (d->Default) Choisir(d.get());
  }
  const String langue = PremiereLangueInterface();
  // No listed language could be loaded: an entry is built for the interface language, so that
  // checking works before the user has any folder.
  if (!Courant && !langue.empty()) {
    auto dico = std::make_unique<TFileDicObj>();
    dico->Default = true;
    dico->DictLangName = langue;
    dico->UIName = NomAffichageLangue(langue);
    if (dico->UIName.empty()) dico->UIName = langue;
    // Choisir has already stored the raw pointer in Courant. Moving the unique_ptr into the list
    // leaves the object at the same address, so the pointer holds.
    if (Choisir(dico.get())) Dictionnaires.push_back(std::move(dico));
  }
}

// The current word list changed under the checker (the editor, another
// editor's addition): new words are given to it; a word taken away needs a
// new checker, hunspell's removal forbidding the word outright.
void TMSQuorlinSpellChecker::TEtat::Synchroniser() {
  if (!Correcteur || !Courant || Courant->FileLines == MotsDonnes) return;
  // Each word found is struck off once, so duplicates are counted. Given {a} and now {a, c},
  // nothing remains and c is added; given {a, b} and now {b, c}, a remains and the checker is
  // rebuilt.
  std::vector<String> restants = MotsDonnes;
  std::vector<String> nouveaux;
  for (const String& mot : Courant->FileLines) {
    auto it = std::find(restants.begin(), restants.end(), mot);
    if (it != restants.end())
      restants.erase(it);
    else
      nouveaux.push_back(mot);
  }
  if (!restants.empty()) {
    Choisir(Courant);
    return;
  }
  for (const String& mot : nouveaux) DonnerMot(mot);
  MotsDonnes = Courant->FileLines;
}

// ---------------------------------------------------------------------------

TMSQuorlinSpellChecker::TMSQuorlinSpellChecker() : FEtat(std::make_unique<TEtat>()) {}

TMSQuorlinSpellChecker::~TMSQuorlinSpellChecker() = default;

void TMSQuorlinSpellChecker::AfterConstruction() {
  TImplemente::AfterConstruction();
  // The languages must be listed before one of them can be chosen.
  FEtat->Chercher(true, TypeEnsemble<String>());
  FEtat->Actif = true;
  FEtat->ChoisirParDefaut();
}

void TMSQuorlinSpellChecker::SetActive(bool AValue) {
  // Only the choice is recorded; Check and Suggest do not consult it, so the caller does.
  FEtat->Actif = AValue;
  if (FEtat->Persistance) FEtat->Persistance->EnregistrerEtat(AValue);
}

bool TMSQuorlinSpellChecker::GetActive() { return FEtat->Actif; }

String TMSQuorlinSpellChecker::GetLangUIName() {
  if (RestrictionsApiWindows.SpellCheckerFactoryNonRecense || !FEtat->Courant) return String();
  return FEtat->Courant->UIName;
}

void TMSQuorlinSpellChecker::SetLang(const String& ALang) {
  // The tag must match exactly, case included; an unknown one leaves the current language in
  // place.
  for (auto& d : FEtat->Dictionnaires)
    if (d->DictLangName == ALang) {
      FEtat->Choisir(d.get());
      return;
    }
}

String TMSQuorlinSpellChecker::GetLang() {
  if (RestrictionsApiWindows.SpellCheckerFactoryNonRecense || !FEtat->Courant) return String();
  return FEtat->Courant->DictLangName;
}

bool TMSQuorlinSpellChecker::IsLoaded() { return bool(FEtat->Correcteur); }

bool TMSQuorlinSpellChecker::TryGetDics(TListeFileDicObj*& AList) {
  // This is the live list, not a copy: it is valid as long as the checker is, and edits to the
  // current word list reach Hunspell through Synchroniser.
  AList = &FEtat->Dictionnaires;
  return true;
}

void TMSQuorlinSpellChecker::AddWord(const String& AWord) {
  TEtat& e = *FEtat;
  if (!e.Correcteur || !e.Courant) return;
  // Done before adding, because MotsDonnes is overwritten at the end and would otherwise hide
  // changes that were never given to the checker.
  e.Synchroniser();
  e.DonnerMot(AWord);
  TFileDicObj& dico = *e.Courant;
  if (AWord.empty() || dico.IndexOf(AWord) >= 0) return;
  // Kept in the language's word list, made on the first addition.
  if (dico.FilePath.empty()) dico.FilePath = DossierOrthographe() + dico.DictLangName + u"/default.dic";
  std::error_code erreur;
  fs::create_directories(CheminOrtho(dico.FilePath).parent_path(), erreur);
  std::vector<String> mots = dico.FileLines;
  mots.push_back(AWord);
  // Saved through a temporary object, so that the header line goes first in the file without
  // entering the word list in memory, where it would be taken for a word.
  TFileDicObj fichier;
  fichier.FilePath = dico.FilePath;
  fichier.FileLines = mots;
  if (!dico.DicFileHeaderLangID.empty()) fichier.FileLines.insert(fichier.FileLines.begin(), dico.DicFileHeaderLangID);
  fichier.SaveDic();
  dico.FileLines = std::move(mots);
  e.MotsDonnes = dico.FileLines;
}

bool TMSQuorlinSpellChecker::Suggest(const String& AWord, std::vector<String>& ASuggestions) {
  ASuggestions.clear();
  TEtat& e = *FEtat;
  if (!e.Correcteur || AWord.empty()) return false;
  e.Synchroniser();
  // A word spelt right gets none, whatever hunspell would offer.
  const std::string mot = e.VersDico(AWord);
  if (e.Correcteur->spell(mot)) return false;
  for (const std::string& s : e.Correcteur->suggest(mot)) ASuggestions.push_back(e.DepuisDico(s));
  return !ASuggestions.empty();
}

bool TMSQuorlinSpellChecker::Check(const String& AText, TSpellingErrors& AErrors) {
  AErrors.clear();
  TEtat& e = *FEtat;
  if (!e.Correcteur) return false;
  e.Synchroniser();
  // A line break counts one character, as the callers' positions do.
  const String texte = StringReplaceTout(AText, u"\r\n", u" ");
  // Positions count UTF-16 units in this shortened text: in "a", CR LF, "bb", the second word
  // starts at 2, not 3. The scan cuts the text into pieces at blanks, then each piece into words,
  // and reports a word as repeated or misspelt, not both.
  const int32_t n = static_cast<int32_t>(texte.size());
  const char16_t* t = texte.data();
  auto ajouter = [&](int32_t ADebut, int32_t AFin, TypeCorrectiveAction AAction) {
    AErrors.push_back({static_cast<uint32_t>(ADebut), static_cast<uint32_t>(AFin - ADebut), AAction,
                       AnsiLowerCase(StringView(t + ADebut, static_cast<size_t>(AFin - ADebut)))});
  };
  // The word before, for repetitions: where it began and ended (-1: none).
  int32_t debutPrecedent = -1;
  int32_t finPrecedent = -1;
  int32_t i = 0;
  while (i < n) {
    // One piece of text between blanks at a time.
    UChar32 c = 0;
    int32_t suivant = i;
    // Reads a whole code point, so a surrogate pair advances by two units and is never split.
    U16_NEXT(t, suivant, n, c);
    if (EstBlancOrtho(c)) {
      i = suivant;
      continue;
    }
    const int32_t debutMorceau = i;
    int32_t finMorceau = i;
    while (finMorceau < n) {
      int32_t k = finMorceau;
      U16_NEXT(t, k, n, c);
      if (EstBlancOrtho(c)) break;
      finMorceau = k;
    }
    if (EstAdresseOrtho(StringView(t + debutMorceau, static_cast<size_t>(finMorceau - debutMorceau)))) {
      // An address breaks the chain: the same word before and after it is no repetition.
      debutPrecedent = -1;
      i = finMorceau;
      continue;
    }
    int32_t j = debutMorceau;
    while (j < finMorceau) {
      int32_t k = j;
      U16_NEXT(t, k, finMorceau, c);
      if (!EstCaractereMotOrthographe(char32_t(c))) {
        j = k;
        continue;
      }
      const int32_t debutMot = j;
      // The view starts at the beginning of the text, so offsets need no shifting, and ends with
      // the piece, so no word runs past it.
      const int32_t finMot = FinMotOrthographe(StringView(t, static_cast<size_t>(finMorceau)), debutMot);
      bool chiffre = false;
      for (int32_t p = debutMot; p < finMot && !chiffre;) {
        U16_NEXT(t, p, finMot, c);
        chiffre = u_isdigit(c);
      }
      j = finMot;
      const StringView mot(t + debutMot, static_cast<size_t>(finMot - debutMot));
      // A word with a digit in it is not checked, and the next word is not compared with it.
      if (chiffre) {
        debutPrecedent = -1;
        continue;
      }
      // Only blanks between the two: the same word twice in a row.
      bool repete = debutPrecedent >= 0 && finPrecedent - debutPrecedent == finMot - debutMot;
      for (int32_t p = finPrecedent; repete && p < debutMot;) {
        U16_NEXT(t, p, debutMot, c);
        // Punctuation between the two ends the match: "the the" is a repetition, "the, the" is
        // not.
        repete = EstBlancOrtho(c);
      }
      if (repete) {
        const StringView avant(t + debutPrecedent, static_cast<size_t>(finPrecedent - debutPrecedent));
        // Case is ignored, so "The the" counts as a repetition and the second word is the one to
        // delete.
        repete = avant == mot || AnsiLowerCase(avant) == AnsiLowerCase(mot);
      }
      if (repete)
        ajouter(debutMot, finMot, caSupprimer);
      else if (!e.Correcteur->spell(e.VersDico(mot)))
        ajouter(debutMot, finMot, caSuggestions);
      // A repeated word becomes the previous one in turn: in "the the the" the second and the
      // third are both reported.
      debutPrecedent = debutMot;
      finPrecedent = finMot;
    }
    i = finMorceau;
  }
  // True means that the text was examined, with or without errors found.
  return true;
}

void TMSQuorlinSpellChecker::IgnoreWords(const std::vector<String>& AWords) {
  TEtat& e = *FEtat;
  // Kept even without a checker, since the next one made will receive them.
  for (const String& mot : AWords) e.MotsIgnores.Ajouter(mot);
  if (e.Correcteur)
    for (const String& mot : e.MotsIgnores) e.DonnerMot(mot);
}

void TMSQuorlinSpellChecker::Refresh(int32_t AKind) {
  TEtat& e = *FEtat;
  // Kind 0 searches the folders again, 1 also reads the word lists again, 2 forgets the ignored
  // words; other values do nothing.
  switch (AKind) {
    case 0:
    case 1: {
      TypeEnsemble<String> connus;
      for (auto& d : e.Dictionnaires) {
        // The checker gets the reloaded words later, at the next call that runs Synchroniser.
        if (AKind == 1) d->LoadDic();
        connus.Ajouter(AnsiUpperCase(d->DictLangName));
      }
      e.Chercher(true, connus);
      if (e.Courant && !e.Courant->RepertoireDicoIdentifie) {
        // Cleared first, otherwise ChoisirParDefaut would try the vanished language again before
        // any other.
        e.Courant = nullptr;
        e.ChoisirParDefaut();
      }
      break;
    }
    case 2:
      e.MotsIgnores.Vider();
      // The checker still holds the ignored words, so it is rebuilt without them.
      if (e.Courant) e.Choisir(e.Courant);
      break;
    default:
      break;
  }
}

void TMSQuorlinSpellChecker::SetPersistance(IPersistanceEtatActivationCorrecteur* APersistance) {
  FEtat->Persistance = APersistance;
  // The saved state replaces the present one; a null argument leaves it as it is, and later
  // changes are no longer saved.
  if (APersistance) FEtat->Actif = APersistance->LireEtat();
}

} // namespace Quorlin
