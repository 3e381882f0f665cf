// Messages the controller keeps for users of the suite until their client
// fetches them: serialisable results that each turn into one entry of the
// client's notification centre.  Other programs create most of them; here
// they are read, stored and given back.
#pragma once

#include "operations/messages/NotificationProps.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/Resultat.h"

#include <vector>

namespace Quorlin {

// Holds the French texts of the messages and declares the message classes that use them. The
// letters that end some resource names list the arguments of the template in order, S for a string
// and D for a number, and the lists passed to Format must agree with them. The classes fall into
// families that share fields and serialisation: one with a single information text, one describing
// a client program, and two that stand alone. Each concrete class supplies its own
// GetNotification, through which a message becomes an entry of the notification centre.
QL_RESSOURCE(MessageAEnvoyer, RS_TitreEchecArchivage_S, u"Echec de l'archivage du %s")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreEchecSauvegarde_S, u"Echec de la sauvegarde de %s")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreEchecImportExportAuto, u"Echec des import/export automatiques")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreCorrectionDroitsProfils, u"Réinitialisation des autorisations")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreAugmentationSecurite, u"Mise à niveau de la sécurité")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreReinitialisationProfils, u"Réinitialisation utilisateurs")
QL_RESSOURCE(MessageAEnvoyer, RS_TexteReinitialisationProfils,
             u"Suite à une erreur, vos utilisateurs administratifs ont dû être supprimés.")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreEspaceDisqueInsuffisant, u"Espace disque insuffisant")
QL_RESSOURCE(MessageAEnvoyer, RS_TexteEspaceDisqueInsuffisant_SDS,
             u"Pour assurer son fonctionnement, %0:s nécessite %1:d Mo d'espace disque disponible.\r\n"
             u"Certains lecteurs du poste où est installé cette application ne remplissent pas ces conditions : %2:s.")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreClientSurDisqueDistant, u"Une application client à mettre à jour")
QL_RESSOURCE(MessageAEnvoyer, RS_TexteClientSurDisqueDistant_SSS,
             u"Un %0:s installé sur un autre ordinateur n'est pas dans la bonne version.\r\n"
             u"Il s'agit d'un client partagé installé sur %1:s.\r\n\r\n"
             u"Nous vous conseillons d'installer la mise à jour %2:s sur cet autre poste.")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreClientSpecifique_S, u"Une application %s à mettre à jour")
QL_RESSOURCE(MessageAEnvoyer, RS_TexteClientSpecifique_SSSSSS,
             u"Le %s installé sur %s s'est connecté le %s à %s au serveur.\r\n"
             u"Sa version (%s) était antérieure à celle du serveur (%s), nous vous conseillons de procéder à sa "
             u"mise à jour.")
QL_RESSOURCE(MessageAEnvoyer, RS_TitreClientIncompatible, u"Tentative de connexion")
QL_RESSOURCE(MessageAEnvoyer, RS_TentativeAvecPrecision_SSS,
             u"L'application %0:s a tenté de se connecter au %1:s depuis le poste \"%2:s\".")
QL_RESSOURCE(MessageAEnvoyer, RS_TentativeSansPrecision_SS,
             u"Une application a tenté de se connecter au %0:s depuis le poste \"%1:s\".")
QL_RESSOURCE(MessageAEnvoyer, RS_ConseilClientIncompatible,
             u"Il est vivement conseillé de désinstaller cette application ou de modifier ses paramètres de "
             u"connexion.")

// Escaped, then every CR LF as a line break.
String TexteHtmlNotification(StringView ATexte);

// What every message fills alike: its section, now, its class name, one
// unique notification closed by its button, from the product's base.
void PreparerNotificationMessage(TObjet* AMessage, TypeInfosSection& AInfosSection,
                                 TNotificationProps& ANotification);

// Base of the messages whose only data is one text. It stores and serialises that text but leaves
// GetNotification to the derived classes, so it stays abstract itself.
class TMessageAvecInfo : public TImplemente<TResultatAvecTitre, IGestionCentraleNotification> {
  QL_OBJET_SERIALISABLE(TMessageAvecInfo, TResultatAvecTitre)
public:
  using TImplemente::TImplemente;
  explicit TMessageAvecInfo(const String& AInfo) : TImplemente(true), FInfo(AInfo) {}
  // A literal converts to bool more readily than to String, so without this overload it could bind
  // to the inherited constructor that accepts true, and the text would be lost.
  explicit TMessageAvecInfo(const char16_t* AInfo) : TMessageAvecInfo(String(AInfo)) {}

  const String& Info() const { return FInfo; }

