/*
 * Checks how callback responses, backend transactions, annex data and the invocation journal
 * behave at their edges. Test doubles append a short text to a shared vector for each call they
 * receive, and the tests compare that vector as a whole, so both content and order count.
 * Responses are addressed by the number that registration returns, and that number stays taken
 * until a final answer, an exception or an explicit end closes it. Composites of transactions
 * begin their parts in order and end them in reverse. Annex data is written by a manager rebuilt
 * from bytes and read back by the original, so both must handle their parts in the same order.
 */
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/JournalInvocationsServices.h"

#include "serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace Quorlin;

namespace ReponsesServicesInvocablesTest {

namespace {

// Records what each subscriber receives, in arrival order, as short texts.
class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  TAbonneEssai(std::vector<std::string>& AJournal, std::string ANom)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)) {}
  // Keeps the method index, the number of bytes and the authorisations, but not the bytes
  // themselves. The authorisations are printed in decimal, so 0x100 appears as 256 in the expected
  // texts.
  void ReponseRecue(int32_t AIndiceMethode, IContexteSerialisation*, const TBytes& AOctets, int32_t AAutorisations) override {
    FJournal.push_back(FNom + ".Reponse(" + std::to_string(AIndiceMethode) + "," + std::to_string(AOctets.size()) +
                       "," + std::to_string(AAutorisations) + ")");
  }
  void ExceptionRecue(std::unique_ptr<Exception> AException) override {
    FJournal.push_back(FNom + ".Exception(" + U8(AException->Message()) + ")");
  }
  void Terminer(bool AAnnule, const String& AMessage) override {
    FJournal.push_back(FNom + ".Terminer(" + (AAnnule ? "annule" : "fin") + "," + U8(AMessage) + ")");
  }

private:
  // A reference to the test's vector, not a copy: the vector must outlive each subscriber,
  // including those that the manager still holds.
  std::vector<std::string>& FJournal;
  std::string FNom;
};

// Opens the manager's last given number to the tests, so that the wrap at the top of the range can
// be reached without registering two billion subscribers.
class TGestionnaireEssai : public TGestionnaireReponsesServicesInvocables {
  QL_CLASSE(TGestionnaireEssai, TGestionnaireReponsesServicesInvocables)
public:
  void FixerDernierNumero(int32_t ANumero) { FDernierNumero = ANumero; }
};

struct TFixtureReponses : ::testing::Test {
  std::vector<std::string> Journal;
  // Declared after Journal, hence destroyed before it: subscribers still waiting in the manager at
  // the end of a test refer to a vector that exists.
  TRef<TGestionnaireEssai> Gestionnaire{Nouveau<TGestionnaireEssai>()};
  // Returns the number under which the subscriber waits. The local reference goes away on return,
  // so from then on it is the manager that keeps the subscriber alive.
  int32_t Enregistrer(const std::string& ANom) {
    TRef<IAbonneReponseServiceInvocable> a(Nouveau<TAbonneEssai>(Journal, ANom));
    return Gestionnaire->Enregistrer(a.Get());
  }
};

TEST_F(TFixtureReponses, LesNumerosRepartentDeUnApresLeMaximum) {
  EXPECT_EQ(Enregistrer("a"), 1);
  EXPECT_EQ(Enregistrer("b"), 2);
  // One below the maximum: the next registration takes the maximum itself, and the one after it
  // has to start again from 1.
  Gestionnaire->FixerDernierNumero(std::numeric_limits<int32_t>::max() - 1);
  EXPECT_EQ(Enregistrer("c"), std::numeric_limits<int32_t>::max());
  // Ending the wait frees number 1, which is what lets "d" take it after the wrap.
  Gestionnaire->TerminerAttente(1, false, u"");
  EXPECT_EQ(Enregistrer("d"), 1);
  // Number 2 is still waiting: it cannot be given twice.
  EXPECT_THROW(Enregistrer("e"), EListError);
}

