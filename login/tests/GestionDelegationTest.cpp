#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/EntitesSgml.h"
#include "login/tests/DelegationEssai.h"
#include "platform/systeme/VerrouFichier.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/Support.h"

#include <fstream>
#include <future>

namespace GestionDelegationTest {

using namespace EssaiDelegation;
using QuorlinTest::MessageDe;

// The data-exchange processes and a local subscriber, as one line a call.
class TNotificationsEssai
    : public TImplemente<TObjetInterfacable, INotifCSParametrageDelegation, IDestinatairesParametrageDelegation,
                         INotifDelegationDAuthentification> {
  QL_CLASSE(TNotificationsEssai, TObjetInterfacable)
public:
  bool Connecte = true;
  std::vector<String> Appels;
  TRef<INotifCSParametrageDelegation> Destinataires() override {
    return Connecte ? TRef<INotifCSParametrageDelegation>(this) : nullptr;
  }
  void SurModification(IParametresDelegationAuthentification* AParametres) override {
    Appels.push_back(u"SurModification " + AParametres->GetNom());
  }
  void SurSuppression(TypeDelegationAuthentification AProtocole, const TGUID& AId) override {
    Appels.push_back(u"SurSuppression " + NomValeur(AProtocole) + u" " + AId.EnChaine());
  }
  void SurModificationCertificat(const TBytes& AEmpreinte) override {
    Appels.push_back(u"SurModificationCertificat " + OctetsVersHexa(AEmpreinte, true));
  }
  void SurModificationCertificat() override { Appels.push_back(u"local certificat"); }
  void SurModificationParametres(IParametresDelegationAuthentification* AParametres) override {
    Appels.push_back(u"local " + AParametres->GetNom());
  }
};

class GestionDelegation : public TEssaiFabrique {
protected:
  TRef<TGestionDelegationDAuthentificationMaitre> Gestion(IPersistanceParametresApplicatif* APersistance) {
    return TRef<TGestionDelegationDAuthentificationMaitre>(Nouveau<TGestionDelegationDAuthentificationMaitre>(
        APersistance, Journal.Get(), nullptr, nullptr, Notifications.Get()));
  }
  static String Section(const String& AContenu) {
    return u"<ROOT><DelegationDAuthentification VERSION=\"3\">" + AContenu + u"</DelegationDAuthentification></ROOT>";
  }
  bool Journalise(const String& ALigne) const {
    for (const String& l : Journal->Lignes)
      if (Trim(l) == ALigne) return true;
    return false;
  }

  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TRef<TNotificationsEssai> Notifications{Nouveau<TNotificationsEssai>()};
};

TEST_F(GestionDelegation, LePremierDemarrageEcritUneSectionAvecSeulementLEntityId) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  const String entityId = g->GetEntityId();
  ASSERT_EQ(entityId.size(), 9u + 36u);
  EXPECT_EQ(entityId.substr(0, 9), u"urn:uuid:");
  EXPECT_TRUE(TGUID::Lire(u"{" + entityId.substr(9) + u"}", *std::make_unique<TGUID>()));
  EXPECT_EQ(p->Texte(), Section(u"<EntityId>" + entityId + u"</EntityId>"));
  EXPECT_EQ(p->FSauvegardes, 1);
  EXPECT_EQ(Journal->Lignes.front(), u"Lecture de la persistance");
  // Read back, nothing needs writing.
  TRef<TPersistanceMemoire> relu(Nouveau<TPersistanceMemoire>(p->Texte()));
  EXPECT_EQ(Gestion(relu.Get())->GetEntityId(), entityId);
  EXPECT_EQ(relu->FSauvegardes, 0);
}

