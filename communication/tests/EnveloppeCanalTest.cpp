#include "communication/AbonneInterlocuteurBase.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "foundation/FinDePortee.h"
#include "foundation/OptionsLibrairies.h"
#include "security/Chiffreur.h"

#include <algorithm>

#include <cstring>
#include <zlib.h>

#include "tests/support/InterlocuteurVide.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace EnveloppeCanalTest {

namespace {

// Keeps what the channel asks of its connector.
class TConnecteurCapture : public TImplemente<TObjetInterfacable, IConnecteurServiceCommunication> {
  QL_CLASSE(TConnecteurCapture, TObjetInterfacable)
public:
  explicit TConnecteurCapture(int32_t AVersion, bool* ADetruit = nullptr) : Version(AVersion), Detruit(ADetruit) {}
  ~TConnecteurCapture() override {
    if (Detruit) *Detruit = true;
  }
  bool EstActif() override { return true; }
  void Activer(bool) override {}
  TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return nullptr; }
  int32_t GetVersionProtocole() override { return Version; }
  TRef<IInvocateurMultiple<IAbonneCommunication>> GetAbonnesCommunication() override { return Abonnes; }
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> GetAbonnesDemandesDifferees() override {
    return AbonnesDifferes;
  }
  void Demarrer() override {}
  void EnvoyerDonnees(uint64_t, TBytes& ADonnees, int32_t AIdEchange) override {
    Envois.push_back(ADonnees);
    IdsEchange.push_back(AIdEchange);
    ADonnees.clear();
  }
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    Differees.push_back(AOption);
  }
  void FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) override {
    Fermetures.push_back({ARaison, AGravite});
    CanauxFermes.push_back(ACanal);
  }
  void LibererService() override {}

  int32_t Version;
  bool* Detruit;
  TRef<IInvocateurMultiple<IAbonneCommunication>> Abonnes =
      TInvocateurMultiple::Creer<IAbonneCommunication>(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> AbonnesDifferes =
      TInvocateurMultiple::Creer<IAbonneServiceAvecDemandesDifferees>(
          TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  std::vector<TBytes> Envois;
  std::vector<int32_t> IdsEchange;
  std::vector<TypeOptionExecutionDemandeDiffereeService> Differees;
  std::vector<std::pair<String, TypeGraviteErreurCommunication>> Fermetures;
  std::vector<uint64_t> CanauxFermes;
};

class TErreursInterlocuteur : public TAbonneInterlocuteurBase {
  QL_CLASSE(TErreursInterlocuteur, TAbonneInterlocuteurBase)
public:
  void SurErreur(IInterlocuteur*, const String& AMessage, bool) override { Messages.push_back(AMessage); }
  std::vector<String> Messages;
};

struct TMessageRecu {
  TGUID Source, Cible;
  int32_t Requete, Autorisations;
  TBytes Donnees;
};

class TInterlocuteurCapture : public TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurCapture, TInterlocuteurVide)
public:
  void TransmettreMessage(IIntermediaire*, const TGUID& S, const TGUID& C, int32_t R, int32_t A,
                          const TBytes& D) override {
    Recus.push_back({S, C, R, A, D});
  }
  TGUID GetIdentifiant() override { return Id; }
  TGUID Id = TGUID::Nouveau();
  std::vector<TMessageRecu> Recus;
};

// One end of a channel: the intermediary between a capturing connector and a
// capturing interlocutor.
struct TBout {
  explicit TBout(int32_t AVersion, TypeHorlogeTicks AHorloge = nullptr)
      : Connecteur(Nouveau<TConnecteurCapture>(AVersion)), Interlocuteur(Nouveau<TInterlocuteurCapture>()) {
    Intermediaire = Nouveau<TIntermediaireServiceCommunication>(Interlocuteur.Get(), &EnAttente, Connecteur.Get(), 7,
                                                                u"{\"type\":\"namedpipe\"}", AHorloge);
  }
  // The bytes of this end's last channel message, received by AAutre.
  void LivrerA(TBout& AAutre, size_t AIndice = SIZE_MAX) {
    TBytes b = Connecteur->Envois.at(AIndice == SIZE_MAX ? Connecteur->Envois.size() - 1 : AIndice);
    AAutre.Intermediaire->TraiterReception(7, b);
  }

