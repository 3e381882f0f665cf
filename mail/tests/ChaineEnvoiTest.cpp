// The sending chain (method, converter, protection of the protected domains)
// and the background sender of batches.
#include "common/foundation/ServiceQuorlin.h"
#include "mail/smtp/EnvoiCourriersHtmlAsync.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "operations/journals/I_CustomJournal.h"
#include "security/Certificat.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Quorlin;

namespace ChaineEnvoiTest {

namespace {

// Minimal parameters: one confirmed sender account and no SMTP server. That is enough for the
// converter and the protection, which look at the sender; the test that really connects adds the
// server itself.
TypeParametresSmtp ParametresDe(const String& AAdresse, const String& ANom = u"Scolarité") {
  TypeParametresSmtp p;
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {ANom, AAdresse};
  info.Confirmes = true;
  p.ComptesExpediteur.AjouterInfoExpediteur(info);
  p.ComptesExpediteur.EnvoyerSurLeServeur = false;
  return p;
}

// The batch owns the mail; the returned pointer is valid only as long as the batch is.
TCourrierHtml* AjouterCourrier(TEnvoiCourriersHtml& ALot, const std::vector<std::pair<TypeGenreDestinataireEMail, String>>& A) {
  TCourrierHtml* c = ALot.AjouterCourrier();
  c->FObjet = u"Objet";
  c->SetContenuHtml(u"<p>corps</p>");
  for (const auto& [genre, adresse] : A) c->AjouterDestinataireDeGenre({u"", adresse}, genre);
  return c;
}

// Runs the protection on a single mail with the given recipients and returns its verdict. It
// follows the same path as a send: the instantiator first decides from the sender's address
// whether a protection is needed at all.
bool Autorise(const std::vector<String>& ADomaines, const String& AExpediteur,
              const std::vector<std::pair<TypeGenreDestinataireEMail, String>>& ADestinataires) {
  TRef<IInstanciateurProtectionEnvoi> instanciateur(Nouveau<TInstanciateurProtectionEnvoi>(ADomaines));
  TRef<IProtectionEnvoi> protection;
  instanciateur->CreerProtectionSiNecessaire(protection, ParametresDe(AExpediteur));
  // No protection created means no restriction, so the mail counts as allowed.
  if (!protection) return true;
  TEnvoiCourriersHtml lot(u"Produit", u"Produit 1.0", true);
  AjouterCourrier(lot, ADestinataires);
  TListeCourriersHtml liste;
  // The batch keeps its mails private: one built alone is enough here.
  TCourrierHtml courrier(u"s");
  for (const auto& [genre, adresse] : ADestinataires) courrier.AjouterDestinataireDeGenre({u"Nom", adresse}, genre);
  liste.push_back(&courrier);
  protection->SetCourriers(liste);
  const bool r = protection->EnvoiAutorise();
  // The list holds bare pointers and the mail, declared after the protection, is destroyed before
  // it. Emptying the list keeps the protection from holding a pointer to a mail that is gone.
  protection->SetCourriers({});
  return r;
}

} // namespace

// The restriction applies only when the sender's own address is in a protected domain; then every
// recipient, hidden copies included, must be in one too. A single outside address refuses the
// whole mail.
TEST(ChaineEnvoi, DomainesProteges) {
  using G = TypeGenreDestinataireEMail;
  // One domain is written with its @ and the other without: both forms must work the same way.
  const std::vector<String> domaines{u"@quorlin.fr", u"exemple.com"};
  struct Cas {
    const char* Nom;
    String Expediteur;
    std::vector<std::pair<G, String>> Destinataires;
    bool Autorise;
  } cas[] = {
      {"compte hors domaines : jamais restreint", u"a@ailleurs.fr", {{G::gdeDirect, u"x@n-importe.org"}}, true},
      {"tous protégés, les trois genres", u"a@quorlin.fr",
       {{G::gdeDirect, u"b@quorlin.fr"}, {G::gdeEnCopie, u"c@EXEMPLE.com"}, {G::gdeEnCopieCachee, u"d@mail.quorlin.fr"}},
       true},
      {"un destinataire caché ailleurs", u"a@quorlin.fr",
       {{G::gdeDirect, u"b@quorlin.fr"}, {G::gdeEnCopieCachee, u"d@ailleurs.fr"}}, false},
      {"domaine qui ne fait que finir pareil", u"a@quorlin.fr", {{G::gdeDirect, u"b@fauxquorlin.fr"}}, false},
      {"domaine protégé au milieu de l'adresse", u"a@quorlin.fr", {{G::gdeDirect, u"quorlin.fr@ailleurs.fr"}}, false},
      {"sous-domaine du compte", u"a@serveur.exemple.com", {{G::gdeDirect, u"b@exemple.com"}}, true},
  };
  // A domain matches at the end of the address, whatever the case, and only as a whole name or a
  // parent domain. mail.quorlin.fr passes because a dot precedes quorlin.fr; fauxquorlin.fr ends
  // with the same letters but has neither a dot nor an @ before them, so it is refused.
  for (const Cas& c : cas) EXPECT_EQ(Autorise(domaines, c.Expediteur, c.Destinataires), c.Autorise) << c.Nom;
  // No protected domain set: nothing is ever refused.
  EXPECT_TRUE(Autorise({}, u"a@quorlin.fr", {{G::gdeDirect, u"x@ailleurs.fr"}}));
}

// An imposed address takes the place of the account's in From, and the account's address moves to
// Reply-To so that answers still reach it. An imposed name without an address has no effect.
TEST(ChaineEnvoi, ConversionExpediteurImposeEtDateCommune) {
  struct Cas {
    const char* Nom;
    TypeNomEtAdresseEMail Impose;
    // Text looked for in the converted mail. Scolarité is not plain ASCII, so the header carries
    // it as an encoded word starting with =?, in which =20 stands for a space: =20via=20Relais
    // reads " via Relais".
    String De;
    // Empty means that no Reply-To header may appear at all.
    String RepondreA;
  } cas[] = {
      {"aucun", {}, u"From: =?", u""},
      {"adresse seule", {u"", u"relais@exemple.fr"}, u"<relais@exemple.fr>", u"Reply-To: scolarite@exemple.fr"},
      {"nom et adresse", {u"Relais", u"relais@exemple.fr"}, u"=20via=20Relais", u"Reply-To: scolarite@exemple.fr"},
      {"nom sans adresse : rien ne change", {u"Relais", u""}, u"<scolarite@exemple.fr>", u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<IConvertisseurEMail> convertisseur;
    TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>())
        ->CreerConvertisseur(convertisseur, ParametresDe(u"scolarite@exemple.fr"));
    TEnvoiCourriersHtml lot(u"Produit", u"Produit 1.0", true);
    // Owns the mails, while the list given to the converter holds only pointers to them; they must
    // stay alive until the checks after conversion.
    std::vector<std::unique_ptr<TCourrierHtml>> courriers;
    TListeCourriersHtml liste;
    for (int i = 0; i < 3; ++i) {
      // Gives the three mails distinct identifiers: s0, s1 and s2.
      courriers.push_back(std::make_unique<TCourrierHtml>(u"s" + String(1, char16_t(u'0' + i))));
      courriers.back()->FObjet = u"Objet";
      courriers.back()->SetContenuHtml(u"<p>x</p>");
      courriers.back()->AjouterDestinataireDeGenre({u"", u"b@exemple.fr"}, TypeGenreDestinataireEMail::gdeDirect);
      liste.push_back(courriers.back().get());
    }
    const TypeCourriersSmtp r = convertisseur->Convertir(liste, c.Impose);
    ASSERT_EQ(r.size(), 3u);
    for (const TypeCourrierSmtp& m : r) {
      EXPECT_NE(m.Donnees.find(c.De), String::npos) << U8(m.Donnees);
      if (c.RepondreA.empty()) EXPECT_EQ(m.Donnees.find(u"Reply-To:"), String::npos);
      else EXPECT_NE(m.Donnees.find(c.RepondreA), String::npos);
    }
    for (const auto& m : courriers) {
      // The date is set once for the batch, so mails converted together carry the same one.
      // Comparing with the first mail avoids depending on the actual time.
      EXPECT_EQ(m->FDateRfc822, courriers[0]->FDateRfc822);
      EXPECT_EQ(m->GetNombreSections(), 0);  // dropped once converted
    }
  }
}

// With no constructor registered, the manager finds no method and the parameters count as
// incomplete. Only the method changes between the two checks, so it alone makes them complete.
TEST(ChaineEnvoi, MethodeDuPremierConstructeurApplicable) {
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(), nullptr));
  TypeParametresEmail p;
  gestionnaire->GetMethodeEnvoiEMail(p.MethodeEnvoiEMail, ParametresDe(u"a@b.fr"));
  EXPECT_TRUE(p.ParametresIncomplets());
  gestionnaire->AjouterConstructeur(TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpSync>()).Get());
  gestionnaire->GetMethodeEnvoiEMail(p.MethodeEnvoiEMail, ParametresDe(u"a@b.fr"));
  EXPECT_FALSE(p.ParametresIncomplets());
  // A protection is put there beforehand to show that the manager, created without a protection
  // instantiator, clears the reference it is given and does not leave an earlier one in place.
  p.ProtectionEnvoi = TRef<IProtectionEnvoi>(Nouveau<TProtectionEnvoi>(std::vector<String>{}, true));
  gestionnaire->GetProtectionEnvoi(p.ProtectionEnvoi, ParametresDe(u"a@b.fr"));
  EXPECT_FALSE(p.ProtectionEnvoi);
}

