// The console's administration entity of one controller: its pages in a
// fixed order, its state in service read from the controller's
// publication, its one action (put the controller into or out of service),
// the identities of the console's sessions on it, and the companions its
// pages share (publication, security cache, user-base session).  The
// factory the console's administration link makes it with.
#pragma once

#include "console/core/GestionServeurAdministreSignaleVN.h"
#include "console/core/MoteurAffichageAS.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>

namespace Quorlin {

struct IGestionGlobaleEvenements;
struct IMonsieurFiche;
struct ISessionsClientsHttp;
struct IGestionCacheImages;
class TGestionASBaseUTI;
class TGestionASPublicationRoduruzivaVN;
class TObjetAffichage;
struct TypeEtatUpdateObjetAffichage;

QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_ActiverControleur, u"Activer le contrôleur")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_DesactiverControleur, u"Désactiver le contrôleur")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_Connecte, u"connecté")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_EtatVerrouille, u"Verrouillé")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_ServiceControleurArrete,
             u"Le service systemd associé à ce contrôleur est arrêté, vous devez le redémarrer pour pouvoir le piloter.")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_ExplicationControleurEteint,
             u"Ce contrôleur est éteint : démarrez-le par «\u00A0Démarrer le contrôleur\u00A0» dans le menu Fichier "
             u"pour pouvoir le piloter.")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageRuvuveres, u"Ruvuveres du réseau")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageUtilisateurs, u"Utilisateurs du réseau")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageParametresPublication, u"Paramètres de publication")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageDeleguerAuthentification, u"Déléguer l'authentification")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageParametresSecurite, u"Paramètres de sécurité")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageMiseAJour, u"Mise à jour automatique")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageJournal, u"Journal des opérations")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_PageAdministrationDistance, u"Administration à distance")

// The console's services the entities are made with.
// (The headers of its interfaces are included where it is made.)
struct TypeServicesConsoleRoduruzivaVN {
  TRef<ISessionsClientsHttp> SessionsClientsHttp;
  TRef<IAttente> Attente;
  TRef<IRefJsonObject> IdentiteClient;
  TRef<IMonsieurFiche> MonsieurFiche;
  TRef<IGestionCacheImages> CacheImages;
  TRef<IGestionTraitementDiffere> GestionTraitementDiffere;
  TRef<IInformationApplication> InformationApplication;
  TRef<IGestionGlobaleEvenements> GestionGlobaleEvenements;
  TRef<IClientSvcMajSecondaire> ClientSvcMaj;
};

class TGestionServeurAdministreRoduruzivaVN : public TGestionServeurAdministreSignaleVN {
  QL_CLASSE(TGestionServeurAdministreRoduruzivaVN, TGestionServeurAdministreSignaleVN)
public:
  TGestionServeurAdministreRoduruzivaVN(IFabriqueConnecteursServicesCommunication* AFabriqueConnecteurs,
                                        const String& AGUIDDeclaration,
                                        IVerrouillageAdministrationAuthentification* AVerrouillage,
                                        const TypeServicesConsoleRoduruzivaVN& AServices,
                                        TypeHorlogeTicks AHorloge = nullptr);
  ~TGestionServeurAdministreRoduruzivaVN() override;

  // The pages of the page table, "RUVUVERES" current; the remote
  // administration's page for a local controller only.
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override;
  // " - <user> connecté" while the copy is open with a logged-in user.
  String GetTitre() override;
  String GetTexteInaccessible() override;
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override;
  void ApresConstruction() override;
  // In service while the controller's publication is.
  TypeEtatServeurAdministre GetEtatConnecte() override;
  // Linked but never logged in, its state unread: "Verrouillé", not
  // "Arrêté" (a refused login says nothing of the controller's state).
  TypeEtatServeurAdministre GetLibelleEtat(String& AImage, String& ALibelle) override;

  // The factory of the update page ("MISEAJOUR"), set by the program (the
  // page lives above this library); an empty page without it.
  static std::function<TRef<IInstanciateurFrameAS>(TGestionServeurAdministreRoduruzivaVN* AEntite)>
      InstanciateurPageMiseAJour;
  // The factory of the users page ("UTILISATEURS"), set by the program (the
  // page lives above this library); an empty page without it.
  static std::function<TRef<IInstanciateurFrameAS>(TGestionServeurAdministreRoduruzivaVN* AEntite)>
      InstanciateurPageUtilisateurs;

  // Visible; enabled while locked or for a super administrator.
  void EtatPageReservee(TObjetAffichage* APage, TypeEtatUpdateObjetAffichage& AEtat);

  TAction* ActionActivation() const { return FActionActivation.get(); }
  TGestionASBaseUTI* GestionASBaseUTI() const { return FGestionASBaseUTI; }
  TGestionASPublicationRoduruzivaVN* GestionASPublication() const { return FGestionASPublication; }
  const TypeServicesConsoleRoduruzivaVN& Services() const { return FServices; }

private:
  void ActionActivationUpdate();
  void ActionActivationExecute();

  TypeServicesConsoleRoduruzivaVN FServices;
  TCrochetsObjet FCrochetsObjet{"TGestionServeurAdministreRoduruzivaVN",
                               {QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, SessionsClientsHttp, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, Attente, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, IdentiteClient, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, MonsieurFiche, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, CacheImages, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, GestionTraitementDiffere, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, InformationApplication, FServices),
                                QL_CROCHET_CHAMP(TypeServicesConsoleRoduruzivaVN, GestionGlobaleEvenements, FServices)}};
  TGestionASPublicationRoduruzivaVN* FGestionASPublication = nullptr;  // in the dictionary
  TGestionASBaseUTI* FGestionASBaseUTI = nullptr;                      // in the dictionary
  std::unique_ptr<TAction> FActionActivation;
};

// The administration link's factory of controller entities.
class TInstanciateurGestionServeurAdministreRoduruzivaVN
    : public TImplemente<TObjetInterfacable, IInstanciateurGestionServeurAdministre> {
  QL_CLASSE(TInstanciateurGestionServeurAdministreRoduruzivaVN, TObjetInterfacable)
public:
  explicit TInstanciateurGestionServeurAdministreRoduruzivaVN(const TypeServicesConsoleRoduruzivaVN& AServices);
  ~TInstanciateurGestionServeurAdministreRoduruzivaVN() override;
  // The lock is looked up in the application's extensions (made after the
  // manager) when given none.
  TGestionServeurAdministreSignale* CreerGestionServeurAdministre(IFabriqueConnecteursServicesCommunication* AFabrique,
                                                                  const String& AGUIDDeclaration) override;
  void SetVerrouillage(IVerrouillageAdministrationAuthentification* AVerrou);

private:
  TypeServicesConsoleRoduruzivaVN FServices;
  TRef<IVerrouillageAdministrationAuthentification> FVerrou;
};

} // namespace Quorlin
