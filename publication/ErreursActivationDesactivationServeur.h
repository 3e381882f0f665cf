// Why a server could not be put into service or taken out of it.  Each error
// crosses to the console with its fields and tells it how to react: send the
// request again with a relaxed context, or open a settings page.
#pragma once

#include "application/DeclarationsServicesControleur.h"  // TypeContexteActivation
#include "serialisation/ExceptionSerialisable.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "platform/rtl/ChaineRessource.h"
#include "sessions/session/NotificationsSessions.h"

namespace Quorlin {

QL_RESSOURCE(ImplAdminServeur_Publication, ImplAdminServeur_Publication_RS_SPREnModeUsageExclusif,
             u"Un utilisateur est en mode \"Usage exclusif\". Il est impossible d'arrêter la mise en service.")

struct TypeContexteDesactivation {
  // The reason given to the client programs disconnected; MDA_Aucun: none.
  TypeModeDeconnexionApplicatif Motif = TypeModeDeconnexionApplicatif::MDA_Aucun;
  bool VerifierClients = false;
};
QL_CHAMPS(TypeContexteDesactivation, Motif, VerifierClients)

// Settings pages the console opens after some failures.
inline constexpr const char16_t* IDAffichageSauvegardeEtArchivage = u"SAUVEGARDEETARCHIVAGE";
inline constexpr const char16_t* IDAffichageDeleguerAuthentification = u"DELEGUERAUTHENTIFICATION";

class EErreurActivationDesactivationServeur : public EExceptionSerialisable {
  QL_CLASSE(EErreurActivationDesactivationServeur, EExceptionSerialisable)
public:
  EErreurActivationDesactivationServeur() = default;
  EErreurActivationDesactivationServeur(String ATitre, String AMessage, bool ARecuperable)
      : EExceptionSerialisable(std::move(AMessage)), FTitre(std::move(ATitre)), FRecuperable(ARecuperable) {}

