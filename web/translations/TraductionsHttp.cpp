/*
 * Turns translated texts into two outputs: a script whose function receives a callback and calls
 * it once per key, and a TypeScript section rewritten inside existing source files. For the
 * script, the cache asks its factory for a root block, ConstruireBloc sets its context and
 * collects its lines in FPage, and the root then appends one entry for each module whose file was
 * requested. Modules first gather their texts in a JSON tree, which is rendered either as nested
 * script functions or as a typed skeleton. The context must be set before texts are built, and the
 * JSON tree exists only around a build. Scripts and their CRCs are kept under one mutex until the
 * cache is emptied.
 */
#include "web/translations/TraductionsHttp.h"

#include "foundation/MethodesMathematique.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/ModulesRessources.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "web/scripttools/JSONUtilitaire.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"
#include "web/translations/ModulesTraductionHttp.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_traductions_http {

String Decoder(const TBytes& AOctets) {
  TEncoding* encodage = nullptr;
  // GetBufferEncoding picks the encoding from the leading byte order mark, with UTF-8 as the
  // default, and returns the length of that mark. Skipping that many bytes keeps the mark out of
  // the text.
  const int32_t marque = TEncoding::GetBufferEncoding(AOctets.data(), AOctets.size(), encodage, TEncoding::UTF8());
  return encodage->GetString(AOctets.data() + marque, AOctets.size() - static_cast<size_t>(marque));
}

// Inside a double-quoted script string: the backslash first, so that the
// escapes added afterwards are not doubled.  Lone CR and LF and the two
// Unicode line separators would end the script's line.
String EchapperEntreeBloc(StringView ATexte) {
  String r;
  r.reserve(ATexte.size() + 8);
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    switch (c) {
      case u'\\': r += u"\\\\"; break;
      case u'"': r += u"\\\""; break;
      case u'\r':
        // A CR LF pair counts as one line break: the LF is consumed here, so the two characters
        // give a single \n escape instead of two.
        if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') {
          r += u"\\n";
          ++i;
        } else {
          r += u"\\r";
        }
        break;
      case u'\n': r += u"\\n"; break;
      case u'\u2028': r += u"\\u2028"; break;
      case u'\u2029': r += u"\\u2029"; break;
      default: r += c;
    }
  }
  return r;
}

String ChaineScript(const std::string& AUtf8) {
  const String texte = Utf8VersChaine(AUtf8);
  String r = u"\"";
  for (char16_t c : texte) {
    switch (c) {
      case u'\\': r += u"\\\\"; break;
      case u'"': r += u"\\\""; break;
      case u'\b': r += u"\\b"; break;
      case u'\t': r += u"\\t"; break;
      case u'\n': r += u"\\n"; break;
      case u'\f': r += u"\\f"; break;
      case u'\r': r += u"\\r"; break;
      default: r += c;
    }
  }
  return r + u"\"";
}

String Indentation(size_t ANiveau) { return String(2 * ANiveau, u' '); }

String ValeurScript(const TObjetJson& AValeur, size_t AProfondeur);

// Writes an object as a function taking its own prefix b, so that nested keys are joined by dots
// when the script runs. AProfondeur must be at least 1, because the closing brace is indented one
// level less. At depth 1, {"A":{"B":"x"}} becomes (b) => { a(`${b}.A`, (b) => { a(`${b}.B`, "x");
// }); }, with a line break after each opening brace and each call.
String ObjetScript(const TObjetJson& AObjet, size_t AProfondeur) {
  String r = u"(b) => {\r\n";
  for (auto it = AObjet.begin(); it != AObjet.end(); ++it)
    r += Indentation(AProfondeur) + u"a(`${b}." + Utf8VersChaine(it.key()) + u"`, " +
         ValeurScript(it.value(), AProfondeur) + u");\r\n";
  return r + Indentation(AProfondeur - 1) + u"}";
}

