// A new user base gets its initial groups and policies; an older one is
// brought up to date while it is read.
#include "operations/messages/MessageAEnvoyer.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/GestionnaireArticlesInitiauxUTIVN.h"
#include "userbase/InterventionsBaseUtilisateursVN.h"
#include "userbase/tests/NetBaseUTIEssai.h"

#include <algorithm>
#include <optional>

using namespace EssaiBaseXiUTI;

namespace {

using G = TypeGenreIndividuAuthentifiable;
using O = TypeOptionGenerationMotDePasse;

using QuorlinTest::MessageDe;

// Seeds a group straight through the table, bypassing the service double and its NomRefuse check.
// InitialiserNouvelArticle runs first because just the name and the authorisation are set here;
// the other fields keep what it gives them. The returned number is what later Get and
// ModifierArticle calls need.
uint32_t GroupeDirect(TBaseXiUTI* ABase, const String& ANom, TypeGenreAutorisation AAutorisation) {
  TypeGroupeUtilisateurs g;
  ABase->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
  g.Nom = ANom;
  g.Autorisations = AAutorisation;
  return ABase->GroupeUtilisateurs()->CreerArticle(g);
}

// Finds a right by its number: byte ABit / 8, then bit ABit % 8 counted from the lowest. Right 194
// is bit 2 of byte 24, since 24 * 8 = 192. Going through the 32-byte block lets a shorter stored
// array be tested for a high right, but ABit must stay within 0 to 255.
bool BitDe(const TBytes& ADroits, int ABit) {
  return Bloc32DepuisOctets(ADroits)[static_cast<size_t>(ABit) / 8] & (1u << (ABit % 8));
}

// Creates straight into the tables, so that the managers are seen alone;
// a name or kind in Refus is refused as the real services would.
class TServicesInitiauxEssai
    : public TImplemente<TServiceBaseUtilisateurs, IServiceGroupeUtilisateurs, IServicePolitiqueSecurite> {
  QL_CLASSE(TServicesInitiauxEssai, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
             const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
             const TypeDroitsGenreClientMetier& ADroits, uint32_t& ANumeroCree) override {
    // Throws before the table is touched, so a refused group leaves no article behind and
    // ANumeroCree is not written.
    if (NomRefuse == ANom) throw Exception(u"refusé");
    TypeGroupeUtilisateurs g;
    FBaseXiUTI->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    g.ConnexionAutorisee = AConnexionAutorisee;
    g.Droits = ADroits;
    ANumeroCree = FBaseXiUTI->GroupeUtilisateurs()->CreerArticle(g);
  }
  // Stands in for the real policy creation and also logs the order of the requests, which the
  // tests compare with the expected order of kinds.
  void CreerPolitiqueSecurite(TypeGenreIndividuAuthentifiable AGenre, int32_t ATaille,
                              TypeOptionsGenerationMotDePasse AOptions, bool AReInitMdp, int32_t ADuree,
                              TypePolitiqueChangementMotDePassePerime APolitique, bool AChoix,
                              TypeModesGestionDoubleAuthentification AModes, bool AReInitPIN, bool ASMS) override {
    // Logged before the refusal test, so a refused kind still appears in Genres: the list shows
    // what was asked for, not what was stored.
    Genres.push_back(AGenre);
    if (GenreRefuse == AGenre) throw Exception(u"refusé");
    TypePolitiqueSecurite p;
    FBaseXiUTI->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    // The values follow the field order of TypePolitiqueSecurite, not the parameter order: ASMS,
    // the last parameter, comes before AChoix here. Several of them are bool, so swapping two
    // would still compile and store the wrong setting.
    p = {0, AGenre, ATaille, AOptions, 0, AReInitMdp, ADuree, APolitique, ASMS, AChoix, AModes, AReInitPIN};
    FBaseXiUTI->PolitiqueSecurite()->CreerArticle(p);
  }

  // Not used by the managers.
  void CreerAvecOrigineCreation(TypeGenreAutorisation, TypeOrigineCreationGroupeUtilisateur, const String&,
                                const TypeConnexionAutoriseeGenreClientMetier&, const TypeDroitsGenreClientMetier&,
                                uint32_t&) override {}
  TRef<IResultat> DupliquerTableau(const std::vector<uint32_t>&, std::vector<uint32_t>&,
                                   TypeOptionOperationTableau) override { return nullptr; }
  void ModifierAutorisation(uint32_t, TypeGenreAutorisation) override {}
  void ModifierNom(uint32_t, const String&) override {}
  void ModifierDroits(uint32_t, const TBytes&) override {}
  void ModifierConnexionAutorisee(uint32_t, TypeGenreClientMetier, bool) override {}
  void ModifierOptionsDeconnexionAutomatique(uint32_t, bool, int32_t) override {}
  void Supprimer(uint32_t) override {}
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>&, TypeOptionOperationTableau) override {
    return nullptr;
  }
  void ModifierOptionsGenerationMotDePasse(TypeGenreIndividuAuthentifiable, TypeOptionsGenerationMotDePasse) override {}
  void ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable, int32_t) override {}
  void ModifierDureeMaximumMotDePasse(TypeGenreIndividuAuthentifiable, int32_t) override {}
  void SetPolitiqueChangementMotDePassePerime(TypeGenreIndividuAuthentifiable,
                                              TypePolitiqueChangementMotDePassePerime) override {}
  void AutoriserReInitialisationMotDePasse(TypeGenreIndividuAuthentifiable, bool) override {}
  void ActiverEnvoiCodePINParSMS(TypeGenreIndividuAuthentifiable, bool) override {}
  void AutoriseChoixStrategieDoubleAuth(TypeGenreIndividuAuthentifiable, bool) override {}
  void AffecterModesDoubleAuthentification(TypeGenreIndividuAuthentifiable,
                                           TypeModesGestionDoubleAuthentification) override {}
  void AutoriserReInitialisationCodePIN(TypeGenreIndividuAuthentifiable, bool) override {}
  void ReInitialiserParDefaut(TypeGenreIndividuAuthentifiable) override {}

  String NomRefuse;
  // Optional because each value of the enumeration is a possible kind; while it is empty the
  // comparison in CreerPolitiqueSecurite is false and nothing is refused.
  std::optional<TypeGenreIndividuAuthentifiable> GenreRefuse;
  // Grows from pass to pass, so a test interested in one pass alone must clear it first.
  std::vector<TypeGenreIndividuAuthentifiable> Genres;

