#include "foundation/Traduction.h"

#include "foundation/InitialisationProcessus.h"
#include "foundation/UtilitairesSysteme.h"

#include "foundation/Chaine.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/LanguesInterface.h"
#include "foundation/ChangementDeLangue.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/EntitesSgml.h"
#include "foundation/FichierTexte.h"
#include "platform/rtl/Encodage.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <utility>

#include <unistd.h>

namespace Quorlin {

namespace {

String LigneDeCommandeProcessus() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::replace(tout.begin(), tout.end(), '\0', ' ');
  return U(tout);
}

bool EstThreadPrincipal() { return ::gettid() == ::getpid(); }

int32_t IndiceDe(const TypeIdsLangues& ALangues, uint16_t ALangue) {
  const auto it = std::find(ALangues.begin(), ALangues.end(), ALangue);
  return it == ALangues.end() ? -1 : static_cast<int32_t>(it - ALangues.begin());
}

// Lone CRs and LFs become CR LF; a text without either is already so.
String EnCRLF(String ATexte) {
  if (ATexte.find_first_of(u"\r\n") == String::npos) return ATexte;
  return AjusterFinsDeLigne(ATexte, flCRLF);
}

// The dictionary's key: AnsiLowerCase, with the ASCII letters of the usual
// identifiers lowered here.
String CleDictionnaire(const String& ACle) {
  String r(ACle);
  for (char16_t& c : r) {
    if (c >= 0x80) return AnsiLowerCase(ACle);
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return r;
}

// The names and identifiers of a module's DRC resource, and its French texts
// when asked for.
struct TTableDRC {
  std::unordered_map<String, uintptr_t> IdParNom;
  std::unordered_map<uintptr_t, String> TexteParId;
};

bool LireTexteDRC(THandleModule AModule, String& ATexte) {
  TBytes octets;
  if (!LireRessourceModule(AModule, u"DRC", 0, octets)) return false;
  TBytesStream flux(std::move(octets));
  LireTexteFlux(flux, ATexte, TEncoding::ANSI());
  return true;
}

TTableDRC LireTableDRC(THandleModule AModule, bool ATextes) {
  TTableDRC table;
  String texte;
  if (!LireTexteDRC(AModule, texte)) return table;
  size_t p = 0, k = 0;
  for (;;) {
    const size_t d = texte.find(u"#define ", p);
    if (d == String::npos) break;
    const size_t s = texte.find(u' ', d + 8);
    if (s == String::npos) break;
    String nom = texte.substr(d + 8, s - d - 8);
    int32_t id = 0;
    if (!TryStrToInt(StringView(texte).substr(s + 1, 5), id)) break;
    p = s + 7;
    if (ATextes)
      table.TexteParId.emplace(static_cast<uintptr_t>(id),
                               Trim(TDictionnaireTraductions::ExtraireChaineDRC(nom, texte, k)));
    table.IdParNom.emplace(std::move(nom), static_cast<uintptr_t>(id));
  }
  return table;
}

// Every text goes through the identifiers; the French texts are only wanted
// where there is no dictionary, so they are read the first time one is.
const std::unordered_map<String, uintptr_t>& IdsDRCProgramme() {
  static const std::unordered_map<String, uintptr_t> ids = LireTableDRC(HInstanceProgramme(), false).IdParNom;
  return ids;
}

const std::unordered_map<uintptr_t, String>& TextesDRCProgramme() {
  static const std::unordered_map<uintptr_t, String> textes = LireTableDRC(HInstanceProgramme(), true).TexteParId;
  return textes;
}

String ChargeurTraduction(const TChaineRessource& AChaine) {
  uintptr_t id = 0;
  if (!IdentifiantRessourceProgramme(AChaine, id)) return AChaine.Texte;
  return ChargerChaineRessource(HInstanceProgramme(), id);
}

// Written on the main thread only; read from any.
std::atomic<IDictionnaireTraductions*> GDictionnaireTraductions{nullptr};
// Holds one reference, given back by the late finalisation only.  No
// destructor of its own: the dictionary is often first asked for by another
// file's static initialisation, so a global with one would be destroyed at
// exit before that finalisation, which would then release it a second time.
IDictionnaireTraductions* GDictionnaireDetenu = nullptr;
bool GCreationTentee = false;
// Why the dictionary could not be built, for the start-up's report.  Built
// on first use, for the same reason: a global would be constructed after an
// earlier file's initialisation had written it, and the text lost.
String& CauseEchecCreation() {
  static String cause;
  return cause;
}
bool GCreationEnCours = false;

} // namespace

// ---------------------------------------------------------------------------

TChaineMultilingue::TChaineMultilingue(const TypeIdsLangues& ALangues)
    : FTraductions(ALangues.size()), FDefinies(ALangues.size(), false), FTraductionsInit(ALangues.size()),
      FPersonnalisees(ALangues.size(), false) {}

bool TChaineMultilingue::GetTraductionDeLangue(int32_t AIndiceLangue, String& AValeur) const {
  const size_t i = static_cast<size_t>(AIndiceLangue);
  if (AIndiceLangue < 0 || i >= FDefinies.size() || !FDefinies[i]) {
    AValeur.clear();
    return false;
  }
  AValeur = FTraductions[i];
  return true;
}

void TChaineMultilingue::SetTraductionDeLangue(int32_t AIndiceLangue, const String& AValeur) {
  const size_t i = static_cast<size_t>(AIndiceLangue);
  FTraductions.at(i) = AValeur;
  FDefinies.at(i) = true;
}

String TChaineMultilingue::GetTraduction(const TypeIdsLangues& ALangues, int32_t AIndiceLangueParDefaut,
                                         bool AAjouterPrefixe) const {
  if (ALangues.size() == 1) return FTraductions.empty() ? String() : FTraductions.front();
  String r;
  bool trouvee = false;
  for (uint16_t langue : GetLanguesInterfacePreferees()) {
    const int32_t i = IndiceDe(ALangues, langue);
    if (i >= 0 && FDefinies[static_cast<size_t>(i)]) {
      r = FTraductions[static_cast<size_t>(i)];
      trouvee = true;
      break;
    }
  }
  if (!trouvee && AIndiceLangueParDefaut >= 0 && static_cast<size_t>(AIndiceLangueParDefaut) < FTraductions.size())
    r = FTraductions[static_cast<size_t>(AIndiceLangueParDefaut)];
  return AAjouterPrefixe ? FPrefixe + r : r;
}

TypeIdsLangues TChaineMultilingue::LanguesEvaluees(const TypeIdsLangues& ALangues, int32_t AIndiceLangueParDefaut) {
  if (ALangues.size() == 1) return ALangues;
  TypeIdsLangues r;
  for (uint16_t langue : GetLanguesInterfacePreferees())
    if (IndiceDe(ALangues, langue) >= 0) r.push_back(langue);
  if (r.empty() && AIndiceLangueParDefaut >= 0 && static_cast<size_t>(AIndiceLangueParDefaut) < ALangues.size())
    r.push_back(ALangues[static_cast<size_t>(AIndiceLangueParDefaut)]);
  return r;
}

bool TChaineMultilingue::Referencer() {
  if (FDejaReferencee) return false;
  FDejaReferencee = true;
  return true;
}

void TChaineMultilingue::PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation,
                                                  int32_t AIndiceLangue, uint16_t AIdLangue) {
  const size_t i = static_cast<size_t>(AIndiceLangue);
  if (AIndiceLangue < 0 || i >= FDefinies.size() || !FDefinies[i] || !APersonnalisation) return;
  if (FPersonnalisees[i]) {
    FTraductions[i] = FTraductionsInit[i];
  } else {
    FTraductionsInit[i] = FTraductions[i];
    FPersonnalisees[i] = true;
  }
  APersonnalisation->PersonnaliserTraduction(FTraductions[i], AIdLangue);
}

// ---------------------------------------------------------------------------

TDictionnaireTraductions::TDictionnaireTraductions() {
  FAjouterPrefixe = LigneDeCommandeProcessus().find(u"-NumerosClesTraduction") != String::npos;
  const THandleModule r = TrouverModuleRessources(HInstanceProgramme());
  if (r == HInstanceProgramme() || r == 0) throw Exception(Res(RS_InstallationIncorrecte));
  Charger(r);
}

TDictionnaireTraductions::TDictionnaireTraductions(THandleModule AModuleRessources, bool AAjouterPrefixe)
    : FAjouterPrefixe(AAjouterPrefixe) {
  Charger(AModuleRessources);
}

TDictionnaireTraductions::~TDictionnaireTraductions() { LibererChangementDeLangue(); }

void TDictionnaireTraductions::Charger(THandleModule AModuleRessources) {
  ChargerLangues(AModuleRessources);
  for (size_t i = 0; i < FLangues.size(); ++i) ChargerChaines(AModuleRessources, static_cast<int32_t>(i));
  ChargerDRCDesModules();
}

TChaineMultilingue& TDictionnaireTraductions::EntreeParCle(const String& ACle) {
  std::unique_ptr<TChaineMultilingue>& entree = FDictParCle[CleDictionnaire(ACle)];
  if (!entree) entree = std::make_unique<TChaineMultilingue>(FLangues);
  return *entree;
}

