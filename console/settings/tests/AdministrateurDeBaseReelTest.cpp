// A base administrator logged in to the console on the running controller:
// every change the console's screens send over the link (its copy's
// services, the settings' services) meets the controller's one check with
// his account as it is now.  He administers the ordinary users; the
// super-administrator's record, the other administrators', the status of
// administrator, the console's access and the controller's settings are
// refused with the sentence that names the user.
#include "console/settings/tests/ControleurConnecteEssai.h"

#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "console/users/affichage/Type_ColonneUtilisateurs.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"

#include "console/core/MoteurAffichageAS.h"
#include "console/mail/ActionsConfigurationMail.h"
#include "console/settings/FrameAdministrationADistance.h"
#include "console/settings/FrameParametreSecuriteClientServeur.h"
#include "console/settings/FrameParametresPublicationRoduruziva.h"
#include "console/settings/ParametresSecuriteMotDePasse.h"
#include "platform/ihm/Form.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "console/core/ServiceQuorlinActualisation.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListe.h"

#include "application/MessageSimple.h"
#include "application/OptionsDynamiques.h"
#include "mail/settings/ServicesMessagerie.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "publication/ServiceASPublicationServeur.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <algorithm>
#include <functional>

namespace QuorlinTest::AdministrateurDeBaseReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ControleurConnecteEssai;
using FU = TypeFonctionUtilisateur;

// Fixture for three accounts beside the super administrator: a colleague who is an administrator,
// an ordinary pupil, and the base administrator the console ends up logged in as. The tests call
// ConnecterAdjoint first, since the user numbers and the session they rely on come from it.
class AdministrateurDeBaseReel : public TEssaiControleurConnecte {
protected:
  // Logged in as the first super administrator, who makes a colleague
  // administrator and a pupil, then as the base administrator "adjoint".
  ::testing::AssertionResult ConnecterAdjoint() {
    if (::testing::AssertionResult r = Connecter(); !r) return r;
    TRef<IServiceUtilisateur> service = Copie()->GetServiceUtilisateur();
    // Both accounts are made while the super administrator is still logged in: giving a user the
    // administrator status is among the changes refused to a base administrator.
    try {
      service->Creer(u"", u"Collègue", u"Essai", TypeLoginOffusque::Create(u"collegue"),
                     {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel}, Collegue);
      service->Creer(u"", u"Élève", u"Essai", TypeLoginOffusque::Create(u"eleve"), {FU::FU_UtilisateurBase}, Eleve);
    } catch (const Exception& E) {
      return ::testing::AssertionFailure() << U8(E.Message());
    }
    std::string erreur;
    // Replaces the super administrator's session with the new administrator's. From here on,
    // services taken from the copy or the entity act with the lesser rights.
    Adjoint = EntiteControleurEssai::ReconnecterAdministrateurDeBase(*FConsole, FEntite.get(), u"Adjoint", u"adjoint",
                                                                     u"Adjoint-Choisi-2024!", erreur);
    // Zero stands for a failed login. The controller's own output is added to the error, as the
    // cause may lie in that other process.
    if (!Adjoint) return ::testing::AssertionFailure() << erreur << FControleur.Sortie();
    // The numbers are looked up again by login in the copy now in use, which replaces those Creer
    // wrote for the colleague and the pupil.
    Super = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
    Collegue = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"collegue"));
    Eleve = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"eleve"));
    return ::testing::AssertionSuccess();
  }
  // What the controller answered the call: empty when it went through.
  static String Refus(const std::function<void()>& AAppel) {
    // Turns an exception into a value, so that a table of calls can be compared with expected
    // sentences. Only Exception and its descendants are caught; anything else ends the test.
    try {
      AAppel();
      return String();
    } catch (const Exception& E) {
      return E.Message();
    }
  }
  // The super administrator's own session on the controller, from another
  // console of the machine: the users' service it reaches him through.
  TRef<IServiceUtilisateur> ServiceDuSuper() {
    TRef<IFabriqueConnecteursServicesCommunication> tube(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
    TServeurAdministreEssai* autre = FConsole->Session(tube.Get(), nullptr, nullptr, u"{5B0E7C2D-3A4F-4B6C-9D8E-7F6A5B4C3D2E}");
    // The credentials are queued before the session is awaited, so that they are ready when
    // Authentifier needs a login.
    FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
    const bool connecte = FConsole->Attendre([&] { return autre->GetEtat() >= ESA_Arrete; }) && autre->Authentifier();
    // Makes the fixture's entity the lock's active one again, as a second session was just opened
    // on the same console. It stands before the return below so that a failed connection restores
    // it too.
    FConsole->Verrou->Active = FEntite.get();
    TRef<IInterface> service;
    // A session that did not connect is not asked for a service. Both failures give null, which
    // the caller has to check.
    if (!connecte || !autre->TryGetServiceDeGuid(IServiceUtilisateur::IID, service)) return nullptr;
    return Supports<IServiceUtilisateur>(service);
  }
  TRef<IServiceIdSourceIdentifiant> Identifiants() {
    return Supports<IServiceIdSourceIdentifiant>(Copie()->GetService(IServiceIdSourceIdentifiant::IID));
  }

  // User numbers in the base, zero until ConnecterAdjoint has filled them.
  uint32_t Super = 0, Collegue = 0, Eleve = 0, Adjoint = 0;
};

