// The TCP events journal: one JSON object per line that jq reads whatever the
// peers send, the login steps it keeps or leaves out, and its on/off setting
// across restarts.
#include "common/foundation/InformationApplication.h"
#include "publication/TraceurEvenementsTcp.h"
#include "serialisation/InvocateurMultiple.h"
#include "sessions/session/NotificationsSessions.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "operations/journals/Journal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace TraceurEvenementsTcpTest {

// jq's reading of every line: one compact object per line, or its error.
std::string SelonJq(const fs::path& AFichier, const std::string& AFiltre) {
  // The filter and the path stand between single quotes in the shell command, so neither may
  // contain one. Errors are merged into the output and the exit code follows as a last "rc=" line,
  // so a line jq cannot parse changes the compared text instead of passing unnoticed.
  const std::string jq = ProgrammeRequis("jq", "jq");
  const std::string commande = jq + " -c '" + AFiltre + "' < '" + AFichier.string() + "' 2>&1; echo \"rc=$?\"";
  FILE* p = ::popen(commande.c_str(), "r");
  if (!p) return "popen impossible";
  std::string sortie;
  char tampon[512];
  while (size_t n = fread(tampon, 1, sizeof tampon, p)) sortie.append(tampon, n);
  ::pclose(p);
  return sortie;
}

TRef<IInformationApplication> InformationClient() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Client", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeVersion{26, 0, 2, 7}, TypePlateforme::win64, TypePaysDistribution::BELGIQUE, 0));
}

// Holds what outlives one run of the tracer: the folder, the settings and the event invokers. The
// tracer receives raw pointers to the last two, and being declared last it is destroyed first,
// while they still exist.
struct TTraceurEssai {
  TDossier Dossier{"traceur-tcp"};
  TRef<QuorlinTest::TPersistanceMemoire> Parametres{Nouveau<QuorlinTest::TPersistanceMemoire>()};
  std::unique_ptr<TGestionnaireInvocateursMultiples> Evenements{
      Nouveau<TGestionnaireInvocateursMultiples>(TypeGestionExceptionInvocationMultiple::geiPoursuivre)};
  TRef<TTraceurEvenementsTcp> Traceur;

  TTraceurEssai() { Demarrer(); }
  // Stands for a program start: a new tracer over the same folder and settings. A test that
  // restarts sets Traceur to nil first, so that the old tracer has written its closing line before
  // the new one is built.
  void Demarrer() {
    Traceur = TRef<TTraceurEvenementsTcp>(Nouveau<TTraceurEvenementsTcp>(
        nullptr, nullptr, Evenements.get(), InformationClient().Get(), nullptr, U(Dossier.Chemin().string()),
        Parametres.Get(), MasqueRolesTraceurControleur));
  }
  // Directory order is unspecified, so this relies on the folder holding a single file, even after
  // several starts. An empty folder gives an empty path.
  fs::path Fichier() const {
    for (const auto& f : fs::directory_iterator(Dossier.Chemin())) return f.path();
    return {};
  }
};

