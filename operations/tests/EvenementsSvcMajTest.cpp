// The update service's journal entries and errors: every event class
// written and read back, the texts chosen by content, the reader's limits,
// and the errors' serialised order and messages.
#include "operations/update/ErreursSvcMaj.h"
#include "operations/update/EvenementsSvcMaj.h"
#include "serialisation/tests/FormateurJournal.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace Quorlin;

namespace EvenementsSvcMajTest {

std::map<String, String> AttributsDe(const TNoeudXml& AElement) {
  std::map<String, String> r;
  for (const TNoeudXml& a : AElement.Attributs()) r[a.Nom()] = a.Valeur();
  return r;
}

TNoeudXml NouvelElement(TDocumentXml& ADocument) {
  ADocument = TDocumentXml::DepuisTexte(u"<JOURNAL><E/></JOURNAL>");
  return ADocument.Racine().PremierFils();
}

TRef<IEvenementJournal> CreerEvenement(const TClasseObjetSerialisable& AClasse) {
  return Supports<IEvenementJournal>(InterfaceDeObjet(AClasse.Creer(true)));
}

// Each attribute gets a value that differs from its default and from the
// others; numbers, Booleans and statuses keep their kind.
String ValeurDistincte(const String& ANom, const String& ADefaut, size_t AIndice) {
  if (ANom == u"natureevenement") return u"1";  // a failure, the richest text
  if (ADefaut == u"0") return IntToStr(static_cast<int64_t>(AIndice) * 7 + 3);
  if (ADefaut == u"False") return u"True";
  if (ADefaut.rfind(u"SRSW_", 0) == 0) return u"SRSW_Exception";
  if (ADefaut.rfind(u"SEASW_", 0) == 0) return u"SEASW_Exception";
  return ANom + u" «" + IntToStr(static_cast<int64_t>(AIndice)) + u"» <&\">";
}

TEST(EvenementsSvcMaj, EveryEventReadsBackItsFieldsAndItsText) {
  const auto& classes = ClassesEvenementsSvcMaj();
  ASSERT_EQ(classes.size(), 54u);
  std::set<String> noms;
  for (const TClasseObjetSerialisable* c : classes) {
    const String nomClasse(c->Classe.ClassName());
    SCOPED_TRACE(U8(nomClasse));
    TRef<IEvenementJournal> modele = CreerEvenement(*c);
    ASSERT_TRUE(modele);
    TDocumentXml d1;
    TNoeudXml e1 = NouvelElement(d1);
    TFSSerialisationXml::SerialiserDansXml(e1, modele.Get());
    EXPECT_EQ(e1.Attribut(u"metainfo"), UpperCase(nomClasse));
    noms.insert(e1.Attribut(u"metainfo"));

    // The same element with every attribute changed.
    size_t i = 0;
    for (auto& [nom, valeur] : AttributsDe(e1))
      if (nom != u"metainfo") e1.AffecterAttribut(nom, ValeurDistincte(nom, valeur, i++));
    TRef<IEvenementJournal> lu = LireEvenementSvcMaj(e1);
    ASSERT_TRUE(lu);
    TDocumentXml d2;
    TNoeudXml e2 = NouvelElement(d2);
    TFSSerialisationXml::SerialiserDansXml(e2, lu.Get());
    EXPECT_EQ(AttributsDe(e2), AttributsDe(e1));
    TRef<IEvenementJournal> relu = LireEvenementSvcMaj(e2);
    EXPECT_EQ(relu->GetTexteJournal(), lu->GetTexteJournal());
    EXPECT_FALSE(lu->GetTexteJournal().empty());
    // Each text shows the event's string fields, except where it uses none
    // or chooses among them.
    static const std::set<String> sansChamps{u"TEvenementTimeOut", u"TEvenementDebutInst",
                                             u"TEvenementRelServNT", u"TEvenementEchecServiceNT",
                                             u"TEvenementTelechargementLangue",
                                             u"TEvenementUtilisationCacheTelechargement",
                                             u"TEvenementInstallationMajeure", u"TEvenementChangOpt"};
    if (!sansChamps.count(nomClasse))
      for (auto& [nom, valeur] : AttributsDe(e1))
        if (valeur.find(u"«") != String::npos) {
          EXPECT_NE(lu->GetTexteJournal().find(valeur), String::npos) << U8(nom);
        }
  }
  EXPECT_EQ(noms.size(), 54u);
}

String TexteDe(const String& AElement) {
  TDocumentXml d = DocumentJournalSvcMaj(AElement);
  TRef<IEvenementJournal> e = LireEvenementSvcMaj(d.Racine());
  return e ? e->GetTexteJournal() : String(u"(rien)");
}

TEST(EvenementsSvcMaj, TextsFollowTheEventsContent) {
  struct Cas {
    const char16_t* Element;
    const char16_t* Texte;
  };
  const Cas cas[] = {
      {u"<E metainfo=\"TEVENEMENTPERTINTER\"/>", u"Pas de connexion internet."},
      {u"<E metainfo=\"TEvenementChangOpt\" produit=\"P\" majAuto=\"True\" heureFixe=\"True\" horaire=\"545\"/>",
       u"P – Activation de la mise à jour silencieuse à 9:05."},
      {u"<E metainfo=\"TEVENEMENTCHANGOPT\" produit=\"P\" majAuto=\"True\" heureFixe=\"True\" horaire=\"600\"/>",
       u"P – Activation de la mise à jour silencieuse à 10:00."},
      {u"<E metainfo=\"TEVENEMENTCHANGOPT\" produit=\"P\" majAuto=\"-1\" heureFixe=\"1\" horaire=\"609\"/>",
       u"P – Activation de la mise à jour silencieuse à 10:09."},
      {u"<E metainfo=\"TEVENEMENTCHANGOPT\" produit=\"P\" majAuto=\"True\" heureFixe=\"False\" horaire=\"609\"/>",
       u"P – Activation de la mise à jour automatique."},
      {u"<E metainfo=\"TEVENEMENTCHANGOPT\" produit=\"P\" majAuto=\"false\" heureFixe=\"True\" horaire=\"609\"/>",
       u"P – Désactivation de la mise à jour automatique."},
      {u"<E metainfo=\"TEVENEMENTRELSERVNT\" servNT=\"S\" message=\"m\" statut=\"SRSW_Succes\" raisonarret=\"0\"/>",
       u"Relancement du service Windows S : Opération effectuée avec succès"},
      {u"<E metainfo=\"TEVENEMENTRELSERVNT\" servNT=\"S\" message=\"m\" statut=\"SRSW_Echec\" raisonarret=\"4\"/>",
       u"Relancement du service Windows S impossible (raison 4)"},
      {u"<E metainfo=\"TEVENEMENTRELSERVNT\" servNT=\"S\" message=\"m\" statut=\"SRSW_Echec\" raisonarret=\"0\"/>",
       u"Echec du relancement du service Windows S (raison inconnue)"},
      {u"<E metainfo=\"TEVENEMENTRELSERVNT\" servNT=\"S\" message=\"m\" statut=\"SRSW_Exception\" raisonarret=\"0\"/>",
       u"Echec du relancement du service Windows S (m)"},
      {u"<E metainfo=\"TEVENEMENTRELSERVNT\" servNT=\"S\" message=\"m\" statut=\"SRSW_DemarrageLongEnCours\" "
       u"raisonarret=\"0\"/>",
       u"Relancement du service Windows S : L'opération tarde à être effectuée."},
      {u"<E metainfo=\"TEVENEMENTRELSERVNT\" servNT=\"S\" statut=\"Autre\" raisonarret=\"0\"/>", u""},
      {u"<E metainfo=\"TEVENEMENTECHECSERVICENT\" servNT=\"S\" message=\"m\" statut=\"SEASW_Echec\"/>",
       u"Echec de l'arrêt du service Windows S : raison inconnue"},
      {u"<E metainfo=\"TEVENEMENTECHECSERVICENT\" servNT=\"S\" message=\"m\" statut=\"SEASW_Exception\"/>",
       u"Echec de l'arrêt du service Windows S : m"},
      {u"<E metainfo=\"TEVENEMENTECHECSERVICENT\" servNT=\"S\" message=\"m\" statut=\"SEASW_ArretLongEnCours\"/>",
       u"Echec de l'arrêt du service Windows S : L'opération tarde à être effectuée."},
      {u"<E metainfo=\"TEVENEMENTECHECSERVICENT\" servNT=\"S\" statut=\"\"/>", u""},
      {u"<E metainfo=\"TEVENEMENTTELECHARGEMENTLANGUE\" natureevenement=\"0\" url=\"U\" fichier=\"F\"/>",
       u"Téléchargement réussi de U vers F"},
      {u"<E metainfo=\"TEVENEMENTTELECHARGEMENTLANGUE\" natureevenement=\"1\" codehttp=\"404\" chaineerreur=\"E\" "
       u"url=\"U\"/>",
       u"Echec téléchargement de U. Message d'erreur : E (code 404)"},
      {u"<E metainfo=\"TEVENEMENTTELECHARGEMENTLANGUE\" natureevenement=\"1\" chaineerreur=\"E\" url=\"U\"/>",
       u"Echec téléchargement de U. Message d'erreur : E"},
      {u"<E metainfo=\"TEVENEMENTTELECHARGEMENTLANGUE\" natureevenement=\"2\" chaineerreur=\"E\"/>",
       u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : E"},
      {u"<E metainfo=\"TEVENEMENTTELECHARGEMENTLANGUE\" natureevenement=\"3\" chaineerreur=\"E\" url=\"U\"/>", u""},
      {u"<E metainfo=\"TEVENEMENTUTILISATIONCACHETELECHARGEMENT\" exeinstallation=\"X\" erreur=\"E\" etape=\"2\"/>",
       u"Echec étape 2 utilisation du cache téléchargement de X (E)"},
      {u"<E metainfo=\"TEVENEMENTUTILISATIONCACHETELECHARGEMENT\" exeinstallation=\"X\" etape=\"2\"/>",
       u"Réussite utilisation du cache téléchargement de X"},
      {u"<E metainfo=\"TEVENEMENTINSTALLATIONMAJEURE\" produitmajeur=\"P\" erreur=\"E\" chemininstall=\"C\"/>",
       u"Echec installation P (E)"},
      {u"<E metainfo=\"TEVENEMENTINSTALLATIONMAJEURE\" produitmajeur=\"P\" chemininstall=\"C\"/>",
       u"Succès installation de P (C)"},
      {u"<E metainfo=\"TEVENEMENTINSTALLATIONMAJEURE\" produitmajeur=\"P\"/>",
       u"Demande d'installation de la nouvelle version majeure P"},
      {u"<E metainfo=\"TEVENEMENTECHECKILLPROC\" processus=\"p\" exitCode=\"abc\"/>",
       u"p – L'arrêt du processus a échoué : 0."},
      {u"<E metainfo=\"TEVENEMENTECHECKILLPROC\" processus=\"p\"/>", u"p – L'arrêt du processus a échoué : 0."},
      {u"<E metainfo=\"TEVENEMENTRANGEABSENT\" produit=\"P\" x=\"1\"/>",
       u"Téléchargement par range impossible, le header Content-Range est absent"},
      {u"<E metainfo=\"TEVENEMENTERRCONNECWINHTTPV2\" messageerreurhttp=\"délai\"/>",
       u"Connexion internet impossible. Erreur http \"délai\""},
      {u"<E metainfo=\"TEVENEMENTPLACEDISPONIBLEINSUFFISANTE\" produit=\"P\" placelibre=\"12\" lecteur=\"/var\"/>",
       u"P : Téléchargement annulé - La place disponible sur le lecteur /var est insuffisante (12 Mo restant)"},
      {u"<E metainfo=\"TEVENEMENTNOUVELLEVERSION\" produit=\"P\" version=\"5.1\"/>",
       u"P – La nouvelle version 5.1 est disponible."},
      {u"<E/>", u"(rien)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteDe(c.Element), c.Texte) << U8(c.Element);
}

TEST(EvenementsSvcMaj, BadNumbersAndForeignClassesAreRefused) {
  // A number that does not read fails, as the run time's conversion does.
  EXPECT_THROW(TexteDe(u"<E metainfo=\"TEVENEMENTERRIMP\" erreurProc=\"x\"/>"), EConvertError);
  EXPECT_THROW(TexteDe(u"<E metainfo=\"TEVENEMENTCHANGOPT\" produit=\"P\" majAuto=\"peut-être\"/>"), EConvertError);
  // Only the service's event classes are made from a journal: a known class
  // of another family is as unknown as a made-up name.
  for (const char16_t* nom : {u"TEVENEMENTINVENTE", u"TERREUR", u"TSVCMAJERREURSIGNATURE", u"TEVENEMENTSVCMAJ"}) {
    try {
      TexteDe(String(u"<E metainfo=\"") + nom + u"\"/>");
      ADD_FAILURE() << U8(nom);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String(u"Meta info inconnue ") + nom);
    }
  }
}

TEST(EvenementsSvcMaj, TheJournalTextIsReadWithoutDtdNetworkOrExcess) {
  EXPECT_THROW(DocumentJournalSvcMaj(u"<!DOCTYPE J [<!ENTITY x \"boum\">]><J>&x;</J>"), EDomXmlLecture);
  EXPECT_THROW(DocumentJournalSvcMaj(u"<!DOCTYPE J SYSTEM \"http://127.0.0.1:1/j.dtd\"><J/>"), EDomXmlLecture);
  String grand = u"<J>";
  grand.append(TailleMaxJournalSvcMaj, u'a');
  grand += u"</J>";
  EXPECT_THROW(DocumentJournalSvcMaj(grand), EDomXmlLecture);
  TDocumentXml d = DocumentJournalSvcMaj(
      u"<JOURNAL><JOUR><E metainfo=\"TEVENEMENTDEMARRAGE\"/><X/><E metainfo=\"TEVENEMENTFERMETURE\"/></JOUR></JOURNAL>");
  std::vector<String> textes;
  for (const TNoeudXml& e : ElementsEvenementsSvcMaj(d)) textes.push_back(LireEvenementSvcMaj(e)->GetTexteJournal());
  EXPECT_EQ(textes, (std::vector<String>{u"Démarrage de Mise à jour automatique.",
                                         u"Fermeture du service de mise à jour."}));
}

// --- errors ---------------------------------------------------------------

using QuorlinTest::TFormateurJournal;

template <class E> std::vector<String> Serialise(E* AErreur) {
  std::unique_ptr<TFormateurJournal, TLibereurObjet> f(Nouveau<TFormateurJournal>());
  AErreur->Serialiser(f.get(), nullptr);
  return f->Journal;
}

TEST(ErreursSvcMaj, EachErrorWritesItsFieldsAfterItsBaseAndShowsItsMessage) {
  TRef<TErreur> base(Nouveau<TErreur>(u"m"));
  const std::vector<String> prefixe = Serialise(base.Get());

  TRef<TSvcMajErreurPlaceDisqueInsuffisante> place(Nouveau<TSvcMajErreurPlaceDisqueInsuffisante>());
  place->FPlaceRestanteMo = 42;
  place->FLecteur = u"/var";
  TRef<TSvcMajErreurTypeMimeNonValide> mime(Nouveau<TSvcMajErreurTypeMimeNonValide>());
  mime->FTypeMime = u"text/html";
  mime->FContenu = u"<html/>";
  TRef<TSvcMajErreurConnecWinHttp> http(Nouveau<TSvcMajErreurConnecWinHttp>());
  http->FCodeErreur = 12029;
  TRef<TSvcMajErreurVersionInexistante> inexistante(Nouveau<TSvcMajErreurVersionInexistante>());
  inexistante->FVersion = u"5.1.2";
  TRef<TSvcMajErreurVersionEnCours> enCours(Nouveau<TSvcMajErreurVersionEnCours>());
  enCours->FVersion = u"5.1.3";
  TRef<TSvcMajErreurFichierNonSigne> signe(Nouveau<TSvcMajErreurFichierNonSigne>());
  signe->FCodeErreur = u"0x800B0100";
  TRef<TSvcMajErreurInstallation> installation(Nouveau<TSvcMajErreurInstallation>());
  installation->FDetail = u"roduruziva";
  TRef<TSvcMajErreurSignature> signature(Nouveau<TSvcMajErreurSignature>());

  struct Cas {
    TErreur* Erreur;
    std::vector<String> Propres;
    String Message;
  };
  const Cas cas[] = {
      {inexistante.Get(), {u"S:5.1.2"}, u"La version 5.1.2 n'est pas disponible."},
      {mime.Get(), {u"S:text/html", u"S:<html/>"}, u"Le Type Mime n'est pas valide : text/html"},
      {enCours.Get(), {u"S:5.1.3"}, u"La version 5.1.3 est déjà en cours de téléchargement."},
      {http.Get(), {u"I32:12029"}, u"Connexion internet impossible. Erreur http 12029."},
      {place.Get(), {u"I32:42", u"S:/var"},
       u"Le téléchargement a été annulé. La place disponible sur le lecteur /var est insuffisante (42 Mo restants)."},
      {signe.Get(), {u"S:0x800B0100"}, u"Le fichier reçu n'est pas correctement signé. Code Erreur : 0x800B0100"},
      {installation.Get(), {u"S:roduruziva"},
       u"Au moins un processus en exécution empêche le lancement de l'installation. roduruziva"},
      {signature.Get(), {},
       u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge "
       u"sur ce poste. Veuillez effectuer les mises à jour Windows."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Message));
    std::vector<String> attendu;
    // The base part with an empty message, then the class's own fields.
    TRef<TErreur> vide(Nouveau<TErreur>(u""));
    attendu = Serialise(vide.Get());
    attendu.insert(attendu.end(), c.Propres.begin(), c.Propres.end());
    const std::vector<String> ecrit = Serialise(c.Erreur);
    EXPECT_EQ(ecrit, attendu);
    EXPECT_EQ(c.Erreur->GetMessage(), c.Message);

    // Read back through the reader that only makes errors.
    std::unique_ptr<TFormateurJournal, TLibereurObjet> f(Nouveau<TFormateurJournal>());
    f->Journal = ecrit;
    TRef<IErreur> lue = LireErreurSvcMaj(c.Erreur->MetaInfo()->GetNom(), f.get());
    EXPECT_EQ(lue->GetMessage(), c.Message);
  }
  EXPECT_EQ(Supports<IErreurTypeMimeNonValide>(mime->CommeInterface())->GetContenu(), u"<html/>");
  // The journal event with the same code shows the same text.
  TRef<TEvenementErrConnecWinHttp> evenement(Nouveau<TEvenementErrConnecWinHttp>(12029));
  EXPECT_EQ(evenement->GetTexteJournal(), http->GetMessage());
  EXPECT_GT(prefixe.size(), 0u);
}

TEST(ErreursSvcMaj, OnlyErrorClassesAreMadeFromTheLink) {
  std::unique_ptr<TFormateurJournal, TLibereurObjet> f(Nouveau<TFormateurJournal>());
  for (const char16_t* nom : {u"TEVENEMENTPERTINTER", u"TINCONNUE"}) {
    try {
      LireErreurSvcMaj(nom, f.get());
      ADD_FAILURE() << U8(nom);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String(u"Meta info inconnue ") + nom);
    }
  }
}

} // namespace EvenementsSvcMajTest
