// The user base served to sessions: the session the services see (the test
// chooses it), sessions of a user-base user or of the application with the
// rights the test gives, every registered service made on the base, and an
// image of the whole base to compare before and after.
#pragma once

#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "userbase/QuiUTI.h"
#include "userbase/services/RegistreServicesUTI.h"
#include "userbase/tests/NetBaseUTIEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace EssaiServicesUTI {

using namespace Quorlin;
using namespace EssaiBaseXiUTI;
using QuorlinTest::MessageDe;

class TAccesSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  TRef<ISessionUtilisateur> Session;
};

class TAccesBaseUTIEssai : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesBaseUTIEssai, TObjetInterfacable)
public:
  explicit TAccesBaseUTIEssai(TBaseXiUTI* ABase) : Base(ABase) {}
  TBaseXiUTI* GetBaseUTI() override { return Base; }
  TBaseXiUTI* Base;
};

// Every right interface the user-base services may ask for.
inline std::vector<TGUID> TousLesDroitsUTI() {
  return {IDroitAdministrationUtilisateurs::IID, IDroitBEE::IID,
          IDroitAdministrationServeur::IID,      IDroitsAdministration::IID,
          IDroitsAdministrationMetier::IID,      IDroitsApi::IID,
          IDroitGestionServeur::IID,             IDroitGestionSecuriteUTI::IID,
          IDroitGestionNotifsApplicatives::IID,  IDroitHebergement::IID,
          IDroitsImportExportBaseProduit::IID};
}

// One object answering every question of every right the same way.
class TDroitsUniformesEssai
    : public TImplemente<TDroit, IDroitAdministrationUtilisateurs, IDroitBEE, IDroitAdministrationServeur,
                         IDroitsAdministration, IDroitsAdministrationMetier, IDroitsApi, IDroitGestionServeur,
                         IDroitGestionSecuriteUTI, IDroitGestionNotifsApplicatives, IDroitHebergement,
                         IDroitsImportExportBaseProduit> {
  QL_CLASSE(TDroitsUniformesEssai, TDroit)
public:
  explicit TDroitsUniformesEssai(bool AReponse) : R(AReponse) {}
  bool PeutConfigurerBEE() override { return R; }
  bool PeutAdministrerServeur() override { return R; }
  bool PeutActiverFonctionnalites() override { return R; }
  bool PeutArreterServeur() override { return R; }
  bool PeutCreerPremierSuperAdministrateur() override { return R; }
  bool EstSuperAdministrateur() override { return R; }
  bool ADroit(uint32_t) override { return R; }
  std::set<String> GetDroits() override { return {}; }
  bool PeutGererServeurs() override { return R; }
  bool PeutGererAffectations(uint32_t) override { return R; }
  bool PeutAffecterAuGroupe(uint32_t, uint32_t) override { return R; }
  bool PeutGererServeurDonnees(uint32_t) override { return R; }
  bool PeutGererServeurSecondaire(uint32_t) override { return R; }
  bool EstSonPropreCompte(uint32_t) override { return R; }
  bool PeutGererSecuriteUtilisateurs() override { return R; }
  bool PeutGererSecuriteUtilisateur(uint32_t) override { return R; }
  bool PeutGererMotDePasse(uint32_t, uint32_t) override { return R; }
  bool PeutForcerChangementMotDePasse(uint32_t, uint32_t) override { return R; }
  bool PeutGererPolitiquesSecurite() override { return R; }
  bool PeutCreerPourCibles(const std::vector<uint32_t>&) override { return R; }
  bool PeutSupprimerNotifications(const std::vector<uint32_t>&) override { return R; }
  bool PeutPurgerNotifications() override { return R; }
  bool PeutMarquerLuPourUtilisateur(uint32_t) override { return R; }
  bool PeutAccederConsoleHebergement() override { return R; }
  bool PeutImporterBase() override { return R; }
  bool PeutExporterBase() override { return R; }
  bool PeutImporterUtilisateurs() override { return R; }
  bool PeutExporterUtilisateurs() override { return R; }
  bool PeutSynchroniserBase() override { return R; }

private:
  bool R;
};

// Adds AObjet under each GUID of ADroits.
inline void AjouterDroits(ISessionUtilisateur* ASession, IInterface* AObjet, const std::vector<TGUID>& ADroits) {
  for (const TGUID& g : ADroits) ASession->AjouterExtension(g, AObjet);
}

// Every right but those of ASauf, all granting.
inline void AjouterDroitsSauf(ISessionUtilisateur* ASession, const std::vector<TGUID>& ASauf, bool AReponse = true) {
  TRef<IInterface> droits(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(AReponse)));
  std::vector<TGUID> garder;
  for (const TGUID& g : TousLesDroitsUTI())
    if (std::find(ASauf.begin(), ASauf.end(), g) == ASauf.end()) garder.push_back(g);
  AjouterDroits(ASession, droits.Get(), garder);
}

