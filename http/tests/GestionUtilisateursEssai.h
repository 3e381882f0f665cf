// The users' administration service on a loopback site, over the
// controller's own user base in the test's folder: about twenty users made
// through the user-base services, sessions whose rights are those the
// controller gives its administrators, the test's mail sending, and calls
// made with the session header of the test's administrator.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "application/tests/DossierFixeEssai.h"
#include "database/tests/BaseComptesEssai.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/RoutesSoap.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/soap/SWGestionUtilisateurs.h"
#include "http/tests/ServeurHttpEssai.h"
#include "login/sessions/RemplisseursSessionsControleur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "sessions/tests/EnvoiMailEssai.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/journals/JournalChangementsMdP.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/rights/RemplisseursAdministratifs.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/tests/NetBaseUTIEssai.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace QuorlinTest {

using namespace Quorlin;

class TAccesBaseGestionUtilisateursEssai : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesBaseGestionUtilisateursEssai, TObjetInterfacable)
public:
  TBaseXiUTI* GetBaseUTI() override { return Base; }
  TBaseXiUTI* Base = nullptr;
};

// The users every test starts with: login, name, first name, functions.
struct TypeUtilisateurEssai {
  const char16_t* Login;
  const char16_t* Nom;
  const char16_t* Prenom;
  TypeFonctionsUtilisateur Fonctions;
};

inline std::vector<TypeUtilisateurEssai> UtilisateursEssai() {
  using F = TypeFonctionUtilisateur;
  const TypeFonctionsUtilisateur base{F::FU_UtilisateurBase};
  const TypeFonctionsUtilisateur potentiel{F::FU_UtilisateurBase, F::FU_AdminBasePotentiel};
  const TypeFonctionsUtilisateur super{F::FU_UtilisateurBase, F::FU_AdminBasePotentiel, F::FU_SuperAdministrateur};
  const TypeFonctionsUtilisateur enseignant{F::FU_UtilisateurBase, F::FU_Enseignant};
  return {
      {u"admin.chef", u"Arnaud", u"Claire", super},
      {u"admin.second", u"Bertin", u"Hugo", super},
      {u"r.dupont", u"Dupont", u"Rémi", potentiel},
      {u"s.martin", u"Martin", u"Sophie", potentiel},
      {u"l.petit", u"Petit", u"Léa", potentiel},
      {u"j.bernard", u"Bernard", u"Jules", enseignant},
      {u"m.thomas", u"Thomas", u"Manon", enseignant},
      {u"n.robert", u"Robert", u"Nathan", enseignant},
      {u"c.richard", u"Richard", u"Chloé", enseignant},
      {u"t.durand", u"Durand", u"Théo", enseignant},
      {u"e.moreau", u"Moreau", u"Emma", base},
      {u"l.simon", u"Simon", u"Louis", base},
      {u"a.laurent", u"Laurent", u"Alice", base},
      {u"g.lefebvre", u"Lefebvre", u"Gabriel", base},
      {u"i.michel", u"Michel", u"Inès", base},
      {u"r.garcia", u"Garcia", u"Raphaël", base},
      {u"j.david", u"David", u"Jade", base},
      {u"a.bertrand", u"Bertrand", u"Adam", base},
      {u"l.roux", u"Roux", u"Lina", base},
      {u"p.vincent", u"Vincent", u"Paul", {F::FU_UtilisateurBase, F::FU_Directeur}},
  };
}

inline const TGUID IdSessionGestionUtilisateurs = TGUID::De("{8C3F1A52-6E0D-4B79-A2C4-5D9E7B1F0A63}");