// Recurses with ObjetScript, and the deeper level is added here, so callers pass their own depth.
// Strings go through ChaineScript, while numbers, booleans and null keep their compact JSON form.
String ValeurScript(const TObjetJson& AValeur, size_t AProfondeur) {
  if (AValeur.is_object()) return ObjetScript(AValeur, AProfondeur + 1);
  if (AValeur.is_string()) return ChaineScript(AValeur.get_ref<const std::string&>());
  if (AValeur.is_array()) {
    String r = u"[";
    bool premier = true;
    for (const TObjetJson& element : AValeur) {
      if (!premier) r += u",";
      premier = false;
      // An object inside an array is written as plain JSON, not as a prefix function, since array
      // elements have no key of their own to extend.
      r += element.is_string() ? ChaineScript(element.get_ref<const std::string&>())
                               : Utf8VersChaine(JsonVersTexteCompact(element));
    }
    return r + u"]";
  }
  return Utf8VersChaine(JsonVersTexteCompact(AValeur));
}

// Writes only the shape of the tree, for the type checker: each text becomes '' and an array keeps
// its length, so three texts give ['', '', '']. The caller supplies the surrounding braces, and an
// empty object gives an empty string.
String CorpsDeclarationTS(const TObjetJson& AObjet, size_t AProfondeur) {
  String r;
  size_t reste = AObjet.size();
  for (auto it = AObjet.begin(); it != AObjet.end(); ++it) {
    const TObjetJson& valeur = it.value();
    r += Indentation(AProfondeur) + Utf8VersChaine(it.key());
    if (valeur.is_object()) {
      r += u": {\r\n" + CorpsDeclarationTS(valeur, AProfondeur + 1) + Indentation(AProfondeur) + u"}";
    } else if (valeur.is_array()) {
      r += u": [";
      for (size_t i = 0; i < valeur.size(); ++i) r += i ? u", ''" : u"''";
      r += u"]";
    } else {
      r += u": ''";
    }
    // Counts down the remaining keys so that the last one gets no trailing comma.
    if (--reste > 0) r += u",";
    r += u"\r\n";
  }
  return r;
}

// Backslash-separated names are compared on paths with either separator.
String SeparateursNormalises(StringView AChemin) {
  String r(AChemin);
  for (char16_t& c : r)
    if (c == u'/') c = u'\\';
  return r;
}

bool FinitPar(StringView ATexte, StringView AFin) {
  // The length test comes first because the subtraction is unsigned and would wrap when the text
  // is shorter than the ending.
  return ATexte.size() >= AFin.size() && ATexte.substr(ATexte.size() - AFin.size()) == AFin;
}

// The whole file under an exclusive lock; the lock holds until the object
// goes.
class TFichierTSVerrouille {
public:
  // Locks before reading, so the text is taken while other holders of the same lock are kept out.
  // The descriptor stays open afterwards because closing it would release the lock.
  explicit TFichierTSVerrouille(const String& AChemin) : FChemin(ChaineVersUtf8(AChemin)) {
    FDescripteur = ::open(FChemin.c_str(), O_RDWR | O_CLOEXEC);
    if (FDescripteur < 0) Echec(u"open");
    // A signal can interrupt the wait for the lock; that case just waits again, and other errors
    // end in Echec.
    while (::flock(FDescripteur, LOCK_EX) != 0)
      if (errno != EINTR) Echec(u"flock");
    struct stat s {};
    if (::fstat(FDescripteur, &s) != 0) Echec(u"fstat");
    // Keeps the permission bits and drops the file type, for example 0100644 becomes 0644.
    // Remplacer passes them on so that the replacement file is given the same rights.
    FDroits = s.st_mode & 07777;
    TBytes octets;
    uint8_t tampon[65536];
    for (;;) {
      const ssize_t n = ::read(FDescripteur, tampon, sizeof tampon);
      // An interrupted read is retried. A short read is normal and is simply appended; only a
      // count of 0 marks the end of the file.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Echec(u"read");
      if (n == 0) break;
      octets.insert(octets.end(), tampon, tampon + n);
    }
    FTexte = Decoder(octets);
  }
  ~TFichierTSVerrouille() {
    if (FDescripteur >= 0) ::close(FDescripteur);
  }
  TFichierTSVerrouille(const TFichierTSVerrouille&) = delete;
  TFichierTSVerrouille& operator=(const TFichierTSVerrouille&) = delete;

