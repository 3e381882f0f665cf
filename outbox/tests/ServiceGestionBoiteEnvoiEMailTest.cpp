/*
 * Runs the outbox mailbox on a real store in a temporary directory, with a stub in place of the
 * connected user. TBoiteEssai starts the base, swaps in the stub and takes the mailbox last;
 * Connecter then changes the account or key between calls on that same mailbox. The tests follow a
 * mail from AjouterEmails to its sealed body and back, across accounts, a changed MessageId, a
 * restart and a hand-made uncompressed body. The last one repeats the main calls through
 * callbacks, whose outcome is read as a string returned by Attendre.
 */
#include "outbox/ConsultationBEEAnterieure.h"
#include "outbox/tests/ClientBBEEEssai.h"
#include "outbox/tests/GestionBaseBBEEEssai.h"

#include "foundation/DictionnaireExtensions.h"
#include "outbox/GestionDonneesAnnexesBBEE.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Encodage.h"

using namespace Quorlin;
using namespace EssaiBBEE;

namespace ServiceGestionBoiteEnvoiEMailTest {

// The fraction .5 is noon. It is exact in binary, so the stored dates can be compared with plain
// equality.
constexpr TDateTime Midi = 45322.5;

// The user the calls stand for: an account's address and mail key, or
// nobody.
class TUtilisateurEssaiBBEE : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecteBBEE> {
  QL_CLASSE(TUtilisateurEssaiBBEE, TObjetInterfacable)
public:
  TypeLoginOffusque GetAdresseExpediteur() override {
    // An empty address means nobody is connected. The address and the key have the same guard, so
    // a call fails whichever of the two it asks for first.
    if (Adresse.empty()) LeverAccesEmailsInterdit();
    return TypeLoginOffusque::Create(Adresse);
  }
  TBytes GetCleChiffrement() override {
    if (Adresse.empty()) LeverAccesEmailsInterdit();
    return Cle;
  }
  TypeEtatUtilisateurConnecteBBEE GetEtat() override { return {}; }
  // The setters discard their argument, so nothing the service does can alter the identity chosen
  // by the test.
  void SetEtat(const TypeEtatUtilisateurConnecteBBEE&) override {}
  void SetJeton(TypeJetonLoginBBEE) override {}
  void Verrouiller() override {}
  void Deverrouiller() override {}

  String Adresse;
  // Parentheses matter: sixteen bytes of value 7, where braces would give the two bytes 16 and 7.
  TBytes Cle = TBytes(16, 7);
};

// A started base with two senders and a replaceable user. Tests change the user with Connecter and
// keep calling Boite.
struct TBoiteEssai : TGestionBaseEssai {
  // The clock is built in the initialiser list, so it is already set to Midi when Demarrer runs in
  // the body.
  explicit TBoiteEssai(const String& ADossier) : TGestionBaseEssai(ADossier), Horloge(Midi) {
    Demarrer();
    Utilisateur = TRef<TUtilisateurEssaiBBEE>(Nouveau<TUtilisateurEssaiBBEE>());
    TDictionnaireExtensions* extensions = Tables()->Extensions();
    // The extension present after Demarrer is removed first, so that the stub is the one found
    // under this IID.
    extensions->SupprimerExtension(IGestionUtilisateurConnecteBBEE::IID);
    extensions->AjouterExtension(IGestionUtilisateurConnecteBBEE::IID,
                                 static_cast<IGestionUtilisateurConnecteBBEE*>(Utilisateur.Get()));
    AjouterExpediteur(u"a@lycee.example");
    AjouterExpediteur(u"b@lycee.example");
    // Taken last, once the stub user and both senders are in place.
    Boite = Gestion->GetServiceGestionBoiteEnvoiEMail();
  }
  // Alters the stub in place, so the mailbox already obtained sees the new account on its next
  // call. The default key matches the stub's initial one; passing 8 gives the right account with a
  // wrong key.
  void Connecter(const String& AAdresse, uint8_t ACle = 7) {
    Utilisateur->Adresse = AAdresse;
    Utilisateur->Cle = TBytes(16, ACle);
  }
  // Gives the body exactly as stored, still sealed. The path comes from the mail's Ident, not from
  // its record number, hence the chain from MessageId to number to Ident to path.
  TBytes CorpsStocke(const String& AMessageId) {
    TMonoFichierTransactionnel* mf = Gestion->Stockage()->MonoFichier();
    TParentheseMft p(*mf);
    TXiEmail* emails = Tables()->Emails();
    return mf->LireValeur<TBytes>(CheminCorpsEmailBEE(emails->IdentParNumero(emails->ChercherParMessageId(AMessageId))),
                                  false);
  }

