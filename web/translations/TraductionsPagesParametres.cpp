/*
 * Supplies the console script with the texts of two settings pages, the security of the
 * connections and the sending of mail. The texts are resource strings held in one namespace per
 * page, and each block opens its namespace and pairs the strings with the literal keys of the
 * script. The security block also asks the sessions code for sentences made from the values in
 * force and joins them to the fixed text of its four levels. The blocks hold no state of their
 * own: the base class collects the entries, and whoever adds such a block gives up its ownership.
 */
#include "web/translations/TraductionsPagesParametres.h"

#include "platform/rtl/Format.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"

namespace Quorlin {

namespace rs_traductions_page_securite {
// A resource name is its key with RS_ in front and underscores for dots, but only the pairs given
// to AjouterTraductions link the two. The ending _S announces one %s and _D one %d; both stay in
// the text for the page to fill. The figures in the details of levels 2 to 4 (30, 30 and 10
// minutes; 200, 100 and 50 attempts per second) are written in the text itself, so a change to
// those limits has to be repeated here. The letter in RS_pageSecurite_connexions_suspendue is
// explained by RS_pageSecurite_connexions_hintEtat: change them together.
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_titre, u"Paramètres de sécurité")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_titre, u"Niveau de contrôle des adresses IP non privilégiées")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_1, u"Désactivé")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_2, u"Niveau faible")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_3, u"Niveau moyen")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_4, u"Niveau élevé")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_detail1,
             u"Aucun blocage des adresses IP qui échouent à s'identifier\r\n"
             u"Aucune journalisation de la saturation UDP du serveur\r\n"
             u"Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_detail2,
             u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 30 minutes\r\n"
             u"Limitation du nombre de tentatives de connexion UDP par seconde (200)")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_detail3,
             u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 30 minutes\r\n"
             u"Limitation du nombre de tentatives de connexion UDP par seconde (100)")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_niveau_detail4,
             u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les 10 minutes\r\n"
             u"Limitation du nombre de tentatives de connexion UDP par seconde (50)")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_mode_interdire, u"Interdire toutes les adresses")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_mode_controler, u"Contrôler toutes les adresses")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_mode_infoInterdire,
             u"Toutes les adresses sont interdites sauf les adresses suivantes qui sont privilégiées ou contrôlées par le niveau défini :")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_mode_infoControler,
             u"Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui sont privilégiées ou interdites :")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_adresses_privilegiees, u"Adresses privilégiées")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_adresses_infoPrivilegiees, u"Elles ne sont soumises à aucun contrôle")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_adresses_controlees, u"Adresses contrôlées")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_adresses_infoControlees, u"Elles sont contrôlées par le niveau défini")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_adresses_interdites, u"Adresses interdites")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_adresses_infoInterdites, u"Elles ne peuvent jamais se connecter")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_bloc, u"Bloc d'adresses IP")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_ajouter, u"Ajouter un bloc d'adresses IP")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_supprimer, u"Retirer ce bloc d'adresses IP")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_aucun, u"Aucun bloc d'adresses IP")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_ajoute_S, u"Le bloc « %s » a été ajouté.")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_retire_S, u"Le bloc « %s » a été retiré.")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_toutPrivilegie_S,
             u"« %s » comprend toutes les adresses : plus aucune ne sera contrôlée, et les adresses interdites ou "
             u"suspendues pourront de nouveau se connecter. Ajouter ce bloc aux adresses privilégiées ?")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_blocs_toutInterdit_S,
             u"« %s » comprend toutes les adresses : plus aucun poste, hors des adresses privilégiées, ne pourra se "
             u"connecter au contrôleur. Ajouter ce bloc aux adresses interdites ?")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_mode_confirmerInterdire,
             u"Interdire toutes les adresses : seuls les postes des adresses privilégiées et des adresses contrôlées de "
             u"la liste pourront encore se connecter au contrôleur. Continuer ?")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_mode_change_S, u"Mode enregistré : %s.")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_debloque,
             u"Les adresses IP suspendues ont été débloquées. Un identifiant suspendu après trop d'échecs le reste "
             u"jusqu'à la fin de sa suspension (15 minutes) ou jusqu'au redémarrage du contrôleur.")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage, u"Filtrage des applications")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage_serveur, u"Connecter Serveur Varnelle uniquement depuis :")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage_interdirePour, u"Interdire ces adresses pour :")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage_serveurHttp, u"Varnelle.net")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage_client, u"Client Varnelle")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage_serviceWeb, u"Service web Varnelle")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_filtrage_echangeData, u"Varnelle.Data")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_titre, u"Adresses IP connectées")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_dernieres_D, u"Dernières connexions TCP (%d dernières minutes)")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_heure, u"Heure")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_ip, u"IP")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_hintIp, u"Adresse IP")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_etat, u"État")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_hintEtat,
             u"S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_suspendue, u"S")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_nbSusp, u"Nb. sus.")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_hintNbSusp, u"Nombre de suspensions")
QL_RESSOURCE(Glossaire_PageSecurite, RS_pageSecurite_connexions_rafraichir, u"Rafraîchir")
} // namespace rs_traductions_page_securite

namespace rs_traductions_page_messagerie {
// No string of this group has a placeholder, so the page shows them as they are. The limits they
// quote are plain text: port 1 to 65535 with 587 as default, and a delay of 10 to 60 whole
// seconds. Whoever changes what is accepted must change these sentences as well.
// RS_paramEMail_motDePasseConserve promises that an empty password field keeps the stored
// password, so the saving of the page has to go on treating an empty value as "unchanged" and not
// as "no password".
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_serveur, u"Serveur SMTP")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_nomServeur, u"Nom ou adresse IP du serveur SMTP :")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_port, u"Spécifiez le numéro de port utilisé (587 par défaut) :")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_configuration, u"Configuration du client SMTP")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_delai, u"Délai d'attente du serveur :")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_secondes, u"secondes")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_chiffrement, u"Chiffrer la communication avec TLS (SSL)")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_tlsExplicite,
             u"Communication chiffrée sur demande du serveur (commande STARTTLS)")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_tlsImplicite, u"Communication chiffrée dès la connexion")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_anciennesVersionsTLS,
             u"Autoriser les anciennes versions de TLS (moins sécurisées)")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_authentification, u"Mon serveur requiert une authentification")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_identifiant, u"Identifiant :")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_motDePasse, u"Mot de passe :")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_motDePasseConserve,
             u"Laisser vide pour conserver le mot de passe enregistré")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_expediteur, u"Expéditeur")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_conserverCopie,
             u"Conserver une copie des e-mails envoyés à l'adresse :")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_tousEnCopieCachee,
             u"Mettre tous les destinataires en copie cachée")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_serveurObligatoire,
             u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_portInvalide,
             u"Le numéro de port doit être compris entre 1 et 65535.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_delaiInvalide,
             u"Le délai d'attente doit être un nombre entier de 10 à 60 secondes.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_identifiantObligatoire,
             u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_adresseObligatoire,
             u"Vous devez spécifier l'adresse de l'expéditeur.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_enregistres,
             u"Les paramètres d'envoi des e-mails ont été enregistrés.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_tester, u"Tester les paramètres")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_testerApresEnregistrement,
             u"Enregistrez les paramètres avant de les tester.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_testReussi, u"La communication a été établie avec succès.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_testEchoue, u"La communication avec le serveur SMTP a échoué.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_parametresIncomplets,
             u"Les paramètres d'envoi des e-mails sont incomplets.")
QL_RESSOURCE(Glossaire_PageMessagerie, RS_paramEMail_trace, u"Trace de l'échange avec le serveur SMTP")
} // namespace rs_traductions_page_messagerie

