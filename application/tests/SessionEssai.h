// A user session for the services' rights checks: its kind, whether its
// user is a super-administrator, whether it is still valid.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace SessionEssai {
using namespace Quorlin;

// The user behind a test session: a fixed identity, where the super-administrator flag is the one
// thing a test chooses.
class TQuiEssai : public TQui {
  QL_CLASSE(TQuiEssai, TQui)
public:
  explicit TQuiEssai(bool ASuper) : FSuper(ASuper) {}
  uint32_t GetIdent() override { return 1; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return 0; }
  String GetNom(uint8_t) override { return u"essai"; }
  bool EstSuperAdministrateur() override { return FSuper; }

private:
  bool FSuper;
};

// Only the kind, the user and the validity carry meaning. The other methods do nothing or answer
// empty, null, zero or false, so code that relies on extensions, activity dates or impersonation
// finds nothing here.
class TSessionEssai : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
  QL_CLASSE(TSessionEssai, TObjetInterfacable)
public:
  TSessionEssai(TypeGenreSession AGenre, bool ASuper, bool AValide = true)
      : FGenre(AGenre), FQui(Nouveau<TQuiEssai>(ASuper)), FValide(AValide) {}
  // The session owns its user: GetQui lends the pointer, which dies with the session.
  ~TSessionEssai() override { delete FQui; }
  void ViderCaches() override {}
  // Final for this object: Revalider is empty and nothing else sets the flag back to true.
  void Invalider() override { FValide = false; }
  TypeGenreSession GetGenreSession() override { return FGenre; }
  // All test sessions share the empty identifier, so they cannot be told apart by it.
  TGUID GetIdSession() override { return TGUID::Vide(); }
  TGUID GetIdInterlocuteur() override { return TGUID::Vide(); }
  bool EstValide() override { return FValide; }
  TQui* GetQui() override { return FQui; }
  void AjouterExtension(const TGUID&, IInterface*) override {}
  void AjouterExtensionTemporaire(const TGUID&, IInterface*) override {}
  void RetirerExtensionTemporaire(const TGUID&) override {}
  // Null, not an empty dictionary: a caller must test it before use.
  TDictionnaireExtensions* Extensions() override { return nullptr; }
  TypeInfosQuiSession GetInfosQui() override { return {}; }
  bool ConnaitExtension(const TGUID&) override { return false; }
  bool TryGetExtension(const TGUID&, TRef<IInterface>&) override { return false; }
  void Revalider(const TGUID&, const TGUID&, const TypeInfosQuiSession&) override {}
  void ContinuerRemplissage() override {}
  void SetIdInterlocuteur(const TGUID&) override {}
  double GetDateDerniereActivite() override { return 0; }
  bool EstInvalideDepuisAvant(int64_t) override { return false; }
  uint32_t GetDonneeCreation() override { return 0; }
  void MarquerFermeture() override {}
  TDictionnaireExtensions* ExtensionsTemporaires() override { return nullptr; }
  void ViderExtensionsTemporaires() override {}
  bool GetInformationsSession(TGUID&, TRef<IInterface>&) override { return false; }
  std::vector<TRef<IInterface>> GetExtensionsCreation() override { return {}; }
  TGUID GetJetonReconnexion() override { return TGUID::Vide(); }
  TRef<ISessionUtilisateur> DepilerSessionImpersonnalisee() override { return nullptr; }
  void EmpilerSessionImpersonnalisee(ISessionUtilisateur*) override {}
  int32_t NiveauImpersonnalisation() override { return 0; }
  void MarquerActivite() override {}

private:
  TypeGenreSession FGenre;
  TQui* FQui;
  bool FValide;
};

// Builds a session that is valid unless AValide is false. The object is handed over as the
// interface, so a test drives it through ISessionUtilisateur.
inline TRef<ISessionUtilisateur> Session(TypeGenreSession AGenre, bool ASuper, bool AValide = true) {
  return TRef<ISessionUtilisateur>(Nouveau<TSessionEssai>(AGenre, ASuper, AValide));
}

} // namespace SessionEssai