  const String& Texte() const { return FTexte; }
  // Never truncated in place: a crash leaves the old text or the new one.
  void Remplacer(const std::string& AOctets) {
    RemplacerFichierAtomique(Utf8VersChaine(FChemin), AOctets.data(), AOctets.size(), FDroits);
  }

private:
  [[noreturn]] void Echec(const char16_t* AOperation) {
    // errno is saved first because close may overwrite it. The descriptor is closed here since the
    // destructor does not run when the constructor throws.
    const int erreur = errno;
    if (FDescripteur >= 0) ::close(FDescripteur);
    FDescripteur = -1;
    throw EFOpenError(Utf8VersChaine(FChemin) + u" : " + AOperation + u" : " + TexteErreurSysteme(erreur));
  }

  std::string FChemin;
  int FDescripteur = -1;
  uint32_t FDroits = 0644;
  String FTexte;
};

} // namespace detail_traductions_http

using namespace detail_traductions_http;

// ---------------------------------------------------------------------------
// Blocks

void TBlocTraductionHttp::Initialiser(uint32_t AEspace, const String& ANomEspace,
                                      const TypeEnsemble<String>& AListeFichiers) {
  FEspace = AEspace;
  FNomEspace = ANomEspace;
  FListeFichiers = AListeFichiers;
}

// Appends one call such as a("KEY", "text"); to FPage. The text is escaped but the key is written
// as it stands, so it must already be valid inside double quotes. The extra argument 1 marks a
// repeated key, in debug mode only.
void TBlocTraductionHttp::AjouterTraduction(StringView ACle, StringView ATexte, bool ARepetee) {
  FPage += u"a(\"";
  FPage += ACle;
  FPage += u"\", \"" + EchapperEntreeBloc(ATexte) + u"\"";
  if (ARepetee && OptionsLibrairies.debug) FPage += u",1";
  FPage += u");\r\n";
}

void TBlocTraductionHttp::AjouterTraductions(std::initializer_list<TEntreeTraduction> AEntrees) {
  for (const TEntreeTraduction& entree : AEntrees) AjouterTraduction(entree.Cle, Res(*entree.Texte));
}

// Returns false and leaves ATexte untouched when the resource cannot be read.
bool TBlocTraductionHttp::LireRessourceHtml(StringView ANomRessource, String& ATexte) {
  TBytes octets;
  if (!LireRessourceModule(TrouverModuleRessources(HInstanceProgramme()), ANomRessource, 0, octets)) return false;
  ATexte = Decoder(octets);
  return true;
}

// Writes the HTML in single quotes so that its double-quoted attributes need no escaping. A
// missing or empty resource adds no line at all.
void TBlocTraductionHttp::AjouterTraductionHtml(StringView ACle, StringView ANomRessource) {
  String texte;
  if (!LireRessourceHtml(ANomRessource, texte) || texte.empty()) return;
  String echappe;
  echappe.reserve(texte.size());
  for (size_t i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i];
    if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n') {
      // Skips both characters of a CR LF pair, which joins the HTML lines, since a single-quoted
      // string cannot span several lines.
      ++i;
    } else if (c == u'\'') {
      echappe += u"\\'";
    } else if (c == u'\\' && i + 1 < texte.size() && texte[i + 1] == u'"') {
      // Emits three backslashes here, and the quote follows on the next turn of the loop. The
      // source \" thus becomes \\\" in the script, which reads it back as \" for content that is
      // itself script.
      echappe += u"\\\\\\";
    } else {
      echappe += c;
    }
  }
  FPage += u"a(\"";
  FPage += ACle;
  FPage += u"\", '" + echappe + u"');\r\n";
}

// Only the requested name is lower-cased, so the list is expected to hold lower-case names.
bool TBlocTraductionHttp::UtiliseFichier(StringView ANomFichier) const {
  return FListeFichiers.Contient(LowerCase(ANomFichier));
}

bool TBlocTraductionHttp::UtiliseUnFichierParmi(std::initializer_list<StringView> ANomsFichiers) const {
  for (StringView nom : ANomsFichiers)
    if (UtiliseFichier(nom)) return true;
  return false;
}

// Builds the child with this block's own space and file list, then appends its lines here. The
// child is consumed and must not be used afterwards.
void TBlocTraductionHttp::AjouterBloc(TBlocTraductionHttp* ABloc) {
  FPage += ConstruireBloc(ABloc, FEspace, FNomEspace, FListeFichiers);
}

