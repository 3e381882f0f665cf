// The rights matrix, generated from the services' own descriptions: every
// method of every registered user-base service, called with plain values by
// a session that lacks the method's right, is refused with "Droits
// insuffisants" and leaves the base as it was.  A service joins the matrix
// by registering itself; nothing here names its methods.
#include "serialisation/ConcentrateurDInterface.h"
#include "serialisation/InfoServiceInvocable.h"
#include "userbase/tests/ServiceUtilisateurEssai.h"

using namespace EssaiServicesUTI;

namespace {

// How the session lacks the right.
enum class Manque { AucunDroit, TousSaufCeluiDeLaMethode, CeluiDeLaMethodeDitNon };

const char* NomManque(Manque AManque) {
  switch (AManque) {
    case Manque::AucunDroit: return "aucun droit";
    case Manque::TousSaufCeluiDeLaMethode: return "tous les droits sauf celui de la méthode";
    case Manque::CeluiDeLaMethodeDitNon: return "le droit de la méthode répond non";
  }
  return "";
}

// Calls method AIndice of ACible with each parameter's empty value, as the
// invocation layer would after reading them from a peer.  The message of
// what was raised, with the class when it is not the refusal of a right.
String AppelerAvecValeursVides(IInfoServiceInvocable* AInfo, IInterface* ACible, int32_t AIndice) {
  TInfoMethodeServiceInvocable* m = AInfo->GetMethode(AIndice);
  TRef<TConcentrateurDInterface> relais(Nouveau<TConcentrateurDInterface>());
  relais->Initialiser(AInfo);
  TypeConteneursParametres conteneurs = m->CreerConteneurs();
  std::vector<void*> adresses;
  if (!m->AvecValeurRetour) adresses.push_back(nullptr);
  for (TConteneurParametre* c : conteneurs) adresses.push_back(c->AdresseValeur());
  String issue;
  try {
    relais->RelayerAppel(ACible, AIndice, TypeEnregistrementAppel{adresses.data(), int32_t(adresses.size())});
  } catch (const EExceptionDroitsInsuffisants& e) {
    issue = e.Message();
  } catch (const Exception& e) {
    issue = String(e.ClassName()) + u": " + e.Message();
  }
  m->LibererConteneurs(conteneurs, true);
  return issue;
}

TEST(MatriceDroits, ChaqueMethodeRefuseeSansSonDroitEtLaBaseIntacte) {
  ASSERT_FALSE(TRegistreServicesUTI::Services().empty());
  int32_t appels = 0;
  for (const TypeEnregistrementServiceUTI& service : TRegistreServicesUTI::Services()) {
    // The servers' state reports are checked against the server's launcher.
    if (service.SansDroitSession) continue;
    SCOPED_TRACE(U8(service.Nom));
    for (Manque manque : {Manque::AucunDroit, Manque::TousSaufCeluiDeLaMethode, Manque::CeluiDeLaMethodeDitNon}) {
      SCOPED_TRACE(NomManque(manque));
      TBaseUTIServie b;
      // Articles the calls could reach: a super administrator, a user, a server.
      const uint32_t admin = NouvelUtilisateurUTI(b.Base(), u"Admin", u"admin");
      NouvelUtilisateurUTI(b.Base(), u"Autre", u"autre");
      NouveauServeurUTI(b.Base(), u"{SRV-MATRICE}", u"MATRICE");
      TypeUtilisateur u = b.Base()->Utilisateur()->Get(admin);
      u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_SuperAdministrateur,
                                TypeFonctionUtilisateur::FU_AdminBasePotentiel};
      b.Base()->Utilisateur()->ModifierArticle(admin, u);

      TRef<IProxyServiceInvocable> proxy = b.Liste()->GetProxy(service.Interface);
      TRef<IInfoServiceInvocable> info = Supports<IAvecInfoServiceInvocable>(proxy)->GetInfoService();
      ASSERT_TRUE(info);
      TRef<IInterface> cible = b.Liste()->GetServiceDeGuid(service.Interface);
      ASSERT_TRUE(cible);
      const TBytes avant = b.Image();
      const std::string etatAvant = EtatBaseUTIEssai(b.Base());
      for (int32_t i = 3; i < info->GetNombreMethodes(); ++i) {
        const String nom = info->GetMethode(i)->Nom;
        SCOPED_TRACE(U8(nom));
        const std::vector<TGUID>& droits = service.DroitsDe(nom);
        ASSERT_FALSE(droits.empty()) << "une méthode sans droit";
        TRef<ISessionUtilisateur> s = b.SessionUtilisateur(admin);
        if (manque == Manque::TousSaufCeluiDeLaMethode) AjouterDroitsSauf(s.Get(), droits);
        if (manque == Manque::CeluiDeLaMethodeDitNon) {
          AjouterDroitsSauf(s.Get(), droits);
          AjouterDroits(s.Get(),
                        TRef<IInterface>(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(false))).Get(),
                        droits);
          // A right checked by its presence alone grants once held.
          if (service.PresenceSeule(nom)) continue;
        }
        EXPECT_EQ(AppelerAvecValeursVides(info.Get(), cible.Get(), i), u"Droits insuffisants");
        ++appels;
      }
      EXPECT_EQ(b.Image(), avant) << "la base a changé";
      EXPECT_EQ(EtatBaseUTIEssai(b.Base()), etatAvant) << "la base a changé";
    }
  }
  EXPECT_GT(appels, 0);
}

} // namespace