// Each forbidden change is sent straight to a service, with no screen in between, so the refusal
// checked is the controller's answer and not a greyed control.
TEST_F(AdministrateurDeBaseReel, LesComptesDesAdministrateursEtLesReglagesLuiSontRefuses) {
  ASSERT_TRUE(ConnecterAdjoint());
  // Taken after the second login, so the calls below go out under the base administrator's
  // account.
  TRef<IServiceUtilisateur> service = Copie()->GetServiceUtilisateur();
  // The whole sentence is compared, down to the full name and the login in brackets, so a refusal
  // that named the wrong account would fail the row.
  const String duSuper = u"Seul un super-administrateur peut modifier le compte du super-administrateur Premier Admin "
                         u"(admin).";
  const String duCollegue = u"Seul un super-administrateur peut modifier le compte de l'administrateur Collègue Essai "
                            u"(collegue).";
  // The settings' services answer with this general sentence, as no user's account is the target
  // there.
  const String insuffisants = u"Droits insuffisants";
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"Pris-Par-Adjoint-2024!");
  // The lambdas hold references to the locals above and run later, in the loop, in the order of
  // the rows. Those locals must therefore stay declared before the table and alive until the loop
  // ends.
  const struct {
    const char* Quoi;
    std::function<void()> Appel;
    String Refus;
  } cas[] = {
      {"the super-administrator's name", [&] { service->ModifierNom(Super, u"Pris"); }, duSuper},
      {"his e-mail", [&] { service->ModifierEmail(Super, Copie()->ChiffrerSensible(u"pris@exemple.org")); }, duSuper},
      {"his password", [&] { service->AffecterMotDePasseInitial(Super, motDePasse, 0); }, duSuper},
      {"his activation", [&] { service->GererDesactivation(Super, true); }, duSuper},
      {"his forced password", [&] { service->ForcerChangementMotPasse(Super, 0); }, duSuper},
      {"his deletion", [&] { service->Supprimer(Super); }, duSuper},
      // The identifiers of the delegations log in as him.
      {"his SAML identifier",
       [&] { Identifiants()->Modifier(Super, TypeSrcIdentifiant::SI_Saml, TypeLoginOffusque::Create(u"pris")); },
       duSuper},
      {"a colleague's WS-Federation identifier",
       [&] {
         // Creer needs a place to write the new number. The row looks at the refusal alone, and
         // the lookup after the loop shows whether an identifier was created.
         uint32_t cree = 0;
         Identifiants()->Creer(Collegue, TypeSrcIdentifiant::SI_WsFed, TypeLoginOffusque::Create(u"pris"), cree);
       },
       duCollegue},
      {"a colleague's login", [&] { service->ModifierLogin(Collegue, TypeLoginOffusque::Create(u"pris")); }, duCollegue},
      {"a colleague's status", [&] { service->ModifierFonctions(Collegue, {FU::FU_UtilisateurBase}); },
       u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Collègue Essai (collegue))."},
      {"a pupil made administrator", [&] { service->ModifierAdminPotentiel(Eleve, true); },
       u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Élève Essai (eleve))."},
      {"a colleague's console access",
       [&] { service->ModifierAutorisationAccesConsoleHebergement(Collegue, true); },
       u"Seul un super-administrateur peut donner ou retirer l'accès à la console d'hébergement (Collègue Essai "
       u"(collegue))."},
      {"the mail profiles",
       [&] { FEntite->GetService<IServiceProfilsMessagerie>()->AjouterProfil(TypeProfilMessagerie()); }, insuffisants},
      {"the outbox's archives",
       [&] { FEntite->GetService<IServiceASConfigBEERoduruzivaVN>()->SetEmplacementArchivesBEE(u"/tmp/pris"); },
       insuffisants},
      {"the security level", [&] { FEntite->GetService<IServiceSecuriteServeurTCP>()->SetNiveauSecurite(0); },
       insuffisants},
      {"the remote administration",
       [&] { FEntite->GetService<IServiceASAdministrationDistance>()->SetParametresAdministration(true, u"", 8295); },
       insuffisants},
      {"the publication", [&] { FEntite->GetService<IServiceASPublicationServeur>()->SetPortUDP(21201); },
       insuffisants},
      {"the debugging options",
       [&] { FEntite->GetService<IServiceASOptionsDynamiquesServeur>()->SetOptionsDynamiques(u"<OPTIONS/>", {}, {}); },
       insuffisants},
      {"the password rules",
       [&] {
         // The password rules are reached through the copy's service, unlike the other settings,
         // which are taken from the entity. The answer expected is the same for both routes.
         Copie()->GetServicePolitiqueSecurite()->ModifierTailleMinMotDePasse(
             TypeGenreIndividuAuthentifiable::GIAU_Administratif, 20);
       },
       insuffisants},
  };
  // EXPECT and not ASSERT: a row that fails is reported with its label and the remaining rows
  // still run.
  for (const auto& c : cas) EXPECT_EQ(Refus(c.Appel), c.Refus) << c.Quoi;
  // A refusal sentence alone would not prove that nothing was written, so the base is read back
  // too. Zero means that the user has no identifier for that source.
  EXPECT_EQ(Copie()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(Super, TypeSrcIdentifiant::SI_Saml), 0u);
  EXPECT_EQ(Copie()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(Collegue, TypeSrcIdentifiant::SI_WsFed), 0u);
  // The first row tried to rename him "Pris"; the name he started with must still be there.
  EXPECT_EQ(Copie()->Utilisateur()->Get(Super).Nom, u"Premier");

  // The day-to-day administration of the ordinary users stays his, their
  // identifiers of delegation too.
  EXPECT_EQ(Refus([&] { service->ModifierNom(Eleve, u"Élève renommé"); }), u"");
  // The same call as the one refused for the super administrator, with only the target changed:
  // the rank of the account aimed at decides, not the kind of change.
  EXPECT_EQ(Refus([&] { Identifiants()->Modifier(Eleve, TypeSrcIdentifiant::SI_Saml, TypeLoginOffusque::Create(u"e")); }),
            u"");
  // Deactivation comes last, so the two changes before it apply to an account that is still
  // active.
  EXPECT_EQ(Refus([&] { service->GererDesactivation(Eleve, true); }), u"");
}

