/*
 * Stores a print font as three keys and converts its sizes to pixels. The node methods wrap
 * LireProps and EcrireProps so that an owner can keep several fonts in one tree, each under its
 * own path.
 */
#include "ui/printing/PoliceImpression.h"

#include "ui/printing/ProprietesOptions.h"

#include "foundation/SauvegardeurProprietes.h"

namespace Quorlin {

void TPoliceImpression::LireProps(TProprietes& AProprietes) {
  AProprietes.Lier(u"TailleSouhaitee", TailleSouhaitee, TypeSensLiaison::sLire);
  AProprietes.Lier(u"TailleMin", TailleMin, TypeSensLiaison::sLire);
  AProprietes.Lier(u"Nom", Nom, TypeSensLiaison::sLire);
}

void TPoliceImpression::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"TailleSouhaitee", TypeValeurProp(TailleSouhaitee));
  AProprietes.Ajouter(u"TailleMin", TypeValeurProp(TailleMin));
  AProprietes.Ajouter(u"Nom", TypeValeurProp(Nom));
}

void TPoliceImpression::LireNoeud(TProprietes& AProprietes, StringView AChemin) {
  // Without a node at that path the font keeps its current values, which serve as defaults.
  if (TProprietes* noeud = NoeudOptions(AProprietes, AChemin)) LireProps(*noeud);
}

void TPoliceImpression::EcrireNoeud(TProprietes& AProprietes, StringView AChemin) const {
  EcrireProps(AjouterNoeudOptions(AProprietes, AChemin));
}

int32_t TPoliceImpression::TailleSouhaiteeEnPixels(int32_t ADelta) const {
  // ADelta is added before the conversion, in the font's own unit: a size of 8 with a delta of 2
  // converts 10.
  return ConvertisseurCourantOuDefaut().PicasEnPixelsY(TailleSouhaitee + ADelta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const {
  return ConvertisseurCourantOuDefaut().PicasEnPixelsY(TailleMin);
}

void TPoliceImpression::Assign(const TPoliceImpression& ASource) {
  TailleSouhaitee = ASource.TailleSouhaitee;
  TailleMin = ASource.TailleMin;
  Nom = ASource.Nom;
}

} // namespace Quorlin