  TRef<TConnecteurCapture> Connecteur;
  TRef<TInterlocuteurCapture> Interlocuteur;
  TListeIntermediairesEnAttente EnAttente;
  TRef<TIntermediaireServiceCommunication> Intermediaire;
};

TBytes Octets(const char* A) { return TBytes(A, A + std::strlen(A)); }

int32_t Entier(const TBytes& A, size_t P) {
  return static_cast<int32_t>(A[P] | A[P + 1] << 8 | A[P + 2] << 16 | static_cast<uint32_t>(A[P + 3]) << 24);
}

const TGUID KA = TGUID::De("{11111111-2222-3333-4444-555555555555}");
const TGUID KB = TGUID::De("{66666666-7777-8888-9999-AAAAAAAAAAAA}");

} // namespace

// Grouped messages leave with the next one, in one batch, in the order sent;
// every option combination comes back as it was sent.
TEST(EnveloppeCanal, LotsGroupesEtAllerRetour) {
  TBout a(17), b(17);
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, 0x100 | AutorisationGrouper, Octets("un"));
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 2, 0x100 | 0x400 | AutorisationGrouper, TBytes(5000, 'z'));
  EXPECT_TRUE(a.Connecteur->Envois.empty());
  EXPECT_EQ(a.Connecteur->Differees.size(), 2u);
  a.Intermediaire->TransmettreMessage(nullptr, KB, KA, 3, 0x100, TBytes());
  ASSERT_EQ(a.Connecteur->Envois.size(), 1u);
  const TBytes& lot = a.Connecteur->Envois[0];
  EXPECT_EQ(Entier(lot, 0), 17);
  EXPECT_EQ(Entier(lot, 4), 3);
  EXPECT_EQ(a.Connecteur->IdsEchange[0], 3);
  // Compressed before encryption: far smaller than the 5000 bytes.
  EXPECT_LT(lot.size(), 1000u);

  a.LivrerA(b);
  ASSERT_EQ(b.Interlocuteur->Recus.size(), 3u);
  EXPECT_EQ(b.Interlocuteur->Recus[0].Donnees, Octets("un"));
  EXPECT_EQ(b.Interlocuteur->Recus[0].Source, KA);
  EXPECT_EQ(b.Interlocuteur->Recus[0].Cible, KB);
  EXPECT_EQ(b.Interlocuteur->Recus[0].Requete, 1);
  EXPECT_EQ(b.Interlocuteur->Recus[1].Donnees, TBytes(5000, 'z'));
  EXPECT_EQ(b.Interlocuteur->Recus[1].Autorisations, 0x100 | 0x400 | AutorisationGrouper);
  EXPECT_EQ(b.Interlocuteur->Recus[2].Source, KB);
  EXPECT_TRUE(b.Interlocuteur->Recus[2].Donnees.empty());
  // Only the first message ends the wait for one.
  EXPECT_TRUE(b.EnAttente.empty());
  EXPECT_EQ(a.EnAttente.size(), 1u);

  // Grouped alone: they leave at the start of the service's next turn.
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 4, 0x100 | AutorisationGrouper, Octets("a"));
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 5, 0x100 | AutorisationGrouper, Octets("b"));
  a.Intermediaire->ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService::oedExecuterAvantTraitements);
  ASSERT_EQ(a.Connecteur->Envois.size(), 2u);
  EXPECT_EQ(Entier(a.Connecteur->Envois[1], 4), 2);
  EXPECT_EQ(a.Connecteur->IdsEchange[1], 0);
}

