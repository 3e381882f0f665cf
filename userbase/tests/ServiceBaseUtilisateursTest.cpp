/*
 * Follows a synchronisation need from the change that raises it to the receiver, then checks the
 * names given to copies and the notifiers that carry server numbers. A need signalled in a
 * transaction waits for the outermost commit, is dropped with the transaction that is cancelled,
 * and leaves at once when no transaction is open. The fixture reads the outcome in Recus, the
 * receiver's list of calls. The notifier tests must declare the notifiers before they look up a
 * proxy, and the last one carries a number between two bases by way of streams.
 */
#include "userbase/tests/NetBaseUTIEssai.h"

using namespace EssaiBaseXiUTI;

namespace {

// A user service of the test: each change signals its need inside the
// transaction it runs in.
class TServiceUtilisateursEssai : public TServiceBaseUtilisateurs {
  QL_CLASSE(TServiceUtilisateursEssai, TServiceBaseUtilisateurs)
public:
  using TServiceBaseUtilisateurs::TServiceBaseUtilisateurs;

  // ABesoin lets a test signal another genre than the one that matches the change. When the caller
  // already has a transaction open, the one started here is nested in it, and its validation is
  // not yet final.
  void Renommer(uint32_t ANumero, const String& ANom,
                TypeGenreOperationSynchroBaseProduit ABesoin = TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur) {
    TRef<ITransactionBase> t = DemarrerTransaction(false);
    try {
      TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumero);
      u.Nom = ANom;
      FBaseXiUTI->Utilisateur()->ModifierArticle(ANumero, &u);
      // Has to come before Valider, so that the need belongs to this transaction and shares its
      // fate. Signalled later, it would no longer be tied to the change.
      SignalerBesoinSynchro(ABesoin);
      t->Valider();
    } catch (...) {
      // Undoes the change and drops its need, then lets the caller see the original exception.
      t->Annuler();
      throw;
    }
  }

protected:
  // Left empty because the tests call the service directly and need no proxy.
  void DeclarerProxies() override {}
};

// An open base, a service on it, one user and the receiver's list. Ouverte is declared first
// because the other fields are built from it.
class PostCommitBesoinSynchro : public ::testing::Test {
protected:
  TBaseUTIOuverte Ouverte;
  // The last argument, the journal, is null here; the test of a failing receiver builds its own
  // service with one.
  TRef<TServiceUtilisateursEssai> Service{
      Nouveau<TServiceUtilisateursEssai>(nullptr, Ouverte.Base(), Ouverte.Net, nullptr)};
  // Added through the base helper and not the service, so Recus is still empty when a test begins.
  uint32_t U1 = NouvelUtilisateurUTI(Ouverte.Base(), u"Martin", u"amartin");
  // A reference, not a copy: calls received during the test show up in it.
  std::vector<std::string>& Recus = Ouverte.Recepteur->Recus;

  TRef<ITransactionBase> Transaction() {
    TRef<ITransactionBase> t;
    Ouverte.Transactions()->DemarrerTransaction(t, false);
    return t;
  }
};

TEST_F(PostCommitBesoinSynchro, SansTransactionLeBesoinPartAussitot) {
  // Makes sure of the premise, since a base that is not loaded sends nothing.
  ASSERT_TRUE(Service->BaseChargee());
  Service->SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Famille);
  Service->SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur);
  EXPECT_EQ(Recus, (std::vector<std::string>{"Familles", "Groupes"}));
}

TEST_F(PostCommitBesoinSynchro, TroisChangementsDansUneTransactionTroisAppelsApresLeCommit) {
  TRef<ITransactionBase> t = Transaction();
  Service->Renommer(U1, u"A");
  Service->Renommer(U1, u"B");
  Service->Renommer(U1, u"C");
  // Each Renommer has validated its own transaction, but the outer one is still open, so nothing
  // has left yet.
  EXPECT_TRUE(Recus.empty());
  t->Valider();
  // Equal needs are not merged: three changes give three calls.
  EXPECT_EQ(Recus, (std::vector<std::string>{"Utilisateurs", "Utilisateurs", "Utilisateurs"}));
}

TEST_F(PostCommitBesoinSynchro, CommitImbriquePuisRollbackExterieurRienNePart) {
  TRef<ITransactionBase> externe = Transaction();
  Service->Renommer(U1, u"A");  // its own nested transaction, validated
  externe->Annuler();
  EXPECT_TRUE(Recus.empty());
  // Cancelling the outer transaction also undoes the nested one, although that one was validated:
  // the name is Martin again.
  EXPECT_EQ(Ouverte.Base()->Utilisateur()->Get(U1).Nom, u"Martin");
}