TEST_F(TFixtureReponses, LaReponseFinaleTermineLAbonneEtUnRappelLeGarde) {
  const int32_t a = Enregistrer("a");
  const int32_t b = Enregistrer("b");
  // An index other than the final one is a call on the callback and leaves b registered, so the
  // second call, with an empty body, arrives too.
  Gestionnaire->TransmettreReponse(b, 4, nullptr, TBytes{1, 2, 3}, 0x100);  // a call of a callback
  Gestionnaire->TransmettreReponse(b, 5, nullptr, TBytes{}, 0);
  // The final index, -1 in the journal, delivers the response and then ends the subscriber
  // normally with an empty message. The authorisations 0x80000 are read back as 524288.
  Gestionnaire->TransmettreReponse(a, IndiceMethodeReponseFinale, nullptr, TBytes{9}, 0x80000);
  Gestionnaire->TransmettreReponse(a, IndiceMethodeReponseFinale, nullptr, TBytes{9}, 0);  // already answered
  // Number 77 was not given to anybody. The response is dropped without an error and leaves no
  // trace in the journal.
  Gestionnaire->TransmettreReponse(77, IndiceMethodeReponseFinale, nullptr, TBytes{}, 0);  // unknown
  EXPECT_EQ(Journal, (std::vector<std::string>{"b.Reponse(4,3,256)", "b.Reponse(5,0,0)", "a.Reponse(-1,1,524288)",
                                                "a.Terminer(fin,)"}));
  // a has been answered, but b received no final response and is still waiting until it is ended
  // explicitly.
  EXPECT_FALSE(Gestionnaire->EstVide());
  Gestionnaire->TerminerAttente(b, false, u"");
  EXPECT_TRUE(Gestionnaire->EstVide());
}

// Counts destructions of EEssaiCompte. It is global, so a test sets it to zero before relying on
// it.
int GExceptionsDetruites = 0;
class EEssaiCompte : public EExceptionSerialisable {
  QL_CLASSE(EEssaiCompte, EExceptionSerialisable)
public:
  using EExceptionSerialisable::EExceptionSerialisable;
  EEssaiCompte(const EEssaiCompte&) = default;
  // Copies are counted like the first object, so a total of one after a delivery also shows that
  // no extra copy was made and destroyed.
  ~EEssaiCompte() override { ++GExceptionsDetruites; }
};

TEST_F(TFixtureReponses, UneExceptionVaAuSeulAbonneDeSonNumeroEtSinonEstLiberee) {
  const int32_t a = Enregistrer("a");
  Enregistrer("b");
  GExceptionsDetruites = 0;
  // Ownership moves into the manager with the unique_ptr. The subscriber gets the exception first
  // and is then ended as a normal end, not as a cancellation.
  Gestionnaire->TransmettreException(a, std::make_unique<EEssaiCompte>(u"refusé"));
  EXPECT_EQ(Journal, (std::vector<std::string>{"a.Exception(refusé)", "a.Terminer(fin,)"}));
  EXPECT_EQ(GExceptionsDetruites, 1);
  // The first exception closed number a, so this one has no recipient. It must still be destroyed,
  // which takes the counter from 1 to 2 while the journal stays at two entries.
  Gestionnaire->TransmettreException(a, std::make_unique<EEssaiCompte>(u"trop tard"));
  EXPECT_EQ(GExceptionsDetruites, 2);
  EXPECT_EQ(Journal.size(), 2u);
}

TEST_F(TFixtureReponses, AnnulerNeTermineQueLesEnregistrementsDepuisLeDernierOubli) {
  Enregistrer("ancien");
  // Forgetting does not end "ancien": it goes on waiting, but is out of reach of the cancellation
  // that follows.
  Gestionnaire->OublierEnregistrements();
  Enregistrer("rappel1");
  Enregistrer("rappel2");
  // Ends the two registrations made since the last forgetting, in registration order, with the
  // cancelled flag and the given message.
  Gestionnaire->AnnulerEnregistrements(u"écriture impossible");
  EXPECT_EQ(Journal, (std::vector<std::string>{"rappel1.Terminer(annule,écriture impossible)",
                                                "rappel2.Terminer(annule,écriture impossible)"}));
  Journal.clear();
  // The list was taken: a second cancellation finds nothing.
  Gestionnaire->AnnulerEnregistrements(u"encore");
  EXPECT_TRUE(Journal.empty());
  // Number 0 stands for everybody still waiting. Only "ancien" is left here, which proves that the
  // earlier cancellation spared it.
  Gestionnaire->TerminerAttente(0, true, u"lien rompu");
  EXPECT_EQ(Journal, (std::vector<std::string>{"ancien.Terminer(annule,lien rompu)"}));
  EXPECT_TRUE(Gestionnaire->EstVide());
  Journal.clear();
  // Ending everybody when nobody waits is allowed and does nothing.
  Gestionnaire->TerminerAttente(0, true, u"rien");
  EXPECT_TRUE(Journal.empty());
}