TChaineMultilingue* TDictionnaireTraductions::EntreeParRessource(const TypeModuleEtIdRessource& ACle) {
  const auto it = FDictParModuleEtIdRessource.find(ACle);
  return it == FDictParModuleEtIdRessource.end() ? nullptr : it->second;
}

void TDictionnaireTraductions::ChargerLangues(THandleModule AModuleRessources) {
  TypeIdsLangues langues;
  if (!LanguesRessourceModule(AModuleRessources, u"CHAINES", langues))
    throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"EnumResourceLanguages");
  constexpr uint16_t Francais = 12;
  if (IndiceDe(langues, Francais) < 0) {
    langues.push_back(Francais);
    FLangueDevAjoutee = true;
  }
  FLangues = std::move(langues);
  FIndiceLangueParDefaut = IndiceDe(FLangues, Francais);
}

void TDictionnaireTraductions::ChargerChaines(THandleModule AModuleRessources, int32_t AIndice) {
  TBytes octets;
  const uint16_t langue = FLangues[static_cast<size_t>(AIndice)];
  if (!LireRessourceModule(AModuleRessources, u"CHAINES", langue, octets)) {
    // Listed by the library but unreadable: the program's own texts stand in.
    if (!FLangueDevAjoutee || AIndice != FIndiceLangueParDefaut) {
      TypeEvenementSysteme evenement;
      evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
      evenement.Message = Format(Res(RS_TextesIllisibles_D), {int32_t(langue)});
      EcrireEvenementSysteme(evenement);
    }
    return;
  }
  const String t = TEncoding::UTF8()->GetString(octets);
  static const TEntitesXml entites;
  size_t p = 0;
  for (;;) {
    String prefixe;
    const size_t n = t.find(u"numero=\"", p);
    if (n != String::npos) {
      const size_t fin = t.find(u'"', n + 8);
      prefixe = t.substr(n + 8, fin == String::npos ? String::npos : fin - n - 8) + u" ";
    }
    const size_t c = t.find(u"cle=\"", p);
    if (c == String::npos) break;
    const size_t q = t.find(u'"', c + 5);
    if (q == String::npos) break;
    const String cle = RemplacerEntites(StringView(t).substr(c + 5, q - c - 5), entites, false);
    String valeur;
    if (q + 1 < t.size() && t[q + 1] == u'/') {
      p = q + 2;
    } else {
      const size_t debut = std::min(q + 2, t.size());
      size_t e = t.find(u"</chaine>", debut);
      const bool termine = e != String::npos;
      if (!termine) e = t.size();
      valeur = Trim(RemplacerEntites(EnCRLF(t.substr(debut, e - debut)), entites, false));
      p = termine ? e + 9 : t.size();
    }
    TChaineMultilingue& entree = EntreeParCle(cle);
    if (cle.find(u"_RS_SP_") == String::npos) entree.SetPrefixe(prefixe);
    entree.SetTraductionDeLangue(AIndice, valeur);
  }
}

