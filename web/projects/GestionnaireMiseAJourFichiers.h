// Files kept current by downloading them again from pools of URLs: once a
// day, at once for a file without a usable copy, and on request.  A download
// replaces the saved copy only when its content differs, and subscribers hear
// of every result.  Runs on the main thread (the downloads on the service's
// own thread).
#pragma once

#include "application/DeclarationsServicesControleur.h"  // INotifMiseAJourFichier
#include "application/MiseAJourFichiers.h"
#include "application/TachePlanifiee.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/InvocateurMultiple.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"

#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace Quorlin {

struct IAdminJournalEvenement;
struct IChiffreur;
struct IDossierSpecial;
struct IPersistanceParametresApplicatif;

QL_RESSOURCE(ImplGestionnaireMiseAJourFichiers, ImplGestionnaireMiseAJourFichiers_RS_TelechargementEchec_SS,
             u"Erreur de téléchargement url : %s (%s)")
QL_RESSOURCE(ImplGestionnaireMiseAJourFichiers, RS_NomFichierAMaintenirManquant,
             u"Il faut fournir un nom de fichier à maintenir à jour")
QL_RESSOURCE(ImplGestionnaireMiseAJourFichiers, RS_EmplacementEnregistrementManquant_S,
             u"Il faut fournir un emplacement où enregistrer le fichier %s")
QL_RESSOURCE(ImplGestionnaireMiseAJourFichiers, RS_FichierNonChiffre, u"Ce fichier n'est pas chiffré !")

class TInformationsFichierAMettreAJour {
public:
  TInformationsFichierAMettreAJour(const String& ANomFichier, const String& ACheminEnregistrement,
                                   const String& ACheminOrigine, const std::vector<String>& APoolUrlTelechargement,
                                   bool AChiffrer, bool ATracerEchec, std::mt19937& AAleatoire);

  void AjouterUrlTelechargement(const String& AUrlTelechargement) { FPoolUrlTelechargement.push_back(AUrlTelechargement); }
  // A new random start.
  void ModifierPoolUrlTelechargement(const std::vector<String>& APoolUrlTelechargement);
  // The pool's next URL in turn; empty for an empty pool.
  String GetUrlTelechargement();

  String FCheminEnregistrement;
  String FCheminOrigine;
  String FCheminAUtiliser;
  std::vector<String> FPoolUrlTelechargement;
  int32_t FIndex = 0;
  bool FAChiffrer;
  bool FTracerEchec;
  // The URLs of the requests under way, oldest first: a failure names the
  // URL that failed.
  std::deque<String> FUrlsDemandees;

private:
  std::mt19937& FAleatoire;
};

class TGestionnaireMiseAJourFichiers;

// Asks its manager, once a day, to download every file.
class TTacheMiseAJourFichiers : public TTachePlanifiee {
  QL_CLASSE(TTacheMiseAJourFichiers, TTachePlanifiee)
public:
  explicit TTacheMiseAJourFichiers(TGestionnaireMiseAJourFichiers* AGestionnaire)
      : TTachePlanifiee(false, true), FGestionnaire(AGestionnaire) {}
  void Executer() override;
  void Oublier() { FGestionnaire = nullptr; }

private:
  TGestionnaireMiseAJourFichiers* FGestionnaire;  // owns the task
};