TEST_F(PostCommitBesoinSynchro, RollbackImbriqueSeulsLesBesoinsExterieursPartent) {
  TRef<ITransactionBase> externe = Transaction();
  Service->SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_SousFamille);
  TRef<ITransactionBase> interne = Transaction();
  // Attached to the inner transaction and lost with it. The need before it and the one after it
  // belong to the outer transaction, and both leave in the order they were signalled.
  Service->SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
  interne->Annuler();
  Service->SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_RelationFamille);
  externe->Valider();
  EXPECT_EQ(Recus, (std::vector<std::string>{"SousFamilles", "Relations"}));
}

TEST_F(PostCommitBesoinSynchro, UneAffectationDemandeLaSynchroDesUtilisateurs) {
  // No outer transaction here, so the need leaves when Renommer commits. The assignment genre
  // reaches the receiver as a call for the users.
  Service->Renommer(U1, u"A", TypeGenreOperationSynchroBaseProduit::GOSBP_AffectationUtilisateur);
  EXPECT_EQ(Recus, (std::vector<std::string>{"Utilisateurs"}));
}

TEST_F(PostCommitBesoinSynchro, RienPendantLaLectureDeLaBase) {
  // Closing the base leaves it not loaded, as while it is being read.
  Ouverte.Net->FermerBase();
  ASSERT_FALSE(Service->BaseChargee());
  Service->SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
  EXPECT_TRUE(Recus.empty());
}

// A receiver that fails: the validated change stands, the failure reaches
// the journal only.
class TRecepteurEnEchec : public TImplemente<TObjetInterfacable, INotifieurCSBesoinSynchroUTIBaseProduit> {
  QL_CLASSE(TRecepteurEnEchec, TObjetInterfacable)
public:
  // Only the users' call fails, the one that Renommer triggers by default.
  void SurBesoinSynchroUtilisateurs() override { throw Exception(u"récepteur en panne"); }
  void SurBesoinSynchroGroupeUtilisateurs() override {}
  void SurBesoinSynchroAffectationUtilisateur() override {}
  void SurBesoinSynchroFamille() override {}
  void SurBesoinSynchroSousFamille() override {}
  void SurBesoinSynchroRelationFamille() override {}
};

class TJournalExceptionEssai : public TImplemente<TObjetInterfacable, IJournalException> {
  QL_CLASSE(TJournalExceptionEssai, TObjetInterfacable)
public:
  void JournaliserMessage(const String&, const String&) override {}
  // Keeps one line per exception, "context: message". The parameter is a std::exception, which has
  // no Message(), hence the cast; for an exception of another type the text after the colon is
  // empty.
  void JournaliserException(const std::exception& AException, const String& AContexte) override {
    const auto* e = dynamic_cast<const Exception*>(&AException);
    Entrees.push_back(AContexte + u": " + (e ? e->Message() : String()));
  }
  std::vector<String> Entrees;
};

TEST_F(PostCommitBesoinSynchro, UnEchecDeNotificationEstJournaliseEtLeChangementReste) {
  TRef<TJournalExceptionEssai> journal(Nouveau<TJournalExceptionEssai>());
  TRef<TServiceUtilisateursEssai> service(
      Nouveau<TServiceUtilisateursEssai>(nullptr, Ouverte.Base(), Ouverte.Net, journal.Get()));
  auto invocateur = Ouverte.Interlocuteur->Gestionnaire.GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>();
  // Removes the recording receiver, which leaves the failing one as the sole subscriber.
  invocateur->ViderAbonnes();
  TRef<TRecepteurEnEchec> enEchec(Nouveau<TRecepteurEnEchec>());
  invocateur->Abonner(static_cast<INotifieurCSBesoinSynchroUTIBaseProduit*>(enEchec.Get()), false);
  // The receiver throws after the commit, when the change can no longer be undone, so the failure
  // must not come out of Renommer.
  EXPECT_NO_THROW(service->Renommer(U1, u"Durand"));
  EXPECT_EQ(Ouverte.Base()->Utilisateur()->Get(U1).Nom, u"Durand");
  ASSERT_EQ(journal->Entrees.size(), 1u);
  EXPECT_NE(journal->Entrees[0].find(u"récepteur en panne"), String::npos);
  // rfind from position 0 returns 0 only if the entry starts with this text, so the context has to
  // come first.
  EXPECT_EQ(journal->Entrees[0].rfind(NomTraitementBesoinSynchro, 0), 0u);
}