void TDictionnaireTraductions::AnalyserDRC(const String& ATexte, THandleModule AModule) {
  if (ATexte.empty()) return;
  size_t p = 0, k = 0;
  for (;;) {
    const size_t d = ATexte.find(u"#define ", p);
    if (d == String::npos) break;
    size_t s = ATexte.find(u' ', d + 8);
    if (s == String::npos) s = ATexte.size();
    const String nom = ATexte.substr(d + 8, s - d - 8);
    const String chiffres = s < ATexte.size() ? ATexte.substr(s + 1, 5) : String();
    if (chiffres.size() < 5 || !std::all_of(chiffres.begin(), chiffres.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; }))
      throw EConvertError(u"'%s' is not a valid integer value", {chiffres});
    const uintptr_t id = static_cast<uintptr_t>(StrToInt(chiffres));
    p = s + 7;
    TChaineMultilingue& entree = EntreeParCle(nom);
    if (!entree.Referencer()) throw Exception(Res(RS_CleTraductionEnDoublon_S), {nom});
    if (!FDictParModuleEtIdRessource.emplace(TypeModuleEtIdRessource::Create(AModule, id), &entree).second)
      throw EListError(Res(RS_DoublonsNonAutorises));
    String francais;
    if (!entree.GetTraductionDeLangue(FIndiceLangueParDefaut, francais))
      entree.SetTraductionDeLangue(FIndiceLangueParDefaut, Trim(ExtraireChaineDRC(nom, ATexte, k)));
  }
}

void TDictionnaireTraductions::ChargerDRCDesModules() {
  for (const TypeModuleProcessus& m : ListeModules()) {
    String texte;
    if (LireTexteDRC(m.Instance, texte)) AnalyserDRC(texte, m.Instance);
  }
}

String TDictionnaireTraductions::ExtraireChaineDRC(const String& ANom, const String& ATexte, size_t& AK) {
  const String debutLigne = u"\t" + ANom + u",\tL\"";
  const size_t d = ATexte.find(debutLigne, std::min(AK, ATexte.size()));
  if (d == String::npos) return String();
  size_t k = d + debutLigne.size();
  String r;
  for (;;) {
    // The next escape of this line, if it comes before the closing quote.
    const size_t b = ATexte.find_first_of(u"\\\"", k);
    if (b == String::npos || ATexte[b] == u'"') break;
    r.append(ATexte, k, b - k);
    const char16_t code = b + 1 < ATexte.size() ? ATexte[b + 1] : u'\\';
    size_t longueur = 2;
    switch (code) {
      case u'r': r.push_back(u'\r'); break;
      case u'n': r.push_back(u'\n'); break;
      case u't': r.push_back(u'\t'); break;
      case u'x': {
        const String chiffres = ATexte.substr(b + 2, 4);
        int32_t valeur = 0;
        if (chiffres.size() != 4 || !TryStrToInt(u"$" + chiffres, valeur))
          throw EConvertError(u"'%s' is not a valid integer value", {chiffres});
        r.push_back(static_cast<char16_t>(valeur));
        longueur = 6;
        break;
      }
      default: r.push_back(code);
    }
    k = b + longueur;
  }
  const size_t q = ATexte.find(u'"', k);
  const size_t fin = q == String::npos ? ATexte.size() : q;
  r.append(ATexte, k, fin - k);
  AK = q == String::npos ? ATexte.size() : q + 1;
  return EnCRLF(std::move(r));
}

TypeIdsLangues TDictionnaireTraductions::GetLangues() {
  std::lock_guard verrou(FSectionCritique);
  return FLangues;
}

TypeIdsLangues TDictionnaireTraductions::GetLanguesEvaluees() {
  std::lock_guard verrou(FSectionCritique);
  return TChaineMultilingue::LanguesEvaluees(FLangues, FIndiceLangueParDefaut);
}

String TDictionnaireTraductions::GetTraductionParCle(const String& ACle) {
  std::lock_guard verrou(FSectionCritique);
  const auto it = FDictParCle.find(CleDictionnaire(ACle));
  return it == FDictParCle.end() ? String()
                                 : it->second->GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe);
}

String TDictionnaireTraductions::GetTraductionParRessource(THandleModule AModule, uintptr_t AIdRessource) {
  std::lock_guard verrou(FSectionCritique);
  const TChaineMultilingue* entree = EntreeParRessource(TypeModuleEtIdRessource::Create(AModule, AIdRessource));
  return entree ? entree->GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe) : String();
}

void TDictionnaireTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation,
                                                        uint32_t AIdLangue) {
  std::lock_guard verrou(FSectionCritique);
  const int32_t i = IndiceDe(FLangues, static_cast<uint16_t>(AIdLangue & 0xFFFF));
  if (i >= 0)
    for (auto& [cle, entree] : FDictParCle)
      entree->PersonnaliserTraductions(APersonnalisation, i, static_cast<uint16_t>(AIdLangue));
  const int32_t j = IndiceDe(FLangues, static_cast<uint16_t>(AIdLangue & 0x3FF));
  if (j >= 0 && j != i)
    for (auto& [cle, entree] : FDictParCle)
      entree->PersonnaliserTraductions(APersonnalisation, j, static_cast<uint16_t>(AIdLangue));
}

