// The password rules of one kind of user, as the controller applies them:
// the minimum length, the complexity criteria and the lifetime.  Each
// change is sent to the controller at once; the frame reads the rules back
// from the console's copy of the user base.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/base/QLSkinFrame.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IInformationApplication;
// Handled by pointer only, so these declarations are enough here; code that calls the controls
// returned by the accessors must include their own headers.
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLLabel;
class TQLSkinPanel;
class TQLSpinEdit;

// These texts are read through Res when Initialiser or Construire runs, not in the constructors,
// and for the messages at the moment they are shown.
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Titre,
             u"Règles de sécurité des mots de passe")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Fermer, u"Fermer")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_TailleMdp, u"Nombre minimum de caractères")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Lettre, u"Inclure au moins une lettre")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Chiffre,
             u"Inclure au moins un caractère numérique")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Special,
             u"Inclure au moins un caractère spécial (ni lettre, ni chiffre)")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_MajMin,
             u"Mélanger des minuscules et des majuscules")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Politique, u"Politique d'expiration")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_DureeMax,
             u"Durée de vie maximale des mots de passe :")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_Mois, u"mois")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_TroisCriteresCNIL,
             u"Afin d'être conforme aux préconisations de la CNIL, vous devez conserver au moins 3 critères de "
             u"complexité.")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_TroisCriteres,
             u"Afin d'être conforme aux préconisations de l'état de l'art, vous devez conserver au moins 3 critères "
             u"de complexité.")
QL_RESSOURCE(ParametresSecuriteMotDePasse, ParametresSecuriteMotDePasse_RS_DureeNonModifiee,
             u"La durée de vie maximale des mots de passe n'a pu être modifiées")

// A month of the lifetime counts 31 days both ways.
inline constexpr int32_t KJoursParMoisMotDePasse = 31;
// The upper bound of the spin edit, checked again in its handler: 36 months are stored as 36 x 31
// = 1116 days.
inline constexpr int32_t KMoisMaxMotDePasse = 36;
// The months shown for a stored lifetime in days (never below 1).
double MoisDeDureeMotDePasse(int32_t ANombreJours);

// Holds no copy of the rules: its state is the controls plus what is needed to reach the stored
// policy. Each edit is compared with or sent to that source, one rule at a time.
class TFrameParametreMotDePasse : public TQLSkinFrame {
  QL_CLASSE(TFrameParametreMotDePasse, TQLSkinFrame)
public:
  // Creates the controls empty; Initialiser must follow before the frame is shown.
  explicit TFrameParametreMotDePasse(TComponent* AOwner);
  // AGestionBase and AInformationApplication may be null: editing is then disabled for the first,
  // and the general wording is used for the second. ATaillesPossibles is copied, in the order to
  // display.
  void Initialiser(TypeGenreIndividuAuthentifiable AGenre, IGestionBaseUtilisateurs* AGestionBase,
                   const std::vector<int32_t>& ATaillesPossibles, bool ADroits,
                   IInformationApplication* AInformationApplication);
  // Display only: nothing is sent and the boxes' click handlers don't run.
  void AfficherOptions(TypeOptionsGenerationMotDePasse AOptions);
  // What the boxes show now, which differs from the stored rules between a click and its
  // acceptance or refusal.
  TypeOptionsGenerationMotDePasse GetOptions() const;
  // Read from the copy at each call.
  TypePolitiqueSecurite LirePolitique() const;
  // Three outcomes: same as stored, nothing happens; at least three criteria, the set is sent;
  // fewer, a message is shown and the boxes return to the stored set.
  void ModifierOptions(TypeOptionsGenerationMotDePasse AOptions);

