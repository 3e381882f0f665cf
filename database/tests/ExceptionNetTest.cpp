/*
 * Checks the exceptions that carry a result: the title and message chosen from a cause, and what
 * survives when one is serialised and read back as a new object. Most round trips go through one
 * helper that writes to a memory stream, rewinds it and reads it again. Two tests look at the
 * bytes themselves, to fix the order of the fields and to damage one of them. The others cover the
 * marker that asks for communication to stop and the refusal of duplicate parameter names.
 */
#include "database/commands/ExceptionNet.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace ExceptionNetTest {

namespace {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// Writes the exception as another process would receive it, reads it back
// and hands the new object (owned by the caller) over.
std::unique_ptr<Exception> Traverser(Exception& AException) {
  TBytesStream flux;
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(&AException, TFSTout::ClasseFormat());
  // Reading starts where the stream stands, so it has to go back to the first byte written.
  flux.SetPosition(0);
  TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
  auto* e = dynamic_cast<Exception*>(lu);
  // An object that is not an exception is freed here, and the caller gets a null pointer to test.
  if (!e) LibererObjet(lu);
  // A reader that takes fewer bytes than were written would put everything after it in a longer
  // transfer out of step.
  EXPECT_EQ(flux.Position(), flux.Size());
  return std::unique_ptr<Exception>(e);
}

} // namespace

// A silent cause keeps the raiser's message, even an empty one, and has no title. A cause filled
// in beforehand does the same if it has a message and otherwise falls back to the general title
// and text. An unknown error replaces its technical detail with the general text.
TEST(ExceptionNet, MessageEtTitreSelonLaCause) {
  using C = TypeCauseAbandonLecture;
  const String titre = u"Lecture de la base impossible";
  const String generique = u"Lecture de ce fichier de données impossible !";
  struct Cas {
    C Cause;
    const char16_t* MessageDuLeveur;
    String TitreAttendu;
    String MessageAttendu;
  } cas[] = {
      {C::ResterSilencieux, u"", u"", u""},
      {C::ResterSilencieux, u"caché", u"", u"caché"},
      {C::CausePreRenseignee, u"Base verrouillée par un autre poste", u"", u"Base verrouillée par un autre poste"},
      {C::CausePreRenseignee, u"", titre, generique},
      {C::ErreurInconnue, u"détail technique", titre, generique},
      {C::PasDErreur, u"", titre, generique},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Cause) << " " << U8(c.MessageDuLeveur));
    // An empty message stands for no result at all. The error is a temporary that dies at the end
    // of this statement, so the constructor has to retain what the exception needs from it.
    EExceptionAbandonLecture e(c.Cause, *c.MessageDuLeveur ? CreerErreur(c.MessageDuLeveur).Get() : nullptr);
    e.DeterminerMessageEtTitreSelonCause();
    EXPECT_EQ(e.FTitre, c.TitreAttendu);
    EXPECT_EQ(e.Message(), c.MessageAttendu);
  }
}

TEST(ExceptionNet, VersionUlterieureMontreLaCommandeOuLeSite) {
  EExceptionAbandonLectureVersionUlterieure e(TypeCauseAbandonLecture::VersionUlterieure, nullptr);
  e.FNomProduit = u"Quorlin";
  e.FVersionLue = u"2026.1 %s";  // a version read from the file is never a format
  e.FURLSiteWeb = u"https://exemple.test/maj";
  e.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(e.FTitre, u"Mettez à jour Quorlin !");
  EXPECT_EQ(e.Message(), u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 2026.1 %s "
                         u"(<a href=\"https://exemple.test/maj\">https://exemple.test/maj</a>)");
  // The site address is still set: the update command takes precedence over it. The second call
  // works the text out again from the fields, so the link is replaced and not added to.
  e.FCommandeMAJ = true;
  e.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(e.Message(), u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 2026.1 %s "
                         u"(Assistance > Mise à jour...)");
}

TEST(ExceptionNet, TraverseUnProcessusAvecSaClasseEtSesChamps) {
  EExceptionAbandonLectureVersionUlterieure e(TypeCauseAbandonLecture::VersionUlterieure,
                                             CreerErreur(u"Version 9.0 du fichier").Get());
  e.FTitre = u"Titre choisi";
  e.FURLSiteWeb = u"https://exemple.test";
  e.FCommandeMAJ = true;
  e.FNomProduit = u"Produit";
  e.FVersionLue = u"9.0";
  std::unique_ptr<Exception> lu = Traverser(e);
  auto* v = dynamic_cast<EExceptionAbandonLectureVersionUlterieure*>(lu.get());
  // Stops the test if the class was lost on the way, since the lines below use v.
  ASSERT_TRUE(v);
  EXPECT_EQ(v->FCause, TypeCauseAbandonLecture::VersionUlterieure);
  EXPECT_EQ(v->FTitre, u"Titre choisi");
  EXPECT_EQ(v->FURLSiteWeb, u"https://exemple.test");
  EXPECT_TRUE(v->FCommandeMAJ);
  EXPECT_EQ(v->FNomProduit, u"Produit");
  EXPECT_EQ(v->FVersionLue, u"9.0");
  EXPECT_EQ(v->Message(), u"Version 9.0 du fichier");

  // The backup's file name stays in the process that raised it.
  EExceptionAbandonPourRecuperationBackup b(u"/var/lib/base.profils.bak", CreerErreur(u"restaurer").Get());
  lu = Traverser(b);
  auto* rb = dynamic_cast<EExceptionAbandonPourRecuperationBackup*>(lu.get());
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->FNomFichierBackup, u"");
  EXPECT_EQ(rb->Message(), u"restaurer");
  EXPECT_EQ(ResultatDeException(*rb)->GetMessage(), u"restaurer");
}