protected:
  // Publishes both interfaces for all client types, so that the managers' service calls reach this
  // object. Without it Creer and CreerPolitiqueSecurite would not be called and the recorded kinds
  // would stay empty.
  void DeclarerProxies() override {
    // Both infos are converted to the same TRef type because a braced list in a range-for needs a
    // single element type.
    for (TRef<TInfoServiceInvocableAuto> info :
         {TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceGroupeUtilisateurs>(0)),
          TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServicePolitiqueSecurite>(0))})
      AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }
};

// Opens a base with the two managers registered and the service double in place, but runs no pass:
// each test first prepares its tables or refusals, then calls Passe.
class ArticlesInitiaux : public ::testing::Test {
protected:
  // The body may use Base because member initialisers, though written further down, run before it.
  // Each manager is tied to the class of the table it fills, so one pass of the base serves both.
  ArticlesInitiaux() {
    Base->EnregistrerGestionnaireArticlesInitiaux(
        &TXiGroupeUtilisateurs::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireGroupesUtilisateursInitiauxVN>(Base)).Get());
    Base->EnregistrerGestionnaireArticlesInitiaux(
        &TXiPolitiqueSecurite::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnairePolitiqueSecuriteVN>(Base)).Get());
  }
  // The engine's pass, as after a reading of the base.
  void Passe(bool ASansCreation = false) { Base->CreerArticlesInitiaux(nullptr, ASansCreation); }
  // Sorted so that the expected lists depend neither on how articles are numbered nor on the order
  // in which the groups were created.
  std::vector<String> NomsGroupes() {
    std::vector<String> noms;
    for (uint32_t n : Base->GroupeUtilisateurs()->GetNumeros()) noms.push_back(Base->GroupeUtilisateurs()->Get(n).Nom);
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  // The order of these three members matters: Base is taken from Ouverte, and Services needs both.
  // Destruction runs the other way, so the double goes before the base it points to.
  TBaseUTIOuverte Ouverte;
  TBaseXiUTI* Base = Ouverte.Base();
  TRef<TServicesInitiauxEssai> Services{
      Nouveau<TServicesInitiauxEssai>(Ouverte.Interlocuteur->Services.get(), Base, Ouverte.Net, nullptr)};
};