String TBlocTraductionHttp::ConstruireBloc(TBlocTraductionHttp* ABloc, uint32_t AEspace, const String& ANomEspace,
                                           const TypeEnsemble<String>& AListeFichiers) {
  // Takes ownership at once, so the block is freed even if building throws. A null block gives an
  // empty string.
  std::unique_ptr<TBlocTraductionHttp> bloc(ABloc);
  if (!bloc) return String();
  // The context comes first because ConstruireTraductions may test the file list or the space. The
  // complementary content is requested last, so it follows the block's own lines.
  bloc->Initialiser(AEspace, ANomEspace, AListeFichiers);
  bloc->ConstruireTraductions();
  bloc->FPage += bloc->GetContenuComplementaire();
  return std::move(bloc->FPage);
}

// ---------------------------------------------------------------------------
// Modules

TModuleTraductionHttp::TModuleTraductionHttp(const String& ANomFichier, const String& ANomModule)
    : FNomFichier(ANomFichier), FNomModule(ANomModule.empty() ? ANomFichier : ANomModule) {}

TModuleTraductionHttp::~TModuleTraductionHttp() = default;

void TModuleTraductionHttp::AjouterTraduction(StringView ACle, StringView ATexte) {
  TJSONUtilitaire::SetString(FJSON.get(), ACle, ATexte);
}

void TModuleTraductionHttp::AjouterTableau(StringView ACle, const std::vector<String>& ATextes) {
  // The array is created inside the JSON tree, which keeps ownership of it; the pointer here is
  // only used to fill it. Without an array, the texts are dropped.
  TObjetJson* tableau = TJSONUtilitaire::CreerTableau(FJSON.get(), ACle);
  if (!tableau) return;
  for (const String& texte : ATextes) tableau->push_back(ChaineVersUtf8(texte));
}

void TModuleTraductionHttp::AjouterTraductions(std::initializer_list<TEntreeTraduction> AEntrees) {
  for (const TEntreeTraduction& entree : AEntrees) AjouterTraduction(entree.Cle, Res(*entree.Texte));
}

String TModuleTraductionHttp::NomApplication() {
  return FInformationApplication ? FInformationApplication->GetNom() : String();
}

// Starts from an empty object on each call, so nothing is left over from an earlier build. The
// Ajouter methods write into FJSON, so they belong inside ConstruireTraductions. After a failure
// FJSON is reset and the exception goes on to the caller; after success the caller moves the tree
// out.
void TModuleTraductionHttp::RemplirJSON() {
  FJSON = std::make_unique<TObjetJson>(TObjetJson::object());
  try {
    ConstruireTraductions();
  } catch (...) {
    FJSON.reset();
    throw;
  }
}

String TModuleTraductionHttp::GetFonctionTraductions(uint32_t AEspace) {
  // Set before RemplirJSON so that ConstruireTraductions can choose texts by space.
  FEspace = AEspace;
  RemplirJSON();
  std::unique_ptr<TObjetJson> json = std::move(FJSON);
  return ObjetScript(*json, 1);
}

