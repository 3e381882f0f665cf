/*
 * Follows a callback from the caller to the owning side and back, with one test object playing
 * both ends of the link. Writing the parameter registers the callback with the response manager
 * and puts its number in the stream; reading it makes a proxy whose calls are sent back under that
 * number. The link is found through the serialisation context, so a context without an
 * interlocutor makes both the parameter and the serialiser itself fail. The serialiser can also be
 * sent to a peer, and its description of the callback is compared with the local one when it is
 * read.
 */
#include "serialisation/SerialisateurParametreCallback.h"

#include "serialisation/I_Interlocuteur.h"
#include "foundation/RefJsonObject.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quorlin;

namespace SerialisateurParametreCallbackTest {

namespace {

// Fixed so that the test can recognise, in the factory, the target taken from the link.
const TGUID IdImage = TGUID::De("{11111111-2222-3333-4444-555555555555}");

class TCallbackTemoin
    : public TImplemente<TObjetInterfacable, ICallbackStatutOperation, ICallbackServiceAsynchrone> {
  QL_CLASSE(TCallbackTemoin, TObjetInterfacable)
public:
  void SignalerSucces() override { Appels.push_back(u"succès"); }
  void SignalerEchec(const String& AErreur) override { Appels.push_back(u"échec " + AErreur); }
  void SignalerCodeEchec(uint32_t, const String&) override {}
  // Ignores the flag and keeps the message, which is enough to tell which end notice arrived.
  void SignalerFin(bool, const String& AMessage) override { Appels.push_back(u"fin " + AMessage); }
  std::vector<String> Appels;
};

// The owning side's callback calls travel straight back to the caller's
// response manager, as the link would carry them.
class TInvocateurRetour : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurRetour, TObjetInterfacable)
public:
  // ANumero is the registration number of the callback: each call made through this invoker goes
  // to that one subscriber.
  TInvocateurRetour(IGestionnaireReponsesServicesInvocables* AReponses, int32_t ANumero)
      : TImplemente(true), FReponses(AReponses), FNumero(ANumero), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return TypeDeClientLocal; }
  bool EstInvocateurCallback() override { return true; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  // A call on the callback is delivered as a non-final response: the method index says which
  // method to run and the parameters are its body. The reply is emptied because nothing comes back
  // from the subscriber.
  void Invoquer(TBytes& AReponse, const TGUID&, int32_t AIndiceMethode, TBytes& AParametres, int32_t AAutorisations,
                bool) override {
    FReponses->TransmettreReponse(FNumero, AIndiceMethode, FContexte.Get(), AParametres, AAutorisations);
    AReponse.clear();
  }

private:
  TRef<IGestionnaireReponsesServicesInvocables> FReponses;
  int32_t FNumero;
  TRef<IContexteSerialisation> FContexte;
};

class TInterlocuteurEssai;

class TFabriqueEssai : public TImplemente<TObjetInterfacable, IFabriqueInvocateursInterlocuteurs> {
  QL_CLASSE(TFabriqueEssai, TObjetInterfacable)
public:
  // Keeps the target and authorisations for the test to inspect, then ties the invoker to the
  // link's response manager and to the request number, which is the number read from the stream.
  TRef<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible, int32_t AIdRequete,
                                           int32_t AAutorisations) override {
    Cible = AIdCible;
    Autorisations = AAutorisations;
    return TRef<IInvocateurService>(
        Nouveau<TInvocateurRetour>(AInterlocuteur->GetGestionnaireReponses().Get(), AIdRequete));
  }
  TGUID Cible;
  int32_t Autorisations = 0;
};