// Covers the whole initial content: groups with their authorisations, connections and rights, then
// the policies, and lastly a repeat of the pass.
TEST_F(ArticlesInitiaux, UneBaseNeuveTroisGroupesEtSeptPolitiques) {
  Passe();
  EXPECT_EQ(NomsGroupes(), (std::vector<String>{u"Administration", u"Consultation", u"Modification"}));
  TXiGroupeUtilisateurs* groupes = Base->GroupeUtilisateurs();
  const TypeGroupeUtilisateurs admin = groupes->Get(groupes->NumeroParNom(u"Administration"));
  const TypeGroupeUtilisateurs modif = groupes->Get(groupes->NumeroParNom(u"Modification"));
  const TypeGroupeUtilisateurs consult = groupes->Get(groupes->NumeroParNom(u"Consultation"));
  EXPECT_EQ(admin.Autorisations, TypeGenreAutorisation::GA_Admin);
  EXPECT_TRUE(admin.ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD]);
  EXPECT_EQ(admin.Droits, OctetsDeEnsembleDroitsFonctionnels(PlafondModification()));
  EXPECT_EQ(modif.Autorisations, TypeGenreAutorisation::GA_Modif);
  EXPECT_EQ(consult.Autorisations, TypeGenreAutorisation::GA_Consult);
  // The two ordinary groups get the opposite of the administration group on GCM_DODOZEZAVOD, and
  // are opened to GCM_ORVIK instead.
  for (const TypeGroupeUtilisateurs* g : {&modif, &consult}) {
    EXPECT_TRUE(g->ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK]);
    EXPECT_FALSE(g->ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD]);
  }
  // Counts and a few telling bits of each set.
  auto compter = [](const TBytes& d) {
    // Adds up the bool results over 32 * 8 = 256 bits, which gives the number of rights set.
    int n = 0;
    for (int b = 0; b < 256; ++b) n += BitDe(d, b);
    return n;
  };
  // The totals catch a right added or lost anywhere in a set, which the few single bits below
  // would miss. The modification group starts with 109 rights, fewer than the 133 of
  // PlafondModification that the administration group receives.
  EXPECT_EQ(compter(admin.Droits), 133);
  EXPECT_EQ(compter(modif.Droits), 109);
  EXPECT_EQ(compter(consult.Droits), 34);
  // Rights 193 and 194 are neighbouring bits of byte 24, one clear and one set, so an index
  // shifted by one would show here.
  EXPECT_TRUE(BitDe(modif.Droits, 194));
  EXPECT_FALSE(BitDe(modif.Droits, 193));
  EXPECT_FALSE(BitDe(modif.Droits, 220));
  EXPECT_TRUE(BitDe(consult.Droits, 185));
  EXPECT_FALSE(BitDe(consult.Droits, 1));

  // The seven kinds in order, with the conforming values.
  EXPECT_EQ(Services->Genres, (std::vector<G>{G::GIAU_Administratif, G::GIAU_Appariteur, G::GIAU_Contact,
                                              G::GIAU_Eleve, G::GIAU_Professeur, G::GIAU_Responsable,
                                              G::GIAU_MaitreDeStage}));
  // Stops the test on a wrong count, before a policy that may not exist is read.
  ASSERT_EQ(Base->PolitiqueSecurite()->NbArticles(), 7);
  const TypePolitiqueSecurite p = Base->PolitiqueSecurite()->GetPolitique(G::GIAU_Eleve);
  EXPECT_EQ(p.TailleMinMotDePasse, 12);
  EXPECT_EQ(p.OptionsGenerationMotDePasse,
            (TypeOptionsGenerationMotDePasse{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                             O::OGMDP_AvecAuMoinsUnCaractereSpecial,
                                             O::OGMDP_AvecMelangeMinusculeMajuscule}));
  EXPECT_EQ(p.DureeMaximumMotDePasse, 365);
  EXPECT_EQ(p.PolitiqueChangementMotDePassePerime, TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement);
  EXPECT_FALSE(p.AutoriserReInitialisationMotDePasse);
  EXPECT_TRUE(p.AutoriseChoixStrategieDoubleAuth);
  EXPECT_TRUE(p.AutoriserReInitialisationCodePIN);
  EXPECT_FALSE(p.ActiverEnvoiCodePINParSMS);
  using M = TypeModeGestionDoubleAuthentification;
  EXPECT_EQ(p.ModesDoubleAuthentification, (TypeModesGestionDoubleAuthentification{
                                               M::MGDA_Inactive, M::MGDA_NotificationSeulement, M::MGDA_SaisieCodePIN}));
  // These kinds are left without a policy, which is why the count is 7 and not one per value of
  // the enumeration.
  for (G sans : {G::GIAU_Indefini, G::GIAU_Personnel, G::GIAU_InspecteurPedagogique})
    EXPECT_FALSE(Base->PolitiqueSecurite()->ExistePolitique(sans));

  // A second pass creates nothing more.
  Passe();
  EXPECT_EQ(Base->GroupeUtilisateurs()->NbArticles(), 3);
  EXPECT_EQ(Base->PolitiqueSecurite()->NbArticles(), 7);
}

