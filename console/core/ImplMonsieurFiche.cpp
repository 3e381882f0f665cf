#include "console/core/ImplMonsieurFiche.h"

#include "console/core/QLTraductionEditeur.h"
#include "foundation/FichierTexte.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/Encodage.h"
#include "ui/base/UtilitairesFenetres.h"

namespace Quorlin {

int32_t TMonsieurFiche::AfficherFiche(const String& ANomRessource) {
  if (ANomRessource.empty()) return 0;
  TComponent* proprietaire = GetFicheParentePourDialogue(nullptr);
  if (!proprietaire) proprietaire = Application;
  TQLTraductionEditeur* editeur = Nouveau<TQLTraductionEditeur>(proprietaire);
  TPointeurFaible<TQLTraductionEditeur> temoin(editeur);
  int32_t reponse = 0;
  try {
    editeur->Charger(ANomRessource);
    if (TQLCustomBoiteDeDialogue* dialogue = editeur->Dialogue()) {
      dialogue->Executer(true);
      reponse = TQLCustomBoiteDeDialogue::ModalResultDeBouton(dialogue->BoutonClique());
    }
  } catch (...) {
    // A sheet that cannot be shown is no error of the caller's.
    reponse = 0;
  }
  if (TQLTraductionEditeur* e = temoin.Get()) e->Free();
  return reponse;
}

String TMonsieurFiche::TitreFiche(const String& ANomRessource) {
  TRessourceTexte ressource(ANomRessource, KTypeRessourceFiche);
  String texte;
  ressource.LireContenu(texte, TEncoding::UTF8());
  return texte.empty() ? String() : LireFicheHtml(texte).Titre;
}

} // namespace Quorlin