// Caller and owner in one: only what a callback needs from its link.
class TInterlocuteurEssai : public TImplemente<TObjetInterfacable, IInterlocuteur> {
  QL_CLASSE(TInterlocuteurEssai, TObjetInterfacable)
public:
  // The response manager and the factory exist from the start, because the getters below hand them
  // out without a check.
  TInterlocuteurEssai()
      : Reponses(Nouveau<TGestionnaireReponsesServicesInvocables>()), Fabrique(Nouveau<TFabriqueEssai>()) {}
  TRef<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return Reponses; }
  TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return Fabrique; }
  TGUID GetIdInterlocuteurImage() override { return IdImage; }
  // From here to the last method, calls return an empty value or do nothing; a test that needs
  // more from the link has to fill in the method concerned.
  TRef<IRefJsonObject> GetInfoProtection() override { return {}; }
  void TransmettreMessage(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t, const TBytes&) override {}
  int32_t GetRoles() override { return {}; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return {}; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return {}; }
  TRef<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return {}; }
  void SetGestionDonneesAnnexes(IGestionDonneesAnnexes*) override {}
  TRef<IContexteSerialisation> GetContexteSerialisationBase() override { return {}; }
  void SetContexteSerialisationBase(IContexteSerialisation*) override {}
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return {}; }
  bool EstActif() override { return {}; }
  void Activer(bool) override {}
  TRef<IConnecteurInterlocuteur> GetConnecteur() override { return {}; }
  bool ConnecteurActif() override { return {}; }
  void ActiverConnecteur(bool) override {}
  bool EstImage() override { return {}; }
  TGUID GetIdentifiant() override { return {}; }
  TGUID GetIdInterlocuteurOrig() override { return {}; }
  TGUID GetIdInterlocuteurDeclarant() override { return {}; }
  int32_t GetIdRequeteEnCours() override { return {}; }
  TGUID GetIdImageNotifiee() override { return {}; }
  void SetIdImageNotifiee(const TGUID&) override {}
  std::vector<TRef<IInterlocuteur>> GetInterlocuteursConnectes() override { return {}; }
  std::vector<TGUID> GetIdentifiantsImage() override { return {}; }
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override { return {}; }
  TypeInfosInterlocuteursConnectes GetInfosInterlocuteursConnectes(IIntermediaire*, bool) override { return {}; }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes&, IIntermediaire*, bool) override {}
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes&, IIntermediaire*) override {}
  std::vector<TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID&) override { return {}; }
  void EnvoyerRequete(const TGUID&, const TGUID&, int32_t, int32_t, const TGUID&, int32_t, const TBytes&, const TBytes&) override {}
  void EnvoyerReponse(const TGUID&, const TGUID&, int32_t, int32_t, bool, const TBytes&) override {}
  void EnvoyerCleIntermediaire(const TGUID&, const TGUID&, const TGUID&, const TBytes&) override {}
  void FermerIntermediaire(const TGUID&, const TGUID&, const TGUID&) override {}
  bool AutoriserEnvoiNotification(const TGUID&, int32_t) override { return {}; }
  TBytes SerialiserException(Exception*) override { return {}; }
  Exception* DeserialiserException(const TBytes&) override { return {}; }
  void InterrompreAttente(const TGUID&, const TGUID&, int32_t, int32_t, const String&) override {}
  void Bloquer(const TGUID&, int32_t, const String&) override {}
  void ChargerProxies(TGestionnaireInvocateursMultiplesCS*) override {}
  void LibererProxies(TGestionnaireInvocateursMultiplesCS*) override {}
  bool ProxiesCharges() override { return {}; }
  void ViderNotificationsEnAttente() override {}
  void VerifierContraintesApplicatives() override {}
  TBytes SerialiserDonneesAnnexes(int32_t) override { return {}; }
  void Fermer() override {}


  // Held by their concrete types so that tests can also read what the factory recorded.
  TRef<TGestionnaireReponsesServicesInvocables> Reponses;
  TRef<TFabriqueEssai> Fabrique;
};

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;
// Returns a pointer without ownership. With a temporary formatter, as in most uses here, it is
// valid until the end of the full expression, so it must not be stored.
IFormatter* F(const TFormateur& AFormateur) { return static_cast<IBinaryFormatter*>(AFormateur.get()); }