// The ordinary groups are created when the table was empty as the pass began, so one existing
// group is enough to hold them back. The administration group is looked for by authorisation: a
// GA_Admin group called "Direction" satisfies it.
TEST_F(ArticlesInitiaux, UneTableQuiAvaitDesGroupesNeRecoitNiModificationNiConsultation) {
  GroupeDirect(Base, u"Direction", TypeGenreAutorisation::GA_Admin);
  Passe();
  // The existing GA_Admin group stands for the administration group too.
  EXPECT_EQ(NomsGroupes(), (std::vector<String>{u"Direction"}));
}

// The name decides whether the group exists: this one is called "Modification" but carries
// GA_Consult, and it is neither duplicated nor does its authorisation stop "Consultation" from
// being created.
TEST_F(ArticlesInitiaux, UnGroupeModificationExistantGardeSesDroits) {
  // Created inside the pass (count 0 at its start) by another manager's way.
  const uint32_t n = GroupeDirect(Base, u"Modification", TypeGenreAutorisation::GA_Consult);
  TypeGroupeUtilisateurs g = Base->GroupeUtilisateurs()->Get(n);
  // A single odd byte makes a recognisable mark: had the manager rewritten the rights, the array
  // would no longer be {7}.
  g.Droits = {7};
  Base->GroupeUtilisateurs()->ModifierArticle(n, &g);
  // ApresCreation is called directly with 0 as the starting count. Passe would not do, because the
  // group above is already in the table and the count would be 1.
  auto* groupes = Nouveau<TGestionnaireGroupesUtilisateursInitiauxVN>(Base);
  // Takes hold of the new object at once, so that it is released however the test ends; the raw
  // pointer is kept for calling ApresCreation.
  TRef<IGestionnaireArticlesInitiaux> garde(groupes);
  groupes->ApresCreation(0);
  EXPECT_EQ(NomsGroupes(), (std::vector<String>{u"Consultation", u"Modification"}));
  EXPECT_EQ(Base->GroupeUtilisateurs()->Get(n).Droits, (TBytes{7}));
}

