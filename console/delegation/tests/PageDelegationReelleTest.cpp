// The controller's delegation page, made by the entity's page table, on a
// running controller whose delegation service is journalled: its one
// assignment row and its protocols' columns, each command one call then
// one re-read, the assignments' four protocols, a protocol that takes one
// set losing its plus button, the deletion of the sets' rows only, the
// refusals while the controller is published (the configure button then
// opens its window read-only), the certificate choice, and its approved
// picture.  Beside it the import into the machine's store: the files the
// wizard wrote restricted and checked.
#include "console/core/MoteurAffichageAS.h"
#include "console/core/ModesCourtsConsole.h"
#include "foundation/UtilitairesSysteme.h"
#include "console/delegation/FrameParametresClientCas.h"
#include "console/delegation/tests/DelegationsJournaliseesEssai.h"
#include "console/settings/FrameDelegationAuthentificationRoduruziva.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/QLSkinListeAscenseurs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Quorlin;
using namespace QuorlinTest::DelegationsJournaliseesEssai;
using QuorlinTest::ConformeAReference;
using QuorlinTest::DossierReferences;
using QuorlinTest::RepondreFicheEnChaine;
using QuorlinTest::TRepondeurBoites;
namespace fs = std::filesystem;
using DA = TypeDelegationAuthentification;

const String KEntete = u"Les paramètres de délégations sont partagés entre le contrôleur Varnelle et tous les Varnelle.net.";
const String KRefus = u"Cette commande n'est pas disponible tant que le contrôleur est en service : désactivez-le "
                      u"d'abord (bouton «\u00A0Désactiver le contrôleur\u00A0»).";

const String KSelectionAbsente = u"Sélectionnez d'abord dans la liste la délégation à supprimer.";

// The mirror's published state set as a refresh would set it.
struct TAccesPublication : TGestionASPublicationServeur {
  static void Publier(TGestionASPublicationServeur* APublication, bool AActif) {
    (APublication->*(&TAccesPublication::Retenir))(AActif, APublication->Parametres());
  }
};

// The CAS description read as one that takes one settings set only.
class TDelegationUnique : public TImplemente<TObjetInterfacable, IDelegationCASAS> {
  QL_CLASSE(TDelegationUnique, TObjetInterfacable)
public:
  explicit TDelegationUnique(IDelegationCASAS* AReelle) : FReelle(AReelle) {}
  String GetUrlPubliqueModele() override { return FReelle->GetUrlPubliqueModele(); }
  TypeDelegationAuthentification GetProtocole() override { return FReelle->GetProtocole(); }
  TypeModesDeLogin GetModesDeLoginSupportes() override { return FReelle->GetModesDeLoginSupportes(); }
  TypeOrdinauxEspaces GetEspacesSupportes() override { return FReelle->GetEspacesSupportes(); }
  bool GetAvecUrlPubliqueModele() override { return false; }
  TTableauParametresASDelegation GetParametres() override { return FReelle->GetParametres(); }
  bool GetOptionProtocole() override { return FReelle->GetOptionProtocole(); }

private:
  TRef<IDelegationCASAS> FReelle;
};

// Answers the next box with ABouton, its message noted in ATextes.
TRepondeurBoites::TReponse Noter(TQLBDBouton ABouton, std::vector<String>& ATextes) {
  return TRepondeurBoites::Avec(TRepondeurBoites::Clic(ABouton), [&ATextes](TQLCustomBoiteDeDialogue* B) {
    TRef<INCheckBoxable> n = Supports<INCheckBoxable>(static_cast<TComponent*>(B));
    ATextes.push_back(n ? n->GetTexteMessage() : TRepondeurBoites::TexteDe(B->Controle()));
  });
}

