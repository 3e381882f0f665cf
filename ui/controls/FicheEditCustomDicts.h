// The editor of the user's word lists: one list per language the process's
// spell checker knows whose "default.dic" exists, its words added, renamed
// and deleted, the lists changed written back on "Valider" (their "#LID"
// header line first), nothing written on "Annuler".
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <vector>

namespace Quorlin {

class TFileDicObj;
class TQLButton;
class TQLComboBox;
class TQLLabel;
class TQLListBox;
class TQLSkinPanel;

QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_TitleCustomDictionaries,
             u"Edition des dictionnaires personnalisés du système")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_DictionariesList, u"Liste des dictionnaires installés")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_AddWord, u"Ajouter...")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_ModWord, u"Modifier")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_DelWord, u"Supprimer")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_AddDicoItemTitle,
             u"Ajouter un mot dans le dictionnaire personnalisé")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_ModDicoItemTitle,
             u"Modifier le mot du dictionnaire personnalisé")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_Mot, u"Mot")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_SpellCheckerNotFound,
             u"Il n'y a pas de correcteur orthographique chargé")
QL_RESSOURCE(FicheEditCustomDicts, FicheEditCustomDicts_RS_DictionaryNotFound, u"Il n'y a pas de dictionnaires recensés")

class TFormEditCustomDicts : public TQLSkinForm {
  QL_CLASSE(TFormEditCustomDicts, TQLSkinForm)
public:
  // Shown modally by its callers, then freed; the lists are read again
  // (Refresh(1)) when it is made.
  explicit TFormEditCustomDicts(TComponent* AOwner, int32_t ASkin = 1);

  TQLSkinPanel* PanelObject = nullptr;
  TQLLabel* LblDictNames = nullptr;
  TQLComboBox* CBDictNames = nullptr;
  TQLSkinPanel* PanelBtns = nullptr;
  TQLButton* BtnOK = nullptr;
  TQLButton* BtnCancel = nullptr;
  TQLListBox* LBWords = nullptr;
  TQLSkinPanel* PanelCmd = nullptr;
  TQLButton* BtnAdd = nullptr;
  TQLButton* BtnMod = nullptr;
  TQLButton* BtnDel = nullptr;

  void QLSkinFormCreate(TObjet* Sender);
  // The form sees every key first: Insert adds, Delete deletes, F2 renames,
  // Ctrl+A chooses every word.
  void QLSkinFormKeyUp(TObjet* Sender, uint16_t& AKey, TShiftState AShift);
  void CBDictNamesChange(TObjet* Sender);
  void LBWordsClick(TObjet* Sender);
  void BtnAddClick(TObjet* Sender);
  void BtnModClick(TObjet* Sender);
  void BtnDelClick(TObjet* Sender);
  // Writes the lists changed; raises the file error when one cannot be
  // written, the form then staying open.
  void BtnOKClick(TObjet* Sender);

  // The list shown, nil when none (not owned: the checker's).
  TFileDicObj* Dico() const { return FDico; }

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

private:
  void MettreAJourBoutons();

  TFileDicObj* FDico = nullptr;
  // The list of each item of CBDictNames.
  std::vector<TFileDicObj*> FDicosCombo;
};

} // namespace Quorlin
