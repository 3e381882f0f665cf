/*
 * Indexes the source tree of a web project and answers lookups by name or path. Start reads the
 * XML settings, then has ParcourirRepertoire walk the declared folders and IndexerFichier give
 * each retained file a key: its lower-case name, or its path once that name is shared.
 * RechercheIdentifiant reads these tables, so it is of use after Start. A description owns what
 * its script requires, which Charger extracts at most once. The static helpers at the end derive
 * resource names, wrap scripts as modules and find image references in text.
 */
#include "web/projects/DeclarationProjetHttp.h"

#include "foundation/EncodageUrl.h"
#include "platform/xml/DomXml.h"
#include "web/scripttools/RegExWeb.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Quorlin {

namespace detail_declaration_projet {

namespace fs = std::filesystem;

fs::path CheminFs(StringView AChemin) { return fs::path(U8(AChemin)); }
String DepuisFs(const fs::path& AChemin) { return U(AChemin.string()); }

// Every occurrence of AAncien removed, without regard to case.
String RetirerTout(StringView ATexte, StringView AAncien) {
  // An empty search text has no occurrence to remove, so the text is returned unchanged.
  if (AAncien.empty()) return String(ATexte);
  return StringReplaceTout(ATexte, AAncien, u"", true);
}

String SansSeparateurInitial(String ATexte) {
  while (!ATexte.empty() && (ATexte[0] == u'\\' || ATexte[0] == u'/')) ATexte.erase(0, 1);
  return ATexte;
}

bool FinitParUnDe(StringView ATexte, std::initializer_list<StringView> AFins) {
  for (StringView f : AFins)
    if (EndsText(f, ATexte)) return true;
  return false;
}

} // namespace detail_declaration_projet

using namespace detail_declaration_projet;

// Paths on disk are handled with forward slashes, while relative paths and index keys use
// backslashes; this is the passage from one to the other.
String AvecAntislash(StringView AChemin) { return StringReplaceTout(AChemin, u"/", u"\\"); }

// ---- TDescriptionFichierEtRequire ------------------------------------------

void TDescriptionFichierEtRequire::Charger() {
  // The flag is set before the extraction, so a file that fails is reported once and not read
  // again.
  if (FLoaded) return;
  FLoaded = true;
  // Files that are not scripts, or that must not be minified, are not parsed: their lists of
  // requires and resources stay empty.
  if (NoMinification || !EndsText(u".js", CheminComplet)) return;
  TExtraireInfosFichier extraction;
  try {
    // The path with its original case is the one to open, as the lower-case one may not exist on a
    // case-sensitive file system. After a failure, whatever was extracted up to then is still
    // taken below.
    extraction.Extraire(CheminCompletCasse, FErreurs);
  } catch (const std::exception&) {
    if (FErreurs) FErreurs->push_back(Res(RS_ErreurLectureFichier) + CheminComplet);
  }
  FListeRequire = extraction.FListeRequire;
  FListeRessources = extraction.FListeRessources;
  FListeGroupesDefer.AjouterEnsemble(extraction.FListeGroupesDefer);
  FPrivateJS = extraction.FPrivateJS;
}

// ---- TDeclarationProjetHttp ------------------------------------------------

TDeclarationProjetHttp::TDeclarationProjetHttp(const String& AFichierXml, std::vector<String>* AErreurs,
                                               TRef<IPartieProtegeeHttp> APartieProtegeeHttp,
                                               TRef<ITraitementGenerationRequire> ATraitementGenerationRequire,
                                               TRef<ITraitementGenerationTraduction> ATraitementGenerationTraduction)
    : FFichierXml(AFichierXml), FErreurs(AErreurs), FPartieProtegeeHttp(std::move(APartieProtegeeHttp)),
      FTraitementGenerationRequire(std::move(ATraitementGenerationRequire)),
      FTraitementGenerationTraduction(std::move(ATraitementGenerationTraduction)) {
  FIdentifiantsVirtuels.Ajouter(IdentifiantFichierTraductions);
  FIdentifiantsVirtuels.Ajouter(u"imagesconnexion.js");
}

TDeclarationProjetHttp::~TDeclarationProjetHttp() {
  // The processor may hold descriptions: it goes first.
  FTraitementGenerationRequire = nullptr;
}