class PageDelegationReelle : public TEssaiDelegationsJournalisees {
protected:
  void TearDown() override {
    TServiceJournalise::ApresGetInfos = nullptr;
    if (FForme) FForme->Free();
    FForme = nullptr;
    TEssaiDelegationsJournalisees::TearDown();
  }
  // The page as the page table makes it, on a shown form.
  TFrameDelegationAuthentificationRoduruziva* Page() {
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(0, 0, 660, 600);
    auto* page = dynamic_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(u"DELEGUERAUTHENTIFICATION"));
    if (!page || !page->Instanciateur) return nullptr;
    auto* cadre = dynamic_cast<TFrameDelegationAuthentificationRoduruziva*>(page->Instanciateur->CreerFrame(FForme));
    if (!cadre) return nullptr;
    cadre->SetParent(FForme);
    FForme->Show();
    Application->ProcessMessages();
    return cadre;
  }
  // The record of a protocol's row, or of the set named so.
  uint32_t Ligne(TFrameASDelegationAuthentification* APage, DA AProtocole, const String& ANom = String()) {
    for (uint32_t n : APage->Table()->Numeros()) {
      const TypeAffParametreDelegation l = APage->Table()->Lire(n);
      if (l.FProtocole == AProtocole && l.FEstUnProtocole == ANom.empty() && (ANom.empty() || l.FNom == ANom))
        return n;
    }
    return 0;
  }
  // The data row (from 1) of a record.
  int32_t Rang(TFrameASDelegationAuthentification* APage, uint32_t ANumero) {
    return APage->Table()->LigneDeNumero(ANumero);
  }
  // The row's total-row description as the "Nom délégation" column gives it.
  TypeInfoCumul Cumul(TFrameASDelegationAuthentification* APage, uint32_t ANumero) {
    TypeInfoCumul cumul;
    TypeInfosCell cellule;
    TQuorlinListe* grille = APage->ListeParametresDelegations->Liste();
    grille->Colonnes[1]->CompleterInfosCumul(ANumero, cumul, cellule);
    return cumul;
  }
  // One active CAS set "ENT" made on the controller, read by the
  // management; its identifier.
  TGUID CasActif() {
    TRef<IServiceASGestionDelegationsAuthentifications> service = FJournalisee->ServiceReel();
    const TGUID id = service->CreerParametresCas(u"ENT", u"https://varnelle.exemple.fr/vn", TypeParamAuthCas{});
    service->AffecterActif(DA::daCAS, id, true);
    FGestion->Actualiser();
    return id;
  }
  // The protocols the last assignments gave the administrative mode.
  std::vector<DA> ProtocolesDuModeAdministratif() {
    std::vector<DA> r;
    for (const TypeAffectationsProtocole& a : FJournalisee->Affectations)
      if (a.ModesDeLogin.Contient(TypeModeDeLogin::ML_ModeAdministratif)) r.push_back(a.Protocole);
    return r;
  }
  TQLSkinForm* FForme = nullptr;
};

