// The two remote services of the controller's mail as both sides name them:
// whether it can send, and its mail profiles.  The controller implements
// them (programs/controller/ServicesMessagerieControleur.h); the console
// reaches them through their proxies.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "security/OffuscationMemoire.h"
#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

QL_CHAMPS(TypeConfigOAuthSmtp, Scenario, IdClient, SecretClient, PointTermAutorisation, PointTermJeton,
          PointTermPeripherique, Etendue, Pkce, AvecJetons, JetonAcces, JetonActualisation, ExpirationJetonAcces)
QL_CHAMPS(TypeConfigSmtp, NomServeur, PortTcpServeur, NomClient, AvecAuthentification, Identifiant,
          GenreAuthentification, MotDePasse, ConfigOAuth, TLSImplicite, SansChiffrement, AccepterAnciennesVersionsTLS,
          TimeOut, Confirmes)
QL_CHAMPS(TypeProfilMessagerie, Identifiant, Nom, ConfigSmtp)

struct IServiceCapaciteEnvoiMailServeur : IInterface {
  QL_INTERFACE(IServiceCapaciteEnvoiMailServeur, IInterface, "{ABC0174B-450F-444D-A3B7-0AB0EC44FEC0}")
  virtual bool GetPermetEnvoi() = 0;
};

struct IServiceProfilsMessagerie : IInterface {
  QL_INTERFACE(IServiceProfilsMessagerie, IInterface, "{1330864F-3299-43DA-BD1D-46D3CA183B87}")
  virtual TArrayProfilMessagerie RecupererListe() = 0;
  virtual void AjouterProfil(const TypeProfilMessagerie& AProfil) = 0;
  virtual void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) = 0;
  virtual void SupprimerProfil(const String& AIdentifiant) = 0;
};

QL_SERVICE_INVOCABLE(IServiceCapaciteEnvoiMailServeur, (GetPermetEnvoi))
QL_SERVICE_INVOCABLE(IServiceProfilsMessagerie, (RecupererListe), (AjouterProfil, AProfil),
                     (ModifierProfil, AIdentifiant, AProfil), (SupprimerProfil, AIdentifiant))

} // namespace Quorlin