TEST_F(GestionDelegation, UneSectionVersion2EstRecriteEnVersion3SansLesElementsInutilisables) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT><DelegationDAuthentification VERSION=\"2\"><EntityId>urn:ancien</EntityId>"
      u"<Parametres Protocole=\"daCAS\" Id=\"{0B0B0B0B-0000-4000-8000-00000000000B}\" Nom=\"ENT\" "
      u"Modes=\"ML_ModeAdministratif\"><ActiverAuth>true</ActiverAuth><UrlServeurCas>https://cas.example/cas"
      u"</UrlServeurCas><ErreursAEnvoyer><TypeErreurCAS>eCAS_Conf_RNE</TypeErreurCAS></ErreursAEnvoyer></Parametres>"
      u"<Parametres Protocole=\"daEduConnect\" Id=\"{0C0C0C0C-0000-4000-8000-00000000000C}\" Nom=\"Edu\"/>"
      u"<Parametres Protocole=\"daCAS\" Id=\"pas un guid\" Nom=\"Abime\"/>"
      u"</DelegationDAuthentification></ROOT>"));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  EXPECT_EQ(p->FSauvegardes, 1);
  EXPECT_EQ(p->Texte(),
            Section(u"<EntityId>urn:ancien</EntityId>"
                    u"<Parametres Protocole=\"daCAS\" Id=\"{654AC38E-8CCD-AAA2-82E9-DF913DF5AC6E}\" Nom=\"ENT\" "
                    u"Actif=\"true\" Modes=\"ML_ModeAdministratif\"><IdSourceIdentifiant>"
                    u"{0B0B0B0B-0000-4000-8000-00000000000B}</IdSourceIdentifiant><Version>1</Version>"
                    u"<IDModeleConfig>0</IDModeleConfig><ModelePersonnalisee>false</ModelePersonnalisee>"
                    u"<LoginDirect>false</LoginDirect><AccesInviteSansCAS>false</AccesInviteSansCAS>"
                    u"<LoginDirectToutLeTemps>false</LoginDirectToutLeTemps>"
                    u"<LoginDirectPasDeReponse>false</LoginDirectPasDeReponse><ConfigStandard>true</ConfigStandard>"
                    u"<UrlServeurCas>https://cas.example/cas</UrlServeurCas><UrlLoginCas/>"
                    u"<UrlValidationCas/><ModePremiereConnexion>ChercherParIdentite"
                    u"</ModePremiereConnexion><UtiliserAttributLogin>false</UtiliserAttributLogin>"
                    u"<NomAttributLogin>login</NomAttributLogin><NomAttributCategories>categories"
                    u"</NomAttributCategories><NomAttributNom>nom</NomAttributNom><NomAttributPrenom>prenom"
                    u"</NomAttributPrenom><NomAttributDateNaissance>dateNaissance</NomAttributDateNaissance>"
                    u"<NomAttributCodePostal>codePostal</NomAttributCodePostal><NomAttributIdProduit>idBelvane"
                    u"</NomAttributIdProduit><IdentifiantIntegrateur>Aucun</IdentifiantIntegrateur>"
                    u"<FiltresInconnu/><FiltresProfesseurs/>"
                    u"<FiltresEleves/><FiltresParents/>"
                    u"<FiltresMaitresDeStage/><FiltresInspecteurs/>"
                    u"<FiltresPersonnelsAdministratifs/>"
                    u"<FiltresPersonnelsTechinques/><ActiverEMail>false</ActiverEMail>"
                    u"<AdresseEMail/><ErreursAEnvoyer><TypeErreurCAS>eCAS_Conf_RNE</TypeErreurCAS>"
                    u"</ErreursAEnvoyer></Parametres>"));
  EXPECT_TRUE(Journalise(u"Lecture du paramétrage ENT ({654AC38E-8CCD-AAA2-82E9-DF913DF5AC6E}) de type daCAS"));
  EXPECT_TRUE(Journalise(u"Paramétrage ignoré, il sera retiré à la prochaine écriture : "
                         u"'pas un guid' is not a valid GUID value"));
  ASSERT_EQ(g->GetParametres().size(), 1u);
  // Written again as it was read, it needs no more writing.
  TRef<TPersistanceMemoire> relu(Nouveau<TPersistanceMemoire>(p->Texte()));
  Gestion(relu.Get());
  EXPECT_EQ(relu->FSauvegardes, 0);
  EXPECT_EQ(relu->Texte(), p->Texte());
}