TEST(TraceurEvenementsTcp, LignesLisiblesParJqQuelsQueSoientLesTextesDesPairs) {
  TTraceurEssai e;
  TRef<IInformationApplication> client = InformationClient();
  TypeConnexionTracee c;
  c.IdCanal = u"7";
  c.IntOrig = TGUID::DepuisChaine(u"{11111111-2222-3333-4444-555555555555}");
  c.AdresseIp = u"[::1]";
  // The raw line feed would cut the record in two if it were written as it is. The expected text
  // has it as the two characters \n inside one line.
  c.NomPoste = u"poste \"salle\"\n2\\b";
  c.Os = u"Debian \"12\"";
  c.ProcessId = u"42";
  c.Application = client.Get();
  c.MiseAJour = true;
  c.NbInterlocuteurs = 3;
  e.Traceur->Journal()->Tracer(LigneConnexionInterlocuteur(c));
  // Channel information that parses as JSON is expected as a nested object under InfoCanal. The
  // next call passes text that does not parse, expected as a quoted string, so the line stays
  // valid in both cases.
  e.Traceur->SurOuvertureCanal(7, u"{\"id\":\"7\",\"ip\":\"127.0.0.1\"}");
  e.Traceur->SurOuvertureCanal(8, u"pas du \"JSON\"");
  e.Traceur->SurErreurComm(8, u"coupure \"brutale\"\r\n", 1);
  e.Traceur->SurFermetureCanal(8);
  // Releasing the tracer makes it write DesactivationTrace, the last line expected below. The file
  // is read only after that.
  e.Traceur = nullptr;
  const fs::path f = e.Fichier();
  EXPECT_EQ(SelonJq(f, "del(.TimeStamp)"),
            "{\"Event\":\"InitialisationTrace\",\"Format\":3,\"Version\":\"--- Varnelle - 26.0.2.7 ---\"}\n"
            "{\"Event\":\"ActivationTrace\",\"Format\":3,\"Version\":\"--- Varnelle - 26.0.2.7 ---\"}\n"
            "{\"Event\":\"ConnexionInterlocuteur\",\"IdCanal\":\"7\",\"IntPasserelle\":\"\","
            "\"IntOrig\":\"{11111111-2222-3333-4444-555555555555}\",\"AdresseIp\":\"[::1]\","
            "\"NomPoste\":\"poste \\\"salle\\\"\\n2\\\\b\",\"IdBlacklistage\":\"{00000000-0000-0000-0000-000000000000}\","
            "\"processID\":\"42\",\"produit\":\"VARNELLE\",\"application\":\"Admin Contrôleur\",\"distribution\":\"BE\","
            "\"version\":\"26.0.2.7\",\"Os\":\"Debian \\\"12\\\"\",\"Options\":\";MAJ;\",\"NbInterlocuteurs\":3}\n"
            "{\"Event\":\"OuvertureCanalComm\",\"IdCanal\":\"CN_7\",\"InfoCanal\":{\"id\":\"7\",\"ip\":\"127.0.0.1\"}}\n"
            "{\"Event\":\"OuvertureCanalComm\",\"IdCanal\":\"CN_8\",\"InfoCanal\":\"pas du \\\"JSON\\\"\"}\n"
            "{\"Event\":\"ErreurComm\",\"Gravite\":1,\"IdCanal\":\"CN_8\",\"Message\":\"coupure \\\"brutale\\\"\\r\\n\"}\n"
            "{\"Event\":\"FermetureCanalComm\",\"IdCanal\":\"CN_8\"}\n"
            "{\"Event\":\"DesactivationTrace\"}\n"
            "rc=0\n");
  // The header line aside, every line is stamped first.
  std::string horodatees;
  // Eight lines are expected above. Without InitialisationTrace seven remain, hence seven stamps.
  for (int i = 0; i < 7; ++i) horodatees += "\"TimeStamp\"\n";
  // keys_unsorted gives the keys in file order, whereas keys would sort them and hide a stamp
  // written in the wrong place.
  EXPECT_EQ(SelonJq(f, "select(.Event != \"InitialisationTrace\") | keys_unsorted[0]"), horodatees + "rc=0\n");
}