class TFixtureCallback : public ::testing::Test {
protected:
  // The order matters: the context refers to the link, and the serialiser takes the link's
  // factory, so the link is made first.
  void SetUp() override {
    Lien = TRef<TInterlocuteurEssai>(Nouveau<TInterlocuteurEssai>());
    Contexte = TRef<IContexteSerialisation>(Nouveau<TContexteSerialisation>());
    // This named entry is how the serialiser finds the link; the test that uses a context without
    // it expects a cast error.
    Contexte->DefinirInterface(u"Interlocuteur", static_cast<IInterlocuteur*>(Lien.Get()));
    // The 0x100 given here appears again in the authorisations passed to the factory and in the
    // description sent to a peer.
    Serialisateur = CreerSerialisateurCallback<ICallbackStatutOperation>(Lien->Fabrique.Get(), 0x100);
  }
  // The stream is used by address, so it must outlive the returned formatter. The context may be
  // null when only plain values are read.
  TFormateur Formateur(TBytesStream& AFlux, IContexteSerialisation* AContexte) {
    TFormateur f(Nouveau<TBinaryFormatter>(nullptr, &AFlux, false));
    F(f)->SetContexte(AContexte);
    return f;
  }
  // Writes ACallback as the caller does and reads it as the owning side does.
  TRef<ICallbackStatutOperation> Transmettre(ICallbackStatutOperation* ACallback, int32_t& ANumero) {
    std::unique_ptr<TConteneurParametre> envoi(Serialisateur->CreerConteneur(u"ACallback"));
    // CopierValeur takes the address of an interface pointer, so the callback is first put in a
    // variable of that type.
    IInterface* valeur = ACallback;
    Serialisateur->CopierValeur(&valeur, envoi->AdresseValeur(), false);
    TBytesStream flux;
    Serialisateur->SerialiserConteneur(envoi.get(), F(Formateur(flux, Contexte.Get())), nullptr, false);
    // The sent value is cleared once it has been written, so what is read afterwards comes from
    // the stream.
    Serialisateur->ViderValeur(envoi->AdresseValeur(), true);
    flux.SetPosition(0);
    // Reads the leading integer with a formatter of its own, to give the test the registration
    // number, then rewinds so that the real reading starts at the same place.
    ANumero = F(Formateur(flux, nullptr))->LireInteger();
    flux.SetPosition(0);
    std::unique_ptr<TConteneurParametre> recu(Serialisateur->CreerConteneur(u"ACallback"));
    Serialisateur->DeserialiserConteneur(recu.get(), F(Formateur(flux, Contexte.Get())), nullptr, false);
    // The reference is taken before the container is emptied, so that the returned callback does
    // not depend on the container's own hold on it.
    TRef<ICallbackStatutOperation> resultat(*static_cast<ICallbackStatutOperation**>(recu->AdresseValeur()));
    Serialisateur->ViderValeur(recu->AdresseValeur(), true);
    return resultat;
  }

  TRef<TInterlocuteurEssai> Lien;
  TRef<IContexteSerialisation> Contexte;
  TRef<TSerialisateurParametreCallback> Serialisateur;
};

TEST_F(TFixtureCallback, LesAppelsDuProprietaireReviennentALObjetDeLAppelant) {
  TRef<TCallbackTemoin> objet(Nouveau<TCallbackTemoin>());
  int32_t numero = 0;
  TRef<ICallbackStatutOperation> recu = Transmettre(objet.Get(), numero);
  // Zero is kept for a null callback, so a real one must get another number.
  EXPECT_NE(numero, 0);
  ASSERT_TRUE(recu);
  EXPECT_FALSE(MemeObjet(recu.Get(), static_cast<ICallbackStatutOperation*>(objet.Get())));
  EXPECT_EQ(Lien->Fabrique->Cible, IdImage);
  // The authorisations of the callback are combined with the one that marks a callback call, so
  // the receiving side sees both.
  EXPECT_EQ(Lien->Fabrique->Autorisations, 0x100 | AutorisationAppelCallback);

  // The call is serialised by the proxy, passed by TInvocateurRetour to the response manager, and
  // replayed on the caller's object, with its text intact.
  recu->SignalerEchec(u"disque plein");
  recu->SignalerSucces();
  // The owning side released its callback: the caller's object hears it once.
  Lien->Reponses->TerminerAttente(numero, false, u"terminé");
  // The number was closed just before, so this second end has no effect, and the call after it is
  // dropped without an error. The list therefore stops at "fin terminé".
  Lien->Reponses->TerminerAttente(numero, false, u"encore");
  recu->SignalerSucces();
  EXPECT_EQ(objet->Appels, (std::vector<String>{u"échec disque plein", u"succès", u"fin terminé"}));
}