TEST(NomCopie, NomsDesCopies) {
  // Noms lists what successive calls on one object return. With 14 characters at most, " - Copie"
  // takes 8 and leaves 6 ("ABCDEF"), then " - Copie (2)" takes 12 and leaves 2 ("AB"). With 10,
  // the plain suffix leaves 2, fewer than four, so each call gives an empty name. An empty source
  // gives an empty name as well.
  const struct {
    const char16_t* Origine;
    int32_t TailleMaxi;
    bool UniquementNumero;
    bool CommencerParIdentique;
    std::vector<String> Noms;
  } cas[] = {
      {u"Profs", 32, false, false, {u"Profs - Copie", u"Profs - Copie (2)", u"Profs - Copie (3)"}},
      {u"Profs", 32, true, false, {u"Profs (1)", u"Profs (2)"}},
      {u"Profs", 32, false, true, {u"Profs", u"Profs - Copie", u"Profs - Copie (2)"}},
      // The source name is shortened, the suffix stays whole.
      {u"ABCDEFGHIJ", 14, false, false, {u"ABCDEF - Copie", u"AB - Copie (2)"}},
      // The suffix and four characters do not fit: no name.
      {u"ABCDEFGHIJ", 10, false, false, {u"", u""}},
      {u"", 32, false, false, {u""}},
  };
  for (const auto& c : cas) {
    // A new object for each case, because the number of the next copy lives in it. The limit of
    // 100 tries is far above what the cases use.
    TNomCopie nom = TNomCopie::Create(c.Origine, u"", u"", c.TailleMaxi, 100, c.UniquementNumero,
                                      c.CommencerParIdentique);
    for (const String& attendu : c.Noms) {
      const String obtenu = nom.ProchainNomDestination();
      EXPECT_EQ(obtenu, attendu) << c.TailleMaxi << (c.UniquementNumero ? " numero" : "");
      EXPECT_LE(static_cast<int32_t>(obtenu.size()), c.TailleMaxi);
    }
  }
  TNomCopie limite = TNomCopie::Create(u"G", u"", u"", 32, 2, false, false);
  limite.ProchainNomDestination();
  // With a limit of 2, the flag is still down after the first name and goes up once the second has
  // been given.
  EXPECT_FALSE(limite.NombreMaximalEssaiAtteint());
  limite.ProchainNomDestination();
  EXPECT_TRUE(limite.NombreMaximalEssaiAtteint());
}

} // namespace

#include "database/persistence/SerialisateursArticle.h"
#include "userbase/NotifieursBaseUtilisateurs.h"

namespace {

// The server-state notifier sends its server numbers as articles of the
// base's server tables; the three notifiers join the base's manager.
TEST(NotifieursBaseUtilisateurs, NumerosDeServeursEnArticlesDesTablesDeLaBase) {
  TBaseUTIOuverte ouverte;
  TGestionnaireInvocateursMultiplesCS& gestionnaire = ouverte.Interlocuteur->Gestionnaire;
  // The proxies looked up below come from this call.
  DeclarerNotifieursBaseUtilisateurs(ouverte.Base(), nullptr);
  for (const TGUID& guid : {INotifieurCSBesoinSynchroUTIBaseProduit::IID, INotifieurCSModificationDonneesRAMUTI::IID,
                            INotifieurCSChangementEtatServeursUTI::IID})
    EXPECT_TRUE(gestionnaire.ListeProxies()->ProxyRecense(guid));
  TRef<IAvecInfoServiceInvocable> avecInfo =
      Supports<IAvecInfoServiceInvocable>(gestionnaire.ListeProxies()->GetProxy(INotifieurCSModificationDonneesRAMUTI::IID));
  ASSERT_TRUE(avecInfo);
  TRef<IInfoServiceInvocable> info = avecInfo->GetInfoService();
  // Finds the table to which a parameter's number refers. nullptr means either that no parameter
  // has this name or that its serialiser is not one of article numbers. The method itself must
  // exist, as it is used unchecked.
  auto tableDuParametre = [&](StringView AMethode, StringView AParametre) -> TXiClientServeur_* {
    TInfoMethodeServiceInvocable* methode = info->GetMethodeParNom(AMethode);
    for (int32_t i = 0; i < methode->NombreParametres(); ++i)
      if (methode->InfoParametre(i)->Nom == AParametre) {
        auto* s = dynamic_cast<TSerialisateurNumeroArticle*>(methode->InfoParametre(i)->Serialisateur());
        return s ? s->Table() : nullptr;
      }
    return nullptr;
  };
  EXPECT_EQ(tableDuParametre(u"SurModificationEtatServeurDonnees", u"ANumeroServeurDonnees"),
            ouverte.Base()->ServeurDonnees());
  EXPECT_EQ(tableDuParametre(u"SurModificationEtatServeurSecondaire", u"ANumeroServeurSecondaire"),
            ouverte.Base()->ServeurSecondaire());
  // The state is a plain value, not an article number, so no table goes with it.
  EXPECT_EQ(tableDuParametre(u"SurModificationEtatServeurDonnees", u"AEtat"), nullptr);
}

} // namespace