TEST(TraceurEvenementsTcp, EtapesDuLoginRetenuesSelonLeResultat) {
  using R = TypeResultatReponseLogin;
  TTraceurEssai e;
  const TGUID src = TGUID::DepuisChaine(u"{AAAAAAAA-0000-0000-0000-000000000001}");
  // Sends the same identification each time with another result, so any difference between the
  // lines comes from the result alone.
  auto identification = [&](R AResultat) {
    e.Evenements->GetInvocateur<TEvenementReponseIdentificationServeur>()->Invocateur()(
        u"{\"id\":\"3\"}", src, true, uint8_t(0), 12u, u"dupont \"j\"", AResultat);
  };
  e.Evenements->GetInvocateur<TEvenementInitialisationLoginServeur>()->Invocateur()(
      src, TGUID(), u"{\"id\":\"3\",\"ip\":\"127.0.0.1\"}", u"Login", u"ctx");
  identification(R::RRL_LoginOk);
  identification(R::RRL_ErreurCas);           // not journalled
  identification(R::RRL_UtilisateurDesactive);
  e.Evenements->GetInvocateur<TEvenementReponseLoginServeur>()->Invocateur()(
      src, TGUID::DepuisChaine(u"{BBBBBBBB-0000-0000-0000-000000000002}"), uint8_t(0), TypeStatutConnexion::DemandeModif,
      R::RRL_LoginOk);
  e.Evenements->GetInvocateur<TEvenementSignalementSessionReloginAbsente>()->Invocateur()(
      src, TGUID::DepuisChaine(u"{CCCCCCCC-0000-0000-0000-000000000003}"));
  // Inactive: nothing written, the subscriptions stay.
  e.Traceur->Desactiver();
  // Sent while the tracer is off. The expected text holds a single Identification line, the one
  // from the first call, which shows that this one is dropped.
  identification(R::RRL_LoginOk);
  e.Traceur->Activer();
  // No new subscription is made by the test after Activer, so the AnnulationLogin line shows that
  // the handlers outlived the inactive period.
  e.Evenements->GetInvocateur<TEvenementAnnulationLoginServeur>()->Invocateur()(src);
  e.Traceur = nullptr;
  const std::string lignes = SelonJq(e.Fichier(), "select(.Event != \"ActivationTrace\" and .Event != "
                                                  "\"DesactivationTrace\" and .Event != \"InitialisationTrace\") "
                                                  "| del(.TimeStamp)");
  // Session identifiers are expected only in a short form starting with #, never as the full GUID
  // that was sent, while the GUIDs of the peers appear whole.
  EXPECT_EQ(lignes,
            "{\"Event\":\"Initialisationlogin\",\"Service\":\"Login\",\"Contexte\":\"ctx\",\"IdCanal\":\"3\","
            "\"IntPasserelle\":\"\",\"IntSrc\":\"{AAAAAAAA-0000-0000-0000-000000000001}\"}\n"
            "{\"Event\":\"Identification\",\"IntSrc\":\"{AAAAAAAA-0000-0000-0000-000000000001}\","
            "\"Identite\":\"dupont \\\"j\\\"\",\"GenreUtilisateur\":0,\"IdentUtilisateur\":12}\n"
            "{\"Event\":\"EchecIdentification\",\"IntSrc\":\"{AAAAAAAA-0000-0000-0000-000000000001}\","
            "\"Raison\":\"Utilisateur désactivé\"}\n"
            "{\"Event\":\"Login\",\"IntSrc\":\"{AAAAAAAA-0000-0000-0000-000000000001}\","
            "\"IdSession\":\"#cc3190b3\",\"Statut\":\"" +
                ChaineVersUtf8(StatutConnexionEnTexte(TypeStatutConnexion::DemandeModif)) +
                "\"}\n"
                "{\"Event\":\"SessionReloginAbsente\",\"IdInterlocuteurLogin\":\"{AAAAAAAA-0000-0000-0000-000000000001}"
                "\",\"IdSession\":\"#81a1dd17\"}\n"
                "{\"Event\":\"AnnulationLogin\",\"IdSession\":\"#301500a3\"}\n"
                "rc=0\n");
  // Unsubscribed at its end.
  EXPECT_EQ(e.Evenements->GetInvocateur<TEvenementReponseLoginServeur>()->NbAbonnes(), 0);
}