  // Both methods handle the base class's part first, then FInfo; change them together.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // Read directly by the derived classes: the two failure messages put it in the title, the other
  // three in the caption.
  String FInfo;
};

// Declares a message that differs from its base only in its class name and its GetNotification;
// the constructors, the text and the serialised layout are inherited. A new message takes one line
// below and a GetNotification body in the .cpp, without which the program does not link.
#define QL_MESSAGE_AVEC_INFO(NomClasse)                                                       \
  class NomClasse : public TMessageAvecInfo {                                                 \
    QL_OBJET_SERIALISABLE(NomClasse, TMessageAvecInfo)                                        \
  public:                                                                                     \
    using TMessageAvecInfo::TMessageAvecInfo;                                                 \
    void GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) override; \
  };

// These names are visible outside the code: PreparerNotificationMessage uses the class name as the
// notification's FId, so renaming a class changes that identifier.
QL_MESSAGE_AVEC_INFO(TMessageEchecArchivage)
QL_MESSAGE_AVEC_INFO(TMessageEchecSauvegarde)
QL_MESSAGE_AVEC_INFO(TMessageEchecImportExportAuto)
QL_MESSAGE_AVEC_INFO(TMessageCorrectionDroitsProfils)
QL_MESSAGE_AVEC_INFO(TMessageAugmentationSecuriteDeFacto)
#undef QL_MESSAGE_AVEC_INFO

// A client program found out of date or unable to connect.
class TMessageMiseAJourClient : public TImplemente<TResultat, IGestionCentraleNotification> {
  // Derives from TResultat and not from TResultatAvecTitre like the other messages, so its
  // serialised form starts with a different base part. Both methods below call that same base.
  QL_OBJET_SERIALISABLE(TMessageMiseAJourClient, TResultat)
public:
  using TImplemente::TImplemente;

  // What a field holds depends on the message. In TMessageMiseAJourClientSpecifique, Precision is
  // shown as the client's version; in TMessageClientIncompatible it names the program that tried
  // to connect, and Application fills the place of what it tried to reach.
  String Application, Precision, VersionServeur, Emplacement;
  // Read only by TMessageMiseAJourClientSpecifique, which splits it into a day and a time. It is
  // serialised for the other two as well, where it may stay 0.
  double DateConnexion = 0;  // date-time

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

// Works like the macro above, for messages that share the client fields: a derived class adds no
// data and only chooses which fields its text shows.
#define QL_MESSAGE_MISE_A_JOUR_CLIENT(NomClasse)                                              \
  class NomClasse : public TMessageMiseAJourClient {                                          \
    QL_OBJET_SERIALISABLE(NomClasse, TMessageMiseAJourClient)                                 \
  public:                                                                                     \
    using TMessageMiseAJourClient::TMessageMiseAJourClient;                                   \
    void GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) override; \
  };

// The first shows Application, the drive or share of Emplacement, and VersionServeur. The second
// shows all five fields. The third shows Application, Emplacement and, when it is not empty,
// Precision.
QL_MESSAGE_MISE_A_JOUR_CLIENT(TMessageMiseAJourClientSurDisqueDistant)
QL_MESSAGE_MISE_A_JOUR_CLIENT(TMessageMiseAJourClientSpecifique)
QL_MESSAGE_MISE_A_JOUR_CLIENT(TMessageClientIncompatible)
#undef QL_MESSAGE_MISE_A_JOUR_CLIENT

class TMessageReinitialisationProfils : public TImplemente<TResultatAvecTitre, IGestionCentraleNotification> {
  // The text of this message is fixed, so it has no fields and relies on the inherited
  // serialisation.
  QL_OBJET_SERIALISABLE(TMessageReinitialisationProfils, TResultatAvecTitre)
public:
  using TImplemente::TImplemente;
  void GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) override;
};

// Tells the user which drives lack the space a program needs. The fields are public and have no
// filling constructor: the creator sets them one by one, or Deserialiser does.
class TMessageEspaceDisqueInsuffisant : public TImplemente<TResultatAvecTitre, IGestionCentraleNotification> {
  QL_OBJET_SERIALISABLE(TMessageEspaceDisqueInsuffisant, TResultatAvecTitre)
public:
  using TImplemente::TImplemente;

  String Application;
  // Goes into the text as it is, in front of "Mo", so no conversion takes place on the way.
  int64_t EspaceNecessaire = 0;  // MB
  // The order is kept in the stream and in the sentence shown, where the names are joined with
  // commas.
  std::vector<String> Lecteurs;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) override;
};

} // namespace Quorlin
