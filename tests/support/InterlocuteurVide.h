// An interlocutor that does nothing: the base of the test doubles that need
// only a few of its operations and override those.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "foundation/RefJsonObject.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"

namespace QuorlinTest {

// Answers the whole set of interlocutor calls with fixed values: requests, replies and
// notifications are dropped, object getters give null, lists and identifiers come back
// default-constructed. No method here stores anything, so a setter never changes what its getter
// returns and calls may come in any order. A test double derives from it and overrides the
// operations its scenario reaches; code under test that dereferences one of the null results needs
// that getter overridden first.
class TInterlocuteurVide : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IInterlocuteur> {
  QL_CLASSE(TInterlocuteurVide, Quorlin::TObjetInterfacable)
public:
  using TGUID = Quorlin::TGUID;
  using TBytes = Quorlin::TBytes;
  template <class T> using TRef = Quorlin::TRef<T>;

  // Each method is marked override, so a changed signature in the interface breaks the build here
  // instead of leaving a double that silently no longer answers the call.
  TRef<Quorlin::IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void TransmettreMessage(Quorlin::IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t,
                          const TBytes&) override {}
  int32_t GetRoles() override { return 0; }
  Quorlin::TListeProxiesServicesInvocables* GetListeProxies() override { return nullptr; }
  Quorlin::TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return nullptr; }
  TRef<Quorlin::IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
  // The argument is dropped: after a set, GetGestionDonneesAnnexes still returns null. A double
  // that must hand the object back overrides both.
  void SetGestionDonneesAnnexes(Quorlin::IGestionDonneesAnnexes*) override {}
  TRef<Quorlin::IContexteSerialisation> GetContexteSerialisationBase() override { return nullptr; }
  void SetContexteSerialisationBase(Quorlin::IContexteSerialisation*) override {}
  TRef<Quorlin::IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  // Constant, whatever Activer is given: after Activer(false) this still answers true. A test that
  // follows activation has to override the pair.
  bool EstActif() override { return true; }
  void Activer(bool) override {}
  TRef<Quorlin::IConnecteurInterlocuteur> GetConnecteur() override { return nullptr; }
  // Agrees with the null GetConnecteur, and stays false even after ActiverConnecteur(true).
  bool ConnecteurActif() override { return false; }
  void ActiverConnecteur(bool) override {}
  TRef<Quorlin::IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return nullptr; }
  bool EstImage() override { return false; }
  TGUID GetIdentifiant() override { return {}; }
  // Goes through the virtual GetIdentifiant, so a double that overrides only that one gets the
  // same value here. The declarant and image identifiers below do not follow it and stay default.
  TGUID GetIdInterlocuteurOrig() override { return GetIdentifiant(); }
  TGUID GetIdInterlocuteurDeclarant() override { return {}; }
  TGUID GetIdInterlocuteurImage() override { return {}; }
  int32_t GetIdRequeteEnCours() override { return 0; }
  TGUID GetIdImageNotifiee() override { return {}; }
  void SetIdImageNotifiee(const TGUID&) override {}
  std::vector<TRef<Quorlin::IInterlocuteur>> GetInterlocuteursConnectes() override { return {}; }
  std::vector<TGUID> GetIdentifiantsImage() override { return {}; }
  TRef<Quorlin::IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return nullptr; }
  TRef<Quorlin::IInvocateurMultiple<Quorlin::IAbonneInterlocuteur>> GetAbonnes() override { return nullptr; }
  Quorlin::TypeInfosInterlocuteursConnectes GetInfosInterlocuteursConnectes(Quorlin::IIntermediaire*, bool) override {
    return {};
  }
  void AjouterInterlocuteursConnectes(const Quorlin::TypeInfosInterlocuteursConnectes&, Quorlin::IIntermediaire*,
                                      bool) override {}
  void RetirerInterlocuteursConnectes(const Quorlin::TypeInfosInterlocuteursConnectes&,
                                      Quorlin::IIntermediaire*) override {}
  std::vector<Quorlin::TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID&) override { return {}; }
  // Nothing is sent and no reply is produced, so a test that expects an answer must supply it from
  // its own override.
  void EnvoyerRequete(const TGUID&, const TGUID&, int32_t, int32_t, const TGUID&, int32_t, const TBytes&,
                      const TBytes&) override {}
  void EnvoyerReponse(const TGUID&, const TGUID&, int32_t, int32_t, bool, const TBytes&) override {}
  void EnvoyerCleIntermediaire(const TGUID&, const TGUID&, const TGUID&, const TBytes&) override {}
  void FermerIntermediaire(const TGUID&, const TGUID&, const TGUID&) override {}
  // Grants each notification, so code that asks first goes on to its sending path.
  bool AutoriserEnvoiNotification(const TGUID&, int32_t) override { return true; }
  TBytes SerialiserException(Quorlin::Exception*) override { return {}; }
  // Null even for bytes that came from SerialiserException, which are empty: an exception does not
  // survive the round trip.
  Quorlin::Exception* DeserialiserException(const TBytes&) override { return nullptr; }
  void InterrompreAttente(const TGUID&, const TGUID&, int32_t, int32_t, const Quorlin::String&) override {}
  void Bloquer(const TGUID&, int32_t, const Quorlin::String&) override {}
  void ChargerProxies(Quorlin::TGestionnaireInvocateursMultiplesCS*) override {}
  void LibererProxies(Quorlin::TGestionnaireInvocateursMultiplesCS*) override {}
  // True from the start, without ChargerProxies having been called, and still true after
  // LibererProxies.
  bool ProxiesCharges() override { return true; }
  void ViderNotificationsEnAttente() override {}
  void VerifierContraintesApplicatives() override {}
  TBytes SerialiserDonneesAnnexes(int32_t) override { return {}; }
  void Fermer() override {}
};

} // namespace QuorlinTest
