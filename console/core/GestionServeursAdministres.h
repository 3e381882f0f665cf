// The set of controllers the console administers: one session per
// controller, keyed by a text identifier, filled in one of three ways
// chosen at start: the one remote controller of the command line, the
// stored list of remote controllers, or the controllers installed on this
// machine as they declare themselves.  It builds each session's connector,
// adds and removes sessions, starts a new local controller and waits for
// it, and tells its subscribers of every addition and removal.
#pragma once

#include "console/core/GestionServeurAdministreSignale.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/systeme/DossierSur.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Quorlin {

struct IAttente;
struct IDossierSpecial;
struct IGestionTraitementDiffere;
struct IInformationApplication;
struct IRefJsonObject;
class TGestionSignalementServeursAdministrables;
class TPersistanceInfosServeursAdministres;

QL_RESSOURCE(GestionServeursAdministres, RS_ConfirmationSuppressionServeurADistance,
             u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?")
QL_RESSOURCE(GestionServeursAdministres, RS_ExecutableCompatibleIntrouvable,
             u"Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller l'applicatif")
QL_RESSOURCE(GestionServeursAdministres, RS_PatienceDemarrageApplication,
             u"Veuillez patienter pendant le démarrage de l'application")

// The one remote controller named on the command line, if any.
struct TypeInfosAdministrationADistance {
  bool Active_MonoServeur = false;
  String AdresseServeur;
  uint16_t PortServeur = 0;
};

// The identifier of the command line's controller.
inline constexpr const char16_t* IdentifiantServeurLigneDeCommande = u"tcp";
// How long a started local controller has to declare itself, and the pace
// at which the manager looks for it meanwhile.
inline constexpr int64_t DelaiDeclarationServeurLocalMs = 15000;
inline constexpr int64_t PasAttenteDeclarationServeurLocalMs = 200;

struct IAbonneGestionServeursAdministres : IInterface {
  QL_INTERFACE(IAbonneGestionServeursAdministres, IInterface, "{B54BB71D-42B0-4B0D-90BD-9377D5E05AC5}")
  virtual void SurAjoutServeur(TGestionServeurAdministreSignale* AGestion) = 0;
  virtual void SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) = 0;
  // Raised by whoever changes the server on screen, never by the manager.
  virtual void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                         bool ADeverrouiller) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneGestionServeursAdministres, (SurAjoutServeur, AGestion), (SurSuppressionServeur, AGestion),
                     (SurChangementServeurActif, AAncienneGestion, ANouvelleGestion, ADeverrouiller))

struct IGestionServeursAdministres : IInterface {
  QL_INTERFACE(IGestionServeursAdministres, IInterface, "{1E412EBD-736D-4C8E-AC91-E9BFB625DFD4}")
  virtual TRef<IInvocateurMultiple<IAbonneGestionServeursAdministres>> GetAbonnes() = 0;
  // The sessions, in the order they were added.
  virtual std::vector<TGestionServeurAdministreSignale*> GetServeurs() = 0;
  virtual bool ServeurExiste(const String& AIdentifiant) = 0;
  // Nil when no session has that identifier.
  virtual TGestionServeurAdministreSignale* GetServeur(const String& AIdentifiant) = 0;
  // Takes the entity shown before the servers (owned from then on), then
  // loads the servers.
  virtual void DefinirEntiteInstanciateurServeurs(TEntiteAdministrable* AEntite) = 0;
  virtual void SupprimerServeur(TGestionServeurAdministreSignale* AGestion, bool AConfirmer) = 0;
  virtual bool PeutAjouterServeur() = 0;
  // Starts a new local controller and waits for its declaration; an empty
  // AGuid means a new GUID.
  virtual void AjouterServeurLocal(const String& AGuid) = 0;
  virtual String GetTitreMenuAjoutServeur() = 0;
  // The controller executable to start, or empty.
  virtual String GetCheminExecutableCompatible() = 0;
  // ESA_NonConnecte for an identifier no session has.
  virtual TypeEtatServeurAdministre GetEtatServeur(const String& AIdentifiant) = 0;
  virtual TEntiteAdministrable* GetEntiteInstanciateurServeurs() = 0;
  // Every session and the entity freed, the declaration endpoints closed.
  virtual void Terminer() = 0;
};


// The removal of a server the user asked for from its tile; nothing when
// the session went meanwhile.
class TTraitementDiffereSupprimerServeur : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereSupprimerServeur, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereSupprimerServeur(IGestionServeursAdministres* AGestionServeurs,
                                     TGestionServeurAdministreSignale* AGestion, bool AConfirmer)
      : TTraitementDiffereAbonneEntiteAdministrable(AGestion), FGestionServeurs(AGestionServeurs),
        FConfirmer(AConfirmer) {}

protected:
  void TraiterEntite() override;

private:
  TRef<IGestionServeursAdministres> FGestionServeurs;
  bool FConfirmer;
};


class TGestionServeursAdministres : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
  QL_CLASSE(TGestionServeursAdministres, TObjetInterfacable)
