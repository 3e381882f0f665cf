// The mails that give users of a hosted installation their access codes:
// connection codes, the hosting console's access instructions and its
// activation code.  Each call builds one batch, one mail per user, and
// hands it to the server's mail facility, which sends it in the background;
// the answer is the send's identifier, empty when nothing could be handed
// over (the reason goes to the operations journal, never the mail's text).
#pragma once

#include "common/foundation/InformationApplication.h"
#include "communication/I_AdminJournalEvenement.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Quorlin {

class TXiUtilisateur;
struct TypeUtilisateur;

QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_ObjetConnexion_S, u"Connexion à %s")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_MailConnexionAvecConsole,
             u"«CivPrenomNom»,\r\n\r\nVeuillez trouver ci-dessous les différents codes permettant :\r\n - d'accéder à la "
             u"console d'hébergement «Produit»,\r\n - de vous connecter à «Produit» à partir du Client installé sur "
             u"votre poste ou de l'Espace «Produit».net via votre navigateur.\r\n\r\n\t- Identifiant de connexion : "
             u"«Identifiant»\r\n\t- Mot de passe : «MotDePasse»\r\n\tLa saisie du mot de passe doit respecter les "
             u"minuscules et majuscules.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_MailConnexion,
             u"«CivPrenomNom»,\r\n\r\nVeuillez trouver ci-dessous les différents codes permettant de vous connecter à "
             u"«Produit» à partir du Client installé sur votre poste ou de l'Espace «Produit».net via votre "
             u"navigateur.\r\n\t- Identifiant de connexion : «Identifiant»\r\n\t- Mot de passe : «MotDePasse»\r\n\tLa "
             u"saisie du mot de passe doit respecter les minuscules et majuscules.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_CodesTemporaires,
             u"Ces codes sont obligatoires lors de la première connexion, pour des raisons de sécurité vous serez "
             u"immédiatement invité à personnaliser votre mot de passe.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_CodesPersonnalisables,
             u"Ces codes sont obligatoires lors de la première connexion, vous pourrez, par la suite, facilement les "
             u"personnaliser.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_MailAccesConsole,
             u"«CivPrenomNom»,\r\n\r\n«Produit» est désormais hébergé par QUORLIN, ainsi l'administration de vos "
             u"serveurs se fait au travers de l'application « Console d'hébergement », fonctionnant exclusivement "
             u"sous Windows, que vous pouvez télécharger à l'adresse suivante : «URLHebergement»\r\nL'accès à cette "
             u"console requiert :\r\n\t- le numéro d'hébergement «NumeroHebergement»,\r\n\t- vos identifiant et mot "
             u"de passe «Produit».\r\n\r\nL'accès à la base de données s'effectue toujours au travers du Client "
             u"installé sur votre poste ou de l'Espace «Produit».net via votre navigateur.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_ObjetCodeActivation, u"Code d'activation de la console d'hébergement")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_MailCodeActivation,
             u"«CivPrenomNom»,\r\n\r\nSuite à votre installation de la console d'hébergement, veuillez trouver "
             u"ci-dessous le code permettant d'activer son utilisation.\r\n\t«MotDePasse»\r\n\r\nCe code est à "
             u"renseigner dans le champ prévu à cet effet.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_SignatureHebergement,
             u"Cordialement,\r\n\tLe responsable de l'hébergement")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_EchecEnvoiMailConnexion,
             u"Echec pendant l'envoi de l'E-Mail de connexion")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_AdresseConsoleHebergementAbsente,
             u"Les e-mails d'accès à la console d'hébergement n'ont pas été envoyés : l'adresse https de "
             u"téléchargement de la console n'est pas définie dans les paramètres du contrôleur.")
QL_RESSOURCE(UtilitaireCP_EMailUtilisateurs, RS_LienTelechargement_SS,
             u"<a href=\"%s\"><span style=\"color:blue\">%s</span></a>")

// The text of one kind of mail for one user.
struct IConstructeurContenuMail : IInterface {
  QL_INTERFACE(IConstructeurContenuMail, IInterface, "{FBB45929-9DDC-4F62-91D0-81C4B9B3B67D}")
  // False when this user gets no mail; ATexte is HTML.
  virtual bool ConstruireContenu(uint32_t ANumero, const TypeUtilisateur& AUtilisateur, const String& AProduit,
                                 String& ATexte) = 0;
  virtual String ConstruireObjet(const String& AProduit) = 0;
};

class TUtilitaireCP_EMailUtilisateurs {
public:
  TUtilitaireCP_EMailUtilisateurs() = delete;

  // Set at the start of the server, cleared (nil, nil) at its stop; nothing
  // is sent without application information.
  static void AffecterClassVar(IInformationApplication* AInformationApplication,
                               IAdminJournalEvenement* AAdminJournalEvenement);
  // The https address of the hosting console's download page (a setting of
  // the controller); anything else counts as none.
  static void DefinirAdresseConsoleHebergement(const String& AAdresse);

  static String EnvoyerMailsConnexion(TXiUtilisateur* AXiUtilisateur, const std::vector<uint32_t>& AListeUtilisateur,
                                      IGestionEnvoiMail* AGestionEnvoiMail);
  static String EnvoyerMailsAccesConsole(TXiUtilisateur* AXiUtilisateur,
                                         const std::vector<uint32_t>& AListeUtilisateur,
                                         const String& ANumeroHebergement, IGestionEnvoiMail* AGestionEnvoiMail);
  static String EnvoyerMailCleAutorisation(TXiUtilisateur* AXiUtilisateur, uint32_t ANumeroUtilisateur,
                                           const String& AMotDePasseTelechargementCertificat,
                                           IGestionEnvoiMail* AGestionEnvoiMail);

private:
  static String EnvoyerMailsUtilisateurs(TXiUtilisateur* AXiUtilisateur, const std::vector<uint32_t>& AListe,
                                         IConstructeurContenuMail* AConstructeur, IGestionEnvoiMail* AGestionEnvoiMail);
  static void Journaliser(const String& AMessage);
};

} // namespace Quorlin