// Each line is the compact text of the event's JSON object, byte for byte,
// whatever the peer's texts hold: control characters, quotes, backslashes,
// DEL, letters of every UTF-8 length, a lone surrogate.
TEST(TraceurEvenementsTcp, LigneEgaleAuTexteCompactDeLObjet) {
  TTraceurEssai e;
  const TGUID src = TGUID::DepuisChaine(u"{AAAAAAAA-0000-0000-0000-000000000001}");
  std::vector<String> identites;
  // Covers the 32 control characters from 0x00 to 0x1F, one per identity. The character is added
  // to a String rather than placed in a literal, so that the zero does not end the text.
  for (char16_t c = 0; c < 0x20; ++c) identites.push_back(String(u"a") + c + u"b");
  identites.push_back(u"\"citation\" \\ chemin/ici \u007F");
  // É takes two bytes in UTF-8, the dash three and the emoji four; plain letters take one.
  identites.push_back(u"Élève à l'école – \U0001F600 fin");
  identites.push_back(String{u'x', char16_t(0xD800), u'y'});
  identites.push_back(u"");
  // With 36 identities the index fits in a uint8_t. The user numbers start at 4000000000, above
  // the largest signed 32-bit value, so a signed conversion would show up as a negative number.
  for (size_t i = 0; i < identites.size(); ++i)
    e.Evenements->GetInvocateur<TEvenementReponseIdentificationServeur>()->Invocateur()(
        u"{}", src, true, uint8_t(i), uint32_t(4000000000u + i), identites[i], TypeResultatReponseLogin::RRL_LoginOk);
  e.Traceur = nullptr;
  std::ifstream flux(e.Fichier(), std::ios::binary);
  const std::string contenu((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
  std::vector<std::string> lignes;
  // Records end with CR LF, and text after the last one would be ignored. The identities holding a
  // lone CR or LF do not match this separator, so they cannot split a record here.
  for (size_t debut = 0, fin; (fin = contenu.find("\r\n", debut)) != std::string::npos; debut = fin + 2) {
    const std::string ligne = contenu.substr(debut, fin - debut);
    if (ligne.find("\"Event\":\"Identification\"") != std::string::npos) lignes.push_back(ligne);
  }
  // Stops the test on a wrong count, because the loop below indexes lignes with the positions of
  // identites.
  ASSERT_EQ(lignes.size(), identites.size());
  const std::string tete = "{\"TimeStamp\":\"";
  for (size_t i = 0; i < identites.size(); ++i) {
    // ordered_json keeps the order of insertion. The default json type sorts its keys, and the
    // byte comparison would then fail.
    nlohmann::ordered_json j;
    j["Event"] = "Identification";
    j["IntSrc"] = "{AAAAAAAA-0000-0000-0000-000000000001}";
    j["Identite"] = ChaineVersUtf8(identites[i]);
    j["GenreUtilisateur"] = uint8_t(i);
    j["IdentUtilisateur"] = uint32_t(4000000000u + i);
    const std::string& ligne = lignes[i];
    ASSERT_EQ(ligne.compare(0, tete.size(), tete), 0) << ligne;
    // The stamp varies, so it is cut out: {"TimeStamp":"X","Event":... becomes {"Event":... once
    // the quote and comma are skipped and the brace is put back.
    const size_t finStamp = ligne.find("\",", tete.size());
    ASSERT_NE(finStamp, std::string::npos) << ligne;
    // With the replace handler dump writes U+FFFD for invalid UTF-8, where the default handler
    // would throw.
    EXPECT_EQ("{" + ligne.substr(finStamp + 2), j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
        << i;
  }
}

TEST(TraceurEvenementsTcp, DesactivationGardeeAuRedemarrage) {
  TTraceurEssai e;
  EXPECT_TRUE(e.Traceur->EstActif());
  e.Traceur->Desactiver();
  e.Traceur = nullptr;
  e.Demarrer();
  EXPECT_FALSE(e.Traceur->EstActif());
  // Called while the tracer is off. The second run below has no ActivationComm line, the third has
  // one.
  e.Traceur->SurActivationComm();
  e.Traceur->Activer();
  // Released while active. This writes DesactivationTrace but leaves the stored setting on, as the
  // third start shows; only the explicit Desactiver is remembered.
  e.Traceur = nullptr;
  e.Demarrer();
  EXPECT_TRUE(e.Traceur->EstActif());
  e.Traceur->SurActivationComm();
  e.Traceur = nullptr;
  // The three runs append to one file, so InitialisationTrace appears once. The first run has a
  // single DesactivationTrace, because releasing a tracer that is already off adds none.
  EXPECT_EQ(SelonJq(e.Fichier(), ".Event"),
            // first run, switched off
            "\"InitialisationTrace\"\n\"ActivationTrace\"\n\"DesactivationTrace\"\n"
            // second run: off by its setting (its event not written), then on
            "\"ActivationTrace\"\n\"DesactivationTrace\"\n\"ActivationTrace\"\n\"DesactivationTrace\"\n"
            // third run: on
            "\"ActivationTrace\"\n\"ActivationComm\"\n\"DesactivationTrace\"\nrc=0\n");
}

} // namespace TraceurEvenementsTcpTest
