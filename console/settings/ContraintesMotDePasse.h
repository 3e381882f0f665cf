// The rules a new password must meet, shown as a list that marks each rule
// met (green) or not (red) wherever a password is typed, and the small
// window in which one password is typed under that list.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/html/QLHTMLViewer.h"

#include <map>
#include <span>
#include <vector>

namespace Quorlin {

struct IInformationApplication;
class TLabelLienPolitiqueMdP;
class TQLButton;
class TQLEdit;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Titre, u"Le mot de passe doit :")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Taille_D, u"contenir au moins %d caractères")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Chiffre, u"contenir au moins un caractère numérique")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Lettre, u"contenir au moins une lettre")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Special,
             u"contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_MajMin, u"mélanger des minuscules et des majuscules")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Login, u"être différent du nom et de l'identifiant")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_NouveauMDP, u"être différent du mot de passe actuel")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_ModificationImpossible, u"Modification impossible")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_MotDePasse, u"Mot de passe")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_MotDePasseDe_S, u"Mot de passe de %s")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_SaisiesDifferentes, u"Les deux saisies diffèrent.")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_SaisissezMotDePasse, u"Saisissez le mot de passe")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_ConfirmezMotDePasse, u"Confirmez le mot de passe")
// The link of a window where an administrator gives someone else's password.
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_LienMotDePasseSur,
             u"Comment choisir un mot de passe sûr ?")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Valider, u"Valider")
QL_RESSOURCE(ContraintesMotDePasse, ContraintesMotDePasse_RS_Annuler, u"Annuler")

// The rule lines, in display order.
enum class TLigneAAfficher : uint8_t { Taille, Chiffre, Lettre, Special, MajMin, Login, NouveauMDP };
// The lines shown, each met or not; a line absent is not shown.
using TLignesContraintes = std::map<TLigneAAfficher, bool>;

// What a password cell shows in place of a password: never a password.
inline constexpr char16_t KMotDePasseMasque[] = u"\u25CC\u25CC\u25CC\u25CC\u25CC";

class TViewerContraintesMDP : public TQLHTMLViewer {
  QL_CLASSE(TViewerContraintesMDP, TQLHTMLViewer)
public:
  explicit TViewerContraintesMDP(TComponent* AOwner);
  // Lays the list out at the parent's width and shows it.
  void AfficherContraintes(int32_t ATailleMin, const TLignesContraintes& ALignes, bool AAvecCoches);
  // The list's text, as last shown.
  const String& HTML() const { return FHTML; }
  // The list's text for those lines.
  static String ConstruireHTML(int32_t ATailleMin, const TLignesContraintes& ALignes, bool AAvecCoches);

private:
  String FHTML;
};

class TUtilitaireMotDePasseFrame : public TClasseNonInstanciable {
public:
  // A list in AParent, without marks; the caller places it.
  static TViewerContraintesMDP* CreateViewerInitialiseSansCoches(TWinControl* AParent, int32_t ATailleMinMotDePasse,
                                                                 TypeOptionsGenerationMotDePasse AOptions,
                                                                 bool AChaineInterditesPresente,
                                                                 bool AInterdireMDPIdentique);
  // Checks the password and marks every line of AFrame; the check's result.
  static bool VerifContraintesUpdateFrame(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                          const String& AMotDePasse, std::span<const String> AChainesInterdites,
                                          bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                          TViewerContraintesMDP* AFrame);
  // Checks the password; a failure shows the marked list in a dialog.  The
  // cell placeholder is refused without a dialog.
  static bool VerifContraintesMessageQL(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                        const String& AMotDePasse, std::span<const String> AChainesInterdites,
                                        bool AInterdireMDPIdentique, bool AMotDePasseIdentique);
  // The lines the rules ask for, unmarked (all met).
  static TLignesContraintes LignesSansCoches(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                             bool AChaineInterditesPresente, bool AInterdireMDPIdentique);
  // The lines of one check: present by the rules, met by the check's outputs.
  static TLignesContraintes CreerLignes(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                        const String& AMotDePasse, std::span<const String> AChainesInterdites,
                                        bool AInterdireMDPIdentique, bool AMotDePasseIdentique, bool& AValide);
};

// The link to the product's advice on passwords, in the button panel of a
// password window at that margin; none without the application's
// information.
TLabelLienPolitiqueMdP* LienPolitiqueSousBoutons(TCustomForm* AFiche, TWinControl* APanneau,
                                                IInformationApplication* AInformationApplication, int32_t AGauche,
                                                int32_t AHaut);

// An edit of a password window at that place; AMotDePasse masks what is
// typed.
TQLEdit* ChampMotDePasse(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHaut,
                         int32_t ALargeur, bool AMotDePasse);

// One password typed under the live rule list.
class TFicheSaisirMotDePasse : public TQLSkinForm {
  QL_CLASSE(TFicheSaisirMotDePasse, TQLSkinForm)
public:
  explicit TFicheSaisirMotDePasse(TComponent* AOwner);
  // APourQui: whose password it is, in the title ("Mot de passe de …").
  void Initialiser(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin, int32_t ALongueurMax,
                   const std::vector<String>& AChainesInterdites, IInformationApplication* AInformationApplication,
                   const String& APourQui = String());
  String GetMotDePasse() const;

  TQLEdit* EditTexte() const { return FEditTexte; }
  // The same password typed again: "Valider" waits for both to agree.
  TQLEdit* EditConfirmation() const { return FEditConfirmation; }
  // Shown under it while the two differ.
  TQLLabel* LabelSaisiesDifferentes() const { return FLabelDifferentes; }
  TLabelLienPolitiqueMdP* LabelLien() const { return FLabelLien; }
  TQLButton* BtnValider() const { return FBtnValider; }
  TQLButton* BtnAnnule() const { return FBtnAnnule; }
  TViewerContraintesMDP* Viewer() const { return FViewer; }

  void EditTexteChange();
  void BtnValiderClick();

protected:
  void DoShow() override;

private:
  TypeOptionsGenerationMotDePasse FOptions;
  int32_t FTailleMin = 0;
  std::vector<String> FChainesInterdites;
  TQLSkinPanel* FPanelSaisie = nullptr;
  TQLSkinPanel* FPanelDroite = nullptr;
  TQLSkinPanel* FPanelBoutton = nullptr;
  TQLLabel* FLabelAffecter = nullptr;
  TQLEdit* FEditTexte = nullptr;
  TQLLabel* FLabelConfirmer = nullptr;
  TQLEdit* FEditConfirmation = nullptr;
  TQLLabel* FLabelDifferentes = nullptr;
  TQLButton* FBtnValider = nullptr;
  TQLButton* FBtnAnnule = nullptr;
  TViewerContraintesMDP* FViewer = nullptr;
  TLabelLienPolitiqueMdP* FLabelLien = nullptr;
};

} // namespace Quorlin
