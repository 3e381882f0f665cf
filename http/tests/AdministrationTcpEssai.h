// The TCP remote administration's settings as the SOAP services see them,
// kept in memory.
#pragma once

#include "http/handlers/I_GestionAdministrationADistance.h"

namespace QuorlinTest {

using namespace Quorlin;

// Hands back through GetParametresAdministration what the two setters stored, so that a service
// can be checked by reading its own changes. The operations on the server itself do nothing.
class TAdministrationTcpEssai : public TImplemente<TObjetInterfacable, IGestionAdministrationADistance> {
  QL_CLASSE(TAdministrationTcpEssai, TObjetInterfacable)
public:
  void Demarrer(uint32_t) override {}
  void Arreter() override {}
  void MettreAJourVersionInstallation() override {}
  void SetParametresAdministration(bool AActiver, const String& AAdresse, uint16_t APort) override {
    Parametres = {AActiver, AAdresse, APort};
  }
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) override {
    Blocs = ABlocs;
    // Counts the calls, not the changes: sending the same blocks again still adds one, which tells
    // a repeated assignment from none.
    ++Affectations;
  }
  void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres, TypeBlocsIp& ABlocs,
                                   String& AMessage) override {
    AParametres = Parametres;
    ABlocs = Blocs;
    // Emptied so that text left in the caller's variable is not taken for an answer.
    AMessage.clear();
  }
  void InitialiserParametres() override {}
  void SetPortTCPParDefaut(uint16_t) override {}
  TRef<IInterlocuteur> GetInterlocuteur() override { return nullptr; }
  void Liberer() override {}
  void AffecterLibelles(const String&, const String&) override {}

  TypeParametresAdministrationDistance Parametres;
  TypeBlocsIp Blocs;
  int Affectations = 0;
};

} // namespace QuorlinTest
