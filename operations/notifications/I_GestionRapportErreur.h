// Exceptions that escape to the main loop: classified, gathered with their
// context into an error report and sent to the maker's error-report service.
#pragma once

#include "operations/notifications/ServiceRapportErreur.h"
#include "platform/rtl/ChaineRessource.h"

#include <map>
#include <vector>

namespace Quorlin {

class TClasse;

QL_RESSOURCE(I_GestionRapportErreur, RS_ErreurRepetee_DS, u"Cette erreur est apparue %d fois depuis le %s")

struct IFournisseurInformationsRapportErreur : IInterface {
  QL_INTERFACE(IFournisseurInformationsRapportErreur, IInterface, "{5B0F6E21-94C8-4A73-B2D5-0E8C17A93F64}")
  // Keys read: "AffichageCourant", "FichesOuvertes", "Moniteurs".
  virtual void AjouterInformations(std::map<String, String>& AInformations, TObjet* AFicheEnvoi) = 0;
};

struct IGestionRapportErreur : IInterface {
  QL_INTERFACE(IGestionRapportErreur, IInterface, "{E2A94C07-3D1B-4F86-9C5E-71B0D8A2F3C9}")
  // The application's handling of an exception that reached its main loop.
  virtual void GererException(IInterface* ASender, const Exception& AException) = 0;
  virtual void AjouterFournisseur(IFournisseurInformationsRapportErreur* AFournisseur) = 0;
  virtual void RetirerFournisseur(IFournisseurInformationsRapportErreur* AFournisseur) = 0;
};

// Where the reports go and what they carry that the manager does not know.
struct TypeConfigurationRapportErreur {
  // The endpoint setting (the test option replaces it); empty: nothing sent.
  std::function<String()> Adresse;
  std::function<String()> IdClient;
  TypeEnvoiRequeteEditeur Envoi;
  // The machine's description; read from the system when not given.
  std::function<TypeMachineRapportErreur()> Machine;
  // The clock, UTC milliseconds; the system's when not given.
  std::function<int64_t()> MaintenantUtcMs;
};

class TGestionRapportErreur : public TImplemente<TObjetInterfacable, IGestionRapportErreur> {
  QL_CLASSE(TGestionRapportErreur, TObjetInterfacable)
public:
  // AClassesIgnorees: exceptions neither journalled nor reported;
  // AClassesJournalisees: journalled, never reported.
  TGestionRapportErreur(IInformationApplication* AInformation, TypeConfigurationRapportErreur AConfiguration,
                        std::vector<const TClasse*> AClassesIgnorees, std::vector<const TClasse*> AClassesJournalisees);

  void AjouterFournisseur(IFournisseurInformationsRapportErreur* AFournisseur) override;
  void RetirerFournisseur(IFournisseurInformationsRapportErreur* AFournisseur) override;

  // 1: journalled only; 2: ignored; 0: reportable.
  int32_t ClasserException(const Exception& AException) const;
  // Builds and sends one report; never raises.
  void EnvoyerRapport(const String& AClasse, const String& AMessage, int64_t ADatePremiereUtcMs, int64_t ADateUtcMs,
                      int32_t ANbOccurrences, const String& AInfo, TObjet* AFiche, const String& AAdresseErreur);
  // The address of the report's service now.
  String AdresseService() const;

protected:
  virtual void SignalerErreur(const Exception& AException, int64_t ADateUtcMs, const String& AInfo,
                              TObjet* AFiche) = 0;
  int64_t Maintenant() const;
  // Where an exception's class lives ("module+offset").
  static String AdresseErreur(const Exception& AException);
  // An address that is not https is never used.
  virtual void SignalerAdresseRefusee(const String&) {}

  TRef<IInformationApplication> FInformation;
  TypeConfigurationRapportErreur FConfiguration;

private:
  std::vector<TRef<IFournisseurInformationsRapportErreur>> FFournisseurs;
  std::vector<const TClasse*> FClassesIgnorees;
  std::vector<const TClasse*> FClassesJournalisees;
};

// "Cette erreur est apparue …" as the report's comment says it.
String CommentaireRapportErreur(const String& AInfo, int32_t ANbOccurrences, int64_t ADatePremiereUtcMs);

} // namespace Quorlin
