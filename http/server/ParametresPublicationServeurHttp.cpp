/*
 * Keeps a site's publication settings in memory and hands them out as one set; the machine name is
 * asked for once, at construction, so GetParametres returns the same name for the object's whole
 * life.
 */
#include "http/server/ParametresPublicationServeurHttp.h"

#include "application/ParametresServiceWebAdmin.h"

namespace Quorlin {

TParametresPublicationServeurHttpSimple::TParametresPublicationServeurHttpSimple(
    bool AHttps, uint16_t APort, const String& AAdresse, const String& AChemin, const String& ATexteComplementaire,
    int32_t AValeurComplementaire)
    : FHttps(AHttps), FPort(APort), FAdresse(AAdresse), FChemin(AChemin), FTexteComplementaire(ATexteComplementaire),
      FNomMachine(TParametresServiceWebAdmin::NomMachineComplet()), FValeurComplementaire(AValeurComplementaire) {}

// Overwrites all six arguments. The complementary value is not among them and has its own getter.
void TParametresPublicationServeurHttpSimple::GetParametres(bool& AHttps, uint16_t& APort, String& AAdresse,
                                                            String& AChemin, String& ATexteComplementaire,
                                                            String& ANomMachine) {
  AHttps = FHttps;
  APort = FPort;
  AAdresse = FAdresse;
  AChemin = FChemin;
  ATexteComplementaire = FTexteComplementaire;
  ANomMachine = FNomMachine;
}

} // namespace Quorlin
