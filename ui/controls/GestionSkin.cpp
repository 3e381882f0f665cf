/*
 * Keeps the numbered skins and the colour sets they can be given. The constructor builds two
 * sorted catalogues, registers skins 0 and 1, assigns each a set and subscribes to the window
 * colour-set event; the destructor ends that subscription. Afterwards the setters store a value in
 * the manager and pass it on to the skins concerned. Both catalogues are read through the same
 * helpers, by index or by name.
 */
#include "ui/controls/GestionSkin.h"

#include "foundation/GestionIcu.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLJeuxCouleursContrastes.h"
#include "ui/base/QLSkinnable.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The sets a skin may take: the standard table without its grey, neutral and
// house sets.
std::vector<TJeuxCouleurs> JeuxStandards() {
  std::vector<TJeuxCouleurs> jeux;
  for (const TJeuxCouleurs& j : ListeJeuxCouleurs())
    if (j.Nom != u"GRIS" && j.Nom != u"NEUTRE" && j.Nom != Res(QLJeuxCouleurs_RS_Orvik)) jeux.push_back(j);
  return jeux;
}

void TrierParNom(std::vector<TJeuxCouleurs>& AJeux) {
  const TComparerJeuxCouleurs comparateur;
  // std::sort needs a strict order, so two equal names must give false both ways; "< 0" does that
  // where "<= 0" would not.
  std::sort(AJeux.begin(), AJeux.end(),
            [&](const TJeuxCouleurs& A, const TJeuxCouleurs& B) { return comparateur.Compare(A, B) < 0; });
}

// The run time's list index check.
void VerifierIndice(int32_t AIndice, size_t ACompte) {
  if (AIndice < 0 || size_t(AIndice) >= ACompte)
    throw EArgumentOutOfRangeException(u"Argument hors limites");
}

// Too high an index gives an empty name, but a negative one passes the first test and raises in
// VerifierIndice: with five sets, 5 returns an empty string and -1 throws.
String NomDe(const std::vector<TJeuxCouleurs>& AJeux, int32_t AIndice) {
  if (AIndice >= int32_t(AJeux.size())) return String();
  VerifierIndice(AIndice, AJeux.size());
  return AJeux[size_t(AIndice)].Nom;
}

// Same bounds as NomDe, with ADefaut returned for an index past the end.
TJeuxCouleurs JeuDe(const std::vector<TJeuxCouleurs>& AJeux, int32_t AIndice, const TJeuxCouleurs& ADefaut) {
  if (AIndice >= int32_t(AJeux.size())) return ADefaut;
  VerifierIndice(AIndice, AJeux.size());
  return AJeux[size_t(AIndice)];
}

// Case is ignored by comparing upper-case forms. On failure AJeu is reset, so the caller does not
// keep a previous value by mistake.
bool ChercherDans(const std::vector<TJeuxCouleurs>& AJeux, const String& ANom, TJeuxCouleurs& AJeu) {
  const String cherche = AnsiUpperCase(ANom);
  for (const TJeuxCouleurs& j : AJeux)
    if (AnsiUpperCase(j.Nom) == cherche) {
      AJeu = j;
      return true;
    }
  AJeu = TJeuxCouleurs();
  return false;
}

} // namespace

int32_t TComparerJeuxCouleurs::Compare(const TJeuxCouleurs& ALeft, const TJeuxCouleurs& ARight) const {
  return ComparerChainesUtilisateur(ALeft.Nom, ARight.Nom, 0);
}

TGestionSkin::TGestionSkin(TGestionnaireInvocateursMultiples* AGestionnaire)
    : FJeuCouleursProgression(JeuCouleursNeutre()), FGestionnaireInvocateurs(AGestionnaire) {
  // No style is loaded: light and dark are the role colours our controls
  // paint with, chosen by the dark-mode option.
  FJeuxCouleurs = JeuxStandards();
  TrierParNom(FJeuxCouleurs);
  const std::vector<TJeuxCouleurs>& contrastes = ListeJeuxCouleursContrastes();
  // This set is left out of the sort and inserted at the front afterwards, so it has index 0
  // whatever its name, and the others follow in order.
  const String varnelle = Res(QLJeuxCouleursContrastes_RS_ThemeVarnelle);
  for (const TJeuxCouleurs& j : contrastes)
    if (j.Nom != varnelle) FJeuxCouleursContrastes.push_back(j);
  TrierParNom(FJeuxCouleursContrastes);
  for (const TJeuxCouleurs& j : contrastes)
    if (j.Nom == varnelle) FJeuxCouleursContrastes.insert(FJeuxCouleursContrastes.begin(), j);
  // Both skins must be registered before the assignments below, since GetSkinData raises for an
  // unknown number.
  EnregistrerSkinData(0, new TQLSkinData(nullptr));
  EnregistrerSkinData(1, new TQLSkinData(nullptr));
  TJeuxCouleurs citrouille;
  // Needs FJeuxCouleurs already filled. The result is not tested: if the name were absent, skin 0
  // would get a default-constructed set.
  ChercherJeuCouleurs(Res(QLJeuxCouleurs_RS_Citrouille), citrouille);
  SetJeuCouleursAffecte(0, citrouille);
  SetJeuCouleursAffecte(1, JeuCouleursNeutre());
  if (FGestionnaireInvocateurs)
    FGestionnaireInvocateurs->GetInvocateur<TJeuCouleursFenetreChangeEvent>()->Abonner(
        TJeuCouleursFenetreChangeEvent::De<&TGestionSkin::SurChangementJeuCouleursFenetre>(this), false);
}

