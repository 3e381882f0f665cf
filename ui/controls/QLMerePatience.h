// The waiting window: a small borderless window with a text, an animated or
// graduated gauge, an optional second line and an optional "&Interrompre"
// button; every other window of the application is disabled while it shows.
// Long operations drive it through the progress objects of the foundation,
// whose factory here creates, shows and frees the windows by identifier, at
// once or only when a window is first shown.
#pragma once

#include "common/foundation/I_Progressable.h"
#include "foundation/FabriqueProgression.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/DesactivateurFenetres.h"
#include "ui/base/I_RequeteFenetreDesactivable.h"
#include "ui/base/I_TaskbarNotifications.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLSkinForm.h"

#include <map>
#include <memory>

namespace Quorlin {

QL_RESSOURCE(QLMerePatience, QLMerePatience_RS_QLPatienceTraitementEnCours, u"Traitement en cours...")
QL_RESSOURCE(QLMerePatience, QLMerePatience_RS_QLPatienceVeuillezPatienter, u"Veuillez patienter.")

class TQLLabel;
class TQLButton;
class TQLGaugeInfinie;
class TQLSkinPanel;

// Forgets the window of that identifier without freeing it.
struct IFabriqueMerePatience : IInterface {
  QL_INTERFACE(IFabriqueMerePatience, IInterface, "{5EFEF9F8-0B04-4E2B-94AD-B0E97A4BE0F4}")
  virtual void Retirer(const TGUID& AId) = 0;
};

class TQLMerePatience : public TImplemente<TQLSkinForm, IRequeteFenetreDesactivable, IProgressable> {
  QL_CLASSE(TQLMerePatience, TQLSkinForm)
public:
  // Without a disabler, the window makes its own and uses it at each showing.
  TQLMerePatience(TComponent* AOwner, IDesactivateurFenetres* ADesactivateur, IFabriqueMerePatience* AFabrique,
                  const TGUID& AId, const String& ACaption, TQLPatienceOptions AOptions);
  ~TQLMerePatience() override;

  // IRequeteFenetreDesactivable: the window stays usable.
  bool ResterActive() override { return true; }

  void SetTexte(const String& ATexte) override;
  void SetTexteInfo(const String& ATexte);
  void SetOptions(TQLPatienceOptions AOptions);
  void SetValeur(int32_t AValeur) override;
  void SetValeurMin(int32_t AValeur);
  void SetValeurMax(int32_t AValeur);
  // Counting down, the step is cut to the value; the result is held in the
  // bounds.
  void Avancer(int32_t APas);
  // IProgressable: from 0 to AMax, shown, the options cleared.
  void Demarrer(int32_t AMax) override;
  // The messages waiting are handled after the step.
  void Progresser(int32_t APas, int32_t AAjoutMax) override;
  int32_t GetValeur() override { return FValeur; }
  void SetCurseurAttente(bool AAttente) override;
  // Clears the interruption, then shows the window.
  void Afficher();
  void Masquer();
  // Pending window messages are handled first, so that a click on the
  // button is seen.  True also when the window went meanwhile with its
  // owner: the work it watched has no one left to wait for.
  bool EstInterrompue();
  void ReinitialiserInterruption() { FInterrompue = false; }
  // Keeps the shown window alive during long work on the main thread.
  void Actualiser() { TraiterMessages(); }

  int32_t Valeur() const { return FValeur; }
  int32_t ValeurMin() const { return FValeurMin; }
  int32_t ValeurMax() const { return FValeurMax; }
  TQLPatienceOptions Options() const { return FOptions; }
  const String& Texte() const { return FTexte; }
  const String& TexteInfo() const { return FTexteInfo; }
  TQLLabel* LabelTitre() const { return FLabelTitre; }
  TQLLabel* LabelPatientez() const { return FLabelPatientez; }
  TQLGaugeInfinie* Jauge() const { return FJauge; }
  TQLButton* BoutonInterrompre() const { return FBoutonInterrompre; }
  const TGUID& Identifiant() const { return FIdentifiant; }

  // The factory is going: the window stops reporting to it.
  void OublierFabrique() { FFabrique = nullptr; }

  bool CloseQuery() override;
  // Never shown modally: the other windows are disabled instead.
  bool EstModale() override { return false; }

protected:
  void DoShow() override;
  void DoHide() override;
  void PositionnerALAffichage() override;
  void PaintWindow(TCanvas& ACanvas) override;

private:
  void MettreAJourAffichage();
  void RafraichirJauge();
  void RafraichirEtTraiter();
  // The messages waiting, handled for the long work that drives the window:
  // only while it shows (the other windows are then disabled, so the input
  // that started the work cannot start it again) and never from inside
  // that same handling.  False when the window was freed meanwhile: the
  // caller touches nothing of it any more.
  bool TraiterMessages();
  bool Option(TQLPatienceOption A) const { return FOptions.Contient(A); }