  Exception* Cloner() const override { return new EErreurActivationDesactivationServeur(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  // After the message: the title, then the recoverable flag.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // A message that closes itself after 10 s when the program runs as a
  // service, an information message otherwise.
  void AfficherMessageDErreur() const;

  const String& Titre() const { return FTitre; }
  bool Recuperable() const { return FRecuperable; }

private:
  String FTitre;
  bool FRecuperable = false;
};

// What the console calls on a failure it received: true sends the same
// request again with the context as changed; AIDAffichage names the page to
// open afterwards.  By default an unrecoverable error is shown, and false.
class EErreurActivationServeur : public EErreurActivationDesactivationServeur {
  QL_CLASSE(EErreurActivationServeur, EErreurActivationDesactivationServeur)
public:
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;
  Exception* Cloner() const override { return new EErreurActivationServeur(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  virtual bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const;
};

class EErreurDesactivationServeur : public EErreurActivationDesactivationServeur {
  QL_CLASSE(EErreurDesactivationServeur, EErreurActivationDesactivationServeur)
public:
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;
  Exception* Cloner() const override { return new EErreurDesactivationServeur(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  virtual bool GererErreur(TypeContexteDesactivation& AContexte, String& AIDAffichage) const;
};

// The class of an error of the family, with its creation by title and
// message in its branch's recoverable state.
#define QL_ERREUR_ACTIVATION(Nom, Parent, Recuperable)                                              \
  class Nom : public Parent {                                                                       \
    QL_CLASSE(Nom, Parent)                                                                          \
  public:                                                                                           \
    Nom() = default;                                                                                \
    Nom(String ATitre, String AMessage) : Parent(std::move(ATitre), std::move(AMessage), Recuperable) {} \
    Exception* Cloner() const override { return new Nom(*this); }                                   \
    [[noreturn]] void Relancer() const override { throw *this; }                                    \
  };

QL_ERREUR_ACTIVATION(EErreurRecuperableActivationServeur, EErreurActivationServeur, true)
QL_ERREUR_ACTIVATION(EErreurNonRecuperableActivationServeur, EErreurActivationServeur, false)
QL_ERREUR_ACTIVATION(EErreurRecuperableDesactivationServeur, EErreurDesactivationServeur, true)
QL_ERREUR_ACTIVATION(EErreurNonRecuperableDesactivationServeur, EErreurDesactivationServeur, false)

#undef QL_ERREUR_ACTIVATION

// A leaf with no behaviour of its own.
#define QL_ERREUR_ACTIVATION_FEUILLE(Nom, Parent)                                         \
  class Nom : public Parent {                                                             \
    QL_CLASSE(Nom, Parent)                                                                \
  public:                                                                                 \
    Nom() = default;                                                                      \
    Nom(String ATitre, String AMessage) : Parent(std::move(ATitre), std::move(AMessage)) {} \
    Exception* Cloner() const override { return new Nom(*this); }                         \
    [[noreturn]] void Relancer() const override { throw *this; }                          \
  };

QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceServeurDeconnecteDuRoduruziva, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceBaseNonChargee, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceFichierInaccessible, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceBaseNonSauvee, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceFichiersBaseInvalides, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceFormatFichierInconnu, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceArchiveOuverte, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceMdPAdminNonValide, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceServiceNTPresent, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceServeurDonneesSansNomPublie, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceParametresSecuriteIncorrects, EErreurNonRecuperableActivationServeur)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurArretMiseEnServiceClientEnModeExclusif, EErreurNonRecuperableDesactivationServeur)

// The base lies where it should not (a network drive): shown, then the
// request goes again without that check.
class EErreurMiseEnServiceEmplacementBaseInaproprie : public EErreurRecuperableActivationServeur {
  QL_CLASSE(EErreurMiseEnServiceEmplacementBaseInaproprie, EErreurRecuperableActivationServeur)
public:
  EErreurMiseEnServiceEmplacementBaseInaproprie() = default;
  EErreurMiseEnServiceEmplacementBaseInaproprie(String ATitre, String AMessage, String ANomBase, bool ADisqueReseau)
      : EErreurRecuperableActivationServeur(std::move(ATitre), std::move(AMessage)), FNomBase(std::move(ANomBase)),
        FDisqueReseau(ADisqueReseau) {}
  Exception* Cloner() const override { return new EErreurMiseEnServiceEmplacementBaseInaproprie(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const override;

  const String& NomBase() const { return FNomBase; }
  bool DisqueReseau() const { return FDisqueReseau; }

private:
  String FNomBase;
  bool FDisqueReseau = false;
};

class EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage : public EErreurNonRecuperableActivationServeur {
  QL_CLASSE(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage, EErreurNonRecuperableActivationServeur)
public:
  EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage() = default;
  EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage(String ATitre, String AMessage)
      : EErreurNonRecuperableActivationServeur(std::move(ATitre), std::move(AMessage)) {}
  Exception* Cloner() const override { return new EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const override;
};

QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule,
                             EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage)
QL_ERREUR_ACTIVATION_FEUILLE(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule,
                             EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage)

#undef QL_ERREUR_ACTIVATION_FEUILLE

class EErreurMiseEnServiceParametresDelegationsIncorrects : public EErreurNonRecuperableActivationServeur {
  QL_CLASSE(EErreurMiseEnServiceParametresDelegationsIncorrects, EErreurNonRecuperableActivationServeur)
public:
  EErreurMiseEnServiceParametresDelegationsIncorrects() = default;
  EErreurMiseEnServiceParametresDelegationsIncorrects(String ATitre, String AMessage)
      : EErreurNonRecuperableActivationServeur(std::move(ATitre), std::move(AMessage)) {}
  Exception* Cloner() const override { return new EErreurMiseEnServiceParametresDelegationsIncorrects(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  bool GererErreur(TypeContexteActivation& AContexte, String& AIDAffichage) const override;
};

// Programs are still connected: the console asks whether to stop anyway and,
// on yes, sends the stop again without the check.  The message is built by
// the side that raises, from the counts (the program's own texts).
class EErreurArretMiseEnServiceClientsConnectes : public EErreurRecuperableDesactivationServeur {
  QL_CLASSE(EErreurArretMiseEnServiceClientsConnectes, EErreurRecuperableDesactivationServeur)
public:
  EErreurArretMiseEnServiceClientsConnectes() = default;
  Exception* Cloner() const override { return new EErreurArretMiseEnServiceClientsConnectes(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  // After the title and flag: the data server's name, then the counts of
  // rich clients, HTTP servers, web services, relays and data servers (the
  // data-exchange clients do not travel).
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GererErreur(TypeContexteDesactivation& AContexte, String& AIDAffichage) const override;

  const String& NomServeurDonnees() const { return FNomServeurDonnees; }
  const TypeDecompteSessions& DecompteSessions() const { return FDecompteSessions; }

protected:
  EErreurArretMiseEnServiceClientsConnectes(String ANomServeurDonnees, const TypeDecompteSessions& ANbClients,
                                            String ATitre, String AMessage)
      : EErreurRecuperableDesactivationServeur(std::move(ATitre), std::move(AMessage)),
        FNomServeurDonnees(std::move(ANomServeurDonnees)), FDecompteSessions(ANbClients) {}

private:
  String FNomServeurDonnees;
  TypeDecompteSessions FDecompteSessions;
};

} // namespace Quorlin