// Must name the same method and object as the subscription; otherwise the event could still call a
// destroyed manager.
TGestionSkin::~TGestionSkin() {
  if (FGestionnaireInvocateurs)
    FGestionnaireInvocateurs->GetInvocateur<TJeuCouleursFenetreChangeEvent>()->Desabonner(
        TJeuCouleursFenetreChangeEvent::De<&TGestionSkin::SurChangementJeuCouleursFenetre>(this));
}

// Takes ownership at once, so the skin is freed even when a negative number raises. Registering a
// number again destroys the skin it held. The vector grows as needed: number 4 in a vector of two
// makes it five long, with 2 and 3 null.
void TGestionSkin::EnregistrerSkinData(int32_t ANumero, TQLSkinData* ASkinData) {
  std::unique_ptr<TQLSkinData> skin(ASkinData);
  if (ANumero < 0) throw EArgumentOutOfRangeException(u"Argument hors limites");
  if (FSkinDatas.size() <= size_t(ANumero)) FSkinDatas.resize(size_t(ANumero) + 1);
  FSkinDatas[size_t(ANumero)] = std::move(skin);
}

TQLSkinData* TGestionSkin::GetSkinData(int32_t ANumero) {
  VerifierIndice(ANumero, FSkinDatas.size());
  return FSkinDatas[size_t(ANumero)].get();
}

// A component without ISkinnable raises before the skin number is looked at.
void TGestionSkin::AppliquerSkin(TComponent* AComposant, int32_t ANumero) {
  TRef<ISkinnable> skinnable = Supports<ISkinnable>(AComposant);
  if (!skinnable) throw EIntfCastError(u"Interface non supportée");
  skinnable->SetQLSkinData(GetSkinData(ANumero));
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursSkin(int32_t ANumero) { return GetSkinData(ANumero)->JeuCouleurs; }

// Returns the set recorded for the number, which can differ from the skin's current one after a
// window colour-set event.
TJeuxCouleurs TGestionSkin::GetJeuCouleursAffecte(int32_t ANumero) {
  auto it = FJeuxCouleursAffectes.find(ANumero);
  if (it == FJeuxCouleursAffectes.end()) throw EListError(u"Élément introuvable");
  return it->second;
}

void TGestionSkin::SetJeuCouleursAffecte(int32_t ANumero, const TJeuxCouleurs& AJeu) {
  // A number without a skin is refused before anything is recorded for it.
  TQLSkinData* skin = GetSkinData(ANumero);
  FJeuxCouleursAffectes[ANumero] = AJeu;
  skin->SetJeuCouleurs(AJeu);
}

int32_t TGestionSkin::NbJeuxCouleurs() { return int32_t(FJeuxCouleurs.size()); }
String TGestionSkin::NomJeuCouleurs(int32_t AIndice) { return NomDe(FJeuxCouleurs, AIndice); }
bool TGestionSkin::ChercherJeuCouleurs(const String& ANom, TJeuxCouleurs& AJeu) {
  return ChercherDans(FJeuxCouleurs, ANom, AJeu);
}
TJeuxCouleurs TGestionSkin::JeuCouleurs(int32_t AIndice) {
  return JeuDe(FJeuxCouleurs, AIndice, JeuCouleursNeutre());
}

int32_t TGestionSkin::NbJeuxCouleursContrastes() { return int32_t(FJeuxCouleursContrastes.size()); }
String TGestionSkin::NomJeuCouleursContrastes(int32_t AIndice) { return NomDe(FJeuxCouleursContrastes, AIndice); }
bool TGestionSkin::ChercherJeuCouleursContrastes(const String& ANom, TJeuxCouleurs& AJeu) {
  return ChercherDans(FJeuxCouleursContrastes, ANom, AJeu);
}
// The fallback comes from the unsorted table, so sorting the catalogue does not move it. It is
// evaluated on every call, even for a valid index, so that table needs at least three entries.
TJeuxCouleurs TGestionSkin::JeuCouleursContrastes(int32_t AIndice) {
  // The contrasted "Bleu" (third of the table).
  return JeuDe(FJeuxCouleursContrastes, AIndice, ListeJeuxCouleursContrastes()[2]);
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursProgression() { return FJeuCouleursProgression; }

void TGestionSkin::SetJeuCouleursProgression(const TJeuxCouleurs& AJeu) {
  FJeuCouleursProgression = AJeu;
  // Reaches the skins registered at this moment; null gaps are skipped.
  for (const auto& skin : FSkinDatas)
    if (skin) skin->JeuxCouleursAnnexes[1] = AJeu;
}

TProgressionAnimation TGestionSkin::GetTypeAnimation() { return FTypeAnimation; }

void TGestionSkin::SetTypeAnimation(TProgressionAnimation AType) {
  FTypeAnimation = AType;
  for (const auto& skin : FSkinDatas)
    if (skin) skin->AnimationAttente = AType;
}

// Changes skin 1 only and leaves FJeuxCouleursAffectes as it was, so the assigned set can still be
// read back.
void TGestionSkin::SurChangementJeuCouleursFenetre(const TJeuxCouleurs& AJeuxCouleurs) {
  if (FSkinDatas.size() > 1 && FSkinDatas[1]) FSkinDatas[1]->SetJeuCouleurs(AJeuxCouleurs);
}

} // namespace Quorlin