class TEssaiGestionUtilisateurs : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    Dossiers = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(Dossier.CheminChaine()));
    PreparerSessionApplicativeBaseUTI(Sessions.Get(), Information.Get());
    Sessions->AjouterInstanciateurQui(
        TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdministratif>(Acces.Get())).Get());
    Sessions->AjouterRemplisseurSession(
        TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdministratifBaseUTIVN>(Acces.Get())).Get());
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym(Nouveau<EssaiComptes::TGestionAsymReproductible>());
    Instanciateur = TRef<TInstanciateurBaseUTIVNRoduruziva>(Nouveau<TInstanciateurBaseUTIVNRoduruziva>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), Dossiers.Get(), nullptr, Sessions.Get(), nullptr,
                                              asym.Get()),
        TRef<IJournalChangementsMdP>(Nouveau<TJournalChangementsMdP>(Dossiers.Get())).Get(),
        static_cast<IGestionEnvoiMail*>(Mail.Get()), nullptr, nullptr, nullptr, nullptr));
    Instanciateur->DefinirInterlocuteurBase(static_cast<IInterlocuteur*>(Interlocuteur.Get()));
    Instanciateur->DefinirDroitsFonctionnels(
        TRef<IGestionDroitsFonctionnelsAdmin>(Nouveau<TGestionDroitsFonctionnelsAdmin>(Acces.Get())).Get());
    Gestion = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
        Information.Get(), Instanciateur.Get(), nullptr, nullptr, Dossiers.Get(), NomFichierBaseUtilisateursControleur,
        false));
    Gestion->CreerBase();
    Sessions->CreerSessionApplicative();
    ASSERT_EQ(Gestion->OuvrirBase(true, false, false), robuCreee) << U8(Gestion->DernierMessage());
    Acces->Base = Gestion->BaseXiUTI();

    // The users, made by the controller's own session.
    for (const TypeUtilisateurEssai& u : UtilisateursEssai()) {
      uint32_t numero = 0;
      Base()->GetServiceUtilisateur()->Creer(u"", u.Nom, u.Prenom, TypeLoginOffusque::Create(u.Login), u.Fonctions,
                                            numero);
      Idents[U8(u.Login)] = Base()->Utilisateur()->IdentParNumero(numero);
    }
    Sessions->ChangerSessionCourante(nullptr, 0);

    TDictionnaireExtensions dependances;
    dependances.AjouterExtension(IGestionBaseUtilisateurs::IID, static_cast<IGestionBaseUtilisateurs*>(Gestion.Get()));
    dependances.AjouterExtension(IGestionNetBaseUtilisateurs::IID,
                                 static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()));
    dependances.AjouterExtension(IAdminJournalEvenement::IID, static_cast<IAdminJournalEvenement*>(Journal.Get()));
    dependances.AjouterExtension(IGestionEnvoiMail::IID, static_cast<IGestionEnvoiMail*>(Mail.Get()));
    dependances.AjouterExtension(IGestionSessionsUtilisateurs::IID, Sessions.Get());
    dependances.AjouterExtension(IListePersistanceParametresApplicatif::IID,
                                 static_cast<IListePersistanceParametresApplicatif*>(Parametres.Get()));
    dependances.AjouterExtension(IInformationApplication::IID, Information.Get());
    AjouterDependances(dependances);
    TSWGestionUtilisateurs::AffecterClassVar(&dependances);
    InvocateurServicesAdministration().Vider();
    InvocateurServicesAdministration().Enregistrer(&TSWGestionUtilisateurs::Description());
    DeclarerRoutesSoap(FAiguilleur.Get(), NamespaceServicesAdministration,
                       Sessions->GetAccesseurSessionCourante().Get());
    OuvrirSession(u"admin.chef");
    Demarrer();
  }
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    InvocateurServicesAdministration().Vider();
    TSWGestionUtilisateurs::LibererClassVar();
    Sessions->ChangerSessionCourante(nullptr, 0);
    Sessions->Finaliser();
    // The user base asked for the process's extensions from this thread.
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }

  // The service's optional dependencies a test gives it.
  virtual void AjouterDependances(TDictionnaireExtensions&) {}

  TBaseXiUTI* Base() const { return Gestion->BaseXiUTI(); }
  uint32_t Ident(const std::string& ALogin) const { return Idents.at(ALogin); }
  uint32_t Numero(const std::string& ALogin) const { return Base()->Utilisateur()->NumeroParIdent(Ident(ALogin)); }

  // The test's administrator: a web session of that user, current, under
  // the identifier the calls send.
  void OuvrirSession(const String& ALogin) {
    Sessions->ChangerSessionCourante(nullptr, 0);
    if (Session) Sessions->FermerSessionClient(IdSessionGestionUtilisateurs, nullptr);
    Session = Sessions->CreerSessionClientHttp(IdSessionGestionUtilisateurs, TGUID(), nullptr, 0, 0, 0,
                                               Ident(U8(ALogin)), 0, true, u"");
  }

  // The answer of a SOAP 1.2 call: the text of its "return" element (its
  // items joined by spaces for a list), or "faute " and the fault's reason.
  std::string Appeler(const std::string& AOperation, const std::string& AParametres = "") {
    DerniereReponse = Poster(AOperation, AParametres);
    const std::string& c = DerniereReponse.Corps;
    if (c.find(":Fault>") != std::string::npos) {
      const size_t texte = c.find('>', c.find("<env:Text")) + 1;
      return "faute " + c.substr(texte, c.find("</env:Text>", texte) - texte);
    }
    if (DerniereReponse.Statut != 200) return "HTTP " + std::to_string(DerniereReponse.Statut);
    const size_t retour = c.find(":return");
    if (retour == std::string::npos) return c.find("Response") != std::string::npos ? "" : "?" + c;
    if (c[c.find('>', retour) - 1] == '/') return "";
    const size_t debut = c.find('>', retour) + 1;
    const size_t fin = c.find(":return>", debut);
    std::string contenu = c.substr(debut, c.rfind("</", fin) - debut);
    // A list: the items' texts, separated by one space.
    if (contenu.find(":item>") == std::string::npos) return contenu;
    std::string items;
    for (size_t p = contenu.find(":item>"); p != std::string::npos; p = contenu.find(":item>", p + 1)) {
      if (contenu[contenu.rfind('<', p) + 1] == '/') continue;
      const size_t d = p + 6;
      items += (items.empty() ? "" : " ") + contenu.substr(d, contenu.find("</", d) - d);
    }
    return items;
  }
  TReponseEssai Poster(const std::string& AOperation, const std::string& AParametres) {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    const std::string action = U8(PrefixeActionSoapAdministration) + "-PortGestionUtilisateurs#" + AOperation;
    return Requete("POST /GestionUtilisateurs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; "
                   "action=\"" +
                   action + "\"\r\nX-IdSessionAdministrateur: " + U8(IdSessionGestionUtilisateurs.EnChaine()) +
                   "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
  }
  // One parameter element; lists as "item" elements.
  static std::string P(const std::string& ANom, const std::string& AValeur) {
    return "<t:" + ANom + ">" + AValeur + "</t:" + ANom + ">";
  }
  static std::string Items(const std::vector<std::string>& AValeurs) {
    std::string s;
    for (const std::string& v : AValeurs) s += "<t:item>" + v + "</t:item>";
    return s;
  }
  std::string IdentTexte(const std::string& ALogin) const { return std::to_string(Ident(ALogin)); }
  // A member of the last answer's object, by its name; "?" when absent.
  std::string Champ(const std::string& ANom) const {
    const std::string& c = DerniereReponse.Corps;
    const size_t p = c.find(":" + ANom + ">");
    if (p == std::string::npos) return "?";
    const size_t d = p + ANom.size() + 2;
    return c.substr(d, c.find("</", d) - d);
  }
  // Changes made by the controller's own session, outside any call.
  template <class F> void EnTantQueControleur(F AChangement) {
    Sessions->CreerSessionApplicative();
    AChangement();
    Sessions->ChangerSessionCourante(Session.Get(), 0);
  }
  // The test's users among idents, in the order given.
  std::string Logins(const std::string& AIdents) const {
    std::string logins;
    size_t p = 0;
    while (p < AIdents.size()) {
      const size_t fin = std::min(AIdents.find(' ', p), AIdents.size());
      const uint32_t ident = static_cast<uint32_t>(std::stoul(AIdents.substr(p, fin - p)));
      for (const auto& [login, i] : Idents)
        if (i == ident) logins += (logins.empty() ? "" : " ") + login;
      p = fin + 1;
    }
    return logins;
  }

  TDossierTemporaire Dossier;
  TRef<IInformationApplication> Information{Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2)};
  TRef<IDossierSpecial> Dossiers;
  EssaiBaseXiUTI::TPairUTIEssai Interlocuteur;
  TRef<IGestionSessionsUtilisateurs> Sessions{
      Nouveau<TGestionSessionsUtilisateurs>(Information.Get(), nullptr, nullptr, 0, nullptr)};
  TRef<TAccesBaseGestionUtilisateursEssai> Acces{Nouveau<TAccesBaseGestionUtilisateursEssai>()};
  TRef<TEnvoiMailEssai> Mail{Nouveau<TEnvoiMailEssai>()};
  TRef<BlacklistageEssai::TJournalEvenementsEssai> Journal{Nouveau<BlacklistageEssai::TJournalEvenementsEssai>()};
  TRef<TListePersistanceParametresApplicatif> Parametres{Nouveau<TListePersistanceParametresApplicatif>()};
  TRef<TInstanciateurBaseUTIVNRoduruziva> Instanciateur;
  TRef<TGestionBaseUtilisateurs> Gestion;
  TRef<ISessionUtilisateur> Session;
  std::map<std::string, uint32_t> Idents;
  TReponseEssai DerniereReponse;
};

} // namespace QuorlinTest