// The users' list does not offer him what the controller refuses him: the
// cell is not editable and its hint, like the command's, is the
// controller's own sentence; what stays his stays offered.
TEST_F(AdministrateurDeBaseReel, LaListeGriseCeQueLeControleurLuiRefuseEtDitPourquoi) {
  ASSERT_TRUE(ConnecterAdjoint());
  using C = TypeColonneUtilisateur;
  // The list is built on the connected console's real copy. The wrappers from the test support
  // only supply what the display classes ask for around it.
  TRef<TableAffUtilisateursEssai::TGestionCopieEssai> gestion(Nouveau<TableAffUtilisateursEssai::TGestionCopieEssai>(Copie()));
  TRef<TableAffUtilisateursEssai::TParamsAffEssai> params(Nouveau<TableAffUtilisateursEssai::TParamsAffEssai>());
  TContenuAffUtilisateur contenu(new TTableAffUtilisateur(gestion.Get(), params.Get(), 1), gestion.Get(), nullptr, 0,
                                 nullptr, nullptr);
  // The rows have to be built before LignesUtilisateur can find any user in them.
  contenu.Table()->Reconstruire(false, 0, 0);
  const String duSuper = u"Seul un super-administrateur peut modifier le compte du super-administrateur Premier Admin "
                         u"(admin).";
  const String duCollegue = u"Seul un super-administrateur peut modifier le compte de l'administrateur Collègue Essai "
                            u"(collegue).";
  const String statutEleve =
      u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Élève Essai (eleve)).";
  // An empty Refus means that the cell must stay editable, so one table covers both the refused
  // and the offered cells. The pupil appears on both sides: his status is refused while his
  // activation and password are offered.
  const struct {
    const char* Quoi;
    uint32_t Utilisateur;
    C Colonne;
    String Refus;
  } cas[] = {
      {"the super-administrator's activation", Super, C::ColUtilisateurDesactive, duSuper},
      {"his password", Super, C::ColUtilisateurMotDePasse, duSuper},
      {"his name", Super, C::ColUtilisateurNom, duSuper},
      {"a colleague's activation", Collegue, C::ColUtilisateurDesactive, duCollegue},
      {"a colleague's e-mail", Collegue, C::ColUtilisateurEmail, duCollegue},
      {"a pupil's status", Eleve, C::ColUtilisateurStatut, statutEleve},
      {"a pupil's activation", Eleve, C::ColUtilisateurDesactive, u""},
      {"a pupil's password", Eleve, C::ColUtilisateurMotDePasse, u""},
  };
  for (const auto& c : cas) {
    const std::vector<uint32_t> lignes = contenu.Table()->LignesUtilisateur(c.Utilisateur);
    // Stops the test here, because the next line reads the first element. A user may have several
    // rows, and the first one stands for him.
    ASSERT_FALSE(lignes.empty()) << c.Quoi;
    const TypeAffUtilisateur ligne = contenu.Table()->Table().Lire(lignes[0]);
    TypeOptionsAffichageCellule options;
    // Starts as editable, so a false value afterwards can only have been set by
    // RemplirOptionsLigne.
    options.EstEditable = true;
    contenu.RemplirOptionsLigne(nullptr, lignes[0], ligne, int32_t(c.Colonne), 0, options);
    EXPECT_EQ(options.EstEditable, c.Refus.empty()) << c.Quoi;
    String bulle;
    bool forcer = false;
    contenu.GetHintLigne(bulle, nullptr, lignes[0], ligne, int32_t(c.Colonne), 0, forcer);
    // An offered cell may carry some other hint, so the check is only that it holds no refusal.
    // For a refused cell the start of the hint is compared, which leaves room for more text after
    // the controller's sentence.
    if (c.Refus.empty())
      EXPECT_EQ(bulle.find(u"Seul un super-administrateur"), String::npos) << c.Quoi;
    else
      EXPECT_EQ(bulle.substr(0, c.Refus.size()), c.Refus) << c.Quoi;
  }
  // The commands on a selection: greyed when nobody of it may be changed,
  // the first one's reason told.
  EXPECT_EQ(contenu.RefusActeSelection(TypeActe::ACT_SupprimerUtilisateur, {Super, Collegue}), duSuper);
  // The pupil may be deleted, so one permitted user is enough to keep the command offered for the
  // whole selection. With the super administrator and the colleague above, nobody qualifies and
  // the first one's sentence comes back.
  EXPECT_EQ(contenu.RefusActeSelection(TypeActe::ACT_SupprimerUtilisateur, {Super, Eleve}), u"");
  EXPECT_EQ(contenu.RefusActeSelection(TypeActe::ACT_ModifierStatut, {Eleve}), statutEleve);
}

