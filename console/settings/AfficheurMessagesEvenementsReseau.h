// The console's display of network events (a lost connection, a lost
// login, a successful connection test): messages queued by kind and shown
// one at a time when asked.  While a link tries to get its peer back, only
// the first message is kept aside; it joins its queue when the attempt
// gives up, and is dropped when the link comes back or the user stops it.
#pragma once

#include "common/foundation/I_GestionMessagesEvenementsReseau.h"
#include "common/foundation/I_NotifsRetablissementConnexion.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <array>
#include <vector>

namespace Quorlin {

struct IAttente;
struct IAutomateClient;
struct IGestionTraitementDiffere;
struct ISessionsClientsHttp;

QL_RESSOURCE(AfficheurMessagesEvenementsReseau, RS_DiagnostiquerReseau, u"Diagnostiquer...")

// A message kept aside during a recovery, in the attempt's objects.
class TMessageEvenementReseau : public TObjet {
  QL_CLASSE(TMessageEvenementReseau, TObjet)
public:
  TMessageEvenementReseau(TypeGenreMessageReseau AGenreMessage, const String& AAdresseServeur,
                          uint16_t APortTCPServeur, const String& AMessage, const String& ATitre,
                          TypeOptionsMessageReseau AOptions)
      : FGenreMessage(AGenreMessage), FAdresseServeur(AAdresseServeur), FPortTCPServeur(APortTCPServeur),
        FMessage(AMessage), FTitre(ATitre), FOptions(AOptions) {}

  TypeGenreMessageReseau FGenreMessage;
  String FAdresseServeur;
  uint16_t FPortTCPServeur;
  String FMessage;
  String FTitre;
  TypeOptionsMessageReseau FOptions;
};

class TAfficheurMessagesEvenementsReseau
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
  QL_CLASSE(TAfficheurMessagesEvenementsReseau, TObjetInterfacable)
public:
  // Every argument but the first may be nil.  With a publisher, the
  // display follows its recoveries at once.  No network diagnosis is built
  // in this system: the box's "Diagnostiquer ..." button only closes it.
  TAfficheurMessagesEvenementsReseau(bool ASansAttente, IAutomateClient* AAutomate,
                                     IGestionTraitementDiffere* ATraitementDiffere, ISessionsClientsHttp* ASessions,
                                     IAttente* AAttente,
                                     IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>* ARetablissements);
  ~TAfficheurMessagesEvenementsReseau() override;

  void AfficherMessageEnAttente(TypeGenreMessageReseau AGenre, bool AForcerDelai) override;
  void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                      const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) override;

  // The oldest of a queue taken out; false when it is empty.
  bool ExtraireMessage(TypeGenreMessageReseau AGenre, TypeInfosMessageReseau& AMessage);
  void EmpilerMessage(TypeGenreMessageReseau AGenre, const TypeInfosMessageReseau& AMessage);

  void SurDebutRetablissement(IInfosRetablissementConnexion* AInfos);
  void SurFinRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison);

  size_t NombreEnAttente(TypeGenreMessageReseau AGenre) const { return FFiles[size_t(AGenre)].size(); }
  bool EnAffichage() const { return FEnAffichage; }
  const String& AdresseDernierAffiche() const { return FAdresseDernierAffiche; }
  uint16_t PortDernierAffiche() const { return FPortDernierAffiche; }

private:
  std::array<std::vector<TypeInfosMessageReseau>, 3> FFiles;
  bool FEnAffichage = false;
  String FAdresseDernierAffiche;
  uint16_t FPortDernierAffiche = 0;
  bool FSansAttente;
  TRef<IAutomateClient> FAutomate;
  TRef<IGestionTraitementDiffere> FTraitementDiffere;
  TRef<ISessionsClientsHttp> FSessions;
  TRef<IAttente> FAttente;
  TRef<IAbonneGestionRetablissementConnexion> FAbonne;
  TRef<IInfosRetablissementConnexion> FRetablissement;
};

} // namespace Quorlin