// Returns false when the XML file is missing or cannot be parsed. Once it is parsed, an element
// without text or a space without a name raises, while softer problems become messages. The
// exclusions and the no-minification folders must be read before the folders are walked, because
// indexing applies them.
bool TDeclarationProjetHttp::Start() {
  FListeChemins.Vider();
  std::error_code ec;
  if (!fs::is_regular_file(CheminFs(FFichierXml), ec)) return false;
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisFichier(FFichierXml);
  } catch (const Exception&) {
    return false;
  }
  auto noeuds = [&](StringView ANom) {
    return document.SelectionnerNoeuds(Format(u"/%s/%s", {u"declarations", ANom}));
  };
  auto valeur = [](const TNoeudXml& ANoeud) {
    const TNoeudXml texte = ANoeud.PremierFils();
    if (!texte) throw EConvertError(Res(RS_ElementSansTexte_S), {ANoeud.Nom()});
    return texte.Valeur();
  };
  // The setting is taken when the element occurs exactly once; with none or several, the field
  // keeps its value.
  auto unique = [&](StringView ANom, String& AValeur) {
    const TListeNoeudsXml l = noeuds(ANom);
    if (l.size() == 1) AValeur = valeur(l[0]);
  };

  unique(u"identifiant", FIdentifiant);
  // A leading backslash marks a folder exclusion and is dropped: \obj is kept as obj among the
  // folders, while old.js goes to the files. Both are lower-cased here to match the lower-case
  // paths they are compared with.
  for (const TNoeudXml& n : noeuds(u"exclusion")) {
    const String v = AnsiLowerCase(valeur(n));
    if (!v.empty() && v[0] == u'\\')
      FListeExclusionsRep.Ajouter(v.substr(1));
    else
      FListeExclusionsFichiers.Ajouter(v);
  }
  for (const TNoeudXml& n : noeuds(u"nomini")) FListeNoMinificationRep.Ajouter(valeur(n));
  unique(u"cheminCssRegroupement", FCheminCss);
  if (!FCheminCss.empty()) {
    String c = FCheminCss;
    if (c.back() == u'\\') c.pop_back();
    const size_t parties = static_cast<size_t>(std::count(c.begin(), c.end(), u'\\')) + 1;
    if (parties != 2) Erreur(Res(RS_ProfondeurCheminCss));
  }
  unique(u"compilateurTS", FCompilateurTSXml);
  const fs::path dossierXml = CheminFs(FFichierXml).parent_path();
  auto resoudre = [&](const String& AChemin) {
    fs::path p = CheminFs(StringReplaceTout(AChemin, u"\\", u"/"));
    if (p.is_relative()) p = dossierXml / p;
    String r = DepuisFs(p.lexically_normal());
    while (r.size() > 1 && r.back() == u'/') r.pop_back();
    return r;
  };
  for (const TNoeudXml& n : noeuds(u"tsconfig")) {
    const String v = valeur(n);
    if (fs::is_regular_file(CheminFs(resoudre(v)), ec))
      FTSConfigsXml.Ajouter(u"\"" + resoudre(v) + u"\"");
    else
      Erreur(Format(Res(RS_TsconfigIntrouvable_SS), {FIdentifiant, v}));
  }
  for (const TNoeudXml& n : noeuds(u"chemin")) {
    const String dossier = resoudre(valeur(n));
    // Added before the walk, since indexing reads the folder back by its number. That number is
    // its rank in the declaration, on which the check of folder order between scripts rests, so
    // the order of these elements matters.
    FListeChemins.Ajouter(dossier);
    ParcourirRepertoire(dossier, FListeChemins.Nombre() - 1);
  }
  // Needs the complete index, so it comes after the walk. A failure becomes a message and the
  // spaces are still read.
  if (FTraitementGenerationTraduction) {
    TypeListe<String> chemins;
    for (const auto& [cle, d] : FListeFichiers) chemins.Ajouter(d->CheminComplet);
    try {
      FTraitementGenerationTraduction->GenererTraductionsTS(chemins);
    } catch (const std::exception& e) {
      Erreur(Res(RS_TraductionGenerer) + MessageException(e));
    }
  }
  for (const TNoeudXml& n : noeuds(u"espace")) {
    TypeDescriptifEspace e;
    if (!n.ExisteAttribut(u"nom")) throw EConvertError(Res(RS_EspaceSansNom));
    e.Nom = AnsiLowerCase(n.Attribut(u"nom"));
    // Without a "valeur" attribute the number is 0, which several spaces may then share.
    e.Numero = n.ExisteAttribut(u"valeur") ? static_cast<uint32_t>(StrToInt64(n.Attribut(u"valeur"))) : 0;
    e.EspaceMobile = n.Attribut(u"espaceMobile") == u"1";
    e.AvecListeRequires = true;
    for (const TNoeudXml& f : n.Fils()) {
      // Skips comments and blank text between elements, and elements without content. The tag name
      // of the children is not checked.
      if (f.Genre() != TypeNoeudXml::nxElement || !f.PremierFils()) continue;
      e.ListeRequires.push_back({f.Attribut(u"nom"), f.PremierFils().Valeur()});
    }
    FListeEspaces.push_back(std::move(e));
  }
  return true;
}