// The exception thrown by Creer for one name must not leave the pass: the other two groups are
// still expected.
TEST_F(ArticlesInitiaux, UnRefusDuServiceDesGroupesNEmpechePasLAutreGroupe) {
  Services->NomRefuse = u"Modification";
  Passe();
  EXPECT_EQ(NomsGroupes(), (std::vector<String>{u"Administration", u"Consultation"}));
}

// Unlike the groups, the policies stop at the first refusal. GIAU_Eleve is fourth of seven, so 3
// policies exist after the first pass; the second asks for the 4 missing kinds and reaches 7.
TEST_F(ArticlesInitiaux, UnRefusDuServiceDesPolitiquesArreteLaPasseLaSuivanteCompleteLesManquantes) {
  Services->GenreRefuse = G::GIAU_Eleve;
  Passe();
  EXPECT_EQ(Base->PolitiqueSecurite()->NbArticles(), 3);
  EXPECT_FALSE(Base->PolitiqueSecurite()->ExistePolitique(G::GIAU_Professeur));
  Services->GenreRefuse.reset();
  // The first pass left four entries, the refused kind included. Clearing them lets the next
  // comparison show that the three stored kinds are not requested again.
  Services->Genres.clear();
  Passe();
  EXPECT_EQ(Services->Genres, (std::vector<G>{G::GIAU_Eleve, G::GIAU_Professeur, G::GIAU_Responsable,
                                              G::GIAU_MaitreDeStage}));
  EXPECT_EQ(Base->PolitiqueSecurite()->NbArticles(), 7);
}

// The empty Genres list shows more than the zero counts: the policy service was not even asked.
TEST_F(ArticlesInitiaux, SansCreationRienNEstCree) {
  Passe(true);
  EXPECT_EQ(Base->GroupeUtilisateurs()->NbArticles(), 0);
  EXPECT_EQ(Base->PolitiqueSecurite()->NbArticles(), 0);
  EXPECT_TRUE(Services->Genres.empty());
}

// A name is accepted bare or behind the type name and a dot, in any case, but the GIAU_ part is
// required.
TEST(GenreIndividuAuthentifiable, ParNomSansEgardALaCasse) {
  EXPECT_EQ(GenreIndividuAuthentifiableDeNom(u"giau_eleve"), G::GIAU_Eleve);
  EXPECT_EQ(GenreIndividuAuthentifiableDeNom(u"TypeGenreIndividuAuthentifiable.GIAU_Eleve"), G::GIAU_Eleve);
  EXPECT_EQ(GenreIndividuAuthentifiableDeNom(u"GIAU_InspecteurPedagogique"), G::GIAU_InspecteurPedagogique);
  // These cover a missing GIAU_, a prefix with nothing after it, an empty name and the prefix of
  // another type. The error must begin with the input exactly as it was given.
  for (const char16_t* inconnu : {u"Eleve", u"TypeGenreIndividuAuthentifiable.", u"", u"Autre.GIAU_Eleve"})
    EXPECT_EQ(MessageDe([&] { GenreIndividuAuthentifiableDeNom(inconnu); }),
              String(inconnu) + u" n'est pas un TypeGenreIndividuAuthentifiable");
}

// --- interventions while a base is read -----------------------------------------------------------

class TEtatApplicationEssai : public TImplemente<TObjetInterfacable, IRoduruzivaEtatApplication> {
  QL_CLASSE(TEtatApplicationEssai, TObjetInterfacable)
public:
  TRef<TListeMessagesParDestinataire> GetMessages(std::span<const String>, uint8_t, uint32_t) override {
    return nullptr;
  }
  // Keeps context and text joined by a bar, so one comparison checks both. A message of another
  // class, or a null one, is recorded as "?" and so cannot pass for the expected text.
  void AjouterMessageSuperAdministrateurs(const String& AContexte, IResultat* AMessage) override {
    auto* m = dynamic_cast<TMessageAugmentationSecuriteDeFacto*>(AMessage);
    Messages.push_back(AContexte + u"|" + (m ? m->Info() : String(u"?")));
  }
  // Not recorded: Messages holds just what was sent to the super administrators.
  void AjouterMessage(const String&, uint8_t, uint32_t, IResultat*) override {}
  std::vector<String> Messages;
};