// Adds the entries in three steps: titles and level names, then the four level details, then the
// remaining texts. The details stand apart because AjouterTraductions takes only pointers to
// resource strings, while a detail is put together at build time from up to three pieces. The
// sentences that quote the controller's values are asked for on each build, so a script built
// after a change of those values carries the new ones, whereas a script already in the cache keeps
// the old ones until the cache is emptied.
void TBlocTraductionHttp_ParametresSecurite::ConstruireTraductions() {
  using namespace rs_traductions_page_securite;
  // The level names use the bare number as the last part of the key, and the details below use the
  // same number after "detail": level 3 has its name in pageSecurite.niveau.3 and its explanation
  // in pageSecurite.niveau.detail3. A further level therefore needs a line here as well as an
  // element in the array below, since the loop adds details only.
  AjouterTraductions({
      {u"pageSecurite.titre", &RS_pageSecurite_titre},
      {u"pageSecurite.niveau.titre", &RS_pageSecurite_niveau_titre},
      {u"pageSecurite.niveau.1", &RS_pageSecurite_niveau_1},
      {u"pageSecurite.niveau.2", &RS_pageSecurite_niveau_2},
      {u"pageSecurite.niveau.3", &RS_pageSecurite_niveau_3},
      {u"pageSecurite.niveau.4", &RS_pageSecurite_niveau_4},
  });
  // The suspension the controller applies, from the values it applies.
  const String suspension = TexteSuspensionLoginControleur();
  // The position in this array decides the level: element 0 is level 1 and element 3 is level 4.
  // The order must therefore stay that of the levels, or a level would get another one's
  // explanation under its own protection sentence. The loop takes its bound from the array, so an
  // added element is picked up without touching the loop, and the protection of level 5 would then
  // be asked for too.
  const TChaineRessource* details[] = {&RS_pageSecurite_niveau_detail1, &RS_pageSecurite_niveau_detail2,
                                       &RS_pageSecurite_niveau_detail3, &RS_pageSecurite_niveau_detail4};
  // Levels 2 to 4 begin with the protection their values give.
  for (size_t i = 0; i < std::size(details); ++i) {
    // The index starts at 0 and the levels at 1, hence the + 1 here and in the key: i = 0 asks for
    // level 1, i = 3 for level 4. An empty answer means that the level has no such sentence to
    // show, and the next statement tests for it.
    const String protection = TexteProtectionIdentifiantsNiveau(static_cast<int32_t>(i + 1));
    // The pieces are joined by the same CR LF that separates lines inside the resource texts. For
    // i = 1 the key is pageSecurite.niveau.detail2 and the value is the protection, a line break,
    // the two lines of the second detail, a line break and the suspension. When the protection is
    // empty its line break is dropped with it, so the text does not open with a blank line: it
    // starts at the detail. The suspension closes all four details, level 1 included, which is why
    // it is fetched once before the loop.
    AjouterTraduction(u"pageSecurite.niveau.detail" + IntToStr(static_cast<int64_t>(i + 1)),
                      (protection.empty() ? String() : protection + u"\r\n") + Res(*details[i]) + u"\r\n" + suspension);
  }
  // The key pageSecurite.filtrage has a text of its own and is also the start of
  // pageSecurite.filtrage.serveur and others. That works because a block adds flat entries; in a
  // module, where dots make nested objects, one name could not be both a text and an object.
  // Entries ending in _S or _D go out with their placeholder: "Mode enregistré : %s." filled with
  // the text of pageSecurite.mode.interdire reads "Mode enregistré : Interdire toutes les
  // adresses." The two mode.info texts each name the address lists that apply in that mode, so
  // they follow any change to those lists.
  AjouterTraductions({
      {u"pageSecurite.mode.interdire", &RS_pageSecurite_mode_interdire},
      {u"pageSecurite.mode.controler", &RS_pageSecurite_mode_controler},
      {u"pageSecurite.mode.infoInterdire", &RS_pageSecurite_mode_infoInterdire},
      {u"pageSecurite.mode.infoControler", &RS_pageSecurite_mode_infoControler},
      {u"pageSecurite.adresses.privilegiees", &RS_pageSecurite_adresses_privilegiees},
      {u"pageSecurite.adresses.infoPrivilegiees", &RS_pageSecurite_adresses_infoPrivilegiees},
      {u"pageSecurite.adresses.controlees", &RS_pageSecurite_adresses_controlees},
      {u"pageSecurite.adresses.infoControlees", &RS_pageSecurite_adresses_infoControlees},
      {u"pageSecurite.adresses.interdites", &RS_pageSecurite_adresses_interdites},
      {u"pageSecurite.adresses.infoInterdites", &RS_pageSecurite_adresses_infoInterdites},
      {u"pageSecurite.blocs.bloc", &RS_pageSecurite_blocs_bloc},
      {u"pageSecurite.blocs.ajouter", &RS_pageSecurite_blocs_ajouter},
      {u"pageSecurite.blocs.supprimer", &RS_pageSecurite_blocs_supprimer},
      {u"pageSecurite.blocs.aucun", &RS_pageSecurite_blocs_aucun},
      {u"pageSecurite.blocs.ajoute_S", &RS_pageSecurite_blocs_ajoute_S},
      {u"pageSecurite.blocs.retire_S", &RS_pageSecurite_blocs_retire_S},
      {u"pageSecurite.blocs.toutPrivilegie_S", &RS_pageSecurite_blocs_toutPrivilegie_S},
      {u"pageSecurite.blocs.toutInterdit_S", &RS_pageSecurite_blocs_toutInterdit_S},
      {u"pageSecurite.mode.confirmerInterdire", &RS_pageSecurite_mode_confirmerInterdire},
      {u"pageSecurite.mode.change_S", &RS_pageSecurite_mode_change_S},
      {u"pageSecurite.debloque", &RS_pageSecurite_debloque},
      {u"pageSecurite.filtrage", &RS_pageSecurite_filtrage},
      {u"pageSecurite.filtrage.serveur", &RS_pageSecurite_filtrage_serveur},
      {u"pageSecurite.filtrage.interdirePour", &RS_pageSecurite_filtrage_interdirePour},
      {u"pageSecurite.filtrage.serveurHttp", &RS_pageSecurite_filtrage_serveurHttp},
      {u"pageSecurite.filtrage.client", &RS_pageSecurite_filtrage_client},
      {u"pageSecurite.filtrage.serviceWeb", &RS_pageSecurite_filtrage_serviceWeb},
      {u"pageSecurite.filtrage.echangeData", &RS_pageSecurite_filtrage_echangeData},
      {u"pageSecurite.connexions.titre", &RS_pageSecurite_connexions_titre},
      {u"pageSecurite.connexions.dernieres_D", &RS_pageSecurite_connexions_dernieres_D},
      {u"pageSecurite.connexions.heure", &RS_pageSecurite_connexions_heure},
      {u"pageSecurite.connexions.ip", &RS_pageSecurite_connexions_ip},
      {u"pageSecurite.connexions.hintIp", &RS_pageSecurite_connexions_hintIp},
      {u"pageSecurite.connexions.etat", &RS_pageSecurite_connexions_etat},
      {u"pageSecurite.connexions.hintEtat", &RS_pageSecurite_connexions_hintEtat},
      {u"pageSecurite.connexions.suspendue", &RS_pageSecurite_connexions_suspendue},
      {u"pageSecurite.connexions.nbSusp", &RS_pageSecurite_connexions_nbSusp},
      {u"pageSecurite.connexions.hintNbSusp", &RS_pageSecurite_connexions_hintNbSusp},
      {u"pageSecurite.connexions.rafraichir", &RS_pageSecurite_connexions_rafraichir},
  });
}