TEST(EnveloppeCanal, CleDuCanal) {
  TBout a(17), b(17);
  // Without the channel's key: refused on sending.
  EXPECT_EQ(MessageDe([&] { a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, 0, Octets("x")); }),
            u"Clé de chiffrement non définie.");
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, AutorisationNotificationCS | AutorisationSansCleCanal,
                                      Octets("x"));
  EXPECT_TRUE(a.Connecteur->Envois.empty());

  const TBytes cle = OctetsAleatoires(32);
  a.Intermediaire->DefinirCleChiffrement(cle);
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, 0, Octets("secret"));
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 0, AutorisationNotificationCS, Octets("notif"));
  b.Intermediaire->DefinirCleChiffrement(cle);
  a.LivrerA(b, 0);
  a.LivrerA(b, 1);
  ASSERT_EQ(b.Interlocuteur->Recus.size(), 2u);
  EXPECT_EQ(b.Interlocuteur->Recus[0].Donnees, Octets("secret"));
  EXPECT_EQ(b.Interlocuteur->Recus[1].Donnees, Octets("notif"));

  // Before this end has the key: a client/server notification is dropped and
  // the channel stays; anything else closes it, with what came before it in
  // the batch delivered.
  TBout c(17);
  a.LivrerA(c, 1);
  EXPECT_TRUE(c.Interlocuteur->Recus.empty());
  EXPECT_TRUE(c.Connecteur->Fermetures.empty());
  EXPECT_TRUE(c.Intermediaire->Attache());
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 2, 0x100 | AutorisationGrouper, Octets("avant"));
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 3, 0, Octets("requete"));
  a.LivrerA(c);
  ASSERT_EQ(c.Interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(c.Interlocuteur->Recus[0].Donnees, Octets("avant"));
  ASSERT_EQ(c.Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(c.Connecteur->Fermetures[0].first, u"Clé de chiffrement non définie.");
  EXPECT_EQ(c.Connecteur->Fermetures[0].second, TypeGraviteErreurCommunication::gecIncompatibilite);
  EXPECT_FALSE(c.Intermediaire->Attache());
}

// Compressed at zlib's default level (stream header 78 9C); any zlib reader
// gets the clear part back.
TEST(EnveloppeCanal, CompressionAuNiveauParDefaut) {
  TBout a(17);
  TBytes donnees;
  for (int i = 0; i < 300; ++i) donnees.insert(donnees.end(), {'a', 'b', static_cast<uint8_t>(i), 'c'});
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 12, 0x100 | 0x400, donnees);
  const TBytes& lot = a.Connecteur->Envois.at(0);
  const size_t longueur = static_cast<size_t>(Entier(lot, 8));
  ASSERT_EQ(lot.size(), 12 + longueur);
  EXPECT_EQ(Entier(lot, 12), 0x500);
  TBytes cle = CleChiffrementFixeCanaux();
  const TBytes z = CreerChiffreurAesCbc(cle)->DechiffrerTampon(lot.data() + 16, static_cast<int32_t>(longueur - 4));
  ASSERT_GE(z.size(), 2u);
  EXPECT_EQ(z[0], 0x78);
  EXPECT_EQ(z[1], 0x9C);

  uLongf taille = 44 + donnees.size() + 1;
  TBytes clair(taille);
  ASSERT_EQ(uncompress(clair.data(), &taille, z.data(), z.size()), Z_OK);
  clair.resize(taille);
  ASSERT_EQ(clair.size(), 44 + donnees.size());
  EXPECT_EQ(Entier(clair, 0), 0x500);
  EXPECT_EQ(std::memcmp(clair.data() + 4, &KA, 16), 0);
  EXPECT_EQ(std::memcmp(clair.data() + 20, &KB, 16), 0);
  EXPECT_EQ(Entier(clair, 36), 12);
  EXPECT_EQ(static_cast<size_t>(Entier(clair, 40)), donnees.size());
  EXPECT_EQ(TBytes(clair.begin() + 44, clair.end()), donnees);
}

TEST(EnveloppeCanal, LotsMalFormesFermentLeCanal) {
  TBout a(17);
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, 0x100, Octets("bon"));
  const TBytes bon = a.Connecteur->Envois[0];
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 2, 0x100 | 0x400, Octets("autre"));
  const TBytes autre = a.Connecteur->Envois[1];

  auto avecDeux = [&](TBytes ASecondPaquet) {
    TBytes r = bon;  // version, then two packets instead of one
    r[4] = 2;
    r.insert(r.end(), ASecondPaquet.begin(), ASecondPaquet.end());
    return r;
  };
  // The second packet's outer options differ from those it carries inside.
  TBytes interieurFaux(autre.begin() + 8, autre.end());
  interieurFaux[4] ^= 0x01;
  TBytes plus4 = bon;
  plus4.insert(plus4.end(), {0, 0, 0, 0});
  TBytes version = bon;
  version[0] = 18;
  TBytes tropDePaquets = bon;
  tropDePaquets[4] = 200;

  struct TCas {
    const char* Nom;
    TBytes Octets;
    size_t Livres;
  } cas[] = {
      {"4 octets de trop", plus4, 0},
      {"options différentes", avecDeux(interieurFaux), 1},
      {"version", version, 0},
      {"nombre de paquets", tropDePaquets, 0},
      {"moins de 4 octets", TBytes{17, 0}, 0},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBout b(17);
    b.Intermediaire->TraiterReception(7, c.Octets);
    EXPECT_EQ(b.Interlocuteur->Recus.size(), c.Livres);
    ASSERT_EQ(b.Connecteur->Fermetures.size(), 1u);
    EXPECT_EQ(b.Connecteur->Fermetures[0].first, u"Les données reçues ont un format incorrect");
    EXPECT_EQ(b.Connecteur->Fermetures[0].second, TypeGraviteErreurCommunication::gecIncompatibilite);
    EXPECT_FALSE(b.Intermediaire->Attache());
  }
}