// The user base, its session accessor, and every registered service made on
// it, reachable through the base's peer.
struct TBaseUTIServie {
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  TBaseUTIOuverte Ouverte{nullptr, Acces.Get()};
  TRef<TAccesBaseUTIEssai> AccesBase{Nouveau<TAccesBaseUTIEssai>(Ouverte.Base())};
  std::vector<TRef<IInterface>> Services;

  // ATablesStockees: see TInstanciateurUTIEssai.
  explicit TBaseUTIServie(bool ATablesStockees = false, uint8_t AOptionsBaseUTI = OptionsBaseUTIControleur)
      : Ouverte(nullptr, Acces.Get(), AOptionsBaseUTI, ATablesStockees) {
    Services = TRegistreServicesUTI::CreerTous(Liste(), Ouverte.Base(), Ouverte.Net);
  }
  ~TBaseUTIServie() {
    Acces->Session = nullptr;
    Services.clear();
    Liste()->Vider();
  }

  TBaseXiUTI* Base() const { return Ouverte.Base(); }
  TListeProxiesServicesInvocables* Liste() const { return Ouverte.Interlocuteur->Services.get(); }

  template <class I> TRef<I> Service() const { return Supports<I>(Liste()->GetServiceDeGuid(I::IID)); }

  // A rich-client session of the user of that number (its Ident), current.
  TRef<ISessionUtilisateur> SessionUtilisateur(uint32_t ANumero) {
    const uint32_t ident = Base()->Utilisateur()->IdentParNumero(ANumero);
    return Rendre(TypeGenreSession::gsClientExecutable,
                  Nouveau<TQuiUTI>(static_cast<IAccesseurBaseUTI*>(AccesBase.Get()), ident), ident);
  }
  // The application's own session, current.
  TRef<ISessionUtilisateur> SessionApplicative() {
    return Rendre(TypeGenreSession::gsApplicative, Nouveau<TQuiAdminServeur>(0), 0);
  }
  // A session with no user of the base (a server administrator), current.
  TRef<ISessionUtilisateur> SessionSansUtilisateur() {
    return Rendre(TypeGenreSession::gsClientExecutable, Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
                  IdentAdministrateurServeur);
  }

  // Every table's articles in full, with their numbers and idents, in article
  // order: two images are equal when the base holds the same content.  (The
  // base has no file, so the file's own image would be its header alone.)
  TBytes Image() const {
    TBytesStream flux;
    {
      std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      for (int32_t i = 0; i < Base()->NbTables(); ++i) {
        TXiClientServeur_* t = Base()->Table(i);
        for (uint32_t numero : t->GetNumeros()) {
          const uint32_t ident = t->IdentParNumero(numero);
          f->Write(&numero, TypeOptionsFormateur{}, InfoType<uint32_t>());
          f->Write(&ident, TypeOptionsFormateur{}, InfoType<uint32_t>());
          EcrireValeurImage(f.get(), t->DonneesArticle(numero), *t->Descripteur().TypeDonnees);
        }
      }
    }
    return flux.ExtraireBytes();
  }

private:
  // Records and arrays field by field; references (objects, interfaces,
  // methods) are not content and are left out.
  static void EcrireValeurImage(TBinaryFormatter* AFormateur, const void* AValeur, const TInfoType& AType) {
    switch (AType.Genre) {
    case TypeGenreType::tkRecord:
    case TypeGenreType::tkMRecord:
      for (const TChampType& c : AType.Champs) EcrireValeurImage(AFormateur, c.AdresseConst(AValeur), *c.Type);
      return;
    case TypeGenreType::tkArray:
      for (size_t k = 0; k < AType.NombreElements; ++k)
        EcrireValeurImage(AFormateur, static_cast<const std::byte*>(AValeur) + k * AType.Element->Taille,
                          *AType.Element);
      return;
    case TypeGenreType::tkDynArray: {
      const size_t n = AType.Longueur(AValeur);
      AFormateur->Write(&n, TypeOptionsFormateur{}, InfoType<uint64_t>());
      for (size_t k = 0; k < n; ++k)
        EcrireValeurImage(AFormateur, AType.AdresseElement(const_cast<void*>(AValeur), k), *AType.Element);
      return;
    }
    case TypeGenreType::tkClass:
    case TypeGenreType::tkInterface:
    case TypeGenreType::tkPointer:
    case TypeGenreType::tkMethod:
    case TypeGenreType::tkProcedure:
    case TypeGenreType::tkClassRef:
    case TypeGenreType::tkVariant:
    case TypeGenreType::tkUnknown:
      return;
    default:
      AFormateur->Write(AValeur, TypeOptionsFormateur{}, AType);
    }
  }

public:

private:
  TRef<ISessionUtilisateur> Rendre(TypeGenreSession AGenre, TQui* AQui, uint32_t AIdent) {
    TRef<ISessionUtilisateur> s(static_cast<ISessionUtilisateur*>(Nouveau<TSessionUtilisateur>(
        AGenre, TGUID::Nouveau(), TGUID{}, AQui, TypeInfosQuiSession::Create(0, 0, 0, AIdent, 0))));
    Acces->Session = s;
    return s;
  }
};

} // namespace EssaiServicesUTI
