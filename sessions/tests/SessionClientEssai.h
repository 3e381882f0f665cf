// A rich-client session of a chosen kind of program, and the accessor that
// makes every call of a test run in the session it chose.
#pragma once

#include "application/tests/SessionEssai.h"
#include "common/foundation/InformationApplication.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

namespace SessionClientEssai {

using namespace Quorlin;

// Only the kind of program varies. The other answers are constants: an empty version, client data
// 0, a direct connection and an empty gateway identifier.
class TInformationsClientEssai : public TImplemente<TObjetInterfacable, IInformationsSessionClientExecutable> {
  QL_CLASSE(TInformationsClientEssai, TObjetInterfacable)
public:
  explicit TInformationsClientEssai(TypeGenreApplicationQuorlin AGenre) : FGenre(AGenre) {}
  uint8_t GetGenreProduit() override { return uint8_t(TypeProduitQuorlin::PQL_VN); }
  uint8_t GetGenreApplication() override { return uint8_t(FGenre); }
  TypeVersion GetVersion() override { return {}; }
  uint8_t GetDonneeClient() override { return 0; }
  String GetNomPoste() override { return u"poste"; }
  bool GetConnexionDirecte() override { return true; }
  TGUID GetIdentifiantPasserelle() override { return TGUID::Vide(); }
  // The gateway is dropped, so GetConnexionDirecte stays true and GetIdentifiantPasserelle stays
  // empty whatever is passed in.
  void DefinirPasserelle(const TGUID&) override {}

private:
  TypeGenreApplicationQuorlin FGenre;
};

class TSessionClientEssai : public SessionEssai::TSessionEssai {
  QL_CLASSE(TSessionClientEssai, SessionEssai::TSessionEssai)
public:
  TSessionClientEssai(TypeGenreSession ASession, TypeGenreApplicationQuorlin AApplication)
      : TSessionEssai(ASession, false), FInformations(Nouveau<TInformationsClientEssai>(AApplication)) {}
  // The information object is built once by the constructor, so repeated calls hand out the same
  // one. AGuid names the interface under which AInformations is to be used.
  bool GetInformationsSession(TGUID& AGuid, TRef<IInterface>& AInformations) override {
    AGuid = IInformationsSessionClientExecutable::IID;
    AInformations = FInformations;
    return true;
  }

private:
  TRef<IInformationsSessionClientExecutable> FInformations;
};

class TAccesSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionEssai, TObjetInterfacable)
public:
  // Reads the public field at the moment of the call, so a test switches session by assigning
  // Session. It is a plain field and not one per thread: a thread that asks gets whatever was
  // assigned last.
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  TRef<ISessionUtilisateur> Session;
};

} // namespace SessionClientEssai
