// Data-server models (named sets of user-to-group assignments), secondary
// servers with their publication parameters, and the one asynchronous change
// of a data server.  A started secondary server is neither deleted nor
// unbound from its host.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ImplServiceUTI_ModeleServeurDonnees, RS_Modele, u"Modèle")
// The text is the one the clients know, its typo included.
QL_RESSOURCE(ImplServiceUTI_ServeurSecondaire, RS_SupprimerAssociationPublicationNonArretee,
             u"Impoosible de supprimer l'association au poste hôte si la publication n'est pas arrêtée")
QL_RESSOURCE(ImplServiceUTI_ServeurSecondaire, RS_SuppressionPublicationUtilisee,
             u"Suppression impossible : cette publication est utilisée.")

// The port a new secondary server listens on.
inline constexpr uint16_t PortEcouteServeurSecondaireParDefaut = 80;

class TServiceModeleServeurDonnees : public TImplemente<TServiceBaseUtilisateurs, IServiceModeleServeurDonnees> {
  QL_CLASSE(TServiceModeleServeurDonnees, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;
  void Creer(const String& ANom, uint32_t& ANumeroCree) override;
  // Named "Modèle <system name>".
  void CreerDepuisServeurDonnees(uint32_t ANumeroServeurDonnees, uint32_t& ANumeroCree) override;
  // The model copies every assignment of the data server.
  void CreerDepuisServeurDonneesEtNom(uint32_t ANumeroServeurDonnees, const String& ANom,
                                      uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroModeleServeurDonnees) override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitServeurs();
  void VerifierServeurDonneesExiste(uint32_t ANumeroServeurDonnees);
};

class TServiceServeurSecondaire : public TImplemente<TServiceBaseUtilisateurs, IServiceServeurSecondaire> {
  QL_CLASSE(TServiceServeurSecondaire, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;
  // A new braced GUID from the system's secure random source, port 80, not
  // enciphered.
  void Creer(uint32_t ANumeroServeurDonnees, TypeGenreServeurSecondaire AGenre, const String& ANomPublie,
             const String& ARacine, uint32_t& ANumeroCree) override;
  void CreerAvecGUID(uint32_t ANumeroServeurDonnees, const String& AGUID, TypeGenreServeurSecondaire AGenre,
                     const String& ANomPublie, const String& ARacine, uint32_t& ANumeroCree) override;
  void ModifierNomPublie(uint32_t ANumeroServeurSecondaire, const String& ANomPublie) override;
  void ModifierAdresseIpEcouteDonnees(uint32_t ANumeroServeurSecondaire, const String& AAdresseIp) override;
  void ModifierPortTcpEcouteDonnees(uint32_t ANumeroServeurSecondaire, uint16_t APort) override;
  void ModifierAdresseIpEcouteAdminDonnees(uint32_t ANumeroServeurSecondaire, const String& AAdresseIp) override;
  void ModifierPortTcpEcouteAdminDonnees(uint32_t ANumeroServeurSecondaire, uint16_t APort) override;
  void ModifierChiffre(uint32_t ANumeroServeurSecondaire, bool AChiffre) override;
  void ModifierRacine(uint32_t ANumeroServeurSecondaire, const String& ARacine) override;
  void ModifierAdressesIpLocalesDonnees(uint32_t ANumeroServeurSecondaire,
                                        const std::vector<String>& AAdressesIp) override;
  void ModifierNomMachineLocaleDonnees(uint32_t ANumeroServeurSecondaire, const String& ANomMachine) override;
  // Normalised; the server's own URL is stored empty.
  void ModifierUrlPubliqueDonnees(uint32_t ANumeroServeurSecondaire, const String& AUrl) override;
  void ModifierPortTcpPublicDonnees(uint32_t ANumeroServeurSecondaire, uint16_t APort) override;
  void SupprimerAssociationPosteHote(uint32_t ANumeroServeurSecondaire) override;
  void Supprimer(uint32_t ANumeroServeurSecondaire) override;
  // A server that cannot be deleted is skipped; the failure goes to the
  // exception journal.
  void SupprimerTableau(const std::vector<uint32_t>& ATableauServeursSecondaires) override;

protected:
  void DeclarerProxies() override;

private:
  void CreerServeur(uint32_t ANumeroServeurDonnees, const String& AGUID, TypeGenreServeurSecondaire AGenre,
                    const String& ANomPublie, const String& ARacine, uint32_t& ANumeroCree);
  template <class F> void ModifierServeur(uint32_t ANumeroServeurSecondaire, F&& AChangement);
};

class TServiceServeurDonneesAsync : public TImplemente<TServiceBaseUtilisateurs, IServiceServeurDonneesAsync> {
  QL_CLASSE(TServiceServeurDonneesAsync, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;
  void ModifierNomBaseAssociee(uint32_t ANumeroServeurDonnees, const String& ANomBase) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin
