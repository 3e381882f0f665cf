/*
 * Checks the helpers that start from an interlocutor and the identifier of an image, and find the
 * remote client's identity, the channel toward it and the party that must receive a key or a
 * close. Most tests use a fake interlocutor: they fill its Itineraires, a helper reads them
 * through GetInfoItineraire, and what the helper then asks comes back in Appels. The table test
 * varies the shape of the itinerary to fix which ones lead to a channel. The last test repeats the
 * main calls on two test processes joined by a link, where the itinerary is not written by hand.
 */
#include "communication/UtilitaireInterlocuteursDistants.h"

#include "LiaisonEssai.h"

#include "tests/support/InterlocuteurVide.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using namespace Quorlin;

namespace UtilitaireInterlocuteursDistantsTest {
using QuorlinTest::MessageDe;

namespace {

// An interlocutor reduced to what the remote-party helpers ask of it: its
// identifier, whether it is an image, its description, the itineraries of
// its routes, the caller being served, and the key and close operations,
// which it records.
class TInterlocuteurFactice : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurFactice, QuorlinTest::TInterlocuteurVide)
public:
  // A fresh identifier for each fake, so that comparing Canal with Local or Lointain tells which
  // of them a helper chose.
  TGUID Identifiant = TGUID::Nouveau();
  bool Image = false;
  TRef<IRefJsonObject> Description;
  std::map<TGUID, TypeEtapesItineraire> Itineraires;
  // Stays at its default until a test sets it. With no itinerary under that default, the helpers
  // that work on the caller find no channel.
  TGUID Appelant;
  // One recorded request. A key, the end of keying and a close share this form: the end of keying
  // is an empty Cle with Fermeture false, a close has Fermeture true.
  struct TAppel {
    TGUID Source, Cible, Canal;
    TBytes Cle;
    bool Fermeture;
  };
  std::vector<TAppel> Appels;

  TRef<IRefJsonObject> GetInfoProtection() override { return Description; }
  bool EstImage() override { return Image; }
  TGUID GetIdentifiant() override { return Identifiant; }
  TGUID GetIdInterlocuteurImage() override { return Appelant; }
  std::vector<TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID& AId) override {
    // Looked up with find, not operator[], so that asking for an unknown identifier gives an empty
    // itinerary and adds no entry to the map.
    auto it = Itineraires.find(AId);
    return it == Itineraires.end() ? TypeEtapesItineraire() : it->second;
  }
  void EnvoyerCleIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur,
                               const TBytes& ACle) override {
    // The braces fill TAppel by position, and its first three fields have the same type:
    // reordering them would compile and silently swap source, target and channel.
    Appels.push_back({AIdSource, AIdCible, AIdInterlocuteur, ACle, false});
  }
  void FermerIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur) override {
    Appels.push_back({AIdSource, AIdCible, AIdInterlocuteur, {}, true});
  }
};

using TFactice = TRef<TInterlocuteurFactice>;

// A null ADescription leaves Description a null reference, for the tests where only the route
// matters.
TFactice Interlocuteur(bool AImage, const char16_t* ADescription) {
  TFactice i(Nouveau<TInterlocuteurFactice>());
  i->Image = AImage;
  if (ADescription) i->Description = TexteVersRefJson(ADescription);
  return i;
}

TypeInfoEtapeItineraire EtapeInterlocuteur(const TFactice& AInterlocuteur) {
  TypeInfoEtapeItineraire e;
  e.EstInterlocuteur = true;
  e.IDInterlocuteur = AInterlocuteur->Identifiant;
  e.Interlocuteur = AInterlocuteur;
  return e;
}

// A channel step carries a description and no interlocutor; its "role" entry tells which end of
// the channel it describes.
TypeInfoEtapeItineraire EtapeCanal(const char16_t* ADescription) {
  TypeInfoEtapeItineraire e;
  e.InfoProtection_ = TexteVersRefJson(ADescription);
  return e;
}

// The tests read these values back in other types: Version "2024.1" becomes {2024, 1}, the number
// 4242 becomes the text "4242", and the 32 hexadecimal digits become 16 bytes, the last being 15.
const char16_t* const IdentiteClient =
    u"{\"IDProduit\":\"Client\",\"Produit\":\"PQL_VN\",\"Module\":\"GAQ_Client\",\"Version\":\"2024.1\","
    u"\"Poste\":\"poste-12\",\"ProcessID\":4242,\"IDBlacklistage\":\"000102030405060708090a0b0c0d0e0f\","
    u"\"InformationsOS\":\"Debian GNU/Linux 12\",\"LigneDeCommande\":\"Client -SAV\"}";
const char16_t* const CanalCoteClient = u"{\"type\":\"tcp\",\"role\":\"client\",\"id\":\"CN_3\"}";
// Differs from the client's end by its id and its remoteaddress, so a test can tell which end was
// returned. The address read from it is "[::1]", without the port 40000.
const char16_t* const CanalCoteServeur =
    u"{\"type\":\"tcp\",\"role\":\"server\",\"remoteaddress\":\"[::1]:40000\",\"id\":\"CN_7\"}";

// The controller's main interlocutor, the image of a remote client, and the
// route toward it: the image, the two hops of the channel, the client's far
// interlocutor.
struct TRouteDistante : ::testing::Test {
  TFactice Local = Interlocuteur(false, u"{\"type\":\"endpoint\"}");
  TFactice Client = Interlocuteur(true, IdentiteClient);
  TFactice Lointain = Interlocuteur(true, u"{\"type\":\"endpoint\"}");
  TGUID IdImage = TGUID::Nouveau();

  void SetUp() override {
    // The order of the steps is part of the data: the two ends of the channel stand side by side,
    // the client's end first, and the interlocutor after them is the one that keys and closes are
    // sent through.
    Local->Itineraires[IdImage] = {EtapeInterlocuteur(Client), EtapeCanal(CanalCoteClient),
                                   EtapeCanal(CanalCoteServeur), EtapeInterlocuteur(Lointain)};
  }
};

TEST_F(TRouteDistante, IdentiteEtCanalDuClient) {
  TRef<IRefJsonObject> identite = IdentiteDistante(Local.Get(), IdImage);
  ASSERT_TRUE(identite);
  // Compared by address: the helper hands out the description held by the image, not a copy. The
  // erase further down therefore changes what the next call sees.
  EXPECT_EQ(identite.Get(), Client->Description.Get());
  // An unknown identifier and a null interlocutor both give a null reference, without an
  // exception.
  EXPECT_FALSE(IdentiteDistante(Local.Get(), TGUID::Nouveau()));
  EXPECT_FALSE(IdentiteDistante(nullptr, IdImage));

  TypeOptionsLancementExecutable options;
  TRef<IInformationApplication> app = InfoApplicationDistante(Local.Get(), IdImage, options);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->GetGenre(), TypeGenreApplicationQuorlin::GAQ_Client);
  // No option comes out of this call, although the identity's command line carries -SAV.
  EXPECT_TRUE(options.EstVide());

  String poste;
  TypeVersion version;
  PosteEtVersionDistants(Local.Get(), IdImage, poste, version);
  EXPECT_EQ(poste, u"poste-12");
  EXPECT_EQ(version, (TypeVersion{2024, 1}));

  TRef<IRefJsonObject> canal;
  String os, processus, idDistant;
  TGUID blacklistage;
  ASSERT_TRUE(InfosClientDistant(Local.Get(), IdImage, canal, poste, os, app, blacklistage, processus, idDistant,
                                 options));
  // The expected text is parsed and written back like the result, so spacing in the literal cannot
  // make them differ. The end with the "server" role is the one returned, since it holds the
  // client's address.
  EXPECT_EQ(RefJsonVersTexte(canal), RefJsonVersTexte(TexteVersRefJson(CanalCoteServeur)));
  EXPECT_EQ(TUtilitaireInfoProtection::GetAdresseIp(canal.Get()), u"[::1]");
  EXPECT_EQ(os, u"Debian GNU/Linux 12");
  EXPECT_EQ(processus, u"4242");
  EXPECT_EQ(idDistant, Lointain->Identifiant.EnChaine());
  EXPECT_EQ(blacklistage.Octets()[15], 15);
  EXPECT_EQ(app->GetNom(), u"Client");

  // Without the blacklisting identifier the client is not fully known.
  Client->Description->ObjetJson()->erase("IDBlacklistage");
  // The output variables still hold the values of the first call, so the return value alone is
  // checked here.
  EXPECT_FALSE(InfosClientDistant(Local.Get(), IdImage, canal, poste, os, app, blacklistage, processus, idDistant,
                                  options));
}

TEST_F(TRouteDistante, ChiffrementEtFermetureDuCanal) {
  TBytes cle;
  // This form reports success as a bool and gives the key through its last argument; the form
  // without that argument returns the key and throws when no channel is found.
  ASSERT_TRUE(EnvoyerCleCanal(Local.Get(), IdImage, cle));
  EXPECT_EQ(cle.size(), 10u);
  ASSERT_EQ(Local->Appels.size(), 1u);
  EXPECT_EQ(Local->Appels[0].Source, Local->Identifiant);
  EXPECT_EQ(Local->Appels[0].Cible, IdImage);
  EXPECT_EQ(Local->Appels[0].Canal, Lointain->Identifiant);
  EXPECT_EQ(Local->Appels[0].Cle, cle);
  EXPECT_NE(EnvoyerCleCanal(Local.Get(), IdImage), cle);  // a new key each time

  // The caller of the request being run.
  Local->Appelant = IdImage;
  // The target is not passed: it comes from GetIdInterlocuteurImage, which answers Appelant, so
  // Appelant must name an itinerary first.
  EXPECT_EQ(EnvoyerCleCanalAppelant(Local.Get()).size(), 10u);
  // Ending the encryption goes through EnvoyerCleIntermediaire too, with an empty key; the channel
  // itself stays open.
  ArreterCleCanal(Local.Get());
  EXPECT_TRUE(Local->Appels.back().Cle.empty());
  EXPECT_FALSE(Local->Appels.back().Fermeture);
  EXPECT_TRUE(FermerCanalDistant(Local.Get(), IdImage));
  EXPECT_TRUE(Local->Appels.back().Fermeture);
  EXPECT_EQ(Local->Appels.back().Canal, Lointain->Identifiant);
}

TEST(UtilitaireInterlocuteursDistants, CanalIntrouvableOuEnFinDItineraire) {
  TFactice local = Interlocuteur(false, nullptr);
  TFactice image = Interlocuteur(true, nullptr);
  TGUID id = TGUID::Nouveau();
  const struct {
    TypeEtapesItineraire Etapes;
    bool Trouve;
    bool CanalLocal;  // the channel ends at the interlocutor itself
  } cas[] = {
      {{EtapeInterlocuteur(image), EtapeCanal(CanalCoteClient), EtapeCanal(CanalCoteServeur)}, true, true},
      {{EtapeCanal(CanalCoteClient), EtapeCanal(CanalCoteServeur), EtapeInterlocuteur(image)}, true, false},
      {{}, false, false},
      {{EtapeCanal(CanalCoteServeur)}, false, false},
      {{EtapeInterlocuteur(image), EtapeCanal(CanalCoteServeur), EtapeInterlocuteur(image)}, false, false},
      {{EtapeCanal(CanalCoteClient), EtapeCanal(CanalCoteClient), EtapeCanal(CanalCoteServeur)}, false, false},
  };
  // In row 0 nothing follows the channel, so the local interlocutor's identifier is expected; in
  // row 1 an image follows it, so the image's is. Rows 2 to 5 have no usable pair: no step, a lone
  // end, a lone end between two interlocutors, and two client ends before the server's.
  for (size_t i = 0; i < std::size(cas); ++i) {
    local->Itineraires[id] = cas[i].Etapes;
    // Emptied for each row, so that a found channel leaves exactly two records, the key and then
    // the close.
    local->Appels.clear();
    TBytes cle;
    EXPECT_EQ(EnvoyerCleCanal(local.Get(), id, cle), cas[i].Trouve) << i;
    EXPECT_EQ(FermerCanalDistant(local.Get(), id), cas[i].Trouve) << i;
    if (cas[i].Trouve) {
      ASSERT_EQ(local->Appels.size(), 2u);
      EXPECT_EQ(local->Appels[0].Canal, cas[i].CanalLocal ? local->Identifiant : image->Identifiant) << i;
    } else {
      EXPECT_TRUE(local->Appels.empty()) << i;
      // The same failure, through the form that has no bool to return: it throws, with a message
      // meant for the user.
      EXPECT_EQ(MessageDe([&] { EnvoyerCleCanal(local.Get(), id); }),
                u"Le canal de communication à chiffrer n'a pas pu être identifié.");
    }
  }
  // Appelant was never set here, so the caller has no itinerary and stopping fails as sending
  // does.
  EXPECT_EQ(MessageDe([&] { ArreterCleCanal(local.Get()); }),
            u"Le canal de communication à chiffrer n'a pas pu être identifié.");
  TBytes cle;
  EXPECT_FALSE(EnvoyerCleCanal(nullptr, id, cle));
  EXPECT_FALSE(FermerCanalDistant(nullptr, id));

  TRef<IRefJsonObject> canal;
  // One end followed by an interlocutor is not enough to describe a channel. InfoCanal answers
  // false, while GetInfoCanal throws on an itinerary it cannot use.
  EXPECT_FALSE(InfoCanal({EtapeCanal(CanalCoteServeur), EtapeInterlocuteur(image)}, canal));
  EXPECT_EQ(MessageDe([] { GetInfoCanal({}); }), u"Les informations de protection sont incomplètes.");
  TGUID distant;
  // The shape is that of row 1 above, but the last step is local, whose Image is false: it is not
  // accepted as the distant interlocutor.
  EXPECT_FALSE(IdInterlocuteurDistant({EtapeCanal(CanalCoteClient), EtapeCanal(CanalCoteServeur),
                                       EtapeInterlocuteur(local)},
                                      distant));
}

