// The console's administration lock: each administered entity carries its
// own locked flag; the lock sets it, locks every entity after a delay
// without key or mouse input (never in the middle of an input or under
// another window), drives the lock button of the main window and its menu
// of delays, and tells its subscribers after every change.  Unlocking is
// the active entity's login; the lock only records it.
#pragma once

#include "common/foundation/I_RoduruzivaActiviteUtilisateur.h"
#include "console/core/GestionServeursAdministres.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

struct IPersistanceParametresApplicatif;
class TMinuterieFenetre;
class TQLPopupMenu;
struct TMessageSaisie;

QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_3Minutes, u"3 min")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_5Minutes, u"5 min")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_10Minutes, u"10 min")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_20Minutes, u"20 min")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_30Minutes, u"30 min")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_60Minutes, u"60 min")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_DeverouillerAccesALApplication,
             u"Déverrouiller l'accès à l'application.")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_VerouillerAccesALApplication,
             u"Verrouiller l'accès à l'application.")
QL_RESSOURCE(ImplVerrouillageAdmin, ImplVerrouillageAdmin_RS_DelaiVerrouillageAuto,
             u"Clic droit pour paramétrer le délai de verrouillage automatique.")

// The glyphs of the lock button: closed (up, locked) and open (down).
inline constexpr uint32_t GlypheVerrouFerme = 0xF023;
inline constexpr uint32_t GlypheVerrouOuvert = 0xF09C;
// Seconds of inactivity before the lock when nothing is saved.
inline constexpr int32_t DelaiVerrouillageParDefaut = 180;
inline constexpr const char16_t* NomElementActiviteUtilisateur = u"RoduruzivaActiviteUtilisateur";

// The watch over the user's keys and mouse: a countdown of Delai seconds
// restarted by every input, and SurInactivite when it runs out.  One at a
// time: the message hook reaches the current one.
class TRoduruzivaActiviteUtilisateur : public TImplemente<TObjetInterfacable, IRoduruzivaActiviteUtilisateur> {
  QL_CLASSE(TRoduruzivaActiviteUtilisateur, TObjetInterfacable)
public:
  // ADelai 0: the saved delay, else 180 s; APersistance may be nil.
  TRoduruzivaActiviteUtilisateur(IPersistanceParametresApplicatif* APersistance, int32_t ADelai);
  ~TRoduruzivaActiviteUtilisateur() override;

  void Desactiver() override;
  void Activer(IInterface* ASujet) override;
  void SetDelai(int32_t ADelai) override;
  bool EstActif() override;
  int32_t GetDelai() override { return FDelai; }
  void InitialiserDelaiParDefaut() override { FDelai = DelaiVerrouillageParDefaut; }
  TDateTime GetHeureEcheance() override { return FHeureEcheance; }

  // The countdown starts again.
  void Reinitialiser();
  // The current instance, for the hook.
  static TRoduruzivaActiviteUtilisateur* Courante();

protected:
  virtual void SurInactivite() = 0;

private:
  void Expiration();
  void TraiterMessage(const TMessageSaisie& AMessage);

  TRef<IPersistanceParametresApplicatif> FPersistance;
  int32_t FDelai = 0;
  TDateTime FHeureEcheance = 0;
  TPoint FDerniereSouris{-1, -1};
  std::unique_ptr<TMinuterieFenetre> FMinuterie;
  uintptr_t FCrochet = 0;
  TRef<IInterface> FSujet;
};

class TCustomVerrouillageAdmin;

// The watch of a lock: the inactivity locks everything, once the inputs
// and the other windows are out of the way.
class TRoduruzivaActiviteUtilisateurVerrouillageIU : public TRoduruzivaActiviteUtilisateur {
  QL_CLASSE(TRoduruzivaActiviteUtilisateurVerrouillageIU, TRoduruzivaActiviteUtilisateur)
public:
  TRoduruzivaActiviteUtilisateurVerrouillageIU(TCustomVerrouillageAdmin* AVerrouillage,
                                               IPersistanceParametresApplicatif* APersistance, int32_t ADelai)
      : TRoduruzivaActiviteUtilisateur(APersistance, ADelai), FVerrouillage(AVerrouillage) {}

protected:
  void SurInactivite() override;

private:
  TCustomVerrouillageAdmin* FVerrouillage;  // the owner
};