// -- Background sending --------------------------------------------------------------

namespace {

// Counts the mails it is handed; may hold the sending thread until released.
class TMethodeEssai : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
  QL_CLASSE(TMethodeEssai, TObjetInterfacable)
public:
  TRef<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, ICallbackEMail*, bool) override {
    std::unique_lock verrou(FVerrou);
    // Counted on entry, whereas the mails are counted only after the release. AttendreEnvois can
    // thus see a batch that is being held, and Courriers counts only those that went through.
    ++FEnvois;
    FCondition.notify_all();
    // Waiting gives up the lock, which lets the test call Retenir or AttendreEnvois while the
    // sending thread is held here.
    FCondition.wait(verrou, [this] { return !FRetenir; });
    FCourriers += int32_t(ACourriers.size());
    TRef<TResultatEnvoiCourriersHtml> r(Nouveau<TResultatEnvoiCourriersHtml>());
    for (size_t i = 0; i < ACourriers.size(); ++i) r->AjouterEnvoi();
    return TRef<IResultat>(static_cast<IResultat*>(r.Get()));
  }
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool PeutEnvoyer() override { return true; }
  void DemanderInterruption(const String&) override {}
  void SetProgression(IProgression*) override {}
  void SetTraceur(TCustomTraceur*) override {}

  // Releasing frees a batch already held as well as those to come; holding affects only the sends
  // that have not yet passed the wait.
  void Retenir(bool ARetenir) {
    std::lock_guard verrou(FVerrou);
    FRetenir = ARetenir;
    FCondition.notify_all();
  }
  // Tests the counter and not just a signal, so it returns at once if the sends began before the
  // call.
  void AttendreEnvois(int32_t ANombre) {
    std::unique_lock verrou(FVerrou);
    FCondition.wait(verrou, [&] { return FEnvois >= ANombre; });
  }
  int32_t Courriers() {
    std::lock_guard verrou(FVerrou);
    return FCourriers;
  }