TEST_F(GestionDelegation, UneSectionDesSeulsParametresPartagesEstCopieeChezLeControleur) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(u"<ROOT/>", Section(u"<EntityId>urn:machine</EntityId>")));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  EXPECT_EQ(g->GetEntityId(), u"urn:machine");
  EXPECT_EQ(p->Texte(), Section(u"<EntityId>urn:machine</EntityId>"));
  EXPECT_EQ(p->FSauvegardes, 1);
  // Another version is not read and is replaced.
  TRef<TPersistanceMemoire> v4(Nouveau<TPersistanceMemoire>(
      u"<ROOT><DelegationDAuthentification VERSION=\"4\"><EntityId>urn:futur</EntityId>"
      u"</DelegationDAuthentification></ROOT>"));
  EXPECT_NE(Gestion(v4.Get())->GetEntityId(), u"urn:futur");
  EXPECT_EQ(v4->FSauvegardes, 1);
}

TEST_F(GestionDelegation, AjouterNommeUniquementEtNotifie) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(Section(u"<EntityId>e</EntityId>")));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  g->Abonner(Notifications.Get(), false);
  EXPECT_FALSE(g->Abonner(Notifications.Get(), true));
  for (int i = 0; i < 3; ++i) g->AjouterParametres(Cas(TGUID::Nouveau(), u"N").Get(), false);
  std::vector<String> noms;
  for (const auto& parametres : g->GetParametresParProtocole(DA::daCAS)) noms.push_back(parametres->GetNom());
  EXPECT_EQ(noms, (std::vector<String>{u"N", u"N 1", u"N 2"}));
  EXPECT_EQ(g->NomUnique(DA::daSAML, u"N"), u"N");
  EXPECT_EQ(p->FSauvegardes, 3);
  EXPECT_EQ(Notifications->Appels, (std::vector<String>{u"local N", u"SurModification N", u"local N 1",
                                                        u"SurModification N 1", u"local N 2", u"SurModification N 2"}));
  // Removing what is not there writes nothing but the processes are told.
  Notifications->Appels.clear();
  g->SupprimerParametres(DA::daCAS, KIdA);
  EXPECT_EQ(p->FSauvegardes, 3);
  EXPECT_EQ(Notifications->Appels,
            (std::vector<String>{u"SurSuppression daCAS {0A0A0A0A-0000-4000-8000-00000000000A}"}));
  // Nobody connected: nobody told.
  Notifications->Connecte = false;
  Notifications->Appels.clear();
  g->SupprimerParametres(DA::daCAS, g->GetParametres().front()->GetId());
  EXPECT_EQ(p->FSauvegardes, 4);
  EXPECT_TRUE(Notifications->Appels.empty());
  EXPECT_TRUE(g->Desabonner(Notifications.Get()));
  EXPECT_FALSE(g->Desabonner(Notifications.Get()));
}

TEST_F(GestionDelegation, CopierPourUnProtocoleSansInstanciateurNeStockeNiNEcritRien) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(Section(u"<EntityId>e</EntityId>")));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  TRef<IParametresDelegationAuthentificationEduConnect> edu(
      Nouveau<TParametresDelegationEduConnect>(KIdA, u"E", KSource, nullptr));
  EXPECT_EQ(MessageDe([&] { g->AjouterParametres(edu.Get(), true); }),
            u"Aucun paramétrage de type daEduConnect ne peut être créé sur ce serveur");
  EXPECT_TRUE(g->GetParametres().empty());
  EXPECT_EQ(p->FSauvegardes, 0);

  // A copy for CAS takes the template as its service URL.
  g->SetUrlPubliqueModele(DA::daCAS, u"HTTPS://VN.Example/Cas");
  TRef<IParametresDelegationAuthentificationCAS> source = Cas(KIdA, u"ENT");
  source->ForcerEntityId(u"urn:force");
  const TGUID id = g->AjouterParametres(source.Get(), true);
  TRef<IParametresDelegationAuthentification> copie = g->GetParametresParId(DA::daCAS, id);
  ASSERT_TRUE(copie);
  EXPECT_NE(copie.Get(), static_cast<IParametresDelegationAuthentification*>(source.Get()));
  EXPECT_EQ(copie->GetEntityIdForce(), u"urn:force");
  EXPECT_EQ(Supports<IDecorationParametresAvecUrlDeService>(copie)->GetUrlDeService(), u"https://vn.example/Cas");
}