  TQLLabel* FLabelTitre = nullptr;
  TQLGaugeInfinie* FJauge = nullptr;
  TQLLabel* FLabelPatientez = nullptr;
  TQLSkinPanel* FPanelBouton = nullptr;
  TQLButton* FBoutonInterrompre = nullptr;
  TRef<ITaskbarNotifications> FTaskbar;
  TRef<IDesactivateurFenetres> FDesactivateur;
  bool FDesactiverALAffichage = false;
  bool FDesactive = false;
  IFabriqueMerePatience* FFabrique;  // the factory outlives its windows' registration
  TGUID FIdentifiant;
  String FTitreInitial;
  TQLPatienceOptions FOptions;
  bool FInterrompue = false;
  bool FTraitementMessages = false;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  int32_t FValeur = 0;
  String FTexte;
  String FTexteInfo;
};

// What the factory keeps for a window not created yet.
struct TypeInfoCreationDiffereeMerePatience {
  TPointeurFaible<TCustomForm> ProprietaireInit;
  // While the windows are disabled and no waiting window shows yet, the
  // user's keys and clicks wait for the end of the work rather than fall on
  // a disabled window; released after the windows are enabled again (it
  // comes first: the members go in the reverse order).
  std::shared_ptr<TRetenueSaisies> Retenue;
  TRef<IDesactivateurFenetres> DesactivateurFenetres;
  TQLPatienceOptions Options;
  String Caption;
  String ChangeTitre;
  String TexteInfo;
  int32_t ValeurMin = 0;
  int32_t ValeurMax = 0;
  int32_t Valeur = 0;
  bool ChangeTitreModifie = false;
  bool TexteInfoModifie = false;
  bool ValeurMinModifiee = false;
  bool ValeurMaxModifiee = false;
  bool ValeurModifiee = false;

  // The owner is the form dialogs are parented on now; the other windows
  // are disabled at once.
  static TypeInfoCreationDiffereeMerePatience Create(TQLPatienceOptions AOptions, const String& ACaption);
  // The recorded form while its window is visible, else today's dialog parent.
  TCustomForm* Proprietaire() const;
};

class TFabriqueMerePatience
    : public TImplemente<TObjetInterfacable, IFabriqueMerePatience, IFabriqueProgressionAsyncLocale> {
  QL_CLASSE(TFabriqueMerePatience, TObjetInterfacable)
public:
  explicit TFabriqueMerePatience(bool ADifferee);
  ~TFabriqueMerePatience() override;

  // IFabriqueProgressionAsync; a duplicate identifier is refused.
  void Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) override;
  void Liberer(const TGUID& AId) override;
  void Demarrer(const TGUID& AId) override;
  void Arreter(const TGUID& AId) override;
  void SetTexte(const TGUID& AId, const String& ATexte) override;
  void SetTexteSecondaire(const TGUID& AId, const String& ATexte) override;
  void SetPosition(const TGUID& AId, int32_t APosition) override;
  void SetMin(const TGUID& AId, int32_t AMin) override;
  void SetMax(const TGUID& AId, int32_t AMax) override;
  void SetOptions(const TGUID& AId, TQLPatienceOptions AOptions) override;
  // IFabriqueProgressionAsyncLocale: True without a window.
  bool Interrompue(const TGUID& AId) override;
  void Actualiser(const TGUID& AId) override;
  TGUID GetIdentifiant(const TGUID& AId) override { return AId; }
  // IFabriqueMerePatience
  void Retirer(const TGUID& AId) override { FFenetres.erase(AId); }

  // Whether a window exists.
  bool ReinitialiserInterruption(const TGUID& AId);
  // The window's bounds on the screen; empty without a window.
  TRect GetRectFenetre(const TGUID& AId);
  TQLMerePatience* Fenetre(const TGUID& AId) const;
  bool EstDifferee(const TGUID& AId) const { return FCreationsDifferees.count(AId) > 0; }

private:
  bool FDifferee;
  std::map<TGUID, TQLMerePatience*> FFenetres;
  std::map<TGUID, TypeInfoCreationDiffereeMerePatience> FCreationsDifferees;
};

TRef<IFabriqueProgression> CreerFabriqueMerePatience(bool ADifferee);
// The window exists at once and stays hidden until the progress is shown.
TRef<IProgression> CreerFenetrePatience(TQLPatienceOptions AOptions, const String& ACaption);

} // namespace Quorlin
