// The pages of an administered entity: a display tied to its entity and to
// the instantiator that builds its page when its tab is shown, the tab
// entities fill their collection with (three state pictures and a
// sub-collection), and the vertical strip of the main window with its tab.
#pragma once

#include "console/core/QLControleCollectionAffichage.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>

namespace Quorlin {

class TComponent;
class TControl;
class TEntiteAdministrable;
class TQLPngImage;

// Builds a new page frame owned by AOwner.
struct IInstanciateurFrameAS : IInterface {
  QL_INTERFACE(IInstanciateurFrameAS, IInterface, "{E5BA6A0D-FAAA-4ACC-86B6-2A635DC0B12F}")
  virtual TControl* CreerFrame(TComponent* AOwner) = 0;
};

// Each page has its own descendant; freed with its last reference.
class TInstanciateurFrameAS : public TImplemente<TObjetInterfacable, IInstanciateurFrameAS> {
  QL_CLASSE(TInstanciateurFrameAS, TObjetInterfacable)
public:
  explicit TInstanciateurFrameAS(TEntiteAdministrable* AEntite) : Entite(AEntite) {}
  TEntiteAdministrable* Entite;
};

// A display of an entity: an interactive activation logs the administrator
// in first.
class TAffichageAS : public TObjetAffichage {
  QL_CLASSE(TAffichageAS, TObjetAffichage)
public:
  TAffichageAS(TCollectionAffichage* ACollection, const String& AIdentifiant, TEntiteAdministrable* AEntite);
  void VerifierAcces(bool AInteractif, bool& AAccepter);

  TRef<IInstanciateurFrameAS> Instanciateur;
  TCrochetsObjet FCrochetsObjet{"TAffichageAS", {QL_CROCHET_OBJET(Instanciateur)}};
  TEntiteAdministrable* Entite;
};

// The tab an entity puts in its collection: its sub-collection always
// exists, its pictures are the three states of one resource.
class TOngletAS : public TAffichageAS {
  QL_CLASSE(TOngletAS, TAffichageAS)
public:
  TOngletAS(TCollectionAffichage* ACollection, const String& AIdentifiant, TEntiteAdministrable* AEntite);
  ~TOngletAS() override;
  // Empty: no picture.  A resource that does not exist raises.
  void SetImage(const String& ANom);

  TQLPngImage* ImageNormale() const { return FImageNormale.get(); }
  TQLPngImage* ImageInactive() const { return FImageInactive.get(); }
  TQLPngImage* ImageActive() const { return FImageActive.get(); }

private:
  std::unique_ptr<TQLPngImage> FImageNormale;
  std::unique_ptr<TQLPngImage> FImageInactive;
  std::unique_ptr<TQLPngImage> FImageActive;
};

class TQLControleCollectionAffichageAS : public TQLControleCollectionAffichage {
  QL_CLASSE(TQLControleCollectionAffichageAS, TQLControleCollectionAffichage)
public:
  explicit TQLControleCollectionAffichageAS(TComponent* AOwner);
  // Tells which page to show: the current sub-display of a tab that has
  // visible ones, else the tab's own.
  void PageActivee(TGraphicTab* AOnglet, bool AInitiale) override;

  std::function<void(TObjet* ASender, TAffichageAS* AAffichage)> OnChangementAffichage;
};

class TGraphicOngletAS : public TGraphicTab {
  QL_CLASSE(TGraphicOngletAS, TGraphicTab)
public:
  using TGraphicTab::TGraphicTab;

  TSize TailleImage() const;
  TRect ZoneTexteAS(const String& ATexte);
  void DessinerImage();

  void DessinerTexte() override;
  // Clicking the active tab builds its page again.
  bool Reactivable() override { return true; }
  void DessinerSeparateur() override {}
  void DessinerFondActif() override;
  void DessinerFondSurvol() override;
  void DessinerFond() override;
  void PreparerPolice() override;
  int32_t LongueurIdeale(int32_t AMode) override;

private:
  void DessinerFondArrondi(TColor ACouleur);
};

} // namespace Quorlin
