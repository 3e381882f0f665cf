/*
 * Sets the default layout of one printable and moves part of its options to and from the property
 * tree. LireProps and EcrireProps name the same keys, so a key changed in one must change in the
 * other. The title's text, the margins and the gutters are not stored and keep whatever the
 * constructor or the caller gave them.
 */
#include "ui/printing/OptionsImprimable.h"

#include "ui/printing/ProprietesOptions.h"

#include "foundation/SauvegardeurProprietes.h"

namespace Quorlin {

TOptionsImprimable::TOptionsImprimable() {
  RenduTitre.Alignement = taCenter;
  RenduTitre.StylePolice = {fsBold};
  RenduTitre.Police.TailleSouhaitee = 12;
  RenduTitre.Police.TailleMin = 5;
  RenduTitre.MargeTitre.SetVertical(0.1);
  RenduTitre.MargeSousTitre.SetVertical(0.1);
  GouttieresBlocs.SetHorizontal(1.0);
  GouttieresBlocs.SetVertical(1.0);
  MargesTexte.SetGauche(0.04);
  MargesTexte.SetHaut(0.05);
  MargesTexte.SetDroite(0.04);
  MargesTexte.SetBas(0.05);
  MargeCommentaire.SetVertical(0.05);
}

void TOptionsImprimable::LireProps(TProprietes& AProprietes) {
  // The 4 is the number of footnote modes: a stored byte of 4 or more leaves GestionRenvois as it
  // was.
  LireEnumerationOptions(AProprietes, u"GestionRenvois", GestionRenvois, 4);
  Police.LireNoeud(AProprietes, u"Police");
  AProprietes.Lier(u"EstRenvoisParBloc", EstRenvoisParBloc, TypeSensLiaison::sLire);
  RenduTitre.Police.LireNoeud(AProprietes, u"RenduTitre.Police");
  PoliceCommentaire.LireNoeud(AProprietes, u"PoliceCommentaire");
  AProprietes.Lier(u"Entete.IdentModeleEnteteEtablissement", IdentModeleEnteteEtab, TypeSensLiaison::sLire);
  // Stored otherwise than as a cardinal by older versions: skipped.
  TypeValeurProp v;
  if (AProprietes.TrouverValeur(u"Pied.IdentModelePied", v) && v.TypeProp == TypeTypeProp::tvCardinal)
    IdentModelePied = v.VCardinal;
}

void TOptionsImprimable::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"GestionRenvois", TypeValeurProp(int32_t(GestionRenvois)));
  Police.EcrireNoeud(AProprietes, u"Police");
  AProprietes.Ajouter(u"EstRenvoisParBloc", TypeValeurProp(EstRenvoisParBloc));
  // The parent node goes in first, because the title font's node is added beneath it on the next
  // line.
  AjouterNoeudOptions(AProprietes, u"RenduTitre");
  RenduTitre.Police.EcrireNoeud(AProprietes, u"RenduTitre.Police");
  PoliceCommentaire.EcrireNoeud(AProprietes, u"PoliceCommentaire");
  AProprietes.Ajouter(u"Entete.IdentModeleEnteteEtablissement", TypeValeurProp(IdentModeleEnteteEtab));
  AProprietes.Ajouter(u"Pied.IdentModelePied", TypeValeurProp(IdentModelePied));
}

} // namespace Quorlin
