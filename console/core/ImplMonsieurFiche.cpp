#include "console/core/ImplMonsieurFiche.h"

#include "console/core/QLTraductionEditeur.h"
#include "application/MessageSimple.h"
#include "foundation/FichierTexte.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "ui/base/UtilitairesFenetres.h"

namespace Quorlin {

int32_t TMonsieurFiche::AfficherFiche(const String& ANomRessource) {
  if (ANomRessource.empty()) return 0;
  // Asked all the same for a sheet the program does not hold (a help
  // button is greyed then), it says so.
  if (!FicheInstallee(ANomRessource)) {
    AfficherMessageInformation(Res(RS_AucuneAideInstallee));
    return 0;
  }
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

bool TMonsieurFiche::FicheInstallee(const String& ANomRessource) {
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  return !ANomRessource.empty() && ChercherRessource(ANomRessource, KTypeRessourceFiche, donnees, taille);
}

String TMonsieurFiche::TitreFiche(const String& ANomRessource) {
  // A sheet the program does not hold has no title, as it has no window:
  // the screen naming it is built all the same.
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANomRessource, KTypeRessourceFiche, donnees, taille)) return String();
  TRessourceTexte ressource(ANomRessource, KTypeRessourceFiche);
  String texte;
  ressource.LireContenu(texte, TEncoding::UTF8());
  return texte.empty() ? String() : LireFicheHtml(texte).Titre;
}

} // namespace Quorlin