#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"

namespace {

using TFormateurBinaireUTI = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// The context ties the formatter to one base, and with it the article numbers read or written. The
// formatter keeps the address of AFlux, so the stream has to outlive it.
TFormateurBinaireUTI FormateurDeBase(TStream& AFlux, TNetBase* ABase) {
  TFormateurBinaireUTI f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &AFlux, false));
  f->SetContexte(ABase->ContexteSerialisation().Get());
  return f;
}

// The description's serialiser read by the receiving base, then a server
// number sent with it: it arrives as the receiver's own number of the same
// server.
TEST(NotifieursBaseUtilisateurs, LeServeurArriveAvecLeNumeroDuRecepteur) {
  TBaseUTIOuverte emetteur, recepteur;
  TypeServeurDonnees serveur;
  serveur.Ident = 1000;
  serveur.GUID = u"{SRV-1}";
  serveur.NomSysteme = u"SRV1";
  const uint32_t surEmetteur = AjouterServeurUTI(emetteur.Base(), serveur);
  // Takes a number in the receiver first, so that the common server gets a different one there.
  // With equal numbers, a plain copy of the value would pass the test too.
  NouveauServeurUTI(recepteur.Base(), u"{AUTRE}", u"AUTRE");
  const uint32_t surRecepteur = AjouterServeurUTI(recepteur.Base(), serveur);
  ASSERT_NE(surEmetteur, 0u);
  ASSERT_NE(surRecepteur, 0u);
  ASSERT_NE(surEmetteur, surRecepteur);

  // Declared on the emitter alone: the receiver's serialiser comes from the description read
  // below.
  DeclarerNotifieursBaseUtilisateurs(emetteur.Base(), nullptr);
  TRef<IAvecInfoServiceInvocable> avecInfo = Supports<IAvecInfoServiceInvocable>(
      emetteur.Interlocuteur->Gestionnaire.ListeProxies()->GetProxy(INotifieurCSModificationDonneesRAMUTI::IID));
  TInfoMethodeServiceInvocable* methode =
      avecInfo->GetInfoService()->GetMethodeParNom(u"SurModificationEtatServeurDonnees");
  ISerialisateurParametre* envoi = nullptr;
  for (int32_t i = 0; i < methode->NombreParametres(); ++i)
    if (methode->InfoParametre(i)->Nom == u"ANumeroServeurDonnees") envoi = methode->InfoParametre(i)->Serialisateur();
  ASSERT_NE(envoi, nullptr);

  TBytesStream description;
  // The temporary formatter is gone at the end of this statement, before the stream is rewound and
  // read.
  FormateurDeBase(description, emetteur.Net)->EcrireObjet(envoi, TFSTout::ClasseFormat());
  description.SetPosition(0);
  // An object of another class gives a null reference, which the assertion stops before use.
  TRef<ISerialisateurParametre> reception(dynamic_cast<TSerialisateurNumeroArticle*>(
      FormateurDeBase(description, recepteur.Net)->LireObjet(TFSTout::ClasseFormat())));
  ASSERT_TRUE(reception);

  TConteneurParametre* valeur = envoi->CreerConteneur(u"ANumeroServeurDonnees");
  *static_cast<uint32_t*>(valeur->AdresseValeur()) = surEmetteur;
  TBytesStream appel;
  // Written in the emitter's context and read back in the receiver's. Using one base for both
  // would leave the number unchanged and prove nothing.
  envoi->SerialiserConteneur(valeur, FormateurDeBase(appel, emetteur.Net).get(), TFSTout::ClasseFormat(), false);
  // A container goes back to the serialiser that created it: valeur to envoi, recu to reception.
  envoi->LibererConteneur(valeur, true);
  appel.SetPosition(0);
  TConteneurParametre* recu = reception->CreerConteneur(u"ANumeroServeurDonnees");
  reception->DeserialiserConteneur(recu, FormateurDeBase(appel, recepteur.Net).get(), TFSTout::ClasseFormat(), false);
  EXPECT_EQ(*static_cast<uint32_t*>(recu->AdresseValeur()), surRecepteur);
  reception->LibererConteneur(recu, true);
}

} // namespace
