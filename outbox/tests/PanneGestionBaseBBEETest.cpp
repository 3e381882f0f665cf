// The outbox manager killed in the middle of its work, or stopped by a
// disk that tears its last write: every reopen succeeds and holds every
// mail whose commit returned, with its body.  A disk that is full for a
// while refuses commits, and nothing refused comes back later.
#include "database/tests/AccesDisqueDefaillant.h"
#include "database/tests/AccesDisqueRelais.h"
#include "outbox/tests/GestionBaseBBEEEssai.h"

#include <cstdlib>
#include <set>

using namespace Quorlin;
using namespace EssaiBBEE;

namespace PanneGestionBaseBBEETest {

namespace fs = std::filesystem;

constexpr TDateTime Midi = 45322.5;
constexpr TDateTime Minute = 1.0 / 1440;
// How many times the crash test kills the writer (a modest number by
// default; the longer runs set more, 200 and up).
constexpr char KVarToursSigkill[] = "QUORLIN_ESSAI_TOURS_SIGKILL_BBEE";

String MessageIdDe(int32_t ANumero) { return u"<m" + IntToStr(ANumero) + u"@lycee.example>"; }

TBytes CorpsDe(int32_t ANumero) {
  const std::string texte = "Corps du message " + std::to_string(ANumero) + std::string(size_t(ANumero % 97) * 13, 'x');
  return TBytes(texte.begin(), texte.end());
}

// The numbers of the mails the base holds.
std::set<int32_t> Numeros(TBaseXiBBEE* ATables) {
  std::set<int32_t> r;
  TXiEmail* emails = ATables->Emails();
  for (uint32_t n : emails->GetNumeros()) {
    const String id = emails->Donnees(n).MessageId;
    r.insert(StrToIntDef(id.substr(2, id.find(u'@') - 2), -1));
  }
  return r;
}

// One mail and its body in one commit.
void EnregistrerMail(TGestionBaseEssai& AGestion, uint32_t AExpediteur, int32_t ANumero) {
  AGestion.Valider([&] {
    TypeEmail m;
    m.NumeroExpediteur = AExpediteur;
    m.MessageId = MessageIdDe(ANumero);
    m.Sujet = TypeLoginOffusque::Create(u"Sujet");
    m.EstCompresse = true;
    const uint32_t n = AGestion.Tables()->Emails()->CreerArticle(m);
    AGestion.Gestion->Stockage()->MonoFichier()->EcrireValeur<TBytes>(
        CheminCorpsEmailBEE(AGestion.Tables()->Emails()->IdentParNumero(n)), CorpsDe(ANumero), false);
  });
}

// Every mail up to AAcquitte is there, and every mail there has its body.
void VerifierBase(TGestionBaseEssai& AGestion, int32_t AAcquitte) {
  ASSERT_TRUE(AGestion.Gestion->LaBaseEstChargee());
  EXPECT_EQ(AGestion.Journal->Nombre(2), 0) << U8(AGestion.Journal->Evenements.front().Message);
  const std::set<int32_t> numeros = Numeros(AGestion.Tables());
  for (int32_t i = 1; i <= AAcquitte; ++i) ASSERT_TRUE(numeros.count(i)) << "mail " << i << " perdu";
  TMonoFichierTransactionnel* mf = AGestion.Gestion->Stockage()->MonoFichier();
  TParentheseMft parenthese(*mf);
  TXiEmail* emails = AGestion.Tables()->Emails();
  for (uint32_t n : emails->GetNumeros()) {
    TBytes corps;
    ASSERT_TRUE(mf->TryLireValeur<TBytes>(CheminCorpsEmailBEE(emails->IdentParNumero(n)), corps, false));
    const String id = emails->Donnees(n).MessageId;
    EXPECT_EQ(corps, CorpsDe(StrToIntDef(id.substr(2, id.find(u'@') - 2), -1)));
  }
}

uint32_t Expediteur(TGestionBaseEssai& AGestion) {
  TXiExpediteur* expediteurs = AGestion.Tables()->Expediteurs();
  const auto numeros = expediteurs->GetNumeros();
  return numeros.empty() ? AGestion.AjouterExpediteur(u"secretariat@lycee.example") : numeros.front();
}

// A child records mails one commit at a time and compacts every few, each
// compaction a minute later (so the archives rotate), until it is killed.
TEST(PanneGestionBaseBBEE, TueEnPleinTravailLaBaseRouvreAvecTousSesMails) {
  const char* variable = std::getenv(KVarToursSigkill);
  const int tours = variable ? std::max(1, std::atoi(variable)) : 16;
  QuorlinTest::TDossierTemporaire dossier;
  const String chemin = dossier.CheminChaine();
  int compactages = 0;
  QuorlinTest::TuerEnPleinTravail(
      tours, 4242, 0,
      [&](const QuorlinTest::TypeAcquittement& AAcquitter) {
        TGestionBaseEssai g(chemin);
        g.Demarrer();
        if (!g.Gestion->LaBaseEstChargee()) throw Exception(u"base non chargée");
        const uint32_t expediteur = Expediteur(g);
        const std::set<int32_t> deja = Numeros(g.Tables());
        int32_t suivant = deja.empty() ? 1 : *deja.rbegin() + 1;
        THorlogeEssaiBBEE horloge(Midi + suivant * Minute);
        bool tournees = FichiersDe(g.CheminArchives(), ".archbee").size() > 1;
        for (;; ++suivant) {
          EnregistrerMail(g, expediteur, suivant);
          // Until the archives have rotated once, the compaction comes before
          // the acknowledgement: a loaded machine could otherwise kill every
          // child before its first compaction ends.
          if (!tournees) {
            horloge.Avancer(Minute);
            g.Gestion->LancerCompactageSiNecessaire();
            tournees = FichiersDe(g.CheminArchives(), ".archbee").size() > 1;
          }
          AAcquitter(suivant);
          if (suivant % 2 == 0) {
            horloge.Avancer(Minute);
            g.Gestion->LancerCompactageSiNecessaire();
          }
        }
      },
      [&](int32_t AAcquitte) {
        TGestionBaseEssai g(chemin);
        g.Demarrer();
        VerifierBase(g, AAcquitte);
        const std::set<int32_t> numeros = Numeros(g.Tables());
        if (FichiersDe(g.CheminArchives(), ".archbee").size() > 1) ++compactages;
        // A write cut short leaves no temporary file behind for long.
        for (const auto& f : FichiersDe(g.CheminArchives()))
          EXPECT_TRUE(f.size() > 8 && f.compare(f.size() - 8, 8, ".archbee") == 0) << f;
        EXPECT_LE(FichiersDe(g.CheminArchives(), ".archbee").size(), 3u);
        return numeros.empty() ? AAcquitte : std::max(AAcquitte, *numeros.rbegin());
      });
  EXPECT_GT(compactages, 0);
}

// A disk that stops at its N-th change, that write torn: the store reopens
// as before the mail or after it, and after it whenever the commit returned.
TEST(PanneGestionBaseBBEE, EcritureDechireeDonneLAncienneOuLaNouvelleBase) {
  bool toutPasse = false;
  for (int64_t limite = 1; !toutPasse && limite < 80; ++limite) {
    SCOPED_TRACE(limite);
    QuorlinTest::TDossierTemporaire dossier;
    THorlogeEssaiBBEE horloge(Midi);
    uint32_t expediteur = 0;
    {
      TGestionBaseEssai g(dossier.CheminChaine());
      g.Demarrer();
      expediteur = Expediteur(g);
      EnregistrerMail(g, expediteur, 1);
    }
    auto acces = std::make_shared<QuorlinTest::TAccesDisqueDefaillant>(limite);
    bool rendu = false;
    {
      TGestionBaseEssai g(dossier.CheminChaine());
      g.Gestion->DefinirAccesDisque(acces);
      try {
        g.Demarrer();
        if (g.Gestion->LaBaseEstChargee()) {
          EnregistrerMail(g, Expediteur(g), 2);
          rendu = true;
        }
      } catch (const Exception&) {
        ASSERT_TRUE(acces->Arrete());
      }
      try {
        g.Gestion->Fermer();
      } catch (const Exception&) {
      }
    }
    toutPasse = !acces->Arrete();
    TGestionBaseEssai g(dossier.CheminChaine());
    g.Demarrer();
    VerifierBase(g, rendu ? 2 : 1);
    EXPECT_LE(Numeros(g.Tables()).size(), 2u);
  }
  EXPECT_TRUE(toutPasse);
}

// A disk without room for a while: every write raises, as on a full file
// system, until room is made again.
class TAccesDisquePlein : public QuorlinTest::TAccesDisqueRelais {
public:
  TAccesDisquePlein() : TAccesDisqueRelais(u"") {}
  std::atomic<bool> Plein{false};

protected:
  class TFichierPlein : public TFichierRelais {
  public:
    TFichierPlein(std::unique_ptr<TFichierDisqueMft> AFichier, const std::atomic<bool>& APlein)
        : TFichierRelais(std::move(AFichier)), FPlein(APlein) {}
    void EcrireA(int64_t P, const void* T, int64_t N) override {
      Verifier();
      TFichierRelais::EcrireA(P, T, N);
    }
    void ReserverA(int64_t P, int64_t N) override {
      Verifier();
      FFichier->ReserverA(P, N);
    }
    void Redimensionner(int64_t N) override {
      Verifier();
      TFichierRelais::Redimensionner(N);
    }