// The settings' pages and commands that only a super-administrator may
// change: shown to a base administrator greyed, with one line saying why;
// offered to the super-administrator.
class PagesReserveesAuSuperAdministrateur : public AdministrateurDeBaseReel,
                                            public ::testing::WithParamInterface<bool> {
protected:
  // Builds the page that the console would show under this identifier and puts it on the form. The
  // answer is null when the identifier is not in the collection or when the page made is not a T,
  // so callers check it before use.
  template <class T> T* Page(const char16_t* AIdentifiant, TForm* AForme) {
    auto* onglet = static_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(AIdentifiant));
    if (!onglet) return nullptr;
    auto* page = dynamic_cast<T*>(onglet->Instanciateur->CreerFrame(AForme));
    if (page) page->SetParent(AForme);
    return page;
  }
};

TEST_P(PagesReserveesAuSuperAdministrateur, LesReglagesSontGrisesAvecLaRaisonPourLAdministrateurDeBase) {
  const bool deBase = GetParam();
  ASSERT_TRUE(deBase ? ConnecterAdjoint() : Connecter());
  // Empty for the super administrator, which turns each comparison of a reason below into a check
  // that no explanation is shown.
  const String raison = deBase ? u"Seul un super-administrateur peut modifier ces paramètres." : u"";
  std::unique_ptr<TForm> forme(Nouveau<TForm>(nullptr));
  forme->SetBounds(0, 0, 1000, 700);
  auto* publication = Page<TFrameParametresPublicationRoduruziva>(u"PARAMETRESCONNEXION", forme.get());
  auto* securite = Page<TFicheParametreSecuriteClientServeur>(u"PARAMETRESSECURITE", forme.get());
  auto* distance = Page<TFrameAdministrationADistance>(u"ADMINISTRATIONDISTANCE", forme.get());
  ASSERT_TRUE(publication && securite && distance);
  // Run once the three pages exist, so that the states read below are those found after a refresh
  // pass.
  FEntite->Actualisation()->Actualiser(false);
  std::unique_ptr<TFicheParametresSecuriteMotDePasse> regles(Nouveau<TFicheParametresSecuriteMotDePasse>(nullptr));
  regles->Initialiser(Base()->GestionBaseUtilisateurs(), InformationConsole().Get(),
                      TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  // Construire comes after Initialiser, which gives the form the base and the kind of person whose
  // rules it shows.
  regles->Construire();
  TAction_ConfigurationBEE archives(nullptr, FEntite.get());
  // No menu or button drives the action in this test, so its update is called by hand before
  // Enabled and Hint are read.
  archives.Update();
  // Every page stays open to him: he reads the settings.
  TypeChangementsUpdateCollectionAffichage changements;
  // The collection is updated first, so that Actif reflects the rights of the account now logged
  // in. Greyed settings must not make the page itself unreachable.
  FEntite->CollectionAffichage()->Update(nullptr, changements);
  for (const char16_t* page : {u"PARAMETRESCONNEXION", u"PARAMETRESSECURITE", u"ADMINISTRATIONDISTANCE"})
    EXPECT_TRUE(FEntite->CollectionAffichage()->GetItemFromID(page)->Actif) << U8(page);

  // The states are copied into the table as it is built, so everything that changes them has to
  // come before this point. Where a label's visibility is tested, a hidden label counts as an
  // empty reason, whatever caption it still holds.
  const struct {
    const char* Quoi;
    bool Offert;
    String Raison;
  } cas[] = {
      {"the publication's TCP port", publication->GBConfigurationTCP->Enabled(),
       publication->LabelMessage->Visible() ? publication->LabelMessage->Caption() : String()},
      {"the security level", securite->TrackBarNiveauSecurite()->Enabled(),
       securite->LabelRefusReglages()->Visible() ? securite->LabelRefusReglages()->Caption() : String()},
      {"the security's default mode", securite->RadioButtonInterdireParDefaut()->Enabled(),
       securite->LabelRefusReglages()->Caption()},
      {"the privileged addresses", securite->ListeAdressesPrivilegieesClient()->Liste()->Enabled(),
       securite->LabelRefusReglages()->Caption()},
      {"the remote administration's switch", distance->ChkAutoriser()->Enabled(),
       distance->LabelErreurActivation()->Visible() ? distance->LabelErreurActivation()->Caption() : String()},
      {"the password rules' criteria", regles->Frame()->CBOptionCaractereLettre()->Enabled(),
       regles->Frame()->LabelRefusReglages()->Visible() ? regles->Frame()->LabelRefusReglages()->Caption() : String()},
      {"the outbox's archives command", archives.Enabled(), archives.Hint()},
  };
  for (const auto& c : cas) {
    // For the base administrator deBase is true, so each control must be disabled and carry the
    // sentence; for the super administrator each must be enabled with an empty reason.
    EXPECT_EQ(c.Offert, !deBase) << c.Quoi;
    EXPECT_EQ(c.Raison, raison) << c.Quoi;
  }
  // What follows the remote administration's switch says why too.
  if (deBase) EXPECT_EQ(distance->ComboAdresseEcoute()->Hint(), raison);
  // Destroys the form now, before archives and regles. Left to the end of the scope it would go
  // after them, as locals are destroyed in reverse order. The page pointers must not be used past
  // this line.
  forme.reset();
}

// Both accounts go through the same body, so a control greyed for everybody fails the second run
// and one left open to everybody fails the first.
INSTANTIATE_TEST_SUITE_P(Comptes, PagesReserveesAuSuperAdministrateur, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return std::string(AInfo.param ? "AdministrateurDeBase" : "SuperAdministrateur");
                         });