TEST_F(TFixtureCallback, UnCallbackNulVoyageCommeZeroSansAbonne) {
  // Starts at -1 so that the zero checked below can only come from the stream.
  int32_t numero = -1;
  EXPECT_FALSE(Transmettre(nullptr, numero));
  EXPECT_EQ(numero, 0);
  // A null callback must not register a subscriber, since nothing would ever end its wait.
  EXPECT_TRUE(Lien->Reponses->EstVide());
}

TEST_F(TFixtureCallback, SansInterlocuteurDansLeContexteLeTranstypageEchoue) {
  TRef<TCallbackTemoin> objet(Nouveau<TCallbackTemoin>());
  // Replaces the fixture's context with an empty one. Transmettre reads the member when it runs,
  // so the serialiser stays the same and only the way to the link is missing.
  Contexte = TRef<IContexteSerialisation>(Nouveau<TContexteSerialisation>());
  int32_t numero = 0;
  EXPECT_THROW(Transmettre(objet.Get(), numero), EInvalidCast);
}

TEST_F(TFixtureCallback, LeSerialisateurEnvoyeAuPairGardeSaDescriptionEtPrendLaFabriqueDuLien) {
  TBytesStream flux;
  F(Formateur(flux, Contexte.Get()))->EcrireObjet(Serialisateur->CommeInterface(), TFSTout::ClasseFormat());
  flux.SetPosition(0);
  TRef<IInterface> lu = F(Formateur(flux, Contexte.Get()))->LireInterface(TFSTout::ClasseFormat());
  // The bare pointer stays valid because lu still holds the object after the temporary reference
  // is released.
  auto* relu = dynamic_cast<TSerialisateurParametreCallback*>(Supports<ISerialisateurParametre>(lu).Get());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->Guid, ICallbackStatutOperation::IID);
  ASSERT_TRUE(relu->InfoService());
  // The description comes back complete enough to rebuild the service: same identifier, same
  // number of methods, same special authorisations.
  EXPECT_EQ(relu->InfoService()->GetGuidService(), ICallbackStatutOperation::IID);
  EXPECT_EQ(relu->InfoService()->GetNombreMethodes(), Serialisateur->InfoService()->GetNombreMethodes());
  EXPECT_EQ(relu->InfoService()->GetAutorisationsSpeciales(), 0x100);
  // Compares the rebuilt serialiser with the original by their descriptions, although they are two
  // separate objects.
  EXPECT_TRUE(relu->EstCompatibleAvec(Serialisateur.Get()));

  // Read on a link that is not an interlocutor, it cannot find its factory.
  flux.SetPosition(0);
  TRef<IContexteSerialisation> sansLien(Nouveau<TContexteSerialisation>());
  // The same bytes were read without trouble just before, so the failure comes from the context
  // alone: the factory is not in the stream but is taken from the link.
  EXPECT_THROW(F(Formateur(flux, sansLien.Get()))->LireInterface(TFSTout::ClasseFormat()), EInvalidCast);

  // A peer whose callback passes a parameter another way than ours is refused.
  TRef<TInfoServiceInvocableAuto> differente(NouvelleInfoServiceInvocable<ICallbackStatutOperation>(0x100));
  TInfoMethodeServiceInvocable* m = differente->GetMethodeParNom(u"SignalerEchec");
  // Changes the mode of the last parameter of SignalerEchec to output. The interface identifier
  // and the number of methods stay the same, so the difference can only be found by comparing
  // parameters.
  m->InfoParametre(m->NombreParametres() - 1)->ModesAPriori = TypeModesParametre{TypeModeParametre::mpSortant};
  // Built from the altered description but with the same factory, so that its reading differs from
  // the accepted one in nothing else.
  TRef<TSerialisateurParametreCallback> faux = CreerSerialisateurCallback(differente.Get(), Lien->Fabrique.Get());
  TBytesStream fluxFaux;
  F(Formateur(fluxFaux, Contexte.Get()))->EcrireObjet(faux->CommeInterface(), TFSTout::ClasseFormat());
  fluxFaux.SetPosition(0);
  // The altered serialiser is written without an error and refused on reading, where it meets the
  // local description. Any library exception is accepted here, since the test does not fix its
  // class.
  EXPECT_THROW(F(Formateur(fluxFaux, Contexte.Get()))->LireInterface(TFSTout::ClasseFormat()), Exception);
}

} // namespace

}  // namespace SerialisateurParametreCallbackTest