private:
  // Guards the flag and both counters, which the test thread and the sending thread share.
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FRetenir = false;
  int32_t FEnvois = 0;
  int32_t FCourriers = 0;
};

// Keeps the lines in memory, each preceded by two spaces per indentation level, so that a test can
// compare both text and nesting. JSON and formatted traces are dropped.
class TJournalEssai : public TImplemente<TObjetInterfacable, ICustomJournal> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void Tracer(const String& AMessage) override { Lignes.push_back(String(FIndentation * 2, u' ') + AMessage); }
  void TracerJSON(const nlohmann::ordered_json&) override {}
  void FormatterEtTracer(const String&, std::initializer_list<TArgFormat>) override {}
  void Indenter() override { ++FIndentation; }
  void Desindenter() override { --FIndentation; }
  bool GetActif() override { return Actif; }
  void SetActif(bool AActif) override { Actif = AActif; }
  void SetEntete(const String&) override {}
  std::vector<String> Lignes;
  // Starts off, so a test can see that the background sender switches its journal on.
  bool Actif = false;

private:
  size_t FIndentation = 0;
};

// Combines the test method with the real converter, so batches go through true conversion before
// reaching the method. No protection is set.
TypeParametresEmail ParametresEssai(IMethodeEnvoiEMail* AMethode) {
  TypeParametresEmail p;
  p.MethodeEnvoiEMail = AMethode;
  TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>())
      ->CreerConvertisseur(p.ConvertisseurEMail, ParametresDe(u"a@exemple.fr"));
  return p;
}

