// The legal notices: the outside components the console and the controller
// use, each with a link to its site and one to its licence, filtered by a
// product mask (the About box passes all bits).
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/base/CrochetsObjets.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TQLButton;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(Fiche_MentionsLegales, RS_MentionsLegales, u"Mentions légales")
QL_RESSOURCE(Fiche_MentionsLegales, Fiche_MentionsLegales_RS_Fermer, u"Fermer")
QL_RESSOURCE(Fiche_MentionsLegales, RS_ComposantSuivant_S, u"Dans %s, QUORLIN utilise le composant suivant :")
QL_RESSOURCE(Fiche_MentionsLegales, RS_ComposantsSuivants_S, u"Dans %s, QUORLIN utilise les composants suivants :")

// One row of the credits table.
struct TypeLigneCredits {
  String Composant;
  String AdresseComposant;  // may be empty
  String Licence;           // "(...)", may be empty
  String AdresseLicence;    // may be empty
  uint8_t Masque = 0;       // bits 0 to 2: the products that use it
};
// The components this build links, loads or embeds.
const std::vector<TypeLigneCredits>& LignesCredits();

struct TypeCredit {
  TQLLabel* FLabel = nullptr;  // the form's
  String StrLabel;
  String StrLabelLien;
  TQLLabel* FLabelInfo = nullptr;  // the form's
  String StrInfo;
  String StrInfoLien;
};

class TFicheMentionsLegales : public TQLSkinForm {
  QL_CLASSE(TFicheMentionsLegales, TQLSkinForm)
public:
  explicit TFicheMentionsLegales(TComponent* AOwner);

  // Made, filled, shown modally and freed.
  static void Afficher(uint8_t AMasque, const String& AProduit);
  // The rows whose mask shares a bit with AMasque.
  void Remplir(uint8_t AMasque, const String& AProduit, const std::vector<TypeLigneCredits>& ALignes = LignesCredits());
  // The layout the showing makes.
  void Disposer();
  // What a click on the name or the licence of a credit opens: the shell's
  // opening of the address unless replaced.
  std::function<void(const String& AAdresse)> Ouvrir;
  TCrochetsObjet FCrochetsObjet{"TFicheMentionsLegales", {QL_CROCHET_OBJET(Ouvrir)}};

  const std::vector<TypeCredit>& Credits() const { return FCredits; }
  TQLLabel* LabelExplication() const { return FLabelExplication; }
  TQLButton* BtnFermer() const { return FBtnFermer; }

protected:
  void DoShow() override;

private:
  TQLLabel* CopierModele(TQLLabel* AModele, const String& AAdresse, int32_t AIndice, bool ALicence);
  void Placer(TQLLabel* ALabel, int32_t X, int32_t Y, const String& ATexte, TSize& ATaille);
  void Cliquer(const String& AAdresse);

  TQLLabel* FLabelExplication = nullptr;
  TQLLabel* FLabelModele = nullptr;
  TQLLabel* FLabelInfoModele = nullptr;
  TQLSkinPanel* FPanelFermer = nullptr;
  TQLButton* FBtnFermer = nullptr;
  std::vector<TypeCredit> FCredits;
  TSize FTaille{0, 0};
  String FProduit;
  bool FRempli = false;
};

} // namespace Quorlin