// A subscriber whose end raises does not keep the others waiting.
class TAbonneQuiEchoue : public TAbonneEssai {
  QL_CLASSE(TAbonneQuiEchoue, TAbonneEssai)
public:
  using TAbonneEssai::TAbonneEssai;
  // Records the call before raising, so the journal shows that the subscriber was reached even
  // though its end failed.
  void Terminer(bool AAnnule, const String& AMessage) override {
    TAbonneEssai::Terminer(AAnnule, AMessage);
    throw EInvalidOperation(u"fin ratée");
  }
};

TEST_F(TFixtureReponses, ToutTerminerVaJusquAuBoutMalgreUnAbonneQuiEchoue) {
  // Registered before "y", so that the failure comes first and there is still a subscriber left to
  // end after it.
  TRef<IAbonneReponseServiceInvocable> mauvais(Nouveau<TAbonneQuiEchoue>(Journal, "x"));
  Gestionnaire->Enregistrer(mauvais.Get());
  Enregistrer("y");
  // The error is not swallowed: it reaches the caller, but after "y" has been ended as well and
  // the manager emptied.
  EXPECT_THROW(Gestionnaire->TerminerAttente(0, true, u"m"), EInvalidOperation);
  EXPECT_EQ(Journal, (std::vector<std::string>{"x.Terminer(annule,m)", "y.Terminer(annule,m)"}));
  EXPECT_TRUE(Gestionnaire->EstVide());
}

// --- Transactions and annex data -------------------------------------------

class TTransactionEssai : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionEssai, TObjetInterfacable)
public:
  TTransactionEssai(std::vector<std::string>& AJournal, std::string ANom, bool AEchouer = false)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)), FEchouer(AEchouer) {}
  // Logs before the possible failure, so an attempt that raises is visible in the journal as a
  // Debuter without a matching Terminer.
  void Debuter(IJournalInvocationsServices*) override {
    FJournal.push_back(FNom + ".Debuter");
    if (FEchouer) throw EInvalidOperation(U(FNom) + u" indisponible");
  }
  void Terminer(bool ASucces) override { FJournal.push_back(FNom + ".Terminer(" + (ASucces ? "1" : "0") + ")"); }

private:
  std::vector<std::string>& FJournal;
  std::string FNom;
  bool FEchouer;
};

TEST(TransactionsBackend, LaCompositionGardeLOrdreEtDefaitCeQuiAEteDebute) {
  std::vector<std::string> journal;
  TRef<ITransactionBackendServices> a(Nouveau<TTransactionEssai>(journal, "A"));
  TRef<ITransactionBackendServices> b(Nouveau<TTransactionEssai>(journal, "B"));
  TRef<ITransactionBackendServices> c(Nouveau<TTransactionEssai>(journal, "C", true));

  // With no usable part there is no transaction at all: callers get a null reference, not an empty
  // composite.
  EXPECT_EQ(ComposerTransactionsBackend({}), nullptr);
  EXPECT_EQ(ComposerTransactionsBackend({nullptr, nullptr}), nullptr);
  // Null entries are skipped, and a single remaining part is returned as it is, without a wrapper
  // around it.
  EXPECT_EQ(ComposerTransactionsBackend({nullptr, a, nullptr}).Get(), a.Get());

  // The parts begin as A then B and end as B then A, like nested scopes; the null between them
  // changes nothing.
  TRef<ITransactionBackendServices> ab = ComposerTransactionsBackend({a, nullptr, b});
  ab->Debuter(nullptr);
  ab->Terminer(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Debuter", "B.Debuter", "B.Terminer(1)", "A.Terminer(1)"}));

  journal.clear();
  // C raises while beginning. A and B, already begun, are ended with failure in reverse order; C
  // gets no Terminer because it never began. The original error then reaches the caller.
  TRef<ITransactionBackendServices> abc = ComposerTransactionsBackend({a, b, c});
  try {
    abc->Debuter(nullptr);
    FAIL() << "the third part cannot begin";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"C indisponible");
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Debuter", "B.Debuter", "C.Debuter", "B.Terminer(0)",
                                                "A.Terminer(0)"}));
}