// Gives the interventions a base whose application state is the recording double, so that tests
// can check both the changed articles and the messages. Each test picks the version of the base
// itself.
class Interventions : public ::testing::Test {
protected:
  Interventions() {
    // The cast selects the interface part of the object, which must match the IID it is registered
    // under; the object's own address may differ from it.
    Base->Extensions()->AjouterExtension(IRoduruzivaEtatApplication::IID,
                                         static_cast<IRoduruzivaEtatApplication*>(Etat.Get()));
  }
  // Runs before the members are destroyed. Etat is declared after Ouverte and is therefore
  // released first, so the base must let go of the extension here.
  ~Interventions() override { Base->Extensions()->SupprimerExtension(IRoduruzivaEtatApplication::IID); }

  // Writes a policy directly into the table, which allows weak values no service has to accept.
  // The fields not passed keep their values from InitialiserNouvelArticle.
  uint32_t Politique(G AGenre, int32_t ATaille, TypeOptionsGenerationMotDePasse AOptions,
                     TypePolitiqueChangementMotDePassePerime APolitique) {
    TypePolitiqueSecurite p;
    Base->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = AGenre;
    p.TailleMinMotDePasse = ATaille;
    p.OptionsGenerationMotDePasse = AOptions;
    p.PolitiqueChangementMotDePassePerime = APolitique;
    return Base->PolitiqueSecurite()->CreerArticle(p);
  }
  // Just the country varies, since it selects the wording of the message. The 13 belongs to the
  // application information; the version of the base being read is given later to
  // InterventionApresChargement.
  TRef<TInterventionsBaseUtilisateursVN> NouvellesInterventions(TypePaysDistribution APays) {
    TRef<IInformationApplication> info(Nouveau<TInformationApplication>(
        u"Controleur", TypeProduitQuorlin{}, TypeGenreApplicationQuorlin{}, TypeVersion{13}, TypePlateforme{}, APays,
        uint8_t(0)));
    return TRef<TInterventionsBaseUtilisateursVN>(Nouveau<TInterventionsBaseUtilisateursVN>(Base, info.Get()));
  }

  TBaseUTIOuverte Ouverte;
  TBaseXiUTI* Base = Ouverte.Base();
  TRef<TEtatApplicationEssai> Etat{Nouveau<TEtatApplicationEssai>()};
  // Must stay below Base, because its initialiser calls NouvellesInterventions, which reads Base.
  TRef<TInterventionsBaseUtilisateursVN> VN = NouvellesInterventions(TypePaysDistribution::FRANCE);
  // Deux is a set the intervention finds too weak; Trois, with a special character added, is one
  // it accepts.
  const TypeOptionsGenerationMotDePasse Deux{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre};
  const TypeOptionsGenerationMotDePasse Trois{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                              O::OGMDP_AvecAuMoinsUnCaractereSpecial};
};

