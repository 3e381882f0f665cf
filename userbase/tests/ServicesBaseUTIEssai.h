// The user base with its group, family, assignment and model-assignment
// services, called in a session of the test that holds the rights those
// services ask for (each can be taken away).
#pragma once

#include "sessions/SessionUtilisateur.h"
#include "userbase/services/ServiceAffectations.h"
#include "userbase/services/ServiceFamilles.h"
#include "userbase/services/ServiceGroupesUtilisateurs.h"
#include "userbase/services/ServiceModelesAffectation.h"
#include "userbase/tests/NetBaseUTIEssai.h"

namespace EssaiServicesBaseUTI {

using namespace EssaiBaseXiUTI;

// The session of every call, whatever the thread.
class TAccesSessionServicesEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionServicesEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  TRef<ISessionUtilisateur> Session;
};

class TDroitAdminUtilisateursMarqueur
    : public TImplemente<TObjetInterfacable, IDroitAdministrationUtilisateurs> {
  QL_CLASSE(TDroitAdminUtilisateursMarqueur, TObjetInterfacable)
};

// Each answer set by the test; every call noted.
class TDroitGestionServeurReglable : public TImplemente<TObjetInterfacable, IDroitGestionServeur> {
  QL_CLASSE(TDroitGestionServeurReglable, TObjetInterfacable)
public:
  bool PeutGererServeurs() override { return GererServeurs; }
  bool PeutGererAffectations(uint32_t) override { return GererAffectations; }
  bool PeutAffecterAuGroupe(uint32_t, uint32_t) override { return AffecterAuGroupe; }
  bool PeutGererServeurDonnees(uint32_t) override { return true; }
  bool PeutGererServeurSecondaire(uint32_t) override { return true; }
  bool GererServeurs = true;
  bool GererAffectations = true;
  bool AffecterAuGroupe = true;
};

inline TRef<TSessionUtilisateur> NouvelleSessionServicesEssai(uint32_t AIdent = 7) {
  return TRef<TSessionUtilisateur>(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsClientExecutable, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(AIdent),
      TypeInfosQuiSession::Create(0, 0, 0, AIdent, 0)));
}

// The base, its six services registered with the peer (where the base finds
// them) and the session of the calls.
struct TServicesBaseUTIOuverte {
  TRef<TAccesSessionServicesEssai> Acces{Nouveau<TAccesSessionServicesEssai>()};
  TRef<TSessionUtilisateur> Session{NouvelleSessionServicesEssai()};
  TRef<TDroitGestionServeurReglable> DroitServeur{Nouveau<TDroitGestionServeurReglable>()};
  std::unique_ptr<TBaseUTIOuverte> Ouverte;
  TRef<TServiceGroupeUtilisateurs> Groupes;
  TRef<TServiceFamilleBU> Familles;
  TRef<TServiceSousFamilleBU> SousFamilles;
  TRef<TServiceRelationFamilleBU> Relations;
  TRef<TServiceAffectationUtilisateur> Affectations;
  TRef<TServiceModeleAffectationUtilisateur> Modeles;

  explicit TServicesBaseUTIOuverte(uint8_t AOptionsBaseUTI = OptionsBaseUTIControleur,
                                   IInterlocuteur* APair = nullptr) {
    Ouverte = std::make_unique<TBaseUTIOuverte>(APair, Acces.Get(), AOptionsBaseUTI);
    TListeProxiesServicesInvocables* proxies =
        APair ? APair->GetListeProxies() : Ouverte->Interlocuteur->Services.get();
    TBaseXiUTI* base = Ouverte->Base();
    TNetBase* net = Ouverte->Net;
    Groupes = Nouveau<TServiceGroupeUtilisateurs>(proxies, base, net, nullptr);
    Familles = Nouveau<TServiceFamilleBU>(proxies, base, net, nullptr);
    SousFamilles = Nouveau<TServiceSousFamilleBU>(proxies, base, net, nullptr);
    Relations = Nouveau<TServiceRelationFamilleBU>(proxies, base, net, nullptr);
    Affectations = Nouveau<TServiceAffectationUtilisateur>(proxies, base, net, nullptr);
    Modeles = Nouveau<TServiceModeleAffectationUtilisateur>(proxies, base, net, nullptr);
    Session->AjouterExtension(IDroitAdministrationUtilisateurs::IID,
                              TRef<IDroitAdministrationUtilisateurs>(Nouveau<TDroitAdminUtilisateursMarqueur>()).Get());
    Session->AjouterExtension(IDroitGestionServeur::IID, static_cast<IDroitGestionServeur*>(DroitServeur.Get()));
    Acces->Session = Session.Get();
  }
  ~TServicesBaseUTIOuverte() { Acces->Session = nullptr; }
  TServicesBaseUTIOuverte(const TServicesBaseUTIOuverte&) = delete;
  TServicesBaseUTIOuverte& operator=(const TServicesBaseUTIOuverte&) = delete;

  TBaseXiUTI* Base() const { return Ouverte->Base(); }
  std::vector<std::string>& Recus() const { return Ouverte->Recepteur->Recus; }
  IBaseTrans* Transactions() const { return Ouverte->Transactions(); }

  // A session without any right: every call is refused.
  void RetirerDroits() { Acces->Session = NouvelleSessionServicesEssai(8).Get(); }

  uint32_t NouveauGroupe(const String& ANom, TypeGenreAutorisation AAutorisation = TypeGenreAutorisation::GA_Modif) {
    TypeGroupeUtilisateurs g;
    Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    return Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  uint32_t NouvelUtilisateur(const String& ANom, TypeFonctionsUtilisateur AFonctions = {}) {
    const uint32_t u = NouvelUtilisateurUTI(Base(), ANom, ANom);
    TypeUtilisateur utilisateur = Base()->Utilisateur()->Get(u);
    // A new user is a potential administrator unless the test says so.
    utilisateur.FonctionsUtilisateur = TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_UtilisateurBase} + AFonctions;
    Base()->Utilisateur()->ModifierArticle(u, utilisateur);
    return u;
  }
  uint32_t NouveauModele(const String& ANom) {
    TypeModeleServeurDonnees m;
    Base()->ModeleServeurDonnees()->InitialiserNouvelArticle(&m);
    m.NomModeleServeurDonnees = ANom;
    return Base()->ModeleServeurDonnees()->CreerArticle(m);
  }
};

} // namespace EssaiServicesBaseUTI