TEST_F(PageDelegationReelle, CommandesAffectationsEtSuppression) {
  // CAS read as a protocol of one set.
  TServiceJournalise::ApresGetInfos = [](TArrayDelegationAuthentification& ADelegations) {
    for (TRef<IDelegationAuthentificationAS>& d : ADelegations)
      if (TRef<IDelegationCASAS> cas = Supports<IDelegationCASAS>(d.Get()))
        d = TRef<IDelegationAuthentificationAS>(static_cast<IDelegationCASAS*>(Nouveau<TDelegationUnique>(cas.Get())));
  };
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();
  TFrameDelegationAuthentificationRoduruziva* page = Page();
  ASSERT_TRUE(page);
  // One row, one column per protocol the controller describes, "Aucune".
  ASSERT_EQ(page->Affectations().size(), 1u);
  EXPECT_EQ(page->Affectations()[0].NomEspace, u"Mode administratif");
  // The protocols in one order on the page: the list's rows and the
  // table's columns alike.
  EXPECT_EQ(page->ColonnesProtocoles(), (std::vector<DA>{DA::daCAS, DA::daSAML, DA::daWsFed, DA::daAucune}));
  EXPECT_LT(Rang(page, Ligne(page, DA::daCAS)), Rang(page, Ligne(page, DA::daSAML)));
  EXPECT_LT(Rang(page, Ligne(page, DA::daSAML)), Rang(page, Ligne(page, DA::daWsFed)));
  EXPECT_EQ(page->ListeAffectations->Liste()->Colonnes.Count(), 5u);
  EXPECT_EQ(page->LabelExplication->Caption(),
            KEntete + u"\r\nCochez celle(s) à activer sur le contrôleur afin de définir la délégation de chaque mode "
                      u"de connexion.");
  EXPECT_EQ(page->Table()->NbLignes(), 3);
  // The three protocols' rows are no delegation: the counter says none.
  EXPECT_EQ(page->ListeParametresDelegations->LibelleExtraction().Caption(), u"0");
  // No delegation yet: neither certificate button, each telling to create
  // one first, nor a protocol's cell.
  const String sansDelegation = u"Le certificat sert aux délégations actives et il n'y en a aucune : créez-en "
                                u"d'abord une (bouton «\u00A0+\u00A0» de la ligne de son protocole, dans la liste "
                                u"ci-dessus), puis activez-la.";
  const String sansActive = u"Le certificat sert aux délégations actives et aucune ne l'est : activez-en d'abord "
                            u"une (un clic dans la colonne «\u00A0Actif\u00A0» de sa ligne, dans la liste ci-dessus).";
  const auto grises = [&](const String& AHint) {
    for (TQLButton* b : {page->btnGestionCertificat, page->btnImporterCertificat}) {
      EXPECT_FALSE(b->Enabled()) << U8(b->Name());
      EXPECT_EQ(b->Hint(), AHint) << U8(b->Name());
      EXPECT_TRUE(b->ShowHint()) << U8(b->Name());
    }
  };
  grises(sansDelegation);
  EXPECT_TRUE(page->ListeAffectations->GetEnabled());
  EXPECT_FALSE(page->EstCelluleEditable(0, DA::daCAS));
  EXPECT_TRUE(page->EstCelluleEditable(0, DA::daAucune));
  EXPECT_EQ(Appels([&] { page->Affecter(0, DA::daCAS); }), VA{});

  // The plus button of CAS: its window, titled, then one creation.
  const uint32_t cas = Ligne(page, DA::daCAS);
  ASSERT_TRUE(cas);
  EXPECT_EQ(Cumul(page, cas).BoutonsCumul, std::vector<TypeBoutonCumul>{TypeBoutonCumul::bcPlus});
  String titre;
  {
    std::vector<String> textes;
    TRepondeurBoites repondeur({Noter(QLBOK, textes)});
    RepondreFicheEnChaine<TFrameParametresClientCasVN>(
        [&](TFrameParametresClientCasVN* F) {
          titre = F->Caption();
          F->EditNomDelegation()->SetText(u"ENT");
          F->EditUrlServeurCas()->SetText(u"https://cas.exemple.fr/cas");
          F->EditUrlService()->SetText(u"https://varnelle.exemple.fr/vn");
        },
        mrOk);
    EXPECT_EQ(Appels([&] { page->ListeParametresDelegationsBoutonCumulClick(cas); }),
              (VA{"CreerParametresCas", "GetInfos"}));
    EXPECT_EQ(textes, std::vector<String>{});
  }
  EXPECT_EQ(titre, u"Définir une délégation CAS");
  const uint32_t ent = Ligne(page, DA::daCAS, u"ENT");
  ASSERT_TRUE(ent);
  EXPECT_EQ(page->Table()->NbLignes(), 4);
  EXPECT_EQ(page->ListeParametresDelegations->LibelleExtraction().Caption(), u"1");
  EXPECT_EQ(page->Table()->Lire(ent).FNumeroPere, Ligne(page, DA::daCAS));
  ASSERT_TRUE(page->BoutonParametres(ent));
  EXPECT_EQ(page->BoutonParametres(ent)->Hint, u"Configurer le protocole");
  // CAS takes one set: listed, its plus button goes; SAML keeps its own.
  ASSERT_FALSE(FGestion->EstMultiInstanceAutorise(DA::daCAS));
  ASSERT_TRUE(FGestion->EstMultiInstanceAutorise(DA::daSAML));
  EXPECT_TRUE(Cumul(page, Ligne(page, DA::daCAS)).BoutonsCumul.empty());
  EXPECT_EQ(Cumul(page, Ligne(page, DA::daSAML)).BoutonsCumul, std::vector<TypeBoutonCumul>{TypeBoutonCumul::bcPlus});
  EXPECT_EQ(Cumul(page, Ligne(page, DA::daSAML)).Texte, u"Protocole SAML2");
  // One delegation, none active: the hint says to activate it.
  grises(sansActive);

  // "Actif", then the assignment of the administrative mode.
  EXPECT_EQ(Appels([&] { page->BasculerActif(Rang(page, ent)); }), (VA{"AffecterActif", "GetInfos"}));
  ASSERT_TRUE(page->EntreeDe(Ligne(page, DA::daCAS, u"ENT")));
  EXPECT_TRUE(page->EntreeDe(Ligne(page, DA::daCAS, u"ENT"))->Actif);
  EXPECT_TRUE(page->btnGestionCertificat->Enabled());
  EXPECT_FALSE(page->btnGestionCertificat->ShowHint());
  EXPECT_TRUE(page->EstCelluleEditable(0, DA::daCAS));
  EXPECT_FALSE(page->EstCelluleEditable(0, DA::daSAML));
  EXPECT_EQ(Appels([&] { page->Affecter(0, DA::daCAS); }), (VA{"AffecterModesDeLoginOuEspaces", "GetInfos"}));
  ASSERT_EQ(FJournalisee->Affectations.size(), 4u);
  const DA ordre[] = {DA::daCAS, DA::daWsFed, DA::daEduConnect, DA::daSAML};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(FJournalisee->Affectations[i].Protocole, ordre[i]);
  EXPECT_EQ(ProtocolesDuModeAdministratif(), std::vector<DA>{DA::daCAS});
  page->Actualiser();
  EXPECT_EQ(page->Affectations()[0].TypeDelegation, DA::daCAS);
  Application->ProcessMessages();
  EXPECT_TRUE(ConformeAReference(*QuorlinTest::Capturer(FForme), DossierReferences() / "PageDelegation.png"));

  // "Aucune": sent nowhere, kept after the re-read.
  EXPECT_EQ(Appels([&] { page->Affecter(0, DA::daAucune); }), (VA{"AffecterModesDeLoginOuEspaces", "GetInfos"}));
    for (const TypeAffectationsProtocole& a : FJournalisee->Affectations) EXPECT_TRUE(a.ModesDeLogin.EstVide());
  page->Actualiser();
  EXPECT_EQ(page->Affectations()[0].TypeDelegation, DA::daAucune);

  // The configure button: the set's window, then one modification.
  RepondreFicheEnChaine<TFrameParametresClientCasVN>(
      [&](TFrameParametresClientCasVN* F) { F->EditNomDelegation()->SetText(u"ENT académique"); }, mrOk);
  ASSERT_TRUE(page->BoutonParametres(Ligne(page, DA::daCAS, u"ENT")));
  EXPECT_EQ(Appels([&] { page->BoutonParametres(Ligne(page, DA::daCAS, u"ENT"))->OnClick(nullptr); }),
            (VA{"ModifierParametresCas", "GetInfos"}));
  const uint32_t renomme = Ligne(page, DA::daCAS, u"ENT académique");
  ASSERT_TRUE(renomme);

  // The deletion: a protocol's row alone deletes nothing, the bin stays
  // greyed and says what to select; beside a set's row it is passed over,
  // the bin offered, and the question names the set.
  TQuorlinListe* grille = page->ListeParametresDelegations->Liste();
  TQLSkinListeBoutonImage* poubelle = page->ListeParametresDelegations->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
  ASSERT_TRUE(poubelle);
  const auto poubelleGrisee = [&](const char* AQuand) {
    EXPECT_FALSE(poubelle->Enabled()) << AQuand;
    EXPECT_EQ(poubelle->Hint(), KSelectionAbsente) << AQuand;
  };
  poubelleGrisee("nothing selected");
  // Selected as a click selects, the list told.
  const uint32_t rangCas = uint32_t(Rang(page, Ligne(page, DA::daCAS)));
  grille->SetSelectionLignes({rangCas});
  poubelleGrisee("a protocol's row selected");
  EXPECT_EQ(Appels([&] { page->ListeParametresDelegationsSurSuppression(); }), VA{});
  grille->SetSelectionLignes({rangCas, uint32_t(Rang(page, renomme))});
  EXPECT_TRUE(poubelle->Enabled());
  EXPECT_TRUE(poubelle->Hint().empty());
  {
    std::vector<String> textes;
    TRepondeurBoites repondeur({Noter(QLBYes, textes)});
    EXPECT_EQ(Appels([&] { page->ListeParametresDelegationsSurSuppression(); }),
              (VA{"SupprimerConfiguration", "GetInfos"}));
    EXPECT_EQ(textes, std::vector<String>{KEntete + u"\r\n\r\nConfirmez-vous la suppression des paramètres de "
                                                    u"délégation «\u00A0ENT académique\u00A0» ?"});
  }
  EXPECT_TRUE(FGestion->Parametres().empty());
  EXPECT_EQ(page->Table()->NbLignes(), 3);
  EXPECT_EQ(Cumul(page, Ligne(page, DA::daCAS)).BoutonsCumul, std::vector<TypeBoutonCumul>{TypeBoutonCumul::bcPlus});
  poubelleGrisee("the set deleted");
}

