#include "application/GestionnaireRepertoire.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"
#include "serialisation/FormateurTexte.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr const char16_t* NomElement = u"REPERTOIRES";

bool EstDelimiteur(char16_t c) { return c == u'\\' || c == u'/'; }

String SansDelimiteurFinal(StringView APath) {
  if (!APath.empty() && EstDelimiteur(APath.back())) APath.remove_suffix(1);
  return String(APath);
}

String TexteFils(const TNoeudXml& AParent, StringView ANom) {
  for (const TNoeudXml& f : AParent.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f.Texte();
  return String();
}

void AjouterElementTexte(const TDocumentXml& ADocument, TNoeudXml& AParent, StringView ANom, StringView ATexte) {
  TNoeudXml e = AParent.AjouterFils(ADocument.CreerElement(ANom));
  if (!ATexte.empty()) e.AjouterFils(ADocument.CreerTexte(ATexte));
}

} // namespace

int32_t TypeInfosRepertoire::Compare(const TypeInfosRepertoire& AGauche, const TypeInfosRepertoire& ADroite) {
  int32_t c = AGauche.PathAbsolu.compare(ADroite.PathAbsolu);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

String DriveDuChemin(StringView APath) {
  if (APath.size() >= 2 && APath[1] == u':' &&
      ((APath[0] >= u'A' && APath[0] <= u'Z') || (APath[0] >= u'a' && APath[0] <= u'z')))
    return String(APath.substr(0, 2));
  if (APath.size() >= 2 && EstDelimiteur(APath[0]) && EstDelimiteur(APath[1])) {
    // \\server\share: up to the delimiter that ends the share.
    size_t serveur = APath.size();
    for (size_t i = 2; i < APath.size(); ++i)
      if (EstDelimiteur(APath[i])) { serveur = i; break; }
    size_t fin = APath.size();
    for (size_t i = serveur + 1; i < APath.size(); ++i)
      if (EstDelimiteur(APath[i])) { fin = i; break; }
    return String(APath.substr(0, fin));
  }
  if (!APath.empty() && APath[0] == u'/') return u"/";
  return String();
}

TGestionnaireRepertoire::TGestionnaireRepertoire(IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  Recharger();
}

void TGestionnaireRepertoire::DefinirRepertoire(const String& ACode, const String& ACategorie,
                                                const String& APath, bool ASansSauvegarde) {
  TypeInfosRepertoire infos;
  infos.Code = ACode;
  infos.Categorie = ACategorie;
  infos.PathAbsolu = SansDelimiteurFinal(APath);
  infos.Drive = DriveDuChemin(infos.PathAbsolu);

  // Both orders change together or not at all.
  auto parChemin = FCodesParChemin.find(infos.PathAbsolu);
  if (parChemin != FCodesParChemin.end() && parChemin->second != ACode)
    throw EListError(Res(GestionnaireRepertoire_RS_DoublonsNonAutorises));
  auto ancien = FRepertoires.find(ACode);
  if (ancien != FRepertoires.end()) FCodesParChemin.erase(ancien->second.PathAbsolu);
  FCodesParChemin[infos.PathAbsolu] = ACode;
  if (!infos.Drive.empty()) FDrives.insert(infos.Drive);
  FRepertoires[ACode] = std::move(infos);
  if (!ASansSauvegarde) Sauvegarder();
}

void TGestionnaireRepertoire::DefinirCheminsAlternatifs(const String& ACode, const std::vector<String>& APaths,
                                                        bool ASansSauvegarde) {
  auto it = FRepertoires.find(ACode);
  if (it == FRepertoires.end() || it->second.Code.empty()) throw Exception(Res(RS_CodeRepertoireInconnu));
  it->second.PathAbsoluAlternatif = APaths;
  if (!ASansSauvegarde) Sauvegarder();
}

void TGestionnaireRepertoire::SupprimerRepertoire(const String& ACode) {
  auto it = FRepertoires.find(ACode);
  if (it != FRepertoires.end()) {
    FCodesParChemin.erase(it->second.PathAbsolu);
    FRepertoires.erase(it);
  }
  Sauvegarder();
}

String TGestionnaireRepertoire::GetChemin(const String& ACode) {
  auto it = FRepertoires.find(ACode);
  return it == FRepertoires.end() ? String() : it->second.PathAbsolu;
}

std::vector<String> TGestionnaireRepertoire::GetCheminsAlternatifs(const String& ACode) {
  auto it = FRepertoires.find(ACode);
  return it == FRepertoires.end() ? std::vector<String>() : it->second.PathAbsoluAlternatif;
}

String TGestionnaireRepertoire::GetCodeCategorie(const String& ACategorie) {
  const String cherchee = AnsiUpperCase(ACategorie);
  for (const auto& [code, infos] : FRepertoires)
    if (AnsiUpperCase(infos.Categorie) == cherchee) return u"|" + code + u"|";
  return String();
}

String TGestionnaireRepertoire::ExtraireCode(const String& ATexte) {
  if (ATexte.size() < 2) return String();
  size_t fin = ATexte.find(u'|', 1);
  if (fin == String::npos) return String();
  return ATexte.substr(1, fin - 1);
}

String TGestionnaireRepertoire::ResoudreChemin(const String& ATexte) {
  const String texteMaj = AnsiUpperCase(ATexte);
  for (const auto& [code, infos] : FRepertoires) {
    String resultat = ATexte;
    // Texts written on either platform keep their own delimiter.
    for (const char16_t* delimiteur : {u"\\", u"/"})
      resultat = StringReplaceTout(resultat, u"|" + code + u"|" + delimiteur, infos.PathAbsolu + delimiteur, true);
    if (AnsiUpperCase(resultat) != texteMaj) return resultat;
  }
  return ATexte;
}

std::vector<const TypeInfosRepertoire*> TGestionnaireRepertoire::ParChemin() const {
  std::vector<const TypeInfosRepertoire*> liste;
  liste.reserve(FCodesParChemin.size());
  for (const auto& [chemin, code] : FCodesParChemin) liste.push_back(&FRepertoires.at(code));
  return liste;
}

String TGestionnaireRepertoire::EncoderChemin(const String& ATexte, bool ARegleRacine) {
  String texte = ATexte;
  const std::vector<const TypeInfosRepertoire*> parChemin = ParChemin();
  for (const String& drive : FDrives) {
    size_t p = texte.find(drive);
    while (p != String::npos) {
      // From the last entry back, so that a longer path wins over the
      // shorter path it extends.
      for (size_t i = parChemin.size(); i-- > 0;) {
        const TypeInfosRepertoire& infos = *parChemin[i];
        if (!infos.Drive.empty() && infos.Drive != drive) continue;
        if (infos.PathAbsolu.empty() || texte.compare(p, infos.PathAbsolu.size(), infos.PathAbsolu) != 0 ||
            texte.size() - p < infos.PathAbsolu.size())
          continue;
        String code = infos.Code;
        if (ARegleRacine && i > 0 &&
            AnsiUpperCase(parChemin[i - 1]->PathAbsolu) == AnsiUpperCase(infos.PathAbsolu))
          code = u"RACINE";
        texte.replace(p, infos.PathAbsolu.size(), u"|" + code + u"|");
        break;
      }
      p = texte.find(drive, p + 1);
    }
  }
  return texte;
}

void TGestionnaireRepertoire::OperationInterdite() { throw Exception(Res(RS_OperationInterdite)); }

void TGestionnaireRepertoire::EcrireRepertoireXml(TCustomFormateur*, const String&) {
  throw Exception(Res(RS_OperationInterdite));
}

String TGestionnaireRepertoire::ExporterCategoriesXml(const std::vector<String>& ACategories,
                                                      int32_t ADerniereCategorie) {
  TMemoryStream flux;
  {
    TFormateurXml formateur(&flux, false);
    formateur.EcrireDebutElement(u"ROOT");
    const int32_t nombre = std::min<int32_t>(ADerniereCategorie + 1, static_cast<int32_t>(ACategories.size()));
    for (int32_t i = 0; i < nombre; ++i) {
      const String categorie = AnsiUpperCase(ACategories[i]);
      std::vector<const TypeInfosRepertoire*> membres;
      for (const auto& [code, infos] : FRepertoires)
        if (AnsiUpperCase(infos.Categorie) == categorie) membres.push_back(&infos);
      if (membres.empty()) continue;
      formateur.EcrireDebutElement(ACategories[i]);
      for (const TypeInfosRepertoire* infos : membres) EcrireRepertoireXml(&formateur, infos->PathAbsolu);
      formateur.EcrireFinElement();
    }
    formateur.EcrireFinElement();
  }
  flux.Seek(0, TSeekOrigin::soBeginning);
  return TDocumentXml::DepuisFlux(flux).EnTexte();
}

void TGestionnaireRepertoire::Recharger() {
  if (!FPersistance) return;
  TNoeudXml element;
  bool depuisSecours = false;
  int32_t version = 0;
  if (!FPersistance->AtteindreNoeud(NomElement, element, depuisSecours, version) || depuisSecours) return;
  for (const TNoeudXml& repertoire : element.Fils()) {
    if (repertoire.Genre() != TypeNoeudXml::nxElement || repertoire.Nom() != u"REPERTOIRE") continue;
    const String code = TexteFils(repertoire, u"CODE");
    DefinirRepertoire(code, TexteFils(repertoire, u"CATEGORIE"), TexteFils(repertoire, u"CHEMIN"), true);
    std::vector<String> alternatifs;
    for (const TNoeudXml& f : repertoire.Fils())
      if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == u"CHEMINALTERNATIF") alternatifs.push_back(f.Texte());
    DefinirCheminsAlternatifs(code, alternatifs, true);
  }
}

void TGestionnaireRepertoire::Sauvegarder() {
  if (!FPersistance) return;
  TNoeudXml element;
  element = FPersistance->AjouterNoeud(NomElement, 1, true);
  const TDocumentXml document = element.Document();
  for (const auto& [code, infos] : FRepertoires) {
    TNoeudXml repertoire = element.AjouterFils(document.CreerElement(u"REPERTOIRE"));
    AjouterElementTexte(document, repertoire, u"CODE", infos.Code);
    AjouterElementTexte(document, repertoire, u"CATEGORIE", infos.Categorie);
    AjouterElementTexte(document, repertoire, u"CHEMIN", infos.PathAbsolu);
    for (const String& alternatif : infos.PathAbsoluAlternatif)
      AjouterElementTexte(document, repertoire, u"CHEMINALTERNATIF", alternatif);
  }
  FPersistance->EcrireFichier();
}

} // namespace Quorlin