TEST_F(GestionDelegation, UnModeleEnMajusculesNeRecritPasLaSectionAChaqueDemarrage) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(Section(u"<EntityId>e</EntityId>")));
  {
    TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
    g->AjouterParametres(Cas(KIdA, u"ENT").Get(), false);
    g->SetUrlPubliqueModele(DA::daCAS, u"HTTPS://Cas.Example/Vn/Sso");
  }
  EXPECT_NE(p->Texte().find(u"<UrlPubliqueModele Protocole=\"daCAS\">HTTPS://Cas.Example/Vn/Sso</UrlPubliqueModele>"),
            String::npos);
  EXPECT_NE(p->Texte().find(u"<UrlDeService>https://cas.example/Vn/Sso</UrlDeService>"), String::npos);
  TRef<TPersistanceMemoire> relu(Nouveau<TPersistanceMemoire>(p->Texte()));
  Gestion(relu.Get());
  EXPECT_EQ(relu->FSauvegardes, 0);
  // A template that really changed the path is applied at start.
  String texte = p->Texte();
  texte.replace(texte.find(u"/Vn/Sso</UrlPubliqueModele>"), 7, u"/Vn/Neuf");
  TRef<TPersistanceMemoire> change(Nouveau<TPersistanceMemoire>(texte));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(change.Get());
  EXPECT_EQ(change->FSauvegardes, 1);
  EXPECT_EQ(Supports<IDecorationParametresAvecUrlDeService>(g->GetParametres().front())->GetUrlDeService(),
            u"https://cas.example/Vn/Neuf");
  EXPECT_TRUE(Journalise(u"Mise à jour url de service HTTPS://Cas.Example/Vn/Neuf de ENT "
                         u"({0A0A0A0A-0000-4000-8000-00000000000A}) type daCAS"));
}

TEST_F(GestionDelegation, UneSauvegardeRefuseeEstJournaliseeEtLeveeLeFichierGardantSaSection) {
  QuorlinTest::TDossierTemporaire dossier;
  const String chemin = U((dossier.Chemin() / "controleur.xcfg").string());
  auto ouvrir = [&] {
    TRef<TPersistanceParametresApplicatif> p(Nouveau<TPersistanceParametresApplicatif>(chemin, nullptr, u"1.0.0.0"));
    p->SetDelaiVerrou(50);
    return p;
  };
  TRef<TPersistanceParametresApplicatif> p = ouvrir();
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  auto fichier = [&] {
    std::ifstream f(dossier.Chemin() / "controleur.xcfg");
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string avant = fichier();
  ASSERT_NE(avant.find("<EntityId>urn:uuid:"), std::string::npos);

  // Another holder of the file's lock makes the save give up.
  std::promise<void> tenu, fini;
  std::thread autre([&] {
    TVerrouFichier verrou(chemin);
    verrou.Acquerir();
    tenu.set_value();
    fini.get_future().wait();
    verrou.Liberer();
  });
  tenu.get_future().wait();
  const String message = MessageDe([&] { g->SetGereEntityIdForce(true); });
  fini.set_value();
  autre.join();
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(Journalise(message));
  EXPECT_TRUE(g->GetGereEntityIdForce());
  EXPECT_EQ(fichier(), avant);
  // The next change saves it all.
  g->SetUrlPubliqueModele(DA::daSAML, u"https://vn/saml");
  EXPECT_NE(fichier().find("<GereEntityIdForce>true</GereEntityIdForce>"), std::string::npos);
}

TEST_F(GestionDelegation, InstancierConstruitCeQuiPeutLEtreEtNeGardeQueLesActifsAvecModes) {
  TRef<TInstanciateurDelegationEssai> instanciateur = EnregistrerInstanciateurDelegation();
  instanciateur->Refuses = {u"Sans certificat"};
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(Section(u"<EntityId>e</EntityId>")));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  struct {
    const char16_t* Nom;
    bool Actif;
    bool Modes;
  } parametres[] = {{u"Actif", true, true}, {u"Inactif", false, true}, {u"Sans mode", true, false},
                    {u"Sans certificat", true, true}, {u"Autre actif", true, true}};
  for (const auto& e : parametres) {
    TRef<IParametresDelegationAuthentificationCAS> c = Cas(TGUID::Nouveau(), e.Nom);
    c->SetActif(e.Actif);
    if (e.Modes) c->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
    g->SetParametresDelegation(c.Get());
    // The first of a protocol gives its modes to those appended after it.
    c->SetModes(e.Modes ? TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif} : TypeModesDeLogin{});
  }
  const std::vector<String> echecs = g->InstancierDelegations();
  ASSERT_EQ(echecs.size(), 1u);
  EXPECT_NE(echecs.front().find(u"Certificat non défini pour Sans certificat"), String::npos);
  EXPECT_TRUE(Journalise(echecs.front()));
  std::vector<String> construites;
  for (const auto& d : g->GetDelegations(DC::dcLourd, {DA::daCAS})) construites.push_back(d->GetNom());
  EXPECT_EQ(construites, (std::vector<String>{u"Actif", u"Autre actif"}));
  EXPECT_TRUE(g->GetDelegations(DC::dcLeger, {DA::daCAS, DA::daSAML}).empty());
  EXPECT_TRUE(g->GetDelegations(DC::dcLourd, {DA::daSAML}).empty());
  EXPECT_EQ(g->GetDelegation(DC::dcLourd, DA::daCAS)->GetNom(), u"Actif");
  EXPECT_FALSE(g->GetDelegationPourEspace(0));
  // Built twice (a trial, then for good), each once.
  EXPECT_EQ(instanciateur->Creations, 4);
  // Again: the same entries, replaced.
  g->InstancierDelegations();
  EXPECT_EQ(g->Delegations().size(), 2u);
}