public:
  // Local mode (no controller on the command line, the remote list off):
  // the declared controllers' file is read and the declaration endpoints
  // are hosted under APrefixeTube.  AHorloge: the tick clock of the waits
  // (the system's by default).
  TGestionServeursAdministres(IInstanciateurGestionServeurAdministre* AInstanciateur, const String& APrefixeTube,
                              int32_t ANombreMaximumServeurs, const String& ATitreMenuAjoutServeur,
                              const String& AMessageAjout, const String& AMessageSuppressionSansSWin,
                              const String& AMessageSuppressionAvecSWin,
                              const TypeInfosAdministrationADistance& AInfosAdministrationADistance,
                              IListeServeursAdministresADistance* AListeADistance,
                              IGestionTraitementDiffere* AGestionTraitementDiffere,
                              IInformationApplication* AInformationApplication, IAttente* AAttente,
                              IDossierSpecial* ADossierSpecial, IRefJsonObject* AInfoProtection,
                              TypeHorlogeTicks AHorloge = nullptr);
  ~TGestionServeursAdministres() override;
  void AfterConstruction() override;

  // IGestionServeursAdministres
  TRef<IInvocateurMultiple<IAbonneGestionServeursAdministres>> GetAbonnes() override { return FAbonnes; }
  std::vector<TGestionServeurAdministreSignale*> GetServeurs() override;
  bool ServeurExiste(const String& AIdentifiant) override { return GetServeur(AIdentifiant) != nullptr; }
  TGestionServeurAdministreSignale* GetServeur(const String& AIdentifiant) override;
  void DefinirEntiteInstanciateurServeurs(TEntiteAdministrable* AEntite) override;
  void SupprimerServeur(TGestionServeurAdministreSignale* AGestion, bool AConfirmer) override;
  bool PeutAjouterServeur() override;
  void AjouterServeurLocal(const String& AGuid) override;
  String GetTitreMenuAjoutServeur() override { return FTitreMenuAjoutServeur; }
  String GetCheminExecutableCompatible() override;
  TypeEtatServeurAdministre GetEtatServeur(const String& AIdentifiant) override;
  TEntiteAdministrable* GetEntiteInstanciateurServeurs() override { return FEntiteInstanciateurServeurs.get(); }
  void Terminer() override;

  // Rereads the declared controllers: new ones of the console's version
  // get a session, known ones are refreshed, those now of another version
  // go; the subscribers are told unless ASansNotification.
  void ChargerServeursSignales(bool ASansNotification);
  // The remote list's news; ADiffere puts the addition off to the main loop.
  void AjouterServeurListe(const String& AIdentifiant, bool ADiffere);
  void ModifierServeurListe(const String& AIdentifiant);
  void RetirerServeurListe(const String& AIdentifiant);

  // Where the executables a local controller may be started from lie: the
  // folder above the console's own (a test names another).
  void SetDossierInstallation(const String& ADossier) { FDossierInstallation = ADossier; }
  const String& DossierInstallation() const { return FDossierInstallation; }
  bool ModeLocal() const { return FPersistanceServeurs != nullptr; }
  TGestionSignalementServeursAdministrables* GestionSignalement() const;
  TPersistanceInfosServeursAdministres* PersistanceServeurs() const { return FPersistanceServeurs.get(); }
  // The sessions taken out during a wait, freed unless a wait still runs.
  void LibererSessionsRelachees();

private:
  using TSession = std::unique_ptr<TGestionServeurAdministreSignale, TLibereurObjet>;
  bool AjouterServeurADistance(const String& AAdresse, uint16_t APort, const String& AIdentifiant, const String& ANom,
                               const String& ADescription, bool AAfficherErreur);
  void AjouterSession(const String& AIdentifiant, TGestionServeurAdministreSignale* AGestion);
  // Takes the session out of the set: freed on return.
  TSession RetirerSession(const String& AIdentifiant);
  // Frees a session taken out of the set; during a nested wait (a call to
  // its controller may be what waits) only once the loop is back at its
  // top, so that nothing still running on it is freed under it.
  void Relacher(TSession ASession);
  IAbonneGestionServeursAdministres* Abonnes();
  bool ListeADistanceActive();
  void SuppressionLocale(TGestionServeurAdministreSignale* AGestion, bool AConfirmer);

  TRef<IInformationApplication> FInformationApplication;
  TRef<IAttente> FAttente;
  TRef<IDossierSpecial> FDossierSpecial;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FPersistanceServeurs;
  TRef<IInstanciateurGestionServeurAdministre> FInstanciateur;
  TRef<IListeServeursAdministresADistance> FListeADistance;
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TypeInfosAdministrationADistance FInfosAdministrationADistance;
  std::vector<TSession> FSessionsRelachees;
  int32_t FNombreMaximumServeurs;
  String FTitreMenuAjoutServeur;
  String FMessageConfirmationAjoutServeur;
  String FMessageConfirmationSuppressionServeurSansSWin;
  String FMessageConfirmationSuppressionServeurAvecSWin;
  std::vector<std::pair<String, TSession>> FServeurs;
  std::unique_ptr<TEntiteAdministrable, TLibereurObjet> FEntiteInstanciateurServeurs;
  TRef<IInvocateurMultiple<IAbonneGestionServeursAdministres>> FAbonnes;
  std::vector<TRef<TGestionSignalementServeursAdministrables>> FGestionsSignalement;
  TRef<IAbonneListeServeursAdministresADistance> FAbonneListeADistance;
  TRef<IRefJsonObject> FInfoProtection;
  String FPrefixeTube;
  TypeHorlogeTicks FHorloge;
  String FDossierInstallation;
  // Local controllers the administrator removed in this run: their entries
  // stay in the controllers' own file, which the console never writes.
  std::set<String> FServeursRetires;
  bool FTermine = false;
};

} // namespace Quorlin
