#include "serialisation/I_Interlocuteur.h"

#include "foundation/RefJsonObject.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/Support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Quorlin;

namespace I_InterlocuteurTest {

namespace {

// A small interlocutor of one process: a route table keyed by party, each
// route remembering the hop it was learnt through.  Only what linking and
// finding need is real; the rest is never called here.
class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurEssai, QuorlinTest::TInterlocuteurVide)
public:
  struct TypeRoute {
    TRef<IInterlocuteur> Cible;
    IIntermediaire* Intermediaire = nullptr;  // nil for itself
    std::vector<TypeInfoEtapeItineraire> Itineraire;
  };

  explicit TInterlocuteurEssai(int32_t ARoles, bool AActif = true) : FRoles(ARoles) {
    FIdentifiant = TGUID::Nouveau();
    if (AActif) FRoutes[FIdentifiant] = {};
  }

  std::map<TGUID, TypeRoute> FRoutes;
  bool FRefuserAjouts = false;

  // IIntermediaire
  TRef<IRefJsonObject> GetInfoProtection() override { return FInfo; }
  void TransmettreMessage(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t, const TBytes&) override {}

  // IInterlocuteur: the parts used by the helpers.
  int32_t GetRoles() override { return FRoles; }
  bool EstActif() override { return !FRoutes.empty(); }
  TGUID GetIdentifiant() override { return FIdentifiant; }
  std::vector<TRef<IInterlocuteur>> GetInterlocuteursConnectes() override {
    std::vector<TRef<IInterlocuteur>> r;
    for (auto& [id, route] : FRoutes)
      if (route.Intermediaire) r.push_back(route.Cible);
    return r;
  }
  TypeInfosInterlocuteursConnectes GetInfosInterlocuteursConnectes(IIntermediaire* AIntermediaire,
                                                                   bool AAjouterEtape) override {
    TypeInfosInterlocuteursConnectes r;
    for (auto& [id, route] : FRoutes) {
      if (AIntermediaire && route.Intermediaire == AIntermediaire) continue;  // never back to its hop
      auto itineraire = route.Itineraire;
      if (AAjouterEtape) itineraire.push_back(TypeInfoEtapeItineraire::CreerPourInterlocuteur(this));
      TRef<IInterlocuteur> cible = route.Cible ? route.Cible : TRef<IInterlocuteur>(this);
      r.push_back(TypeInfoInterlocuteurConnecte::Create(id, cible.Get(), TGUID{}, itineraire, false));
    }
    return r;
  }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* AIntermediaire,
                                      bool) override {
    if (FRefuserAjouts) throw EInvalidOperation(u"ajout refusé");
    for (const auto& info : AInfos) FRoutes[info.Identifiant] = {info.Cible, AIntermediaire, info.InfoItineraire};
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      IIntermediaire* AIntermediaire) override {
    for (const auto& info : AInfos) {
      auto it = FRoutes.find(info.Identifiant);
      if (it != FRoutes.end() && it->second.Intermediaire == AIntermediaire) FRoutes.erase(it);
    }
  }

  void Fermer() override { FRoutes.clear(); }

  TRef<IRefJsonObject> FInfo;

private:
  int32_t FRoles;
  TGUID FIdentifiant;
};

using TRefEssai = TRef<TInterlocuteurEssai>;

TRefEssai Creer(int32_t ARoles, bool AActif = true) { return TRefEssai(Nouveau<TInterlocuteurEssai>(ARoles, AActif)); }

// Routes cycle through the test objects; break them before the end.
struct TGardeRoutes {
  std::vector<TRefEssai> Objets;
  ~TGardeRoutes() {
    for (auto& o : Objets) o->FRoutes.clear();
  }
};

TEST(I_Interlocuteur, ConnecterEchangeLesRoutesParLAutre) {
  TRefEssai a = Creer(1), b = Creer(2), c = Creer(4);
  TGardeRoutes garde{{a, b, c}};
  RelierInterlocuteurs(b.Get(), c.Get());  // B already reaches C
  RelierInterlocuteurs(a.Get(), b.Get());

  // A reaches B and, through B, C; each itinerary ends with B's step.
  ASSERT_EQ(a->FRoutes.size(), 3u);
  for (const TGUID& id : {b->GetIdentifiant(), c->GetIdentifiant()}) {
    const auto& route = a->FRoutes.at(id);
    EXPECT_EQ(route.Intermediaire, static_cast<IIntermediaire*>(static_cast<IInterlocuteur*>(b.Get())));
    ASSERT_FALSE(route.Itineraire.empty());
    EXPECT_TRUE(route.Itineraire.back().EstInterlocuteur);
    EXPECT_EQ(route.Itineraire.back().IDInterlocuteur, b->GetIdentifiant());
  }
  EXPECT_EQ(a->FRoutes.at(c->GetIdentifiant()).Cible.Get(), static_cast<IInterlocuteur*>(c.Get()));
  // B reaches A through A; C learnt nothing (only its direct neighbour did).
  EXPECT_EQ(b->FRoutes.at(a->GetIdentifiant()).Intermediaire,
            static_cast<IIntermediaire*>(static_cast<IInterlocuteur*>(a.Get())));
  EXPECT_EQ(c->FRoutes.count(a->GetIdentifiant()), 0u);

  DelierInterlocuteurs(a.Get(), b.Get());
  EXPECT_EQ(a->FRoutes.size(), 1u);
  EXPECT_EQ(b->FRoutes.count(a->GetIdentifiant()), 0u);
  // What B learnt from C stays.
  EXPECT_EQ(b->FRoutes.count(c->GetIdentifiant()), 1u);
}