// Four policies separate the cases: two too weak, one lacking just the forced change on expiry,
// and one already in order. Three of them are altered, yet a single message is expected.
TEST_F(Interventions, UneBaseAvant12_0_0_1VoitSesPolitiquesReleveesEtUnSeulMessage) {
  using P = TypePolitiqueChangementMotDePassePerime;
  const uint32_t faible = Politique(G::GIAU_Eleve, 8, Deux, P::PCMPP_Aucune);
  const uint32_t faible2 = Politique(G::GIAU_Professeur, 6, {}, P::PCMPP_Aucune);
  const uint32_t seulementPerime = Politique(G::GIAU_Contact, 14, Trois, P::PCMPP_Aucune);
  const uint32_t conforme = Politique(G::GIAU_Responsable, 13, Trois, P::PCMPP_ForcerChangement);
  VN->InterventionApresChargement(TypeVersion{12, 0, 0, 0});
  // A raised policy receives five options, one more than the four given to a new base: the check
  // against the identifier is added.
  const TypeOptionsGenerationMotDePasse toutes{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                               O::OGMDP_AvecAuMoinsUnCaractereSpecial,
                                               O::OGMDP_AvecMelangeMinusculeMajuscule,
                                               O::OGMDP_AvecControleIdentifiantDifferent};
  for (uint32_t n : {faible, faible2}) {
    const TypePolitiqueSecurite p = Base->PolitiqueSecurite()->Get(n);
    EXPECT_EQ(p.TailleMinMotDePasse, 12);
    EXPECT_EQ(p.OptionsGenerationMotDePasse, toutes);
    EXPECT_EQ(p.PolitiqueChangementMotDePassePerime, P::PCMPP_ForcerChangement);
  }
  // Length and options are judged apart from expiry. Length 14 with Trois is sufficient, so both
  // stay as they were and the options are not widened to the full five; expiry alone changes.
  const TypePolitiqueSecurite p = Base->PolitiqueSecurite()->Get(seulementPerime);
  EXPECT_EQ(p.TailleMinMotDePasse, 14);
  EXPECT_EQ(p.OptionsGenerationMotDePasse, Trois);
  EXPECT_EQ(p.PolitiqueChangementMotDePassePerime, P::PCMPP_ForcerChangement);
  // 12 is a minimum, not a value to impose: a longer length of 13 is not brought down.
  EXPECT_EQ(Base->PolitiqueSecurite()->Get(conforme).TailleMinMotDePasse, 13);
  EXPECT_EQ(Etat->Messages,
            (std::vector<String>{u"APPLICATIF|La politique de sécurité des comptes a été mise à jour pour se "
                                 u"conformer aux exigences de la CNIL en matière de protection des données."}));
}

// Two separate conditions are tested: a recent base keeps even a weak policy, and an old base
// whose policies are already sufficient produces no message.
TEST_F(Interventions, RienNiMessageQuandLaVersionOuLesPolitiquesSontAJour) {
  using P = TypePolitiqueChangementMotDePassePerime;
  const uint32_t faible = Politique(G::GIAU_Eleve, 8, Deux, P::PCMPP_Aucune);
  VN->InterventionApresChargement(TypeVersion{12, 0, 0, 1});
  VN->InterventionApresChargement(TypeVersion{13});
  EXPECT_EQ(Base->PolitiqueSecurite()->Get(faible).TailleMinMotDePasse, 8);
  EXPECT_TRUE(Etat->Messages.empty());

  TypePolitiqueSecurite p = Base->PolitiqueSecurite()->Get(faible);
  // Brings the same policy exactly to the accepted limit, so that the call with version 11 passes
  // the version condition but finds nothing to alter.
  p.TailleMinMotDePasse = 12;
  p.OptionsGenerationMotDePasse = Trois;
  p.PolitiqueChangementMotDePassePerime = P::PCMPP_ForcerChangement;
  Base->PolitiqueSecurite()->ModifierArticle(faible, &p);
  VN->InterventionApresChargement(TypeVersion{11});
  EXPECT_TRUE(Etat->Messages.empty());
}

TEST_F(Interventions, HorsDeFranceLeMessageParleDeLEtatDeLArt) {
  Politique(G::GIAU_Eleve, 8, Deux, TypePolitiqueChangementMotDePassePerime::PCMPP_Aucune);
  // A second object on the same base, built for another country; its message still arrives in Etat
  // because the extension belongs to the base.
  NouvellesInterventions(TypePaysDistribution::BELGIQUE)->InterventionApresChargement(TypeVersion{11});
  // Stops the test here if no message came, as the next line reads element 0.
  ASSERT_EQ(Etat->Messages.size(), 1u);
  EXPECT_NE(Etat->Messages[0].find(u"l'état de l'art"), String::npos);
}