  THorlogeEssaiBBEE Horloge;
  TRef<TUtilisateurEssaiBBEE> Utilisateur;
  TRef<IServiceGestionBoiteEnvoiEMail> Boite;
};

TypeCourrierSmtp Courrier(const String& AId, const String& ACorps, int ACopies = 0) {
  TypeCourrierSmtp c;
  c.Identifiant = AId;
  c.Objet = u"Objet " + AId;
  c.Expediteur = {u"Secrétariat", u"a@lycee.example"};
  c.Donnees = ACorps;
  DestinatairesDeGenre(c.Destinataires, TypeGenreDestinataireEMail::gdeDirect).push_back({u"Élève", u"e@x.example"});
  for (int i = 0; i < ACopies; ++i)
    DestinatairesDeGenre(c.Destinataires, TypeGenreDestinataireEMail::gdeEnCopie)
        .push_back({u"Parent", u"p" + IntToStr(i) + u"@x.example"});
  return c;
}

// Passes only if the call throws Exception with this exact text, so a failure for another reason,
// such as no connected user, is not mistaken for a refusal.
void ExigerRefus(const std::function<void()>& AAppel) {
  try {
    AAppel();
    ADD_FAILURE() << "accepté";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Vous n'êtes pas autorisé à effectuer cette opération");
  }
}

// Two mails of one call get one date and their bodies sealed under their
// own paths; they read back for their account only; a failure on the
// second mail leaves neither.
TEST(ServiceGestionBoiteEnvoiEMail, AjoutLectureEtCloisonnementDesComptes) {
  // Declared before the fixture so that it is destroyed after it, when the store in the directory
  // is no longer in use.
  QuorlinTest::TDossierTemporaire dossier;
  TBoiteEssai b(dossier.CheminChaine());
  b.Connecter(u"a@lycee.example");
  b.Boite->AjouterEmails({Courrier(u"<1>", u"Bonjour à tous", 2), Courrier(u"<2>", u"Réunion")});
  TXiEmail* emails = b.Tables()->Emails();
  ASSERT_EQ(emails->NbArticles(), 2);
  EXPECT_EQ(emails->Get(emails->ChercherParMessageId(u"<1>")).Date, Midi);
  EXPECT_EQ(emails->Get(emails->ChercherParMessageId(u"<2>")).Date, Midi);
  const TBytes stocke = b.CorpsStocke(u"<1>");
  // An ASSERT, because the next line indexes the buffer and must not run on an empty one.
  ASSERT_GT(stocke.size(), 29u);
  // The same leading byte that CorpsNonCompresseDUneAncienneBase puts in front of the nonce when
  // it seals a body by hand.
  EXPECT_EQ(stocke[0], 2);
  EXPECT_EQ(b.CorpsStocke(u"<2>").size() > 0, true);

  const TypeInfoCourrierEnvoye info = b.Boite->DemanderContenuCourrierEnvoye(u"<1>");
  EXPECT_EQ(info.Contenu, u"Bonjour à tous");
  EXPECT_EQ(info.Sujet, u"Objet <1>");
  EXPECT_EQ(info.AdresseExpediteur, u"a@lycee.example");
  // One direct recipient and two in copy.
  ASSERT_EQ(info.Destinataires.size(), 3u);
  EXPECT_EQ(b.Boite->DemanderListeEmails().size(), 2u);
  // An unknown MessageId is left out without an error: two asked for, one returned. A mail of
  // another account, just below, refuses the whole call instead.
  EXPECT_EQ(b.Boite->DemanderInfoEmails({u"<2>", u"<inconnu>"}).size(), 1u);

  // Another account sees nothing of them; the same account with another
  // key cannot open the body.
  b.Connecter(u"b@lycee.example");
  EXPECT_TRUE(b.Boite->DemanderListeEmails().empty());
  ExigerRefus([&] { b.Boite->DemanderInfoEmails({u"<1>"}); });
  ExigerRefus([&] { b.Boite->DemanderContenuCourrierEnvoye(u"<1>"); });
  ExigerRefus([&] { b.Boite->ModifierStatutDestinataire(u"<1>", u"e@x.example", TypeStatutDestinataire::sdOuvert); });
  // Right account, key of sixteen 8s: the failure to open the body must show the same text as a
  // refusal, not a decryption error.
  b.Connecter(u"a@lycee.example", 8);
  ExigerRefus([&] { b.Boite->DemanderContenuCourrierEnvoye(u"<1>"); });
  b.Connecter(String());
  EXPECT_THROW(b.Boite->DemanderListeEmails(), Exception);

  // The second mail repeats a MessageId: the first one of the call goes too.
  b.Connecter(u"a@lycee.example");
  // <3> is valid and comes first, so it has to be undone when <1> proves to be a duplicate.
  EXPECT_THROW(b.Boite->AjouterEmails({Courrier(u"<3>", u"x"), Courrier(u"<1>", u"y")}), Exception);
  EXPECT_EQ(emails->NbArticles(), 2);
  // 0 is the answer for a MessageId that is not found.
  EXPECT_EQ(emails->ChercherParMessageId(u"<3>"), 0u);

  // Survives a restart.
  b.Recreer();
  b.Demarrer();
  TRef<TUtilisateurEssaiBBEE> u(Nouveau<TUtilisateurEssaiBBEE>());
  // Only the address is set: the stub's default key is the one the mail was sealed with, so the
  // body opens.
  u->Adresse = u"a@lycee.example";
  b.Tables()->Extensions()->SupprimerExtension(IGestionUtilisateurConnecteBBEE::IID);
  b.Tables()->Extensions()->AjouterExtension(IGestionUtilisateurConnecteBBEE::IID,
                                             static_cast<IGestionUtilisateurConnecteBBEE*>(u.Get()));
  EXPECT_EQ(b.Gestion->GetServiceGestionBoiteEnvoiEMail()->DemanderContenuCourrierEnvoye(u"<2>").Contenu, u"Réunion");
}

// A new MessageId keeps the body readable; the statuses reported for a
// mail apply in batches of 100 at idle time.
TEST(ServiceGestionBoiteEnvoiEMail, NouvelIdentifiantEtStatutsEnFile) {
  QuorlinTest::TDossierTemporaire dossier;
  TBoiteEssai b(dossier.CheminChaine());
  b.Connecter(u"a@lycee.example");
  // 249 copies and the direct recipient make 250, enough for two full batches and a partial one.
  b.Boite->AjouterEmails({Courrier(u"<1>", u"Texte", 249)});
  // The MessageId is authenticated together with the body, as the hand-made mail of the next test
  // shows, so the body must be sealed again under the new identifier; otherwise the read below
  // would fail.
  b.Boite->ModifierMessageId(u"<1>", u"<1bis>");
  EXPECT_EQ(b.Boite->DemanderContenuCourrierEnvoye(u"<1bis>").Contenu, u"Texte");

  TypeNouveauxStatutsDestinataire statuts;
  statuts.push_back({u"<1bis>", u"e@x.example", TypeStatutDestinataire::sdOuvert});
  for (int i = 0; i < 249; ++i)
    statuts.push_back({u"<1bis>", u"p" + IntToStr(i) + u"@x.example", TypeStatutDestinataire::sdEnvoye});
  // This only queues the 250 entries; they are applied by the Executer calls below.
  b.Boite->ModifierStatutsDestinataires(statuts);
  // The queue is not reached through the interface, so the test needs the concrete class.
  auto* service = dynamic_cast<TServiceGestionBoiteEnvoiEMail*>(b.Boite.Get());
  ASSERT_NE(service, nullptr);
  TServiceQuorlin_MiseAJourEMail* file = service->MiseAJour();
  // 250 queued: 150 remain after the first run, 50 after the second, 0 after the third. Executer
  // returns true only on the run that empties the queue.
  for (size_t reste : {150u, 50u, 0u}) {
    EXPECT_EQ(file->Executer(), reste == 0);
    EXPECT_EQ(file->EnAttente(), reste);
  }
  int ouverts = 0, envoyes = 0;
  const TableauInfoCourriersEnvoyes infos = b.Boite->DemanderInfoEmails({u"<1bis>"});
  // The counts 1 and 249 add up to all 250 recipients, so each status reached one and none was
  // lost between batches. front() is valid because the one MessageId asked for exists.
  for (const TypeInfoDestinataire& d : infos.front().Destinataires) {
    ouverts += d.Statut == TypeStatutDestinataire::sdOuvert;
    envoyes += d.Statut == TypeStatutDestinataire::sdEnvoye;
  }
  EXPECT_EQ(ouverts, 1);
  EXPECT_EQ(envoyes, 249);
  // An address that is not a recipient changes nothing and is no error.
  b.Boite->ModifierStatutDestinataire(u"<1bis>", u"autre@x.example", TypeStatutDestinataire::sdSpam);
}

// A mail of a base before 1.0.1.0 was stored uncompressed: its body is
// decrypted and not inflated.
TEST(ServiceGestionBoiteEnvoiEMail, CorpsNonCompresseDUneAncienneBase) {
  QuorlinTest::TDossierTemporaire dossier;
  TBoiteEssai b(dossier.CheminChaine());
  b.Connecter(u"a@lycee.example");
  const uint32_t expediteur = b.Tables()->Expediteurs()->ChercherParAdresse(TypeLoginOffusque::Create(u"a@lycee.example"));
  const TBytes clair = TEncoding::UTF8()->GetBytes(u"Ancien corps");
  const TBytes associe = TEncoding::UTF8()->GetBytes(u"<ancien>");
  // One leading byte followed by the nonce. All are filled with 3, then the first is overwritten,
  // which leaves a nonce made of 3s.
  TBytes stocke(1 + TailleNonceAesGcm, 3);
  stocke[0] = 2;
  // The nonce is read from just after the leading byte. The MessageId is the associated data, so
  // the body opens only under the MessageId it was sealed with.
  const auto chiffre = ChiffrerAesGcm(b.Utilisateur->Cle.data(), stocke.data() + 1, clair.data(), clair.size(),
                                      associe.data(), associe.size(), 16);
  stocke.insert(stocke.end(), chiffre.begin(), chiffre.end());
  b.Valider([&] {
    TypeEmail m;
    m.NumeroExpediteur = expediteur;
    m.MessageId = u"<ancien>";
    m.Sujet = TypeLoginOffusque::Create(u"Ancien");
    // This flag decides how the body is read: were it true, the decrypted text would be inflated
    // although it was never compressed.
    m.EstCompresse = false;
    // The record has to be created first: the body's path is built from its Ident, which is not
    // known before.
    const uint32_t n = b.Tables()->Emails()->CreerArticle(m);
    b.Gestion->Stockage()->MonoFichier()->EcrireValeur<TBytes>(
        CheminCorpsEmailBEE(b.Tables()->Emails()->IdentParNumero(n)), stocke, false);
  });
  EXPECT_EQ(b.Boite->DemanderContenuCourrierEnvoye(u"<ancien>").Contenu, u"Ancien corps");
  // One changed byte: refused, not garbage.
  TBytes abime = stocke;
  // Flips the lowest bit of the last byte. AES-GCM authenticates the whole message, so one changed
  // bit is enough for the decryption to fail.
  abime.back() ^= 1;
  EXPECT_THROW(DechiffrerCorpsBBEE(b.Utilisateur->Cle, u"<ancien>", abime, false), Exception);
}

} // namespace ServiceGestionBoiteEnvoiEMailTest