TEST_F(GestionDelegation, ActivationAffectationsEtMetadonnees) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(Section(u"<EntityId>urn:commun</EntityId>")));
  TRef<TGestionDelegationDAuthentificationMaitre> g = Gestion(p.Get());
  for (const TGUID& id : {KIdA, KIdB}) g->AjouterParametres(Cas(id, u"C").Get(), false);
  g->ActiverParametres(DA::daCAS, KIdB, true);
  EXPECT_FALSE(g->GetParametresParId(DA::daCAS, KIdA)->GetActif());
  EXPECT_EQ(g->GetParametresActifs(DA::daCAS)->GetId(), KIdB);
  g->ActiverParametres(DA::daCAS, KIdB, false);
  EXPECT_FALSE(g->GetParametresActifs(DA::daCAS));
  const int sauvegardes = p->FSauvegardes;
  g->AffecterEspacesModes({{DA::daCAS, {TypeModeDeLogin::ML_ModeEnseignant}, {}}, {DA::daSAML, {}, {}}});
  EXPECT_EQ(p->FSauvegardes, sauvegardes + 1);
  for (const auto& parametres : g->GetParametres())
    EXPECT_EQ(parametres->GetModes(), TypeModesDeLogin{TypeModeDeLogin::ML_ModeEnseignant});

  // The forced entity id names the document only for its own settings.
  g->GetParametresParId(DA::daCAS, KIdA)->ForcerEntityId(u"urn:force");
  const TDocumentXml commun = TDocumentXml::DepuisTexte(g->GenererMetadata(TGUID()));
  EXPECT_EQ(commun.Racine().Nom(), u"EntityDescriptor");
  EXPECT_EQ(commun.Racine().Attribut(u"entityID"), u"urn:commun");
  EXPECT_EQ(commun.Racine().Attribut(u"xmlns"), u"urn:oasis:names:tc:SAML:2.0:metadata");
  EXPECT_EQ(commun.Racine().Attribut(u"ID").substr(0, 1), u"_");
  EXPECT_EQ(TDocumentXml::DepuisTexte(g->GenererMetadata(KIdA)).Racine().Attribut(u"entityID"), u"urn:force");
  EXPECT_EQ(TDocumentXml::DepuisTexte(g->GenererMetadata(KIdB)).Racine().Attribut(u"entityID"), u"urn:commun");
}

class GestionDelegationCertificat : public QuorlinTest::TEssaiCertificatsChiffrement {
protected:
  ~GestionDelegationCertificat() override { TFabriqueDelegationAuthentification::Nettoyer(); }
};