// The rights of PlafondModification are added to a GA_Admin group and those it already holds are
// kept. Starting from no rights, the result is exactly that set.
TEST_F(Interventions, LesGroupesAdministrationGardentLePlafondDeModification) {
  TypeGroupeUtilisateurs vide;
  vide.Autorisations = TypeGenreAutorisation::GA_Admin;
  VN->InterventionGroupeAdministration(Ouverte.Net, vide, {});
  EXPECT_EQ(vide.Droits, OctetsDeEnsembleDroitsFonctionnels(PlafondModification()));

  TypeGroupeUtilisateurs avec220 = vide;
  avec220.Droits = TBytes(28, 0);  // shorter than 32: the rest reads as zero
  // 28 bytes hold rights 0 to 223, so right 220 falls in the last one: byte 27, bit 4. Right 87 is
  // clear at this point and is set by the intervention, while the array grows to 32 bytes.
  avec220.Droits[220 / 8] = uint8_t(1u << (220 % 8));
  VN->InterventionGroupeAdministration(Ouverte.Net, avec220, {});
  EXPECT_TRUE(BitDe(avec220.Droits, 220));
  EXPECT_TRUE(BitDe(avec220.Droits, 87));
  EXPECT_EQ(avec220.Droits.size(), 32u);

  // A group of another authorisation is left entirely alone: even its one-byte array is not
  // extended to 32.
  TypeGroupeUtilisateurs modif;
  modif.Autorisations = TypeGenreAutorisation::GA_Modif;
  modif.Droits = {1};
  VN->InterventionGroupeAdministration(Ouverte.Net, modif, {});
  EXPECT_EQ(modif.Droits, (TBytes{1}));
}

TEST_F(Interventions, UneBase9_5PerdLeDroit193DansLesGroupesDeModificationSeulement) {
  // With all 256 rights set at the start, an unwanted removal cannot go unnoticed: exactly 255
  // must remain besides 193.
  const TBytes tout(32, 0xFF);
  struct Cas {
    TypeVersion Version;
    TypeGenreAutorisation Autorisation;
    bool Garde193;
  };
  using A = TypeGenreAutorisation;
  for (const Cas& c : {Cas{{9, 5, 0, 0}, A::GA_Modif, false}, Cas{{9, 5, 0, 0}, A::GA_ModifRestreinte, false},
                       Cas{{9, 5, 0, 0}, A::GA_Consult, true}, Cas{{10, 0, 0, 0}, A::GA_Modif, false},
                       Cas{{10, 0, 0, 1}, A::GA_Modif, true}, Cas{{11, 0, 2}, A::GA_ModifRestreinte, true}}) {
    // This intervention takes the version from the net object rather than from an argument, so it
    // must be set before the call in each round.
    Ouverte.Net->DefinirVersion(c.Version, true);
    TypeGroupeUtilisateurs g;
    g.Autorisations = c.Autorisation;
    g.Droits = tout;
    VN->InterventionGroupeVersion(Ouverte.Net, g);
    // Adds the version to any failure reported in the rest of this round, since the cases share
    // the same expectations.
    SCOPED_TRACE(ChaineVersUtf8(c.Version.EnChaine()));
    EXPECT_EQ(BitDe(g.Droits, 193), c.Garde193);
    int autres = 0;
    // The comparison and the && are evaluated before +=, so each right other than 193 that is
    // still set adds 1.
    for (int b = 0; b < 256; ++b) autres += b != 193 && BitDe(g.Droits, b);
    EXPECT_EQ(autres, 255);
    // Written back as 32 bytes even when a shorter array was stored.
    g.Droits = {0xFF};
    // The stored byte covers rights 0 to 7, so 193 is already absent. The size is checked in all
    // six cases, which shows that the rights are written back in full even when no right has to be
    // removed.
    VN->InterventionGroupeVersion(Ouverte.Net, g);
    EXPECT_EQ(g.Droits.size(), 32u);
  }
}

} // namespace