TEST(ExceptionNet, ChampsEcritsApresLeResultatDansLOrdreDuFormat) {
  EExceptionAbandonLectureVersionUlterieure e(TypeCauseAbandonLecture::VersionUlterieure, nullptr);
  e.FTitre = u"T";
  e.FURLSiteWeb = u"u";
  e.FCommandeMAJ = true;
  e.FNomProduit = u"p";
  e.FVersionLue = u"9";
  TBytesStream flux;
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(&e, TFSTout::ClasseFormat());
  // Cause (4-byte ordinal), title, site, update flag, a reserved 0, product, version.
  const TBytes queue = {1, 0, 0, 0, 1, 0, 0, 0, 'T', 1, 0, 0, 0, 'u', 1, 0, 1, 0, 0, 0, 'p', 1, 0, 0, 0, '9'};
  const TBytes& octets = flux.Bytes();
  ASSERT_GT(octets.size(), queue.size());
  // Compared from the end backwards, so the test does not depend on the length of what describes
  // the class at the front.
  EXPECT_EQ(TBytes(octets.end() - queue.size(), octets.end()), queue);
  // What comes before is the result's part: the message, then the result ("NIL").
  const TBytes avant = {0, 0, 0, 0, 3, 0, 0, 0, 'N', 'I', 'L'};
  EXPECT_EQ(TBytes(octets.end() - queue.size() - avant.size(), octets.end() - queue.size()), avant);
}

TEST(ExceptionNet, UneCauseHorsDeSonTypeEstRefuseeALaLecture) {
  EExceptionAbandonLecture e(TypeCauseAbandonLecture::ErreurInconnue, nullptr);
  TBytesStream flux;
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(&e, TFSTout::ClasseFormat());
  // The cause follows the message ("") and the result ("NIL"): patch its ordinal.
  TBytes octets = flux.Bytes();
  // Counted from the end: 4 bytes for the length of the empty title, then 4 for the cause. The
  // assertion below checks that the cause's 4 is there before it is changed to 5.
  const size_t positionCause = octets.size() - 4 - 4;
  ASSERT_EQ(octets[positionCause], 4);
  octets[positionCause] = 5;
  TBytesStream abime(octets);
  TFormateurBinaire g(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &abime, false));
  // If the read wrongly succeeds, the object is still freed, and the comparison fails for want of
  // the message.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { LibererObjet(g->LireObjet(TFSTout::ClasseFormat())); }),
            u"Erreur de lecture du flux");
}

TEST(ExceptionNet, SeulesLesDemandesDArretArretentLaCommunication) {
  struct Cas {
    // A factory and not an object, so that each row builds its own exact class and hands it over
    // through the base type.
    std::function<std::unique_ptr<EExceptionNet>()> Creer;
    bool Arret;
  } cas[] = {
      {[] { return std::make_unique<EExceptionArretServeurNecessaire>(u"disque plein"); }, true},
      {[] { return std::make_unique<EExceptionArretClientNecessaire>(u"commandes illisibles"); }, true},
      {[] { return std::make_unique<EExceptionLectureStream>(u"décalage"); }, false},
      {[] { return std::make_unique<EExceptionNet>(u"autre"); }, false},
  };
  for (const Cas& c : cas) {
    std::unique_ptr<EExceptionNet> e = c.Creer();
    SCOPED_TRACE(U8(e->ClassName()));
    EXPECT_EQ(bool(Supports<IArretCommunicationNecessaire>(static_cast<IFSTout*>(e.get()))), c.Arret);
    // The result travels whatever the class, and so does the stop marker.
    std::unique_ptr<Exception> lu = Traverser(*e);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->ClassName(), e->ClassName());
    EXPECT_EQ(lu->Message(), e->Message());
    // The marker is looked for again on the object read back, through its own interface, since it
    // must come from the class and not from the result.
    auto* serialisable = dynamic_cast<EExceptionSerialisable*>(lu.get());
    ASSERT_TRUE(serialisable);
    EXPECT_EQ(bool(Supports<IArretCommunicationNecessaire>(serialisable->CommeInterface())), c.Arret);
  }
}

TEST(ExceptionNet, UnNomDeParametreEnDoubleEstRefuse) {
  TDictionnaireParametres d;
  d.Ajouter(u"Delai", nullptr);
  d.Ajouter(u"delai", nullptr);  // names keep their case
  EXPECT_EQ(QuorlinTest::ClasseEtMessageDe([&] { d.Ajouter(u"Delai", nullptr); }),
            u"EListError: Doublons non autorisés");
  // The refused addition leaves the dictionary as it was, with the two names that differ in case.
  EXPECT_EQ(d.Count(), 2u);
}

}  // namespace ExceptionNetTest