TEST(I_Interlocuteur, ConnecterSansEffetQuandUnInactif) {
  TRefEssai a = Creer(1), inactif = Creer(2, false);
  TGardeRoutes garde{{a, inactif}};
  RelierInterlocuteurs(a.Get(), inactif.Get());
  RelierInterlocuteurs(inactif.Get(), a.Get());
  EXPECT_EQ(a->FRoutes.size(), 1u);
  EXPECT_TRUE(inactif->FRoutes.empty());
}

TEST(I_Interlocuteur, EchecDeLaSecondeMoitieLaisseAIntact) {
  TRefEssai a = Creer(1), b = Creer(2);
  TGardeRoutes garde{{a, b}};
  b->FRefuserAjouts = true;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { RelierInterlocuteurs(a.Get(), b.Get()); }), u"ajout refusé");
  ASSERT_EQ(a->FRoutes.size(), 1u);
  EXPECT_EQ(a->FRoutes.count(a->GetIdentifiant()), 1u);
}

TEST(I_Interlocuteur, TrouverParRole) {
  TRefEssai source = Creer(0x1), x = Creer(0x6), y = Creer(0x8);
  TGardeRoutes garde{{source, x, y}};
  source->FRoutes[x->GetIdentifiant()] = {x, x.Get(), {}};
  source->FRoutes[y->GetIdentifiant()] = {y, y.Get(), {}};
  // Both match 0xC: the first of the source's list wins.
  IInterlocuteur* enTete = source->GetInterlocuteursConnectes().front().Get();
  const struct {
    int32_t Roles;
    IInterlocuteur* Attendu;
  } cas[] = {
      {0x2, x.Get()}, {0x8, y.Get()}, {0xC, enTete},
      {0x1, nullptr},  // the source itself is not among its connections
      {0x0, nullptr}, {0x10, nullptr},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TrouverInterlocuteur(source.Get(), c.Roles).Get(), c.Attendu) << c.Roles;
    if (c.Attendu)
      EXPECT_EQ(TrouverInterlocuteurExige(source.Get(), c.Roles).Get(), c.Attendu) << c.Roles;
    else
      EXPECT_EQ(QuorlinTest::MessageDe([&] { TrouverInterlocuteurExige(source.Get(), c.Roles); }),
                u"Interlocuteur non trouvé.")
          << c.Roles;
  }
  EXPECT_FALSE(TrouverInterlocuteur(nullptr, -1));
  std::unique_ptr<Exception> e(CreerExceptionInterlocuteurNonTrouve());
  EXPECT_EQ(e->Message(), u"Interlocuteur non trouvé.");
}

TEST(I_Interlocuteur, FournisseurPrefereLaSource) {
  TRefEssai source = Creer(0x1), x = Creer(0x3);
  TGardeRoutes garde{{source, x}};
  source->FRoutes[x->GetIdentifiant()] = {x, x.Get(), {}};
  TRef<IFournisseurInterlocuteur> f(Nouveau<TFournisseurInterlocuteur>(source.Get()));
  EXPECT_EQ(f->GetInterlocuteur(0x1).Get(), static_cast<IInterlocuteur*>(source.Get()));
  EXPECT_EQ(f->GetInterlocuteur(0x2).Get(), static_cast<IInterlocuteur*>(x.Get()));
  EXPECT_FALSE(f->GetInterlocuteurOuNil(0));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { f->GetInterlocuteur(0x4); }), u"Interlocuteur non trouvé.");
}

TBytes Ecrire(const TypeInfoEtapeItineraire& AEtape) {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  EcrireEtapeItineraire(AEtape, static_cast<IBinaryFormatter*>(f.get()));
  return flux.Bytes();
}

TypeInfoEtapeItineraire Lire(const TBytes& AOctets, TypeInfoEtapeItineraire AEtape = {}) {
  TBytesStream flux(AOctets);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  LireEtapeItineraire(AEtape, static_cast<IBinaryFormatter*>(f.get()));
  EXPECT_EQ(flux.Position(), flux.Size());
  return AEtape;
}

