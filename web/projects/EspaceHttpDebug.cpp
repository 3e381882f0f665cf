#include "web/projects/EspaceHttpDebug.h"

#include "application/ParametresServiceWebAdmin.h"
#include "web/projects/ArbreDependencesJS.h"
#include "web/scripttools/OffuscateurJavascript.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Quorlin {

namespace DetailEspaceHttpDebug {

namespace fs = std::filesystem;

const String CheminOutCss = u"out\\css";

String AvecAntislashMinuscule(StringView AChemin) {
  return AnsiLowerCase(StringReplaceTout(AChemin, u"/", u"\\"));
}

String SansExtension(const String& AChemin, const String& AExtension) {
  return AChemin.substr(0, AChemin.size() - AExtension.size());
}

std::vector<String> Composants(StringView AChemin) {
  std::vector<String> parties;
  size_t debut = 0;
  while (debut <= AChemin.size()) {
    const size_t fin = std::min(AChemin.find(u'\\', debut), AChemin.size());
    parties.emplace_back(AChemin.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return parties;
}

TypeOptionsOffuscation OptionsDe(const TypeParametresOffuscation& AParametres) {
  TypeOptionsOffuscation options;
  auto ajouter = [&](bool AActive, TypeOptionOffuscation AOption) {
    if (AActive) options.Bits = static_cast<uint8_t>(options.Bits | (1u << static_cast<unsigned>(AOption)));
  };
  ajouter(AParametres.SupprimerCommentaires, TypeOptionOffuscation::TOO_SupprimerCommentaires);
  ajouter(AParametres.SupprimerCaracteresInutile, TypeOptionOffuscation::TOO_SupprimerCaracteresInutile);
  ajouter(AParametres.SupprimerAssert, TypeOptionOffuscation::TOO_SupprimerAssert);
  ajouter(AParametres.SupprimerZonesDebug, TypeOptionOffuscation::TOO_SupprimerZoneDEBUG);
  ajouter(AParametres.SupprimerRequireRessource, TypeOptionOffuscation::TOO_SupprimerRequireRessource);
  return options;
}

} // namespace DetailEspaceHttpDebug

using namespace DetailEspaceHttpDebug;

String SansNumeroRepertoireUrl(const String& AChemin) {
  const size_t separateur = AChemin.find(u'\\');
  if (separateur == 0 || separateur == String::npos) return AChemin;
  for (size_t i = 0; i < separateur; ++i)
    if (AChemin[i] < u'0' || AChemin[i] > u'9') return AChemin;
  return AChemin.substr(separateur + 1);
}

TDossiersSourcesDebug ResoudreDossiersSources(const TypeListe<String>& AChemins) {
  auto dossiers = std::make_shared<std::vector<std::string>>();
  for (const String& chemin : AChemins) {
    std::error_code ec;
    const fs::path reel = fs::canonical(fs::path(U8(chemin)), ec);
    if (ec) continue;
    std::string texte = reel.string();
    if (texte.empty() || texte.back() != '/') texte += '/';
    dossiers->push_back(std::move(texte));
  }
  return dossiers;
}

std::unique_ptr<TStream> OuvrirFichierSourceDebug(const String& ACheminCasse, const TDossiersSourcesDebug& ADossiers) {
  std::error_code ec;
  if (!ADossiers || !fs::is_regular_file(fs::path(U8(ACheminCasse)), ec)) return nullptr;
  auto flux = std::make_unique<TFileStream>(ACheminCasse, fmOpenRead | fmShareDenyNone);
  // What was opened, links resolved: a link of the tree to a file elsewhere
  // is not served.
  std::error_code ecLien;
  const std::string reel =
      fs::read_symlink(fs::path("/proc/self/fd") / std::to_string(flux->Handle()), ecLien).string();
  if (ecLien) return nullptr;
  for (const std::string& dossier : *ADossiers)
    if (reel.size() > dossier.size() && reel.compare(0, dossier.size(), dossier) == 0) return flux;
  return nullptr;
}

// ---- TEspaceHttpDebug ------------------------------------------------------

TEspaceHttpDebug::TEspaceHttpDebug(const String& ANom, uint32_t ANumero, bool AEspaceMobile,
                                   TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp)
    : TEspaceHttp(ANom, ANumero, AEspaceMobile, std::move(AFichiersVirtuelsProjetHttp)) {
  FEstDebug = true;
}

TEspaceHttpDebug::~TEspaceHttpDebug() = default;

TRegroupementFichiersHttp* TEspaceHttpDebug::GetGroupeDeNom(const String& ANom, bool AEstJS) {
  const String nom = NormaliserNomGroupe(ANom);
  auto& groupes = AEstJS ? FGroupesJS : FGroupesCss;
  {
    std::shared_lock<std::shared_mutex> lecture(FVerrouGroupes);
    const auto it = groupes.find(nom);
    if (it != groupes.end()) return it->second.get();
  }
  std::unique_lock<std::shared_mutex> ecriture(FVerrouGroupes);
  std::unique_ptr<TRegroupementFichiersHttp>& groupe = groupes[nom];
  if (!groupe) groupe = std::make_unique<TRegroupementFichiersHttp>(nom, AEstJS);
  return groupe.get();
}

bool TEspaceHttpDebug::ExisteGroupeDeNom(const String& ANom, bool AEstJS) {
  std::shared_lock<std::shared_mutex> lecture(FVerrouGroupes);
  return (AEstJS ? FGroupesJS : FGroupesCss).count(NormaliserNomGroupe(ANom)) > 0;
}

String TEspaceHttpDebug::SansCheminCss(const String& AChemin) const {
  const String prefixe = AvecAntislashMinuscule(FCheminCssRegroupement);
  if (!prefixe.empty() && StartsText(prefixe, AChemin)) return AChemin.substr(prefixe.size());
  return AChemin;
}

bool TEspaceHttpDebug::TrouverFichier(const String& AChemin, bool AEstJS, TypeDecriptionFichier& AFichier,
                                      String& ACheminTrouve) const {
  std::shared_lock<std::shared_mutex> lecture(FVerrouGroupes);
  auto chercher = [&](const String& ACle, const std::map<String, std::unique_ptr<TRegroupementFichiersHttp>>& AGroupes) {
    for (const auto& [nom, groupe] : AGroupes) {
      auto it = groupe->FFichiers.find(ACle);
      if (it != groupe->FFichiers.end()) {
        AFichier = it->second;
        return true;
      }
    }
    return false;
  };
  if (AEstJS) {
    ACheminTrouve = AChemin;
    return chercher(StringReplaceTout(AChemin, u"\\", u"_"), FGroupesJS);
  }
  String chemin = AChemin;
  while (true) {
    if (chercher(chemin, FGroupesCss)) {
      ACheminTrouve = chemin;
      return true;
    }
    // The folders that the published style URLs put in front.
    const size_t separateur = chemin.find(u'\\');
    if (FAvecRegroupementCss || separateur == String::npos) return false;
    chemin.erase(0, separateur + 1);
  }
}

bool TEspaceHttpDebug::ExisteFichierDIdentifiant(const String& AIdentifiant, String& ACRC32) {
  ACRC32.clear();
  String id = AvecAntislashMinuscule(AIdentifiant);
  const String extension = ExtensionFichierWeb(id);
  const bool estJS = extension == u".js";
  const bool estCss = extension == u".css";
  String base = SansExtension(id, extension);
  if (estCss) base = SansCheminCss(base);
  if (SameText(base, FNom)) return true;
  if ((estJS || estCss) && FichierVirtuel(id)) return true;
  if (estJS && FAvecRegroupementJS) {
    if (StartsText(FNom + u"_", base)) base.erase(0, FNom.size() + 1);
    return ExisteGroupeDeNom(base, true);
  }
  if (estJS && OptionsCommunProduitsFichiersInternet.AvecNumeroRepertoireUrlJS) id = SansNumeroRepertoireUrl(id);
  if (estCss && FAvecRegroupementCss) return ExisteGroupeDeNom(base, false);
  if (!estJS && !estCss) return false;
  TypeDecriptionFichier fichier;
  String trouve;
  return TrouverFichier(id, estJS, fichier, trouve);
}

bool TEspaceHttpDebug::LireFichier(const TypeDecriptionFichier& AFichier, String& ATexte) const {
  const std::unique_ptr<TStream> flux = OuvrirFichierSourceDebug(AFichier.CheminCompletCasse, FDossiersSources);
  if (!flux) return false;
  String& texte = ATexte;
  texte = LireTexte(flux.get(), AFichier.Identifiant);
  if (AFichier.NoMinification) return true;
  const bool estJS = AFichier.Extension == u".js";
  if (estJS ? FParametresOffuscation.ActiverOffuscateurJs : FParametresOffuscation.ActiverOffuscateurCss) {
    TOffuscateurJavascript minifieur(estJS ? TypeLangageOffuscation::TLO_Javascript : TypeLangageOffuscation::TLO_Css,
                                     nullptr);
    texte = minifieur.OffuscerChaine(texte, AFichier.Identifiant, OptionsDe(FParametresOffuscation), 0);
  }
  if (AFichier.PrivateJS) texte = TDeclarationProjetHttp::ConstruireChaineFichier(texte, AFichier.CheminComplet, false);
  return true;
}

std::unique_ptr<TStream> TEspaceHttpDebug::FichierSeul(const String& AChemin, bool AEstJS) const {
  TypeDecriptionFichier fichier;
  String trouve;
  if (!TrouverFichier(AChemin, AEstJS, fichier, trouve)) return nullptr;
  if (trouve != AnsiLowerCase(AEstJS ? fichier.CheminRelatifCasse : fichier.Identifiant)) return nullptr;
  String texte;
  if (!LireFichier(fichier, texte)) return nullptr;
  return FluxTexteUtf8(texte);
}

std::unique_ptr<TStream> TEspaceHttpDebug::Regroupement(const String& AUrl, const String& AExtension, bool AEstJS) {
  String base = SansExtension(AUrl, AExtension);
  if (!AEstJS) base = SansCheminCss(base);
  String nomGroupe;
  if (SameText(base, FNom))
    nomGroupe = u"default";
  else if (StartsText(FNom + u"_", base))
    nomGroupe = base.substr(FNom.size() + 1);
  else
    return nullptr;
  String texte;
  for (const TypeDecriptionFichier& fichier : GetGroupeDeNom(nomGroupe, AEstJS)->FListeOrdonnee) {
    if (fichier.Extension != AExtension) continue;
    // A file deleted since the build leaves the bundle without a word.
    String contenu;
    if (LireFichier(fichier, contenu)) texte += contenu + u"\r\n";
  }
  return FluxTexteUtf8(texte);
}

std::unique_ptr<TStream> TEspaceHttpDebug::GetStreamDUrl(const String& AUrl) {
  const String url = StringReplaceTout(AUrl, u"/", u"\\");
  const String extension = AnsiLowerCase(ExtensionFichierWeb(url));
  const bool estJS = extension == u".js";
  const bool estCss = extension == u".css";
  if (!estJS && !estCss) return nullptr;
  if (FichierVirtuel(url)) return ContenuVirtuel(url, estJS);
  if (estJS ? FAvecRegroupementJS : FAvecRegroupementCss) return Regroupement(AnsiLowerCase(url), extension, estJS);
  String chemin = AnsiLowerCase(url);
  if (estJS && OptionsCommunProduitsFichiersInternet.AvecNumeroRepertoireUrlJS) chemin = SansNumeroRepertoireUrl(chemin);
  return FichierSeul(chemin, estJS);
}

TypeUrlFichier TEspaceHttpDebug::UrlFichierJS(const TypeDecriptionFichier& AFichier) const {
  TypeUrlFichier url;
  url.Url = StringReplaceTout(AFichier.CheminRelatifCasse, u"\\", u"/");
  if (OptionsCommunProduitsFichiersInternet.AvecNumeroRepertoireUrlJS)
    url.Url = IntToStr(FNombreChemins - AFichier.IndiceRepertoire) + u"/" + url.Url;
  url.CheminComplet = AFichier.CheminComplet;
  url.EstModule = AFichier.PrivateJS;
  return url;
}

void TEspaceHttpDebug::RemplirListeUrlsJS(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe,
                                          const String&) {
  if (!AListe) return;
  const TRegroupementFichiersHttp* groupe = GetGroupeDeNom(ANomGroupe, true);
  if (groupe->EstPreDefer) return;
  const bool avecPreDefer = groupe->Defer && !groupe->NomPreDefer.empty();
  if (FAvecRegroupementJS && avecPreDefer)
    AListe->push_back({FormeUrl(FNom + u"_" + groupe->NomPreDefer) + u".js", String(), String(), false});
  if (!FAvecRegroupementJS && avecPreDefer)
    for (const TypeDecriptionFichier& fichier : GetGroupeDeNom(groupe->NomPreDefer, true)->FListeOrdonnee)
      AListe->push_back(UrlFichierJS(fichier));
  for (const String& virtuel : groupe->FIdentifiantsVirtuels)
    AListe->push_back({virtuel, CRC32FichierVirtuel(virtuel), virtuel, false});
  if (FAvecRegroupementJS) {
    const String nom = NormaliserNomGroupe(ANomGroupe);
    const String regroupement = Trim(ANomGroupe).empty() || nom == u"default" ? FNom : FNom + u"_" + nom;
    AListe->push_back({FormeUrl(regroupement) + u".js", String(), String(), false});
    return;
  }
  for (const TypeDecriptionFichier& fichier : groupe->FListeOrdonnee) AListe->push_back(UrlFichierJS(fichier));
}

void TEspaceHttpDebug::RemplirListeUrlsCss(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe) {
  if (!AListe || !ExisteGroupeDeNom(ANomGroupe, false)) return;
  if (FAvecRegroupementCss) {
    AListe->push_back({FormeUrl(FCheminCssRegroupement + FNom) + u".css", String(), String(), false});
    return;
  }
  const std::vector<String> outCss = Composants(CheminOutCss);
  for (const TypeDecriptionFichier& fichier : GetGroupeDeNom(ANomGroupe, false)->FListeOrdonnee) {
    String chemin = fichier.Identifiant;
    while (!chemin.empty() && chemin.front() == u'\\') chemin.erase(0, 1);
    while (!chemin.empty() && chemin.back() == u'\\') chemin.pop_back();
    const size_t parties = Composants(chemin).size();
    // A file at the root of its folder is published under out/css, one a
    // level down under out.
    if (outCss.size() >= parties) {
      String prefixe;
      for (size_t i = 0; i < outCss.size() - parties + 1; ++i) prefixe += outCss[i] + u"\\";
      chemin = prefixe + chemin;
    }
    AListe->push_back({FormeUrl(chemin), String(), fichier.CheminComplet, false});
  }
}

} // namespace Quorlin