TEST_F(GestionDelegationCertificat, LeCertificatVaAuxDecorationsAuxDelegationsEtAuxProcessus) {
  ASSERT_TRUE(CreerCertificats({"controleur"})) << "openssl is needed";
  TRef<ICertificat> certificat = Installer("controleur", true);
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daCAS, TRef<IInstanciateurParametresDelegationAuthentification>(
                     Nouveau<TInstanciateurParametresDelegationCas>(nullptr)).Get());
  TRef<TInstanciateurDelegationEssai> instanciateur(Nouveau<TInstanciateurDelegationEssai>());
  TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(DA::daCAS, instanciateur.Get());
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  TRef<TNotificationsEssai> notifications(Nouveau<TNotificationsEssai>());
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TRef<TGestionDelegationDAuthentificationMaitre> g(Nouveau<TGestionDelegationDAuthentificationMaitre>(
      p.Get(), journal.Get(), nullptr, nullptr, notifications.Get()));
  g->Abonner(notifications.Get(), true);

  // Without a certificate the delegation has no encryption decoration.
  TRef<IParametresDelegationAuthentification> sans = g->CreerParametres(DA::daCAS, KIdA, u"ENT", KSource, u"");
  sans->SetActif(true);
  sans->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
  g->SetParametresDelegation(sans.Get());
  g->InstancierDelegations();
  EXPECT_FALSE(Supports<IDelegationAuthentificationAvecChiffrement>(g->GetDelegation(DC::dcLourd, DA::daCAS)));

  // Settings built while there is none get the decoration now.
  TRef<IParametresDelegationAuthentification> avec = g->CreerParametres(DA::daCAS, KIdB, u"Deux", KSource, u"");
  avec->SetActif(true);
  g->SetParametresDelegation(avec.Get());
  g->InstancierDelegations();
  notifications->Appels.clear();
  g->SetCertificatTLS(certificat.Get());
  const TBytes empreinte = certificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  EXPECT_EQ(g->GetEmpreinteCertificatTLS(), empreinte);
  for (const auto& parametres : g->GetParametres()) {
    TRef<IDecorationParametresAvecCertificat> d = Supports<IDecorationParametresAvecCertificat>(parametres);
    ASSERT_TRUE(d) << U8(parametres->GetNom());
    EXPECT_EQ(d->GetEmpreinteCertificat(), empreinte);
  }
  EXPECT_EQ(notifications->Appels, (std::vector<String>{u"local certificat",
                                                        u"SurModificationCertificat " + OctetsVersHexa(empreinte, true)}));
  EXPECT_NE(p->Texte().find(u"<EmpreinteSHA1CertificatTLS>" + OctetsVersHexa(empreinte, true)), String::npos);
  // Rebuilt, the delegations carry the certificate.
  g->InstancierDelegations();
  for (const auto& d : g->GetDelegations(DC::dcLourd, {DA::daCAS})) {
    TRef<IDelegationAuthentificationAvecChiffrement> c = Supports<IDelegationAuthentificationAvecChiffrement>(d);
    ASSERT_TRUE(c);
    EXPECT_EQ(EmpreinteSHA1Certificat(c->GetCertificat().Get()), empreinte);
  }
  // Built ones are told directly.
  g->SetCertificatTLS(nullptr);
  for (const auto& d : g->GetDelegations(DC::dcLourd, {DA::daCAS}))
    EXPECT_FALSE(Supports<IDelegationAuthentificationAvecChiffrement>(d)->GetCertificat());
  // At the next start the certificate comes back from the machine's store.
  g->SetCertificatTLS(certificat.Get());
  TRef<TPersistanceMemoire> relu(Nouveau<TPersistanceMemoire>(p->Texte()));
  TRef<TGestionDelegationDAuthentificationMaitre> g2(Nouveau<TGestionDelegationDAuthentificationMaitre>(
      relu.Get(), journal.Get(), nullptr, nullptr, nullptr));
  EXPECT_EQ(g2->GetEmpreinteCertificatTLS(), empreinte);
  EXPECT_EQ(Supports<IDecorationParametresAvecCertificat>(g2->GetParametres().front())->GetEmpreinteCertificat(),
            empreinte);
}

// ---------------------------------------------------------------------------

class TDossierSpecialEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
  QL_CLASSE(TDossierSpecialEssai, TObjetInterfacable)