// Published: the certificate buttons and the assignments locked, the
// commands refused with the message and nothing sent, the configure
// button's window read-only.
TEST_F(PageDelegationReelle, PublieLectureSeule) {
  ASSERT_TRUE(Connecter());
  CasActif();
  TFrameDelegationAuthentificationRoduruziva* page = Page();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->btnGestionCertificat->Enabled());
  TAccesPublication::Publier(FEntite->GestionASPublication(), true);
  page->Actualiser();
  for (TQLButton* b : {page->btnGestionCertificat, page->btnImporterCertificat}) {
    EXPECT_FALSE(b->Enabled()) << U8(b->Name());
    EXPECT_EQ(b->Hint(), KRefus) << U8(b->Name());
  }
  EXPECT_FALSE(page->ListeAffectations->GetEnabled());

  const uint32_t ent = Ligne(page, DA::daCAS, u"ENT");
  ASSERT_TRUE(ent);
  page->ListeParametresDelegations->Liste()->AjouterLigneSelection(uint32_t(Rang(page, ent)));
  // The plus and the bin greyed alike, their hints saying why, a set's
  // row selected or not.
  TQLSkinListeBoutonImage* poubelle = page->ListeParametresDelegations->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
  ASSERT_TRUE(poubelle);
  EXPECT_FALSE(poubelle->Enabled());
  EXPECT_EQ(poubelle->Hint(), KRefus);
  EXPECT_TRUE(Cumul(page, Ligne(page, DA::daSAML)).BoutonsCumulInactifs);
  const std::function<void()> refusees[] = {
      [&] { page->ListeParametresDelegationsBoutonCumulClick(Ligne(page, DA::daSAML)); },
      [&] { page->BasculerActif(Rang(page, ent)); },
      [&] { page->ListeParametresDelegationsSurSuppression(); },
  };
  for (const std::function<void()>& commande : refusees) {
    std::vector<String> textes;
    TRepondeurBoites repondeur({Noter(QLBOK, textes)});
    EXPECT_EQ(Appels(commande), VA{});
    EXPECT_EQ(textes, std::vector<String>{KRefus});
  }
  bool lectureSeule = false;
  RepondreFicheEnChaine<TFrameParametresClientCasVN>(
      [&](TFrameParametresClientCasVN* F) { lectureSeule = !F->BtnOK()->Enabled() && !F->EditNomDelegation()->Enabled(); },
      mrCancel);
  EXPECT_EQ(Appels([&] { page->ConfigurerParametres(ent); }), VA{});
  EXPECT_TRUE(lectureSeule);
}