TEST(I_Interlocuteur, EtapesEcritesEtRelues) {
  TRefEssai a = Creer(1);
  TGardeRoutes garde{{a}};
  a->FInfo = TexteVersRefJson(u"{\"type\":\"endpoint\"}");

  // An interlocutor step: its own description is not written, only the flag
  // and its identifier; the object is known in memory only.
  TypeInfoEtapeItineraire pourA = TypeInfoEtapeItineraire::CreerPourInterlocuteur(a.Get());
  EXPECT_EQ(RefJsonVersTexte(pourA.GetInfoProtection()), u"{\"type\":\"endpoint\"}");
  TBytes octets = Ecrire(pourA);
  EXPECT_EQ(octets.size(), 4u + 1u + 16u);
  TypeInfoEtapeItineraire relue = Lire(octets);
  EXPECT_TRUE(relue.EstInterlocuteur);
  EXPECT_EQ(relue.IDInterlocuteur, a->GetIdentifiant());
  EXPECT_FALSE(relue.Interlocuteur);
  EXPECT_FALSE(relue.InfoProtection_);

  // A plain hop: its description, one Boolean, and no identifier; the one
  // already in the record is kept.
  TypeInfoEtapeItineraire saut = TypeInfoEtapeItineraire::CreerPourIntermediaire(a.Get());
  EXPECT_FALSE(saut.EstInterlocuteur);
  EXPECT_EQ(saut.IDInterlocuteur, TGUID{});
  octets = Ecrire(saut);
  const TBytes json = RefJsonVersOctets(a->FInfo);
  EXPECT_EQ(octets.size(), 4u + json.size() + 1u);
  TypeInfoEtapeItineraire dejaRempli;
  dejaRempli.IDInterlocuteur = a->GetIdentifiant();
  relue = Lire(octets, dejaRempli);
  EXPECT_FALSE(relue.EstInterlocuteur);
  EXPECT_EQ(relue.IDInterlocuteur, a->GetIdentifiant());
  EXPECT_EQ(RefJsonVersTexte(relue.GetInfoProtection()), u"{\"type\":\"endpoint\"}");
}

TEST(I_Interlocuteur, InterruptionTraverseLesProcessus) {
  EInterruptionAttenteReponse interruption(String(u"Le canal de communication a été fermé."));
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireException(&interruption, TFSTout::ClasseFormat());
  }
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  std::unique_ptr<TObjet> objet(f->LireObjet(TFSTout::ClasseFormat()));
  auto* e = dynamic_cast<EInterruptionAttenteReponse*>(objet.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), Res(RS_CanalFerme));
}

TEST(I_Interlocuteur, AbonneAppelableADistance) {
  TRef<IInfoServiceInvocable> info(NouvelleInfoServiceInvocable<IAbonneInterlocuteur>());
  const char16_t* noms[] = {u"SurConnexion", u"SurDeconnexion", u"SurVerificationContraintesApplicatives",
                            u"SurAjoutIdentifiantImage", u"SurSuppressionIdentifiantImage", u"SurTrace",
                            u"SurErreur", u"SurEnvoiNotification", u"SurActivationConnecteur",
                            u"SurDesactivationConnecteur"};
  // After the three of IInterface.
  ASSERT_EQ(info->GetNombreMethodes(), 13);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(info->GetMethode(i + 3)->Nom, noms[i]);
  EXPECT_EQ(info->GetGuidService(), IAbonneInterlocuteur::IID);
  // A subscriber answers through its two var parameters.
  const struct {
    const char16_t* Methode;
    const char16_t* Parametre;
    bool EntreeSortie;
  } parametres[] = {
      {u"SurVerificationContraintesApplicatives", u"AException", true},
      {u"SurVerificationContraintesApplicatives", u"AIdInterlocuteurImage", false},
      {u"SurEnvoiNotification", u"AAutoriserEnvoi", true},
      {u"SurEnvoiNotification", u"AIdCible", false},
  };
  for (const auto& c : parametres) {
    TInfoMethodeServiceInvocable* m = info->GetMethodeParNom(c.Methode);
    ASSERT_NE(m, nullptr) << U8(c.Methode);
    TInfoParametreServiceInvocable* p = m->GetInfoParametreParChemin(c.Parametre);
    ASSERT_NE(p, nullptr) << U8(c.Parametre);
    EXPECT_TRUE(p->EstEntree()) << U8(c.Parametre);
    EXPECT_EQ(p->EstSortie(), c.EntreeSortie) << U8(c.Parametre);
  }
}

} // namespace

}  // namespace I_InterlocuteurTest