void TDeclarationProjetHttp::ParcourirRepertoire(const String& ARepertoire, int32_t ANumero) {
  try {
    // Sorted, so that the same tree always gives the same index.
    std::vector<fs::directory_entry> entrees(fs::directory_iterator(CheminFs(ARepertoire)), fs::directory_iterator());
    // The order decides which of two files with the same name is met first, and so how the keys
    // are reassigned.
    std::sort(entrees.begin(), entrees.end(),
              [](const fs::directory_entry& A, const fs::directory_entry& B) { return A.path() < B.path(); });
    for (const fs::directory_entry& entree : entrees) {
      const String nom = U(entree.path().filename().string());
      // Describes the link itself rather than its target; a status that followed links would hide
      // them from the next test.
      const fs::file_status etat = entree.symlink_status();
      if (fs::is_symlink(etat)) {
        // Links to folders are never followed; links to files are files.
        std::error_code ec;
        // These calls do follow the link. A broken link is neither a folder nor a regular file, so
        // it is skipped too.
        if (fs::is_directory(entree.path(), ec) || !fs::is_regular_file(entree.path(), ec)) continue;
      } else if (fs::is_directory(etat)) {
        const String complet = AnsiLowerCase(ARepertoire + u"/" + nom);
        bool exclu = false;
        // The fragment is searched for anywhere in the full path, in lower case and with forward
        // slashes; a match leaves out the whole subtree.
        for (const String& x : FListeExclusionsRep)
          if (complet.find(StringReplaceTout(x, u"\\", u"/")) != String::npos) exclu = true;
        if (!exclu) ParcourirRepertoire(ARepertoire + u"/" + nom, ANumero);
        continue;
      } else if (!fs::is_regular_file(etat)) {
        continue;
      }
      IndexerFichier(ARepertoire, nom, ANumero);
    }
  } catch (const std::exception&) {
    // A folder that cannot be read ends its own scan only.
  }
}

// An exclusion matches the bare name or the end of the full path, so js\old.js leaves out
// /p/src/js/old.js but not /p/src/lib/old.js. Both arguments must be in lower case.
bool TDeclarationProjetHttp::EstFichierExclu(const String& AComplet, const String& AMin) const {
  if (FinitParUnDe(AComplet, {u".orig", u".bak", u".htmlmodele"})) return true;
  for (const String& x : FListeExclusionsFichiers) {
    if (AMin == x) return true;
    if (!x.empty() && EndsStr(StringReplaceTout(x, u"\\", u"/"), AComplet)) return true;
  }
  return false;
}