// The update service's envelope: requests carry a marker, responses have
// their first five bytes rotated and three filler bytes.
TEST(EnveloppeCanal, Version3) {
  TBout a(3), b(3);
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 9, AutorisationRequete | 0x100, Octets("demande"));
  const TBytes& m = a.Connecteur->Envois.at(0);
  EXPECT_EQ(Entier(m, 0), 3);
  EXPECT_EQ(Entier(m, 8), 9);
  EXPECT_EQ(static_cast<size_t>(Entier(m, 12)) + 36, m.size());
  EXPECT_EQ(m[16], 0);
  a.LivrerA(b);
  ASSERT_EQ(b.Interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(b.Interlocuteur->Recus[0].Donnees, Octets("demande"));
  EXPECT_EQ(b.Interlocuteur->Recus[0].Cible, b.Interlocuteur->Id);

  b.Intermediaire->TransmettreMessage(nullptr, KB, KA, 9, AutorisationReponse | 0x100, Octets("12345reste"));
  EXPECT_EQ(b.Connecteur->Envois.at(0)[16], 1);
  b.LivrerA(a);
  ASSERT_EQ(a.Interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(a.Interlocuteur->Recus[0].Donnees, Octets("12345reste"));
  // Back to the party that sent the request.
  EXPECT_EQ(a.Interlocuteur->Recus[0].Cible, KA);
  EXPECT_EQ(a.Interlocuteur->Recus[0].Autorisations & AutorisationReponse, AutorisationReponse);

  // A declaration is answered here, for the service that declares nothing.
  a.Intermediaire->TransmettreMessage(nullptr, KA, IdCibleDeclarations, 0, OptionsDeclarationConnexions, TBytes());
  EXPECT_EQ(a.Connecteur->Envois.size(), 1u);
  ASSERT_EQ(a.Interlocuteur->Recus.size(), 2u);
  auto declaration = TypeInfoInterlocuteursConnectesPortableEtDeclarant::Deserialiser(a.Interlocuteur->Recus[1].Donnees);
  EXPECT_EQ(declaration.InfoConnectes.size(), 1u);
  EXPECT_EQ(declaration.InfoConnectes[0].Identifiant, declaration.IdInterlocuteurDeclarant);
  EXPECT_EQ(MessageDe([&] {
              a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, AutorisationReponse | 0x100, Octets("1234"));
            }),
            u"Les données reçues ont un format incorrect");
}

TEST(EnveloppeCanal, RenvoiApresLeTour) {
  TBout a(17);
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 4, 0x100 | AutorisationRenvoi, Octets("retour"));
  EXPECT_TRUE(a.Connecteur->Envois.empty());
  a.Intermediaire->ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService::oedExecuterApresTraitements);
  ASSERT_EQ(a.Interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(a.Interlocuteur->Recus[0].Source, KB);
  EXPECT_EQ(a.Interlocuteur->Recus[0].Cible, KA);
  EXPECT_EQ(a.Interlocuteur->Recus[0].Autorisations, 0x100);
}

namespace {
int64_t GHorloge = 1000;
int64_t Horloge() { return GHorloge; }
} // namespace