class TGestionnaireMiseAJourFichiers : public TImplemente<TObjetInterfacable, IGestionnaireMiseAjourFichiers> {
  QL_CLASSE(TGestionnaireMiseAJourFichiers, TObjetInterfacable)
public:
  // AServiceHttp outlives the manager.  ACle, AVecteur: AES-256 key and
  // vector of the encrypted files.  ADossierTelechargements: where the
  // downloads land before they are checked (created 0700).
  // AReveil (may be nil): the main thread's wait, woken at each download's
  // end so that its subscribers hear of it at once.
  TGestionnaireMiseAJourFichiers(TSessionClientsHttp* AServiceHttp, IAdminJournalEvenement* AJournal,
                                 const TBytes& ACle, const TBytes& AVecteur, const String& ADossierTelechargements,
                                 IReveilThread* AReveil = nullptr);
  // The same with a session of its own.
  TGestionnaireMiseAJourFichiers(std::unique_ptr<TSessionClientsHttp> AServiceHttp, IAdminJournalEvenement* AJournal,
                                 const TBytes& ACle, const TBytes& AVecteur, const String& ADossierTelechargements,
                                 IReveilThread* AReveil = nullptr);
  ~TGestionnaireMiseAJourFichiers() override;

  void AjouterFichier(const TGUID& AIdentifiant, const String& ANomFichier, const String& ACheminEnregistrement,
                      const String& ACheminOrigine, const std::vector<String>& APoolUrlTelechargement, bool AChiffrer,
                      bool ATracerEchec) override;
  void SupprimerFichier(const TGUID& AIdentifiant) override { FFichiers.erase(AIdentifiant); }
  void AjouterUrlTelechargement(const TGUID& AIdentifiant, const String& AUrl) override;
  void ModifierPoolUrlTelechargement(const TGUID& AIdentifiant,
                                     const std::vector<String>& APoolUrlTelechargement) override;
  String GetCheminFichier(const TGUID& AIdentifiant) override;
  TBytes GetContenuDechiffre(const TGUID& AIdentifiant) override;
  void ForcerTelechargement(const TGUID& AIdentifiant) override;
  bool Abonner(INotifMiseAJourFichier* AAbonne) override;
  bool Desabonner(INotifMiseAJourFichier* AAbonne) override;

  // The daily run: every file from its pool's next URL.
  void TelechargerTout();
  // The results of the download service, in order.
  void TraiterResultats(const std::vector<TypeResultatTelechargement>& AResultats);
  ITachePlanifiee* Tache() const { return FTache.Get(); }
  IServiceQuorlinMiseAJourFichiers* ServiceTelechargement() const { return FServiceTelechargement.Get(); }

private:
  void Demander(const TGUID& AIdentifiant, TInformationsFichierAMettreAJour& AFichier);
  // True when the copy in use was replaced; raises when it could not be.
  bool Installer(TInformationsFichierAMettreAJour& AFichier, const String& ATelecharge);

  std::unique_ptr<TSessionClientsHttp> FSessionPossedee;
  std::mt19937 FAleatoire;
  TRef<TTacheMiseAJourFichiers> FTache;
  std::map<TGUID, std::unique_ptr<TInformationsFichierAMettreAJour>> FFichiers;
  TRef<IServiceQuorlinMiseAJourFichiers> FServiceTelechargement;
  TRef<IInvocateurMultiple<INotifMiseAJourFichier>> FAbonnes;
  TRef<IChiffreur> FChiffreur;
  TRef<IAdminJournalEvenement> FJournal;
};

// The key and the vector of the encrypted files: the settings' node
// "MiseAJourFichiers" ("CleAES", "VecteurAES", hexadecimal), else the
// program's defaults.  They only keep the files from plain sight: whoever
// uses a file decides whether to trust it.
void LireCleMiseAJourFichiers(IPersistanceParametresApplicatif* AParametres, TBytes& ACle, TBytes& AVecteur);
// The controller's manager: its own HTTP session (system authorities), the
// downloads under the work folder.
TRef<IGestionnaireMiseAjourFichiers> CreerGestionnaireMiseAJourFichiers(IPersistanceParametresApplicatif* AParametres,
                                                                        IAdminJournalEvenement* AJournal,
                                                                        IDossierSpecial* ADossiers,
                                                                        IReveilThread* AReveil = nullptr);
// The downloads folder under a work folder.
String DossierTelechargementsMiseAJourFichiers(const String& ADossierTravail);

} // namespace Quorlin
