// The details of the element selected on the ruvuvere-servers page: a
// data server or one of its secondary servers.  Tab "Paramètres de
// publication" holds the publication frame of the element's kind; tab
// "Affectation des utilisateurs", data servers only, the list of the users
// assigned to it.  A frame is redrawn only when the element or its state
// changed, so that the page may ask it as often as it likes.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"
#include "userbase/Types_BaseUtilisateurs.h"
#include "ui/base/CrochetsObjets.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

struct IAccesseurBaseUTI;
class TContenuSelec;
class TFrameParametresPublicationServeurDonnees;
class TFrameParametresPublicationServeurSecondaire;
class TListeSelec;
class TQLPageControl;
class TQLSkinPanel;
class TTabSheet;

QL_RESSOURCE(FrameParametresServeurDonnees, RS_PSD_ParametresPublication, u"Paramètres de publication")
QL_RESSOURCE(FrameParametresServeurDonnees, RS_PSD_AffectationUtilisateurs, u"Affectation des utilisateurs")

class TFrameParametresServeurDonnees : public TQLSkinFrame {
  QL_CLASSE(TFrameParametresServeurDonnees, TQLSkinFrame)
public:
  // ABase: the console's copy of the controller's user base.
  TFrameParametresServeurDonnees(TComponent* AOwner, IAccesseurBaseUTI* ABase);
  ~TFrameParametresServeurDonnees() override;

  // The details area resized: the element shown is redrawn at once.
  void Redimensionner(int32_t ALargeur, int32_t AHauteur);
  // The data server when ANumeroServeurSecondaire is 0, else the secondary
  // server.  Raises when the server is gone (nothing redrawn).
  void Afficher(uint32_t ANumeroServeurDonnees, uint32_t ANumeroServeurSecondaire);

  // The users' content of a data server, given its number; attached to the
  // users list when a data server is shown.  Empty: the list stays empty.
  std::function<TContenuSelec*(uint32_t ANumeroServeurDonnees)> ContenuUtilisateurs;
  TCrochetsObjet FCrochetsObjet{"TFrameParametresServeurDonnees", {QL_CROCHET_OBJET(ContenuUtilisateurs)}};

  uint32_t NumeroServeurDonneesAffiche() const { return FNumeroServeurDonnees; }
  uint32_t NumeroServeurSecondaireAffiche() const { return FNumeroServeurSecondaire; }
  // How many times a publication frame was redrawn.
  int32_t NombreAffichages() const { return FNombreAffichages; }

  TQLPageControl* OngletsParametres = nullptr;
  TTabSheet* TabSheetPublication = nullptr;
  TQLSkinPanel* PanelParametresPublication = nullptr;
  TTabSheet* TabSheetUtilisateurs = nullptr;
  TQLSkinPanel* PanelUtilisateurs = nullptr;
  TFrameParametresPublicationServeurDonnees* FrameServeurDonnees = nullptr;
  TFrameParametresPublicationServeurSecondaire* FrameServeurSecondaire = nullptr;
  TListeSelec* ListeUtilisateurs = nullptr;

private:
  TRef<IAccesseurBaseUTI> FBase;
  uint32_t FNumeroServeurSecondaire = 0;
  uint32_t FNumeroServeurDonnees = 0;
  TypeEtatServeur FEtat = TypeEtatServeur::ES_Arrete;
  int32_t FNombreAffichages = 0;
};

} // namespace Quorlin