bool TDictionnaireTraductions::EstCharge() {
  std::lock_guard verrou(FSectionCritique);
  return !FDictParCle.empty() && !FDictParModuleEtIdRessource.empty();
}

// ---------------------------------------------------------------------------

TRef<IDictionnaireTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
  if (IDictionnaireTraductions* d = GDictionnaireTraductions.load()) return d;
  if (GCreationEnCours || GCreationTentee || !EstThreadPrincipal()) return nullptr;
  GCreationTentee = true;
  GCreationEnCours = true;
  try {
    // The preferred-language lookups depend on the restrictions record.
    DefinirRestrictionsApiWindows();
    TRef<IDictionnaireTraductions> dictionnaire(Nouveau<TDictionnaireTraductions>());
    InscrireClasseFinalisable(&TSingletonDictionnaireTraductions::Finaliser,
                              TypeGenreClasseFinalisable::cfFinalisationTardive);
    GDictionnaireDetenu = dictionnaire.Detacher();
    GDictionnaireTraductions.store(GDictionnaireDetenu);
  } catch (const std::exception& e) {
    CauseEchecCreation() = MessageException(e);
  } catch (...) {
  }
  GCreationEnCours = false;
  return TRef<IDictionnaireTraductions>(GDictionnaireDetenu);
}

void TSingletonDictionnaireTraductions::Finaliser() {
  GDictionnaireTraductions.store(nullptr);
  if (IDictionnaireTraductions* d = std::exchange(GDictionnaireDetenu, nullptr)) d->_Release();
}

String ChargerChaineRessource(THandleModule AModule, uintptr_t AIdRessource) {
  if (const TRef<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire())
    return d->GetTraductionParRessource(AModule, AIdRessource);
  return ChargerChaineSysteme(AModule, AIdRessource);
}

String ChargerChaineSysteme(THandleModule AModule, uintptr_t AIdRessource) {
  if (AModule != HInstanceProgramme()) return String();
  const auto& textes = TextesDRCProgramme();
  const auto it = textes.find(AIdRessource);
  return it == textes.end() ? String() : it->second.substr(0, 4095);
}

String ChargerChaineTousModules(uintptr_t AIdRessource) {
  for (const TypeModuleProcessus& m : ListeModules()) {
    String r = ChargerChaineSysteme(m.Instance, AIdRessource);
    if (!r.empty()) return r;
  }
  return String();
}

String FormaterChaineTousModules(uintptr_t AIdRessource, std::initializer_list<TArgFormat> AArgs) {
  return Format(ChargerChaineTousModules(AIdRessource), AArgs);
}

void VerifierTraductionsAuDemarrage() {
  const TRef<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (d && d->EstCharge()) return;
  // The message stays the same; the administrator learns which file and why.
  String cause = CauseEchecModuleDeRessources();
  if (cause.empty()) cause = CauseEchecCreation();
  SignalerIncidentDemarrage(TypeGenreEvenementSysteme::gesErreur, Res(RS_InstallationIncorrecte) + u" " + cause);
  throw Exception(Res(RS_InstallationIncorrecte));
}

void InstallerTraductionRessources() {
  InstallerChargeurRessources(&ChargeurTraduction);
  // The program stops at start-up when its texts cannot be loaded.
  AjouterEtapeInitialisation(&VerifierTraductionsAuDemarrage);
}

bool IdentifiantRessourceProgramme(const TChaineRessource& AChaine, uintptr_t& AIdRessource) {
  const auto& ids = IdsDRCProgramme();
  // The key "unit_name" made at its size at once: looked up at every text.
  const StringView unite(AChaine.Unite), nom(AChaine.Nom);
  String cle;
  cle.reserve(unite.size() + 1 + nom.size());
  cle.append(unite).append(1, u'_').append(nom);
  const auto it = ids.find(cle);
  if (it == ids.end()) return false;
  AIdRessource = it->second;
  return true;
}

} // namespace Quorlin
