// The controller's side of its two mail services (declared in
// mail/settings/ServicesMessagerie.h).  Both serve logged-in sessions only;
// the profiles, which carry their secrets, only server administrators.
#pragma once

#include "mail/settings/GestionProfilsMessagerie.h"
#include "mail/settings/ServicesMessagerie.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

class TServiceCapaciteEnvoiMailServeur
    : public TImplemente<TServiceInvocableAvecSession, IServiceCapaciteEnvoiMailServeur> {
  QL_CLASSE(TServiceCapaciteEnvoiMailServeur, TServiceInvocableAvecSession)
public:
  TServiceCapaciteEnvoiMailServeur(TListeProxiesServicesInvocables* AListeProxies,
                                   IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                   IGestionEnvoiMail* AGestionEnvoiMail);
  bool GetPermetEnvoi() override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IGestionEnvoiMail> FGestionEnvoiMail;
};

class TServiceProfilsMessagerie : public TImplemente<TServiceInvocableAvecSession, IServiceProfilsMessagerie> {
  QL_CLASSE(TServiceProfilsMessagerie, TServiceInvocableAvecSession)
public:
  TServiceProfilsMessagerie(TListeProxiesServicesInvocables* AListeProxies,
                            IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                            IGestionProfilsMessagerie* AGestionProfils);
  TArrayProfilMessagerie RecupererListe() override;
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override;
  void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) override;
  void SupprimerProfil(const String& AIdentifiant) override;

protected:
  void DeclarerProxies() override;

private:
  IGestionProfilsMessagerie* Profils();

  TRef<IGestionProfilsMessagerie> FGestionProfils;
};

} // namespace Quorlin