// Gives one file its description and its key. The first file of a name gets the bare name; when a
// second one turns up, both go under paths and the bare name leaves the index. With /p/src as
// folder, a/menu.js is first menu.js; after b/menu.js the keys are a\menu.js and b\menu.js.
void TDeclarationProjetHttp::IndexerFichier(const String& ARepertoire, const String& ANom, int32_t ANumero) {
  const String min = AnsiLowerCase(ANom);
  const String casse = ARepertoire + u"/" + ANom;
  const String complet = AnsiLowerCase(casse);
  // When one declared folder lies inside another, a file belongs to the folder that reached it
  // first.
  if (!FListeDejaTraites.insert(complet).second) return;
  // Comes before the exclusion test, so excluded sources are brought up to date as well. Scripts
  // under /out/ts/ are left out of it.
  if (FPartieProtegeeHttp) {
    const bool dansOutTs = AnsiLowerCase(ARepertoire + u"/").find(u"/out/ts/") != String::npos;
    if ((EndsText(u".js", min) && !dansOutTs) || FinitParUnDe(min, {u".ts", u".tsx", u".scss"}))
      FPartieProtegeeHttp->MettreAJourPartieProtegee(casse);
  }
  if (EstFichierExclu(complet, min)) return;

  const String& dossierN = FListeChemins[ANumero];
  auto d = std::make_unique<TDescriptionFichierEtRequire>(FErreurs);
  d->CheminComplet = complet;
  d->CheminCompletCasse = casse;
  d->IndiceRepertoire = ANumero;
  const size_t p = casse.find(dossierN);
  // The path below the declared folder, in its original case: /p/src/Js/Menu.js under /p/src gives
  // Js\Menu.js.
  d->CheminRelatifCasse = p == String::npos ? String() : AvecAntislash(SansSeparateurInitial(casse.substr(p + dossierN.size())));
  for (const String& nomini : FListeNoMinificationRep)
    if (!nomini.empty() && Pos(AnsiLowerCase(StringReplaceTout(nomini, u"\\", u"/")), AnsiLowerCase(ARepertoire + u"/")) > 0)
      d->NoMinification = true;

  String T = ANom;
  String cle = min;
  // The name is already known to be shared, so the path serves as key at once and the bare name is
  // not taken again.
  if (FListeDoublons.count(min)) {
    // The removal ignores case because complet is in lower case while the declared folder keeps
    // its own.
    T = AvecAntislash(RetirerTout(complet, dossierN));
    cle = AnsiLowerCase(T);
  }
  auto existant = FListeFichiers.find(cle);
  if (existant != FListeFichiers.end()) {
    TDescriptionFichierEtRequire* E = existant->second.get();
    if (E->CheminComplet == complet) return;
    const String& R = FListeChemins[E->IndiceRepertoire];
    if (StartsText(R, E->CheminComplet)) {
      FListeDoublons.insert(cle);
      // The description is moved out before its entry is erased, otherwise it would be destroyed
      // with it. Its address does not change, so pointers to it stay good.
      std::unique_ptr<TDescriptionFichierEtRequire> e = std::move(existant->second);
      FListeFichiers.erase(existant);
      const String cleE = AnsiLowerCase(SansSeparateurInitial(AvecAntislash(RetirerTout(e->CheminComplet, R))));
      FListeFichiers[cleE] = std::move(e);
      if (FTraitementGenerationRequire) FTraitementGenerationRequire->FichierReclasse(T, cleE);
      T = AvecAntislash(RetirerTout(complet, R));
      cle = AnsiLowerCase(T);
    }
  }
  if (!T.empty() && T[0] == u'\\') {
    T = SansSeparateurInitial(T);
    cle = AnsiLowerCase(T);
  }
  // Kept because d is empty after the move; the index now owns the description.
  TDescriptionFichierEtRequire* brut = d.get();
  FListeFichiers[cle] = std::move(d);
  if (FTraitementGenerationRequire) FTraitementGenerationRequire->FichierDeclare(brut, T);
  // Lets a file that is indexed by its bare name be found by its relative path too.
  FListeAvecCheminVersIdentifiant[AnsiLowerCase(brut->CheminRelatifCasse)] = cle;
}

// Tries the name as a key, then as a relative path translated to a key. For example js\menu.js may
// lead to menu.js. AExtensionModifiee tells the caller whether .js had to be added. On failure the
// description is null and the flag false.
bool TDeclarationProjetHttp::RechercheIdentifiant(const String& AIdentifiant, bool AAvecRechercheExtension,
                                                  TDescriptionFichierEtRequire*& ADescription,
                                                  bool& AExtensionModifiee) {
  ADescription = nullptr;
  // A path leads to a key once: a key that is itself only a path again
  // must not send the search round in circles.
  String identifiant = AIdentifiant;
  for (int passe = 0; passe < 2; ++passe) {
    AExtensionModifiee = false;
    String cle = AnsiLowerCase(identifiant);
    // The name with .js is tried before the name as given: menu finds menu.js and sets the flag,
    // whereas logo.png tries logo.png.js, falls back on logo.png and clears it.
    if (AAvecRechercheExtension && !FinitParUnDe(cle, {u".js", u".ts", u".tsx", u".map"})) {
      cle += u".js";
      AExtensionModifiee = true;
    }
    auto it = FListeFichiers.find(cle);
    if (it == FListeFichiers.end() && AExtensionModifiee) {
      it = FListeFichiers.find(AnsiLowerCase(identifiant));
      AExtensionModifiee = false;
    }
    if (it != FListeFichiers.end()) {
      ADescription = it->second.get();
      return true;
    }
    if (passe == 1) break;
    const String min = AnsiLowerCase(identifiant);
    auto chemin = FListeAvecCheminVersIdentifiant.find(min);
    // The path is accepted with or without its leading backslash: the other form is tried when the
    // given one is unknown.
    if (chemin == FListeAvecCheminVersIdentifiant.end())
      chemin = FListeAvecCheminVersIdentifiant.find(!min.empty() && min[0] == u'\\' ? min.substr(1) : u"\\" + min);
    if (chemin == FListeAvecCheminVersIdentifiant.end()) break;
    identifiant = chemin->second;
  }
  AExtensionModifiee = false;
  return false;
}