// The certificate choice: one that does not serve the active set's service
// URL is refused with that URL and nothing is sent; one that does is sent
// and its subject shown.
TEST_F(PageDelegationReelle, ChoixDuCertificat) {
  TMagasinMachineEssai magasin(FControleur.Banc.Certificats(), "delegation-page-certificat");
  struct TSansChoix {
    ~TSansChoix() { TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin = nullptr; }
  } sansChoix;
  TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin = [](const String& AMagasin) {
    std::vector<TRef<ICertificat>> certificats = OuvrirMagasinCertificatsSysteme(AMagasin, true)->Certificats();
    return certificats.empty() ? TRef<ICertificat>() : certificats.front();
  };
  ASSERT_TRUE(Connecter());
  const TGUID id = CasActif();
  TFrameDelegationAuthentificationRoduruziva* page = Page();
  ASSERT_TRUE(page);
  {
    std::vector<String> textes;
    TRepondeurBoites repondeur({Noter(QLBOK, textes)});
    EXPECT_EQ(Appels([&] { page->btnGestionCertificatClick(); }), VA{});
    EXPECT_EQ(textes, std::vector<String>{u"Le certificat ne convient pas car il ne correspond pas à l'url de "
                                          u"service : https://varnelle.exemple.fr/vn"});
  }
  EXPECT_TRUE(page->EditObjetCertificat->Text().empty());

  FJournalisee->ServiceReel()->ModifierParametresCas(id, u"ENT", u"https://localhost/vn", TypeParamAuthCas{});
  FGestion->Actualiser();
  EXPECT_EQ(Appels([&] { page->btnGestionCertificatClick(); }), (VA{"AffecterEmpreinteCertificat", "GetInfos"}));
  ASSERT_TRUE(FGestion->Certificat());
  EXPECT_EQ(page->EditObjetCertificat->Text(), FGestion->Certificat()->NomSujet(CERT_SIMPLE_NAME_STR));
  EXPECT_FALSE(page->EditObjetCertificat->Text().empty());

  // The import: into the machine's store for an administrator, else
  // through the elevated console, waited for with the page's waiting
  // service; nothing sent to the controller either way.
  std::vector<String> imports;
  DefinirAssistantImportCertificat([&](const String& ATitre, const String& AMagasin, bool AMachine) {
    imports.push_back(ATitre + u" " + AMagasin + (AMachine ? u" machine" : u""));
    return true;
  });
  TFrameASDelegationAuthentification::ImporterCertificatsEleve = [&](IAttente* AAttente) {
    imports.push_back(AAttente ? u"élevé avec attente" : u"élevé");
  };
  struct TSansImport {
    ~TSansImport() {
      DefinirAssistantImportCertificat(nullptr);
      TFrameASDelegationAuthentification::ImporterCertificatsEleve = nullptr;
    }
  } sansImport;
  EXPECT_EQ(page->ImportEleve(), !EstMembreAdministrateurs());
  EXPECT_EQ(Appels([&] { page->btnImporterCertificatClick(); }), VA{});
  EXPECT_EQ(imports, std::vector<String>{page->ImportEleve() ? String(u"élevé avec attente")
                                                             : String(u"Import de certificats MY machine")});
}

