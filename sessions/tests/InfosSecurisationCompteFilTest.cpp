// The answer of the securing dialog crosses processes whole: every field of
// the record, as the user base's securing service receives it.
#include "serialisation/BinaryFormatter.h"
#include "serialisation/CustomParametre.h"
#include "serialisation/InfoServiceInvocable.h"
#include "sessions/securing/I_ServiceSecurisationCompteBU.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace InfosSecurisationCompteFilTest {

// Writes the parameter AParametre of AMethode from AValeur and reads it back
// into AResultat, through the binary wire form.
template <class T>
void FaireTraverser(StringView AMethode, StringView AParametre, const T& AValeur, T& AResultat) {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceSecurisationCompteBU>(0));
  TInfoMethodeServiceInvocable* m = info->GetMethodeParNom(String(AMethode));
  int32_t indice = -1;
  for (int32_t i = 0; i < m->NombreParametres(); ++i)
    if (m->InfoParametre(i)->Nom == AParametre) indice = i;
  ASSERT_GE(indice, 0);
  TInfoParametreServiceInvocable* p = m->InfoParametre(indice);
  auto format = TFSTout::ClasseFormat();
  TBytesStream flux;
  {
    TypeConteneursParametres c = m->CreerConteneurs();
    p->CopierValeur(&AValeur, c[indice]->AdresseValeur(), false);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    p->SerialiserConteneur(c[indice], static_cast<IBinaryFormatter*>(f.get()), format, false);
    m->LibererConteneurs(c, false);
  }
  TBytesStream lu(flux.Bytes());
  TypeConteneursParametres c = m->CreerConteneurs();
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &lu, false));
    p->DeserialiserConteneur(c[indice], static_cast<IBinaryFormatter*>(f.get()), format, false);
  }
  p->CopierValeur(c[indice]->AdresseValeur(), &AResultat, false);
  m->LibererConteneurs(c, true);
}

TEST(InfosSecurisationCompteFil, ChaqueChampArriveTelQuel) {
  using enum TypeActionIHMSecurisationCompte;
  TypeInfosSecurisationCompte envoye = TypeInfosSecurisationCompte::Create(TypeMotDePasseOffusque::Create(u"ID-1"));
  envoye.FLogin = TypeLoginOffusque::Create(u"jdupont");
  envoye.FNom = u"Dupont";
  envoye.FEmailOcculte = u"je***@exemple.org";
  envoye.FActions = {AIHMSC_PersonnalisationMotDePasse, AIHMSC_ChoixCodePINetSource};
  envoye.FRaisonPersoMDP = TypeRaisonPersonnalisationMotDePasse::RPMDP_Expiration;
  envoye.FReInitCodePINPossible = true;
  envoye.FMotDePassePersonnalise = TypeMotDePasseOffusque::Create(u"Zr8#tQw5Hx");
  envoye.FModeChoisi = TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN;
  envoye.FCodePIN = TypeMotDePasseOffusque::Create(u"4821");
  envoye.FCodeReinitPIN = TypeMotDePasseOffusque::Create(u"234567");
  envoye.AffecterValeursSystemes(TypeGenreSourceConnexion::GSC_Navigateur, TypeMotDePasseOffusque::Create(u"ID-2"),
                                 TypeMotDePasseOffusque::Create(u"Firefox"));
  envoye.FLibelleSaisi = TypeMotDePasseOffusque::Create(u"<b>Mon poste</b>");
  envoye.FAvecEnregistrementSource = true;
  envoye.FChangementStrategieImpose = true;
  envoye.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"{0C9F0DC0-70CD-4B72-91F3-A4A855098FED}");

  TypeInfosSecurisationCompte recu;
  FaireTraverser(u"EnregistrerChoixUtilisateur", u"AInfosSecurisationCompte", envoye, recu);
  EXPECT_EQ(recu.FLogin.GetEnClair(), u"jdupont");
  EXPECT_EQ(recu.FNom, envoye.FNom);
  EXPECT_EQ(recu.FEmailOcculte, envoye.FEmailOcculte);
  EXPECT_EQ(recu.FActions, envoye.FActions);
  EXPECT_EQ(recu.FRaisonPersoMDP, envoye.FRaisonPersoMDP);
  EXPECT_TRUE(recu.FReInitCodePINPossible);
  EXPECT_EQ(recu.FMotDePassePersonnalise.GetEnClair(), u"Zr8#tQw5Hx");
  EXPECT_EQ(recu.FModeChoisi, envoye.FModeChoisi);
  EXPECT_EQ(recu.FCodePIN.GetEnClair(), u"4821");
  EXPECT_EQ(recu.FCodeReinitPIN.GetEnClair(), u"234567");
  EXPECT_EQ(recu.FGenreSourceConnexion, TypeGenreSourceConnexion::GSC_Navigateur);
  EXPECT_EQ(recu.FIdentifiantSysteme.GetEnClair(), u"ID-2");
  EXPECT_EQ(recu.FLibelleSysteme.GetEnClair(), u"Firefox");
  EXPECT_EQ(recu.FLibelleSaisi.GetEnClair(), u"<b>Mon poste</b>");
  EXPECT_TRUE(recu.FAvecEnregistrementSource);
  EXPECT_TRUE(recu.FChangementStrategieImpose);
  EXPECT_EQ(recu.FJetonReconnexionDoubleAuth.GetEnClair(), u"{0C9F0DC0-70CD-4B72-91F3-A4A855098FED}");
}

} // namespace InfosSecurisationCompteFilTest