// Each mail has one direct recipient. Lot(0) gives an empty batch, which the background sender
// answers with a failure.
std::unique_ptr<TEnvoiCourriersHtml> Lot(int ANombre) {
  auto lot = std::make_unique<TEnvoiCourriersHtml>(u"Produit", u"Produit 1.0", true);
  for (int i = 0; i < ANombre; ++i) AjouterCourrier(*lot, {{TypeGenreDestinataireEMail::gdeDirect, u"b@exemple.fr"}});
  return lot;
}

// Runs the idle services until the condition holds (10 s at most).
template <class F> bool TournerJusqua(F ACondition) {
  for (int i = 0; i < 1000; ++i) {
    TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    if (ACondition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

} // namespace

// Follows a batch from hand-over to reading: pending, then available once, then unknown. The
// journal gets one line per batch, for failures as for successes.
TEST(EnvoiAsynchrone, ResultatDonneUneFoisEtJournalise) {
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  TRef<TMethodeEssai> methode(Nouveau<TMethodeEssai>());
  TRef<TGestionnaireEnvoiCourriersHtmlAsync> gestionnaire(Nouveau<TGestionnaireEnvoiCourriersHtmlAsync>(journal.Get()));
  EXPECT_TRUE(journal->Actif);
  // Held before the batch is handed over, so the first GetResultat is sure to find it unfinished.
  methode->Retenir(true);
  String identifiant;
  auto lot = Lot(2);
  gestionnaire->Envoyer(identifiant, lot, ParametresEssai(methode.Get()));
  // The sender has taken the batch over, leaving the caller's pointer empty.
  EXPECT_FALSE(lot);
  EXPECT_EQ(identifiant.size(), 38u);
  String statut, erreur;
  // Starts at the opposite of the expected value, so the later check proves that GetResultat wrote
  // it.
  bool echec = true;
  EXPECT_FALSE(gestionnaire->GetResultat(identifiant, statut, echec, erreur));
  methode->Retenir(false);
  ASSERT_TRUE(TournerJusqua([&] { return gestionnaire->GetResultat(identifiant, statut, echec, erreur); }));
  EXPECT_FALSE(echec);
  EXPECT_EQ(statut, u"Envoi d'e-mails : 2\r\n\r\nL'envoi s'est bien déroulé.");
  EXPECT_TRUE(erreur.empty());
  // A result already given is forgotten. Asking again raises, which sets an unknown identifier
  // apart from a pending batch, for which the answer is false.
  EXPECT_THROW(gestionnaire->GetResultat(identifiant, statut, echec, erreur), Exception);
  ASSERT_EQ(journal->Lignes.size(), 1u);
  EXPECT_EQ(journal->Lignes[0], u"Statut OK (Envoi d'e-mails : 2\r\n\r\nL'envoi s'est bien déroulé.)");

  // A failed batch: its error below the status, indented.
  String autre;
  auto vide = Lot(0);
  gestionnaire->Envoyer(autre, vide, ParametresEssai(methode.Get()));
  // An empty batch is accepted by Envoyer; its failure arrives later through GetResultat, like any
  // other result.
  ASSERT_TRUE(TournerJusqua([&] { return gestionnaire->GetResultat(autre, statut, echec, erreur); }));
  EXPECT_TRUE(echec);
  ASSERT_EQ(journal->Lignes.size(), 2u);
  EXPECT_EQ(journal->Lignes[1], u"Statut ECHEC (Il n'y a aucun courrier électronique à envoyer.)");
}

// The parameters are checked before the batch is taken, so after the exception the caller still
// owns it and can try again with others. The sender also works without a journal.
TEST(EnvoiAsynchrone, ParametresIncompletsLeLotResteALAppelant) {
  TRef<TGestionnaireEnvoiCourriersHtmlAsync> gestionnaire(Nouveau<TGestionnaireEnvoiCourriersHtmlAsync>(nullptr));
  String identifiant;
  auto lot = Lot(1);
  EXPECT_THROW(gestionnaire->Envoyer(identifiant, lot, TypeParametresEmail{}), Exception);
  EXPECT_TRUE(lot);
}

// Stops the sender while one batch is being sent and three more wait. The first is finished and
// keeps its result; the others are abandoned, and their 1, 2 and 3 mails make the 6 of the error
// message.
TEST(EnvoiAsynchrone, ArretAvecTroisLotsEnAttente) {
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  TRef<TMethodeEssai> methode(Nouveau<TMethodeEssai>());
  TRef<TGestionnaireEnvoiCourriersHtmlAsync> gestionnaire(Nouveau<TGestionnaireEnvoiCourriersHtmlAsync>(journal.Get()));
  methode->Retenir(true);
  String premier;
  auto lot = Lot(1);
  gestionnaire->Envoyer(premier, lot, ParametresEssai(methode.Get()));
  methode->AttendreEnvois(1);  // the thread is busy with the first batch
  std::vector<String> enAttente(3);
  for (int i = 0; i < 3; ++i) {
    auto l = Lot(i + 1);
    gestionnaire->Envoyer(enAttente[size_t(i)], l, ParametresEssai(methode.Get()));
  }
  // The release has to come from another thread, because Arreter waits here for the batch under
  // way. The delay gives Arreter time to ask for the stop first; otherwise the freed thread could
  // go on to the next batch.
  std::thread liberation([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    methode->Retenir(false);
  });
  gestionnaire->Arreter();
  liberation.join();
  // Only the first batch, of one mail, went through the method.
  EXPECT_EQ(methode->Courriers(), 1);
  String statut, erreur;
  bool echec = false;
  // No idle pass is needed: when Arreter returns, the first batch's result is already there.
  EXPECT_TRUE(gestionnaire->GetResultat(premier, statut, echec, erreur));
  EXPECT_FALSE(echec);
  // The lost mails, summed, in one error under no identifier.
  EXPECT_TRUE(gestionnaire->GetResultat(u"", statut, echec, erreur));
  EXPECT_TRUE(echec);
  EXPECT_EQ(statut, u"6 e-mails n'ont pas pu être envoyés car la tâche d'envoi en arrière plan s'est arrêtée");
  // The batches lost still wait: never purged, never answered.
  for (const String& id : enAttente) EXPECT_FALSE(gestionnaire->GetResultat(id, statut, echec, erreur));
}

TEST(EnvoiAsynchrone, ResultatsPurgesApresTroisHeures) {
  // Static so that the lambda given as the clock can read it without capturing anything. The test
  // moves time forward by changing it.
  static int64_t maintenant = 1000;
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  TRef<TMethodeEssai> methode(Nouveau<TMethodeEssai>());
  TRef<TGestionnaireEnvoiCourriersHtmlAsync> gestionnaire(
      Nouveau<TGestionnaireEnvoiCourriersHtmlAsync>(journal.Get(), nullptr, [] { return maintenant; }));
  String lu, attente, troisieme;
  auto l1 = Lot(1);
  gestionnaire->Envoyer(lu, l1, ParametresEssai(methode.Get()));
  // Journalled: the result is kept.
  ASSERT_TRUE(TournerJusqua([&] { return journal->Lignes.size() == 1; }));
  // The second batch stays unfinished while the clock jumps, to compare a pending batch with a
  // finished one of the same age.
  methode->Retenir(true);
  auto l2 = Lot(1);
  gestionnaire->Envoyer(attente, l2, ParametresEssai(methode.Get()));
  // Exactly the retention time, not a millisecond more: a finished result of that age is already
  // purged.
  maintenant += TGestionnaireEnvoiCourriersHtmlAsync::KDureeConservationMs;
  auto l3 = Lot(1);
  gestionnaire->Envoyer(troisieme, l3, ParametresEssai(methode.Get()));
  String statut, erreur;
  bool echec;
  // A purged result is treated as an unknown identifier and raises, though it was never read.
  EXPECT_THROW(gestionnaire->GetResultat(lu, statut, echec, erreur), Exception);
  // The pending batch is just as old but still answers false: age removes only finished results.
  EXPECT_FALSE(gestionnaire->GetResultat(attente, statut, echec, erreur));
  // Lets the sending thread leave the method, where it would otherwise stay held.
  methode->Retenir(false);
}

// Two batches with their own parameters reach their own servers.
TEST(EnvoiAsynchrone, ChaqueLotAvecSesParametres) {
  using namespace QuorlinTest::Pairs;
  TDossier dossier("envoi-async");
  TAutoriteEssai autorite(dossier.Chemin());
  autorite.Signer("serveur", "localhost");
  // Both certificate stores are redirected into the test's folder, so the outcome does not depend
  // on the certificates installed on the machine.
  DefinirRacineMagasinsCertificats(true, U((dossier.Chemin() / "machine").string()));
  DefinirRacineMagasinsCertificats(false, U((dossier.Chemin() / "utilisateur").string()));
  fs::create_directories(dossier.Chemin() / "machine" / "ROOT");
  fs::copy_file(autorite.Certificat(), dossier.Chemin() / "machine" / "ROOT" / "autorite.pem");
  // Two servers, so that a batch sent with the other's parameters would show in the counts at the
  // end.
  MailEssai::TServeurSmtpNode serveurs[2];
  for (auto& s : serveurs) s.Demarrer(dossier.Chemin(), false, "\"PLAIN\"");

  TRef<TGestionnaireEnvoiCourriersHtmlAsync> gestionnaire(Nouveau<TGestionnaireEnvoiCourriersHtmlAsync>(nullptr));
  std::vector<String> identifiants;
  for (int i = 0; i < 2; ++i) {
    TypeParametresSmtp p = ParametresDe(u"a@exemple.fr");
    p.ConfigSmtp.NomServeur = u"127.0.0.1";
    p.ConfigSmtp.PortTcpServeur = uint16_t(serveurs[i].Port());
    p.ConfigSmtp.NomClient = u"client.essai";
    p.ConfigSmtp.AvecAuthentification = true;
    p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"jean");
    // Accented letters make the login check the character encoding as well as the exchange.
    p.ConfigSmtp.MotDePasse = TypeMotDePasseOffusque::Create(u"mdp-Éé9");
    p.ConfigSmtp.Confirmes = true;
    TypeParametresEmail parametres;
    // The real synchronous method this time; it blocks the background sender's thread, not the
    // test's. It keeps its own copy of the parameters, so p may disappear at the end of each
    // round.
    parametres.MethodeEnvoiEMail = TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpSync>())
                                       ->Construire(p);
    TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>())
        ->CreerConvertisseur(parametres.ConvertisseurEMail, p);
    // Batches of 1 and 2 mails: different sizes tell which one each server received.
    auto lot = Lot(i + 1);
    identifiants.emplace_back();
    gestionnaire->Envoyer(identifiants.back(), lot, parametres);
  }
  for (const String& id : identifiants) {
    String statut, erreur;
    bool echec = true;
    // The whole exchange with the server has to fit in the ten seconds that TournerJusqua allows.
    ASSERT_TRUE(TournerJusqua([&] { return gestionnaire->GetResultat(id, statut, echec, erreur); }));
    EXPECT_FALSE(echec) << U8(statut) << U8(erreur);
  }
  EXPECT_EQ(serveurs[0].Courriers().size(), 1u);
  EXPECT_EQ(serveurs[1].Courriers().size(), 2u);
  // The store roots are process-wide, so they are reset for the tests that follow.
  DefinirRacineMagasinsCertificats(true, u"");
  DefinirRacineMagasinsCertificats(false, u"");
}

} // namespace ChaineEnvoiTest