// Splits the file into the text before the marked section, the old section and the text after it,
// then rebuilds only the middle. The lock is held from the read to the replacement. Writing is the
// last step, so an exception while building leaves the file as it was.
void TModuleTraductionHttp::GenererTS(const String& AFichier) {
  TFichierTSVerrouille fichier(AFichier);
  const String& texte = fichier.Texte();

  const StringView debut = DebutSectionTraductionsTS;
  const StringView fin = FinSectionTraductionsTS;
  String tete;
  String ancienneSection;
  String queue;
  const size_t posDebut = texte.find(debut);
  if (posDebut == String::npos) {
    // Without a start marker the whole file is kept as the head, and the section goes at its end.
    tete = texte;
  } else {
    tete = texte.substr(0, posDebut);
    const String reste = texte.substr(posDebut + debut.size());
    const size_t posFin = reste.find(fin);
    if (posFin == String::npos) {
      ancienneSection = reste;
    } else {
      ancienneSection = reste.substr(0, posFin);
      queue = reste.substr(posFin + fin.size());
    }
  }

  String nomConstante = FNomModule;
  // Only the first letter is raised: a module named accueil gives TradAccueil, while the getModule
  // call keeps the name as it is. The emptiness test protects the substr(1) that follows.
  if (!nomConstante.empty()) nomConstante = UpperCase(nomConstante.substr(0, 1)) + nomConstante.substr(1);
  nomConstante = u"Trad" + nomConstante;

  RemplirJSON();
  std::unique_ptr<TObjetJson> json = std::move(FJSON);
  const String corps = u"\r\n" + CorpsDeclarationTS(*json, 1);

  if (texte.find(ImportTraductionsTS) == String::npos) tete += String(u"\r\n") + ImportTraductionsTS + u"\r\n";
  String section = u"\r\nconst " + nomConstante + u" = TraductionsModule.getModule('" + FNomModule + u"', {" + corps +
                   u"});";
  if (FExporter) section += u"\r\nexport {" + nomConstante + u"};";
  section += u"\r\n";

  // An identical section means no write, which leaves the file and its modification time alone.
  if (!ancienneSection.empty() && ancienneSection == section) return;
  // Decoder removed any byte order mark, so exactly one is put back here, and the output is UTF-8
  // whatever the encoding that was read.
  String nouveau = u"\uFEFF" + tete;
  // The separating line break is added when there was no earlier section; repeating it at each
  // generation would make the file grow.
  if (ancienneSection.empty()) nouveau += u"\r\n";
  nouveau += String(debut) + section + String(fin) + queue;
  fichier.Remplacer(ChaineVersUtf8(nouveau));
}

// ---------------------------------------------------------------------------
// Root block

TBlocTraductionRacineHttp::TBlocTraductionRacineHttp(IInformationApplication* AInformationApplication)
    : FInformationApplication(AInformationApplication) {
  if (FInformationApplication) FNomApplication = FInformationApplication->GetNom();
}

void TBlocTraductionRacineHttp::AfterConstruction() {
  // Modules are created once the constructor has finished, so AjouterModules can hand them the
  // application information it stored.
  TBlocTraductionHttp::AfterConstruction();
  CreerModules();
}

void TBlocTraductionRacineHttp::CreerModules() { AjouterModules(CreerModulesTraductionHttpCommuns()); }

void TBlocTraductionRacineHttp::AjouterModules(const std::vector<TRef<IModuleTraductionHttp>>& AModules) {
  for (const TRef<IModuleTraductionHttp>& module : AModules) {
    if (!module) continue;
    module->SetInformationApplication(FInformationApplication.Get());
    // The lower-case name is the key, so a later module replaces an earlier one whose name differs
    // only by case. Adding Accueil and then ACCUEIL keeps the second.
    FModules[LowerCase(module->GetNomModule())] = module;
  }
}

String TBlocTraductionRacineHttp::GetContenuComplementaire() {
  String r;
  for (const auto& [cle, module] : FModules) {
    // Selection goes by file name, not module name, so several modules may share one file and are
    // all emitted when it is requested. The $ prefix sets module entries apart from ordinary keys.
    if (!FListeFichiers.Contient(LowerCase(module->GetNomFichier()))) continue;
    r += u"a(\"$" + module->GetNomModule() + u"\", " + module->GetFonctionTraductions(FEspace) + u");\r\n";
  }
  return r;
}