class TCustomVerrouillageAdmin : public TImplemente<TObjetInterfacable, IVerrouillageAdministrationAuthentification> {
  QL_CLASSE(TCustomVerrouillageAdmin, TObjetInterfacable)
public:
  // ARoduruzivaActivite nil: a watch of this lock over APersistance.
  TCustomVerrouillageAdmin(IPersistanceParametresApplicatif* APersistance,
                           IRoduruzivaActiviteUtilisateur* ARoduruzivaActivite);
  ~TCustomVerrouillageAdmin() override;

  bool EstVerrouille() override = 0;
  void Verrouiller(bool AVerrou) override;
  void VerrouillerTout() override;
  // The subscribers are told even when locking or unlocking raised.
  void AppliquerVerrouillage(bool AVerrou) override;
  int32_t GetDelaiVerrouillage() override;
  void SetDelaiVerrouillage(int32_t ADelai) override;
  void ActiverSurveillance(bool AActiver) override;
  TDateTime GetHeureVerrouillage() override;
  void AssocierBouton(TQLFlatBoutonImage* ABouton) override;
  void ActualiserBouton(TQLFlatBoutonImage* ABouton) override;
  TRef<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> GetAbonnesChangement() override {
    return FAbonnesChangement;
  }

  virtual void PropagerVerrouillage(bool AVerrou, bool ATous) = 0;
  virtual bool ToutEstVerrouille() = 0;

  IRoduruzivaActiviteUtilisateur* RoduruzivaActivite() const { return FRoduruzivaActivite.Get(); }
  // Nil until the button's menu was first asked for.
  TQLPopupMenu* MenuDelais() const { return FMenuDelais; }
  // Fills the menu of delays again, the current one checked.
  void RemplirMenuDelais();

protected:
  void Notifier(bool AVerrou);

private:
  // The right button of an unlocked button shows the delays below it.
  void SourisBouton(TQLFlatBoutonImage* ABouton, TMouseButton AButton);

  TRef<IRoduruzivaActiviteUtilisateur> FRoduruzivaActivite;
  TQLPopupMenu* FMenuDelais = nullptr;  // owned
  TRef<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> FAbonnesChangement;
};

class TVerrouillageAdminAS : public TImplemente<TCustomVerrouillageAdmin, IVerrouillageAdminAS> {
  QL_CLASSE(TVerrouillageAdminAS, TCustomVerrouillageAdmin)
public:
  // AGestionServeurs may be nil (no server yet to lock).
  TVerrouillageAdminAS(IGestionServeursAdministres* AGestionServeurs, IPersistanceParametresApplicatif* APersistance,
                       IRoduruzivaActiviteUtilisateur* ARoduruzivaActivite);
  ~TVerrouillageAdminAS() override;

  bool EstVerrouille() override;
  void PropagerVerrouillage(bool AVerrou, bool ATous) override;
  bool ToutEstVerrouille() override;
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrou) override;

  // The entity on screen (not held): from the active server's change.
  void SetEntiteActive(TEntiteAdministrable* AEntite) { FEntiteActive = AEntite; }
  TEntiteAdministrable* EntiteActive() const { return FEntiteActive; }
  // True while the subscribers hear of a lock a session's link made (its
  // link made again needs a login; nobody left the console).
  bool VerrouillageDuLienEnCours() const { return FVerrouillageDuLien; }

private:
  TRef<IGestionServeursAdministres> FGestionServeurs;
  TEntiteAdministrable* FEntiteActive = nullptr;
  TRef<IAbonneGestionServeursAdministres> FAbonne;
  bool FVerrouillageDuLien = false;
};

// The inactivity lock, once nothing else is open, no input is in progress
// and no wait is shown.
class TTraitementVerrouillageDiffere : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  QL_CLASSE(TTraitementVerrouillageDiffere, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
public:
  TTraitementVerrouillageDiffere(IVerrouillageAdministrationAuthentification* AVerrouillage, TCustomForm* AFiche)
      : TTraitementDiffereApresSortieSaisieEtFermetureFiches(AFiche), FVerrouillage(AVerrouillage) {}
  bool Executer() override;
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override;

private:
  TRef<IVerrouillageAdministrationAuthentification> FVerrouillage;
};

// Locks the entity on screen (after its user profiles were replaced).
class TTraitementDiffereVerrouillerApplication : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereVerrouillerApplication, TTraitementDiffere)
public:
  explicit TTraitementDiffereVerrouillerApplication(IVerrouillageAdministrationAuthentification* AVerrouillage)
      : FVerrouillage(AVerrouillage) {}
  bool Executer() override {
    FVerrouillage->Verrouiller(true);
    return true;
  }

private:
  TRef<IVerrouillageAdministrationAuthentification> FVerrouillage;
};

} // namespace Quorlin