TEST(EnveloppeCanal, MaintienSansTrafic) {
  TBout a(17, &Horloge);
  a.Intermediaire->VerifierInactivite();
  GHorloge += DelaiMaintienCanal - 1;
  a.Intermediaire->VerifierInactivite();
  EXPECT_TRUE(a.Connecteur->Envois.empty());
  GHorloge += 1;
  a.Intermediaire->VerifierInactivite();
  ASSERT_EQ(a.Connecteur->Envois.size(), 1u);
  EXPECT_EQ(a.Connecteur->Envois[0], (TBytes{17, 0, 0, 0, 0, 0, 0, 0}));
  // Traffic puts the next one off.
  GHorloge += 20000;
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, 0x100, Octets("x"));
  GHorloge += 20000;
  a.Intermediaire->VerifierInactivite();
  EXPECT_EQ(a.Connecteur->Envois.size(), 2u);
}

TEST(EnveloppeCanal, FermetureNegocieeApresLEcriture) {
  TBout a(17);
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 5, 0x100 | AutorisationFermetureIntermediaire, Octets("f"));
  EXPECT_EQ(a.Connecteur->IdsEchange.at(0), -1);
  EXPECT_TRUE(a.Connecteur->Fermetures.empty());
  a.Intermediaire->TraiterEnvoi(7, -1);
  ASSERT_EQ(a.Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(a.Connecteur->Fermetures[0].first, u"Fermeture négociée du canal de communication.");
  EXPECT_FALSE(a.Intermediaire->Attache());
  // Detached: refused, except a disconnection declaration.
  EXPECT_EQ(MessageDe([&] { a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, 0x100, Octets("x")); }),
            u"Le canal de communication a été fermé.");
  a.Intermediaire->TransmettreMessage(nullptr, KA, KB, 1, OptionsDeclarationDeconnexions, Octets("x"));
}

// The channels that never spoke (idle peers) close with their interlocutor,
// each once, without being reported as the peers' rejection, and nothing of
// them is left: the connector they held goes with the last reference.  A
// channel that cannot be opened (a fixed key setting that does not read) is
// closed at once with its reason and kept nowhere.
TEST(EnveloppeCanal, LesCanauxMuetsSeFermentAvecLInterlocuteur) {
  bool connecteurDetruit = false;
  TRef<TConnecteurCapture> connecteur(Nouveau<TConnecteurCapture>(17, &connecteurDetruit));
  TRef<TInterlocuteurServiceCommunication> interlocuteur(Nouveau<TInterlocuteurServiceCommunication>(
      0, connecteur.Get(), nullptr, false, nullptr, nullptr));
  TRef<TErreursInterlocuteur> erreurs(Nouveau<TErreursInterlocuteur>());
  interlocuteur->GetAbonnes()->Abonner(erreurs.Get(), false);
  interlocuteur->ActiverConnecteur(true);
  const String nom = u"{\"type\":\"namedpipe\"}";
  for (uint64_t canal = 1; canal <= 6; ++canal) interlocuteur->OuvrirCanal(canal, nom);
  ASSERT_EQ(interlocuteur->IntermediairesEnAttente().size(), 6u);
  ASSERT_TRUE(connecteur->CanauxFermes.empty());

  {
    const String cle = OptionsLibrairies.Interlocuteur.CleChiffrementFixeCanaux;
    TFinDePortee restauration([cle] { OptionsLibrairies.Interlocuteur.CleChiffrementFixeCanaux = cle; });
    OptionsLibrairies.Interlocuteur.CleChiffrementFixeCanaux = u"zz";
    interlocuteur->OuvrirCanal(7, nom);
  }
  EXPECT_EQ(interlocuteur->IntermediairesEnAttente().size(), 6u);
  ASSERT_EQ(connecteur->CanauxFermes, std::vector<uint64_t>{7});
  EXPECT_FALSE(connecteur->Fermetures[0].first.empty());

  interlocuteur->Fermer();
  std::vector<uint64_t> fermes = connecteur->CanauxFermes;
  std::sort(fermes.begin(), fermes.end());
  EXPECT_EQ(fermes, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(interlocuteur->IntermediairesEnAttente().empty());
  EXPECT_TRUE(erreurs->Messages.empty()) << U8(erreurs->Messages.front());

  interlocuteur->GetAbonnes()->Desabonner(erreurs.Get());
  interlocuteur = nullptr;
  connecteur = nullptr;
  EXPECT_TRUE(connecteurDetruit) << "a channel still holds the connector";
}

}  // namespace EnveloppeCanalTest