  private:
    void Verifier() const {
      if (FPlein) throw EInOutError(u"Plus de place sur le disque");
    }
    const std::atomic<bool>& FPlein;
  };
  std::unique_ptr<TFichierDisqueMft> Relayer(std::unique_ptr<TFichierDisqueMft> AFichier) override {
    return std::make_unique<TFichierPlein>(std::move(AFichier), Plein);
  }
};

std::set<std::string> Adresses(TBaseXiBBEE* ATables) {
  std::set<std::string> r;
  TXiExpediteur* expediteurs = ATables->Expediteurs();
  for (uint32_t n : expediteurs->GetNumeros()) r.insert(U8(expediteurs->Donnees(n).AdresseEMail.GetEnClair()));
  return r;
}

// A commit the full disk refused is gone from memory at once, in a
// transaction as alone outside one, and no later commit carries it to the
// store: the base reopens with what was acknowledged only.
TEST(PanneGestionBaseBBEE, UnCommitRefuseParLeDisquePleinNeRevientJamais) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  auto disque = std::make_shared<TAccesDisquePlein>();
  const std::set<std::string> acquittes{"avant@lycee.example", "apres@lycee.example"};
  {
    TGestionBaseEssai g(dossier.CheminChaine());
    g.Gestion->DefinirAccesDisque(disque);
    g.Demarrer();
    g.AjouterExpediteur(u"avant@lycee.example");
    disque->Plein = true;
    EXPECT_ANY_THROW(g.AjouterExpediteur(u"refuse@lycee.example"));
    TypeExpediteur seul;
    seul.AdresseEMail = TypeLoginOffusque::Create(u"seul@lycee.example");
    EXPECT_ANY_THROW(g.Tables()->Expediteurs()->CreerArticle(seul));
    EXPECT_EQ(Adresses(g.Tables()), std::set<std::string>{"avant@lycee.example"});
    disque->Plein = false;
    g.AjouterExpediteur(u"apres@lycee.example");
    EXPECT_EQ(Adresses(g.Tables()), acquittes);
  }
  TGestionBaseEssai g(dossier.CheminChaine());
  g.Demarrer();
  EXPECT_EQ(Adresses(g.Tables()), acquittes);
}

} // namespace PanneGestionBaseBBEETest
