// The recovery of a previous release's users, profiles and ruvuveres into
// an administered controller: refused unless the controller is stopped and
// the console's user a super administrator; otherwise queued to the main
// loop, where the administrator picks the ".Profils" file (the dialog
// starting in that release's data folder, else in the folder of the
// releases' folders; the controller's own file refused), confirms, and the controller
// replaces its user base by the file or merges the file into it.
#pragma once

#include "application/TraitementDiffere.h"
#include "console/users/affichage/TraitementImportProfils.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

class TGestionServeurAdministreSignale;

QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_DroitsInsuffisants, u"Vos droits sont insuffisants.")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_ImportImpossible, u"Import impossible !")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_RecuperationUtilisateurs, u"Récupération des utilisateurs...")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_FichierUtilisateurs, u"Fichier utilisateurs")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_RecuperationSansFichier_S,
             u"Récupération des utilisateurs : aucun fichier de l'année %s trouvé, choisissez le fichier à récupérer")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_RaisonDroits,
             u"Seul un super-administrateur peut récupérer la configuration d'une version précédente : connectez-vous "
             u"avec un compte de super-administrateur.")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_RaisonEnService,
             u"La récupération n'est pas disponible tant que le contrôleur est en service : désactivez-le d'abord "
             u"(bouton «\u00A0Désactiver le contrôleur\u00A0»).")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_RaisonInjoignable,
             u"La récupération n'est pas disponible tant que le contrôleur n'est pas joignable : démarrez-le ; elle se "
             u"fait pendant qu'il est hors service, avant de l'activer.")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_FichierEnService,
             u"Ce fichier est celui que le contrôleur utilise en ce moment : le récupérer ne changerait rien, "
             u"choisissez le fichier d'une version précédente.")
QL_RESSOURCE(TraitementImportProfilsAS, RS_IP_FusionAvecRefus,
             u"Le fichier a été fusionné, sauf ce que la base des utilisateurs a refusé :")

// What the file chooser of the recovery is given.
inline constexpr int32_t OptionsChoixFichierImportProfils = 777;
inline constexpr const char16_t* ExtensionFichierImportProfils = u".Profils";

class TTraitementImportProfilsAS : public TTraitementImportProfilsGUI {
  QL_CLASSE(TTraitementImportProfilsAS, TTraitementImportProfilsGUI)
public:
  // The releases are the controller's.
  explicit TTraitementImportProfilsAS(TGestionServeurAdministreSignale* AGestionServeurAdministre);

  // Queued when allowed (the queue's answer); otherwise the refusal's box,
  // nothing queued, false.
  bool Executer() override;
  // The controller stopped (neither unreachable nor in service) and the
  // console's user a super administrator of its user base.
  bool ImportAutorise() override;
  // The rights first (deactivating the controller would not help), then
  // the controller's state.
  String RaisonImportRefuse() override;

  TGestionServeurAdministreSignale* GestionServeurAdministre() const { return FGestionServeurAdministre; }
  // The users file the controller runs on, in the running release's data
  // folder.
  String GetCheminFichierEnService();

protected:
  // On the controller's machine, where its files are.
  void SituerDossiers(TDossierSpecial& ADossiers) override;

private:
  TGestionServeurAdministreSignale* FGestionServeurAdministre;  // not owned
};

class TTraitementDiffereImportProfilsAS : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereImportProfilsAS, TTraitementDiffere)
public:
  // ADossierRepli: where the chooser opens when the file's folder is not
  // there (the folder of the releases' folders); AMillesime: the year
  // chosen, which the chooser's title names when its file is not found;
  // ACheminEnService: the file the controller runs on, which is not
  // recovered onto itself.
  TTraitementDiffereImportProfilsAS(TGestionServeurAdministreSignale* AGestionServeurAdministre,
                                    const String& ACheminFichier, const String& ADossierRepli = String(),
                                    const String& AMillesime = String(), const String& ACheminEnService = String());

  // True once the controller carried out the replacement or the merge.
  bool Executer() override;

  const String& CheminFichier() const { return FCheminFichier; }

private:
  // Replace: the console locked behind a new login afterwards.
  void Remplacer(const String& AChemin);
  // Merge: the phones without a number left without a calling code.
  void Fusionner(const String& AChemin, bool AAvecPolitiquesSecurite);

  TGestionServeurAdministreSignale* FGestionServeurAdministre;  // not owned
  String FCheminFichier;
  String FDossierRepli;
  String FMillesime;
  String FCheminEnService;
};

} // namespace Quorlin