// Needs a single list, because here nothing is computed from the controller's values and nothing
// depends on the files the page loads. The text of each resource is read while the list is being
// added, so the language in force during the build is the one that ends up in the script.
void TBlocTraductionHttp_ParametresMessagerie::ConstruireTraductions() {
  using namespace rs_traductions_page_messagerie;
  // A resource string reaches the script only through a line of this list: one declared above
  // without its pair here would compile and stay unknown to the page. The compiler checks the
  // resource name on the right but not the key on the left, so a mistyped key shows up only when
  // the page looks for its text. The outcome of a test has separate entries for success, failure
  // and incomplete settings, plus a heading for the trace of the exchange.
  AjouterTraductions({
      {u"paramEMail.serveur", &RS_paramEMail_serveur},
      {u"paramEMail.nomServeur", &RS_paramEMail_nomServeur},
      {u"paramEMail.port", &RS_paramEMail_port},
      {u"paramEMail.configuration", &RS_paramEMail_configuration},
      {u"paramEMail.delai", &RS_paramEMail_delai},
      {u"paramEMail.secondes", &RS_paramEMail_secondes},
      {u"paramEMail.chiffrement", &RS_paramEMail_chiffrement},
      {u"paramEMail.tlsExplicite", &RS_paramEMail_tlsExplicite},
      {u"paramEMail.tlsImplicite", &RS_paramEMail_tlsImplicite},
      {u"paramEMail.anciennesVersionsTLS", &RS_paramEMail_anciennesVersionsTLS},
      {u"paramEMail.authentification", &RS_paramEMail_authentification},
      {u"paramEMail.identifiant", &RS_paramEMail_identifiant},
      {u"paramEMail.motDePasse", &RS_paramEMail_motDePasse},
      {u"paramEMail.motDePasseConserve", &RS_paramEMail_motDePasseConserve},
      {u"paramEMail.expediteur", &RS_paramEMail_expediteur},
      {u"paramEMail.conserverCopie", &RS_paramEMail_conserverCopie},
      {u"paramEMail.tousEnCopieCachee", &RS_paramEMail_tousEnCopieCachee},
      {u"paramEMail.serveurObligatoire", &RS_paramEMail_serveurObligatoire},
      {u"paramEMail.portInvalide", &RS_paramEMail_portInvalide},
      {u"paramEMail.delaiInvalide", &RS_paramEMail_delaiInvalide},
      {u"paramEMail.identifiantObligatoire", &RS_paramEMail_identifiantObligatoire},
      {u"paramEMail.adresseObligatoire", &RS_paramEMail_adresseObligatoire},
      {u"paramEMail.enregistres", &RS_paramEMail_enregistres},
      {u"paramEMail.tester", &RS_paramEMail_tester},
      {u"paramEMail.testerApresEnregistrement", &RS_paramEMail_testerApresEnregistrement},
      {u"paramEMail.testReussi", &RS_paramEMail_testReussi},
      {u"paramEMail.testEchoue", &RS_paramEMail_testEchoue},
      {u"paramEMail.parametresIncomplets", &RS_paramEMail_parametresIncomplets},
      {u"paramEMail.trace", &RS_paramEMail_trace},
  });
}

} // namespace Quorlin