mode_t Droits(const fs::path& AChemin) {
  struct stat etat {};
  return ::lstat(AChemin.c_str(), &etat) == 0 ? etat.st_mode & 07777 : 0;
}

// The machine's store through the wizard: what it wrote is restricted
// (keys 0600, certificates 0640) and read back, what was there before is
// left; a link it left is refused, with its name.
TEST(ImportCertificatsMachine, FichiersEcritsRestreints) {
  QuorlinTest::Pairs::TDossier racine("delegation-import");
  const fs::path my = racine.Chemin() / "MY";
  fs::create_directories(my);
  const auto ecrire = [](const fs::path& AChemin, mode_t AMode) {
    QuorlinTest::Pairs::Ecrire(AChemin, "-----");
    ::chmod(AChemin.c_str(), AMode);
  };
  ecrire(my / "ancien.pem", 0644);
  DefinirRacineMagasinsCertificats(true, U(racine.Chemin().string()));
  struct TFin {
    ~TFin() {
      DefinirRacineMagasinsCertificats(true, u"");
      DefinirAssistantImportCertificat(nullptr);
    }
  } fin;
  std::vector<String> appels;
  bool lien = false;
  DefinirAssistantImportCertificat([&](const String& ATitre, const String& AMagasin, bool AMachine) {
    appels.push_back(ATitre + u" " + AMagasin + (AMachine ? u" machine" : u""));
    ecrire(my / "nouveau.pem", 0644);
    ecrire(my / "nouveau.key", 0644);
    if (lien) fs::create_symlink(racine.Chemin() / "ailleurs.pem", my / "lien.pem");
    return true;
  });
  EXPECT_TRUE(ImporterCertificatsMachine(u"Import de certificats"));
  EXPECT_EQ(appels, std::vector<String>{u"Import de certificats MY machine"});
  EXPECT_EQ(Droits(my / "nouveau.key"), 0600u);
  EXPECT_EQ(Droits(my / "nouveau.pem"), 0640u);
  EXPECT_EQ(Droits(my / "ancien.pem"), 0644u);

  lien = true;
  ecrire(racine.Chemin() / "ailleurs.pem", 0644);
  try {
    ImporterCertificatsMachine(u"Import de certificats");
    ADD_FAILURE() << "a link was taken";
  } catch (const Exception& E) {
    EXPECT_NE(E.Message().find(u"lien.pem"), String::npos) << U8(E.Message());
  }
  EXPECT_EQ(Droits(racine.Chemin() / "ailleurs.pem"), 0644u);
  DefinirAssistantImportCertificat(nullptr);
  EXPECT_THROW(ImporterCertificatsMachine(u"Import de certificats"), Exception);
}

} // namespace