// His account changed by the super administrator from another console
// while he is logged in: the next action of his console is told, once and
// in the controller's words, why his session ended (whatever the calls it
// made and the boxes their callers would show), the console locks and asks
// for a login, and the one who logs in then works as before.
struct TypeChangementCompte {
  // Also the suffix of the generated test's name, so it must be unique and keep to letters, digits
  // and underscores, as GoogleTest requires.
  const char* Quoi;
  // Called with the super administrator's users' service and the number of the account to change.
  std::function<void(IServiceUtilisateur*, uint32_t)> Changement;
  // The middle of the message only: the test puts the announcement of the ended session before it
  // and the invitation to log in again after it.
  const char16_t* Raison;
};
// GoogleTest finds this overload by the argument's type and prints the label when a case fails.
void PrintTo(const TypeChangementCompte& AChangement, std::ostream* AFlux) { *AFlux << AChangement.Quoi; }
class FinDeSessionDeLAdministrateurDeBase : public AdministrateurDeBaseReel,
                                            public ::testing::WithParamInterface<TypeChangementCompte> {};

TEST_P(FinDeSessionDeLAdministrateurDeBase, LaConsoleLeDitUneFoisEtRevientALaConnexion) {
  ASSERT_TRUE(ConnecterAdjoint());
  // Opened while the base administrator stays logged in, so the change reaches the controller from
  // a different session than the one it ends.
  TRef<IServiceUtilisateur> super = ServiceDuSuper();
  ASSERT_TRUE(super);
  // The change itself must go through; otherwise the refusals expected below could have another
  // cause.
  ASSERT_EQ(Refus([&] { GetParam().Changement(super.Get(), Adjoint); }), u"");
  std::vector<String> messages;
  TRepondeurBoites repondeur;
  // Four boxes can be answered although one is expected: a repeated message is then closed and
  // noted, and shows up in the comparison of messages.
  for (int i = 0; i < 4; ++i) repondeur.Ajouter(Noter(TRepondeurBoites::Fermeture(), messages));
  // Counted before the calls that end the session and after the super administrator's own
  // connection, so that a higher count later means a new login request.
  const size_t logins = FConsole->Dialogues->LoginsProposes.size();
  // Queued in advance because the console asks for the login by itself, while the test is waiting.
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  // His next action: a change in the users' list, then another read of the
  // page, each failure said by its caller as the pages say theirs.
  const std::function<void()> appels[] = {
      [&] { Copie()->GetServiceUtilisateur()->ModifierNom(Eleve, u"Élève renommé"); },
      [&] {
        int32_t taille = 0;
        TypeOptionsGenerationMotDePasse options;
        FEntite->GetService<IServiceASGestionUtilisateurs>()->RecupererOptionsGenerationMotDePasse(taille, options);
      }};
  // Both calls must fail, and each failure is passed to the error box as a page would do. The list
  // of messages must still hold one entry, so the boxes of these callers may not add to it.
  for (const std::function<void()>& appel : appels) {
    const String refus = Refus(appel);
    EXPECT_FALSE(refus.empty());
    if (!refus.empty()) AfficherMessageErreur(refus);
  }
  // Told, locked, asked for a login: the super administrator's.
  ASSERT_TRUE(FConsole->Attendre([&] { return FConsole->Dialogues->LoginsProposes.size() > logins; }, 15000));
  // Comparing the whole list checks the wording and the count together. For "desactive" the single
  // entry reads "Votre session a pris fin : votre compte a été désactivé. Connectez-vous de
  // nouveau."
  EXPECT_EQ(messages, std::vector<String>{u"Votre session a pris fin : " + String(GetParam().Raison) +
                                          u". Connectez-vous de nouveau."});
  // Looks for a record that the lock was applied to this very entity; records about other entities
  // or in another order do not matter.
  EXPECT_NE(std::find(FConsole->Verrou->Entites.begin(), FConsole->Verrou->Entites.end(),
                      std::pair<TEntiteAdministrable*, bool>(FEntite.get(), true)),
            FConsole->Verrou->Entites.end());
  // All three conditions are needed: an open base alone could still be the ended session's, while
  // the super administrator's rights show that the new login has taken over.
  ASSERT_TRUE(FConsole->Attendre(
      [&] { return !FEntite->Verrouille() && Base()->EstOuverte() && Base()->EstSuperAdministrateur(); }, 15000))
      << U8(FEntite->DerniereErreur());
  // Once the console settled, the one logged in works as before.
  FConsole->Attendre([] { return false; }, 500);
  ASSERT_TRUE(Base()->EstOuverte());
  // The very change that failed when the session ended. The copy and its service are asked for
  // again, not kept from before the new login.
  EXPECT_EQ(Refus([&] { Copie()->GetServiceUtilisateur()->ModifierNom(Eleve, u"Élève renommé"); }), u"");
  // Still one message after the delay and the successful call, so nothing was announced a second
  // time.
  EXPECT_EQ(messages.size(), 1u);
}

// Two ways to lose the rights: the account is switched off, or it stays active with the ordinary
// user's function alone. Each has its own reason text, so a fixed sentence could not satisfy both
// cases.
INSTANTIATE_TEST_SUITE_P(
    Changements, FinDeSessionDeLAdministrateurDeBase,
    ::testing::Values(
        TypeChangementCompte{"desactive", [](IServiceUtilisateur* S, uint32_t A) { S->GererDesactivation(A, true); },
                             u"votre compte a été désactivé"},
        TypeChangementCompte{
            "retrograde", [](IServiceUtilisateur* S, uint32_t A) { S->ModifierFonctions(A, {FU::FU_UtilisateurBase}); },
            u"le statut de votre compte est passé de « Administrateur de base » à « Utilisateur »"}),
    [](const ::testing::TestParamInfo<TypeChangementCompte>& AInfo) { return std::string(AInfo.param.Quoi); });

} // namespace QuorlinTest::AdministrateurDeBaseReelTest
