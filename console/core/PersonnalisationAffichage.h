// The look of a console: its pictures, colours, texts and minimum size,
// filled by each kind of console and shown by its main window.
#pragma once

#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/TypeJeuCouleur.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(ApplicationAdminServeur, RS_ConfirmationSuppressionServeurSansSWin,
             u"Confirmez-vous la suppression de ce serveur ?")
QL_RESSOURCE(ApplicationAdminServeur, RS_ConfirmationSuppressionServeurAvecSWin,
             u"Confirmez-vous la suppression de ce serveur ainsi que le service windows associé ?")

// Everything starts empty; the main window takes it as it is.
struct TypePersonnalisationAffichage {
  String NomImageProduit;
  String NomImageVerrouillage;
  String LogoEnteteFicheAssistance;
  bool StrechImageVerrouillage = false;
  String NomImageBoutonDemarrer;
  String IdentifiantMFicheDemarrer;
  TJeuxCouleurs JeuxCouleursAffichage;
  TColor CouleurFond = clNone;
  String TitreMenuAjoutServeur;
  String MessageConfirmationAjoutServeur;
  String MessageConfirmationSuppressionServeurSansSWin;
  String MessageConfirmationSuppressionServeurAvecSWin;
  TypeAffichagesConfigAdminWindows OptionsAdminConfigSuppl;
  int32_t MinHeight = 0;
  int32_t MinWidth = 0;
  bool OcculterModificationLibelles = false;
  // Empty, the two removal questions given their usual texts.
  void Init();
};

} // namespace Quorlin
