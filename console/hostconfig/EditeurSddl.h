// The access-rule editor of the console: who may use a URL reservation,
// edited on the machine's users and groups instead of typed as SDDL.  The
// caller names the rights shown ("Écouter", "Déléguer"…); the editor gives
// back the SDDL the administrator built.
#pragma once

#include "http/hostconfig/AdminConfigHttp.h"
#include "platform/rtl/Chaine.h"
#include "ui/controls/QLSkinForm.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Quorlin {

class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLListBox;

// Marks a right of the general page.
inline constexpr uint32_t SI_ACCESS_GENERAL = 0x20000;

struct TypeDroitAccesSddl {
  uint32_t Masque = 0;
  String Nom;
  uint32_t Drapeaux = 0;
};

// The rights of the URL-reservation page: listening and delegating.
std::vector<TypeDroitAccesSddl> DroitsReservationUrl();

// The machine's accounts offered by the editor: users then groups, by name,
// each with its SID ("S-1-22-1-<uid>", "S-1-22-2-<gid>").
struct TypeCompteLocal {
  String Nom;
  String Sid;
  bool Groupe = false;
};
std::vector<TypeCompteLocal> ComptesLocaux();

// The editor's form: the rules' accounts above, the rights of the selected
// one below, the machine's accounts to add.
class TFicheEditeurSddl : public TQLSkinForm {
  QL_CLASSE(TFicheEditeurSddl, TQLSkinForm)
public:
  TFicheEditeurSddl(TComponent* AOwner, const String& ATitre, std::vector<TypeRegleSddl> ARegles,
                    const std::vector<TypeDroitAccesSddl>& ADroits);

  const std::vector<TypeRegleSddl>& Regles() const { return FRegles; }

  TQLListBox* ListeRegles() const { return FListe; }
  // The machine's accounts, their SIDs in the same order.
  TQLComboBox* ComboComptes() const { return FComptes; }
  const std::vector<String>& SidsComptes() const { return FSids; }
  TQLButton* BtnAjouter() const { return FBtnAjouter; }
  TQLButton* BtnSupprimer() const { return FBtnSupprimer; }
  // Allow and deny of each right, in the rights' order.
  const std::vector<std::pair<TQLCheckBox*, TQLCheckBox*>>& Cases() const { return FCases; }
  TQLButton* BtnOk() const { return FBtnOk; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }

  // The rule of the selected account to its boxes.
  void AfficherDroits();
  // The account chosen in the combo added (selected when already there).
  void Ajouter();
  void Supprimer();

private:
  void Remplir();
  void Cocher(size_t ADroit, bool ARefus, bool ACoche);

  std::vector<TypeRegleSddl> FRegles;
  std::vector<TypeDroitAccesSddl> FDroits;
  std::vector<String> FSids;
  TQLListBox* FListe = nullptr;
  TQLComboBox* FComptes = nullptr;
  TQLButton* FBtnAjouter = nullptr;
  TQLButton* FBtnSupprimer = nullptr;
  std::vector<std::pair<TQLCheckBox*, TQLCheckBox*>> FCases;
  TQLButton* FBtnOk = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
};

class TEditeurSddl {
public:
  // Runs the editor modally; ASddl always gets the editor's result.  True
  // when it differs from the SDDL given.
  bool Editer(TComponent* AParent, const String& ATitre, String& ASddl, const std::vector<TypeDroitAccesSddl>& ADroits);

private:
  uint32_t FDrapeaux = 0;
  String FNomObjet;
  String FSddl;
  std::vector<TypeDroitAccesSddl> FDroits;
};

} // namespace Quorlin
