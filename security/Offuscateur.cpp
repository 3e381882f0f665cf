#include "security/Offuscateur.h"

namespace Quorlin {

TOffuscateur::TOffuscateur(IGestionnaireRepertoire* AGestionnaireRepertoire)
    : FGestionnaireRepertoire(AGestionnaireRepertoire) {}

void TOffuscateur::OffusquerTexte(String& ATexte) { ATexte = FGestionnaireRepertoire->EncoderChemin(ATexte, true); }

void TOffuscateur::OffusquerXml(const TNoeudXml& ANoeud) {
  for (TNoeudXml& texte : ANoeud.SelectionnerNoeuds(u"*//text()")) {
    String valeur = texte.Valeur();
    OffusquerTexte(valeur);
    texte.SetValeur(valeur);
  }
}

} // namespace Quorlin
