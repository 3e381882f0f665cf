// The console's key-block holder without a peer of the link: every operation
// that goes to the controller fails as the link does, its out parameters
// emptied of what the caller had in them; the local answer needs no call.
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"

#include "security/Chiffreur.h"
#include "serialisation/I_Interlocuteur.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ChiffrementAsymClientTest {

using namespace Quorlin;

// The out parameters of every operation, filled with what a previous call
// would have left there.
struct TSorties {
  TBytes Empreinte{1, 2, 3};
  TBytes BlocClient{4, 5};
  TBytes BlocSAV{6};
  TDateTime Date = 45000.0;
  TypeTableauChiffreurs Chiffreurs;
  bool Vides() const {
    return Empreinte.empty() && BlocClient.empty() && BlocSAV.empty() && !Chiffreurs[0] &&
           !Chiffreurs[1];
  }
};

TEST(ChiffrementAsymClient, LienCoupeChaqueOperationEchoueSortiesVidees) {
  TRef<IFournisseurInterlocuteur> fournisseur(Nouveau<TFournisseurInterlocuteur>(nullptr));
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> client(
      Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(fournisseur.Get(),
                                                                      RolesServiceChiffrementAsymConsole));
  const TypeTableauTailleCles tailles{32, 32};
  const TBytes contenu{9, 9, 9};
  using TAppel = std::function<void(IGestionChiffrementAsymSecretChiffrementSymetrique*, TSorties&)>;
  const std::vector<std::pair<const char*, TAppel>> cas = {
      {"GenererSecretChiffrementSymetrique",
       [&](auto* c, TSorties& s) {
         c->GenererSecretChiffrementSymetrique(tailles, 16, TypeStrategieCertificatChiffrement::SCC_CertificatActuel,
                                               s.Empreinte, s.Chiffreurs, s.BlocClient, s.BlocSAV);
       }},
      {"DechiffrerBlocClient",
       [&](auto* c, TSorties& s) {
         c->DechiffrerBlocClient(1, contenu, contenu, tailles, 16, s.Empreinte, s.Date, s.Chiffreurs);
       }},
      {"DechiffrerBlocSAV", [&](auto* c, TSorties& s) { c->DechiffrerBlocSAV(1, contenu, tailles, 16, s.Chiffreurs); }},
      {"ChiffrerBlocSAVDureeLimitee",
       [&](auto* c, TSorties& s) { s.BlocSAV = c->ChiffrerBlocSAVDureeLimitee(contenu, tailles, 16, 46000.0); }},
      {"ChiffrerBlocClient",
       [&](auto* c, TSorties& s) {
         s.BlocClient = c->ChiffrerBlocClient(TypeStrategieCertificatChiffrement::SCC_CertificatConfigure, contenu,
                                              contenu, tailles, 16, s.Empreinte);
       }},
      {"StrategieNecessiteRechiffrement",
       [&](auto* c, TSorties&) {
         c->StrategieNecessiteRechiffrement(contenu, TypeStrategieCertificatChiffrement::SCC_CertificatActuel);
       }},
      {"EstDansUnContexteEmploye", [&](auto* c, TSorties&) { c->EstDansUnContexteEmploye(); }},
  };
  for (const auto& [nom, appel] : cas) {
    SCOPED_TRACE(nom);
    TSorties sorties;
    sorties.Chiffreurs[0] = CreerChiffreurAesCbc(TBytes(32, 1), TBytes(16, 2));
    try {
      appel(client.Get(), sorties);
      ADD_FAILURE() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Interlocuteur non trouvé.");
    }
    // What the operation gives back is empty; what it does not touch kept.
    const std::string n = nom;
    if (n == "GenererSecretChiffrementSymetrique") EXPECT_TRUE(sorties.Vides());
    if (n == "DechiffrerBlocClient" || n == "DechiffrerBlocSAV") EXPECT_FALSE(sorties.Chiffreurs[0]);
    if (n == "DechiffrerBlocClient") EXPECT_EQ(sorties.Date, TDateTime());
    if (n == "DechiffrerBlocClient" || n == "ChiffrerBlocClient") EXPECT_TRUE(sorties.Empreinte.empty());
  }
  bool active = true;
  int32_t periode = 7;
  client->GetRotationClesSymetriques(active, periode);
  EXPECT_FALSE(active);
  EXPECT_EQ(periode, 0);
}

} // namespace ChiffrementAsymClientTest