// An annex-data manager that writes its name and reads it back into a
// transaction of that name; serialisable so that a composite can travel.
std::vector<std::string>* GJournalAnnexes = nullptr;
class TGestionAnnexesEssai : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionAnnexesEssai, TObjetSerialisable)
public:
  TGestionAnnexesEssai() : TImplemente(true) {}
  explicit TGestionAnnexesEssai(String ANom) : TImplemente(true), FNom(std::move(ANom)) {}
  // Writes one string made of the name and the authorisations, for example "P:7" for name P and
  // authorisations 7.
  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override {
    AFormateur->EcrireString(FNom + u":" + IntToStr(AAutorisations));
  }
  // The string is read before deciding whether there is a transaction. Returning null without
  // reading would leave "sans:7" in the stream for the next part to take as its own.
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t) override {
    String lu = AFormateur->LireString();
    if (lu.starts_with(u"sans")) return nullptr;
    // Dereferences GJournalAnnexes, so the test must point it at a live vector before any annex
    // data is read.
    return TRef<ITransactionBackendServices>(Nouveau<TTransactionEssai>(*GJournalAnnexes, U8(lu)));
  }
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) override { AFormateur->EcrireString(FNom); }
  // Must read exactly what Serialiser writes, one string, or whatever follows in the stream is
  // misread.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) override { FNom = AFormateur->LireString(); }

private:
  String FNom;
};

// Runs AEcrire on a new binary formatter and returns the bytes it produced. The stream is declared
// first so that it outlives the formatter that writes to it.
TBytes Ecrire(const std::function<void(IFormatter*)>& AEcrire) {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  AEcrire(static_cast<IBinaryFormatter*>(f.get()));
  return flux.Bytes();
}

// Counterpart of Ecrire with the same encoding. R has to be named by the caller, since it cannot
// be deduced from a lambda passed as a std::function.
template <class R> R Lire(const TBytes& AOctets, const std::function<R(IFormatter*)>& ALire) {
  TBytesStream flux(AOctets);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  R r = ALire(static_cast<IBinaryFormatter*>(f.get()));
  // Catches a reader that stops early, which a correct result alone would not reveal.
  EXPECT_EQ(flux.Position(), flux.Size()) << "everything written is read";
  return r;
}

TEST(GestionDonneesAnnexes, LaCompositionVoyageEtOuvreLesTransactionsDesParties) {
  std::vector<std::string> journal;
  GJournalAnnexes = &journal;
  TRef<IGestionDonneesAnnexes> p(Nouveau<TGestionAnnexesEssai>(u"P"));
  TRef<IGestionDonneesAnnexes> sans(Nouveau<TGestionAnnexesEssai>(u"sans"));
  TRef<IGestionDonneesAnnexes> q(Nouveau<TGestionAnnexesEssai>(u"Q"));
  EXPECT_EQ(ComposerGestionsDonneesAnnexes({nullptr, q}).Get(), q.Get());
  TRef<IGestionDonneesAnnexes> composee = ComposerGestionsDonneesAnnexes({p, nullptr, sans, q});

  // The owning side sends its manager to the calling side.
  TBytes objet = Ecrire([&](IFormatter* F) { F->EcrireObjet(composee.Get(), TFSTout::ClasseFormat()); });
  // Rebuilt from the bytes alone, which is how the calling side gets a manager that it did not
  // create.
  TRef<IGestionDonneesAnnexes> recue = Lire<TRef<IGestionDonneesAnnexes>>(objet, [](IFormatter* F) {
    return Supports<IGestionDonneesAnnexes>(F->LireInterface(TFSTout::ClasseFormat()));
  });
  ASSERT_TRUE(recue);
  // Makes sure that the rest of the test exercises a rebuilt copy rather than the original
  // composite.
  EXPECT_FALSE(MemeObjet(recue.Get(), composee.Get()));

  // The calling side writes the parts in order into one formatter; the owning
  // side reads them back, and the parts without a transaction drop out.
  TBytes annexes = Ecrire([&](IFormatter* F) { recue->EcrireDonneesAnnexes(F, 7); });
  // The stream holds "P:7", "sans:7" and "Q:7". The middle one yields no transaction, so the
  // result is composed of P:7 and Q:7.
  TRef<ITransactionBackendServices> t = Lire<TRef<ITransactionBackendServices>>(
      annexes, [&](IFormatter* F) { return composee->LireDonneesAnnexes(F, 7); });
  ASSERT_TRUE(t);
  t->Debuter(nullptr);
  t->Terminer(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"P:7.Debuter", "Q:7.Debuter", "Q:7.Terminer(0)", "P:7.Terminer(0)"}));
  // The vector is local to this test, so the global pointer is cleared before it dangles.
  GJournalAnnexes = nullptr;
}