// Two processes joined by a test link: the controller learns the client's
// identity from the client's declaration, finds the channel the client's
// calls come through, and keys or closes it.
TEST(UtilitaireInterlocuteursDistants, AvecDeVraisInterlocuteurs) {
  // Declared before the processes that receive its address, and so destroyed after them.
  QuorlinTest::TAttenteEssai attente;
  QuorlinTest::TProcessusEssai controleur(1, &attente), client(2, &attente);
  // Fixed answers in place of the machine's own, so that the expected name and process number hold
  // on any computer.
  TypeSourcesInfoPoste sources;
  sources.NomPoste = [] { return String(u"poste-12.ecole.local"); };
  sources.IdSessionWindows = [] { return String(u"3"); };
  sources.UtilisateurWindows = [] { return String(u"POSTE-12\\eleve"); };
  sources.Executable = [] { return String(u"/opt/quorlin/Client"); };
  sources.LigneDeCommande = [] { return String(u"Client"); };
  sources.ProcessId = [] { return uint32_t(4242); };
  sources.AdresseMac = [] { return TBytes(); };
  sources.AdressesIpLocales = [] { return String(); };
  IRefJsonObject* identite = client->GetInfoProtection().Get();
  // The identity is completed before the link opens, so that it is whole when the client declares
  // itself.
  TUtilitaireInfoProtection::EcrireInfoBlacklistage(identite, sources);
  TUtilitaireInfoProtection::EcrireInfoOS(identite);

  QuorlinTest::TLiaisonEssai liaison(controleur.Principal.Get(), client.Principal.Get());
  attente.Liaisons.push_back(&liaison);
  liaison.Ouvrir();
  // The identifier under which the client knows the controller: what a
  // call from the client carries.
  std::vector<TGUID> images = controleur->GetIdentifiantsImage();
  // Must stop the test on failure, because images[0] is read next.
  ASSERT_EQ(images.size(), 1u);
  const TGUID idImage = images[0];

  String poste;
  TypeVersion version;
  PosteEtVersionDistants(controleur.Principal.Get(), idImage, poste, version);
  EXPECT_EQ(poste, u"poste-12.ecole.local");
  TRef<IRefJsonObject> canal;
  String os, processus, idDistant;
  TGUID blacklistage;
  TRef<IInformationApplication> app;
  TypeOptionsLancementExecutable options;
  ASSERT_TRUE(InfosClientDistant(controleur.Principal.Get(), idImage, canal, poste, os, app, blacklistage, processus,
                                 idDistant, options));
  // The controller's own end of the channel.
  EXPECT_EQ(RefJsonVersTexte(canal), RefJsonVersTexte(liaison.Canal(0)->GetInfoProtection()));
  EXPECT_EQ(processus, u"4242");
  // No distant interlocutor is reported on this route, unlike the fixture's, and the call still
  // succeeds: the identifier is optional.
  EXPECT_EQ(idDistant, u"");

  TBytes cle;
  ASSERT_TRUE(EnvoyerCleCanal(controleur.Principal.Get(), idImage, cle));
  // The key is set on the controller's end alone; the client's end, Canal(1), receives none from
  // this call.
  EXPECT_EQ(liaison.Canal(0)->Cle, cle);
  EXPECT_TRUE(liaison.Canal(1)->Cle.empty());
  ASSERT_TRUE(FermerCanalDistant(controleur.Principal.Get(), idImage));
  // Checks that the close was requested on the controller's end; the link itself is closed just
  // below.
  EXPECT_TRUE(liaison.Canal(0)->FermetureDemandee);
  liaison.Fermer();
}

} // namespace

}  // namespace UtilitaireInterlocuteursDistantsTest