public:
  explicit TDossierSpecialEssai(String ADossier) : FDossier(std::move(ADossier)) {}
  String CheminDossier(uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier, const String&) override {
    return FDossier;
  }
  String CheminDossierApplication(const String&, uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier,
                                  const String&) override {
    return FDossier;
  }
  String CheminDossierContexte(IContexteExecution*) override { return FDossier; }
  String GetDossierTravail() override { return FDossier; }
  bool SetDossierTravail(const String& ADossier) override {
    FDossier = ADossier;
    return true;
  }

private:
  String FDossier;
};

// Gives each delegation its journal, as the protocols' instantiators do.
class TInstanciateurAvecJournal : public TInstanciateurDelegation {
  QL_CLASSE(TInstanciateurAvecJournal, TInstanciateurDelegation)
public:
  using TInstanciateurDelegation::TInstanciateurDelegation;

protected:
  class TDelegationJournal : public TDelegationEssai {
  public:
    TDelegationJournal(IParametresDelegationAuthentification* AParametres, TRef<ICustomJournal> AJournal)
        : TDelegationEssai(AParametres), FJournal(std::move(AJournal)) {}
    TRef<ICustomJournal> GetJournal() override { return FJournal; }
    TRef<ICustomJournal> FJournal;
  };
  TDelegationAuthentification* CreerDelegation(TypeDelegationClient, IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification*) override {
    return Nouveau<TDelegationJournal>(AParametres, CreerJournal(AParametres));
  }
};

TEST_F(GestionDelegation, ChaqueDelegationAUnDossierDeJournalASonIdentifiant) {
  QuorlinTest::TDossierTemporaire dossier;
  TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecialEssai>(U(dossier.Chemin().string())));
  TRef<TInstanciateurAvecJournal> instanciateur(Nouveau<TInstanciateurAvecJournal>(dossiers.Get()));
  for (const TGUID& id : {KIdA, KIdB}) {
    TRef<IParametresDelegationAuthentificationCAS> c = Cas(id, u"ENT");
    TRef<IDelegationAuthentification> d = instanciateur->Instancier(DC::dcLourd, c.Get(), nullptr);
    d->GetJournal()->Tracer(u"ligne");
    EXPECT_EQ(instanciateur->DossierJournal(c.Get()),
              U(dossier.Chemin().string()) + u"/Journaux/SSO/" + id.EnChaine() + u"/");
    EXPECT_TRUE(std::filesystem::is_directory(dossier.Chemin() / "Journaux" / "SSO" / U8(id.EnChaine())));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.Chemin() / "Journaux" / "SSO" / U8(id.EnChaine())),
                            std::filesystem::directory_iterator()),
              1);
    // No certificate decoration on the settings: none on the delegation.
    EXPECT_FALSE(Supports<IDelegationAuthentificationAvecChiffrement>(d));
    // The first decoration attached under a GUID stays.
    TDelegationAuthentification* objet = dynamic_cast<TDelegationAuthentification*>(
        static_cast<IDelegationAuthentification*>(d.Get()));
    ASSERT_NE(objet, nullptr);
    auto* premiere = Nouveau<TDecorateurAvecChiffrement>(objet, nullptr);
    auto* seconde = Nouveau<TDecorateurAvecChiffrement>(objet, nullptr);
    TRef<IInterface> garde1(static_cast<IDelegationAuthentificationAvecChiffrement*>(premiere));
    TRef<IInterface> garde2(static_cast<IDelegationAuthentificationAvecChiffrement*>(seconde));
    d->AjouterDecoration(IDelegationAuthentificationAvecChiffrement::IID, garde1.Get());
    d->AjouterDecoration(IDelegationAuthentificationAvecChiffrement::IID, garde2.Get());
    EXPECT_EQ(Supports<IDelegationAuthentificationAvecChiffrement>(d).Get(),
              static_cast<IDelegationAuthentificationAvecChiffrement*>(premiere));
    // Without certificate, no keeper of TLS contexts.
    TRef<IDelegationAuthentificationAvecContexteSecurite> tls(
        Nouveau<TDecorateurAvecContexteSecurite>(objet, nullptr));
    EXPECT_EQ(tls->GetGestionnaireContextes(), nullptr);
  }
}

} // namespace GestionDelegationTest