TEST(GestionDonneesAnnexes, UnePartieQuiNEstPasUnGestionnaireEstRefusee) {
  // Builds by hand the stream of a composite: its class name, a count of one part, then a part of
  // the wrong kind.
  TBytes octets = Ecrire([](IFormatter* F) {
    F->EcrireString(u"TGESTIONDONNEESANNEXESCOMPOSEE");
    F->EcrireInteger(1);
    // An error is no annex-data manager.
    TRef<IResultat> autre = CreerErreur(u"intrus");
    F->EcrireObjet(autre.Get(), TFSTout::ClasseFormat());
  });
  TGestionDonneesAnnexesComposee::MetaInfoClasse();
  TErreur::MetaInfoClasse();
  // A part of the wrong kind fails the whole reading with a cast error; it is not skipped as a
  // null part is in composition.
  EXPECT_THROW(Lire<TRef<IInterface>>(octets, [](IFormatter* F) { return F->LireInterface(TFSTout::ClasseFormat()); }),
               EIntfCastError);
}

// --- Invocation journal -----------------------------------------------------

TEST(JournalInvocationsServices, LignesDuJournal) {
  const TGUID guid = TGUID::De("{0EC02013-FAA4-4916-BCD2-556B43D6F34E}");
  EXPECT_EQ(TJournalInvocationsServices::LigneInvocation(u"IServiceGestionProxies", u"RecupererProxies"),
            u"Service invoqué : IServiceGestionProxies.RecupererProxies");
  // The indication -1 is printed as eight hexadecimal digits of its 32-bit pattern, hence
  // FFFFFFFF, while the 3 before it stays decimal.
  EXPECT_EQ(TJournalInvocationsServices::LigneException(EInvalidOperation(u"hors délai"), guid, 3, -1),
            u"[EInvalidOperation - {0EC02013-FAA4-4916-BCD2-556B43D6F34E}, 3 - FFFFFFFF] hors délai");
  // An exception from the standard library is accepted too. The name and the message are both
  // "std::bad_alloc" here, and 0x8100 is padded to eight digits.
  EXPECT_EQ(TJournalInvocationsServices::LigneException(std::bad_alloc(), guid, 4, 0x8100),
            u"[std::bad_alloc - {0EC02013-FAA4-4916-BCD2-556B43D6F34E}, 4 - 00008100] std::bad_alloc");
  EXPECT_EQ(TJournalInvocationsServices::LigneInformation(u"délai dépassé"),
            u"Information complémentaire : délai dépassé");

  // The lines reach the journal's files once the journal is released.
  QuorlinTest::TDossierTemporaire dossier;
  {
    // The inner block bounds the journal's life: its last reference must go before the files are
    // read, or lines might still be missing from them.
    TRef<IJournalInvocationsServices> journal(Nouveau<TJournalInvocationsServices>(dossier.CheminChaine()));
    journal->JournaliserInvocation(u"IServiceEssai", u"Calculer");
    journal->JournaliserException(EInvalidOperation(u"non"), guid, 3, 0);
    journal->JournaliserInformation(u"fin");
  }
  // Joins whatever files the journal made, so the test does not depend on their names. Binary mode
  // keeps the line ends as written.
  std::string tout;
  for (auto& f : std::filesystem::directory_iterator(dossier.Chemin())) {
    std::ifstream in(f.path(), std::ios::binary);
    tout += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The search begins at the Z just before the text, so what precedes it on the line is not
  // compared. The \r\n shows that each line is properly closed.
  const auto a = tout.find("Z Service invoqué : IServiceEssai.Calculer\r\n");
  const auto b = tout.find("Z [EInvalidOperation - {0EC02013-FAA4-4916-BCD2-556B43D6F34E}, 3 - 00000000] non\r\n");
  const auto c = tout.find("Z Information complémentaire : fin\r\n");
  // Checked before the order: npos is the largest value of its type, so a missing line could
  // otherwise pass as one that comes last.
  ASSERT_NE(a, std::string::npos) << tout;
  ASSERT_NE(b, std::string::npos) << tout;
  ASSERT_NE(c, std::string::npos) << tout;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

} // namespace

}  // namespace ReponsesServicesInvocablesTest