void TBlocTraductionRacineHttp::GenererTS(const TypeListe<String>& AFichiers) {
  TypeListe<String> fichiers = AFichiers;
  const std::vector<String>& chemins = fichiers.Tableau();
  // Compared as the server names them (lower case, backslashes): the file
  // found is rewritten under its own name, whose case a Linux tree keeps.
  std::vector<String> normalises;
  normalises.reserve(chemins.size());
  for (const String& chemin : chemins) normalises.push_back(LowerCase(SeparateursNormalises(chemin)));
  for (const auto& [cle, module] : FModules) {
    // The leading backslash forces a match on the whole file name: \accueil.tsx matches
    // src\accueil.tsx but not src\monaccueil.tsx.
    const String cible = u"\\" + LowerCase(module->GetNomFichier()) + u".tsx";
    for (size_t i = 0; i < normalises.size(); ++i) {
      if (!FinitPar(normalises[i], cible)) continue;
      // The same index serves both lists, which is why normalises must keep the order and size of
      // chemins. Only the first matching path is rewritten for each module.
      module->GenererTS(chemins[i]);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Cache

TCacheTraductionHttp::TCacheTraductionHttp(TFonctionCreerBlocTraductionHttp ACreateBloc)
    : FFuncBlocTraductionHttp(std::move(ACreateBloc)) {}

// A named space is identified by its name, otherwise by its number: space 12 without a name, in
// language fr, gives 12%%fr.
String TCacheTraductionHttp::CleCache(uint32_t AEspace, const String& ANomEspace, const String& ALangue) {
  return (ANomEspace.empty() ? UIntToStr(AEspace) : ANomEspace) + u"%%" + ALangue;
}

String TCacheTraductionHttp::ConstruireScript(uint32_t AEspace, const String& ANomEspace,
                                              const TypeEnsemble<String>& AListeFichiersJS) {
  // Without a factory the script is still valid: it exports a function with an empty body.
  String milieu;
  if (FFuncBlocTraductionHttp)
    milieu = TBlocTraductionHttp::ConstruireBloc(FFuncBlocTraductionHttp(), AEspace, ANomEspace, AListeFichiersJS);
  return u"module.exports.trad = function(a){\r\n" + milieu + u"}";
}

void TCacheTraductionHttp::Obtenir(uint32_t AEspace, const String& ANomEspace,
                                   const TypeEnsemble<String>& AListeFichiersJS, const String& ALangue,
                                   String* AContenu, String* ACRC) {
  // Held while the script is built, so concurrent requests do not build the same entry twice. The
  // mutex is not recursive: code run by the factory or the blocks must not call back into this
  // cache's locking methods.
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto calculerCRC = [](const String& AScript) {
    return TProtectionCRCFichierRessource::CalculerCRC32Protege(TMethodesMathematique::Crc32_Old(AScript));
  };
  // With the cache off, each call builds a fresh script and neither map is read or filled.
  if (!FCacheActif) {
    const String script = ConstruireScript(AEspace, ANomEspace, AListeFichiersJS);
    if (AContenu) *AContenu = script;
    if (ACRC) *ACRC = calculerCRC(script);
    return;
  }
  const String cle = CleCache(AEspace, ANomEspace, ALangue);
  auto script = FValeursTraductions.find(cle);
  // The entry is stored only once the build succeeds, so an exception leaves no partial script and
  // the next call tries again.
  if (script == FValeursTraductions.end())
    script = FValeursTraductions.emplace(cle, ConstruireScript(AEspace, ANomEspace, AListeFichiersJS)).first;
  if (AContenu) *AContenu = script->second;
  if (!ACRC) return;
  // The CRC is computed on first demand from the stored script, not from a new build, so it
  // matches the content returned for that key.
  auto crc = FValeursCRC.find(cle);
  if (crc == FValeursCRC.end()) crc = FValeursCRC.emplace(cle, calculerCRC(script->second)).first;
  *ACRC = crc->second;
}

String TCacheTraductionHttp::GetContenu(uint32_t AEspace, const String& ANomEspace,
                                        const TypeEnsemble<String>& AListeFichiersJS, const String& ALangue) {
  String contenu;
  Obtenir(AEspace, ANomEspace, AListeFichiersJS, ALangue, &contenu, nullptr);
  return contenu;
}

String TCacheTraductionHttp::GetCRC(uint32_t AEspace, const String& ANomEspace,
                                    const TypeEnsemble<String>& AListeFichiersJS, const String& ALangue) {
  String crc;
  Obtenir(AEspace, ANomEspace, AListeFichiersJS, ALangue, nullptr, &crc);
  return crc;
}

void TCacheTraductionHttp::ViderCache() {
  // Both maps are emptied under the same lock, so no CRC outlives the script it was computed from.
  std::lock_guard<std::mutex> verrou(FVerrou);
  FValeursTraductions.clear();
  FValeursCRC.clear();
}

void TCacheTraductionHttp::GenererTS(const TypeListe<String>& AListe) {
  if (!FFuncBlocTraductionHttp) return;
  // Uses a temporary root just for its modules: neither the cached scripts nor the mutex is
  // involved, and the root is freed on return, even after an exception.
  std::unique_ptr<TBlocTraductionRacineHttp> racine(FFuncBlocTraductionHttp());
  if (racine) racine->GenererTS(AListe);
}

} // namespace Quorlin
