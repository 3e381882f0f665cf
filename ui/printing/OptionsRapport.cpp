/*
 * Holds the defaults of a whole report, keeps its zooms in range and exchanges the stored part of
 * its options with the property tree. EcrireProps creates each parent node before the keys below
 * it, and LireProps reads the same keys back, so both must change together. The footer's lines
 * travel as one string, joined on writing and split on reading. Fields without a key here, such as
 * the job's name or the header sizes, keep their present values when a tree is read.
 */
#include "ui/printing/OptionsRapport.h"

#include "ui/printing/ProprietesOptions.h"

#include "foundation/SauvegardeurProprietes.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Clamped as a 32-bit integer, then narrowed to one byte: 300 gives 240, where narrowing first
// would give 44.
TypeZoom ZoomBorne(int32_t A) { return static_cast<TypeZoom>(std::clamp<int32_t>(A, KZoomMin, KZoomMax)); }

// Lines each ended by a line break, so that empty lines come back.
String JoindreLignes(const std::vector<String>& ALignes) {
  String r;
  for (const String& l : ALignes) r += l + u"\r\n";
  return r;
}

// CR LF, LF or CR end a line; a last line without its break counts.
std::vector<String> SeparerLignes(const String& ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] != u'\r' && ATexte[i] != u'\n') continue;
    lignes.push_back(ATexte.substr(debut, i - debut));
    // A CR LF pair is one break; without this skip its LF would add an empty line.
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  // After a final break debut equals the size, so nothing is added: "a", CR LF, CR LF gives "a"
  // and one empty line, just what JoindreLignes had joined.
  if (debut < ATexte.size()) lignes.push_back(ATexte.substr(debut));
  return lignes;
}

} // namespace

TOptionsRapport::TOptionsRapport() {
  // Indices 0 to 3 are left, top, right and bottom, as the table in LireProps pairs them.
  for (int32_t i = 0; i < 4; ++i) MargesPage.SetValeur(i, 1.0);
  TaillesEnteteEtPied.SetHaut(0.5);
  TaillesEnteteEtPied.SetBas(0.5);
  MargePiedPage.SetVertical(0.3);
  GouttieresMassicotage.SetHorizontal(1.0);
  GouttieresMassicotage.SetVertical(1.0);
}

TypeZoom TOptionsRapport::GetZoomApercu(TPrinterOrientation AOrientation) const {
  // Slot 1 is landscape; any other orientation falls in slot 0.
  return FZoomApercu[AOrientation == poLandscape ? 1 : 0];
}

void TOptionsRapport::SetZoomApercu(TPrinterOrientation AOrientation, int32_t AZoomApercu) {
  FZoomApercu[AOrientation == poLandscape ? 1 : 0] = ZoomBorne(AZoomApercu);
}

bool TOptionsRapport::EnTetePagePresente() const {
  // The base name and the left header text count only when ticked and not blank. AvecPhoto has no
  // part in the answer.
  return AvecDate || AvecPage || (AvecBase && !Trim(NomBase).empty()) || (AvecNomEtab && !Trim(EnteteGauche).empty());
}

void TOptionsRapport::LireProps(TProprietes& AProprietes) {
  LireEnumerationOptions(AProprietes, u"Orientation", Orientation, 2);
  AProprietes.Lier(u"Page.AvecPied", AvecPied, TypeSensLiaison::sLire);
  // An absent key keeps the present lines, while a stored empty string clears them.
  if (AProprietes.ProprieteExiste(u"Page.Pied")) Pied = SeparerLignes(AProprietes.GetAvecException(u"Page.Pied").EnString());
  AProprietes.Lier(u"Page.Entete.NomBase", AvecBase, TypeSensLiaison::sLire);
  AProprietes.Lier(u"Page.Entete.Photo", AvecPhoto, TypeSensLiaison::sLire);
  AProprietes.Lier(u"Page.Entete.NomEtablissement", AvecNomEtab, TypeSensLiaison::sLire);
  AProprietes.Lier(u"Page.Entete.NumPage", AvecPage, TypeSensLiaison::sLire);
  AProprietes.Lier(u"Page.Entete.Date", AvecDate, TypeSensLiaison::sLire);
  const std::pair<const char16_t*, int32_t> marges[] = {
      {u"Page.Marges.Haut", 1}, {u"Page.Marges.Bas", 3}, {u"Page.Marges.Gauche", 0}, {u"Page.Marges.Droite", 2}};
  for (const auto& [cle, indice] : marges) {
    // Lier needs a variable to fill, so the margin goes through v, which starts at the current
    // value and is then put back.
    double v = MargesPage.Valeur(indice);
    AProprietes.Lier(cle, v, TypeSensLiaison::sLire);
    MargesPage.SetValeur(indice, v);
  }
  PolicePied.LireNoeud(AProprietes, u"PolicePied");
  const std::pair<const char16_t*, TPrinterOrientation> zooms[] = {{u"ZoomApercu.Portrait", poPortrait},
                                                                    {u"ZoomApercu.Paysage", poLandscape}};
  // Stored zooms pass through the setter, so a stored 500 becomes 240.
  for (const auto& [cle, orientation] : zooms)
    if (AProprietes.ProprieteExiste(cle)) SetZoomApercu(orientation, AProprietes.GetAvecException(cle).EnInteger());
}

void TOptionsRapport::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"Orientation", TypeValeurProp(int32_t(Orientation)));
  AjouterNoeudOptions(AProprietes, u"Page");
  AProprietes.Ajouter(u"Page.AvecPied", TypeValeurProp(AvecPied));
  AProprietes.Ajouter(u"Page.Pied", TypeValeurProp(JoindreLignes(Pied)));
  AjouterNoeudOptions(AProprietes, u"Page.Entete");
  AProprietes.Ajouter(u"Page.Entete.NomBase", TypeValeurProp(AvecBase));
  AProprietes.Ajouter(u"Page.Entete.Photo", TypeValeurProp(AvecPhoto));
  AProprietes.Ajouter(u"Page.Entete.NomEtablissement", TypeValeurProp(AvecNomEtab));
  AProprietes.Ajouter(u"Page.Entete.NumPage", TypeValeurProp(AvecPage));
  AProprietes.Ajouter(u"Page.Entete.Date", TypeValeurProp(AvecDate));
  AjouterNoeudOptions(AProprietes, u"Page.Marges");
  AProprietes.Ajouter(u"Page.Marges.Haut", TypeValeurProp(MargesPage.Haut()));
  AProprietes.Ajouter(u"Page.Marges.Bas", TypeValeurProp(MargesPage.Bas()));
  AProprietes.Ajouter(u"Page.Marges.Gauche", TypeValeurProp(MargesPage.Gauche()));
  AProprietes.Ajouter(u"Page.Marges.Droite", TypeValeurProp(MargesPage.Droite()));
  PolicePied.EcrireNoeud(AProprietes, u"PolicePied");
  AjouterNoeudOptions(AProprietes, u"ZoomApercu");
  // Widened from one byte to a 32-bit integer, the form LireProps asks for with EnInteger.
  AProprietes.Ajouter(u"ZoomApercu.Portrait", TypeValeurProp(int32_t(GetZoomApercu(poPortrait))));
  AProprietes.Ajouter(u"ZoomApercu.Paysage", TypeValeurProp(int32_t(GetZoomApercu(poLandscape))));
}

} // namespace Quorlin