  // The controls exist from the constructor on, so these accessors don't return null on a
  // constructed frame.
  TQLComboBox* CBNbCaracteres() const { return FCBNbCaracteres; }
  TQLCheckBox* CBOptionCaractereLettre() const { return FCBLettre; }
  TQLCheckBox* CBOptionCaractereNumerique() const { return FCBNumerique; }
  TQLCheckBox* CBOptionCaractereSpecial() const { return FCBSpecial; }
  TQLCheckBox* CBOptionMelangerMinusculeMajuscule() const { return FCBMajMin; }
  TQLSpinEdit* SpinDureeMaxMdp() const { return FSpinDureeMaxMdp; }
  // Why the rules are shown without being offered (hidden when they are).
  TQLLabel* LabelRefusReglages() const { return FLabelRefus; }

  // The handlers take no argument and work from the current state of the controls, so they can be
  // called directly once a control has been set.
  void CBNbCaracteresChange();
  void CBOptionCaractereLettreClick();
  void CBOptionMelangerMinusculeMajusculeClick();
  void SpinDureeMaxMdpChange();

private:
  // Undefined until Initialiser names the kind of user whose rules are shown; it selects the
  // policy read and the one modified.
  TypeGenreIndividuAuthentifiable FGenre = TypeGenreIndividuAuthentifiable::GIAU_Indefini;
  // Same order and length as the items of FCBNbCaracteres; changing one without the other would
  // send the wrong length.
  std::vector<int32_t> FTaillesPossibles;
  TRef<IGestionBaseUtilisateurs> FGestionBase;
  // Consulted only for the country, which chooses the wording of the three-criteria message.
  TRef<IInformationApplication> FInformationApplication;
  TQLSkinPanel* FPanelComplexite = nullptr;
  TQLLabel* FLabelRefus = nullptr;
  TQLSkinPanel* FPanelNbCaracteres = nullptr;
  TQLSkinPanel* FPanelPolitique = nullptr;
  TQLSkinPanel* FPanelDureeVie = nullptr;
  TQLLabel* FLabelTailleMdp = nullptr;
  TQLLabel* FLabelPolitique = nullptr;
  TQLLabel* FLabelDureeMaxMdp = nullptr;
  TQLLabel* FLabelMois = nullptr;
  TQLComboBox* FCBNbCaracteres = nullptr;
  TQLCheckBox* FCBLettre = nullptr;
  TQLCheckBox* FCBNumerique = nullptr;
  TQLCheckBox* FCBSpecial = nullptr;
  // Never left ticked by a click without FCBLettre: the two click handlers keep that pair
  // consistent.
  TQLCheckBox* FCBMajMin = nullptr;
  TQLSpinEdit* FSpinDureeMaxMdp = nullptr;
};

// The rules' window: the frame over a "Fermer" button.
class TFicheParametresSecuriteMotDePasse : public TQLSkinForm {
  QL_CLASSE(TFicheParametresSecuriteMotDePasse, TQLSkinForm)
public:
  explicit TFicheParametresSecuriteMotDePasse(TComponent* AOwner);
  // To be called before the first show; once the frame is built, new values here no longer reach
  // it.
  void Initialiser(IGestionBaseUtilisateurs* AGestionBase, IInformationApplication* AInformationApplication,
                   TypeGenreIndividuAuthentifiable AGenre);
  // Null until Construire has run.
  TFrameParametreMotDePasse* Frame() const { return FFrame; }
  TQLButton* BtnFermer() const { return FBtnFermer; }
  // Built on show; the tests build it without a loop.
  void Construire();

protected:
  // Builds the content on the first show, then lets the inherited form continue.
  void DoShow() override;

private:
  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IInformationApplication> FInformationApplication;
  // The kind of user shown if Initialiser isn't called with another one.
  TypeGenreIndividuAuthentifiable FGenre = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
  TQLSkinPanel* FPanelBtn = nullptr;
  TQLButton* FBtnFermer = nullptr;
  // Created on first show; non-null means that the window is built.
  TFrameParametreMotDePasse* FFrame = nullptr;
};

} // namespace Quorlin