namespace ServiceGestionBoiteEnvoiEMailTest {

// The mailbox with callbacks answers what the plain one answers, a failure
// through SurErreur and never to its caller; the earlier base's service
// with callbacks tells there is none to consult.
TEST(ServiceGestionBoiteEnvoiEMail, ReponsesParRappel) {
  QuorlinTest::TDossierTemporaire dossier;
  TBoiteEssai b(dossier.CheminChaine());
  // Handed to each Attendre, which returns the outcome as text: "ok", "non", or "erreur: "
  // followed by the message.
  TRef<IAttente> attente(Nouveau<QuorlinTest::TAttenteServices>());
  TRef<IServiceGestionBoiteEnvoiEMailAsync> async = b.Gestion->GetServiceGestionBoiteEnvoiEMailAsync();
  // The text ExigerRefus checks, with the prefix the callbacks put before an error.
  const String refus = u"erreur: Vous n'êtes pas autorisé à effectuer cette opération";
  b.Connecter(u"a@lycee.example");
  TRef<TRappelFin> ajout(Nouveau<TRappelFin>());
  async->AjouterEmails({Courrier(u"<1>", u"Bonjour"), Courrier(u"<2>", u"Réunion")}, ajout.Get());
  EXPECT_EQ(ajout->Attendre(attente.Get()), u"ok");

  struct TCasListe {
    const char* Nom;
    String Adresse;
    std::function<void(ICallbackReceptionListeEmails*)> Appel;
    String Issue;
    size_t Nombre;
  };
  // Both mails are dated Midi, so the window of one day either side finds two and the one ending
  // eight days earlier finds none. Another account gets an empty list and "ok"; an empty address
  // gets an error.
  const std::vector<TCasListe> listes = {
      {"liste", u"a@lycee.example", [&](auto* r) { async->DemanderListeEmails(r); }, u"ok", 2},
      {"par date", u"a@lycee.example", [&](auto* r) { async->DemanderListeEmailsParDate(Midi - 1, Midi + 1, r); },
       u"ok", 2},
      {"avant", u"a@lycee.example", [&](auto* r) { async->DemanderListeEmailsParDate(Midi - 9, Midi - 8, r); }, u"ok",
       0},
      {"autre compte", u"b@lycee.example", [&](auto* r) { async->DemanderListeEmails(r); }, u"ok", 0},
      {"sans jeton", String(), [&](auto* r) { async->DemanderListeEmails(r); },
       u"erreur: L'accès aux e-mails est interdit aux utilisateurs non authentifiés.", 0},
  };
  for (const TCasListe& c : listes) {
    SCOPED_TRACE(c.Nom);
    b.Connecter(c.Adresse);
    TRef<TRappelListe> r(Nouveau<TRappelListe>());
    c.Appel(r.Get());
    // Wait first: the list is only meaningful once the callback has answered.
    EXPECT_EQ(r->Attendre(attente.Get()), c.Issue);
    EXPECT_EQ(r->Liste.size(), c.Nombre);
  }

  struct TCasContenu {
    String Adresse;
    String MessageId;
    // Empty means that some error is expected, whatever its text.
    String Issue;
  };
  for (const TCasContenu& c : std::vector<TCasContenu>{{u"a@lycee.example", u"<2>", u"ok"},
                                                       {u"b@lycee.example", u"<2>", refus},
                                                       {u"a@lycee.example", u"<inconnu>", String()}}) {
    SCOPED_TRACE(U8(c.Adresse + u" " + c.MessageId));
    b.Connecter(c.Adresse);
    TRef<TRappelContenu> r(Nouveau<TRappelContenu>());
    // A refusal must not escape here: the caller sees it only through the callback.
    EXPECT_NO_THROW(async->DemanderContenuCourrierEnvoye(c.MessageId, r.Get()));
    const String issue = r->Attendre(attente.Get());
    // rfind from position 0 can match only at the start, so this tests for the prefix.
    if (c.Issue.empty()) EXPECT_EQ(issue.rfind(u"erreur: ", 0), 0u) << U8(issue);
    else EXPECT_EQ(issue, c.Issue);
    if (c.Issue == u"ok") { EXPECT_EQ(r->Info.Contenu, u"Réunion"); }
  }
  b.Connecter(u"b@lycee.example");
  TRef<TRappelFin> refuse(Nouveau<TRappelFin>());
  // <1> is already stored. Only the error prefix is checked, then the count, which must still be
  // 2.
  async->AjouterEmails({Courrier(u"<1>", u"doublon")}, refuse.Get());
  EXPECT_EQ(refuse->Attendre(attente.Get()).rfind(u"erreur: ", 0), 0u);
  EXPECT_EQ(b.Tables()->Emails()->NbArticles(), 2);

  // Statuses queued by the process itself.
  TRef<TRappelFin> statuts(Nouveau<TRappelFin>());
  async->ModifierStatutsDestinataires({{u"<1>", u"e@x.example", TypeStatutDestinataire::sdOuvert}}, statuts.Get());
  EXPECT_EQ(statuts->Attendre(attente.Get()), u"ok");
  // The entry queued through the callback service shows in the plain service's queue, so both
  // share it. It is still pending because Executer has not been called.
  EXPECT_EQ(dynamic_cast<TServiceGestionBoiteEnvoiEMail*>(b.Boite.Get())->MiseAJour()->EnAttente(), 1u);

  TRef<TRappelPeutConsulter> peut(Nouveau<TRappelPeutConsulter>());
  b.Gestion->GetServiceConsultationBEEAnterieureAsync()->PeutConsulter(peut.Get());
  EXPECT_EQ(peut->Attendre(attente.Get()), u"non");
}

} // namespace ServiceGestionBoiteEnvoiEMailTest