// Without a processor the list is left untouched; with one it is replaced as a whole. The
// processor receives this class's own search, so it resolves names by the same rules.
void TDeclarationProjetHttp::TraitementGenerationRequire(const String& AIdentifiant,
                                                         TDescriptionFichierEtRequire* ADescription,
                                                         std::vector<TypeRequire>& AListeRequire) {
  if (!FTraitementGenerationRequire) return;
  AListeRequire = FTraitementGenerationRequire->GenererRequire(
      AIdentifiant, ADescription, FListeChemins, FListeFichiers,
      [this](const String& AId, bool AExt, TDescriptionFichierEtRequire*& AD, bool& AMod) {
        return RechercheIdentifiant(AId, AExt, AD, AMod);
      });
}

// An unknown name gives a default descriptor rather than an error; the comparison ignores case.
TypeDescriptifEspace TDeclarationProjetHttp::GetDescriptifEspace(StringView ANom) const {
  const String nom = AnsiLowerCase(ANom);
  for (const auto& e : FListeEspaces)
    if (AnsiLowerCase(e.Nom) == nom) return e;
  return TypeDescriptifEspace();
}

// Gives the first space with this number, or an empty string. As spaces declared without a number
// hold 0, asking for 0 returns the first of them.
String TDeclarationProjetHttp::GetNomDeNumero(uint32_t ANumeroEspace) const {
  for (const auto& e : FListeEspaces)
    if (e.Numero == ANumeroEspace) return AnsiLowerCase(e.Nom);
  return String();
}

// Turns a file path into a resource name. For the instance app, wwwroot\js\my-lib.js becomes
// js_my-lib_js, then APP_JS_MY-LIB_JS and finally APP_JS_MY_MOINS_LIB_JS. Forward slashes are not
// converted, so the path must come with backslashes. The instance goes through the last two
// replacements as well.
String TDeclarationProjetHttp::GetNomRC(StringView ANomFichier, StringView ANomInstance) {
  String r = StringReplaceTout(ANomFichier, u"wwwroot\\", u"");
  for (char16_t& c : r)
    if (c == u'\\' || c == u'.') c = u'_';
  r = AnsiUpperCase(String(ANomInstance) + u"_" + r);
  r = StringReplaceTout(r, u"+", u"_PLUS_");
  return StringReplaceTout(r, u"-", u"_MOINS_");
}

// Wraps a script in a function registered under its path with forward slashes. Outside production,
// strict mode is put at the very start, as a directive counts only ahead of the other statements.
// The line break at the end keeps a closing // comment in the script from swallowing the brace
// that follows it.
String TDeclarationProjetHttp::ConstruireChaineFichier(StringView AContenu, StringView AIdentifiant, bool APourProd) {
  String contenu(AContenu);
  if (!APourProd) {
    if (!StartsStr(u"\"use strict\"", contenu)) contenu = u"'use strict';" + contenu;
    contenu += u"\r\n";
  }
  return Format(u"QL.fModule({f:function(exports,require,module,global){%0:s},fn:'%1:s'%2:s});",
                {contenu, StringReplaceTout(AIdentifiant, u"\\", u"/"), u""});
}

// ---- TOutilsRechercheProjetHttp --------------------------------------------

TypeEnsemble<String> TOutilsRechercheProjetHttp::RechercheRessourcesDll(StringView AChaine,
                                                                      const TypeFonctionControleRessourceDll& AControle) {
  TypeEnsemble<String> r;
  for (StringView extension : {StringView(u"png"), StringView(u"cur")}) {
    // The name ends at the reference's closing quote: two references on one
    // line must not read as one name running from the first to the second.
    const TRegExWeb regex(u"(?:FichiersRessource/)([^\"\\r\\n]*?)(?=." + String(extension) + u"\")", true, true);
    for (const auto& groupes : regex.Toutes(AChaine)) {
      const String nom = AnsiLowerCase(groupes.size() > 1 ? groupes[1] : String());
      // The check runs for each reference, repeats included, and gets the name still URL-encoded;
      // the result holds the decoded name. For Logo%20A.png it receives logo%20a and png, and logo
      // a.png is added.
      if (AControle) AControle(nom, String(extension));
      r.Ajouter(DecoderUrl(nom) + u"." + String(extension));
    }
  }
  return r;
}

} // namespace Quorlin
